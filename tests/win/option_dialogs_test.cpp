// Option's three modal questions (program file, profile name, restore),
// run for real in this process over an owner window. Each test plays a
// script inside the dialog's own message loop: one step per timer tick,
// each after the messages the step before posted have been handled. Keys
// and clicks are posted, so they take the user's path through the loop's
// keyboard filters and the dialog manager.
//
// The skin is a folder of the tests' own: small pictures whose every pixel
// tells which state picture it comes from and where it lies, a mask with
// two white corners, and description files whose rectangles the tests know.
#include <windows.h>
#include <dlgs.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "option/assign/prog_sel_dlg_win.h"
#include "option/pages/rename_dlg_win.h"
#include "option/pages/restore_dlg_win.h"
#include "option/resources/option_resources.h"
#include "bitmap_file.h"
#include "temp_folder.h"
#include "winlib/bitmap.h"
#include "winlib/handles.h"
#include "winlib/language.h"

using namespace tamber;

namespace {

// --- The fixture skin ------------------------------------------------------

// Red is the state picture's mark, green x (modulo 256), blue y.
constexpr int kNormal = 10, kOver = 50, kDown = 90;

std::uint32_t Marked(int mark, int x, int y) {
    return (static_cast<std::uint32_t>(mark) << 16) | ((x & 0xFF) << 8) | (y & 0xFF);
}

// The mask's two white corners: outside the window.
constexpr int kCorner = 12;

struct Frame {
    const wchar_t* prefix;
    int width, height;
};
constexpr Frame kFolderFrame{L"folder", 340, 120};
constexpr Frame kRestoreFrame{L"restore", 310, 110};
constexpr Frame kBarFrame{L"bar", 310, 100};

struct Place {
    const wchar_t* key;
    RECT rect;
};

constexpr RECT kProgClose{310, 8, 330, 26}, kProgBrowse{285, 40, 305, 62}, kProgOk{170, 86, 240, 110},
    kProgCancel{250, 86, 320, 110};
constexpr RECT kFrameOk{140, 72, 210, 94}, kFrameCancel{220, 72, 290, 94}, kFrameClose{282, 6, 302, 24};

const std::vector<Place> kProgSelPlaces{{L"1", kProgClose}, {L"2", kProgBrowse}, {L"3", kProgOk}, {L"4", kProgCancel}};
const std::vector<Place> kFramePlaces{{L"1", kFrameOk}, {L"2", kFrameCancel}, {L"3", kFrameClose}};

enum class Kind { ProgSel, Rename, Restore };

struct Layout {
    Frame frame;
    const wchar_t* descriptionFile;
    const std::vector<Place>& buttons;
    int field;  // 0: none
};

Layout LayoutOf(Kind kind) {
    switch (kind) {
    case Kind::ProgSel: return {kFolderFrame, L"ProgSel.ini", kProgSelPlaces, IDC_PROGRAM_PATH};
    case Kind::Rename: return {kBarFrame, L"Restore.ini", kFramePlaces, IDC_PROFILE_NAME};
    case Kind::Restore: break;
    }
    return {kRestoreFrame, L"Restore.ini", kFramePlaces, 0};
}

const char* NameOf(Kind kind) {
    switch (kind) {
    case Kind::ProgSel: return "program selection";
    case Kind::Rename: return "rename";
    case Kind::Restore: break;
    }
    return "restore";
}

std::wstring Skins(const test::TempFolder& folder) { return folder.Path() + L"Skins\\"; }

void WritePictures(const test::TempFolder& folder, const Frame& f) {
    const std::wstring base = Skins(folder) + f.prefix;
    const auto state = [&](int mark) {
        return test::BitmapFile(f.width, f.height, [mark](int x, int y) { return Marked(mark, x, y); });
    };
    // One file serves as normal, background and (the system ignoring the
    // case of names) disabled picture. The loader reads a bitmap whatever
    // the file is called.
    test::WriteBytes(base + L"_normal.JPG", state(kNormal));
    test::WriteBytes(base + L"_over.JPG", state(kOver));
    test::WriteBytes(base + L"_down.JPG", state(kDown));
    test::WriteBytes(base + L"_mask.bmp", test::BitmapFile(f.width, f.height, [&](int x, int y) -> std::uint32_t {
                         const bool topLeft = x < kCorner && y < kCorner;
                         const bool bottomRight = x >= f.width - kCorner && y >= f.height - kCorner;
                         return topLeft || bottomRight ? 0xFFFFFF : 0x000000;
                     }));
}

void WriteDescription(const test::TempFolder& folder, const wchar_t* file, const std::vector<Place>& places) {
    std::string text = "[BUTTONINFO]\r\n";
    for (const Place& p : places) {
        const RECT& r = p.rect;
        text += std::string(1, static_cast<char>(p.key[0])) + "=button," + std::to_string(r.left) + "," +
                std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
                std::to_string(r.bottom - r.top) + "\r\n";
    }
    test::WriteBytes(Skins(folder) + file, text);
}

// --- Playing a script inside the modal loop ---------------------------------

// One step of a script; false means "not yet", and the step is tried again
// on the next tick.
using Step = std::function<bool(HWND dialog)>;

constexpr UINT kTickMs = 15;
constexpr int kGiveUpTicks = 600;
constexpr INT_PTR kGaveUp = 99;

// Only windows of this thread are looked at: everything here runs in it.
template <typename Found>
void ForEachThreadWindow(Found found) {
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND wnd, LPARAM context) -> BOOL {
            (*reinterpret_cast<Found*>(context))(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
}

class Script {
public:
    Script(win::CDialog& dialog, std::vector<Step> steps) : dialog_(dialog), steps_(std::move(steps)) {
        current_ = this;
        timer_ = ::SetTimer(nullptr, 0, kTickMs, &Script::Tick);
    }
    ~Script() {
        ::KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;

private:
    // Thread timers tick in whichever loop runs, the file dialog's too.
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        Script* self = current_;
        if (!self || self->busy_ || !self->dialog_.Handle()) return;
        self->busy_ = true;
        self->Advance(self->dialog_.Handle());
        self->busy_ = false;
    }

    void Advance(HWND dialog) {
        if (++ticks_ > kGiveUpTicks) {
            if (next_ < steps_.size())
                ADD_FAILURE() << "step " << next_ + 1 << " of " << steps_.size() << " never happened";
            else
                ADD_FAILURE() << "the dialog was still up after its last step";
            // A file dialog left open would keep its own loop running.
            ForEachThreadWindow([dialog](HWND wnd) {
                if (::GetWindow(wnd, GW_OWNER) == dialog) ::PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0);
            });
            dialog_.EndModal(kGaveUp);
            return;
        }
        if (next_ < steps_.size() && steps_[next_](dialog)) ++next_;
    }

    static inline Script* current_ = nullptr;
    win::CDialog& dialog_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int ticks_ = 0;
    bool busy_ = false;
    UINT_PTR timer_ = 0;
};

// Where the keyboard goes: the focus, or the dialog while nothing has it.
HWND Focus(HWND dialog) {
    const HWND focus = ::GetFocus();
    return focus ? focus : dialog;
}

LPARAM KeyData(WPARAM key, bool up, bool alt) {
    LPARAM data = 1 | (static_cast<LPARAM>(::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16);
    if (alt) data |= 1 << 29;
    if (up) data |= 0xC0000000;
    return data;
}

Step PressKey(WPARAM key) {
    return [key](HWND dialog) {
        const HWND target = Focus(dialog);
        ::PostMessageW(target, WM_KEYDOWN, key, KeyData(key, false, false));
        ::PostMessageW(target, WM_KEYUP, key, KeyData(key, true, false));
        return true;
    };
}

Step PressAltKey(WPARAM key) {
    return [key](HWND dialog) {
        const HWND target = Focus(dialog);
        ::PostMessageW(target, WM_SYSKEYDOWN, key, KeyData(key, false, true));
        ::PostMessageW(target, WM_SYSKEYUP, key, KeyData(key, true, true));
        return true;
    };
}

// Replaces whatever is in the focused field, as select-all and typing would.
Step Type(std::wstring text) {
    return [text](HWND dialog) {
        const HWND target = Focus(dialog);
        ::PostMessageW(target, EM_SETSEL, 0, -1);
        ::PostMessageW(target, WM_CLEAR, 0, 0);
        for (wchar_t c : text) ::PostMessageW(target, WM_CHAR, c, 1);
        return true;
    };
}

// What the system sends for Alt+F4 or the taskbar's Close.
Step CloseFromTheSystem() {
    return [](HWND dialog) {
        ::PostMessageW(dialog, WM_CLOSE, 0, 0);
        return true;
    };
}

Step Check(std::function<void(HWND dialog)> check) {
    return [check](HWND dialog) {
        check(dialog);
        return true;
    };
}

RECT ClientRectOf(HWND dialog, HWND child) {
    RECT r{};
    ::GetWindowRect(child, &r);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

POINT Centre(const RECT& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Presses and releases the mouse in the middle of `rect` of the dialog, on
// whatever button lies there: the dialogs know their buttons by handle only.
Step Click(RECT rect) {
    return [rect](HWND dialog) {
        const HWND button = ::ChildWindowFromPointEx(dialog, Centre(rect), CWP_SKIPINVISIBLE);
        wchar_t className[16] = {};
        ::GetClassNameW(button, className, 16);
        EXPECT_STREQ(className, L"Button");
        EXPECT_EQ(::GetDlgCtrlID(button), 0);
        const RECT placed = ClientRectOf(dialog, button);
        const LPARAM at = MAKELPARAM(Centre(rect).x - placed.left, Centre(rect).y - placed.top);
        ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(button, WM_LBUTTONUP, 0, at);
        return true;
    };
}

std::vector<HWND> ButtonsOf(HWND dialog) {
    std::vector<HWND> buttons;
    for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {};
        ::GetClassNameW(child, className, 16);
        if (std::wstring(className) == L"Button") buttons.push_back(child);
    }
    return buttons;
}

// A pixel of what a button shows, drawn into a picture of our own.
std::uint32_t FacePixel(HWND button, int x, int y) {
    RECT r{};
    ::GetClientRect(button, &r);
    void* bits = nullptr;
    const win::CBitmap picture = win::CreateTopDownBitmap(r.right, r.bottom, &bits);
    const win::CMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!picture || !dc) return 0xFFFFFFFF;
    const win::CSelectObject select(dc.Get(), picture.Get());
    ::SendMessageW(button, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()), PRF_CLIENT);
    ::GdiFlush();
    return static_cast<const std::uint32_t*>(bits)[y * r.right + x] & 0xFFFFFF;
}

std::wstring ExeFolder() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    return path.erase(path.find_last_of(L'\\') + 1);
}

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

