/*
 * Runs Monitor as a single instance guarded by a named mutex. A second start only forwards an
 * open-configuration request to the running window and quits. The first start initialises COM,
 * creates the hidden window and pumps messages until WM_QUIT. ExitInstance releases whatever
 * InitInstance got, on the refused path as well as after the loop ends.
 */
#include "monitor_app.h"

#include <objbase.h>

#include "common/messages.h"
#include "winlib/debug_out.h"

namespace tamber {

int CMonitorApp::Run(const wchar_t* commandLine) {
    if (!InitInstance(commandLine)) {
        ExitInstance();
        return 0;
    }
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    ExitInstance();
    // The quit message's wParam becomes the exit code; OnFinalMessage posts it as 0.
    return static_cast<int>(m.wParam);
}

bool CMonitorApp::InitInstance(const wchar_t* commandLine) {
    if (!commandLine) commandLine = L"";
    win::DebugOutF(L"CMonitorApp: %ls\n", commandLine);
    // Only the first character counts: any command line starting with '1' asks for the
    // configuration program.
    const bool openConfiguration = commandLine[0] == L'1';

    instance_mutex_.Attach(::CreateMutexW(nullptr, FALSE, kMonitorInstanceMutexName));
    // ERROR_ALREADY_EXISTS means another Monitor holds the mutex. The handle returned is still
    // open, so it is closed before giving up.
    if (!instance_mutex_ || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        instance_mutex_.Close();
        if (openConfiguration)
            if (const HWND running = ::FindWindowW(nullptr, kMonitorWindowTitle))
                ::PostMessageW(running, WM_COMMAND, cmd::kOpenConfiguration, 0);
        return false;
    }

    com_initialized_ = SUCCEEDED(::CoInitialize(nullptr));
    window_ = std::make_unique<CMonitorWnd>(openConfiguration);
    // A refused start-up has already shut down in order; there is nothing to run.
    return window_->CreateHidden();
}

void CMonitorApp::ExitInstance() {
    if (com_initialized_) ::CoUninitialize();
    com_initialized_ = false;
    window_.reset();
    instance_mutex_.Close();
}

}  // namespace tamber
