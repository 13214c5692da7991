// Pictures of the skin folder, decoded by the system picture decoder
// (JPEG for the state pictures, Windows bitmaps for the masks).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "winlib/handles.h"

namespace tamber::skin {

// Deletes the target's previous bitmap, then decodes the file into it and
// returns the picture's width and height. A missing or undecodable file
// leaves the target empty and gives 0 x 0: the windows then show nothing in
// its place.
SIZE LoadPicture(const std::wstring& path, win::CBitmap& target);

// Starts decoding `paths` on a thread of their own, in order, while the
// caller does other work; LoadPicture of one of them then takes its result,
// waiting for it if need be. Each result serves one LoadPicture. A window
// asks for its own pictures this way before it makes what comes first.
void DecodeAhead(std::vector<std::wstring> paths);

// A bitmap's pixels as 32-bit rows from the top (blue, green, red, unused),
// each row width * 4 bytes.
struct PicturePixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bits;
};

// Empty for a null or unreadable bitmap.
PicturePixels ReadPixels(HBITMAP bitmap);

}  // namespace tamber::skin
