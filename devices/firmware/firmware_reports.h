// The feature reports as the mouse sees them: which ids it takes, how long
// each one is, and where every byte sits in what it is sent and in what it
// answers.
//
// This is the mouse's own reading of the reports, written apart from the
// host's codec on purpose: when the host's worker talks to the firmware
// model, a mistake in either reading shows up as a disagreement instead of
// being shared by both.
#pragma once

#include <cstdint>

#include "common/settings_block.h"

namespace tamber::firmware {

namespace report_id {
inline constexpr std::uint8_t kReadRequest = 4;
inline constexpr std::uint8_t kProfileSelect = 5;
inline constexpr std::uint8_t kSettings = 6;
inline constexpr std::uint8_t kButtons = 7;
inline constexpr std::uint8_t kOtg = 8;
inline constexpr std::uint8_t kMacro = 9;
inline constexpr std::uint8_t kProbe = 10;
inline constexpr std::uint8_t kHostMode = 14;
}  // namespace report_id

// Full lengths, byte 0 included. Every report the host sends except the read
// request restates its length in byte 1.
namespace report_length {
inline constexpr int kReadRequest = 3;
inline constexpr int kProfileSelect = 3;
inline constexpr int kSettings = 37;
inline constexpr int kButtons = 50;
inline constexpr int kOtg = 6;
inline constexpr int kMacro = 130;
inline constexpr int kProbe = 8;
inline constexpr int kHostMode = 3;
inline constexpr int kLongest = kMacro;
}  // namespace report_length

inline constexpr int kIdByte = 0;
inline constexpr int kLengthByte = 1;
inline constexpr int kProfileByte = 2;  // profile index in every report that names one

// Read request: byte 1 the profile, byte 2 what the next read returns.
namespace read_request {
inline constexpr int kProfile = 1;
inline constexpr int kItem = 2;
inline constexpr std::uint8_t kItemSettings = 16;
inline constexpr std::uint8_t kItemButtons = 32;
// Items 0..14 ask for the macro of that button.
}  // namespace read_request

// Profile select and host mode carry their value in byte 2.
inline constexpr int kValueByte = 2;

// Settings as the host writes them.
namespace settings_written {
inline constexpr int kSensitivityX = 3;
inline constexpr int kSensitivityY = 4;
inline constexpr int kStageMask = 5;
inline constexpr int kLevelsX = 6;  // five bytes, one per stage
inline constexpr int kLevelsY = 11;
inline constexpr int kCpiStage = 16;
inline constexpr int kIndicators = 17;  // five bytes
inline constexpr int kIndicationType = 22;
inline constexpr int kPollingRate = 23;
// Byte 24 is always 0 and means nothing to the mouse.
inline constexpr int kButtonConfiguration = 25;
inline constexpr int kColor1Type = 26;
inline constexpr int kColor2Type = 27;
inline constexpr int kEffectSwitch1 = 28;
inline constexpr int kEffectSwitch2 = 29;
inline constexpr int kEffectType1 = 30;
inline constexpr int kEffectType2 = 31;
inline constexpr int kColour = 32;  // 0 no colour, n colour n - 1
inline constexpr int kColour2 = 33;
inline constexpr int kColourOn = 34;
inline constexpr int kColourChangeMode2 = 35;
inline constexpr int kProfileIndicator = 36;
}  // namespace settings_written

// Settings as the mouse answers them: no Y levels, so everything after the
// X levels sits five places earlier, and the byte freed by the colour-on
// flag carries the mouse's own colour-change mode instead.
namespace settings_answered {
inline constexpr int kSensitivityX = 3;
inline constexpr int kSensitivityY = 4;
inline constexpr int kStageMask = 5;
inline constexpr int kLevelsX = 6;
inline constexpr int kCpiStage = 11;
inline constexpr int kIndicators = 12;
inline constexpr int kIndicationType = 17;
inline constexpr int kPollingRate = 18;
// Byte 19 is answered as 0.
inline constexpr int kButtonConfiguration = 20;
inline constexpr int kColor1Type = 21;
inline constexpr int kColor2Type = 22;
inline constexpr int kEffectSwitch1 = 23;
inline constexpr int kEffectSwitch2 = 24;
inline constexpr int kEffectType1 = 25;
inline constexpr int kEffectType2 = 26;
inline constexpr int kColour = 27;
inline constexpr int kColour2 = 28;
inline constexpr int kColourChangeMode1 = 29;
inline constexpr int kColourChangeMode2 = 30;
inline constexpr int kProfileIndicator = 31;
// Bytes 32..36 are answered as 0.
}  // namespace settings_answered

inline constexpr int kYLevelsShift = kCpiStageCount;
static_assert(settings_written::kLevelsY == settings_written::kLevelsX + kCpiStageCount);
static_assert(settings_written::kCpiStage == settings_written::kLevelsY + kCpiStageCount);
static_assert(settings_written::kPollingRate == settings_written::kIndicators + kCpiStageCount + 1);
static_assert(settings_written::kProfileIndicator == report_length::kSettings - 1);
static_assert(settings_answered::kCpiStage == settings_written::kCpiStage - kYLevelsShift);
static_assert(settings_answered::kIndicators == settings_written::kIndicators - kYLevelsShift);
static_assert(settings_answered::kPollingRate == settings_written::kPollingRate - kYLevelsShift);
static_assert(settings_answered::kButtonConfiguration ==
              settings_written::kButtonConfiguration - kYLevelsShift);
static_assert(settings_answered::kEffectType2 == settings_written::kEffectType2 - kYLevelsShift);
static_assert(settings_answered::kColour == settings_written::kColour - kYLevelsShift);
static_assert(settings_answered::kColourChangeMode1 == settings_written::kColourOn - kYLevelsShift);
static_assert(settings_answered::kProfileIndicator == settings_written::kProfileIndicator - kYLevelsShift);

// Buttons: byte 2 the profile, then three bytes per button from byte 3;
// bytes 48 and 49 are 0.
namespace buttons {
inline constexpr int kFirstEntry = 3;
inline constexpr int kEntryBytes = 3;
}  // namespace buttons
static_assert(buttons::kFirstEntry + kSlotCount * buttons::kEntryBytes == report_length::kButtons - 2);

// Macro: byte 2 the profile, byte 3 the button, then the payload the mouse
// keeps as it is: repeat byte, 24 name bytes, pair count, up to 50 pairs.
namespace macro {
inline constexpr int kButton = 3;
inline constexpr int kPayload = 4;
inline constexpr int kPayloadBytes = report_length::kMacro - kPayload;
inline constexpr int kRepeat = 0;  // offsets within the payload
inline constexpr int kName = 1;
inline constexpr int kNameBytes = 24;
inline constexpr int kPairCount = kName + kNameBytes;
inline constexpr int kPairs = kPairCount + 1;
inline constexpr int kMaxPairs = 50;
}  // namespace macro
static_assert(macro::kPayload + macro::kPairs == 30);
static_assert(macro::kPairs + 2 * macro::kMaxPairs == macro::kPayloadBytes);

// OTG: byte 2 the speed; the mouse answers its marker byte after it.
namespace otg {
inline constexpr int kSpeed = 2;
inline constexpr int kMarkerByte = 3;
inline constexpr std::uint8_t kMarker = 0xE0;
}  // namespace otg

// What the mouse reports to the host when something changes on the mouse
// itself: the event class, and a value that the library posts beside it.
namespace event_class {
inline constexpr std::uint16_t kTilt = 0x1000;          // value: 1 one way, 255 the other
inline constexpr std::uint16_t kProfile = 0x3000;       // value: profile + 1
inline constexpr std::uint16_t kMacroStarted = 0x4000;  // value: button + 1
inline constexpr std::uint16_t kRunProgram = 0x6000;    // value: button + 1
inline constexpr std::uint16_t kCpiStage = 0xB000;      // value: stage + 1
inline constexpr std::uint16_t kSensitivity = 0xC000;   // value: Y << 8 | X
inline constexpr std::uint16_t kPollingRate = 0xD000;   // value: rate + 1
inline constexpr std::uint16_t kOpenConfiguration = 0xA000;  // value: 1
inline constexpr std::uint16_t kMedia = 0xF000;         // value: the media request
}  // namespace event_class

inline constexpr int kSensitivityMin = 1;
inline constexpr int kSensitivityMax = 20;
inline constexpr int kPollingRates = 4;

}  // namespace tamber::firmware
