// What the media actions read from the players' registry keys: which key and
// value name each player's program is found under, and how the program to
// start is taken out of the text found there. The window side reads the
// registry and starts what these answer.
#pragma once

#include <string>
#include <string_view>

namespace tamber {

enum class MediaPlayer : int { WindowsMedia = 0, ITunes = 1, RealPlayer = 2, Winamp = 3 };

// A string value under HKEY_LOCAL_MACHINE; an empty value name is the key's
// default value.
struct PlayerKey {
    std::u16string_view path;
    std::u16string_view value;
};
PlayerKey PlayerKeyOf(MediaPlayer player);

// The program to start for `player` from the text of its registry value, or
// empty when the text names no such player (an uninstalled player leaves a
// value naming something else behind):
// - Windows Media Player: the text as it is (environment variables are the
//   caller's to expand);
// - iTunes: the text, when it contains "itunes";
// - RealPlayer, Winamp: the program of an open command ("\"C:\...\x.exe\"
//   \"%1\"" or unquoted "C:\...\x.exe /play \"%1\""), when it contains
//   "realplay" or "winamp".
// Names are compared without regard to the case of ASCII letters.
std::u16string PlayerProgramFrom(MediaPlayer player, std::u16string_view registryText);

// The program part of an open command: the quoted text when the command
// starts with a quote (up to the closing one, or to the end when it is not
// closed); otherwise everything up to and including the first ".exe", or the
// whole text without trailing blanks when there is none.
std::u16string CommandProgram(std::u16string_view command);

}  // namespace tamber
