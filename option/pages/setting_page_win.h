// CDlgSetting: the settings page. It shows the program's version and the
// mouse's model, a button that opens the maker's web site, and a button
// that brings back the factory profiles after the user confirms it. It
// edits no profile itself: the main window restores and applies on request.
#pragma once

#include <string>

#include "option/shell/option_page_win.h"
#include "restore_dlg_win.h"
#include "winlib/handles.h"

namespace tamber {

class CDlgSetting : public COptionPage {
public:
    explicit CDlgSetting(OptionContext& context) : COptionPage(context), restore_(context.language) {}

    void ReloadTexts() override;

    // The address the web button opens: the one config.ini names under
    // [Setting] WebAddress when it is a plain https address, else the
    // built-in one.
    static std::wstring WebAddress(const std::wstring& programFolder);

    skin::CBitmapBtn& WebButton() { return web_; }
    skin::CBitmapBtn& RestoreButton() { return restoreButton_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
    void OnRescaled() override;

private:
    void PlaceSecondWebButton();
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control);
    void OpenWebSite();
    void AskToRestore();

    CDlgRestore restore_;
    skin::CBitmapBtn web_;
    skin::CBitmapBtn restoreButton_;
    skin::CBitmapBtn secondWeb_;  // made, never shown
    win::CBrush brush_;
};

}  // namespace tamber
