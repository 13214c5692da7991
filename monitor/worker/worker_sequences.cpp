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

void FlagEverything(SettingsBlock& b) {
    b.CurrentProfileChanged = 1;
    for (int p = 0; p < kProfileCount; ++p) {
        b.SettingsChanged[p] = 1;
        for (int k = 0; k < kSlotCount; ++k) b.ButtonChanged[p][k] = 1;
    }
    b.OtgSpeedChanged[EffectiveProfile(b)] = 1;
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
        if (Interrupted()) return false;
        clock_.Sleep(kTickMs);
    }
    return !Interrupted();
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
    if (copy_.TakeFullWrite()) {
        // The store and the shared block may hold what the overtaken
        // read-back saved after Option saved: put the applied block back.
        host_.SaveAll(*snapshot);
        host_.Publish(*snapshot);
        FlagEverything(*snapshot);
    }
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

// The display counts profiles from 0; before the mouse has named one it
// shows the profile everything else works on.
void WorkerSequences::ShowCurrentProfile() {
    const int current = copy_.With([](SettingsBlock& b) { return EffectiveProfile(b); });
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
    read_ = std::make_unique<SettingsBlock>();
    read_applies_ = copy_.Applies();
    copy_.Snapshot(*read_);
    const bool committed = ReadBeforeMacros() && Commit(ReadAllMacros());
    if (committed) {
        auto snapshot = std::make_unique<SettingsBlock>();
        copy_.Snapshot(*snapshot);
        host_.SaveAll(*snapshot);
        host_.Publish(*snapshot);
        host_.ReadBackDone();
    }
    // An apply that came in at any time during the read-back, even while it
    // was being saved, makes the apply write everything it holds.
    if (copy_.Applies() != read_applies_) copy_.RequestFullWrite();
    read_.reset();
    if (!Aborted()) SendHostMode(device_, kHostRunning);
}

// A read that fails leaves what it would have filled as it was and the
// read-back goes on; only an interruption ends it.
bool WorkerSequences::ReadBeforeMacros() {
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
    return Pause(kReportPauseTicks);
}

// Once the macros were asked for, the button flags are cleared: what the
// mouse answered is what it holds. The profiles are taken only when every
// macro was read. True when they were taken.
bool WorkerSequences::Commit(bool macrosRead) {
    bool taken = false;
    copy_.WithUnlessApplied(read_applies_, [&](SettingsBlock& b) {
        std::memset(b.ButtonChanged, 0, sizeof b.ButtonChanged);
        if (!macrosRead) return;
        b.CurrentProfile = read_->CurrentProfile;
        std::memcpy(b.Profiles, read_->Profiles, sizeof b.Profiles);
        taken = true;
    });
    return taken;
}

bool WorkerSequences::ReadCurrentProfile() {
    auto answer = report::ReadBuffer<report::kProfileSelectLength>(report::kProfileSelectId);
    if (!device_.GetFeature(answer.data(), report::kProfileSelectLength)) return false;
    if (const auto current = report::ParseProfileSelect(answer)) read_->CurrentProfile = *current;
    return true;
}

bool WorkerSequences::ReadSettings(int p) {
    Send(report::BuildReadRequest(p, report::kItemSettings));
    clock_.Sleep(kAnswerWaitMs);
    auto answer = report::ReadBuffer<report::kSettingsLength>(report::kSettingsId);
    if (!device_.GetFeature(answer.data(), report::kSettingsLength)) return false;
    report::ApplySettingsAnswer(answer, read_->Profiles[p], EncodedCpi());
    return true;
}

bool WorkerSequences::ReadButtons(int p) {
    Send(report::BuildReadRequest(p, report::kItemButtons));
    clock_.Sleep(kAnswerWaitMs);
    auto answer = report::ReadBuffer<report::kButtonsLength>(report::kButtonsId);
    if (!device_.GetFeature(answer.data(), report::kButtonsLength)) return false;
    report::ApplyButtonsAnswer(answer, read_->Profiles[p]);
    return true;
}

bool WorkerSequences::ReadOtg() {
    auto answer = report::ReadBuffer<report::kOtgLength>(report::kOtgId);
    if (!device_.GetFeature(answer.data(), report::kOtgLength)) return false;
    report::ApplyOtgAnswer(answer, read_->Profiles[EffectiveProfile(*read_)]);
    return true;
}

// The macro report follows its read request at once, without a pause.
bool WorkerSequences::ReadMacro(int p, int k) {
    Send(report::BuildReadRequest(p, static_cast<std::uint8_t>(k)));
    auto answer = report::ReadBuffer<report::kMacroLength>(report::kMacroId);
    if (!device_.GetFeature(answer.data(), report::kMacroLength)) return false;
    report::ApplyMacroAnswer(answer, p, k, read_->Profiles[p].MacroKeyInfo[k], ansi_);
    return true;
}

// Every button of the profile that holds a macro (as just read back), each
// with up to three attempts. A macro that cannot be read makes the profile's
// result a failure and leaves its later buttons unread.
bool WorkerSequences::ReadMacros(int p) {
    for (int k = 0; k < kSlotCount; ++k) {
        if (read_->Profiles[p].MacroKeyInfo[k].FunctionCode != fn::kMacro) continue;
        bool read = false;
        for (int attempt = 1; attempt <= kMacroReadAttempts && !read; ++attempt) {
            read = ReadMacro(p, k);
            // An abort here ends only the pause; the test below ends the profile.
            if (!read && attempt < kMacroReadAttempts) Pause(kReportPauseTicks);
        }
        if (!read || Interrupted()) return false;
    }
    return true;
}

// True when the macros of every profile were read and every pause after
// them was waited out: a profile whose macros were never asked for must not
// be taken for read.
bool WorkerSequences::ReadAllMacros() {
    for (int p = 0; p < kProfileCount; ++p)
        if (!ReadMacros(p) || !Pause(kMacroPauseTicks)) return false;
    return true;
}

}  // namespace tamber
