/*
 * Checks CProfileStore, which keeps a SettingsBlock of profiles in an index file and one file per
 * profile in a program folder, with some pointer settings under a registry root. The fixture gives
 * each test a fresh temporary folder and scratch registry key. Each test builds or loads blocks
 * and compares them field by field, or byte by byte with memcmp. Files are also read with the
 * platform's own private-profile functions, which pins the stored format: a Setting section,
 * UTF-16 text with a byte order mark, and button slots stored as checksummed struct hex. The cases
 * cover damaged, missing, locked, oversized and plain ANSI files, and the values that fall back to
 * factory content.
 */
#include "common/profile_store_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/ini_file_win.h"
#include "common/pointer_registry_win.h"
#include "common/text_field.h"
#include "temp_folder.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

using namespace tamber;
using tamber::test::FileExists;
using tamber::test::ReadBytes;
using tamber::test::WriteBytes;

namespace {

// Zeroing the whole block first gives padding bytes a fixed value, so the byte-wise memcmp
// comparisons below compare only what the store and the fill functions set.
std::unique_ptr<SettingsBlock> NewBlock() {
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    ClearBlock(*block);
    return block;
}

// A block whose profiles differ from the factory ones everywhere it matters.
std::unique_ptr<SettingsBlock> EditedBlock() {
    // Values depend on the profile index, so a profile loaded into the wrong slot shows up:
    // profile 2, for example, gets the name "Profile 2", DbleClickSpeed 302, MouseSpeed 7 and
    // CpiLevel_X[2] 32.
    auto block = NewBlock();
    DefaultFillAll(*block);
    block->CurrentProfile = 2;
    block->MouseType = 1;
    block->MouseColor = 3;
    for (int i = 0; i < kProfileCount; ++i) {
        ProfileRecord& p = block->Profiles[i];
        SetFieldText(p.ProFileName, u"Profile " + DecimalText(i));
        p.DbleClickSpeed = 300 + i;
        p.MouseSpeed = 5 + i;
        p.Acceleration = 8;
        p.AccelerationFlag = 1;  // row 8 reads back as itself
        p.CpiLevel_X[2] = 30 + i;
        p.LiftLevel = -7;
        p.OTGSpeed = 200;
        // Slot 4 becomes a macro of two events, each taking four bytes of Data: the same key code
        // pressed at offset 0 and released at offset 4.
        ButtonSlot& macro = p.MacroKeyInfo[4];
        macro.FunctionCode = fn::kMacro;
        SetFieldText(macro.SlotName, u"Reload");
        macro.DataCount = 2;
        macro.Data[0] = 0x15;
        macro.Data[1] = kKeyPress;
        macro.Data[4] = 0x15;
        macro.Data[5] = kKeyRelease;
    }
    return block;
}

// rfind from position 0 can only match at the start, so this is a prefix test; FF FE is the UTF-16
// little-endian byte order mark.
bool StartsWithBom(const std::wstring& path) { return ReadBytes(path).rfind("\xFF\xFE", 0) == 0; }

// Members are built in declaration order, so the folder and registry key exist before the store is
// given them, and they are removed only after the store is destroyed.
class StoreTest : public ::testing::Test {
protected:
    test::TempFolder folder;
    test::ScratchRegistry registry;
    CProfileStore store{folder.Path(), registry.Root()};
};

}  // namespace

TEST_F(StoreTest, SaveAllThenLoadAllGivesBackTheBlock) {
    const auto saved = EditedBlock();
    store.SaveAll(*saved);

    auto loaded = NewBlock();
    EXPECT_EQ(store.LoadAll(*loaded), 1);
    EXPECT_EQ(loaded->CurrentProfile, 2);
    EXPECT_EQ(loaded->MouseType, 1);
    EXPECT_EQ(loaded->MouseColor, 3);
    for (int i = 0; i < kProfileCount; ++i) {
        // Indicators are written as dpiIndicatorN but read from dpibyDpiIndicatorN, as the export
        // and ANSI tests show, so after a round trip each one holds kIndicatorNotSet instead of
        // the saved value.
        ProfileRecord expected = saved->Profiles[i];
        std::memset(expected.dpiIndicator, kIndicatorNotSet, sizeof expected.dpiIndicator);
        EXPECT_EQ(std::memcmp(&loaded->Profiles[i], &expected, sizeof expected), 0) << "profile " << i;
    }
}

