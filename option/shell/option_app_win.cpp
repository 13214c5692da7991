#include "option_app_win.h"

#include "common/messages.h"
#include "option_dlg_win.h"

namespace tamber {

// Nothing outside reads the exit code.
int COptionApp::Run() {
    if (StartUp()) {
        COptionDlg dialog;
        dialog.Run();
    }
    Exit();
    return 0;
}

// A second copy ends silently: it shows nothing and leaves the first one
// where it is.
bool COptionApp::StartUp() {
    if (!menuHook_.IsInstalled()) menuHook_.Install();
    instance_.Attach(::CreateMutexW(nullptr, FALSE, kOptionInstanceMutexName));
    if (::GetLastError() == ERROR_ALREADY_EXISTS) {
        instance_.Close();
        return false;
    }
    return true;
}

void COptionApp::Exit() {
    menuHook_.Uninstall();
    instance_.Close();
}

}  // namespace tamber
