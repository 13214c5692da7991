// Where the macro library lives: sequence.dat in the folder
// VELTRANIX\QX4182\config of the user's roaming application data, read and
// written whole.
//
// Saving never risks the user's macros: the new file is written beside the
// old one and only a complete one takes its place; the file as this session
// found it is kept as sequence.dat.bak; a file that exists but could not be
// read is never written over; and without an application-data folder
// nothing is written anywhere, rather than into a folder at the root of the
// current drive.
#pragma once

#include <string>

#include "macro_library.h"

namespace tamber {

// The user's roaming application-data folder, made if missing; empty when
// Windows has none for this user.
std::wstring UserAppDataFolder();

class CSequenceStore {
public:
    enum class LoadResult {
        Loaded,      // the library is the file's macros (damaged records left out)
        NoFile,      // no file yet: the library is empty
        Unreadable,  // the file exists but could not be read: the library is untouched, saves refused
        NoFolder,    // no application-data folder: the library is untouched
    };
    enum class SaveResult {
        Saved,
        NoFolder,  // no application-data folder: nothing was written
        Refused,   // not loaded, or the file could not be read: it is left as it is
        Failed,    // the folder or the file could not be written; the old file is whole
    };

    // `appData` is the folder the data folder is made in: UserAppDataFolder()
    // for the user, a scratch folder in tests, empty for none.
    explicit CSequenceStore(const std::wstring& appData);
    static CSequenceStore ForUser() { return CSequenceStore(UserAppDataFolder()); }

    const std::wstring& FolderPath() const { return folder_; }  // empty without application data
    std::wstring FilePath() const;
    std::wstring BackupPath() const;

    LoadResult Load(CMacroLibrary& library);
    // Refused until a Load has read the file or found none.
    SaveResult Save(const CMacroLibrary& library);
    bool LoadFailed() const { return state_ == State::LoadFailed; }

private:
    enum class State { NotLoaded, Loaded, LoadFailed };

    bool MakeFolder() const;
    void BackUpOnce();

    std::wstring appData_;
    std::wstring folder_;
    State state_ = State::NotLoaded;
    bool backedUp_ = false;
};

}  // namespace tamber
