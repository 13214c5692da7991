// The setup file as a user meets it: installed silently, installed again over
// a running suite, and removed, in a Wine prefix of its own (these tests
// write the user's Run key, Start menu and uninstall entries). The setup
// file's path comes in TAMBER_SETUP.
#include <windows.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/messages.h"
#include "tests/win/monitor_harness.h"
#include "tests/win/virtual_mouse_harness.h"

using namespace tamber;
using namespace tamber::test;

namespace {

constexpr wchar_t kUninstallKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tamber";
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr DWORD kSetupMs = 60000;

const wchar_t* const kPrograms[] = {L"Monitor.exe", L"Option.exe", L"Vistel.exe", L"devgate.dll",
                                    L"Lang.dll",    L"devgate.ini", L"Uninstall.exe"};
// A picture and a mask of each scaled set of the skin.
const wchar_t* const kScaledSkinFiles[] = {L"Skins\\125\\main_normal.JPG", L"Skins\\150\\main_mask.bmp",
                                           L"Skins\\200\\main_normal.JPG", L"Skins\\200\\scroll_bar.bmp"};

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    wchar_t* path = nullptr;
    std::wstring out;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, 0, nullptr, &path))) out = path;
    ::CoTaskMemFree(path);
    return out + L"\\";
}

std::wstring InstallFolder() { return KnownFolder(FOLDERID_LocalAppData) + L"Programs\\Tamber\\"; }
std::wstring MenuFolder() { return KnownFolder(FOLDERID_Programs) + L"Tamber\\"; }
std::wstring MacroFile() { return KnownFolder(FOLDERID_RoamingAppData) + L"VELTRANIX\\QX4182\\config\\sequence.dat"; }

std::wstring SetupFile() {
    wchar_t path[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"TAMBER_SETUP", path, MAX_PATH);
    return path;
}

// A value of the current user's registry, or "<missing>".
std::wstring UserValue(const wchar_t* key, const wchar_t* name) {
    wchar_t value[512] = {};
    DWORD size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, key, name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return value;
}

bool UserKeyExists(const wchar_t* key) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    ::RegCloseKey(opened);
    return true;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Runs a program of the install and waits for it to end.
bool RunAndWait(const std::wstring& program, const std::wstring& arguments) {
    ChildProcess process;
    return process.Start(program, arguments) && process.WaitForExit(kSetupMs) && process.ExitCode() == 0;
}

class Setup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(SetupFile().empty()) << "TAMBER_SETUP names no setup file";
        ASSERT_TRUE(FileExists(SetupFile()));
        // Every test starts on a machine that never saw the suite.
        std::error_code ignored;
        std::filesystem::remove_all(InstallFolder(), ignored);
        std::filesystem::remove_all(MenuFolder(), ignored);
        std::filesystem::remove(MacroFile(), ignored);
        ::RegDeleteTreeW(HKEY_CURRENT_USER, kUninstallKey);
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Tamber");
    }

    static bool Install() { return RunAndWait(SetupFile(), L"/S"); }
};

}  // namespace

TEST_F(Setup, SilentInstallPutsEverythingInPlaceAndMonitorFindsTheMouse) {
    ASSERT_TRUE(Install());
    for (const wchar_t* file : kPrograms) EXPECT_TRUE(FileExists(InstallFolder() + file)) << Narrow(file);
    EXPECT_TRUE(FileExists(InstallFolder() + L"Skins\\skin_main.ini"));
    // The pictures drawn for larger displays, in the skin's sub-folders.
    for (const wchar_t* file : kScaledSkinFiles) EXPECT_TRUE(FileExists(InstallFolder() + file)) << Narrow(file);
    EXPECT_FALSE(FileExists(InstallFolder() + L"config.ini")) << "the store is the user's, never the setup's";
    EXPECT_FALSE(FileExists(InstallFolder() + L"mousectl.exe"));
    EXPECT_EQ(UserValue(kRunKey, L"Tamber"), L"\"" + InstallFolder() + L"Monitor.exe\"");
    EXPECT_TRUE(FileExists(MenuFolder() + L"Tamber.lnk"));
    EXPECT_TRUE(FileExists(MenuFolder() + L"Uninstall Tamber.lnk"));
    EXPECT_EQ(UserValue(kUninstallKey, L"DisplayVersion"), TAMBER_VERSION_TEXT);
    EXPECT_EQ(UserValue(kUninstallKey, L"DisplayName"), L"Tamber");
    EXPECT_EQ(UserValue(kUninstallKey, L"QuietUninstallString"), L"\"" + InstallFolder() + L"Uninstall.exe\" /S");

    // The installed suite runs: with the virtual mouse there, Monitor finds it.
    TempFolder scratch;
    VirtualMouseProcess mouse(scratch.Path() + L"mouse.bin");
    ASSERT_TRUE(mouse.Ready());
    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(InstallFolder() + L"Monitor.exe"));
    const HWND window = WaitForWindow(kMonitorWindowTitle, 20000);
    ASSERT_TRUE(window);
    EXPECT_TRUE(WaitUntil(20000, [] { return IniString(InstallFolder() + L"config.ini", L"Setting", L"Device") == L"1"; }));
    ::PostMessageW(window, WM_COMMAND, cmd::kExitMonitor, 0);
    EXPECT_TRUE(monitor.WaitForExit(10000));
}

