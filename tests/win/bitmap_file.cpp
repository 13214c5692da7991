/*
 * Builds the bytes of an uncompressed 24-bit bitmap in memory. The two headers are copied in as
 * raw structs, followed by one padded row per scanline, the bottom row first, so the result can be
 * written straight to a file.
 */
#include "bitmap_file.h"

#include <windows.h>

namespace tamber::test {

std::string BitmapFile(int width, int height, const std::function<std::uint32_t(int, int)>& pixel) {
    // Three bytes per pixel, rounded up to a multiple of 4. Width 10 gives 30, stored as 32, and
    // the two extra bytes stay zero.
    const std::uint32_t stride = (width * 3 + 3) & ~3u;
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + stride * height;
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&info), sizeof info);
    for (int y = height - 1; y >= 0; --y) {
        std::string row(stride, '\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixel(x, y);
            // The file keeps each pixel low byte first: blue, then green, then red.
            row[x * 3] = static_cast<char>(p & 0xFF);
            row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
        }
        bytes += row;
    }
    return bytes;
}

}  // namespace tamber::test
