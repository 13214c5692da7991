/*
 * Rules for finding a media player's program: the key and value name looked up for each player,
 * and how the text found there becomes a program path checked to belong to that player. Matching
 * ignores case for ASCII letters only.
 */
#include "media_rules.h"

#include <algorithm>

namespace tamber {

namespace {

char16_t LowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

std::size_t FindNoCase(std::u16string_view text, std::u16string_view word) {
    const auto at = std::search(text.begin(), text.end(), word.begin(), word.end(),
                                [](char16_t a, char16_t b) { return LowerAscii(a) == LowerAscii(b); });
    // An empty word matches at 0, because std::search returns the start; a nonempty word that is
    // not found gives npos.
    return at == text.end() && !word.empty() ? std::u16string_view::npos
                                              : static_cast<std::size_t>(at - text.begin());
}

bool ContainsNoCase(std::u16string_view text, std::u16string_view word) {
    return FindNoCase(text, word) != std::u16string_view::npos;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

PlayerKey PlayerKeyOf(MediaPlayer player) {
    switch (player) {
        case MediaPlayer::WindowsMedia:
            return {u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\wmplayer.exe", u""};
        case MediaPlayer::ITunes:
            return {u"SOFTWARE\\Apple Computer, Inc.\\iPod\\RegisteredApps\\4", u"path"};
        case MediaPlayer::RealPlayer:
            return {u"SOFTWARE\\Classes\\Applications\\RealPlay.exe\\shell\\open\\command", u""};
        case MediaPlayer::Winamp:
            return {u"SOFTWARE\\Classes\\Winamp.File\\shell\\open\\command", u""};
    }
    return {};
}

std::u16string CommandProgram(std::u16string_view command) {
    if (!command.empty() && command.front() == u'"') {
        const std::size_t close = command.find(u'"', 1);
        // For quoted text, the program is what lies between the quotes, so "C:\Winamp\winamp.exe"
        // "%1" gives C:\Winamp\winamp.exe. With no closing quote, it is everything after the
        // opening one.
        return std::u16string(command.substr(1, close == std::u16string_view::npos ? close : close - 1));
    }
    // An unquoted program ends at its extension; whatever follows is its
    // arguments, which a start by file name would take for part of the name.
    constexpr std::u16string_view kExe = u".exe";
    if (const std::size_t exe = FindNoCase(command, kExe); exe != std::u16string_view::npos)
        return std::u16string(command.substr(0, exe + kExe.size()));
    while (!command.empty() && IsBlank(command.back())) command.remove_suffix(1);
    return std::u16string(command);
}

std::u16string PlayerProgramFrom(MediaPlayer player, std::u16string_view text) {
    switch (player) {
        // Windows Media text is taken whole; iTunes text is kept only when it contains itunes
        // anywhere.
        case MediaPlayer::WindowsMedia: return std::u16string(text);
        case MediaPlayer::ITunes: return ContainsNoCase(text, u"itunes") ? std::u16string(text) : std::u16string();
        case MediaPlayer::RealPlayer:
        case MediaPlayer::Winamp: {
            // The program part of the command must contain the player's name, so a Winamp command
            // that names another program gives an empty result.
            std::u16string program = CommandProgram(text);
            const std::u16string_view name = player == MediaPlayer::RealPlayer ? u"realplay" : u"winamp";
            return ContainsNoCase(program, name) ? program : std::u16string();
        }
    }
    return {};
}

}  // namespace tamber
