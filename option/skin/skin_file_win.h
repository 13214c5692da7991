// Reading the skin folder's description files with the platform's
// private-profile reader.
#pragma once

#include <string>

#include "skin_description.h"

namespace tamber::skin {

// The value, or the empty text when the key or the file is missing.
std::u16string ReadDescriptionValue(const std::wstring& file, const char16_t* section, const std::wstring& key);

// A missing key gives the empty entry: an invisible, unclickable button.
ButtonEntry ReadButtonEntry(const std::wstring& file, const std::wstring& key);

ScreenFiles ReadScreenFiles(const std::wstring& file);

}  // namespace tamber::skin
