// Vistel.exe, the on-screen display, run for real from a scratch program
// folder. What it shows is read from the hidden child static that carries
// the text on screen (COsdWnd::kShownTextId).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "applets/vistel/osd_wnd_win.h"
#include "common/ini_file_win.h"
#include "common/ini_text.h"
#include "common/messages.h"
#include "monitor/events/osd_link_win.h"
#include "monitor/events/osd_settings.h"
#include "monitor_harness.h"
#include "winlib/wide.h"

using namespace tamber;
using namespace tamber::test;

namespace {

// The first start may be slow. The same limit covers finding the window and the first WM_NULL
// answer.
constexpr DWORD kStartTimeoutMs = 20000;  // the first Wine program of a prefix starts slowly
constexpr DWORD kExitTimeoutMs = 10000;
constexpr DWORD kAnswerTimeoutMs = 5000;
// How long one show stays on screen, taken from the display's own class so that the tests follow
// it.
constexpr DWORD kShowMs = vistel::COsdWnd::kShowMs;
// How much earlier than kShowMs the hide may come and still count, since timers can fire slightly
// early.
constexpr DWORD kTimerSlackMs = 100;

// A scratch folder holding a copy of the built Vistel.exe, so the program runs against that
// folder's config.ini.
class VistelFolder : public TempFolder {
public:
    // The copy's result is not checked; a failed copy shows up as a null Window() in the test.
    VistelFolder() { ::CopyFileW(BuiltFile(L"app\\Vistel.exe").c_str(), Program().c_str(), FALSE); }
    std::wstring Program() const { return Path() + L"Vistel.exe"; }
    // config.ini beside the program: the file the tests seed before a start and inspect
    // afterwards.
    std::wstring Index() const { return Path() + L"config.ini"; }
};

// The display started in a folder, closed when the test ends if it still runs.
class RunningVistel {
public:
    explicit RunningVistel(const VistelFolder& folder) {
        // If the start fails, window_ stays null; the tests check for that with
        // ASSERT_TRUE(Window()).
        if (!process_.Start(folder.Program())) return;
        // Windows are matched by process id, so a window from any other display process is never
        // picked.
        const DWORD pid = ::GetProcessId(process_.Handle());
        WaitUntil(kStartTimeoutMs, [&] { return (window_ = WindowOf(pid)) != nullptr; });
        // Answered only once start-up is done and the message loop runs.
        DWORD_PTR ignored = 0;
        // Skipped when no window was found within the wait.
        if (window_) ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kStartTimeoutMs, &ignored);
    }
    ~RunningVistel() {
        // Closes only a display that was found and is still running; WaitForExit(0) checks without
        // waiting. The result is ignored here.
        if (window_ && !process_.WaitForExit(0)) Close();
    }
    RunningVistel(const RunningVistel&) = delete;
    RunningVistel& operator=(const RunningVistel&) = delete;

    HWND Window() const { return window_; }
    ChildProcess& Process() { return process_; }

    // Sent rather than posted, as Monitor does, so that it has been handled on return.
    void Request(WPARAM what, LPARAM lParam = 0) const {
        // A hung display holds up the test for at most kAnswerTimeoutMs. The reply itself is not
        // used.
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, msg::kOsdShow, what, lParam, SMTO_NORMAL, kAnswerTimeoutMs, &ignored);
    }
    bool Visible() const { return ::IsWindowVisible(window_) != FALSE; }
    std::u16string Shown() const {
        // Reads at most 511 characters plus the terminator, which is enough for the 149-character
        // limit the tests check.
        wchar_t text[512] = {};
        ::GetWindowTextW(::GetDlgItem(window_, vistel::COsdWnd::kShownTextId), text, 512);
        return win::ToU16(text);
    }

    // True when the process ended with exit code 0.
    bool Close() {
        ::PostMessageW(window_, WM_CLOSE, 0, 0);
        // WM_CLOSE is posted, not sent. Success needs both an exit within kExitTimeoutMs and an
        // exit code of 0.
        return process_.WaitForExit(kExitTimeoutMs) && process_.ExitCode() == 0;
    }

