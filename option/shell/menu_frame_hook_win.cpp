/*
 * Gives each popup menu window of the calling thread a drawn frame. A WH_CALLWNDPROC hook spots
 * windows of class "#32768" at WM_CREATE or when a menu is sized, and TakeOver keeps the old
 * window procedure in a window property before installing FrameProc. FrameProc paints three rings
 * on WM_NCPAINT and WM_PRINT, and it hands the window back when the window is hidden or destroyed.
 * Install must come before any menu opens, and Uninstall restores every window still in menus_
 * before it removes the hook. The static procedures reach the instance only through g_hook.
 */
#include "menu_frame_hook_win.h"

#include <cwchar>

namespace tamber {

namespace {

constexpr wchar_t kPopupMenuClass[] = L"#32768";
constexpr UINT kMenuSizing = 0x01E2;            // sent when a popup menu is sized
constexpr std::size_t kMenuTableBuckets = 1000;
constexpr int kClassBufferChars = 10;

// The hook procedure has no context argument; one hook per process.
CMenuFrameHook* g_hook = nullptr;

// Null for a window that was never subclassed or has been released.
WNDPROC OldProc(HWND wnd) { return reinterpret_cast<WNDPROC>(::GetPropW(wnd, kMenuOldProcProperty)); }

bool IsPopupMenu(HWND wnd) {
    wchar_t name[kClassBufferChars] = {};
    const int n = ::GetClassNameW(wnd, name, kClassBufferChars);
    // The count excludes the terminator, so only an exact six-character name passes.
    return n == 6 && std::wcscmp(name, kPopupMenuClass) == 0;
}

void Outline(HDC dc, RECT r, COLORREF color) {
    win::CBrush brush(::CreateSolidBrush(color));
    ::FrameRect(dc, &r, brush.Get());
}

}  // namespace

bool CMenuFrameHook::Install() {
    // Refuses a second install, whether on this object or on another one in the process.
    if (hook_ || g_hook) return false;
    menus_.reserve(kMenuTableBuckets);
    hook_.Attach(::SetWindowsHookExW(WH_CALLWNDPROC, &CMenuFrameHook::HookProc, ::GetModuleHandleW(nullptr),
                                     ::GetCurrentThreadId()));
    if (hook_) g_hook = this;
    return IsInstalled();
}

void CMenuFrameHook::Uninstall() {
    while (!menus_.empty()) Release(menus_.begin()->first);
    hook_.Close();
    if (g_hook == this) g_hook = nullptr;
}

LRESULT CALLBACK CMenuFrameHook::HookProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && g_hook) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        // The property check stops a window seen twice (created, then sized) from being taken over
        // again, which would store FrameProc as its own old procedure.
        if ((call->message == WM_CREATE || call->message == kMenuSizing) && IsPopupMenu(call->hwnd) &&
            !::GetPropW(call->hwnd, kMenuOldProcProperty))
            g_hook->TakeOver(call->hwnd);
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

void CMenuFrameHook::TakeOver(HWND wnd) {
    menus_[wnd].wnd = wnd;
    const auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(wnd, GWLP_WNDPROC));
    if (!old) return;
    // The property is set before the swap, so FrameProc finds the old procedure on its very first
    // message.
    if (!::SetPropW(wnd, kMenuOldProcProperty, reinterpret_cast<HANDLE>(old))) return;
    if (!::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CMenuFrameHook::FrameProc)))
        ::RemovePropW(wnd, kMenuOldProcProperty);
}

void CMenuFrameHook::Release(HWND wnd) {
    if (const WNDPROC old = OldProc(wnd)) {
        ::SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old));
        ::RemovePropW(wnd, kMenuOldProcProperty);
    }
    menus_.erase(wnd);
}

LRESULT CALLBACK CMenuFrameHook::FrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const WNDPROC old = OldProc(wnd);
    const bool ours = g_hook && g_hook->menus_.count(wnd) != 0;
    switch (message) {
        case WM_SHOWWINDOW:
            // A menu being hidden is released just as one being destroyed is.
            if (wParam) break;
            [[fallthrough]];
        case WM_NCDESTROY:
            if (ours) g_hook->Release(wnd);
            break;
        case WM_NCPAINT:
            if (!ours) break;
            if (HDC dc = ::GetWindowDC(wnd)) {
                DrawFrame(wnd, dc);
                ::ReleaseDC(wnd, dc);
            }
            // The old procedure never sees WM_NCPAINT, so the system frame is not drawn under the
            // rings.
            return 0;
        case WM_PRINT: {
            // The old procedure prints first, so the rings land on top of its output in the
            // supplied DC.
            const LRESULT result = old ? ::CallWindowProcW(old, wnd, message, wParam, lParam) : 0;
            if (ours) DrawFrame(wnd, reinterpret_cast<HDC>(wParam));
            return result;
        }
        default: break;
    }
    return old ? ::CallWindowProcW(old, wnd, message, wParam, lParam) : ::DefWindowProcW(wnd, message, wParam, lParam);
}

void CMenuFrameHook::DrawFrame(HWND wnd, HDC dc) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    ::OffsetRect(&r, -r.left, -r.top);
    // For a 200 by 100 menu the rings are (0,0,200,100), then (1,1,199,99) and (2,2,198,98).
    Outline(dc, r, kMenuFrameOuter);
    ::InflateRect(&r, -1, -1);
    Outline(dc, r, kMenuFrameInner);
    ::InflateRect(&r, -1, -1);
    Outline(dc, r, kMenuFrameInner);
}

}  // namespace tamber