struct Outcome {
    INT_PTR result = -1;
    std::wstring text;  // the path or name handed back; empty for restore
};

constexpr RECT kOwnerPlace{120, 90, 620, 450};

class OptionDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(::FindResourceW(nullptr, MAKEINTRESOURCEW(IDD_RENAME), RT_DIALOG))
            << "the test program needs Option's dialog templates (option/resources/option.rc)";
        ::CreateDirectoryW(Skins(folder_).c_str(), nullptr);
        for (const Frame& f : {kFolderFrame, kRestoreFrame, kBarFrame}) WritePictures(folder_, f);
        WriteDescription(folder_, L"ProgSel.ini", kProgSelPlaces);
        WriteDescription(folder_, L"Restore.ini", kFramePlaces);
        previousFolder_ = skin::CSkinnedDialog::ProgramFolder();
        skin::CSkinnedDialog::SetProgramFolder(folder_.Path());
        // The captions are drawn when the program folder's texts are there
        // (build/app beside build/windows/tests); the dialogs work without.
        language_.Load(ExeFolder() + L"..\\..\\app\\");

        static const ATOM ownerClass = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = OwnerProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = L"OptionDialogTestOwner";
            return ::RegisterClassW(&wc);
        }();
        // Hidden: the dialogs only need its place.
        owner_ = ::CreateWindowExW(0, MAKEINTATOM(ownerClass), L"owner", WS_POPUP, kOwnerPlace.left, kOwnerPlace.top,
                                   kOwnerPlace.right - kOwnerPlace.left, kOwnerPlace.bottom - kOwnerPlace.top,
                                   nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(owner_);
        // Far from every dialog: a button under the cursor would show its hover picture.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2);
    }

    void TearDown() override {
        ::DestroyWindow(owner_);
        skin::CSkinnedDialog::SetProgramFolder(previousFolder_);
    }

    Outcome Run(Kind kind, const std::wstring& initial, std::vector<Step> steps) {
        switch (kind) {
        case Kind::ProgSel: {
            CDlgProgSel dialog(language_);
            dialog.SetPath(initial);
            const Script script(dialog, std::move(steps));
            const INT_PTR result = dialog.Run(owner_);
            return {result, dialog.Path()};
        }
        case Kind::Rename: {
            CDlgRename dialog(language_);
            dialog.SetText(initial);
            const Script script(dialog, std::move(steps));
            const INT_PTR result = dialog.Run(owner_);
            return {result, dialog.Text()};
        }
        case Kind::Restore: break;
        }
        CDlgRestore dialog(language_);
        const Script script(dialog, std::move(steps));
        return {dialog.Run(owner_), L""};
    }

    test::TempFolder folder_;
    std::wstring previousFolder_;
    win::CLanguage language_;
    HWND owner_ = nullptr;
};

