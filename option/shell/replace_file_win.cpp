#include "replace_file_win.h"

#include <windows.h>

#include "winlib/handles.h"

namespace tamber {

bool WriteReplacing(const std::wstring& path, const std::function<bool(const std::wstring& temporary)>& write) {
    // Beside the target, so the replace is a rename on one volume and the
    // old file stays whole until the new one is complete. Emptied first: a
    // leftover of an earlier failure would mix its keys into the new file.
    const std::wstring temporary = path + L".tmp";
    {
        const win::CFile empty(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!empty) return false;
    }
    if (write(temporary) &&
        ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileW(temporary.c_str());
    return false;
}

}  // namespace tamber
