// The settings block: the one record both programs share, byte for byte.
//
// Monitor keeps the authoritative copy and publishes it in a named mapping;
// Option keeps private copies and exchanges whole blocks with it. The profile
// record is also the unit of a profile file, the button slot the unit of one
// mouse button's assignment. Every offset below is part of the interface
// between two separately built programs, so each one is checked at compile
// time. Integers are little-endian; strings are UTF-16 with their terminator
// inside the field.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamber {

inline constexpr int kProfileCount = 5;
inline constexpr int kSlotCount = 15;
inline constexpr int kCpiStageCount = 5;
inline constexpr int kMaxMacroEvents = 40;

// Lengths of the text fields in UTF-16 code units, terminator included.
inline constexpr int kProfileNameChars = 250;
inline constexpr int kGameFileChars = 500;
inline constexpr int kSlotNameChars = 20;
inline constexpr int kProgramPathChars = 261;
inline constexpr int kSlotDataBytes = 160;

// Indicator byte meaning "not set": the settings report then sends stage + 1.
inline constexpr std::uint8_t kIndicatorNotSet = 255;

// Function codes that the host acts on; the mouse executes all others itself.
namespace fn {
inline constexpr std::uint8_t kKeyCommand = 5;
inline constexpr std::uint8_t kMacro = 16;
inline constexpr std::uint8_t kRunProgram = 17;
inline constexpr std::uint8_t kMediaPlayer = 25;
inline constexpr std::uint8_t kMediaPrevious = 26;
inline constexpr std::uint8_t kMediaNext = 27;
inline constexpr std::uint8_t kMediaPlayPause = 28;
inline constexpr std::uint8_t kMediaStop = 29;
inline constexpr std::uint8_t kFirstShortcut = 48;   // Ctrl+X .. Alt+Tab: 48..57
inline constexpr std::uint8_t kLastShortcutLow = 57;
inline constexpr std::uint8_t kFirstShortcutHigh = 64;  // Alt+F4 .. Windows+D: 64..67
inline constexpr std::uint8_t kLastShortcut = 67;
}  // namespace fn

struct MacroEvent {
    std::uint8_t KeyCode;
    std::uint8_t KeyState;  // 1 press, 2 release
    std::uint16_t Delay;    // ms after this event; the last one's is the pause before the first
};

inline constexpr std::uint8_t kKeyPress = 1;
inline constexpr std::uint8_t kKeyRelease = 2;

struct ButtonSlot {
    std::uint8_t SlotNumber;
    std::uint8_t FunctionCode;
    char16_t SlotName[kSlotNameChars];
    std::uint8_t Reserved1[2];
    std::int32_t MacroRepeat;
    std::uint16_t DataCount;
    std::uint8_t Data[kSlotDataBytes];  // key command: key, modifiers; macro: 40 events
    char16_t ProgramPath[kProgramPathChars];
};

struct ProfileRecord {
    char16_t ProFileName[kProfileNameChars];
    char16_t GameFile[kGameFileChars];
    std::int32_t DbleClickSpeed;
    std::int32_t ScrollWheelSpeed;
    std::int32_t ScrollWheelFlag;
    std::int32_t MouseSpeed;
    std::int32_t Acceleration;
    std::int32_t AccelerationFlag;
    std::int32_t TiltSpeed;
    std::int32_t MediaOption;
    std::int32_t HDDKeyboard;
    std::int32_t Orientation;
    std::int32_t XYSynchronous;
    std::int32_t Sensitivity_X;
    std::int32_t Sensitivity_Y;
    std::int32_t Cpi_X;
    std::int32_t Cpi_Y;
    std::int32_t XYCpiFlag;
    std::int32_t CpiLevel_X[kCpiStageCount];
    std::int32_t CpiLevel_Y[kCpiStageCount];
    std::int32_t CpiStep;
    std::int32_t PollingRate;
    std::int32_t LiftSwitch;
    std::int32_t LiftLevel;
    std::int32_t LightSwitch;
    std::int32_t LightType;
    std::int32_t ColorFlag;
    std::int32_t ColorOptions;
    std::int32_t ColorChangeMode;
    std::int32_t BTOption;
    std::int32_t OTGSpeed;
    std::uint8_t dpiStepFlag[kCpiStageCount];
    std::uint8_t dpiIndicator[kCpiStageCount];
    std::uint8_t DpiIndicationType;
    std::uint8_t Reserved1;
    std::int32_t CpiXDefault;
    std::int32_t CpiYDefault;
    std::uint8_t BtnConfiguration;
    std::uint8_t Color1Type;
    std::uint8_t Color2Type;
    std::uint8_t LightEffectSwitch1;
    std::uint8_t LightEffectSwitch2;
    std::uint8_t LightEffectType1;
    std::uint8_t LightEffectType2;
    std::uint8_t ColorOptions1;
    std::uint8_t ColorOptions2;
    std::uint8_t ColorChangeModeOptions1;
    std::uint8_t ColorChangeModeOptions2;
    std::uint8_t FireOrOnToGoStatusIndicatorSetting;
    std::uint8_t ProfileSwitchIndictor;
    std::uint8_t Reserved2[3];
    ButtonSlot MacroKeyInfo[kSlotCount];
};

