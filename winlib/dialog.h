// Dialogs of the window layer: made from a template of the program's own
// resources, whose controls the class builds in code.
//
// Every template names the window class kDialogClass, registered here with
// the dialog manager's extra bytes, so the object sees the whole life of its
// window (WM_CREATE included) through one OnMessage and leaves the rest to
// DefDlgProc. A modal run is our own message loop rather than the system's,
// so that a dialog and its pages can look at every message before the dialog
// manager does (PreTranslateMessage), walking from the target window up.
#pragma once

#include <windows.h>

namespace tamber::win {

inline constexpr wchar_t kDialogClass[] = L"TamberDialog";

class CDialog {
public:
    CDialog() = default;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog();

    // A modeless dialog from template `templateId`: a child page or a popup.
    // False when the window could not be made (WM_CREATE refused, no template).
    bool Create(int templateId, HWND parent);

    // Disables `owner`, shows the dialog and runs until EndModal or a quit
    // request, which is posted again for the loop outside. Returns the value
    // given to EndModal; -1 when the dialog could not be made or a quit
    // request ended it.
    INT_PTR DoModal(int templateId, HWND owner);
    void EndModal(INT_PTR result);
    bool IsModal() const { return modal_; }

    HWND Handle() const { return hwnd_; }
    HWND Item(int id) const { return ::GetDlgItem(hwnd_, id); }

    // The dialog object behind a window, or nullptr.
    static CDialog* FromHandle(HWND hwnd);

    // Offers `msg` to the dialogs from its target window up to `top`; true
    // when one of them handled it. The loop then neither translates nor
    // dispatches it.
    static bool WalkPreTranslate(HWND top, MSG& msg);

protected:
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // Keyboard navigation of the dialog manager, unless a dialog filters
    // first. Child pages that have nothing to filter answer false, so the
    // top dialog's handling comes next.
    virtual bool PreTranslateMessage(MSG& msg);

    // After the last message: the object no longer has a window.
    virtual void OnFinalMessage() {}

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
    bool modal_ = false;
    INT_PTR result_ = -1;
};

}  // namespace tamber::win