private:
    // The display's window of this process, never one left over from elsewhere.
    static HWND WindowOf(DWORD pid) {
        // Walks every top-level window with the display's title, each search starting after the
        // previous match, until one owned by pid is found or none are left.
        for (HWND wnd = nullptr; (wnd = ::FindWindowExW(nullptr, wnd, nullptr, kOsdWindowTitle)) != nullptr;) {
            DWORD owner = 0;
            ::GetWindowThreadProcessId(wnd, &owner);
            if (owner == pid) return wnd;
        }
        return nullptr;
    }

    ChildProcess process_;
    HWND window_ = nullptr;
};

// A key of config.ini as Monitor leaves it (UTF-16 file); nullptr removes the key.
void SetKey(const std::wstring& index, const char16_t* section, const char16_t* key, const char16_t* value) {
    // A null value takes the WritePrivateProfileStringW path, which deletes the key when given a
    // null string.
    if (value) {
        CIniSection(index, section).WriteString(key, value);
        return;
    }
    ::WritePrivateProfileStringW(win::W(section), win::W(key), nullptr, index.c_str());
}

// Read as Monitor's platform reads it: length and checksum checked.
std::optional<OsdSettings> StoredRecord(const std::wstring& index) {
    // No key, a wrong length, a bad checksum or text that is not hex all give nullopt.
    OsdSettings record;
    if (!::GetPrivateProfileStructW(L"OSDSetting", L"config", record.bytes, sizeof record.bytes, index.c_str()))
        return std::nullopt;
    return record;
}

}  // namespace

TEST(Vistel, StartsHiddenUnderItsTitleAsAToolWindowThatTakesNoFocus) {
    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    wchar_t title[128] = {};
    ::GetWindowTextW(osd.Window(), title, 128);
    EXPECT_STREQ(title, L"VELTRANIX_5820_Gaming_Mouse_Normal_OSD");
    EXPECT_FALSE(osd.Visible());
    EXPECT_EQ(osd.Shown(), u"");
    // Each overlay bit is checked on its own, so a failure prints the missing bit in hex.
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(osd.Window(), GWL_EXSTYLE));
    constexpr DWORD kOverlay[] = {WS_EX_LAYERED, WS_EX_TOPMOST, WS_EX_TOOLWINDOW, WS_EX_NOACTIVATE};
    for (const DWORD bit : kOverlay) EXPECT_TRUE(exStyle & bit) << std::hex << bit;
}

TEST(Vistel, WritesAFreshSettingsRecordWhenItsOwnIsMissingOrDamaged) {
    // Every display switched on (32-bit 1 at 8, 12 and 24), everything else zero.
    unsigned char fresh[kOsdSettingsBytes] = {};
    fresh[8] = 1;
    fresh[12] = 1;
    fresh[24] = 1;
    // Too short to be a record of kOsdSettingsBytes.
    unsigned char shortRecord[100] = {1, 2, 3};
    std::u16string badChecksum = EncodeStructText(fresh, sizeof fresh);
    // Changes the last character, which belongs to the trailing checksum that
    // GetPrivateProfileStructW checks. It always differs afterwards and is still a hex digit.
    badChecksum.back() = badChecksum.back() == u'0' ? u'1' : u'0';
    // "not hexadecimal" has the exact length of hex bytes plus checksum, so only the hex check can
    // reject it.
    const struct {
        const char* what;
        std::u16string stored;  // empty: no record at all
    } cases[] = {
        {"no record", u""},
        {"a record of another length", EncodeStructText(shortRecord, sizeof shortRecord)},
        {"a record failing its checksum", badChecksum},
        {"not hexadecimal", std::u16string(2 * kOsdSettingsBytes + 2, u'z')},
    };
    // Each case gets its own folder and its own process.
    for (const auto& c : cases) {
        VistelFolder folder;
        // An unrelated key, planted so the test can show that writing the fresh record leaves it
        // alone.
        SetKey(folder.Index(), u"Setting", u"CurrentProfile", u"2");
        if (!c.stored.empty()) SetKey(folder.Index(), u"OSDSetting", u"config", c.stored.c_str());

        RunningVistel osd(folder);
        ASSERT_TRUE(osd.Window()) << c.what;
        // Closed first, so the record is read after the program has ended with exit code 0.
        EXPECT_TRUE(osd.Close()) << c.what;

        const std::optional<OsdSettings> record = StoredRecord(folder.Index());
        ASSERT_TRUE(record) << c.what;
        EXPECT_EQ(std::memcmp(record->bytes, fresh, sizeof fresh), 0) << c.what;
        // The switches as Monitor's reader sees them.
        EXPECT_TRUE(record->ShowsProfile() && record->ShowsMacro() && record->ShowsCpi()) << c.what;
        EXPECT_EQ(IniString(folder.Index(), L"Setting", L"CurrentProfile"), L"2") << c.what;
    }
}

