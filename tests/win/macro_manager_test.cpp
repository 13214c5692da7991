// The macro manager of the real Option, beside Monitor and the virtual mouse
// or alone, driven through its buttons and lists as a user would, with real
// keystrokes from SendInput. What it did is read from its outputs: the
// mouse's log, sequence.dat and the profile store.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/text_field.h"
#include "monitor_harness.h"
#include "option/macros/macro_edit_rules.h"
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
    std::vector<MacroRecord> Records() const { return DecodeSequenceFile(ReadBytes(Path())).records; }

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
        Click(kNewMacro);
        HWND edit = nullptr;
        ASSERT_TRUE(WaitUntil(5000, [&] {
            edit = FindNameEdit();
            return edit != nullptr;
        })) << "no row to name";
        SendTo(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        SendTo(edit, WM_KEYUP, VK_RETURN, 0);
        WaitUntil(5000, [&] { return Count(Macros()) != before + 1 || Selected() == before; });
        SendTo(page_, WM_NULL);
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

// Hooks of this thread are called through its message loop.
void Pump(DWORD ms) {
    const DWORD until = ::GetTickCount() + ms;
    while (static_cast<LONG>(until - ::GetTickCount()) > 0) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        ::Sleep(1);
    }
}

void Key(WORD vk, bool up) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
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
        const ButtonSlot& slot = folder.Stored()->Profiles[0].MacroKeyInfo[kSlot];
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

    // 25 taps are 50 key events: the 40th ends the recording and the
    // keys after it reach other programs again.
    page.Click(kRecord);
    KeySpy::seen = 0;
    for (int i = 0; i < 25; ++i) Tap(static_cast<WORD>('D' + i % 20));
    Pump(300);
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
    const ButtonSlot& slot = folder.Stored()->Profiles[0].MacroKeyInfo[kSlot];
    EXPECT_EQ(slot.FunctionCode, fn::kMacro);
    EXPECT_EQ(FieldText(slot.SlotName), std::u16string(u"Fire"));
    ASSERT_EQ(slot.DataCount, 2);
    EXPECT_EQ(slot.Data[0], 0x1B);  // X pressed
    const auto records = macros.Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].EventCount, 2);
    EXPECT_EQ(records[0].EventCount, 0) << "Fireball took events it was never given";
}
