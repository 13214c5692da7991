/*
 * Builds and runs a column of skinned tab buttons whose count, pictures and description file come
 * from look_. OnCreate makes one button per tab and captions it from the language strings. A click
 * on a tab, seen as a WM_COMMAND from its handle, checks that tab alone and posts kShowPage to the
 * main window. SelectTab checks the tab that matches a page number, clears every tab for the
 * settings page and changes nothing for a number the column has no tab for.
 */
#include "tab_page_win.h"

#include <string>

#include "common/messages.h"

namespace tamber {

namespace {

constexpr unsigned kFirstTabText = 412;  // tab t shows string 412 + t
// Passed to CheckOnly it matches no index, so every tab ends up unchecked.
constexpr int kNoTab = -1;

}  // namespace

LRESULT CDlgSetPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_COMMAND:
        // A WM_COMMAND that comes from no tab is still answered with 0 and never reaches
        // COptionPage.
        for (int t = 0; t < look_.tabs; ++t)
            if (lParam && reinterpret_cast<HWND>(lParam) == tabs_[t].Handle()) {
                OnTabClicked(t);
                return 0;
            }
        return 0;
    default: return COptionPage::OnMessage(message, wParam, lParam);
    }
}

LRESULT CDlgSetPage::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    const std::wstring prefix = look_.picturePrefix;
    // Five pictures: the tab mask, then four names built from look_'s prefix, e.g.
    // "no_button_tab_normal.JPG" for the four-tab column.
    LoadPictures({L"tab_mask.bmp", prefix + L"_normal.JPG", prefix + L"_over.JPG", prefix + L"_down.JPG",
                  prefix + L"_normal.jpg"});
    for (int t = 0; t < look_.tabs; ++t) {
        skin::CBitmapBtn& tab = tabs_[t];
        // Button keys in the description file count from 1, so tab 0 reads entry "1".
        const std::wstring key = std::to_wstring(t + 1);
        CreateButton(tab, look_.description, key.c_str());
        tab.captionAlignment = 1;
        tab.captionIndent = 10;
        if (look_.ownFont) {
            tab.captionFontHeight = 17;
            tab.captionFontWidth = 5;
        }
        tab.SetCaption(context_.Text(kFirstTabText + t));
    }
    SizeToBackground();
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

// Clicking the checked tab asks again: the page may have been left through
// the Settings button, which checks no tab.
void CDlgSetPage::OnTabClicked(int tab) {
    CheckOnly(tab);
    ::PostMessageW(context_.mainWindow, msg::kShowPage, static_cast<WPARAM>(tab), 0);
}

void CDlgSetPage::SelectTab(int pageNumber) {
    // The settings page has no tab of its own, so every tab is cleared.
    if (pageNumber == page_number::kSettings) return CheckOnly(kNoTab);
    if (pageNumber < 0 || pageNumber >= look_.tabs) return;  // a page this column has no tab for
    CheckOnly(pageNumber);
}

void CDlgSetPage::CheckOnly(int tab) {
    for (int t = 0; t < look_.tabs; ++t) tabs_[t].SetChecked(t == tab);
}

void CDlgSetPage::ReloadTexts() {
    for (int t = 0; t < look_.tabs; ++t) {
        tabs_[t].SetCaption(context_.Text(kFirstTabText + t));
        // A tab may already be showing the old caption; it is repainted only when it has a window.
        if (tabs_[t].Handle()) ::InvalidateRect(tabs_[t].Handle(), nullptr, FALSE);
    }
}

}  // namespace tamber
