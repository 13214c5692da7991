// The campaign: Monitor, devgate.dll and the virtual mouse as real processes,
// with faults injected while they work: the cable pulled at a random report
// of an apply, reports that fail, a storm of events from the mouse, Monitor
// ended by force in the middle of its work. Every run must end with the
// store loading, each profile either what was applied or what the mouse
// held before, and Monitor answering.
//
// ./tamber test runs a short campaign; ./tamber soak MINUTES runs one of
// that length (TAMBER_SOAK_MINUTES), shared among the scenarios. The table
// of runs, faults and outcomes is printed at the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/shared_block_win.h"
#include "devices/firmware/firmware_model.h"
#include "devices/virtual/button_functions.h"
#include "devices/virtual/link_client_win.h"
#include "monitor_harness.h"
#include "process_counts.h"
#include "virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr DWORD kReadAllMs = 30000;  // at least 9 s of the mouse's pauses, more on a busy machine
constexpr DWORD kAnswerMs = 30000;   // Monitor's answer to an apply, however it ended
constexpr int kShortRuns = 2;        // per scenario, without TAMBER_SOAK_MINUTES

using Clock = std::chrono::steady_clock;

// One row of the table printed at the end.
struct Row {
    explicit Row(std::string name) : scenario(std::move(name)) {}
    std::string scenario;
    int runs = 0;
    int faults = 0;
    int answered = 0;
    int lost = 0;      // profiles neither applied nor as before, or store and mouse apart
    int unloaded = 0;  // a store that did not load
    std::string figures;
};

std::vector<Row>& Table() {
    static std::vector<Row> rows;
    return rows;
}

class PrintTable : public ::testing::Environment {
public:
    void TearDown() override {
        std::printf("\n%-30s %6s %7s %9s %5s %9s  %s\n", "scenario", "runs", "faults", "answered", "lost",
                    "unloaded", "figures");
        for (const Row& r : Table())
            std::printf("%-30s %6d %7d %9d %5d %9d  %s\n", r.scenario.c_str(), r.runs, r.faults, r.answered, r.lost,
                        r.unloaded, r.figures.c_str());
        std::fflush(stdout);
    }
};
const auto* const kTable = ::testing::AddGlobalTestEnvironment(new PrintTable);

// TAMBER_SOAK_MINUTES, or 0 for the short campaign, which counts runs
// instead of time.
double SoakMinutes() {
    const char* minutes = std::getenv("TAMBER_SOAK_MINUTES");
    return minutes ? std::max(std::atof(minutes), 0.0) : 0.0;
}

// The time a scenario may take: its share, in hundredths, of the campaign's
// minutes. The pulled cables get the most: each of their runs waits out the
// mouse's pauses of whole read-backs.
std::chrono::milliseconds Budget(int hundredths = 4) {
    return std::chrono::milliseconds(static_cast<long long>(SoakMinutes() * 600.0 * hundredths));
}

class Campaign {
public:
    explicit Campaign(int hundredths)
        : started_(Clock::now()), budget_(Budget(hundredths)), pullsAsked_(Full() ? 5 * SoakMinutes() : 0) {}
    bool Full() const { return budget_.count() != 0; }
    bool More(int runs) const {
        if (!Full()) return runs < kShortRuns;
        return runs < kShortRuns || Clock::now() - started_ < budget_;
    }
    // A pulled cable's scenario goes on past its share until the campaign
    // has cut short five of its kind per minute; each pull waits out the
    // mouse's pauses, so a busy machine would otherwise count fewer.
    bool More(int runs, int pulls) const {
        constexpr int kMostRuns = 100;  // should the pulls stop cutting anything short
        return More(runs) || (pulls < pullsAsked_ && runs < kMostRuns);
    }

private:
    Clock::time_point started_;
    std::chrono::milliseconds budget_;
    double pullsAsked_;
};

// Applies and read-backs the cable cut short, over the whole campaign.
struct PullCount {
    int applies = 0;
    int readBacks = 0;
};
PullCount& Pulls() {
    static PullCount pulls;
    return pulls;
}

