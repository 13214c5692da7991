// What a button of the virtual mouse does, seen from the mouse: a short name
// for the window and for mousectl, and what a press of it changes on the
// mouse or asks of the host.
//
// The button report hands the mouse the function codes of the host's
// catalogue, with shortcuts already turned into key commands; the names here
// are the virtual mouse's own and do not come from the language library,
// which lives beside the host's programs rather than beside the tools.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "devices/firmware/firmware_model.h"
#include "devices/firmware/firmware_reports.h"

namespace tamber::vmouse {

// The mouse's event classes, whichever part of it raises them.
namespace event_class = firmware::event_class;

// Tilt values as the host scrolls them: 1 moves the view right, 255 left.
inline constexpr std::uint16_t kTiltRight = 1;
inline constexpr std::uint16_t kTiltLeft = 255;
inline constexpr std::uint16_t kOpenConfigurationValue = 1;

// Function codes that a press acts on in the virtual mouse.
namespace code {
inline constexpr std::uint8_t kKeyCommand = 5;
inline constexpr std::uint8_t kScrollLeft = 11;
inline constexpr std::uint8_t kScrollRight = 12;
inline constexpr std::uint8_t kCycleCpi = 13;
inline constexpr std::uint8_t kCpiUp = 14;
inline constexpr std::uint8_t kCpiDown = 15;
inline constexpr std::uint8_t kMacro = 16;
inline constexpr std::uint8_t kRunProgram = 17;
inline constexpr std::uint8_t kNextProfile = 18;
inline constexpr std::uint8_t kPreviousProfile = 19;
inline constexpr std::uint8_t kCycleProfiles = 20;
inline constexpr std::uint8_t kFirstMedia = 25;  // player, previous, next, play/pause, stop
inline constexpr std::uint8_t kLastMedia = 29;
}  // namespace code

// What pressing a button with this code does on the mouse itself.
enum class PressEffect {
    kNone,            // carried out by the mouse without telling the host
    kHostEvent,       // the host is asked to act: HostEventForPress says how
    kCycleCpi,        // next enabled CPI stage, wrapping round
    kCpiUp,           // next enabled stage above, none past the last
    kCpiDown,         // next enabled stage below, none past the first
    kNextProfile,     // none past the fifth profile
    kPreviousProfile, // none before the first
    kCycleProfiles,   // wrapping round
};
PressEffect EffectOfPress(std::uint8_t functionCode);

// The device event a press sends to the host, for the codes whose work the
// mouse hands over (tilt scrolling and media keys; macros and programs are
// the firmware model's own, FirmwareModel::PressButton).
std::optional<MouseEvent> HostEventForPress(std::uint8_t functionCode);

// "Left click", "Key Ctrl+C", "Macro Pro1-M3 (6 steps)", "Function 70".
std::string DescribeButton(const ButtonEntry& entry, const MacroPayload& macro);

// "Ctrl+Shift+F5": the modifier byte of a key command and an HID usage.
std::string DescribeKey(std::uint8_t modifiers, std::uint8_t usage);

// The lighting colour as the mouse shows it: the colour index the host
// writes (0 red .. 6 magenta) as a colour reference 0x00BBGGRR, and its name.
struct Lighting {
    std::uint32_t colourRef = 0;
    const char* name = "";
};
inline constexpr int kLightingColours = 7;
std::optional<Lighting> LightingOf(int colourIndex);

// Polling rate choice 0..3 in reports per second; 0 for any other value.
int PollingHz(int rate);

// CPI of a stored level byte: levels are hundreds of CPI, and the byte holds
// a level through the encoding table when the mouse answers the probe, or
// twice the level when it does not.
int CpiOfLevelByte(std::uint8_t byte, bool answersProbe);

}  // namespace tamber::vmouse
