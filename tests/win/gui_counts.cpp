#include "gui_counts.h"

#include <winternl.h>

#include <cstdint>

namespace tamber::test {
namespace {

// The handle table the process environment block points at: 65,536 entries
// of 24 bytes, the object's type in byte 14, 0 for a free entry.
constexpr size_t kGdiTableOffset = 0xF8;
constexpr size_t kGdiEntries = 0x10000;
constexpr size_t kGdiEntrySize = 24;
constexpr size_t kGdiTypeByte = 14;

DWORD CountGdiTable() {
    const auto* peb = reinterpret_cast<const uint8_t*>(NtCurrentTeb()->ProcessEnvironmentBlock);
    const auto* table = *reinterpret_cast<const uint8_t* const*>(peb + kGdiTableOffset);
    if (!table) return 0;
    DWORD live = 0;
    for (size_t i = 0; i < kGdiEntries; ++i)
        if (table[i * kGdiEntrySize + kGdiTypeByte] != 0) ++live;
    return live;
}

// USER handles are small even numbers; a handle without its generation in
// the upper word still names the object.
DWORD CountUserHandles() {
    const DWORD self = ::GetCurrentProcessId();
    DWORD live = 0;
    for (UINT_PTR h = 0x20; h < 0x10000; h += 2) {
        if (const HWND window = reinterpret_cast<HWND>(h); ::IsWindow(window)) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(window, &owner);
            if (owner == self) ++live;
        } else if (::IsMenu(reinterpret_cast<HMENU>(h))) {
            ++live;
        }
    }
    return live;
}

}  // namespace

GuiCounts CountGuiObjects() {
    GuiCounts counts{::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS),
                     ::GetGuiResources(::GetCurrentProcess(), GR_USEROBJECTS)};
    if (counts.gdi == 0 && counts.user == 0) counts = {CountGdiTable(), CountUserHandles()};
    return counts;
}

}  // namespace tamber::test
