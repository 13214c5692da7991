// Tilt-wheel horizontal scrolling: the window under the cursor is scrolled
// sideways. Many programs ignore a plain WM_HSCROLL, so the horizontal scroll
// bar that belongs to the window is looked for first, and a few window
// classes are scrolled through their scroll bar's parent, by clicks on the
// bar's arrow or by arrow keys (tilt_rules.h).
#pragma once

#include <windows.h>

namespace tamber {

enum class BarOrientation { Horizontal, Vertical };

// The search for the scroll bar of the window under the cursor, made for one
// tilt and dropped after it. All it needs is the cursor position at the time
// of the tilt, so it is a plain object rather than a window.
class CFindScrollBar {
public:
    explicit CFindScrollBar(POINT cursor) : cursor_(cursor) {}

    POINT Cursor() const { return cursor_; }

    // The window a horizontal scroll is aimed at for the window under the
    // cursor: a scroll-bar control, a window with its own scroll bar, or the
    // parent of a browser view. Null when there is none.
    HWND FindHorizontalTarget(HWND under) const;

    // A browser view always; a scroll-bar control when its shape and the
    // cursor fit the orientation; any other window when its style carries
    // the scroll bar of that orientation.
    bool IsScrollTarget(HWND wnd, BarOrientation orientation) const;

    // A scroll bar among the windows beside `start`: first those after it in
    // sibling order, then those before it, looking one level into these.
    HWND SearchSiblings(HWND start, BarOrientation orientation) const;

private:
    HWND ChildUnderCursor(HWND wnd) const;
    HWND BarInsideFrame(HWND frame, BarOrientation orientation) const;
    HWND FirstChildOrBeside(HWND wnd, BarOrientation orientation) const;
    HWND BarBesidePane(HWND pane) const;

    POINT cursor_;
};

// The desktop window, or the desktop's icon view: never scrolled.
bool IsDesktopView(HWND wnd);

// Scrolls the window under the cursor by |step| × tiltSpeed units: left for
// a positive step, right for a negative one. Nothing happens for a speed of
// 0 or below, over the desktop, or when no target is found. Called on the
// window thread for every tilt event (step from TiltStepOf); tiltSpeed is
// the TiltSpeed of the current profile.
void TiltScroll(int step, int tiltSpeed);

}  // namespace tamber
