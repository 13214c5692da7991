#include "dialog.h"

#include "reflect.h"

namespace tamber::win {

namespace {

constexpr wchar_t kObjectProperty[] = L"TamberDialog";

// The dialog manager creates the window itself and gives the class procedure
// no creation parameter, so the object that asked is passed this way. One
// thread creates one window at a time; nested creations (a page made inside
// its parent's WM_CREATE) save and restore it.
thread_local CDialog* t_creating = nullptr;

// DefDlgProc calls it for every message; the class procedure has handled
// what it wanted to by then.
INT_PTR CALLBACK NoDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

bool RegisterDialogClass(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (::GetClassInfoExW(instance, kDialogClass, &wc)) return true;
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kDialogClass;
    return ::RegisterClassExW(&wc) != 0;
}

}  // namespace

CDialog::~CDialog() {
    if (hwnd_) {
        ::RemovePropW(hwnd_, kObjectProperty);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

bool CDialog::Create(int templateId, HWND parent) {
    if (hwnd_) return false;
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!RegisterDialogClass(instance, &CDialog::WindowProc)) return false;
    CDialog* const outer = t_creating;
    t_creating = this;
    const HWND hwnd = ::CreateDialogParamW(instance, MAKEINTRESOURCEW(templateId), parent, &NoDialogProc, 0);
    t_creating = outer;
    return hwnd != nullptr && hwnd_ == hwnd;
}

INT_PTR CDialog::DoModal(int templateId, HWND owner) {
    result_ = -1;
    if (!Create(templateId, owner)) return -1;
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner) ::EnableWindow(owner, FALSE);
    ::ShowWindow(hwnd_, SW_SHOW);

    modal_ = true;
    MSG msg;
    while (modal_ && hwnd_) {
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got <= 0) {
            // A quit request ends every modal level, and the loop outside ours
            // must see it too.
            if (got == 0) ::PostQuitMessage(static_cast<int>(msg.wParam));
            result_ = -1;
            break;
        }
        if (WalkPreTranslate(hwnd_, msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    modal_ = false;

    // The owner comes back before the dialog goes, so the system activates it
    // rather than some other program's window.
    if (disableOwner) ::EnableWindow(owner, TRUE);
    if (owner && hwnd_ && ::GetActiveWindow() == hwnd_) ::SetActiveWindow(owner);
    if (hwnd_) ::DestroyWindow(hwnd_);
    return result_;
}

void CDialog::EndModal(INT_PTR result) {
    result_ = result;
    modal_ = false;
    if (hwnd_) ::PostMessageW(hwnd_, WM_NULL, 0, 0);  // wakes the loop
}

CDialog* CDialog::FromHandle(HWND hwnd) {
    return hwnd ? static_cast<CDialog*>(::GetPropW(hwnd, kObjectProperty)) : nullptr;
}

bool CDialog::WalkPreTranslate(HWND top, MSG& msg) {
    for (HWND wnd = msg.hwnd; wnd; wnd = ::GetParent(wnd)) {
        if (PreTranslateControl(wnd, msg)) return true;
        if (CDialog* dialog = FromHandle(wnd); dialog && dialog->PreTranslateMessage(msg)) return true;
        if (wnd == top) break;
    }
    return false;
}

bool CDialog::PreTranslateMessage(MSG& msg) {
    // Only the top-level dialog does keyboard navigation; a child page would
    // take Tab and arrow keys away from its parent.
    if (::GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_CHILD) return false;
    return ::IsDialogMessageW(hwnd_, &msg) != FALSE;
}

LRESULT CDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToControl(hwnd_, message, wParam, lParam, result)) return result;
    return Default(message, wParam, lParam);
}

LRESULT CDialog::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefDlgProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CDialog::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<CDialog*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self && t_creating && !t_creating->hwnd_) {
        // The first message of the window being created, whichever it is.
        self = t_creating;
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        ::SetPropW(hwnd, kObjectProperty, self);
    }
    if (!self) return ::DefDlgProcW(hwnd, message, wParam, lParam);

    if (LRESULT first = 0; message == WM_COMMAND && lParam && ReflectCommandFirst(wParam, lParam, first))
        return first;
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::RemovePropW(hwnd, kObjectProperty);
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->modal_ = false;
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace tamber::win
