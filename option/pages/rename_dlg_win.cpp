/*
 * Runs the rename dialog: it moves the name field onto the box in the skin's picture, fills the
 * field from text_, colours it, and writes the title over the frame when painting. Accept copies
 * the typed text into text_ before the frame closes the dialog, so Text() changes only on that
 * path. Keys go through AnswerKeyOf first, so Accept, Reject and ignored keys never reach the
 * dialog manager.
 */
#include "rename_dlg_win.h"

#include "option/resources/option_resources.h"
#include "option/shell/option_strings.h"

namespace tamber {

namespace {

constexpr RECT kFieldPlace{18, 48, 18 + 278, 48 + 21};
constexpr POINT kTitleAt{17, 16};
constexpr COLORREF kTitleColour = 0x0808FF;
constexpr COLORREF kTitleBackground = 0x1F1F1F;

}  // namespace

CDlgRename::CDlgRename(const win::CLanguage& language)
    : CConfirmFrameDialog(language, skin::SkinPictures::WithPrefix(L"bar")) {}

INT_PTR CDlgRename::Run(HWND owner) { return DoModal(IDD_RENAME, owner); }

HWND CDlgRename::Field() const { return Item(IDC_PROFILE_NAME); }

LRESULT CDlgRename::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Default runs first so the template's controls exist before the field is moved and
        // filled.
        Default(message, wParam, lParam);
        // The template's place for the field is only a placeholder: the
        // skin's picture has its box here.
        {
            // kFieldPlace is given at 100 %; Scaled turns it into dialog pixels at the current
            // scale before the move.
            const RECT field = Scaled(kFieldPlace);
            ::MoveWindow(Field(), field.left, field.top, field.right - field.left, field.bottom - field.top, FALSE);
        }
        ::SetWindowTextW(Field(), text_.c_str());
        return TRUE;  // the focus goes to the field, its text selected
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // what a read-only or disabled field asks
        // Only the name field gets the skin's colours; every other control falls through to the
        // frame's handling.
        if (reinterpret_cast<HWND>(lParam) == Field())
            return reinterpret_cast<LRESULT>(fieldColours_.Apply(reinterpret_cast<HDC>(wParam)));
        break;
    case WM_DESTROY: {
        const LRESULT result = CConfirmFrameDialog::OnMessage(message, wParam, lParam);
        // The colours are released only after the frame has handled WM_DESTROY.
        fieldColours_.Release();
        return result;
    }
    }
    return CConfirmFrameDialog::OnMessage(message, wParam, lParam);
}

bool CDlgRename::PreTranslateMessage(MSG& msg) {
    switch (AnswerKeyOf(msg.message, msg.wParam)) {
    case AnswerKey::Accept: Accept(); return true;
    case AnswerKey::Reject: Reject(); return true;
    // An ignored key is swallowed, so the dialog manager never acts on it.
    case AnswerKey::Ignore: return true;
    case AnswerKey::None: break;
    }
    return CConfirmFrameDialog::PreTranslateMessage(msg);
}

void CDlgRename::Accept() {
    // Read before the frame's Accept, so Text() holds the typed name only after OK; Reject leaves
    // the starting text.
    text_ = WindowText(Field());
    CConfirmFrameDialog::Accept();
}

void CDlgRename::PaintOver(HDC dc) {
    skin::SkinText look;
    look.height = 18;
    look.width = 7;
    look.colour = kTitleColour;
    look.transparent = false;
    look.background = kTitleBackground;
    // The title's point is scaled on every paint, so it follows the current scale.
    DrawSkinText(dc, language_.Text(text::kRenameTitle), LineAt(Scaled(kTitleAt.x), Scaled(kTitleAt.y)), kLineFormat, look);
}

}  // namespace tamber
