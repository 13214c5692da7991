// The profile store: config.ini and one profile file per profile, in the
// program folder, reached through the platform's private-profile functions.
#pragma once

#include <windows.h>

#include <string>

#include "settings_block.h"

namespace tamber {

inline constexpr wchar_t kIndexFileName[] = L"config.ini";
inline constexpr wchar_t kProfileFolderName[] = L"config";

class CProfileStore {
public:
    // `folder` ends with a backslash. Pointer settings go to `registryRoot`'s
    // "Control Panel" keys.
    explicit CProfileStore(std::wstring folder, HKEY registryRoot = HKEY_CURRENT_USER);
    static CProfileStore ForThisProgram();

    const std::wstring& Folder() const { return folder_; }
    std::wstring IndexPath() const;
    std::wstring ProfilePath(int index) const;  // config\Default<index>.gmp

    // CurrentProfile, MouseType and MouseColor from config.ini (-1 when
    // missing; a CurrentProfile outside 0..4 also loads as -1), each profile
    // from its file or, when there is no file, its factory defaults; then the
    // pointer settings from the registry into the current profile. A file
    // that exists but cannot be opened also gives the factory defaults, and
    // this process leaves it out of every save until a load reads it, so the
    // user's file is never overwritten with them. Returns 1.
    int LoadAll(SettingsBlock& block) const;

    // The current profile's pointer settings to the registry, the index
    // values to config.ini, every profile to its file except those a load
    // could not read (above). Returns 1, or 0 when a file could not be
    // written; each file is then as it was, and the others are saved.
    int SaveAll(const SettingsBlock& block) const;

    // False when config.ini could not be written; it is then as it was.
    bool SaveCurrentProfile(int index) const;
    bool WriteDevicePresence(int present) const;

    // One profile in the profile-file format at any path (import, export).
    // The first keeps what else the file holds, as the store's own files
    // may carry keys of other programs; the second makes the file anew, as
    // an export does. False when the file could not be written; it is then
    // as it was.
    static bool WriteProfileFile(const ProfileRecord& profile, const std::wstring& path);
    static bool WriteNewProfileFile(const ProfileRecord& profile, const std::wstring& path);
    static void ReadProfileFile(ProfileRecord& profile, const std::wstring& path);

private:
    std::wstring folder_;
    HKEY registryRoot_;
};

}  // namespace tamber
