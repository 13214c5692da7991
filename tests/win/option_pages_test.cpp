// The sensitivity, system and settings pages of Option.exe run for real
// beside Monitor (and the virtual mouse), driven with the mouse as a user
// drives them: thumbs dragged, boxes, stage names and switches clicked. What
// the pages did is read from the settings reports the mouse logged, the
// profile store, the registry Monitor writes and the address the shell was
// asked to open.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "monitor_harness.h"
#include "option/shell/option_rules.h"
#include "option/skin/skin_description.h"
#include "option/skin/skin_file_win.h"
#include "virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr DWORD kStartMs = 20000;
constexpr DWORD kReadAllMs = 25000;

// Where the main window shows its content pages.
constexpr POINT kContentPage{209, 372};

class PagesFolder : public MonitorFolder {
public:
    PagesFolder() { AddOption(); }

    void UseVirtualMouse() const {
        Add(L"app\\devgate.dll", L"devgate.dll");
        WriteBytes(Path() + L"devgate.ini", "[Device]\r\nBackend=virtual\r\n");
    }
    std::unique_ptr<SettingsBlock> Stored() const {
        auto block = std::make_unique<SettingsBlock>();
        ClearBlock(*block);
        CProfileStore(Path()).LoadAll(*block);
        return block;
    }
    void Store(const SettingsBlock& block) const { CProfileStore(Path()).SaveAll(block); }
    skin::SkinRect Entry(const wchar_t* ini, const wchar_t* key) const {
        return skin::ReadButtonEntry(Path() + L"Skins\\" + ini, key).rect;
    }
};

std::unique_ptr<SettingsBlock> Factory() {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    return block;
}

// The child of `parent` whose top-left corner is at `at` in its client area.
HWND ChildAt(HWND parent, POINT at) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == at.x && r.top == at.y && r.right > r.left && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// What `parent` holds, for a failure's message.
std::string Children(HWND parent) {
    std::ostringstream out;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        out << "(" << r.left << "," << r.top << " " << r.right - r.left << "x" << r.bottom - r.top
            << (::IsWindowVisible(child) ? "" : " hidden") << ") ";
    }
    return out.str();
}

void MoveTo(POINT screen) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = static_cast<LONG>(screen.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1));
    in.mi.dy = static_cast<LONG>(screen.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1));
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &in, sizeof in);
    ::Sleep(40);
}

void Button(DWORD flag) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flag;
    ::SendInput(1, &in, sizeof in);
    ::Sleep(60);
}

POINT OnScreen(HWND window, int x, int y) {
    POINT p{x, y};
    ::ClientToScreen(window, &p);
    return p;
}

POINT Centre(HWND window) {
    RECT r;
    ::GetClientRect(window, &r);
    return OnScreen(window, r.right / 2, r.bottom / 2);
}

// A click at (x, y) of `window`, as the user makes it.
void ClickAt(HWND window, int x, int y) {
    MoveTo(OnScreen(window, x, y));
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
}

void Click(HWND window) {
    ASSERT_TRUE(window);
    MoveTo(Centre(window));
    Button(MOUSEEVENTF_LEFTDOWN);
    Button(MOUSEEVENTF_LEFTUP);
}

// The thumb of slider `id` on `page` taken and moved `dx` pixels in steps.
void DragThumb(HWND page, int id, int dx) {
    const HWND track = ::GetDlgItem(page, id);
    ASSERT_TRUE(track) << "no slider " << id;
    const HWND thumb = ::GetWindow(track, GW_CHILD);
    ASSERT_TRUE(thumb);
    POINT at = Centre(thumb);
    MoveTo(at);
    Button(MOUSEEVENTF_LEFTDOWN);
    for (int step = 1; step <= 5; ++step) MoveTo({at.x + dx * step / 5, at.y});
    Button(MOUSEEVENTF_LEFTUP);
}