struct SettingsBlock {
    std::int32_t CurrentProfile;  // 0..4, or -1 before the mouse has told us
    ProfileRecord Profiles[kProfileCount];
    std::int32_t MouseType;
    std::int32_t MouseColor;
    // Requests from Option to Monitor; Monitor acts on every flag that is exactly 1.
    std::int32_t ButtonChanged[kProfileCount][kSlotCount];
    std::int32_t SettingsChanged[kProfileCount];
    std::int32_t OtgSpeedChanged[kProfileCount];
    std::int32_t CurrentProfileChanged;
};

// --- The layout, checked field by field -----------------------------------

static_assert(sizeof(MacroEvent) == 4);
static_assert(offsetof(MacroEvent, KeyState) == 1 && offsetof(MacroEvent, Delay) == 2);

static_assert(sizeof(ButtonSlot) == 732);
static_assert(offsetof(ButtonSlot, FunctionCode) == 1);
static_assert(offsetof(ButtonSlot, SlotName) == 2);
static_assert(offsetof(ButtonSlot, MacroRepeat) == 44);
static_assert(offsetof(ButtonSlot, DataCount) == 48);
static_assert(offsetof(ButtonSlot, Data) == 50);
static_assert(offsetof(ButtonSlot, ProgramPath) == 210);
static_assert(kSlotDataBytes == kMaxMacroEvents * sizeof(MacroEvent));

