// Option alone (no Monitor), from a scratch copy of the program folder:
//   start to painted: process creation until the screen shows the main
//     window's background picture where the window stands
//   region from the main mask: building the window's shape
//   working set once the window is up
#include <windows.h>
#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/settings_block.h"
#include "option/skin/skin_file_win.h"
#include "option/skin/picture_win.h"
#include "option/skin/region_win.h"
#include "tests/win/monitor_harness.h"
#include "winlib/bitmap.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr int kStartRuns = 11;
constexpr int kRegionRuns = 21;

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double WorkingSetMb(HANDLE process, bool peak) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(process, &memory, sizeof memory);
    return static_cast<double>(peak ? memory.PeakWorkingSetSize : memory.WorkingSetSize) / (1024.0 * 1024.0);
}

class OptionFolder : public MonitorFolder {
public:
    OptionFolder() { AddOption(); }
};

// Points of the background picture, in window coordinates, with the colour
// the screen must show there once the window is painted.
struct Sample {
    POINT at;
    COLORREF colour;
};

std::vector<Sample> BackgroundSamples(const std::wstring& picture) {
    win::CBitmap background;
    const SIZE size = skin::LoadPicture(picture, background);
    const skin::PicturePixels pixels = skin::ReadPixels(background.Get());
    std::vector<Sample> samples;
    for (int j = 1; j < 8; ++j)  // row by row, as Painted copies them
        for (int i = 1; i < 8; ++i) {
            const int x = size.cx * i / 8, y = size.cy * j / 8;
            const std::uint8_t* p = &pixels.bits[static_cast<std::size_t>((y * size.cx + x) * 4)];
            samples.push_back({{x, y}, RGB(p[2], p[1], p[0])});
        }
    return samples;
}

bool Near(COLORREF a, COLORREF b) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) + d(GetBValue(a), GetBValue(b)) < 24;
}

// Most sample points show the picture: the content pages cover a few. Only
// the rows of the points are copied off the screen, one copy per row: a copy
// of the whole window would cost four times as much at 200 % as at 100 % and
// take the processor from what it measures, and a GetPixel per point would
// ask the display forty-nine times.
bool Painted(HWND window, const std::vector<Sample>& samples) {
    RECT r;
    if (!::GetWindowRect(window, &r) || !::IsWindowVisible(window)) return false;
    const int width = r.right - r.left, height = r.bottom - r.top;
    std::size_t matching = 0;
    for (std::size_t first = 0; first < samples.size();) {
        const int y = samples[first].at.y;
        std::size_t end = first;
        while (end < samples.size() && samples[end].at.y == y) ++end;
        const std::vector<std::uint32_t> row =
            y < height ? win::CaptureScreen({r.left, r.top + y, r.right, r.top + y + 1}) : std::vector<std::uint32_t>{};
        for (; first < end; ++first) {
            const Sample& s = samples[first];
            if (row.empty() || s.at.x >= width) continue;
            const std::uint32_t p = row[static_cast<std::size_t>(s.at.x)];
            if (Near(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), s.colour)) ++matching;
        }
    }
    return matching * 10 >= samples.size() * 6;
}

// One start of Option: the time to its window shown and to it painted
// (as `samples` says), and its working set half a second after.
struct Start {
    bool ok = false;
    double shown = 0, painted = 0, workingSet = 0, peak = 0;
};

Start StartOnce(const OptionFolder& folder, const std::vector<Sample>& samples) {
    Start start;
    ChildProcess option;
    const auto t0 = Clock::now();
    if (!option.Start(folder.Path() + L"Option.exe")) return start;
    HWND window = nullptr;
    WaitUntil(20000, [&] {
        window = ::FindWindowW(nullptr, kOptionWindowTitle);
        return window && ::IsWindowVisible(window);
    });
    start.shown = Ms(t0);
    start.ok = window && WaitUntil(20000, [&] { return Painted(window, samples); });
    start.painted = Ms(t0);
    ::Sleep(500);
    start.workingSet = WorkingSetMb(option.Handle(), false);
    start.peak = WorkingSetMb(option.Handle(), true);
    if (window) ::PostMessageW(window, WM_CLOSE, 0, 0);
    option.WaitForExit(10000);
    return start;
}

