// The firmware model seen from the host's side: every report is a byte
// vector as the host builds or reads it, so a misplaced byte shows as a
// difference in a row of numbers.
#include "devices/firmware/firmware_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

using namespace tamber;

namespace {

using Bytes = std::vector<std::uint8_t>;

int Send(FirmwareModel& mouse, Bytes report) {
    return mouse.SetFeature(report.data(), static_cast<int>(report.size()));
}

// Reads as the host does: a zeroed buffer of exactly the report's length
// with the id in byte 0, so a write past the end trips the sanitizer.
std::optional<Bytes> Read(FirmwareModel& mouse, std::uint8_t id, int length) {
    Bytes buffer(static_cast<std::size_t>(length), 0);
    buffer[0] = id;
    if (mouse.GetFeature(buffer.data(), length) == 0) return std::nullopt;
    return buffer;
}

// Read request followed by the read it announces.
std::optional<Bytes> RequestAndRead(FirmwareModel& mouse, std::uint8_t profile, std::uint8_t item) {
    if (Send(mouse, {4, profile, item}) == 0) return std::nullopt;
    if (item == 16) return Read(mouse, 6, 37);
    if (item == 32) return Read(mouse, 7, 50);
    return Read(mouse, 9, 130);
}

// The settings report the host writes for a default-filled profile when the
// mouse answers the probe (levels through the encoding table).
Bytes DefaultSettingsReport(std::uint8_t profile) {
    constexpr std::uint8_t kIndicatorCode[] = {1, 3, 2, 5, 4};
    return {6,  37, profile, 10, 10, 0x0F, 18, 36, 55, 115, 115, 18, 36, 55, 115, 115, 1, 1, 2,
            3,  4,  5,       1,  2,  0,    2,  1,  1,  1,   0,   1,  1,  0,  0,   0,   4, kIndicatorCode[profile]};
}

Bytes ButtonReport(std::uint8_t profile, const std::vector<std::uint8_t>& entries) {
    Bytes r(50, 0);
    r[0] = 7;
    r[1] = 50;
    r[2] = profile;
    std::copy(entries.begin(), entries.end(), r.begin() + 3);
    return r;
}

const std::vector<std::uint8_t> kFactoryEntries = {1, 0, 0, 2, 0, 0, 3,  0, 0, 7, 0, 0, 8, 0, 0,
                                                   13, 0, 0, 0, 0, 0, 21, 0, 0, 0, 0, 0, 0, 0, 0,
                                                   0, 0, 0, 0, 0, 0, 0,  0, 0, 9, 0, 0, 10, 0, 0};

// A macro report: payload bytes 4.. as given, the rest zero.
Bytes MacroReport(std::uint8_t profile, std::uint8_t button, const Bytes& payload) {
    Bytes r(130, 0);
    r[0] = 9;
    r[1] = 130;
    r[2] = profile;
    r[3] = button;
    std::copy(payload.begin(), payload.end(), r.begin() + 4);
    return r;
}

// Repeat 2, name "Reload", three pairs: 700 ms as a long delay then a
// press of R, and the release of R 15 ms later.
const Bytes kReloadMacro = {2, 'R', 'e', 'l', 'o', 'a', 'd', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0, 3, 7, 2, 1, 0x15, 0x83, 0x15};

}  // namespace

// --- What a new mouse answers -----------------------------------------------

TEST(FirmwareFactory, SettingsAnswerAsADefaultProfileWrittenByTheHostOfItsKind) {
    const struct {
        ProbeSupport kind;
        std::uint8_t levels[5];
    } kinds[] = {
        {ProbeSupport::kAnswers, {18, 36, 55, 115, 115}},  // encoding table: 8, 16, 24, 50, 50
        {ProbeSupport::kSilent, {16, 32, 48, 100, 100}},   // twice the level at sensitivity 10
    };
    constexpr std::uint8_t kIndicatorCode[] = {1, 3, 2, 5, 4};
    for (const auto& k : kinds) {
        FirmwareModel mouse(k.kind);
        for (std::uint8_t p = 0; p < 5; ++p) {
            SCOPED_TRACE(testing::Message() << "silent " << (k.kind == ProbeSupport::kSilent) << " profile " << +p);
            const Bytes expected = {6, 37, p, 10, 10, 0x0F, k.levels[0], k.levels[1], k.levels[2], k.levels[3],
                                    k.levels[4], 1, 1, 2, 3, 4, 5, 1, 2, 0, 2, 1, 1, 1, 0, 1, 1, 0, 0, 0, 4,
                                    kIndicatorCode[p], 0, 0, 0, 0, 0};
            EXPECT_EQ(RequestAndRead(mouse, p, 16), expected);
        }
    }
}

