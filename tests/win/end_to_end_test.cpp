// The whole background side at once: the virtual mouse, devgate.dll and
// Monitor as real processes in a scratch program folder, with a window
// standing in for Option and one for the on-screen display.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/shared_block_win.h"
#include "common/text_field.h"
#include "monitor/events/osd_settings.h"
#include "monitor_harness.h"
#include "virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr DWORD kReadAllMs = 25000;  // the mouse needs at least 9 s of pauses for it

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Add(L"app\\devgate.dll", L"devgate.dll");
        WriteBytes(folder.Path() + L"devgate.ini", "[Device]\r\nBackend=virtual\r\n");
        OsdSettings osd;
        osd.bytes[8] = 1;  // show profile changes
        ::WritePrivateProfileStructW(L"OSDSetting", L"config", osd.bytes, sizeof osd.bytes, Index().c_str());
        ASSERT_TRUE(mouse.Ready());
    }

    void StartMonitor() {
        monitor = std::make_unique<RunningMonitor>(folder);
        ASSERT_TRUE(monitor->Window());
    }

    std::wstring Index() const { return folder.Path() + L"config.ini"; }

    std::unique_ptr<SettingsBlock> Shared() const {
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        EXPECT_TRUE(shared.Open() && shared.Fetch(*block));
        return block;
    }

    void Publish(const SettingsBlock& block) const {
        CSharedBlock shared;
        ASSERT_TRUE(shared.Open() && shared.Publish(block));
    }

    std::vector<std::string> Log() const { return Lines(Mousectl(L"log").out); }

    MonitorFolder folder;
    VirtualMouseProcess mouse{folder.Path() + L"mouse.bin"};
    StandInWindow option{kOptionWindowTitle};
    StandInWindow display{kOsdWindowTitle};
    std::unique_ptr<RunningMonitor> monitor;
};

// The words of a log line: milliseconds, SET or GET, the bytes.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

}  // namespace

TEST_F(EndToEnd, ReadBackProfileChangeApplyAndGameSwitch) {
    // The mouse as the user left it: profile 3, stage 5.
    ASSERT_EQ(Mousectl(L"profile 3").exitCode, 0u);
    ASSERT_EQ(Mousectl(L"stage 5").exitCode, 0u);
    StartMonitor();

    // Read back shortly after start, saved and published.
    ASSERT_TRUE(option.WaitFor(msg::kReadBackDone, kReadAllMs));
    EXPECT_EQ(IniString(Index(), L"Setting", L"Device"), L"1");
    EXPECT_EQ(IniString(Index(), L"Setting", L"CurrentProfile"), L"2");
    auto shared = Shared();
    EXPECT_EQ(shared->CurrentProfile, 2);
    EXPECT_EQ(shared->Profiles[2].CpiStep, 4);
    auto stored = std::make_unique<SettingsBlock>();
    ClearBlock(*stored);
    CProfileStore(folder.Path()).LoadAll(*stored);
    for (int p = 0; p < kProfileCount; ++p) {
        if (p == 2) continue;  // its pointer fields come back from the registry, not the file
        ProfileRecord expected = shared->Profiles[p];
        std::memset(expected.dpiIndicator, kIndicatorNotSet, sizeof expected.dpiIndicator);
        EXPECT_EQ(std::memcmp(&stored->Profiles[p], &expected, sizeof expected), 0) << "profile " << p;
    }
    EXPECT_TRUE(WaitUntil(5000, [&] {  // and the mouse told its host runs
        const auto last = Words(Log().back());
        return last.size() == 5 && last[1] == "SET" && last[2] == "0E" && last[4] == "01";
    }));

    // The user switches profile on the mouse.
    ASSERT_EQ(Mousectl(L"profile 5").exitCode, 0u);
    EXPECT_TRUE(option.WaitFor(msg::kProfileChanged, 5000));
    EXPECT_TRUE(WaitUntil(5000, [&] { return IniString(Index(), L"Setting", L"CurrentProfile") == L"4"; }));
    EXPECT_EQ(Shared()->CurrentProfile, 4);

    // An apply of one settings change writes exactly that report.
    shared = Shared();
    shared->Profiles[1].Sensitivity_X = 7;
    shared->SettingsChanged[1] = 1;
    Publish(*shared);
    const std::size_t before = Log().size();
    ::PostMessageW(monitor->Window(), msg::kApply, 0, 0);
    ASSERT_TRUE(option.WaitFor(msg::kApplyDone, 10000));
    const std::vector<std::string> log = Log();
    std::vector<std::vector<std::string>> written;
    for (std::size_t i = before; i < log.size(); ++i) written.push_back(Words(log[i]));
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(std::vector<std::string>(written[0].begin() + 1, written[0].begin() + 6),
              (std::vector<std::string>{"SET", "06", "25", "01", "07"}));

    // The game of profile 2 comes to the foreground.
    shared = Shared();
    shared->SettingsChanged[1] = 0;
    SetFieldText(shared->Profiles[1].GameFile, u"C:\\Games\\WIN_TESTS.EXE");
    Publish(*shared);
    ::SendMessageW(monitor->Window(), msg::kReloadShared, 0, 0);
    StandInWindow game(L"Tamber game window");
    const HWND gameWindow = ::FindWindowW(nullptr, L"Tamber game window");
    ::ShowWindow(gameWindow, SW_SHOW);
    ::SetForegroundWindow(gameWindow);
    const int told = option.Count(msg::kProfileChanged);
    ASSERT_TRUE(WaitUntil(10000, [&] { return option.Count(msg::kProfileChanged) > told; }));
    EXPECT_EQ(Shared()->CurrentProfile, 1);
    std::vector<std::string> select;
    EXPECT_TRUE(WaitUntil(5000, [&] {  // the worker tells the mouse
        select = Words(Log().back());
        return select.size() == 5 && select[2] == "05";
    }));
    select.erase(select.begin());
    EXPECT_EQ(select, (std::vector<std::string>{"SET", "05", "03", "01"}));
    // The display hears of it at once, and again from the worker once the mouse has it.
    EXPECT_TRUE(WaitUntil(5000, [&] { return display.Count(msg::kOsdShow) >= 2; }));
    EXPECT_TRUE(monitor->Exit());
}

