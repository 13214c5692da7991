/*
 * Maps each page slot to a new page of its class, bound to the shared option context, and hands
 * ownership to the caller. The two tab slots get different classes, one for the tabs with buttons
 * and one for those without.
 */
#include "page_factory_win.h"

#include "option/assign/key_command_page_win.h"
#include "option/assign/key_func_page_win.h"
#include "option/assign/layout_page_win.h"
#include "option/assign/mouse_func_page_win.h"
#include "option/assign/tab_page_win.h"
#include "option/macros/macro_manager_win.h"
#include "sens_page_win.h"
#include "setting_page_win.h"
#include "start_page_win.h"
#include "system_page_win.h"

namespace tamber {

std::unique_ptr<COptionPage> MakePage(PageSlot slot, OptionContext& context) {
    switch (slot) {
    case PageSlot::Start: return std::make_unique<CDlgStart>(context);
    case PageSlot::KeyCommand: return std::make_unique<CDlgKeyCommand>(context);
    case PageSlot::MouseFunction: return std::make_unique<CDlgMouseFunc>(context);
    case PageSlot::SpecialFunction: return std::make_unique<CDlgKeyFunc>(context);
    case PageSlot::Layout: return std::make_unique<CDlgLayout>(context);
    case PageSlot::MacroManager: return std::make_unique<CMacroManager>(context);
    case PageSlot::NoButtonTabs: return std::make_unique<CDlgSetPage>(context);
    case PageSlot::ButtonTabs: return std::make_unique<CDlgSetButtonPage>(context);
    case PageSlot::Sensitivity: return std::make_unique<CSensExDlg>(context);
    case PageSlot::System: return std::make_unique<CSystemExDlg>(context);
    case PageSlot::Settings: return std::make_unique<CDlgSetting>(context);
    // Any slot with no case of its own gives nullptr, and the caller has to check for it before
    // using the page.
    default: return nullptr;
    }
}

}  // namespace tamber