class RunningOption {
public:
    explicit RunningOption(const PagesFolder& folder) : folder_(folder) {
        if (!process_.Start(folder.Path() + L"Option.exe")) return;
        window_ = WaitForOption(kStartMs);
        Settle();
    }
    ~RunningOption() {
        if (window_ && !process_.WaitForExit(0)) {
            ::PostMessageW(window_, WM_CLOSE, 0, 0);
            process_.WaitForExit(10000);
        }
    }
    RunningOption(const RunningOption&) = delete;
    RunningOption& operator=(const RunningOption&) = delete;

    HWND Window() const { return window_; }
    ChildProcess& Process() { return process_; }

    // Input and posted messages handled, as far as a test can tell: a sent
    // message is handled before them, so some time is given as well.
    void Settle() const {
        ::Sleep(250);
        DWORD_PTR ignored = 0;
        if (window_) ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored);
    }

    // Page `number` shown as a tab shows it; the page window. Sent: a
    // posted request would wait behind the WM_NULL that settles.
    HWND ShowPage(int number) const {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(window_, msg::kShowPage, number, 0, SMTO_NORMAL, 10000, &ignored);
        Settle();
        return ChildAt(window_, kContentPage);
    }

    HWND MainButton(const wchar_t* key) const {
        const skin::SkinRect r = folder_.Entry(L"skin_main.ini", key);
        return ChildAt(window_, {r.left, r.top});
    }
    HWND PageButton(HWND page, const wchar_t* ini, const wchar_t* key) const {
        const skin::SkinRect r = folder_.Entry(ini, key);
        return ChildAt(page, {r.left, r.top});
    }

    // Apply pressed; true once Monitor has answered and the cursor is free.
    bool ApplyAndWait(DWORD ms) {
        Click(MainButton(L"4"));
        return WaitUntil(ms, [&] {
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window_, nullptr), &info) &&
                   info.hwndCapture == nullptr;
        });
    }

    // A visible dialog of Option besides its main window.
    HWND WaitForDialog(DWORD ms) const {
        HWND found = nullptr;
        WaitUntil(ms, [&] {
            struct Search {
                DWORD pid;
                HWND main;
                HWND found = nullptr;
            } s{::GetProcessId(process_.Handle()), window_};
            ::EnumWindows(
                [](HWND w, LPARAM p) -> BOOL {
                    auto* s = reinterpret_cast<Search*>(p);
                    DWORD pid = 0;
                    ::GetWindowThreadProcessId(w, &pid);
                    if (pid != s->pid || w == s->main || !::IsWindowVisible(w) || !::GetWindow(w, GW_OWNER))
                        return TRUE;
                    s->found = w;
                    return FALSE;
                },
                reinterpret_cast<LPARAM>(&s));
            found = s.found;
            return found != nullptr;
        });
        return found;
    }

private:
    const PagesFolder& folder_;
    ChildProcess process_;
    HWND window_ = nullptr;
};

// The bytes of the settings reports (id 6) the mouse logged from line
// `from` on, for profile `profile`.
std::vector<std::vector<int>> SettingsReports(std::size_t from, int profile) {
    std::vector<std::vector<int>> reports;
    const auto lines = Lines(Mousectl(L"log").out);
    for (std::size_t i = from; i < lines.size(); ++i) {
        std::istringstream in(lines[i]);
        std::string ms, direction, word;
        in >> ms >> direction;
        std::vector<int> bytes;
        while (in >> word) bytes.push_back(std::stoi(word, nullptr, 16));
        if (direction == "SET" && bytes.size() == 37 && bytes[0] == 6 && bytes[2] == profile) reports.push_back(bytes);
    }
    return reports;
}

std::size_t LogSize() { return Lines(Mousectl(L"log").out).size(); }

bool ReadBackEnded() {
    return WaitUntil(kReadAllMs, [] {
        const auto lines = Lines(Mousectl(L"log").out);
        return !lines.empty() && lines.back().find("SET 0E") != std::string::npos;
    });
}

// Bytes of the settings report: X and Y sensitivity, the mask of switched-on
// stages, the active stage, the polling choice.
constexpr int kByteX = 3, kByteY = 4, kByteStages = 5, kByteActive = 16, kBytePolling = 23;

// Inside a stage row at 100 %: its name and its on/off switch.
constexpr POINT kStageName{50, 15};
constexpr POINT kStageSwitch{389, 15};

