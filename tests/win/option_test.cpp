// Option.exe run for real in a scratch program folder with the built skin,
// alone or beside Monitor (and the virtual mouse), driven through its
// skinned buttons as a user would press them. What Option did is read back
// from its outputs: the profile store, the shared block, the mouse's log.
#include <gtest/gtest.h>

#include <windows.h>

#include <commdlg.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/replace_file_win.h"
#include "common/shared_block_win.h"
#include "common/text_field.h"
#include "option/assign/function_lists.h"
#include "monitor_harness.h"
#include "option/resources/option_resources.h"
#include "option/shell/option_dlg_win.h"
#include "option/shell/option_strings.h"
#include "option/skin/skin_description.h"
#include "option/skin/picture_win.h"
#include "option/skin/region_win.h"
#include "option/skin/skin_scale.h"
#include "option/skin/skin_file_win.h"
#include "virtual_mouse_harness.h"
#include "winlib/bitmap.h"
#include "winlib/language.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr DWORD kStartMs = 20000;
constexpr DWORD kReadAllMs = 25000;

// A program folder with Option, its language library and its skin.
class OptionFolder : public MonitorFolder {
public:
    OptionFolder() { AddOption(); }

    std::wstring Index() const { return Path() + L"config.ini"; }

    // The profile set as the store holds it now.
    std::unique_ptr<SettingsBlock> Stored() const {
        auto block = std::make_unique<SettingsBlock>();
        ClearBlock(*block);
        CProfileStore(Path()).LoadAll(*block);
        return block;
    }

    void Store(const SettingsBlock& block) const { CProfileStore(Path()).SaveAll(block); }

    // devgate beside the programs, set for the virtual mouse.
    void UseVirtualMouse() const {
        Add(L"app\\devgate.dll", L"devgate.dll");
        WriteBytes(Path() + L"devgate.ini", "[Device]\r\nBackend=virtual\r\n");
    }
};

struct ThreadState {
    HWND capture = nullptr;
    bool found = false;
};

class RunningOption {
public:
    explicit RunningOption(const OptionFolder& folder) : folder_(folder) {
        if (!process_.Start(folder.Path() + L"Option.exe")) return;
        window_ = WaitForOption(kStartMs);
        DWORD_PTR ignored = 0;
        if (window_) ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kStartMs, &ignored);
    }
    ~RunningOption() {
        if (window_ && process_.Handle() && !process_.WaitForExit(0)) {
            ::PostMessageW(window_, WM_CLOSE, 0, 0);
            process_.WaitForExit(10000);
        }
    }
    RunningOption(const RunningOption&) = delete;
    RunningOption& operator=(const RunningOption&) = delete;

    HWND Window() const { return window_; }
    ChildProcess& Process() { return process_; }

    // The button described under `key` in skin_main.ini.
    HWND Button(const wchar_t* key) const {
        const skin::ButtonEntry entry = skin::ReadButtonEntry(folder_.Path() + L"Skins\\skin_main.ini", key);
        struct Search {
            HWND parent;
            POINT topLeft;
            HWND found = nullptr;
        } search{window_, {entry.rect.left, entry.rect.top}};
        ::EnumChildWindows(
            window_,
            [](HWND child, LPARAM p) -> BOOL {
                auto* s = reinterpret_cast<Search*>(p);
                if (::GetParent(child) != s->parent) return TRUE;
                RECT r;
                ::GetWindowRect(child, &r);
                ::MapWindowPoints(nullptr, s->parent, reinterpret_cast<POINT*>(&r), 2);
                wchar_t cls[16] = {};
                ::GetClassNameW(child, cls, 16);
                if (r.left == s->topLeft.x && r.top == s->topLeft.y && r.right > r.left &&
                    lstrcmpiW(cls, L"Button") == 0) {
                    s->found = child;
                    return FALSE;
                }
                return TRUE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    // A click as the button reports it, handled when this returns.
    void Click(const wchar_t* key) const {
        const HWND button = Button(key);
        ASSERT_TRUE(button) << "no button for key " << key;
        Send(WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }

    // The same for a button that opens a modal dialog: posted, so that the
    // dialog does not hold the test up.
    void ClickToOpen(const wchar_t* key) const {
        const HWND button = Button(key);
        ASSERT_TRUE(button) << "no button for key " << key;
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }

    // A message handled when this returns. (A message sent from another
    // thread is handled before anything posted, so posting and then sending
    // a WM_NULL would not wait for the posted one.)
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, message, wParam, lParam, SMTO_NORMAL, 10000, &ignored);
    }

    // Whatever the window was busy with (a dialog's aftermath) is done.
    void Settle() const { Send(WM_NULL); }

    ThreadState Thread() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        const DWORD thread = ::GetWindowThreadProcessId(window_, nullptr);
        ThreadState state;
        state.found = ::GetGUIThreadInfo(thread, &info) != FALSE;
        state.capture = info.hwndCapture;
        return state;
    }

    // A visible top-level window of Option other than the main window: a
    // modal dialog or a file dialog.
    HWND WaitForDialog(DWORD ms) const {
        HWND dialog = nullptr;
        WaitUntil(ms, [&] {
            struct Search {
                DWORD pid;
                HWND main;
                HWND found = nullptr;
            } search{::GetProcessId(process_.Handle()), window_};
            ::EnumWindows(
                [](HWND w, LPARAM p) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(p);
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(w, &pid);
                    if (pid == s->pid && w != s->main && ::IsWindowVisible(w) && ::GetWindow(w, GW_OWNER)) {
                        s->found = w;
                        return FALSE;
                    }
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&search));
            dialog = search.found;
            return dialog != nullptr;
        });
        return dialog;
    }

    // Types `path` into a common file dialog and confirms it.
    static void AnswerFileDialog(HWND dialog, const std::wstring& path) {
        constexpr int kFileNameCombo = 0x47C;  // cmb13: the file name box of the explorer-style dialog
        constexpr int kFileNameEdit = 0x480;   // edt1: the same box in older layouts
        HWND box = ::GetDlgItem(dialog, kFileNameCombo);
        if (!box) box = ::GetDlgItem(dialog, kFileNameEdit);
        ASSERT_TRUE(box);
        ::SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
        ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    }

private:
    const OptionFolder& folder_;
    ChildProcess process_;
    HWND window_ = nullptr;
};

// The read-back after Monitor's start ends with the host-mode report.
bool WaitForReadBackEnd() {
    return WaitUntil(kReadAllMs, [] {
        const auto lines = Lines(Mousectl(L"log").out);
        return !lines.empty() && lines.back().find("SET 0E") != std::string::npos;
    });
}

// Keys of skin_main.ini.
constexpr wchar_t kOk[] = L"3";
constexpr wchar_t kApply[] = L"4";
constexpr wchar_t kCancel[] = L"5";
constexpr wchar_t kPrevious[] = L"7";
constexpr wchar_t kNext[] = L"8";
constexpr wchar_t kImport[] = L"11";
constexpr wchar_t kExport[] = L"12";
constexpr wchar_t kEffectSteady[] = L"24";
const wchar_t* ColourKey(int choice) {
    static const wchar_t* keys[] = {L"27", L"28", L"29", L"30", L"31", L"32", L"33", L"34"};
    return keys[choice];
}

std::unique_ptr<SettingsBlock> FactoryBlock() {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    return block;
}

// The texts of Lang.dll in the folder Option runs from.
std::wstring LangText(const OptionFolder& folder, unsigned id) {
    win::CLanguage language;
    language.Load(folder.Path());
    return language.Text(id);
}

// What a message box says: the text of its statics, one after another.
std::wstring MessageText(HWND box) {
    std::wstring text;
    ::EnumChildWindows(
        box,
        [](HWND child, LPARAM p) -> BOOL {
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (lstrcmpiW(cls, L"Static") == 0) {
                wchar_t buffer[1024] = {};
                ::GetWindowTextW(child, buffer, 1024);
                *reinterpret_cast<std::wstring*>(p) += buffer;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&text));
    return text;
}

// Once `gone` has closed, the message box Option shows: its text, and it
// is answered with OK. Empty when none comes.
std::wstring AnswerMessageBox(const RunningOption& option, HWND gone) {
    if (!WaitUntil(10000, [&] { return !::IsWindow(gone); })) return L"<the dialog stayed>";
    const HWND box = option.WaitForDialog(10000);
    if (!box) return {};
    const std::wstring text = MessageText(box);
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    WaitUntil(10000, [&] { return !::IsWindow(box); });
    option.Settle();
    return text;
}

// A path of exactly `length` characters.
std::wstring PathOfLength(std::size_t length) {
    const std::wstring file = L"\\game.exe";
    return L"C:\\" + std::wstring(length - 3 - file.size(), L'g') + file;
}

// A profile file as an older save wrote it: the private-profile functions
// called key by key on a new file, which they make ANSI.
class AnsiProfileFile final : public ProfileSection {
public:
    explicit AnsiProfileFile(std::wstring path) : path_(std::move(path)) {}
    std::u16string ReadString(std::u16string_view) override { return {}; }
    bool ReadStruct(std::u16string_view, void*, std::size_t) override { return false; }
    void WriteString(std::u16string_view key, std::u16string_view value) override {
        ::WritePrivateProfileStringW(L"Setting", Wide(key).c_str(), Wide(value).c_str(), path_.c_str());
    }
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override {
        ::WritePrivateProfileStructW(L"Setting", Wide(key).c_str(), const_cast<void*>(data),
                                     static_cast<UINT>(size), path_.c_str());
    }

private:
    static std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }
    std::wstring path_;
};

