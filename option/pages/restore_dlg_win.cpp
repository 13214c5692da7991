#include "restore_dlg_win.h"

#include "option/resources/option_resources.h"
#include "option/shell/option_strings.h"

namespace tamber {

namespace {

constexpr COLORREF kTextBackground = 0x1F1F1F;
constexpr COLORREF kMessageColour = 0xFDFDFD;
constexpr COLORREF kTitleColour = 0x5B5B5B;
constexpr RECT kMessageRect{15, 24, 296, 88};
constexpr POINT kTitleAt{9, 9};

}  // namespace

CDlgRestore::CDlgRestore(const win::CLanguage& language)
    : CConfirmFrameDialog(language, skin::SkinPictures::WithPrefix(L"restore")) {}

INT_PTR CDlgRestore::Run(HWND owner) { return DoModal(IDD_RESTORE, owner); }

// The restore replaces every profile, so the dialog manager's keys stay but
// lead away from it: Escape cancels, Enter (IDOK without a default button)
// does nothing, and the focus, which no focus frame shows, starts on Cancel,
// so that a stray Space presses Cancel. Confirming takes a click on OK.
LRESULT CDlgRestore::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_INITDIALOG) return CConfirmFrameDialog::OnMessage(message, wParam, lParam);
    Default(message, wParam, lParam);
    if (const HWND cancel = CancelButton()) {
        ::SetFocus(cancel);
        return FALSE;  // the focus is set
    }
    return TRUE;
}

void CDlgRestore::PaintOver(HDC dc) {
    skin::SkinText look;
    look.height = 18;
    look.width = 7;
    look.transparent = false;
    look.background = kTextBackground;

    look.colour = kMessageColour;
    DrawSkinText(dc, language_.Text(text::kRestoreMessage), Scaled(kMessageRect), DT_WORDBREAK | DT_NOPREFIX, look);
    look.colour = kTitleColour;
    DrawSkinText(dc, language_.Text(text::kRestoreTitle), LineAt(Scaled(kTitleAt.x), Scaled(kTitleAt.y)), kLineFormat, look);
}

}  // namespace tamber
