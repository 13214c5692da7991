/*
 * Makes 32-bit top-down DIB sections, copies a screen rectangle into one and hands its pixels back
 * as a vector, and writes such a vector as an uncompressed bitmap file. CaptureScreen reads the
 * section's memory through the pointer that CreateTopDownBitmap hands out.
 */
#include "bitmap.h"

#include <cstdio>

namespace tamber::win {

CBitmap CreateTopDownBitmap(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows run from the top, so memory starts with the top-left pixel.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* ignored = nullptr;
    // Made without a device context: with DIB_RGB_COLORS none is needed,
    // and asking the window system for one costs a round trip.
    return CBitmap(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits ? bits : &ignored, nullptr, 0));
}

std::vector<std::uint32_t> CaptureScreen(const RECT& area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return {};
    void* bits = nullptr;
    const CBitmap copy = CreateTopDownBitmap(width, height, &bits);
    const CMemoryDc memory(::CreateCompatibleDC(nullptr));
    if (!copy || !memory) return {};
    bool copied = false;
    {
        // The screen DC and the selection end with this block, and GdiFlush has the batched copy
        // finished before the section's memory is read below.
        const CWindowDc screen(nullptr);
        const CSelectObject select(memory.Get(), copy.Get());
        copied = ::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), area.left, area.top, SRCCOPY) != FALSE;
        ::GdiFlush();
    }
    if (!copied) return {};
    const auto* first = static_cast<const std::uint32_t*>(bits);
    // A 3 x 2 area gives 6 elements, row 0 first, copied while the section still exists.
    return std::vector<std::uint32_t>(first, first + static_cast<std::size_t>(width) * height);
}

bool WriteBitmapFile(const std::wstring& path, int width, int height, const std::vector<std::uint32_t>& pixels) {
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = -height;  // top-down rows
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    const DWORD bytes = static_cast<DWORD>(pixels.size() * 4);
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    // The pixels start right after both headers, at 14 + 40 = 54 bytes, so 400 pixel bytes make a
    // 454-byte file.
    file.bfSize = file.bfOffBits + bytes;
    FILE* out = _wfopen(path.c_str(), L"wb");
    if (!out) return false;
    const bool written = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
                         std::fwrite(pixels.data(), 1, bytes, out) == bytes;
    // Buffered data may fail to reach the file only at close, so its result counts too.
    return std::fclose(out) == 0 && written;
}

}  // namespace tamber::win