// Whether the button shows the part of the skin picture under it, as the
// screen has it now.
bool ShowsPicture(const OptionFolder& folder, HWND main, HWND button, const wchar_t* picture) {
    RECT onScreen{};
    ::GetWindowRect(button, &onScreen);
    POINT inMain{onScreen.left, onScreen.top};
    ::ScreenToClient(main, &inMain);
    win::CBitmap bitmap;
    const SIZE size = skin::LoadPicture(folder.Path() + L"Skins\\" + picture, bitmap);
    const skin::PicturePixels source = skin::ReadPixels(bitmap.Get());
    const std::vector<std::uint32_t> shown = win::CaptureScreen(onScreen);
    const int width = onScreen.right - onScreen.left, height = onScreen.bottom - onScreen.top;
    if (size.cx == 0 || shown.size() != static_cast<std::size_t>(width * height)) return false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = &source.bits[((inMain.y + y) * source.width + inMain.x + x) * 4];
            const std::uint32_t expected = bgr[2] << 16 | bgr[1] << 8 | bgr[0];
            if ((shown[y * width + x] & 0xFFFFFF) != expected) return false;
        }
    return true;
}

}  // namespace

// --- Alone -------------------------------------------------------------------------------

TEST(OptionAlone, StartsOnceWithTheSkinAndEndsOnCloseAndCancelWithoutApplying) {
    OptionFolder folder;
    auto stored = FactoryBlock();
    SetFieldText(stored->Profiles[0].ProFileName, u"Sniper");
    folder.Store(*stored);
    const std::string before = ReadBytes(folder.Path() + L"config\\Default0.gmp");

    for (const wchar_t* key : {L"2", kCancel}) {
        RunningOption option(folder);
        ASSERT_TRUE(option.Window());
        // Shaped by its mask and sized by its picture.
        RECT window;
        ::GetWindowRect(option.Window(), &window);
        EXPECT_GT(window.right - window.left, 700);
        EXPECT_EQ(::GetWindowRgn(option.Window(), ::CreateRectRgn(0, 0, 0, 0)) != ERROR, true);
        for (const wchar_t* k : {L"1", L"2", kOk, kApply, kCancel, kPrevious, kNext, kImport, kExport})
            EXPECT_TRUE(option.Button(k)) << "button " << k;

        // A second copy ends by itself and leaves the first alone.
        ChildProcess second;
        ASSERT_TRUE(second.Start(folder.Path() + L"Option.exe"));
        EXPECT_TRUE(second.WaitForExit(kStartMs));
        EXPECT_EQ(CountWindows(kOptionWindowTitle), 1);

        option.Click(ColourKey(3));  // an edit that must not be saved
        option.Click(key);
        EXPECT_TRUE(option.Process().WaitForExit(10000)) << "key " << key;
        EXPECT_EQ(ReadBytes(folder.Path() + L"config\\Default0.gmp"), before) << "key " << key;
    }
}

TEST(OptionAlone, EnterAndEscapeNeverCloseTheWindow) {
    OptionFolder folder;
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const HWND targets[] = {option.Window(), option.Button(kApply), ::GetWindow(option.Window(), GW_CHILD)};
    for (const HWND target : targets)
        for (const WPARAM key : {VK_RETURN, VK_ESCAPE, VK_SPACE})
            for (const UINT message : {WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP})
                ::PostMessageW(target, message, key, 0);
    option.Settle();
    PumpMessages(300);
    EXPECT_FALSE(option.Process().WaitForExit(0));
    EXPECT_TRUE(::IsWindowVisible(option.Window()));
}

TEST(OptionAlone, ProfileStepsStopAtTheEndsAndApplySavesAtOnce) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    EXPECT_FALSE(::IsWindowEnabled(option.Button(kPrevious)));
    EXPECT_TRUE(::IsWindowEnabled(option.Button(kNext)));

    option.Click(kPrevious);  // already at profile 1
    for (int i = 0; i < 6; ++i) option.Click(kNext);
    EXPECT_TRUE(::IsWindowEnabled(option.Button(kPrevious)));
    EXPECT_FALSE(::IsWindowEnabled(option.Button(kNext)));

    option.Click(kEffectSteady);
    option.Click(ColourKey(6));
    option.Click(kApply);
    // No Monitor to answer: the cursor and the capture come back at once.
    const ThreadState thread = option.Thread();
    ASSERT_TRUE(thread.found);
    EXPECT_EQ(thread.capture, nullptr);

    auto stored = folder.Stored();
    EXPECT_EQ(stored->CurrentProfile, 4);
    EXPECT_EQ(stored->Profiles[4].LightEffectSwitch1, 1);
    EXPECT_EQ(stored->Profiles[4].LightEffectType1, 1);
    EXPECT_EQ(stored->Profiles[4].ColorFlag, 1);
    EXPECT_EQ(stored->Profiles[4].ColorOptions1, 5);
    EXPECT_EQ(stored->Profiles[0].ColorOptions1, FactoryBlock()->Profiles[0].ColorOptions1);

    // OK applies too, and ends the program.
    option.Click(kPrevious);
    option.Click(ColourKey(0));
    option.Click(kOk);
    EXPECT_TRUE(option.Process().WaitForExit(10000));
    stored = folder.Stored();
    EXPECT_EQ(stored->CurrentProfile, 3);
    EXPECT_EQ(stored->Profiles[3].ColorFlag, 0);
}

// Beside a Monitor that never answers: Option waits for 1256, and when it
// does not come (Monitor was ended meanwhile) the time-out frees the window.
TEST(OptionAlone, ApplyWaitsForMonitorsAnswerButNotForEver) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    StandInWindow monitor(kMonitorWindowTitle);
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());

    option.Click(ColourKey(2));
    option.Click(kApply);
    EXPECT_TRUE(monitor.WaitFor(msg::kApply, 5000));
    EXPECT_NE(option.Thread().capture, nullptr);
    ::PostMessageW(option.Window(), msg::kApplyDone, 0, 0);
    EXPECT_TRUE(WaitUntil(5000, [&] { return option.Thread().capture == nullptr; }));

    option.Click(kApply);
    EXPECT_NE(option.Thread().capture, nullptr);
    // What the time-out's timer delivers, without its minute.
    ::PostMessageW(option.Window(), WM_TIMER, COptionDlg::kApplyTimeoutTimer, 0);
    EXPECT_TRUE(WaitUntil(5000, [&] { return option.Thread().capture == nullptr; }));
    EXPECT_EQ(folder.Stored()->Profiles[0].ColorOptions1, 1);
}

TEST(OptionAlone, ExportWritesTheFileTheDefaultCopyAndTheName) {
    OptionFolder folder;
    auto stored = FactoryBlock();
    SetFieldText(stored->Profiles[2].ProFileName, u"Третий");
    stored->Profiles[2].Sensitivity_X = 9;
    folder.Store(*stored);
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    option.Click(kNext);
    option.Click(kNext);  // profile 3

    const std::wstring exported = folder.Path() + L"Sniper setup.gmp";
    WriteBytes(exported, "stale content that must go");
    option.ClickToOpen(kExport);
    const HWND dialog = option.WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    RunningOption::AnswerFileDialog(dialog, exported);
    // The file exists already: the dialog asks before replacing it.
    ASSERT_TRUE(WaitUntil(10000, [&] {
        if (const HWND ask = ::FindWindowW(L"#32770", nullptr); ask && ask != dialog && ::IsWindowVisible(ask)) {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(ask, &pid);
            if (pid == ::GetProcessId(option.Process().Handle()))
                ::PostMessageW(ask, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
        }
        return FileExists(folder.Path() + L"config\\Default2.gkp");
    }));

    for (const std::wstring& path : {exported, folder.Path() + L"config\\Default2.gkp"}) {
        auto profile = std::make_unique<ProfileRecord>();
        CProfileStore::ReadProfileFile(*profile, path);
        EXPECT_EQ(FieldText(profile->ProFileName), std::u16string(u"Третий"));
        EXPECT_EQ(profile->Sensitivity_X, 9);
    }
    EXPECT_EQ(IniString(folder.Index(), L"Profile3", L"FileName"), L"Sniper setup");
}

// A fresh program folder has no config\ yet: the default copy must not be
// lost for that. No temporary file is left behind.
TEST(OptionAlone, ExportMakesTheConfigFolderOfAFreshProgramFolder) {
    OptionFolder folder;
    ASSERT_FALSE(FileExists(folder.Path() + L"config"));
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    option.Click(ColourKey(6));

    const std::wstring exported = folder.Path() + L"mine.gmp";
    option.ClickToOpen(kExport);
    const HWND dialog = option.WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    RunningOption::AnswerFileDialog(dialog, exported);
    ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
    option.Settle();

    for (const std::wstring& path : {exported, folder.Path() + L"config\\Default0.gkp"}) {
        SCOPED_TRACE(testing::Message() << std::string(path.begin(), path.end()));
        ASSERT_TRUE(FileExists(path));
        auto profile = std::make_unique<ProfileRecord>();
        CProfileStore::ReadProfileFile(*profile, path);
        EXPECT_EQ(profile->ColorOptions1, 5);
    }
    for (const std::wstring& pattern : {folder.Path() + L"*.tmp", folder.Path() + L"config\\*.tmp"}) {
        WIN32_FIND_DATAW found;
        const HANDLE find = ::FindFirstFileW(pattern.c_str(), &found);
        EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "left behind: " << std::string(found.cFileName, found.cFileName + 3);
        if (find != INVALID_HANDLE_VALUE) ::FindClose(find);
    }
}

// A file that cannot be written (here a folder stands where the new file
// is written first) is neither exported nor recorded, and the user is told.
TEST(OptionAlone, AnExportThatCannotBeWrittenSaysSoAndRecordsNothing) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    const std::wstring exported = folder.Path() + L"mine.gmp";
    ASSERT_TRUE(::CreateDirectoryW((exported + L".tmp").c_str(), nullptr));
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());

    option.ClickToOpen(kExport);
    const HWND dialog = option.WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    RunningOption::AnswerFileDialog(dialog, exported);
    EXPECT_EQ(AnswerMessageBox(option, dialog), LangText(folder, text::kExportFailed));
    EXPECT_FALSE(FileExists(exported));
    EXPECT_FALSE(FileExists(folder.Path() + L"config\\Default0.gkp"));
    EXPECT_EQ(IniString(folder.Index(), L"Profile1", L"FileName"), L"<missing>");
}

