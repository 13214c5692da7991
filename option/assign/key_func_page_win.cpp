#include "key_func_page_win.h"

#include "common/text_field.h"
#include "option/shell/option_strings.h"
#include "prog_sel_dlg_win.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

// Posted to the page itself: the program dialog runs once the list has
// finished with the click that picked its entry, not inside it.
constexpr UINT kAskForProgram = WM_APP + 0x41;  // wParam list, lParam position

}  // namespace

CDlgKeyFunc::CDlgKeyFunc(OptionContext& context)
    : CFunctionPage(context, {assign::FunctionPage::Special, L"FUNCTIONS_normal.JPG",
                              slot_request::kSpecialFunction}) {}

LRESULT CDlgKeyFunc::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kAskForProgram) {
        AskForProgram(static_cast<int>(wParam), static_cast<int>(lParam));
        return 0;
    }
    return CFunctionPage::OnMessage(message, wParam, lParam);
}

void CDlgKeyFunc::OnPicked(const assign::FunctionList& list, int position) {
    const catalogue::ListItem* entry = assign::EntryAt(list, slot_, position);
    if (entry && assign::AsksForProgram(*entry) && IsSlotIndex(slot_)) {
        ::PostMessageW(Handle(), kAskForProgram, static_cast<WPARAM>(list.control), position);
        return;
    }
    CFunctionPage::OnPicked(list, position);
}

// The dialog is owned by the main window, which it disables, so the user
// cannot step to another profile while it is open; Monitor still can (a
// profile chosen on the mouse), and the answer is then for a button that is
// no longer shown: it is dropped. A quit ends the dialog as Cancel does.
void CDlgKeyFunc::AskForProgram(int control, int position) {
    const int slot = slot_;
    const int profile = EffectiveProfile(context_.working);
    if (!IsSlotIndex(slot)) return;
    CDlgProgSel dialog(context_.language);
    dialog.SetPath(win::ToWide(assign::ProgramPreset(context_.working.Profiles[profile].MacroKeyInfo[slot])));
    const bool accepted = dialog.Run(context_.mainWindow) == IDOK;
    if (!accepted || slot_ != slot || EffectiveProfile(context_.working) != profile) return ShowSlot();

    const std::u16string path = win::ToU16(dialog.Path());
    // Cut to the field, the path would name another file.
    if (path.size() > assign::kMaxProgramPathChars) {
        ::MessageBoxW(context_.mainWindow, context_.Text(text::kButtonPathTooLong).c_str(),
                      context_.Text(text::kSelectProgramTitle).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return ShowSlot();
    }
    const auto edited = assign::Pick(context_.working, slot, assign::FunctionPage::Special, control, position, path);
    if (!edited) return ShowSlot();  // an empty path names no program
    Store(*edited);
}

}  // namespace tamber
