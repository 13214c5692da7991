/*
 * Checks the settings-block helpers against memory first filled with a known byte pattern, so
 * every field a helper leaves alone still shows that pattern afterwards. ClearBlock,
 * DefaultFillProfile, DefaultFillAll and EffectiveProfile are each tested both for the values they
 * write and for the fields they must keep.
 */
#include "common/settings_block.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/text_field.h"

using namespace tamber;

namespace {

// True when all n bytes from p equal value; n of 0 gives true.
bool AllBytesAre(const void* p, std::size_t n, unsigned char value) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i)
        if (b[i] != value) return false;
    return true;
}

}  // namespace

TEST(SettingsBlock, ClearZeroesEverythingButKeepsMouseColor) {
    auto block = std::make_unique<SettingsBlock>();
    // 0xA5 in every byte makes kept fields recognisable: MouseColor must still read 0xA5A5A5A5
    // after clearing.
    std::memset(block.get(), 0xA5, sizeof *block);
    ClearBlock(*block);

    // Clearing sets CurrentProfile to -1, which EffectiveProfile treats as profile zero.
    EXPECT_EQ(block->CurrentProfile, -1);
    EXPECT_EQ(block->MouseType, 0);
    EXPECT_EQ(block->MouseColor, static_cast<std::int32_t>(0xA5A5A5A5));
    EXPECT_TRUE(AllBytesAre(block->Profiles, sizeof block->Profiles, 0));
    // Raw byte offsets into the block for the span named flags here; they depend on the exact
    // layout and must move with it if fields are added or reordered.
    const auto* flags = reinterpret_cast<const unsigned char*>(block.get()) + 63332;
    EXPECT_TRUE(AllBytesAre(flags, 63676 - 63332, 0));
}

TEST(SettingsBlock, DefaultFillWritesFactoryValuesAndLeavesStoredOptions) {
    constexpr std::uint8_t kIndicatorByIndex[] = {1, 3, 2, 5, 4};
    for (int index = 0; index < kProfileCount; ++index) {
        SCOPED_TRACE(index);
        ProfileRecord p;
        // The 0x5A pattern lets the check below tell untouched options (0x5A5A5A5A) from written
        // ones.
        std::memset(&p, 0x5A, sizeof p);
        DefaultFillProfile(p, index);

        EXPECT_EQ(FieldText(p.ProFileName), u"Profile");
        EXPECT_EQ(FieldText(p.GameFile), u"");
        // The rest of the name field past "Profile" and its terminator must be zero, so no pattern
        // bytes survive in it.
        EXPECT_TRUE(AllBytesAre(p.ProFileName + 8, sizeof p.ProFileName - 16, 0));

        const std::int32_t ints[] = {p.DbleClickSpeed, p.ScrollWheelSpeed, p.ScrollWheelFlag, p.MouseSpeed,
                                     p.Acceleration,   p.AccelerationFlag, p.TiltSpeed,       p.MediaOption,
                                     p.HDDKeyboard,    p.Orientation,      p.XYSynchronous,   p.Sensitivity_X,
                                     p.Sensitivity_Y,  p.Cpi_X,            p.Cpi_Y,           p.XYCpiFlag,
                                     p.CpiStep,        p.PollingRate,      p.ColorFlag,       p.OTGSpeed,
                                     p.CpiXDefault,    p.CpiYDefault};
        // Must match ints element for element; std::equal only reports that some value differs,
        // not which.
        const std::int32_t expectedInts[] = {500, 3, 0, 10, 10, 0, 3, 0, 1, 0, 0,
                                             10,  10, 4, 4, 1,  1, 2, 0, 10, 4, 4};
        EXPECT_TRUE(std::equal(std::begin(ints), std::end(ints), std::begin(expectedInts)));

        // The two top stages share level 50 and only the fifth is switched off; each indicator is
        // its stage number.
        constexpr std::int32_t kCpiLevels[] = {8, 16, 24, 50, 50};
        for (int s = 0; s < kCpiStageCount; ++s) {
            EXPECT_EQ(p.CpiLevel_X[s], kCpiLevels[s]);
            EXPECT_EQ(p.CpiLevel_Y[s], p.CpiLevel_X[s]);
            EXPECT_EQ(p.dpiStepFlag[s], s < 4 ? 1 : 0);
            EXPECT_EQ(p.dpiIndicator[s], s + 1);
        }
        const std::uint8_t bytes[] = {p.DpiIndicationType,       p.BtnConfiguration,   p.Color1Type,
                                      p.Color2Type,              p.LightEffectSwitch1, p.LightEffectSwitch2,
                                      p.LightEffectType1,        p.LightEffectType2,   p.ColorOptions1,
                                      p.ColorOptions2,           p.ColorChangeModeOptions1,
                                      p.ColorChangeModeOptions2, p.FireOrOnToGoStatusIndicatorSetting};
        const std::uint8_t expectedBytes[] = {1, 2, 1, 1, 1, 0, 1, 1, 0, 0, 0, 4, 1};
        EXPECT_TRUE(std::equal(std::begin(bytes), std::end(bytes), std::begin(expectedBytes)));
        // The profile indicator comes from a fixed table per index, not from the index itself.
        EXPECT_EQ(p.ProfileSwitchIndictor, kIndicatorByIndex[index]);

        // Stored options without a factory value keep what they held.
        for (std::int32_t untouched : {p.LiftSwitch, p.LiftLevel, p.LightSwitch, p.LightType, p.ColorOptions,
                                       p.ColorChangeMode, p.BTOption})
            EXPECT_EQ(untouched, 0x5A5A5A5A);

        constexpr std::uint8_t kCodes[] = {1, 2, 3, 7, 8, 13, 0, 21, 0, 0, 0, 0, 0, 9, 10};
        for (int s = 0; s < kSlotCount; ++s) {
            const ButtonSlot& slot = p.MacroKeyInfo[s];
            EXPECT_EQ(slot.SlotNumber, s);
            EXPECT_EQ(slot.FunctionCode, kCodes[s]);
            // Past the first two bytes every byte of a slot is zero, so data, counts and names
            // start empty.
            EXPECT_TRUE(AllBytesAre(reinterpret_cast<const unsigned char*>(&slot) + 2, sizeof slot - 2, 0));
        }
    }
}

// DefaultFillAll refills the profiles but keeps CurrentProfile and the change flags; profile 4
// takes indicator 4 from the same table.
TEST(SettingsBlock, DefaultFillAllLeavesCurrentProfileAndFlags) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    block->CurrentProfile = 3;
    block->ButtonChanged[4][14] = 1;
    block->CurrentProfileChanged = 1;
    DefaultFillAll(*block);
    EXPECT_EQ(block->CurrentProfile, 3);
    EXPECT_EQ(block->ButtonChanged[4][14], 1);
    EXPECT_EQ(block->CurrentProfileChanged, 1);
    EXPECT_EQ(block->Profiles[4].ProfileSwitchIndictor, 4);
}

// Only 0..4 is used as stored; -1, 5 and other negatives fall back to profile 0.
TEST(SettingsBlock, UnsetCurrentProfileMeansProfileZero) {
    const struct {
        std::int32_t stored;
        int effective;
    } cases[] = {{-1, 0}, {0, 0}, {4, 4}, {5, 0}, {-7, 0}};
    for (const auto& c : cases) {
        auto block = std::make_unique<SettingsBlock>();
        block->CurrentProfile = c.stored;
        EXPECT_EQ(EffectiveProfile(*block), c.effective) << c.stored;
    }
}
