// What the fuzz targets of the INI files share: the fuzzer's bytes taken as
// the whole file on disk, and one section of it in the form the platform's
// section read hands over ("key=value" lines, each ended by a zero, the list
// by a second zero). The seeds are real files, not that form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamber::fuzz {

// UTF-16LE after a byte-order mark (a lone last byte is dropped), else one
// character per byte, as an ANSI file reads in the Western code page.
inline std::u16string FileText(const std::uint8_t* data, std::size_t size) {
    std::u16string text;
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
        for (std::size_t i = 2; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        text.assign(data, data + size);
    }
    return text;
}

inline bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

inline std::u16string_view TrimBlanks(std::u16string_view s) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Every line of the first section called `name`, blanks trimmed, empty lines
// left out. A zero inside a line ends that line's text, as it ends a string.
inline std::u16string SectionLines(std::u16string_view text, std::u16string_view name) {
    std::u16string lines;
    bool inside = false, seen = false;
    while (!text.empty()) {
        std::size_t end = text.find_first_of(u"\r\n");
        if (end == std::u16string_view::npos) end = text.size();
        std::u16string_view line = text.substr(0, end);
        text.remove_prefix(end == text.size() ? end : end + 1);
        line = line.substr(0, line.find(u'\0'));
        line = TrimBlanks(line);
        if (!line.empty() && line.front() == u'[') {
            const std::size_t close = line.find(u']');
            const std::u16string_view header = line.substr(1, close == std::u16string_view::npos ? line.size() - 1 : close - 1);
            inside = !seen && SameName(TrimBlanks(header), name);
            seen = seen || inside;
            continue;
        }
        if (inside && !line.empty()) lines.append(line).push_back(u'\0');
    }
    lines.push_back(u'\0');
    return lines;
}

}  // namespace tamber::fuzz
