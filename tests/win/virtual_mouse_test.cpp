// The virtual mouse for real: VirtualMouse.exe started from build/tools with
// its memory in a scratch folder, driven through devgate's virtual backend
// and through mousectl, as Monitor and a person would drive it.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "devices/devgate/device_backend_win.h"
#include "devices/virtual/link_client_win.h"
#include "devices/virtual/mouse_window_win.h"
#include "monitor_harness.h"
#include "virtual_mouse_harness.h"
#include "temp_folder.h"

using namespace tamber;
using namespace tamber::test;

namespace {

// The two message numbers handed to OpenMonitor. RecorderWindow keeps only messages carrying one
// of them, so they must differ from each other for Presence and Event messages to stay apart.
constexpr UINT kEventMessage = 1325;
constexpr UINT kPresenceMessage = 1326;
constexpr DWORD kStartMs = 20000;  // the first Wine program of a prefix starts slowly
// How long a test waits for a VirtualMouse process to end, whether it was told to close or was
// ended by force.
constexpr DWORD kExitMs = 10000;
// The default wait in RecorderWindow::WaitFor for a posted device message to be recorded.
constexpr DWORD kMessageMs = 5000;

using Bytes = std::vector<std::uint8_t>;

// --- the programs ---------------------------------------------------------------

std::string Hex(const Bytes& bytes) {
    // Each byte becomes a space and two upper-case hex digits, so {4, 2, 16} gives " 04 02 10".
    // The leading space matches the log format, where the third regex group captures the bytes
    // together with their spaces.
    std::string text;
    // Three characters plus the terminator; snprintf is given sizeof hex, so it never writes past
    // it.
    char hex[4];
    for (const std::uint8_t b : bytes) {
        std::snprintf(hex, sizeof hex, " %02X", b);
        text += hex;
    }
    return text;
}

// --- Monitor's side ------------------------------------------------------------------

struct Message {
    // Equality is field by field. WaitFor's std::find relies on it, and so does comparing
    // Received() with an expected vector.
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message&) const = default;
};

