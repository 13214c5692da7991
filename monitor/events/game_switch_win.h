// Game profile switching: the program that owns the foreground window picks
// the profile whose game program it is.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "common/settings_block.h"

namespace tamber {

inline constexpr wchar_t kUnknownProgram[] = L"unknown";

// The executable file name (without folder, lower-cased) of the process that
// owns the foreground window, or "unknown".
std::wstring ForegroundProgramName();

// The game programs of the five profiles, as configured.
using GameFiles = std::array<std::u16string, kProfileCount>;
GameFiles GameFilesOf(const SettingsBlock& block);

// The first profile whose game program has the foreground program's file
// name and extension, ignoring case and folder; blanks never match.
std::optional<int> MatchGameProfile(const GameFiles& games, const std::wstring& foregroundName);

// True when some profile names a game program (blanks name none).
bool AnyGameProgram(const GameFiles& games);

// One check of game switching: the profile whose game program owns the
// foreground window. The check runs every two seconds and most users name no
// game at all: the foreground program is looked up only when a profile names
// one.
std::optional<int> ForegroundGameProfile(const GameFiles& games,
                                         std::wstring (*foregroundName)() = &ForegroundProgramName);

}  // namespace tamber
