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
#include "devices/virtual/link_client_win.h"
#include "monitor_harness.h"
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

// The time each scenario may take: a share of TAMBER_SOAK_MINUTES, or none
// for the short campaign, which counts runs instead.
std::chrono::milliseconds Budget() {
    const char* minutes = std::getenv("TAMBER_SOAK_MINUTES");
    if (!minutes || std::atof(minutes) <= 0) return {};
    return std::chrono::milliseconds(static_cast<long long>(std::atof(minutes) * 60000.0 / 4.0));
}

class Campaign {
public:
    Campaign() : started_(Clock::now()), budget_(Budget()) {}
    bool More(int runs) const {
        if (budget_.count() == 0) return runs < kShortRuns;
        return runs < kShortRuns || Clock::now() - started_ < budget_;
    }

private:
    Clock::time_point started_;
    std::chrono::milliseconds budget_;
};

bool Call(const vlink::Request& request) { return vmouse::Call(request, 5000).Ok(); }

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

    // Each profile's sensitivity as the mouse itself holds it, from its dump.
    static std::vector<int> Mouse() {
        std::vector<int> values;
        for (const std::string& line : Lines(Mousectl(L"dump").out)) {
            const auto at = line.find("sensitivity  x ");
            if (at != std::string::npos) values.push_back(std::atoi(line.c_str() + at + 15));
        }
        return values;
    }

    // What the store holds now against what each profile held before the
    // apply (as Monitor and as the mouse had it) and what it was given, and
    // against what Monitor publishes; with `withMouse`, against the mouse's
    // own memory too. The number of profiles lost.
    int Lost(const std::vector<int>& before, const std::vector<int>& applied, Row& row, bool withMouse = true) const {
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
                               (mouseBefore_.size() > i && value == mouseBefore_[i]);
            const bool agrees = shared && shared->Profiles[p].Sensitivity_X == value &&
                                (!withMouse || (mouseNow.size() > i && mouseNow[i] == value));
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

// The cable is pulled after a random number of the apply's reports; once it
// is back, the whole mouse is read again, and the store and the mouse agree
// on profiles that are each either the old or the new one.
TEST_F(Soak, CablePulledDuringAnApply) {
    Row row{"cable pulled during apply"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign;
    for (int run = 0; campaign.More(run); ++run) {
        std::vector<int> before;
        ASSERT_TRUE(PublishChange(before, run));
        const std::vector<int> applied = Applied();
        Call(vlink::UnplugAfter{static_cast<std::uint16_t>(1 + random() % (kProfileCount + 1))});
        ++row.runs;
        const bool answered = Apply();
        row.answered += answered ? 1 : 0;
        EXPECT_TRUE(answered) << "run " << run;
        if (!Plugged()) ++row.faults;
        Call(vlink::UnplugAfter{0});
        EXPECT_TRUE(Replug()) << "run " << run;
        row.lost += Lost(before, applied, row);
    }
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
    const Campaign campaign;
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
        row.lost += Lost(before, applied, row, false);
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

// A thousand events a second from the mouse (profile and CPI stage) while
// the test asks Monitor for an answer every few milliseconds: it answers
// throughout, ends on the last event's profile and gives back its handles.
TEST_F(Soak, EventStorm) {
    Row row{"event storm"};
    ASSERT_TRUE(StartMonitor());
    const HANDLE process = monitor->Process().Handle();
    DWORD handlesBefore = 0;
    ::GetProcessHandleCount(process, &handlesBefore);
    const auto stormMs = Budget().count() ? std::chrono::milliseconds(10000) : std::chrono::milliseconds(2000);
    const Campaign campaign;
    double slowest = 0;
    int events = 0;
    int lastProfile = 1;
    for (int run = 0; campaign.More(run); ++run) {
        ++row.runs;
        std::atomic<bool> storming{true};
        std::atomic<int> sent{0};
        std::atomic<int> last{1};
        std::thread storm([&] {
            std::mt19937 r(static_cast<unsigned>(run));
            const auto start = Clock::now();
            for (int i = 0; Clock::now() - start < stormMs; ++i) {
                // On schedule: event i goes at i milliseconds.
                const auto due = start + std::chrono::milliseconds(i);
                if (Clock::now() < due) std::this_thread::sleep_until(due);
                if (i % 2 == 0) {
                    const int profile = 1 + static_cast<int>(r() % kProfileCount);
                    if (Call(vlink::SelectProfile{static_cast<std::uint8_t>(profile - 1)})) last = profile;
                } else {
                    Call(vlink::SetCpiStage{static_cast<std::uint8_t>(r() % 5)});
                }
                ++sent;
            }
            storming = false;
        });
        while (storming) {
            const auto asked = Clock::now();
            DWORD_PTR ignored = 0;
            const bool answered =
                ::SendMessageTimeoutW(monitor->Window(), WM_NULL, 0, 0, SMTO_NORMAL, 10000, &ignored) != 0;
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
            slowest = std::max(slowest, ms);
            EXPECT_TRUE(answered) << "Monitor stopped answering during the storm";
            if (!answered) break;
            ::Sleep(10);
        }
        storm.join();
        events += sent;
        row.faults += sent;
        lastProfile = last;
        const bool settled = WaitUntil(10000, [&] {
            const auto shared = Shared();
            return shared && shared->CurrentProfile == lastProfile - 1;
        });
        row.answered += settled ? 1 : 0;
        EXPECT_TRUE(settled) << "the last event's profile, " << lastProfile;
    }
    ::Sleep(1000);
    DWORD handlesAfter = 0;
    ::GetProcessHandleCount(process, &handlesAfter);
    if (handlesBefore) EXPECT_LE(handlesAfter, handlesBefore + 5) << "handles kept after the storm";
    char figures[160];
    std::snprintf(figures, sizeof figures, "%d events; slowest answer %.0f ms (aim: under 100 ms)", events, slowest);
    row.figures = figures;
    if (handlesBefore)
        row.figures += "; handles " + std::to_string(handlesBefore) + " -> " + std::to_string(handlesAfter);
    Table().push_back(row);
}

// Monitor ended by force during an apply or while it reads the mouse: the
// next start loads the store, reads the mouse and agrees with it.
TEST_F(Soak, MonitorEndedByForce) {
    Row row{"Monitor ended by force"};
    ASSERT_TRUE(StartMonitor());
    const Campaign campaign;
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