class PagesWithMouse : public ::testing::Test {
protected:
    void SetUp() override {
        folder.UseVirtualMouse();
        auto block = Factory();
        block->Profiles[0].XYSynchronous = -1;  // as a profile file without the key reads
        folder.Store(*block);
        ASSERT_TRUE(mouse.Ready());
        monitor = std::make_unique<RunningMonitor>(folder);
        ASSERT_TRUE(monitor->Window());
        ASSERT_TRUE(ReadBackEnded());
        option = std::make_unique<RunningOption>(folder);
        ASSERT_TRUE(option->Window());
    }
    void TearDown() override {
        option.reset();
        monitor.reset();
    }

    PagesFolder folder;
    VirtualMouseProcess mouse{folder.Path() + L"mouse.bin"};
    std::unique_ptr<RunningMonitor> monitor;
    std::unique_ptr<RunningOption> option;
};

}  // namespace

// One visit to the sensitivity page: the X thumb dragged to its left end with
// the axes tied by a profile that never stored the tie, the fourth stage
// switched off and its thumb dragged anyway, the third stage made the
// active one, the first stage's thumb dragged, and the lowest polling rate
// chosen. All of it reaches the mouse in one settings report.
TEST_F(PagesWithMouse, SensitivityPageEditsReachTheSettingsReport) {
    const HWND page = option->ShowPage(page_number::kSensitivity);
    ASSERT_TRUE(page) << Children(option->Window());
    const HWND fourth = ::GetDlgItem(page, 503);
    const HWND third = ::GetDlgItem(page, 502);
    const HWND first = ::GetDlgItem(page, 500);
    ASSERT_TRUE(fourth && third && first);

    DragThumb(page, 201, -400);
    ClickAt(fourth, kStageSwitch.x, kStageSwitch.y);
    DragThumb(fourth, 300, -300);  // switched off: the thumb stays
    ClickAt(third, kStageName.x, kStageName.y);
    DragThumb(first, 300, 300);
    Click(option->PageButton(page, L"skin_speed_page.ini", L"10"));
    option->Settle();

    const std::size_t before = LogSize();
    ASSERT_TRUE(option->ApplyAndWait(20000));
    const auto reports = SettingsReports(before, 0);
    ASSERT_EQ(reports.size(), 1u) << "one settings report for the first profile";
    const std::vector<int>& r = reports[0];
    EXPECT_EQ(r[kByteX], 1);
    EXPECT_EQ(r[kByteY], 1) << "the tied Y axis went with X";
    EXPECT_EQ(r[kByteStages], 0x07) << "stages 1 to 3 on, 4 and 5 off";
    EXPECT_EQ(r[kByteActive], 2) << "the third stage active";
    EXPECT_EQ(r[kBytePolling], 0);

    const auto stored = folder.Stored();
    const ProfileRecord& p = stored->Profiles[0];
    EXPECT_EQ(p.Sensitivity_X, 1);
    EXPECT_EQ(p.Sensitivity_Y, 1);
    EXPECT_EQ(p.CpiLevel_X[3], 50) << "a switched-off stage's thumb cannot be dragged";
    EXPECT_GT(p.CpiLevel_X[0], 8) << "an enabled stage's thumb can";
    EXPECT_EQ(p.dpiStepFlag[3], 0);
    EXPECT_EQ(p.CpiStep, 2);
    EXPECT_EQ(p.PollingRate, 0);
}

