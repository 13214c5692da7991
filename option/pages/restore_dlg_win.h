// The question before the factory settings of all profiles come back.
#pragma once

#include "confirm_frame_win.h"

namespace tamber {

class CDlgRestore : public CConfirmFrameDialog {
public:
    explicit CDlgRestore(const win::CLanguage& language);

    // IDOK when the user confirmed, IDCANCEL when not; -1 when the dialog
    // could not be shown or the program is quitting.
    INT_PTR Run(HWND owner);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
};

}  // namespace tamber
