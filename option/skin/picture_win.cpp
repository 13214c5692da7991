/*
 * Reads a skin picture file into memory, decodes it through an OLE memory stream, and hands out
 * either the decoder's own bitmap kept alive with its picture object (CPicture) or an independent
 * copy (LoadPicture). ReadPixels turns any bitmap into top-down 32-bit rows for the mask code.
 */
#include "picture_win.h"

#include <ole2.h>
#include <olectl.h>

#include <utility>


namespace tamber::skin {

namespace {

// Lets win::CUnique free a memory block that never reached a stream.
struct GlobalTraits {
    static HGLOBAL Invalid() { return nullptr; }
    static bool IsValid(HGLOBAL h) { return h != nullptr; }
    static void Close(HGLOBAL h) { ::GlobalFree(h); }
};
using CGlobal = win::CUnique<HGLOBAL, GlobalTraits>;

// Releases the held interface on scope exit unless p was set back to null first, as DecodePicture
// does when ownership passes to CPicture.
template <typename T>
struct ComRelease {
    T* p = nullptr;
    ~ComRelease() {
        if (p) p->Release();
    }
};

// The whole file in a movable memory block, as a memory stream wants it.
CGlobal ReadWholeFile(const std::wstring& path, DWORD& size) {
    // Not shared: a skin file being rewritten is not read half-way.
    win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return {};
    size = ::GetFileSize(file.Get(), nullptr);
    // An empty file gives no block either, since there is nothing for the decoder to read.
    if (size == INVALID_FILE_SIZE || size == 0) return {};
    CGlobal block(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return {};
    void* data = ::GlobalLock(block.Get());
    DWORD read = 0;
    // A short read counts as failure; the block is unlocked either way and freed when ok is false.
    const bool ok = data && ::ReadFile(file.Get(), data, size, &read, nullptr) && read == size;
    ::GlobalUnlock(block.Get());
    return ok ? std::move(block) : CGlobal{};
}

}  // namespace

// The source is left empty, so its destructor releases nothing.
CPicture::CPicture(CPicture&& other) noexcept
    : owner_(std::exchange(other.owner_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      size_(std::exchange(other.size_, SIZE{0, 0})) {}

CPicture& CPicture::operator=(CPicture&& other) noexcept {
    if (this != &other) {
        // The current picture object is released first, so assigning over a loaded picture frees
        // its bitmap.
        Close();
        owner_ = std::exchange(other.owner_, nullptr);
        bitmap_ = std::exchange(other.bitmap_, nullptr);
        size_ = std::exchange(other.size_, SIZE{0, 0});
    }
    return *this;
}

void CPicture::Close() {
    // The picture object deletes its bitmap as it goes.
    if (owner_) owner_->Release();
    owner_ = nullptr;
    bitmap_ = nullptr;
    size_ = {0, 0};
}

CPicture DecodePicture(const std::wstring& path) {
    DWORD size = 0;
    CGlobal block = ReadWholeFile(path, size);
    if (!block) return {};

    ComRelease<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(block.Get(), TRUE, &stream.p))) return {};
    // Detaching only after the stream exists means that a failed stream creation still leaves the
    // block to be freed here.
    block.Detach();  // the stream frees it now

    ComRelease<IPicture> picture;
    if (FAILED(::OleLoadPicture(stream.p, static_cast<LONG>(size), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture.p))))
        return {};
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    // Only a plain bitmap is accepted; any other picture type gives an empty picture.
    if (FAILED(picture.p->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture.p->get_Handle(&handle)))
        return {};
    const auto bitmap = reinterpret_cast<HBITMAP>(static_cast<UINT_PTR>(handle));
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return {};

    CPicture decoded;
    // Ownership of the picture object passes to decoded, so ComRelease leaves it alone and the
    // bitmap stays valid.
    decoded.owner_ = std::exchange(picture.p, nullptr);
    decoded.bitmap_ = bitmap;
    decoded.size_ = {info.bmWidth, info.bmHeight};
    return decoded;
}

SIZE LoadPicture(const std::wstring& path, win::CBitmap& target) {
    target.Close();
    const CPicture picture = DecodePicture(path);
    if (!picture) return {0, 0};
    // The caller keeps the bitmap alone: it gets a copy.
    target.Attach(static_cast<HBITMAP>(::CopyImage(picture.Get(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    return target ? picture.Size() : SIZE{0, 0};
}

PicturePixels ReadPixels(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight <= 0) return {};

    BITMAPINFO request{};
    request.bmiHeader.biSize = sizeof request.bmiHeader;
    request.bmiHeader.biWidth = info.bmWidth;
    request.bmiHeader.biHeight = -info.bmHeight;  // negative: rows from the top
    request.bmiHeader.biPlanes = 1;
    request.bmiHeader.biBitCount = 32;  // rows of whole pixels need no padding
    request.bmiHeader.biCompression = BI_RGB;

    // For example, a 10 x 3 bitmap gets a 120-byte buffer of 40-byte rows.
    PicturePixels pixels{info.bmWidth, info.bmHeight,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(info.bmWidth) * info.bmHeight * 4)};
    win::CWindowDc screen(nullptr);
    // Reading fewer rows than the height counts as failure and gives empty pixels.
    if (::GetDIBits(screen.Get(), bitmap, 0, info.bmHeight, pixels.bits.data(), &request, DIB_RGB_COLORS) !=
        info.bmHeight)
        return {};
    return pixels;
}

}  // namespace tamber::skin
