// The decisions of tilt-wheel scrolling that need no window: which way a tilt
// scrolls and how often, which method a window class is scrolled with, when a
// scroll bar counts as the one under the cursor, where its arrow is clicked,
// and the keystroke words of the arrow keys. The window side looks windows up
// and asks these.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamber {

// Window classes that the search for a horizontal scroll bar treats apart.
namespace tilt_class {
inline constexpr std::u16string_view kScrollBar = u"ScrollBar";
inline constexpr std::u16string_view kNuiScrollBar = u"NUIScrollbar";
// A browser view scrolls itself without a scroll-bar style or control.
inline constexpr std::u16string_view kBrowserView = u"Internet Explorer_Server";
// A frame whose first child is the real scroll-bar control.
inline constexpr std::u16string_view kBarFrame = u"AVL_AVScrollBar";
// Framework windows whose first child is skipped when looking before a window.
inline constexpr std::u16string_view kSkippedFrame = u"AfxWnd42";
// A browser window that scrolls with arrow keys, sent to its parent.
inline constexpr std::u16string_view kKeyScrolled = u"MozillaWindowClass";
// The desktop's icon view is a list view somewhere below the shell window.
inline constexpr std::u16string_view kIconView = u"SysListView32";
inline constexpr std::u16string_view kShellWindow = u"Progman";
}  // namespace tilt_class

// Window classes are matched the way the platform matches them: without
// regard to the case of ASCII letters.
bool SameClass(std::u16string_view a, std::u16string_view b);
bool IsScrollBarClass(std::u16string_view windowClass);  // ScrollBar or NUIScrollbar
// Drawing panes whose scroll bars are siblings of the pane, found by position.
bool IsPaneWithBarsBeside(std::u16string_view windowClass);

enum class TiltDirection { Left, Right };

// The step a tilt event asks for: value 1 is -1, value 255 is +1; any other
// value asks for no scroll (0).
int TiltStepOf(std::uint16_t eventValue);

// A positive step scrolls left, a negative one right.
TiltDirection DirectionOf(int step);

// |step| × the profile's tilt speed; a speed of 0 or below scrolls nothing.
// The settings offer speeds up to 8; a hand-edited profile file could hold
// any number, and each repeat is a posted message or a real click on the
// window thread, so the count is capped where no setting reaches.
inline constexpr std::int64_t kMaxTiltRepeats = 64;
std::int64_t TiltRepeatCount(int step, int tiltSpeed);

// How the window under the cursor is scrolled, chosen by its class.
enum class TiltMethod {
    WindowMessage,  // WM_HSCROLL with lParam 0 to the window under the cursor
    ArrowKeys,      // Left or Right key messages to the target
    ParentMessage,  // WM_HSCROLL with lParam the bar to the bar's parent
    ArrowClicks,    // real clicks on the bar's arrow, the cursor put back after
};
TiltMethod MethodForClass(std::u16string_view windowClass);

// WM_HSCROLL scroll codes (SB_LINELEFT, SB_LINERIGHT).
inline constexpr int kScrollLineLeft = 0;
inline constexpr int kScrollLineRight = 1;
int ScrollCodeOf(TiltDirection direction);

// Screen rectangles and points, edges as the platform reports them (right
// and bottom just outside).
struct TiltRect {
    int left, top, right, bottom;
};
struct TiltPoint {
    int x, y;
    bool operator==(const TiltPoint&) const = default;
};

// A scroll-bar control is the horizontal one under the cursor when it is
// wider than high and the cursor is left of its right edge; the vertical one
// when it is higher than wide and the cursor is strictly between its top and
// bottom.
bool IsHorizontalBarFor(TiltRect bar, TiltPoint cursor);
bool IsVerticalBarFor(TiltRect bar, TiltPoint cursor);

// A pane's scroll bar lies along the pane: neither edge more than this many
// pixels outside the pane's left and right edges.
inline constexpr int kPaneBarReach = 25;
bool IsWithinPaneReach(TiltRect bar, TiltRect pane);

// Where a click hits the arrow of a horizontal bar: this far inside the left
// or the right end of the bar, from its top.
inline constexpr int kArrowInset = 5;
TiltPoint ArrowClickPoint(TiltRect bar, TiltDirection direction);

// The arrow keys sit on the same scan codes on every layout, always with the
// extended-key prefix (they are not the numeric pad's arrows).
struct ArrowKey {
    std::uint8_t virtualKey;
    std::uint8_t scanCode;
};
ArrowKey ArrowKeyFor(TiltDirection direction);

// lParam of WM_KEYDOWN and WM_KEYUP: repeat count 1, the scan code, the
// extended-key bit; a key-up also carries the previous-state and transition
// bits.
std::uint32_t KeyDownParam(std::uint8_t scanCode);
std::uint32_t KeyUpParam(std::uint8_t scanCode);

}  // namespace tamber
