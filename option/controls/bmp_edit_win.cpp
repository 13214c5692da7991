/*
 * Wraps a system EDIT window. Create subclasses it with SubclassProc, stores this object as a
 * window property and registers it as reflect and pre-translate target, so colour messages,
 * command notifications and queued keys come back here. Keys are filtered in PreTranslate before
 * they reach the edit, and OnTextChanged removes whatever other characters still get into the
 * text. Detach undoes every hook and hands back the original procedure; it runs from WM_NCDESTROY
 * or from the destructor, which detaches before destroying so SubclassProc finds no object during
 * destruction.
 */
#include "bmp_edit_win.h"

#include <string>

#include "control_messages.h"
#include "edit_rules.h"
#include "option/skin/skinned_dialog_win.h"
#include "winlib/wide.h"

namespace tamber::controls {

namespace {

constexpr wchar_t kObjectProperty[] = L"tamber.CBmpEdit";
constexpr int kFontHeight = 18, kFontWidth = 7;

std::wstring WindowText(HWND hwnd) {
    // Room for the reported length plus a terminator; the string is then cut to what
    // GetWindowTextW copied, so an empty or failed read gives an empty string.
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

CBmpEdit::~CBmpEdit() {
    if (hwnd_) {
        // The handle is kept because Detach clears hwnd_ before the window is destroyed.
        const HWND hwnd = hwnd_;
        Detach();
        ::DestroyWindow(hwnd);
    }
}

UINT CBmpEdit::ChangeMessage() {
    // Registered on the first call; each later call returns the same number.
    static const UINT message = ::RegisterWindowMessageW(kEditChangeName);
    return message;
}

UINT CBmpEdit::KillFocusMessage() {
    static const UINT message = ::RegisterWindowMessageW(kEditKillFocusName);
    return message;
}

bool CBmpEdit::Create(HWND parent, const RECT& rect, int id, DWORD style) {
    // A second Create on the same object is refused.
    if (hwnd_) return false;
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL | style, rect.left,
                                        rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
                                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr),
                                        nullptr);
    if (!edit) return false;
    hwnd_ = edit;
    ::SetPropW(edit, kObjectProperty, this);
    win::SetReflectTarget(edit, this);
    win::SetPreTranslateTarget(edit, this);
    editProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CBmpEdit::SubclassProc)));
    // Height 18 and width 7, scaled by the scale set before Create; font_ keeps the font alive
    // while the edit uses it.
    font_ = skin::MakeSkinFont(skin::ScaleLength(kFontHeight, scale), skin::ScaleLength(kFontWidth, scale));
    ::SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    return true;
}

void CBmpEdit::Detach() {
    win::SetReflectTarget(hwnd_, nullptr);
    win::SetPreTranslateTarget(hwnd_, nullptr);
    ::RemovePropW(hwnd_, kObjectProperty);
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    hwnd_ = nullptr;
}

bool CBmpEdit::IsNumberKey(UINT key, bool control, bool shift) {
    // Both the top-row digits and the numeric pad pass; the top row also gives shifted symbols,
    // which OnTextChanged removes afterwards.
    if ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)) return true;
    switch (key) {
    case VK_BACK: case VK_RETURN: case VK_TAB: case VK_END: case VK_HOME: case VK_LEFT: case VK_RIGHT:
    case VK_DELETE: case VK_OEM_COMMA: case VK_OEM_PERIOD: case VK_DECIMAL:
    case VK_SHIFT: case VK_CONTROL:
        return true;
    // Ctrl+Insert copies and Shift+Insert pastes, so Insert passes only with one of them held.
    case VK_INSERT: return control || shift;  // copy and paste
    case 'V': case 'C': case 'X': case 'A': case 'Z': return control;  // paste, copy, cut, select, undo
    default: return false;
    }
}

// Keys that cannot make a number never reach the edit; what arrives by
// other roads (a paste, a text set from outside) the change handler cleans.
bool CBmpEdit::PreTranslate(MSG& msg) {
    // Returning true swallows the key; with numbersOnly off, and for any message other than a key
    // going down, nothing is filtered.
    if (!numbersOnly || msg.message != WM_KEYDOWN) return false;
    // GetKeyState is negative while the key is held, as of the message now being handled.
    const bool control = ::GetKeyState(VK_CONTROL) < 0, shift = ::GetKeyState(VK_SHIFT) < 0;
    return !IsNumberKey(static_cast<UINT>(msg.wParam), control, shift);
}

bool CBmpEdit::OnReflected(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC) return false;
    const HDC dc = reinterpret_cast<HDC>(wParam);
    // A brush is made on each colour request from the current backgroundColour, so changed colours
    // show on the next paint.
    brush_.Attach(::CreateSolidBrush(backgroundColour));
    ::SetTextColor(dc, textColour);
    ::SetBkColor(dc, backgroundColour);
    result = reinterpret_cast<LRESULT>(brush_.Get());
    return true;
}

bool CBmpEdit::OnCommandFirst(WPARAM wParam, LRESULT&) {
    switch (HIWORD(wParam)) {
    case EN_CHANGE: OnTextChanged(); break;
    // Posted, not sent, so the parent handles it after the edit's own focus change has finished.
    case EN_KILLFOCUS: ::PostMessageW(::GetParent(hwnd_), KillFocusMessage(), 1, 0); break;
    default: break;
    }
    return false;  // the parent may watch these too
}

void CBmpEdit::OnTextChanged() {
    if (numbersOnly) {
        DWORD start = 0, end = 0;
        ::SendMessageW(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        // The end of the selection serves as the caret; e.g. "1a2" with the caret at 3 becomes
        // "12" with the caret at 2, and changed is set.
        const NumberText kept = KeepNumberCharacters(win::ToU16(WindowText(hwnd_)), end);
        if (kept.changed) {
            // Setting the text reports a change of its own, which finds the
            // text clean; the caret stays after the same characters.
            ::SetWindowTextW(hwnd_, win::ToWide(kept.text).c_str());
            ::SendMessageW(hwnd_, EM_SETSEL, kept.caret, kept.caret);
        }
    }
    ::RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    ::PostMessageW(::GetParent(hwnd_), ChangeMessage(), 0, 0);
}

LRESULT CALLBACK CBmpEdit::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that arrive after Detach removed the property go to DefWindowProcW.
    auto* self = static_cast<CBmpEdit*>(::GetPropW(hwnd, kObjectProperty));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // Read before the switch, so the original procedure still gets WM_NCDESTROY after Detach has
    // handed the window back.
    const WNDPROC editProc = self->editProc_;
    switch (message) {
    case WM_KEYUP:
        // Only the release of Enter is reported, posted with wParam kEnterKey.
        if (wParam == VK_RETURN) ::PostMessageW(::GetParent(hwnd), kEditEnter, kEnterKey, 0);
        break;
    // Scrolling repaints the whole edit.
    case WM_VSCROLL: ::InvalidateRect(hwnd, nullptr, TRUE); break;
    // Erasing is skipped; returning TRUE tells the system it was done.
    case WM_ERASEBKGND: return TRUE;
    case WM_NCDESTROY: self->Detach(); break;
    default: break;
    }
    return ::CallWindowProcW(editProc, hwnd, message, wParam, lParam);
}

}  // namespace tamber::controls
