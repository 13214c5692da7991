/*
 * Table-driven checks of the host's event rules: Classify turns an event class and a 16-bit value
 * into an EventAction whose kind, index, X and Y fields show how each class decodes its value.
 * Media values are built with MediaEventValue and must round-trip, ProgramFileName is checked on
 * padded paths, and CpiStageText is checked against a profile with hand-set levels.
 */
#include "monitor/events/event_rules.h"

#include <gtest/gtest.h>

#include "common/settings_block.h"

using namespace tamber;

// Where a class carries a one-based number, the expected index is one less: profile 5 gives index
// 4, macro button 0x000F gives 14, CPI stage 3 gives 2, polling 4 gives 3; fields the kind does
// not use are expected as 0.
TEST(EventRules, AcceptedValuesOfEachClass) {
    const struct {
        std::uint16_t eventClass, value;
        EventKind kind;
        int index, x, y;
    } cases[] = {
        {0x3000, 1, EventKind::ProfileChanged, 0, 0, 0},
        {0x3000, 5, EventKind::ProfileChanged, 4, 0, 0},
        {0x3000, 6, EventKind::None, 0, 0, 0},
        {0x3000, 0, EventKind::None, 0, 0, 0},
        {0x4000, 0x000F, EventKind::MacroStarted, 14, 0, 0},
        {0x4000, 0x0010, EventKind::None, 0, 0, 0},
        {0x4000, 0x0101, EventKind::None, 0, 0, 0},  // a high byte is no button
        {0x5000, 1, EventKind::None, 0, 0, 0},
        {0x6000, 0x0001, EventKind::RunProgram, 0, 0, 0},
        {0x7000, 1, EventKind::Arrived, 0, 0, 0},
        {0x7000, 2, EventKind::Removed, 0, 0, 0},
        {0x7000, 0, EventKind::None, 0, 0, 0},
        {0xA000, 1, EventKind::OpenConfiguration, 0, 0, 0},
        {0xA000, 2, EventKind::None, 0, 0, 0},
        {0xB000, 3, EventKind::CpiStageChanged, 2, 0, 0},
        {0xB000, 7, EventKind::None, 0, 0, 0},
        {0xC000, 0x0A05, EventKind::SensitivityChanged, 0, 5, 10},
        {0xC000, 0x1500, EventKind::None, 0, 0, 0},          // Y 21, X 0: neither in range
        {0xC000, 0x1505, EventKind::SensitivityChanged, 0, 5, 0},  // only X stands
        {0xD000, 4, EventKind::PollingChanged, 3, 0, 0},
        {0xD000, 5, EventKind::None, 0, 0, 0},
        {0x9000, 1, EventKind::None, 0, 0, 0},
    };
    // For the sensitivity class the low byte is X and the high byte Y, each kept only when in
    // range, so 0x0A05 gives X 5 and Y 10, while 0x1505 keeps X 5 and leaves Y 21 as 0.
    for (const auto& c : cases) {
        const EventAction a = Classify({c.eventClass, c.value});
        // The trace prints the class and value in hex, so a failure names the pair that broke.
        SCOPED_TRACE(testing::Message() << std::hex << c.eventClass << "/" << c.value);
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.index, c.index);
        EXPECT_EQ(a.x, c.x);
        EXPECT_EQ(a.y, c.y);
    }
}

TEST(EventRules, MediaEventsNameTheFunctionTheyStandFor) {
    // Every code from kMediaPlayer to kMediaStop must come back as its own index, with pressed
    // following the second argument of MediaEventValue.
    for (int code = fn::kMediaPlayer; code <= fn::kMediaStop; ++code) {
        const EventAction press = Classify({event_class::kMedia, MediaEventValue(code, true)});
        EXPECT_EQ(press.kind, EventKind::Media);
        EXPECT_EQ(press.index, code);
        EXPECT_TRUE(press.pressed);
        EXPECT_FALSE(Classify({event_class::kMedia, MediaEventValue(code, false)}).pressed);
    }
    // Values MediaEventValue does not produce, 0 among them, classify as None.
    for (std::uint16_t unused : {31, 37, 39, 0})
        EXPECT_EQ(Classify({event_class::kMedia, unused}).kind, EventKind::None) << unused;
}

TEST(EventRules, ProgramFileName) {
    // Spaces and tabs around the path are trimmed and only the part after the last backslash is
    // kept, so blank input or a trailing backslash gives an empty name.
    EXPECT_EQ(ProgramFileName(u"  C:\\Games\\Arena\\Arena.EXE \t"), u"Arena.EXE");
    EXPECT_EQ(ProgramFileName(u"game.exe"), u"game.exe");
    EXPECT_EQ(ProgramFileName(u"   "), u"");
    EXPECT_EQ(ProgramFileName(u"C:\\Games\\"), u"");
}

TEST(EventRules, CpiTextIsTheProfilesOwnLevelOfThatStage) {
    ProfileRecord profile{};
    DefaultFillProfile(profile, 0);
    // Stages the user set away from the factory 8, 16, 24, 50, 50; Y apart
    // from X, which is the one shown.
    const std::int32_t levels[kCpiStageCount] = {4, 12, 33, 0, -1};
    // Every Y level is 45, so the text can only come from the X level; the figure shown is the
    // level times 100, 4 giving "CPI: 400".
    for (int i = 0; i < kCpiStageCount; ++i) {
        profile.CpiLevel_X[i] = levels[i];
        profile.CpiLevel_Y[i] = 45;
    }
    const struct {
        int stage;
        const char16_t* text;
    } cases[] = {
        {0, u"CPI: 400"},
        {1, u"CPI: 1200"},
        {2, u"CPI: 3300"},
        {3, u""},   // a level of 0 is no resolution
        {4, u""},   // -1: the key was missing from the profile file
        {5, u""},   // no such stage
        {-1, u""},
    };
    // A level of 0 or below, or a stage outside 0 to kCpiStageCount - 1, must give empty text.
    for (const auto& c : cases) EXPECT_EQ(CpiStageText(profile, c.stage), c.text) << "stage " << c.stage;
}