TEST_F(EndToEnd, UnplugDuringReadBackSavesNothingAndThePlugReadsAgain) {
    StartMonitor();
    PumpMessages(3000);  // in the middle of the read-back
    ASSERT_EQ(Mousectl(L"unplug").exitCode, 0u);
    EXPECT_TRUE(option.WaitFor(WM_CLOSE, 5000));
    EXPECT_TRUE(WaitUntil(5000, [&] { return IniString(Index(), L"Setting", L"Device") == L"0"; }));
    PumpMessages(1000);
    EXPECT_FALSE(FileExists(folder.Path() + L"config\\Default0.gmp"));
    EXPECT_EQ(option.Count(msg::kReadBackDone), 0);

    ASSERT_EQ(Mousectl(L"plug").exitCode, 0u);
    ASSERT_TRUE(option.WaitFor(msg::kReadBackDone, kReadAllMs));
    EXPECT_EQ(IniString(Index(), L"Setting", L"Device"), L"1");
    EXPECT_TRUE(FileExists(folder.Path() + L"config\\Default4.gmp"));
    EXPECT_TRUE(monitor->Exit());
}

namespace {

// The host-mode reports in the mouse's log, as their value bytes.
std::vector<std::string> HostModes(const std::vector<std::string>& log) {
    std::vector<std::string> modes;
    for (const std::string& line : log) {
        const auto w = Words(line);
        if (w.size() == 5 && w[1] == "SET" && w[2] == "0E") modes.push_back(w[4]);
    }
    return modes;
}

}  // namespace

// Ended from the tray while the read-back after start runs, with applies
// queued behind it: the queue is dropped, the host-ending report is the last
// one the mouse gets, and Monitor is gone at once.
TEST_F(EndToEnd, ExitDuringTheReadBackEndsWithTheHostEndingReport) {
    StartMonitor();
    PumpMessages(3000);  // in the middle of the read-back
    auto shared = Shared();
    shared->SettingsChanged[1] = 1;
    Publish(*shared);
    for (int i = 0; i < 3; ++i) {  // handled when the call returns: three requests wait for the worker
        DWORD_PTR ignored = 0;
        ::SendMessageTimeoutW(monitor->Window(), msg::kApply, 0, 0, SMTO_NORMAL, 5000, &ignored);
    }
    ::PostMessageW(monitor->Window(), WM_COMMAND, cmd::kExitMonitor, 0);
    EXPECT_TRUE(monitor->Process().WaitForExit(2000));
    PumpMessages(500);
    const auto log = Log();
    const auto modes = HostModes(log);
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.back(), "00");
    EXPECT_EQ(Words(log.back())[2], "0E") << "nothing after the host-ending report";
    for (const std::string& line : log) {
        const auto w = Words(line);
        EXPECT_FALSE(w[1] == "SET" && w[2] == "06") << "an apply ran after the exit";
    }
}

// The user applies while the read-back after start runs: what was applied
// is what the mouse, the store and the shared block hold once both are done.
TEST_F(EndToEnd, AnApplyDuringTheReadBackIsWhatEveryoneHoldsAfterwards) {
    StartMonitor();
    PumpMessages(3000);  // in the middle of the read-back
    auto shared = Shared();
    shared->Profiles[2].ColorFlag = 1;
    shared->Profiles[2].ColorOptions1 = 4;  // the mouse's colour 5
    shared->SettingsChanged[2] = 1;
    Publish(*shared);
    ::PostMessageW(monitor->Window(), msg::kApply, 0, 0);
    ASSERT_TRUE(option.WaitFor(msg::kApplyDone, kReadAllMs));
    PumpMessages(1000);  // a read-back that was still going would end by now

    EXPECT_EQ(Shared()->Profiles[2].ColorOptions1, 4);
    auto stored = std::make_unique<SettingsBlock>();
    ClearBlock(*stored);
    CProfileStore(folder.Path()).LoadAll(*stored);
    EXPECT_EQ(stored->Profiles[2].ColorOptions1, 4);
    EXPECT_EQ(stored->Profiles[2].ColorFlag, 1);
    const std::string dump = Mousectl(L"dump").out;
    const std::size_t third = dump.find("\nprofile 3\n");
    ASSERT_NE(third, std::string::npos);
    EXPECT_EQ(dump.find("lighting     colour 5 ", third), dump.find("lighting", third));
    EXPECT_EQ(HostModes(Log()).back(), "01");
    EXPECT_TRUE(monitor->Exit());
}
