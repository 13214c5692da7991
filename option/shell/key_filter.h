// The keys Option's skinned windows keep away from the dialog manager, so
// that Enter and Escape never end a window and Space never presses a button
// that happens to have the focus.
#pragma once

#include <cstdint>

namespace tamber {

inline constexpr unsigned kKeyEnter = 13;
inline constexpr unsigned kKeyEscape = 27;
inline constexpr unsigned kKeySpace = 32;

// WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP.
constexpr bool IsKeyMessage(unsigned message) {
    return message == 0x0100 || message == 0x0101 || message == 0x0104 || message == 0x0105;
}

// WM_KEYDOWN, WM_SYSKEYDOWN.
constexpr bool IsKeyDownMessage(unsigned message) { return message == 0x0100 || message == 0x0104; }

constexpr bool IsSwallowedKey(unsigned message, std::uintptr_t key) {
    return IsKeyMessage(message) && (key == kKeyEnter || key == kKeyEscape || key == kKeySpace);
}

}  // namespace tamber
