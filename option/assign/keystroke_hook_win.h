// The keystroke hook: while a page captures or records keys, every key
// event of the desktop is posted to that page and kept from every other
// program, so that pressing Alt+F4 to give it to a button does not close
// the window in front. One hook serves the whole process, and one receiver
// at a time.
#pragma once

#include <windows.h>

namespace tamber {

// Posted to the receiver for every key event: wParam the virtual-key code,
// lParam the event's flags masked with kKeystrokeFlags.
inline constexpr UINT kKeystrokeMessage = WM_USER + 10;  // 1034
inline constexpr LPARAM kKeystrokeExtended = 0x01;
inline constexpr LPARAM kKeystrokeReleased = 0x80;
inline constexpr LPARAM kKeystrokeFlags = kKeystrokeExtended | kKeystrokeReleased;

class CKeystrokeHook {
public:
    // Removes a hook still installed, then installs one for `receiver`.
    // False when the system refused: no key will arrive.
    static bool Install(HWND receiver);
    // Harmless when none is installed.
    static void Remove();
    static bool IsInstalledFor(HWND receiver);
};

}  // namespace tamber
