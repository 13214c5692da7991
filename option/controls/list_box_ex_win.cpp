/*
 * Wraps a system LISTBOX with fixed owner-drawn rows. Create subclasses it with ListProc and
 * registers this object as reflect and pre-translate target, so the parent's measure, draw and
 * colour messages come back here. The low 16 bits of a row's item data choose a picture, either
 * one set by SetPicture or a bitmap resource loaded on first use. Rows are edited in place:
 * BeginEdit lays a temporary EDIT over the row and subclasses it with EditProc, and EndEdit,
 * reached from Enter, Escape or the focus leaving, lets EndInPlaceEdit decide whether the row is
 * replaced, removed or left and whether the parent is told. An owner edit handed over by
 * SetOwnerEdit becomes a new row when the focus comes from it to the list.
 */
#include "list_box_ex_win.h"

#include <algorithm>
#include <string>
#include <utility>

#include "control_messages.h"
#include "option/skin/skinned_dialog_win.h"

namespace tamber::controls {

namespace {

constexpr wchar_t kListProperty[] = L"tamber.CListBoxEx";
constexpr int kTextIndent = 5;
constexpr int kPictureTop = 2;
// Character limits for the in-place edit: 15 for a new row, 20 for a number typed over an existing
// row.
constexpr int kNewRowChars = 15, kNumberChars = 20;
constexpr int kFontHeight = 17, kFontWidth = 6;
// Sent to the list by its edit when the focus went elsewhere: the edit is
// not destroyed inside its own focus message.
constexpr UINT kEndEditLater = WM_APP + 0x31;

std::wstring RowText(HWND list, int index) {
    // An index that does not exist gives LB_ERR and so an empty string.
    const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, index, 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    // Cut to the reported length, dropping the terminator's slot.
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::wstring WindowText(HWND hwnd) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(hwnd)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

CListBoxEx::~CListBoxEx() {
    if (hwnd_) {
        // Detach clears hwnd_, so the handle is kept for DestroyWindow.
        const HWND hwnd = hwnd_;
        Detach();
        ::DestroyWindow(hwnd);
    }
}

bool CListBoxEx::Create(HWND parent, const RECT& rect, int id, DWORD style) {
    if (hwnd_) return false;
    const HWND list = ::CreateWindowExW(
        0, L"LISTBOX", L"",
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
            style,
        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
    if (!list) return false;
    hwnd_ = list;
    // Notifications go to the parent unless a caller changes notifyWindow afterwards.
    notifyWindow = parent;
    ::SetPropW(list, kListProperty, this);
    win::SetReflectTarget(list, this);
    win::SetPreTranslateTarget(list, this);
    listProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListBoxEx::ListProc)));
    font_ = skin::MakeSkinFont(skin::ScaleLength(kFontHeight, scale), skin::ScaleLength(kFontWidth, scale));
    // WM_CTLCOLORLISTBOX hands out this brush; the rows themselves are filled with
    // backgroundColour in DrawItem.
    backgroundBrush_.Attach(::CreateSolidBrush(0x1F1F1F));
    ::SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    // The parent's WM_MEASUREITEM came while the list was being made,
    // before this object knew it: say the height again.
    ::SendMessageW(list, LB_SETITEMHEIGHT, 0, ItemHeight());
    return true;
}

void CListBoxEx::SetScale(int newScale) {
    // An unchanged scale does nothing; before Create only the number is stored, and Create uses
    // it.
    if (scale == newScale) return;
    scale = newScale;
    if (!hwnd_) return;
    font_ = skin::MakeSkinFont(skin::ScaleLength(kFontHeight, scale), skin::ScaleLength(kFontWidth, scale));
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    ::SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, ItemHeight());
    ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void CListBoxEx::Detach() {
    // An open in-place edit gets its own procedure back, so it no longer calls into this object.
    if (edit_) {
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
        edit_ = nullptr;
    }
    win::SetReflectTarget(hwnd_, nullptr);
    win::SetPreTranslateTarget(hwnd_, nullptr);
    ::RemovePropW(hwnd_, kListProperty);
    ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc_));
    hwnd_ = nullptr;
}