TEST_F(StoreTest, ProfileFilesAreReadableByThePlatformsOwnFunctions) {
    const auto saved = EditedBlock();
    const std::wstring path = folder.Path() + L"export.gmp";
    // WriteProfileFile is static and takes any path, so one profile can be exported outside the
    // store's own layout.
    CProfileStore::WriteProfileFile(saved->Profiles[2], path);

    ButtonSlot slot;
    // Reading the slot back with GetPrivateProfileStructW shows it is stored byte for byte in the
    // platform's hex-with-checksum struct format.
    ASSERT_TRUE(::GetPrivateProfileStructW(L"Setting", L"MacroKeyInfo4", &slot, sizeof slot, path.c_str()));
    EXPECT_EQ(std::memcmp(&slot, &saved->Profiles[2].MacroKeyInfo[4], sizeof slot), 0);
    EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"DbleClickSpeed", 0, path.c_str()), 302);
    EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"dpiIndicator4", 0, path.c_str()), 5);
    wchar_t name[64] = {};
    ::GetPrivateProfileStringW(L"Setting", L"ProFileName", L"", name, 64, path.c_str());
    EXPECT_STREQ(name, L"Profile 2");
}

TEST_F(StoreTest, NewFilesAreUnicodeAndKeepNamesInAnyScript) {
    // Several scripts plus one character above U+FFFF, which takes a surrogate pair in UTF-16.
    const std::u16string name = u"\u041f\u0440\u043e\u0444\u0438\u043b\u044c \u65e5\u672c \U0001F3AE";
    auto block = EditedBlock();
    SetFieldText(block->Profiles[1].ProFileName, name);
    SetFieldText(block->Profiles[1].MacroKeyInfo[4].SlotName, u"\u00c9p\u00e9e");
    store.SaveAll(*block);

    EXPECT_TRUE(StartsWithBom(store.IndexPath()));
    EXPECT_TRUE(StartsWithBom(store.ProfilePath(1)));
    auto loaded = NewBlock();
    store.LoadAll(*loaded);
    EXPECT_EQ(FieldText(loaded->Profiles[1].ProFileName), name);
    EXPECT_EQ(FieldText(loaded->Profiles[1].MacroKeyInfo[4].SlotName), u"\u00c9p\u00e9e");
}

TEST_F(StoreTest, EmptyFolderLoadsFactoryProfilesAndNoCurrentProfile) {
    auto block = NewBlock();
    store.LoadAll(*block);
    EXPECT_EQ(block->CurrentProfile, -1);
    EXPECT_EQ(block->MouseType, -1);
    EXPECT_EQ(block->MouseColor, -1);
    for (int i = 0; i < kProfileCount; ++i) {
        // The expected record starts as a copy of the loaded one, so only the fields
        // DefaultFillProfile sets for index i are really checked.
        ProfileRecord factory = block->Profiles[i];
        DefaultFillProfile(factory, i);
        EXPECT_EQ(std::memcmp(&block->Profiles[i], &factory, sizeof factory), 0) << i;
    }
    EXPECT_FALSE(FileExists(store.IndexPath()));  // loading writes nothing
}

TEST_F(StoreTest, MissingProfileFileBesideAPresentOne) {
    auto saved = EditedBlock();
    store.SaveAll(*saved);
    // Only profile 0's file is gone, so the factory values below (name "Profile", switch indicator
    // 1, CpiLevel_X[2] 24) show the fallback is per file: profile 1 still loads its saved
    // CpiLevel_X[2] of 31.
    ASSERT_TRUE(::DeleteFileW(store.ProfilePath(0).c_str()));

    auto loaded = NewBlock();
    store.LoadAll(*loaded);
    EXPECT_EQ(FieldText(loaded->Profiles[0].ProFileName), u"Profile");
    EXPECT_EQ(loaded->Profiles[0].ProfileSwitchIndictor, 1);
    EXPECT_EQ(loaded->Profiles[0].CpiLevel_X[2], 24);
    EXPECT_EQ(FieldText(loaded->Profiles[1].ProFileName), u"Profile 1");
    EXPECT_EQ(loaded->Profiles[1].CpiLevel_X[2], 31);
}

