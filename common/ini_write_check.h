// Whether a rewritten INI file holds all it should. The private-profile
// functions rewrite a whole file for every change and do not check their own
// writes, so a disk that runs out of room leaves a file cut short and no word
// of it. Before such a file may replace the old one, its text is compared
// with the text it was made from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tamber {

struct IniWrite {
    std::u16string section;
    std::vector<std::u16string> keys;  // the keys written
    bool wholeSection = false;         // the section was rewritten: only `keys` of it must be there
};

// True when `after` ends with a whole line, holds every key written, and
// every key that `before` held in any section, except in a section
// rewritten whole. Section and key names compare without regard to ASCII
// case, as the platform compares them; values are not compared (a cut
// shortens only the last line, which must then still end). Of several
// sections of one name, their keys count together.
bool KeepsEveryKey(std::u16string_view before, std::u16string_view after, const IniWrite& write);

}  // namespace tamber
