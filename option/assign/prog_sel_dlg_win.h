// Choosing the program file a game profile belongs to: a path box to type
// into, and a folder button that opens the system's file dialog.
#pragma once

#include <string>
#include <utility>

#include "option/pages/confirm_frame_win.h"

namespace tamber {

class CDlgProgSel : public skin::CSkinnedDialog {
public:
    explicit CDlgProgSel(const win::CLanguage& language);

    // The path the box starts with. Afterwards the path confirmed with OK
    // or Enter, or the last file chosen with the folder button; callers
    // read it after IDOK only. No length limit here: callers cut.
    void SetPath(std::wstring path) { path_ = std::move(path); }
    const std::wstring& Path() const { return path_; }

    // IDOK or IDCANCEL; -1 when the dialog could not be shown or the
    // program is quitting.
    INT_PTR Run(HWND owner);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& msg) override;
    void PaintOver(HDC dc) override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);
    void Browse();
    void Accept();
    HWND PathBox() const;

    const win::CLanguage& language_;
    std::wstring path_;
    skin::CBitmapBtn close_, browse_, ok_, cancel_;
    CFieldColours pathColours_;
};

}  // namespace tamber
