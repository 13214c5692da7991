// devgate.dll as Monitor meets it: a copy loaded from a scratch program
// folder with the devgate.ini each test writes beside it. There is no real
// mouse on this machine, so the HID side can only show that it finds none,
// answers at once, and leaves nothing running.
#include <windows.h>

#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "common/messages.h"
#include "devices/devgate/gate_settings_win.h"
#include "devices/devgate/gate_win.h"
#include "monitor/device/devgate_api.h"
#include "monitor_harness.h"
#include "temp_folder.h"

using namespace std::string_literals;
using namespace tamber;
using namespace tamber::devgate;
using namespace tamber::test;

namespace {

// Generous for a slow Wine start; a call that hangs takes far longer.
constexpr DWORD kPromptMs = 3000;

// Report ids with the lengths Monitor uses for them.
constexpr std::array<std::pair<std::uint8_t, int>, 8> kReports{{
    {4, 3}, {5, 3}, {14, 3}, {8, 6}, {10, 8}, {6, 37}, {7, 50}, {9, 130}}};

// A program folder holding a copy of the built devgate.dll.
class GateFolder : public TempFolder {
public:
    GateFolder() { ::CopyFileW(BuiltFile(L"app\\devgate.dll").c_str(), LibraryPath().c_str(), FALSE); }
    explicit GateFolder(const std::string& settings) : GateFolder() { WriteSettings(settings); }

    std::wstring LibraryPath() const { return Path() + L"devgate.dll"; }
    std::wstring SettingsPath() const { return Path() + kSettingsFileName; }
    void WriteSettings(const std::string& bytes) const { WriteBytes(SettingsPath(), bytes); }
};

// The library loaded the way Monitor loads it, with its six entry points.
class LoadedGate {
public:
    explicit LoadedGate(const std::wstring& path)
        : module_(::LoadLibraryExW(path.c_str(), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS)) {
        if (!module_) return;
        Resolve(devgate::kOpenDevMonitor, open_dev_monitor);
        Resolve(devgate::kCloseDevMonitor, close_dev_monitor);
        Resolve(devgate::kOpenFeatureDevice, open_feature_device);
        Resolve(devgate::kCloseFeatureDevice, close_feature_device);
        Resolve(devgate::kSetFeature, set_feature);
        Resolve(devgate::kGetFeature, get_feature);
    }
    ~LoadedGate() { Unload(); }
    LoadedGate(const LoadedGate&) = delete;
    LoadedGate& operator=(const LoadedGate&) = delete;

    HMODULE Module() const { return module_; }
    bool Bound() const {
        return open_dev_monitor && close_dev_monitor && open_feature_device && close_feature_device && set_feature &&
               get_feature;
    }
    void Unload() {
        if (module_) ::FreeLibrary(module_);
        module_ = nullptr;
    }

    devgate::OpenDevMonitorFn open_dev_monitor = nullptr;
    devgate::CloseDevMonitorFn close_dev_monitor = nullptr;
    devgate::OpenFeatureDeviceFn open_feature_device = nullptr;
    devgate::CloseFeatureDeviceFn close_feature_device = nullptr;
    devgate::SetFeatureFn set_feature = nullptr;
    devgate::GetFeatureFn get_feature = nullptr;

private:
    template <typename Fn>
    void Resolve(const char* name, Fn& out) {
        out = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module_, name)));
    }

    HMODULE module_;
};

// Every name in the module's export directory, read from its headers.
std::set<std::string> ExportedNames(HMODULE module, DWORD& functionCount) {
    const auto* base = reinterpret_cast<const BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& entry = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::set<std::string> names;
    functionCount = 0;
    if (entry.VirtualAddress == 0) return names;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + entry.VirtualAddress);
    const auto* nameRvas = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) names.insert(reinterpret_cast<const char*>(base + nameRvas[i]));
    functionCount = exports->NumberOfFunctions;
    return names;
}

int ThreadsOfThisProcess() {
    const HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
    ::CloseHandle(snapshot);
    return count;
}

// How long a call took, in milliseconds.
template <typename Call>
DWORD Timed(Call&& call) {
    const ULONGLONG start = ::GetTickCount64();
    call();
    return static_cast<DWORD>(::GetTickCount64() - start);
}

HWND TestWindow() { return ::FindWindowW(nullptr, L"devgate test window"); }