// GameFile holds 499 characters. A longer path cut there would name another
// file, so it is refused with a word why, and the profile keeps its game.
TEST(OptionAlone, AGameProgramPathLongerThanItsFieldIsRefused) {
    OptionFolder folder;
    auto stored = FactoryBlock();
    SetFieldText(stored->Profiles[0].GameFile, u"C:\\Games\\old.exe");
    folder.Store(*stored);
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const std::wstring refusal = LangText(folder, text::kGamePathTooLong);
    ASSERT_FALSE(refusal.empty());

    const struct {
        std::size_t length;
        bool refused;
    } cases[] = {{500, true}, {4000, true}, {499, false}};
    std::u16string game = u"C:\\Games\\old.exe";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const std::wstring path = PathOfLength(c.length);
        option.ClickToOpen(L"9");
        const HWND dialog = option.WaitForDialog(10000);
        ASSERT_TRUE(dialog);
        ::SetDlgItemTextW(dialog, IDC_PROGRAM_PATH, path.c_str());
        ::PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
        if (c.refused) {
            EXPECT_EQ(AnswerMessageBox(option, dialog), refusal);
        } else {
            ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
            option.Settle();
            EXPECT_EQ(option.WaitForDialog(0), nullptr);
            game = std::u16string(path.begin(), path.end());
        }
        option.Click(kApply);
        EXPECT_EQ(FieldText(folder.Stored()->Profiles[0].GameFile), game);
    }
}

// Only a file with the profile settings every save writes is taken; any
// other file would give the mouse -1 and 255 for its stages and rates.
TEST(OptionAlone, ImportTakesOnlyProfileFilesAndOlderAnsiOnesStill) {
    OptionFolder folder;
    auto stored = FactoryBlock();
    SetFieldText(stored->Profiles[0].ProFileName, u"Mine");
    folder.Store(*stored);
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const std::wstring refusal = LangText(folder, text::kNotAProfileFile);
    ASSERT_FALSE(refusal.empty());

    auto friendly = std::make_unique<ProfileRecord>();
    DefaultFillProfile(*friendly, 0);
    SetFieldText(friendly->ProFileName, u"Older save");
    friendly->PollingRate = 0;

    const std::wstring foreign = folder.Path() + L"foreign.gmp";
    WriteBytes(foreign, "[Setting]\r\nVolume=3\r\nTheme=dark\r\n");
    const std::wstring otherSection = folder.Path() + L"other.gmp";
    WriteBytes(otherSection, "[Profile]\r\nSensitivity_X=5\r\n");
    const std::wstring noPolling = folder.Path() + L"nopolling.gmp";
    CProfileStore::WriteProfileFile(*friendly, noPolling);
    ::WritePrivateProfileStringW(L"Setting", L"PollingRate", nullptr, noPolling.c_str());
    const std::wstring ansi = folder.Path() + L"older.gmp";
    AnsiProfileFile older(ansi);
    WriteProfile(*friendly, older);
    ASSERT_NE(ReadBytes(ansi).substr(0, 2), std::string("\xFF\xFE"));

    const struct {
        const char* name;
        std::wstring file;
        bool refused;
    } cases[] = {
        {"settings of another program", foreign, true},
        {"no Setting section", otherSection, true},
        {"a profile without its polling rate", noPolling, true},
        {"an ANSI file an older save wrote", ansi, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        option.ClickToOpen(kImport);
        const HWND dialog = option.WaitForDialog(10000);
        ASSERT_TRUE(dialog);
        RunningOption::AnswerFileDialog(dialog, c.file);
        if (c.refused) {
            EXPECT_EQ(AnswerMessageBox(option, dialog), refusal);
        } else {
            ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
            option.Settle();
        }
        option.Click(kApply);
        const auto now = folder.Stored();
        const ProfileRecord& profile = now->Profiles[0];
        EXPECT_EQ(FieldText(profile.ProFileName), std::u16string(c.refused ? u"Mine" : u"Older save"));
        EXPECT_EQ(profile.PollingRate, c.refused ? 2 : 0);
        EXPECT_EQ(profile.CpiStep, 1);
        EXPECT_EQ(profile.dpiStepFlag[0], 1);
    }
}

// --- Beside Monitor ----------------------------------------------------------------------

class OptionWithMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Store(*FactoryBlock());
        monitor = std::make_unique<RunningMonitor>(folder);
        ASSERT_TRUE(monitor->Window());
        option = std::make_unique<RunningOption>(folder);
        ASSERT_TRUE(option->Window());
    }
    void TearDown() override {
        option.reset();
        monitor.reset();
    }

    std::unique_ptr<SettingsBlock> Shared() const {
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        EXPECT_TRUE(shared.Open() && shared.Fetch(*block));
        return block;
    }
    void Publish(const SettingsBlock& block) const {
        CSharedBlock shared;
        ASSERT_TRUE(shared.Open() && shared.Publish(block));
    }
    void ApplyAndWait() const {
        option->Click(kApply);
        // Monitor has no mouse and answers 1256 at once.
        EXPECT_TRUE(WaitUntil(5000, [&] { return option->Thread().capture == nullptr; }));
    }

    OptionFolder folder;
    std::unique_ptr<RunningMonitor> monitor;
    std::unique_ptr<RunningOption> option;
};

TEST_F(OptionWithMonitor, ProfileChangeDiscardsEditsWhileDeviceValuesKeepThem) {
    // 1257: the mouse's new sensitivity arrives, the colour edit stays.
    option->Click(ColourKey(4));
    auto shared = Shared();
    shared->CurrentProfile = 0;
    shared->Profiles[0].Sensitivity_X = 3;
    shared->Profiles[0].ColorOptions1 = 6;  // not one of the merged fields
    Publish(*shared);
    option->Send(msg::kSettingChanged);
    ApplyAndWait();
    auto stored = folder.Stored();
    EXPECT_EQ(stored->Profiles[0].Sensitivity_X, 3);
    EXPECT_EQ(stored->Profiles[0].ColorFlag, 1);
    EXPECT_EQ(stored->Profiles[0].ColorOptions1, 3);

    // 1255: the shared block wins over the unapplied edit.
    option->Click(ColourKey(7));
    shared = Shared();
    shared->Profiles[0].ColorOptions1 = 1;
    Publish(*shared);
    option->Send(msg::kProfileChanged);
    ApplyAndWait();
    stored = folder.Stored();
    EXPECT_EQ(stored->Profiles[0].ColorOptions1, 1);
}

TEST_F(OptionWithMonitor, ImportFlagsEveryButtonOfTheProfileForTheMouse) {
    auto profile = std::make_unique<ProfileRecord>();
    DefaultFillProfile(*profile, 1);
    SetFieldText(profile->ProFileName, u"Imported");
    profile->PollingRate = 0;  // the factory profile has 2
    const std::wstring file = folder.Path() + L"friend.gmp";
    CProfileStore::WriteProfileFile(*profile, file);

    option->Click(kNext);  // profile 2
    option->ClickToOpen(kImport);
    const HWND dialog = option->WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    RunningOption::AnswerFileDialog(dialog, file);
    ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
    option->Settle();
    ApplyAndWait();

    // With no mouse, Monitor leaves the flags Option handed over.
    auto shared = Shared();
    EXPECT_EQ(shared->CurrentProfile, 1);
    EXPECT_EQ(FieldText(shared->Profiles[1].ProFileName), std::u16string(u"Imported"));
    for (int p = 0; p < kProfileCount; ++p)
        for (int s = 0; s < kSlotCount; ++s)
            EXPECT_EQ(shared->ButtonChanged[p][s], p == 1 ? 1 : 0) << p << "/" << s;
    EXPECT_EQ(shared->SettingsChanged[1], 1);
    EXPECT_EQ(shared->CurrentProfileChanged, 1);
}