constexpr Kind kAllKinds[] = {Kind::ProgSel, Kind::Rename, Kind::Restore};

// The window's size is the background's, its outline the mask's, and every
// button of the description lies at its rectangle showing that place of
// the normal picture.
void CheckShape(HWND dialog, const Layout& layout) {
    const Frame& f = layout.frame;
    RECT box{};
    ::GetWindowRect(dialog, &box);
    EXPECT_EQ(box.right - box.left, f.width);
    EXPECT_EQ(box.bottom - box.top, f.height);

    const win::CRegion shape(::CreateRectRgn(0, 0, 0, 0));
    ASSERT_EQ(::GetWindowRgn(dialog, shape.Get()), COMPLEXREGION);
    const struct {
        int x, y;
        bool inside;
    } points[] = {
        {0, 0, false},
        {kCorner - 1, kCorner - 1, false},
        {kCorner, 0, true},
        {f.width / 2, f.height / 2, true},
        {f.width - 1, 0, true},
        {f.width - kCorner, f.height - kCorner, false},
        {f.width - 1, f.height - 1, false},
        {f.width - kCorner - 1, f.height - 1, true},
    };
    for (const auto& p : points)
        EXPECT_EQ(::PtInRegion(shape.Get(), p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;

    EXPECT_EQ(ButtonsOf(dialog).size(), layout.buttons.size());
    for (const Place& place : layout.buttons) {
        SCOPED_TRACE(testing::Message() << "button " << static_cast<char>(place.key[0]));
        const RECT& r = place.rect;
        const HWND button = ::ChildWindowFromPointEx(dialog, Centre(r), CWP_SKIPINVISIBLE);
        ASSERT_NE(button, dialog);
        const RECT placed = ClientRectOf(dialog, button);
        EXPECT_TRUE(::EqualRect(&placed, &r));
        EXPECT_EQ(FacePixel(button, 0, 0), Marked(kNormal, r.left, r.top));
        EXPECT_EQ(FacePixel(button, r.right - r.left - 1, r.bottom - r.top - 1),
                  Marked(kNormal, r.right - 1, r.bottom - 1));
    }
}

// White on black, with one brush however often the field asks.
void CheckFieldColours(HWND dialog, int field) {
    const win::CMemoryDc dc(::CreateCompatibleDC(nullptr));
    const auto ask = [&] {
        return reinterpret_cast<HBRUSH>(::SendMessageW(dialog, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.Get()),
                                                       reinterpret_cast<LPARAM>(::GetDlgItem(dialog, field))));
    };
    const HBRUSH first = ask();
    ASSERT_TRUE(first);
    EXPECT_EQ(ask(), first);
    LOGBRUSH brush{};
    ::GetObjectW(first, sizeof brush, &brush);
    EXPECT_EQ(brush.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(brush.lbColor, RGB(0, 0, 0));
    EXPECT_EQ(::GetTextColor(dc.Get()), RGB(255, 255, 255));
    EXPECT_EQ(::GetBkColor(dc.Get()), RGB(0, 0, 0));
}

bool IsCentredOver(HWND dialog, const RECT& owner) {
    RECT box{};
    ::GetWindowRect(dialog, &box);
    const int dx = (box.left + box.right) - (owner.left + owner.right);
    const int dy = (box.top + box.bottom) - (owner.top + owner.bottom);
    return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2;  // halves round either way
}

// The dialog's WM_NCLBUTTONDOWN, taken out of the queue before it starts the
// system's move loop, which would wait for a real mouse.
struct CaptionPress {
    HWND to;
    WPARAM hit;
};
std::vector<CaptionPress> g_captionPresses;

LRESULT CALLBACK KeepCaptionPresses(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && msg->message == WM_NCLBUTTONDOWN) {
        g_captionPresses.push_back({msg->hwnd, msg->wParam});
        msg->message = WM_NULL;
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The system's file dialog that the program selection opened, once it is up.
HWND FileDialogOf(HWND dialog) {
    HWND found = nullptr;
    ForEachThreadWindow([&](HWND wnd) {
        wchar_t className[16] = {};
        ::GetClassNameW(wnd, className, 16);
        if (::GetWindow(wnd, GW_OWNER) == dialog && ::IsWindowVisible(wnd) && std::wstring(className) == L"#32770")
            found = wnd;
    });
    return found;
}

Step InFileDialog(std::function<void(HWND fileDialog)> act) {
    return [act](HWND dialog) {
        const HWND fileDialog = FileDialogOf(dialog);
        if (!fileDialog) return false;
        act(fileDialog);
        return true;
    };
}

const std::wstring kOldPath = L"C:\\Games\\Old\\old.exe";
const std::wstring kNewPath = L"D:\\Racing Games\\racer.exe";
const std::wstring kOldName = L"Profile 1";
const std::wstring kNewName = L"Sniper & Co";
// Longer than any buffer of a fixed size would take: the dialogs do not cut.
const std::wstring kLongPath = L"C:\\" + std::wstring(600, L'p') + L"\\game.exe";
const std::wstring kLongName = std::wstring(300, L'n');

}  // namespace

TEST_F(OptionDialog, LooksAsTheSkinSaysCentredOverItsOwner) {
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(NameOf(kind));
        const Layout layout = LayoutOf(kind);
        const Outcome outcome = Run(kind, L"x",
                                    {Check([&](HWND dialog) {
                                         CheckShape(dialog, layout);
                                         EXPECT_TRUE(IsCentredOver(dialog, kOwnerPlace));
                                         if (layout.field) CheckFieldColours(dialog, layout.field);
                                     }),
                                     PressKey(VK_ESCAPE)});
        EXPECT_EQ(outcome.result, IDCANCEL);
    }
}

TEST_F(OptionDialog, StaysOnTheScreenWhenTheOwnerIsPushedAside) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ASSERT_TRUE(::GetMonitorInfoW(::MonitorFromWindow(owner_, MONITOR_DEFAULTTOPRIMARY), &monitor));
    const RECT work = monitor.rcWork;
    // Mostly beyond the top right corner: centred over it, the dialog would be too.
    ::SetWindowPos(owner_, nullptr, work.right - 100, work.top - 200, 500, 360, SWP_NOZORDER | SWP_NOACTIVATE);
    Run(Kind::Restore, L"", {Check([&](HWND dialog) {
                                 RECT box{};
                                 ::GetWindowRect(dialog, &box);
                                 EXPECT_EQ(box.right, work.right);
                                 EXPECT_EQ(box.top, work.top);
                             }),
                             PressKey(VK_ESCAPE)});
}