// Lets gtest print a Message in failure output, with wParam and lParam in hex. The stream is
// switched back to decimal afterwards.
std::ostream& operator<<(std::ostream& out, const Message& m) {
    return out << "{" << m.message << ", 0x" << std::hex << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// A window standing in for Monitor's: records the device messages it gets.
class RecorderWindow {
public:
    // Creates a 1x1 popup without WS_VISIBLE, so it is never shown, and stores this in
    // GWLP_USERDATA so the static Proc can find the object. Messages that arrive before
    // SetWindowLongPtrW only reach DefWindowProc. A second RecorderWindow in the same process
    // finds the class already registered; RegisterClassW then fails, but the existing class has
    // the same Proc, so CreateWindowExW still works.
    RecorderWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &RecorderWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TamberTestDeviceRecorder";
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, wc.hInstance,
                                  nullptr);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    // The pointer is cleared first, so messages delivered during DestroyWindow find no object to
    // record into.
    ~RecorderWindow() {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
    // Not copyable, because the window holds a raw pointer to this exact object.
    RecorderWindow(const RecorderWindow&) = delete;
    RecorderWindow& operator=(const RecorderWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    const std::vector<Message>& Received() const { return received_; }
    void Clear() { received_.clear(); }
    // Becomes true as soon as a message equal to m is among those recorded, or false after ms.
    // Messages recorded earlier also match, so tests call Clear() before waiting for a repeat of a
    // message they have already seen.
    bool WaitFor(const Message& m, DWORD ms = kMessageMs) const {
        return WaitUntil(ms, [&] { return std::find(received_.begin(), received_.end(), m) != received_.end(); });
    }

private:
    // Looks up the object through the user data. Only the two device message numbers are recorded,
    // and every message, recorded or not, still goes on to DefWindowProcW.
    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<RecorderWindow*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (self && (message == kEventMessage || message == kPresenceMessage))
            self->received_.push_back({message, wParam, lParam});
        return ::DefWindowProcW(wnd, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
    // Kept in arrival order. It is only touched on the thread that owns the window.
    std::vector<Message> received_;
};

// plugged is 1 for a mouse plugged in and 0 for one pulled out, carried in wParam; lParam is
// always 0.
Message Presence(int plugged) { return {kPresenceMessage, static_cast<WPARAM>(plugged), 0}; }
// The event class goes in wParam and the value in lParam. For example, "mousectl event 3000 3" is
// expected to arrive as Event(0x3000, 3), so mousectl reads the class as hex.
Message Event(WPARAM eventClass, LPARAM value) { return {kEventMessage, eventClass, value}; }

// --- reports -----------------------------------------------------------------------------

Bytes SettingsReport(std::uint8_t p, std::uint8_t sensitivity) {
    // 37 bytes: byte 0 is the report id and byte 1 equals the length. p goes into byte 2 and
    // sensitivity into bytes 3 and 4; every other byte is fixed.
    return {6,  37, p, sensitivity, sensitivity, 0x0F, 18, 36, 55, 115, 115, 18, 36, 55, 115, 115, 1, 1, 2,
            3,  4,  5, 1,           2,           0,    2,  1,  1,  1,   0,   1,  1,  0,  0,   0,   4, 1};
}

// The button report of profile `p` as a new mouse answers it.
Bytes FactoryButtons(std::uint8_t p) {
    // Fifteen codes, one per button, in button order.
    constexpr std::uint8_t kCodes[] = {1, 2, 3, 7, 8, 13, 0, 21, 0, 0, 0, 0, 0, 9, 10};
    // Button k owns three bytes starting at 3 + 3k, with its code in the first of them. Button
    // 14's code therefore lands at byte 45, and bytes 48 and 49 stay zero.
    Bytes r(50, 0);
    r[0] = 7;
    r[1] = 50;
    r[2] = p;
    for (int k = 0; k < 15; ++k) r[static_cast<std::size_t>(3 + 3 * k)] = kCodes[k];
    return r;
}

// button counts from zero. ButtonReportWith(0, 1, 16) changes byte 6, the second button of profile
// index 0, which is the button that "mousectl press 2" then presses.
Bytes ButtonReportWith(std::uint8_t p, int button, std::uint8_t code) {
    Bytes r = FactoryButtons(p);
    r[static_cast<std::size_t>(3 + 3 * button)] = code;
    return r;
}

// Passes on SetFeature's result unchanged. The tests treat 0 as failure and anything else as
// success.
int Send(devgate::DeviceBackend& mouse, Bytes report) {
    return mouse.SetFeature(report.data(), static_cast<int>(report.size()));
}

// Reads as Monitor does: a zeroed buffer with the id in byte 0.
std::optional<Bytes> Read(devgate::DeviceBackend& mouse, std::uint8_t id, int length) {
    // A read that returns any count other than length, a short one included, gives nullopt rather
    // than a partly filled buffer.
    Bytes buffer(static_cast<std::size_t>(length), 0);
    buffer[0] = id;
    if (mouse.GetFeature(buffer.data(), length) != length) return std::nullopt;
    return buffer;
}

// A virtual mouse in a scratch folder, with Monitor's window registered
// through the backend and the feature interface open.
class VirtualMouseTest : public testing::Test {
protected:
    // The mouse is started first, so that OpenFeature has a device to open. A failed ASSERT here
    // ends the test before its body runs.
    void SetUp() override {
        mouse_ = std::make_unique<VirtualMouseProcess>(StatePath());
        ASSERT_TRUE(mouse_->Ready()) << "VirtualMouse.exe did not start (is another one running?)";
        backend_->OpenMonitor(recorder_.Handle(), kEventMessage, kPresenceMessage);
        ASSERT_TRUE(backend_->OpenFeature());
    }
    // Runs while recorder_ still exists, because members are destroyed only after TearDown. mouse_
    // is checked in case SetUp never created it.
    void TearDown() override {
        backend_->CloseMonitor();
        if (mouse_) {
            EXPECT_TRUE(mouse_->Close());
        }
    }

    // Each test has its own scratch folder, so state written by one test is never loaded by
    // another.
    std::wstring StatePath() const { return folder_.Path() + L"mouse.bin"; }
    // The new process gets the same state path, so it starts from what the old one saved. The old
    // process is closed and checked first because a second VirtualMouse exits at once (see
    // ASecondVirtualMouseEndsAtOnce).
    void Restart() {
        ASSERT_TRUE(mouse_->Close());
        mouse_ = std::make_unique<VirtualMouseProcess>(StatePath());
        ASSERT_TRUE(mouse_->Ready());
    }

    // Members are destroyed in reverse order: mouse_, then backend_, then recorder_, then folder_.
    // The folder therefore outlives the process that uses its file, and the window outlives the
    // backend that posts to it.
    TempFolder folder_;
    RecorderWindow recorder_;
    // Created with the fixture, before SetUp starts the mouse.
    std::unique_ptr<devgate::DeviceBackend> backend_ = devgate::CreateVirtualBackend();
    std::unique_ptr<VirtualMouseProcess> mouse_;
};

}  // namespace

TEST_F(VirtualMouseTest, ReportsRoundTripThroughTheModelAndTheLogShowsEachExchange) {
    const Bytes settings = SettingsReport(2, 7);
    ASSERT_NE(Send(*backend_, settings), 0);
    ASSERT_NE(Send(*backend_, {4, 2, 16}), 0);
    const std::optional<Bytes> answer = Read(*backend_, 6, 37);
    ASSERT_TRUE(answer);
    // The answered layout: profile, sensitivities and stage mask in place,
    // the X levels next, the stage five places earlier than written.
    EXPECT_EQ(Bytes(answer->begin(), answer->begin() + 12), (Bytes{6, 37, 2, 7, 7, 0x0F, 18, 36, 55, 115, 115, 1}));

    // Three exchanges were made, so the log must show exactly three lines, in the order they
    // happened.
    const ToolRun log = Mousectl(L"log");
    ASSERT_EQ(log.exitCode, 0u) << log.err;
    const std::vector<std::string> lines = Lines(log.out);
    ASSERT_EQ(lines.size(), 3u) << log.out;
    // Group 1 is the milliseconds, group 2 the direction, group 3 the bytes. For "12 SET 04 02
    // 10", group 3 is " 04 02 10", which matches what Hex produces.
    const std::regex format("^([0-9]+) (SET|GET)(( [0-9A-F]{2})*)$");
    // The GET line must carry the bytes the read returned, not the zeroed request buffer.
    const std::string expected[][2] = {{"SET", Hex(settings)}, {"SET", Hex({4, 2, 16})}, {"GET", Hex(*answer)}};
    // Starts at 0, so the first timestamp only needs to be non-negative, which the regex already
    // guarantees.
    long long previous = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(lines[i], m, format));
        EXPECT_EQ(m[2].str(), expected[i][0]);
        EXPECT_EQ(m[3].str(), expected[i][1]);
        const long long ms = std::stoll(m[1].str());
        EXPECT_GE(ms, previous) << "milliseconds since start, in order";
        previous = ms;
    }
}