// Option started first works from the store; a Monitor started later must
// still get what the user applies, or its next read-back would undo it.
TEST(OptionThenMonitor, ApplyReachesAMonitorStartedLater) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());

    option.Click(ColourKey(5));
    option.Click(kApply);
    EXPECT_TRUE(WaitUntil(5000, [&] { return option.Thread().capture == nullptr; }));
    CSharedBlock shared;
    auto block = std::make_unique<SettingsBlock>();
    ASSERT_TRUE(shared.Open() && shared.Fetch(*block));
    EXPECT_EQ(block->Profiles[0].ColorFlag, 1);
    EXPECT_EQ(block->Profiles[0].ColorOptions1, 4);
    EXPECT_EQ(block->SettingsChanged[0], 1);
}

// Option started first, Monitor later: what Monitor tells afterwards comes
// from the block it publishes, and the next Apply builds on that block.
// Read-back and a profile change replace the unapplied edit; the mouse's
// own changes of stage, sensitivity or rate keep it.
TEST(OptionThenMonitor, NotificationsReadTheBlockOfAMonitorStartedLater) {
    const struct {
        const char* name;
        UINT message;
        bool editKept;
    } cases[] = {
        {"read-back done", msg::kReadBackDone, false},
        {"profile changed", msg::kProfileChanged, false},
        {"setting changed", msg::kSettingChanged, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OptionFolder folder;
        folder.Store(*FactoryBlock());
        RunningOption option(folder);
        ASSERT_TRUE(option.Window());
        RunningMonitor monitor(folder);
        ASSERT_TRUE(monitor.Window());

        option.Click(ColourKey(4));  // unapplied
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        ASSERT_TRUE(shared.Open() && shared.Fetch(*block));
        block->Profiles[0].Sensitivity_X = 3;  // what the mouse holds
        block->Profiles[0].CpiStep = 2;
        ASSERT_TRUE(shared.Publish(*block));
        option.Send(c.message);

        option.Click(kApply);
        EXPECT_TRUE(WaitUntil(5000, [&] { return option.Thread().capture == nullptr; }));
        ASSERT_TRUE(shared.Fetch(*block));
        const ProfileRecord& applied = block->Profiles[0];
        EXPECT_EQ(applied.Sensitivity_X, 3);
        EXPECT_EQ(applied.CpiStep, 2);
        EXPECT_EQ(applied.ColorFlag, c.editKept ? 1 : 0);
        EXPECT_EQ(applied.ColorOptions1, c.editKept ? 3 : 0);
        // Only the edit differs from what Monitor holds.
        EXPECT_EQ(block->SettingsChanged[0], c.editKept ? 1 : 0);
        EXPECT_EQ(folder.Stored()->Profiles[0].Sensitivity_X, 3);
    }
}

// Message 1254: the profiles read back from the mouse replace the working
// copy, unapplied edits included, and the window shows them.
TEST_F(OptionWithMonitor, ReadBackReplacesEditsAndTheWindowShowsTheMousesProfiles) {
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
    option->Click(ColourKey(2));  // profile 1, unapplied
    auto shared = Shared();
    shared->CurrentProfile = 4;
    SetFieldText(shared->Profiles[4].ProFileName, u"From the mouse");
    shared->Profiles[4].ColorFlag = 1;
    shared->Profiles[4].ColorOptions1 = 5;  // choice 6
    shared->Profiles[4].LightEffectSwitch1 = 0;
    shared->SettingsChanged[4] = 1;  // flags in the block are not the window's to keep
    shared->ButtonChanged[4][3] = 1;
    Publish(*shared);
    option->Send(msg::kReadBackDone);

    EXPECT_TRUE(::IsWindowEnabled(option->Button(kPrevious)));
    EXPECT_FALSE(::IsWindowEnabled(option->Button(kNext)));
    const auto shows = [&](const wchar_t* key, const wchar_t* picture) {
        return WaitUntil(5000, [&] {
            return ShowsPicture(folder, option->Window(), option->Button(key), picture);
        });
    };
    EXPECT_TRUE(shows(ColourKey(6), L"main_down.JPG"));
    EXPECT_TRUE(shows(ColourKey(2), L"main_normal.JPG"));
    EXPECT_TRUE(shows(L"25", L"main_down.JPG"));  // lighting effect off
    EXPECT_TRUE(shows(kEffectSteady, L"main_normal.JPG"));

    ApplyAndWait();
    shared = Shared();
    EXPECT_EQ(shared->CurrentProfile, 4);
    EXPECT_EQ(FieldText(shared->Profiles[4].ProFileName), std::u16string(u"From the mouse"));
    EXPECT_EQ(shared->Profiles[0].ColorFlag, 0);  // the edit is gone
    EXPECT_EQ(shared->Profiles[0].ColorOptions1, 0);
    for (int p = 0; p < kProfileCount; ++p) {
        EXPECT_EQ(shared->SettingsChanged[p], 0) << p;
        for (int s = 0; s < kSlotCount; ++s) EXPECT_EQ(shared->ButtonChanged[p][s], 0) << p << "/" << s;
    }
    EXPECT_EQ(shared->CurrentProfileChanged, 0);
}

TEST_F(OptionWithMonitor, MonitorEndingClosesOption) {
    EXPECT_TRUE(monitor->Exit());
    EXPECT_TRUE(option->Process().WaitForExit(10000));
}

// --- With the mouse ----------------------------------------------------------------------

TEST(OptionWithMouse, LightingColourOfProfileThreeReachesTheMouse) {
    OptionFolder folder;
    folder.UseVirtualMouse();
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ASSERT_TRUE(WaitForReadBackEnd());

    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    option.Click(kNext);
    option.Click(kNext);  // profile 3
    option.Click(ColourKey(5));
    const std::size_t before = Lines(Mousectl(L"log").out).size();
    option.Click(kApply);
    ASSERT_TRUE(option.Thread().capture != nullptr);  // waiting for the mouse
    ASSERT_TRUE(WaitUntil(20000, [&] { return option.Thread().capture == nullptr; }));

    bool found = false;
    const auto log = Lines(Mousectl(L"log").out);
    for (std::size_t i = before; i < log.size(); ++i) {
        std::istringstream in(log[i]);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        // ms, SET, then the report: id 06, length, profile, ... colour at byte 32.
        if (words.size() > 34 && words[1] == "SET" && words[2] == "06" && words[4] == "02") {
            EXPECT_EQ(words[34], "05");
            found = true;
        }
    }
    EXPECT_TRUE(found) << "no settings report for profile 3";
    const std::string dump = Mousectl(L"dump").out;
    const std::size_t third = dump.find("\nprofile 3\n");
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(dump.find("lighting     colour 5 ", third), dump.find("lighting", third));
}

// The store cannot be saved (a folder stands where profile 3's new file is
// written first): the user is told, the mouse still gets the change, the
// file stays as it was, and the window keeps the edit for the next Apply.
TEST(OptionWithMouse, AnApplyTheStoreCannotSaveIsToldAndStillReachesTheMouse) {
    OptionFolder folder;
    folder.UseVirtualMouse();
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ASSERT_TRUE(WaitForReadBackEnd());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());

    const std::wstring profile3 = folder.Path() + L"config\\Default2.gmp";
    const std::string stored = ReadBytes(profile3);
    ASSERT_FALSE(stored.empty());
    ASSERT_NE(folder.Stored()->Profiles[2].ColorOptions1, 4);
    const std::wstring blocker = profile3 + L".tmp";
    ASSERT_TRUE(::CreateDirectoryW(blocker.c_str(), nullptr));
    option.Click(kNext);
    option.Click(kNext);  // profile 3
    option.Click(ColourKey(5));
    option.ClickToOpen(kApply);  // posted: the message box holds the handler
    EXPECT_EQ(AnswerMessageBox(option, nullptr), LangText(folder, text::kSaveFailed));
    EXPECT_TRUE(WaitUntil(20000, [&] {
        const std::string dump = Mousectl(L"dump").out;
        const std::size_t third = dump.find("\nprofile 3\n");
        return third != std::string::npos &&
               dump.find("lighting     colour 5 ", third) == dump.find("lighting", third);
    })) << "the mouse did not get the change";
    EXPECT_TRUE(ReadBytes(profile3) == stored);

    ASSERT_TRUE(::RemoveDirectoryW(blocker.c_str()));
    option.Click(kApply);
    ASSERT_TRUE(WaitUntil(20000, [&] { return option.Thread().capture == nullptr; }));
    EXPECT_EQ(folder.Stored()->Profiles[2].ColorOptions1, 4);  // the sixth colour choice
    EXPECT_FALSE(option.WaitForDialog(0)) << "told again after a save that worked";
}

// --- Writing over an exported file --------------------------------------------------------

