// The feature reports exchanged with the mouse: building what Monitor writes
// and taking apart what the mouse answers. Pure byte work, no device and no
// waiting: the worker decides when each report goes.
//
// Every report buffer is zero-filled before it is built; byte 0 is the report
// identifier and the length includes it. Reads never touch the block unless
// the whole answer is taken, and never read past the report's length.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "common/settings_block.h"
#include "monitor/device/ansi_codec.h"

namespace tamber::report {

// --- identifiers and lengths ------------------------------------------------

inline constexpr std::uint8_t kReadRequestId = 4;
inline constexpr int kReadRequestLength = 3;
inline constexpr std::uint8_t kProfileSelectId = 5;
inline constexpr int kProfileSelectLength = 3;
inline constexpr std::uint8_t kSettingsId = 6;
inline constexpr int kSettingsLength = 37;
inline constexpr std::uint8_t kButtonsId = 7;
inline constexpr int kButtonsLength = 50;
inline constexpr std::uint8_t kOtgId = 8;
inline constexpr int kOtgLength = 6;
inline constexpr std::uint8_t kMacroId = 9;
inline constexpr int kMacroLength = 130;

// Items of a read request: what the next read returns.
inline constexpr std::uint8_t kItemSettings = 16;
inline constexpr std::uint8_t kItemButtons = 32;
// 0..14: the macro of that button.

using ReadRequestReport = std::array<std::uint8_t, kReadRequestLength>;
using ProfileSelectReport = std::array<std::uint8_t, kProfileSelectLength>;
using SettingsReport = std::array<std::uint8_t, kSettingsLength>;
using ButtonsReport = std::array<std::uint8_t, kButtonsLength>;
using OtgReport = std::array<std::uint8_t, kOtgLength>;
using MacroReport = std::array<std::uint8_t, kMacroLength>;

// --- CPI levels ---------------------------------------------------------------

// Encoded-CPI mode is on when the mouse answered the probe report.
std::uint8_t EncodeCpi(std::int32_t level, std::int32_t sensitivity, bool encodedMode);
std::int32_t DecodeCpi(std::uint8_t byte, bool encodedMode);

// --- building (host to mouse) ---------------------------------------------------

ReadRequestReport BuildReadRequest(int profile, std::uint8_t item);
ProfileSelectReport BuildProfileSelect(int currentProfile);
SettingsReport BuildSettings(const ProfileRecord& profile, int profileIndex, bool encodedMode);
ButtonsReport BuildButtons(const ProfileRecord& profile, int profileIndex);
OtgReport BuildOtg(const ProfileRecord& profile);
// Nothing to send (nullopt) unless the slot holds a macro with events.
std::optional<MacroReport> BuildMacro(const ButtonSlot& slot, int profileIndex, int buttonIndex,
                                      const AnsiCodec& ansi);

// An empty buffer with its identifier set, ready for GetFeature.
template <std::size_t N>
std::array<std::uint8_t, N> ReadBuffer(std::uint8_t id) {
    std::array<std::uint8_t, N> buffer{};
    buffer[0] = id;
    return buffer;
}

// --- taking answers apart (mouse to host) -------------------------------------

// The mouse's current profile, or nullopt for a value above 4.
std::optional<int> ParseProfileSelect(const ProfileSelectReport& answer);

// Stores the answer to a settings read request into `profile`.
void ApplySettingsAnswer(const SettingsReport& answer, ProfileRecord& profile, bool encodedMode);

// Stores the answer to a buttons read request into the 15 slots of `profile`.
void ApplyButtonsAnswer(const ButtonsReport& answer, ProfileRecord& profile);

void ApplyOtgAnswer(const OtgReport& answer, ProfileRecord& currentProfile);

// Stores the answer to a macro read request into `slot`. The walk never reads
// past the report and never stores more than 40 events; a report announcing
// more than 40 events leaves the slot with none.
void ApplyMacroAnswer(const MacroReport& answer, int profileIndex, int buttonIndex, ButtonSlot& slot,
                      const AnsiCodec& ansi);

// The function code, parameters of one button entry as written.
struct ButtonEntry {
    std::uint8_t code;
    std::uint8_t param1;  // modifier bits for a key command
    std::uint8_t param2;  // key code for a key command
};
ButtonEntry EntryForSlot(const ButtonSlot& slot);

}  // namespace tamber::report
