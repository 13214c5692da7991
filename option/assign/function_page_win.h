// CFunctionPage: a page of lists of functions for the chosen button, under
// headings the page paints. Picking an entry gives the button that function
// at once: the page works out the edited slot (function_lists) and asks the
// main window to store it (message 11026 with the page's request kind),
// which holds it to the rules every request meets.
//
// The mouse function page and the special function page are this page
// with their own lists, picture and request kind.
#pragma once

#include <memory>
#include <vector>

#include "option/assign/function_lists.h"
#include "option/controls/list_box_ex_win.h"
#include "option/shell/option_page_win.h"

namespace tamber {

class CFunctionPage : public COptionPage {
public:
    struct Kind {
        assign::FunctionPage page;
        const wchar_t* background;  // the page's picture in the skin folder
        int requestKind;            // wParam of its store request
    };

    CFunctionPage(OptionContext& context, const Kind& kind);

    void LoadSlot(int slot, const ButtonSlot& copy) override;
    bool EditedSlot(ButtonSlot& slot) const override;
    // The lists' texts again, each list keeping its selected row; the page
    // is repainted at once.
    void ReloadTexts() override;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
    void OnRescaled() override;

    // An entry was picked; the page stores what it makes of the slot. The
    // special function page asks for a program first.
    virtual void OnPicked(const assign::FunctionList& list, int position);

    // Empties the lists and adds their entries for the slot, texts from the
    // language library; the selection is the caller's.
    void FillLists();
    // The entry of the slot's function selected, every other cleared.
    void ShowSlot();
    // Keeps `edited` as the page's copy and asks the main window to store it.
    void Store(const ButtonSlot& edited);

    const Kind kind_;
    int slot_ = kNoSlot;
    ButtonSlot copy_{};    // the slot as the main window last gave it
    ButtonSlot edited_{};  // the slot as this page last made it

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void CreateLists();
    // Each list at its place at this window's scale, in skinned bars of
    // this scale's picture.
    void PlaceLists();
    void MatchEntryCounts();
    void OnSelectionChange(HWND list);

    win::CBitmap scrollSkin_;  // shared by the lists' bars: declared first, it outlives them
    std::vector<std::unique_ptr<controls::CListBoxEx>> lists_;  // in the order of assign::Lists
};

}  // namespace tamber