static_assert(sizeof(ProfileRecord) == 12664);
static_assert(offsetof(ProfileRecord, GameFile) == 500);
static_assert(offsetof(ProfileRecord, DbleClickSpeed) == 1500);
static_assert(offsetof(ProfileRecord, ScrollWheelSpeed) == 1504);
static_assert(offsetof(ProfileRecord, ScrollWheelFlag) == 1508);
static_assert(offsetof(ProfileRecord, MouseSpeed) == 1512);
static_assert(offsetof(ProfileRecord, Acceleration) == 1516);
static_assert(offsetof(ProfileRecord, AccelerationFlag) == 1520);
static_assert(offsetof(ProfileRecord, TiltSpeed) == 1524);
static_assert(offsetof(ProfileRecord, MediaOption) == 1528);
static_assert(offsetof(ProfileRecord, HDDKeyboard) == 1532);
static_assert(offsetof(ProfileRecord, Orientation) == 1536);
static_assert(offsetof(ProfileRecord, XYSynchronous) == 1540);
static_assert(offsetof(ProfileRecord, Sensitivity_X) == 1544);
static_assert(offsetof(ProfileRecord, Sensitivity_Y) == 1548);
static_assert(offsetof(ProfileRecord, Cpi_X) == 1552);
static_assert(offsetof(ProfileRecord, Cpi_Y) == 1556);
static_assert(offsetof(ProfileRecord, XYCpiFlag) == 1560);
static_assert(offsetof(ProfileRecord, CpiLevel_X) == 1564);
static_assert(offsetof(ProfileRecord, CpiLevel_Y) == 1584);
static_assert(offsetof(ProfileRecord, CpiStep) == 1604);
static_assert(offsetof(ProfileRecord, PollingRate) == 1608);
static_assert(offsetof(ProfileRecord, LiftSwitch) == 1612);
static_assert(offsetof(ProfileRecord, LiftLevel) == 1616);
static_assert(offsetof(ProfileRecord, LightSwitch) == 1620);
static_assert(offsetof(ProfileRecord, LightType) == 1624);
static_assert(offsetof(ProfileRecord, ColorFlag) == 1628);
static_assert(offsetof(ProfileRecord, ColorOptions) == 1632);
static_assert(offsetof(ProfileRecord, ColorChangeMode) == 1636);
static_assert(offsetof(ProfileRecord, BTOption) == 1640);
static_assert(offsetof(ProfileRecord, OTGSpeed) == 1644);
static_assert(offsetof(ProfileRecord, dpiStepFlag) == 1648);
static_assert(offsetof(ProfileRecord, dpiIndicator) == 1653);
static_assert(offsetof(ProfileRecord, DpiIndicationType) == 1658);
static_assert(offsetof(ProfileRecord, CpiXDefault) == 1660);
static_assert(offsetof(ProfileRecord, CpiYDefault) == 1664);
static_assert(offsetof(ProfileRecord, BtnConfiguration) == 1668);
static_assert(offsetof(ProfileRecord, Color1Type) == 1669);
static_assert(offsetof(ProfileRecord, Color2Type) == 1670);
static_assert(offsetof(ProfileRecord, LightEffectSwitch1) == 1671);
static_assert(offsetof(ProfileRecord, LightEffectSwitch2) == 1672);
static_assert(offsetof(ProfileRecord, LightEffectType1) == 1673);
static_assert(offsetof(ProfileRecord, LightEffectType2) == 1674);
static_assert(offsetof(ProfileRecord, ColorOptions1) == 1675);
static_assert(offsetof(ProfileRecord, ColorOptions2) == 1676);
static_assert(offsetof(ProfileRecord, ColorChangeModeOptions1) == 1677);
static_assert(offsetof(ProfileRecord, ColorChangeModeOptions2) == 1678);
static_assert(offsetof(ProfileRecord, FireOrOnToGoStatusIndicatorSetting) == 1679);
static_assert(offsetof(ProfileRecord, ProfileSwitchIndictor) == 1680);
static_assert(offsetof(ProfileRecord, MacroKeyInfo) == 1684);

static_assert(sizeof(SettingsBlock) == 63676);
static_assert(offsetof(SettingsBlock, Profiles) == 4);
static_assert(offsetof(SettingsBlock, MouseType) == 63324);
static_assert(offsetof(SettingsBlock, MouseColor) == 63328);
static_assert(offsetof(SettingsBlock, ButtonChanged) == 63332);
static_assert(offsetof(SettingsBlock, SettingsChanged) == 63632);
static_assert(offsetof(SettingsBlock, OtgSpeedChanged) == 63652);
static_assert(offsetof(SettingsBlock, CurrentProfileChanged) == 63672);

// --- Operations ------------------------------------------------------------

// CurrentProfile := -1, profiles and change flags zero, MouseType 0.
// MouseColor is left as it was.
void ClearBlock(SettingsBlock& block);

// Factory defaults for profile `index` (0..4). Fields without a factory
// default (the stored options LiftSwitch, LightType, ...) are not touched.
void DefaultFillProfile(ProfileRecord& profile, int index);

// Default-fill profiles 0..4; CurrentProfile and the flags are not touched.
void DefaultFillAll(SettingsBlock& block);

// A slot as it leaves the factory: its number, its default function, nothing else.
void DefaultFillSlot(ButtonSlot& slot, int slotIndex);

std::uint8_t DefaultFunctionCode(int slotIndex);
std::uint8_t ProfileIndicatorCode(int profileIndex);

// CurrentProfile stays -1 until the first read-back from the mouse sets it.
// Every operation that needs a current profile before then works on
// profile 0: this is the one place that rule lives.
int EffectiveProfile(const SettingsBlock& block);
bool IsProfileIndex(int index);

}  // namespace tamber
