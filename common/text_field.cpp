/*
 * Reads and writes the fixed-size UTF-16 fields and converts decimal text. FieldText scans to the
 * first zero unit within capacity. SetFieldText zeroes the whole field before copying, so no units
 * from an earlier, longer text survive. ParseDecimal adds up digits in 64 bits, so nothing
 * overflows before the clamp to 32 bits.
 */
#include "text_field.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace tamber {

std::u16string_view FieldText(const char16_t* field, std::size_t capacity) {
    std::size_t n = 0;
    while (n < capacity && field[n] != u'\0') ++n;
    return {field, n};
}

static bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

bool SetFieldText(char16_t* field, std::size_t capacity, std::u16string_view text) {
    if (capacity == 0) return text.empty();
    std::size_t n = std::min(text.size(), capacity - 1);
    const bool cut = n < text.size();
    // Example: with capacity 4 and a five-unit text, n is 3; if unit 2 is a high surrogate whose
    // partner was cut, n drops to 2 and the pair is left out whole.
    if (cut && n > 0 && IsHighSurrogate(text[n - 1])) --n;
    std::memset(field, 0, capacity * sizeof(char16_t));
    std::copy_n(text.data(), n, field);
    return !cut;
}

static bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::int32_t ParseDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min(value * 10 + (text[i] - u'0'), kLimit);
    if (negative) value = -value;
    value = std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(value);
}

std::u16string DecimalText(std::int64_t value) {
    const std::string ascii = std::to_string(value);
    return {ascii.begin(), ascii.end()};
}

}  // namespace tamber
