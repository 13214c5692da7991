/*
 * Checks the pure conversions behind the pointer page's sliders and boxes. It covers slider thumbs
 * to stored ProfileRecord values and back, clamping of out-of-range input at both ends, and which
 * single field each slider writes. It also covers how stored flags read as checkbox states and how
 * unticking page scrolling keeps a usable line count. Each test feeds plain values or a local
 * ProfileRecord and compares results, and the last test checks each slider's range against the
 * conversion functions it feeds.
 */
#include "option/pages/system_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

#include "common/pointer_settings.h"

namespace tamber::system_page {
namespace {

// The int32 extremes probe that clamping copes with values far outside any range without overflow.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The slider runs opposite to the time: thumb v stores 900 - v, so 0 is the slowest (900 ms) and
// 700 the fastest (200 ms), and the thumb of a stored time clamps into that span.
TEST(SystemTables, DoubleClickSliderAndMilliseconds) {
    EXPECT_EQ(DoubleClickTimeOf(0), 900);
    EXPECT_EQ(DoubleClickTimeOf(700), 200);
    // Every slider value must survive a trip to milliseconds and back.
    for (std::int32_t v = 0; v <= kDoubleClickSliderMax; ++v) {
        ASSERT_EQ(DoubleClickThumb(DoubleClickTimeOf(v)), v) << "round trip of " << v;
        ASSERT_EQ(DoubleClickTimeOf(v), 900 - v);
    }
    // Stored times and the thumb they show: 500 gives 900 - 500 = 400, anything slower than 900
    // pins at 0, and anything faster than 200, including zero, negatives and INT_MIN, pins at 700.
    const struct {
        std::int32_t milliseconds, thumb;
    } ends[] = {
        {900, 0},    {200, 700},   {500, 400},
        {1000, 0},   // slower than the slider reaches: its slow end
        {100, 700},  // faster: its fast end
        {0, 700},    {-5, 700},   {kIntMax, 0}, {kIntMin, 700},
    };
    for (const auto& c : ends) EXPECT_EQ(DoubleClickThumb(c.milliseconds), c.thumb) << c.milliseconds;
    // Thumb values outside 0..700 clamp before conversion: -1 reads as 0 and 701 as 700.
    EXPECT_EQ(DoubleClickTimeOf(-1), 900);
    EXPECT_EQ(DoubleClickTimeOf(701), 200);
}

// The speed slider has eight positions, each storing one entry of the speeds table, while any
// stored speed 0..20 maps back to one of those positions.
TEST(SystemTables, PointerSpeedPositionsAndSpeedsBothWays) {
    const std::int32_t speeds[kSpeedPositions] = {1, 3, 6, 9, 12, 15, 18, 20};
    for (std::int32_t position = 1; position <= 8; ++position) {
        EXPECT_EQ(MouseSpeedOfPosition(position), speeds[position - 1]) << position;
        EXPECT_EQ(PositionOfMouseSpeed(MouseSpeedOfPosition(position)), position) << "round trip of " << position;
    }
    // Expected position for each stored speed, indexed by speed: 10 and 11 show as 4, 16 as 6 and
    // 17 as 7, so a speed that is not a table entry still lands on one of the eight positions.
    const std::int32_t shownAt[21] = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 8};
    for (std::int32_t speed = 0; speed <= 20; ++speed) EXPECT_EQ(PositionOfMouseSpeed(speed), shownAt[speed]) << speed;
    // The system's default shows as 4; stored from there it becomes 9.
    EXPECT_EQ(PositionOfMouseSpeed(10), 4);
    EXPECT_EQ(MouseSpeedOfPosition(4), 9);
    // A stored speed outside 0..20 shows at position 6, and a position outside 1..8 stores speed
    // 10.
    for (std::int32_t speed : {-1, 21, kIntMin, kIntMax}) EXPECT_EQ(PositionOfMouseSpeed(speed), 6) << speed;
    for (std::int32_t position : {0, 9, -1}) EXPECT_EQ(MouseSpeedOfPosition(position), 10) << position;
}

// Lines and tilt share the 1..8 slider and the same clamping: 12 shows as 8, and 0, negatives and
// INT_MIN show as 1.
TEST(SystemTables, LinesAndTiltThumbsStayOnTheirSliders) {
    const struct {
        std::int32_t stored, thumb;
    } cases[] = {{1, 1}, {5, 5}, {8, 8}, {12, 8}, {0, 1}, {-1, 1}, {kIntMin, 1}, {kIntMax, 8}};
    for (const auto& c : cases) {
        EXPECT_EQ(LinesThumb(c.stored), c.thumb) << c.stored;
        EXPECT_EQ(TiltThumb(c.stored), c.thumb) << c.stored;
    }
}

// Each case moves one slider and names, through the lambda, the one field that may change and the
// double-click time the outcome must report, which is 0 for the other sliders; control 205 is none
// of the four and must change nothing.
TEST(SystemTables, SliderChangesWriteOneFieldEach) {
    const struct {
        int control;
        std::int32_t value;
        void (*expect)(ProfileRecord&);
        std::int32_t doubleClickTime;
    } cases[] = {
        {kDoubleClickSlider, 0, [](ProfileRecord& p) { p.DbleClickSpeed = 900; }, 900},
        {kDoubleClickSlider, 700, [](ProfileRecord& p) { p.DbleClickSpeed = 200; }, 200},
        {kDoubleClickSlider, 333, [](ProfileRecord& p) { p.DbleClickSpeed = 567; }, 567},
        {kSpeedSlider, 4, [](ProfileRecord& p) { p.MouseSpeed = 9; }, 0},
        {kSpeedSlider, 8, [](ProfileRecord& p) { p.MouseSpeed = 20; }, 0},
        {kLinesSlider, 5, [](ProfileRecord& p) { p.ScrollWheelSpeed = 5; }, 0},
        {kTiltSlider, 8, [](ProfileRecord& p) { p.TiltSpeed = 8; }, 0},
        {205, 4, [](ProfileRecord&) {}, 0},
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        // Every field starts away from each case's target value, so a write that lands on the
        // wrong field shows up in the byte comparison.
        p.DbleClickSpeed = 500;
        p.MouseSpeed = 10;
        p.ScrollWheelSpeed = 3;
        p.TiltSpeed = 3;
        // The expectation is a copy with only the intended change applied, so memcmp over the
        // whole record shows that no other field moved.
        ProfileRecord expected = p;
        c.expect(expected);
        const SliderOutcome out = ApplySliderChange(p, c.control, c.value);
        EXPECT_EQ(std::memcmp(&p, &expected, sizeof p), 0) << c.control << " " << c.value;
        EXPECT_EQ(out.doubleClickTime, c.doubleClickTime) << c.control << " " << c.value;
        EXPECT_EQ(out.changed, c.control != 205);
    }
}

// Ticking acceleration stores flag 1 and level 8, and unticking zeroes the flag, the level and the
// row to write.
TEST(SystemTables, Boxes) {
    ProfileRecord p{};
    ApplyAccelerationBox(p, true);
    EXPECT_EQ(p.AccelerationFlag, 1);
    EXPECT_EQ(p.Acceleration, 8);
    EXPECT_TRUE(AccelerationChecked(p));
    // Level 8 is the table's row (1, 6, 0), and reads back as itself.
    EXPECT_EQ(AccelTableRow(AccelRowToWrite(p)), (AccelRow{1, 6, 0}));
    EXPECT_EQ(MatchAccelRow(AccelTableRow(AccelRowToWrite(p))), 8);
    ApplyAccelerationBox(p, false);
    EXPECT_EQ(p.AccelerationFlag, 0);
    EXPECT_EQ(p.Acceleration, 0);
    EXPECT_EQ(AccelRowToWrite(p), 0);

    // Each box shows what Monitor puts into effect for odd flags.
    const struct {
        std::int32_t flag;
        bool acceleration, pageScroll;
    } shown[] = {{0, false, false}, {1, true, true}, {2, false, true}, {-1, false, true}};
    // A flag other than 0 or 1 ticks page scrolling but not acceleration: acceleration shows
    // checked only for 1, page scrolling for any non-zero flag.
    for (const auto& c : shown) {
        ProfileRecord q{};
        q.AccelerationFlag = c.flag;
        q.ScrollWheelFlag = c.flag;
        EXPECT_EQ(AccelerationChecked(q), c.acceleration) << c.flag;
        EXPECT_EQ(PageScrollChecked(q), c.pageScroll) << c.flag;
    }
}

// Each case gives the stored lines, the box state asked for, and the lines and flag expected after
// it: unticking turns a count of 0 or less into 1 and keeps any positive count, while ticking
// keeps the count as it is.
TEST(SystemTables, UntickingPageScrollingNeverLeavesTheWheelWithoutLines) {
    const struct {
        std::int32_t lines;
        bool checked;
        std::int32_t linesAfter, flagAfter;
    } cases[] = {
        {0, false, 1, 0},    // as a registry set to a page per notch leaves it
        {-1, false, 1, 0},
        {5, false, 5, 0},
        {12, false, 12, 0},  // beyond the slider, still a number of lines
        {0, true, 0, 1},
        {5, true, 5, 1},
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.ScrollWheelSpeed = c.lines;
        // The flag starts in the opposite state, so each call is a real change of the box.
        p.ScrollWheelFlag = c.checked ? 0 : 1;
        ApplyPageScrollBox(p, c.checked);
        EXPECT_EQ(p.ScrollWheelSpeed, c.linesAfter) << c.lines << " " << c.checked;
        EXPECT_EQ(p.ScrollWheelFlag, c.flagAfter) << c.lines << " " << c.checked;
    }

    // The whole way: the registry says a page per notch, the user unticks
    // the box, and Windows is then given one line, not none.
    ProfileRecord p{};
    p.ScrollWheelSpeed = 3;
    // Only the wheel line count is given; kWheelPageScroll is the page-per-notch value, which the
    // assertion below requires to show the box ticked.
    PointerValues registry;
    registry.wheelScrollLines = kWheelPageScroll;
    ApplyPointerValues(registry, p);
    ASSERT_TRUE(PageScrollChecked(p));
    ApplyPageScrollBox(p, false);
    EXPECT_EQ(*PointerValuesOf(p).wheelScrollLines, 1);
    EXPECT_EQ(LinesThumb(p.ScrollWheelSpeed), p.ScrollWheelSpeed) << "the thumb shows what is stored";
}

// Each range is checked through the conversions it feeds, so a slider's ends must land on the
// first and last value of its table; the size check at the end pins the count at four.
TEST(SystemTables, SliderRangesSpanTheirTables) {
    for (const SliderRange& range : Sliders()) {
        switch (range.control) {
            case kDoubleClickSlider:
                EXPECT_EQ(DoubleClickTimeOf(range.minimum), kSlowestDoubleClick);
                EXPECT_EQ(DoubleClickTimeOf(range.maximum), kFastestDoubleClick);
                EXPECT_FALSE(range.rounding);
                break;
            case kSpeedSlider:
                EXPECT_EQ(range.maximum - range.minimum + 1, kSpeedPositions);
                EXPECT_EQ(MouseSpeedOfPosition(range.minimum), SpeedValues().front());
                EXPECT_EQ(MouseSpeedOfPosition(range.maximum), SpeedValues().back());
                EXPECT_TRUE(range.rounding);
                break;
            // The remaining controls must span 1..8, the range LinesThumb and TiltThumb clamp to
            // above.
            default:
                EXPECT_EQ(range.minimum, 1) << range.control;
                EXPECT_EQ(range.maximum, 8) << range.control;
                EXPECT_TRUE(range.rounding);
        }
    }
    EXPECT_EQ(Sliders().size(), 4u);
}

}  // namespace
}  // namespace tamber::system_page
