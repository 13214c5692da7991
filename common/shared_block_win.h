// The named objects through which Monitor publishes its settings block.
// Monitor creates them; Option opens them. Every copy is a whole block taken
// while holding the guard mutex.
#pragma once

#include <windows.h>

#include "settings_block.h"

namespace tamber {

inline constexpr wchar_t kGuardMutexName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_Mutex_Object";
inline constexpr wchar_t kSharedBlockName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_Share_Data";

// Wait for the guard mutex without time-out, copy, release. A wait that does
// not end with the mutex owned skips the copy and returns false.
bool CopyToShared(HANDLE guard, void* sharedView, const SettingsBlock& block);
bool CopyFromShared(HANDLE guard, const void* sharedView, SettingsBlock& block);

}  // namespace tamber
