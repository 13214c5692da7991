#include "profile_store_win.h"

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

bool CanOpenForReading(const std::wstring& path) {
    win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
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
        if (CanOpenForReading(path))
            ReadProfileFile(block.Profiles[i], path);
        else
            DefaultFillProfile(block.Profiles[i], i);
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

    // A fresh program folder has no config\ yet; without it every profile
    // write would fail silently and the profiles would be lost.
    ::CreateDirectoryW((folder_ + kProfileFolderName).c_str(), nullptr);
    for (int i = 0; i < kProfileCount; ++i) WriteProfileFile(block.Profiles[i], ProfilePath(i));
    return 1;
}

void CProfileStore::SaveCurrentProfile(int index) const {
    CIniSection section(IndexPath());
    WriteInt(section, kCurrentProfileKey, index);
}

void CProfileStore::WriteDevicePresence(int present) const {
    CIniSection section(IndexPath());
    WriteInt(section, kDeviceKey, present);
}

void CProfileStore::WriteProfileFile(const ProfileRecord& profile, const std::wstring& path) {
    // One rewrite of the section instead of eighty: each single write makes
    // the platform write the whole file again.
    CIniSection section(path, kSettingSection, CIniSection::Writes::Batched);
    WriteProfile(profile, section);
    section.Commit();
}

void CProfileStore::ReadProfileFile(ProfileRecord& profile, const std::wstring& path) {
    CIniSection section(path);
    ReadProfile(profile, section);
}

}  // namespace tamber
