// Monitor's answers to the mouse's events, with the events posted straight
// to its window as the device library would.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/shared_block_win.h"
#include "common/text_field.h"
#include "monitor/events/osd_settings.h"
#include "monitor_harness.h"
#include "winlib/wide.h"

using namespace tamber;
using namespace tamber::test;

namespace {

class MonitorEvents : public ::testing::Test {
protected:
    void SetUp() override {
        auto block = std::make_unique<SettingsBlock>();
        ClearBlock(*block);
        DefaultFillAll(*block);
        block->CurrentProfile = 1;
        ProfileRecord& p = block->Profiles[1];
        p.CpiLevel_X[2] = 33;  // the user's own third stage, not the factory 2400
        ButtonSlot& macro = p.MacroKeyInfo[4];
        macro.FunctionCode = fn::kMacro;
        SetFieldText(macro.SlotName, u"Reload");
        macro.DataCount = 1;
        // A name that, stored as it is, would end its line and open a section.
        ButtonSlot& breaking = p.MacroKeyInfo[6];
        breaking.FunctionCode = fn::kMacro;
        SetFieldText(breaking.SlotName, u"A\r\n[Sneaked]\r\nB=2");
        ButtonSlot& program = p.MacroKeyInfo[5];
        program.FunctionCode = fn::kRunProgram;
        SetFieldText(program.ProgramPath, win::ToU16(folder.Path() + L"Runner.exe"));
        CProfileStore(folder.Path()).SaveAll(*block);

        // The display wants profiles, macros and CPI stages shown.
        OsdSettings osd;
        osd.bytes[8] = osd.bytes[12] = osd.bytes[24] = 1;
        ::WritePrivateProfileStructW(L"OSDSetting", L"config", osd.bytes, sizeof osd.bytes, Index().c_str());
        folder.Add(L"windows\\tests\\helpers\\fake_option.exe", L"Runner.exe");

        monitor = std::make_unique<RunningMonitor>(folder);
        ASSERT_TRUE(monitor->Window());
    }

    std::wstring Index() const { return folder.Path() + L"config.ini"; }

    void Event(std::uint16_t eventClass, std::uint16_t value) const {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(monitor->Window(), msg::kDeviceEvent, eventClass, value, SMTO_NORMAL, 10000, &result);
        PumpMessages(50);
    }
    void Presence(WPARAM present) const {
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(monitor->Window(), msg::kDevicePresence, present, 0, SMTO_NORMAL, 10000, &result);
        PumpMessages(50);
    }
    ProfileRecord Published(int profile) const {
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        EXPECT_TRUE(shared.Open() && shared.Fetch(*block));
        return block->Profiles[profile];
    }
    int PublishedCurrent() const {
        CSharedBlock shared;
        auto block = std::make_unique<SettingsBlock>();
        EXPECT_TRUE(shared.Open() && shared.Fetch(*block));
        return block->CurrentProfile;
    }

    MonitorFolder folder;
    StandInWindow option{kOptionWindowTitle};
    std::unique_ptr<RunningMonitor> monitor;
};

}  // namespace

