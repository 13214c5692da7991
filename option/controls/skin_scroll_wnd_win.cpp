/*
 * Wraps a scrollable child window in a frame that hides the window's system scroll bars and shows
 * two skinned bars in their place. Wrap builds the frame, an inner limit window and both bars. It
 * then reparents the window into the limit window and subclasses it with WrapperProc. Layout sizes
 * the window one system bar larger than the limit window, so the window's own bars are clipped
 * away. Sync copies the window's scroll information to the skinned bars after each message the
 * window handles and on a timer, and Forward sends the bars' requests back to the window; the
 * updating_ flag keeps these two from re-entering each other.
 */
#include "skin_scroll_wnd_win.h"

#include "winlib/handles.h"

namespace tamber::controls {

namespace {

constexpr wchar_t kFrameProperty[] = L"tamber.SkinScrollFrame";
constexpr UINT_PTR kSyncTimer = 1;
constexpr int kCornerColumn = 8;

// Reads all four scroll fields of one bar (SB_VERT or SB_HORZ); when GetScrollInfo fails, a
// default-constructed ScrollState is returned instead.
ScrollState StateOf(HWND window, int bar) {
    SCROLLINFO info{sizeof info, SIF_ALL};
    if (!::GetScrollInfo(window, bar, &info)) return {};
    return {info.nMin, info.nMax, static_cast<std::int32_t>(info.nPage), info.nPos};
}

}  // namespace

// The property that Build sets is the only link from a window to its frame; a null window gives
// nullptr without asking the system.
CSkinScrollWnd* CSkinScrollWnd::FrameOf(HWND window) {
    return window ? static_cast<CSkinScrollWnd*>(::GetPropW(window, kFrameProperty)) : nullptr;
}

CSkinScrollWnd* CSkinScrollWnd::Wrap(HWND window, HBITMAP skin) {
    // A window that is already wrapped, or one with no parent to hold the frame, is refused, so a
    // window never gets a second frame.
    if (!window || FrameOf(window) || !::GetParent(window)) return nullptr;
    auto* frame = new CSkinScrollWnd;
    if (!frame->Build(window, skin)) {
        // Once the frame window exists, OnFinalMessage deletes the object, so deleting it here as
        // well would free it twice; only a frame that never got a window is deleted directly.
        if (frame->Handle())
            ::DestroyWindow(frame->Handle());  // frees it at its last message
        else
            delete frame;
        return nullptr;
    }
    return frame;
}

bool CSkinScrollWnd::Build(HWND window, HBITMAP skin) {
    skin_ = skin;
    BITMAP info{};
    // The skin is 9 tiles wide, so a bitmap 144 pixels wide gives bars 16 pixels thick; a missing
    // bitmap, or one narrower than 9 pixels, keeps the default of 16.
    if (skin && ::GetObjectW(skin, sizeof info, &info) && info.bmWidth >= 9) thickness_ = info.bmWidth / 9;
    firstParent_ = ::GetParent(window);

    RECT rect;
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, firstParent_, reinterpret_cast<POINT*>(&rect), 2);
    // The window's frame moves to the wrapper, which takes its place.
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR exStyle = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    // WS_BORDER and WS_EX_CLIENTEDGE are taken off the window and given to the frame;
    // WS_EX_TOOLWINDOW is copied to the frame but also stays on the window.
    const DWORD moved = static_cast<DWORD>(style & WS_BORDER);
    const DWORD movedEx = static_cast<DWORD>(exStyle & (WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW));
    ::SetWindowLongPtrW(window, GWL_STYLE, style & ~WS_BORDER);
    ::SetWindowLongPtrW(window, GWL_EXSTYLE, exStyle & ~WS_EX_CLIENTEDGE);

    CreateArgs args;
    args.className = L"TamberSkinScrollFrame";
    args.title = L"SkinScrollBarFrame";
    args.style = WS_CHILD | WS_CLIPCHILDREN | (style & WS_VISIBLE) | moved;
    args.exStyle = movedEx;
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.right - rect.left;
    args.height = rect.bottom - rect.top;
    args.parent = firstParent_;
    // The frame takes the window's control identifier, so the parent finds a child with that
    // identifier in the place where the window was.
    args.id = ::GetDlgCtrlID(window);
    if (!Create(args)) return false;

