// sequence.dat, the file of the macro library: an initialisation file with
// one section, "Macros", holding the count under "number" and record n
// under the key "n" in the platform's structure form (each byte as two
// hexadecimal digits, then a checksum byte). The platform's private-profile
// functions read and write the same text; the whole file is taken apart
// and put together here at once, instead of one file access per key.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "macro_library.h"

namespace tamber {

inline constexpr char16_t kMacroSection[] = u"Macros";
inline constexpr char16_t kMacroCountKey[] = u"number";
inline constexpr char16_t kSequenceFileName[] = u"sequence.dat";

// A full library is about 550 KB; a file many times that size is not ours.
inline constexpr std::size_t kMaxSequenceFileBytes = 16 * 1024 * 1024;

struct DecodedSequence {
    std::vector<MacroRecord> records;
    int claimed = 0;  // the count the file gives, or 0 when it gives none
    int skipped = 0;  // of the first min(claimed, kMaxMacros), records missing or damaged
    // Whether anything of it can be taken: the macro section with its
    // count, and not every record it claims damaged. A file that fails
    // this is not ours to write over.
    bool Readable() const { return recognised && (claimed == 0 || skipped < std::min(claimed, kMaxMacros)); }
    bool recognised = false;  // the macro section with its count was found
};

// The records of a file's content, in their order. The file is not
// trusted: the count is bounded by kMaxMacros, a record that is missing or
// fails its checksum is left out and the rest still load, each event count
// is kept within 0..40 and each name within its field. The content may be
// 8-bit text or UTF-16 with a byte-order mark, as the platform writes both.
DecodedSequence DecodeSequenceFile(std::string_view bytes);

// The whole file for `library`: 8-bit text with CR LF line ends, the form
// the platform gives a new file. The digits need nothing wider.
std::string EncodeSequenceFile(const CMacroLibrary& library);

}  // namespace tamber
