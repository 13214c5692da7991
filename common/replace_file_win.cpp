#include "replace_file_win.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cwchar>
#include <iterator>

#include "winlib/debug_out.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

std::atomic<DiskFullHook> g_diskFull{nullptr};

// A turn lasts milliseconds; a writer that keeps a file longer than this
// has hung, and the write that waited for it fails instead of hanging too.
constexpr DWORD kTurnWaitMs = 10000;

// On Windows a file cannot be renamed over while a reader holds it open
// without delete sharing, as the private-profile functions do for the
// moment of a read: a few short retries outlast such a reader.
constexpr int kReplaceAttempts = 5;
constexpr DWORD kReplacePauseMs = 20;

// One named mutex per file, so Monitor, Option and the display applet take
// turns on config.ini. Named from a hash of the full path in upper case:
// paths are case-blind, and a mutex name holds no backslash and at most
// MAX_PATH characters.
std::wstring TurnName(const std::wstring& path) {
    std::wstring full(32768, L'\0');
    const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (n == 0 || n >= full.size())
        full = path;
    else
        full.resize(n);
    if (!full.empty()) ::CharUpperBuffW(full.data(), static_cast<DWORD>(full.size()));
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
    for (const wchar_t c : full) {
        hash ^= static_cast<std::uint16_t>(c);
        hash *= 1099511628211ull;
    }
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"Local\\TamberFileWrite_%016llx", static_cast<unsigned long long>(hash));
    return name;
}

class CWriteTurn {
public:
    explicit CWriteTurn(const std::wstring& path) : mutex_(::CreateMutexW(nullptr, FALSE, TurnName(path).c_str())) {
        // Without a mutex the write is still whole or nothing; only the
        // turns are lost, so it goes ahead.
        if (!mutex_) return;
        const DWORD wait = ::WaitForSingleObject(mutex_.Get(), kTurnWaitMs);
        held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        if (!held_) timedOut_ = true;
    }
    ~CWriteTurn() {
        if (held_) ::ReleaseMutex(mutex_.Get());
    }
    CWriteTurn(const CWriteTurn&) = delete;
    CWriteTurn& operator=(const CWriteTurn&) = delete;

    bool TimedOut() const { return timedOut_; }

private:
    win::CHandle mutex_;
    bool held_ = false;
    bool timedOut_ = false;
};

bool CutInHalf(const std::wstring& path) {
    const win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !::GetFileSizeEx(file.Get(), &size)) return false;
    size.QuadPart /= 2;
    return ::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get());
}

// On the disk before it takes the old file's place: otherwise a crash just
// after the rename could leave an empty or partly written file.
bool Flush(const std::wstring& path) {
    const win::CFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && ::FlushFileBuffers(file.Get());
}

bool Replace(const std::wstring& temporary, const std::wstring& path) {
    // A file the user made read-only stays as it is: Windows refuses to
    // rename over it, and Wine would not.
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    for (int attempt = 1;; ++attempt) {
        if (::MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ||
                          error == ERROR_LOCK_VIOLATION;
        if (!held || attempt == kReplaceAttempts) return false;
        ::Sleep(kReplacePauseMs);
    }
}

bool WriteComplete(const std::wstring& temporary, const std::wstring& path, const FileStep& write,
                   const FileStep& check) {
    {
        // Emptied first: a leftover of an earlier crash would otherwise mix
        // its content into the new file.
        const win::CFile empty(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!empty) return false;
    }
    if (!write(temporary)) return false;
    if (const DiskFullHook hook = g_diskFull.load()) {
        switch (hook(path)) {
        case DiskFull::No: break;
        case DiskFull::Refuses: ::SetLastError(ERROR_DISK_FULL); return false;
        case DiskFull::CutsShort: CutInHalf(temporary); break;
        }
    }
    return (!check || check(temporary)) && Flush(temporary);
}

}  // namespace

bool WriteReplacing(const std::wstring& path, const FileStep& write, const FileStep& check) {
    // Beside the target, so the replace is a rename on one volume and the
    // old file stays whole until the new one is complete.
    const std::wstring temporary = path + L".tmp";
    const CWriteTurn turn(path);
    if (turn.TimedOut()) {
        win::DebugOutF(L"WriteReplacing: %ls is held by another writer; not written\n", path.c_str());
        return false;
    }
    if (WriteComplete(temporary, path, write, check) && Replace(temporary, path)) return true;
    win::DebugOutF(L"WriteReplacing: %ls could not be written (error %lu); the old file is kept\n", path.c_str(),
                   ::GetLastError());
    ::DeleteFileW(temporary.c_str());
    return false;
}

void SetDiskFullHook(DiskFullHook hook) { g_diskFull.store(hook); }

}  // namespace tamber
