#include "start_page_win.h"

namespace tamber {

LRESULT CDlgStart::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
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

}  // namespace tamber