TEST_F(VirtualMouseTest, FailedReadsLeaveTheBufferAloneAndAreLoggedWithoutBytes) {
    // Makes the next two GetFeature calls fail.
    const ToolRun fail = Mousectl(L"fail-reads 2");
    ASSERT_EQ(fail.exitCode, 0u) << fail.err;
    // The first byte, 5, is the report id; the rest start at zero.
    Bytes buffer = {5, 0, 0};
    EXPECT_EQ(backend_->GetFeature(buffer.data(), 3), 0);
    EXPECT_EQ(backend_->GetFeature(buffer.data(), 3), 0);
    // Both failed calls returned 0 and left the buffer exactly as the caller filled it.
    EXPECT_EQ(buffer, (Bytes{5, 0, 0}));
    // The third call succeeds again and returns all 3 bytes.
    EXPECT_EQ(backend_->GetFeature(buffer.data(), 3), 3);
    EXPECT_EQ(buffer, (Bytes{5, 3, 0}));

    // Failed reads are logged as a bare GET; only the successful read lists its bytes.
    const std::vector<std::string> lines = Lines(Mousectl(L"log").out);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex("^[0-9]+ GET$"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex("^[0-9]+ GET$"))) << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("^[0-9]+ GET 05 03 00$"))) << lines[2];
}

