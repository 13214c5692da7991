#include "worker_sequences.h"

#include <cstring>
#include <memory>

#include "monitor/device/host_reports.h"
#include "monitor/device/report_protocol.h"

namespace tamber {

namespace {

bool AnyButtonChanged(const SettingsBlock& b, int p) {
    for (int k = 0; k < kSlotCount; ++k)
        if (b.ButtonChanged[p][k] == 1) return true;
    return false;
}

}  // namespace

WorkerSequences::WorkerSequences(FeatureDevice& device, CMonitorCopy& copy, WorkerClock& clock, WorkerHost& host,
                                 const AnsiCodec& ansi, const std::atomic<bool>& abort,
                                 const std::atomic<bool>& encodedCpi)
    : device_(device), copy_(copy), clock_(clock), host_(host), ansi_(ansi), abort_(abort), encoded_cpi_(encodedCpi) {}

// n ticks of 100 ms, each after a look at the abort flag, and one more look
// at the end: an abort ends the request at its next pause.
bool WorkerSequences::Pause(int ticks) {
    for (int i = 0; i < ticks; ++i) {
        if (Aborted()) return false;
        clock_.Sleep(kTickMs);
    }
    return !Aborted();
}

// Write results are not acted on: a report the mouse missed is sent again
// with the next apply.
void WorkerSequences::Send(std::uint8_t* report, int length) { device_.SetFeature(report, length); }

// --- apply-changed -------------------------------------------------------------

void WorkerSequences::ApplyChanged() {
    // The apply request has just refreshed the copy; work from one snapshot
    // of it so the window thread never waits on the mouse.
    auto snapshot = std::make_unique<SettingsBlock>();
    copy_.Snapshot(*snapshot);
    WriteSteps(*snapshot);
    // Even after an abort the display and Option hear that the apply ended.
    ShowCurrentProfile();
    host_.ApplyDone();
}

bool WorkerSequences::WriteSteps(const SettingsBlock& b) {
    if (b.CurrentProfileChanged == 1) {
        Send(report::BuildProfileSelect(EffectiveProfile(b)));
        if (!Pause(kReportPauseTicks)) return false;
    }
    for (int p = 0; p < kProfileCount; ++p) {
        if (b.SettingsChanged[p] != 1) continue;
        Send(report::BuildSettings(b.Profiles[p], p, EncodedCpi()));
        if (!Pause(kReportPauseTicks)) return false;
    }
    for (int p = 0; p < kProfileCount; ++p) {
        if (!AnyButtonChanged(b, p)) continue;
        Send(report::BuildButtons(b.Profiles[p], p));
        if (!Pause(kReportPauseTicks)) return false;
    }
    for (int p = 0; p < kProfileCount; ++p) {
        for (int k = 0; k < kSlotCount; ++k) {
            if (b.ButtonChanged[p][k] == 1)
                if (auto macro = report::BuildMacro(b.Profiles[p].MacroKeyInfo[k], p, k, ansi_)) Send(*macro);
            if (Aborted()) return false;
        }
        if (!Pause(kMacroPauseTicks)) return false;
    }
    const int current = EffectiveProfile(b);
    if (b.OtgSpeedChanged[current] == 1) {
        Send(report::BuildOtg(b.Profiles[current]));
        if (!Pause(kOtgPauseTicks)) return false;
    }
    return true;
}

void WorkerSequences::ShowCurrentProfile() {
    const int current = copy_.With([](SettingsBlock& b) { return b.CurrentProfile; });
    host_.ShowProfileOnDisplay(current);
}

// --- select-current ------------------------------------------------------------

void WorkerSequences::SelectCurrent() {
    const int current = copy_.With([](SettingsBlock& b) { return EffectiveProfile(b); });
    Send(report::BuildProfileSelect(current));
    clock_.Sleep(kSelectSettleMs);
    ShowCurrentProfile();
}

// --- read-all --------------------------------------------------------------------

void WorkerSequences::ReadAll() {
    const bool complete = [&] {
        ReadCurrentProfile();
        if (!Pause(kReportPauseTicks)) return false;
        for (int p = 0; p < kProfileCount; ++p) {
            ReadSettings(p);
            if (!Pause(kReportPauseTicks)) return false;
        }
        for (int p = 0; p < kProfileCount; ++p) {
            ReadButtons(p);
            if (!Pause(kReportPauseTicks)) return false;
        }
        ReadOtg();
        if (!Pause(kReportPauseTicks)) return false;

        const bool macrosRead = ReadAllMacros();
        // What was read is now what the mouse holds: nothing is left to write.
        copy_.With([](SettingsBlock& b) { std::memset(b.ButtonChanged, 0, sizeof b.ButtonChanged); });
        return macrosRead;
    }();

    if (complete) {
        auto snapshot = std::make_unique<SettingsBlock>();
        copy_.Snapshot(*snapshot);
        host_.SaveAll(*snapshot);
        host_.Publish(*snapshot);
        host_.ReadBackDone();
    }
    SendHostMode(device_, kHostRunning);
}

bool WorkerSequences::ReadCurrentProfile() {
    auto answer = report::ReadBuffer<report::kProfileSelectLength>(report::kProfileSelectId);
    if (!device_.GetFeature(answer.data(), report::kProfileSelectLength)) return false;
    if (const auto current = report::ParseProfileSelect(answer))
        copy_.With([&](SettingsBlock& b) { b.CurrentProfile = *current; });
    return true;
}

bool WorkerSequences::ReadSettings(int p) {
    Send(report::BuildReadRequest(p, report::kItemSettings));
    clock_.Sleep(kAnswerWaitMs);
    auto answer = report::ReadBuffer<report::kSettingsLength>(report::kSettingsId);
    if (!device_.GetFeature(answer.data(), report::kSettingsLength)) return false;
    copy_.With([&](SettingsBlock& b) { report::ApplySettingsAnswer(answer, b.Profiles[p], EncodedCpi()); });
    return true;
}

bool WorkerSequences::ReadButtons(int p) {
    Send(report::BuildReadRequest(p, report::kItemButtons));
    clock_.Sleep(kAnswerWaitMs);
    auto answer = report::ReadBuffer<report::kButtonsLength>(report::kButtonsId);
    if (!device_.GetFeature(answer.data(), report::kButtonsLength)) return false;
    copy_.With([&](SettingsBlock& b) { report::ApplyButtonsAnswer(answer, b.Profiles[p]); });
    return true;
}

bool WorkerSequences::ReadOtg() {
    auto answer = report::ReadBuffer<report::kOtgLength>(report::kOtgId);
    if (!device_.GetFeature(answer.data(), report::kOtgLength)) return false;
    copy_.With([&](SettingsBlock& b) { report::ApplyOtgAnswer(answer, b.Profiles[EffectiveProfile(b)]); });
    return true;
}

// The macro report follows its read request at once, without a pause.
bool WorkerSequences::ReadMacro(int p, int k) {
    Send(report::BuildReadRequest(p, static_cast<std::uint8_t>(k)));
    auto answer = report::ReadBuffer<report::kMacroLength>(report::kMacroId);
    if (!device_.GetFeature(answer.data(), report::kMacroLength)) return false;
    copy_.With([&](SettingsBlock& b) { report::ApplyMacroAnswer(answer, p, k, b.Profiles[p].MacroKeyInfo[k], ansi_); });
    return true;
}

// Every button of the profile that holds a macro (as just read back), each
// with up to three attempts. A macro that cannot be read makes the profile's
// result a failure and leaves its later buttons unread.
bool WorkerSequences::ReadMacros(int p) {
    for (int k = 0; k < kSlotCount; ++k) {
        const bool isMacro =
            copy_.With([&](SettingsBlock& b) { return b.Profiles[p].MacroKeyInfo[k].FunctionCode == fn::kMacro; });
        if (!isMacro) continue;
        bool read = false;
        for (int attempt = 1; attempt <= kMacroReadAttempts && !read; ++attempt) {
            read = ReadMacro(p, k);
            // An abort here ends only the pause; the test below ends the profile.
            if (!read && attempt < kMacroReadAttempts) Pause(kReportPauseTicks);
        }
        if (!read || Aborted()) return false;
    }
    return true;
}

// True when the macros of every profile were read, or an abort came in the
// pause after a profile whose macros were all read.
bool WorkerSequences::ReadAllMacros() {
    for (int p = 0; p < kProfileCount; ++p) {
        if (!ReadMacros(p)) return false;
        if (!Pause(kMacroPauseTicks)) return true;
    }
    return true;
}

}  // namespace tamber
