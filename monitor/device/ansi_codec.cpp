#include "ansi_codec.h"

#include <cstdint>

namespace tamber {

namespace {

// Bytes 0x80..0x9F are where Windows-1252 differs from Latin-1. The five
// bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map
// to the C1 control of the same value, as Windows converts them, so that
// every byte survives a round trip.
constexpr char16_t kHighControls[32] = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};
constexpr unsigned char kFirstHighControl = 0x80;
constexpr unsigned char kLastHighControl = 0x9F;
constexpr char kUnmappable = '?';

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char ToCp1252(char16_t c) {
    if (c < kFirstHighControl || (c > kLastHighControl && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == c) return static_cast<char>(kFirstHighControl + i);
    return kUnmappable;
}

}  // namespace

std::string Cp1252Codec::ToAnsi(std::u16string_view text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is one character: one '?', not two.
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
        bytes += ToCp1252(text[i]);
    }
    return bytes;
}

std::u16string Cp1252Codec::FromAnsi(std::string_view bytes) const {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool high = b >= kFirstHighControl && b <= kLastHighControl;
        text += high ? kHighControls[b - kFirstHighControl] : static_cast<char16_t>(b);
    }
    return text;
}

}  // namespace tamber
