/*
 * Pins down the table functions behind the sensor page: slider positions against stored
 * sensitivities, the axis sliders and sync box that keep X and Y together, the OTG thumb, CPI
 * levels and labels, stage-row notices, polling buttons and slider ranges. Each test builds a
 * ProfileRecord by value, calls one function and checks either the returned outcome struct or the
 * whole record byte for byte through SameRecord, so a function that writes one field too many
 * fails. Stray and extreme inputs are included throughout to show they land on fixed fallback
 * values instead of overflowing.
 */
#include "option/sensor/sensor_tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

namespace tamber::sensor {
namespace {

// Extremes used to show that stray values fall back to a fixed result instead of wrapping or
// overflowing.
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Cuts each UTF-16 code unit to a char; only used on labels made of digits and a minus sign, where
// nothing is lost.
std::string Narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Whole-record byte comparison, so any field a function writes besides the expected ones makes the
// check fail.
bool SameRecord(const ProfileRecord& a, const ProfileRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// --- Sensitivity ------------------------------------------------------------------

TEST(SensorTables, SensitivityPositionsAndValuesBothWays) {
    // Expected stored value for each slider position; the index is the position minus one.
    const std::int32_t values[kSensitivityPositions] = {1, 3, 5, 7, 8, 10, 12, 14, 16, 18, 20};
    // Every position must map to its value and that value straight back, so the two functions are
    // inverses on the table.
    for (std::int32_t position = 1; position <= 11; ++position) {
        const std::int32_t value = SensitivityOfPosition(position);
        EXPECT_EQ(value, values[position - 1]) << position;
        EXPECT_EQ(PositionOfSensitivity(value), position) << "round trip of " << position;
    }
    // Two stored values a position, 1 and 20 alone at the ends; 8 and 10
    // are one apart where the other steps are two.
    const std::int32_t shownAt[21] = {0, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9, 10, 10, 11};
    // shownAt is indexed by stored value; entry 0 is never read here because 0 is a stray value
    // checked in the next test. For example value 9 shows at position 5 and value 20 at position
    // 11.
    for (std::int32_t value = 1; value <= 20; ++value) EXPECT_EQ(PositionOfSensitivity(value), shownAt[value]) << value;
}

TEST(SensorTables, StraySensitivitiesShowInTheMiddleAndStrayPositionsStoreIt) {
    // Any value outside 1..20 shows the thumb at position 6, the middle of eleven; any position
    // outside 1..11 stores 10, which is exactly the value of position 6, so the two fallbacks
    // agree.
    for (std::int32_t value : {0, 21, -1, kIntMin, kIntMax}) EXPECT_EQ(PositionOfSensitivity(value), 6) << value;
    for (std::int32_t position : {0, 12, -1, kIntMin, kIntMax}) EXPECT_EQ(SensitivityOfPosition(position), 10) << position;
}

// Each case starts from X = 7 and Y = 12 and moves one slider. A tied profile copies the new value
// to the other axis and reports the other slider with its position so the caller can move that
// thumb; a free profile reports an empty follow. Control 203 is not an axis slider and changes
// nothing.
TEST(SensorTables, AxisSlidersWriteTheirAxisAndTheOtherWhenTied) {
    const struct {
        const char* what;
        std::int32_t sync;
        int control;
        std::int32_t value;
        std::int32_t x, y;
        AxisFollow follow;
    } cases[] = {
        {"X tied", 1, kSliderX, 3, 5, 5, {kSliderY, 3}},
        {"Y tied", 1, kSliderY, 9, 16, 16, {kSliderX, 9}},
        {"X free", 0, kSliderX, 3, 5, 12, {}},
        {"Y free", 0, kSliderY, 11, 7, 20, {}},
        {"missing key counts as tied", -1, kSliderX, 1, 1, 1, {kSliderY, 1}},
        {"stray position, tied: the other thumb shows the middle", 1, kSliderX, 12, 10, 10, {kSliderY, 6}},
        {"not an axis slider", 1, 203, 3, 7, 12, {}},
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.XYSynchronous = c.sync;
        p.Sensitivity_X = 7;
        p.Sensitivity_Y = 12;
        // Sync -1 still counts as tied because only 0 frees the axes. Stray position 12 stores 10
        // on both axes, and the follower is placed at 6, the shown position of 10, not at 12.
        const AxisFollow follow = ApplySliderChange(p, c.control, c.value);
        EXPECT_EQ(p.Sensitivity_X, c.x) << c.what;
        EXPECT_EQ(p.Sensitivity_Y, c.y) << c.what;
        EXPECT_EQ(follow.slider, c.follow.slider) << c.what;
        EXPECT_EQ(follow.position, c.follow.position) << c.what;
        EXPECT_EQ(p.XYSynchronous, c.sync) << c.what << ": the box is not the slider's to change";
    }
}

// Ticking the box copies X into Y and, when the values differed, reports placeBoth with the
// position of X, e.g. X = 9 gives position 5. Unticking only clears the flag and reports nothing.
TEST(SensorTables, SyncBoxTiesYToX) {
    const struct {
        bool checked;
        std::int32_t x, y;
        std::int32_t sync, yAfter;
        SyncOutcome outcome;
    } cases[] = {
        {true, 5, 16, 1, 5, {true, 3}},
        {true, 9, 16, 1, 9, {true, 5}},  // 9 shows at 5 and stays 9
        {true, 8, 8, 1, 8, {}},          // already equal: nothing to move
        {false, 5, 16, 0, 16, {}},       // switching off changes no value
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        // Start from the opposite state so every case really flips the flag.
        p.XYSynchronous = c.checked ? 0 : 1;
        p.Sensitivity_X = c.x;
        p.Sensitivity_Y = c.y;
        const SyncOutcome out = ApplySyncBox(p, c.checked);
        EXPECT_EQ(p.XYSynchronous, c.sync);
        EXPECT_EQ(p.Sensitivity_X, c.x);
        EXPECT_EQ(p.Sensitivity_Y, c.yAfter);
        EXPECT_EQ(out.placeBoth, c.outcome.placeBoth) << c.x << "/" << c.y;
        EXPECT_EQ(out.position, c.outcome.position) << c.x << "/" << c.y;
    }
    ProfileRecord p{};
    // Any non-zero sync value counts as tied, including -1 and 2; only 0 frees the axes.
    for (std::int32_t sync : {1, -1, 2}) {
        p.XYSynchronous = sync;
        EXPECT_TRUE(AxesTied(p)) << sync;
    }
    p.XYSynchronous = 0;
    EXPECT_FALSE(AxesTied(p));
}

// --- OTG ---------------------------------------------------------------------------

TEST(SensorTables, OtgSliderAndThumb) {
    const struct {
        std::int32_t stored, thumb;
    } thumbs[] = {{10, 10}, {2, 2}, {255, 255}, {300, 255}, {0, 2}, {-1, 255}, {kIntMin, 255}};
    // Stored values within 2..255 show as stored, 0 shows at 2, and larger values or any negative
    // show at 255.
    for (const auto& c : thumbs) EXPECT_EQ(OtgThumb(c.stored), c.thumb) << c.stored;

    ProfileRecord p{};
    p.XYSynchronous = 1;
    p.Sensitivity_X = p.Sensitivity_Y = 10;
    ProfileRecord expected = p;
    expected.OTGSpeed = 137;
    // The OTG slider reports slider 0, the same as the empty follow of the free cases, even on a
    // tied profile; the record comparison proves it leaves the sensitivities untouched.
    EXPECT_EQ(ApplySliderChange(p, kSliderOtg, 137).slider, 0);
    EXPECT_TRUE(SameRecord(p, expected)) << "the OTG slider writes OTGSpeed and nothing else";
}

// --- CPI stages ----------------------------------------------------------------

TEST(SensorTables, CpiStepsBothWays) {
    // Levels 4..50 in steps of 100 CPI, 47 in all; each level must give level × 100, come back
    // from that CPI, sit on its own thumb position and label as the decimal CPI.
    ASSERT_EQ(CpiSteps().size(), 47u);
    EXPECT_EQ(CpiSteps().front().cpi, 400);
    EXPECT_EQ(CpiSteps().back().cpi, 5000);
    for (const CpiStep& step : CpiSteps()) {
        EXPECT_EQ(step.cpi, step.level * 100) << step.level;
        EXPECT_EQ(CpiOfLevel(step.level), step.cpi) << step.level;
        EXPECT_EQ(LevelOfCpi(step.cpi), step.level) << step.cpi;
        EXPECT_EQ(CpiThumb(step.level), step.level) << step.level;
        EXPECT_EQ(Narrow(CpiLabel(step.level)), std::to_string(step.cpi));
    }
}

// LevelOfCpi rounds half up to the nearest hundred and clamps to 4..50: 1549 gives 15, 1550 gives
// 16, 6000 and every negative land on the ends. The int64 extremes check that the clamping cannot
// overflow.
TEST(SensorTables, CpiRoundsToTheNearestStepAndStaysWithinTheSlider) {
    const struct {
        std::int64_t cpi;
        std::int32_t level;
    } cases[] = {
        {449, 4},  {450, 5},   {1549, 15}, {1550, 16}, {4949, 49}, {4950, 50},
        {5049, 50}, {6000, 50}, {399, 4},   {0, 4},     {-450, 4},  {-1, 4},
        {std::numeric_limits<std::int64_t>::max(), 50}, {std::numeric_limits<std::int64_t>::min(), 4},
    };
    for (const auto& c : cases) EXPECT_EQ(LevelOfCpi(c.cpi), c.level) << c.cpi;

    const struct {
        std::int32_t level, thumb;
        const char* label;
    } stored[] = {
        {60, 50, "6000"},  // the label shows what the profile holds
        {3, 4, "300"},
        {0, 4, "0"},
        {-2, 4, "-200"},
        {kIntMax, 50, "214748364700"},  // no overflow on the way to the label
        {kIntMin, 4, "-214748364800"},
    };
    // CpiThumb clamps a stored level into 4..50, while CpiLabel prints level × 100 unclamped and
    // wide enough that INT32_MAX becomes 214748364700, so the label shows what the profile really
    // holds.
    for (const auto& c : stored) {
        EXPECT_EQ(CpiThumb(c.level), c.thumb) << c.level;
        EXPECT_EQ(Narrow(CpiLabel(c.level)), c.label) << c.level;
    }
}

// A notice packs its kind above the low 16 bits of the value in wParam and names its row by lParam
// 500..503. Kind 3 with value 1 packs to 0x30001; a value of 0x10001 keeps only 1; lParam outside
// 500..503 decodes to nothing.
TEST(SensorTables, StageNoticesOfTheFourRowsOnly) {
    for (int row = 0; row < kStageRows; ++row) {
        const auto notice = DecodeStageNotice(StageNoticeWParam(stage_kind::kLevel, 16), 500 + row);
        ASSERT_TRUE(notice) << row;
        EXPECT_EQ(notice->row, row);
        EXPECT_EQ(notice->kind, stage_kind::kLevel);
        EXPECT_EQ(notice->value, 16);
    }
    // The fifth stage has no row on the page; nor do other senders.
    for (std::intptr_t lParam : {499, 504, 0, -1, 300})
        EXPECT_FALSE(DecodeStageNotice(StageNoticeWParam(stage_kind::kChosen, 1), lParam)) << lParam;
    // Only the low 16 bits of a value travel, and kinds sit above them.
    const auto wide = DecodeStageNotice(StageNoticeWParam(stage_kind::kEnabled, 0x10001), 501);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->kind, stage_kind::kEnabled);
    EXPECT_EQ(wide->value, 1);
    EXPECT_EQ(StageNoticeWParam(3, 1), 0x30001u);
}

// Rows 0, 1 and 3 switched on, row 2 off, row 1 active; the fifth stage
// holds values of its own that no notice may touch.
ProfileRecord StageFixture() {
    ProfileRecord p{};
    const std::int32_t levels[kCpiStageCount] = {8, 16, 24, 32, 44};
    const std::uint8_t on[kCpiStageCount] = {1, 1, 0, 1, 1};
    for (int i = 0; i < kCpiStageCount; ++i) {
        p.CpiLevel_X[i] = levels[i];
        p.CpiLevel_Y[i] = levels[i];
        p.dpiStepFlag[i] = on[i];
    }
    // CpiStep names the active stage by index, here row 1.
    p.CpiStep = 1;
    return p;
}

// One notice per case against the fixture, expecting exactly the listed field change. Levels clamp
// to 50, so 70 stores 50. A switched-off row refuses level and choice notices, and the active row
// refuses being switched off; each refusal sets restoreRow. Choosing the active row again selects
// it without a change. Switches read only the low byte, so 0x100 switches off. An unknown kind or
// row 4 returns kNoStage and touches nothing.
TEST(SensorTables, StageNoticesWriteTheirStageUnlessTheRowIsLocked) {
    const struct {
        const char* what;
        StageNotice notice;
        void (*expect)(ProfileRecord&);
        StageOutcome outcome;
    } cases[] = {
        {"level of a row that is on", {0, stage_kind::kLevel, 12}, [](ProfileRecord& p) { p.CpiLevel_X[0] = 12; },
         {true, false, false, 0}},
        {"level beyond the slider is kept within it", {3, stage_kind::kLevel, 70},
         [](ProfileRecord& p) { p.CpiLevel_X[3] = 50; }, {true, false, false, 3}},
        {"level of a switched-off row cannot be dragged", {2, stage_kind::kLevel, 12}, [](ProfileRecord&) {},
         {false, false, true, 2}},
        {"choosing a row makes it active", {3, stage_kind::kChosen, 1}, [](ProfileRecord& p) { p.CpiStep = 3; },
         {true, true, false, 3}},
        {"choosing the active row again", {1, stage_kind::kChosen, 0}, [](ProfileRecord&) {},
         {false, true, false, 1}},
        {"a switched-off row cannot be chosen", {2, stage_kind::kChosen, 1}, [](ProfileRecord&) {},
         {false, false, true, 2}},
        {"switching a row off", {0, stage_kind::kEnabled, 0}, [](ProfileRecord& p) { p.dpiStepFlag[0] = 0; },
         {true, false, false, 0}},
        {"switching a row on", {2, stage_kind::kEnabled, 1}, [](ProfileRecord& p) { p.dpiStepFlag[2] = 1; },
         {true, false, false, 2}},
        {"only the low byte of a switch counts", {3, stage_kind::kEnabled, 0x100},
         [](ProfileRecord& p) { p.dpiStepFlag[3] = 0; }, {true, false, false, 3}},
        {"the active row stays on", {1, stage_kind::kEnabled, 0}, [](ProfileRecord&) {}, {false, false, true, 1}},
        {"unknown kind", {0, 4, 12}, [](ProfileRecord&) {}, {false, false, false, kNoStage}},
        {"no such row", {4, stage_kind::kLevel, 12}, [](ProfileRecord&) {}, {false, false, false, kNoStage}},
    };
    for (const auto& c : cases) {
        ProfileRecord p = StageFixture();
        ProfileRecord expected = StageFixture();
        c.expect(expected);
        const StageOutcome out = ApplyStageNotice(p, c.notice);
        EXPECT_TRUE(SameRecord(p, expected)) << c.what;
        EXPECT_EQ(out.changed, c.outcome.changed) << c.what;
        EXPECT_EQ(out.selectStage, c.outcome.selectStage) << c.what;
        EXPECT_EQ(out.restoreRow, c.outcome.restoreRow) << c.what;
        EXPECT_EQ(out.row, c.outcome.row) << c.what;
    }
}

// A row is usable only while its stage is switched on; its switch is usable on every row but the
// active one, so row 1 cannot be switched off while row 2 can be switched back on. Rows outside
// 0..3 are never usable.
TEST(SensorTables, WhatTheRowsMayDoAndWhichIsHighlighted) {
    const ProfileRecord p = StageFixture();
    const bool usable[kStageRows] = {true, true, false, true};
    const bool switchUsable[kStageRows] = {true, false, true, true};
    for (int row = 0; row < kStageRows; ++row) {
        EXPECT_EQ(StageUsable(p, row), usable[row]) << row;
        EXPECT_EQ(StageSwitchUsable(p, row), switchUsable[row]) << row;
    }
    EXPECT_FALSE(StageUsable(p, 4));
    EXPECT_FALSE(StageUsable(p, -1));

    const struct {
        std::int32_t cpiStep;
        int row;
    } active[] = {{0, 0}, {3, 3}, {4, kNoStage}, {-1, kNoStage}};
    // ActiveStageRow follows CpiStep whenever it names one of the four rows and gives kNoStage
    // otherwise, including the fifth stage at 4.
    for (const auto& c : active) {
        ProfileRecord q{};
        q.CpiStep = c.cpiStep;
        EXPECT_EQ(ActiveStageRow(q), c.row) << c.cpiStep;
    }
    // A switched-off stage that the mouse made active is still shown so.
    ProfileRecord off = StageFixture();
    off.CpiStep = 2;
    EXPECT_EQ(ActiveStageRow(off), 2);

    // Rows map to consecutive numbers starting at 1406; a value beyond the rows gives 0.
    EXPECT_EQ(StageNameString(0), 1406u);
    EXPECT_EQ(StageNameString(3), 1409u);
    EXPECT_EQ(StageNameString(4), 0u);
}

// --- Polling rate ----------------------------------------------------------------

TEST(SensorTables, PollingButtons) {
    // PollingRate 0..3 checks the button of the same index; any other rate checks none.
    const struct {
        std::int32_t rate;
        int checked;
    } shown[] = {{0, 0}, {2, 2}, {3, 3}, {4, kNoPollingButton}, {-1, kNoPollingButton}};
    for (const auto& c : shown) {
        ProfileRecord p{};
        p.PollingRate = c.rate;
        EXPECT_EQ(CheckedPollingButton(p), c.checked) << c.rate;
    }
    for (int i = 0; i < kPollingButtons; ++i) EXPECT_EQ(PollingButtons()[i].index, i);

    ProfileRecord p{};
    p.PollingRate = 1;
    // An accepted choice writes the button index into PollingRate; a button outside the range
    // returns false and leaves the rate as it was.
    EXPECT_TRUE(ChoosePollingButton(p, 2));
    EXPECT_EQ(p.PollingRate, 2);
    EXPECT_EQ(CheckedPollingButton(p), 2);
    for (int button : {4, -1}) {
        EXPECT_FALSE(ChoosePollingButton(p, button)) << button;
        EXPECT_EQ(p.PollingRate, 2);
    }
}

// --- Sliders ----------------------------------------------------------------------

TEST(SensorTables, SliderRangesSpanTheirTables) {
    // The OTG slider spans kMinOtgSpeed..kMaxOtgSpeed without rounding; every other page slider
    // spans exactly the eleven sensitivity positions, with its ends on the first and last table
    // values; the stage slider spans the CPI levels. All but the OTG slider round.
    for (const SliderRange& range : PageSliders()) {
        if (range.control == kSliderOtg) {
            EXPECT_EQ(range.minimum, kMinOtgSpeed);
            EXPECT_EQ(range.maximum, kMaxOtgSpeed);
            EXPECT_FALSE(range.rounding) << "a dropped OTG thumb is truncated";
            continue;
        }
        EXPECT_EQ(range.maximum - range.minimum + 1, kSensitivityPositions) << range.control;
        EXPECT_EQ(SensitivityOfPosition(range.minimum), SensitivityValues().front());
        EXPECT_EQ(SensitivityOfPosition(range.maximum), SensitivityValues().back());
        EXPECT_TRUE(range.rounding);
    }
    const SliderRange stage = StageSliderRange();
    EXPECT_EQ(stage.minimum, CpiSteps().front().level);
    EXPECT_EQ(stage.maximum, CpiSteps().back().level);
    EXPECT_TRUE(stage.rounding);
}

}  // namespace
}  // namespace tamber::sensor
