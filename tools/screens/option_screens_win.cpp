// OptionScreens: Option's windows in a program folder, photographed.
//
//   OptionScreens.exe PROGRAM-FOLDER OUTPUT-FOLDER [SUFFIX]
//
// With a SUFFIX (the display scale it runs at, "150"), only the main window
// with a few of its pages and the rename dialog are photographed, as
// main-SUFFIX, main-<page>-SUFFIX and rename-SUFFIX.
//
// Runs the main window in this process on the program folder's skin,
// language library and profiles, walks through its dialogs on a timer and
// writes each window as it is on the screen to OUTPUT-FOLDER\<name>.bmp.
// Pixels outside a window's shape are grey.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/messages.h"
#include "option/pages/restore_dlg_win.h"
#include "option/shell/option_dlg_win.h"
#include "option/skin/skin_file_win.h"
#include "winlib/bitmap.h"
#include "winlib/dialog.h"
#include "winlib/handles.h"

using namespace tamber;

namespace {

constexpr UINT kStepMs = 700;
constexpr COLORREF kOutside = RGB(128, 128, 128);

std::wstring g_output;
HWND g_main = nullptr;
int g_step = 0;

// The window as the screen shows it, children and all.
void Photograph(HWND window, const wchar_t* name) {
    if (!window) {
        std::fwprintf(stderr, L"OptionScreens: no window for %ls\n", name);
        return;
    }
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
    RECT r;
    ::GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    if (width <= 0 || height <= 0) return;

    std::vector<std::uint32_t> pixels = win::CaptureScreen(r);
    if (pixels.empty()) {
        std::fwprintf(stderr, L"OptionScreens: could not read the screen for %ls\n", name);
        return;
    }
    // The screen has no alpha: whatever the fourth byte holds (GDI's fills
    // leave it 0), the picture is opaque.
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    const win::CRegion shape(::CreateRectRgn(0, 0, 0, 0));
    if (::GetWindowRgn(window, shape.Get()) != ERROR) {
        const std::uint32_t grey = GetRValue(kOutside) << 16 | GetGValue(kOutside) << 8 | GetBValue(kOutside);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (!::PtInRegion(shape.Get(), x, y)) pixels[static_cast<std::size_t>(y * width + x)] = 0xFF000000u | grey;
    }
    win::WriteBitmapFile(g_output + name + L".bmp", width, height, pixels);
}

// The dialog this thread shows besides the main window, if any.
HWND OwnedDialog() {
    HWND found = nullptr;
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND w, LPARAM p) -> BOOL {
            if (w != g_main && ::IsWindowVisible(w)) {
                *reinterpret_cast<HWND*>(p) = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// The main window's button at the rectangle of `key` in skin_main.ini, at
// the window's display scale.
HWND MainButton(const wchar_t* key) {
    skin::ButtonEntry entry = skin::ReadButtonEntry(skin::CSkinnedDialog::SkinFile(L"skin_main.ini"), key);
    entry.rect = skin::ScaleRect(entry.rect, skin::CSkinnedDialog::ScaleOfWindow(g_main));
    for (HWND child = ::GetWindow(g_main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, g_main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == entry.rect.left && r.top == entry.rect.top && r.right > r.left) return child;
    }
    return nullptr;
}

// The content page shown now, and a button of it from its description file.
HWND ShownContentPage() {
    for (HWND child = ::GetWindow(g_main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, g_main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == 209 && r.top == 372 && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// The child of `page` at the rectangle of `key` in the description file
// `ini` (at 100 %).
HWND ChildAt(HWND page, const wchar_t* ini, const wchar_t* key) {
    const skin::ButtonEntry entry = skin::ReadButtonEntry(skin::CSkinnedDialog::SkinFile(ini), key);
    for (HWND child = ::GetWindow(page, GW_CHILD); page && child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == entry.rect.left && r.top == entry.rect.top && r.right > r.left) return child;
    }
    return nullptr;
}

void PressOn(HWND page, const wchar_t* ini, const wchar_t* key) {
    if (const HWND button = ChildAt(page, ini, key))
        ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void PressOnPage(const wchar_t* ini, const wchar_t* key) { PressOn(ShownContentPage(), ini, key); }

// The drawn mouse: the page of the main window that holds its hot spots.
HWND LayoutPage() {
    for (HWND child = ::GetWindow(g_main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ChildAt(child, L"skin_mouse.ini", L"15")) return child;
    return nullptr;
}

// Ctrl+B typed as a user would, for a capture to take.
void TypeCtrlB() {
    INPUT in[4]{};
    const WORD keys[4] = {VK_CONTROL, 'B', 'B', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        in[i].type = INPUT_KEYBOARD;
        in[i].ki.wVk = keys[i];
        in[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, in, sizeof(INPUT));
}

// A left click at (x, y) of `window`, as a user makes it.
void ClickAt(HWND window, int x, int y) {
    POINT at{x, y};
    ::ClientToScreen(window, &at);
    ::SetCursorPos(at.x, at.y);
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// Off every window, so no button is photographed pointed at.
void CursorAway() { ::SetCursorPos(0, 0); }

// A CPI stage row of the sensitivity page (0..3).
HWND StageRow(int row) { return ::GetDlgItem(ShownContentPage(), 500 + row); }

void Press(const wchar_t* key) {
    ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(key)));
}

// Escape ends the rename and program selection dialogs without a change.
void Dismiss(HWND dialog) {
    const HWND target = ::GetFocus() ? ::GetFocus() : dialog;
    ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0);
}

// The main window found, with all its pages made (those not shown at start
// come after its first paint): each script waits for it before its steps.
bool Ready() {
    if (!g_main) g_main = ::FindWindowW(nullptr, L"KAVRO TAMBER Gaming Mouse Option");
    std::size_t pages = 0;
    for (HWND child = ::GetWindow(g_main, GW_CHILD); g_main && child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t cls[16] = {};
        ::GetClassNameW(child, cls, 16);
        if (std::wstring_view(cls) == win::kDialogClass) ++pages;
    }
    return pages >= kPageSlots;
}

void CALLBACK MainScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!Ready()) return;
    switch (g_step++) {
    case 0: Photograph(g_main, L"main"); break;
    case 1: Press(L"31"); Press(L"23"); break;  // a colour and an effect chosen
    case 2: Photograph(g_main, L"main-lighting"); break;
    case 3: Press(L"10"); break;  // rename
    case 4: Photograph(OwnedDialog(), L"rename"); Dismiss(OwnedDialog()); break;
    case 5: Press(L"9"); break;  // game program
    case 6: Photograph(OwnedDialog(), L"program-selection"); Dismiss(OwnedDialog()); break;
    case 7:  // the back button chosen, then its key command page
        ::PostMessageW(g_main, msg::kSelectButton, msg::kSelectButtonTag, 3);
        ::PostMessageW(g_main, msg::kShowPage, page_number::kKeyCommand, 0);
        break;
    case 8: PressOnPage(L"KeyCom.ini", L"2"); PressOnPage(L"KeyCom.ini", L"7"); TypeCtrlB(); break;
    case 9: Photograph(g_main, L"main-key-command"); PressOnPage(L"KeyCom.ini", L"7"); break;
    case 10: ::PostMessageW(g_main, msg::kShowPage, page_number::kSensitivity, 0); break;
    case 11: ClickAt(StageRow(3), 389, 15); break;  // the fourth stage switched off
    case 12: ClickAt(StageRow(2), 50, 15); break;   // the third made the active one
    case 13: CursorAway(); break;
    case 14: Photograph(g_main, L"main-sensitivity"); break;
    case 15: ::PostMessageW(g_main, msg::kShowPage, page_number::kSystem, 0); break;
    case 16: Photograph(g_main, L"main-system"); Press(L"21"); break;  // then Settings
    case 17: CursorAway(); break;
    case 18: Photograph(g_main, L"main-settings"); break;
    case 19: PressOn(LayoutPage(), L"skin_mouse.ini", L"4"); break;  // the back button's hot spot
    case 20: CursorAway(); break;
    case 21: Photograph(g_main, L"main-button-chosen"); break;
    case 22: ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(L"5")));
        break;  // Cancel: nothing is saved
    default: break;
    }
}

// The two pages of function lists, each with the chosen button's function
// selected: the forward button on the mouse function page, an unassigned
// side button on the special function page.
void CALLBACK FunctionPagesScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!Ready()) return;
    switch (g_step++) {
    case 0: ::PostMessageW(g_main, msg::kSelectButton, msg::kSelectButtonTag, 4); break;
    case 1: ::SetCursorPos(0, 0); Photograph(g_main, L"main-mouse-functions"); break;
    case 2: ::PostMessageW(g_main, msg::kSelectButton, msg::kSelectButtonTag, 8); break;
    case 3: Photograph(g_main, L"main-special-functions"); break;
    case 4: ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(L"5")));
        break;  // Cancel
    default: break;
    }
}

