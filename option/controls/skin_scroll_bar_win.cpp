/*
 * A child window that draws a scroll bar from a skin bitmap and talks to its parent the way the
 * system's bar does. The parent sets the range, page and position with SBM_SETSCROLLINFO. Paint
 * and every mouse handler take their parts from the same Layout(), so a press hits the part that
 * is drawn. A press on an arrow or the track sends one request to the parent at once and then
 * repeats it from a timer. A press on the thumb starts a drag that sends Thumb requests as the
 * position changes and ThumbPosition on release. The bar's own position changes only when new
 * information arrives.
 */
#include "skin_scroll_bar_win.h"

#include <windowsx.h>

#include <algorithm>

#include "winlib/handles.h"

namespace tamber::controls {

namespace {

constexpr UINT_PTR kRepeatTimer = 1;
// The skin is 9 tiles across and 3 down. One tile's width is the bar's thickness and sets the
// arrows' length, and each row holds one look of every tile.
constexpr int kTileColumns = 9, kTileRows = 3;
constexpr int kNormalRow = 0, kHoverRow = 1, kPressedRow = 2;
constexpr int kFirstArrowColumn = 0, kSecondArrowColumn = 1, kThumbColumn = 2, kTrackColumn = 3;
// A horizontal bar's tiles start four columns in, at the same offsets as a vertical bar's.
constexpr int kHorizontalColumns = 4;

}  // namespace

bool CSkinScrollBar::Create(HWND parent, const RECT& rect, int id, bool vertical, bool visible) {
    vertical_ = vertical;
    CreateArgs args;
    args.className = L"TamberSkinScrollBar";
    args.style = WS_CHILD | (visible ? WS_VISIBLE : 0) | (vertical ? SBS_VERT : 0);
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.right - rect.left;
    args.height = rect.bottom - rect.top;
    args.parent = parent;
    args.id = id;
    return CWindow::Create(args);
}

// A missing or too small bitmap keeps the previous tile size while skin_ still changes. A 144 by
// 60 bitmap gives tiles 16 wide and 20 high.
void CSkinScrollBar::SetSkin(HBITMAP skin) {
    skin_ = skin;
    BITMAP info{};
    if (skin && ::GetObjectW(skin, sizeof info, &info) && info.bmWidth >= kTileColumns && info.bmHeight >= kTileRows) {
        thickness_ = info.bmWidth / kTileColumns;
        tileHeight_ = info.bmHeight / kTileRows;
    }
    Redraw();
}

// An equal state returns before any redraw. With redraw false the new state is still kept and
// shows at the next paint.
void CSkinScrollBar::SetState(const ScrollState& state, bool redraw) {
    if (state == state_) return;
    state_ = state;
    if (redraw) Redraw();
}

int CSkinScrollBar::Length() const {
    RECT client{};
    if (Handle()) ::GetClientRect(Handle(), &client);
    return vertical_ ? client.bottom : client.right;
}

// trackPosition_ is -1 except during a drag, when the thumb is drawn where the mouse put it rather
// than at the parent's position.
ScrollLayout CSkinScrollBar::Layout() const {
    return LayOutBar(Length(), thickness_, state_, trackPosition_ >= 0 ? trackPosition_ : state_.position);
}

// Signed coordinates, so a captured mouse above or left of the bar gives a negative value; HitTest
// answers that with None and DragPosition clamps it.
int CSkinScrollBar::Along(LPARAM lParam) const { return vertical_ ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam); }

// The request goes in the low word of wParam and the position in its high word, which is 16 bits
// wide. lParam names this bar, so the parent can tell it from others.
void CSkinScrollBar::Send(ScrollPart code, int position) {
    ::SendMessageW(::GetParent(Handle()), vertical_ ? WM_VSCROLL : WM_HSCROLL,
                   MAKEWPARAM(static_cast<int>(code), position), reinterpret_cast<LPARAM>(Handle()));
}