int CListBoxEx::AddRow(const std::wstring& text, int picture) {
    const auto index = static_cast<int>(::SendMessageW(hwnd_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    // A failed add returns LB_ERR or LB_ERRSPACE, both negative, and no data is set.
    if (index >= 0) ::SendMessageW(hwnd_, LB_SETITEMDATA, index, picture);
    return index;
}

void CListBoxEx::SetPicture(int number, HBITMAP picture) { pictures_[number] = picture; }

HBITMAP CListBoxEx::PictureFor(int number) {
    // A picture set by SetPicture wins over the resource of the same number and stays the
    // caller's.
    if (auto it = pictures_.find(number); it != pictures_.end()) return it->second;
    // loaded_ caches one resource per number; a failed load leaves an empty entry that is tried
    // again next time.
    auto& loaded = loaded_[number];
    if (!loaded)
        loaded.Attach(static_cast<HBITMAP>(
            ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(number), IMAGE_BITMAP, 0, 0, 0)));
    return loaded.Get();
}

bool CListBoxEx::AddAndEdit() {
    if (edit_) return false;
    // The new row is added empty with data 0, and BeginEdit removes it again if the edit cannot be
    // made.
    const int index = AddRow(L"", 0);
    if (index < 0) return false;
    BeginEdit(index, true, false, kNewRowChars);
    return true;
}

int CListBoxEx::EditSelected() {
    const auto index = static_cast<int>(::SendMessageW(hwnd_, LB_GETCURSEL, 0, 0));
    if (edit_ || index < 0) return -1;
    BeginEdit(index, false, true, kNumberChars);
    // Returns the low 16 bits of the row's data, or -1 when an edit is already open or nothing is
    // selected.
    return static_cast<int>(::SendMessageW(hwnd_, LB_GETITEMDATA, index, 0) & 0xFFFF);
}

void CListBoxEx::SetOwnerEdit(HWND edit, int position) {
    ownerEdit_ = edit;
    ownerEditPosition_ = position;
}

void CListBoxEx::TakeOwnerEdit() {
    // Both fields are cleared first, so a later WM_SETFOCUS from the same window cannot take the
    // edit twice.
    const HWND edit = std::exchange(ownerEdit_, nullptr);
    const int position = std::exchange(ownerEditPosition_, 0);
    const int length = ::GetWindowTextLengthW(edit);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    text.resize(static_cast<size_t>(::GetWindowTextW(edit, text.data(), length + 1)));
    ::DestroyWindow(edit);
    // An empty text adds nothing, the edit being destroyed either way; a negative position inserts
    // at the end, as LB_INSERTSTRING does with -1.
    if (text.empty()) return;
    ::SendMessageW(hwnd_, LB_INSERTSTRING, position < 0 ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(position),
                   reinterpret_cast<LPARAM>(text.c_str()));
}

void CListBoxEx::BeginEdit(int index, bool newRow, bool digitsOnly, int limit) {
    // A row below the visible ones would be edited out of sight.
    const int top = static_cast<int>(::SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0));
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    // Rows that fit in the client area, at least one: a 100-pixel list with 20-pixel rows shows 5.
    const int visible = std::max(1, static_cast<int>(client.bottom / ItemHeight()));
    // A row out of view is scrolled onto the bottom line: with 5 rows visible, editing row 12
    // makes row 8 the top.
    if (index < top || index >= top + visible)
        ::SendMessageW(hwnd_, LB_SETTOPINDEX, std::max(0, index - visible + 1), 0);
    RECT rect{};
    ::SendMessageW(hwnd_, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&rect));
    // A new row's edit sits just inside the row; an existing row with nonzero data starts the edit
    // after the picture column, so the picture stays in view.
    if (newRow) {
        rect.left += 1;
        rect.right -= 2;
    } else if (::SendMessageW(hwnd_, LB_GETITEMDATA, index, 0) != 0) {
        rect.left += Scaled(pictureColumnWidth + kTextIndent);
    }
    const std::wstring text = newRow ? std::wstring() : RowText(hwnd_, index);
    edit_ = ::CreateWindowExW(0, L"EDIT", text.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | (digitsOnly ? ES_NUMBER : 0),
                              rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, hwnd_, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
    // Without an edit nothing is open; an empty row added for it is removed again.
    if (!edit_) {
        if (newRow) ::SendMessageW(hwnd_, LB_DELETESTRING, index, 0);
        return;
    }
    editIndex_ = index;
    editNewRow_ = newRow;
    ::SetPropW(edit_, kListProperty, this);
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    ::SendMessageW(edit_, EM_LIMITTEXT, limit, 0);
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
    // Subclassed after text, font, limit and selection are set, so those setup messages never pass
    // through EditProc.
    editProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CListBoxEx::EditProc)));
    ::SetFocus(edit_);
}

