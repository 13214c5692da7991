/*
 * Checks EncodeSequenceFile and DecodeSequenceFile, which carry a CMacroLibrary as INI text. The
 * text is a [Macros] section with a number key and one numbered key per record, each holding the
 * record's bytes as hex followed by a one-byte checksum. DecodeSequenceFile returns the records it
 * could read, the count the file claimed and how many claimed keys it skipped. RecordLine builds
 * lines with EncodeStructText, so the decoder is tested against that form apart from the encoder.
 */
#include "option/macros/sequence_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "common/ini_text.h"
#include "common/text_field.h"

using namespace tamber;

namespace {

// Gives each event distinct values: key 4 + i, action alternating 1 and 2, delay i * 1000. A
// misplaced event therefore changes the bytes.
MacroRecord Macro(std::u16string_view name, int events, std::int32_t repeat) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, name);
    record.RepeatCount = repeat;
    record.EventCount = events;
    for (int i = 0; i < events; ++i)
        record.Events[i] = {static_cast<std::uint8_t>(4 + i), static_cast<std::uint8_t>(1 + i % 2),
                            static_cast<std::uint16_t>(i * 1000)};
    return record;
}

// Keeps the low byte of each unit, which is enough for the hex text EncodeStructText produces.
std::string Ascii(std::u16string_view text) { return {text.begin(), text.end()}; }

// A record's line as the platform's structure form writes it.
std::string RecordLine(int n, const MacroRecord& record) {
    // Ends in CR LF, so a truncated file can cut into the line ending.
    return std::to_string(n) + "=" + Ascii(EncodeStructText(&record, sizeof record)) + "\r\n";
}

std::string File(const std::string& count, const std::vector<std::string>& lines) {
    std::string file = "[Macros]\r\nnumber=" + count + "\r\n";
    for (const std::string& line : lines) file += line;
    return file;
}

std::vector<std::u16string> Names(const DecodedSequence& decoded) {
    std::vector<std::u16string> names;
    for (const MacroRecord& r : decoded.records) names.emplace_back(FieldText(r.Name));
    return names;
}

}  // namespace

// The expected line spells out the record layout. A 100-byte name field (2 characters, then 96
// zero bytes) is followed by a 4-byte repeat count and a 4-byte event count. Then come 40
// four-byte events of key, action and little-endian delay, 268 bytes in all, and finally the
// checksum as two more hex digits.
TEST(SequenceFile, OneMacroInBytes) {
    CMacroLibrary library;
    MacroRecord* m = library.Add(u"Go");
    m->RepeatCount = 1;
    m->EventCount = 1;
    m->Events[0] = {0x28, kKeyPress, 0x0102};
    // "G" "o" as UTF-16, 96 zero bytes of name; repeat 1; count 1; Enter
    // pressed with a pause of 0x0102 ms, little-endian; 156 zero bytes; the
    // checksum 0x47 + 0x6F + 1 + 1 + 0x28 + 1 + 2 + 1 = 0xE4.
    const std::string record = "47006F00" + std::string(192, '0') + "01000000" + "01000000" + "28010201" +
                               std::string(312, '0') + "E4";
    EXPECT_EQ(EncodeSequenceFile(library), "[Macros]\r\nnumber=1\r\n0=" + record + "\r\n");
    // An empty library still writes the section header and number=0.
    EXPECT_EQ(EncodeSequenceFile(CMacroLibrary()), "[Macros]\r\nnumber=0\r\n");
}

// Forty records cycle through a plain name, a non-ASCII name, an empty name and one that fills the
// 49 characters before the terminator. Every event is filled with random bytes, including those
// past EventCount, which runs from 0 to 39. The byte compare therefore shows that decoding keeps
// bytes past the count. The fixed seed makes failures repeatable.
TEST(SequenceFile, RoundTripKeepsEveryByte) {
    CMacroLibrary library;
    std::mt19937 rng(7);
    const std::u16string names[] = {u"Fire", u"\u00C9p\u00E9e \u4E2D", u"", u"Forty-nine characters fill the field to the last!"};
    for (int i = 0; i < 40; ++i) {
        MacroRecord* m = library.Add(names[i % 4]);
        m->RepeatCount = static_cast<std::int32_t>(rng() % 256);
        m->EventCount = i % 41;
        for (MacroEvent& e : m->Events) e = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                                             static_cast<std::uint16_t>(rng())};
    }
    const DecodedSequence decoded = DecodeSequenceFile(EncodeSequenceFile(library));
    EXPECT_EQ(decoded.claimed, 40);
    EXPECT_EQ(decoded.skipped, 0);
    ASSERT_EQ(decoded.records.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(std::memcmp(&decoded.records[i], library.At(i), sizeof(MacroRecord)), 0) << i;
}

