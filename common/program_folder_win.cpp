/*
 * Finds the folder of the running program: ProgramFolder asks the system for its file name and
 * FolderOf cuts that name after the last separator.
 */
#include "program_folder_win.h"

#include <windows.h>

namespace tamber {

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
}

std::wstring ProgramFolder() {
    // Long paths exceed MAX_PATH; grow until the whole name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // The system returns the full buffer size when the name was cut short, so only a smaller
        // count means the whole name fits.
        if (n < path.size()) {
            path.resize(n);
            return FolderOf(path);
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

}  // namespace tamber
