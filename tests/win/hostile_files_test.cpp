// Damaged and hostile copies of every file the programs read: cut short,
// empty, binary garbage whole or in part, very large, in another encoding,
// read-only, and held by another program that shares nothing. Whatever the
// damage: no crash, a clear outcome, factory values only for what cannot be
// read, and the damaged file itself is still there afterwards, never
// replaced by what the program could make of it.
#include <gtest/gtest.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <set>

#include "common/ini_file_win.h"
#include "common/ini_text.h"
#include "common/profile_store_win.h"
#include "common/text_field.h"
#include "devices/devgate/gate_settings_win.h"
#include "monitor_harness.h"
#include "option/macros/sequence_file.h"
#include "option/macros/sequence_store_win.h"
#include "option/skin/skin_file_win.h"
#include "temp_folder.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

using namespace tamber;
using tamber::test::FileExists;
using tamber::test::ReadBytes;
using tamber::test::WriteBytes;

namespace {

// Each value names one kind of damage; CDamagedFile turns it into a file on disk, and some tests
// also branch on it to say which outcome that damage must give.
enum class Damage { Truncated, Empty, Garbage, GarbageInside, Huge, Utf8, Utf16BigEndian, ReadOnly, Held };

struct DamageCase {
    const char* what;
    Damage damage;
};

// Each test walks all nine cases in turn, building a fresh folder, store and file for every case
// so that nothing one case leaves behind reaches the next.
constexpr DamageCase kDamages[] = {
    {"cut short", Damage::Truncated},
    {"zero length", Damage::Empty},
    {"binary garbage", Damage::Garbage},
    {"a run of garbage in the middle", Damage::GarbageInside},
    {"about 100 MB", Damage::Huge},
    {"UTF-8 with its mark", Damage::Utf8},
    {"UTF-16 big-endian", Damage::Utf16BigEndian},
    {"read-only", Damage::ReadOnly},
    {"held by another program", Damage::Held},
};

// 100 × 1024 × 1024 = 104,857,600 bytes: the length the Huge case sets as the file's end.
constexpr LONGLONG kHugeBytes = 100LL * 1024 * 1024;

// A fixed seed gives the same bytes on every run, so a failure can be repeated; each byte is the
// low 8 bits of one 32-bit draw.
std::string Garbage(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(rng());
    return bytes;
}

// The file's text: UTF-16LE after its mark, else one character per byte.
std::u16string TextOf(const std::string& bytes) {
    // rfind with position 0 is a starts-with test. After the two-byte mark the rest is read two
    // bytes per character, an odd last byte dropped: 11 bytes give (11 - 2) / 2 = 4 characters.
    // The memcpy takes the bytes in the machine's own order, which on Windows is little-endian.
    if (bytes.rfind("\xFF\xFE", 0) == 0) {
        std::u16string text((bytes.size() - 2) / 2, u'\0');
        std::memcpy(text.data(), bytes.data() + 2, text.size() * 2);
        return text;
    }
    // Without the UTF-16LE mark, each byte becomes one character.
    return std::u16string(bytes.begin(), bytes.end());
}

// The first call, with no buffer, returns the byte count n; the second fills exactly n bytes. A
// non-ASCII character such as ü comes out as two bytes, and the three-byte UTF-8 mark goes in
// front.
std::string Utf8File(const std::string& good) {
    const std::wstring text = win::ToWide(TextOf(good));
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr,
                                        nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr, nullptr);
    return "\xEF\xBB\xBF" + bytes;
}

// Mark FE FF, then each UTF-16 unit high byte first: '[' (0x005B) is written as 00 5B.
std::string BigEndianFile(const std::string& good) {
    std::string bytes = "\xFE\xFF";
    for (const char16_t c : TextOf(good)) {
        bytes.push_back(static_cast<char>(c >> 8));
        bytes.push_back(static_cast<char>(c & 0xFF));
    }
    return bytes;
}

// For failure messages only: ASCII is kept, anything else prints as '?'.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// Returns -1 when the attributes cannot be read; otherwise joins the two 32-bit halves, so high 1
// and low 0 give 4,294,967,296.
std::int64_t SizeOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<std::int64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