// The file a user exported before stays whole until a new one is complete.
// Monitor ends abnormally while Option stays open, and Option's handles keep
// the shared objects alive: the next Monitor still starts, takes them over,
// and what Option applies then reaches the mouse.
TEST(OptionWithMouse, AMonitorStartedAfterOneThatDiedServesTheOpenOption) {
    OptionFolder folder;
    folder.UseVirtualMouse();
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    auto first = std::make_unique<RunningMonitor>(folder);
    ASSERT_TRUE(first->Window());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    ASSERT_TRUE(::TerminateProcess(first->Process().Handle(), 1));
    ASSERT_TRUE(first->Process().WaitForExit(10000));
    first.reset();

    RunningMonitor second(folder);
    ASSERT_TRUE(second.Window()) << "the stale shared objects kept Monitor from starting";
    // Its read-back ends with the host-mode report.
    const std::size_t started = Lines(Mousectl(L"log").out).size();
    ASSERT_TRUE(WaitUntil(kReadAllMs, [&] {
        const auto lines = Lines(Mousectl(L"log").out);
        return lines.size() > started && lines.back().find("SET 0E 03 01") != std::string::npos;
    }));
    option.Settle();

    option.Click(ColourKey(5));
    option.Click(kApply);
    ASSERT_TRUE(WaitUntil(20000, [&] { return option.Thread().capture == nullptr; }));
    const std::string dump = Mousectl(L"dump").out;
    const std::size_t profile = dump.find("\nprofile 1\n");
    ASSERT_NE(profile, std::string::npos);
    EXPECT_EQ(dump.find("lighting     colour 5 ", profile), dump.find("lighting", profile));
}

TEST(ExportFile, AWriteThatFailsKeepsTheFileThatWasThere) {
    test::TempFolder folder;
    const std::wstring path = folder.Path() + L"mine.gmp";
    const struct {
        const char* name;
        const char* before;  // nullptr: no file yet
        bool completes;
        bool replaced;
        std::string after;
    } cases[] = {
        {"a write that fails part-way", "old export", false, false, "old export"},
        {"a write that completes", "old export", true, true, "new export"},
        {"a first export", nullptr, true, true, "new export"},
        {"a first export that fails", nullptr, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileW(path.c_str());
        if (c.before) WriteBytes(path, c.before);
        const bool replaced = WriteReplacing(path, [&](const std::wstring& temporary) {
            EXPECT_EQ(ReadBytes(temporary), "");
            WriteBytes(temporary, c.completes ? "new export" : "new ex");
            return c.completes;
        });
        EXPECT_EQ(replaced, c.replaced);
        EXPECT_EQ(FileExists(path), c.before || c.completes);
        if (FileExists(path)) EXPECT_EQ(ReadBytes(path), c.after);
        // Nothing but the file itself in the folder.
        int files = 0;
        WIN32_FIND_DATAW found;
        const HANDLE find = ::FindFirstFileW((folder.Path() + L"*").c_str(), &found);
        ASSERT_NE(find, INVALID_HANDLE_VALUE);
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++files;
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
        EXPECT_EQ(files, FileExists(path) ? 1 : 0);
    }
}

// --- The key command page ------------------------------------------------------------------

namespace {

// Keys of KeyCom.ini.
constexpr wchar_t kCtrlToggle[] = L"2";
constexpr wchar_t kCapture[] = L"7";
constexpr wchar_t kDefault[] = L"8";
constexpr int kSlot = 3;  // a side button, not the primary click

// The skinned button of `parent` described under `key` in Skins\<ini>.
HWND ButtonOf(HWND parent, const std::wstring& ini, const wchar_t* key) {
    const skin::ButtonEntry entry = skin::ReadButtonEntry(ini, key);
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == entry.rect.left && r.top == entry.rect.top && r.right > r.left) return child;
    }
    return nullptr;
}

// The content page shown now: the visible child at the content area.
HWND ShownContentPage(HWND main) {
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == 209 && r.top == 372 && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// A low-level keyboard hook of the test, standing for every other program:
// it counts the key events that reach it. Installed before Option's, it is
// called after it, and only with what Option passes on.
class KeySpy {
public:
    KeySpy() { hook_ = ::SetWindowsHookExW(WH_KEYBOARD_LL, Proc, ::GetModuleHandleW(nullptr), 0); }
    ~KeySpy() {
        if (hook_) ::UnhookWindowsHookEx(hook_);
    }
    bool Installed() const { return hook_ != nullptr; }
    static int seen;

private:
    static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HC_ACTION) ++seen;
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }
    HHOOK hook_ = nullptr;
};
int KeySpy::seen = 0;

// Hooks of this thread are called through its message loop.
void Pump(DWORD ms) {
    const DWORD until = ::GetTickCount() + ms;
    while (static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::Sleep(10);
    }
}

// Presses and releases: each key goes down in order and comes up in reverse.
void Type(std::initializer_list<std::pair<WORD, DWORD>> keys) {
    std::vector<INPUT> inputs;
    for (const auto& [vk, flags] : keys) {
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = vk;
        in.ki.dwFlags = flags;
        inputs.push_back(in);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        --it;
        INPUT in{};
        in.type = INPUT_KEYBOARD;
        in.ki.wVk = it->first;
        in.ki.dwFlags = it->second | KEYEVENTF_KEYUP;
        inputs.push_back(in);
    }
    ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    Pump(400);
}

void Press(WORD vk, bool release) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &in, sizeof in);
    Pump(400);
}

// Option with the key command page of `slot` shown.
class KeyCommandPage {
public:
    KeyCommandPage(RunningOption& option, const OptionFolder& folder, int slot) {
        ini_ = folder.Path() + L"Skins\\KeyCom.ini";
        option.Send(msg::kSelectButton, msg::kSelectButtonTag, slot);
        option.Send(msg::kShowPage, page_number::kKeyCommand);
        page_ = ShownContentPage(option.Window());
    }
    HWND Page() const { return page_; }
    HWND Button(const wchar_t* key) const { return ButtonOf(page_, ini_, key); }
    // A click as the button reports it to the page, handled when this returns.
    void Click(const wchar_t* key) const {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(page_, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(Button(key)),
                              SMTO_NORMAL, 10000, &ignored);
    }

private:
    std::wstring ini_;
    HWND page_ = nullptr;
};

// Apply, posted behind whatever the page has posted to the main window, and
// its end seen in the store through a lighting colour chosen with it.
void ApplyBehindThePage(RunningOption& option, const OptionFolder& folder, int colour) {
    option.Click(ColourKey(colour));
    option.ClickToOpen(kApply);
    ASSERT_TRUE(WaitUntil(20000, [&] {
        const auto stored = folder.Stored();
        return CheckedColourChoice(LightingColourState(stored->Profiles[0])) == colour;
    }));
}

}  // namespace

TEST(OptionWithMouse, AKeyPressedWhileCapturingReachesTheMouseAfterApply) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    folder.UseVirtualMouse();
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ASSERT_TRUE(WaitForReadBackEnd());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    KeySpy spy;
    ASSERT_TRUE(spy.Installed());

    KeyCommandPage page(option, folder, kSlot);
    ASSERT_TRUE(page.Page());
    ASSERT_TRUE(page.Button(kCapture));
    page.Click(kCtrlToggle);
    page.Click(kCapture);
    KeySpy::seen = 0;
    Type({{VK_CONTROL, 0}, {'B', 0}});
    EXPECT_EQ(KeySpy::seen, 0) << "keys reached another program while capture ran";
    page.Click(kCapture);
    const std::size_t before = Lines(Mousectl(L"log").out).size();
    ApplyBehindThePage(option, folder, 3);

    const auto block = folder.Stored();
    const ButtonSlot& stored = block->Profiles[0].MacroKeyInfo[kSlot];
    EXPECT_EQ(stored.FunctionCode, fn::kKeyCommand);
    EXPECT_EQ(stored.Data[0], 0x05);  // B
    EXPECT_EQ(stored.Data[1], 0x01);  // Ctrl, from the toggle
    bool found = false;
    ASSERT_TRUE(WaitUntil(20000, [&] {
        const auto log = Lines(Mousectl(L"log").out);
        for (std::size_t i = before; i < log.size(); ++i) {
            std::istringstream in(log[i]);
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            // ms, SET, the buttons report: id 07, length, profile, then three bytes a slot.
            const std::size_t at = 5 + 3 * kSlot;
            if (words.size() > at + 2 && words[1] == "SET" && words[2] == "07" && words[4] == "00") {
                found = words[at] == "05" && words[at + 1] == "01" && words[at + 2] == "05";
                if (found) return true;
            }
        }
        return false;
    })) << "no buttons report with the key command";
    EXPECT_TRUE(found);
}