TEST_F(StoreTest, ProfileFileHeldOpenByAnotherProgramIsNeverOverwrittenWithDefaults) {
    auto saved = EditedBlock();
    store.SaveAll(*saved);
    const std::wstring heldPath = store.ProfilePath(3);
    // The file's exact bytes, compared after the later saves to show it was never rewritten.
    const std::string users = ReadBytes(heldPath);

    auto loaded = NewBlock();
    {
        // As a backup or a virus scanner holds a file: open, sharing nothing.
        win::CFile held(::CreateFileW(heldPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        // Both calls run while the file is held with share mode 0: the load falls back to defaults
        // for profile 3, and the save must not write those defaults into it.
        store.LoadAll(*loaded);
        store.SaveAll(*loaded);
    }
    EXPECT_EQ(FieldText(loaded->Profiles[3].ProFileName), u"Profile");  // defaults to work with
    EXPECT_EQ(FieldText(loaded->Profiles[2].ProFileName), u"Profile 2");

    // Later saves, by other store objects as the programs make them, once the file is free again.
    SetFieldText(loaded->Profiles[2].ProFileName, u"Renamed");
    // A new store object saves after the file is free again and still leaves profile 3 alone, so
    // the mark that it was never read cannot live only in the first store's members.
    CProfileStore(folder.Path(), registry.Root()).SaveAll(*loaded);
    EXPECT_TRUE(ReadBytes(heldPath) == users) << "the user's file was written over";
    ProfileRecord other;
    CProfileStore::ReadProfileFile(other, store.ProfilePath(2));
    EXPECT_EQ(FieldText(other.ProFileName), u"Renamed");  // the readable ones are saved as ever

    // A load that reads the file takes it back into the saves.
    auto reloaded = NewBlock();
    // Once a load actually reads profile 3, saves of it resume, as the edited name read back below
    // shows.
    store.LoadAll(*reloaded);
    EXPECT_EQ(FieldText(reloaded->Profiles[3].ProFileName), u"Profile 3");
    SetFieldText(reloaded->Profiles[3].ProFileName, u"Edited");
    store.SaveAll(*reloaded);
    ProfileRecord edited;
    CProfileStore::ReadProfileFile(edited, heldPath);
    EXPECT_EQ(FieldText(edited.ProFileName), u"Edited");
}

// Each file goes through an immediate CIniSection write and a batched one. An empty file must come
// out as UTF-16 with both keys; one of 64 MiB plus one byte must keep its original head and size.
TEST_F(StoreTest, OnlyAnEmptyIniFileIsMadeUnicodeAndOneThatCannotBeReadIsNeverWritten) {
    const std::string head = "[Setting]\r\nKept=1\r\n";
    const struct {
        const char* what;
        std::string content;
        LONGLONG size;  // the file is extended with zeros to this size
        bool written;
    } cases[] = {
        {"empty", "", 0, true},
        {"too large to be ours, so never read", head, 64 * 1024 * 1024 + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = folder.Path() + L"file.ini";
        WriteBytes(path, c.content);
        if (c.size > 0) {
            win::CFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(file);
            LARGE_INTEGER end{};
            end.QuadPart = c.size;
            // Moving the pointer past the end and setting the end of file grows the file to the
            // wanted size without writing the zeros by hand.
            ASSERT_TRUE(::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
        }

        // The one-argument section writes to Setting, since the key checks below read it there.
        CIniSection(path).WriteString(u"Added", u"2");
        // Batched writes are held until Commit, so Commit must come before the file is inspected.
        CIniSection batched(path, kSettingSection, CIniSection::Writes::Batched);
        batched.WriteString(u"Batched", u"3");
        batched.Commit();

        win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        char start[32] = {};
        DWORD read = 0;
        ::ReadFile(file.Get(), start, sizeof start, &read, nullptr);
        LARGE_INTEGER size{};
        ::GetFileSizeEx(file.Get(), &size);
        file.Close();
        if (c.written) {
            EXPECT_TRUE(StartsWithBom(path));
            EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"Added", 0, path.c_str()), 2);
            EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"Batched", 0, path.c_str()), 3);
        } else {
            // Only the first head.size() bytes are compared; the zeros after them are covered by
            // the size check.
            EXPECT_EQ(std::string(start, head.size()), head);
            EXPECT_EQ(size.QuadPart, c.size);
        }
        ::DeleteFileW(path.c_str());
    }
}

TEST_F(StoreTest, OutOfRangeCurrentProfileLoadsAsUnset) {
    // 7 and -3 are out of range and load as -1; x is not a number, reads as 0 and is a valid
    // profile.
    for (const char* stored : {"7", "-3", "x"}) {
        WriteBytes(store.IndexPath(), std::string("[Setting]\r\nCurrentProfile=") + stored + "\r\n");
        auto block = NewBlock();
        store.LoadAll(*block);
        EXPECT_EQ(block->CurrentProfile, stored[0] == 'x' ? 0 : -1) << stored;
    }
}

