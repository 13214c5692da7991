/*
 * Filters a UTF-16 text down to digits, comma and full stop, and moves the caret to the same place
 * among the characters kept.
 */
#include "edit_rules.h"

#include <algorithm>

namespace tamber::controls {

bool IsNumberCharacter(char16_t c) { return (c >= u'0' && c <= u'9') || c == u',' || c == u'.'; }

NumberText KeepNumberCharacters(std::u16string_view text, std::size_t caret) {
    NumberText out;
    // A caret past the end counts as the end.
    caret = std::min(caret, text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsNumberCharacter(text[i])) {
            out.text += text[i];
            // Only kept characters before the caret move it: "a1b2" with the caret at 2 gives "12"
            // with the caret at 1.
            if (i < caret) ++out.caret;
        }
    }
    // Characters are only ever removed, so a size difference alone shows a change.
    out.changed = out.text.size() != text.size();
    return out;
}

}  // namespace tamber::controls