// A good file damaged as the case says, put back to a plain file at the end
// so the scratch folder can go. The very large one is the good file with
// zeros after it, made by moving its end: no 100 MB are written.
class CDamagedFile {
public:
    // The switch decides the bytes written. Huge, ReadOnly and Held leave the good bytes unchanged
    // and are applied to the file afterwards. Truncated keeps three fifths: 1,000 bytes become
    // 600. GarbageInside overwrites 64 bytes starting at the middle, byte 500 of 1,000.
    CDamagedFile(std::wstring path, const std::string& good, Damage damage) : path_(std::move(path)), damage_(damage) {
        std::string bytes = good;
        switch (damage) {
            case Damage::Truncated: bytes.resize(good.size() * 3 / 5); break;
            case Damage::Empty: bytes.clear(); break;
            case Damage::Garbage: bytes = Garbage(4096, 7); break;
            case Damage::GarbageInside: bytes.replace(good.size() / 2, 64, Garbage(64, 11)); break;
            case Damage::Utf8: bytes = Utf8File(good); break;
            case Damage::Utf16BigEndian: bytes = BigEndianFile(good); break;
            default: break;
        }
        WriteBytes(path_, bytes);
        // head_ is the yardstick for Unchanged; for Huge it is the part before the zeros.
        head_ = bytes;
        // Moving the end to kHugeBytes and setting it there grows the file; the new length reads
        // back as zeros without any being written.
        if (damage == Damage::Huge) {
            win::CFile file(::CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            LARGE_INTEGER end{};
            end.QuadPart = kHugeBytes;
            EXPECT_TRUE(file && ::SetFilePointerEx(file.Get(), end, nullptr, FILE_BEGIN) && ::SetEndOfFile(file.Get()));
        }
        // Set only after the bytes are written, since a read-only file could not be written.
        if (damage == Damage::ReadOnly) ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_READONLY);
        // Share mode 0: while held_ stays open, every other open of the file by anyone fails with
        // a sharing violation.
        if (damage == Damage::Held)
            held_.Attach(::CreateFileW(path_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only the Held case needs the handle; for the others this expectation always holds.
        EXPECT_TRUE(damage != Damage::Held || held_);
        // Measured after every step of damage, so for Huge this is kHugeBytes.
        size_ = SizeOf(path_);
    }
    // The hold is released before the attribute is cleared. In the tests the TempFolder is
    // declared before this object, so this runs first and the folder can then remove the file.
    ~CDamagedFile() {
        held_.Close();
        ::SetFileAttributesW(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
    // Not copyable: each damaged file is restored by exactly one object.
    CDamagedFile(const CDamagedFile&) = delete;
    CDamagedFile& operator=(const CDamagedFile&) = delete;

    // The damaged bytes (of the very large file, those before its zeros).
    const std::string& Bytes() const { return head_; }
    // The size right after damaging, the floor later saves are held to.
    std::int64_t Size() const { return size_; }

    // The file is byte for byte as the damage left it.
    bool Unchanged() const {
        // Size is compared first; a missing file gives -1 and fails here.
        if (SizeOf(path_) != size_) return false;
        if (damage_ == Damage::Held) return true;  // cannot be read; its size is what can be seen
        // Ordinary files are compared whole; the Huge one below reads only as many bytes as head_
        // holds, not 100 MB.
        if (damage_ != Damage::Huge) return ReadBytes(path_) == head_;
        win::CFile file(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        std::string start(head_.size(), '\0');
        DWORD read = 0;
        // The read must succeed and its bytes must equal head_.
        return file && ::ReadFile(file.Get(), start.data(), static_cast<DWORD>(start.size()), &read, nullptr) &&
               start == head_;
    }
    // What no save can write over: a file held, or too large to be ours.
    bool Untouchable() const { return damage_ == Damage::Held || damage_ == Damage::Huge; }
    // In the tests this always follows Unchanged, which has already failed if the file is gone.
    bool StillReadOnly() const {
        return (::GetFileAttributesW(path_.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
    }

private:
    // The damaged file's path, restored by the destructor.
    std::wstring path_;
    // Chooses how Unchanged compares and whether the file is held.
    Damage damage_;
    // The bytes written before any later damage.
    std::string head_;
    // Size after all damage; compared by Unchanged and returned by Size.
    std::int64_t size_ = 0;
    // Open only in the Held case; closing it releases the file.
    win::CFile held_;
};

// A section as the platform reads it from the file as it is now.
IniValues PlatformSection(const std::wstring& path, const wchar_t* section) {
    // The call fills the buffer with NUL-ended key=value lines and returns their length without
    // the final NUL; when the platform reads nothing, n is 0 and the parsed section is empty.
    std::vector<wchar_t> buffer(256 * 1024);
    const DWORD n = ::GetPrivateProfileSectionW(section, buffer.data(), static_cast<DWORD>(buffer.size()), path.c_str());
    return ParseSectionLines({reinterpret_cast<const char16_t*>(buffer.data()), n});
}

// Every byte is zeroed first, padding included, so any field ClearBlock leaves alone starts at
// zero instead of leftover heap contents.
std::unique_ptr<SettingsBlock> NewBlock() {
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    ClearBlock(*block);
    return block;
}

// Values no factory profile has, so a load can be told apart: a name with é and a CJK character to
// test encodings, double-click speed 321, one CPI level, and a named macro in slot 4.
ProfileRecord UsersProfile() {
    ProfileRecord p;
    DefaultFillProfile(p, 1);
    SetFieldText(p.ProFileName, u"Mine \u00e9\u4e2d");
    p.DbleClickSpeed = 321;
    p.CpiLevel_X[2] = 42;
    ButtonSlot& macro = p.MacroKeyInfo[4];
    macro.FunctionCode = fn::kMacro;
    SetFieldText(macro.SlotName, u"Reload");
    macro.DataCount = 1;
    return p;
}

// The profile file as the store writes it.
std::string ProfileFileBytes(const test::TempFolder& scratch) {
    // Written by the store's own writer and deleted after reading, so the good bytes are exactly
    // what a save produces.
    const std::wstring path = scratch.Path() + L"written.gmp";
    CProfileStore::WriteProfileFile(UsersProfile(), path);
    std::string bytes = ReadBytes(path);
    ::DeleteFileW(path.c_str());
    return bytes;
}

// Mark FF FE, then the units as stored: u"[S" gives FF FE 5B 00 53 00.
std::string Unicode(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes;
}

// The ü in the address means a file read in the wrong encoding shows up as a changed value.
const std::string kConfigIni = Unicode(
    u"[Setting]\r\nCurrentProfile=2\r\nWebAddress=https://example.org/m\u00fcde\r\nMouseType=1\r\nMouseColor=3\r\n"
    u"Device=1\r\n");

// Keys a save writes from the loaded block; after a damaged load their values may differ.
const std::set<std::u16string> kIndexKeys = {u"CurrentProfile", u"MouseType", u"MouseColor"};

// Every key the platform read from the file before the save still reads the
// same after it, but for those the save is meant to change.
void ExpectKeysKept(const IniValues& before, const IniValues& after, const std::set<std::u16string>& changed) {
    // Only keys present before are checked, so keys the save adds are allowed; a key missing or
    // changed fails and is named in the message.
    for (const auto& [key, value] : before) {
        if (changed.count(key)) continue;
        const auto it = after.find(key);
        EXPECT_TRUE(it != after.end() && it->second == value) << "lost or changed: " << Narrow(key);
    }
}

}  // namespace

TEST(HostileFiles, ConfigIniLoadsItsValuesOrNoneAndKeepsWhatItHolds) {
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        test::ScratchRegistry registry;
        CProfileStore store(folder.Path(), registry.Root());
        // The store is made first so that IndexPath gives the file to damage; before is taken from
        // the damaged file, not the good one.
        CDamagedFile file(store.IndexPath(), kConfigIni, c.damage);
        const IniValues before = PlatformSection(store.IndexPath(), L"Setting");

        auto block = NewBlock();
        // Loading reports 1 in every case, damaged or not.
        EXPECT_EQ(store.LoadAll(*block), 1);
        // The file's own value, or none at all: never some other profile.
        EXPECT_TRUE(block->CurrentProfile == 2 || block->CurrentProfile == -1) << block->CurrentProfile;
        // A value the platform itself can read, the store must read too.
        if (before.count(u"CurrentProfile")) {
            EXPECT_EQ(block->CurrentProfile, 2);
        }
        // CurrentProfile=2 sits near the top, inside the three fifths a cut keeps; the read-only
        // file reads whole.
        if (c.damage == Damage::Truncated || c.damage == Damage::ReadOnly) {
            EXPECT_EQ(block->CurrentProfile, 2);
        }
        // No profile files: the factory profiles.
        EXPECT_EQ(FieldText(block->Profiles[1].ProFileName), u"Profile");

        // Untouchable files must come through a save byte for byte; the later checks are skipped
        // for them.
        store.SaveAll(*block);
        if (file.Untouchable()) {
            EXPECT_TRUE(file.Unchanged());
            continue;
        }
        // A UTF-8 file: see SavingLeavesAReadOnlyOrUtf8FileAsTheUserHasIt.
        if (c.damage != Damage::Utf8) {
            ExpectKeysKept(before, PlatformSection(store.IndexPath(), L"Setting"), kIndexKeys);
        }
        // Never smaller than the damaged file: for the empty one, any size from 0 up passes.
        EXPECT_GE(SizeOf(store.IndexPath()), file.Size()) << "replaced by a smaller file";
    }
}

TEST(HostileFiles, AProfileFileLoadsAsTheUsersOrTheFactorysAndIsNeverLost) {
    test::TempFolder scratch;
    const std::string good = ProfileFileBytes(scratch);
    const ProfileRecord users = UsersProfile();
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        test::ScratchRegistry registry;
        CProfileStore store(folder.Path(), registry.Root());
        ::CreateDirectoryW((folder.Path() + L"config").c_str(), nullptr);
        const std::wstring path = store.ProfilePath(1);
        CDamagedFile file(path, good, c.damage);
        const IniValues before = PlatformSection(path, L"Setting");

        auto block = NewBlock();
        EXPECT_EQ(store.LoadAll(*block), 1);
        const ProfileRecord& loaded = block->Profiles[1];
        const std::u16string_view name = FieldText(loaded.ProFileName);
        // Only three names are allowed: the user's, the factory's "Profile", or none.
        EXPECT_TRUE(name == FieldText(users.ProFileName) || name == u"Profile" || name.empty())
            << Narrow(name);
        // Even a garbage file must not give a count above kMaxMacroEvents.
        for (const ButtonSlot& slot : loaded.MacroKeyInfo) EXPECT_LE(slot.DataCount, kMaxMacroEvents);
        if (c.damage == Damage::Truncated || c.damage == Damage::ReadOnly) {
            EXPECT_EQ(name, FieldText(users.ProFileName));
            EXPECT_EQ(loaded.DbleClickSpeed, 321);
        }
        // A held file cannot be read, so profile 1 must be the factory one.
        if (c.damage == Damage::Held) {
            EXPECT_EQ(name, u"Profile");
        }

        store.SaveAll(*block);
        if (file.Untouchable()) {
            EXPECT_TRUE(file.Unchanged());
            continue;
        }
        // A damaged value is rewritten; every sound one stays. The indicator
        // bytes are read from another name than they are written as.
        std::set<std::u16string> changed;
        // Indicator keys and macro slots whose text does not decode into a ButtonSlot are written
        // fresh by the save, so they may change.
        for (const auto& [key, value] : before) {
            if (key.rfind(u"dpiIndicator", 0) == 0) changed.insert(key);
            ButtonSlot slot;
            if (key.rfind(u"MacroKeyInfo", 0) == 0 && !DecodeStructText(value, &slot, sizeof slot)) changed.insert(key);
        }
        ExpectKeysKept(before, PlatformSection(path, L"Setting"), changed);
        // The save may add to the file but must not make it smaller.
        EXPECT_GE(SizeOf(path), file.Size()) << "replaced by a smaller file";
    }
}

TEST(HostileFiles, SequenceDatIsReadOrRefusedAndTheFileAsFoundSurvivesASave) {
    CMacroLibrary users;
    // Three macros, each with two events, the pattern of one key pressed and released.
    for (const char16_t* name : {u"Fire", u"Reload", u"Jump"}) {
        MacroRecord* m = users.Add(name);
        ASSERT_NE(m, nullptr);
        m->EventCount = 2;
        m->Events[0] = {0x15, kKeyPress, 25};
        m->Events[1] = {0x15, kKeyRelease, 0};
    }
    const std::string good = EncodeSequenceFile(users);
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.what);
        test::TempFolder appData;
        CSequenceStore store(appData.Path());
        // Without the folder no file can be written, so the case stops here.
        ASSERT_EQ(::SHCreateDirectoryExW(nullptr, store.FolderPath().c_str(), nullptr), ERROR_SUCCESS);
        CDamagedFile file(store.FilePath(), good, c.damage);

        CMacroLibrary library;
        // One macro before loading lets a refused load be seen: the count must stay 1.
        library.Add(u"Made before loading");
        const CSequenceStore::LoadResult loaded = store.Load(library);
        switch (loaded) {
            case CSequenceStore::LoadResult::Loaded:
                // users has 3 macros, so a load that added to the one already present could reach
                // 4; the check requires the loaded macros to take the library's place, at most 3.
                EXPECT_LE(library.Count(), users.Count());
                break;
            case CSequenceStore::LoadResult::Unreadable:
                EXPECT_EQ(library.Count(), 1) << "the library was touched";
                break;
            default:
                ADD_FAILURE() << "the file was there: " << static_cast<int>(loaded);
        }
        if (c.damage == Damage::ReadOnly) {
            EXPECT_EQ(loaded, CSequenceStore::LoadResult::Loaded);
        }
        // Garbage, a held file and a huge one must all be refused, never half-read.
        if (c.damage == Damage::Held || c.damage == Damage::Huge || c.damage == Damage::Garbage) {
            EXPECT_EQ(loaded, CSequenceStore::LoadResult::Unreadable);
        }

        library.Add(u"Added after loading");
        const CSequenceStore::SaveResult saved = store.Save(library);
        if (loaded == CSequenceStore::LoadResult::Unreadable) {
            // After a refused load, the save must refuse too, leaving the unread file as it was.
            EXPECT_EQ(saved, CSequenceStore::SaveResult::Refused);
        }
        // A file that was not saved over must be intact; one that was saved over must be in the
        // backup byte for byte.
        if (file.Untouchable() || saved != CSequenceStore::SaveResult::Saved) {
            EXPECT_TRUE(file.Unchanged());
        } else {
            // The file as this session found it is kept beside the new one.
            EXPECT_TRUE(ReadBytes(store.BackupPath()) == file.Bytes()) << "the damaged file is gone";
        }
    }
}

TEST(HostileFiles, ASkinDescriptionGivesItsButtonsOrEmptyOnesAndIsOnlyRead) {
    const std::string good = Unicode(
        u"[BUTTONINFO]\r\n1=apply,10,20,30,40,Apply\r\n2=close,50,60,70,80\r\n"
        u"[SCREEN]\r\nMask=page_mask.bmp\r\nNormal=page_normal.JPG\r\n");
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::wstring path = folder.Path() + L"skin_page.ini";
        CDamagedFile file(path, good, c.damage);

        const skin::ButtonEntry apply = skin::ReadButtonEntry(path, L"1");
        const skin::ScreenFiles screen = skin::ReadScreenFiles(path);
        // No half-read entry: without a name, the rectangle is all zero.
        if (apply.name.empty()) {
            EXPECT_EQ(apply.rect, skin::SkinRect{});
        } else {
            EXPECT_EQ(apply.name, u"apply");
            // From 10,20,30,40: 10 + 30 = 40 and 20 + 40 = 60, so the third and fourth numbers are
            // read as extents.
            EXPECT_EQ(apply.rect, (skin::SkinRect{10, 20, 40, 60}));
        }
        EXPECT_TRUE(screen.mask.empty() || screen.mask == u"page_mask.bmp");
        if (c.damage == Damage::Truncated || c.damage == Damage::ReadOnly) {
            EXPECT_EQ(apply.text, u"Apply");
        }
        if (c.damage == Damage::Held || c.damage == Damage::Empty) {
            EXPECT_TRUE(apply.name.empty());
        }
        // Reading a skin description never writes it.
        EXPECT_TRUE(file.Unchanged());
    }
}

TEST(HostileFiles, DevgateIniGivesItsValuesOrTheDefaultsAndIsOnlyRead) {
    // Plain single-byte text with no mark, unlike the UTF-16 files above.
    const std::string good = "[Device]\r\nBackend=virtual\r\nVendorId=0x1234\r\nProductId=0x5678\r\n"
                             "UsagePage=0xFF01\r\nUsage=0x0002\r\n";
    const devgate::GateSettings written{devgate::BackendChoice::Virtual, {0x1234, 0x5678, 0xFF01, 0x0002}};
    const devgate::GateSettings defaults;
    for (const DamageCase& c : kDamages) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        const std::wstring path = folder.Path() + devgate::kSettingsFileName;
        CDamagedFile file(path, good, c.damage);

        const devgate::GateSettings read = devgate::ReadGateSettings(path);
        // Value by value, the file's or the default: never a third one.
        EXPECT_TRUE(read.backend == written.backend || read.backend == defaults.backend);
        EXPECT_TRUE(read.hid.vendorId == written.hid.vendorId || read.hid.vendorId == defaults.hid.vendorId);
        EXPECT_TRUE(read.hid.productId == written.hid.productId || read.hid.productId == defaults.hid.productId);
        EXPECT_TRUE(read.hid.usagePage == written.hid.usagePage || read.hid.usagePage == defaults.hid.usagePage);
        EXPECT_TRUE(read.hid.usage == written.hid.usage || read.hid.usage == defaults.hid.usage);
        // A read-only file still reads whole.
        if (c.damage == Damage::ReadOnly) {
            EXPECT_EQ(read, written);
        }
        // Nothing readable in these three, so every value is the default.
        if (c.damage == Damage::Held || c.damage == Damage::Empty || c.damage == Damage::Garbage) {
            EXPECT_EQ(read, defaults);
        }
        EXPECT_TRUE(file.Unchanged());
    }
}