    // Set before the window moves into the limit window, so every notification the limit window
    // relays can reach the first parent.
    limit_.frame = this;
    CreateArgs inner;
    inner.className = L"TamberSkinScrollLimit";
    inner.title = L"LIMIT";
    inner.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    inner.x = inner.y = 0;
    inner.width = inner.height = 1;
    inner.parent = Handle();
    inner.id = kLimitId;
    if (!limit_.Create(inner)) return false;
    // Both bars start 1 by 1 and hidden; Layout gives them their real places and shows the ones
    // that the window's style asks for.
    const RECT none{0, 0, 1, 1};
    if (!horizontal_.Create(Handle(), none, kHorizontalBarId, false, false) ||
        !vertical_.Create(Handle(), none, kVerticalBarId, true, false))
        return false;
    horizontal_.SetSkin(skin);
    vertical_.SetSkin(skin);

    // The order matters here: the property must be set before WrapperProc is installed, because
    // WrapperProc finds the frame through that property and passes to DefWindowProc when it finds
    // none.
    wrapped_ = window;
    ::SetParent(window, limit_.Handle());
    ::SetPropW(window, kFrameProperty, this);
    wrappedProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CSkinScrollWnd::WrapperProc)));
    Layout();
    Sync();
    ::SetTimer(Handle(), kSyncTimer, kSyncMs, nullptr);
    return true;
}