TEST(OptionAlone, KeyCommandCaptureStoresOnlyCapturedKeysAndLetsKeysGoWhenItEnds) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    KeySpy spy;
    ASSERT_TRUE(spy.Installed());
    KeyCommandPage page(option, folder, kSlot);
    ASSERT_TRUE(page.Page());
    const auto slotNow = [&](int slot) { return folder.Stored()->Profiles[0].MacroKeyInfo[slot]; };

    {
        SCOPED_TRACE("a modifier and capture without a key change nothing");
        page.Click(kCtrlToggle);
        page.Click(kCapture);
        page.Click(kCapture);
        ApplyBehindThePage(option, folder, 1);
        EXPECT_EQ(slotNow(kSlot).FunctionCode, DefaultFunctionCode(kSlot));
    }
    const struct {
        const char* name;
        WORD vk;
        DWORD flags;
        std::uint8_t usage;
    } keys[] = {
        {"keypad Enter", VK_RETURN, KEYEVENTF_EXTENDEDKEY, 0x58},
        {"Enter", VK_RETURN, 0, 0x28},
        {"Shift alone keeps the key", VK_SHIFT, 0, 0x28},
    };
    int colour = 2;
    for (const auto& k : keys) {
        SCOPED_TRACE(k.name);
        page.Click(kCapture);
        Type({{k.vk, k.flags}});
        page.Click(kCapture);
        ApplyBehindThePage(option, folder, colour++);
        EXPECT_EQ(slotNow(kSlot).FunctionCode, fn::kKeyCommand);
        EXPECT_EQ(slotNow(kSlot).Data[0], k.usage);
    }
    {
        SCOPED_TRACE("a key held when capture starts comes up for the others");
        Press(VK_LCONTROL, false);
        page.Click(kCapture);
        KeySpy::seen = 0;
        Press(VK_LCONTROL, true);
        EXPECT_EQ(KeySpy::seen, 1);
        page.Click(kCapture);
    }
    {
        SCOPED_TRACE("another page ends capture and the keys reach other programs again");
        page.Click(kCapture);
        option.Send(msg::kShowPage, page_number::kStart);
        KeySpy::seen = 0;
        Type({{'C', 0}});
        EXPECT_EQ(KeySpy::seen, 2);
        // The letter reached Option itself, which must still answer.
        DWORD_PTR ignored = 0;
        EXPECT_TRUE(::SendMessageTimeoutW(option.Window(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored));
    }
    {
        SCOPED_TRACE("a setting the mouse reports while a key is captured keeps the key");
        page.Click(kCapture);
        Type({{'E', 0}});
        option.Send(msg::kSettingChanged);
        ApplyBehindThePage(option, folder, 7);
        EXPECT_EQ(slotNow(kSlot).FunctionCode, fn::kKeyCommand);
        EXPECT_EQ(slotNow(kSlot).Data[0], 0x08);  // E
    }
    {
        SCOPED_TRACE("the page's default button gives the button its own function back");
        page.Click(kDefault);
        ApplyBehindThePage(option, folder, 5);
        EXPECT_EQ(slotNow(kSlot).FunctionCode, DefaultFunctionCode(kSlot));
    }
    {
        SCOPED_TRACE("the only primary click keeps its function");
        KeyCommandPage first(option, folder, 0);
        first.Click(kCapture);
        Type({{'D', 0}});
        first.Click(kCapture);
        ApplyBehindThePage(option, folder, 6);
        EXPECT_EQ(slotNow(0).FunctionCode, 1);
    }
}

// --- The tab columns -----------------------------------------------------------------------

namespace {

// The visible tab column.
HWND ShownTabColumn(HWND main) {
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == 21 && r.top == 379 && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// Whether the right end of a tab, where no caption reaches, shows `picture`.
bool TabShows(const OptionFolder& folder, HWND column, HWND tab, const wchar_t* picture) {
    RECT onScreen{};
    ::GetWindowRect(tab, &onScreen);
    const RECT patch{onScreen.right - 14, onScreen.top + 8, onScreen.right - 6, onScreen.bottom - 8};
    POINT inColumn{patch.left, patch.top};
    ::ScreenToClient(column, &inColumn);
    win::CBitmap bitmap;
    const SIZE size = skin::LoadPicture(folder.Path() + L"Skins\\" + picture, bitmap);
    const skin::PicturePixels source = skin::ReadPixels(bitmap.Get());
    const std::vector<std::uint32_t> shown = win::CaptureScreen(patch);
    const int width = patch.right - patch.left, height = patch.bottom - patch.top;
    if (size.cx == 0 || shown.size() != static_cast<std::size_t>(width * height)) return false;
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr = &source.bits[((inColumn.y + y) * source.width + inColumn.x + x) * 4];
            const std::uint32_t expected = bgr[2] << 16 | bgr[1] << 8 | bgr[0];
            if ((shown[y * width + x] & 0xFFFFFF) == expected) ++same;
        }
    return same == width * height;
}

}  // namespace

TEST(OptionAlone, TheTabOfTheShownPageIsCheckedWhoeverShowedIt) {
    // A tab is drawn a moment after it changes: every look at one waits for it.
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const std::wstring buttonTabs = folder.Path() + L"Skins\\skin_set_button_tab.ini";
    const std::wstring generalTabs = folder.Path() + L"Skins\\skin_set_tab.ini";
    const std::wstring keyPage = folder.Path() + L"Skins\\KeyCom.ini";

    HWND column = ShownTabColumn(option.Window());
    ASSERT_TRUE(column);
    EXPECT_FALSE(ButtonOf(column, buttonTabs, L"5")) << "the eight tabs before a button is chosen";
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, generalTabs, L"1"), L"no_button_tab_down.JPG"); }));

    // A side button, whose function is edited on the mouse function page.
    option.Send(msg::kSelectButton, msg::kSelectButtonTag, kSlot);
    column = ShownTabColumn(option.Window());
    ASSERT_TRUE(column);
    ASSERT_TRUE(ButtonOf(column, buttonTabs, L"8"));
    option.Settle();
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, buttonTabs, L"5"), L"button_tab_down.JPG"); }));
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, buttonTabs, L"1"), L"button_tab_normal.JPG"); }));

    // A tab click shows its page and moves the check.
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(column, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                          reinterpret_cast<LPARAM>(ButtonOf(column, buttonTabs, L"6")), SMTO_NORMAL, 10000, &ignored);
    ASSERT_TRUE(WaitUntil(5000, [&] { return ButtonOf(ShownContentPage(option.Window()), keyPage, L"7") != nullptr; }));
    option.Settle();
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, buttonTabs, L"6"), L"button_tab_down.JPG"); }));
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, buttonTabs, L"5"), L"button_tab_normal.JPG"); }));

    // The Settings button checks none; a tab leads back.
    option.Click(L"21");
    option.Settle();
    EXPECT_TRUE(WaitUntil(5000, [&] { return TabShows(folder, column, ButtonOf(column, buttonTabs, L"6"), L"button_tab_normal.JPG"); }));
    ::SendMessageTimeoutW(column, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                          reinterpret_cast<LPARAM>(ButtonOf(column, buttonTabs, L"6")), SMTO_NORMAL, 10000, &ignored);
    EXPECT_TRUE(WaitUntil(5000, [&] { return ButtonOf(ShownContentPage(option.Window()), keyPage, L"7") != nullptr; }));
}

TEST(OptionAlone, AHotSpotChoosesItsButtonButNeverTheOnlyPrimaryClick) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const std::wstring spots = folder.Path() + L"Skins\\skin_mouse.ini";
    const std::wstring buttonTabs = folder.Path() + L"Skins\\skin_set_button_tab.ini";
    HWND layout = nullptr;
    for (HWND child = ::GetWindow(option.Window(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ButtonOf(child, spots, L"15")) layout = child;
    ASSERT_TRUE(layout);
    const auto clickSpot = [&](int slot) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(layout, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                              reinterpret_cast<LPARAM>(ButtonOf(layout, spots, std::to_wstring(slot + 1).c_str())),
                              SMTO_NORMAL, 10000, &ignored);
        option.Settle();
    };

    clickSpot(0);  // the left button, the profile's only primary click
    EXPECT_FALSE(ButtonOf(ShownTabColumn(option.Window()), buttonTabs, L"8"));

    clickSpot(kSlot);  // a side button: its function is edited on the mouse function page
    // The hot spot posts its choice: wait for the main window to take it.
    HWND column = nullptr;
    ASSERT_TRUE(WaitUntil(5000, [&] {
        column = ShownTabColumn(option.Window());
        return ButtonOf(column, buttonTabs, L"8") != nullptr;
    }));
    EXPECT_TRUE(WaitUntil(5000, [&] {
        return TabShows(folder, column, ButtonOf(column, buttonTabs, L"5"), L"button_tab_down.JPG");
    }));
    // The default-function label is shown.
    const HWND label = ButtonOf(layout, spots, L"21");
    ASSERT_TRUE(label);
    EXPECT_TRUE(::IsWindowVisible(label));
}

// --- The mouse function and special function pages ------------------------------------------

