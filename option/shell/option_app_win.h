// COptionApp: one copy of Option per user, a skinned frame for every popup
// menu of the thread, and the main window run modally until it closes.
#pragma once

#include "menu_frame_hook_win.h"
#include "winlib/handles.h"

namespace tamber {

class COptionApp {
public:
    // Start-up, the main window, exit. Returns the process's exit code.
    int Run();

private:
    bool StartUp();
    void Exit();

    CMenuFrameHook menuHook_;
    win::CHandle instance_;
};

}  // namespace tamber