// The restore button asks first. Cancel leaves the edited profile as it is;
// OK puts the factory profiles into the store and onto the mouse without
// Apply.
TEST_F(PagesWithMouse, RestoreDefaultsAsksFirstAndThenResetsStoreAndMouse) {
    const HWND sensitivity = option->ShowPage(page_number::kSensitivity);
    ASSERT_TRUE(sensitivity);
    Click(option->PageButton(sensitivity, L"skin_speed_page.ini", L"13"));  // polling 3
    ASSERT_TRUE(option->ApplyAndWait(20000));
    ASSERT_EQ(folder.Stored()->Profiles[0].PollingRate, 3);

    Click(option->MainButton(L"21"));
    option->Settle();
    const HWND page = ChildAt(option->Window(), kContentPage);
    ASSERT_TRUE(page);
    const HWND restore = option->PageButton(page, L"Setting.ini", L"2");
    ASSERT_TRUE(restore);

    struct Case {
        const char* name;
        const wchar_t* answer;  // Restore.ini: 1 OK, 2 Cancel
        int pollingAfter;
    } cases[] = {{"cancelled", L"2", 3}, {"confirmed", L"1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = LogSize();
        Click(restore);
        const HWND dialog = option->WaitForDialog(10000);
        ASSERT_TRUE(dialog);
        const skin::SkinRect r = folder.Entry(L"Restore.ini", c.answer);
        Click(ChildAt(dialog, {r.left, r.top}));
        ASSERT_TRUE(WaitUntil(10000, [&] { return !::IsWindow(dialog); }));
        option->Settle();
        // Restoring applies at once; a cancel sends nothing.
        const bool confirmed = c.pollingAfter == 2;
        if (confirmed) {
            ASSERT_TRUE(WaitUntil(30000, [&] { return SettingsReports(before, 4).size() == 1; }));
            PumpMessages(500);
        } else {
            PumpMessages(2000);
        }
        const auto reports = SettingsReports(before, 0);
        ASSERT_EQ(reports.size(), confirmed ? 1u : 0u);
        if (confirmed) EXPECT_EQ(reports[0][kBytePolling], 2);
        const auto stored = folder.Stored();
        EXPECT_EQ(stored->Profiles[0].PollingRate, c.pollingAfter);
        if (confirmed) {
            const auto factory = Factory();
            for (int p = 0; p < kProfileCount; ++p) {
                EXPECT_EQ(stored->Profiles[p].PollingRate, factory->Profiles[p].PollingRate) << p;
                EXPECT_EQ(stored->Profiles[p].CpiStep, factory->Profiles[p].CpiStep) << p;
            }
        }
    }
}

// --- At another display scale ----------------------------------------------------------

namespace {

// Where `child` lies in `parent`'s client area.
RECT PlaceIn(HWND parent, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT Twice(const skin::SkinRect& r) { return {2 * r.left, 2 * r.top, 2 * r.right, 2 * r.bottom}; }

bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

// Started at 200 %, or moved there from 100 %: the sliders and the stage rows
// the page makes itself stand at their description file's places times two,
// and a row's own parts are twice their size too.
TEST(SensitivityPageScaled, SlidersAndStageRowsStandAtTheirPlacesAtTheScale) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved to 200 %" : "started at 200 %");
        PagesFolder folder;
        folder.AddScaledSkins();
        folder.Store(*Factory());
        std::optional<DisplayDpi> dpi;
        if (!moved) dpi.emplace(192);
        RunningOption option(folder);
        ASSERT_TRUE(option.Window());
        if (moved) {
            DWORD_PTR ignored = 0;
            ::SendMessageTimeoutW(option.Window(), WM_DPICHANGED, MAKEWPARAM(192, 192), 0, SMTO_NORMAL, 10000,
                                  &ignored);
        }
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(option.Window(), msg::kShowPage, page_number::kSensitivity, 0, SMTO_NORMAL, 10000,
                              &ignored);
        option.Settle();
        const HWND page = ChildAt(option.Window(), {2 * kContentPage.x, 2 * kContentPage.y});
        ASSERT_TRUE(page) << Children(option.Window());
        const struct {
            int id;
            const wchar_t* key;
        } controls[] = {{201, L"3"}, {202, L"4"}, {301, L"14"}, {500, L"5"}, {503, L"8"}};
        for (const auto& c : controls) {
            const HWND control = ::GetDlgItem(page, c.id);
            ASSERT_TRUE(control) << c.id;
            EXPECT_TRUE(PlaceIn(page, control) == Twice(folder.Entry(L"skin_speed_page.ini", c.key))) << c.id;
        }
        const HWND row = ::GetDlgItem(page, 500);
        EXPECT_TRUE(ChildAt(row, {0, 10})) << "the stage's name at twice its place: " << Children(row);
        const HWND slider = ::GetDlgItem(row, 300);
        ASSERT_TRUE(slider);
        EXPECT_TRUE(PlaceIn(row, slider) == (RECT{220, 10, 756, 50}));
    }
}

// --- The system page -----------------------------------------------------------------

namespace {

std::wstring Registry(const wchar_t* key, const wchar_t* name) {
    wchar_t value[64] = {};
    DWORD size = sizeof value - sizeof(wchar_t);
    if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return value;
}

// The pointer values of the user's hive as they were, put back after the
// test: Option and Monitor write the real keys of the test prefix.
class KeptPointerValues {
public:
    KeptPointerValues() {
        for (auto& v : values_) v.value = Registry(v.key, v.name);
    }
    ~KeptPointerValues() {
        for (const auto& v : values_)
            if (v.value != L"<missing>")
                ::RegSetKeyValueW(HKEY_CURRENT_USER, v.key, v.name, REG_SZ, v.value.c_str(),
                                  static_cast<DWORD>((v.value.size() + 1) * sizeof(wchar_t)));
    }

private:
    struct Value {
        const wchar_t* key;
        const wchar_t* name;
        std::wstring value;
    };
    Value values_[6] = {{L"Control Panel\\Mouse", L"DoubleClickSpeed", {}},
                        {L"Control Panel\\Mouse", L"MouseSensitivity", {}},
                        {L"Control Panel\\Mouse", L"MouseSpeed", {}},
                        {L"Control Panel\\Mouse", L"MouseThreshold1", {}},
                        {L"Control Panel\\Mouse", L"MouseThreshold2", {}},
                        {L"Control Panel\\Desktop", L"WheelScrollLines", {}}};
};

constexpr wchar_t kMouseKey[] = L"Control Panel\\Mouse";
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The double-click time in effect on the desktop. Wine keeps a time set
// without saving it (SetDoubleClickTime) under its key of temporary system
// parameters, which wins over the saved one; each process reads it once, so
// this process asks the registry rather than GetDoubleClickTime.
std::wstring DoubleClickTimeInEffect() {
    const std::wstring temporary = Registry(L"Software\\Wine\\Temporary System Parameters\\Control Panel\\Mouse",
                                            L"DoubleClickSpeed");
    return temporary != L"<missing>" ? temporary : Registry(kMouseKey, L"DoubleClickSpeed");
}

}  // namespace

// The system page's choices reach the registry once applied; a double-click
// time only tried out with the slider is given back on Cancel.
TEST(SystemPage, AppliedValuesReachTheRegistryAndATriedDoubleClickTimeIsGivenBack) {
    const KeptPointerValues kept;
    PagesFolder folder;
    folder.Store(*Factory());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    {
        RunningOption option(folder);
        ASSERT_TRUE(option.Window());
        const HWND page = option.ShowPage(page_number::kSystem);
        ASSERT_TRUE(page);
        DragThumb(page, 202, 400);   // pointer speed: fastest
        DragThumb(page, 203, -400);  // wheel lines: fewest
        DragThumb(page, 201, -400);  // double-click: slowest
        Click(option.PageButton(page, L"skin_system_page.ini", L"2"));  // acceleration on
        option.Settle();
        ASSERT_TRUE(option.ApplyAndWait(10000));

        EXPECT_EQ(Registry(kMouseKey, L"MouseSensitivity"), L"20");
        EXPECT_EQ(Registry(kDesktopKey, L"WheelScrollLines"), L"1");
        EXPECT_EQ(Registry(kMouseKey, L"DoubleClickSpeed"), L"900");
        EXPECT_EQ(Registry(kMouseKey, L"MouseThreshold1"), L"6") << "acceleration row 8: (1, 6, 0)";
        const auto stored = folder.Stored();
        EXPECT_EQ(stored->Profiles[0].AccelerationFlag, 1);
        EXPECT_EQ(stored->Profiles[0].ScrollWheelSpeed, 1);

        // Tried, not applied: the desktop's time follows the thumb, and
        // Cancel gives the applied one back.
        EXPECT_EQ(DoubleClickTimeInEffect(), L"900");
        DragThumb(page, 201, 400);
        option.Settle();
        EXPECT_EQ(DoubleClickTimeInEffect(), L"200") << "the slider tries the time out at once";
        Click(option.MainButton(L"5"));
        ASSERT_TRUE(option.Process().WaitForExit(10000));
    }
    EXPECT_EQ(DoubleClickTimeInEffect(), L"900") << "Cancel gives the applied time back";
    EXPECT_EQ(Registry(kMouseKey, L"DoubleClickSpeed"), L"900");
    EXPECT_EQ(folder.Stored()->Profiles[0].DbleClickSpeed, 900);
}

// --- The settings page -----------------------------------------------------------------

namespace {

// A stand-in browser registered for https in the test prefix, the handler
// there before put back afterwards.
class StandInBrowser {
public:
    explicit StandInBrowser(const PagesFolder& folder) : folder_(folder) {
        folder.Add(L"windows\\tests\\helpers\\url_catcher.exe", L"url_catcher.exe");
        wchar_t old[1024] = {};
        DWORD size = sizeof old - sizeof(wchar_t);
        had_ = ::RegGetValueW(HKEY_CLASSES_ROOT, kCommand, nullptr, RRF_RT_REG_SZ, nullptr, old, &size) ==
               ERROR_SUCCESS;
        old_ = old;
        const std::wstring command = L"\"" + folder.Path() + L"url_catcher.exe\" \"%1\"";
        ::RegSetKeyValueW(HKEY_CLASSES_ROOT, kCommand, nullptr, REG_SZ, command.c_str(),
                          static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    }
    ~StandInBrowser() {
        if (had_)
            ::RegSetKeyValueW(HKEY_CLASSES_ROOT, kCommand, nullptr, REG_SZ, old_.c_str(),
                              static_cast<DWORD>((old_.size() + 1) * sizeof(wchar_t)));
        else
            ::RegDeleteKeyValueW(HKEY_CLASSES_ROOT, kCommand, nullptr);
    }

    std::wstring Opened() const {
        const std::string bytes = ReadBytes(folder_.Path() + L"opened.txt");
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }
    void Forget() const { ::DeleteFileW((folder_.Path() + L"opened.txt").c_str()); }

private:
    static constexpr wchar_t kCommand[] = L"https\\shell\\open\\command";
    const PagesFolder& folder_;
    bool had_ = false;
    std::wstring old_;
};

}  // namespace

// The web button opens the configured address through the shell, and only
// when it is a plain https address: anything else the file names is not
// handed to "open", the built-in address is.
TEST(SettingsPage, TheWebButtonOpensOnlyAnHttpsAddress) {
    PagesFolder folder;
    folder.Store(*Factory());
    const StandInBrowser browser(folder);
    const struct {
        const wchar_t* configured;
        const wchar_t* opened;
    } cases[] = {
        {L"https://support.example.org/tamber?page=1", L"https://support.example.org/tamber?page=1"},
        {L"C:\\Windows\\notepad.exe", L"https://www.example.com/"},
        {L"http://plain.example.org/", L"https://www.example.com/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.configured, c.configured + ::lstrlenW(c.configured)));
        ::WritePrivateProfileStringW(L"Setting", L"WebAddress", c.configured, (folder.Path() + L"config.ini").c_str());
        browser.Forget();
        RunningOption option(folder);
        ASSERT_TRUE(option.Window());
        Click(option.MainButton(L"21"));
        option.Settle();
        const HWND page = ChildAt(option.Window(), kContentPage);
        ASSERT_TRUE(page);
        Click(option.PageButton(page, L"Setting.ini", L"1"));
        EXPECT_TRUE(WaitUntil(15000, [&] { return FileExists(folder.Path() + L"opened.txt"); }));
        PumpMessages(300);
        EXPECT_EQ(browser.Opened(), c.opened);
        // Gone before the next case starts its own: a second Option ends at once.
        Click(option.MainButton(L"5"));
        EXPECT_TRUE(option.Process().WaitForExit(10000));
    }
}
