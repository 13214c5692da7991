// A page of the main window: a skinned child dialog that edits the current
// profile of the working copy. The main window talks to every page through
// these operations; a page overrides the ones it has.
#pragma once

#include "common/settings_block.h"
#include "key_filter.h"
#include "option/skin/skinned_dialog_win.h"
#include "option_context.h"
#include "page_table.h"

namespace tamber {

class COptionPage : public skin::CSkinnedDialog {
public:
    explicit COptionPage(OptionContext& context) : context_(context) {}

    // Re-read the current profile and redraw.
    virtual void Refresh() {}
    // The selected slot of the current profile: its index and a copy of it.
    virtual void LoadSlot(int /*slot*/, const ButtonSlot& /*copy*/) {}
    // What the key command page holds, for a key command request; false
    // from a page that holds none.
    virtual bool EditedKeyCommand(KeyCommandEntry& /*entry*/) const { return false; }
    // The mouse function or special function page's edited copy of the slot.
    virtual bool EditedSlot(ButtonSlot& /*slot*/) const { return false; }
    // Texts again from the language library, after a language change.
    virtual void ReloadTexts() {}
    // Tab pages: tab n checked (a page number; 8 checks none).
    virtual void SelectTab(int /*pageNumber*/) {}
    // Keystroke capture and macro recording end when another page is shown.
    // True when a key was captured since capture began: the caller may
    // store it (Apply does; leaving the page does not).
    virtual bool StopCapture() { return false; }
    // The macro whose recording was stored, which the caller gives the
    // chosen button at once (a posted request could come after the window
    // has gone); -1 when nothing was recording.
    virtual int StopRecording() { return -1; }
    // A value the page put into effect in Windows before Apply (the system
    // page's double-click time): Monitor has it now and keeps it, or the
    // edit was dropped and the page puts back what was in effect before.
    virtual void LiveEditsTakenOver() {}
    virtual void DropLiveEdits() {}

    // What the page table says of this page; set before the page is created.
    void SetPlace(const PagePlace& place) { place_ = &place; }

protected:
    // The background drag and the dialog keys, as the page table says; a
    // page's own handlers come first and end here.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN && place_ && place_->dragsMainWindow) {
            DragFromBackground(::GetParent(Handle()), lParam);
            return 0;
        }
        return skin::CSkinnedDialog::OnMessage(message, wParam, lParam);
    }
    bool PreTranslateMessage(MSG& msg) override {
        if (place_ && place_->keepsDialogKeys && IsSwallowedKey(msg.message, msg.wParam)) return true;
        return skin::CSkinnedDialog::PreTranslateMessage(msg);
    }

    OptionContext& context_;
    const PagePlace* place_ = nullptr;
};

}  // namespace tamber
