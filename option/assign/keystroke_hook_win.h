// The keystroke hook: while a page captures or records keys, every key
// event of the desktop is posted to that page and kept from every other
// program, so that pressing Alt+F4 to give it to a button does not close
// the window in front. One hook serves the whole process, and one receiver
// at a time.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>

namespace tamber {

// Posted to the receiver for every key event: wParam the virtual-key code,
// lParam the event's flags masked with kKeystrokeFlags and, above them, the
// time the system gave the event (KeystrokeTime): a recorder measures the
// pauses between the keys themselves, not between the moments their
// messages were handled.
inline constexpr UINT kKeystrokeMessage = WM_USER + 10;  // 1034
inline constexpr LPARAM kKeystrokeExtended = 0x01;
inline constexpr LPARAM kKeystrokeReleased = 0x80;
inline constexpr LPARAM kKeystrokeFlags = kKeystrokeExtended | kKeystrokeReleased;

// The time rides in the upper half of a 64-bit lParam.
static_assert(sizeof(LPARAM) == 8, "the keystroke message carries the event time above the flags");
inline DWORD KeystrokeTime(LPARAM lParam) { return static_cast<DWORD>(static_cast<ULONG_PTR>(lParam) >> 32); }
inline LPARAM KeystrokeParam(DWORD flags, DWORD time) {
    return static_cast<LPARAM>(flags & kKeystrokeFlags) | static_cast<LPARAM>(static_cast<ULONG_PTR>(time) << 32);
}

// Asked inside the hook, with the virtual-key code and the lParam of the
// message to come, whether the event is kept from other programs. A receiver
// that takes a fixed number of keys must answer then: by the time its
// message is handled, the next keys have been decided on already.
using KeystrokeFilter = std::function<bool(std::uint32_t virtualKey, LPARAM param)>;

class CKeystrokeHook {
public:
    // Removes a hook still installed, then installs one for `receiver`; with
    // no filter, every event is kept. False when the system refused: no key
    // will arrive.
    static bool Install(HWND receiver, KeystrokeFilter keep = {});
    // Harmless when none is installed.
    static void Remove();
    static bool IsInstalledFor(HWND receiver);
};

}  // namespace tamber
