// The macro manager of the real Option, beside Monitor and the virtual mouse
// or alone, driven through its buttons and lists as a user would, with real
// keystrokes from SendInput. What it did is read from its outputs: the
// mouse's log, sequence.dat and the profile store.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/shared_block_win.h"
#include "common/text_field.h"
#include "monitor_harness.h"
#include "option/macros/macro_edit_rules.h"
#include "option/macros/macro_library.h"
#include "option/macros/sequence_file.h"
#include "option/macros/sequence_store_win.h"
#include "option/shell/option_rules.h"
#include "option/skin/skin_description.h"
#include "option/skin/skin_file_win.h"
#include "temp_folder.h"
#include "virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr DWORD kStartMs = 20000;
constexpr DWORD kReadAllMs = 25000;
constexpr int kSlot = 3;  // the back button
constexpr wchar_t kPageTitle[] = L"Gaming Mouse Macro Manager";
constexpr int kMacroListId = 4096, kEventListId = 4097, kRepeatBoxId = 4010;

// Keys of macro_manager.ini and skin_main.ini.
constexpr wchar_t kNewMacro[] = L"1";
constexpr wchar_t kDelayToggle[] = L"3";
constexpr wchar_t kRecord[] = L"5";
constexpr wchar_t kOk[] = L"3";
constexpr wchar_t kApply[] = L"4";

// sequence.dat of the user the tests run as: Option and the tests share it,
// so each test starts without one and leaves none behind.
class ScratchMacros {
public:
    ScratchMacros() { Remove(); }
    ~ScratchMacros() { Remove(); }
    std::wstring Path() const { return store_.FilePath(); }
    std::wstring BackupPath() const { return store_.BackupPath(); }
    std::vector<MacroRecord> Records() const { return DecodeSequenceFile(ReadBytes(Path())).records; }

    // The file as a session of Option would have saved `library`, with no
    // backup beside it.
    void Write(const CMacroLibrary& library) const {
        Remove();
        CSequenceStore store = CSequenceStore::ForUser();
        CMacroLibrary loaded;
        store.Load(loaded);
        store.Save(library);
    }
    // Whether the file (or its backup) loads as a whole: every record the
    // file counts is there and readable, and Option would load it.
    static bool LoadsWhole(const std::wstring& path) {
        const DecodedSequence decoded = DecodeSequenceFile(ReadBytes(path));
        return decoded.skipped == 0 && static_cast<int>(decoded.records.size()) == decoded.claimed;
    }

private:
    void Remove() const {
        ::DeleteFileW(store_.FilePath().c_str());
        ::DeleteFileW(store_.BackupPath().c_str());
    }
    CSequenceStore store_ = CSequenceStore::ForUser();
};

std::unique_ptr<SettingsBlock> FactoryBlock() {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    return block;
}

class Folder : public MonitorFolder {
public:
    Folder() {
        AddOption();
        CProfileStore(Path()).SaveAll(*FactoryBlock());
    }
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
    std::wstring Skin(const wchar_t* file) const { return Path() + L"Skins\\" + file; }
};

// The child of `parent` at the rectangle the description file gives `key`.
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

// A message handled when this returns.
void SendTo(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, 10000, &ignored);
}

