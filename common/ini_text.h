// Text forms of the private-profile functions that we read ourselves: a
// whole section at once is far cheaper than one call per key (each call
// re-checks the file), so the store reads a section in one call and decodes
// its keys here.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace tamber {

// Key names compare without regard to ASCII case, as the platform does.
struct IniKeyLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const;
};

using IniValues = std::map<std::u16string, std::u16string, IniKeyLess>;

// A section as the platform returns it: "key=value" lines, each ended by a
// zero, the whole list by a second zero. Lines without '=' and comments are
// skipped; of repeated keys the first counts; a value wholly in quotes loses
// them, as the platform's string read does.
IniValues ParseSectionLines(std::u16string_view lines);

// A value as one line of an INI file can hold it: every control character
// (below U+0020, and U+007F) becomes a blank. Text from outside, such as an
// applet's message, could otherwise end the line early and add keys or whole
// sections to the file; a zero would cut the value short.
std::u16string SingleLineValue(std::u16string_view text);

// The structure form: every byte as two hexadecimal digits in memory order,
// then two digits of a checksum byte (the sum of all bytes modulo 256).

std::u16string EncodeStructText(const void* data, std::size_t size);

// False, leaving `data` unspecified, unless `text` holds exactly `size`
// bytes and their checksum. Digits may be of either case.
bool DecodeStructText(std::u16string_view text, void* data, std::size_t size);

}  // namespace tamber
