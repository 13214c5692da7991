// CDlgMouseFunc: the mouse function page. Five lists of what the mouse does
// by itself (clicks, scrolling, profiles, CPI, lighting) for the chosen
// button; a pick is stored with request kind 3.
#pragma once

#include "function_page_win.h"

namespace tamber {

class CDlgMouseFunc : public CFunctionPage {
public:
    explicit CDlgMouseFunc(OptionContext& context);
};

}  // namespace tamber
