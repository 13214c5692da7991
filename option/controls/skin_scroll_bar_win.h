// CSkinScrollBar: a scroll bar drawn from a skin bitmap of 9 x 3 tiles and
// driven by the program. Columns 0-3 are the vertical bar's first arrow,
// second arrow, thumb and track, 4-7 the horizontal bar's, 8 the corner
// between two bars; rows are normal, hover and pressed. The bar sends its
// parent WM_VSCROLL or WM_HSCROLL with the system's request codes and
// keeps its own scroll information, which the parent sets.
//
// Holding an arrow or the track steps once at once, again after 500 ms,
// then every 100 ms, until the end (or the thumb) is reached.
#pragma once

#include "scroll_geometry.h"
#include "winlib/window.h"

namespace tamber::controls {

class CSkinScrollBar : public win::CWindow {
public:
    static constexpr UINT kFirstRepeatMs = 500;
    static constexpr UINT kRepeatMs = 100;

    bool Create(HWND parent, const RECT& rect, int id, bool vertical, bool visible = true);

    // s and h from the bitmap, which stays the caller's.
    void SetSkin(HBITMAP skin);
    int Thickness() const { return thickness_; }

    void SetState(const ScrollState& state, bool redraw = true);
    const ScrollState& State() const { return state_; }
    bool Vertical() const { return vertical_; }
    ScrollLayout Layout() const;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int Along(LPARAM lParam) const;
    int Length() const;
    void Send(ScrollPart code, int position = 0);
    void OnPress(LPARAM lParam);
    void OnMove(LPARAM lParam);
    void OnRelease();
    void OnRepeat();
    void StopPress();
    void Redraw();
    void Paint();
    void DrawTile(HDC dc, HDC skin, int column, int row, const RECT& target) const;

    HBITMAP skin_ = nullptr;
    int thickness_ = 16;  // s: tile width, the bar's thickness and the arrows' length
    int tileHeight_ = 16; // h
    bool vertical_ = true;
    ScrollState state_;
    int trackPosition_ = -1;  // during a drag
    bool dragging_ = false;
    int dragStart_ = 0;
    int dragStartPosition_ = 0;
    ScrollPart pressed_ = ScrollPart::None;
    ScrollPart hot_ = ScrollPart::None;
    bool outside_ = false;
    bool trackingLeave_ = false;
    bool firstRepeat_ = false;
};

}  // namespace tamber::controls