TEST_F(Setup, AnUpgradeEndsTheSuiteReplacesTheProgramsAndKeepsTheProfilesAndMacros) {
    ASSERT_TRUE(Install());
    // The user's profiles and macros, and a program file that differs from the new one.
    const std::wstring folder = InstallFolder();
    WriteBytes(folder + L"config.ini", "[Setting]\r\nCurrentProfile=3\r\n");
    std::filesystem::create_directories(folder + L"config");
    WriteBytes(folder + L"config\\Default3.gmp", "[Profile]\r\nProFileName=Mine\r\n");
    std::filesystem::create_directories(std::filesystem::path(MacroFile()).parent_path());
    WriteBytes(MacroFile(), std::string("\x01\x02\x03\x04", 4));
    WriteBytes(folder + L"Lang.dll", "an older language library");
    // A picture of an older skin that the new one no longer has.
    WriteBytes(folder + L"Skins\\150\\retired_normal.JPG", "an older picture");

    ChildProcess monitor;
    ASSERT_TRUE(monitor.Start(folder + L"Monitor.exe"));
    ASSERT_TRUE(WaitForWindow(kMonitorWindowTitle, 20000));
    ChildProcess option;
    ASSERT_TRUE(option.Start(folder + L"Option.exe"));
    ASSERT_TRUE(WaitForWindow(kOptionWindowTitle, 20000));

    // The profile file as the running suite left it; config.ini is the
    // programs' to rewrite (the display adds its settings), so only the
    // user's choice in it is compared.
    const std::string profile = ReadBytes(folder + L"config\\Default3.gmp");
    ASSERT_TRUE(Install());
    EXPECT_TRUE(monitor.WaitForExit(0)) << "Monitor was not ended";
    EXPECT_TRUE(option.WaitForExit(0)) << "Option was not ended";
    EXPECT_EQ(ReadBytes(folder + L"Lang.dll"), ReadBytes(BuiltFile(L"app\\Lang.dll")));
    EXPECT_FALSE(FileExists(folder + L"Skins\\150\\retired_normal.JPG")) << "the skin is replaced whole";
    EXPECT_TRUE(FileExists(folder + L"Skins\\150\\main_normal.JPG"));
    EXPECT_EQ(IniString(folder + L"config.ini", L"Setting", L"CurrentProfile"), L"3");
    EXPECT_EQ(ReadBytes(folder + L"config\\Default3.gmp"), profile);
    EXPECT_EQ(ReadBytes(MacroFile()), std::string("\x01\x02\x03\x04", 4));
}

TEST_F(Setup, SilentUninstallLeavesNothingButTheProfilesAndMacros) {
    ASSERT_TRUE(Install());
    const std::wstring folder = InstallFolder();
    WriteBytes(folder + L"config.ini", "[Setting]\r\nCurrentProfile=1\r\n");
    std::filesystem::create_directories(std::filesystem::path(MacroFile()).parent_path());
    WriteBytes(MacroFile(), "macros");

    // The uninstaller runs on from a copy of itself, so that it can delete
    // its own file: wait for what it does, not for the process started.
    ChildProcess uninstall;
    ASSERT_TRUE(uninstall.Start(folder + L"Uninstall.exe", L"/S"));
    EXPECT_TRUE(WaitUntil(kSetupMs, [&] {
        return !UserKeyExists(kUninstallKey) && !FileExists(folder + L"Uninstall.exe");
    }));
    for (const wchar_t* file : kPrograms) EXPECT_FALSE(FileExists(folder + file)) << Narrow(file);
    EXPECT_FALSE(FileExists(folder + L"Skins\\skin_main.ini"));
    for (const wchar_t* file : kScaledSkinFiles) EXPECT_FALSE(FileExists(folder + file)) << Narrow(file);
    EXPECT_FALSE(FileExists(MenuFolder() + L"Tamber.lnk"));
    EXPECT_FALSE(FileExists(MenuFolder() + L"Uninstall Tamber.lnk"));
    EXPECT_EQ(UserValue(kRunKey, L"Tamber"), L"<missing>");
    EXPECT_EQ(ReadBytes(folder + L"config.ini"), "[Setting]\r\nCurrentProfile=1\r\n");
    EXPECT_EQ(ReadBytes(MacroFile()), "macros");
}
