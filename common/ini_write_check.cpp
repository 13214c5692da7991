/*
 * Checks a rewritten INI text against the text it came from. KeysOf turns each text into a map
 * from section name to a set of key names, both ordered by IniKeyLess, and KeepsEveryKey looks up
 * the written keys and every earlier key in the new text's map through Holds. Only key names are
 * gathered, so a lost line shows but a changed value does not; a cut inside the last line is
 * caught by the closing-newline test instead.
 */
#include "ini_write_check.h"

#include <map>
#include <set>

#include "ini_text.h"

namespace tamber {

namespace {

using KeyNames = std::set<std::u16string, IniKeyLess>;
using SectionKeys = std::map<std::u16string, KeyNames, IniKeyLess>;

// Strips '\r' only at the end, so a CRLF line compares like an LF line.
std::u16string_view Trim(std::u16string_view s) {
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == u' ' || s.back() == u'\t' || s.back() == u'\r')) s.remove_suffix(1);
    return s;
}

// Lines as the platform reads them: "[name]" opens a section (the name is
// what lies between the brackets), "key=value" is a key, lines before the
// first section belong to the nameless one; comments and lines without '='
// hold no key.
SectionKeys KeysOf(std::u16string_view text) {
    SectionKeys sections;
    // Keys before any header go to the section named by the empty string.
    KeyNames* current = &sections[u""];
    while (!text.empty()) {
        const std::size_t end = text.find(u'\n');
        const std::u16string_view line = Trim(text.substr(0, end));
        // With no '\n' left, the rest of the text is the last line and the loop ends.
        text.remove_prefix(end == std::u16string_view::npos ? text.size() : end + 1);
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            // rfind makes "[a]b]" name "a]b"; a '[' line without ']' falls through and counts as a
            // key line if it holds '='.
            if (const std::size_t close = line.rfind(u']'); close != std::u16string_view::npos) {
                // operator[] reuses an existing entry, so repeated headers merge their keys; "[]"
                // names the nameless section.
                current = &sections[std::u16string(line.substr(1, close - 1))];
                continue;
            }
        }
        const std::size_t eq = line.find(u'=');
        if (eq == std::u16string_view::npos) continue;
        const std::u16string_view key = Trim(line.substr(0, eq));
        if (!key.empty()) current->emplace(key);
    }
    return sections;
}

bool Holds(const SectionKeys& sections, std::u16string_view section, std::u16string_view key) {
    const auto it = sections.find(section);
    return it != sections.end() && it->second.count(key) != 0;
}

}  // namespace

bool KeepsEveryKey(std::u16string_view before, std::u16string_view after, const IniWrite& write) {
    if (after.empty() || after.back() != u'\n') return false;
    const SectionKeys kept = KeysOf(after);
    // Written names are trimmed like parsed ones, so " Speed " is looked up as "Speed".
    for (const std::u16string& key : write.keys)
        if (!Holds(kept, write.section, Trim(key))) return false;
    for (const auto& [section, keys] : KeysOf(before)) {
        // The rewritten section's old keys are skipped; only the keys written into it must
        // survive.
        if (write.wholeSection && !IniKeyLess()(section, write.section) && !IniKeyLess()(write.section, section))
            continue;
        for (const std::u16string& key : keys)
            if (!Holds(kept, section, key)) return false;
    }
    return true;
}

}  // namespace tamber
