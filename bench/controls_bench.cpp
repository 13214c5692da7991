// Figures of the skinned controls:
//   list fill: 1,000 rows into an owner-drawn list wrapped with skinned bars
//   scroll step: one step from the skinned bar's arrow, repainted on screen
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "option/controls/list_box_ex_win.h"
#include "option/controls/skin_scroll_wnd_win.h"
#include "winlib/bitmap.h"
#include "winlib/window.h"

using namespace tamber;
using namespace tamber::controls;

namespace {

constexpr int kRows = 1000;
// Odd run counts, so Median's middle element is one real run, not a blend of two.
constexpr int kFillRuns = 7;
constexpr int kSteps = 60;

// Takes the vector by value, so sorting leaves the caller's figures alone; with an even count it
// returns the upper middle value, and it needs at least one value.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class Page final : public win::CWindow {
public:
    bool Make() {
        CreateArgs args;
        args.className = L"TamberControlsBenchPage";
        args.style = WS_POPUP | WS_VISIBLE;
        args.x = 40;
        args.y = 40;
        args.width = 320;
        args.height = 400;
        return Create(args);
    }
};

// Dispatches every queued message without waiting, so creation and paint work is handled before a
// timing starts.
void Pump() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// The scroll bar's 9 x 3 tiles of 13 x 16, in two greys.
win::CBitmap Skin() {
    void* bits = nullptr;
    win::CBitmap skin = win::CreateTopDownBitmap(117, 48, &bits);
    auto* px = static_cast<std::uint32_t*>(bits);
    // i / 13 numbers 13-pixel runs through the flattened bitmap; with nine runs to a 117-pixel
    // row, row 1 begins at run 9, so each row starts in the other grey from the row above.
    for (int i = 0; i < 117 * 48; ++i) px[i] = (i / 13) % 2 ? 0x2C2C2C : 0x4A4A4A;
    return skin;
}

}  // namespace

int main() {
    Page page;
    if (!page.Make()) return 1;
    const win::CBitmap skin = Skin();
    CListBoxEx list;
    list.Create(page.Handle(), {10, 10, 300, 10 + 18 * 20}, 1);
    CSkinScrollWnd* frame = CSkinScrollWnd::Wrap(list.Handle(), skin.Get());
    if (!frame) return 1;
    Pump();

    std::vector<std::wstring> texts;
    for (int i = 0; i < kRows; ++i) texts.push_back(L"Macro " + std::to_wstring(i + 1));
    std::vector<double> fill;
    for (int run = 0; run < kFillRuns; ++run) {
        ::SendMessageW(list.Handle(), LB_RESETCONTENT, 0, 0);
        Pump();
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(list.Handle(), WM_SETREDRAW, FALSE, 0);
        for (int i = 0; i < kRows; ++i) list.AddRow(texts[static_cast<std::size_t>(i)], i % 3 ? 2 : 0);
        ::SendMessageW(list.Handle(), WM_SETREDRAW, TRUE, 0);
        ::RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        fill.push_back(MsSince(start));
    }
    std::printf("list fill: %.2f ms for %d rows, shown (median of %d)\n", Median(fill), kRows, kFillRuns);

    CSkinScrollBar& bar = frame->VerticalBar();
    Pump();
    // The length places each click two pixels before the bar's far end, at x 5, on its arrow.
    const int length = bar.Layout().length;
    std::vector<double> steps;
    for (int i = 0; i < kSteps; ++i) {
        const auto start = std::chrono::steady_clock::now();
        ::SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, length - 2));
        ::SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, length - 2));
        ::RedrawWindow(frame->Handle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
        ::GdiFlush();
        steps.push_back(MsSince(start));
        // Pumped outside the timing, so work queued by one step is not counted in the next.
        Pump();
    }
    const LRESULT top = ::SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0);
    std::printf("scroll step: %.2f ms, repainted (median of %d; aim: under 16 ms; top row now %ld)\n", Median(steps),
                kSteps, static_cast<long>(top));
    // Each of the 60 steps is meant to move the top row by one, so the exit code is 0 only when
    // the list ends at top index 60.
    return top == kSteps ? 0 : 1;
}