TEST_F(OptionDialog, ButtonsAndKeysEndItWithTheRightAnswerAndText) {
    const struct {
        const char* name;
        Kind kind;
        std::wstring initial;
        std::vector<Step> steps;
        INT_PTR result;
        std::wstring text;
    } cases[] = {
        {"program: OK hands back an untouched path whole", Kind::ProgSel, kLongPath, {Click(kProgOk)}, IDOK, kLongPath},
        {"program: OK takes the typed path", Kind::ProgSel, kOldPath, {Type(kNewPath), Click(kProgOk)}, IDOK, kNewPath},
        {"program: Enter takes the typed path", Kind::ProgSel, kOldPath, {Type(kNewPath), PressKey(VK_RETURN)}, IDOK,
         kNewPath},
        {"program: Alt+Enter as well", Kind::ProgSel, kOldPath, {Type(kNewPath), PressAltKey(VK_RETURN)}, IDOK,
         kNewPath},
        {"program: Escape keeps the old path", Kind::ProgSel, kOldPath, {Type(kNewPath), PressKey(VK_ESCAPE)},
         IDCANCEL, kOldPath},
        {"program: Cancel", Kind::ProgSel, kOldPath, {Type(kNewPath), Click(kProgCancel)}, IDCANCEL, kOldPath},
        {"program: close", Kind::ProgSel, kOldPath, {Type(kNewPath), Click(kProgClose)}, IDCANCEL, kOldPath},
        {"program: closed by the system", Kind::ProgSel, kOldPath, {Type(kNewPath), CloseFromTheSystem()}, IDCANCEL,
         kOldPath},

        {"rename: Enter takes the typed name", Kind::Rename, kOldName, {Type(kNewName), PressKey(VK_RETURN)}, IDOK,
         kNewName},
        {"rename: OK takes an empty name", Kind::Rename, kOldName, {Type(L""), Click(kFrameOk)}, IDOK, L""},
        {"rename: a long name comes back whole", Kind::Rename, kLongName, {PressKey(VK_RETURN)}, IDOK, kLongName},
        {"rename: Escape keeps the old name", Kind::Rename, kOldName, {Type(kNewName), PressKey(VK_ESCAPE)}, IDCANCEL,
         kOldName},
        {"rename: Cancel", Kind::Rename, kOldName, {Type(kNewName), Click(kFrameCancel)}, IDCANCEL, kOldName},
        {"rename: close", Kind::Rename, kOldName, {Type(kNewName), Click(kFrameClose)}, IDCANCEL, kOldName},
        {"rename: closed by the system", Kind::Rename, kOldName, {Type(kNewName), CloseFromTheSystem()}, IDCANCEL,
         kOldName},

        {"restore: OK", Kind::Restore, L"", {Click(kFrameOk)}, IDOK, L""},
        {"restore: Cancel", Kind::Restore, L"", {Click(kFrameCancel)}, IDCANCEL, L""},
        // Enter has no default button to press: it must not confirm the
        // restore, and the dialog stays until Escape.
        {"restore: Enter does not confirm", Kind::Restore, L"", {PressKey(VK_RETURN), PressKey(VK_ESCAPE)}, IDCANCEL,
         L""},
        {"restore: Space presses Cancel, which has the focus", Kind::Restore, L"", {PressKey(VK_SPACE)}, IDCANCEL,
         L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = Run(c.kind, c.initial, c.steps);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.text, c.text);
    }
}