// The list with that number; the scroll frame around it carries the same one.
HWND ListWithId(HWND parent, int id) {
    struct Search {
        int id;
        HWND found = nullptr;
    } search{id};
    ::EnumChildWindows(
        parent,
        [](HWND child, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (::GetDlgCtrlID(child) != s->id || lstrcmpiW(cls, L"ListBox") != 0) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Option started in the folder (or by Monitor), its window found.
class Option {
public:
    explicit Option(const Folder& folder, bool start = true) : folder_(folder) {
        if (start && !process_.Start(folder.Path() + L"Option.exe")) return;
        window_ = WaitForOption(kStartMs);
        if (window_) SendTo(window_, WM_NULL);
    }
    ~Option() {
        if (window_ && ::IsWindow(window_)) {
            ::PostMessageW(window_, WM_CLOSE, 0, 0);
            WaitUntil(10000, [&] { return !::IsWindow(window_); });
        }
    }
    HWND Window() const { return window_; }
    void Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { SendTo(window_, message, wParam, lParam); }
    // Apply or OK, posted behind what the page has posted.
    void Post(const wchar_t* key) const {
        const HWND button = ButtonOf(window_, folder_.Skin(L"skin_main.ini"), key);
        ASSERT_TRUE(button) << "no main button " << key;
        ::PostMessageW(window_, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    bool Closed(DWORD ms) const {
        return WaitUntil(ms, [&] { return !::IsWindow(window_); });
    }
    // As the task manager ends a program: no message, no clean-up of its own.
    bool EndByForce() {
        if (!process_.Handle() || !::TerminateProcess(process_.Handle(), 9)) return false;
        return process_.WaitForExit(10000) && Closed(10000);
    }
    // The wait cursor of an Apply: the window holds the mouse until Monitor
    // says the apply is done.
    bool Busy() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        return ::GetGUIThreadInfo(::GetWindowThreadProcessId(window_, nullptr), &info) && info.hwndCapture;
    }

private:
    const Folder& folder_;
    ChildProcess process_;
    HWND window_ = nullptr;
};

// The macro manager of a button: the slot selected and page 6 shown.
class MacroPage {
public:
    MacroPage(const Option& option, const Folder& folder, int slot) : ini_(folder.Skin(L"macro_manager.ini")) {
        option.Send(msg::kSelectButton, msg::kSelectButtonTag, slot);
        option.Send(msg::kShowPage, page_number::kMacroManager);
        page_ = ::FindWindowExW(option.Window(), nullptr, nullptr, kPageTitle);
    }
    HWND Page() const { return page_; }
    bool Shown() const { return page_ && ::IsWindowVisible(page_); }
    HWND Button(const wchar_t* key) const { return ButtonOf(page_, ini_, key); }
    HWND Macros() const { return ListWithId(page_, kMacroListId); }
    HWND Events() const { return ListWithId(page_, kEventListId); }

    // A click as the button reports it, handled when this returns.
    void Click(const wchar_t* key) const {
        const HWND button = Button(key);
        ASSERT_TRUE(button) << "no page button " << key;
        SendTo(page_, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    // A toggle changes its state only under a click of its own.
    void Toggle(const wchar_t* key) const {
        const HWND button = Button(key);
        ASSERT_TRUE(button) << "no page toggle " << key;
        SendTo(button, BM_CLICK);
        SendTo(page_, WM_NULL);
    }

    // New macro, the name typed into the list's new row and Enter released.
    void NewMacro(const std::wstring& typed) const {
        const int before = Count(Macros());
        NameNewRow(typed);
        WaitUntil(5000, [&] { return Count(Macros()) != before + 1 || Selected() == before; });
        SendTo(page_, WM_NULL);
    }
    // The same up to Enter, sent without waiting for it to be handled: a
    // message sent next comes before what the list posts when the row ends.
    // Without Enter, the name stays in its box.
    void NameNewRow(const std::wstring& typed, bool enter = true) const {
        Click(kNewMacro);
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil(5000, [&] {
            edit = FindNameEdit();
            return edit != nullptr;
        })) << "no row to name";
        SendTo(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        if (enter) ::SendNotifyMessageW(edit, WM_KEYUP, VK_RETURN, 0);
    }
    // Macro `row` chosen in the list, as a click reports it.
    void Pick(int row) const {
        SendTo(Macros(), LB_SETCURSEL, static_cast<WPARAM>(row));
        SendTo(page_, WM_COMMAND, MAKEWPARAM(0, LBN_SELCHANGE), reinterpret_cast<LPARAM>(Macros()));
    }

    static int Count(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }
    int Selected() const { return static_cast<int>(::SendMessageW(Macros(), LB_GETCURSEL, 0, 0)); }
    std::wstring MacroName(int row) const {
        wchar_t text[64] = {};
        if (::SendMessageW(Macros(), LB_GETTEXTLEN, row, 0) < 64)
            ::SendMessageW(Macros(), LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // The events the list shows, as the row data says: pause rows left out.
    int EventRows() const {
        int events = 0;
        for (int row = 0; row < Count(Events()); ++row)
            if (!macro_edit::IsDelayRow(static_cast<std::uint32_t>(::SendMessageW(Events(), LB_GETITEMDATA, row, 0))))
                ++events;
        return events;
    }

private:
    HWND FindNameEdit() const {
        struct Search {
            HWND found = nullptr;
        } search;
        ::EnumChildWindows(
            page_,
            [](HWND child, LPARAM p) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(child, cls, 16);
                if (lstrcmpiW(cls, L"Edit") != 0 || ::GetDlgCtrlID(child) == kRepeatBoxId) return TRUE;
                reinterpret_cast<Search*>(p)->found = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    std::wstring ini_;
    HWND page_ = nullptr;
};

// A low-level keyboard hook of the test, standing for every other program:
// installed before Option's, it is called after it, and only with what
// Option passes on.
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

// A window of another program with the keyboard focus, counting the key
// messages that reach it. It stands for other programs once Option has been
// ended by force, where a spy cannot: under Wine, a process ended while it
// holds a low-level keyboard hook leaves the hooks installed before its own
// uncalled from then on (a bare process with a hook that only passes keys
// on does the same), while keys still reach windows as they should.
class KeyWindow {
public:
    KeyWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = kClass;
        ::RegisterClassW(&wc);  // fails harmlessly when a test before made it
        hwnd_ = ::CreateWindowExW(0, kClass, L"Keys", WS_POPUP | WS_VISIBLE, 0, 0, 80, 80, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    }
    ~KeyWindow() {
        if (hwnd_) ::DestroyWindow(hwnd_);
    }
    KeyWindow(const KeyWindow&) = delete;
    KeyWindow& operator=(const KeyWindow&) = delete;

    // In front with the focus, as when the user clicks another program.
    bool Focus() const {
        ::SetForegroundWindow(hwnd_);
        ::SetFocus(hwnd_);
        return WaitUntil(2000, [&] { return ::GetForegroundWindow() == hwnd_ && ::GetFocus() == hwnd_; });
    }
    static int keys;

private:
    static constexpr wchar_t kClass[] = L"TamberTestKeyWindow";
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) ++keys;
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    HWND hwnd_ = nullptr;
};
int KeyWindow::keys = 0;

// Hooks of this thread are called through its message loop.
void Pump(DWORD ms) {
    const DWORD until = ::GetTickCount() + ms;
    while (static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::Sleep(1);
    }
}

INPUT KeyInput(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return in;
}

void Key(WORD vk, bool up) {
    INPUT in = KeyInput(vk, up);
    ::SendInput(1, &in, sizeof in);
}

// Shift down, A down, 100 ms, A up, Shift up; then time for Option to hear it.
void TypeShiftA() {
    Key(VK_SHIFT, false);
    Key('A', false);
    Pump(100);
    Key('A', true);
    Key(VK_SHIFT, true);
    Pump(400);
}

// One press and release of a letter key.
void Tap(WORD vk) {
    Key(vk, false);
    Key(vk, true);
    Pump(60);
}

bool WaitForReadBackEnd(std::size_t after = 0) {
    return WaitUntil(kReadAllMs, [&] {
        const auto lines = Lines(Mousectl(L"log").out);
        return lines.size() > after && lines.back().find("SET 0E") != std::string::npos;
    });
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int Hex(const std::string& word) { return static_cast<int>(std::stoul(word, nullptr, 16)); }

// The last macro report for `slot` of profile 0 since log line `after`:
// the words of its bytes from the pair count on.
std::vector<int> MacroReportPairs(std::size_t after, int slot) {
    std::vector<int> pairs;
    const auto log = Lines(Mousectl(L"log").out);
    for (std::size_t i = after; i < log.size(); ++i) {
        const std::vector<std::string> w = Words(log[i]);
        // ms, SET, id 09, length, profile, button, repeat, 24 name bytes, count, pairs.
        if (w.size() < 32 || w[1] != "SET" || w[2] != "09" || Hex(w[4]) != 0 || Hex(w[5]) != slot) continue;
        pairs.clear();
        const int count = Hex(w[31]);
        for (int k = 0; k < 2 * count && 32 + k < static_cast<int>(w.size()); ++k) pairs.push_back(Hex(w[32 + k]));
    }
    return pairs;
}

// The four events of TypeShiftA as they are recorded; after the mouse has
// had them, their pauses come back in its 5 ms steps, and the pause after
// the last one as the step the first event's pair carries at least.
void ExpectShiftA(const MacroRecord& m, int lastPause = 0) {
    ASSERT_EQ(m.EventCount, 4);
    const std::uint8_t keys[] = {0xE1, 0x04, 0x04, 0xE1};
    const std::uint8_t states[] = {kKeyPress, kKeyPress, kKeyRelease, kKeyRelease};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.Events[i].KeyCode, keys[i]) << i;
        EXPECT_EQ(m.Events[i].KeyState, states[i]) << i;
    }
    EXPECT_NEAR(m.Events[1].Delay, 100, 15) << "the held A";
    EXPECT_LE(m.Events[0].Delay, 15);
    EXPECT_LE(m.Events[2].Delay, 15);
    EXPECT_EQ(m.Events[3].Delay, lastPause) << "nothing follows the last event";
}

// --- Option ended by force ------------------------------------------------------

// A macro of the file the tests write: `taps` taps of the letters from
// `first` on, without pauses.
MacroRecord TapsMacro(const char16_t* name, char first, int taps) {
    MacroRecord m{};
    SetFieldText(m.Name, name);
    m.RepeatCount = 1;
    for (int i = 0; i < taps; ++i) {
        const auto key = static_cast<std::uint8_t>(0x04 + (first - 'A') + i);
        m.Events[m.EventCount++] = MacroEvent{key, kKeyPress, 0};
        m.Events[m.EventCount++] = MacroEvent{key, kKeyRelease, 0};
    }
    return m;
}

bool SameRecord(const MacroRecord& a, const MacroRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// `records` begins with every record of `saved`, byte for byte.
::testing::AssertionResult KeepsAll(const std::vector<MacroRecord>& records, const std::vector<MacroRecord>& saved) {
    if (records.size() < saved.size())
        return ::testing::AssertionFailure() << records.size() << " macros where " << saved.size() << " were saved";
    for (std::size_t i = 0; i < saved.size(); ++i)
        if (!SameRecord(records[i], saved[i])) return ::testing::AssertionFailure() << "macro " << i << " changed";
    return ::testing::AssertionSuccess();
}

// The pauses-off recording of one tap of the key `usage`, as a button slot
// holds it.
std::vector<std::uint8_t> OneTapEvents(std::uint8_t usage) {
    return {usage, kKeyPress, 0, 0, usage, kKeyRelease, 0, 0};
}

// What the store holds of a profile after an Apply that gave the button a
// macro was cut short: the profile as it was, or as it was with that
// button the macro's, and nothing else changed; never a part of each.
enum class Outcome { AsBefore, AsApplied, Neither };

Outcome ProfileOutcome(const ProfileRecord& after, const ProfileRecord& before, std::u16string_view macro,
                       const std::vector<std::uint8_t>& events) {
    if (std::memcmp(&after, &before, sizeof after) == 0) return Outcome::AsBefore;
    auto rest = std::make_unique<ProfileRecord>(after);
    rest->MacroKeyInfo[kSlot] = before.MacroKeyInfo[kSlot];
    const ButtonSlot& slot = after.MacroKeyInfo[kSlot];
    const bool applied = std::memcmp(rest.get(), &before, sizeof before) == 0 && slot.FunctionCode == fn::kMacro &&
                         FieldText(slot.SlotName) == macro && slot.DataCount * 4u == events.size() &&
                         std::memcmp(slot.Data, events.data(), events.size()) == 0;
    return applied ? Outcome::AsApplied : Outcome::Neither;
}

const char* OutcomeName(Outcome o) {
    return o == Outcome::AsBefore ? "as before" : o == Outcome::AsApplied ? "as applied" : "NEITHER";
}

// The mouse's log has not grown for a while: whatever Monitor was writing
// is done, and its answer has gone to whoever was there to hear it.
bool WaitForQuietMouse() {
    std::size_t lines = Lines(Mousectl(L"log").out).size();
    DWORD since = ::GetTickCount();
    return WaitUntil(30000, [&] {
        const std::size_t now = Lines(Mousectl(L"log").out).size();
        if (now != lines) {
            lines = now;
            since = ::GetTickCount();
        }
        return ::GetTickCount() - since > 1500;
    });
}

// The guard mutex of the shared block left as a program ended by force
// leaves it: owned by a thread that is gone. The kernel hands it to the next
// waiter with WAIT_ABANDONED; a program that took that as a failure would
// never copy the block again.
::testing::AssertionResult AbandonGuard() {
    const win::CHandle guard(::OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kGuardMutexName));
    if (!guard) return ::testing::AssertionFailure() << "no guard mutex";
    const auto takeAndDie = [&] { std::thread([&] { ::WaitForSingleObject(guard.Get(), INFINITE); }).join(); };
    takeAndDie();
    const DWORD seen = ::WaitForSingleObject(guard.Get(), 0);
    if (seen == WAIT_OBJECT_0 || seen == WAIT_ABANDONED) ::ReleaseMutex(guard.Get());
    if (seen != WAIT_ABANDONED) return ::testing::AssertionFailure() << "the guard was not left abandoned: " << seen;
    takeAndDie();
    return ::testing::AssertionSuccess();
}

}  // namespace

TEST(MacroManagerWithMouse, ARecordedMacroReachesTheMouseAndTheFileAndOutlivesARestartAndTheReadBack) {
    ScratchMacros macros;
    Folder folder;
    folder.UseVirtualMouse();
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    std::size_t logged = 0;
    {
        RunningMonitor monitor(folder);
        ASSERT_TRUE(monitor.Window());
        ASSERT_TRUE(WaitForReadBackEnd());
        Option option(folder);
        ASSERT_TRUE(option.Window());
        MacroPage page(option, folder, kSlot);
        ASSERT_TRUE(page.Shown());
        page.NewMacro(L"  Dash ");
        ASSERT_EQ(page.Selected(), 0);
        EXPECT_EQ(page.MacroName(0), L"Dash") << "the name is stored without the spaces typed around it";

        page.Click(kRecord);
        TypeShiftA();
        page.Click(kRecord);
        EXPECT_EQ(page.EventRows(), 4);
        logged = Lines(Mousectl(L"log").out).size();
        option.Post(kApply);

        // Pairs: (units of the pause before | release bit, key); the first
        // carries the pause after the last event, and a pause of 0 goes as 1.
        std::vector<int> pairs;
        ASSERT_TRUE(WaitUntil(20000, [&] {
            pairs = MacroReportPairs(logged, kSlot);
            return !pairs.empty();
        })) << "no macro report for the button";
        ASSERT_EQ(pairs.size(), 8u);
        const int keys[] = {0xE1, 0x04, 0x04, 0xE1};
        const int release[] = {0, 0, 0x80, 0x80};
        const int units[] = {1, 1, 20, 1};  // 5 ms units
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(pairs[2 * i + 1], keys[i]) << i;
            EXPECT_EQ(pairs[2 * i] & 0x80, release[i]) << i;
            EXPECT_NEAR(pairs[2 * i] & 0x7F, units[i], 3) << i;
        }
        const auto records = macros.Records();
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(FieldText(records[0].Name), std::u16string(u"Dash"));
        ExpectShiftA(records[0]);
        const auto stored = folder.Stored();
        const ButtonSlot& slot = stored->Profiles[0].MacroKeyInfo[kSlot];
        EXPECT_EQ(slot.FunctionCode, fn::kMacro);
        EXPECT_EQ(slot.DataCount, 4);
        EXPECT_EQ(std::memcmp(slot.Data, records[0].Events, sizeof records[0].Events), 0);
        option.Post(kOk);
        ASSERT_TRUE(option.Closed(10000));
        ASSERT_TRUE(monitor.Exit());
    }

    // Monitor again, opening Option at once: Option meets the read-back of
    // the mouse, whose pauses come back in 5 ms steps.
    logged = Lines(Mousectl(L"log").out).size();
    RunningMonitor monitor(folder, L"1");
    ASSERT_TRUE(monitor.Window());
    Option option(folder, false);
    ASSERT_TRUE(option.Window());
    ASSERT_TRUE(WaitForReadBackEnd(logged));
    option.Send(WM_NULL);
    MacroPage page(option, folder, kSlot);
    ASSERT_TRUE(page.Shown());
    EXPECT_EQ(MacroPage::Count(page.Macros()), 1) << "the read-back added a second Dash";
    EXPECT_EQ(page.Selected(), 0) << "the button's macro is not selected";
    EXPECT_EQ(page.EventRows(), 4);
    option.Post(kOk);
    ASSERT_TRUE(option.Closed(10000));
    const auto records = macros.Records();
    ASSERT_EQ(records.size(), 1u);
    ExpectShiftA(records[0], 5);
}

TEST(MacroManagerAlone, KeysAreKeptFromOtherProgramsOnlyWhileRecordingAndNoRecordedKeyIsLost) {
    ScratchMacros macros;
    Folder folder;
    KeySpy spy;
    ASSERT_TRUE(spy.Installed());
    {
        Option option(folder);
        ASSERT_TRUE(option.Window());
        MacroPage page(option, folder, kSlot);
        ASSERT_TRUE(page.Shown());
        page.NewMacro(L"Burst");
        ASSERT_EQ(page.Selected(), 0);

        // Stopped with the record button.
        page.Click(kRecord);
        KeySpy::seen = 0;
        TypeShiftA();
        EXPECT_EQ(KeySpy::seen, 0) << "keys reached another program while recording";
        EXPECT_FALSE(::IsWindowEnabled(page.Macros())) << "the macro list can change under a recording";
        page.Click(kRecord);
        TypeShiftA();
        EXPECT_EQ(KeySpy::seen, 4) << "keys kept from other programs after the recording";
        EXPECT_TRUE(::IsWindowEnabled(page.Macros()));

        // Stopped by showing another page: the keys so far are the macro's.
        page.Click(kRecord);
        KeySpy::seen = 0;
        Tap('B');
        option.Send(msg::kShowPage, page_number::kStart);
        EXPECT_FALSE(page.Shown());
        Tap('B');
        EXPECT_EQ(KeySpy::seen, 2) << "keys kept from other programs after a page switch";
        MacroPage again(option, folder, kSlot);
        EXPECT_EQ(again.Selected(), 0) << "the button did not get the macro";
        EXPECT_EQ(again.EventRows(), 2);

        // Option closing while it records: nothing recorded is lost.
        again.Toggle(kDelayToggle);  // pauses off: what is stored is then exact
        again.Click(kRecord);
        KeySpy::seen = 0;
        TypeShiftA();
        EXPECT_EQ(KeySpy::seen, 0);
        ::PostMessageW(option.Window(), WM_CLOSE, 0, 0);
        ASSERT_TRUE(option.Closed(10000));
    }
    Pump(200);
    Tap('C');
    EXPECT_EQ(KeySpy::seen, 2) << "keys kept from other programs after Option ended";
    const auto records = macros.Records();
    ASSERT_EQ(records.size(), 1u);
    ASSERT_EQ(records[0].EventCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(records[0].Events[i].Delay, 0) << i;
    EXPECT_EQ(records[0].Events[1].KeyCode, 0x04);
}

// Record clicked while the page has not yet taken a new macro's name: the
// name still in its box (a click that does not take the focus), or entered
// with the list's message still queued behind a click that was sent. The
// keys go into the new macro, and the one shown before keeps its own.
TEST(MacroManagerAlone, RecordClickedBeforeThePageHasTheNewNameRecordsIntoTheNewMacro) {
    for (const bool entered : {true, false}) {
        SCOPED_TRACE(entered ? "name entered" : "name still in its box");
        ScratchMacros macros;
        Folder folder;
        CMacroLibrary library;
        library.Append(TapsMacro(u"Alpha", 'A', 2));
        macros.Write(library);
        const std::vector<MacroRecord> saved = macros.Records();
        Option option(folder);
        ASSERT_TRUE(option.Window());
        MacroPage page(option, folder, kSlot);
        ASSERT_TRUE(page.Shown());
        page.Pick(0);
        ASSERT_EQ(page.EventRows(), 4);
        page.NameNewRow(L"Quick", entered);
        page.Click(kRecord);
        TypeShiftA();
        page.Click(kRecord);
        EXPECT_EQ(page.Selected(), 1);
        EXPECT_EQ(page.EventRows(), 4) << "the keys were not recorded";
        option.Post(kOk);
        ASSERT_TRUE(option.Closed(10000));
        const auto records = macros.Records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(FieldText(records[1].Name), std::u16string(u"Quick"));
        EXPECT_EQ(records[1].EventCount, 4);
        EXPECT_TRUE(KeepsAll(records, saved)) << "Alpha lost its events to the recording meant for the new macro";
    }
}

TEST(MacroManagerAlone, RecordingEndsAtFortyEventsAndAButtonFindsItsMacroByItsWholeName) {
    ScratchMacros macros;
    Folder folder;
    KeySpy spy;
    ASSERT_TRUE(spy.Installed());
    Option option(folder);
    ASSERT_TRUE(option.Window());
    MacroPage page(option, folder, kSlot);
    ASSERT_TRUE(page.Shown());
    page.NewMacro(L"Fireball");
    page.NewMacro(L"   ");  // no name: no macro
    page.NewMacro(L"FIREBALL");  // taken
    ASSERT_EQ(MacroPage::Count(page.Macros()), 1);
    page.NewMacro(L"Fire");
    ASSERT_EQ(MacroPage::Count(page.Macros()), 2);
    ASSERT_EQ(page.Selected(), 1);

    // 25 taps are 50 key events, sent in one burst, faster than Option
    // handles its messages: the 40th ends the recording and the very next
    // keys reach other programs again.
    page.Click(kRecord);
    KeySpy::seen = 0;
    std::vector<INPUT> burst;
    for (int i = 0; i < 25; ++i)
        for (const bool up : {false, true}) burst.push_back(KeyInput(static_cast<WORD>('D' + i % 20), up));
    ASSERT_EQ(::SendInput(static_cast<UINT>(burst.size()), burst.data(), sizeof(INPUT)), burst.size());
    Pump(500);
    EXPECT_EQ(KeySpy::seen, 10);
    EXPECT_EQ(page.EventRows(), 40);
    EXPECT_TRUE(::IsWindowEnabled(page.Macros())) << "still recording after the 40th event";

    // Another button and back: the slot names "Fire", which must not
    // select "Fireball", the first macro that begins with it.
    option.Send(msg::kSelectButton, msg::kSelectButtonTag, kSlot + 1);
    MacroPage back(option, folder, kSlot);
    EXPECT_EQ(back.Selected(), 1);
    EXPECT_EQ(back.EventRows(), 40);

    // OK while recording: the keys so far go to the button and the file
    // before the window ends.
    back.Toggle(kDelayToggle);
    back.Click(kRecord);
    Tap('X');
    option.Post(kOk);
    ASSERT_TRUE(option.Closed(10000));
    const auto stored = folder.Stored();
    const ButtonSlot& slot = stored->Profiles[0].MacroKeyInfo[kSlot];
    EXPECT_EQ(slot.FunctionCode, fn::kMacro);
    EXPECT_EQ(FieldText(slot.SlotName), std::u16string(u"Fire"));
    ASSERT_EQ(slot.DataCount, 2);
    EXPECT_EQ(slot.Data[0], 0x1B);  // X pressed
    const auto records = macros.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].EventCount, 2);
    EXPECT_EQ(records[0].EventCount, 0) << "Fireball took events it was never given";
}

// Option ended by force while the macro manager records: the keyboard hook
// ends with the process, so what is typed next reaches other programs at
// once; sequence.dat and its backup hold every macro saved before; and the
// next Option shows them and records again.
TEST(MacroManagerAlone, OptionEndedByForceWhileRecordingLeavesTheKeysFreeAndTheSavedMacrosWhole) {
    enum class Moment { RecordClicked, KeysTyped, KeyHeldDown, NewMacroNamed, RecordingAfterAnApply };
    const struct {
        const char* name;
        Moment moment;
    } cases[] = {
        {"right after Record was clicked, over a saved macro", Moment::RecordClicked},
        {"after keys were recorded", Moment::KeysTyped},
        {"with a recorded key still held down", Moment::KeyHeldDown},
        {"right after a new macro was named", Moment::NewMacroNamed},
        {"recording again after an Apply saved a new macro", Moment::RecordingAfterAnApply},
    };
    ScratchMacros macros;
    Folder folder;
    KeyWindow other;
    ASSERT_TRUE(other.Focus());
    KeyWindow::keys = 0;
    Tap('C');
    ASSERT_TRUE(WaitUntil(2000, [] { return KeyWindow::keys == 2; })) << "the window does not hear keys";
    CMacroLibrary library;
    library.Append(TapsMacro(u"Alpha", 'A', 2));
    library.Append(TapsMacro(u"Beta", 'K', 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The button carries Alpha, so the page opens with it selected; the
        // last case's recording gave it another macro, which the next
        // Option would add to the library from the button.
        auto block = FactoryBlock();
        ASSERT_TRUE(library.CopyToSlot(0, block->Profiles[0].MacroKeyInfo[kSlot]));
        CProfileStore(folder.Path()).SaveAll(*block);
        macros.Write(library);
        std::vector<MacroRecord> saved = macros.Records();
        ASSERT_EQ(saved.size(), 2u);
        {
            Option option(folder);
            ASSERT_TRUE(option.Window());
            MacroPage page(option, folder, kSlot);
            ASSERT_TRUE(page.Shown());
            ASSERT_EQ(MacroPage::Count(page.Macros()), 2);
            ASSERT_EQ(page.Selected(), 0);
            switch (c.moment) {
            case Moment::RecordClicked: page.Click(kRecord); break;
            case Moment::KeysTyped:
                page.Click(kRecord);
                TypeShiftA();
                EXPECT_EQ(page.EventRows(), 4) << "not recording";
                break;
            case Moment::KeyHeldDown:
                page.Click(kRecord);
                Key(VK_SHIFT, false);
                Pump(200);
                EXPECT_EQ(page.EventRows(), 1) << "not recording";
                break;
            case Moment::NewMacroNamed: page.NewMacro(L"Gamma"); break;
            case Moment::RecordingAfterAnApply:
                page.NewMacro(L"Gamma");
                page.Click(kRecord);
                TypeShiftA();
                page.Click(kRecord);
                option.Post(kApply);
                ASSERT_TRUE(WaitUntil(5000, [&] { return macros.Records().size() == 3; }))
                    << "the Apply saved no new macro";
                saved = macros.Records();
                page.Click(kRecord);
                Tap('B');
                EXPECT_EQ(page.EventRows(), 2) << "not recording";
                break;
            }
            ASSERT_TRUE(option.EndByForce());
        }

        // Nothing keeps the keyboard: a key held down when Option ended comes
        // up, and every key after it reaches the program in front.
        if (c.moment == Moment::KeyHeldDown) {
            Key(VK_SHIFT, true);
            Pump(60);
            EXPECT_EQ(::GetAsyncKeyState(VK_SHIFT) & 0x8000, 0) << "Shift stays down";
        }
        ASSERT_TRUE(other.Focus());
        KeyWindow::keys = 0;
        Tap('C');
        Tap('D');
        EXPECT_TRUE(WaitUntil(2000, [] { return KeyWindow::keys == 4; }))
            << "keys kept from other programs after Option was ended: " << KeyWindow::keys << " of 4 arrived";

        EXPECT_TRUE(ScratchMacros::LoadsWhole(macros.Path()));
        EXPECT_TRUE(KeepsAll(macros.Records(), saved));
        EXPECT_EQ(macros.Records().size(), saved.size()) << "a macro of the ended session was saved";
        if (FileExists(macros.BackupPath())) {
            EXPECT_TRUE(ScratchMacros::LoadsWhole(macros.BackupPath()));
            EXPECT_TRUE(KeepsAll(DecodeSequenceFile(ReadBytes(macros.BackupPath())).records,
                                 {saved.begin(), saved.begin() + 2}));
        }

        // The next Option starts, shows those macros and records a new one.
        Option next(folder);
        ASSERT_TRUE(next.Window()) << "Option does not start again";
        MacroPage page(next, folder, kSlot);
        ASSERT_TRUE(page.Shown());
        ASSERT_EQ(MacroPage::Count(page.Macros()), static_cast<int>(saved.size()));
        EXPECT_EQ(page.MacroName(0), L"Alpha");
        EXPECT_EQ(page.MacroName(1), L"Beta");
        page.NewMacro(L"After");
        page.Click(kRecord);
        TypeShiftA();
        page.Click(kRecord);
        EXPECT_EQ(page.EventRows(), 4) << "the new Option does not record";
        next.Post(kOk);
        ASSERT_TRUE(next.Closed(10000));
        const auto records = macros.Records();
        EXPECT_TRUE(KeepsAll(records, saved));
        ASSERT_EQ(records.size(), saved.size() + 1);
        EXPECT_EQ(FieldText(records.back().Name), std::u16string(u"After"));
        EXPECT_EQ(records.back().EventCount, 4);
    }
}

// Option ended by force at moments of an Apply, from before it has handled
// the click to after Monitor has written the mouse: the store and
// sequence.dat load, each profile is as it was or as applied, Monitor goes
// on serving, and the guard mutex of the shared block, if a dying Option
// held it, is taken over by the next one.
TEST(MacroManagerWithMouse, OptionEndedByForceDuringAnApplyLeavesEveryFileWholeAndMonitorServing) {
    const DWORD delays[] = {0, 15, 40, 100, 300, 1000};  // ms after Apply was posted
    ScratchMacros macros;
    Folder folder;
    folder.UseVirtualMouse();
    {
        // Profiles that differ from the factory's: one loaded as defaults shows.
        auto block = FactoryBlock();
        for (int p = 0; p < kProfileCount; ++p)
            SetFieldText(block->Profiles[p].ProFileName, u"Kept " + std::u16string(1, char16_t(u'1' + p)));
        CProfileStore(folder.Path()).SaveAll(*block);
    }
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ASSERT_TRUE(WaitForReadBackEnd());
    {
        const auto start = folder.Stored();
        for (int p = 0; p < kProfileCount; ++p)
            ASSERT_EQ(FieldText(start->Profiles[p].ProFileName), u"Kept " + std::u16string(1, char16_t(u'1' + p)));
    }

    int n = 0;
    for (const DWORD delay : delays) {
        SCOPED_TRACE("ended " + std::to_string(delay) + " ms after Apply");
        const std::u16string name = u"Cut" + std::u16string(1, char16_t(u'A' + n++));
        const auto before = folder.Stored();
        const std::vector<MacroRecord> savedMacros = macros.Records();
        {
            Option option(folder);
            ASSERT_TRUE(option.Window());
            MacroPage page(option, folder, kSlot);
            ASSERT_TRUE(page.Shown());
            page.NewMacro(std::wstring(name.begin(), name.end()));
            page.Toggle(kDelayToggle);  // pauses off: the slot's bytes are then known
            page.Click(kRecord);
            Tap('K');
            page.Click(kRecord);
            ASSERT_EQ(page.EventRows(), 2);
            option.Post(kApply);
            if (delay) ::Sleep(delay);
            ASSERT_TRUE(option.EndByForce());
        }
        ASSERT_TRUE(WaitForQuietMouse()) << "Monitor keeps writing the mouse";

        const std::vector<std::uint8_t> events = OneTapEvents(0x0E);  // K
        const auto loaded = folder.Stored();
        EXPECT_EQ(loaded->CurrentProfile, before->CurrentProfile);
        std::string outcomes;
        for (int p = 0; p < kProfileCount; ++p) {
            const Outcome o = ProfileOutcome(loaded->Profiles[p], before->Profiles[p], name, events);
            EXPECT_NE(o, Outcome::Neither) << "profile " << p << " is neither as it was nor as applied";
            if (p != 0) EXPECT_EQ(o, Outcome::AsBefore) << "profile " << p << " was not part of the change";
            outcomes += std::string(p ? ", " : "") + OutcomeName(o);
        }

        ASSERT_TRUE(ScratchMacros::LoadsWhole(macros.Path()));
        const auto records = macros.Records();
        EXPECT_TRUE(KeepsAll(records, savedMacros));
        for (std::size_t i = savedMacros.size(); i < records.size(); ++i) {
            // Beyond those saved before: the new macro, and macros the next
            // Option would take from the buttons anyway.
            if (FieldText(records[i].Name) != name) continue;
            EXPECT_EQ(records[i].EventCount, 2);
            EXPECT_EQ(std::memcmp(records[i].Events, events.data(), events.size()), 0);
        }
        if (FileExists(macros.BackupPath())) EXPECT_TRUE(ScratchMacros::LoadsWhole(macros.BackupPath()));
        std::printf("  ended %4lu ms after Apply: profiles %s; sequence.dat %zu -> %zu macros\n",
                    static_cast<unsigned long>(delay), outcomes.c_str(), savedMacros.size(), records.size());
    }

    // A dying Option may have held the guard mutex; the next Option and
    // Monitor take it over, and a further Apply reaches the mouse and is
    // answered.
    ASSERT_TRUE(AbandonGuard());
    Option option(folder);
    ASSERT_TRUE(option.Window()) << "Option does not start again";
    MacroPage page(option, folder, kSlot);
    ASSERT_TRUE(page.Shown());
    page.NewMacro(L"Final");
    page.Toggle(kDelayToggle);
    page.Click(kRecord);
    Tap('F');
    page.Click(kRecord);
    const std::size_t logged = Lines(Mousectl(L"log").out).size();
    option.Post(kApply);
    // The wait cursor holds from the Apply until Monitor's answer, a second
    // or more with the pauses between the reports; its own time-out is far
    // beyond the waits here.
    ASSERT_TRUE(WaitUntil(5000, [&] { return option.Busy(); })) << "the Apply did not start";
    std::vector<int> pairs;
    ASSERT_TRUE(WaitUntil(20000, [&] {
        pairs = MacroReportPairs(logged, kSlot);
        return !pairs.empty();
    })) << "the Apply after the ended ones did not reach the mouse";
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[1], 0x09);
    EXPECT_EQ(pairs[3], 0x09);
    EXPECT_TRUE(WaitUntil(20000, [&] { return !option.Busy(); })) << "Monitor did not say the apply was done";
    const auto stored = folder.Stored();
    EXPECT_EQ(FieldText(stored->Profiles[0].MacroKeyInfo[kSlot].SlotName), std::u16string(u"Final"));
    option.Post(kOk);
    ASSERT_TRUE(option.Closed(10000));
    EXPECT_TRUE(monitor.Exit());
}