TEST(FirmwareFactory, ButtonsMacrosOtgAndProfile) {
    FirmwareModel mouse;
    for (std::uint8_t p = 0; p < 5; ++p) {
        SCOPED_TRACE(+p);
        Bytes buttons = ButtonReport(p, kFactoryEntries);
        EXPECT_EQ(RequestAndRead(mouse, p, 32), buttons);
        for (std::uint8_t k : {0, 7, 14}) EXPECT_EQ(RequestAndRead(mouse, p, k), MacroReport(p, k, {}));
    }
    EXPECT_EQ(Read(mouse, 5, 3), (Bytes{5, 3, 0}));
    EXPECT_EQ(Read(mouse, 8, 6), (Bytes{8, 6, 10, 0xE0, 0, 0}));
    EXPECT_EQ(mouse.HostMode(), 0);
}

// --- Settings ----------------------------------------------------------------

TEST(FirmwareSettings, AnswerDropsTheYLevelsAndMovesLaterBytesFivePlacesEarlier) {
    FirmwareModel mouse;
    // Byte i written as 0x40 + i, so every answered byte names the written
    // position it came from.
    Bytes written(37);
    written[0] = 6;
    written[1] = 37;
    written[2] = 3;
    for (int i = 3; i < 37; ++i) written[i] = static_cast<std::uint8_t>(0x40 + i);
    ASSERT_NE(Send(mouse, written), 0);

    ASSERT_NE(Send(mouse, {4, 3, 16}), 0);
    // A buffer the host forgot to zero: the answer still fills every byte.
    Bytes answer(37, 0xEE);
    answer[0] = 6;
    ASSERT_EQ(mouse.GetFeature(answer.data(), 37), 37);
    const Bytes expected = {6, 37, 3,
                            0x43, 0x44, 0x45,                    // sensitivities, stage mask
                            0x46, 0x47, 0x48, 0x49, 0x4A,        // X levels
                            0x50,                                // stage (written 16)
                            0x51, 0x52, 0x53, 0x54, 0x55,        // indicators (written 17..21)
                            0x56, 0x57,                          // indication type, polling
                            0,                                   // written 24 is not answered
                            0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E,  // button configuration .. effects
                            0x5F, 0x60, 0x61,                    // effect type 2, colour, colour 2
                            0,                                   // the mouse's colour-change mode, not written 34
                            0x63, 0x64,                          // colour-change mode 2, indicator code
                            0, 0, 0, 0, 0};
    EXPECT_EQ(answer, expected);

    // The Y levels are kept though never answered; other profiles are untouched.
    EXPECT_EQ(mouse.Profile(3)->settings.levelY, (std::array<std::uint8_t, 5>{0x4B, 0x4C, 0x4D, 0x4E, 0x4F}));
    EXPECT_EQ(mouse.Profile(2), FactoryProfile(2, ProbeSupport::kAnswers));
    EXPECT_EQ(mouse.Profile(4), FactoryProfile(4, ProbeSupport::kAnswers));
}

// --- Reports the mouse refuses --------------------------------------------

