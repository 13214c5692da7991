// The conversations with the mouse that take more than one report: writing
// what the configuration program changed, reading every profile back, and
// selecting the current profile. They run on the worker thread, one at a
// time, against the mouse behind FeatureDevice; the pauses exist for the
// mouse, which needs time between reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "common/settings_block.h"
#include "monitor/app/monitor_copy.h"
#include "monitor/device/ansi_codec.h"
#include "monitor/device/feature_device.h"

namespace tamber {

// Time as the worker sees it: the real clock in Monitor, a recording one in tests.
class WorkerClock {
public:
    virtual ~WorkerClock() = default;
    virtual void Sleep(int ms) = 0;
};

// What the worker does beyond the mouse: the store, the shared block and the
// other programs' windows.
class WorkerHost {
public:
    virtual ~WorkerHost() = default;
    virtual void SaveAll(const SettingsBlock& block) = 0;
    virtual void Publish(const SettingsBlock& block) = 0;
    virtual void ReadBackDone() = 0;                // tell Option (1254)
    virtual void ApplyDone() = 0;                   // tell Option (1256)
    virtual void ShowProfileOnDisplay(int profile) = 0;  // when the display wants it
};

inline constexpr int kTickMs = 100;
inline constexpr int kReportPauseTicks = 5;   // after a settings, button or select report
inline constexpr int kMacroPauseTicks = 2;    // after each profile's macros
inline constexpr int kOtgPauseTicks = 1;
inline constexpr int kAnswerWaitMs = 200;     // between a read request and the report it announces
inline constexpr int kSelectSettleMs = 500;
inline constexpr int kMacroReadAttempts = 3;

class WorkerSequences {
public:
    WorkerSequences(FeatureDevice& device, CMonitorCopy& copy, WorkerClock& clock, WorkerHost& host,
                    const AnsiCodec& ansi, const std::atomic<bool>& abort, const std::atomic<bool>& encodedCpi);

    // Request 1: every report whose change flag is exactly 1, then tell Option.
    // After a read-back that an apply overtook, every report, and the applied
    // block is saved and published again over what the read-back may have left.
    void ApplyChanged();
    // Request 2: read all five profiles back into a block of its own; only a
    // read-back that read every macro and that no apply overtook is taken into
    // the copy, saved and published. Unless aborted, it then tells the mouse
    // its host is running. It yields to an apply at its next pause.
    void ReadAll();
    // Request 3: tell the mouse which profile is current.
    void SelectCurrent();

private:
    bool Pause(int ticks);
    bool Aborted() const { return abort_.load(); }
    // Aborted, or, while reading back, overtaken by an apply.
    bool Interrupted() const { return Aborted() || (read_ && copy_.Applies() != read_applies_); }
    bool EncodedCpi() const { return encoded_cpi_.load(); }

    void Send(std::uint8_t* report, int length);
    template <typename Report>
    void Send(Report report) {
        Send(report.data(), static_cast<int>(report.size()));
    }

    bool WriteSteps(const SettingsBlock& flags);
    void ShowCurrentProfile();

    bool ReadBeforeMacros();
    bool Commit(bool macrosRead);
    bool ReadCurrentProfile();
    bool ReadSettings(int profile);
    bool ReadButtons(int profile);
    bool ReadOtg();
    bool ReadMacro(int profile, int button);
    bool ReadMacros(int profile);
    bool ReadAllMacros();

    FeatureDevice& device_;
    CMonitorCopy& copy_;
    WorkerClock& clock_;
    WorkerHost& host_;
    const AnsiCodec& ansi_;
    const std::atomic<bool>& abort_;
    const std::atomic<bool>& encoded_cpi_;

    // While a read-back runs: what it has read so far, and the apply count
    // when it began.
    std::unique_ptr<SettingsBlock> read_;
    unsigned read_applies_ = 0;
};

}  // namespace tamber
