// CDlgKeyFunc: the special function page. Four lists: Windows functions
// (among them starting a program and no function at all), the editing
// shortcuts, the browser functions and the media player; a pick is stored
// with request kind 4. A key command read back from the mouse that equals
// a shortcut shows as that shortcut.
#pragma once

#include "function_page_win.h"

namespace tamber {

class CDlgKeyFunc : public CFunctionPage {
public:
    explicit CDlgKeyFunc(OptionContext& context);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPicked(const assign::FunctionList& list, int position) override;

private:
    void AskForProgram(int control, int position);
};

}  // namespace tamber