TEST_F(OptionDialog, AButtonMissingFromTheDescriptionLeavesAnEmptyButtonAndTheKeysStillWork) {
    const struct {
        const char* name;
        Kind kind;
        std::optional<std::vector<Place>> description;  // none: no file at all
        std::size_t emptyButtons;
        std::vector<Step> keys;
        INT_PTR result;
        std::wstring text;
    } cases[] = {
        {"program without its folder button", Kind::ProgSel,
         std::vector<Place>{{L"1", kProgClose}, {L"3", kProgOk}, {L"4", kProgCancel}}, 1,
         {Type(kNewPath), PressKey(VK_RETURN)}, IDOK, kNewPath},
        {"rename without OK", Kind::Rename, std::vector<Place>{{L"2", kFrameCancel}, {L"3", kFrameClose}}, 1,
         {Type(kNewName), PressKey(VK_RETURN)}, IDOK, kNewName},
        {"restore without a description file", Kind::Restore, std::nullopt, 3, {PressKey(VK_ESCAPE)}, IDCANCEL, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Layout layout = LayoutOf(c.kind);
        if (c.description)
            WriteDescription(folder_, layout.descriptionFile, *c.description);
        else
            ::DeleteFileW((Skins(folder_) + layout.descriptionFile).c_str());

        std::vector<Step> steps{Check([&](HWND dialog) {
            const std::vector<HWND> buttons = ButtonsOf(dialog);
            EXPECT_EQ(buttons.size(), layout.buttons.size());
            std::size_t empty = 0;
            for (HWND button : buttons) {
                RECT r{};
                ::GetWindowRect(button, &r);
                if (::IsRectEmpty(&r)) ++empty;
            }
            EXPECT_EQ(empty, c.emptyButtons);
        })};
        steps.insert(steps.end(), c.keys.begin(), c.keys.end());
        const Outcome outcome = Run(c.kind, c.kind == Kind::ProgSel ? kOldPath : kOldName, steps);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.text, c.text);
    }
}