// The macro manager of the back button with a macro recorded as a user
// records one (Shift+A held, a pause, B), then the event list's menu open
// on a row, with its mouse-button submenu.
HWND MacroPage() { return ::FindWindowExW(g_main, nullptr, nullptr, L"Gaming Mouse Macro Manager"); }

HWND MacroPageList(int id) {
    std::pair<int, HWND> search{id, nullptr};
    ::EnumChildWindows(
        MacroPage(),
        [](HWND child, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<std::pair<int, HWND>*>(p);
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            // The scroll frame round a list carries the list's number too.
            if (::GetDlgCtrlID(child) != s->first || lstrcmpiW(cls, L"ListBox") != 0) return TRUE;
            s->second = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

void Keys(std::initializer_list<std::pair<WORD, bool>> keys) {
    std::vector<INPUT> in;
    for (const auto& [vk, up] : keys) {
        INPUT key{};
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = vk;
        key.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(key);
    }
    ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

void NameNewMacro(const wchar_t* name) {
    HWND edit = nullptr;
    ::EnumChildWindows(
        MacroPage(),
        [](HWND child, LPARAM p) -> BOOL {
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (lstrcmpiW(cls, L"Edit") != 0 || ::GetDlgCtrlID(child) == 4010) return TRUE;
            *reinterpret_cast<HWND*>(p) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&edit));
    if (!edit) return;
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(name));
    ::SendMessageW(edit, WM_KEYUP, VK_RETURN, 0);
}

// The macro of that name picked in the list, as a click picks it; it may be
// there from an earlier run already.
void PickMacro(const wchar_t* name) {
    const HWND list = MacroPageList(4096);
    const auto row = ::SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    if (row == LB_ERR) return;
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessageW(MacroPage(), WM_COMMAND, MAKEWPARAM(4096, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

void CALLBACK MacroManagerScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!Ready()) return;
    switch (g_step++) {
    case 0:
        ::PostMessageW(g_main, msg::kSelectButton, msg::kSelectButtonTag, 3);
        ::PostMessageW(g_main, msg::kShowPage, page_number::kMacroManager, 0);
        break;
    case 1: PressOnPage(L"macro_manager.ini", L"1"); NameNewMacro(L"Rapid fire"); break;
    case 2: PickMacro(L"Rapid fire"); PressOnPage(L"macro_manager.ini", L"5"); break;  // record
    case 3: Keys({{VK_SHIFT, false}, {'A', false}}); break;
    case 4: Keys({{'A', true}, {VK_SHIFT, true}}); break;
    case 5: Keys({{'B', false}, {'B', true}}); break;
    case 6: {  // stop, then the menu on the pause row after the held A
        PressOnPage(L"macro_manager.ini", L"5");
        POINT row{40, 2 * 18 + 9};
        ::ClientToScreen(MacroPageList(4097), &row);
        ::SetCursorPos(row.x, row.y);
        ::PostMessageW(MacroPage(), WM_USER + 700, 0, 4097);
        break;
    }
    case 7:  // down to the mouse buttons, and their submenu open
        Keys({{VK_DOWN, false}, {VK_DOWN, true}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_DOWN, false},
              {VK_DOWN, true}, {VK_DOWN, false}, {VK_DOWN, true}, {VK_RIGHT, false}, {VK_RIGHT, true}});
        break;
    case 8: Photograph(g_main, L"main-macro-manager"); ::EndMenu(); break;
    case 9: CursorAway(); ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(L"5")));
        break;  // Cancel
    default: break;
    }
}

std::wstring g_suffix;

// The main window and one dialog at the display scale the program runs at.
void CALLBACK ScaledScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!Ready()) return;
    switch (g_step++) {
    case 0: CursorAway(); Photograph(g_main, (L"main-" + g_suffix).c_str()); break;
    case 1: Press(L"10"); break;  // rename
    case 2: Photograph(OwnedDialog(), (L"rename-" + g_suffix).c_str()); Dismiss(OwnedDialog()); break;
    case 3: ::PostMessageW(g_main, msg::kShowPage, page_number::kSensitivity, 0); break;
    case 4: Photograph(g_main, (L"main-sensitivity-" + g_suffix).c_str()); break;
    case 5:  // the forward button chosen, its function lists shown
        ::PostMessageW(g_main, msg::kSelectButton, msg::kSelectButtonTag, 4);
        ::PostMessageW(g_main, msg::kShowPage, page_number::kMouseFunction, 0);
        break;
    case 6: CursorAway(); Photograph(g_main, (L"main-mouse-functions-" + g_suffix).c_str()); break;
    case 7: ::PostMessageW(g_main, msg::kShowPage, page_number::kMacroManager, 0); break;
    case 8: Photograph(g_main, (L"main-macro-manager-" + g_suffix).c_str()); break;
    case 9: ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(L"5")));
        break;  // Cancel
    default: break;
    }
}