TEST(Vistel, LeavesAGoodRecordAndTheWholeFileAsTheyAre) {
    VistelFolder folder;
    OsdSettings mine;
    // Values at scattered offsets, the last byte included, so that any rewrite of the record would
    // show.
    mine.bytes[8] = 1;      // profile display on
    mine.bytes[24] = 1;     // CPI display on, macro display off
    mine.bytes[32] = 0x34;  // the two values Monitor passes back
    mine.bytes[33] = 0x12;
    mine.bytes[36] = 0x78;
    mine.bytes[37] = 0x56;
    mine.bytes[100] = 0xAB;
    mine.bytes[kOsdSettingsBytes - 1] = 0x5A;
    CIniSection(folder.Index(), u"OSDSetting").WriteStruct(u"config", mine.bytes, sizeof mine.bytes);
    SetKey(folder.Index(), u"OSDData", u"Message", u"CPI: 800");
    // The whole file's bytes before the start; after a settings message, a show request and a
    // close, they must be identical.
    const std::string before = ReadBytes(folder.Index());

    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    ::PostMessageW(osd.Window(), msg::kOsdSettings, 0, 0x22221111);
    // The stored message is still shown from [OSDData].
    osd.Request(osd::kShowMessage);
    EXPECT_EQ(osd.Shown(), u"CPI: 800");
    EXPECT_TRUE(osd.Close());
    EXPECT_EQ(ReadBytes(folder.Index()), before);
}

TEST(Vistel, ShowsWhatEachRequestAsksFor) {
    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    // Longer than the 149 characters the display keeps.
    const std::u16string longMessage(400, u'm');
    const std::u16string longName = u"abcdefghijklmnopqrstuvwxyz0123456789";
    // All three keys are set for every case, and nullptr removes one, so nothing carries over from
    // the previous case.
    const struct {
        const char* what;
        WPARAM request;
        LPARAM lParam;
        const char16_t* message;  // [OSDData] Message; nullptr: no key
        const char16_t* number;   // [MacroOSD] Number
        const char16_t* name;     // [MacroOSD] MacroName
        std::u16string shown;
    } cases[] = {
        {"first profile", osd::kShowProfile, 0 << 16, nullptr, nullptr, nullptr, u"PROFILE 1"},
        {"profile 3", osd::kShowProfile, 2 << 16, nullptr, nullptr, nullptr, u"PROFILE 3"},
        {"last profile", osd::kShowProfile, 4 << 16, nullptr, nullptr, nullptr, u"PROFILE 5"},
        {"the profile is the high word only", osd::kShowProfile, (2 << 16) | 7, nullptr, nullptr, nullptr,
         u"PROFILE 3"},
        {"CPI text", osd::kShowMessage, 0, u"CPI: 1600", nullptr, nullptr, u"CPI: 1600"},
        {"message in any script", osd::kShowMessage, 0, u"Ziel \u00FCberholt \u76EE\u6A19 \u2713", nullptr, nullptr,
         u"Ziel \u00FCberholt \u76EE\u6A19 \u2713"},
        {"overlong message is cut to 149", osd::kShowMessage, 0, longMessage.c_str(), nullptr, nullptr,
         std::u16string(149, u'm')},
        {"named macro", osd::kShowMacro, 0, nullptr, u"3", u"Reload", u"MACRO  Reload"},
        {"overlong macro name is cut to 19", osd::kShowMacro, 0, nullptr, u"3", longName.c_str(),
         u"MACRO  " + longName.substr(0, 19)},
        {"unnamed macro is told by its button", osd::kShowMacro, 0, nullptr, u"3", u"", u"MACRO  BUTTON 4"},
    };
    // The profile number comes from lParam's high word and counts from 0: 2 << 16 shows "PROFILE
    // 3", and 7 in the low word changes nothing. An unnamed macro is named by its button, counted
    // from 1, so Number 3 shows "BUTTON 4".
    for (const auto& c : cases) {
        SetKey(folder.Index(), u"OSDData", u"Message", c.message);
        SetKey(folder.Index(), u"MacroOSD", u"Number", c.number);
        SetKey(folder.Index(), u"MacroOSD", u"MacroName", c.name);
        osd.Request(c.request, c.lParam);
        EXPECT_TRUE(osd.Visible()) << c.what;
        EXPECT_EQ(osd.Shown(), c.shown) << c.what;
    }
    EXPECT_TRUE(osd.Close());
}

