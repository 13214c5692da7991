#include "key_layout_win.h"

#include <windows.h>

namespace tamber {

std::uint32_t CWindowsKeyLayout::ScanCodeOf(std::uint32_t virtualKey) const {
    return ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
}

std::uint32_t CWindowsKeyLayout::VirtualKeyOf(std::uint32_t scanCode) const {
    return ::MapVirtualKeyW(scanCode, MAPVK_VSC_TO_VK_EX);
}

// The mapping call, not ToUnicode: ToUnicode on a dead key leaves the
// accent pending in the keyboard state, and the user's next keystroke
// would come out accented. The mapping marks a dead key in its top bit and
// gives the whole UTF-16 unit in its low word, so a Cyrillic or Greek key
// keeps its letter.
char16_t CWindowsKeyLayout::CharacterOf(std::uint32_t virtualKey) const {
    const UINT mapped = ::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_CHAR);
    wchar_t c = static_cast<wchar_t>(mapped & 0xFFFF);
    if (c == 0) return 0;
    wchar_t text[2] = {c, 0};
    ::CharUpperW(text);
    return static_cast<char16_t>(text[0]);
}

}  // namespace tamber
