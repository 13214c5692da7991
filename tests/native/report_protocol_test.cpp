/*
 * Tests the byte layouts of the reports exchanged with the mouse. These cover CPI level coding,
 * the read-request, profile-select and OTG reports, the settings and buttons reports, and the
 * macro report with its name and event pairs. Each Build function turns a ProfileRecord or
 * ButtonSlot into a fixed-size report array. Each Apply or Parse function reads an answer back
 * into the record and changes only the fields that answer carries. Answers are built on the heap
 * at their exact size, and macro names pass through an AnsiCodec: either Cp1252Codec or a two-byte
 * test codec.
 */
#include "monitor/device/report_protocol.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/text_field.h"
#include "monitor/device/ansi_codec.h"

using namespace tamber;
using namespace tamber::report;

namespace {

template <std::size_t N>
std::vector<int> Bytes(const std::array<std::uint8_t, N>& report, std::size_t from = 0, std::size_t to = N) {
    // Copying the bytes [from, to) into ints makes gtest print any mismatch as numbers rather than
    // characters.
    return {report.begin() + from, report.begin() + to};
}

// Answers from the mouse live on the heap at their exact length, so that
// AddressSanitizer stops a parser reading one byte too far.
template <typename Report>
std::unique_ptr<Report> Answer(const std::vector<int>& head) {
    auto report = std::make_unique<Report>();
    // Bytes past head stay zero, so a test lists only the leading bytes of an answer.
    report->fill(0);
    for (std::size_t i = 0; i < head.size(); ++i) report->at(i) = static_cast<std::uint8_t>(head[i]);
    return report;
}

ProfileRecord DefaultProfile(int index) {
    ProfileRecord p;
    // Zeroing before DefaultFillProfile makes any bytes the fill does not touch, padding included,
    // equal between two records, which the memcmp in SameRecord relies on.
    std::memset(&p, 0, sizeof p);
    DefaultFillProfile(p, index);
    return p;
}

bool SameRecord(const ProfileRecord& a, const ProfileRecord& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

MacroEvent EventOf(const ButtonSlot& slot, int i) {
    MacroEvent e;
    // Events sit 4 bytes apart in Data, so event i starts at byte 4 * i.
    std::memcpy(&e, slot.Data + 4 * i, sizeof e);
    return e;
}

void SetEvent(ButtonSlot& slot, int i, MacroEvent e) { std::memcpy(slot.Data + 4 * i, &e, sizeof e); }

ButtonSlot MacroSlot(const std::vector<MacroEvent>& events, std::u16string_view name = u"") {
    ButtonSlot slot;
    // The slot is zeroed first, so the event places past DataCount read as all zero; the
    // macro-reading tests check exactly that.
    std::memset(&slot, 0, sizeof slot);
    slot.FunctionCode = fn::kMacro;
    SetFieldText(slot.SlotName, name);
    slot.DataCount = static_cast<std::uint16_t>(events.size());
    for (std::size_t i = 0; i < events.size(); ++i) SetEvent(slot, static_cast<int>(i), events[i]);
    return slot;
}

// A report that holds exactly `pairs` from byte 30 on and announces `count`.
std::unique_ptr<MacroReport> MacroAnswer(int count, const std::vector<std::pair<int, int>>& pairs) {
    // Bytes 0..29 form the header, with the id in byte 0 and the announced pair count in byte 29.
    // Each pair then adds two bytes from byte 30 on.
    std::vector<int> head(30, 0);
    head[0] = kMacroId;
    head[29] = count;
    for (const auto& [a, b] : pairs) {
        head.push_back(a);
        head.push_back(b);
    }
    return Answer<MacroReport>(head);
}

std::vector<std::pair<int, int>> Repeat(std::pair<int, int> pair, int times) {
    return std::vector<std::pair<int, int>>(times, pair);
}

// `presses` event pairs, the first `waits` of them after a long-delay pair.
std::vector<std::pair<int, int>> WaitedPresses(int waits, int presses) {
    std::vector<std::pair<int, int>> pairs;
    for (int i = 0; i < presses; ++i) {
        // Only the first `waits` presses get a {5, 2} pair before them, so WaitedPresses(10, 40)
        // yields 10 + 40 = 50 pairs.
        if (i < waits) pairs.push_back({5, 2});
        pairs.push_back({1, 0x04});
    }
    return pairs;
}

// Concatenation lets a case append extra pairs, such as a trailing wait, to the pairs from
// WaitedPresses.
std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a,
                                           const std::vector<std::pair<int, int>>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A stand-in for a double-byte code page: every character takes two bytes.
class TwoByteCodec final : public AnsiCodec {
public:
    std::string ToAnsi(std::u16string_view text) const override {
        std::string bytes;
        // Each UTF-16 unit, a surrogate half included, becomes 0x81 followed by the unit's low
        // byte. A character outside the basic plane therefore takes four bytes.
        for (char16_t c : text) bytes += {'\x81', static_cast<char>(c)};
        return bytes;
    }
    std::u16string FromAnsi(std::string_view) const override { return {}; }
};

// The shared Cp1252 codec, used by every test that does not check multi-byte names.
const Cp1252Codec kAnsi;

}  // namespace

// --- CPI -----------------------------------------------------------------------

TEST(ReportProtocol, EncodesCpiLevelsScaledOrThroughTheTable) {
    // An unencoded byte is the level's low byte scaled by sensitivity over 5, so 8 at 10 gives 16
    // and 50 at 20 gives 200, and only the result's low byte is kept. An encoded byte comes from a
    // lookup that covers levels 4..50 only.
    const struct {
        std::int32_t level;
        std::int32_t sensitivity;
        bool encoded;
        int byte;
    } cases[] = {
        {8, 10, false, 16},       // sensitivity 10: twice the level
        {9, 5, false, 9},         // sensitivity 5: the level itself
        {50, 20, false, 200},
        {200, 10, false, 144},    // 400 keeps its low byte
        {0x132, 10, false, 100},  // only the level's low byte (50) counts
        {255, 0x7FFFFFFF, false, 0xCD},  // 255 * (2^31 - 1) * 2 / 10 needs 64 bits
        {4, 10, true, 8},
        {12, 10, true, 27},
        {50, 1, true, 115},       // the sensitivity does not matter
        {3, 10, true, 46},        // outside 4..50: sent as level 20
        {51, 10, true, 46},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EncodeCpi(c.level, c.sensitivity, c.encoded), c.byte)
            << c.level << " at " << c.sensitivity << (c.encoded ? " encoded" : "");
}

TEST(ReportProtocol, DecodesCpiBytesHalvedOrThroughTheTable) {
    // Unencoded bytes are halved and rounded down, so 9 gives 4. Encoded bytes go through the
    // reverse lookup, and any byte the lookup lacks gives level 20, the same level that an
    // out-of-range write sends.
    const struct {
        int byte;
        bool encoded;
        std::int32_t level;
    } cases[] = {
        {16, false, 8}, {9, false, 4}, {255, false, 127},
        {8, true, 4},   {115, true, 50}, {76, true, 33},
        {46, true, 20}, {9, true, 20},   {0, true, 20}, {116, true, 20},  // unknown bytes read as 20
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCpi(static_cast<std::uint8_t>(c.byte), c.encoded), c.level)
            << c.byte << (c.encoded ? " encoded" : "");
}

// --- small reports --------------------------------------------------------------

TEST(ReportProtocol, BuildsTheShortReports) {
    ProfileRecord p = DefaultProfile(0);
    // 0x1FF checks that only the low byte, 0xFF, goes into the OTG report.
    p.OTGSpeed = 0x1FF;
    // A read request carries the profile in byte 1 and the item in byte 2, as the macro request
    // for item 14 shows.
    const struct {
        const char* name;
        std::vector<int> built;
        std::vector<int> expected;
    } cases[] = {
        {"read settings", Bytes(BuildReadRequest(2, kItemSettings)), {4, 2, 16}},
        {"read buttons", Bytes(BuildReadRequest(0, kItemButtons)), {4, 0, 32}},
        {"read macro", Bytes(BuildReadRequest(4, 14)), {4, 4, 14}},
        {"select profile", Bytes(BuildProfileSelect(3)), {5, 3, 3}},
        {"OTG", Bytes(BuildOtg(p)), {8, 6, 0xFF, 0xE0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.built, c.expected) << c.name;
}

TEST(ReportProtocol, ReadsTheProfileAndOtgAnswers) {
    const struct {
        int byte;
        std::optional<int> profile;
    } cases[] = {{0, 0}, {4, 4}, {5, std::nullopt}, {255, std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(ParseProfileSelect(*Answer<ProfileSelectReport>({5, 3, c.byte})), c.profile) << c.byte;

    ProfileRecord p = DefaultProfile(0);
    ProfileRecord expected = p;
    // Only byte 2 of the OTG answer is used, and it goes into OTGSpeed; SameRecord confirms that
    // nothing else changes.
    ApplyOtgAnswer(*Answer<OtgReport>({8, 6, 200, 0xE0, 0, 0}), p);
    expected.OTGSpeed = 200;
    EXPECT_TRUE(SameRecord(p, expected));
}

// --- settings ---------------------------------------------------------------------

TEST(ReportProtocol, WritesSettingsWithBothAxesAndTheFixedIndicator) {
    ProfileRecord p = DefaultProfile(1);
    p.Sensitivity_X = 10;
    p.Sensitivity_Y = 5;
    const std::uint8_t stepFlags[] = {1, 2, 1, 1, 0};  // only 1 enables a stage
    const std::uint8_t indicators[] = {5, 4, 3, kIndicatorNotSet, 1};
    std::memcpy(p.dpiStepFlag, stepFlags, 5);
    std::memcpy(p.dpiIndicator, indicators, 5);
    p.DpiIndicationType = 0x06;
    // 0x103 is sent as its low byte, 3.
    p.PollingRate = 0x103;
    p.BtnConfiguration = 0x21;
    p.Color1Type = 0x22;
    p.Color2Type = 0x23;
    p.LightEffectSwitch1 = 0x24;
    p.LightEffectSwitch2 = 0x25;
    p.LightEffectType1 = 0x26;
    p.LightEffectType2 = 0x27;
    p.ColorFlag = 1;
    p.ColorOptions1 = 3;
    p.ColorOptions2 = 0x30;
    p.ColorChangeModeOptions1 = 9;  // read-back only
    p.ProfileSwitchIndictor = 99;   // the report sends the code of the profile's place

    // Byte 2 is the profile index passed to BuildSettings, and bytes 3 and 4 are the two
    // sensitivities. Byte 5 is a mask of enabled stages: flags 1, 2, 1, 1, 0 enable stages 0, 2
    // and 3, which gives 0b1101 = 0x0D. The report lists 37 bytes, the same number that byte 1
    // holds.
    const std::vector<int> expected = {
        6, 37, 1, 10, 5, 0x0D,
        16, 32, 48, 100, 100,  // X levels 8, 16, 24, 50, 50 at sensitivity 10
        8, 16, 24, 50, 50,     // Y levels at sensitivity 5
        1,                     // CPI step
        5, 4, 3, 4, 1,         // stage 3's unset indicator goes as 4
        2, 3, 0,
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
        4, 0x30, 1, 4,
        3,                     // profile index 1 is indicated by code 3
    };
    EXPECT_EQ(Bytes(BuildSettings(p, 1, false)), expected);

    // With the table in use, X level 3 is out of range and goes as level 20's byte 46, and Y level
    // 12 becomes 27. The sensitivities no longer scale anything.
    p.CpiLevel_X[0] = 3;
    p.CpiLevel_Y[4] = 12;
    EXPECT_EQ(Bytes(BuildSettings(p, 1, true), 6, 16),
              (std::vector<int>{46, 36, 55, 115, 115, 18, 36, 55, 115, 27}));
}

TEST(ReportProtocol, WritesTheColourAsIndexPlusOneAndOnByte) {
    const struct {
        std::int32_t flag;
        std::uint8_t option;
        int indexByte;
        int onByte;
    } cases[] = {{0, 3, 0, 0}, {1, 3, 4, 1}, {2, 3, 4, 0}, {-1, 0, 1, 0}};
    for (const auto& c : cases) {
        ProfileRecord p = DefaultProfile(0);
        p.ColorFlag = c.flag;
        p.ColorOptions1 = c.option;
        const SettingsReport r = BuildSettings(p, 0, false);
        EXPECT_EQ(r[32], c.indexByte) << c.flag;
        EXPECT_EQ(r[34], c.onByte) << c.flag;
    }
}

TEST(ReportProtocol, ReadsSettingsFromTheShorterAnswerLayout) {
    // The answer omits the Y levels, so every field from the CPI step on sits 5 bytes earlier than
    // in the written report. The stage mask is at 5, the X levels at 6..10, the CPI step at 11 and
    // the indicators at 12..16. Then come the indication type, the polling rate and an ignored
    // byte at 17..19, the seven light bytes at 20..26, and the colour byte at 27.
    const auto answer = Answer<SettingsReport>({
        6, 37, 0, 12, 200, 0x16,
        16, 32, 9, 101, 255,  // X levels only; Y is not in the answer
        2,
        5, 4, 3, 2, 1,
        3, 1, 0x77,           // byte 19 means nothing
        0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,
        4, 0x30, 9, 6, 2,
        0xEE, 0xEE, 0xEE, 0xEE, 0xEE,
    });
    ProfileRecord p = DefaultProfile(3);
    // OTGSpeed and the Y levels are not in the answer, so they must come through unchanged.
    p.OTGSpeed = 77;
    ProfileRecord expected = p;
    ApplySettingsAnswer(*answer, p, false);

    expected.Sensitivity_X = 12;
    expected.Sensitivity_Y = 200;
    // 0x16 is 0b10110, which sets bits 1, 2 and 4; stages 1, 2 and 4 read as flag 1 and the others
    // as 0.
    const std::uint8_t stepFlags[] = {0, 1, 1, 0, 1};
    // The X bytes are halved, so 16, 32, 9, 101 and 255 give 8, 16, 4, 50 and 127.
    const std::int32_t levels[] = {8, 16, 4, 50, 127};
    const std::uint8_t indicators[] = {5, 4, 3, 2, 1};
    std::memcpy(expected.dpiStepFlag, stepFlags, 5);
    std::memcpy(expected.CpiLevel_X, levels, sizeof levels);
    std::memcpy(expected.dpiIndicator, indicators, 5);
    expected.CpiStep = 2;
    expected.DpiIndicationType = 3;
    expected.PollingRate = 1;
    expected.BtnConfiguration = 0x21;
    expected.Color1Type = 0x22;
    expected.Color2Type = 0x23;
    expected.LightEffectSwitch1 = 0x24;
    expected.LightEffectSwitch2 = 0x25;
    expected.LightEffectType1 = 0x26;
    expected.LightEffectType2 = 0x27;
    // Colour byte 4 reads back as flag 1 and option 3, undoing the plus one applied when writing.
    expected.ColorFlag = 1;
    expected.ColorOptions1 = 3;
    expected.ColorOptions2 = 0x30;
    expected.ColorChangeModeOptions1 = 9;
    expected.ColorChangeModeOptions2 = 6;
    expected.ProfileSwitchIndictor = 2;
    // Everything else, the Y levels among it, is as it was.
    EXPECT_TRUE(SameRecord(p, expected));

    // Through the table, 16, 9 and 255 are unknown and give 20, while 32 gives 14 and 101 gives
    // 44.
    ApplySettingsAnswer(*answer, p, true);
    EXPECT_EQ(std::vector<int>(p.CpiLevel_X, p.CpiLevel_X + 5), (std::vector<int>{20, 14, 20, 44, 20}));
}

TEST(ReportProtocol, ReadsNoColourAsFlagAndIndexZero) {
    const struct {
        int byte;
        std::int32_t flag;
        int option;
    } cases[] = {{0, 0, 0}, {1, 1, 0}, {8, 1, 7}};
    for (const auto& c : cases) {
        ProfileRecord p = DefaultProfile(0);
        p.ColorFlag = 1;
        p.ColorOptions1 = 5;
        // Byte 27 holds the colour in the answer layout. 0 reads as flag 0 and option 0, while 1
        // and 8 give flag 1 with options 0 and 7, that is, n - 1.
        std::vector<int> head(28, 0);
        head[27] = c.byte;
        ApplySettingsAnswer(*Answer<SettingsReport>(head), p, false);
        EXPECT_EQ(p.ColorFlag, c.flag) << c.byte;
        EXPECT_EQ(p.ColorOptions1, c.option) << c.byte;
    }
}

// --- buttons ----------------------------------------------------------------------

TEST(ReportProtocol, WritesShortcutsAndKeyCommandsAsKeyCommands) {
    ProfileRecord p = DefaultProfile(2);
    auto& slots = p.MacroKeyInfo;
    slots[5].FunctionCode = fn::kKeyCommand;
    slots[5].Data[0] = 0x04;  // A
    slots[5].Data[1] = 0x03;  // Ctrl+Shift
    slots[6].FunctionCode = 49;
    slots[7].FunctionCode = 68;  // just past the shortcuts
    slots[8].FunctionCode = 67;
    slots[9] = MacroSlot({{0x04, kKeyPress, 10}});  // its data stays home
    slots[10].FunctionCode = 57;
    slots[11].FunctionCode = 64;
    slots[12].FunctionCode = 58;  // between the two shortcut ranges

    // After three header bytes, each of the 15 slots takes three bytes: its function code and two
    // data bytes. The data bytes stay zero except for key commands and shortcuts, which are both
    // sent as code 5 followed by modifier and key. Codes 68 and 58 go as themselves. Two zero
    // bytes close the report, 50 bytes in all, the count that byte 1 holds.
    const std::vector<int> expected = {
        7, 50, 2,
        1, 0, 0,  2, 0, 0,  3, 0, 0,  7, 0, 0,  8, 0, 0,
        5, 3, 0x04,   // key command: modifier, key
        5, 1, 0x06,   // 49 Ctrl+C
        68, 0, 0,
        5, 8, 0x07,   // 67 Windows+D
        16, 0, 0,
        5, 4, 0x2B,   // 57 Alt+Tab
        5, 4, 0x3D,   // 64 Alt+F4
        58, 0, 0,
        9, 0, 0,  10, 0, 0,
        0, 0,
    };
    EXPECT_EQ(Bytes(BuildButtons(p, 2)), expected);
}

TEST(ReportProtocol, ReadsKeyCommandsBackAsShortcutsWhereTheyMatch) {
    ProfileRecord p = DefaultProfile(0);
    for (ButtonSlot& slot : p.MacroKeyInfo) {
        // Every slot starts as a named two-event macro with a program path, so the test can see
        // which fields the answer replaces.
        slot = MacroSlot({{0x04, kKeyPress, 10}, {0x04, kKeyRelease, 20}}, u"Old");
        SetFieldText(slot.ProgramPath, u"C:\\run.exe");
    }
    // Slot numbers are set so the test can confirm that the answer leaves them alone.
    for (int k = 0; k < kSlotCount; ++k) p.MacroKeyInfo[k].SlotNumber = static_cast<std::uint8_t>(k);

    // Seven triples from byte 3 fill slots 0..6, and slot 7 reads the zero bytes that follow as
    // function code 0.
    ApplyButtonsAnswer(*Answer<ButtonsReport>({
                           7, 50, 0,
                           5, 1, 0x06,  5, 3, 0x04,  5, 8, 0x07,  5, 4, 0x2B,  5, 1, 0x07,
                           16, 9, 9,    1, 7, 7,
                       }),
                       p);

    const struct {
        int code;
        int key;
        int modifier;
        int count;
        std::u16string name;
    } expected[] = {
        {49, 0x06, 1, 1, u""},        // Ctrl+C
        {5, 0x04, 3, 1, u""},         // a plain key command
        {67, 0x07, 8, 1, u""},        // Windows+D
        {57, 0x2B, 4, 1, u""},        // Alt+Tab
        {5, 0x07, 1, 1, u""},         // Ctrl+D is no shortcut: the modifier counts too
        {16, 0x04, 1, 2, u"Old"},     // other codes change the function code only
        {1, 0x04, 1, 2, u"Old"},
        {0, 0x04, 1, 2, u"Old"},
    };
    for (int k = 0; k < 8; ++k) {
        const ButtonSlot& slot = p.MacroKeyInfo[k];
        const auto& e = expected[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(slot.SlotNumber, k);
        EXPECT_EQ(slot.FunctionCode, e.code);
        EXPECT_EQ(slot.Data[0], e.key);
        EXPECT_EQ(slot.Data[1], e.modifier);
        EXPECT_EQ(slot.DataCount, e.count);
        EXPECT_EQ(FieldText(slot.SlotName), e.name);
        EXPECT_EQ(FieldText(slot.ProgramPath), u"C:\\run.exe");
    }
}

// --- macros: writing ----------------------------------------------------------------

TEST(ReportProtocol, WritesAMacroWithEachPairCarryingTheWaitBeforeItsEvent) {
    const ButtonSlot slot = MacroSlot({{0x04, kKeyPress, 10}, {0x04, kKeyRelease, 700}, {0x05, kKeyPress, 20}},
                                      u"Fire");
    const std::optional<MacroReport> r = BuildMacro(slot, 1, 4, kAnsi);
    ASSERT_TRUE(r);
    // Bytes 2 and 3 are the profile 1 and button 4 passed to BuildMacro. Each pair carries the
    // wait before its event, which is the previous event's delay. The first pair takes the last
    // event's delay, so the waits run 20, 10 and 700 ms. The 700 ms wait needs a long-wait pair of
    // 7 hundreds, and its 0 ms remainder still goes as one unit.
    std::vector<int> expected = {
        9, 130, 1, 4,
        1,                                   // repeat count 0 goes as 1
        'F', 'i', 'r', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        4,                                   // three events, one long wait
        4, 0x04,                             // 20 ms: the last event's delay, before the first
        0x82, 0x04,                          // 10 ms, a release
        7, 2, 1, 0x05,                       // 700 ms: 7 hundreds, then 0 ms as one unit
    };
    expected.resize(kMacroLength, 0);
    EXPECT_EQ(Bytes(*r), expected);
}

TEST(ReportProtocol, WritesDelaysInFiveMillisecondUnitsAndHundreds) {
    // In these cases, 636 ms and more split into a long-wait pair holding the hundreds plus a
    // remainder in 5 ms units, while 635 ms, 127 units, fits one pair. 11 ms is 2 units with a
    // remainder of 1, which rounds down. A release sets the high bit of the unit byte, so 12 ms
    // gives 3 | 0x80 = 0x83. For 65535 the hundreds are cut, yet the 35 ms remainder still goes as
    // 7 units.
    const struct {
        std::uint16_t delay;
        std::uint8_t state;
        std::vector<int> pairs;  // byte 29 on
    } cases[] = {
        {700, kKeyPress, {2, 7, 2, 1, 0x04}},
        {636, kKeyPress, {2, 6, 2, 7, 0x04}},  // 36 ms round to 7 units
        {635, kKeyPress, {1, 127, 0x04}},      // the longest an event pair carries alone
        {12, kKeyPress, {1, 3, 0x04}},         // a remainder of 2 rounds up
        {11, kKeyPress, {1, 2, 0x04}},
        {1, kKeyPress, {1, 1, 0x04}},          // never less than one unit
        {0, kKeyPress, {1, 1, 0x04}},
        {12, kKeyRelease, {1, 0x83, 0x04}},
        {65535, kKeyPress, {2, 255, 2, 7, 0x04}},  // 655 hundreds do not fit: cut to 255
    };
    for (const auto& c : cases) {
        // With one event, its only pair carries the event's own delay.
        const auto r = BuildMacro(MacroSlot({{0x04, c.state, c.delay}}), 0, 0, kAnsi);
        ASSERT_TRUE(r);
        EXPECT_EQ(Bytes(*r, 29, 29 + c.pairs.size()), c.pairs) << c.delay;
        // The byte after the last pair is zero, so nothing else is written.
        EXPECT_EQ((*r)[29 + c.pairs.size()], 0) << c.delay;
    }
}

TEST(ReportProtocol, WritesAtMostTenLongWaitsSoFortyEventsFit) {
    std::vector<MacroEvent> events;
    // Each 1010 ms delay needs a long wait of 10 hundreds plus 10 ms, which is 2 units. Only the
    // first ten events get the long wait, so 40 events take 50 pairs, 100 bytes from byte 30 to
    // byte 129. Events 0..8 fill bytes 30..65, event 9 takes the tenth wait at 66, and event 10 at
    // 70 keeps only the 10 ms.
    for (int i = 0; i < kMaxMacroEvents; ++i) events.push_back({static_cast<std::uint8_t>(0x04 + i), kKeyPress, 1010});
    ButtonSlot slot = MacroSlot(events);
    const auto r = BuildMacro(slot, 0, 0, kAnsi);
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[29], 50);
    EXPECT_EQ(Bytes(*r, 30, 34), (std::vector<int>{10, 2, 2, 0x04}));
    EXPECT_EQ(Bytes(*r, 66, 72), (std::vector<int>{10, 2, 2, 0x0D, 2, 0x0E}));  // 11th wait: 10 ms only
    EXPECT_EQ(Bytes(*r, 128, 130), (std::vector<int>{2, 0x04 + 39}));

    // A count past what the slot holds can only be damage: the 40 events go.
    slot.DataCount = 1000;
    // DataCount 1000 is handled as 40 events, so the report equals the one built above.
    EXPECT_EQ(BuildMacro(slot, 0, 0, kAnsi), r);
}

TEST(ReportProtocol, SendsNothingForASlotWithoutMacroEvents) {
    // A slot with no events gives no report, and so does a slot whose function code is not the
    // macro code, even when it holds events.
    ButtonSlot empty = MacroSlot({});
    ButtonSlot keyCommand = MacroSlot({{0x04, kKeyPress, 0}});
    keyCommand.FunctionCode = fn::kKeyCommand;
    EXPECT_FALSE(BuildMacro(empty, 0, 0, kAnsi));
    EXPECT_FALSE(BuildMacro(keyCommand, 0, 0, kAnsi));
}

TEST(ReportProtocol, WritesTheNameInTheAnsiCodePageWithAZeroAfterIt) {
    const TwoByteCodec wide;
    const struct {
        std::u16string name;
        const AnsiCodec& codec;
        // Names are converted by the codec and cut one whole character at a time to at most 23
        // bytes, so a zero byte always follows within bytes 5..28. 19 two-byte letters make 38
        // bytes, and dropping down to 11 letters leaves 22. Ten letters plus an emoji's two units
        // make 20 + 4 = 24 bytes, so the emoji goes whole.
        std::vector<int> bytes;  // 5..28
    } cases[] = {
        {u"Caf\u00e9", kAnsi, {'C', 'a', 'f', 0xE9}},
        {u"\U0001F600x", kAnsi, {'?', 'x'}},
        {u"1234567890123456789", kAnsi, {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
                                        '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
        // 38 bytes do not fit: whole characters are dropped until 23 bytes or fewer remain.
        {u"ABCDEFGHIJKLMNOPQRS", wide, {0x81, 'A', 0x81, 'B', 0x81, 'C', 0x81, 'D', 0x81, 'E', 0x81, 'F',
                                        0x81, 'G', 0x81, 'H', 0x81, 'I', 0x81, 'J', 0x81, 'K'}},
        // A character outside the basic plane is dropped whole, never half of it.
        {u"ABCDEFGHIJ\U0001F600", wide, {0x81, 'A', 0x81, 'B', 0x81, 'C', 0x81, 'D', 0x81, 'E',
                                         0x81, 'F', 0x81, 'G', 0x81, 'H', 0x81, 'I', 0x81, 'J'}},
    };
    for (const auto& c : cases) {
        const auto r = BuildMacro(MacroSlot({{0x04, kKeyPress, 5}}, c.name), 0, 0, c.codec);
        ASSERT_TRUE(r);
        std::vector<int> expected = c.bytes;
        expected.resize(24, 0);
        EXPECT_EQ(Bytes(*r, 5, 29), expected);
    }
}

// --- macros: reading ----------------------------------------------------------------

TEST(ReportProtocol, ReadsMacroPairsBackIntoDelaysAfterEachEvent) {
    // The answer's name is padded with spaces rather than zeros, and byte 4 holds the repeat count
    // 3.
    const auto answer = Answer<MacroReport>({
        9, 130, 0, 0,
        3,
        'J', 'u', 'm', 'p', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        7,
        4, 0x04,              // 20 ms before the first event: the last event's delay
        7, 2, 0x81, 0x04,     // 700 + 5 ms, a release
        1, 3, 2, 0x05,        // 200 + 10 ms
        3, 1, 0x82, 0x05,     // 150 + 10 ms, a release
    });
    ButtonSlot slot = MacroSlot({}, u"Old");
    slot.FunctionCode = fn::kKeyCommand;
    slot.Data[100] = 0xAA;
    SetFieldText(slot.ProgramPath, u"C:\\run.exe");
    // Each pair's wait goes to the event before it, and the first pair's wait goes to the last
    // event, so the delays are 705, 210, 160 and 20. A release's high bit reads as KeyState 2 and
    // a press as 1. The slot becomes a macro, Data past the events is zeroed, as byte 100 shows,
    // and ProgramPath is kept.
    ApplyMacroAnswer(*answer, 0, 0, slot, kAnsi);

    EXPECT_EQ(slot.FunctionCode, fn::kMacro);
    EXPECT_EQ(slot.MacroRepeat, 3);
    EXPECT_EQ(FieldText(slot.SlotName), u"Jump");
    ASSERT_EQ(slot.DataCount, 4);
    const struct {
        int key, state, delay;
    } expected[] = {{0x04, 1, 705}, {0x04, 2, 210}, {0x05, 1, 160}, {0x05, 2, 20}};
    for (int i = 0; i < 4; ++i) {
        const MacroEvent e = EventOf(slot, i);
        EXPECT_EQ(e.KeyCode, expected[i].key) << i;
        EXPECT_EQ(e.KeyState, expected[i].state) << i;
        EXPECT_EQ(e.Delay, expected[i].delay) << i;
    }
    EXPECT_EQ(slot.Data[100], 0);
    EXPECT_EQ(FieldText(slot.ProgramPath), u"C:\\run.exe");
}

TEST(ReportProtocol, ReadsTheMacroNameOrNamesItAfterItsPlace) {
    // The name is decoded up to the first zero byte and its trailing spaces are trimmed. An empty
    // result becomes ProN-MK, built from the one-based profile and button, so profile 1, button 2
    // gives Pro2-M3. 24 bytes with no zero are cut to 19 characters, and the last SlotName entry
    // stays zero.
    const struct {
        std::string bytes;
        int profile, button;
        std::u16string name;
    } cases[] = {
        {std::string(24, ' '), 0, 0, u"Pro1-M1"},
        {std::string(24, '\0'), 1, 2, u"Pro2-M3"},
        {std::string("  Lead\0\0", 8), 0, 0, u"  Lead"},        // only the end is trimmed
        {std::string("AB\0CD", 5), 0, 0, u"AB"},                // the first zero ends the name
        {std::string("Caf\xE9 \0", 6), 0, 0, u"Caf\u00e9"},
        {std::string(24, 'x'), 0, 0, std::u16string(19, u'x')},  // no terminator: cut to the slot
    };
    for (const auto& c : cases) {
        std::vector<int> head = {9, 130, 0, 0, 1};
        for (char ch : c.bytes) head.push_back(static_cast<unsigned char>(ch));
        // Zeros pad the name out to byte 28 and leave byte 29, the pair count, at zero.
        head.resize(29, 0);
        ButtonSlot slot = MacroSlot({}, u"Old");
        ApplyMacroAnswer(*Answer<MacroReport>(head), c.profile, c.button, slot, kAnsi);
        EXPECT_EQ(FieldText(slot.SlotName), c.name) << c.bytes;
        EXPECT_EQ(slot.SlotName[kSlotNameChars - 1], u'\0');
    }
}

TEST(ReportProtocol, KeepsNoEventsFromAMacroThatDoesNotFitTheSlot) {
    // An answer is kept only when it yields at most 40 events. Otherwise DataCount becomes 0 and
    // all 40 event places are zeroed, the old event among them, while the slot still becomes a
    // macro. 40 presses with 10 waits pass even when 255 pairs are announced, and a wait with no
    // event after it is dropped.
    const struct {
        const char* name;
        std::unique_ptr<MacroReport> answer;
        int count;
    } cases[] = {
        {"41 events", MacroAnswer(41, Repeat({1, 0x04}, 41)), 0},
        {"41 events and 9 waits", MacroAnswer(50, WaitedPresses(9, 41)), 0},
        {"40 events and 10 waits", MacroAnswer(50, WaitedPresses(10, 40)), 40},
        {"255 pairs announced, 50 events present", MacroAnswer(255, Repeat({1, 0x04}, 50)), 0},
        {"255 pairs announced over an empty report", MacroAnswer(255, {}), 0},
        {"255 pairs announced, 40 events present", MacroAnswer(255, WaitedPresses(10, 40)), 40},
        {"a wait in the last place has no event", MacroAnswer(255, WaitedPresses(9, 40) + Repeat({5, 2}, 1)), 40},
        {"no pairs", MacroAnswer(0, {}), 0},
    };
    for (const auto& c : cases) {
        ButtonSlot slot = MacroSlot({{0x07, kKeyPress, 5}});
        ApplyMacroAnswer(*c.answer, 0, 0, slot, kAnsi);
        EXPECT_EQ(slot.FunctionCode, fn::kMacro) << c.name;
        EXPECT_EQ(slot.DataCount, c.count) << c.name;
        for (int i = c.count; i < kMaxMacroEvents; ++i) {
            const MacroEvent e = EventOf(slot, i);
            EXPECT_TRUE(e.KeyCode == 0 && e.KeyState == 0 && e.Delay == 0) << c.name << ", event " << i;
        }
    }
}

TEST(ReportProtocol, MacroSurvivesWriteAndReadBackInFiveMillisecondSteps) {
    // Read back, each delay comes out on a 5 ms step. 2 becomes 5 because at least one unit is
    // sent, and 700 becomes 705 because its zero remainder goes as one unit. 636 becomes 635, that
    // is 6 hundreds plus 7 units, and 30000 becomes 25505, the 255-hundred cap plus one unit.
    const struct {
        std::uint16_t written;
        std::uint16_t read;
    } delays[] = {
        {5, 5},     {11, 10},     {12, 15}, {2, 5},        {635, 635},
        {636, 635}, {700, 705},   {1205, 1205}, {25555, 25555}, {30000, 25505},
    };
    std::vector<MacroEvent> events;
    for (std::size_t i = 0; i < std::size(delays); ++i)
        events.push_back({static_cast<std::uint8_t>(0x10 + i), i % 2 ? kKeyRelease : kKeyPress, delays[i].written});
    // é and € both exist in Cp1252, so the name survives the codec unchanged.
    ButtonSlot written = MacroSlot(events, u"Caf\u00e9 \u20ac");
    written.MacroRepeat = 3;

    const auto report = BuildMacro(written, 2, 7, kAnsi);
    ASSERT_TRUE(report);
    ButtonSlot read = MacroSlot({});
    ApplyMacroAnswer(*report, 2, 7, read, kAnsi);

    EXPECT_EQ(read.MacroRepeat, 3);
    EXPECT_EQ(FieldText(read.SlotName), u"Caf\u00e9 \u20ac");
    ASSERT_EQ(read.DataCount, events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const MacroEvent e = EventOf(read, static_cast<int>(i));
        EXPECT_EQ(e.KeyCode, events[i].KeyCode) << i;
        EXPECT_EQ(e.KeyState, events[i].KeyState) << i;
        EXPECT_EQ(e.Delay, delays[i].read) << "written " << delays[i].written;
    }
}

// --- the ANSI code page of the tests ------------------------------------------------

TEST(Cp1252Codec, MapsTheWindowsCharactersBothWays) {
    // Defined bytes in 0x80..0x9F map to their Windows characters, while undefined ones such as
    // 0x81 and 0x8D map to the unit of the same value. Bytes such as 0x41, 0xA0 and 0xE9 also map
    // to the unit of the same value.
    const struct {
        char16_t unit;
        unsigned char byte;
    } cases[] = {
        {u'A', 0x41},      {u'\u20AC', 0x80}, {u'\u0081', 0x81},  // undefined bytes keep their value
        {u'\u201A', 0x82}, {u'\u008D', 0x8D}, {u'\u2122', 0x99},
        {u'\u0178', 0x9F}, {u'\u00A0', 0xA0}, {u'\u00E9', 0xE9}, {u'\u00FF', 0xFF},
    };
    for (const auto& c : cases) {
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(kAnsi.FromAnsi(byte), std::u16string(1, c.unit)) << int{c.byte};
        EXPECT_EQ(kAnsi.ToAnsi(std::u16string(1, c.unit)), byte) << int{c.byte};
    }
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    // Decoding all 256 bytes and encoding them again must give the same bytes back, so no two
    // bytes can decode to the same unit.
    EXPECT_EQ(kAnsi.ToAnsi(kAnsi.FromAnsi(all)), all);
}

TEST(Cp1252Codec, GivesOneQuestionMarkPerCharacterItLacks) {
    // Text the codec cannot map gives one '?' per character: a whole surrogate pair gives one, and
    // so does a lone high or low half. U+0080 has no byte because 0x80 already stands for the euro
    // sign.
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"\u0100", "?"},
        {u"\u0080", "?"},  // a C1 control that no byte stands for
        {u"a\U0001F600b", "a?b"},
        {std::u16string{char16_t(0xD83D), u'x'}, "?x"},
        {std::u16string{u'x', char16_t(0xDE00)}, "x?"},
    };
    for (const auto& c : cases) EXPECT_EQ(kAnsi.ToAnsi(c.text), c.bytes) << c.bytes;
}
