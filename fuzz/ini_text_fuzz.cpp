// The INI text reader: a section as the platform hands it over, made both
// from the fuzzer's bytes as a file and from the bytes as the buffer itself,
// and every value of it read as a structure.
#include <algorithm>
#include <vector>

#include "common/ini_text.h"
#include "fuzz/fuzz_answer.h"
#include "fuzz/fuzz_ini_file.h"

using namespace tamber;

namespace {

bool Blank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Upper(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    return out;
}

void Check(std::u16string_view buffer) {
    const IniValues values = ParseSectionLines(buffer);
    for (const auto& [key, value] : values) {
        fuzz::Require(!key.empty(), "an empty key");
        fuzz::Require(!Blank(key.front()) && !Blank(key.back()), "a key with blanks round it");
        fuzz::Require(key.find(u'=') == std::u16string::npos, "a key holding '='");
        fuzz::Require(key.find(u'\0') == std::u16string::npos && value.find(u'\0') == std::u16string::npos,
                      "a zero inside a key or value");
        fuzz::Require(values.find(Upper(key)) != values.end(), "a key not found in another case");

        const std::u16string line = SingleLineValue(value);
        fuzz::Require(line.size() == value.size(), "a single-line value of another length");
        fuzz::Require(std::none_of(line.begin(), line.end(), [](char16_t c) { return c < u' ' || c == u'\x7F'; }),
                      "a control character left in a single-line value");

        // A value that reads as a structure is exactly what writing it gives.
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4}, (value.size() - 2) / 2}) {
            if (size > 1024) continue;
            std::vector<unsigned char> bytes(size + 1);
            if (!DecodeStructText(value, bytes.data(), size)) continue;
            fuzz::Require(value.size() == 2 * size + 2, "a structure read from text of another length");
            fuzz::Require(EncodeStructText(bytes.data(), size) == Upper(value), "a structure that writes back otherwise");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::FileText(data, size);
    Check(fuzz::SectionLines(text, u"Setting"));
    Check(text);

    // Any bytes are written and read back as they were.
    std::vector<unsigned char> back(size + 1);
    fuzz::Require(DecodeStructText(EncodeStructText(data, size), back.data(), size), "a written structure unreadable");
    fuzz::Require(size == 0 || std::memcmp(back.data(), data, size) == 0, "a structure changed on re-reading");
    return 0;
}
