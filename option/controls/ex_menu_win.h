// CExMenu: a popup menu whose items the program draws in the skin's dark
// colours, with separators, items that open submenus, highlighted items and
// a trademark sign after a name. Every item's data leads back to this
// object, so the owner window's WM_MEASUREITEM and WM_DRAWITEM reach it
// through the window layer's reflection.
#pragma once

#include <windows.h>

#include <deque>
#include <string>

#include "option/skin/skin_scale.h"
#include "winlib/handles.h"
#include "winlib/reflect.h"

namespace tamber::controls {

class CExMenu : public win::IReflectTarget {
public:
    // Appending this identifier appends a separator.
    static constexpr UINT kSeparator = 2048;
    // Items with this identifier take no room; they are disabled, so the
    // keyboard cannot reach them either.
    static constexpr UINT kHiddenItem = 1;
    static constexpr int kItemHeight = 18;  // at 100 %
    // The display scale in percent, set before items are added: rows,
    // widths and the arrow grow with it (the font is the owner's).
    int scale = 100;

    // `font` stays the caller's and must outlive the menu.
    explicit CExMenu(HFONT font);
    CExMenu(const CExMenu&) = delete;
    CExMenu& operator=(const CExMenu&) = delete;

    // `submenu`, when given, opens from this item; this menu takes its
    // handle over (the submenu object must still live while it is shown).
    bool Append(UINT id, const std::wstring& text, CExMenu* submenu = nullptr, bool highlight = false,
                bool trademark = false);

    HMENU Handle() const { return menu_.Get(); }
    int Width() const { return width_; }
    int TotalHeight() const { return totalHeight_; }

    // Shows the menu at a screen point for `owner` (which must reflect to
    // its controls) and returns the chosen command, 0 for none.
    UINT Track(HWND owner, int x, int y);

    // The text of the first item with `id`; empty when there is none.
    std::wstring TextOf(UINT id) const;

    COLORREF background = 0x1F1F1F;
    COLORREF selectedBackground = 0x0808FF;
    COLORREF separatorColour = 0x0808FF;
    COLORREF textColour = 0xDCDCDC;
    COLORREF selectedTextColour = 0xFFFFFF;
    COLORREF highlightColour = 0x1855EB;

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

private:
    int S(int value) const { return skin::ScaleLength(value, scale); }
    struct Item : win::OwnerDrawnMenuItem {
        std::wstring text;
        int sequence = 0;
        UINT id = 0;
        bool highlight = false;
        bool trademark = false;
        bool separator = false;
        bool submenu = false;
    };

    void Measure(MEASUREITEMSTRUCT& measure);
    void Draw(const DRAWITEMSTRUCT& draw);

    win::CMenu menu_;
    HFONT font_;
    std::deque<Item> items_;  // stable addresses: the menu keeps pointers to them
    int width_ = 0;
    int totalHeight_ = 0;
};

}  // namespace tamber::controls
