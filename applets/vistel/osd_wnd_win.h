// The on-screen display's window. Monitor finds it by its title and posts it
// what to show; each show puts a clean panel on screen for a moment, over
// every other window and without ever taking the focus, then hides again.
//
// Message table:
//   1324 (wParam 40)  show "PROFILE n", n = 1 + high word of lParam (0..4)
//   1324 (wParam 50)  show config.ini [OSDData] Message
//   1324 (wParam 70)  show the macro of [MacroOSD] Number and MacroName
//   1326              keep the two 16-bit values of lParam in the settings record (memory only)
//   WM_CLOSE          close; the program then ends with exit code 0
#pragma once

#include <windows.h>

#include <string>

#include "applets/vistel/osd_config_win.h"
#include "applets/vistel/panel_painter_win.h"
#include "monitor/events/osd_settings.h"
#include "winlib/window.h"

namespace tamber::vistel {

class COsdWnd final : public win::CWindow {
public:
    // The text on screen is also the text of a hidden child static with this
    // identifier (empty while nothing is shown), so other programs and the
    // tests can tell what the panel says without capturing the screen. The
    // window's own text is its title, by which Monitor finds it.
    static constexpr int kShownTextId = 100;
    // How long one show stays up; a new show starts the wait again.
    static constexpr UINT kShowMs = 1500;

    explicit COsdWnd(std::wstring indexPath);

    // Loads (or first writes) the settings record, then makes the window,
    // hidden; false when the window could not be made.
    bool CreateHidden();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override;

private:
    LRESULT OnCreate();
    void OnShowRequest(WPARAM what, LPARAM lParam);
    void OnTimer(UINT_PTR id);
    std::u16string TextFor(WPARAM what, LPARAM lParam) const;
    void Show(const std::u16string& text);
    void Hide();

    COsdConfig config_;
    OsdSettings settings_;
    CPanelPainter painter_;
    HWND shown_text_ = nullptr;  // child window: destroyed with this one
};

}  // namespace tamber::vistel