void CListBoxEx::EndEdit(EditEnd how) {
    if (!edit_) return;
    const std::wstring text = WindowText(edit_);  // while the edit's own procedure still answers
    const HWND edit = std::exchange(edit_, nullptr);  // closed from here on: nothing below ends it twice
    const int index = std::exchange(editIndex_, -1);
    const EditOutcome outcome = EndInPlaceEdit(how, editNewRow_, text.empty());
    switch (outcome.row) {
    case RowAction::Replace: {
        // Deleting and inserting loses the row's data, so it is read first and set again on the
        // new row.
        const LRESULT data = ::SendMessageW(hwnd_, LB_GETITEMDATA, index, 0);
        ::SendMessageW(hwnd_, LB_DELETESTRING, index, 0);
        ::SendMessageW(hwnd_, LB_INSERTSTRING, index, reinterpret_cast<LPARAM>(text.c_str()));
        ::SendMessageW(hwnd_, LB_SETITEMDATA, index, data);
        break;
    }
    case RowAction::Remove: ::SendMessageW(hwnd_, LB_DELETESTRING, index, 0); break;
    case RowAction::Restore: break;  // the row was never touched
    }
    if (outcome.select) ::SendMessageW(hwnd_, LB_SETCURSEL, index, 0);
    // Checked before the edit is destroyed, because destroying it moves the focus; its own
    // procedure is restored first so EditProc sees none of the destruction.
    const bool hadFocus = ::GetFocus() == edit;
    ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc_));
    ::RemovePropW(edit, kListProperty);
    ::DestroyWindow(edit);
    if (hadFocus) ::SetFocus(hwnd_);
    ::InvalidateRect(hwnd_, nullptr, TRUE);
    // Posted last, after the row and the focus are settled, with the row in wParam and listNumber
    // in lParam.
    if (outcome.notify) ::PostMessageW(notifyWindow, kListRowEdited, static_cast<WPARAM>(index), listNumber);
}

bool CListBoxEx::PreTranslate(MSG& msg) {
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP;
    // The dialog manager would take Enter and Escape for its own buttons
    // before the in-place edit saw them.
    if (edit_ && msg.hwnd == edit_ && (key || msg.message == WM_CHAR) &&
        (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        // Only the key-up ends the edit; the key-down and WM_CHAR of the same key are swallowed
        // too, so nothing else acts on them.
        if (msg.message == WM_KEYUP) EndEdit(msg.wParam == VK_RETURN ? EditEnd::Enter : EditEnd::Escape);
        return true;
    }
    // With arrowKeysOnly, every other key pressed in the list itself is swallowed; up and down
    // still move the selection.
    return arrowKeysOnly && msg.hwnd == hwnd_ && key && msg.wParam != VK_UP && msg.wParam != VK_DOWN;
}

bool CListBoxEx::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_MEASUREITEM:
        // Every row has the same height, as LBS_OWNERDRAWFIXED needs.
        reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = ItemHeight();
        result = TRUE;
        return true;
    case WM_DRAWITEM:
        DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    case WM_CTLCOLORLISTBOX:
        result = reinterpret_cast<LRESULT>(backgroundBrush_.Get());
        return true;
    default: return false;
    }
}

