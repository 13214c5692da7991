/*
 * Checks that a ProfileRecord written with WriteProfile into a MemorySection and read back with
 * ReadProfile keeps its fields. It also checks that missing keys load as defaults, that values too
 * long or too wide are cut, and that a stored macro slot's event count is capped. MemorySection
 * keeps text values in strings, raw slot bytes in structs and the order of written keys in
 * writeOrder. WriteProfile fills these and ReadProfile reads from them, so each test builds one
 * side and checks the other.
 */
#include "common/profile_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "common/text_field.h"
#include "memory_section.h"

using namespace tamber;
using tamber::test::MemorySection;

namespace {

// A profile in which every byte outside the text fields is random, so a
// field stored under the wrong key or at the wrong width shows up.
ProfileRecord ScrambledProfile(unsigned seed) {
    ProfileRecord p;
    std::mt19937 rng(seed);
    auto* bytes = reinterpret_cast<unsigned char*>(&p);
    // Random bytes fill every field, padding included; the lines below then reset only the parts
    // that cannot hold arbitrary bytes.
    for (std::size_t i = 0; i < sizeof p; ++i) bytes[i] = static_cast<unsigned char>(rng());
    SetFieldText(p.ProFileName, u"Sniper \u00e9\u4e2d");
    SetFieldText(p.GameFile, u"C:\\Games\\game.exe");
    // The reserved fields start at zero here, so the whole-record comparison in the round trip
    // holds only if reading leaves them at zero too.
    p.Reserved1 = 0;
    std::memset(p.Reserved2, 0, sizeof p.Reserved2);
    // Taking the count modulo 41 keeps it in 0..40, within the cap that reading enforces. A random
    // count such as 1000 would otherwise load as 40 and fail the comparison.
    for (ButtonSlot& slot : p.MacroKeyInfo) slot.DataCount %= 41;
    return p;
}

}  // namespace

TEST(ProfileFile, RoundTripKeepsEveryFieldButTheIndicators) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const ProfileRecord written = ScrambledProfile(seed);
        MemorySection file;
        WriteProfile(written, file);

        ProfileRecord read;
        // Because read starts zeroed, any field ReadProfile skipped would show up as zero against
        // the random value that was written.
        std::memset(&read, 0, sizeof read);
        ReadProfile(read, file);

        ProfileRecord expected = written;
        // Indicators are written as dpiIndicatorN but read from dpibyDpiIndicatorN, so after a
        // round trip every indicator holds kIndicatorNotSet.
        std::memset(expected.dpiIndicator, kIndicatorNotSet, sizeof expected.dpiIndicator);
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << "seed " << seed;
    }
}

TEST(ProfileFile, WritesBytesUnsignedAndIntegersSigned) {
    ProfileRecord p = ScrambledProfile(7);
    p.MouseSpeed = -5;
    p.ColorOptions1 = 200;
    MemorySection file;
    WriteProfile(p, file);
    EXPECT_EQ(file.strings[u"MouseSpeed"], u"-5");
    EXPECT_EQ(file.strings[u"ColorOptions1"], u"200");
    // The indicators exist only under the name they are written as; the name they are read from is
    // absent.
    EXPECT_EQ(file.strings.count(u"dpiIndicator4"), 1u);
    EXPECT_EQ(file.strings.count(u"dpibyDpiIndicator4"), 0u);
    EXPECT_EQ(file.writeOrder.front(), u"ProFileName");
    EXPECT_EQ(file.writeOrder.back(), u"MacroKeyInfo14");
    EXPECT_EQ(file.writeOrder.size(), 80u);
}

TEST(ProfileFile, MissingKeysReadAsMinusOneOr255AndSlotsAsFactory) {
    MemorySection empty;
    ProfileRecord p = ScrambledProfile(4);
    // The test reads an empty section into a scrambled record, so every field must be overwritten
    // rather than left as it was.
    ReadProfile(p, empty);

    EXPECT_EQ(FieldText(p.ProFileName), u"");
    EXPECT_EQ(FieldText(p.GameFile), u"");
    EXPECT_EQ(p.DbleClickSpeed, -1);
    EXPECT_EQ(p.CpiLevel_Y[4], -1);
    EXPECT_EQ(p.OTGSpeed, -1);
    EXPECT_EQ(p.dpiStepFlag[0], 255);
    EXPECT_EQ(p.ProfileSwitchIndictor, 255);
    for (int s = 0; s < kSlotCount; ++s) {
        ButtonSlot factory;
        DefaultFillSlot(factory, s);
        EXPECT_EQ(std::memcmp(&p.MacroKeyInfo[s], &factory, sizeof factory), 0) << "slot " << s;
    }
}

TEST(ProfileFile, ReadsValuesThatDoNotFitTheirFields) {
    MemorySection file;
    file.strings[u"ProFileName"] = std::u16string(300, u'n');
    file.strings[u"GameFile"] = std::u16string(kReadBufferChars + 10, u'g');
    file.strings[u"ColorOptions1"] = u"300";         // keeps the low byte
    file.strings[u"dpibyDpiIndicator2"] = u"7";      // the name indicators are read from
    file.strings[u"dpiIndicator3"] = u"9";           // the name they are written as
    ProfileRecord p;
    ReadProfile(p, file);
    // Text longer than its field is cut to one character less than the field, which leaves room
    // for the terminator. GameFile's value is longer than even the read buffer.
    EXPECT_EQ(FieldText(p.ProFileName), std::u16string(kProfileNameChars - 1, u'n'));
    EXPECT_EQ(FieldText(p.GameFile), std::u16string(kGameFileChars - 1, u'g'));
    // 300 is 0x12C, and its low byte 0x2C is 44.
    EXPECT_EQ(p.ColorOptions1, 44);
    EXPECT_EQ(p.dpiIndicator[2], 7);
    EXPECT_EQ(p.dpiIndicator[3], kIndicatorNotSet);
}

TEST(ProfileFile, MacroEventCountIsCappedAtForty) {
    const struct {
        std::uint16_t stored;
        std::uint16_t loaded;
    } cases[] = {{0, 0}, {40, 40}, {41, 40}, {0xFFFF, 40}};
    for (const auto& c : cases) {
        ButtonSlot slot;
        DefaultFillSlot(slot, 3);
        slot.FunctionCode = fn::kMacro;
        slot.DataCount = c.stored;
        MemorySection file;
        // The slot goes into the section as its raw bytes, which is how structs hold slots.
        file.structs[u"MacroKeyInfo3"].assign(reinterpret_cast<unsigned char*>(&slot),
                                              reinterpret_cast<unsigned char*>(&slot + 1));
        ProfileRecord p;
        ReadProfile(p, file);
        // Any stored count above 40, up to 0xFFFF, loads as 40, and the function code stays as
        // stored.
        EXPECT_EQ(p.MacroKeyInfo[3].DataCount, c.loaded) << c.stored;
        EXPECT_EQ(p.MacroKeyInfo[3].FunctionCode, fn::kMacro);
    }
}
