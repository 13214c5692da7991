/*
 * Runs one function page window, mouse or special according to its Kind, on top of the list logic
 * in function_lists. On creation it loads the background, sizes and shapes the window, then
 * creates, skins and fills one list box per list. LoadSlot gives the page its slot: it records the
 * slot, trims or extends each list's rows for it, and selects the slot's entry. A user's selection
 * becomes an edited slot through assign::Pick; it is kept in edited_ and announced by a posted
 * message, after which the main window reads it back through EditedSlot.
 */
#include "function_page_win.h"

#include "common/messages.h"
#include "option/controls/skin_scroll_wnd_win.h"
#include "option/skin/picture_win.h"

namespace tamber {

namespace {

constexpr wchar_t kScrollBarPicture[] = L"scroll_bar.bmp";

// The headings over the lists.
constexpr int kHeadingHeight = 17;
constexpr int kHeadingWidth = 6;
constexpr int kHeadingRight = 150;  // the longest heading ends before the next column
constexpr COLORREF kHeadingColour = 0x5B5B5B;

// Returns LB_ERR, which is -1, when no row is selected.
int SelectedRow(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }

int RowCount(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }

}  // namespace

CFunctionPage::CFunctionPage(OptionContext& context, const Kind& kind) : COptionPage(context), kind_(kind) {}

LRESULT CFunctionPage::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_COMMAND:
        // A nonzero lParam marks a notification from a child control. Only selection changes are
        // handled here; everything else goes to the base page.
        if (lParam && HIWORD(wParam) == LBN_SELCHANGE) {
            OnSelectionChange(reinterpret_cast<HWND>(lParam));
            return 0;
        }
        break;
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CFunctionPage::OnCreate(WPARAM wParam, LPARAM lParam) {
    // A -1 from the default handling aborts creation before any picture or list is made.
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The content pages share one outline and so one mask; these pages have
    // no buttons, so the background is their only picture.
    LoadPictures({L"page_mask.bmp", kind_.background, L"", L"", kind_.background});
    SizeToBackground();
    ApplyRegion(false);
    CreateLists();
    FillLists();
    return 0;
}

void CFunctionPage::CreateLists() {
    for (const assign::FunctionList& list : assign::Lists(kind_.page)) {
        auto box = std::make_unique<controls::CListBoxEx>();
        box->scale = Scale();
        // A box is kept even when Create fails, so lists_[i] always corresponds to Lists(page)[i].
        // Later loops skip boxes without a handle rather than shifting indices.
        if (box->Create(Handle(), {0, 0, 1, 1}, list.control)) box->listNumber = list.control;
        lists_.push_back(std::move(box));
    }
    PlaceLists();
}

void CFunctionPage::PlaceLists() {
    const auto lists = assign::Lists(kind_.page);
    // Existing scroll-bar frames are removed first, so a rescale reloads the skin and wraps each
    // list once instead of wrapping an already wrapped list.
    for (const auto& box : lists_)
        if (box->Handle()) controls::CSkinScrollWnd::Unwrap(box->Handle());
    skin::LoadPicture(PictureFile(kScrollBarPicture), scrollSkin_);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const HWND box = lists_[i]->Handle();
        if (!box) continue;
        // The border goes to the bars' frame, which takes the list's place.
        ::SetWindowLongPtrW(box, GWL_STYLE, ::GetWindowLongPtrW(box, GWL_STYLE) | WS_BORDER);
        // The rect is in unscaled page coordinates. SWP_FRAMECHANGED makes the added border take
        // effect.
        const skin::SkinRect r = Scaled(lists[i].rect);
        ::SetWindowPos(box, nullptr, r.left, r.top, r.Width(), r.Height(),
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        controls::CSkinScrollWnd::Wrap(box, scrollSkin_.Get());
    }
}

void CFunctionPage::OnRescaled() {
    // Each list is given the new scale before being placed again, so rows and frames use the same
    // factor.
    for (auto& list : lists_) list->SetScale(Scale());
    PlaceLists();
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

// Redraw is suspended while each list is emptied and refilled, then the list is repainted once.
void CFunctionPage::FillLists() {
    const auto lists = assign::Lists(kind_.page);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const HWND box = lists_[i]->Handle();
        if (!box) continue;
        ::SendMessageW(box, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(box, LB_RESETCONTENT, 0, 0);
        // Only the rows the slot is offered are added, so row indices match EntryAt positions.
        const int count = assign::EntryCount(lists[i], slot_);
        for (int position = 0; position < count; ++position)
            lists_[i]->AddRow(context_.Text(lists[i].items[position].text));
        ::SendMessageW(box, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(box, nullptr, FALSE);
    }
}

// A list that offers the slot fewer entries (the tilt functions are not
// offered to the tilt itself) loses or gets back its last rows; the rows
// before keep their places.
void CFunctionPage::MatchEntryCounts() {
    const auto lists = assign::Lists(kind_.page);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const HWND box = lists_[i]->Handle();
        if (!box) continue;
        const int wanted = assign::EntryCount(lists[i], slot_);
        // Rows are removed from the end and added from the first missing position, so the
        // remaining rows keep their index and text. Moving from slot 0 to slot 13 deletes click
        // rows 7 and 6.
        for (int rows = RowCount(box); rows > wanted; --rows) ::SendMessageW(box, LB_DELETESTRING, rows - 1, 0);
        for (int rows = RowCount(box); rows < wanted; ++rows)
            lists_[i]->AddRow(context_.Text(lists[i].items[rows].text));
    }
}

void CFunctionPage::ShowSlot() {
    const auto lists = assign::Lists(kind_.page);
    // The selection comes from copy_, the slot as loaded. Every list that does not hold it gets
    // -1, which clears its selection.
    const std::optional<assign::Selection> selection = assign::SelectionFor(kind_.page, copy_, slot_);
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const HWND box = lists_[i]->Handle();
        if (!box) continue;
        const bool chosen = selection && selection->list == lists[i].control;
        ::SendMessageW(box, LB_SETCURSEL, chosen ? static_cast<WPARAM>(selection->position) : static_cast<WPARAM>(-1),
                       0);
    }
}

void CFunctionPage::ReloadTexts() {
    std::vector<int> selected;
    // FillLists empties the lists, so each list's selected row (-1 for none or no handle) is saved
    // first and restored by index.
    for (const auto& list : lists_) selected.push_back(list->Handle() ? SelectedRow(list->Handle()) : -1);
    FillLists();
    for (std::size_t i = 0; i < lists_.size(); ++i)
        if (lists_[i]->Handle()) ::SendMessageW(lists_[i]->Handle(), LB_SETCURSEL, static_cast<WPARAM>(selected[i]), 0);
    ::InvalidateRect(Handle(), nullptr, FALSE);
    ::UpdateWindow(Handle());
}

void CFunctionPage::LoadSlot(int slot, const ButtonSlot& copy) {
    slot_ = slot;
    copy_ = copy;
    edited_ = copy;
    // Rows are matched before selecting, so the selected position exists in its list.
    MatchEntryCounts();
    ShowSlot();
}

bool CFunctionPage::EditedSlot(ButtonSlot& slot) const {
    // Returns false until a valid slot index has been loaded. Otherwise edited_ holds the loaded
    // slot or the last accepted pick.
    if (!IsSlotIndex(slot_)) return false;
    slot = edited_;
    return true;
}

void CFunctionPage::OnSelectionChange(HWND box) {
    const auto lists = assign::Lists(kind_.page);
    const assign::FunctionList* picked = nullptr;
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        // Only the clicked list keeps a selection; the others are cleared.
        if (lists_[i]->Handle() == box)
            picked = &lists[i];
        else if (lists_[i]->Handle())
            ::SendMessageW(lists_[i]->Handle(), LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    // A -1 row makes EntryAt return null, so the pick is dropped.
    if (picked) OnPicked(*picked, SelectedRow(box));
}

void CFunctionPage::OnPicked(const assign::FunctionList& list, int position) {
    // The pick is made against context_.working and slot_; nothing is stored when Pick returns
    // nothing.
    if (const auto edited = assign::Pick(context_.working, slot_, kind_.page, list.control, position))
        Store(*edited);
}

void CFunctionPage::Store(const ButtonSlot& edited) {
    // edited_ is set before the message is posted, so when the main window handles the message,
    // EditedSlot returns this pick.
    edited_ = edited;
    ::PostMessageW(context_.mainWindow, msg::kSlotRequest, static_cast<WPARAM>(kind_.requestKind), 0);
}

// Captions are drawn transparently over the background at scaled positions. Each is clipped to
// kHeadingRight units wide and ends in an ellipsis when longer.
void CFunctionPage::PaintOver(HDC dc) {
    const win::CFont font =
        skin::MakeSkinFont(skin::ScaleLength(kHeadingHeight, Scale()), skin::ScaleLength(kHeadingWidth, Scale()));
    const win::CSelectObject select(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kHeadingColour);
    for (const assign::FunctionList& list : assign::Lists(kind_.page)) {
        const std::wstring text = context_.Text(list.caption);
        const skin::SkinRect at = Scaled(skin::SkinRect{list.captionX, list.captionY, list.captionX + kHeadingRight,
                                                        list.captionY + kHeadingHeight + 2});
        RECT place{at.left, at.top, at.right, at.bottom};
        ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &place,
                    DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

}  // namespace tamber