void CListBoxEx::DrawItem(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1)) return;  // an empty list
    const HDC dc = item.hDC;
    Fill(dc, item.rcItem, backgroundColour);
    // 0 leaves no picture column, 1 keeps the column empty, and any higher number draws that
    // picture.
    const int data = static_cast<int>(item.itemData & 0xFFFF);
    RECT text = item.rcItem;
    text.left += Scaled(kTextIndent + (data != 0 ? pictureColumnWidth : 0));
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    // Only the text part is highlighted, so a picture keeps the plain background.
    if (selected) Fill(dc, text, highlightColour);
    COLORREF colour = selected ? selectedTextColour : textColour;
    // A disabled row takes the system's shadow colour, selected or not.
    if (item.itemState & ODS_DISABLED) colour = ::GetSysColor(COLOR_BTNSHADOW);

    if (data > 1) {
        // Drawn at the bitmap's own unscaled size, with black pixels left transparent.
        if (const HBITMAP picture = PictureFor(data)) {
            BITMAP info{};
            ::GetObjectW(picture, sizeof info, &info);
            win::CMemoryDc source(::CreateCompatibleDC(dc));
            const win::CSelectObject select(source.Get(), picture);
            ::TransparentBlt(dc, item.rcItem.left + Scaled(kTextIndent), item.rcItem.top + Scaled(kPictureTop), info.bmWidth,
                             info.bmHeight, source.Get(), 0, 0, info.bmWidth, info.bmHeight, RGB(0, 0, 0));
        }
    }
    // The label is read back from the list, so it always shows the stored text.
    const std::wstring label = RowText(hwnd_, static_cast<int>(item.itemID));
    const win::CSelectObject selectFont(dc, font_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colour);
    ::DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text, DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
}

LRESULT CListBoxEx::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS:
        // The list gaining the focus from its own edit means the edit lost it, so the edit ends as
        // FocusBack; the same handover from the owner edit turns its text into a row.
        if (edit_ && reinterpret_cast<HWND>(wParam) == edit_) EndEdit(EditEnd::FocusBack);
        else if (ownerEdit_ && reinterpret_cast<HWND>(wParam) == ownerEdit_) TakeOwnerEdit();
        break;
    case WM_KILLFOCUS:
        // While an in-place edit is open, the focus moving into it must not close the popup.
        if (focusLoss == FocusLoss::CloseParent && !edit_) {
            // A drop-down list in a popup of its own: the popup goes, but
            // after this message, not from inside it.
            const HWND parent = ::GetParent(hwnd_);
            ::ShowWindow(parent, SW_HIDE);
            ::PostMessageW(parent, WM_CLOSE, 0, 0);
        }
        break;
    // Posted by EditProc when the focus went to another window; EndEdit does nothing if the edit
    // has already ended.
    case kEndEditLater: EndEdit(EditEnd::FocusBack); return 0;
    case WM_RBUTTONDOWN: ::PostMessageW(notifyWindow, kListRightClick, 0, listNumber); break;
    case WM_MOUSEWHEEL:
        ::SendMessageW(hwnd_, WM_VSCROLL, GET_WHEEL_DELTA_WPARAM(wParam) > 0 ? SB_LINEUP : SB_LINEDOWN, 0);
        return 0;
    default: break;
    }
    return ::CallWindowProcW(listProc_, hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CListBoxEx::ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CListBoxEx*>(::GetPropW(hwnd, kListProperty));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    // The original procedure is saved before Detach hands the window back, and it still gets
    // WM_NCDESTROY.
    if (message == WM_NCDESTROY) {
        const WNDPROC proc = self->listProc_;
        self->Detach();
        return ::CallWindowProcW(proc, hwnd, message, wParam, lParam);
    }
    return self->OnListMessage(message, wParam, lParam);
}

LRESULT CALLBACK CListBoxEx::EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<CListBoxEx*>(::GetPropW(hwnd, kListProperty));
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    const WNDPROC editProc = self->editProc_;
    // During EndEdit edit_ is already cleared while the window still lives, so its remaining
    // messages go straight to the original procedure.
    if (self->edit_ != hwnd) return ::CallWindowProcW(editProc, hwnd, message, wParam, lParam);  // being ended
    switch (message) {
    case WM_KEYUP:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) {
            self->EndEdit(wParam == VK_RETURN ? EditEnd::Enter : EditEnd::Escape);
            return 0;  // the edit is gone: nothing may pass the message on to it
        }
        break;
    case WM_CHAR:
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) return 0;  // no beep from the edit
        break;
    case WM_KILLFOCUS:
        // The focus moving to the list itself is handled by the list's WM_SETFOCUS; any other
        // target posts kEndEditLater so the edit ends after this message.
        if (reinterpret_cast<HWND>(wParam) != self->hwnd_) ::PostMessageW(self->hwnd_, kEndEditLater, 0, 0);
        break;
    default: break;
    }
    return ::CallWindowProcW(editProc, hwnd, message, wParam, lParam);
}

}  // namespace tamber::controls