TEST(FirmwareWrites, MalformedReportsAreRefusedAndChangeNothing) {
    auto settings = [](std::uint8_t profile, std::uint8_t lengthByte, std::size_t size) {
        Bytes r = DefaultSettingsReport(0);
        r[1] = lengthByte;
        r[2] = profile;
        r.resize(size);
        return r;
    };
    auto sized = [](Bytes r, std::size_t size) {
        r.resize(size);
        return r;
    };
    const struct {
        const char* name;
        Bytes report;
    } cases[] = {
        {"read request of 4 bytes", {4, 0, 16, 0}},
        {"read request for profile 5", {4, 5, 16}},
        {"read request for item 15", {4, 0, 15}},
        {"read request for item 17", {4, 0, 17}},
        {"read request for item 33", {4, 0, 33}},
        {"read request for item 255", {4, 0, 255}},
        {"profile select 5", {5, 3, 5}},
        {"profile select 255", {5, 3, 255}},
        {"profile select with length byte 4", {5, 4, 1}},
        {"profile select of 4 bytes", {5, 4, 1, 0}},
        {"settings for profile 5", settings(5, 37, 37)},
        {"settings with length byte 36", settings(1, 36, 37)},
        {"settings of 36 bytes", settings(1, 37, 36)},
        {"settings of 38 bytes", settings(1, 37, 38)},
        {"buttons for profile 5", ButtonReport(5, {16, 0, 0})},
        {"buttons of 49 bytes", sized(ButtonReport(1, {16, 0, 0}), 49)},
        {"OTG of 5 bytes", {8, 5, 20, 0xE0, 0}},
        {"OTG with length byte 5", {8, 5, 20, 0xE0, 0, 0}},
        {"macro for profile 5", MacroReport(5, 0, kReloadMacro)},
        {"macro for button 15", MacroReport(0, 15, kReloadMacro)},
        {"macro of 129 bytes", sized(MacroReport(0, 0, kReloadMacro), 129)},
        {"host mode of 4 bytes", {14, 4, 1, 0}},
        {"probe, which is only read", {10, 8, 0, 0, 0, 0, 0, 0}},
        {"unknown id 3", {3, 3, 1}},
        {"unknown id 15", {15, 3, 1}},
        {"id 0", {0, 3, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse;
        const Bytes before = mouse.Save();
        EXPECT_EQ(Send(mouse, c.report), 0);
        EXPECT_EQ(mouse.Save(), before);
    }
}

TEST(FirmwareWrites, NoBufferOrNoLengthIsRefused) {
    FirmwareModel mouse;
    std::uint8_t select[] = {5, 3, 1};
    EXPECT_EQ(mouse.SetFeature(nullptr, 3), 0);
    EXPECT_EQ(mouse.SetFeature(select, 0), 0);
    EXPECT_EQ(mouse.SetFeature(select, -3), 0);
    EXPECT_EQ(mouse.GetFeature(nullptr, 3), 0);
    EXPECT_EQ(mouse.GetFeature(select, 0), 0);
    EXPECT_EQ(mouse.GetFeature(select, -3), 0);
    EXPECT_EQ(mouse.CurrentProfile(), 0);
}

// --- Read requests ---------------------------------------------------------

TEST(FirmwareReadRequest, ReportsThatNeedOneFailWithoutIt) {
    const struct {
        std::uint8_t id;
        int length;
    } cases[] = {{6, 37}, {7, 50}, {9, 130}};
    FirmwareModel mouse;
    for (const auto& c : cases) {
        SCOPED_TRACE(+c.id);
        Bytes buffer(static_cast<std::size_t>(c.length), 0xEE);
        buffer[0] = c.id;
        const Bytes before = buffer;
        EXPECT_EQ(mouse.GetFeature(buffer.data(), c.length), 0);
        EXPECT_EQ(buffer, before);
    }
}

TEST(FirmwareReadRequest, AnnouncesTheNextReadOnly) {
    // After a settings request for profile 1, one read comes first; whatever
    // it is and however it ends, the settings read after it fails.
    const struct {
        const char* name;
        std::uint8_t id;
        int length;
        bool answered;
    } firstReads[] = {
        {"the announced read itself", 6, 37, true},
        {"buttons instead of settings", 7, 50, false},
        {"a macro instead of settings", 9, 130, false},
        {"the profile select", 5, 3, true},
        {"the OTG report", 8, 6, true},
        {"the probe", 10, 8, true},
        {"settings of the wrong length", 6, 36, false},
    };
    for (const auto& c : firstReads) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse;
        ASSERT_NE(Send(mouse, {4, 1, 16}), 0);
        EXPECT_EQ(Read(mouse, c.id, c.length).has_value(), c.answered);
        EXPECT_FALSE(Read(mouse, 6, 37));
    }
}

TEST(FirmwareReadRequest, TheLatestAcceptedRequestCounts) {
    FirmwareModel mouse;
    ASSERT_NE(Send(mouse, {4, 0, 16}), 0);
    ASSERT_NE(Send(mouse, {4, 2, 32}), 0);
    EXPECT_EQ(Send(mouse, {4, 3, 99}), 0);  // refused: leaves the buttons request of profile 2
    EXPECT_EQ(Read(mouse, 7, 50), ButtonReport(2, kFactoryEntries));

    // Other writes in between do not disturb a request.
    ASSERT_NE(Send(mouse, {4, 4, 16}), 0);
    ASSERT_NE(Send(mouse, {5, 3, 1}), 0);
    ASSERT_NE(Send(mouse, {14, 3, 1}), 0);
    const auto settings = Read(mouse, 6, 37);
    ASSERT_TRUE(settings);
    EXPECT_EQ((*settings)[2], 4);
    EXPECT_EQ((*settings)[31], 4);  // indicator code of profile 4
}

// --- Buttons, macros, OTG, profile, probe, host mode -------------------------

TEST(FirmwareReports, ButtonEntriesComeBackForTheirProfileOnly) {
    FirmwareModel mouse;
    // Ctrl+C as a key command, a macro, a program, the rest unassigned.
    const std::vector<std::uint8_t> entries = {1, 0, 0, 5, 1, 0x06, 16, 0, 0, 17, 0, 0};
    Bytes written = ButtonReport(4, entries);
    written[48] = 0xAA;  // not part of any entry; the answer has 0 there
    written[49] = 0xBB;
    ASSERT_NE(Send(mouse, written), 0);

    EXPECT_EQ(RequestAndRead(mouse, 4, 32), ButtonReport(4, entries));
    EXPECT_EQ(RequestAndRead(mouse, 3, 32), ButtonReport(3, kFactoryEntries));
}

TEST(FirmwareReports, MacroPayloadComesBackByteForByte) {
    // A payload announcing 60 pairs, more than fit, with every byte after the
    // count set: the mouse keeps what it was sent and the host has to cope.
    Bytes overfull(126);
    for (std::size_t i = 0; i < overfull.size(); ++i) overfull[i] = static_cast<std::uint8_t>(i * 7 + 1);
    overfull[25] = 60;
    const struct {
        std::uint8_t profile;
        std::uint8_t button;
        Bytes payload;
    } cases[] = {
        {0, 0, kReloadMacro},
        {4, 14, kReloadMacro},
        {2, 7, overfull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << +c.profile << "/" << +c.button);
        FirmwareModel mouse;
        ASSERT_NE(Send(mouse, MacroReport(c.profile, c.button, c.payload)), 0);
        EXPECT_EQ(RequestAndRead(mouse, c.profile, c.button), MacroReport(c.profile, c.button, c.payload));

        // Neighbours keep their empty macros: another button, another profile.
        const std::uint8_t otherButton = c.button == 14 ? 13 : c.button + 1;
        const std::uint8_t otherProfile = c.profile == 4 ? 3 : c.profile + 1;
        EXPECT_EQ(RequestAndRead(mouse, c.profile, otherButton), MacroReport(c.profile, otherButton, {}));
        EXPECT_EQ(RequestAndRead(mouse, otherProfile, c.button), MacroReport(otherProfile, c.button, {}));
    }
}

TEST(FirmwareReports, OtgSpeedBelongsToTheProfileCurrentWhenWritten) {
    FirmwareModel mouse;
    ASSERT_NE(Send(mouse, {5, 3, 2}), 0);
    ASSERT_NE(Send(mouse, {8, 6, 77, 0xE0, 0, 0}), 0);
    EXPECT_EQ(Read(mouse, 8, 6), (Bytes{8, 6, 77, 0xE0, 0, 0}));

    ASSERT_NE(Send(mouse, {5, 3, 0}), 0);
    EXPECT_EQ(Read(mouse, 8, 6), (Bytes{8, 6, 10, 0xE0, 0, 0}));
    // A change of profile on the mouse itself brings profile 2's speed back.
    ASSERT_TRUE(mouse.SelectProfileOnMouse(2));
    EXPECT_EQ(Read(mouse, 8, 6), (Bytes{8, 6, 77, 0xE0, 0, 0}));
}

TEST(FirmwareReports, ProfileSelectAboveFourKeepsTheCurrentProfile) {
    FirmwareModel mouse;
    ASSERT_NE(Send(mouse, {5, 3, 4}), 0);
    EXPECT_EQ(Read(mouse, 5, 3), (Bytes{5, 3, 4}));
    for (std::uint8_t bad : {5, 7, 255}) EXPECT_EQ(Send(mouse, {5, 3, bad}), 0);
    EXPECT_EQ(Read(mouse, 5, 3), (Bytes{5, 3, 4}));
}

TEST(FirmwareReports, ProbeIsAnsweredByTheCurrentKindOnly) {
    const struct {
        const char* name;
        ProbeSupport kind;
        int length;
        bool answered;
    } cases[] = {
        {"current kind", ProbeSupport::kAnswers, 8, true},
        {"earlier kind", ProbeSupport::kSilent, 8, false},
        {"current kind, 7 bytes", ProbeSupport::kAnswers, 7, false},
        {"current kind, 9 bytes", ProbeSupport::kAnswers, 9, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse(c.kind);
        EXPECT_EQ(Read(mouse, 10, c.length).has_value(), c.answered);
    }
}

TEST(FirmwareReports, HostModeIsKeptAndNeverAnswered) {
    FirmwareModel mouse;
    ASSERT_NE(Send(mouse, {14, 3, 1}), 0);
    EXPECT_EQ(mouse.HostMode(), 1);
    ASSERT_NE(Send(mouse, {14, 3, 0}), 0);
    EXPECT_EQ(mouse.HostMode(), 0);
    EXPECT_FALSE(Read(mouse, 14, 3));
    EXPECT_FALSE(Read(mouse, 4, 3));
}

// --- Injected faults --------------------------------------------------------

TEST(FirmwareFaults, FailedReadsLeaveTheBufferAndUseUpTheRequest) {
    FirmwareModel mouse;
    mouse.FailNextReads(1);
    ASSERT_NE(Send(mouse, {4, 0, 16}), 0);
    Bytes buffer(37, 0xEE);
    buffer[0] = 6;
    const Bytes before = buffer;
    EXPECT_EQ(mouse.GetFeature(buffer.data(), 37), 0);
    EXPECT_EQ(buffer, before);
    EXPECT_FALSE(Read(mouse, 6, 37));  // the failed read used the request up
    EXPECT_TRUE(RequestAndRead(mouse, 0, 16));
}

TEST(FirmwareFaults, ExactlyTheNextCountReadsFail) {
    FirmwareModel mouse;
    mouse.FailNextReads(3);
    EXPECT_FALSE(Read(mouse, 5, 3));
    EXPECT_FALSE(Read(mouse, 8, 6));
    EXPECT_FALSE(Read(mouse, 10, 8));
    EXPECT_TRUE(Read(mouse, 5, 3));
    EXPECT_TRUE(Read(mouse, 10, 8));
}

TEST(FirmwareFaults, FailedWritesStoreNothingUntilSwitchedOff) {
    FirmwareModel mouse;
    const Bytes before = mouse.Save();
    mouse.FailWrites(true);
    EXPECT_EQ(Send(mouse, DefaultSettingsReport(1)), 0);
    EXPECT_EQ(Send(mouse, {5, 3, 3}), 0);
    EXPECT_EQ(Send(mouse, {4, 0, 16}), 0);
    EXPECT_EQ(mouse.Save(), before);
    EXPECT_FALSE(Read(mouse, 6, 37));  // the refused request announced nothing

    mouse.FailWrites(false);
    EXPECT_NE(Send(mouse, {5, 3, 3}), 0);
    EXPECT_EQ(mouse.CurrentProfile(), 3);
}

// --- Changes made on the mouse ------------------------------------------------

TEST(FirmwareMouseSide, ChangesReportTheirEventsAndShowInTheReports) {
    using Action = std::function<std::optional<MouseEvent>(FirmwareModel&)>;
    // Where the host sees the change: a byte of the profile-select answer, or
    // of the settings answer of the current profile (profile 0).
    const struct {
        const char* name;
        Action act;
        std::uint32_t code;
        std::uint8_t reportId;
        int byte;
        std::uint8_t value;
    } cases[] = {
        {"profile 3", [](FirmwareModel& m) { return m.SelectProfileOnMouse(3); }, 0x30000004, 5, 2, 3},
        {"CPI stage 4", [](FirmwareModel& m) { return m.SetCpiStageOnMouse(4); }, 0xB0000005, 6, 11, 4},
        {"sensitivity X 5", [](FirmwareModel& m) { return m.SetSensitivityOnMouse(5, 10); }, 0xC0000A05, 6, 3, 5},
        {"sensitivity Y 20", [](FirmwareModel& m) { return m.SetSensitivityOnMouse(1, 20); }, 0xC0001401, 6, 4,
         20},
        {"polling rate 3", [](FirmwareModel& m) { return m.SetPollingRateOnMouse(3); }, 0xD0000004, 6, 18, 3},
        {"polling rate 0", [](FirmwareModel& m) { return m.SetPollingRateOnMouse(0); }, 0xD0000001, 6, 18, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse;
        const auto event = c.act(mouse);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->Code(), c.code);
        const auto answer = c.reportId == 5 ? Read(mouse, 5, 3) : RequestAndRead(mouse, 0, 16);
        ASSERT_TRUE(answer);
        EXPECT_EQ((*answer)[c.byte], c.value);
    }
}

TEST(FirmwareMouseSide, ValuesOutOfRangeReportNothingAndChangeNothing) {
    using Action = std::function<std::optional<MouseEvent>(FirmwareModel&)>;
    const struct {
        const char* name;
        Action act;
    } cases[] = {
        {"profile 5", [](FirmwareModel& m) { return m.SelectProfileOnMouse(5); }},
        {"profile -1", [](FirmwareModel& m) { return m.SelectProfileOnMouse(-1); }},
        {"stage 5", [](FirmwareModel& m) { return m.SetCpiStageOnMouse(5); }},
        {"sensitivity X 0", [](FirmwareModel& m) { return m.SetSensitivityOnMouse(0, 10); }},
        {"sensitivity Y 21", [](FirmwareModel& m) { return m.SetSensitivityOnMouse(10, 21); }},
        {"polling rate 4", [](FirmwareModel& m) { return m.SetPollingRateOnMouse(4); }},
        {"button 15", [](FirmwareModel& m) { return m.PressButton(15); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse;
        const Bytes before = mouse.Save();
        EXPECT_FALSE(c.act(mouse));
        EXPECT_EQ(mouse.Save(), before);
    }
}

TEST(FirmwareMouseSide, CpiStageCyclesThroughTheEnabledStages) {
    const struct {
        std::uint8_t mask;
        std::uint8_t from;
        std::uint8_t to;
    } cases[] = {
        {0x0F, 1, 2},  // factory: stages 0..3
        {0x0F, 3, 0},  // wraps past the disabled stage 4
        {0x15, 0, 2},  // skips disabled stages
        {0x15, 4, 0},
        {0x10, 4, 4},  // the only stage stays
        {0x00, 2, 2},  // none enabled: stays, and is still reported
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << +c.mask << " from " << +c.from);
        FirmwareModel mouse;
        Bytes settings = DefaultSettingsReport(0);
        settings[5] = c.mask;
        settings[16] = c.from;
        ASSERT_NE(Send(mouse, settings), 0);
        EXPECT_EQ(mouse.CycleCpiStage().Code(), 0xB0000000u | (c.to + 1u));
        EXPECT_EQ((*RequestAndRead(mouse, 0, 16))[11], c.to);
    }
}

TEST(FirmwareMouseSide, MacroAndProgramButtonsOfTheCurrentProfileReachTheHost) {
    FirmwareModel mouse;
    std::vector<std::uint8_t> entries = kFactoryEntries;
    entries[4 * 3] = 16;  // button 4: macro
    entries[6 * 3] = 17;  // button 6: program
    ASSERT_NE(Send(mouse, ButtonReport(1, entries)), 0);

    EXPECT_FALSE(mouse.PressButton(4));  // profile 0 is current
    ASSERT_TRUE(mouse.SelectProfileOnMouse(1));
    EXPECT_EQ(mouse.PressButton(4)->Code(), 0x40000005u);
    EXPECT_EQ(mouse.PressButton(6)->Code(), 0x60000007u);
    EXPECT_FALSE(mouse.PressButton(0));  // primary click: the mouse's own business
    EXPECT_EQ(mouse.Button(4), (ButtonEntry{16, 0, 0}));
}

TEST(FirmwareMouseSide, AccessorsFollowTheCurrentProfile) {
    FirmwareModel mouse;
    Bytes settings = DefaultSettingsReport(2);
    settings[9] = 0x61;   // X level of stage 3
    settings[14] = 0x62;  // Y level of stage 3
    settings[16] = 3;     // stage
    settings[32] = 5;     // colour index 4
    ASSERT_NE(Send(mouse, settings), 0);

    EXPECT_EQ(mouse.LightingColour(), std::nullopt);
    EXPECT_EQ(mouse.CpiStage(), 1);
    EXPECT_EQ(mouse.CpiLevel(), (CpiLevelBytes{36, 36}));
    ASSERT_NE(Send(mouse, {5, 3, 2}), 0);
    EXPECT_EQ(mouse.CurrentProfile(), 2);
    EXPECT_EQ(mouse.LightingColour(), 4);
    EXPECT_EQ(mouse.CpiStage(), 3);
    EXPECT_EQ(mouse.CpiLevel(), (CpiLevelBytes{0x61, 0x62}));

    settings[16] = 9;  // a stage the mouse does not have
    ASSERT_NE(Send(mouse, settings), 0);
    EXPECT_EQ(mouse.CpiLevel(), std::nullopt);
}

// --- Keeping the memory ---------------------------------------------------------

namespace {

// A mouse whose memory differs from the factory's in every kind of field.
void Customise(FirmwareModel& mouse) {
    Bytes settings = DefaultSettingsReport(3);
    settings[3] = 7;
    settings[12] = 0x77;  // a Y level
    ASSERT_NE(Send(mouse, settings), 0);
    std::vector<std::uint8_t> entries = kFactoryEntries;
    entries[0] = 16;
    ASSERT_NE(Send(mouse, ButtonReport(3, entries)), 0);
    ASSERT_NE(Send(mouse, MacroReport(3, 0, kReloadMacro)), 0);
    ASSERT_NE(Send(mouse, {5, 3, 3}), 0);
    ASSERT_NE(Send(mouse, {8, 6, 42, 0xE0, 0, 0}), 0);
    ASSERT_NE(Send(mouse, {14, 3, 1}), 0);
}

}  // namespace

TEST(FirmwareImage, LoadedMouseAnswersLikeTheSavedOne) {
    FirmwareModel saved(ProbeSupport::kSilent);
    Customise(saved);
    const Bytes image = saved.Save();

    FirmwareModel loaded;
    ASSERT_NE(Send(loaded, {4, 0, 16}), 0);
    ASSERT_TRUE(loaded.Load(image));
    EXPECT_FALSE(Read(loaded, 6, 37));  // a request does not survive a load

    EXPECT_EQ(loaded.Save(), image);
    EXPECT_FALSE(loaded.AnswersProbe());
    EXPECT_EQ(loaded.HostMode(), 1);
    EXPECT_EQ(Read(loaded, 5, 3), (Bytes{5, 3, 3}));
    EXPECT_EQ(Read(loaded, 8, 6), (Bytes{8, 6, 42, 0xE0, 0, 0}));
    for (std::uint8_t item : {16, 32, 0}) {
        SCOPED_TRACE(+item);
        EXPECT_EQ(RequestAndRead(loaded, 3, item), RequestAndRead(saved, 3, item));
    }
    EXPECT_EQ(loaded.Profile(3), saved.Profile(3));
}

TEST(FirmwareImage, MalformedImagesAreRejectedAndLeaveTheMouseAsItWas) {
    FirmwareModel source;
    Customise(source);
    const Bytes good = source.Save();
    auto damaged = [&](const std::function<void(Bytes&)>& damage) {
        Bytes image = good;
        damage(image);
        return image;
    };
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"empty", {}},
        {"magic only", {'T', 'M', 'F', 'W'}},
        {"one byte short", damaged([](Bytes& b) { b.pop_back(); })},
        {"half", damaged([](Bytes& b) { b.resize(b.size() / 2); })},
        {"one byte over", damaged([](Bytes& b) { b.push_back(0); })},
        {"other magic", damaged([](Bytes& b) { b[0] = 'X'; })},
        {"version 2", damaged([](Bytes& b) { b[4] = 2; })},
        {"a settings byte changed", damaged([](Bytes& b) { b[20] ^= 0x01; })},
        {"a macro byte changed", damaged([](Bytes& b) { b[b.size() / 2] ^= 0x80; })},
        {"checksum changed", damaged([](Bytes& b) { b.back() ^= 0x01; })},
        {"zeros of the right size", Bytes(good.size(), 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FirmwareModel mouse;
        ASSERT_NE(Send(mouse, {5, 3, 4}), 0);
        const Bytes before = mouse.Save();
        EXPECT_FALSE(mouse.Load(c.image));
        EXPECT_EQ(mouse.Save(), before);
    }
}
