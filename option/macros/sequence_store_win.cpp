#include "sequence_store_win.h"

#include <windows.h>
#include <shlobj.h>

#include <optional>

#include "common/replace_file_win.h"
#include "sequence_file.h"
#include "winlib/debug_out.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr const wchar_t* kDataFolderLevels[] = {L"VELTRANIX", L"QX4182", L"config"};

bool IsFolder(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

enum class ReadOutcome { Read, Missing, Unreadable };

ReadOutcome ReadWholeFile(const std::wstring& path, std::string& bytes) {
    win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadOutcome::Missing
                                                                                : ReadOutcome::Unreadable;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > static_cast<LONGLONG>(kMaxSequenceFileBytes))
        return ReadOutcome::Unreadable;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return ReadOutcome::Unreadable;
    return ReadOutcome::Read;
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    win::CFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// Whether the file holds `bytes`, all of them, as the disk has it.
bool Holds(const std::wstring& path, const std::string& bytes) {
    std::string read;
    return ReadWholeFile(path, read) == ReadOutcome::Read && read == bytes;
}

// `bytes` in place of the file at `path`, or the file as it was.
bool ReplaceWith(const std::wstring& path, const std::string& bytes) {
    return WriteReplacing(
        path, [&bytes](const std::wstring& temporary) { return WriteWholeFile(temporary, bytes); },
        [&bytes](const std::wstring& temporary) { return Holds(temporary, bytes); });
}

}  // namespace

std::wstring UserAppDataFolder() {
    wchar_t* folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &folder)) && folder)
        path = folder;
    ::CoTaskMemFree(folder);
    return path;
}

CSequenceStore::CSequenceStore(const std::wstring& appData) : appData_(appData) {
    if (appData_.empty()) return;
    if (appData_.back() == L'\\' || appData_.back() == L'/') appData_.pop_back();
    folder_ = appData_;
    for (const wchar_t* level : kDataFolderLevels) folder_ += L"\\" + std::wstring(level);
}

std::wstring CSequenceStore::FilePath() const {
    return folder_.empty() ? std::wstring() : folder_ + L"\\" + win::ToWide(kSequenceFileName);
}

std::wstring CSequenceStore::BackupPath() const { return folder_.empty() ? std::wstring() : FilePath() + L".bak"; }

CSequenceStore::LoadResult CSequenceStore::Load(CMacroLibrary& library) {
    if (folder_.empty()) return LoadResult::NoFolder;
    std::string bytes;
    switch (ReadWholeFile(FilePath(), bytes)) {
    case ReadOutcome::Missing:
        library.Clear();
        state_ = State::Loaded;
        return LoadResult::NoFile;
    case ReadOutcome::Unreadable:
        win::DebugOutF(L"Macros: %ls could not be read; it is not saved over\n", FilePath().c_str());
        state_ = State::LoadFailed;
        return LoadResult::Unreadable;
    case ReadOutcome::Read: break;
    }
    const DecodedSequence decoded = DecodeSequenceFile(bytes);
    // Something is there, but nothing of it is macros this program can
    // read: a later save would put an empty library in its place.
    if (!decoded.Readable() && bytes.find_first_not_of(" \t\r\n") != std::string::npos) {
        win::DebugOutF(L"Macros: %ls holds no macros that can be read; it is not saved over\n", FilePath().c_str());
        state_ = State::LoadFailed;
        return LoadResult::Unreadable;
    }
    if (decoded.skipped > 0)
        win::DebugOutF(L"Macros: %d of %d records of %ls could not be read\n", decoded.skipped, decoded.claimed,
                       FilePath().c_str());
    library.Assign(decoded.records);
    state_ = State::Loaded;
    return LoadResult::Loaded;
}

// Each level is made only when nothing of its name is there; a file in the
// way is not a folder to write into.
bool CSequenceStore::MakeFolder() const {
    if (!IsFolder(appData_)) return false;
    std::wstring path = appData_;
    for (const wchar_t* level : kDataFolderLevels) {
        path += L"\\" + std::wstring(level);
        if (!IsFolder(path) && !::CreateDirectoryW(path.c_str(), nullptr)) return false;
    }
    return true;
}

// The file as this session found it: later saves of the same session do
// not replace it, so a session's mistakes can be undone from it. Written as
// every file is, so a full disk cannot leave half a backup in place of the
// one there was.
void CSequenceStore::BackUpOnce() {
    if (backedUp_) return;
    std::string found;
    const ReadOutcome read = ReadWholeFile(FilePath(), found);
    if (read == ReadOutcome::Missing || (read == ReadOutcome::Read && ReplaceWith(BackupPath(), found)))
        backedUp_ = true;
    else
        win::DebugOutF(L"Macros: no backup of %ls\n", FilePath().c_str());
}

CSequenceStore::SaveResult CSequenceStore::Save(const CMacroLibrary& library) {
    if (folder_.empty()) return SaveResult::NoFolder;
    if (state_ != State::Loaded) return SaveResult::Refused;
    if (!MakeFolder()) return SaveResult::Failed;
    BackUpOnce();
    return ReplaceWith(FilePath(), EncodeSequenceFile(library)) ? SaveResult::Saved : SaveResult::Failed;
}

}  // namespace tamber
