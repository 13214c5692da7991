/*
 * Turns text from the platform's private-profile functions into values, and back. A section buffer
 * of zero-ended "key=value" lines becomes a map whose keys compare with ASCII case ignored. Binary
 * structures become uppercase hexadecimal ending in a one-byte checksum, and decode only when both
 * length and checksum match. Nothing here holds state, so the functions can be called in any
 * order.
 */
#include "ini_text.h"

#include <algorithm>

namespace tamber {

namespace {

// Encoding writes upper case only; HexValue accepts both cases.
constexpr char16_t kDigits[] = u"0123456789ABCDEF";

// -1 for anything that is not a hexadecimal digit.
int HexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}

// Reads text[at] and text[at + 1], so the caller checks the length first; "3F" gives 3 << 4 | 15 =
// 63.
bool DecodeByte(std::u16string_view text, std::size_t at, unsigned char& out) {
    const int hi = HexValue(text[at]);
    const int lo = HexValue(text[at + 1]);
    if (hi < 0 || lo < 0) return false;
    out = static_cast<unsigned char>(hi << 4 | lo);
    return true;
}

// Folds only ASCII A to Z; other letters compare as they are.
char16_t FoldCase(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Quotes go only when both ends hold the same quote mark; a lone `"` stays.
std::u16string_view Unquote(std::u16string_view s) {
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

// "Key" sorts before "KEY1": the first three characters match once folded, and the shorter comes
// first. Keys equal apart from case compare equal either way, so the map holds them as one key.
bool IniKeyLess::operator()(std::u16string_view a, std::u16string_view b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldCase(a[i]), y = FoldCase(b[i]);
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

IniValues ParseSectionLines(std::u16string_view lines) {
    IniValues values;
    // A zero at the front is the list's closing zero.
    while (!lines.empty() && lines.front() != u'\0') {
        const std::size_t end = std::min(lines.find(u'\0'), lines.size());
        const std::u16string_view line = lines.substr(0, end);
        // The last line may end without a zero; min keeps the removal in range.
        lines.remove_prefix(std::min(end + 1, lines.size()));
        const std::size_t eq = line.find(u'=');
        // The line is never empty here, since its first character is not zero; lines starting with
        // ';' are skipped even when they hold '='.
        if (eq == std::u16string_view::npos || line.front() == u';') continue;
        const std::u16string_view key = Trim(line.substr(0, eq));
        // emplace keeps an existing entry, so the first of repeated keys counts; ` "a b" ` becomes
        // `a b`.
        if (!key.empty()) values.emplace(key, Unquote(Trim(line.substr(eq + 1))));
    }
    return values;
}

std::u16string SingleLineValue(std::u16string_view text) {
    std::u16string line(text);
    for (char16_t& c : line)
        if (c < u' ' || c == u'\x7F') c = u' ';
    return line;
}

std::u16string EncodeStructText(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::u16string text;
    text.reserve(2 * size + 2);
    unsigned char sum = 0;
    auto put = [&](unsigned char b) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0F]);
    };
    for (std::size_t i = 0; i < size; ++i) {
        put(bytes[i]);
        sum = static_cast<unsigned char>(sum + bytes[i]);
    }
    // Bytes {0x01, 0xFF} give "01FF00": the sum 0x100 wraps to 0x00.
    put(sum);
    return text;
}

bool DecodeStructText(std::u16string_view text, void* data, std::size_t size) {
    // The length check keeps every DecodeByte read in range.
    if (text.size() != 2 * size + 2) return false;
    auto* bytes = static_cast<unsigned char*>(data);
    unsigned char sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // On a bad digit, bytes before it are already written.
        if (!DecodeByte(text, 2 * i, bytes[i])) return false;
        sum = static_cast<unsigned char>(sum + bytes[i]);
    }
    unsigned char stored = 0;
    return DecodeByte(text, 2 * size, stored) && stored == sum;
}

}  // namespace tamber
