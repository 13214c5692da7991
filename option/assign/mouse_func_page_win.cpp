/*
 * Gives the shared function page the mouse lists, its picture and the mouse request kind.
 */
#include "mouse_func_page_win.h"

namespace tamber {

CDlgMouseFunc::CDlgMouseFunc(OptionContext& context)
    : CFunctionPage(context, {assign::FunctionPage::Mouse, L"mouse_functions_normal.JPG",
                              slot_request::kMouseFunction}) {}

}  // namespace tamber