// One cycle of Monitor's use: watch its window, open the mouse, close it,
// stop watching. The answer of the open.
int OpenAndClose(LoadedGate& gate, HWND window) {
    gate.open_dev_monitor(window, msg::kDeviceEvent, msg::kDevicePresence);
    const int opened = gate.open_feature_device();
    gate.close_feature_device();
    gate.close_dev_monitor();
    return opened;
}

}  // namespace

// --- The library's face -------------------------------------------------------

TEST(Devgate, ExportsExactlyTheSixEntryPointsUndecorated) {
    GateFolder folder;
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Module());
    EXPECT_TRUE(gate.Bound());

    DWORD functions = 0;
    const std::set<std::string> expected{devgate::kOpenDevMonitor,     devgate::kCloseDevMonitor,
                                         devgate::kOpenFeatureDevice,  devgate::kCloseFeatureDevice,
                                         devgate::kSetFeature,         devgate::kGetFeature};
    EXPECT_EQ(ExportedNames(gate.Module(), functions), expected);
    EXPECT_EQ(functions, 6u);  // no export by ordinal only
}

// --- Feature reports without a mouse --------------------------------------------

TEST(Devgate, WithoutAMouseEveryFeatureCallAnswersZeroAtOnce) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());

    // Each round: before any open, after a failed open, after a close and
    // a second failed open (Monitor's unplug and re-plug).
    const struct {
        const char* name;
        bool open;
        bool closeFirst;
    } rounds[] = {{"never opened", false, false}, {"open failed", true, false}, {"closed, open failed again", true, true}};
    for (const auto& round : rounds) {
        SCOPED_TRACE(round.name);
        const DWORD ms = Timed([&] {
            if (round.closeFirst) gate.close_feature_device();
            if (round.open) {
                EXPECT_EQ(gate.open_feature_device(), 0);
            }
            for (const auto& [id, length] : kReports) {
                SCOPED_TRACE(testing::Message() << "report " << +id << ", " << length << " bytes");
                std::vector<std::uint8_t> report(static_cast<std::size_t>(length), 0);
                report[0] = id;
                EXPECT_EQ(gate.set_feature(report.data(), length), 0);
                const std::vector<std::uint8_t> before = report;
                EXPECT_EQ(gate.get_feature(report.data(), length), 0);
                EXPECT_EQ(report, before);  // a failed read leaves the caller's buffer alone
            }
        });
        EXPECT_LT(ms, kPromptMs);
    }
}

TEST(Devgate, RefusesBuffersThatCannotHoldAReport) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());
    gate.open_feature_device();

    std::uint8_t report[3] = {5, 0, 0};
    const struct {
        const char* name;
        std::uint8_t* buffer;
        int length;
    } cases[] = {{"no buffer", nullptr, 3}, {"no buffer, no length", nullptr, 0},
                 {"zero length", report, 0}, {"negative length", report, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(gate.set_feature(c.buffer, c.length), 0);
        EXPECT_EQ(gate.get_feature(c.buffer, c.length), 0);
    }
}

// --- Watching Monitor's window ------------------------------------------------------

TEST(Devgate, WithoutAMouseTheMonitorPostsNothingAndEndsItsThread) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());
    StandInWindow window(L"devgate test window");

    const HWND target = TestWindow();
    ASSERT_TRUE(target);

    // The platform starts threads of its own on the first registration for
    // device notifications and keeps them: one cycle first, then count.
    EXPECT_EQ(OpenAndClose(gate, target), 0);
    PumpMessages(100);
    const int threadsBefore = ThreadsOfThisProcess();
    ASSERT_GT(threadsBefore, 0);

    for (int cycle = 0; cycle < 3; ++cycle) {
        SCOPED_TRACE(testing::Message() << "cycle " << cycle);
        gate.open_dev_monitor(target, msg::kDeviceEvent, msg::kDevicePresence);
        EXPECT_EQ(gate.open_feature_device(), 0);
        PumpMessages(300);
        EXPECT_LT(Timed([&] { gate.close_dev_monitor(); }), kPromptMs);
        EXPECT_EQ(ThreadsOfThisProcess(), threadsBefore);
    }
    PumpMessages(100);
    // With no mouse there is no change to report: the state at the start is
    // Monitor's own to find.
    EXPECT_EQ(window.Count(msg::kDeviceEvent), 0);
    EXPECT_EQ(window.Count(msg::kDevicePresence), 0);
}

