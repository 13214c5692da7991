#include "profile_store_win.h"

#include <mutex>
#include <set>

#include "winlib/debug_out.h"
#include "winlib/handles.h"
#include "ini_file_win.h"
#include "pointer_registry_win.h"
#include "profile_file.h"
#include "program_folder_win.h"

namespace tamber {

namespace {

constexpr char16_t kCurrentProfileKey[] = u"CurrentProfile";
constexpr char16_t kMouseTypeKey[] = u"MouseType";
constexpr char16_t kMouseColorKey[] = u"MouseColor";
constexpr char16_t kDeviceKey[] = u"Device";

enum class FileState { Readable, Missing, Unreadable };

FileState StateForReading(const std::wstring& path) {
    const HANDLE handle = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const DWORD error = ::GetLastError();
    win::CFile file(handle);
    if (file) return FileState::Readable;
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileState::Missing
                                                                          : FileState::Unreadable;
}

// Profile files that exist but could not be read when the store was last
// loaded (held open by another program, say). Their profiles are in memory
// as factory defaults only, so saving them would put defaults over the
// user's file: they stay out of every save until a load reads them. Callers
// make a store for each call, and Monitor loads on its window thread but
// saves on its worker, so the list belongs to the process and has a lock.
class CHeldOutFiles {
public:
    void Set(const std::wstring& path, bool heldOut) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (heldOut)
            paths_.insert(path);
        else
            paths_.erase(path);
    }
    bool Contains(const std::wstring& path) const {
        std::lock_guard<std::mutex> lock(mutex_);
        return paths_.count(path) != 0;
    }

private:
    mutable std::mutex mutex_;
    std::set<std::wstring> paths_;
};

CHeldOutFiles& HeldOutFiles() {
    static CHeldOutFiles files;
    return files;
}

}  // namespace

CProfileStore::CProfileStore(std::wstring folder, HKEY registryRoot)
    : folder_(std::move(folder)), registryRoot_(registryRoot) {}

CProfileStore CProfileStore::ForThisProgram() { return CProfileStore(ProgramFolder()); }

std::wstring CProfileStore::IndexPath() const { return folder_ + kIndexFileName; }

std::wstring CProfileStore::ProfilePath(int index) const {
    return folder_ + kProfileFolderName + L"\\Default" + std::to_wstring(index) + L".gmp";
}

int CProfileStore::LoadAll(SettingsBlock& block) const {
    CIniSection index(IndexPath());
    const std::int32_t current = ReadInt(index, kCurrentProfileKey, -1);
    block.CurrentProfile = IsProfileIndex(current) ? current : -1;
    block.MouseType = ReadInt(index, kMouseTypeKey, -1);
    block.MouseColor = ReadInt(index, kMouseColorKey, -1);

    for (int i = 0; i < kProfileCount; ++i) {
        const std::wstring path = ProfilePath(i);
        const FileState state = StateForReading(path);
        if (state == FileState::Readable)
            ReadProfileFile(block.Profiles[i], path);
        else
            DefaultFillProfile(block.Profiles[i], i);  // something sound to work with, even when held out
        if (state == FileState::Unreadable)
            win::DebugOutF(L"CProfileStore: %ls exists but could not be read; profile %d is not saved\n",
                           path.c_str(), i + 1);
        HeldOutFiles().Set(path, state == FileState::Unreadable);
    }
    ReadPointerRegistry(block.Profiles[EffectiveProfile(block)], registryRoot_);
    return 1;
}

int CProfileStore::SaveAll(const SettingsBlock& block) const {
    WritePointerRegistry(block.Profiles[EffectiveProfile(block)], registryRoot_);

    CIniSection index(IndexPath());
    WriteInt(index, kCurrentProfileKey, block.CurrentProfile);
    WriteInt(index, kMouseTypeKey, block.MouseType);
    WriteInt(index, kMouseColorKey, block.MouseColor);
    bool saved = !index.Failed();

    // A fresh program folder has no config\ yet; without it every profile
    // write would fail.
    ::CreateDirectoryW((folder_ + kProfileFolderName).c_str(), nullptr);
    for (int i = 0; i < kProfileCount; ++i) {
        const std::wstring path = ProfilePath(i);
        if (HeldOutFiles().Contains(path)) {
            win::DebugOutF(L"CProfileStore: not saving profile %d: %ls could not be read when loading\n", i + 1,
                           path.c_str());
            continue;
        }
        saved = WriteProfileFile(block.Profiles[i], path) && saved;
    }
    return saved ? 1 : 0;
}

bool CProfileStore::SaveCurrentProfile(int index) const {
    CIniSection section(IndexPath());
    WriteInt(section, kCurrentProfileKey, index);
    return !section.Failed();
}

bool CProfileStore::WriteDevicePresence(int present) const {
    CIniSection section(IndexPath());
    WriteInt(section, kDeviceKey, present);
    return !section.Failed();
}

namespace {

// One rewrite of the section instead of eighty.
bool WriteProfileSection(const ProfileRecord& profile, const std::wstring& path, CIniSection::Writes writes) {
    CIniSection section(path, kSettingSection, writes);
    WriteProfile(profile, section);
    return section.Commit();
}

}  // namespace

bool CProfileStore::WriteProfileFile(const ProfileRecord& profile, const std::wstring& path) {
    return WriteProfileSection(profile, path, CIniSection::Writes::Batched);
}

bool CProfileStore::WriteNewProfileFile(const ProfileRecord& profile, const std::wstring& path) {
    return WriteProfileSection(profile, path, CIniSection::Writes::NewFile);
}

void CProfileStore::ReadProfileFile(ProfileRecord& profile, const std::wstring& path) {
    CIniSection section(path);
    ReadProfile(profile, section);
}

}  // namespace tamber