namespace {

// The list box `control` of `page`. Its skinned bars' frame carries the
// same identifier, so the class tells them apart.
HWND ListOf(HWND page, int control) {
    struct Search {
        int control;
        HWND found = nullptr;
    } search{control};
    ::EnumChildWindows(
        page,
        [](HWND child, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (::GetDlgCtrlID(child) != s->control || lstrcmpiW(cls, L"ListBox") != 0) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int Rows(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }
int Selected(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0)); }

std::wstring RowText(HWND list, int row) {
    wchar_t text[256] = {};
    if (::SendMessageW(list, LB_GETTEXTLEN, row, 0) >= 256) return L"<too long>";
    ::SendMessageW(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
    return text;
}

std::wstring PathBoxText(HWND dialog) {
    wchar_t text[1024] = {};
    ::GetDlgItemTextW(dialog, IDC_PROGRAM_PATH, text, 1024);
    return text;
}

// Chooses button `slot` and shows page `pageNumber`; the page shown.
HWND ShowFunctionPage(const RunningOption& option, int slot, int pageNumber) {
    option.Send(msg::kSelectButton, msg::kSelectButtonTag, slot);
    option.Send(msg::kShowPage, pageNumber);
    return ShownContentPage(option.Window());
}

// A left click on `row` of `list` as a user makes it, the row scrolled into
// view first. Done once the list has had the whole click (it lets the
// capture go on the release, where it tells its page) and whatever the page
// posted on it waits in Option's queue ahead of anything posted after.
void ClickRow(HWND list, int row) {
    ASSERT_TRUE(list);
    const auto itemHeight = static_cast<int>(::SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    ::GetClientRect(list, &client);
    const int visible = std::max(1, static_cast<int>(client.bottom / itemHeight) - 1);
    if (const auto top = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0)); row < top || row >= top + visible)
        ::SendMessageW(list, LB_SETTOPINDEX, row, 0);
    const auto top = static_cast<int>(::SendMessageW(list, LB_GETTOPINDEX, 0, 0));
    POINT at{30, (row - top) * itemHeight + itemHeight / 2};
    ::ClientToScreen(list, &at);
    ASSERT_EQ(::WindowFromPoint(at), list) << "row " << row << " cannot be clicked";
    ::SetCursorPos(at.x, at.y);
    INPUT click[2]{};
    click[0].type = click[1].type = INPUT_MOUSE;
    click[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    click[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, click, sizeof(INPUT));
    const DWORD thread = ::GetWindowThreadProcessId(list, nullptr);
    ASSERT_TRUE(WaitUntil(5000, [&] {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return Selected(list) == row && ::GetGUIThreadInfo(thread, &info) && info.hwndCapture == nullptr;
    })) << "row " << row << " was not chosen";
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(list, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
}

constexpr int kClickList = 2010, kScrollList = 2011, kCpiList = 2013;
constexpr int kWindowsList = 2001, kEditingList = 2002;
constexpr int kProgramRow = 5, kNoFunctionRow = 6;

}  // namespace

TEST(OptionAlone, TheMouseFunctionListsFollowTheButtonAndAPickIsStoredAtOnce) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());

    // The wheel's tilt is not offered the tilt functions; the wheel button is again.
    const HWND page = ShowFunctionPage(option, 13, page_number::kMouseFunction);
    const HWND clicks = ListOf(page, kClickList);
    ASSERT_TRUE(clicks);
    EXPECT_EQ(Rows(clicks), 6);
    EXPECT_EQ(Selected(clicks), -1);
    EXPECT_EQ(Selected(ListOf(page, kScrollList)), 0) << "its default, scroll up";
    option.Send(msg::kSelectButton, msg::kSelectButtonTag, 2);
    ASSERT_EQ(Rows(clicks), 8);
    EXPECT_EQ(RowText(clicks, 6), LangText(folder, 1210));
    EXPECT_EQ(RowText(clicks, 7), LangText(folder, 1226));
    EXPECT_EQ(Selected(clicks), 2) << "its default, the middle click";
    EXPECT_EQ(Selected(ListOf(page, kScrollList)), -1);

    // A pick in another list: the click list lets go, and Apply stores it.
    ClickRow(ListOf(page, kCpiList), 1);
    EXPECT_EQ(Selected(clicks), -1);
    ApplyBehindThePage(option, folder, 2);
    EXPECT_EQ(folder.Stored()->Profiles[0].MacroKeyInfo[2].FunctionCode, 14);
}

// Option makes the pages it does not show at start after its first paint.
// A button chosen before then gets its page made on the spot, and the pages
// made afterwards still show that button: here Ctrl+C on a side button
// shows as the copy entry of the special function page.
TEST(OptionAlone, AButtonChosenBeforeThePagesAreMadeShowsOnThemAll) {
    OptionFolder folder;
    auto block = FactoryBlock();
    constexpr int kButton = 6;
    ButtonSlot& slot = block->Profiles[0].MacroKeyInfo[kButton];
    slot.FunctionCode = fn::kKeyCommand;
    slot.Data[0] = 0x06;  // C
    slot.Data[1] = 0x01;  // Ctrl
    folder.Store(*block);
    const std::optional<assign::Selection> copy = assign::SelectionFor(assign::FunctionPage::Special, slot, kButton);
    ASSERT_TRUE(copy);

    ChildProcess option;
    ASSERT_TRUE(option.Start(folder.Path() + L"Option.exe"));
    const HWND main = WaitForWindow(kOptionWindowTitle, kStartMs);
    ASSERT_TRUE(main);
    ::PostMessageW(main, msg::kSelectButton, msg::kSelectButtonTag, kButton);
    ASSERT_EQ(WaitForOption(kStartMs), main);
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    EXPECT_TRUE(ButtonOf(ShownContentPage(main), folder.Path() + L"Skins\\KeyCom.ini", L"7"))
        << "the key command page, for the button's key command";

    ::SendMessageTimeoutW(main, msg::kShowPage, page_number::kSpecialFunction, 0, SMTO_NORMAL, 10000, &ignored);
    const HWND special = ShownContentPage(main);
    ASSERT_TRUE(special);
    EXPECT_EQ(Selected(ListOf(special, copy->list)), copy->position);
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    option.WaitForExit(10000);
}

// The program a button starts is asked for in the program dialog. Its answer
// is taken only on OK and only when it fits the slot: cut, a longer path
// would name another file. A language change keeps what the lists show.
TEST(OptionAlone, TheProgramEntryTakesOnlyAnAcceptedPathThatFits) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const std::wstring refusal = LangText(folder, text::kButtonPathTooLong);
    ASSERT_FALSE(refusal.empty());
    constexpr int kButton = 6;  // nothing assigned: shown as "no function"
    const HWND page = ShowFunctionPage(option, kButton, page_number::kSpecialFunction);
    const HWND windows = ListOf(page, kWindowsList);
    ASSERT_TRUE(windows);
    EXPECT_EQ(Selected(windows), kNoFunctionRow);

    const std::wstring fits = PathOfLength(259);
    const struct {
        const char* name;
        std::wstring typed;
        WPARAM key;
        bool refused;
        std::wstring program;  // the slot's afterwards; empty: none
    } cases[] = {
        {"Cancel", L"C:\\Games\\cancelled.exe", VK_ESCAPE, false, L""},
        {"one character too long", PathOfLength(260), VK_RETURN, true, L""},
        {"far too long", PathOfLength(4000), VK_RETURN, true, L""},
        {"as long as fits", fits, VK_RETURN, false, fits},
        {"Cancel keeps the program", L"C:\\Games\\other.exe", VK_ESCAPE, false, fits},
    };
    int colour = 1;
    std::wstring program;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClickRow(windows, kProgramRow);
        const HWND dialog = option.WaitForDialog(10000);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(PathBoxText(dialog), program) << "the dialog starts with the button's program";
        ::SetDlgItemTextW(dialog, IDC_PROGRAM_PATH, c.typed.c_str());
        ::PostMessageW(dialog, WM_KEYDOWN, c.key, 0);
        if (c.refused) {
            EXPECT_EQ(AnswerMessageBox(option, dialog), refusal);
        } else {
            ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
            option.Settle();
        }
        program = c.program;
        EXPECT_EQ(Selected(windows), program.empty() ? kNoFunctionRow : kProgramRow) << "the list shows the button";
        ApplyBehindThePage(option, folder, colour++);
        const auto stored = folder.Stored();
        const ButtonSlot& slot = stored->Profiles[0].MacroKeyInfo[kButton];
        EXPECT_EQ(slot.FunctionCode, program.empty() ? 0 : fn::kRunProgram);
        EXPECT_EQ(FieldText(slot.ProgramPath), std::u16string(program.begin(), program.end()));
    }

    ::PostMessageW(option.Window(), msg::kLanguageChange, 0, 0);
    option.Settle();
    EXPECT_EQ(Rows(windows), 9);
    EXPECT_EQ(Selected(windows), kProgramRow);
}

// The mouse chose another profile while the program dialog was open: the
// answer was for a button no longer shown and goes nowhere.
TEST_F(OptionWithMonitor, AProgramChosenWhileTheProfileChangedIsDropped) {
    constexpr int kButton = 6;
    const HWND page = ShowFunctionPage(*option, kButton, page_number::kSpecialFunction);
    ClickRow(ListOf(page, kWindowsList), kProgramRow);
    const HWND dialog = option->WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    auto shared = Shared();
    shared->CurrentProfile = 1;
    Publish(*shared);
    option->Send(msg::kProfileChanged);  // handled by the dialog's loop
    ::SetDlgItemTextW(dialog, IDC_PROGRAM_PATH, L"C:\\Games\\game.exe");
    ::PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
    option->Settle();
    ApplyAndWait();
    const auto stored = folder.Stored();
    EXPECT_EQ(stored->CurrentProfile, 1);
    for (int p : {0, 1}) EXPECT_EQ(stored->Profiles[p].MacroKeyInfo[kButton].FunctionCode, 0) << "profile " << p;
}

