// Fixed-size UTF-16 fields: every string in the settings block has its
// terminator inside the field, whatever arrives from a file or another program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamber {

// The text of a field up to its terminator, never past the field's end
// (a field without a terminator yields all of its units).
std::u16string_view FieldText(const char16_t* field, std::size_t capacity);

template <std::size_t N>
std::u16string_view FieldText(const char16_t (&field)[N]) {
    return FieldText(field, N);
}

// Copy `text` into the field, cut to capacity - 1 units so the terminator
// fits; a cut never leaves half of a surrogate pair behind. The rest of the
// field is zeroed. Returns false when the text had to be cut.
bool SetFieldText(char16_t* field, std::size_t capacity, std::u16string_view text);

template <std::size_t N>
bool SetFieldText(char16_t (&field)[N], std::u16string_view text) {
    return SetFieldText(field, N, text);
}

// Decimal text as the private-profile and registry values hold it: optional
// blanks, an optional sign, digits; parsing stops at the first other
// character, no digits give 0, values beyond 32 bits are clamped.
std::int32_t ParseDecimal(std::u16string_view text);

std::u16string DecimalText(std::int64_t value);

}  // namespace tamber
