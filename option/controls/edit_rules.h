// What a numbers-only edit keeps of a text: digits, comma and full stop.
// Whatever else arrives (a paste, a character from another keyboard) is
// taken out, and the caret stays after the same kept characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamber::controls {

bool IsNumberCharacter(char16_t c);

struct NumberText {
    std::u16string text;
    std::size_t caret = 0;
    bool changed = false;
};

// `caret` is a position in `text`; the result's caret is the same place
// among the characters that were kept.
NumberText KeepNumberCharacters(std::u16string_view text, std::size_t caret);

}  // namespace tamber::controls