// The page at the given place of the main window that is shown now.
HWND ShownChildAt(int x, int y) {
    for (HWND child = ::GetWindow(g_main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, g_main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == x && r.top == y && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

// A click in the middle of `window`, as a user makes it.
void ClickMiddle(HWND window) {
    if (!window) return;
    RECT r;
    ::GetClientRect(window, &r);
    ClickAt(window, r.right / 2, r.bottom / 2);
}

// The forward button chosen by a click on its hot spot of the drawn mouse,
// then each of the eight tabs of its column clicked and photographed.
void CALLBACK ButtonTabsScript(HWND, UINT, UINT_PTR, DWORD) {
    if (!Ready()) return;
    const int step = g_step++;
    if (step == 0) {
        ClickMiddle(ChildAt(ShownChildAt(165, 63), L"skin_mouse.ini", L"5"));
    } else if (step <= 16) {
        const int tab = (step - 1) / 2;
        const std::wstring key = std::to_wstring(tab + 1);
        if ((step - 1) % 2 == 0) {
            ClickMiddle(ChildAt(ShownChildAt(21, 379), L"skin_set_button_tab.ini", key.c_str()));
        } else {
            CursorAway();
            Photograph(g_main, (L"main-button-tab-" + key).c_str());
        }
    } else if (step == 17) {
        ::PostMessageW(g_main, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(MainButton(L"5")));
    }
}

void CALLBACK RestoreScript(HWND, UINT, UINT_PTR, DWORD) {
    if (g_step++ == 0) {
        Photograph(OwnedDialog(), L"restore");
        ::PostQuitMessage(0);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    if (argc != 3 && argc != 4) {
        std::fwprintf(stderr, L"usage: OptionScreens PROGRAM-FOLDER OUTPUT-FOLDER [SUFFIX]\n");
        return 2;
    }
    auto folder = [](std::wstring f) { return f.empty() || f.back() == L'\\' ? f : f + L'\\'; };
    skin::CSkinnedDialog::SetProgramFolder(folder(argv[1]));
    g_output = folder(argv[2]);
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (argc == 4) {
        g_suffix = argv[3];
        const UINT_PTR scaledTimer = ::SetTimer(nullptr, 0, kStepMs, &ScaledScript);
        {
            COptionDlg main;
            main.Run();
        }
        ::KillTimer(nullptr, scaledTimer);
        ::CoUninitialize();
        ::LocalFree(argv);
        return 0;
    }

    const UINT_PTR timer = ::SetTimer(nullptr, 0, kStepMs, &MainScript);
    {
        COptionDlg main;
        main.Run();
    }
    ::KillTimer(nullptr, timer);
    MSG quit;
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}

    g_step = 0;
    g_main = nullptr;
    const UINT_PTR functionTimer = ::SetTimer(nullptr, 0, kStepMs, &FunctionPagesScript);
    {
        COptionDlg main;
        main.Run();
    }
    ::KillTimer(nullptr, functionTimer);
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}

    g_step = 0;
    g_main = nullptr;
    const UINT_PTR macroTimer = ::SetTimer(nullptr, 0, kStepMs, &MacroManagerScript);
    {
        COptionDlg main;
        main.Run();
    }
    ::KillTimer(nullptr, macroTimer);
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}

    g_step = 0;
    g_main = nullptr;
    const UINT_PTR tabsTimer = ::SetTimer(nullptr, 0, kStepMs, &ButtonTabsScript);
    {
        COptionDlg main;
        main.Run();
    }
    ::KillTimer(nullptr, tabsTimer);
    while (::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}

    // The confirmation belongs to the settings page; it is shown here on its own.
    g_step = 0;
    const UINT_PTR restoreTimer = ::SetTimer(nullptr, 0, kStepMs, &RestoreScript);
    {
        win::CLanguage language;
        language.Load(skin::CSkinnedDialog::ProgramFolder());
        CDlgRestore restore(language);
        restore.Run(nullptr);
    }
    ::KillTimer(nullptr, restoreTimer);
    ::CoUninitialize();
    ::LocalFree(argv);
    return 0;
}
