#pragma once

#include <string>

namespace tamber {

// Drive and directory of the running program file, with a trailing
// backslash: the base of config.ini, config\, Skins\, Lang.dll and devgate.
std::wstring ProgramFolder();

// The folder part of a path, with its trailing backslash ("" when none).
std::wstring FolderOf(const std::wstring& path);

}  // namespace tamber
