// Stands in for the browser: registered as the handler of https addresses
// in the test prefix, it writes the address it was given to "opened.txt"
// beside itself and ends.
#include <windows.h>

#include <shellapi.h>

#include <string>

#include "common/program_folder_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    const std::wstring address = argc > 1 ? argv[1] : L"";
    ::LocalFree(argv);
    const std::wstring mark = tamber::ProgramFolder() + L"opened.txt";
    const HANDLE file = ::CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    ::WriteFile(file, address.data(), static_cast<DWORD>(address.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(file);
    return 0;
}
