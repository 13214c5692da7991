/*
 * Tests the text helpers used around ini files. EncodeStructText turns a struct's raw bytes into
 * uppercase hex followed by a one-byte sum checksum, and DecodeStructText turns that text back
 * into the bytes. ParseSectionLines reads a section's zero-separated key=value list into a map
 * looked up in any case. SingleLineValue turns each control character into a space, so that a
 * value stays on one line.
 */
#include "common/ini_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace tamber;

namespace {

// A 16-bit field between two bytes; the round trip copies the raw bytes, including any padding the
// compiler places around b.
struct Sample {
    std::uint8_t a;
    std::uint16_t b;
    std::uint8_t c;
};

}  // namespace

TEST(IniText, StructureFormIsHexWithChecksum) {
    const unsigned char bytes[] = {0x00, 0x7F, 0xA0, 0xFF};
    // 0x00 + 0x7F + 0xA0 + 0xFF = 0x21E: checksum 0x1E
    EXPECT_EQ(EncodeStructText(bytes, sizeof bytes), u"007FA0FF1E");
    // No bytes encode as the checksum alone, 00.
    EXPECT_EQ(EncodeStructText(bytes, 0), u"00");

    unsigned char out[4] = {};
    const struct {
        std::u16string text;
        bool ok;
    } cases[] = {
        {u"007FA0FF1E", true},
        {u"007fa0ff1e", true},    // either case
        {u"007FA0FF1F", false},   // checksum
        {u"007FA0FF", false},     // short: no checksum
        {u"007FA0FF1E00", false}, // long
        {u"007FA0FG1E", false},   // not hex
        {u"", false},
    };
    for (const auto& c : cases) {
        // Decoding needs exactly two hex digits per byte plus two for the checksum, takes digits
        // in either case, and fails on a wrong sum.
        EXPECT_EQ(DecodeStructText(c.text, out, sizeof out), c.ok) << std::string(c.text.begin(), c.text.end());
        if (c.ok) EXPECT_EQ(std::memcmp(out, bytes, sizeof out), 0);
    }

    Sample s{0x12, 0x3456, 0x78}, back{};
    EXPECT_TRUE(DecodeStructText(EncodeStructText(&s, sizeof s), &back, sizeof back));
    EXPECT_EQ(back.b, 0x3456);
}

TEST(IniText, SectionLinesAsThePlatformReadsThem) {
    using namespace std::string_literals;
    // Each entry ends in its own zero; an empty entry, two zeros in a row, ends the list, so After
    // is never read.
    const std::u16string lines =
        u"Name=Plain\0"
        u"  Spaced  =  value with spaces  \0"
        u"Quoted=\"in quotes\"\0"
        u"Half=\"open\0"
        u"; comment=not a key\0"
        u"no equals sign\0"
        u"name=second of a repeated key\0"
        u"Empty=\0"
        u"\0"
        u"After=the end\0"s;
    const IniValues v = ParseSectionLines(lines);
    // Lookup ignores case, and of a repeated key the first value wins.
    EXPECT_EQ(v.at(u"NAME"), u"Plain");  // first of a repeated key, any case
    EXPECT_EQ(v.at(u"Spaced"), u"value with spaces");
    EXPECT_EQ(v.at(u"Quoted"), u"in quotes");
    // Quotes are removed only when the value has one at each end.
    EXPECT_EQ(v.at(u"Half"), u"\"open");
    EXPECT_EQ(v.at(u"Empty"), u"");
    EXPECT_EQ(v.count(u"; comment"), 0u);
    EXPECT_EQ(v.count(u"After"), 0u);  // past the list's end
    // Name, Spaced, Quoted, Half and Empty: comments, lines without '=' and everything past the
    // end are dropped.
    EXPECT_EQ(v.size(), 5u);
}

TEST(IniText, SingleLineValueBlanksEveryControlCharacter) {
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::u16string in, out;
    } cases[] = {
        {"plain text", u"CPI: 1600", u"CPI: 1600"},
        {"empty", u"", u""},
        {"a line break that would start a section", u"Hi\r\n[Setting]\r\nCurrentProfile=4", u"Hi  [Setting]  CurrentProfile=4"},
        {"a lone LF", u"a\nb", u"a b"},
        {"tab, escape, delete", u"\tx\x1B" u"y\x7F", u" x y "},
        {"a zero inside", u"ab\0cd"s, u"ab cd"},
        {"the first and last control characters", u"\x01\x1F", u"  "},
        {"letters beyond ASCII stay", u"\u0421\u043d\u0430\u00A0\u2028", u"\u0421\u043d\u0430\u00A0\u2028"},
    };
    // Each code below 0x20 and 0x7F becomes exactly one space, so CR LF becomes two and the length
    // never changes; characters above ASCII, even line or paragraph separators, are kept.
    for (const auto& c : cases) EXPECT_EQ(SingleLineValue(c.in), c.out) << c.what;
}
