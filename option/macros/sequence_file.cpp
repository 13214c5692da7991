#include "sequence_file.h"

#include <algorithm>
#include <cstring>

#include "common/ini_text.h"
#include "common/text_field.h"

namespace tamber {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool SameKey(std::u16string_view a, std::u16string_view b) {
    return !IniKeyLess{}(a, b) && !IniKeyLess{}(b, a);
}

// The file's text as UTF-16 units. Only ASCII matters in a file of digits,
// so 8-bit text is taken unit for unit, whatever its code page.
std::u16string FileText(std::string_view bytes) {
    std::u16string text;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        text.resize((bytes.size() - 2) / 2);
        for (std::size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                            static_cast<unsigned char>(bytes[3 + 2 * i]) << 8);
        return text;
    }
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    text.resize(bytes.size());
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return text;
}

// The record number a key names: plain decimal, as the file writes it
// ("07" is another key, as it is to the platform); -1 for any other key.
int RecordNumberOfKey(std::u16string_view key) {
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == u'0')) return -1;
    int n = 0;
    for (char16_t c : key) {
        if (c < u'0' || c > u'9') return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// The values of the first "Macros" section, as the platform finds them: the
// first section of that name, and of a key given twice the first value.
struct MacroSection {
    std::u16string_view count;
    bool hasCount = false;
    std::vector<std::u16string_view> records;  // by record number, below kMaxMacros
    std::vector<bool> present;
};

MacroSection ReadMacroSection(std::u16string_view text) {
    MacroSection section;
    section.records.resize(kMaxMacros);
    section.present.resize(kMaxMacros);
    enum { Before, Inside, After } where = Before;
    while (!text.empty() && where != After) {
        const std::size_t end = std::min(text.find_first_of(u"\r\n"), text.size());
        const std::u16string_view line = Trim(text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const std::u16string_view name = line.substr(1, line.find(u']') - 1);
            if (where == Inside) where = After;
            else if (SameKey(Trim(name), kMacroSection)) where = Inside;
            continue;
        }
        const std::size_t eq = line.find(u'=');
        if (where != Inside || eq == std::u16string_view::npos) continue;
        const std::u16string_view key = Trim(line.substr(0, eq));
        const std::u16string_view value = Trim(line.substr(eq + 1));
        if (SameKey(key, kMacroCountKey)) {
            if (!section.hasCount) section.count = value;
            section.hasCount = true;
            continue;
        }
        const int n = RecordNumberOfKey(key);
        if (n >= 0 && n < kMaxMacros && !section.present[n]) {
            section.records[n] = value;
            section.present[n] = true;
        }
    }
    return section;
}

}  // namespace

DecodedSequence DecodeSequenceFile(std::string_view bytes) {
    DecodedSequence decoded;
    const std::u16string text = FileText(bytes.substr(0, std::min(bytes.size(), kMaxSequenceFileBytes)));
    const MacroSection section = ReadMacroSection(text);
    decoded.recognised = section.hasCount;
    decoded.claimed = section.hasCount ? std::max(ParseDecimal(section.count), 0) : 0;
    const int count = std::min(decoded.claimed, kMaxMacros);
    decoded.records.reserve(static_cast<std::size_t>(count));
    // A record that cannot be read is left out rather than kept as an empty
    // macro: slots find their macros by name, not by number, so closing the
    // gap moves nothing that anyone refers to, and a nameless macro would
    // only sit in the list and be saved again.
    for (int n = 0; n < count; ++n) {
        MacroRecord record;
        if (!section.present[n] || !DecodeStructText(section.records[n], &record, sizeof record)) {
            ++decoded.skipped;
            continue;
        }
        NormaliseRecord(record);
        decoded.records.push_back(record);
    }
    return decoded;
}

std::string EncodeSequenceFile(const CMacroLibrary& library) {
    std::string file;
    constexpr std::size_t kLine = 2 * sizeof(MacroRecord) + 2 + 8;
    file.reserve(32 + static_cast<std::size_t>(library.Count()) * kLine);
    auto append = [&file](std::u16string_view text) {
        for (char16_t c : text) file.push_back(static_cast<char>(c));
    };
    file += "[";
    append(kMacroSection);
    file += "]\r\n";
    append(kMacroCountKey);
    file += "=" + std::to_string(library.Count()) + "\r\n";
    for (int n = 0; n < library.Count(); ++n) {
        file += std::to_string(n) + "=";
        append(EncodeStructText(library.At(n), sizeof(MacroRecord)));
        file += "\r\n";
    }
    return file;
}

}  // namespace tamber