bool Call(const vlink::Request& request) { return vmouse::Call(request, 5000).Ok(); }

// An event from the mouse, of one of the kinds a user makes most: a profile
// chosen (into `profile`), a CPI stage, a sensitivity or a tilt of the
// wheel, each at random. True when the mouse took it.
enum class EventKind { kProfile, kCpiStage, kSensitivity, kTilt };
bool RaiseEvent(EventKind kind, std::mt19937& r, int& profile) {
    switch (kind) {
    case EventKind::kProfile:
        profile = static_cast<int>(r() % kProfileCount);
        return Call(vlink::SelectProfile{static_cast<std::uint8_t>(profile)});
    case EventKind::kCpiStage: return Call(vlink::SetCpiStage{static_cast<std::uint8_t>(r() % 5)});
    case EventKind::kSensitivity: {
        const auto x = static_cast<std::uint8_t>(1 + r() % 10), y = static_cast<std::uint8_t>(1 + r() % 10);
        return Call(vlink::SetSensitivity{x, y});
    }
    case EventKind::kTilt:
        return Call(vlink::RaiseEvent{{vmouse::event_class::kTilt, r() % 2 ? vmouse::kTiltRight : vmouse::kTiltLeft}});
    }
    return false;
}

bool Plugged() {
    const vmouse::CallResult status = vmouse::Call(vlink::Status{}, 5000);
    if (!status.Ok()) return false;
    const auto answer = vlink::DecodeStatusAnswer(status.reply.body);
    return answer && answer->plugged;
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Add(L"app\\devgate.dll", L"devgate.dll");
        WriteBytes(folder.Path() + L"devgate.ini", "[Device]\r\nBackend=virtual\r\n");
        ASSERT_TRUE(mouse.Ready());
    }

    // Monitor started, its first read of the mouse done.
    bool StartMonitor() {
        const int before = option.Count(msg::kReadBackDone);
        monitor = std::make_unique<RunningMonitor>(folder);
        if (!monitor->Window()) return false;
        return WaitUntil(kReadAllMs, [&] { return option.Count(msg::kReadBackDone) > before; });
    }

    // Pulled and plugged again: Monitor reads the whole mouse once more.
    bool Replug() {
        const int before = option.Count(msg::kReadBackDone);
        if (Plugged()) Call(vlink::Unplug{});
        ::Sleep(200);
        Call(vlink::Plug{});
        return WaitUntil(kReadAllMs, [&] { return option.Count(msg::kReadBackDone) > before; });
    }

    std::unique_ptr<SettingsBlock> Shared() const {
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        ClearBlock(*block);
        if (!shared.Open() || !shared.Fetch(*block)) return nullptr;
        return block;
    }

    // The working copy Option would publish: every profile's sensitivity
    // changed; what each profile held is kept in `before`.
    bool PublishChange(std::vector<int>& before, int run) {
        auto block = Shared();
        if (!block) return false;
        mouseBefore_ = Mouse();
        before.clear();
        for (int p = 0; p < kProfileCount; ++p) {
            before.push_back(block->Profiles[p].Sensitivity_X);
            block->Profiles[p].Sensitivity_X = 1 + (block->Profiles[p].Sensitivity_X + run + p) % 10;
            if (block->Profiles[p].Sensitivity_X == before.back()) block->Profiles[p].Sensitivity_X = before.back() % 10 + 1;
            block->SettingsChanged[p] = 1;
        }
        CSharedBlock shared;
        return shared.Open() && shared.Publish(*block);
    }

    bool Apply() {
        const int before = option.Count(msg::kApplyDone);
        ::PostMessageW(monitor->Window(), msg::kApply, msg::kApplyNormal, 0);
        return WaitUntil(kAnswerMs, [&] { return option.Count(msg::kApplyDone) > before; });
    }

    // Each profile's sensitivity as the mouse itself holds it, from the
    // image of its memory.
    static std::vector<int> Mouse() {
        std::vector<int> values;
        const vmouse::CallResult dump = vmouse::Call(vlink::Dump{}, 5000);
        FirmwareModel image;
        if (!dump.Ok() || !image.Load(dump.reply.body)) return values;
        for (int p = 0; p < kProfileCount; ++p) values.push_back(image.Profile(p)->settings.sensitivityX);
        return values;
    }

    // What the store holds now against what each profile held before the
    // apply (as Monitor and as the mouse had it) and what it was given, and
    // against what Monitor publishes; with `withMouse`, against the mouse's
    // own memory too. The number of profiles lost.
    enum class Agree { kNone, kMonitor, kMonitorAndMouse };
    // `also`: what earlier applies of the same run gave.
    int Lost(const std::vector<int>& before, const std::vector<int>& applied, Row& row,
             Agree agree = Agree::kMonitorAndMouse, const std::vector<std::vector<int>>& also = {}) const {
        const bool withMouse = agree == Agree::kMonitorAndMouse;
        const std::vector<int> mouseNow = withMouse ? Mouse() : std::vector<int>{};
        auto stored = std::make_unique<SettingsBlock>();
        ClearBlock(*stored);
        if (!CProfileStore(folder.Path()).LoadAll(*stored)) {
            ++row.unloaded;
            return kProfileCount;
        }
        const auto shared = Shared();
        int lost = 0;
        for (int p = 0; p < kProfileCount; ++p) {
            const int value = stored->Profiles[p].Sensitivity_X;
            const auto i = static_cast<std::size_t>(p);
            const bool known = value == before[i] || value == applied[i] ||
                               (mouseBefore_.size() > i && value == mouseBefore_[i]) ||
                               std::any_of(also.begin(), also.end(),
                                           [&](const std::vector<int>& v) { return v.size() > i && v[i] == value; });
            const bool agrees = agree == Agree::kNone ||
                                (shared && shared->Profiles[p].Sensitivity_X == value &&
                                 (!withMouse || (mouseNow.size() > i && mouseNow[i] == value)));
            if (!known || !agrees) {
                ++lost;
                ADD_FAILURE() << row.scenario << ": profile " << p << " holds " << value << " (before "
                              << before[static_cast<std::size_t>(p)] << ", applied "
                              << applied[static_cast<std::size_t>(p)] << ", Monitor "
                              << (shared ? shared->Profiles[p].Sensitivity_X : -1) << ", mouse "
                              << (mouseNow.size() > i ? mouseNow[i] : -1) << ")";
            }
        }
        return lost;
    }

    // The cable pulled at a random report of each of `pulls` read-backs,
    // the mouse coming back between them; after each, the store loads with
    // every profile either as it was or as the mouse has it. The mouse is
    // left unplugged. The number of read-backs the pull cut short.
    int PullDuringReadBacks(int pulls, const std::vector<int>& before, const std::vector<int>& mouse, Row& row,
                            const std::vector<std::vector<int>>& also = {}) {
        int cut = 0;
        if (Plugged()) Call(vlink::Unplug{});
        for (int i = 0; i < pulls; ++i) {
            ::Sleep(200);
            const int done = option.Count(msg::kReadBackDone);
            // A read-back is some 25 reports, more with macros.
            Call(vlink::UnplugAfter{static_cast<std::uint16_t>(1 + random() % 24)});
            Call(vlink::Plug{});
            WaitUntil(kReadAllMs, [&] { return !Plugged() || option.Count(msg::kReadBackDone) > done; });
            if (!Plugged() && option.Count(msg::kReadBackDone) == done) {
                ++cut;
                ++Pulls().readBacks;
            }
            Call(vlink::UnplugAfter{0});
            if (Plugged()) Call(vlink::Unplug{});
            row.lost += Lost(before, mouse, row, Agree::kNone, also);
        }
        return cut;
    }

    // The current profile's sensitivity changed on the mouse: Monitor hears
    // of it, the store does not. What the store and the mouse hold then.
    bool ChangeOnTheMouse(int run, std::vector<int>& stored, std::vector<int>& mouseHas) {
        Call(vlink::SetSensitivity{static_cast<std::uint8_t>(1 + (run * 7 + 3) % 10),
                                   static_cast<std::uint8_t>(1 + run % 10)});
        if (!WaitUntil(5000, [&] { return Answers(); })) return false;
        stored = Stored();
        mouseHas = Mouse();
        mouseBefore_ = mouseHas;
        return stored.size() == static_cast<std::size_t>(kProfileCount) && mouseHas.size() == stored.size();
    }

    bool Answers() const {
        DWORD_PTR ignored = 0;
        return ::SendMessageTimeoutW(monitor->Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
    }

    std::vector<int> Stored() const {
        std::vector<int> values;
        auto stored = std::make_unique<SettingsBlock>();
        ClearBlock(*stored);
        if (CProfileStore(folder.Path()).LoadAll(*stored))
            for (int p = 0; p < kProfileCount; ++p) values.push_back(stored->Profiles[p].Sensitivity_X);
        return values;
    }

    std::vector<int> Applied() const {
        std::vector<int> values;
        if (const auto block = Shared())
            for (int p = 0; p < kProfileCount; ++p) values.push_back(block->Profiles[p].Sensitivity_X);
        return values;
    }

    MonitorFolder folder;
    VirtualMouseProcess mouse{folder.Path() + L"mouse.bin"};
    StandInWindow option{kOptionWindowTitle};
    std::unique_ptr<RunningMonitor> monitor;
    std::mt19937 random{20261213};
    std::vector<int> mouseBefore_;
};

}  // namespace