TEST_F(OptionDialog, APressOnTheBackgroundDragsTheDialogItself) {
    const win::CHook hook(::SetWindowsHookExW(WH_GETMESSAGE, &KeepCaptionPresses, nullptr, ::GetCurrentThreadId()));
    ASSERT_TRUE(hook);
    for (Kind kind : kAllKinds) {
        SCOPED_TRACE(NameOf(kind));
        g_captionPresses.clear();
        HWND shown = nullptr;
        Run(kind, L"x",
            {[&](HWND dialog) {
                 shown = dialog;
                 ::PostMessageW(dialog, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(60, 30));  // no button, no field
                 return true;
             },
             PressKey(VK_ESCAPE)});
        ASSERT_EQ(g_captionPresses.size(), 1u);
        EXPECT_EQ(g_captionPresses[0].to, shown);
        EXPECT_EQ(g_captionPresses[0].hit, static_cast<WPARAM>(HTCAPTION));
    }
}

TEST_F(OptionDialog, TheFolderButtonPutsTheChosenFileIntoThePathBox) {
    const std::wstring chosen = folder_.Path() + L"racer.exe";
    test::WriteBytes(chosen, "MZ");
    const struct {
        const char* name;
        std::function<void(HWND fileDialog)> answer;
        std::wstring inBox;
    } cases[] = {
        {"a file chosen",
         [&](HWND fileDialog) {
             // The file name box of an explorer-style file dialog.
             ::SetDlgItemTextW(fileDialog, cmb13, chosen.c_str());
             ::PostMessageW(fileDialog, WM_COMMAND, IDOK, 0);
         },
         chosen},
        {"the file dialog cancelled", [](HWND fileDialog) { ::PostMessageW(fileDialog, WM_COMMAND, IDCANCEL, 0); },
         kOldPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome =
            Run(Kind::ProgSel, kOldPath,
                {Click(kProgBrowse), InFileDialog(c.answer), Check([&](HWND dialog) {
                     EXPECT_EQ(WindowText(::GetDlgItem(dialog, IDC_PROGRAM_PATH)), c.inBox);
                 }),
                 PressKey(VK_RETURN)});
        EXPECT_EQ(outcome.result, IDOK);
        EXPECT_EQ(outcome.text, c.inBox);
    }
}

// Enter or Escape ends the file dialog on its key-down; the key-up comes
// after it, into the program selection's loop, and must not answer that
// dialog too. The user still decides there, with the keys of the dialog.
TEST_F(OptionDialog, AKeyReleasedAfterTheFileDialogClosedLeavesTheProgramDialogOpen) {
    const std::wstring chosen = folder_.Path() + L"racer.exe";
    test::WriteBytes(chosen, "MZ");
    const auto strayKeyUp = [](WPARAM key) -> Step {
        return [key](HWND dialog) {
            if (FileDialogOf(dialog)) return false;
            ::PostMessageW(Focus(dialog), WM_KEYUP, key, KeyData(key, true, false));
            return true;
        };
    };
    const struct {
        const char* name;
        std::function<void(HWND fileDialog)> answer;
        WPARAM releasedKey;
        std::vector<Step> then;
        INT_PTR result;
        std::wstring text;
    } cases[] = {
        {"Enter chose a file; Cancel is still needed",
         [&](HWND fileDialog) {
             ::SetDlgItemTextW(fileDialog, cmb13, chosen.c_str());
             ::PostMessageW(fileDialog, WM_COMMAND, IDOK, 0);
         },
         VK_RETURN, {Click(kProgCancel)}, IDCANCEL, chosen},
        {"Escape left the file dialog; Enter still confirms the path",
         [](HWND fileDialog) { ::PostMessageW(fileDialog, WM_COMMAND, IDCANCEL, 0); }, VK_ESCAPE,
         {PressKey(VK_RETURN)}, IDOK, kOldPath},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Step> steps{Click(kProgBrowse), InFileDialog(c.answer), strayKeyUp(c.releasedKey),
                                Check([](HWND dialog) { EXPECT_TRUE(::IsWindowVisible(dialog)); })};
        steps.insert(steps.end(), c.then.begin(), c.then.end());
        const Outcome outcome = Run(Kind::ProgSel, kOldPath, steps);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.text, c.text);
    }
}
