// The tab column left of the content page. One class serves both columns:
// CDlgSetPage with the four general tabs while no mouse button is chosen,
// CDlgSetButtonPage with eight once one is. A tab asks the main window to
// show its page (message 11025); the main window checks the tab of
// whatever page it shows, whoever asked for it.
#pragma once

#include <array>

#include "option/shell/option_page_win.h"

namespace tamber {

class CDlgSetPage : public COptionPage {
public:
    explicit CDlgSetPage(OptionContext& context) : CDlgSetPage(context, kNoButtonLook) {}

    void SelectTab(int pageNumber) override;
    void ReloadTexts() override;

    static constexpr int kMaxTabs = 8;

protected:
    struct Look {
        int tabs;
        const wchar_t* description;
        const wchar_t* picturePrefix;
        bool ownFont;  // the eight-tab column uses a narrower face to fit its captions
    };
    static constexpr Look kNoButtonLook{4, L"skin_set_tab.ini", L"no_button_tab", false};
    static constexpr Look kButtonLook{8, L"skin_set_button_tab.ini", L"button_tab", true};

    CDlgSetPage(OptionContext& context, const Look& look) : COptionPage(context), look_(look) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnTabClicked(int tab);
    void CheckOnly(int tab);  // -1: none

    Look look_;
    std::array<skin::CBitmapBtn, kMaxTabs> tabs_;
};

class CDlgSetButtonPage : public CDlgSetPage {
public:
    explicit CDlgSetButtonPage(OptionContext& context) : CDlgSetPage(context, kButtonLook) {}
};

}  // namespace tamber
