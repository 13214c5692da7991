/*
 * Checks media_rules in two parts. PlayerKeyOf gives the registry key path and value name where
 * each MediaPlayer records its program. PlayerProgramFrom takes the program to start out of the
 * text read there, or returns an empty string when that text does not name the player's program.
 */
#include "monitor/events/media_rules.h"

#include <gtest/gtest.h>

#include <string>

using namespace tamber;

namespace {

// Keeps each unit's low byte so failures print readable paths; every string compared here is
// ASCII.
std::string Narrow(std::u16string_view s) { return {s.begin(), s.end()}; }

}  // namespace

// Each of the four players has its own path and value name, compared exactly, case included.
TEST(MediaRules, EachPlayerIsLookedUpUnderItsOwnKey) {
    const struct {
        MediaPlayer player;
        const char16_t* path;
        const char16_t* value;
    } keys[] = {
        {MediaPlayer::WindowsMedia, u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wmplayer.exe", u""},
        {MediaPlayer::ITunes, u"SOFTWARE\\Apple Computer, Inc.\\iPod\\RegisteredApps\\4", u"path"},
        {MediaPlayer::RealPlayer, u"SOFTWARE\\Classes\\Applications\\RealPlay.exe\\shell\\open\\command", u""},
        {MediaPlayer::Winamp, u"SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command", u""},
    };
    for (const auto& k : keys) {
        const PlayerKey key = PlayerKeyOf(k.player);
        EXPECT_EQ(key.path, k.path) << static_cast<int>(k.player);
        EXPECT_EQ(key.value, k.value) << static_cast<int>(k.player);
    }
}

// The cases trace these rules. The first player's text is used as it stands, unexpanded variables
// included. For the second, a path is accepted when the player's name appears anywhere in it in
// any case, even only in a folder. For the other two, a quoted command yields the text between the
// quotes, or everything after an unclosed quote. An unquoted one ends after ".exe" in any case, or
// is trimmed of trailing blanks. The program itself must name the player; a name among the
// arguments does not count.
TEST(MediaRules, TheProgramToStartIsTakenFromTheRegistryText) {
    using P = MediaPlayer;
    const struct {
        const char* what;
        MediaPlayer player;
        std::u16string text;
        std::u16string program;  // empty: nothing is started
    } cases[] = {
        {"media player path as it is", P::WindowsMedia, u"%ProgramFiles%\\Windows Media Player\\wmplayer.exe",
         u"%ProgramFiles%\\Windows Media Player\\wmplayer.exe"},
        {"media player key without a value", P::WindowsMedia, u"", u""},

        {"itunes path", P::ITunes, u"C:\\Program Files\\iTunes\\iTunes.exe", u"C:\\Program Files\\iTunes\\iTunes.exe"},
        {"itunes in any case", P::ITunes, u"D:\\ITUNES\\player.exe", u"D:\\ITUNES\\player.exe"},
        {"itunes value left naming another program", P::ITunes, u"C:\\Program Files\\iPod\\updater.exe", u""},
        {"itunes value empty", P::ITunes, u"", u""},

        {"quoted realplayer command", P::RealPlayer, u"\"C:\\Program Files\\Real\\RealPlay.exe\" \"%1\"",
         u"C:\\Program Files\\Real\\RealPlay.exe"},
        {"quoted command naming another program", P::RealPlayer, u"\"C:\\Other\\viewer.exe\" \"%1\"", u""},
        {"quote not closed", P::RealPlayer, u"\"C:\\Real\\realplay.exe", u"C:\\Real\\realplay.exe"},
        {"the player named only in the arguments", P::RealPlayer, u"\"C:\\Other\\viewer.exe\" /realplay \"%1\"",
         u""},

        {"quoted winamp command", P::Winamp, u"\"C:\\Program Files\\Winamp\\winamp.exe\" \"%1\"",
         u"C:\\Program Files\\Winamp\\winamp.exe"},
        {"unquoted command with arguments", P::Winamp, u"C:\\Program Files\\Winamp\\Winamp.EXE /play \"%1\"",
         u"C:\\Program Files\\Winamp\\Winamp.EXE"},
        {"unquoted program alone", P::Winamp, u"C:\\Winamp\\winamp.exe", u"C:\\Winamp\\winamp.exe"},
        {"unquoted without extension", P::Winamp, u"C:\\Winamp\\winamp  ", u"C:\\Winamp\\winamp"},
        {"winamp value naming another player", P::Winamp, u"\"C:\\Real\\realplay.exe\" \"%1\"", u""},
        {"winamp value empty", P::Winamp, u"", u""},
        {"only a quote", P::Winamp, u"\"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(PlayerProgramFrom(c.player, c.text)), Narrow(c.program)) << c.what;
}
