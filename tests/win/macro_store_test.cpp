/*
 * Tests CSequenceStore, which loads and saves a CMacroLibrary as one file under a given
 * application-data folder, against a real temporary folder. AddMacro builds distinguishable
 * records and EncodeSequenceFile gives the exact bytes a saved library should have, so tests can
 * compare files on disk byte for byte. The tests cover a round trip that the platform's profile
 * functions can also read, the backup of the file a session first found, Save refusing after a
 * load that failed or never happened, and folders that are empty, missing or blocked by a file.
 */
#include "option/macros/sequence_store_win.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>

#include "common/text_field.h"
#include "option/macros/sequence_file.h"
#include "temp_folder.h"
#include "winlib/handles.h"

using namespace tamber;
using tamber::test::FileExists;
using tamber::test::ReadBytes;
using tamber::test::WriteBytes;
using Load = CSequenceStore::LoadResult;
using Save = CSequenceStore::SaveResult;

namespace {

// Each event gets key code 4 plus its index, a press and a delay of 25, so a macro of 3 events
// holds keys 4, 5 and 6. ASSERT_NE in a void helper returns only from the helper, so the calling
// test keeps running after a failed Add.
void AddMacro(CMacroLibrary& library, std::u16string_view name, int events) {
    MacroRecord* m = library.Add(name);
    ASSERT_NE(m, nullptr);
    m->RepeatCount = 2;
    m->EventCount = events;
    for (int i = 0; i < events; ++i) m->Events[i] = {static_cast<std::uint8_t>(4 + i), kKeyPress, 25};
}

// Used both to plant a file the store will find and to know what a backup of that file must hold.
std::string FileOf(std::initializer_list<std::u16string_view> names) {
    CMacroLibrary library;
    for (auto name : names) AddMacro(library, name, 3);
    return EncodeSequenceFile(library);
}

// appData is declared before store because store is built from appData.Path(); reordering the
// members would build the store from an unconstructed folder.
class MacroStoreTest : public ::testing::Test {
protected:
    void PutFile(const std::string& bytes) {
        // SHCreateDirectoryExW makes every missing folder of the path; ERROR_ALREADY_EXISTS is
        // accepted because the loop in one test calls this repeatedly.
        const int made = ::SHCreateDirectoryExW(nullptr, store.FolderPath().c_str(), nullptr);
        ASSERT_TRUE(made == ERROR_SUCCESS || made == ERROR_ALREADY_EXISTS);
        WriteBytes(store.FilePath(), bytes);
    }

    test::TempFolder appData;
    CSequenceStore store{appData.Path()};
    CMacroLibrary library;
};

}  // namespace

TEST_F(MacroStoreTest, SavedMacrosLoadBackAndThePlatformReadsTheFile) {
    // The concatenation adds no separator, so appData.Path() ends with a backslash.
    EXPECT_EQ(store.FilePath(), appData.Path() + L"VELTRANIX\\QX4182\\config\\sequence.dat");
    // A fresh folder has no file yet, and that is NoFile rather than a failure.
    EXPECT_EQ(store.Load(library), Load::NoFile);
    AddMacro(library, u"Fire", 2);
    // A name with non-ASCII characters and 40 events checks that text and a fuller record survive;
    // the empty name with no events checks the smallest record.
    AddMacro(library, u"\u00C9p\u00E9e \u4E2D", 40);
    AddMacro(library, u"", 0);
    EXPECT_EQ(store.Save(library), Save::Saved);

    const std::wstring path = store.FilePath();
    // The count sits under key number of section Macros, and each record under its index from 0,
    // so key 1 is the second macro.
    EXPECT_EQ(::GetPrivateProfileIntW(L"Macros", L"number", -1, path.c_str()), 3);
    MacroRecord second;
    ASSERT_TRUE(::GetPrivateProfileStructW(L"Macros", L"1", &second, sizeof second, path.c_str()));
    EXPECT_EQ(std::memcmp(&second, library.At(1), sizeof second), 0);

    CMacroLibrary loaded;
    // A second store over the same folder shows the load comes from the file, not from state kept
    // in the first store.
    CSequenceStore again(appData.Path());
    EXPECT_EQ(again.Load(loaded), Load::Loaded);
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(std::memcmp(loaded.At(i), library.At(i), sizeof(MacroRecord)), 0) << i;
}

TEST_F(MacroStoreTest, SaveReplacesTheFileWholeAndKeepsTheOneTheSessionFound) {
    const std::string found = FileOf({u"Old"});
    PutFile(found);
    ASSERT_EQ(store.Load(library), Load::Loaded);
    AddMacro(library, u"New", 1);
    ASSERT_EQ(store.Save(library), Save::Saved);
    EXPECT_EQ(ReadBytes(store.FilePath()), EncodeSequenceFile(library));
    // The backup holds the file exactly as it was when this session loaded it.
    EXPECT_EQ(ReadBytes(store.BackupPath()), found);

    // Later saves of the session leave that backup alone.
    ASSERT_TRUE(library.Remove(0));
    ASSERT_EQ(store.Save(library), Save::Saved);
    const std::string second = ReadBytes(store.FilePath());
    EXPECT_EQ(second, EncodeSequenceFile(library));
    EXPECT_EQ(ReadBytes(store.BackupPath()), found);
    // The blocker below shows a save writes this .tmp file first; a successful save must leave
    // none behind.
    EXPECT_FALSE(FileExists(store.FilePath() + L".tmp"));

    // A save that cannot write its new file leaves the old one whole: here
    // a folder stands where the new file would be written.
    const std::wstring blocker = store.FilePath() + L".tmp";
    // A folder at the .tmp path makes writing the new file fail before the real file is touched.
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));
    AddMacro(library, u"Lost", 1);
    EXPECT_EQ(store.Save(library), Save::Failed);
    EXPECT_EQ(ReadBytes(store.FilePath()), second);
    ::RemoveDirectoryW(blocker.c_str());
}

