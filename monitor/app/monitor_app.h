// Monitor's application object: one instance per user session, the hidden
// main window, the message loop.
#pragma once

#include <windows.h>

#include <memory>

#include "monitor/app/monitor_wnd.h"
#include "winlib/handles.h"

namespace tamber {

class CMonitorApp {
public:
    // `commandLine` without the program name; "1..." asks for the
    // configuration program at start.
    int Run(const wchar_t* commandLine);

private:
    bool InitInstance(const wchar_t* commandLine);
    void ExitInstance();

    win::CHandle instance_mutex_;
    std::unique_ptr<CMonitorWnd> window_;
    bool com_initialized_ = false;
};

}  // namespace tamber
