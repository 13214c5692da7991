/*
 * Runs Monitor.exe as a separate process against a scratch program folder and checks from outside
 * its start and shutdown, its single instance, its handling of sent messages, and the shared
 * settings block. StoredBlock saves a default-filled store with profile 1 changed. Tests then read
 * Monitor's results from config.ini, the shared block, the registry's mouse values and a
 * StandInWindow titled like Option.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <sddl.h>

#include <cstring>
#include <memory>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/shared_block_win.h"
#include "common/text_field.h"
#include "monitor_harness.h"
#include "winlib/wide.h"

using namespace tamber;
using namespace tamber::test;

namespace {

// Saves defaults with profile 1 current, named Arena and with acceleration on, and returns the
// saved block.
std::unique_ptr<SettingsBlock> StoredBlock(const std::wstring& folder) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 1;
    SetFieldText(block->Profiles[1].ProFileName, u"Arena");
    block->Profiles[1].Acceleration = 8;  // stays as it is through the pointer settings
    block->Profiles[1].AccelerationFlag = 1;
    CProfileStore(folder).SaveAll(*block);
    return block;
}

// Lays out the record as Monitor reads it: two zero bytes, then UTF-16 text, cut so nothing is
// written past the 400-byte buffer. bytes is the size declared to Monitor, separate from how much
// text was copied, so a test can declare a wrong size. Returns Monitor's answer, or 0 if the send
// timed out.
LRESULT SendOsdText(HWND monitor, const std::u16string& text, DWORD bytes) {
    unsigned char data[400] = {};
    std::memcpy(data + 2, text.data(), std::min<std::size_t>(text.size() * 2, sizeof data - 2));
    COPYDATASTRUCT cds{0, bytes, data};
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitor, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds), SMTO_NORMAL, 5000, &result);
    return static_cast<LRESULT>(result);
}

}  // namespace

TEST(Monitor, StartsHiddenPublishesTheStoreAndEndsInOrder) {
    MonitorFolder folder;
    StoredBlock(folder.Path());
    auto expected = std::make_unique<SettingsBlock>();
    ClearBlock(*expected);
    CProfileStore(folder.Path()).LoadAll(*expected);
    StandInWindow option(kOptionWindowTitle);

    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    EXPECT_FALSE(::IsWindowVisible(monitor.Window()));
    EXPECT_TRUE(::GetWindowLongW(monitor.Window(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(IniString(folder.Path() + L"config.ini", L"Setting", L"Device"), L"0");

    CSharedBlock shared;
    ASSERT_TRUE(shared.Open());
    auto published = std::make_unique<SettingsBlock>();
    ASSERT_TRUE(shared.Fetch(*published));
    EXPECT_EQ(std::memcmp(published.get(), expected.get(), sizeof *expected), 0);
    shared.Close();

    EXPECT_TRUE(monitor.Exit());
    EXPECT_EQ(option.Count(WM_CLOSE), 1);
    EXPECT_EQ(CountWindows(kMonitorWindowTitle), 0);
}

TEST(Monitor, SecondStartWithOneAsksTheFirstToOpenConfiguration) {
    MonitorFolder folder;
    // The fake stands in as Option.exe; it leaves Option-started in the folder, which the test
    // waits for.
    folder.Add(L"windows\\tests\\helpers\\fake_option.exe", L"Option.exe");
    RunningMonitor first(folder);
    ASSERT_TRUE(first.Window());

    ChildProcess second;
    // The second instance must end within 10 s, leaving only the first's window, and the first
    // then starts Option.exe.
    ASSERT_TRUE(second.Start(folder.Path() + L"Monitor.exe", L"1"));
    EXPECT_TRUE(second.WaitForExit(10000));
    EXPECT_EQ(CountWindows(kMonitorWindowTitle), 1);
    EXPECT_TRUE(WaitUntil(10000, [&] { return FileExists(folder.Path() + L"Option-started"); }));
}

TEST(Monitor, AnswersAnApplyAtOnceWithoutAMouse) {
    MonitorFolder folder;
    StandInWindow option(kOptionWindowTitle);
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    ::PostMessageW(monitor.Window(), msg::kApply, 0, 0);
    EXPECT_TRUE(option.WaitFor(msg::kApplyDone, 5000));
}

TEST(Monitor, StoresOsdTextOnlyFromWellFormedCopyData) {
    MonitorFolder folder;
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    const std::wstring index = folder.Path() + L"config.ini";
    // SendOsdText copies 199 of these characters; the declared 302 bytes cover 150 of them after
    // the two leading bytes, and Monitor stores 149.
    const std::u16string full(200, u'x');  // no terminator within the 149 characters
    const struct {
        const char* what;
        std::u16string text;
        DWORD bytes;
        std::wstring stored;
    } cases[] = {
        {"a message", u"Headshot!", 302, L"Headshot!"},
        {"wrong size", u"ignored", 300, L"Headshot!"},
        {"unterminated", full, 302, std::wstring(149, L'x')},
    };
    // The cases share one Monitor in order: the wrong size is still answered with 1, but leaves
    // the previous text in place.
    for (const auto& c : cases) {
        EXPECT_EQ(SendOsdText(monitor.Window(), c.text, c.bytes), 1) << c.what;
        EXPECT_EQ(IniString(index, L"OSDData", L"Message"), c.stored) << c.what;
    }
}

TEST(Monitor, ReloadsTheSharedBlockAndAppliesItsPointerSettings) {
    MonitorFolder folder;
    StoredBlock(folder.Path());  // acceleration on in the registry: (1, 6, 0)
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());

    CSharedBlock shared;
    ASSERT_TRUE(shared.Open());
    auto block = std::make_unique<SettingsBlock>();
    ASSERT_TRUE(shared.Fetch(*block));
    // Only the shared block changes; the store on disk still has acceleration on.
    block->Profiles[1].AccelerationFlag = 0;
    ASSERT_TRUE(shared.Publish(*block));

    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(monitor.Window(), msg::kReloadShared, 0, 0, SMTO_NORMAL, 5000, &ignored);
    wchar_t speed[16] = {};
    DWORD size = sizeof speed;
    ::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Mouse", L"MouseThreshold1", RRF_RT_REG_SZ, nullptr, speed,
                   &size);
    EXPECT_STREQ(speed, L"6");  // reloading alone applies nothing

    ::SendMessageTimeoutW(monitor.Window(), msg::kReloadSharedApply, 0, 0, SMTO_NORMAL, 5000, &ignored);
    // RegGetValueW overwrote size with the byte length it read, so it is reset before the second
    // read.
    size = sizeof speed;
    ::RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Mouse", L"MouseThreshold1", RRF_RT_REG_SZ, nullptr, speed,
                   &size);
    EXPECT_STREQ(speed, L"0");  // acceleration switched off as the reloaded profile says
}

// An Option still open after its Monitor ended abnormally keeps the guard
// mutex and the block alive: the next Monitor takes them over and publishes
// into the very block that Option holds.
TEST(Monitor, StaleSharedObjectsOfThisUserAreTakenOver) {
    MonitorFolder folder;
    StoredBlock(folder.Path());
    CSharedBlock left;
    // The test process creates the block before Monitor starts, as a left-over Option would hold
    // it; Monitor's publication is read back through this same handle.
    ASSERT_EQ(left.Create(), CSharedBlock::CreateResult::Created);
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    auto published = std::make_unique<SettingsBlock>();
    ASSERT_TRUE(left.Fetch(*published));
    EXPECT_EQ(FieldText(published->Profiles[1].ProFileName), u"Arena");
    EXPECT_EQ(published->CurrentProfile, 1);
    EXPECT_TRUE(monitor.Exit());
}

// Objects of that name that belong to someone else are not this suite's to use.
TEST(Monitor, AGuardMutexOfAnotherOwnerEndsTheStartCleanly) {
    MonitorFolder folder;
    PSECURITY_DESCRIPTOR sd = nullptr;
    // Owner Local System, with all access granted to everyone; a system that refuses the other
    // owner makes the test skip.
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:SYD:(A;;GA;;;WD)", SDDL_REVISION_1, &sd,
                                                                       nullptr));
    SECURITY_ATTRIBUTES sa{sizeof sa, sd, FALSE};
    win::CHandle guard(::CreateMutexW(&sa, FALSE, kGuardMutexName));
    ::LocalFree(sd);
    if (!guard) GTEST_SKIP() << "this system does not let a test give an object another owner";
    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(folder.Path() + L"Monitor.exe"));
    // Monitor must end on its own without leaving a window.
    EXPECT_TRUE(monitor.WaitForExit(20000));
    EXPECT_EQ(CountWindows(kMonitorWindowTitle), 0);
}

TEST(Monitor, IncompleteDeviceLibraryMeansNoMouse) {
    MonitorFolder folder;
    // The partial library is copied under the name devgate.dll.
    folder.Add(L"windows\\tests\\helpers\\partial_devgate.dll", L"devgate.dll");
    StandInWindow option(kOptionWindowTitle);
    RunningMonitor monitor(folder);
    ASSERT_TRUE(monitor.Window());
    EXPECT_EQ(IniString(folder.Path() + L"config.ini", L"Setting", L"Device"), L"0");

    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitor.Window(), msg::kDevicePresence, 5, 0, SMTO_NORMAL, 5000, &result);
    EXPECT_EQ(result, 1u);  // neither arrival nor removal
    ::PostMessageW(monitor.Window(), msg::kApply, 0, 0);
    EXPECT_TRUE(option.WaitFor(msg::kApplyDone, 5000));
    EXPECT_TRUE(monitor.Exit());
}