// The bars the window shows decide where the skinned ones go; the window
// is made a system bar wider (and taller) than the inner window, so its
// own bars lie outside and are never seen.
void CSkinScrollWnd::Layout() {
    // Example: a 200 x 100 client, s = 16, and bars at the right and bottom give a limit window of
    // 184 x 84 at (0, 0), a vertical bar of 16 x 84 at (184, 0) and a horizontal bar of 184 x 16
    // at (0, 84), which leaves the corner at (184, 84) for WM_PAINT.
    if (!wrapped_) return;
    const LONG_PTR style = ::GetWindowLongPtrW(wrapped_, GWL_STYLE);
    hasVertical_ = (style & WS_VSCROLL) != 0;
    hasHorizontal_ = (style & WS_HSCROLL) != 0;
    verticalAtLeft_ = (::GetWindowLongPtrW(wrapped_, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    RECT client;
    ::GetClientRect(Handle(), &client);
    const int s = thickness_;
    const int width = client.right - (hasVertical_ ? s : 0);
    const int height = client.bottom - (hasHorizontal_ ? s : 0);
    const int left = hasVertical_ && verticalAtLeft_ ? s : 0;
    ::SetWindowPos(limit_.Handle(), nullptr, left, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(vertical_.Handle(), nullptr, verticalAtLeft_ ? 0 : width, 0, s, height,
                   SWP_NOZORDER | SWP_NOACTIVATE | (hasVertical_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    ::SetWindowPos(horizontal_.Handle(), nullptr, left, height, width, s,
                   SWP_NOZORDER | SWP_NOACTIVATE | (hasHorizontal_ ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // The window's own bars sit just outside the inner window: a left bar
    // to the left of it, a right one to the right, the bottom one below.
    const int systemWidth = hasVertical_ ? ::GetSystemMetrics(SM_CXVSCROLL) : 0;
    // If the system bar were 17 pixels, the window in a 184 x 84 limit window would become 201 x
    // 101 (placed at x = -17 for a left bar), so only its client part shows.
    const int systemHeight = hasHorizontal_ ? ::GetSystemMetrics(SM_CYHSCROLL) : 0;
    // The resize passes through WrapperProc; updating_ keeps that from calling Sync, and through
    // Sync calling Layout again, while this Layout is still running.
    updating_ = true;
    ::SetWindowPos(wrapped_, nullptr, verticalAtLeft_ ? -systemWidth : 0, 0, width + systemWidth,
                   height + systemHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    updating_ = false;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Runs after nearly every message the window handles, so it compares first and touches a bar only
// when its state has changed. If WS_VSCROLL or WS_HSCROLL has changed, it lays out again first, so
// a bar that appears or disappears is shown or hidden before its state is copied.
void CSkinScrollWnd::Sync() {
    if (!wrapped_ || updating_) return;
    const LONG_PTR style = ::GetWindowLongPtrW(wrapped_, GWL_STYLE);
    if (((style & WS_VSCROLL) != 0) != hasVertical_ || ((style & WS_HSCROLL) != 0) != hasHorizontal_) Layout();
    auto copy = [this](CSkinScrollBar& bar, int which, bool has) {
        if (!has) return;
        const ScrollState state = StateOf(wrapped_, which);
        if (state == bar.State()) return;
        // The bar is also enabled or disabled according to whether CanScroll accepts the new
        // state.
        bar.SetState(state);
        ::EnableWindow(bar.Handle(), CanScroll(state));
    };
    copy(vertical_, SB_VERT, hasVertical_);
    copy(horizontal_, SB_HORZ, hasHorizontal_);
}

// The bar's request reaches the window like a request from its own bar, with lParam 0, and
// updating_ keeps WrapperProc from syncing in the middle of it. No Sync follows SB_THUMBTRACK, so
// the bar's state is not replaced while its thumb is being dragged.
void CSkinScrollWnd::Forward(UINT message, WPARAM wParam) {
    if (!wrapped_) return;
    updating_ = true;
    ::SendMessageW(wrapped_, message, wParam, 0);
    updating_ = false;
    if (LOWORD(wParam) != SB_THUMBTRACK) Sync();
}

// Puts back the window's own procedure and removes the property; since wrapped_ is then cleared, a
// second call returns at once.
void CSkinScrollWnd::ReleaseWrapped() {
    if (!wrapped_) return;
    ::SetWindowLongPtrW(wrapped_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wrappedProc_));
    ::RemovePropW(wrapped_, kFrameProperty);
    wrapped_ = nullptr;
}

// The frame's rectangle is read before the frame is destroyed, so the window lands in the frame's
// place, in its first parent's coordinates.
void CSkinScrollWnd::Unwrap(HWND window) {
    CSkinScrollWnd* frame = FrameOf(window);
    if (!frame) return;
    RECT rect;
    ::GetWindowRect(frame->Handle(), &rect);
    ::MapWindowPoints(nullptr, frame->firstParent_, reinterpret_cast<POINT*>(&rect), 2);
    // Released before destruction, so the frame's WM_DESTROY finds nothing left to release.
    frame->ReleaseWrapped();
    ::SetParent(window, frame->firstParent_);
    ::SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    ::DestroyWindow(frame->Handle());  // the frame frees itself at its last message
}

// Every message the wrapped window gets passes here and then on to its own procedure. The scroll
// state may change in any of them, so the bars are synced afterwards, unless the frame itself sent
// the message or the window is being destroyed.
LRESULT CALLBACK CSkinScrollWnd::WrapperProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CSkinScrollWnd* frame = FrameOf(hwnd);
    if (!frame) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC proc = frame->wrappedProc_;
    if (message == WM_NCDESTROY) {
        // The window goes (perhaps with the frame around it): it only gets
        // its procedure back; the frame ends at its own last message.
        frame->ReleaseWrapped();
        return ::CallWindowProcW(proc, hwnd, message, wParam, lParam);
    }
    const LRESULT result = ::CallWindowProcW(proc, hwnd, message, wParam, lParam);
    if (!frame->updating_ && message != WM_DESTROY) frame->Sync();
    return result;
}

// The limit window is now the wrapped window's parent, so the notifications and colour requests a
// control sends to its parent arrive here. They go on to the first parent with its result, and
// take the default path only when no frame or first parent is set.
LRESULT CSkinScrollWnd::CLimit::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    // What the wrapped window tells its parent is for its page.
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        if (frame && frame->firstParent_) return ::SendMessageW(frame->firstParent_, message, wParam, lParam);
        break;
    default: break;
    }
    return CWindow::OnMessage(message, wParam, lParam);
}

LRESULT CSkinScrollWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_VSCROLL:
    case WM_HSCROLL:
        // Only requests from the frame's own two bars are forwarded; any other scroll message
        // takes the default path.
        if (lParam == reinterpret_cast<LPARAM>(vertical_.Handle()) ||
            lParam == reinterpret_cast<LPARAM>(horizontal_.Handle())) {
            Forward(message, wParam);
            return 0;
        }
        break;
    case WM_SIZE: Layout(); return 0;
    case WM_TIMER:
        if (wParam == kSyncTimer) Sync();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        const HDC dc = ::BeginPaint(Handle(), &ps);
        // The corner is painted only when both bars are shown, because only then is a square left
        // uncovered by child windows.
        if (hasVertical_ && hasHorizontal_ && skin_) {
            RECT client;
            ::GetClientRect(Handle(), &client);
            win::CMemoryDc source(::CreateCompatibleDC(dc));
            const win::CSelectObject select(source.Get(), skin_);
            // The skin's corner box: its first row for a bar at the right,
            // its second for a bar at the left.
            const int x = verticalAtLeft_ ? 0 : client.right - thickness_;
            ::BitBlt(dc, x, client.bottom - thickness_, thickness_, thickness_, source.Get(),
                     kCornerColumn * thickness_, verticalAtLeft_ ? thickness_ : 0, SRCCOPY);
        }
        ::EndPaint(Handle(), &ps);
        return 0;
    }
    case WM_DESTROY:
        // Destroyed around a window still wrapped (its page going): the
        // window goes with it and only needs its procedure back.
        ::KillTimer(Handle(), kSyncTimer);
        // The timer is killed first so that no Sync runs after the window is released.
        ReleaseWrapped();
        break;
    default: break;
    }
    return CWindow::OnMessage(message, wParam, lParam);
}

}  // namespace tamber::controls
