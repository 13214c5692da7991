// The worker's own cost: with the firmware model answering at once, how much
// longer than the pauses the mouse needs do a read-all and an apply of every
// change flag take? 1.00 means no overhead at all.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "devices/firmware/firmware_model.h"
#include "monitor/worker/sleep_clock_win.h"
#include "monitor/worker/worker_sequences.h"

using namespace tamber;

namespace {

// Every host call does nothing, so only the worker's own work and its pauses are timed.
class NullHost final : public WorkerHost {
public:
    void SaveAll(const SettingsBlock&) override {}
    void Publish(const SettingsBlock&) override {}
    void ReadBackDone() override {}
    void ApplyDone() override {}
    void ShowProfileOnDisplay(int) override {}
};

// Adds up the pauses a run asks for, without waiting.
class CountingClock final : public WorkerClock {
public:
    // Adds the pause to the total and returns at once.
    void Sleep(int ms) override { total += ms; }
    long long total = 0;
};

// Marks the current profile (2) and every profile's settings, OTG speed and button flags as
// changed, and fills every slot with a full macro, so an apply has every flag to act on.
void FillEverything(SettingsBlock& b) {
    DefaultFillAll(b);
    b.CurrentProfile = 2;
    b.CurrentProfileChanged = 1;
    for (int p = 0; p < kProfileCount; ++p) {
        b.SettingsChanged[p] = b.OtgSpeedChanged[p] = 1;
        for (int k = 0; k < kSlotCount; ++k) {
            ButtonSlot& slot = b.Profiles[p].MacroKeyInfo[k];
            slot.FunctionCode = fn::kMacro;
            slot.DataCount = kMaxMacroEvents;
            for (int i = 0; i < kMaxMacroEvents; ++i) {
                // Event i holds 4 + i, then 1 or 2 in turn, then 25: event 0 is {4, 1, 25}, event
                // 1 is {5, 2, 25}.
                const MacroEvent e{static_cast<std::uint8_t>(4 + i), static_cast<std::uint8_t>(1 + i % 2), 25};
                std::memcpy(slot.Data + 4 * i, &e, sizeof e);
            }
            b.ButtonChanged[p][k] = 1;
        }
    }
}

// Runs the same sequence twice on one firmware model: once with a counting clock to total the
// pauses it asks for, then timed with real sleeps. The ratio of wall time to that total is
// printed.
template <typename Run>
void Measure(const char* what, Run run) {
    FirmwareModel mouse;
    CMonitorCopy copy;
    copy.With(FillEverything);
    NullHost host;
    Cp1252Codec ansi;
    std::atomic<bool> abort{false}, encoded{true};

    CountingClock counted;
    WorkerSequences dry(mouse, copy, counted, host, ansi, abort, encoded);
    run(dry);

    // Filled again so the timed run starts from the state the dry run had, whatever the dry run
    // changed.
    copy.With(FillEverything);
    CSleepClock real;
    WorkerSequences timed(mouse, copy, real, host, ansi, abort, encoded);
    const auto t0 = std::chrono::steady_clock::now();
    run(timed);
    const double wall = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    std::printf("worker %s: %.0f ms for %lld ms of mandated pauses: %.3f (aim: at most 1.005)\n", what, wall,
                counted.total, wall / static_cast<double>(counted.total));
}

}  // namespace

// Each measurement makes its own firmware model and copy.
int main() {
    Measure("apply of every flag", [](WorkerSequences& w) { w.ApplyChanged(); });
    Measure("read-all", [](WorkerSequences& w) { w.ReadAll(); });
    return 0;
}
