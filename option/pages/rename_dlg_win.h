// Renaming a profile: one name field in the restore dialog's frame. Any
// text is accepted, the empty one too; the caller cuts it to what a profile
// name holds.
#pragma once

#include <string>
#include <utility>

#include "confirm_frame_win.h"

namespace tamber {

class CDlgRename : public CConfirmFrameDialog {
public:
    explicit CDlgRename(const win::CLanguage& language);

    // The name the field starts with; after IDOK, the name typed.
    void SetText(std::wstring text) { text_ = std::move(text); }
    const std::wstring& Text() const { return text_; }

    // IDOK with the new name in Text(), IDCANCEL with Text() unchanged; -1
    // when the dialog could not be shown or the program is quitting.
    INT_PTR Run(HWND owner);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& msg) override;
    void PaintOver(HDC dc) override;
    void Accept() override;

private:
    HWND Field() const;

    std::wstring text_;
    CFieldColours fieldColours_;
};

}  // namespace tamber
