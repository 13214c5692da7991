// The shortcut functions: codes the settings block keeps for fixed key
// combinations. The mouse knows them only as the key commands they stand
// for, so the report protocol turns one into the other both ways, and the
// special function page shows a key command equal to one as that shortcut.
// One table serves both programs.
#pragma once

#include <cstdint>

namespace tamber::shortcut {

// Bits of a key command's modifier byte: those of a HID keyboard report.
namespace modifier {
inline constexpr std::uint8_t kCtrl = 1;
inline constexpr std::uint8_t kShift = 2;
inline constexpr std::uint8_t kAlt = 4;
inline constexpr std::uint8_t kWindows = 8;
}  // namespace modifier

// Keys are HID keyboard usages.
struct Shortcut {
    std::uint8_t code;
    std::uint8_t modifier;
    std::uint8_t key;
};

inline constexpr Shortcut kShortcuts[] = {
    {48, modifier::kCtrl, 0x1B},     // Ctrl+X
    {49, modifier::kCtrl, 0x06},     // Ctrl+C
    {50, modifier::kCtrl, 0x19},     // Ctrl+V
    {51, modifier::kCtrl, 0x04},     // Ctrl+A
    {52, modifier::kCtrl, 0x09},     // Ctrl+F
    {53, modifier::kCtrl, 0x11},     // Ctrl+N
    {54, modifier::kCtrl, 0x13},     // Ctrl+P
    {55, modifier::kCtrl, 0x16},     // Ctrl+S
    {56, modifier::kCtrl, 0x1D},     // Ctrl+Z
    {57, modifier::kAlt, 0x2B},      // Alt+Tab
    {64, modifier::kAlt, 0x3D},      // Alt+F4
    {65, modifier::kWindows, 0x0F},  // Windows+L
    {66, modifier::kWindows, 0x15},  // Windows+R
    {67, modifier::kWindows, 0x07},  // Windows+D
};

constexpr const Shortcut* ForCode(std::uint8_t code) {
    for (const Shortcut& s : kShortcuts)
        if (s.code == code) return &s;
    return nullptr;
}

constexpr const Shortcut* ForKeys(std::uint8_t mod, std::uint8_t key) {
    for (const Shortcut& s : kShortcuts)
        if (s.modifier == mod && s.key == key) return &s;
    return nullptr;
}

}  // namespace tamber::shortcut