TEST(Vistel, RequestsWithNothingToShowLeaveItHidden) {
    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    const struct {
        const char* what;
        WPARAM request;
        LPARAM lParam;
        const char16_t* message;
        const char16_t* number;
        const char16_t* name;
    } cases[] = {
        {"a sixth profile", osd::kShowProfile, 5 << 16, nullptr, nullptr, nullptr},
        {"no message stored", osd::kShowMessage, 0, nullptr, nullptr, nullptr},
        {"an empty message", osd::kShowMessage, 0, u"", nullptr, nullptr},
        {"a macro with neither name nor button", osd::kShowMacro, 0, nullptr, nullptr, nullptr},
        {"an unnamed macro on a sixteenth button", osd::kShowMacro, 0, nullptr, u"15", u""},
        {"an unknown request", 60, 0, u"CPI: 400", u"1", u"Reload"},
    };
    // None of these cases shows anything, so the display stays hidden with empty text through the
    // whole loop: a sixth profile (index 5), a button index of 15, and an unknown request 60 even
    // with every key set.
    for (const auto& c : cases) {
        SetKey(folder.Index(), u"OSDData", u"Message", c.message);
        SetKey(folder.Index(), u"MacroOSD", u"Number", c.number);
        SetKey(folder.Index(), u"MacroOSD", u"MacroName", c.name);
        osd.Request(c.request, c.lParam);
        EXPECT_FALSE(osd.Visible()) << c.what;
        EXPECT_EQ(osd.Shown(), u"") << c.what;
    }
}

TEST(Vistel, HidesAfterAMomentAndANewShowStartsTheWaitAgain) {
    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());

    // The clock starts before the request, so the measured time can only be longer than the real
    // one.
    const DWORD asked = ::GetTickCount();
    osd.Request(osd::kShowProfile, 1 << 16);
    ASSERT_TRUE(osd.Visible());
    ASSERT_TRUE(WaitUntil(kShowMs + kAnswerTimeoutMs, [&] { return !osd.Visible(); }));
    // The display must not hide before kShowMs minus the slack.
    EXPECT_GE(::GetTickCount() - asked, kShowMs - kTimerSlackMs);
    EXPECT_EQ(osd.Shown(), u"");

    osd.Request(osd::kShowProfile, 1 << 16);
    // Waits two thirds of a show, then shows again.
    PumpMessages(kShowMs * 2 / 3);
    const DWORD askedAgain = ::GetTickCount();
    // The new text replaces the old at once, and timing restarts from here. If it did not, the
    // hide would come about kShowMs / 3 after askedAgain and fail the check below.
    osd.Request(osd::kShowProfile, 3 << 16);
    EXPECT_EQ(osd.Shown(), u"PROFILE 4");
    ASSERT_TRUE(WaitUntil(kShowMs + kAnswerTimeoutMs, [&] { return !osd.Visible(); }));
    EXPECT_GE(::GetTickCount() - askedAgain, kShowMs - kTimerSlackMs);
}