TEST(Devgate, ClosingAMonitorThatIsNotOpenIsHarmless) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());
    StandInWindow window(L"devgate test window");
    const HWND target = TestWindow();

    gate.close_dev_monitor();
    gate.open_dev_monitor(target, msg::kDeviceEvent, msg::kDevicePresence);
    gate.open_dev_monitor(target, msg::kDeviceEvent, msg::kDevicePresence);  // again: replaces, no second watcher
    gate.close_dev_monitor();
    gate.close_dev_monitor();

    // Nothing is left holding the library: it goes with the last reference.
    const std::wstring path = folder.LibraryPath();
    gate.Unload();
    EXPECT_EQ(::GetModuleHandleW(path.c_str()), nullptr);
}

TEST(Devgate, AMonitorLeftOpenKeepsTheLibraryLoadedUntilItIsClosed) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());
    StandInWindow window(L"devgate test window");
    const std::wstring path = folder.LibraryPath();

    gate.open_dev_monitor(TestWindow(), msg::kDeviceEvent, msg::kDevicePresence);
    const HMODULE module = gate.Module();
    gate.Unload();
    // The monitor's thread still runs the library's code.
    ASSERT_EQ(::GetModuleHandleW(path.c_str()), module);
    PumpMessages(100);

    // Calling in again needs a reference of one's own.
    LoadedGate again(path);
    ASSERT_EQ(again.Module(), module);
    again.close_dev_monitor();
    again.Unload();
    EXPECT_EQ(::GetModuleHandleW(path.c_str()), nullptr);
}

// --- Two threads ------------------------------------------------------------------

// Monitor's worker exchanges reports while its window thread opens and
// closes the mouse and the monitor: nothing may deadlock or fall over.
TEST(Devgate, ToleratesTheWindowThreadAndTheWorkerAtOnce) {
    GateFolder folder("[Device]\r\nBackend=hid\r\n");
    LoadedGate gate(folder.LibraryPath());
    ASSERT_TRUE(gate.Bound());
    StandInWindow window(L"devgate test window");
    const HWND target = TestWindow();

    std::atomic<bool> stop{false};
    std::atomic<int> answered{0};
    std::thread worker([&] {
        while (!stop) {
            for (const auto& [id, length] : kReports) {
                std::vector<std::uint8_t> report(static_cast<std::size_t>(length), 0);
                report[0] = id;
                answered += gate.set_feature(report.data(), length);
                answered += gate.get_feature(report.data(), length);
            }
        }
    });
    const DWORD ms = Timed([&] {
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(OpenAndClose(gate, target), 0);
            PumpMessages(0);
        }
    });
    stop = true;
    worker.join();
    EXPECT_EQ(answered, 0);
    EXPECT_LT(ms, 20 * kPromptMs);
}

// --- Two mice in auto ----------------------------------------------------------------

namespace {

// A backend as the gate sees one, with a cable the test plugs and pulls: it
// posts presence and events to the window it was given, as the real ones do.
class FakeBackend final : public DeviceBackend {
public:
    struct Cable {
        std::atomic<bool> plugged{false};
        std::atomic<bool> open{false};
        std::mutex mutex;
        HWND window = nullptr;
        UINT eventMessage = 0, presenceMessage = 0;

        void Plug(bool in) {
            plugged = in;
            const std::lock_guard lock(mutex);
            if (window) ::PostMessageW(window, presenceMessage, in ? 1 : 0, 0);
        }
        void Raise(WPARAM eventClass, LPARAM value) {
            const std::lock_guard lock(mutex);
            if (window) ::PostMessageW(window, eventMessage, eventClass, value);
        }
    };

    explicit FakeBackend(std::shared_ptr<Cable> cable) : cable_(std::move(cable)) {}

    void OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) override {
        const std::lock_guard lock(cable_->mutex);
        cable_->window = window;
        cable_->eventMessage = eventMessage;
        cable_->presenceMessage = presenceMessage;
    }
    void CloseMonitor() override {
        const std::lock_guard lock(cable_->mutex);
        cable_->window = nullptr;
    }
    bool OpenFeature() override { return cable_->open = cable_->plugged.load(); }
    void CloseFeature() override { cable_->open = false; }
    bool IsPresent() override { return cable_->plugged; }
    int SetFeature(std::uint8_t*, int length) override { return cable_->open ? length : 0; }
    int GetFeature(std::uint8_t*, int length) override { return cable_->open ? length : 0; }

private:
    std::shared_ptr<Cable> cable_;
};

