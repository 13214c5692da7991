// Where the main window keeps its pages: one row per page slot, in creation
// order. A page that exists is one line in the page factory; the slots of
// pages still to come stay empty and cost nothing.
#pragma once

#include <array>
#include <cstddef>

#include "option/resources/option_resources.h"

namespace tamber {

enum class PageSlot : std::size_t {
    NoButtonTabs,
    ButtonTabs,
    Layout,
    Start,
    System,
    Sensitivity,
    SpecialFunction,
    MouseFunction,
    KeyCommand,
    MacroManager,
    Settings,
};
inline constexpr std::size_t kPageSlots = 11;

struct PagePlace {
    PageSlot slot;
    int templateId;
    int x, y, width, height;  // client coordinates of the main window
    bool shownAtStart;
    bool dragsMainWindow;  // a press on its background drags the main window
    // Enter, Escape and Space stay with the page: the dialog manager would
    // end the main window on the first two and press a focused button on
    // the last.
    bool keepsDialogKeys = true;
};

// The left column of tabs, the mouse picture and the content area.
inline constexpr std::array<PagePlace, kPageSlots> kPageTable{{
    {PageSlot::NoButtonTabs, IDD_NO_BUTTON_TAB_PAGE, 21, 379, 179, 257, true, true},
    {PageSlot::ButtonTabs, IDD_BUTTON_TAB_PAGE, 21, 379, 179, 257, false, true},
    {PageSlot::Layout, IDD_LAYOUT_PAGE, 165, 63, 401, 299, true, true},
    {PageSlot::Start, IDD_START_PAGE, 209, 372, 551, 301, true, true},
    {PageSlot::System, IDD_SYSTEM_PAGE, 209, 372, 551, 301, false, false},
    {PageSlot::Sensitivity, IDD_SENSITIVITY_PAGE, 209, 372, 551, 301, false, false},
    {PageSlot::SpecialFunction, IDD_SPECIAL_FUNCTION_PAGE, 209, 372, 551, 301, false, true},
    {PageSlot::MouseFunction, IDD_MOUSE_FUNCTION_PAGE, 209, 372, 551, 301, false, true},
    {PageSlot::KeyCommand, IDD_KEY_COMMAND_PAGE, 209, 372, 551, 301, false, true},
    {PageSlot::MacroManager, IDD_MACRO_MANAGER, 209, 372, 551, 301, false, false},
    {PageSlot::Settings, IDD_SETTINGS_PAGE, 209, 372, 551, 301, false, true},
}};

constexpr const PagePlace& PlaceOf(PageSlot slot) { return kPageTable[static_cast<std::size_t>(slot)]; }

// The table is indexed by slot.
constexpr bool PageTableInSlotOrder() {
    for (std::size_t i = 0; i < kPageSlots; ++i)
        if (static_cast<std::size_t>(kPageTable[i].slot) != i) return false;
    return true;
}
static_assert(PageTableInSlotOrder());

}  // namespace tamber