// No erase is asked for: Paint fills the whole client from its off-screen bitmap.
void CSkinScrollBar::Redraw() {
    if (!Handle()) return;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Capture keeps moves and the release coming when the mouse leaves the bar. The first request is
// sent at once, and the timer's first delay is kFirstRepeatMs until OnRepeat shortens it.
void CSkinScrollBar::OnPress(LPARAM lParam) {
    const ScrollPart part = HitTest(Layout(), Along(lParam));
    if (part == ScrollPart::None) return;
    ::SetCapture(Handle());
    if (part == ScrollPart::Thumb) {
        dragging_ = true;
        dragStart_ = Along(lParam);
        // The drag starts from the parent's position; setting trackPosition_ here makes Layout
        // draw the thumb from it at once.
        dragStartPosition_ = trackPosition_ = state_.position;
    } else {
        pressed_ = part;
        outside_ = false;
        Send(part);
        firstRepeat_ = true;
        ::SetTimer(Handle(), kRepeatTimer, kFirstRepeatMs, nullptr);
    }
    Redraw();
}

void CSkinScrollBar::OnRepeat() {
    if (firstRepeat_) {
        firstRepeat_ = false;
        ::SetTimer(Handle(), kRepeatTimer, kRepeatMs, nullptr);
    }
    // While the mouse is off the pressed part, the timer keeps running but sends nothing, so
    // moving back resumes the repeat.
    if (outside_) return;
    switch (pressed_) {
    case ScrollPart::FirstArrow:
        // The ends are read from state_, which changes only when new scroll information arrives
        // after a request.
        if (state_.position <= state_.minimum) return StopPress();
        break;
    case ScrollPart::SecondArrow:
        if (state_.position >= state_.LastPosition()) return StopPress();
        break;
    case ScrollPart::PageBefore:
    case ScrollPart::PageAfter: {
        // The thumb moves toward the cursor as pages are sent, so the part under the cursor is
        // checked on each tick. Once the thumb or the other page part reaches the cursor, the
        // repeat stops.
        POINT cursor;
        ::GetCursorPos(&cursor);
        ::ScreenToClient(Handle(), &cursor);
        const ScrollPart under = HitTest(Layout(), vertical_ ? cursor.y : cursor.x);
        if (under == ScrollPart::Thumb || (under != pressed_ && under != ScrollPart::None)) return StopPress();
        break;
    }
    // Only arrows and page parts repeat.
    default: return StopPress();
    }
    Send(pressed_);
}

// The repeat ends, the part stays pressed until the button is released.
void CSkinScrollBar::StopPress() { ::KillTimer(Handle(), kRepeatTimer); }

void CSkinScrollBar::OnMove(LPARAM lParam) {
    const int c = Along(lParam);
    if (dragging_) {
        // Measured from the layout at the press, so the pixel-to-position ratio stays fixed during
        // the drag. For example, 152 pixels of room for 90 steps turn a 38-pixel move into
        // 38*90/152 = 22 positions.
        const ScrollLayout start = LayOutBar(Length(), thickness_, state_, dragStartPosition_);
        const int position = DragPosition(start, state_, dragStartPosition_, c - dragStart_);
        // Only a changed position redraws and is sent, so small moves within one step send
        // nothing.
        if (position != trackPosition_) {
            trackPosition_ = position;
            Redraw();
            Send(ScrollPart::Thumb, position);
        }
        return;
    }
    const ScrollPart under = HitTest(Layout(), c);
    // While a part is pressed, moves only switch its pressed look on and off; hover stays as it
    // was.
    if (pressed_ != ScrollPart::None) {
        const bool outside = under != pressed_;
        if (outside != outside_) {
            outside_ = outside;
            Redraw();
        }
        return;
    }
    // Leave tracking is armed once per entry. WM_MOUSELEAVE clears the flag, so the next move arms
    // it again.
    if (!trackingLeave_) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
    }
    if (under != hot_) {
        hot_ = under;
        Redraw();
    }
}

void CSkinScrollBar::OnRelease() {
    if (dragging_) {
        dragging_ = false;
        // The flags are cleared before ReleaseCapture, so the WM_CAPTURECHANGED it causes finds
        // nothing to undo. trackPosition_ is reset before Send, so later layouts use the parent's
        // position.
        const int position = trackPosition_;
        trackPosition_ = -1;
        ::ReleaseCapture();
        Send(ScrollPart::ThumbPosition, position);
    } else if (pressed_ != ScrollPart::None) {
        StopPress();
        pressed_ = ScrollPart::None;
        ::ReleaseCapture();
    }
    Redraw();
}

// One source rectangle per tile, whatever state it is drawn for: tile
// (column, row) is s wide and h high, stretched to the target.
void CSkinScrollBar::DrawTile(HDC dc, HDC skin, int column, int row, const RECT& target) const {
    const int width = target.right - target.left, height = target.bottom - target.top;
    if (width <= 0 || height <= 0) return;
    ::StretchBlt(dc, target.left, target.top, width, height, skin, column * thickness_, row * tileHeight_, thickness_,
                 tileHeight_, SRCCOPY);
}

