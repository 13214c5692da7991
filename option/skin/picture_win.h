// Pictures of the skin folder, decoded by the system picture decoder
// (JPEG for the state pictures, Windows bitmaps for the masks).
#pragma once

#include <windows.h>
#include <unknwn.h>

#include <cstdint>
#include <string>
#include <vector>

#include "winlib/handles.h"

namespace tamber::skin {

// A picture as the decoder made it. The decoder's picture object owns the
// bitmap and deletes it with itself, so the two are kept together: a copy
// of the pixels would cost about a quarter of the decode again. Move-only;
// the bitmap goes with its owner.
class CPicture {
public:
    CPicture() = default;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;
    CPicture(CPicture&& other) noexcept;
    CPicture& operator=(CPicture&& other) noexcept;
    ~CPicture() { Close(); }

    HBITMAP Get() const { return bitmap_; }
    SIZE Size() const { return size_; }
    explicit operator bool() const { return bitmap_ != nullptr; }
    void Close();

private:
    friend CPicture DecodePicture(const std::wstring& path);
    IUnknown* owner_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    SIZE size_{0, 0};
};

// The picture of the file; a missing or undecodable file gives an empty
// picture of 0 x 0. Any thread with COM may decode.
CPicture DecodePicture(const std::wstring& path);

// Deletes the target's previous bitmap, then decodes the file into a bitmap
// of the target's own and returns the picture's width and height. A missing
// or undecodable file leaves the target empty and gives 0 x 0: the windows
// then show nothing in its place.
SIZE LoadPicture(const std::wstring& path, win::CBitmap& target);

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
