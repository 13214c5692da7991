// Every file the programs write, written when the disk is full, after a
// crash left a temporary file behind, and by two writers at once: the old
// file stays whole until a complete new one replaces it, the caller hears
// of a failure, and the files keep the format the platform's own writes
// give them.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/ini_file_win.h"
#include "common/ini_text.h"
#include "common/profile_store_win.h"
#include "common/replace_file_win.h"
#include "common/text_field.h"
#include "option/macros/sequence_store_win.h"
#include "temp_folder.h"
#include "winlib/wide.h"

using namespace tamber;
using tamber::test::FileExists;
using tamber::test::ReadBytes;
using tamber::test::WriteBytes;

namespace {

// The disk is full for one file only.
std::wstring g_fullFor;
DiskFull g_fault = DiskFull::No;

DiskFull FullDisk(const std::wstring& path) {
    return ::lstrcmpiW(path.c_str(), g_fullFor.c_str()) == 0 ? g_fault : DiskFull::No;
}

class CFullDisk {
public:
    CFullDisk(std::wstring path, DiskFull fault) {
        g_fullFor = std::move(path);
        g_fault = fault;
        SetDiskFullHook(&FullDisk);
    }
    ~CFullDisk() { SetDiskFullHook(nullptr); }
    CFullDisk(const CFullDisk&) = delete;
    CFullDisk& operator=(const CFullDisk&) = delete;
};

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

std::unique_ptr<SettingsBlock> BlockNumbered(int n) {
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = n % kProfileCount;
    block->MouseType = n;
    for (int i = 0; i < kProfileCount; ++i) {
        SetFieldText(block->Profiles[i].ProFileName, u"Set " + DecimalText(n));
        block->Profiles[i].Sensitivity_X = n;
    }
    return block;
}

// Files whose name ends in ".tmp", anywhere under `folder`.
std::vector<std::wstring> Temporaries(const std::wstring& folder) {
    std::vector<std::wstring> found;
    WIN32_FIND_DATAW entry;
    const HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            for (auto& inner : Temporaries(folder + name + L"\\")) found.push_back(std::move(inner));
        } else if (name.size() > 4 && ::lstrcmpiW(name.c_str() + name.size() - 4, L".tmp") == 0) {
            found.push_back(folder + name);
        }
    } while (::FindNextFileW(find, &entry));
    ::FindClose(find);
    return found;
}

void AddMacro(CMacroLibrary& library, std::u16string_view name) {
    MacroRecord* macro = library.Add(name);
    ASSERT_NE(macro, nullptr);
    macro->EventCount = 1;
    macro->Events[0] = {0x04, kKeyPress, 30};
}

// A session of Option with the macro library: it loads, adds a macro and saves.
CSequenceStore::SaveResult SaveMacrosAdding(const std::wstring& appData, std::u16string_view name) {
    CSequenceStore store(appData);
    CMacroLibrary library;
    store.Load(library);
    AddMacro(library, name);
    return store.Save(library);
}

class FileSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The files as an earlier run left them.
        ASSERT_EQ(store.SaveAll(*BlockNumbered(1)), 1);
        CIniSection display(store.IndexPath(), u"OSDData");
        display.WriteString(u"Message", u"Old");
        ASSERT_FALSE(display.Failed());
        ASSERT_TRUE(CProfileStore::WriteNewProfileFile(BlockNumbered(1)->Profiles[0], exported));
        ASSERT_TRUE(::CreateDirectoryW(appData.c_str(), nullptr));
        ASSERT_EQ(SaveMacrosAdding(appData, u"First"), CSequenceStore::SaveResult::Saved);
        ASSERT_EQ(SaveMacrosAdding(appData, u"Second"), CSequenceStore::SaveResult::Saved);  // backs up the first
        ASSERT_TRUE(FileExists(macros.BackupPath()));
    }

    test::TempFolder folder;
    test::ScratchRegistry registry;
    CProfileStore store{folder.Path(), registry.Root()};
    std::wstring appData = folder.Path() + L"AppData\\";
    CSequenceStore macros{appData};
    std::wstring exported = folder.Path() + L"mine.gmp";
};

}  // namespace