TEST_F(MonitorEvents, SettingChangesOnlyForValuesInRange) {
    const struct {
        std::uint16_t eventClass, value;
        bool told;
        std::function<bool(const ProfileRecord&)> check;
    } cases[] = {
        {0xB000, 7, false, [](const ProfileRecord& p) { return p.CpiStep == 1; }},
        {0xC000, 0x1500, false, [](const ProfileRecord& p) { return p.Sensitivity_X == 10 && p.Sensitivity_Y == 10; }},
        {0xC000, 0x0A05, true, [](const ProfileRecord& p) { return p.Sensitivity_X == 5 && p.Sensitivity_Y == 10; }},
        {0xD000, 4, true, [](const ProfileRecord& p) { return p.PollingRate == 3; }},
        {0xB000, 3, true, [](const ProfileRecord& p) { return p.CpiStep == 2; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.eventClass << "/" << c.value);
        const int before = option.Count(msg::kSettingChanged);
        Event(c.eventClass, c.value);
        EXPECT_EQ(option.Count(msg::kSettingChanged), before + (c.told ? 1 : 0));
        EXPECT_TRUE(c.check(Published(1)));
    }
    EXPECT_EQ(IniString(Index(), L"OSDData", L"Message"), L"CPI: 3300");
}

TEST_F(MonitorEvents, ProfileChangeIsStoredPublishedAndTold) {
    Event(0x3000, 6);  // no such profile
    EXPECT_EQ(option.Count(msg::kProfileChanged), 0);
    Event(0x3000, 3);
    // Stored beside the window's work, on the thread that puts the pointer
    // settings into force.
    EXPECT_TRUE(WaitUntil(5000, [&] { return IniString(Index(), L"Setting", L"CurrentProfile") == L"2"; }));
    EXPECT_EQ(PublishedCurrent(), 2);
    EXPECT_EQ(option.Count(msg::kProfileChanged), 1);
}

TEST_F(MonitorEvents, MacroDisplayAndRunProgramOnlyForTheirButtons) {
    Event(0x4000, 6);  // button 6 runs a program: no macro to show
    EXPECT_EQ(IniString(Index(), L"MacroOSD", L"MacroName"), L"<missing>");
    Event(0x4000, 5);
    EXPECT_EQ(IniString(Index(), L"MacroOSD", L"Number"), L"4");
    EXPECT_EQ(IniString(Index(), L"MacroOSD", L"MacroName"), L"Reload");

    Event(0x6000, 5);  // button 5 holds a macro: nothing to start
    PumpMessages(1500);
    EXPECT_FALSE(FileExists(folder.Path() + L"Runner-started"));
    Event(0x6000, 6);
    EXPECT_TRUE(WaitUntil(10000, [&] { return FileExists(folder.Path() + L"Runner-started"); }));
}

TEST_F(MonitorEvents, ArrivalAndRemovalCountOnlyOnce) {
    Presence(1);
    EXPECT_EQ(IniString(Index(), L"Setting", L"Device"), L"1");
    const DWORD t0 = ::GetTickCount();
    Presence(1);  // already there: not even the arrival's settling pause
    EXPECT_LT(::GetTickCount() - t0, 1500u);

    Presence(0);
    EXPECT_EQ(IniString(Index(), L"Setting", L"Device"), L"0");
    Presence(0);
    EXPECT_EQ(option.Count(WM_CLOSE), 1);
}

TEST_F(MonitorEvents, OutsideTextsStayOnOneLineOfConfigIni) {
    // An applet's message text with line breaks that would add a section and a key.
    const std::u16string text = u"Hi\r\n[Injected]\r\nKey=1\n";
    unsigned char record[kOsdMessageBytes] = {};
    std::memcpy(record + 2, text.data(), text.size() * sizeof(char16_t));
    COPYDATASTRUCT data{0, sizeof record, record};
    DWORD_PTR result = 0;
    ::SendMessageTimeoutW(monitor->Window(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 10000,
                          &result);
    EXPECT_EQ(result, 1u);
    Event(0x4000, 7);

    EXPECT_EQ(IniString(Index(), L"OSDData", L"Message"), L"Hi  [Injected]  Key=1");
    EXPECT_EQ(IniString(Index(), L"MacroOSD", L"MacroName"), L"A  [Sneaked]  B=2");
    EXPECT_EQ(IniString(Index(), L"Injected", L"Key"), L"<missing>");
    EXPECT_EQ(IniString(Index(), L"Sneaked", L"B"), L"<missing>");
}

// A fresh install: no display record in config.ini until the display applet,
// started by Monitor, writes one with every display switched on.
TEST(MonitorDisplay, AFreshInstallsDisplayShowsFromTheFirstEvent) {
    MonitorFolder folder;
    folder.Add(L"app\\Vistel.exe", L"Vistel.exe");
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    CProfileStore(folder.Path()).SaveAll(*block);
    const std::wstring index = folder.Path() + L"config.ini";
    {
        RunningMonitor monitor(folder);
        ASSERT_TRUE(monitor.Window());
        ASSERT_TRUE(WaitForWindow(kOsdWindowTitle, 20000));

        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(monitor.Window(), msg::kDeviceEvent, 0xB000, 2, SMTO_NORMAL, 10000, &result);
        EXPECT_EQ(IniString(index, L"OSDData", L"Message"), L"CPI: 1600");  // stage 2 of the factory profile
        EXPECT_TRUE(monitor.Exit());
    }
    // Closed with Monitor, so no later display finds itself a second one.
    EXPECT_TRUE(WaitUntil(10000, [] { return ::FindWindowW(nullptr, kOsdWindowTitle) == nullptr; }));
}
