/*
 * Holds the factory defaults and small index rules for the shared settings block. DefaultFillAll
 * fills each profile through DefaultFillProfile, which in turn resets each of the profile's button
 * slots through DefaultFillSlot. ClearBlock zeroes everything except MouseColor.
 */
#include "settings_block.h"

#include <cstring>

#include "text_field.h"

namespace tamber {

namespace {

constexpr std::uint8_t kDefaultFunctionCodes[kSlotCount] = {1, 2, 3, 7, 8, 13, 0, 21,
                                                            0, 0, 0, 0, 0, 9, 10};
// The mouse's own code for "profile i is active"; not in index order.
constexpr std::uint8_t kProfileIndicatorCodes[kProfileCount] = {1, 3, 2, 5, 4};

// Stage i's default level, used for both axes; the fifth stage has its step flag off.
constexpr std::int32_t kDefaultCpiLevels[kCpiStageCount] = {8, 16, 24, 50, 50};
constexpr std::uint8_t kDefaultStepFlags[kCpiStageCount] = {1, 1, 1, 1, 0};

}  // namespace

bool IsProfileIndex(int index) { return index >= 0 && index < kProfileCount; }

int EffectiveProfile(const SettingsBlock& block) {
    // A CurrentProfile of -1, or any value outside 0..4, gives 0.
    return IsProfileIndex(block.CurrentProfile) ? block.CurrentProfile : 0;
}

std::uint8_t DefaultFunctionCode(int slotIndex) {
    // A slot index outside 0..14 gives code 0 instead of reading past the table.
    return slotIndex >= 0 && slotIndex < kSlotCount ? kDefaultFunctionCodes[slotIndex] : 0;
}

std::uint8_t ProfileIndicatorCode(int profileIndex) {
    // For example, profile 1 gives 3 and profile 3 gives 5; an index outside 0..4 gives 0.
    return IsProfileIndex(profileIndex) ? kProfileIndicatorCodes[profileIndex] : 0;
}

void ClearBlock(SettingsBlock& block) {
    // The memset zeroes the whole block, change flags included, so MouseColor is saved first and
    // put back afterwards; CurrentProfile is then set to -1 as not yet known.
    const std::int32_t color = block.MouseColor;
    std::memset(&block, 0, sizeof block);
    block.CurrentProfile = -1;
    block.MouseColor = color;
}

void DefaultFillSlot(ButtonSlot& slot, int slotIndex) {
    std::memset(&slot, 0, sizeof slot);
    slot.SlotNumber = static_cast<std::uint8_t>(slotIndex);
    slot.FunctionCode = DefaultFunctionCode(slotIndex);
}

void DefaultFillProfile(ProfileRecord& p, int index) {
    // Only the fields named here are set: the stored options, such as LiftSwitch, keep whatever
    // they held before.
    SetFieldText(p.ProFileName, u"Profile");
    SetFieldText(p.GameFile, u"");
    p.DbleClickSpeed = 500;
    p.ScrollWheelSpeed = 3;
    p.ScrollWheelFlag = 0;
    p.MouseSpeed = 10;
    p.Acceleration = 10;
    p.AccelerationFlag = 0;
    p.TiltSpeed = 3;
    p.MediaOption = 0;
    p.HDDKeyboard = 1;
    p.Orientation = 0;
    p.XYSynchronous = 0;
    p.Sensitivity_X = 10;
    p.Sensitivity_Y = 10;
    p.Cpi_X = 4;
    p.Cpi_Y = 4;
    p.XYCpiFlag = 1;
    for (int i = 0; i < kCpiStageCount; ++i) {
        p.CpiLevel_X[i] = kDefaultCpiLevels[i];
        p.CpiLevel_Y[i] = kDefaultCpiLevels[i];
        p.dpiStepFlag[i] = kDefaultStepFlags[i];
        p.dpiIndicator[i] = static_cast<std::uint8_t>(i + 1);
    }
    p.CpiStep = 1;
    p.PollingRate = 2;
    p.ColorFlag = 0;
    p.OTGSpeed = 10;
    p.DpiIndicationType = 1;
    p.CpiXDefault = 4;
    p.CpiYDefault = 4;
    p.BtnConfiguration = 2;
    p.Color1Type = 1;
    p.Color2Type = 1;
    p.LightEffectSwitch1 = 1;
    p.LightEffectSwitch2 = 0;
    p.LightEffectType1 = 1;
    p.LightEffectType2 = 1;
    p.ColorOptions1 = 0;
    p.ColorOptions2 = 0;
    p.ColorChangeModeOptions1 = 0;
    p.ColorChangeModeOptions2 = 4;
    p.FireOrOnToGoStatusIndicatorSetting = 1;
    p.ProfileSwitchIndictor = ProfileIndicatorCode(index);
    for (int s = 0; s < kSlotCount; ++s) DefaultFillSlot(p.MacroKeyInfo[s], s);
}

void DefaultFillAll(SettingsBlock& block) {
    for (int i = 0; i < kProfileCount; ++i) DefaultFillProfile(block.Profiles[i], i);
}

}  // namespace tamber