// Monitor's window: the device messages as they arrive.
class DeviceMessageWindow {
public:
    DeviceMessageWindow() {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &DeviceMessageWindow::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TamberDevgateTestMonitor";
        ::RegisterClassW(&wc);
        hwnd_ = ::CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance,
                                  nullptr);
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~DeviceMessageWindow() { ::DestroyWindow(hwnd_); }
    DeviceMessageWindow(const DeviceMessageWindow&) = delete;
    DeviceMessageWindow& operator=(const DeviceMessageWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    struct Message {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        bool operator==(const Message&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Message& m) {
            return out << (m.message == msg::kDevicePresence ? "presence " : "event ") << m.wParam << ", " << m.lParam;
        }
    };
    std::vector<Message> received;

private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<DeviceMessageWindow*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA));
        if (self && (message == msg::kDeviceEvent || message == msg::kDevicePresence))
            self->received.push_back({message, wParam, lParam});
        return ::DefWindowProcW(wnd, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;
};

}  // namespace

// The real mouse is preferred to the virtual one. Monitor closes its mouse
// on any removal it hears of: it must hear only of the mouse it uses, or of
// the one it would open when it uses none.
TEST(DevgateTwoMice, PresenceIsTheUsedMousesOnly) {
    enum Which { kReal, kVirtual };
    const struct {
        const char* what;
        bool realPlugged, virtualPlugged;
        bool open;  // Monitor opened the mouse before the change
        Which changes;
        bool plugs;  // the change: plugged in (true) or pulled out
        bool heard;
    } cases[] = {
        {"virtual closed while the real one is used", true, true, true, kVirtual, false, false},
        {"virtual started while the real one is used", true, false, true, kVirtual, true, false},
        {"the used real one pulled out", true, true, true, kReal, false, true},
        {"real plugged in while the virtual one is used", false, true, true, kReal, true, false},
        {"real pulled out while the virtual one is used", false, true, true, kReal, false, false},
        {"the used virtual one closed", false, true, true, kVirtual, false, true},
        {"none used: real plugged in", false, false, false, kReal, true, true},
        {"none used: virtual started, no real one", false, false, false, kVirtual, true, true},
        {"none used: virtual started beside a real one", true, false, false, kVirtual, true, false},
        {"none used: virtual closed beside a real one", true, true, false, kVirtual, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto real = std::make_shared<FakeBackend::Cable>();
        auto virt = std::make_shared<FakeBackend::Cable>();
        real->plugged = c.realPlugged;
        virt->plugged = c.virtualPlugged;
        CGate gate(std::make_unique<FakeBackend>(real), std::make_unique<FakeBackend>(virt));
        DeviceMessageWindow monitor;
        gate.OpenMonitor(monitor.Handle(), msg::kDeviceEvent, msg::kDevicePresence);
        if (c.open) {
            ASSERT_TRUE(gate.OpenFeature());
        }

        auto& changed = c.changes == kReal ? *real : *virt;
        changed.Plug(c.plugs);
        // An event after it comes through the same way: once it is in, the
        // presence change has been let through or dropped.
        changed.Raise(0x3000, 2);
        ASSERT_TRUE(WaitUntil(kPromptMs, [&] { return !monitor.received.empty() &&
                                                      monitor.received.back().message == msg::kDeviceEvent; }));
        std::vector<DeviceMessageWindow::Message> expected;
        if (c.heard) expected.push_back({msg::kDevicePresence, c.plugs ? 1u : 0u, 0});
        expected.push_back({msg::kDeviceEvent, 0x3000, 2});
        EXPECT_EQ(monitor.received, expected);
        gate.CloseMonitor();
    }
}

// --- devgate.ini ---------------------------------------------------------------------

TEST(DevgateSettings, ReadsEveryValueAndKeepsTheDefaultForWhatItCannotRead) {
    const GateSettings defaults;
    auto with = [&](auto change) {
        GateSettings s = defaults;
        change(s);
        return s;
    };
    const struct {
        const char* name;
        std::string file;
        bool absent;  // no file at all
        GateSettings expected;
    } cases[] = {
        {"no file", "", true, defaults},
        {"empty file", "", false, defaults},
        {"every value",
         "[Device]\r\nBackend=virtual\r\nVendorId=0x046A\r\nProductId=0xC0DE\r\nUsagePage=0xFF01\r\nUsage=0x0002\r\n",
         false, GateSettings{BackendChoice::Virtual, HidMatch{0x046A, 0xC0DE, 0xFF01, 0x0002}}},
        {"names in any case, ids in decimal", "[device]\r\nbackend=HID\r\nvendorid=4617\r\nproductid=65535\r\n", false,
         with([](GateSettings& s) {
             s.backend = BackendChoice::Hid;
             s.hid.vendorId = 4617;
             s.hid.productId = 0xFFFF;
         })},
        {"lower-case hex", "[Device]\r\nVendorId=0Xab12\r\n", false,
         with([](GateSettings& s) { s.hid.vendorId = 0xAB12; })},
        {"unknown backend", "[Device]\r\nBackend=bluetooth\r\n", false, defaults},
        {"id too large", "[Device]\r\nVendorId=0x12345\r\nProductId=65536\r\n", false, defaults},
        {"id with text after it", "[Device]\r\nVendorId=0x1234 ; mine\r\nProductId=12ab\r\n", false, defaults},
        {"bare 0x and negative", "[Device]\r\nVendorId=0x\r\nProductId=-1\r\nUsage=0x-1\r\n", false, defaults},
        {"long run of digits", "[Device]\r\nVendorId=000000000000000000000000000000000000004660\r\n", false,
         defaults},
        {"values in another section", "[Mouse]\r\nBackend=hid\r\nVendorId=0x1111\r\n", false, defaults},
        {"no section at all", "Backend=hid\r\nVendorId=0x1111\r\n", false, defaults},
        {"one bad value among good ones", "[Device]\r\nBackend=virtual\r\nVendorId=zz\r\nProductId=0x0042\r\n", false,
         with([](GateSettings& s) {
             s.backend = BackendChoice::Virtual;
             s.hid.productId = 0x42;
         })},
        {"binary garbage", "\x00\xff\x13[Dev\x00ice]\n\x01=\x02\r\r\n\xfe"s, false, defaults},
        {"UTF-16 file", "\xff\xfe[\0D\0e\0v\0i\0c\0e\0]\0\r\0\n\0B\0a\0c\0k\0e\0n\0d\0=\0h\0i\0d\0\r\0\n\0"s, false,
         with([](GateSettings& s) { s.backend = BackendChoice::Hid; })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::wstring path = folder.Path() + kSettingsFileName;
        if (!c.absent) WriteBytes(path, c.file);
        const GateSettings read = ReadGateSettings(path);
        EXPECT_EQ(static_cast<int>(read.backend), static_cast<int>(c.expected.backend));
        EXPECT_EQ(read.hid.vendorId, c.expected.hid.vendorId);
        EXPECT_EQ(read.hid.productId, c.expected.hid.productId);
        EXPECT_EQ(read.hid.usagePage, c.expected.hid.usagePage);
        EXPECT_EQ(read.hid.usage, c.expected.hid.usage);
    }
}

TEST(DevgateSettings, TheShippedFileHoldsTheDefaults) {
    const std::wstring shipped = BuiltFile(L"app\\devgate.ini");
    ASSERT_TRUE(FileExists(shipped));
    EXPECT_EQ(ReadGateSettings(shipped), GateSettings{});
}

// Whatever devgate.ini holds, the library loads, answers and stops as with
// no file at all. (Which mouse it then answers for depends on whether the
// virtual mouse runs, so only the promptness is checked here.)
TEST(DevgateSettings, ADamagedFileStillGivesAWorkingLibrary) {
    const struct {
        const char* name;
        std::string file;
    } cases[] = {
        {"binary garbage", "\x00\xff\xfe\x01[Device]\x00" "Backend=\xff\r\n"s},
        {"unknown backend and bad ids", "[Device]\r\nBackend=usb\r\nVendorId=mouse\r\nProductId=0x1FFFF\r\n"},
        {"a very long line", "[Device]\r\nBackend=" + std::string(70000, 'h') + "\r\n"},
        {"only a section", "[Device]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GateFolder folder(c.file);
        LoadedGate gate(folder.LibraryPath());
        ASSERT_TRUE(gate.Bound());
        StandInWindow window(L"devgate test window");
        EXPECT_LT(Timed([&] { OpenAndClose(gate, TestWindow()); }), kPromptMs);
    }
}
