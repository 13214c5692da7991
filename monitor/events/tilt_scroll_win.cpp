#include "tilt_scroll_win.h"

#include <cstdint>
#include <string>

#include "monitor/events/tilt_rules.h"

namespace tamber {

static_assert(kScrollLineLeft == SB_LINELEFT && kScrollLineRight == SB_LINERIGHT);

namespace {

constexpr int kClassNameChars = 260;

std::u16string ClassOf(HWND wnd) {
    wchar_t name[kClassNameChars + 1] = {};
    const int length = wnd ? ::GetClassNameW(wnd, name, kClassNameChars + 1) : 0;
    return {reinterpret_cast<const char16_t*>(name), static_cast<std::size_t>(length > 0 ? length : 0)};
}

TiltRect WindowRectOf(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return {r.left, r.top, r.right, r.bottom};
}

LONG_PTR StyleOf(HWND wnd) { return ::GetWindowLongPtrW(wnd, GWL_STYLE); }

// The parent of a child window. A top-level window has none: GetParent
// would answer with its owner, and the windows beside a top-level window
// belong to other programs.
HWND ParentOf(HWND wnd) { return wnd && (StyleOf(wnd) & WS_CHILD) ? ::GetParent(wnd) : nullptr; }

bool HasAncestorOfClass(HWND wnd, std::u16string_view windowClass) {
    const HWND desktop = ::GetDesktopWindow();
    for (HWND up = ::GetAncestor(wnd, GA_PARENT); up && up != desktop; up = ::GetAncestor(up, GA_PARENT))
        if (SameClass(ClassOf(up), windowClass)) return true;
    return false;
}

// The frame's bar must have the orientation's style; a size box is no bar.
bool HasBarStyle(HWND bar, BarOrientation orientation) {
    const LONG_PTR style = StyleOf(bar);
    if (orientation == BarOrientation::Vertical) return (style & SBS_VERT) != 0;
    return (style & (SBS_VERT | SBS_SIZEBOX)) == 0;
}

TiltPoint ToTilt(POINT p) { return {p.x, p.y}; }

struct PaneBarSearch {
    const CFindScrollBar* search;
    TiltRect pane;
    HWND found;
};

BOOL CALLBACK TakeBarAlongPane(HWND wnd, LPARAM context) {
    auto& s = *reinterpret_cast<PaneBarSearch*>(context);
    if (IsScrollBarClass(ClassOf(wnd)) && s.search->IsScrollTarget(wnd, BarOrientation::Horizontal) &&
        IsWithinPaneReach(WindowRectOf(wnd), s.pane)) {
        s.found = wnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool IsDesktopView(HWND wnd) {
    if (wnd == ::GetDesktopWindow()) return true;
    return SameClass(ClassOf(wnd), tilt_class::kIconView) && HasAncestorOfClass(wnd, tilt_class::kShellWindow);
}

bool CFindScrollBar::IsScrollTarget(HWND wnd, BarOrientation orientation) const {
    if (!wnd) return false;
    const std::u16string windowClass = ClassOf(wnd);
    if (SameClass(windowClass, tilt_class::kBrowserView)) return true;
    if (!IsScrollBarClass(windowClass))
        return (StyleOf(wnd) & (orientation == BarOrientation::Horizontal ? WS_HSCROLL : WS_VSCROLL)) != 0;
    const TiltRect bar = WindowRectOf(wnd);
    return orientation == BarOrientation::Horizontal ? IsHorizontalBarFor(bar, ToTilt(cursor_))
                                                     : IsVerticalBarFor(bar, ToTilt(cursor_));
}

// ChildWindowFromPointEx wants the parent's client coordinates; hidden
// children are not under the cursor.
HWND CFindScrollBar::ChildUnderCursor(HWND wnd) const {
    POINT client = cursor_;
    ::ScreenToClient(wnd, &client);
    const HWND child = ::ChildWindowFromPointEx(wnd, client, CWP_SKIPINVISIBLE);
    return child ? child : wnd;
}

HWND CFindScrollBar::BarInsideFrame(HWND frame, BarOrientation orientation) const {
    const HWND bar = ::GetWindow(frame, GW_CHILD);
    if (!bar || !SameClass(ClassOf(bar), tilt_class::kScrollBar)) return nullptr;
    return HasBarStyle(bar, orientation) ? bar : nullptr;
}

HWND CFindScrollBar::FirstChildOrBeside(HWND wnd, BarOrientation orientation) const {
    const HWND first = ::GetWindow(wnd, GW_CHILD);
    if (!first) return nullptr;
    if (IsScrollTarget(first, orientation)) return first;
    return SearchSiblings(first, orientation);
}

HWND CFindScrollBar::SearchSiblings(HWND start, BarOrientation orientation) const {
    if (!ParentOf(start)) return nullptr;

    for (HWND w = ::GetWindow(start, GW_HWNDNEXT); w; w = ::GetWindow(w, GW_HWNDNEXT)) {
        const std::u16string windowClass = ClassOf(w);
        if (SameClass(windowClass, tilt_class::kBarFrame)) {
            if (const HWND bar = BarInsideFrame(w, orientation)) return bar;
        } else if (IsScrollBarClass(windowClass) && IsScrollTarget(w, orientation)) {
            return w;
        }
    }

    // Before the start only the plain control counts as a bar; every other
    // window but the skipped frame kind is looked into, one level down.
    for (HWND w = ::GetWindow(start, GW_HWNDPREV); w; w = ::GetWindow(w, GW_HWNDPREV)) {
        const std::u16string windowClass = ClassOf(w);
        if (SameClass(windowClass, tilt_class::kBarFrame)) {
            if (const HWND bar = BarInsideFrame(w, orientation)) return bar;
        }
        if (SameClass(windowClass, tilt_class::kScrollBar) && IsScrollTarget(w, orientation)) return w;
        if (SameClass(windowClass, tilt_class::kSkippedFrame)) continue;
        if (const HWND found = FirstChildOrBeside(w, orientation)) return found;
    }
    return nullptr;
}

// The pane's scroll bars are among all the windows below the pane's parent,
// not necessarily next to the pane; the one lying along the pane is taken.
HWND CFindScrollBar::BarBesidePane(HWND pane) const {
    const HWND parent = ParentOf(pane);
    if (!parent) return nullptr;
    PaneBarSearch search{this, WindowRectOf(pane), nullptr};
    ::EnumChildWindows(parent, TakeBarAlongPane, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND CFindScrollBar::FindHorizontalTarget(HWND under) const {
    if (!under || IsDesktopView(under)) return nullptr;
    constexpr BarOrientation kH = BarOrientation::Horizontal;

    const HWND c = ChildUnderCursor(under);
    const std::u16string windowClass = ClassOf(c);
    // A window scrolled with keys takes them through its parent.
    HWND candidate = nullptr;
    if (SameClass(windowClass, tilt_class::kKeyScrolled))
        candidate = ParentOf(c);
    else if (IsScrollTarget(c, kH))
        candidate = c;

    // A scroll-bar control under the cursor is the target itself or nothing.
    if (SameClass(windowClass, tilt_class::kScrollBar)) return candidate;
    if (candidate) return candidate;

    // A window with children keeps its bar among them; only a window without
    // children has its bar beside it.
    if (::GetWindow(c, GW_CHILD)) {
        if (const HWND found = FirstChildOrBeside(c, kH)) return found;
    } else if (const HWND found = SearchSiblings(c, kH)) {
        return found;
    }

    return IsPaneWithBarsBeside(windowClass) ? BarBesidePane(c) : nullptr;
}

namespace {

// The clicks' button is the physical one the system treats as primary: the
// system swaps injected buttons too, so with swapped buttons the right one
// produces a primary click.
//
// A real click goes to whatever window lies at that point: only a visible
// scroll-bar control that is itself the window there is clicked. A window
// with its own bar style, a hidden bar, or a bar that another window covers
// would take the click into the document.
void ClickArrow(HWND bar, TiltDirection direction, std::int64_t count, POINT putBack) {
    const TiltPoint at = ArrowClickPoint(WindowRectOf(bar), direction);
    if (!IsScrollBarClass(ClassOf(bar)) || !::IsWindowVisible(bar) || ::WindowFromPoint(POINT{at.x, at.y}) != bar)
        return;
    const bool swapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    INPUT click[2] = {};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = swapped ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = swapped ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;

    // Without a move in the input, each click lands where the cursor is when
    // it is injected, so the cursor is moved first and put back only after.
    ::SetCursorPos(at.x, at.y);
    for (std::int64_t i = 0; i < count; ++i)
        if (::SendInput(2, click, sizeof(INPUT)) != 2) break;  // blocked input takes no further click
    ::SetCursorPos(putBack.x, putBack.y);
}

// A window that refused one post (gone, or its queue full) will not take
// the rest either.
void PostRepeated(HWND to, UINT message, WPARAM wParam, LPARAM lParam, std::int64_t count) {
    for (std::int64_t i = 0; i < count; ++i)
        if (!::PostMessageW(to, message, wParam, lParam)) return;
}

void PostArrowKeys(HWND to, TiltDirection direction, std::int64_t count) {
    const ArrowKey key = ArrowKeyFor(direction);
    const LPARAM down = static_cast<LPARAM>(KeyDownParam(key.scanCode));
    const LPARAM up = static_cast<LPARAM>(KeyUpParam(key.scanCode));
    for (std::int64_t i = 0; i < count; ++i)
        if (!::PostMessageW(to, WM_KEYDOWN, key.virtualKey, down) || !::PostMessageW(to, WM_KEYUP, key.virtualKey, up))
            return;
}

}  // namespace

void TiltScroll(int step, int tiltSpeed) {
    POINT cursor{};
    if (!::GetCursorPos(&cursor)) return;
    const HWND under = ::WindowFromPoint(cursor);
    if (!under || IsDesktopView(under)) return;
    const TiltMethod method = MethodForClass(ClassOf(under));

    const std::int64_t count = TiltRepeatCount(step, tiltSpeed);
    if (count == 0) return;
    const CFindScrollBar search(cursor);
    const HWND target = search.FindHorizontalTarget(under);
    if (!target) return;

    const TiltDirection direction = DirectionOf(step);
    const WPARAM code = static_cast<WPARAM>(ScrollCodeOf(direction));
    switch (method) {
        case TiltMethod::ArrowClicks:
            ClickArrow(target, direction, count, search.Cursor());
            break;
        case TiltMethod::ParentMessage:
            if (const HWND parent = ParentOf(target))
                PostRepeated(parent, WM_HSCROLL, code, reinterpret_cast<LPARAM>(target), count);
            break;
        case TiltMethod::WindowMessage:
            PostRepeated(under, WM_HSCROLL, code, 0, count);
            break;
        case TiltMethod::ArrowKeys:
            PostArrowKeys(target, direction, count);
            break;
    }
}

}  // namespace tamber
