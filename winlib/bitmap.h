// Bitmaps whose pixels the program reads or writes itself.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "handles.h"

namespace tamber::win {

// 32 bits a pixel (blue, green, red, and a fourth byte GDI leaves 0), rows
// from the top, so pixel (x, y) is element y * width + x. `bits`, when
// given, receives the first row; it lives as long as the bitmap.
CBitmap CreateTopDownBitmap(int width, int height, void** bits = nullptr);

// What the screen shows in `area`, in the same layout (0x00RRGGBB, the
// fourth byte as the screen left it). Empty when it cannot be read.
std::vector<std::uint32_t> CaptureScreen(const RECT& area);

// Pixels in that layout as a 32-bit top-down bitmap file; false when the
// file could not be written whole.
bool WriteBitmapFile(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace tamber::win
