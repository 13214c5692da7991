/*
 * Implements the skinned slider's two windows: the thumb, a shaped picture that is dragged with
 * the mouse, and the track, which creates the thumb in its WM_CREATE and moves it on a click. Both
 * map between pixels and values only through the SliderTrack built by Geometry, with the track
 * putting its own client width in place of the track ends for a click. The thumb posts
 * kSliderChanged to the track on each drag step and on drop; the track relays these to its parent,
 * and after a click it posts one itself.
 */
#include "slider_win.h"

#include <windowsx.h>

#include "control_messages.h"
#include "option/skin/picture_win.h"
#include "option/skin/region_win.h"

namespace tamber::controls {

namespace {

// With no picture the area is still validated by BeginPaint and EndPaint, so WM_PAINT does not
// repeat.
void CopyPicture(HWND hwnd, HBITMAP picture) {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(hwnd, &ps);
    if (picture) {
        RECT client;
        ::GetClientRect(hwnd, &client);
        win::CMemoryDc source(::CreateCompatibleDC(dc));
        const win::CSelectObject select(source.Get(), picture);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(hwnd, &ps);
}

}  // namespace

// --- the thumb -------------------------------------------------------------

bool CPHSlider::Create(const std::wstring& pictureFile, HWND parent, int id, const RECT& track) {
    size_ = skin::LoadPicture(pictureFile, picture_);
    if (!picture_) return false;
    id_ = id;
    track_ = track;
    left_ = track.left;
    CreateArgs args;
    args.className = L"TamberSliderThumb";
    args.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    args.exStyle = WS_EX_TOPMOST;
    // The window starts centred on the track's top-left corner; the first SetPosition call then
    // moves its left edge to the value's place and its top to track.top.
    args.x = track.left - size_.cx / 2;
    args.y = track.top - size_.cy / 2;
    args.width = size_.cx;
    args.height = size_.cy;
    args.parent = parent;
    if (!CWindow::Create(args)) return false;
    win::CRegion region = skin::RegionFromKeyColour(picture_.Get());
    if (region && ::SetWindowRgn(Handle(), region.Get(), TRUE)) region.Detach();  // the system owns it now
    return true;
}

SliderTrack CPHSlider::Geometry() const {
    SliderTrack t;
    t.left = track_.left;
    t.right = track_.right;
    t.thumbWidth = size_.cx;
    t.minimum = minimum;
    t.maximum = maximum;
    t.rounding = rounding;
    return t;
}

void CPHSlider::SetPosition(std::int32_t value) {
    // Geometry is rebuilt on each call, so changes to minimum, maximum or rounding take effect
    // here.
    value_ = ClampValue(Geometry(), value);
    MoveTo(ThumbLeftFor(Geometry(), value_));
}

void CPHSlider::MoveTo(std::int32_t left) {
    left_ = left;
    if (!Handle()) return;
    ::SetWindowPos(Handle(), nullptr, left, track_.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CPHSlider::Report() {
    ::PostMessageW(::GetParent(Handle()), kSliderChanged, static_cast<WPARAM>(value_), id_);
}

void CPHSlider::Drag() {
    POINT cursor;
    ::GetCursorPos(&cursor);
    ::ScreenToClient(::GetParent(Handle()), &cursor);
    const SliderTrack t = Geometry();
    // grab_ is where the button went down inside the thumb, so the same point stays under the
    // cursor; for example, grabbed at x 5 with the cursor at x 60 puts the left edge at 55 before
    // clamping.
    MoveTo(ClampThumbLeft(t, cursor.x - grab_.x));
    value_ = ValueWhileDragging(t, left_);
    Report();
}

void CPHSlider::Drop() {
    dragging_ = false;
    ::ReleaseCapture();
    value_ = ValueAtDrop(Geometry(), left_);
    Report();
    // With rounding, the thumb snaps to the settled value's place; without it, the thumb stays
    // exactly where it was dropped.
    if (rounding) SetPosition(value_);
}

void CPHSlider::Paint() { CopyPicture(Handle(), picture_.Get()); }

LRESULT CPHSlider::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    case WM_LBUTTONDOWN:
        // A disabled thumb ignores the press, so no capture, drag or report begins.
        if (enabled) {
            ::SetCapture(Handle());
            grab_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            dragging_ = true;
        }
        return 0;
    case WM_MOUSEMOVE:
        if (dragging_) Drag();
        return 0;
    case WM_LBUTTONUP:
        if (dragging_) Drop();
        return 0;
    case WM_CAPTURECHANGED:
        dragging_ = false;  // taken away: the thumb stays where it is
        return 0;
    default: return CWindow::OnMessage(message, wParam, lParam);
    }
}

// --- the track -------------------------------------------------------------

bool CClickHSlider::Create(const std::wstring& thumbFile, HWND parent, int id, const RECT& rect) {
    // The thumb's picture decides whether there is a slider at all.
    win::CBitmap probe;
    // The picture is loaded here only as a check; the thumb loads it again in WM_CREATE.
    if (skin::LoadPicture(thumbFile, probe).cx == 0) return false;
    id_ = id;
    thumbFile_ = thumbFile;
    CreateArgs args;
    args.className = L"TamberSliderTrack";
    args.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.right - rect.left;
    args.height = rect.bottom - rect.top;
    args.parent = parent;
    args.id = id;
    return CWindow::Create(args);
}

void CClickHSlider::SetRange(std::int32_t minimum, std::int32_t maximum, bool rounding) {
    thumb_.minimum = minimum;
    thumb_.maximum = maximum;
    thumb_.rounding = rounding;
    // Sets the current value again, so it is clamped into the new range and the thumb is moved.
    thumb_.SetPosition(thumb_.Value());
}

void CClickHSlider::SetBackground(win::CBitmap picture) {
    background_ = std::move(picture);
    if (Handle()) ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CClickHSlider::OnClick(LPARAM lParam) {
    RECT client;
    ::GetClientRect(Handle(), &client);
    SliderTrack t = thumb_.Geometry();
    // The click maps against the client area from 0 to its width. For example, width 200, range
    // 0..10 and a click at x 100 give 5.
    t.left = 0;
    t.right = client.right;
    const std::int32_t value = ValueAtClick(t, GET_X_LPARAM(lParam));
    thumb_.SetPosition(value);
    ::PostMessageW(::GetParent(Handle()), kSliderChanged, static_cast<WPARAM>(thumb_.Value()), id_);
}

void CClickHSlider::Paint() { CopyPicture(Handle(), background_.Get()); }

LRESULT CClickHSlider::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        RECT client;
        ::GetClientRect(Handle(), &client);
        // Returning -1 from WM_CREATE makes Win32 fail the window's creation when the thumb cannot
        // be made.
        if (!thumb_.Create(thumbFile_, Handle(), id_, client)) return -1;
        thumb_.SetPosition(thumb_.minimum);
        thumb_.enabled = true;
        return 0;
    }
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;
    // A button release on the track itself is a click; during a drag the thumb holds the capture,
    // so that release goes to the thumb.
    case WM_LBUTTONUP: OnClick(lParam); return 0;
    // The thumb's reports go on to the owner with the value unchanged and the track's identifier.
    case kSliderChanged:
        ::PostMessageW(::GetParent(Handle()), kSliderChanged, wParam, id_);
        return 0;
    default: return CWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace tamber::controls