TEST_F(StoreTest, DamagedSlotsGetFactoryContentAndOthersLoad) {
    const auto saved = EditedBlock();
    const std::wstring path = store.ProfilePath(3);
    ::CreateDirectoryW((folder.Path() + L"config").c_str(), nullptr);
    CProfileStore::WriteProfileFile(saved->Profiles[3], path);

    // Slot 4 holds a macro. Damage its stored text in the ways a hand edit
    // or a torn write would, then load.
    ButtonSlot slot = saved->Profiles[3].MacroKeyInfo[4];
    const struct {
        const char* what;
        std::string hexSuffix;  // appended after the slot's hex (checksum included)
        bool dropLastTwo;
        bool flipChecksum;
        bool remove;
    } cases[] = {
        {"wrong checksum", "", false, true, false},
        {"too short", "", true, false, false},
        {"missing", "", false, false, true},
    };
    // Each pass first rewrites the intact slot, so no case builds on another's damage.
    for (const auto& c : cases) {
        ::WritePrivateProfileStructW(L"Setting", L"MacroKeyInfo4", &slot, sizeof slot, path.c_str());
        wchar_t hex[2000] = {};
        ::GetPrivateProfileStringW(L"Setting", L"MacroKeyInfo4", L"", hex, 2000, path.c_str());
        std::wstring text = hex;
        // The last hex digit belongs to the checksum byte; toggling it between 0 and 1 makes the
        // stored sum disagree with the data.
        if (c.flipChecksum) text.back() = text.back() == L'0' ? L'1' : L'0';
        // Dropping two hex digits removes one byte, leaving the text one byte short of a
        // ButtonSlot plus its checksum.
        if (c.dropLastTwo) text.resize(text.size() - 2);
        text += win::ToWide(std::u16string(c.hexSuffix.begin(), c.hexSuffix.end()));
        ::WritePrivateProfileStringW(L"Setting", L"MacroKeyInfo4", c.remove ? nullptr : text.c_str(), path.c_str());

        ProfileRecord loaded;
        CProfileStore::ReadProfileFile(loaded, path);
        ButtonSlot factory;
        DefaultFillSlot(factory, 4);
        // Only slot 4 falls back to DefaultFillSlot; slot 5 and the profile name must still load
        // as written.
        EXPECT_EQ(std::memcmp(&loaded.MacroKeyInfo[4], &factory, sizeof factory), 0) << c.what;
        EXPECT_EQ(std::memcmp(&loaded.MacroKeyInfo[5], &saved->Profiles[3].MacroKeyInfo[5], sizeof slot), 0);
        EXPECT_EQ(FieldText(loaded.ProFileName), u"Profile 3");
    }
}

TEST_F(StoreTest, StoredMacroOfFortyOneEventsLoadsForty) {
    const auto saved = EditedBlock();
    const std::wstring path = folder.Path() + L"macro.gmp";
    CProfileStore::WriteProfileFile(saved->Profiles[0], path);
    ButtonSlot slot = saved->Profiles[0].MacroKeyInfo[4];
    // The count is raised after the slot is built and then written through the platform, so the
    // checksum is valid and only the count is out of range.
    slot.DataCount = 41;
    ::WritePrivateProfileStructW(L"Setting", L"MacroKeyInfo4", &slot, sizeof slot, path.c_str());

    ProfileRecord loaded;
    CProfileStore::ReadProfileFile(loaded, path);
    // The count is cut to 40, while the rest of the slot, such as its name, loads as stored.
    EXPECT_EQ(loaded.MacroKeyInfo[4].DataCount, 40);
    EXPECT_EQ(FieldText(loaded.MacroKeyInfo[4].SlotName), u"Reload");
}

TEST_F(StoreTest, OverlongNamesAreCutToTheirFields) {
    const std::wstring path = folder.Path() + L"long.gmp";
    // Both strings are longer than their fields; the loaded text keeps one character fewer than
    // the field size.
    const std::wstring longName(300, L'N');
    const std::wstring longPath(600, L'P');
    ::WritePrivateProfileStringW(L"Setting", L"ProFileName", longName.c_str(), path.c_str());
    ::WritePrivateProfileStringW(L"Setting", L"GameFile", longPath.c_str(), path.c_str());

    ProfileRecord loaded;
    CProfileStore::ReadProfileFile(loaded, path);
    EXPECT_EQ(FieldText(loaded.ProFileName), std::u16string(kProfileNameChars - 1, u'N'));
    EXPECT_EQ(FieldText(loaded.GameFile), std::u16string(kGameFileChars - 1, u'P'));
}

