// The sensitivity, system and settings pages, from a scratch copy of the
// program folder:
//   one drag step on the sensitivity page: the X thumb moved by one
//     position with the axes tied, until the page has handled the report,
//     moved the Y thumb and every window involved has repainted
//   page switch: Option.exe running, each page shown from the start page
//     until the screen shows its picture
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "option/pages/sens_page_win.h"
#include "option/resources/option_resources.h"
#include "option/shell/option_rules.h"
#include "option/skin/picture_win.h"
#include "option/skin/skin_file_win.h"
#include "tests/win/monitor_harness.h"
#include "winlib/bitmap.h"

using namespace tamber;
using namespace tamber::test;

namespace {

// Forty-one moves: the direction flips at steps 10, 20, 30 and 40, so the thumb goes right ten
// steps, left ten, right ten, left ten, then one more right. An odd count makes the median one
// measured value, the 21st of the sorted times.
constexpr int kDragSteps = 41;
// The switch loop makes one run more than this and drops the first.
constexpr int kSwitchRuns = 11;
// Where a shown page's top-left corner sits in the main window's client coordinates; ShownPage
// looks for a visible child there.
constexpr POINT kContentPage{209, 372};

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// Sorts a copy and returns the upper middle value for an even count; the vector must not be empty.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The scratch folder both benchmarks share, with AddOption called once when it is made, before any
// Path() is used.
class OptionFolder : public MonitorFolder {
public:
    OptionFolder() { AddOption(); }
};

// Dispatches every queued message without waiting, including those posted while dispatching, and
// returns once the queue is empty.
void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The page in this process, on a plain window standing in for the main
// window, so one step is timed from the thumb's mouse message to the last
// repaint it causes.
void DragStep(const OptionFolder& folder) {
    // Set before the page is created, so its skin files come from the scratch folder.
    skin::CSkinnedDialog::SetProgramFolder(folder.Path());
    // Declared before the page, which holds a reference to it, so it is destroyed after the page.
    auto context = std::make_unique<OptionContext>();
    ClearBlock(context->working);
    DefaultFillAll(context->working);
    context->working.CurrentProfile = 0;
    // Ties the axes; the check after the drag depends on this.
    context->CurrentProfile().XYSynchronous = 1;
    context->language.Load(folder.Path());
    // A visible 700 by 400 popup that the context takes as its main window.
    const HWND host = ::CreateWindowExW(0, L"STATIC", L"host", WS_POPUP | WS_VISIBLE, 0, 0, 700, 400, nullptr,
                                        nullptr, nullptr, nullptr);
    context->mainWindow = host;
    CSensExDlg page(*context);
    page.SetPlace(PlaceOf(PageSlot::Sensitivity));
    if (!page.Create(IDD_SENSITIVITY_PAGE, host)) {
        std::printf("drag step: the sensitivity page was not made\n");
        return;
    }
    ::SetWindowPos(page.Handle(), nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ::ShowWindow(page.Handle(), SW_SHOW);
    // Refresh, update and pump so the first paint is over before any step is timed.
    page.Refresh();
    ::UpdateWindow(host);
    Pump();

    const HWND thumb = page.SliderX().Thumb().Handle();
    const HWND track = page.SliderX().Handle();
    if (!thumb) {
        std::printf("drag step: no X thumb\n");
        return;
    }
    RECT t, r;
    ::GetWindowRect(thumb, &t);
    ::GetClientRect(track, &r);
    // Travel is the track's client width less the thumb's width, split into ten steps for eleven
    // positions, and never under 1 pixel; a 220-pixel track with a 20-pixel thumb gives 200 / 10 =
    // 20.
    const int step = std::max<int>(1, (r.right - (t.right - t.left)) / 10);  // one of 11 positions
    // The thumb's centre, relative to its own top-left corner.
    const POINT grab{(t.right - t.left) / 2, (t.bottom - t.top) / 2};
    // The same point in screen coordinates.
    POINT cursor{t.left + grab.x, t.top + grab.y};
    ::SetCursorPos(cursor.x, cursor.y);
    ::SendMessageW(thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(grab.x, grab.y));
    std::vector<double> ms;
    int direction = 1;
    for (int i = 0; i < kDragSteps; ++i) {
        // Flips after every ten moves, never on the first.
        if (i % 10 == 0 && i > 0) direction = -direction;
        // The real cursor moves too; each move message puts the mouse one step from the grab
        // point, which matches the cursor only if the thumb followed the last step.
        cursor.x += direction * step;
        ::SetCursorPos(cursor.x, cursor.y);
        const auto t0 = Clock::now();
        ::SendMessageW(thumb, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(grab.x + direction * step, grab.y));
        Pump();  // the report to the track, to the page, the Y thumb moved
        ::RedrawWindow(page.Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        // The time covers the move message, every message it queued, and a forced synchronous
        // repaint of the page and all its children.
        ms.push_back(Ms(t0));
    }
    ::SendMessageW(thumb, WM_LBUTTONUP, 0, MAKELPARAM(grab.x, grab.y));
    Pump();
    // Equal sensitivities after the release show that Y followed X.
    const bool tied = context->CurrentProfile().Sensitivity_X == context->CurrentProfile().Sensitivity_Y;
    std::printf("sensitivity page, one drag step of the X thumb with Y following: %.2f ms (median of %d; aim: under "
                "16 ms)%s\n",
                Median(ms), kDragSteps, tied ? "" : " -- Y did not follow");
    ::DestroyWindow(page.Handle());
    ::DestroyWindow(host);
}

// --- page switch, in Option.exe ---------------------------------------------------

struct Sample {
    // In the picture's pixels, taken as the window's own coordinates when checked.
    POINT at;
    COLORREF colour;
};

// A 7 by 7 grid at eighths of the picture, edges left out: 49 points; a 400 by 300 picture gives x
// = 50, 100, … 350.
std::vector<Sample> Samples(const std::wstring& picture) {
    win::CBitmap background;
    const SIZE size = skin::LoadPicture(picture, background);
    const skin::PicturePixels pixels = skin::ReadPixels(background.Get());
    std::vector<Sample> samples;
    for (int i = 1; i < 8; ++i)
        for (int j = 1; j < 8; ++j) {
            const int x = size.cx * i / 8, y = size.cy * j / 8;
            // Takes rows of size.cx four-byte pixels stored blue, green, red, so p[2] is red.
            const std::uint8_t* p = &pixels.bits[static_cast<std::size_t>((y * size.cx + x) * 4)];
            samples.push_back({{x, y}, RGB(p[2], p[1], p[0])});
        }
    return samples;
}

// Near when the three channel differences add up to under 24: (100,100,100) and (110,105,100)
// differ by 15.
bool Near(COLORREF a, COLORREF b) {
    auto d = [](int x, int y) { return std::abs(x - y); };
    return d(GetRValue(a), GetRValue(b)) + d(GetGValue(a), GetGValue(b)) + d(GetBValue(a), GetBValue(b)) < 24;
}

// Most sample points show the picture (controls cover a few).
bool Painted(HWND window, const std::vector<Sample>& samples) {
    RECT r;
    if (!::GetWindowRect(window, &r) || !::IsWindowVisible(window)) return false;
    const int width = r.right - r.left;
    // Captured pixels are read as 0x00RRGGBB in rows of the window's width.
    const std::vector<std::uint32_t> pixels = win::CaptureScreen(r);
    if (pixels.empty()) return false;
    std::size_t matching = 0;
    for (const Sample& s : samples) {
        const std::uint32_t p = pixels[static_cast<std::size_t>(s.at.y * width + s.at.x)];
        if (Near(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF), s.colour)) ++matching;
    }
    // At least 60 percent must match: 30 of 49, since 29 × 10 = 290 < 294.
    return matching * 10 >= samples.size() * 6;
}

// Polled every millisecond: the harness's ten-millisecond wait would be
// most of what is measured.
bool PaintedWithin(HWND page, const std::vector<Sample>& samples, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        if (Painted(page, samples)) return true;
        ::Sleep(1);
    }
    return false;
}

// Maps each direct child's screen rectangle into the main window's client area and returns the
// first visible one at kContentPage, or null.
HWND ShownPage(HWND main) {
    for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, main, reinterpret_cast<POINT*>(&r), 2);
        if (r.left == kContentPage.x && r.top == kContentPage.y && ::IsWindowVisible(child)) return child;
    }
    return nullptr;
}