// Drawn into a memory bitmap and copied to the screen once. If any DC or bitmap cannot be made, or
// there is no skin, nothing is drawn between BeginPaint and EndPaint.
void CSkinScrollBar::Paint() {
    PAINTSTRUCT ps;
    const HDC screen = ::BeginPaint(Handle(), &ps);
    RECT client;
    ::GetClientRect(Handle(), &client);
    win::CMemoryDc canvas(::CreateCompatibleDC(screen));
    win::CBitmap bitmap(::CreateCompatibleBitmap(screen, client.right, client.bottom));
    win::CMemoryDc skin(::CreateCompatibleDC(screen));
    if (canvas && bitmap && skin && skin_) {
        const win::CSelectObject selectCanvas(canvas.Get(), bitmap.Get());
        const win::CSelectObject selectSkin(skin.Get(), skin_);
        const ScrollLayout l = Layout();
        const int across = vertical_ ? client.right : client.bottom;
        const int first = vertical_ ? 0 : kHorizontalColumns;
        auto span = [&](int from, int to) {
            return vertical_ ? RECT{0, from, across, to} : RECT{from, 0, to, across};
        };
        // A pressed part looks pressed only while the mouse is over it, and the thumb looks
        // pressed throughout a drag. Hover shows only while nothing is pressed.
        auto rowOf = [&](ScrollPart part) {
            if (pressed_ == part && !outside_) return kPressedRow;
            if (part == ScrollPart::Thumb && dragging_) return kPressedRow;
            if (hot_ == part && pressed_ == ScrollPart::None) return kHoverRow;
            return kNormalRow;
        };
        // The track, tile by tile, then the thumb over it.
        for (int at = l.TrackStart(); at < l.TrackEnd(); at += thickness_)
            DrawTile(canvas.Get(), skin.Get(), first + kTrackColumn, kNormalRow, span(at, std::min(at + thickness_, l.TrackEnd())));
        // Arrows span [0, arrow) and [TrackEnd, length). On a bar shorter than two thicknesses,
        // each arrow tile is squeezed into half the length.
        DrawTile(canvas.Get(), skin.Get(), first + kFirstArrowColumn, rowOf(ScrollPart::FirstArrow), span(0, l.arrow));
        DrawTile(canvas.Get(), skin.Get(), first + kSecondArrowColumn, rowOf(ScrollPart::SecondArrow),
                 span(l.TrackEnd(), l.length));
        // A disabled bar shows its track and arrows without a thumb.
        if (l.thumbLength > 0 && ::IsWindowEnabled(Handle())) {
            // The thumb's ends keep their caps; its middle is stretched.
            const int row = rowOf(ScrollPart::Thumb);
            // Capped at half the thumb, so the two ends never overlap.
            const int cap = std::min(kThumbCapLength, l.thumbLength / 2);
            const int column = (first + kThumbColumn) * thickness_, top = row * tileHeight_;
            const int tileLength = vertical_ ? tileHeight_ : thickness_;
            auto piece = [&](int from, int to, int srcFrom, int srcLength) {
                const RECT r = span(from, to);
                if (vertical_)
                    ::StretchBlt(canvas.Get(), r.left, r.top, r.right - r.left, r.bottom - r.top, skin.Get(), column,
                                 top + srcFrom, thickness_, srcLength, SRCCOPY);
                else
                    ::StretchBlt(canvas.Get(), r.left, r.top, r.right - r.left, r.bottom - r.top, skin.Get(),
                                 column + srcFrom, top, srcLength, tileHeight_, SRCCOPY);
            };
            // For example, a vertical bar with a tile 20 high and a thumb of 40 at 92: source rows
            // 0-6 go to 92-98, rows 6-14 are stretched over 98-126, and rows 14-20 go to 126-132.
            // max(1, ...) keeps a source of at least one pixel when the tile is shorter than both
            // caps.
            piece(l.thumbStart, l.thumbStart + cap, 0, cap);
            piece(l.thumbStart + cap, l.ThumbEnd() - cap, cap, std::max(1, tileLength - 2 * cap));
            piece(l.ThumbEnd() - cap, l.ThumbEnd(), tileLength - cap, cap);
        }
        ::BitBlt(screen, 0, 0, client.right, client.bottom, canvas.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(Handle(), &ps);
}

LRESULT CSkinScrollBar::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN: OnPress(lParam); return 0;
    // A double-click message starts no press.
    case WM_LBUTTONDBLCLK: return 0;
    case WM_MOUSEMOVE: OnMove(lParam); return 0;
    case WM_LBUTTONUP: OnRelease(); return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer) OnRepeat();
        return 0;
    case WM_MOUSELEAVE:
        trackingLeave_ = false;
        if (hot_ != ScrollPart::None) {
            hot_ = ScrollPart::None;
            Redraw();
        }
        return 0;
    // Capture taken by another window ends a press or drag without sending ThumbPosition. lParam
    // is the window gaining capture, so when that is this bar nothing changes.
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != Handle() && (dragging_ || pressed_ != ScrollPart::None)) {
            StopPress();
            pressed_ = ScrollPart::None;
            dragging_ = false;
            trackPosition_ = -1;
            Redraw();
        }
        return 0;
    case SBM_SETSCROLLINFO: {
        const auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        ScrollState next = state_;
        // Only the fields in fMask change, and values are stored as given; LayOutBar clamps the
        // drawn position. wParam asks for a redraw, and the return is the position.
        if (info->fMask & SIF_RANGE) next.minimum = info->nMin, next.maximum = info->nMax;
        if (info->fMask & SIF_PAGE) next.page = static_cast<std::int32_t>(info->nPage);
        if (info->fMask & SIF_POS) next.position = info->nPos;
        SetState(next, wParam != FALSE);
        return state_.position;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (info->fMask & SIF_RANGE) info->nMin = state_.minimum, info->nMax = state_.maximum;
        if (info->fMask & SIF_PAGE) info->nPage = static_cast<UINT>(state_.page);
        if (info->fMask & SIF_POS) info->nPos = state_.position;
        // During a drag the track position is the thumb's current place; otherwise it is the plain
        // position.
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = trackPosition_ >= 0 ? trackPosition_ : state_.position;
        return TRUE;
    }
    default: return CWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace tamber::controls