TEST_F(StoreTest, AnsiFilesFromEarlierVersionsLoadAndBecomeUnicodeOnWrite) {
    ::CreateDirectoryW((folder.Path() + L"config").c_str(), nullptr);
    // Plain ANSI text without a byte order mark, including an OSDData section the block has no
    // field for.
    WriteBytes(store.IndexPath(),
               "[Setting]\r\nCurrentProfile=1\r\nMouseType=2\r\n[OSDData]\r\nMessage=Hello\r\n");
    WriteBytes(store.ProfilePath(1),
               "[Setting]\r\nProFileName=Old Days\r\nDbleClickSpeed=432\r\ndpibyDpiIndicator0=9\r\n");

    auto block = NewBlock();
    store.LoadAll(*block);
    EXPECT_EQ(block->CurrentProfile, 1);
    EXPECT_EQ(block->MouseType, 2);
    EXPECT_EQ(FieldText(block->Profiles[1].ProFileName), u"Old Days");
    EXPECT_EQ(block->Profiles[1].Sensitivity_X, -1);  // present file, missing key: no factory value
    EXPECT_EQ(block->Profiles[1].dpiIndicator[0], 9);

    // A name outside ASCII, checked after the save has converted both files to UTF-16.
    SetFieldText(block->Profiles[1].ProFileName, u"\u0421\u043d\u0430\u0439\u043f\u0435\u0440");
    store.SaveAll(*block);
    EXPECT_TRUE(StartsWithBom(store.IndexPath()));
    EXPECT_TRUE(StartsWithBom(store.ProfilePath(1)));

    wchar_t message[32] = {};
    ::GetPrivateProfileStringW(L"OSDData", L"Message", L"", message, 32, store.IndexPath().c_str());
    EXPECT_STREQ(message, L"Hello");  // other programs' keys survive the conversion
    auto reloaded = NewBlock();
    store.LoadAll(*reloaded);
    EXPECT_EQ(FieldText(reloaded->Profiles[1].ProFileName), u"\u0421\u043d\u0430\u0439\u043f\u0435\u0440");
    EXPECT_EQ(reloaded->Profiles[1].dpiIndicator[0], 9);  // the read-side key was kept
}

TEST_F(StoreTest, IndexValuesWrittenOnTheirOwn) {
    store.SaveCurrentProfile(4);
    // Neither call needs a loaded block, and each creates the index file on its own, already in
    // UTF-16.
    store.WriteDevicePresence(1);
    const std::wstring index = store.IndexPath();
    EXPECT_TRUE(StartsWithBom(index));
    // The default of -9 tells a missing key apart from a stored 0.
    EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"CurrentProfile", -9, index.c_str()), 4);
    EXPECT_EQ(::GetPrivateProfileIntW(L"Setting", L"Device", -9, index.c_str()), 1);
}

TEST_F(StoreTest, PointerSettingsGoWithTheCurrentProfile) {
    auto block = EditedBlock();
    block->CurrentProfile = -1;  // not yet told by the mouse: profile 0 stands in
    block->Profiles[0].ScrollWheelFlag = 1;
    store.SaveAll(*block);
    // With no current profile, profile 0's DbleClickSpeed of 300 goes to the registry, and
    // ScrollWheelFlag 1 shows as WheelScrollLines -1.
    EXPECT_EQ(registry.GetString(kMouseKeyPath, L"DoubleClickSpeed"), L"300");
    EXPECT_EQ(registry.GetString(kDesktopKeyPath, L"WheelScrollLines"), L"-1");

    // Changing the registry value outside the store shows that the load takes profile 0's
    // double-click speed from the registry, while profile 1 keeps its file value of 301.
    registry.SetString(kMouseKeyPath, L"DoubleClickSpeed", L"444");
    auto loaded = NewBlock();
    store.LoadAll(*loaded);
    EXPECT_EQ(loaded->CurrentProfile, -1);
    EXPECT_EQ(loaded->Profiles[0].DbleClickSpeed, 444);
    EXPECT_EQ(loaded->Profiles[1].DbleClickSpeed, 301);
}