void PageSwitch(const OptionFolder& folder) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    // Saves default settings to the store before Option.exe starts, so every run begins from the
    // same settings.
    CProfileStore(folder.Path()).SaveAll(*block);
    ChildProcess option;
    if (!option.Start(folder.Path() + L"Option.exe")) return;
    HWND main = nullptr;
    main = WaitForOption(20000);
    WaitUntil(20000, [&] { return main && ::IsWindowVisible(main); });
    const std::wstring skins = folder.Path() + L"Skins\\";
    const struct {
        const char* name;
        int page;
        const wchar_t* picture;
    } pages[] = {
        {"sensitivity", page_number::kSensitivity, L"speed_normal.JPG"},
        {"system", page_number::kSystem, L"system_normal.JPG"},
        {"settings", page_number::kSettings, L"Settings_normal.JPG"},
    };
    // SendMessageTimeout returns once the main window has handled the request, or after 10 s.
    const auto show = [&](int page) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(main, msg::kShowPage, page, 0, SMTO_NORMAL, 10000, &ignored);
    };
    for (const auto& p : pages) {
        const std::vector<Sample> samples = Samples(skins + p.picture);
        std::vector<double> ms;
        // Each run first returns to the start page and waits 150 ms, so the timed switch always
        // starts from the same page.
        for (int run = 0; run < kSwitchRuns + 1; ++run) {
            show(page_number::kStart);
            ::Sleep(150);
            const auto t0 = Clock::now();
            show(p.page);
            const HWND page = ShownPage(main);
            // The time runs from the request until the screen matches, up to 5 s; runs never seen
            // painted are left out and the printed count says how many counted.
            const bool ok = page && PaintedWithin(page, samples, 5000);
            if (run > 0 && ok) ms.push_back(Ms(t0));
        }
        if (ms.empty())
            std::printf("page switch to the %s page: never seen painted\n", p.name);
        else
            std::printf("page switch to the %s page, until painted: %.1f ms (median of %zu; aim: under 16 ms)\n",
                        p.name, Median(ms), ms.size());
    }
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    // Waits up to 10 s for Option.exe to exit after the close.
    option.WaitForExit(10000);
}

}  // namespace

// One COM apartment for this thread serves both benchmarks, which run in order on the same folder.
int main() {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const OptionFolder folder;
    DragStep(folder);
    PageSwitch(folder);
    ::CoUninitialize();
    return 0;
}
