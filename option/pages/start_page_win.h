// The start page: the picture that fills the content area while no other
// page is chosen. No controls; the main window is dragged by it.
#pragma once

#include "option/shell/option_page_win.h"

namespace tamber {

class CDlgStart : public COptionPage {
public:
    using COptionPage::COptionPage;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
};

}  // namespace tamber