TEST_F(FileSafetyTest, OnAFullDiskEveryFileStaysAsItWasAndTheCallerIsTold) {
    // Each write gives its file new content.
    int next = 10;
    const auto storedCurrent = [&] {
        CIniSection index(store.IndexPath());
        return ReadInt(index, u"CurrentProfile", 0);
    };
    const struct {
        const char* name;
        std::wstring path;
        std::function<bool()> write;  // whether the caller is told it worked
        bool told = true;             // whether the caller hears of this file's failure
    } files[] = {
        {"a profile file, by save-all", store.ProfilePath(1),
         [&] { return store.SaveAll(*BlockNumbered(++next)) == 1; }},
        {"config.ini, by save-all", store.IndexPath(), [&] { return store.SaveAll(*BlockNumbered(++next)) == 1; }},
        {"config.ini, the current profile", store.IndexPath(),
         [&] { return store.SaveCurrentProfile((storedCurrent() + 1) % kProfileCount); }},
        {"config.ini, the device's presence", store.IndexPath(), [&] { return store.WriteDevicePresence(0); }},
        {"config.ini, a key of the display's", store.IndexPath(),
         [&] {
             CIniSection display(store.IndexPath(), u"OSDData");
             display.WriteString(u"Message", u"New");
             return !display.Failed();
         }},
        {"an exported profile", exported,
         [&] { return CProfileStore::WriteNewProfileFile(BlockNumbered(++next)->Profiles[0], exported); }},
        {"sequence.dat", macros.FilePath(),
         [&] { return SaveMacrosAdding(appData, u"Third") == CSequenceStore::SaveResult::Saved; }},
        // A backup that cannot be made does not stop the save: the file
        // itself is still replaced only whole.
        {"sequence.dat's backup", macros.BackupPath(),
         [&] { return SaveMacrosAdding(appData, u"Third") == CSequenceStore::SaveResult::Saved; }, false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const std::string before = ReadBytes(file.path);
        ASSERT_FALSE(before.empty());
        for (const DiskFull fault : {DiskFull::Refuses, DiskFull::CutsShort}) {
            SCOPED_TRACE(fault == DiskFull::Refuses ? "the write refused" : "the write cut short unnoticed");
            bool worked = false;
            {
                CFullDisk full(file.path, fault);
                worked = file.write();
            }
            EXPECT_EQ(worked, !file.told);
            EXPECT_TRUE(ReadBytes(file.path) == before) << "the old file was changed";
            EXPECT_TRUE(Temporaries(folder.Path()).empty()) << "a temporary file was left";
        }
        // The same write with room on the disk does reach this file.
        EXPECT_TRUE(file.write());
        EXPECT_FALSE(ReadBytes(file.path) == before);
        EXPECT_TRUE(Temporaries(folder.Path()).empty());
    }
}

// A crash part-way leaves the temporary file; the next write must neither
// take its content in nor leave it lying there.
TEST_F(FileSafetyTest, WhatACrashLeftBesideAFileNeitherGetsInNorStays) {
    const std::string leftover = "[Setting]\r\nFromTheCrash=1\r\n[Crash]\r\nFromTheCrash=1\r\n";
    for (const std::wstring& path : {store.IndexPath(), store.ProfilePath(2), exported})
        WriteBytes(path + L".tmp", leftover);
    WriteBytes(macros.FilePath() + L".tmp", leftover);

    ASSERT_EQ(store.SaveAll(*BlockNumbered(5)), 1);
    ASSERT_TRUE(CProfileStore::WriteNewProfileFile(BlockNumbered(5)->Profiles[0], exported));
    ASSERT_EQ(SaveMacrosAdding(appData, u"Third"), CSequenceStore::SaveResult::Saved);

    for (const std::wstring& path : {store.IndexPath(), store.ProfilePath(2), exported, macros.FilePath()}) {
        SCOPED_TRACE(Narrow(path));
        const std::string bytes = ReadBytes(path);
        EXPECT_FALSE(bytes.empty());
        std::string wide;
        for (const char c : std::string("FromTheCrash")) wide += {c, '\0'};
        EXPECT_EQ(bytes.find("FromTheCrash"), std::string::npos);
        EXPECT_EQ(bytes.find(wide), std::string::npos);
    }
    auto loaded = BlockNumbered(0);
    store.LoadAll(*loaded);
    EXPECT_EQ(loaded->Profiles[2].Sensitivity_X, 5);
    EXPECT_TRUE(Temporaries(folder.Path()).empty());
}

namespace {

// What the store wrote before it wrote through a temporary file: the file
// made UTF-16 in place, then the platform's own write on it.
void MakeUnicodeInPlace(const std::wstring& path) {
    const std::string bytes = FileExists(path) ? ReadBytes(path) : std::string();
    if (bytes.rfind("\xFF\xFE", 0) == 0) return;
    std::wstring text(bytes.size(), L'\0');
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                                        static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(n));
    WriteBytes(path, "\xFF\xFE" + std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
}

using KeyValues = std::vector<std::pair<std::u16string, std::u16string>>;

void WriteSectionInPlace(const std::wstring& path, const KeyValues& writes) {
    MakeUnicodeInPlace(path);
    std::vector<wchar_t> buffer(1 << 20);
    const DWORD n = ::GetPrivateProfileSectionW(L"Setting", buffer.data(), static_cast<DWORD>(buffer.size()),
                                                path.c_str());
    IniValues others = ParseSectionLines({reinterpret_cast<const char16_t*>(buffer.data()), n});
    std::u16string lines;
    for (const auto& [key, value] : writes) {
        others.erase(key);
        lines.append(key).append(u"=").append(value).push_back(u'\0');
    }
    for (const auto& [key, value] : others) lines.append(key).append(u"=").append(value).push_back(u'\0');
    lines.push_back(u'\0');
    ::WritePrivateProfileSectionW(L"Setting", win::W(lines.c_str()), path.c_str());
}

void WriteKeyInPlace(const std::wstring& path, const std::u16string& key, const std::u16string& value) {
    MakeUnicodeInPlace(path);
    ::WritePrivateProfileStringW(L"Setting", win::W(key.c_str()), win::W(value.c_str()), path.c_str());
}

// The keys and values a profile is written as, in order.
class CRecordedSection final : public ProfileSection {
public:
    std::u16string ReadString(std::u16string_view) override { return {}; }
    bool ReadStruct(std::u16string_view, void*, std::size_t) override { return false; }
    void WriteString(std::u16string_view key, std::u16string_view value) override { writes.emplace_back(key, value); }
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override {
        writes.emplace_back(key, EncodeStructText(data, size));
    }
    KeyValues writes;
};

constexpr char kUnicodeProfile[] =
    "\xFF\xFE[\0S\0e\0t\0t\0i\0n\0g\0]\0\r\0\n\0P\0r\0o\0F\0i\0l\0e\0N\0a\0m\0e\0=\0O\0l\0d\0\r\0\n\0"
    "E\0x\0t\0r\0a\0=\0k\0e\0p\0t\0\r\0\n\0[\0N\0o\0t\0e\0s\0]\0\r\0\n\0;\0h\0a\0n\0d\0\r\0\n\0A\0=\0001\0\r\0\n\0";

}  // namespace

// The bytes of each file are those the platform's own writes gave before
// the writes went through a temporary file: Monitor, Option, the display
// and files already in the field read them.
TEST_F(FileSafetyTest, TheFilesKeepTheBytesThePlatformsOwnWritesGive) {
    auto block = BlockNumbered(7);
    SetFieldText(block->Profiles[0].ProFileName, u"\u0421\u043d\u0430\u0439\u043f\u0435\u0440");
    CRecordedSection recorded;
    WriteProfile(block->Profiles[0], recorded);
    const std::function<void(const std::wstring&)> profileNow = [&](const std::wstring& path) {
        ASSERT_TRUE(CProfileStore::WriteProfileFile(block->Profiles[0], path));
    };
    const std::function<void(const std::wstring&)> profileBefore = [&](const std::wstring& path) {
        WriteSectionInPlace(path, recorded.writes);
    };
    const std::function<void(const std::wstring&)> keyNow = [&](const std::wstring& path) {
        CIniSection section(path);
        section.WriteString(u"CurrentProfile", u"3");
        ASSERT_FALSE(section.Failed());
    };
    const std::function<void(const std::wstring&)> keyBefore = [&](const std::wstring& path) {
        WriteKeyInPlace(path, u"CurrentProfile", u"3");
    };
    const struct {
        const char* name;
        const char* file;  // nullptr: no file yet
        std::size_t size;
        const std::function<void(const std::wstring&)>& now;
        const std::function<void(const std::wstring&)>& before;
    } cases[] = {
        {"a new profile file", nullptr, 0, profileNow, profileBefore},
        {"a profile file with keys and sections of others", kUnicodeProfile, sizeof kUnicodeProfile - 1, profileNow,
         profileBefore},
        {"an ANSI profile file of an earlier version", "[Setting]\r\nProFileName=Old Days\r\ndpibyDpiIndicator0=9\r\n",
         0, profileNow, profileBefore},
        {"a new config.ini", nullptr, 0, keyNow, keyBefore},
        {"an ANSI config.ini", "[Setting]\r\nMouseType=2\r\nCurrentProfile=1\r\n[OSDData]\r\nMessage=Hello\r\n", 0,
         keyNow, keyBefore},
        {"a config.ini of other programs' keys", kUnicodeProfile, sizeof kUnicodeProfile - 1, keyNow, keyBefore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring now = folder.Path() + L"now.ini", before = folder.Path() + L"before.ini";
        for (const std::wstring& path : {now, before}) {
            ::DeleteFileW(path.c_str());
            if (c.file) WriteBytes(path, std::string(c.file, c.size ? c.size : std::strlen(c.file)));
        }
        c.now(now);
        c.before(before);
        const std::string written = ReadBytes(now);
        EXPECT_EQ(written.rfind("\xFF\xFE", 0), 0u);
        EXPECT_TRUE(written == ReadBytes(before)) << "the bytes differ from the platform's own";
    }
    EXPECT_TRUE(Temporaries(folder.Path()).empty());
}

// Monitor, Option and the display write config.ini each on their own; a
// writer that built on the file as it was before another's write would
// undo that write.
TEST_F(FileSafetyTest, TwoWritersOfOneFileEachKeepTheOthersKeys) {
    constexpr int kWrites = 40;
    const std::wstring index = store.IndexPath();
    const auto writer = [&index](const char16_t* section, const char16_t* prefix) {
        for (int i = 0; i < kWrites; ++i) {
            CIniSection keys(index, section);
            keys.WriteString(prefix + DecimalText(i), DecimalText(i));
        }
    };
    std::thread monitor(writer, u"Setting", u"M");
    std::thread option(writer, u"Profile1", u"O");
    monitor.join();
    option.join();

    for (const auto& [section, prefix] : {std::pair{u"Setting", u"M"}, std::pair{u"Profile1", u"O"}}) {
        CIniSection keys(index, section);
        for (int i = 0; i < kWrites; ++i)
            EXPECT_EQ(keys.ReadString(prefix + DecimalText(i)), DecimalText(i))
                << Narrow(win::ToWide(section)) << " " << i;
    }
    CIniSection settings(index);
    EXPECT_EQ(ReadInt(settings, u"CurrentProfile", -1), 1);  // from SetUp, kept
    EXPECT_TRUE(Temporaries(folder.Path()).empty());
}
