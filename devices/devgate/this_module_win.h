// devgate.dll's own module handle, found from an address inside it: the
// library's folder holds its settings, and its window class is registered
// under it.
#pragma once

#include <windows.h>

namespace tamber::devgate {

inline HMODULE ThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// One more load reference to the library, for win::CModule to release.
inline HMODULE ReferenceThisModule() {
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

}  // namespace tamber::devgate
