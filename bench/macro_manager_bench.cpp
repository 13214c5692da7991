// Figures of the macro manager:
//   recording: the pause a recorder stores against the gap between two key
//     events injected with SendInput 20, 100, 500 and 2000 ms apart, each
//     measured by the performance counter (mean and worst error)
//   refresh of all views in a running Option whose library holds 1,000
//     macros (and none, for comparison), with the macro manager shown for a
//     button carrying the last one (median of several, the round trip of
//     the request included)
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../tests/win/monitor_harness.h"
#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/text_field.h"
#include "option/assign/key_layout_win.h"
#include "option/assign/keystroke_hook_win.h"
#include "option/macros/macro_recorder.h"
#include "option/macros/sequence_store_win.h"
#include "option/shell/option_rules.h"

using namespace tamber;
using namespace tamber::test;

namespace {

// Runs whose recorder does not end with exactly two events are skipped, so the printed run count
// can be lower than this.
constexpr int kGapRuns = 8;
constexpr int kRefreshRuns = 15;
// Only printed as the target beside the measured median; nothing compares against it.
constexpr double kRefreshAimMs = 20.0;

// Sorts a copy and takes the upper middle element: of the 15 refresh runs that is index 7, and of
// 4 values it would be index 2.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A window of the bench's own that receives the keystroke hook's messages
// and feeds them to a recorder, as the macro manager does.
struct Receiver {
    CWindowsKeyLayout layout;
    CMacroRecorder recorder{layout};
    HWND window = nullptr;

    // Only the hook's keystroke message is handled; the recorder is found through GWLP_USERDATA,
    // which RecordingFigures sets right after creating the window. The key comes from wParam, and
    // the flags and event time both come out of lParam.
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == kKeystrokeMessage) {
            auto* self = reinterpret_cast<Receiver*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
            self->recorder.OnKey(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam & kKeystrokeFlags),
                                 KeystrokeTime(lParam));
            return 0;
        }
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

// Hook messages reach the recorder only while this thread dispatches, so the recorder sees keys
// only inside Pump; the 1 ms sleep keeps the loop from spinning, at the cost of overshooting `ms`
// by up to one sleep.
void Pump(double ms) {
    const auto start = std::chrono::steady_clock::now();
    while (MsSince(start) < ms) {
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

// A message-only window (HWND_MESSAGE) is enough: it is never shown and exists just to receive the
// hook's posted keystrokes.
void RecordingFigures() {
    WNDCLASSW cls{};
    cls.lpfnWndProc = Receiver::Proc;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = L"TamberMacroBenchReceiver";
    ::RegisterClassW(&cls);
    Receiver receiver;
    receiver.window = ::CreateWindowW(cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, nullptr);
    ::SetWindowLongPtrW(receiver.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&receiver));
    if (!CKeystrokeHook::Install(receiver.window)) {
        std::printf("recording: the keystroke hook could not be installed\n");
        return;
    }
    for (int gap : {20, 100, 500, 2000}) {
        double sum = 0, worst = 0;
        int measured = 0;
        for (int run = 0; run < kGapRuns; ++run) {
            // Each run loads an empty record, so the recorder starts blank, appends at the end and
            // stores the pauses between events.
            MacroRecord empty{};
            receiver.recorder.Load(empty);
            receiver.recorder.SetInsertionPosition(kAppend);
            receiver.recorder.SetRecordDelays(true);
            receiver.recorder.Start();
            Key('A', false);
            // The gap is measured from after the key-down has been injected to after the key-up,
            // so it includes Pump's overshoot.
            const auto first = std::chrono::steady_clock::now();
            Pump(gap);
            Key('A', true);
            const double actual = MsSince(first);
            // The extra 50 ms lets the hook deliver the key-up before Stop ends recording.
            Pump(50);
            receiver.recorder.Stop();
            if (receiver.recorder.Count() != 2) continue;
            // The pause stored on the first event is compared with the measured gap: with a 100 ms
            // gap measured as 101.3 ms and a stored Delay of 100, the error is -1.3 and 1.3 is
            // added.
            const double error = receiver.recorder.Events()[0].Delay - actual;
            sum += std::fabs(error);
            worst = std::max(worst, std::fabs(error));
            ++measured;
        }
        // With no measured run the mean prints as 0.
        std::printf("recorded pause against a %4d ms gap: mean error %5.1f ms, worst %5.1f ms (%d runs; aim: within "
                    "15 ms, three of the mouse's 5 ms steps)\n",
                    gap, measured ? sum / measured : 0.0, worst, measured);
    }
    CKeystrokeHook::Remove();
    ::DestroyWindow(receiver.window);
}

// The record is zeroed first so bytes not set below are zero, and every event slot is filled. Key
// codes cycle 4 to 33, the second byte alternates 2 and 1, and every third event carries 10 ms per
// index (i = 3 gives {7, 2, 30}). RepeatCount runs 1 to 255: n = 254 gives 255, n = 255 gives 1.
MacroRecord BenchMacro(int n) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, u"Macro " + DecimalText(n));
    record.RepeatCount = 1 + n % 255;
    record.EventCount = kMaxMacroEvents;
    for (int i = 0; i < kMaxMacroEvents; ++i)
        record.Events[i] = {static_cast<std::uint8_t>(4 + i % 30), static_cast<std::uint8_t>(1 + i % 2),
                            static_cast<std::uint16_t>(i % 3 ? 0 : 10 * i)};
    return record;
}