TEST_F(MacroStoreTest, AFileThatCouldNotBeReadIsNeverWrittenOver) {
    const std::string users = FileOf({u"Mine", u"Also mine"});
    // The library is still empty here; Save is refused only because this store has not loaded.
    EXPECT_EQ(store.Save(library), Save::Refused) << "saved before anything was loaded";

    const struct {
        const char* what;
        bool held;            // open elsewhere, sharing nothing, while loading
        LONGLONG extendTo;    // zeros appended to this size; 0: as it is
        const char* content;  // instead of the user's macros; nullptr: them
    } cases[] = {
        {"held open by another program", true, 0, nullptr},
        {"too large to be ours", false, static_cast<LONGLONG>(kMaxSequenceFileBytes) + 1, nullptr},
        {"not a macro file at all", false, 0, "\x01\x02\x03\x04"},
        {"a macro file whose records are all damaged", false, 0,
         "[Macros]\r\nnumber=2\r\n0=00ZZ\r\n1=\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the user's two-macro file unless it names other content.
        PutFile(c.content ? std::string(c.content) : users);
        if (c.extendTo > 0) {
            win::CFile file(::CreateFileW(store.FilePath().c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(file);
            LARGE_INTEGER end{};
            end.QuadPart = c.extendTo;
            // Moving the pointer past the end and setting end of file grows the file with zero
            // bytes to exactly one byte over kMaxSequenceFileBytes.
            ASSERT_TRUE(::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
        }
        const std::string before = ReadBytes(store.FilePath());

        // A new store per case, so the failed-load state of the previous case cannot carry over.
        CSequenceStore session(appData.Path());
        CMacroLibrary loaded;
        // One macro is put in before loading to show that an Unreadable load leaves the library as
        // it was.
        AddMacro(loaded, u"Added by the profiles", 1);
        {
            win::CFile held;
            // Opened with share mode 0, so the store's own open fails until this handle closes at
            // the end of the block.
            if (c.held)
                held.Attach(::CreateFileW(session.FilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            EXPECT_EQ(session.Load(loaded), Load::Unreadable);
        }
        EXPECT_TRUE(session.LoadFailed());
        EXPECT_EQ(loaded.Count(), 1);  // untouched
        EXPECT_EQ(session.Save(loaded), Save::Refused);
        EXPECT_TRUE(ReadBytes(session.FilePath()) == before) << "the user's file was written over";
        // A refused save makes no backup either.
        EXPECT_FALSE(FileExists(session.BackupPath()));

        // A later load that reads the file lets saves through again.
        if (c.held) {
            EXPECT_EQ(session.Load(loaded), Load::Loaded);
            // Two, not three: the load replaced the one added macro with the file's two.
            EXPECT_EQ(loaded.Count(), 2);
            EXPECT_EQ(session.Save(loaded), Save::Saved);
        }
        ::DeleteFileW(session.FilePath().c_str());
        ::DeleteFileW(session.BackupPath().c_str());
    }
}

TEST_F(MacroStoreTest, WithoutAFolderToWriteInNothingIsWritten) {
    AddMacro(library, u"Fire", 1);

    // No application-data folder: not a file at the root of the drive either.
    CSequenceStore none(L"");
    EXPECT_TRUE(none.FilePath().empty());
    // Load reports NoFolder and leaves the one macro in the library.
    EXPECT_EQ(none.Load(library), Load::NoFolder);
    EXPECT_EQ(library.Count(), 1);
    EXPECT_EQ(none.Save(library), Save::NoFolder);
    // These paths resolve at the root of the current drive.
    EXPECT_FALSE(FileExists(L"\\VELTRANIX"));
    EXPECT_FALSE(FileExists(L"\\sequence.dat"));

    // An application-data folder that is not there is not made up.
    const std::wstring missing = appData.Path() + L"missing";
    CSequenceStore gone(missing);
    EXPECT_EQ(gone.Load(library), Load::NoFile);
    EXPECT_EQ(gone.Save(library), Save::Failed);
    // The first test saved into a fresh temp folder, so Save makes the folders below appData; this
    // shows it does not make appData itself.
    EXPECT_FALSE(FileExists(missing));

    // A file where a folder of the path should be.
    WriteBytes(appData.Path() + L"VELTRANIX", "not a folder");
    EXPECT_EQ(store.Load(library), Load::NoFile);
    EXPECT_EQ(store.Save(library), Save::Failed);
    EXPECT_EQ(ReadBytes(appData.Path() + L"VELTRANIX"), "not a folder");

    // The user's own folder exists under Wine as under Windows.
    const std::wstring user = CSequenceStore::ForUser().FolderPath();
    EXPECT_FALSE(user.empty());
    // 24 is the length of the three-folder suffix compared here.
    EXPECT_EQ(user.substr(user.size() - 24), L"\\VELTRANIX\\QX4182\\config");
}
