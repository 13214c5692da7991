// Vistel.exe: the on-screen display that Monitor starts beside itself and
// feeds with window messages.
#include <windows.h>

#include "applets/vistel/osd_wnd_win.h"
#include "common/profile_store_win.h"
#include "common/program_folder_win.h"
#include "winlib/handles.h"

namespace {

// One display per session: a second would answer to the same title and
// show every request twice.
constexpr wchar_t kOsdInstanceMutexName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_OSD_Mutex";

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    tamber::win::CHandle instance(::CreateMutexW(nullptr, FALSE, kOsdInstanceMutexName));
    if (!instance || ::GetLastError() == ERROR_ALREADY_EXISTS) return 0;

    // The window is shown only when there is something to show, whatever
    // show state the program was started with.
    tamber::vistel::COsdWnd window(tamber::ProgramFolder() + tamber::kIndexFileName);
    if (!window.CreateHidden()) return 1;

    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&m);
        ::DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}
