// The display's own settings record, kept as config.ini [OSDSetting] config.
// Monitor reads the three display switches from it before it asks for a show,
// and hands back the two values at 32 and 36 after every apply; the rest of
// the record belongs to this applet and stays zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "monitor/events/osd_settings.h"

namespace tamber::vistel {

inline constexpr std::size_t kProfileSwitchOffset = 8;  // 32-bit, 1 = show the profile on a change
inline constexpr std::size_t kMacroSwitchOffset = 12;   // 32-bit, 1 = show a started macro
inline constexpr std::size_t kCpiSwitchOffset = 24;     // 32-bit, 1 = show the CPI text on a stage change
inline constexpr std::size_t kHighValueOffset = 32;     // 16-bit, high word of the settings message
inline constexpr std::size_t kLowValueOffset = 36;      // 16-bit, low word of the settings message

static_assert(kLowValueOffset + sizeof(std::uint16_t) <= kOsdSettingsBytes);

// What the applet writes when config.ini holds no usable record: every
// display switched on, so a fresh install shows everything; all else zero.
OsdSettings FreshOsdSettings();

// Keep the two values of a settings message (high word, low word of its
// lParam) where the record holds them. Memory only: the record on disk is
// written once, when it was missing, and never rewritten from a message.
void TakeSettingsParam(OsdSettings& record, std::uint32_t param);

}  // namespace tamber::vistel
