// Monitor with no mouse: how fast it starts, and what idling costs.
//   start-up: process creation until the window has finished WM_CREATE
//   idle: CPU time over 30 s of idling, and the peak working set
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/messages.h"
#include "common/shared_block_win.h"
#include "monitor/events/game_switch_win.h"
#include "monitor/worker/worker_sequences.h"
#include "tests/win/monitor_harness.h"
#include "tests/win/virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr int kStartRuns = 7;
constexpr DWORD kIdleMs = 30000;

double Seconds(const FILETIME& t) {
    return static_cast<double>(static_cast<ULONGLONG>(t.dwHighDateTime) << 32 | t.dwLowDateTime) / 1e7;
}

double PeakWorkingSetMb(HANDLE process) {
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    ::GetProcessMemoryInfo(process, &memory, sizeof memory);
    return static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

// Under Wine every program with a window starts with a large working set
// (the display driver and its libraries); measured on an empty windowed
// program so that Monitor's own share can be told apart.
double EmptyProgramWorkingSetMb() {
    ChildProcess empty;
    if (!empty.Start(BuiltFile(L"windows\\bench\\empty_program.exe"))) return 0;
    ::Sleep(2000);
    return PeakWorkingSetMb(empty.Handle());
}

double CpuSeconds(HANDLE process) {
    FILETIME created, exited, kernel, user;
    ::GetProcessTimes(process, &created, &exited, &kernel, &user);
    return Seconds(kernel) + Seconds(user);
}

}  // namespace

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One check of game profile switching, as timer 500 makes it every 2 s:
// with game programs named, the foreground program's name matched against
// five of them; with none named (the default), the check itself.
void GameSwitchCheck() {
    test::StandInWindow window(L"Tamber bench foreground");
    const struct {
        const char* what;
        GameFiles games;
    } setups[] = {
        {"game programs named", {u"C:\\Games\\arena.exe", u"", u"D:\\racer.exe", u"", u"shooter.exe"}},
        {"no game programs", {}},
    };
    for (const auto& setup : setups) {
        std::vector<double> ms;
        for (int i = 0; i < 101; ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            const auto match = ForegroundGameProfile(setup.games);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (match) std::printf("unexpected match\n");
        }
        std::printf("game switching check, %s: %.3f ms (median of %zu; aim: under 2 ms)\n", setup.what, Median(ms),
                    ms.size());
    }
}

