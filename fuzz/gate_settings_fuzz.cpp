// devgate.ini as it may be found beside the library: any bytes at all, each
// value of its [Device] section read both as the backend and as an id.
#include <cstdio>
#include <string>

#include "common/ini_text.h"
#include "devices/devgate/gate_settings.h"
#include "fuzz/fuzz_answer.h"
#include "fuzz/fuzz_ini_file.h"

using namespace tamber;
using namespace tamber::devgate;

namespace {

// Case-insensitive match against a lowercase literal; only `text` is folded, and only ASCII A to
// Z.
bool SameLetters(std::string_view text, std::string_view lower) {
    if (text.size() != lower.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] + 32) : text[i];
        if (c != lower[i]) return false;
    }
    return true;
}

// The id the text spells, worked out the long way: "0x" then 1.. hex digits,
// or 1.. decimal digits, and no more than 0xFFFF.
std::optional<std::uint16_t> SpelledId(std::string_view text) {
    unsigned base = 10;
    // The prefix needs something after it: "0x" alone stays decimal and is then refused at the
    // 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty()) return std::nullopt;
    unsigned long value = 0;
    for (const char c : text) {
        unsigned digit;
        if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
        else return std::nullopt;
        value = value * base + digit;
        // Checked after every digit, so value never exceeds 0xFFFF * 16 + 15 and cannot overflow;
        // leading zeros pass, so "000065535" gives 65535.
        if (value > 0xFFFF) return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

void CheckValue(std::string_view value) {
    const auto backend = ParseBackendChoice(value);
    fuzz::Require(backend.has_value() ==
                      (SameLetters(value, "auto") || SameLetters(value, "hid") || SameLetters(value, "virtual")),
                  "a backend taken or refused wrongly");

    // The library parser must agree with SpelledId on every input, both in the value and in
    // refusing.
    const auto id = ParseId16(value);
    fuzz::Require(id == SpelledId(value), "an id read otherwise than it is spelled");
    if (id) {
        char hex[16], dec[16];
        // Both canonical spellings must read back as the same id: 31 is written "0x001F" and "31",
        // and 16 bytes hold the longest, "0xFFFF" or "65535".
        std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(*id));
        std::snprintf(dec, sizeof dec, "%u", static_cast<unsigned>(*id));
        fuzz::Require(ParseId16(hex) == id && ParseId16(dec) == id, "an id that does not read back");
    }
}

// Keeps only the low byte of each UTF-16 unit, so U+0141 becomes 'A'; values reach CheckValue as
// bytes, as the raw input does.
std::string Narrow(std::u16string_view text) {
    std::string out;
    for (const char16_t c : text) out.push_back(static_cast<char>(c));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The raw input is checked once as a single value, then every value of the first [Device]
    // section of the input read as a file.
    CheckValue({reinterpret_cast<const char*>(data), size});
    const std::u16string text = fuzz::FileText(data, size);
    for (const auto& [key, value] : ParseSectionLines(fuzz::SectionLines(text, u"Device"))) CheckValue(Narrow(value));
    return 0;
}
