// CDlgKeyCommand: the page that gives the chosen button a key command. The
// user switches capture on, presses the key, and switches capture off; the
// modifiers are five toggles (none, Ctrl, Shift, Alt, Windows key). The
// main window loads the slot into the page and reads the key command back
// when the page asks it to store it (message 11026, kind 2).
#pragma once

#include <array>
#include <cstdint>

#include "option/shell/option_page_win.h"

namespace tamber {

class CDlgKeyCommand : public COptionPage {
public:
    using COptionPage::COptionPage;
    ~CDlgKeyCommand() override;

    void Refresh() override;
    void LoadSlot(int slot, const ButtonSlot& copy) override;
    bool EditedKeyCommand(KeyCommandEntry& entry) const override;
    void ReloadTexts() override;
    bool StopCapture() override;

    bool Capturing() const { return capture_.Checked(); }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;

private:
    static constexpr int kToggles = 5;  // none, Ctrl, Shift, Alt, Windows key

    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control);
    void OnCaptureClicked();
    void OnToggleClicked(int toggle);
    void OnKeystroke(std::uint32_t virtualKey, LPARAM flags);
    void UpdateToggles();
    void ShowKey();
    void RequestStore();

    std::array<skin::CBitmapBtn, kToggles> toggles_;
    skin::CBitmapBtn keyDisplay_;
    skin::CBitmapBtn capture_;
    skin::CBitmapBtn reset_;

    std::uint8_t key_ = 0;  // HID usage; 0 none
    std::array<bool, kToggles> flags_{};
    // A key arrived since capture was switched on. Until one does there is
    // nothing to store: switching capture off must not make the button
    // "key 0".
    bool captured_ = false;
};

}  // namespace tamber
