/*
 * Builds an owner-drawn popup menu. Append records each entry in items_ and passes the entry's
 * address as the menu item data, which is how Measure and Draw find it again when the owner
 * reflects WM_MEASUREITEM and WM_DRAWITEM here. Append also widens width_ to fit the longest text,
 * and Measure gives every row that width while adding the row heights into totalHeight_, which
 * Track clears before each showing. Draw fills each row in the skin's colours and draws its text,
 * an optional TM sign after it and, for submenus, the program's own arrow icon.
 */
#include "ex_menu_win.h"

#include <algorithm>

#include "option/skin/skinned_dialog_win.h"
#include "resources/control_icons.h"

namespace tamber::controls {

namespace {

constexpr int kLeftMargin = 16;
constexpr int kCharWidth = 6;
constexpr int kSeparatorHeight = 5;
constexpr int kTextIndent = 2;
constexpr int kArrowRoom = 19;

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
    ::SetBkColor(dc, colour);
    ::ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

CExMenu::CExMenu(HFONT font) : menu_(::CreatePopupMenu()), font_(font) {}

bool CExMenu::Append(UINT id, const std::wstring& text, CExMenu* submenu, bool highlight, bool trademark) {
    Item& item = items_.emplace_back();
    item.owner = this;
    item.text = text;
    item.sequence = static_cast<int>(items_.size());
    item.id = id == kSeparator ? 0 : id;  // a separator has no command of its own
    item.highlight = highlight;
    item.trademark = trademark;
    item.separator = id == kSeparator;
    item.submenu = submenu != nullptr;
    // The pointer travels as an LPCWSTR, but with MF_OWNERDRAW the system keeps it as item data
    // and hands it back in itemData.
    const auto data = reinterpret_cast<LPCWSTR>(static_cast<win::OwnerDrawnMenuItem*>(&item));
    BOOL added;
    // A submenu's handle is detached from its CExMenu and owned by this menu from then on; hidden
    // items are appended disabled and greyed.
    if (item.separator)
        added = ::AppendMenuW(menu_.Get(), MF_OWNERDRAW | MF_SEPARATOR, 0, data);
    else if (submenu)
        added = ::AppendMenuW(menu_.Get(), MF_OWNERDRAW | MF_POPUP,
                              reinterpret_cast<UINT_PTR>(submenu->menu_.Detach()), data);
    else
        added = ::AppendMenuW(menu_.Get(), MF_OWNERDRAW | (id == kHiddenItem ? MF_DISABLED | MF_GRAYED : 0), id, data);
    // A failed append drops the record just added, so items_ stays in step with the menu's items.
    if (!added) {
        items_.pop_back();
        return false;
    }
    // Width is estimated from the character count, not measured: a 10-character text gives 16 + 6
    // × 10 = 76 before S scales it.
    width_ = std::max(width_, S(kLeftMargin + kCharWidth * static_cast<int>(text.size())));
    return true;
}

UINT CExMenu::Track(HWND owner, int x, int y) {
    // Cleared before tracking, so totalHeight_ holds only what Measure adds from here on.
    totalHeight_ = 0;
    // TPM_RETURNCMD makes the call return the chosen identifier instead of posting WM_COMMAND, and
    // TPM_NONOTIFY keeps notifications from the owner; 0 means nothing was chosen.
    return static_cast<UINT>(
        ::TrackPopupMenu(menu_.Get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr));
}

std::wstring CExMenu::TextOf(UINT id) const {
    for (const Item& item : items_)
        if (!item.separator && item.id == id) return item.text;
    return {};
}

bool CExMenu::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message == WM_MEASUREITEM)
        Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    else if (message == WM_DRAWITEM)
        Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    else
        return false;
    // TRUE answers both messages as handled.
    result = TRUE;
    return true;
}

void CExMenu::Measure(MEASUREITEMSTRUCT& measure) {
    // The cast goes back through the OwnerDrawnMenuItem base, the same way Append stored the
    // pointer, so the address matches.
    const auto* item = static_cast<const Item*>(reinterpret_cast<win::OwnerDrawnMenuItem*>(measure.itemData));
    // Rows are 5 units high for a separator, 0 for a hidden item that opens no submenu, and
    // kItemHeight + 2 = 20 otherwise, each scaled by S.
    if (item->separator)
        measure.itemHeight = static_cast<UINT>(S(kSeparatorHeight));
    else if (item->id == kHiddenItem && !item->submenu)
        measure.itemHeight = 0;
    else
        measure.itemHeight = static_cast<UINT>(S(kItemHeight + 2));
    measure.itemWidth = static_cast<UINT>(width_);
    totalHeight_ += static_cast<int>(measure.itemHeight);
}

void CExMenu::Draw(const DRAWITEMSTRUCT& draw) {
    const auto* item = static_cast<const Item*>(reinterpret_cast<win::OwnerDrawnMenuItem*>(draw.itemData));
    const HDC dc = draw.hDC;
    const RECT& r = draw.rcItem;
    if (item->separator) {
        Fill(dc, r, background);
        const int middle = (r.top + r.bottom) / 2;
        // The separator is a one-pixel line across the middle of its row.
        Fill(dc, RECT{r.left, middle, r.right, middle + 1}, separatorColour);
    } else {
        const bool selected = (draw.itemState & ODS_SELECTED) != 0;
        Fill(dc, r, selected ? selectedBackground : background);
        // A highlighted item keeps its colour even when selected; for others selection switches
        // the text colour.
        const COLORREF colour = item->highlight ? highlightColour : selected ? selectedTextColour : textColour;
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, colour);
        RECT text = r;
        text.left += S(kTextIndent);
        {
            const win::CSelectObject select(dc, font_);
            ::DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &text,
                        DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            if (item->trademark) {
                // DT_CALCRECT measures without drawing, so measure.right is where the text ends
                // and the TM sign starts.
                RECT measure = text;
                ::DrawTextW(dc, item->text.c_str(), static_cast<int>(item->text.size()), &measure,
                            DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
                RECT mark = text;
                mark.left = measure.right;
                skin::SkinText look;
                look.height = S(kItemHeight);
                look.width = S(7);
                look.colour = colour;
                skin::DrawSkinText(dc, L"TM", mark, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, look);
            }
        }
        // The arrow is loaded once for all menus with LR_SHARED, so the system owns the icon and
        // this code never destroys it; a failed load draws no arrow.
        if (item->submenu) {
            // The program's arrow icon, at its full size; the item clips it.
            static const HICON arrow = static_cast<HICON>(::LoadImageW(
                ::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SUBMENU_ARROW), IMAGE_ICON, 32, 32, LR_SHARED));
            if (arrow) {
                // SaveDC and RestoreDC undo the clip and colour changes, so the exclusion below
                // starts from the DC's earlier state.
                const int saved = ::SaveDC(dc);
                ::IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
                // The icon's mask is blitted through the DC's colours.
                ::SetTextColor(dc, RGB(0, 0, 0));
                ::SetBkColor(dc, RGB(255, 255, 255));
                ::DrawIconEx(dc, r.right - S(kArrowRoom), r.top - S(5), arrow, S(32), S(32), 0, nullptr, DI_NORMAL);
                ::RestoreDC(dc, saved);
            }
        }
    }
    // The system would draw its own submenu arrow over ours.
    ::ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
}

}  // namespace tamber::controls
