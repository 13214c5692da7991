#include "report_protocol.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "common/text_field.h"
#include "option/assign/shortcuts.h"

namespace tamber::report {

namespace {

// --- byte positions ---------------------------------------------------------

// Reports Monitor writes carry their own length in byte 1 and the profile
// they are about in byte 2. The read request has no length: its profile
// sits in byte 1 and the item in byte 2.
constexpr int kIdByte = 0;
constexpr int kLengthByte = 1;
constexpr int kProfileByte = 2;

constexpr int kRequestProfileByte = 1;
constexpr int kRequestItemByte = 2;

constexpr int kOtgSpeedByte = 2;
constexpr int kOtgMarkerByte = 3;
// A fixed byte that the mouse expects after the speed; its meaning is the mouse's.
constexpr std::uint8_t kOtgMarker = 0xE0;

// The settings report as Monitor writes it.
namespace written {
constexpr int kSensitivityX = 3;
constexpr int kSensitivityY = 4;
constexpr int kStageMask = 5;
constexpr int kLevelsX = 6;
constexpr int kLevelsY = 11;
constexpr int kCpiStep = 16;
constexpr int kIndicators = 17;
constexpr int kIndicationType = 22;
constexpr int kPollingRate = 23;
constexpr int kCarriedBytes = 25;  // button configuration and lighting, kCarried below
constexpr int kColorIndex = 32;
constexpr int kColorOptions2 = 33;
constexpr int kColorOn = 34;
constexpr int kColorChangeMode = 35;
constexpr int kProfileIndicator = 36;
}  // namespace written

// The settings report as the mouse answers it: it has no Y levels, so
// everything after the X levels sits five bytes earlier than when written.
namespace answered {
constexpr int kSensitivityX = 3;
constexpr int kSensitivityY = 4;
constexpr int kStageMask = 5;
constexpr int kLevelsX = 6;
constexpr int kCpiStep = 11;
constexpr int kIndicators = 12;
constexpr int kIndicationType = 17;
constexpr int kPollingRate = 18;
constexpr int kCarriedBytes = 20;
constexpr int kColorIndex = 27;
constexpr int kColorOptions2 = 28;
constexpr int kColorChangeMode1 = 29;
constexpr int kColorChangeMode2 = 30;
constexpr int kProfileIndicator = 31;
}  // namespace answered

static_assert(written::kLevelsY + kCpiStageCount == written::kCpiStep);
static_assert(written::kColorIndex - written::kCarriedBytes == answered::kColorIndex - answered::kCarriedBytes);

// Bytes the mouse interprets and this system only carries, in report order.
constexpr std::uint8_t ProfileRecord::*kCarried[] = {
    &ProfileRecord::BtnConfiguration,   &ProfileRecord::Color1Type,         &ProfileRecord::Color2Type,
    &ProfileRecord::LightEffectSwitch1, &ProfileRecord::LightEffectSwitch2, &ProfileRecord::LightEffectType1,
    &ProfileRecord::LightEffectType2,
};
static_assert(written::kCarriedBytes + std::size(kCarried) == written::kColorIndex);

// Only the low two bits of the indication type mean something to the mouse.
constexpr std::uint8_t kIndicationTypeMask = 3;

constexpr int kFirstEntryByte = 3;
constexpr int kEntryBytes = 3;
static_assert(kFirstEntryByte + kSlotCount * kEntryBytes + 2 == kButtonsLength);

// Data area of a key-command slot.
constexpr int kKeyData = 0;
constexpr int kModifierData = 1;

constexpr int kMacroButtonByte = 3;
constexpr int kMacroRepeatByte = 4;
constexpr int kMacroNameByte = 5;
constexpr int kMacroNameBytes = 24;
constexpr int kPairCountByte = 29;
constexpr int kFirstPairByte = 30;
constexpr int kMaxPairs = (kMacroLength - kFirstPairByte) / 2;

// --- CPI --------------------------------------------------------------------

// Levels 4..50 (hundreds of CPI) as the mouse takes them in encoded mode.
constexpr int kFirstEncodedLevel = 4;
constexpr int kLastEncodedLevel = 50;
constexpr std::uint8_t kEncodedCpi[kLastEncodedLevel - kFirstEncodedLevel + 1] = {
    8,  11, 13, 15, 18, 20, 22, 25, 27, 29, 32, 34, 36, 39, 41, 43,  //  4..19
    46, 48, 50, 52, 55, 57, 59, 62, 64, 66, 69, 71, 73, 76, 78, 80,  // 20..35
    83, 85, 87, 90, 92, 94, 97, 99, 101, 104, 106, 108, 111, 113, 115,  // 36..50
};
// A level the table lacks goes as level 20, and a byte it lacks reads as 20,
// so both directions fall back to the same stage.
constexpr std::int32_t kFallbackLevel = 20;

// --- shortcuts --------------------------------------------------------------

using shortcut::Shortcut;
constexpr auto ShortcutForCode = shortcut::ForCode;
constexpr auto ShortcutForKeys = shortcut::ForKeys;

// --- macro pairs ------------------------------------------------------------

// An event pair is (units | release bit, key); a long-delay pair is
// (count, unit) with the unit code 1..3 in the key's place.
constexpr std::uint8_t kReleaseBit = 0x80;
constexpr std::uint8_t kUnitsMask = 0x7F;
constexpr int kDelayUnitMs = 5;
// Remainders of 2 ms or more round up to the next unit.
constexpr int kRoundUpFromMs = 2;
// The longest wait an event pair carries alone: 127 units.
constexpr int kMaxPairDelayMs = kUnitsMask * kDelayUnitMs;

constexpr std::uint8_t kFirstLongDelayUnit = 1;
constexpr int kLongDelayUnitMs[] = {50, 100, 200};  // unit codes 1, 2, 3
// Monitor writes long waits in hundreds of ms, one pair per wait, at most
// ten per macro: 40 events and 10 long-delay pairs are exactly the 50 pairs
// that fit the report.
constexpr std::uint8_t kHundredsUnit = 2;
constexpr int kHundredsMs = 100;
constexpr int kMaxLongDelayPairs = 10;
constexpr int kMaxLongDelayCount = 255;
static_assert(kLongDelayUnitMs[kHundredsUnit - kFirstLongDelayUnit] == kHundredsMs);
static_assert(kMaxMacroEvents + kMaxLongDelayPairs == kMaxPairs);

bool IsLongDelayUnit(std::uint8_t b) {
    return b >= kFirstLongDelayUnit && b < kFirstLongDelayUnit + static_cast<int>(std::size(kLongDelayUnitMs));
}

MacroEvent EventAt(const ButtonSlot& slot, int i) {
    MacroEvent e;
    std::memcpy(&e, slot.Data + i * sizeof e, sizeof e);
    return e;
}

std::uint8_t DelayUnits(int ms) {
    int units = ms / kDelayUnitMs + (ms % kDelayUnitMs >= kRoundUpFromMs ? 1 : 0);
    return static_cast<std::uint8_t>(std::max(units, 1));
}

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The name field keeps a zero after the name, so at most 23 bytes of it.
// The cut drops whole characters and converts again, so that a double-byte
// code page never leaves half a character behind.
std::string MacroNameBytes(std::u16string_view name, const AnsiCodec& ansi) {
    std::string bytes = ansi.ToAnsi(name);
    while (bytes.size() >= kMacroNameBytes && !name.empty()) {
        const std::size_t n = name.size();
        const bool pair = n >= 2 && IsLowSurrogate(name[n - 1]) && IsHighSurrogate(name[n - 2]);
        name.remove_suffix(pair ? 2 : 1);
        bytes = ansi.ToAnsi(name);
    }
    bytes.resize(std::min<std::size_t>(bytes.size(), kMacroNameBytes - 1));
    return bytes;
}

// The mouse pads a name with spaces or zeros and has none for a macro
// recorded on the mouse itself; such a macro is named after its place.
std::u16string MacroNameText(const MacroReport& answer, int profileIndex, int buttonIndex,
                             const AnsiCodec& ansi) {
    std::string_view bytes(reinterpret_cast<const char*>(answer.data() + kMacroNameByte), kMacroNameBytes);
    bytes = bytes.substr(0, bytes.find('\0'));
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    if (!bytes.empty()) return ansi.FromAnsi(bytes);
    const std::string place = "Pro" + std::to_string(profileIndex + 1) + "-M" + std::to_string(buttonIndex + 1);
    return ansi.FromAnsi(place);
}

}  // namespace

// --- CPI levels ---------------------------------------------------------------

// Without encoding the mouse takes the stage in steps of 50 CPI, scaled by
// the axis sensitivity (10 leaves it as it is). The product is formed in 64 bits: the sensitivity is
// the block's full 32-bit field, and only the result is cut to a byte.
std::uint8_t EncodeCpi(std::int32_t level, std::int32_t sensitivity, bool encodedMode) {
    const auto low = static_cast<std::uint8_t>(level);
    if (encodedMode) {
        const int index = low >= kFirstEncodedLevel && low <= kLastEncodedLevel ? low : kFallbackLevel;
        return kEncodedCpi[index - kFirstEncodedLevel];
    }
    return static_cast<std::uint8_t>(std::int64_t{low} * sensitivity * 2 / 10);
}

std::int32_t DecodeCpi(std::uint8_t byte, bool encodedMode) {
    if (!encodedMode) return byte / 2;
    const auto* found = std::find(std::begin(kEncodedCpi), std::end(kEncodedCpi), byte);
    if (found == std::end(kEncodedCpi)) return kFallbackLevel;
    return kFirstEncodedLevel + static_cast<std::int32_t>(found - std::begin(kEncodedCpi));
}

// --- building -------------------------------------------------------------------

ReadRequestReport BuildReadRequest(int profile, std::uint8_t item) {
    ReadRequestReport r{};
    r[kIdByte] = kReadRequestId;
    r[kRequestProfileByte] = static_cast<std::uint8_t>(profile);
    r[kRequestItemByte] = item;
    return r;
}

ProfileSelectReport BuildProfileSelect(int currentProfile) {
    ProfileSelectReport r{};
    r[kIdByte] = kProfileSelectId;
    r[kLengthByte] = kProfileSelectLength;
    r[kProfileByte] = static_cast<std::uint8_t>(currentProfile);
    return r;
}

SettingsReport BuildSettings(const ProfileRecord& p, int profileIndex, bool encodedMode) {
    using namespace written;
    SettingsReport r{};
    r[kIdByte] = kSettingsId;
    r[kLengthByte] = kSettingsLength;
    r[kProfileByte] = static_cast<std::uint8_t>(profileIndex);
    r[kSensitivityX] = static_cast<std::uint8_t>(p.Sensitivity_X);
    r[kSensitivityY] = static_cast<std::uint8_t>(p.Sensitivity_Y);
    for (int i = 0; i < kCpiStageCount; ++i) {
        if (p.dpiStepFlag[i] == 1) r[kStageMask] |= static_cast<std::uint8_t>(1u << i);
        r[kLevelsX + i] = EncodeCpi(p.CpiLevel_X[i], p.Sensitivity_X, encodedMode);
        r[kLevelsY + i] = EncodeCpi(p.CpiLevel_Y[i], p.Sensitivity_Y, encodedMode);
        const std::uint8_t indicator = p.dpiIndicator[i];
        r[kIndicators + i] = indicator == kIndicatorNotSet ? static_cast<std::uint8_t>(i + 1) : indicator;
    }
    r[kCpiStep] = static_cast<std::uint8_t>(p.CpiStep);
    r[kIndicationType] = p.DpiIndicationType & kIndicationTypeMask;
    r[kPollingRate] = static_cast<std::uint8_t>(p.PollingRate);
    for (std::size_t i = 0; i < std::size(kCarried); ++i) r[kCarriedBytes + i] = p.*kCarried[i];
    // The colour byte counts from 1 so that 0 can mean "no colour".
    r[kColorIndex] = p.ColorFlag != 0 ? static_cast<std::uint8_t>(p.ColorOptions1 + 1) : 0;
    r[kColorOptions2] = p.ColorOptions2;
    r[kColorOn] = p.ColorFlag == 1 ? 1 : 0;
    r[kColorChangeMode] = p.ColorChangeModeOptions2;
    // The mouse is told the indicator of the profile's place, not the stored one.
    r[kProfileIndicator] = ProfileIndicatorCode(profileIndex);
    return r;
}

ButtonEntry EntryForSlot(const ButtonSlot& slot) {
    if (slot.FunctionCode == fn::kKeyCommand) return {fn::kKeyCommand, slot.Data[kModifierData], slot.Data[kKeyData]};
    if (const Shortcut* s = ShortcutForCode(slot.FunctionCode)) return {fn::kKeyCommand, s->modifier, s->key};
    return {slot.FunctionCode, 0, 0};
}

ButtonsReport BuildButtons(const ProfileRecord& profile, int profileIndex) {
    ButtonsReport r{};
    r[kIdByte] = kButtonsId;
    r[kLengthByte] = kButtonsLength;
    r[kProfileByte] = static_cast<std::uint8_t>(profileIndex);
    for (int k = 0; k < kSlotCount; ++k) {
        const ButtonEntry e = EntryForSlot(profile.MacroKeyInfo[k]);
        const int at = kFirstEntryByte + k * kEntryBytes;
        r[at] = e.code;
        r[at + 1] = e.param1;
        r[at + 2] = e.param2;
    }
    return r;
}

OtgReport BuildOtg(const ProfileRecord& profile) {
    OtgReport r{};
    r[kIdByte] = kOtgId;
    r[kLengthByte] = kOtgLength;
    r[kOtgSpeedByte] = static_cast<std::uint8_t>(profile.OTGSpeed);
    r[kOtgMarkerByte] = kOtgMarker;
    return r;
}

// The slot stores the wait after each event; a pair carries the wait before
// its event. So pair i carries the delay of event i - 1, and the first pair
// the delay of the last event (the pause before the sequence starts again).
std::optional<MacroReport> BuildMacro(const ButtonSlot& slot, int profileIndex, int buttonIndex,
                                      const AnsiCodec& ansi) {
    if (slot.FunctionCode != fn::kMacro || slot.DataCount == 0) return std::nullopt;
    // A larger count can only come from a damaged block: the slot holds 40.
    const int n = std::min<int>(slot.DataCount, kMaxMacroEvents);

    MacroReport r{};
    r[kIdByte] = kMacroId;
    r[kLengthByte] = kMacroLength;
    r[kProfileByte] = static_cast<std::uint8_t>(profileIndex);
    r[kMacroButtonByte] = static_cast<std::uint8_t>(buttonIndex);
    // A count that was never set (0) goes as 1.
    const auto repeat = static_cast<std::uint8_t>(slot.MacroRepeat);
    r[kMacroRepeatByte] = repeat == 0 ? 1 : repeat;
    const std::string name = MacroNameBytes(FieldText(slot.SlotName), ansi);
    std::copy(name.begin(), name.end(), r.begin() + kMacroNameByte);

    int at = kFirstPairByte;
    int longPairs = 0;
    for (int i = 0; i < n; ++i) {
        const MacroEvent event = EventAt(slot, i);
        int delay = EventAt(slot, i == 0 ? n - 1 : i - 1).Delay;
        if (delay > kMaxPairDelayMs) {
            // Waits of 25.6 s and more do not fit the count byte; they are
            // cut to the longest that does rather than wrapping to a short one.
            const int hundreds = std::min(delay / kHundredsMs, kMaxLongDelayCount);
            delay %= kHundredsMs;
            // Past the tenth long wait only the remainder goes (no room for more pairs).
            if (longPairs < kMaxLongDelayPairs) {
                r[at++] = static_cast<std::uint8_t>(hundreds);
                r[at++] = kHundredsUnit;
                ++longPairs;
            }
        }
        const std::uint8_t release = event.KeyState != kKeyPress ? kReleaseBit : 0;
        r[at++] = DelayUnits(delay) | release;
        r[at++] = event.KeyCode;
    }
    r[kPairCountByte] = static_cast<std::uint8_t>(n + longPairs);
    return r;
}

// --- taking answers apart -----------------------------------------------------------

std::optional<int> ParseProfileSelect(const ProfileSelectReport& answer) {
    const int profile = answer[kProfileByte];
    if (!IsProfileIndex(profile)) return std::nullopt;
    return profile;
}

void ApplySettingsAnswer(const SettingsReport& a, ProfileRecord& p, bool encodedMode) {
    using namespace answered;
    p.Sensitivity_X = a[kSensitivityX];
    p.Sensitivity_Y = a[kSensitivityY];
    for (int i = 0; i < kCpiStageCount; ++i) {
        p.dpiStepFlag[i] = (a[kStageMask] >> i) & 1;
        p.CpiLevel_X[i] = DecodeCpi(a[kLevelsX + i], encodedMode);
        p.dpiIndicator[i] = a[kIndicators + i];
    }
    p.CpiStep = a[kCpiStep];
    p.DpiIndicationType = a[kIndicationType];
    p.PollingRate = a[kPollingRate];
    for (std::size_t i = 0; i < std::size(kCarried); ++i) p.*kCarried[i] = a[kCarriedBytes + i];
    const std::uint8_t color = a[kColorIndex];
    p.ColorFlag = color != 0 ? 1 : 0;
    p.ColorOptions1 = color != 0 ? static_cast<std::uint8_t>(color - 1) : 0;
    p.ColorOptions2 = a[kColorOptions2];
    p.ColorChangeModeOptions1 = a[kColorChangeMode1];
    p.ColorChangeModeOptions2 = a[kColorChangeMode2];
    p.ProfileSwitchIndictor = a[kProfileIndicator];
}

// The mouse reports shortcuts as the key commands it was given; a key
// command that equals one of them is shown as that shortcut again.
void ApplyButtonsAnswer(const ButtonsReport& answer, ProfileRecord& profile) {
    for (int k = 0; k < kSlotCount; ++k) {
        ButtonSlot& slot = profile.MacroKeyInfo[k];
        const int at = kFirstEntryByte + k * kEntryBytes;
        const std::uint8_t code = answer[at];
        slot.FunctionCode = code;
        if (code != fn::kKeyCommand) continue;
        const std::uint8_t mod = answer[at + 1];
        const std::uint8_t key = answer[at + 2];
        if (const Shortcut* s = ShortcutForKeys(mod, key)) slot.FunctionCode = s->code;
        slot.Data[kKeyData] = key;
        slot.Data[kModifierData] = mod;
        slot.DataCount = 1;
        SetFieldText(slot.SlotName, u"");
    }
}

void ApplyOtgAnswer(const OtgReport& answer, ProfileRecord& currentProfile) {
    currentProfile.OTGSpeed = answer[kOtgSpeedByte];
}

// The walk follows the announced pair count but never the report's end: a
// count past the 50 pairs that fit, or a long-delay pair in the last place,
// simply ends it there. Events past the 40th are counted but not kept, and
// a macro of more than 40 events is taken as none: the slot keeps no
// truncated sequence that would play differently from the mouse's.
void ApplyMacroAnswer(const MacroReport& answer, int profileIndex, int buttonIndex, ButtonSlot& slot,
                      const AnsiCodec& ansi) {
    slot.MacroRepeat = answer[kMacroRepeatByte];
    slot.FunctionCode = fn::kMacro;
    SetFieldText(slot.SlotName, MacroNameText(answer, profileIndex, buttonIndex, ansi));

    MacroEvent events[kMaxMacroEvents]{};
    auto pairA = [&](int j) { return answer[kFirstPairByte + 2 * j]; };
    auto pairB = [&](int j) { return answer[kFirstPairByte + 2 * j + 1]; };

    int budget = answer[kPairCountByte];
    int j = 0;
    int n = 0;
    std::uint16_t firstDelay = 0;
    while (n < budget && j < kMaxPairs) {
        // A long-delay pair lends its time to the event pair after it.
        int extra = 0;
        if (IsLongDelayUnit(pairB(j))) {
            extra = pairA(j) * kLongDelayUnitMs[pairB(j) - kFirstLongDelayUnit];
            ++j;
            --budget;
            if (j == kMaxPairs) break;
        }
        const std::uint8_t a = pairA(j);
        const auto delay = static_cast<std::uint16_t>((a & kUnitsMask) * kDelayUnitMs + extra);
        if (n < kMaxMacroEvents)
            events[n] = {pairB(j), (a & kReleaseBit) != 0 ? kKeyRelease : kKeyPress, 0};
        if (n == 0)
            firstDelay = delay;
        else if (n - 1 < kMaxMacroEvents)
            events[n - 1].Delay = delay;
        ++j;
        ++n;
    }

    std::memset(slot.Data, 0, sizeof slot.Data);
    if (n == 0 || n > kMaxMacroEvents) {
        slot.DataCount = 0;
        return;
    }
    events[n - 1].Delay = firstDelay;
    std::memcpy(slot.Data, events, n * sizeof(MacroEvent));
    slot.DataCount = static_cast<std::uint16_t>(n);
}

}  // namespace tamber::report
