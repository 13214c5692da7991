/*
 * Parses a BUTTONINFO value into a name, a rectangle and a text, and builds skin file paths. All
 * of it works on UTF-16 views without the platform. Scanning stops quietly at the first character
 * it does not expect.
 */
#include "skin_description.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tamber::skin {

namespace {

bool IsBlank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// One "%d": blanks, an optional sign, at least one digit. Values beyond
// 32 bits are clamped rather than wrapped, so a runaway figure in a hand-made
// file cannot turn into a small negative coordinate.
bool ScanInt(std::u16string_view& s, std::int32_t& out) {
    std::size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    const std::size_t digitsFrom = i;
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        // Once the figure passes the 32-bit maximum it stops growing, but its digits are still
        // consumed. "99999999999" keeps 9999999999, which clamps to 2147483647, and the 64-bit sum
        // cannot overflow.
        if (v <= std::numeric_limits<std::int32_t>::max()) v = v * 10 + (s[i] - u'0');
    }
    if (i == digitsFrom) return false;
    out = Clamp32(negative ? -v : v);
    s.remove_prefix(i);
    return true;
}

std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

SkinRect ScanRectangle(std::u16string_view s) {
    std::int32_t figures[4] = {};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            // A missing comma leaves the remaining figures 0, so "10,20" gives {10,20,10,20}, an
            // empty rectangle at that point.
            if (s.empty() || s.front() != u',') break;
            s.remove_prefix(1);
        }
        if (!ScanInt(s, figures[i])) break;
    }
    const auto [x, y, width, height] = figures;
    // Right and bottom come from adding width and height: "10,20,30,40" gives {10,20,40,60}.
    return {x, y, Clamp32(std::int64_t{x} + width), Clamp32(std::int64_t{y} + height)};
}

}  // namespace

ButtonEntry ParseButtonEntry(std::u16string_view value) {
    ButtonEntry entry;
    const std::size_t first = value.find(u',');
    if (first != std::u16string_view::npos) {
        entry.name = value.substr(0, std::min(first, kButtonNameMaxChars));
        entry.rect = ScanRectangle(value.substr(first + 1));
    }
    // "Play,1,2,3,4,Go" gives the name "Play", the rectangle {1,2,4,6} and the text "Go".
    const std::size_t last = value.rfind(u',');
    const std::u16string_view text = Trim(last == std::u16string_view::npos ? value : value.substr(last + 1));
    entry.text = text.substr(0, kButtonTextMaxChars);
    return entry;
}

std::u16string SkinPath(std::u16string_view programFolder, std::u16string_view fileName) {
    std::u16string path(programFolder);
    path += kSkinFolderName;
    path += fileName;
    return path;
}

}  // namespace tamber::skin