// One entry of every list on its own button, and a program on one more: the
// mouse gets each function in its buttons report, a shortcut as its keys,
// and the mouse's button of the program starts it.
TEST(OptionWithMouse, APickOfEveryListReachesTheMouseAndTheProgramButtonStartsItsProgram) {
    OptionFolder folder;
    folder.Store(*FactoryBlock());
    folder.UseVirtualMouse();
    folder.Add(L"windows\\tests\\helpers\\fake_option.exe", L"Runner.exe");
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ASSERT_TRUE(WaitForReadBackEnd());
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());

    using page_number::kMouseFunction, page_number::kSpecialFunction;
    const struct {
        int slot, page, list, row;
        const char* sent;  // the button's three bytes in the report
    } picks[] = {
        {2, kMouseFunction, 2010, 7, "16 00 00"},     // sniper, the last row
        {3, kMouseFunction, 2011, 3, "0C 00 00"},     // scroll right
        {4, kMouseFunction, 2012, 2, "14 00 00"},     // cycle profiles
        {5, kMouseFunction, 2013, 1, "0E 00 00"},     // CPI up
        {6, kMouseFunction, 2014, 0, "18 00 00"},     // lighting
        {7, kSpecialFunction, 2001, 8, "21 00 00"},   // file explorer
        {8, kSpecialFunction, 2002, 1, "05 01 06"},   // copy: Ctrl+C
        {9, kSpecialFunction, 2003, 7, "22 00 00"},   // search
        {10, kSpecialFunction, 2004, 3, "19 00 00"},  // media player
    };
    for (const auto& p : picks) {
        SCOPED_TRACE(testing::Message() << "slot " << p.slot);
        ClickRow(ListOf(ShowFunctionPage(option, p.slot, p.page), p.list), p.row);
    }
    constexpr int kProgramButton = 11;
    const std::wstring runner = folder.Path() + L"Runner.exe";
    ClickRow(ListOf(ShowFunctionPage(option, kProgramButton, kSpecialFunction), kWindowsList), kProgramRow);
    const HWND dialog = option.WaitForDialog(10000);
    ASSERT_TRUE(dialog);
    ::SetDlgItemTextW(dialog, IDC_PROGRAM_PATH, runner.c_str());
    ::PostMessageW(dialog, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
    option.Settle();

    const std::size_t before = Lines(Mousectl(L"log").out).size();
    ApplyBehindThePage(option, folder, 3);
    std::vector<std::string> report;
    ASSERT_TRUE(WaitUntil(20000, [&] {
        const auto log = Lines(Mousectl(L"log").out);
        for (std::size_t i = before; i < log.size(); ++i) {
            std::istringstream in(log[i]);
            std::vector<std::string> words;
            for (std::string w; in >> w;) words.push_back(w);
            // ms, SET, the buttons report: id 07, length, profile, then three bytes a slot.
            if (words.size() > 5 + 3 * kSlotCount - 1 && words[1] == "SET" && words[2] == "07" && words[4] == "00") {
                report = words;
                return true;
            }
        }
        return false;
    })) << "no buttons report";
    const auto sentFor = [&](int slot) {
        const std::size_t at = 5 + 3 * static_cast<std::size_t>(slot);
        return report[at] + " " + report[at + 1] + " " + report[at + 2];
    };
    for (const auto& p : picks) EXPECT_EQ(sentFor(p.slot), p.sent) << "slot " << p.slot;
    EXPECT_EQ(sentFor(kProgramButton), "11 00 00");

    // The copy button chosen again shows the copy shortcut.
    option.Send(msg::kSelectButton, msg::kSelectButtonTag, 8);
    EXPECT_EQ(Selected(ListOf(ShownContentPage(option.Window()), kEditingList)), 1);

    // The mouse's twelfth button asks Monitor to start its program.
    ASSERT_EQ(Mousectl(L"event 6000 C").exitCode, 0u);
    EXPECT_TRUE(WaitUntil(10000, [&] { return FileExists(folder.Path() + L"Runner-started"); }));
}

// --- display scale -------------------------------------------------------------

namespace {

SIZE PictureSize(const std::wstring& path) {
    win::CBitmap picture;
    return skin::LoadPicture(path, picture);
}

// The child button of `window` whose client rectangle is `rect`.
HWND ButtonAt(HWND window, const RECT& rect) {
    struct Search {
        HWND parent;
        RECT rect;
        HWND found = nullptr;
    } search{window, rect};
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            if (::GetParent(child) != s->parent) return TRUE;
            RECT r;
            ::GetWindowRect(child, &r);
            ::MapWindowPoints(nullptr, s->parent, reinterpret_cast<POINT*>(&r), 2);
            if (::EqualRect(&r, &s->rect)) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

TEST(OptionScaled, At200PercentTheWindowItsButtonsAndItsOutlineAreTwiceTheirSize) {
    OptionFolder folder;
    folder.AddScaledSkins();
    const SIZE base = PictureSize(folder.Path() + L"Skins\\main_normal.JPG");
    ASSERT_GT(base.cx, 0);
    const DisplayDpi dpi(192);
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const HWND window = option.Window();

    RECT client;
    ::GetClientRect(window, &client);
    EXPECT_EQ(client.right, 2 * base.cx);
    EXPECT_EQ(client.bottom, 2 * base.cy);

    // Every button of the description file sits at its rectangle times two.
    const std::wstring description = folder.Path() + L"Skins\\skin_main.ini";
    int buttons = 0;
    for (int key = 0; key <= 34; ++key) {
        const skin::ButtonEntry entry = skin::ReadButtonEntry(description, std::to_wstring(key));
        if (entry.rect.Width() <= 0) continue;
        const RECT scaled{2 * entry.rect.left, 2 * entry.rect.top, 2 * entry.rect.right, 2 * entry.rect.bottom};
        EXPECT_TRUE(ButtonAt(window, scaled)) << "button " << key;
        ++buttons;
    }
    EXPECT_GT(buttons, 20);

    // The outline is the 200 % mask's.
    win::CBitmap mask;
    ASSERT_GT(skin::LoadPicture(folder.Path() + L"Skins\\200\\main_mask.bmp", mask).cx, 0);
    const win::CRegion expected = skin::RegionFromMask(mask.Get());
    const win::CRegion actual(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_NE(::GetWindowRgn(window, actual.Get()), ERROR);
    EXPECT_TRUE(::EqualRgn(expected.Get(), actual.Get()));

    // A press at the centre of the scaled "rename" button is that button's:
    // its dialog comes up, itself at twice its size.
    const skin::ButtonEntry rename = skin::ReadButtonEntry(description, L"10");
    POINT centre{rename.rect.left + rename.rect.right, rename.rect.top + rename.rect.bottom};
    ::ClientToScreen(window, &centre);
    const HWND pressed = ::WindowFromPoint(centre);
    const RECT renameRect{2 * rename.rect.left, 2 * rename.rect.top, 2 * rename.rect.right, 2 * rename.rect.bottom};
    ASSERT_EQ(pressed, ButtonAt(window, renameRect));
    POINT inButton = centre;
    ::ScreenToClient(pressed, &inButton);
    ::PostMessageW(pressed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inButton.x, inButton.y));
    ::PostMessageW(pressed, WM_LBUTTONUP, 0, MAKELPARAM(inButton.x, inButton.y));
    const HWND dialog = option.WaitForDialog(5000);
    ASSERT_TRUE(dialog);
    const SIZE bar = PictureSize(folder.Path() + L"Skins\\bar_normal.JPG");
    RECT dialogClient;
    ::GetClientRect(dialog, &dialogClient);
    EXPECT_EQ(dialogClient.right, 2 * bar.cx);
    EXPECT_EQ(dialogClient.bottom, 2 * bar.cy);
    ::PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    option.Settle();
}

TEST(OptionScaled, MovedToAMonitorOfAnotherScaleTheWindowIsBuiltAgainAtThatScale) {
    OptionFolder folder;
    folder.AddScaledSkins();
    const SIZE base = PictureSize(folder.Path() + L"Skins\\main_normal.JPG");
    RunningOption option(folder);
    ASSERT_TRUE(option.Window());
    const HWND window = option.Window();
    const std::wstring description = folder.Path() + L"Skins\\skin_main.ini";
    const skin::ButtonEntry apply = skin::ReadButtonEntry(description, L"4");

    const struct {
        WORD dpi;
        int percent;
        const wchar_t* mask;
    } moves[] = {{192, 200, L"Skins\\200\\main_mask.bmp"}, {144, 150, L"Skins\\150\\main_mask.bmp"},
                 {96, 100, L"Skins\\main_mask.bmp"}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.dpi);
        option.Send(WM_DPICHANGED, MAKEWPARAM(move.dpi, move.dpi), 0);
        RECT client;
        ::GetClientRect(window, &client);
        EXPECT_EQ(client.right, skin::ScaleCoordinate(base.cx, move.percent));
        EXPECT_EQ(client.bottom, skin::ScaleCoordinate(base.cy, move.percent));
        const skin::SkinRect at = skin::ScaleRect(apply.rect, move.percent);
        EXPECT_TRUE(ButtonAt(window, RECT{at.left, at.top, at.right, at.bottom}));
        win::CBitmap mask;
        ASSERT_GT(skin::LoadPicture(folder.Path() + move.mask, mask).cx, 0);
        const win::CRegion expected = skin::RegionFromMask(mask.Get());
        const win::CRegion actual(::CreateRectRgn(0, 0, 0, 0));
        ASSERT_NE(::GetWindowRgn(window, actual.Get()), ERROR);
        EXPECT_TRUE(::EqualRgn(expected.Get(), actual.Get()));
    }
    // Still a working window: Apply answers.
    option.Click(L"4");
    option.Settle();
}
