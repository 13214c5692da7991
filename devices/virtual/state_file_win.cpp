/*
 * Keeps the virtual mouse's memory image in a file under the user's local application data, and
 * saves it away from the caller's thread. ReadStateFile tells a missing file (nullopt) apart from
 * one that cannot be used (empty bytes). WriteStateFile writes a sibling ".new" file and then
 * moves it over the old one. CStateSaver runs one thread that writes the latest image given to
 * Save and then rests kIntervalMs; images saved in the meantime replace one another, so only the
 * newest is written. The destructor wakes that thread, which writes any pending image and returns
 * before the join completes.
 */
#include "devices/virtual/state_file_win.h"

#include <windows.h>
#include <shlobj.h>

#include <chrono>
#include <filesystem>
#include <system_error>

#include "winlib/debug_out.h"
#include "winlib/handles.h"

namespace tamber::vmouse {

std::wstring DefaultStatePath() {
    wchar_t* folder = nullptr;
    std::wstring path;
    // On failure folder stays null, which CoTaskMemFree accepts, and the empty path is returned.
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &folder)))
        path = std::wstring(folder) + L"\\Tamber\\VirtualMouse\\mouse.bin";
    ::CoTaskMemFree(folder);
    return path;
}

std::optional<vlink::Bytes> ReadStateFile(const std::wstring& path) {
    win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        // Only a missing file or folder means "no state"; any other open failure, such as a denied
        // access, returns an empty image instead.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::nullopt;
        return vlink::Bytes{};
    }
    LARGE_INTEGER size{};
    // An image is about 10 KB; anything near a megabyte is not one.
    constexpr LONGLONG kLargest = 1 << 20;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kLargest) return vlink::Bytes{};
    vlink::Bytes bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // A zero-length file skips the read and comes back empty, like a failed or short read.
    if (!bytes.empty() && (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return vlink::Bytes{};
    return bytes;
}

bool WriteStateFile(const std::wstring& path, const vlink::Bytes& image) {
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    const std::wstring temporary = path + L".new";
    {
        win::CFile file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        DWORD written = 0;
        if (!file ||
            !::WriteFile(file.Get(), image.data(), static_cast<DWORD>(image.size()), &written, nullptr) ||
            written != image.size())
            return false;
    }
    // The old file is replaced only after the new image is fully written, so a failed write leaves
    // it untouched.
    return ::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}

CStateSaver::CStateSaver(std::wstring path) : path_(std::move(path)), thread_([this] { Run(); }) {}

CStateSaver::~CStateSaver() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void CStateSaver::Save(vlink::Bytes image) {
    {
        std::lock_guard lock(mutex_);
        pending_ = std::move(image);
    }
    wake_.notify_one();
}

void CStateSaver::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || stopping_; });
        // Woken with nothing pending can only mean stopping.
        if (!pending_) return;
        const vlink::Bytes image = std::move(*pending_);
        pending_.reset();
        // The lock is released during the write so Save never waits on the disk; three Saves
        // during one write leave only the third image to write next.
        lock.unlock();
        if (!WriteStateFile(path_, image)) win::DebugOut(L"VirtualMouse: could not save the mouse's memory.\n");
        lock.lock();
        // The rest between writes; a stop ends it, and what came meanwhile
        // is written before the thread ends.
        wake_.wait_for(lock, std::chrono::milliseconds(kIntervalMs), [this] { return stopping_; });
    }
}

}  // namespace tamber::vmouse
