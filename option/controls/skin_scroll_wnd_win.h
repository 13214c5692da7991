// CSkinScrollWnd: wraps a scrollable window (a list) in a frame whose two
// CSkinScrollBars take the place of the window's own bars. The window moves
// into an inner "LIMIT" window a system bar's width too small for it, so its
// own bars are cut off; the frame keeps the skinned bars in step with it and
// passes the window's notifications on to the window's first parent, so its
// page hears of it as before.
//
// Each frame keeps its own first parent: several pages wrap lists at once.
// The frame frees itself at its last message; the wrapped window's own
// destruction only gives it its procedure back.
#pragma once

#include "skin_scroll_bar_win.h"
#include "winlib/window.h"

namespace tamber::controls {

class CSkinScrollWnd : public win::CWindow {
public:
    static constexpr int kHorizontalBarId = 100;
    static constexpr int kVerticalBarId = 101;
    static constexpr int kLimitId = 200;
    static constexpr UINT kSyncMs = 500;

    // Wraps `window` with bars from `skin` (which stays the caller's and
    // must outlive the frame). Returns the frame, owned by its window, or
    // nullptr.
    static CSkinScrollWnd* Wrap(HWND window, HBITMAP skin);
    // Gives the window back to its first parent where the frame was and
    // destroys the frame.
    static void Unwrap(HWND window);
    static CSkinScrollWnd* FrameOf(HWND window);

    HWND Wrapped() const { return wrapped_; }
    HWND FirstParent() const { return firstParent_; }
    CSkinScrollBar& VerticalBar() { return vertical_; }
    CSkinScrollBar& HorizontalBar() { return horizontal_; }

    // Copies the wrapped window's scroll information to the bars.
    void Sync();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override { delete this; }

private:
    class CLimit : public win::CWindow {
    public:
        CSkinScrollWnd* frame = nullptr;

    protected:
        LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    };

    CSkinScrollWnd() = default;
    bool Build(HWND window, HBITMAP skin);
    void Layout();
    void Forward(UINT message, WPARAM wParam);
    void ReleaseWrapped();
    static LRESULT CALLBACK WrapperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND wrapped_ = nullptr;
    WNDPROC wrappedProc_ = nullptr;
    HWND firstParent_ = nullptr;
    HBITMAP skin_ = nullptr;
    int thickness_ = 16;
    bool updating_ = false;
    bool hasVertical_ = false, hasHorizontal_ = false;
    bool verticalAtLeft_ = false;  // the window asks for its vertical bar at the left
    CLimit limit_;
    CSkinScrollBar horizontal_, vertical_;
};

}  // namespace tamber::controls
