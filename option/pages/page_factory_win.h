// The pages that exist, by slot of the page table.
#pragma once

#include <memory>

#include "option/shell/option_page_win.h"

namespace tamber {

// nullptr for a slot whose page the program does not have.
std::unique_ptr<COptionPage> MakePage(PageSlot slot, OptionContext& context);

}  // namespace tamber