TEST_F(VirtualMouseTest, UnplugFailsEveryFeatureCallAndPlugNeedsTheInterfaceOpenedAgain) {
    // Pulling the mouse out must post Presence(0) to the monitor window.
    ASSERT_EQ(Mousectl(L"unplug").exitCode, 0u);
    EXPECT_TRUE(recorder_.WaitFor(Presence(0)));
    // While the mouse is unplugged the interface cannot be opened, and writes and reads both fail.
    EXPECT_FALSE(backend_->OpenFeature());
    EXPECT_EQ(Send(*backend_, {5, 3, 1}), 0);
    EXPECT_FALSE(Read(*backend_, 5, 3));
    EXPECT_NE(Mousectl(L"status").out.find("plugged: no"), std::string::npos);
    const ToolRun press = Mousectl(L"press 1");
    // An unplugged mouse rejects presses with exit code 3, which is distinct from the 1 for bad
    // arguments and the 2 for no mouse running.
    EXPECT_EQ(press.exitCode, 3u) << "an unplugged mouse takes no presses";

    // Cleared so that only the messages caused by the plug are counted.
    recorder_.Clear();
    ASSERT_EQ(Mousectl(L"plug").exitCode, 0u);
    EXPECT_TRUE(recorder_.WaitFor(Presence(1)));
    // Plugging in posts exactly one message, Presence(1).
    EXPECT_EQ(recorder_.Received(), std::vector<Message>{Presence(1)});
    EXPECT_EQ(Send(*backend_, {5, 3, 1}), 0) << "the interface closed by the unplug stays closed";
    // Only a fresh OpenFeature after the plug makes feature calls work again; report 5 then reads
    // back the value just written.
    ASSERT_TRUE(backend_->OpenFeature());
    EXPECT_NE(Send(*backend_, {5, 3, 1}), 0);
    EXPECT_EQ(Read(*backend_, 5, 3), (Bytes{5, 3, 1}));
}

TEST_F(VirtualMouseTest, EventsFromMousectlAndFromButtonPressesReachTheWindow) {
    // The class is read as hex and the value arrives unchanged.
    ASSERT_EQ(Mousectl(L"event 3000 3").exitCode, 0u);
    EXPECT_TRUE(recorder_.WaitFor(Event(0x3000, 3)));

    // Button 2 holds a macro in profile 1, which is current.
    ASSERT_NE(Send(*backend_, ButtonReportWith(0, 1, 16)), 0);
    // The press output names the event class and value it sent, and the same event must reach the
    // window.
    const ToolRun press = Mousectl(L"press 2");
    ASSERT_EQ(press.exitCode, 0u) << press.err;
    EXPECT_EQ(press.out, "button 2: sent event 4000 0002\n");
    EXPECT_TRUE(recorder_.WaitFor(Event(0x4000, 2)));

    // Profiles are numbered from 1 in mousectl and in the event value, but from 0 in report 5.
    // "profile 4" therefore posts Event(0x3000, 4) and reads back {5, 3, 3}.
    ASSERT_EQ(Mousectl(L"profile 4").exitCode, 0u);
    EXPECT_TRUE(recorder_.WaitFor(Event(0x3000, 4)));
    EXPECT_EQ(Read(*backend_, 5, 3), (Bytes{5, 3, 3}));

    // Exit code 1 means bad arguments: a sixth profile, a missing event value, and a class of
    // 0x10000, which is one above the 16-bit maximum 0xFFFF.
    EXPECT_EQ(Mousectl(L"profile 6").exitCode, 1u) << "not a profile of the mouse";
    EXPECT_EQ(Mousectl(L"event 3000").exitCode, 1u);
    EXPECT_EQ(Mousectl(L"event 10000 1").exitCode, 1u) << "classes are 16 bits";
}

