// CDlgLayout: the drawn mouse with one hot spot per button slot. Clicking
// a hot spot chooses that button for editing: it stays highlighted, the
// two labels at the foot show its default function, and the main window
// is told (message 11028), which then shows the button's page.
#pragma once

#include <array>

#include "option/shell/option_page_win.h"

namespace tamber {

class CDlgLayout : public COptionPage {
public:
    using COptionPage::COptionPage;

    // The slot names again, from the language library.
    void Refresh() override;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnHotSpot(int slot);
    void CreateLabel(skin::CBitmapBtn& label, const wchar_t* key);
    void CutLabel(skin::CBitmapBtn& label, const wchar_t* key);
    void OnRescaled() override;

    std::array<skin::CBitmapBtn, kSlotCount> spots_;
    skin::CBitmapBtn defaultCaption_;
    skin::CBitmapBtn defaultFunction_;
    int selected_ = kNoSlot;
};

}  // namespace tamber
