// Stands in for Option.exe: leaves a mark beside itself that it was started.
#include <windows.h>

#include <string>

#include "common/program_folder_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::wstring mark = tamber::ProgramFolder() + L"option-started";
    const HANDLE file = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) ::CloseHandle(file);
    return 0;
}