TEST(Vistel, SitsCentredNearTheBottomOfThePrimaryScreen) {
    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    MONITORINFO primary{};
    primary.cbSize = sizeof primary;
    // The primary screen's work area, that is, the screen minus the taskbar.
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &primary));
    const RECT work = primary.rcWork;

    // The shortest and the longest text the display keeps, so that the position holds for any
    // width.
    for (const std::u16string& text : {std::u16string(u"CPI: 800"), std::u16string(149, u'W')}) {
        SetKey(folder.Index(), u"OSDData", u"Message", text.c_str());
        osd.Request(osd::kShowMessage);
        ASSERT_TRUE(osd.Visible());
        RECT panel{};
        ::GetWindowRect(osd.Window(), &panel);
        const std::string what = "text of " + std::to_string(text.size());
        EXPECT_GT(panel.right - panel.left, 100) << what;
        EXPECT_GT(panel.bottom - panel.top, 20) << what;
        EXPECT_GE(panel.left, work.left) << what;
        EXPECT_LE(panel.right, work.right) << what;
        EXPECT_LE(panel.bottom, work.bottom) << what;
        // The top edge must lie below the middle of the work area.
        EXPECT_GT(panel.top, (work.top + work.bottom) / 2) << what;
        // Compares doubled centres so that no halving rounds. A difference of at most 2 means the
        // centres are at most 1 pixel apart.
        EXPECT_LE(std::abs((panel.left + panel.right) - (work.left + work.right)), 2) << what;
    }
}

TEST(Vistel, ShowingLeavesTheForegroundWindowWhereItWas) {
    // A window of this test process that can take the foreground.
    StandInWindow game(L"Vistel focus test");
    const HWND gameWnd = ::FindWindowW(nullptr, L"Vistel focus test");
    ::ShowWindow(gameWnd, SW_SHOW);
    ::SetForegroundWindow(gameWnd);
    PumpMessages(200);  // the display server's focus events arrive through our queue
    // Some desktops grant the foreground to no window, and then the check below would mean
    // nothing.
    if (::GetForegroundWindow() != gameWnd) GTEST_SKIP() << "this desktop gives no window the foreground";

    VistelFolder folder;
    RunningVistel osd(folder);
    ASSERT_TRUE(osd.Window());
    osd.Request(osd::kShowProfile, 0);
    ASSERT_TRUE(osd.Visible());
    PumpMessages(200);
    EXPECT_EQ(::GetForegroundWindow(), gameWnd);
    // Showing must leave the foreground unchanged while the display still stays topmost.
    EXPECT_TRUE(::GetWindowLongW(osd.Window(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST(Vistel, ASecondStartEndsAtOnceAndTouchesNothing) {
    VistelFolder folder;
    RunningVistel first(folder);
    ASSERT_TRUE(first.Window());

    VistelFolder elsewhere;
    ChildProcess second;
    ASSERT_TRUE(second.Start(elsewhere.Program()));
    // The second copy, in another folder, ends with exit code 0.
    EXPECT_TRUE(second.WaitForExit(kStartTimeoutMs));
    EXPECT_EQ(second.ExitCode(), 0u);
    // The second copy does not even create its own config.ini.
    EXPECT_FALSE(FileExists(elsewhere.Index()));
    // Only one display window exists, and the first copy still shows on request.
    EXPECT_EQ(CountWindows(kOsdWindowTitle), 1);
    first.Request(osd::kShowProfile, 0);
    EXPECT_EQ(first.Shown(), u"PROFILE 1");
}

TEST(Vistel, CloseEndsTheProgramWithExitCodeZero) {
    for (const bool showing : {false, true}) {
        VistelFolder folder;
        RunningVistel osd(folder);
        ASSERT_TRUE(osd.Window());
        if (showing) osd.Request(osd::kShowProfile, 0);
        EXPECT_TRUE(osd.Close()) << (showing ? "while showing" : "while hidden");
        // After the close, no window with the display's title is left, whether it was showing or
        // hidden.
        EXPECT_EQ(CountWindows(kOsdWindowTitle), 0);
    }
}