// Option's library of 1,000 macros in the user's sequence.dat, the one
// before put back afterwards.
class BenchLibrary {
public:
    // Any stale backup is deleted first, because MoveFileW fails when the target exists. After the
    // user's file has been moved aside, Load reads a store with no file, and the `count` bench
    // records are saved in its place.
    explicit BenchLibrary(int count) {
        backup_ = store_.FilePath() + L".benchsave";
        ::DeleteFileW(backup_.c_str());
        had_ = ::MoveFileW(store_.FilePath().c_str(), backup_.c_str()) != FALSE;
        CMacroLibrary library;
        store_.Load(library);
        std::vector<MacroRecord> records;
        for (int n = 0; n < count; ++n) records.push_back(BenchMacro(n));
        library.Assign(records);
        store_.Save(library);
    }
    // The bench file and the store's own backup are deleted before the user's file is moved back,
    // only if there was one.
    ~BenchLibrary() {
        ::DeleteFileW(store_.FilePath().c_str());
        ::DeleteFileW(store_.BackupPath().c_str());
        if (had_) ::MoveFileW(backup_.c_str(), store_.FilePath().c_str());
    }

private:
    CSequenceStore store_ = CSequenceStore::ForUser();
    std::wstring backup_;
    bool had_ = false;
};

void RefreshFigure(int macros) {
    BenchLibrary library(macros);
    MonitorFolder folder;
    folder.AddOption();
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    constexpr int kSlot = 3;
    // With an empty library slot 3 is left at its default, so the page still opens but has no
    // macro to select.
    if (macros > 0) CopyMacroToSlot(BenchMacro(macros - 1), block->Profiles[0].MacroKeyInfo[kSlot]);
    CProfileStore(folder.Path()).SaveAll(*block);

    ChildProcess option;
    if (!option.Start(folder.Path() + L"Option.exe")) return;
    const HWND main = WaitForOption(20000);
    if (!main) {
        std::printf("refresh: Option did not start\n");
        return;
    }
    // SendMessageTimeoutW blocks until Option has handled the message, up to 20 s, so each timing
    // covers the whole round trip.
    const auto send = [&](UINT message, WPARAM wParam, LPARAM lParam) {
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(main, message, wParam, lParam, SMTO_NORMAL, 20000, &ignored);
    };
    // Selecting slot 3 shows the macro manager page for it before any refresh is timed.
    send(msg::kSelectButton, msg::kSelectButtonTag, kSlot);
    const HWND page = ::FindWindowExW(main, nullptr, nullptr, L"Gaming Mouse Macro Manager");
    HWND list = nullptr;
    // The page's children are enumerated for a ListBox with control id 4096; returning FALSE stops
    // at the first match.
    if (page)
        ::EnumChildWindows(
            page,
            [](HWND child, LPARAM p) -> BOOL {
                wchar_t cls[16] = {};
                ::GetClassNameW(child, cls, 16);
                // The scroll frame round the list carries its number too.
                if (::GetDlgCtrlID(child) != 4096 || lstrcmpiW(cls, L"ListBox") != 0) return TRUE;
                *reinterpret_cast<HWND*>(p) = child;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&list));
    std::vector<double> refresh;
    for (int i = 0; i < kRefreshRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        send(msg::kLanguageChange, 0, 1);  // refresh all views
        refresh.push_back(MsSince(start));
    }
    // If the list was not found, 0 rows and row -1 are printed.
    const auto rows = list ? ::SendMessageW(list, LB_GETCOUNT, 0, 0) : 0;
    const auto selected = list ? ::SendMessageW(list, LB_GETCURSEL, 0, 0) : -1;
    std::printf("refresh of all views, %4d macros: %6.2f ms (median of %d; aim: under %.0f ms; %ld rows, row %ld "
                "selected, page %s)\n",
                macros, Median(refresh), kRefreshRuns, kRefreshAimMs, static_cast<long>(rows),
                static_cast<long>(selected), page && ::IsWindowVisible(page) ? "shown" : "not shown");
    ::PostMessageW(main, WM_CLOSE, 0, 0);
    // Option is asked to close and given up to 10 s, so the next RefreshFigure starts without it.
    option.WaitForExit(10000);
}

}  // namespace

// Recording runs first, then the refresh with an empty library and with kMaxMacros, each with its
// own library file and folder.
int main() {
    RecordingFigures();
    RefreshFigure(0);
    RefreshFigure(kMaxMacros);
    return 0;
}