TEST_F(VirtualMouseTest, StatusAndDumpShowWhatTheMouseHolds) {
    // Sensitivity 7 is written into profile index 1, and report 5 then makes that profile current.
    // Both show up as "profile 2" in the status and dump output.
    ASSERT_NE(Send(*backend_, SettingsReport(1, 7)), 0);
    ASSERT_NE(Send(*backend_, {5, 3, 1}), 0);
    ASSERT_EQ(Mousectl(L"stage 1").exitCode, 0u);

    const ToolRun status = Mousectl(L"status");
    ASSERT_EQ(status.exitCode, 0u);
    EXPECT_NE(status.out.find("plugged: yes\n"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("profile: 2 of 5\n"), std::string::npos) << status.out;
    EXPECT_NE(status.out.find("cpi stage: 1 of 5 (800 CPI)\n"), std::string::npos) << status.out;

    const ToolRun dump = Mousectl(L"dump");
    ASSERT_EQ(dump.exitCode, 0u);
    EXPECT_NE(dump.out.find("current profile 2"), std::string::npos);
    const std::size_t profile2 = dump.out.find("\nprofile 2\n");
    ASSERT_NE(profile2, std::string::npos) << dump.out;
    // find returns the first occurrence, so equal positions mean the sensitivity line follows the
    // profile 2 heading directly.
    EXPECT_EQ(dump.out.find("\nprofile 2\n  sensitivity  x 7, y 7\n"), profile2) << dump.out;
}

TEST_F(VirtualMouseTest, ProfilesSurviveARestartAndResetBringsBackTheFactory) {
    // Changes the fifth button of profile index 3 and makes that profile current, so both can be
    // checked after the restart.
    ASSERT_NE(Send(*backend_, ButtonReportWith(3, 4, 17)), 0);
    ASSERT_NE(Send(*backend_, {5, 3, 3}), 0);
    Restart();
    EXPECT_TRUE(recorder_.WaitFor(Presence(0))) << "closing the virtual mouse pulls it out";
    EXPECT_NE(Mousectl(L"status").out.find("memory: loaded from the state file\n"), std::string::npos);

    // The restart closed the old interface, so it has to be opened again.
    ASSERT_TRUE(backend_->OpenFeature());
    EXPECT_EQ(Read(*backend_, 5, 3), (Bytes{5, 3, 3}));
    // The same write that precedes each read of the button report in this test.
    ASSERT_NE(Send(*backend_, {4, 3, 32}), 0);
    EXPECT_EQ(Read(*backend_, 7, 50), ButtonReportWith(3, 4, 17));

    // Reset takes effect at once: the current profile reads back 0.
    ASSERT_EQ(Mousectl(L"reset").exitCode, 0u);
    EXPECT_EQ(Read(*backend_, 5, 3), (Bytes{5, 3, 0}));
    // After a second restart the button report is still the factory one, so the reset also reached
    // the state file.
    Restart();
    ASSERT_TRUE(backend_->OpenFeature());
    ASSERT_NE(Send(*backend_, {4, 3, 32}), 0);
    EXPECT_EQ(Read(*backend_, 7, 50), FactoryButtons(3));
}

TEST_F(VirtualMouseTest, ADamagedStateFileGivesFactoryProfilesAndSaysSo) {
    ASSERT_NE(Send(*backend_, {5, 3, 2}), 0);
    ASSERT_TRUE(mouse_->Close());
    std::string image = ReadBytes(StatePath());
    ASSERT_FALSE(image.empty());
    // Flips one bit of the byte in the middle of the saved file.
    image[image.size() / 2] ^= 0x40;
    WriteBytes(StatePath(), image);

    mouse_ = std::make_unique<VirtualMouseProcess>(StatePath());
    ASSERT_TRUE(mouse_->Ready());
    EXPECT_NE(Mousectl(L"status").out.find("memory: started from factory profiles: the state file was damaged\n"),
              std::string::npos);
    ASSERT_TRUE(backend_->OpenFeature());
    // With factory profiles, the current profile is 0 rather than the 2 written before the damage.
    EXPECT_EQ(Read(*backend_, 5, 3), (Bytes{5, 3, 0}));
}

// One backend is used from two threads at once, 40 reads and 40 writes. Every call must succeed,
// and the log must hold 80 lines, one per exchange, with none lost or merged.
TEST_F(VirtualMouseTest, TheWindowThreadAndTheWorkerMayCallAtOnce) {
    std::atomic<int> failures{0};
    const auto reader = [&] {
        for (int i = 0; i < 40; ++i)
            if (!Read(*backend_, 5, 3)) ++failures;
    };
    const auto writer = [&] {
        for (int i = 0; i < 40; ++i)
            if (Send(*backend_, {14, 3, 1}) == 0) ++failures;
    };
    std::thread a(reader), b(writer);
    a.join();
    b.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Lines(Mousectl(L"log").out).size(), 80u);
}