// From a profile event reaching Monitor to Option hearing of it.
void ProfileEventLatency(const MonitorFolder& folder) {
    test::StandInWindow option(kOptionWindowTitle);
    RunningMonitor monitor(folder);
    std::vector<double> ms;
    for (int i = 0; i < 7; ++i) {
        const int before = option.Count(msg::kProfileChanged);
        const auto t0 = std::chrono::steady_clock::now();
        ::PostMessageW(monitor.Window(), msg::kDeviceEvent, 0x3000, 1 + i % 5);
        if (!WaitUntil(5000, [&] { return option.Count(msg::kProfileChanged) > before; })) {
            std::printf("profile event: Option was not told\n");
            return;
        }
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("device event to 1255 posted: %.1f ms (median of %zu; the pointer settings are applied first, "
                "with their 200 ms of pauses)\n",
                Median(ms), ms.size());
}

long long LogMs(const std::string& line) { return std::atoll(line.c_str()); }

// Monitor with the virtual mouse: the read-back after start, timed by the
// mouse's own log, and one settings change applied.
void WithTheVirtualMouse() {
    MonitorFolder folder;
    folder.Add(L"app\\devgate.dll", L"devgate.dll");
    WriteBytes(folder.Path() + L"devgate.ini", "[Device]\r\nBackend=virtual\r\n");
    VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
    test::StandInWindow option(kOptionWindowTitle);
    RunningMonitor monitor(folder);
    if (!mouse.Ready() || !monitor.Window() || !WaitUntil(30000, [&] { return option.Count(msg::kReadBackDone) > 0; })) {
        std::printf("end to end: Monitor did not read the virtual mouse back\n");
        return;
    }
    PumpMessages(500);
    const std::vector<std::string> log = Lines(Mousectl(L"log").out);
    long long first = -1, last = -1;
    for (const std::string& line : log) {
        if (first < 0 && line.find(" GET 05") != std::string::npos) first = LogMs(line);
        if (line.find(" SET 0E 03 01") != std::string::npos) last = LogMs(line);
    }
    constexpr double kReadAllPausesMs = 9000;  // a mouse without macros
    std::printf("end to end read-all: %lld ms for %.0f ms of mandated pauses: %.3f (aim: at most 1.02)\n",
                last - first, kReadAllPausesMs, static_cast<double>(last - first) / kReadAllPausesMs);
    // A read request, the mouse's 200 ms, then the read of its answer: what
    // the gap has beyond the 200 ms is one wake-up of the worker and one
    // round trip to the mouse.
    std::vector<double> beyond;
    for (std::size_t i = 0; i + 1 < log.size(); ++i)
        if (log[i].find(" SET 04 ") != std::string::npos && log[i + 1].find(" GET 0") != std::string::npos)
            beyond.push_back(static_cast<double>(LogMs(log[i + 1]) - LogMs(log[i]) - kAnswerWaitMs));
    if (!beyond.empty())
        std::printf("end to end read request to its answer: %.1f ms beyond the mouse's %d ms (median of %zu)\n",
                    Median(beyond), kAnswerWaitMs, beyond.size());

    CSharedBlock shared;
    auto block = std::make_unique<SettingsBlock>();
    if (!shared.Open() || !shared.Fetch(*block)) return;
    std::vector<double> ms;
    for (int i = 0; i < 3; ++i) {
        block->Profiles[1].Sensitivity_X = 5 + i;
        block->SettingsChanged[1] = 1;
        shared.Publish(*block);
        const int before = option.Count(msg::kApplyDone);
        const auto t0 = std::chrono::steady_clock::now();
        ::PostMessageW(monitor.Window(), msg::kApply, 0, 0);
        WaitUntil(10000, [&] { return option.Count(msg::kApplyDone) > before; });
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::printf("end to end apply of one settings change: %.0f ms (median of 3; the mouse's pauses: 1500 ms, "
                "the pointer settings before them: 200 ms)\n",
                Median(ms));
    shared.Close();
    monitor.Exit();
}

int main() {
    GameSwitchCheck();
    WithTheVirtualMouse();
    MonitorFolder folder;
    // The first start of a fresh folder warms Wine's caches; it is not counted.
    RunningMonitor(folder).Exit();

    std::vector<double> startMs;
    for (int i = 0; i < kStartRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        RunningMonitor monitor(folder);
        const auto t1 = std::chrono::steady_clock::now();
        if (!monitor.Window()) {
            std::printf("monitor start-up: Monitor did not start\n");
            return 1;
        }
        startMs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        monitor.Exit();
    }
    std::printf("monitor start-up to window created: %.1f ms (median of %d)\n", Median(startMs), kStartRuns);
    ProfileEventLatency(folder);

    RunningMonitor monitor(folder);
    const double cpu0 = CpuSeconds(monitor.Process().Handle());
    ::Sleep(kIdleMs);
    const double cpu = CpuSeconds(monitor.Process().Handle()) - cpu0;
    const double peak = PeakWorkingSetMb(monitor.Process().Handle());
    std::printf("monitor idle CPU over %u s: %.3f %% of one core (aim: under 0.1 %%)\n", kIdleMs / 1000,
                100.0 * cpu / (kIdleMs / 1000.0));
    const double empty = EmptyProgramWorkingSetMb();
    std::printf("monitor peak working set: %.1f MB (aim: under 8 MB); an empty windowed program here: %.1f MB, "
                "so Monitor's own share is %.1f MB\n",
                peak, empty, peak - empty);
    return 0;
}
