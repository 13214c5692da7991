/*
 * Checks how the name of the program in front picks a profile by its game program. The first test
 * matches real foreground names against several profile lists. The second passes a counting lookup
 * in place of the real one, to show the name is asked for only when some profile names a game.
 */
#include "monitor/events/game_switch_win.h"

#include <gtest/gtest.h>

#include "monitor_harness.h"

using namespace tamber;

TEST(GameSwitch, TheForegroundProgramPicksTheFirstProfileNamingIt) {
    test::StandInWindow window(L"Tamber game switch test");
    const HWND wnd = ::FindWindowW(nullptr, L"Tamber game switch test");
    ::ShowWindow(wnd, SW_SHOW);
    ::SetForegroundWindow(wnd);
    test::PumpMessages(50);
    const std::wstring name = ForegroundProgramName();
    ASSERT_EQ(name, L"win_tests.exe");

    const struct {
        const char* what;
        GameFiles games;
        std::optional<int> profile;
    } cases[] = {
        {"no game programs", {}, std::nullopt},
        {"folder and case do not matter", {u"", u"D:\\Other\\Folder\\WIN_Tests.Exe", u"", u"", u""}, 1},
        {"the lower profile wins", {u"", u"", u"win_tests.exe", u"C:\\win_tests.exe", u""}, 2},
        {"blanks never match", {u"   ", u"\t", u"", u"", u" win_tests.exe "}, 4},
        {"another program", {u"game.exe", u"win_tests.exe.bak", u"", u"", u""}, std::nullopt},
    };
    // "folder and case do not matter" gives index 1: only the file part of
    // D:\Other\Folder\WIN_Tests.Exe is compared, ignoring case.
    for (const auto& c : cases) EXPECT_EQ(MatchGameProfile(c.games, name), c.profile) << c.what;
    // The unknown-program name matches nothing, even a profile whose game is named "unknown".
    EXPECT_EQ(MatchGameProfile({u"unknown", u"", u"", u"", u""}, kUnknownProgram), std::nullopt);
}

namespace {

int g_lookups = 0;

// Counts each call, so the test can tell whether the foreground was asked for at all.
std::wstring CountedForeground() {
    ++g_lookups;
    return L"arena.exe";
}

}  // namespace

TEST(GameSwitch, TheForegroundIsLookedUpOnlyWhenAProfileNamesAGame) {
    // The check runs every two seconds; with no game named, the foreground
    // program's name is not worth asking for.
    const struct {
        const char* what;
        GameFiles games;
        int lookups;
        std::optional<int> profile;
    } cases[] = {
        {"no game programs", {}, 0, std::nullopt},
        {"only blanks", {u" ", u"\t", u"", u"  \t ", u""}, 0, std::nullopt},
        {"a game that is not in front", {u"", u"", u"racer.exe", u"", u""}, 1, std::nullopt},
        {"the game in front", {u"", u"", u"", u"C:\\Games\\Arena.exe", u""}, 1, 3},
    };
    for (const auto& c : cases) {
        g_lookups = 0;
        // "the game in front" gives 3: "C:\Games\Arena.exe" at index 3 matches "arena.exe" after
        // one lookup.
        EXPECT_EQ(ForegroundGameProfile(c.games, &CountedForeground), c.profile) << c.what;
        EXPECT_EQ(g_lookups, c.lookups) << c.what;
    }
}
