/*
 * Turns devgate.ini's text into settings values: a backend name compared without regard to ASCII
 * case, and a 16-bit id written in hexadecimal after "0x" or in decimal. Either parse returns no
 * value unless the whole text is valid.
 */
#include "gate_settings.h"

#include <algorithm>
#include <charconv>

namespace tamber::devgate {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<BackendChoice> ParseBackendChoice(std::string_view text) {
    if (SameLetters(text, "auto")) return BackendChoice::Auto;
    if (SameLetters(text, "hid")) return BackendChoice::Hid;
    if (SameLetters(text, "virtual")) return BackendChoice::Virtual;
    return std::nullopt;
}

std::optional<std::uint16_t> ParseId16(std::string_view text) {
    int base = 10;
    // Requiring more than two characters means a bare "0x" stays decimal; from_chars then stops at
    // the x, the end check fails and no id results.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}

}  // namespace tamber::devgate