// A read-only file is not replaced by a save (Wine would let the rename go
// over it where Windows refuses), and a config.ini saved as UTF-8 with its
// mark is read as UTF-8: taken for the code page's text, its section header
// would no longer read as one and every key the save does not write again
// would be lost.
TEST(HostileFiles, SavingLeavesAReadOnlyOrUtf8FileAsTheUserHasIt) {
    test::TempFolder scratch;
    const std::string profile = ProfileFileBytes(scratch);
    const struct {
        const char* what;
        bool config;  // config.ini, else the second profile's file
        Damage damage;
    } cases[] = {
        {"config.ini read-only", true, Damage::ReadOnly},
        {"a profile file read-only", false, Damage::ReadOnly},
        {"config.ini in UTF-8", true, Damage::Utf8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFolder folder;
        test::ScratchRegistry registry;
        CProfileStore store(folder.Path(), registry.Root());
        ::CreateDirectoryW((folder.Path() + L"config").c_str(), nullptr);
        // The path of the file this case damages: config.ini, or the profile file from
        // ProfilePath(1).
        const std::wstring path = c.config ? store.IndexPath() : store.ProfilePath(1);
        CDamagedFile file(path, c.config ? kConfigIni : profile, c.damage);
        const IniValues before = PlatformSection(path, L"Setting");
        auto block = NewBlock();
        store.LoadAll(*block);
        store.SaveAll(*block);
        // A refused save leaves the bytes and the read-only flag as they were.
        if (c.damage == Damage::ReadOnly) {
            EXPECT_TRUE(file.Unchanged());
            EXPECT_TRUE(file.StillReadOnly());
        } else {
            ExpectKeysKept(before, PlatformSection(path, L"Setting"), kIndexKeys);
        }
    }

    // The same for the macro file: it loads, but a save must not replace it.
    test::TempFolder appData;
    CSequenceStore store(appData.Path());
    ASSERT_EQ(::SHCreateDirectoryExW(nullptr, store.FolderPath().c_str(), nullptr), ERROR_SUCCESS);
    CMacroLibrary users;
    users.Add(u"Fire");
    CDamagedFile file(store.FilePath(), EncodeSequenceFile(users), Damage::ReadOnly);
    CMacroLibrary library;
    EXPECT_EQ(store.Load(library), CSequenceStore::LoadResult::Loaded);
    library.Add(u"Reload");
    EXPECT_NE(store.Save(library), CSequenceStore::SaveResult::Saved);
    EXPECT_TRUE(file.Unchanged());
    EXPECT_TRUE(file.StillReadOnly());
}

// The programs themselves, started on damaged files and ended as a user
// ends them: each starts, runs and ends cleanly, and leaves the files as the
// store's rules say.
TEST(HostileFiles, MonitorStartsAndEndsOnDamagedFiles) {
    test::TempFolder scratch;
    const std::string profile = ProfileFileBytes(scratch);
    const struct {
        const char* what;
        Damage config;
        Damage profile;
    } cases[] = {
        {"garbage config.ini, a profile cut short", Damage::Garbage, Damage::Truncated},
        {"config.ini held, a profile held", Damage::Held, Damage::Held},
        {"a huge config.ini, a huge profile", Damage::Huge, Damage::Huge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::MonitorFolder folder;
        ::CreateDirectoryW((folder.Path() + L"config").c_str(), nullptr);
        const std::wstring profilePath = folder.Path() + L"config\\Default1.gmp";
        // Held in pointers so they can be destroyed at a chosen point: after Monitor ends, before
        // the files are read.
        auto config = std::make_unique<CDamagedFile>(folder.Path() + L"config.ini", kConfigIni, c.config);
        auto damaged = std::make_unique<CDamagedFile>(profilePath, profile, c.profile);
        {
            // Monitor ends with this scope, before any file is checked.
            test::RunningMonitor monitor(folder);
            ASSERT_NE(monitor.Window(), nullptr) << "Monitor did not start";
            EXPECT_TRUE(monitor.Exit()) << "Monitor did not end cleanly";
        }
        if (damaged->Untouchable()) {
            EXPECT_TRUE(damaged->Unchanged());
        }
        if (config->Untouchable()) {
            EXPECT_TRUE(config->Unchanged());
        }
        // Releases the holds and read-only flags so the files can be read below.
        config.reset();
        damaged.reset();
        // The cut profile still held the user's name, and Monitor must have kept it.
        if (c.profile == Damage::Truncated) {
            EXPECT_EQ(test::IniString(profilePath, L"Setting", L"ProFileName"), win::ToWide(u"Mine \u00e9\u4e2d"));
        }
        // Released, the held profile must be exactly the good bytes it started with.
        if (c.profile == Damage::Held) {
            EXPECT_TRUE(ReadBytes(profilePath) == profile);
        }
    }
}

TEST(HostileFiles, OptionOpensWithADamagedMainWindowDescription) {
    for (const Damage damage : {Damage::Garbage, Damage::Held, Damage::Truncated}) {
        // The trace shows the enum's number: 2 for Garbage, 8 for Held, 0 for Truncated.
        SCOPED_TRACE(static_cast<int>(damage));
        test::MonitorFolder folder;
        folder.AddOption();
        const std::wstring description = folder.Path() + L"Skins\\skin_main.ini";
        // The folder's own description is taken as the good bytes before it is damaged.
        CDamagedFile file(description, ReadBytes(description), damage);
        test::ChildProcess option;
        ASSERT_TRUE(option.Start(folder.Path() + L"Option.exe"));
        // Option must open within 20 seconds, end within 10 of WM_CLOSE with code 0, and leave the
        // description as it found it.
        const HWND window = test::WaitForOption(20000);
        ASSERT_NE(window, nullptr) << "Option did not open";
        ::PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_TRUE(option.WaitForExit(10000)) << "Option did not end";
        EXPECT_EQ(option.ExitCode(), 0u);
        EXPECT_TRUE(file.Unchanged());
    }
}
