// The small modal questions Option asks over its main window: restoring the
// factory settings, renaming a profile, choosing a game's program file. Each
// is a skinned picture with its own buttons and at most one text field;
// restore and rename even share their frame and description file. The
// pieces below are what all three have in common.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "option/shell/key_filter.h"
#include "option/skin/bitmap_btn_win.h"
#include "option/skin/skinned_dialog_win.h"
#include "winlib/handles.h"
#include "winlib/language.h"

namespace tamber {

// What Enter and Escape mean to a dialog that asks for a text: take what was
// typed, or leave everything as it was. Both are caught before the dialog
// manager, which would otherwise turn Enter into a command for a default
// button these dialogs do not have.
//
// They answer on the key going down. The key coming up may end a press that
// began elsewhere: Enter or Escape that just closed the file dialog opened
// from here releases in this dialog's loop. Such a release is only kept
// from the dialog manager (Ignore), never taken as an answer.
enum class AnswerKey { None, Accept, Reject, Ignore };

constexpr AnswerKey AnswerKeyOf(unsigned message, std::uintptr_t key) {
    if (!IsKeyMessage(message) || (key != kKeyEnter && key != kKeyEscape)) return AnswerKey::None;
    if (!IsKeyDownMessage(message)) return AnswerKey::Ignore;
    return key == kKeyEnter ? AnswerKey::Accept : AnswerKey::Reject;
}

// The whole text of a window: paths and names have no length limit here,
// the callers cut them to what they store.
std::wstring WindowText(HWND window);

// Centres `dialog` over its owner (over the work area without one), but
// keeps it on the owner's monitor: a main window pushed half off the screen
// or minimized must not take the dialog's buttons with it.
void CentreOverOwner(HWND dialog);

// For DrawSkinText: one line starting at (x, y), never clipped or wrapped,
// and '&' shown as written.
inline constexpr UINT kLineFormat = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
inline RECT LineAt(int x, int y) { return {x, y, x, y}; }

// The look of a dialog's text field: white on black, like the skin around
// it. The brush is made on first use and lives as long as the dialog, as
// the field asks for it on every repaint.
class CFieldColours {
public:
    HBRUSH Apply(HDC dc);
    void Release() { brush_.Close(); }

private:
    win::CBrush brush_;
};

// The frame restore and rename share: their pictures, OK ("1"), Cancel ("2")
// and close ("3") of Restore.ini, centred over the owner and dragged by its
// background. Ends with IDOK or IDCANCEL.
class CConfirmFrameDialog : public skin::CSkinnedDialog {
protected:
    CConfirmFrameDialog(const win::CLanguage& language, skin::SkinPictures pictures);

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // OK was chosen. A dialog that hands back a text takes it before ending.
    virtual void Accept();
    void Reject();

    HWND CancelButton() const { return cancel_.Handle(); }

    const win::CLanguage& language_;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void OnCommand(WPARAM wParam, LPARAM lParam);

    skin::SkinPictures pictures_;
    skin::CBitmapBtn ok_, cancel_, close_;
};

// Both the dialogs' own buttons and the dialog manager report through
// WM_COMMAND; true when `lParam` names `button`. A button that could not be
// made has no handle and must not answer for the dialog manager's commands,
// which come without one.
inline bool IsFrom(LPARAM lParam, const skin::CBitmapBtn& button) {
    return lParam && reinterpret_cast<HWND>(lParam) == button.Handle();
}

// Escape when the dialog manager handles it, and Alt+F4 or the system menu's
// Close: both arrive as IDCANCEL without a control.
inline bool IsSystemCancel(WPARAM wParam, LPARAM lParam) { return !lParam && LOWORD(wParam) == IDCANCEL; }

}  // namespace tamber
