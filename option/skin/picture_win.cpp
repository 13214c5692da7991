#include "picture_win.h"

#include <ole2.h>
#include <olectl.h>

#include <future>
#include <map>
#include <memory>
#include <mutex>

namespace tamber::skin {

namespace {

struct GlobalTraits {
    static HGLOBAL Invalid() { return nullptr; }
    static bool IsValid(HGLOBAL h) { return h != nullptr; }
    static void Close(HGLOBAL h) { ::GlobalFree(h); }
};
using CGlobal = win::CUnique<HGLOBAL, GlobalTraits>;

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
    if (size == INVALID_FILE_SIZE || size == 0) return {};
    CGlobal block(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!block) return {};
    void* data = ::GlobalLock(block.Get());
    DWORD read = 0;
    const bool ok = data && ::ReadFile(file.Get(), data, size, &read, nullptr) && read == size;
    ::GlobalUnlock(block.Get());
    return ok ? std::move(block) : CGlobal{};
}

SIZE Decode(const std::wstring& path, win::CBitmap& target);

// Pictures being decoded ahead, by path. A result nobody took is deleted
// with the program's end.
struct Decoded {
    win::CBitmap bitmap;
    SIZE size{0, 0};
};
struct Ahead {
    std::mutex lock;
    std::map<std::wstring, std::shared_future<std::shared_ptr<Decoded>>> pending;
    std::vector<std::future<void>> threads;
};

Ahead& Pending() {
    static Ahead ahead;
    return ahead;
}

}  // namespace

void DecodeAhead(std::vector<std::wstring> paths) {
    auto promises = std::make_shared<std::vector<std::promise<std::shared_ptr<Decoded>>>>(paths.size());
    Ahead& ahead = Pending();
    const std::lock_guard hold(ahead.lock);
    for (std::size_t i = 0; i < paths.size(); ++i) ahead.pending[paths[i]] = (*promises)[i].get_future().share();
    ahead.threads.push_back(std::async(std::launch::async, [paths = std::move(paths), promises] {
        // The decoder is a COM object.
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            auto decoded = std::make_shared<Decoded>();
            decoded->size = Decode(paths[i], decoded->bitmap);
            (*promises)[i].set_value(std::move(decoded));
        }
        if (SUCCEEDED(com)) ::CoUninitialize();
    }));
}

SIZE LoadPicture(const std::wstring& path, win::CBitmap& target) {
    std::shared_future<std::shared_ptr<Decoded>> ahead;
    {
        Ahead& pending = Pending();
        const std::lock_guard hold(pending.lock);
        const auto found = pending.pending.find(path);
        if (found != pending.pending.end()) {
            ahead = std::move(found->second);
            pending.pending.erase(found);
        }
    }
    if (!ahead.valid()) return Decode(path, target);
    const std::shared_ptr<Decoded> decoded = ahead.get();
    target.Close();
    target.Attach(decoded->bitmap.Detach());
    return decoded->size;
}

namespace {

SIZE Decode(const std::wstring& path, win::CBitmap& target) {
    target.Close();
    DWORD size = 0;
    CGlobal block = ReadWholeFile(path, size);
    if (!block) return {0, 0};

    ComRelease<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(block.Get(), TRUE, &stream.p))) return {0, 0};
    block.Detach();  // the stream frees it now

    ComRelease<IPicture> picture;
    if (FAILED(::OleLoadPicture(stream.p, static_cast<LONG>(size), FALSE, IID_IPicture,
                                reinterpret_cast<void**>(&picture.p))))
        return {0, 0};
    OLE_HANDLE handle = 0;
    short type = PICTYPE_UNINITIALIZED;
    if (FAILED(picture.p->get_Type(&type)) || type != PICTYPE_BITMAP || FAILED(picture.p->get_Handle(&handle)))
        return {0, 0};

    // The picture owns its bitmap and deletes it on release: keep a copy.
    target.Attach(static_cast<HBITMAP>(::CopyImage(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)),
                                                   IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    BITMAP info{};
    if (!target || !::GetObjectW(target.Get(), sizeof info, &info)) {
        target.Close();
        return {0, 0};
    }
    return {info.bmWidth, info.bmHeight};
}

}  // namespace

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

    PicturePixels pixels{info.bmWidth, info.bmHeight,
                         std::vector<std::uint8_t>(static_cast<std::size_t>(info.bmWidth) * info.bmHeight * 4)};
    win::CWindowDc screen(nullptr);
    if (::GetDIBits(screen.Get(), bitmap, 0, info.bmHeight, pixels.bits.data(), &request, DIB_RGB_COLORS) !=
        info.bmHeight)
        return {};
    return pixels;
}

}  // namespace tamber::skin
