#include "monitor/events/tilt_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace tamber;

namespace {

std::string Narrow(std::u16string_view s) { return {s.begin(), s.end()}; }

}  // namespace

TEST(TiltRules, EventValueDirectionAndCount) {
    // Only the two tilt values scroll; 1 is a negative step and scrolls right.
    const struct {
        std::uint16_t value;
        int step;
    } values[] = {{1, -1}, {255, 1}, {0, 0}, {2, 0}, {254, 0}, {256, 0}, {0x01FF, 0}, {0xFF01, 0}};
    for (const auto& v : values) EXPECT_EQ(TiltStepOf(v.value), v.step) << "value " << v.value;

    EXPECT_EQ(DirectionOf(1), TiltDirection::Left);
    EXPECT_EQ(DirectionOf(-1), TiltDirection::Right);
    EXPECT_EQ(ScrollCodeOf(TiltDirection::Left), 0);   // SB_LINELEFT
    EXPECT_EQ(ScrollCodeOf(TiltDirection::Right), 1);  // SB_LINERIGHT

    const struct {
        int step, speed;
        std::int64_t count;
    } counts[] = {
        {1, 3, 3},   {-1, 3, 3},  {-2, 3, 6},  {1, 8, 8},
        {1, 0, 0},   {-1, 0, 0},  {1, -4, 0},  {0, 5, 0},  // no speed, no step: nothing
        {1, INT_MAX, kMaxTiltRepeats},  // a hand-edited speed cannot flood the window thread
        {INT_MIN, 2, kMaxTiltRepeats},  // |INT_MIN| does not fit an int
    };
    for (const auto& c : counts)
        EXPECT_EQ(TiltRepeatCount(c.step, c.speed), c.count) << "step " << c.step << " speed " << c.speed;
}

TEST(TiltRules, MethodByWindowClass) {
    const struct {
        std::u16string_view windowClass;
        TiltMethod method;
    } cases[] = {
        {u"_WwG", TiltMethod::ParentMessage},
        {u"AVL_AVView", TiltMethod::ParentMessage},
        {u"EXCEL7", TiltMethod::ArrowClicks},
        {u"paneClassDC", TiltMethod::ParentMessage},
        {u"VISIOG", TiltMethod::ParentMessage},
        {u"PSViewC", TiltMethod::ParentMessage},
        {u"EditControl", TiltMethod::ParentMessage},
        {u"FrontPageEditorDocumentView", TiltMethod::ParentMessage},
        {u"OGrid", TiltMethod::ParentMessage},
        {u"OFormSub", TiltMethod::ParentMessage},
        {u"OPrtPrevPage", TiltMethod::ParentMessage},
        {u"MozillaWindowClass", TiltMethod::ArrowKeys},
        // Class names match without regard to case, as the platform matches them.
        {u"excel7", TiltMethod::ArrowClicks},
        {u"_wwg", TiltMethod::ParentMessage},
        {u"mozillawindowclass", TiltMethod::ArrowKeys},
        // Near misses and everything else: a scroll message to the window itself.
        {u"EXCEL", TiltMethod::WindowMessage},
        {u"EXCEL7 ", TiltMethod::WindowMessage},
        {u"_WwF", TiltMethod::WindowMessage},
        {u"MozillaWindowClassX", TiltMethod::WindowMessage},
        {u"ScrollBar", TiltMethod::WindowMessage},
        {u"", TiltMethod::WindowMessage},
    };
    for (const auto& c : cases) EXPECT_EQ(MethodForClass(c.windowClass), c.method) << Narrow(c.windowClass);

    // Only ASCII letters fold: U+0130 (capital I with dot) is not "i".
    EXPECT_FALSE(SameClass(u"\u0130", u"i"));
    EXPECT_TRUE(IsScrollBarClass(u"scrollbar"));
    EXPECT_TRUE(IsScrollBarClass(u"NUIScrollbar"));
    EXPECT_FALSE(IsScrollBarClass(u"AVL_AVScrollBar"));
    EXPECT_TRUE(IsPaneWithBarsBeside(u"paneClassDC"));
    EXPECT_TRUE(IsPaneWithBarsBeside(u"VISIOG"));
    EXPECT_FALSE(IsPaneWithBarsBeside(u"_WwG"));
}

TEST(TiltRules, ScrollBarShapeAndCursor) {
    const TiltRect wide{100, 400, 500, 417};  // 400 × 17
    const TiltRect tall{500, 100, 517, 400};  // 17 × 300
    const TiltRect square{100, 100, 120, 120};
    const struct {
        const char* what;
        TiltRect bar;
        TiltPoint cursor;
        bool horizontal, vertical;
    } cases[] = {
        {"wide, cursor above it", wide, {300, 200}, true, false},
        // Only the right edge bounds the cursor of a horizontal bar.
        {"wide, cursor left of it", wide, {20, 200}, true, false},
        {"wide, cursor on its right edge", wide, {500, 200}, false, false},
        {"wide, cursor right of it", wide, {640, 200}, false, false},
        {"tall, cursor beside it", tall, {300, 250}, false, true},
        {"tall, cursor level with its top", tall, {300, 100}, false, false},
        {"tall, cursor level with its bottom", tall, {300, 400}, false, false},
        {"tall, cursor just inside", tall, {300, 399}, false, true},
        {"tall, cursor below it", tall, {300, 600}, false, false},
        {"square", square, {110, 110}, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsHorizontalBarFor(c.bar, c.cursor), c.horizontal) << c.what;
        EXPECT_EQ(IsVerticalBarFor(c.bar, c.cursor), c.vertical) << c.what;
    }
}

TEST(TiltRules, PaneBarReach) {
    const TiltRect pane{200, 100, 600, 400};
    const struct {
        int left, right;
        bool within;
    } bars[] = {
        {200, 600, true},  {175, 625, true},  // 25 pixels out at either end
        {174, 600, false}, {200, 626, false},
        {300, 400, true},                     // shorter than the pane
        {-100, 1000, false},
    };
    for (const auto& b : bars)
        EXPECT_EQ(IsWithinPaneReach({b.left, 400, b.right, 417}, pane), b.within) << b.left << ".." << b.right;
}

TEST(TiltRules, ArrowKeystrokeWords) {
    // lParam: repeat count 1 (bits 0-15), scan code (16-23), extended key (24);
    // a key-up adds previous state (30) and transition (31).
    const ArrowKey left = ArrowKeyFor(TiltDirection::Left);
    const ArrowKey right = ArrowKeyFor(TiltDirection::Right);
    EXPECT_EQ(left.virtualKey, 0x25);  // VK_LEFT
    EXPECT_EQ(right.virtualKey, 0x27);  // VK_RIGHT
    EXPECT_EQ(KeyDownParam(left.scanCode), 0x014B0001u);
    EXPECT_EQ(KeyUpParam(left.scanCode), 0xC14B0001u);
    EXPECT_EQ(KeyDownParam(right.scanCode), 0x014D0001u);
    EXPECT_EQ(KeyUpParam(right.scanCode), 0xC14D0001u);
}