TEST_F(VirtualMouseTest, ASecondVirtualMouseEndsAtOnce) {
    TempFolder other;
    ChildProcess second;
    // The path is quoted so that a scratch folder containing spaces still reaches the program as
    // one argument.
    ASSERT_TRUE(second.Start(BuiltFile(L"tools\\VirtualMouse.exe"), L"--state \"" + other.Path() + L"m.bin\""));
    ASSERT_TRUE(second.WaitForExit(kExitMs));
    // The second instance exits with code 1, and the first keeps answering mousectl.
    EXPECT_EQ(second.ExitCode(), 1u);
    EXPECT_EQ(Mousectl(L"status").exitCode, 0u);
}

// --- Without a virtual mouse, or before one --------------------------------------------------

TEST(VirtualMouseAbsent, MousectlSaysSoAndTheBackendFailsAtOnce) {
    // With no mouse running, mousectl exits with 2, writes "not running" to stderr and nothing to
    // stdout.
    const ToolRun status = Mousectl(L"status");
    EXPECT_EQ(status.exitCode, 2u);
    EXPECT_NE(status.err.find("not running"), std::string::npos) << status.err;
    EXPECT_TRUE(status.out.empty());
    EXPECT_EQ(Mousectl(L"plug").exitCode, 2u);

    const auto backend = devgate::CreateVirtualBackend();
    // The unsigned tick difference stays correct even if GetTickCount wraps around between the two
    // reads.
    const DWORD start = ::GetTickCount();
    Bytes buffer = {5, 0, 0};
    EXPECT_FALSE(backend->OpenFeature());
    EXPECT_EQ(backend->SetFeature(buffer.data(), 3), 0);
    EXPECT_EQ(backend->GetFeature(buffer.data(), 3), 0);
    // All three calls together must fail within 500 ms.
    EXPECT_LT(::GetTickCount() - start, 500u) << "nothing waits for a virtual mouse that is not there";
}

TEST(VirtualMouseAbsent, OneStartedAfterMonitorIsFoundAndOneEndedByForceIsReportedGone) {
    TempFolder folder;
    RecorderWindow recorder;
    const auto backend = devgate::CreateVirtualBackend();
    backend->OpenMonitor(recorder.Handle(), kEventMessage, kPresenceMessage);
    // With no mouse yet, the registered window must receive nothing for 300 ms.
    PumpMessages(300);
    EXPECT_TRUE(recorder.Received().empty());

    {
        VirtualMouseProcess mouse(folder.Path() + L"mouse.bin");
        ASSERT_TRUE(mouse.Ready());
        // A mouse started after OpenMonitor is found without reopening the monitor.
        EXPECT_TRUE(recorder.WaitFor(Presence(1))) << "the watcher registered and the mouse announced itself";
        EXPECT_TRUE(backend->OpenFeature());
        recorder.Clear();
        ::TerminateProcess(mouse.Process().Handle(), 1);
        // TerminateProcess gives the mouse no chance to announce its exit, yet Presence(0) must
        // still arrive.
        ASSERT_TRUE(mouse.Process().WaitForExit(kExitMs));
        EXPECT_TRUE(recorder.WaitFor(Presence(0))) << "posted by the watcher for the mouse that could not";
    }
    {
        // A new mouse on the same state file is announced again, and its events reach the same
        // window.
        VirtualMouseProcess again(folder.Path() + L"mouse.bin");
        ASSERT_TRUE(again.Ready());
        EXPECT_TRUE(recorder.WaitFor(Presence(1)));
        recorder.Clear();
        ASSERT_EQ(Mousectl(L"event b000 2").exitCode, 0u);
        EXPECT_TRUE(recorder.WaitFor(Event(0xB000, 2)));
        EXPECT_TRUE(again.Close());
        EXPECT_TRUE(recorder.WaitFor(Presence(0)));
    }
    // Unregisters the window while the recorder still exists; the recorder was declared first, so
    // it is destroyed last.
    backend->CloseMonitor();
}