// Option's start at 100 % and on a desktop at 200 %, where the window draws
// the pictures of four times the pixels. The two take turns, so that a
// machine busy for a while slows both alike; the ratio is that of the
// medians, and the median of the ratios of the starts taken side by side.
void StartToPainted(const OptionFolder& folder) {
    folder.AddScaledSkins();
    const std::vector<Sample> at100 = BackgroundSamples(folder.Path() + L"Skins\\main_normal.JPG");
    const std::vector<Sample> at200 = BackgroundSamples(folder.Path() + L"Skins\\200\\main_normal.JPG");
    std::vector<double> shown, painted, painted200, ratios;
    Start last, last200;
    for (int run = 0; run < kStartRuns + 1; ++run) {  // the first run warms Wine up
        const Start plain = StartOnce(folder, at100);
        Start scaled;
        {
            const DisplayDpi dpi(192);
            scaled = StartOnce(folder, at200);
        }
        if (run == 0 || !plain.ok || !scaled.ok) continue;
        shown.push_back(plain.shown);
        painted.push_back(plain.painted);
        painted200.push_back(scaled.painted);
        ratios.push_back(scaled.painted / plain.painted);
        last = plain;
        last200 = scaled;
    }
    if (painted.empty()) {
        std::printf("Option start: the window was never seen painted\n");
        return;
    }
    std::printf("Option start to window shown: %.0f ms; to painted: %.0f ms (median of %zu; aim: under 400 ms)\n",
                Median(shown), Median(painted), painted.size());
    std::printf("Option working set after start: %.1f MB (peak %.1f MB)\n", last.workingSet, last.peak);
    std::printf("Option working set after start at 200 %%: %.1f MB (peak %.1f MB)\n", last200.workingSet,
                last200.peak);
    std::printf("Option start to painted at 200 %%: %.0f ms, %.2f x the 100 %% figure of %.0f ms; median of the "
                "ratios of starts side by side %.2f x (aim: at most 1.3 x)\n",
                Median(painted200), Median(painted200) / Median(painted), Median(painted), Median(ratios));
}

// What any program with a window costs under Wine: the floor of both
// figures above.
void EmptyProgram() {
    std::vector<double> shown;
    double peak = 0;
    for (int run = 0; run < kStartRuns + 1; ++run) {
        ChildProcess empty;
        const auto t0 = Clock::now();
        if (!empty.Start(BuiltFile(L"windows\\bench\\empty_program.exe"), L"show")) return;
        HWND window = nullptr;
        WaitUntil(20000, [&] {
            window = ::FindWindowW(nullptr, L"empty program");
            return window && ::IsWindowVisible(window);
        });
        if (run > 0 && window) shown.push_back(Ms(t0));
        ::Sleep(500);
        peak = WorkingSetMb(empty.Handle(), true);
    }  // ended by ChildProcess
    if (shown.empty()) return;
    std::printf("  an empty windowed program under Wine, for comparison: shown after %.0f ms, %.1f MB\n",
                Median(shown), peak);
}

void RegionFromMainMask(const OptionFolder& folder) {
    win::CBitmap mask;
    skin::LoadPicture(folder.Path() + L"Skins\\main_mask.bmp", mask);
    if (!mask) {
        std::printf("no main mask\n");
        return;
    }
    std::vector<double> ms;
    for (int i = 0; i < kRegionRuns; ++i) {
        const auto t0 = Clock::now();
        const win::CRegion region = skin::RegionFromMask(mask.Get());
        ms.push_back(Ms(t0));
    }
    std::printf("region from the main mask: %.2f ms (median of %d; aim: under 5 ms)\n", Median(ms), kRegionRuns);
}

// The skinned button of `parent` at the rectangle of `key` in Skins\<ini>.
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

HWND ChildWithButton(HWND main, const std::wstring& ini, const wchar_t* key) {
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (ButtonOf(child, ini, key)) return child;
    return nullptr;
}

// A hot spot of a key-command button after one whose page does not exist
// yet, and a tab of the key command page after the start page's: each
// click until the page it shows is on the screen.
void ClickToPagePainted(const OptionFolder& folder) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    block->Profiles[0].MacroKeyInfo[3].FunctionCode = fn::kKeyCommand;
    CProfileStore(folder.Path()).SaveAll(*block);

    ChildProcess option;
    if (!option.Start(folder.Path() + L"Option.exe")) return;
    HWND main = nullptr;
    main = WaitForOption(20000);
    WaitUntil(20000, [&] { return main && ::IsWindowVisible(main); });
    const std::wstring skins = folder.Path() + L"Skins\\";
    const HWND layout = ChildWithButton(main, skins + L"skin_mouse.ini", L"15");
    const HWND keyPage = ChildWithButton(main, skins + L"KeyCom.ini", L"7");
    const HWND tabs = ChildWithButton(main, skins + L"skin_set_button_tab.ini", L"8");
    if (!layout || !keyPage || !tabs) {
        std::printf("click to page: the pages were not found\n");
        return;
    }
    const std::vector<Sample> keySamples = BackgroundSamples(skins + L"key_shortcut_normal.JPG");
    const auto click = [](HWND parent, HWND button) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(parent, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button),
                              SMTO_NORMAL, 10000, &ignored);
    };
    std::vector<double> spotMs, tabMs;
    for (int run = 0; run < kStartRuns + 1; ++run) {
        click(layout, ButtonOf(layout, skins + L"skin_mouse.ini", L"7"));  // slot 6: nothing assigned
        ::Sleep(150);
        auto t0 = Clock::now();
        click(layout, ButtonOf(layout, skins + L"skin_mouse.ini", L"4"));  // slot 3: a key command
        const bool spotOk = WaitUntil(5000, [&] { return Painted(keyPage, keySamples); });
        const double spot = Ms(t0);
        click(tabs, ButtonOf(tabs, skins + L"skin_set_button_tab.ini", L"1"));  // the start page
        ::Sleep(150);
        t0 = Clock::now();
        click(tabs, ButtonOf(tabs, skins + L"skin_set_button_tab.ini", L"6"));  // the key command page
        const bool tabOk = WaitUntil(5000, [&] { return Painted(keyPage, keySamples); });
        const double tab = Ms(t0);
        if (run > 0 && spotOk) spotMs.push_back(spot);
        if (run > 0 && tabOk) tabMs.push_back(tab);
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    option.WaitForExit(10000);
    if (spotMs.empty() || tabMs.empty()) {
        std::printf("click to page: the key command page was never seen painted\n");
        return;
    }
    std::printf("hot spot to its page painted: %.1f ms; tab to its page painted: %.1f ms (medians of %zu and %zu; "
                "aim: each under 16 ms)\n",
                Median(spotMs), Median(tabMs), spotMs.size(), tabMs.size());
}

