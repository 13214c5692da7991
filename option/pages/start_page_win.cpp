#include "start_page_win.h"

#include "option/shell/key_filter.h"

namespace tamber {

LRESULT CDlgStart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_LBUTTONDOWN: DragFromBackground(::GetParent(Handle()), lParam); return 0;
    default: return COptionPage::OnMessage(message, wParam, lParam);
    }
}

LRESULT CDlgStart::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The page shares its mask with the other content pages and has no
    // state pictures: it has no buttons to cut them for.
    LoadPictures({L"page_mask.bmp", L"start.JPG", L"", L"", L""});
    ReleaseStatePictures();
    SizeToBackground();
    ApplyRegion(false);
    return 0;
}

// Enter, Escape and Space would reach the main window's dialog keys.
bool CDlgStart::PreTranslateMessage(MSG& msg) { return IsSwallowedKey(msg.message, msg.wParam); }

}  // namespace tamber
