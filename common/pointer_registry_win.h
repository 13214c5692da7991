// Moving a profile's pointer settings between the profile, the user's
// registry and the running system.
#pragma once

#include <windows.h>

#include "settings_block.h"

namespace tamber {

inline constexpr wchar_t kMouseKeyPath[] = L"Control Panel\\Mouse";
inline constexpr wchar_t kDesktopKeyPath[] = L"Control Panel\\Desktop";

// Both keys are opened or created under `root` (the user's hive, or a
// scratch key in the tests). 1, or -1 when a key could not be had; values
// that could be written are written either way.
int WritePointerRegistry(const ProfileRecord& profile, HKEY root = HKEY_CURRENT_USER);

// 1; 0 when the mouse key cannot be opened (nothing read); -1 when the
// desktop key cannot be opened (the mouse values are read). A value that is
// missing, too long or not text leaves its field as it was.
int ReadPointerRegistry(ProfileRecord& profile, HKEY root = HKEY_CURRENT_USER);

// Put the profile's settings into force: double-click time, button swap,
// acceleration, pointer speed, wheel lines, each with change notification.
// `mouseKey` is the open "Control Panel\Mouse" key, `notifyWnd` the window
// that is told of each change (Monitor's own). When acceleration is off in
// the profile but not in the registry, the registry and the profile's
// Acceleration are set to off.
void ApplyPointerSettings(ProfileRecord& profile, HKEY mouseKey, HWND notifyWnd);

}  // namespace tamber
