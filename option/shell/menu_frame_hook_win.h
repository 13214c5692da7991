// Every popup menu of Option's thread gets a flat skinned frame: a thread
// hook takes over each menu window as it is created and draws one red ring
// outside two dark-grey rings over the system frame; the items themselves are
// owner-drawn elsewhere.
#pragma once

#include <windows.h>

#include <unordered_map>

#include "winlib/handles.h"

namespace tamber {

inline constexpr wchar_t kMenuOldProcProperty[] = L"CoolMenu_oldProc";
inline constexpr COLORREF kMenuFrameOuter = 0x0808FF;
inline constexpr COLORREF kMenuFrameInner = 0x1F1F1F;

// One subclassed popup-menu window.
struct CMenuWndHook {
    HWND wnd = nullptr;
};

class CMenuFrameHook {
public:
    CMenuFrameHook() = default;
    CMenuFrameHook(const CMenuFrameHook&) = delete;
    CMenuFrameHook& operator=(const CMenuFrameHook&) = delete;
    ~CMenuFrameHook() { Uninstall(); }

    // For the calling thread only; one hook per process.
    bool Install();
    // Gives every menu still taken over its own procedure back, then removes the hook.
    void Uninstall();

    bool IsInstalled() const { return static_cast<bool>(hook_); }
    std::size_t TakenOver() const { return menus_.size(); }

    static void DrawFrame(HWND wnd, HDC dc);

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);
    void TakeOver(HWND wnd);
    void Release(HWND wnd);

    win::CHook hook_;
    std::unordered_map<HWND, CMenuWndHook> menus_;
};

}  // namespace tamber
