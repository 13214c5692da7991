/*
 * Answers the window-free questions of tilt scrolling. A tilt event value maps to a signed step,
 * and the step maps to a direction and a capped repeat count. A window class picks a scroll method
 * from a fixed table, matched without regard to ASCII case. Rectangle tests decide which bar
 * counts and where its arrow is clicked. Nothing here keeps state; the window side calls these
 * while it finds and scrolls a target.
 */
#include "tilt_rules.h"

#include <algorithm>

#include <cstdlib>

namespace tamber {

namespace {

constexpr std::uint16_t kTiltOneWay = 1;      // step -1
constexpr std::uint16_t kTiltOtherWay = 255;  // step +1

struct ClassMethod {
    std::u16string_view windowClass;
    TiltMethod method;
};

// Programs that ignore a plain WM_HSCROLL, and how each is scrolled instead.
// Every other class gets WM_HSCROLL itself, or arrow keys for kKeyScrolled.
constexpr ClassMethod kClassMethods[] = {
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
    {tilt_class::kKeyScrolled, TiltMethod::ArrowKeys},
};

// These panes' horizontal bars are found among their parent's children by position, not among the
// pane's own.
constexpr std::u16string_view kPanesWithBarsBeside[] = {u"paneClassDC", u"VISIOG"};

constexpr std::uint8_t kVkLeft = 0x25;
constexpr std::uint8_t kVkRight = 0x27;
constexpr std::uint8_t kScanLeft = 0x4B;
constexpr std::uint8_t kScanRight = 0x4D;

constexpr std::uint32_t kRepeatOnce = 1;
constexpr int kScanCodeShift = 16;
constexpr std::uint32_t kExtendedKey = 1u << 24;
constexpr std::uint32_t kWasDown = 1u << 30;
constexpr std::uint32_t kReleasing = 1u << 31;

// Only A-Z are folded, so any other letter must match exactly.
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

int Width(TiltRect r) { return r.right - r.left; }
int Height(TiltRect r) { return r.bottom - r.top; }

}  // namespace

bool SameClass(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
    return true;
}

bool IsScrollBarClass(std::u16string_view windowClass) {
    return SameClass(windowClass, tilt_class::kScrollBar) || SameClass(windowClass, tilt_class::kNuiScrollBar);
}

bool IsPaneWithBarsBeside(std::u16string_view windowClass) {
    for (const std::u16string_view pane : kPanesWithBarsBeside)
        if (SameClass(windowClass, pane)) return true;
    return false;
}

int TiltStepOf(std::uint16_t eventValue) {
    if (eventValue == kTiltOneWay) return -1;
    if (eventValue == kTiltOtherWay) return 1;
    return 0;
}

// Step 0 yields Right, but TiltRepeatCount gives 0 repeats for it, so nothing scrolls.
TiltDirection DirectionOf(int step) { return step > 0 ? TiltDirection::Left : TiltDirection::Right; }

std::int64_t TiltRepeatCount(int step, int tiltSpeed) {
    if (tiltSpeed <= 0) return 0;
    // The product is taken in 64 bits so a large speed cannot overflow int; step -1 with speed 3
    // gives 3, with speed 100 gives 64.
    return std::min<std::int64_t>(std::llabs(static_cast<std::int64_t>(step)) * tiltSpeed, kMaxTiltRepeats);
}

// The first matching row wins; an unlisted class gets WindowMessage.
TiltMethod MethodForClass(std::u16string_view windowClass) {
    for (const ClassMethod& row : kClassMethods)
        if (SameClass(windowClass, row.windowClass)) return row.method;
    return TiltMethod::WindowMessage;
}

int ScrollCodeOf(TiltDirection direction) {
    return direction == TiltDirection::Left ? kScrollLineLeft : kScrollLineRight;
}

// For a bar of 0,500 to 300,517, width 300 exceeds height 17, so a cursor at x 299 qualifies and
// one at x 300 does not.
bool IsHorizontalBarFor(TiltRect bar, TiltPoint cursor) {
    return Width(bar) > Height(bar) && cursor.x < bar.right;
}

bool IsVerticalBarFor(TiltRect bar, TiltPoint cursor) {
    return Height(bar) > Width(bar) && cursor.y > bar.top && cursor.y < bar.bottom;
}

// For a pane from 100 to 600, a bar from 80 to 620 passes, since 80 ≥ 75 and 620 ≤ 625.
bool IsWithinPaneReach(TiltRect bar, TiltRect pane) {
    return bar.left >= pane.left - kPaneBarReach && bar.right <= pane.right + kPaneBarReach;
}

TiltPoint ArrowClickPoint(TiltRect bar, TiltDirection direction) {
    // For a bar with left 10, right 310 and top 500, Left clicks at 15,505 and Right at 305,505.
    const int x = direction == TiltDirection::Left ? bar.left + kArrowInset : bar.right - kArrowInset;
    return {x, bar.top + kArrowInset};
}

ArrowKey ArrowKeyFor(TiltDirection direction) {
    return direction == TiltDirection::Left ? ArrowKey{kVkLeft, kScanLeft} : ArrowKey{kVkRight, kScanRight};
}

std::uint32_t KeyDownParam(std::uint8_t scanCode) {
    // For scan code 0x4B this gives 0x014B0001, and KeyUpParam gives 0xC14B0001.
    return kRepeatOnce | static_cast<std::uint32_t>(scanCode) << kScanCodeShift | kExtendedKey;
}

std::uint32_t KeyUpParam(std::uint8_t scanCode) { return KeyDownParam(scanCode) | kWasDown | kReleasing; }

}  // namespace tamber
