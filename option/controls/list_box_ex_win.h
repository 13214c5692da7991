// CListBoxEx: an owner-drawn list in the skin's dark colours whose rows can
// carry a small picture and be named or renumbered in place. The owner
// hears of an edited row (kListRowEdited) and of a right click
// (kListRightClick), each with the list's number.
//
// Ending an edit never loses a row behind the owner's back: Escape, or an
// empty text, gives an existing row back as it was; only a new row that
// was never named goes again. A list that loses the focus ends its edit;
// closing its popup parent instead is asked for explicitly.
#pragma once

#include <windows.h>

#include <map>
#include <string>

#include "list_edit_rules.h"
#include "winlib/handles.h"
#include "option/skin/skin_scale.h"
#include "winlib/reflect.h"

namespace tamber::controls {

class CListBoxEx : public win::IReflectTarget, public win::IPreTranslateTarget {
public:
    CListBoxEx() = default;
    CListBoxEx(const CListBoxEx&) = delete;
    CListBoxEx& operator=(const CListBoxEx&) = delete;
    ~CListBoxEx() override;

    // A visible owner-drawn list at `rect` of `parent`, with a vertical
    // scroll bar; `style` adds to it. The parent becomes the notify window.
    bool Create(HWND parent, const RECT& rect, int id, DWORD style = 0);
    HWND Handle() const { return hwnd_; }

    int AddRow(const std::wstring& text, int picture = 0);

    // Appends an empty row and edits it in place (at most 15 characters);
    // false while another edit is open.
    bool AddAndEdit();
    // Edits the selected row in place, digits only, at most 20 characters;
    // returns the low 16 bits of the row's data, or -1 (no selection, or an
    // edit already open).
    int EditSelected();
    void EndEdit(EditEnd how);
    // An edit window of the owner's whose text becomes a row when the focus
    // comes from it back to the list: inserted at `position`, or appended
    // when it is negative. The list destroys the edit then; an empty text
    // adds no row.
    void SetOwnerEdit(HWND edit, int position);
    bool Editing() const { return edit_ != nullptr; }
    HWND EditWindow() const { return edit_; }

    // The picture drawn before rows whose data is `number` (black is
    // transparent). The list does not own it. Without one the program's
    // bitmap resource of that number is used.
    void SetPicture(int number, HBITMAP picture);

    HWND notifyWindow = nullptr;
    int listNumber = 0;
    COLORREF textColour = 0xFFFFFF;
    COLORREF selectedTextColour = 0xFFFFFF;
    COLORREF backgroundColour = 0x1F1F1F;
    COLORREF highlightColour = 0x1F1F9B;
    int pictureColumnWidth = 16;
    FocusLoss focusLoss = FocusLoss::EndEdit;
    bool arrowKeysOnly = false;

    static constexpr int kItemHeight = 18;  // at 100 %
    // The display scale in percent, set before Create: the font, the rows
    // and the room for pictures grow with it (the pictures are the owner's).
    int scale = 100;
    int ItemHeight() const { return skin::ScaleLength(kItemHeight, scale); }
    // A list made at another scale: its font and rows follow.
    void SetScale(int newScale);
    int Scaled(int value) const { return skin::ScaleCoordinate(value, scale); }

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool PreTranslate(MSG& msg) override;

private:
    static LRESULT CALLBACK ListProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnListMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BeginEdit(int index, bool newRow, bool digitsOnly, int limit);
    void TakeOwnerEdit();
    void DrawItem(const DRAWITEMSTRUCT& item);
    HBITMAP PictureFor(int number);
    void Detach();

    HWND hwnd_ = nullptr;
    WNDPROC listProc_ = nullptr;
    HWND edit_ = nullptr;
    WNDPROC editProc_ = nullptr;
    int editIndex_ = -1;
    bool editNewRow_ = false;
    HWND ownerEdit_ = nullptr;
    int ownerEditPosition_ = 0;
    win::CFont font_;
    win::CBrush backgroundBrush_;
    std::map<int, HBITMAP> pictures_;
    std::map<int, win::CBitmap> loaded_;
};

}  // namespace tamber::controls
