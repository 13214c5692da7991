// A skin description file as a user's hand may leave it: any bytes at all,
// each line of its BUTTONINFO section read as a button entry.
#include <cstring>

#include "common/ini_text.h"
#include "common/text_field.h"
#include "fuzz/fuzz_answer.h"
#include "fuzz/fuzz_ini_file.h"
#include "option/skin/skin_description.h"

using namespace tamber;
using namespace tamber::skin;

namespace {

bool Blank(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

void CheckEntry(std::u16string_view value) {
    // The platform hands over no more than its buffer holds.
    value = value.substr(0, kDescriptionValueChars - 1);
    const ButtonEntry e = ParseButtonEntry(value);
    fuzz::Require(e.name.size() <= kButtonNameMaxChars, "a name longer than its field");
    fuzz::Require(e.text.size() <= kButtonTextMaxChars, "a text longer than its field");
    fuzz::Require(value.substr(0, e.name.size()) == e.name, "a name that does not start the value");
    fuzz::Require(e.name.find(u',') == std::u16string::npos, "a name holding a comma");
    fuzz::Require(e.text.find(u',') == std::u16string::npos, "a text holding a comma");
    fuzz::Require(value.find(e.text) != std::u16string_view::npos, "a text that is not in the value");
    fuzz::Require(e.text.empty() || (!Blank(e.text.front()) && !Blank(e.text.back())) ||
                      e.text.size() == kButtonTextMaxChars,
                  "a text with blanks round it");
}

// Figures the file spells out come back as given, the far corner as their sum.
void CheckFigures(const std::uint8_t* data, std::size_t size) {
    if (size < 16) return;
    std::int32_t f[4];
    std::memcpy(f, data, sizeof f);
    for (std::int32_t& v : f) v /= 4;  // so that a corner's sum stays in 32 bits
    const std::u16string value = u"b," + DecimalText(f[0]) + u"," + DecimalText(f[1]) + u", " + DecimalText(f[2]) +
                                 u",\t" + DecimalText(f[3]) + u", Caption ";
    const ButtonEntry e = ParseButtonEntry(value);
    fuzz::Require(e.name == u"b" && e.text == u"Caption", "a plain entry misread");
    fuzz::Require(e.rect == SkinRect{f[0], f[1], f[0] + f[2], f[1] + f[3]}, "figures misread");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::FileText(data, size);
    const IniValues buttons = ParseSectionLines(fuzz::SectionLines(text, kButtonSection));
    for (const auto& [key, value] : buttons) CheckEntry(value);
    CheckEntry(text);
    CheckFigures(data, size);
    return 0;
}
