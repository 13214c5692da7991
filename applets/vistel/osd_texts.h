// The texts the display shows for Monitor's three requests. Whatever comes
// from config.ini is first cut into a fixed buffer with its terminator inside,
// so an overlong or unterminated value can never reach the panel whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/settings_block.h"

namespace tamber::vistel {

// The longest message Monitor takes from an applet: 149 characters and the terminator.
inline constexpr std::size_t kMessageUnits = 150;
// A button slot's name field, terminator included: the macro names Monitor writes.
inline constexpr std::size_t kMacroNameUnits = kSlotNameChars;

// "PROFILE 1".."PROFILE 5" for the 0-based index; empty (nothing to show)
// for an index the mouse cannot have.
std::u16string ProfileText(int index);

// The stored message, cut to kMessageUnits - 1 characters.
std::u16string MessageText(std::u16string_view stored);

// "MACRO  <name>" with the name cut to kMacroNameUnits - 1 characters. A
// macro the user never named is told by its button, "MACRO  BUTTON 4" for the
// 0-based button 3; with neither a name nor a valid button there is nothing
// to show (empty).
std::u16string MacroText(int button, std::u16string_view name);

}  // namespace tamber::vistel