// The cable is pulled after a random number of the reports of an apply,
// several applies running: the first starts with the mouse there, each
// later one as the mouse comes back, overtaking the read-back its return
// started. After each, the store loads with every profile as before or as
// one of the applies gave it. Then a read-back is cut short as well, and
// once the mouse is back for good, the whole mouse is read again and
// store, Monitor and mouse agree.
TEST_F(Soak, CablePulledDuringApplies) {
    Row row{"cable pulled during apply"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign(36);
    // A run ends with whole read-backs: the full campaign spreads them over more applies.
    const int appliesPerRun = campaign.Full() ? 10 : 5;
    int readBackPulls = 0;
    for (int run = 0; campaign.More(run, Pulls().applies); ++run) {
        ++row.runs;
        std::vector<int> before;
        std::vector<std::vector<int>> applies;
        for (int step = 0; step < appliesPerRun; ++step) {
            std::vector<int> was;
            ASSERT_TRUE(PublishChange(was, run * appliesPerRun + step));
            if (step == 0) before = was;
            applies.push_back(Applied());
            Call(vlink::UnplugAfter{static_cast<std::uint16_t>(1 + random() % (kProfileCount + 1))});
            if (!Plugged()) {
                Call(vlink::Plug{});
                // Monitor has heard of the return and started reading.
                ::Sleep(400);
            }
            const bool answered = Apply();
            EXPECT_TRUE(answered) << "run " << run << ", apply " << step;
            if (!answered) break;
            if (!Plugged()) {
                ++row.faults;
                ++Pulls().applies;
            }
            Call(vlink::UnplugAfter{0});
            row.lost += Lost(before, applies.back(), row, Agree::kNone, applies);
        }
        // The read-back the mouse's return starts is cut short as well.
        readBackPulls += PullDuringReadBacks(1, before, applies.back(), row, applies);
        const bool back = Replug();
        EXPECT_TRUE(back) << "run " << run;
        row.answered += back && Answers() ? 1 : 0;
        row.lost += Lost(before, applies.back(), row, Agree::kMonitorAndMouse, applies);
    }
    row.figures = std::to_string(appliesPerRun) + " applies a run; " + std::to_string(readBackPulls) +
                  " read-backs after them cut short too";
    Table().push_back(row);
}

// The cable pulled at random reports of read-backs, several times running,
// while the mouse holds what the store does not: nothing is taken from a
// read-back that was cut short, so the store keeps each profile as it was
// until one completes, and then store, Monitor and mouse agree.
TEST_F(Soak, CablePulledDuringReadBacks) {
    Row row{"cable pulled during read-back"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign(36);
    const int pullsPerRun = campaign.Full() ? 8 : 5;
    // Those that ended the runs of cable pulled during apply count too.
    for (int run = 0; campaign.More(run, Pulls().readBacks); ++run) {
        ++row.runs;
        std::vector<int> before, mouseHas;
        ASSERT_TRUE(ChangeOnTheMouse(run, before, mouseHas));
        row.faults += PullDuringReadBacks(pullsPerRun, before, mouseHas, row);
        const bool back = Replug();
        EXPECT_TRUE(back) << "run " << run;
        const bool answered = back && Answers();
        row.answered += answered ? 1 : 0;
        row.lost += Lost(before, mouseHas, row);
    }
    row.figures = std::to_string(pullsPerRun) + " read-backs a run, each pulled at a random report; " +
                  std::to_string(Pulls().readBacks) + " cut short in the campaign";
    Table().push_back(row);
}

// Writes and reads that fail now and then. Writes are not retried and a
// read that fails leaves Monitor's value as it was, so right after such a
// read the store may differ from the mouse (counted, not a loss); the store
// still loads with each profile old or new, nothing hangs, and the next
// read without faults brings store and mouse into agreement.
TEST_F(Soak, FailingWritesAndReads) {
    Row row{"failing writes and reads"};
    ASSERT_TRUE(StartMonitor());
    int apart = 0;
    const Campaign campaign(4);
    for (int run = 0; campaign.More(run); ++run) {
        std::vector<int> before;
        ASSERT_TRUE(PublishChange(before, run));
        const std::vector<int> applied = Applied();
        const auto failures = static_cast<std::uint16_t>(1 + random() % 3);
        Call(vlink::FailWrites{failures});
        row.faults += failures;
        ++row.runs;
        const bool answered = Apply();
        row.answered += answered ? 1 : 0;
        EXPECT_TRUE(answered) << "run " << run;
        Call(vlink::FailWrites{0});
        const auto readFailures = static_cast<std::uint16_t>(1 + random() % 3);
        Call(vlink::FailReads{readFailures});
        row.faults += readFailures;
        EXPECT_TRUE(Replug()) << "run " << run;
        row.lost += Lost(before, applied, row, Agree::kMonitor);
        const std::vector<int> mouseNow = Mouse();
        if (const auto shared = Shared())
            for (int p = 0; p < kProfileCount; ++p)
                if (mouseNow.size() > static_cast<std::size_t>(p) && mouseNow[static_cast<std::size_t>(p)] != shared->Profiles[p].Sensitivity_X) ++apart;
        EXPECT_TRUE(Replug()) << "run " << run;
        row.lost += Lost(before, applied, row);
    }
    row.figures = std::to_string(apart) + " profiles apart from the mouse right after a read with faults";
    Table().push_back(row);
}

// A thousand events a second from the mouse, of four kinds: profile, CPI
// stage, sensitivity and tilt. Each reaches Monitor as a posted message, and
// for all but the tilt Monitor tells Option, so the time from an event to
// Option hearing of it is how late a posted message is answered. Monitor
// handles every event, ends on the last event's profile, answers a sent
// message afterwards and gives back its handles.
TEST_F(Soak, EventStorm) {
    Row row{"event storm"};
    ASSERT_TRUE(StartMonitor());
    const HANDLE process = monitor->Process().Handle();
    const ProcessCounts before = CountProcess(process);
    const auto stormMs = Budget().count() ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(2000);
    option.KeepTimes(msg::kProfileChanged);
    option.KeepTimes(msg::kSettingChanged);
    const Campaign campaign(4);
    std::vector<double> late, settingLate;  // ms from each event to Option hearing of it
    int events = 0, unanswered = 0;
    for (int run = 0; campaign.More(run); ++run) {
        ++row.runs;
        const std::size_t profileBase = option.Times(msg::kProfileChanged).size();
        const std::size_t settingBase = option.Times(msg::kSettingChanged).size();
        // Two senders take turns, event i going at i milliseconds: one alone
        // waits out a whole round trip to the mouse between its events.
        constexpr int kSenders = 3;
        std::vector<Clock::time_point> profileSent, settingSent;
        std::vector<std::vector<Clock::time_point>> profileBy(kSenders), settingBy(kSenders);
        std::atomic<int> storming{kSenders}, sent{0};
        const auto start = Clock::now();
        std::vector<std::thread> senders;
        for (int s = 0; s < kSenders; ++s)
            senders.emplace_back([&, s] {
                std::mt19937 r(static_cast<unsigned>(run * kSenders + s));
                for (int i = s; Clock::now() - start < stormMs; i += kSenders) {
                    const auto due = start + std::chrono::milliseconds(i);
                    if (Clock::now() < due) std::this_thread::sleep_until(due);
                    const auto at = Clock::now();
                    const auto kind = static_cast<EventKind>(i % 4);
                    int profile = 0;
                    if (RaiseEvent(kind, r, profile) && kind != EventKind::kTilt)
                        (kind == EventKind::kProfile ? profileBy : settingBy)[static_cast<std::size_t>(s)].push_back(at);
                    ++sent;
                }
                --storming;
            });
        // Option's stand-in hears Monitor as soon as it posts.
        while (storming) PumpMessages(2);
        for (std::thread& sender : senders) sender.join();
        // Monitor hears the events in the order the mouse raised them, which
        // is the order they were sent in, give or take one round trip.
        const auto merge = [](const std::vector<std::vector<Clock::time_point>>& by, std::vector<Clock::time_point>& into) {
            for (const auto& times : by) into.insert(into.end(), times.begin(), times.end());
            std::sort(into.begin(), into.end());
        };
        merge(profileBy, profileSent);
        merge(settingBy, settingSent);
        const vmouse::CallResult status = vmouse::Call(vlink::Status{}, 5000);
        const auto mouseStatus = status.Ok() ? vlink::DecodeStatusAnswer(status.reply.body) : std::nullopt;
        ASSERT_TRUE(mouseStatus) << "the mouse's status after the storm";
        const int last = mouseStatus->profile;
        events += sent;
        row.faults += sent;
        const auto heard = [&](UINT message, std::size_t base, std::size_t count) {
            return WaitUntil(10000, [&] { return option.Times(message).size() >= base + count; });
        };
        const bool allHeard = heard(msg::kProfileChanged, profileBase, profileSent.size()) &&
                              heard(msg::kSettingChanged, settingBase, settingSent.size());
        const auto missing = [&](UINT message, std::size_t base, std::size_t count) {
            return static_cast<long long>(base + count) - static_cast<long long>(option.Times(message).size());
        };
        EXPECT_TRUE(allHeard) << "events Monitor did not handle: "
                              << missing(msg::kProfileChanged, profileBase, profileSent.size()) << " of "
                              << profileSent.size() << " profile, "
                              << missing(msg::kSettingChanged, settingBase, settingSent.size()) << " of "
                              << settingSent.size() << " setting events";
        const auto lateness = [&](UINT message, std::size_t base, const std::vector<Clock::time_point>& sentAt,
                                  std::vector<double>& into) {
            const auto& times = option.Times(message);
            for (std::size_t i = 0; i < sentAt.size() && base + i < times.size(); ++i)
                into.push_back(std::chrono::duration<double, std::milli>(times[base + i] - sentAt[i]).count());
        };
        lateness(msg::kProfileChanged, profileBase, profileSent, late);
        lateness(msg::kSettingChanged, settingBase, settingSent, settingLate);
        DWORD_PTR ignored = 0;
        const bool answers =
            ::SendMessageTimeoutW(monitor->Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
        EXPECT_TRUE(answers) << "Monitor stopped answering after the storm";
        // Published, and stored in config.ini, as the mouse has it after the last event.
        const bool settled = WaitUntil(10000, [&] {
            const auto shared = Shared();
            return shared && shared->CurrentProfile == last &&
                   IniString(folder.Path() + L"config.ini", L"Setting", L"CurrentProfile") == std::to_wstring(last);
        });
        EXPECT_TRUE(settled) << "the mouse's profile after the last event, " << last + 1;
        const bool ok = answers && settled && allHeard;
        row.answered += ok ? 1 : 0;
        unanswered += ok ? 0 : 1;
    }
    PumpMessages(1000);
    const ProcessCounts after = CountProcess(process);
    if (before.handles) {
        EXPECT_LE(after.handles, before.handles + 10) << "handles kept after the storm";
    }
    const double slowestProfile = late.empty() ? 0 : *std::max_element(late.begin(), late.end());
    const double slowestSetting = settingLate.empty() ? 0 : *std::max_element(settingLate.begin(), settingLate.end());
    late.insert(late.end(), settingLate.begin(), settingLate.end());
    std::sort(late.begin(), late.end());
    const auto at = [&](double share) {
        return late.empty() ? 0.0 : late[std::min(late.size() - 1, static_cast<std::size_t>(share * late.size()))];
    };
    const auto over = std::count_if(late.begin(), late.end(), [](double ms) { return ms > 100; });
    char figures[400];
    std::snprintf(figures, sizeof figures,
                  "%d events (%.0f a second); event to Option told: median %.1f ms, 99th %.0f ms, slowest %.0f ms (profile %.0f, "
                  "setting %.0f), %d over 100 ms (aim: none); private %.1f -> %.1f MB; handles %lu -> %lu",
                  events, row.runs ? events / (row.runs * std::chrono::duration<double>(stormMs).count()) : 0.0,
                  at(0.5), at(0.99), late.empty() ? 0.0 : late.back(), slowestProfile, slowestSetting,
                  static_cast<int>(over), before.privateMb,
                  after.privateMb, static_cast<unsigned long>(before.handles), static_cast<unsigned long>(after.handles));
    row.figures = figures;
    Table().push_back(row);
}

// Monitor ended by force during an apply or while it reads the mouse: the
// next start loads the store, reads the mouse and agrees with it.
TEST_F(Soak, MonitorEndedByForce) {
    Row row{"Monitor ended by force"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign(4);
    for (int run = 0; campaign.More(run); ++run) {
        std::vector<int> before;
        ASSERT_TRUE(PublishChange(before, run));
        const std::vector<int> applied = Applied();
        ++row.runs;
        ++row.faults;
        if (run % 2 == 0) {
            ::PostMessageW(monitor->Window(), msg::kApply, msg::kApplyNormal, 0);
            ::Sleep(static_cast<DWORD>(random() % 400));
        } else {
            Call(vlink::Unplug{});
            ::Sleep(200);
            Call(vlink::Plug{});
            ::Sleep(static_cast<DWORD>(random() % 8000));
        }
        ::TerminateProcess(monitor->Process().Handle(), 9);
        monitor->Process().WaitForExit(10000);
        monitor.reset();
        const bool started = StartMonitor();
        row.answered += started ? 1 : 0;
        EXPECT_TRUE(started) << "run " << run;
        if (!started) break;
        row.lost += Lost(before, applied, row);
    }
    Table().push_back(row);
}

// Monitor ended by force while it saves. The mouse is changed where the
// store does not hear of it, and a read-back, which saves what it read, is
// watched for the file each write makes beside its target; Monitor is
// ended the moment one appears. Every file still loads, each profile
// whole, and the next start reads the mouse and agrees with it.
TEST_F(Soak, MonitorEndedDuringASave) {
    Row row{"Monitor ended during a save"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign(4);
    const auto writing = [&] {
        for (const wchar_t* pattern : {L"*.tmp", L"config\\*.tmp"}) {
            WIN32_FIND_DATAW found;
            const HANDLE search = ::FindFirstFileW((folder.Path() + pattern).c_str(), &found);
            if (search == INVALID_HANDLE_VALUE) continue;
            ::FindClose(search);
            return true;
        }
        return false;
    };
    int missed = 0;
    for (int run = 0; campaign.More(run); ++run) {
        ++row.runs;
        std::vector<int> before, mouseHas;
        ASSERT_TRUE(ChangeOnTheMouse(run, before, mouseHas));
        const int done = option.Count(msg::kReadBackDone);
        Call(vlink::Unplug{});
        ::Sleep(200);
        Call(vlink::Plug{});
        // A save can come and go between two looks: such a run ends
        // Monitor once the read-back has answered instead.
        bool caught = false;
        const auto until = Clock::now() + std::chrono::milliseconds(kReadAllMs);
        while (Clock::now() < until && !(caught = writing()) && option.Count(msg::kReadBackDone) == done)
            PumpMessages(0);
        ::TerminateProcess(monitor->Process().Handle(), 9);
        monitor->Process().WaitForExit(10000);
        monitor.reset();
        if (caught)
            ++row.faults;
        else
            ++missed;
        // Whatever the store holds now, each profile is whole.
        row.lost += Lost(before, mouseHas, row, Agree::kNone);
        const bool started = StartMonitor();
        row.answered += started ? 1 : 0;
        EXPECT_TRUE(started) << "run " << run;
        if (!started) break;
        row.lost += Lost(before, mouseHas, row);
    }
    row.figures = std::to_string(missed) + " runs found no save under way and ended Monitor after the read-back";
    Table().push_back(row);
}

// Monitor left running with the mouse for the campaign's share of time (20 s
// in the short one): an event from the mouse every 100 ms and an apply
// every 15 s. Its private memory and handles, sampled every 2 s, must stay
// flat: the slopes are printed.
TEST_F(Soak, LongRun) {
    Row row{"long run"};
    ASSERT_TRUE(StartMonitor());
    const auto length = Budget().count() ? Budget(12) : std::chrono::milliseconds(20000);
    const HANDLE process = monitor->Process().Handle();
    std::vector<double> minutes, memory, handles;
    const auto start = Clock::now();
    auto nextSample = start, nextApply = start + std::chrono::seconds(5);
    int run = 0;
    std::mt19937 r(7);
    while (Clock::now() - start < length) {
        const auto now = Clock::now();
        if (now >= nextSample) {
            const ProcessCounts counts = CountProcess(process);
            minutes.push_back(std::chrono::duration<double>(now - start).count() / 60.0);
            memory.push_back(counts.privateMb);
            handles.push_back(counts.handles);
            nextSample += std::chrono::seconds(2);
        }
        if (now >= nextApply) {
            std::vector<int> before;
            if (PublishChange(before, run++)) {
                ++row.runs;
                const bool answered = Apply();
                row.answered += answered ? 1 : 0;
                EXPECT_TRUE(answered) << "apply " << run;
            }
            nextApply = Clock::now() + std::chrono::seconds(15);
        }
        int profile = 0;
        RaiseEvent(static_cast<EventKind>(r() % 4), r, profile);
        ++row.faults;
        PumpMessages(100);
    }
    EXPECT_TRUE(Answers()) << "Monitor stopped answering";
    const int n = static_cast<int>(minutes.size());
    char figures[320];
    std::snprintf(figures, sizeof figures,
                  "%.1f min, %d events; private %.1f -> %.1f MB, %+.2f MB/min; handles %.0f -> %.0f, %+.1f/min "
                  "(aim: flat)",
                  n ? minutes.back() : 0.0, row.faults, n ? memory.front() : 0.0, n ? memory.back() : 0.0,
                  SlopePerMinute(minutes.data(), memory.data(), n), n ? handles.front() : 0.0,
                  n ? handles.back() : 0.0, SlopePerMinute(minutes.data(), handles.data(), n));
    row.figures = figures;
    Table().push_back(row);
}