// A hot spot of a button whose function lies on the mouse function page,
// then one of a button whose function lies on the special function page:
// each click until its page is on the screen with its lists filled, seen
// as the chosen entry's highlight in its row.
void SlotToFunctionPagePainted(const OptionFolder& folder) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    block->Profiles[0].MacroKeyInfo[8].FunctionCode = 25;  // the media player: list 4, row 4
    CProfileStore(folder.Path()).SaveAll(*block);

    ChildProcess option;
    if (!option.Start(folder.Path() + L"Option.exe")) return;
    HWND main = nullptr;
    main = WaitForOption(20000);
    WaitUntil(20000, [&] { return main && ::IsWindowVisible(main); });
    const std::wstring skins = folder.Path() + L"Skins\\";
    const HWND layout = ChildWithButton(main, skins + L"skin_mouse.ini", L"15");
    if (!layout) {
        std::printf("slot to function page: the layout page was not found\n");
        return;
    }
    const auto click = [&](int slot) {
        DWORD_PTR ignored = 0;
        const HWND spot = ButtonOf(layout, skins + L"skin_mouse.ini", std::to_wstring(slot + 1).c_str());
        ::SendMessageTimeoutW(layout, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(spot),
                              SMTO_NORMAL, 10000, &ignored);
    };
    // The page shown at the content area, with the chosen row of a list
    // (page coordinates of its middle) in the lists' highlight colour.
    const auto shows = [&](const std::vector<Sample>& background, POINT row) {
        for (HWND page = ::GetWindow(main, GW_CHILD); page; page = ::GetWindow(page, GW_HWNDNEXT)) {
            RECT r;
            ::GetWindowRect(page, &r);
            ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
            if (r.left != 209 || r.top != 372 || !::IsWindowVisible(page) || !Painted(page, background)) continue;
            POINT at = row;
            ::ClientToScreen(page, &at);
            const std::vector<std::uint32_t> pixel = win::CaptureScreen({at.x, at.y, at.x + 1, at.y + 1});
            return pixel.size() == 1 && Near(RGB((pixel[0] >> 16) & 0xFF, (pixel[0] >> 8) & 0xFF, pixel[0] & 0xFF),
                                             RGB(0x9B, 0x1F, 0x1F));
        }
        return false;
    };
    const std::vector<Sample> mouseSamples = BackgroundSamples(skins + L"mouse_functions_normal.JPG");
    const std::vector<Sample> specialSamples = BackgroundSamples(skins + L"FUNCTIONS_normal.JPG");
    constexpr POINT kScrollUpRow{120, 169 + 9};         // slot 13's default, list 2, row 1
    constexpr POINT kMediaPlayerRow{300, 169 + 3 * 18 + 9};  // list 4, row 4
    std::vector<double> mouseMs, specialMs;
    for (int run = 0; run < kStartRuns + 1; ++run) {
        auto t0 = Clock::now();
        click(13);
        const bool mouseOk = WaitUntil(5000, [&] { return shows(mouseSamples, kScrollUpRow); });
        const double mouse = Ms(t0);
        ::Sleep(150);
        t0 = Clock::now();
        click(8);
        const bool specialOk = WaitUntil(5000, [&] { return shows(specialSamples, kMediaPlayerRow); });
        const double special = Ms(t0);
        ::Sleep(150);
        if (run > 0 && mouseOk) mouseMs.push_back(mouse);
        if (run > 0 && specialOk) specialMs.push_back(special);
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    option.WaitForExit(10000);
    if (mouseMs.empty() || specialMs.empty()) {
        std::printf("slot to function page: a function page was never seen painted with its lists\n");
        return;
    }
    std::printf("slot to the mouse function page painted with its lists: %.1f ms; to the special function page: "
                "%.1f ms (medians of %zu and %zu; aim: each under 16 ms)\n",
                Median(mouseMs), Median(specialMs), mouseMs.size(), specialMs.size());
}

}  // namespace

int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const OptionFolder folder;
    RegionFromMainMask(folder);
    StartToPainted(folder);
    EmptyProgram();
    ClickToPagePainted(folder);
    SlotToFunctionPagePainted(folder);
    ::CoUninitialize();
    return 0;
}