// The Fire line is written as " 0 =  " plus its hex, and a second 0= with Jump's bytes follows it.
// Only the first is used, so index 0 is Fire and index 1 is Jump. The same text is decoded three
// ways: as ANSI, as UTF-16 little-endian behind its byte order mark, and behind a UTF-8 byte order
// mark.
TEST(SequenceFile, ReadsWhatThePlatformWrites) {
    const MacroRecord fire = Macro(u"Fire", 2, 1), jump = Macro(u"Jump", 3, 2);
    // Another section before, keys in any order and case, blanks around
    // them, a comment; the first of a repeated key counts; another section
    // after, with keys that are not ours.
    const std::string ansi = "[Other]\r\n0=junk\r\n\r\n[ macros ]\n ; saved\n" + RecordLine(1, jump) +
                             "NUMBER = 2 \n" + " 0 =  " + RecordLine(0, fire).substr(2) + RecordLine(0, jump) +
                             "number=5\r\n[Later]\r\n2=" + RecordLine(2, jump).substr(2);
    std::string utf16 = "\xFF\xFE";
    for (char c : ansi) utf16 += std::string{c, '\0'};
    for (const std::string& file : {ansi, utf16, "\xEF\xBB\xBF" + ansi}) {
        const DecodedSequence decoded = DecodeSequenceFile(file);
        EXPECT_EQ(Names(decoded), (std::vector<std::u16string>{u"Fire", u"Jump"}));
        ASSERT_EQ(decoded.records.size(), 2u);
        EXPECT_EQ(std::memcmp(&decoded.records[1], &jump, sizeof jump), 0);
    }
}

// Each damaged case names the records expected and how many claimed keys were skipped. A count
// above kMaxMacros is cut to kMaxMacros, so with keys 0 and 2 present, kMaxMacros - 2 are skipped.
// A wrong checksum, a non-hex digit or a short record loses only that record. Keys past the count
// are ignored rather than skipped, and a negative or missing count reads nothing.
TEST(SequenceFile, DamagedFilesLoadBoundedAndKeepTheGoodRecords) {
    const MacroRecord a = Macro(u"A", 2, 1), c = Macro(u"C", 1, 1);
    MacroRecord fortyOne = Macro(u"Many", 40, 1);
    fortyOne.EventCount = 41;
    MacroRecord negative = Macro(u"Less", 3, 1);
    negative.EventCount = -7;
    MacroRecord unterminated = Macro(u"", 0, 1);
    for (char16_t& unit : unterminated.Name) unit = u'x';
    std::string badChecksum = RecordLine(1, Macro(u"B", 1, 1));
    // size() - 3 steps back over the CR LF to reach the checksum's last digit.
    badChecksum[badChecksum.size() - 3] ^= 1;  // the checksum's last digit
    std::string badDigit = RecordLine(1, Macro(u"B", 1, 1));
    // Offset 10 lies in the hex after "1=", and G is no hex digit.
    badDigit[10] = 'G';
    const std::string full = File("3", {RecordLine(0, a), RecordLine(1, Macro(u"B", 1, 1)), RecordLine(2, c)});

    const struct {
        const char* what;
        std::string file;
        std::vector<std::u16string> names;
        int skipped;
    } cases[] = {
        {"a count of two billion", File("2000000000", {RecordLine(0, a), RecordLine(2, c)}), {u"A", u"C"},
         kMaxMacros - 2},
        {"a count beyond 32 bits", File("99999999999999", {RecordLine(0, a)}), {u"A"}, kMaxMacros - 1},
        {"a missing record", File("3", {RecordLine(0, a), RecordLine(2, c)}), {u"A", u"C"}, 1},
        {"a wrong checksum", File("3", {RecordLine(0, a), badChecksum, RecordLine(2, c)}), {u"A", u"C"}, 1},
        {"a digit that is none", File("3", {RecordLine(0, a), badDigit, RecordLine(2, c)}), {u"A", u"C"}, 1},
        {"a record one byte short", File("2", {RecordLine(0, a).substr(0, 2 + 2 * 267 + 2) + "\r\n", RecordLine(1, c)}),
         {u"C"}, 1},
        {"cut off inside a record", full.substr(0, full.size() - 100), {u"A", u"B"}, 1},
        {"cut off inside a line ending", full.substr(0, full.size() - 1), {u"A", u"B", u"C"}, 0},
        {"records past the count", File("1", {RecordLine(0, a), RecordLine(1, c)}), {u"A"}, 0},
        {"a negative count", File("-5", {RecordLine(0, a)}), {}, 0},
        {"no count", "[Macros]\r\n" + RecordLine(0, a), {}, 0},
        {"not a macro file", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR", {}, 0},
        {"a key with a leading zero is another key", File("2", {RecordLine(0, a), "0" + RecordLine(1, c)}), {u"A"}, 1},
    };
    // In "a record one byte short", "0=" plus 2 * 267 + 2 hex digits leaves 268 bytes, one short
    // of the record and its checksum. Record 0 is lost, so C at key 1 is the only name. In "cut
    // off inside a line ending", only the final LF is gone and all three records still decode.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const DecodedSequence decoded = DecodeSequenceFile(k.file);
        EXPECT_EQ(Names(decoded), k.names);
        EXPECT_EQ(decoded.skipped, k.skipped);
    }

    // Records that decode but break the bounds are mended, not dropped.
    const DecodedSequence mended = DecodeSequenceFile(
        File("3", {RecordLine(0, fortyOne), RecordLine(1, negative), RecordLine(2, unterminated)}));
    // An event count of 41 becomes kMaxMacroEvents and -7 becomes 0. A name with no terminator
    // gets its last unit zeroed, leaving kMacroNameChars - 1 characters.
    ASSERT_EQ(mended.records.size(), 3u);
    EXPECT_EQ(mended.records[0].EventCount, kMaxMacroEvents);
    EXPECT_EQ(mended.records[1].EventCount, 0);
    EXPECT_EQ(FieldText(mended.records[2].Name), std::u16string(kMacroNameChars - 1, u'x'));
    EXPECT_EQ(mended.records[2].Name[kMacroNameChars - 1], 0);
}
