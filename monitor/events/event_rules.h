// What a device event asks of Monitor: the accepted values of each event
// class, decoded into one action. Values outside a class's range are no
// request at all.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/settings_block.h"
#include "monitor/events/device_event.h"

namespace tamber {

enum class EventKind {
    None,
    Tilt,               // value: the tilt state (1 one way, 255 the other)
    ProfileChanged,     // index: the mouse's new current profile
    MacroStarted,       // index: the button (0-based)
    RunProgram,         // index: the button (0-based)
    Arrived,
    Removed,
    OpenConfiguration,
    CpiStageChanged,    // index: the new stage
    SensitivityChanged, // x, y: each 1..20, or 0 when that axis did not change
    PollingChanged,     // index: the new rate
    Media,              // index: function code 25..29; pressed: the button went down
};

struct EventAction {
    EventKind kind = EventKind::None;
    int index = 0;
    int x = 0;
    int y = 0;
    int value = 0;
    bool pressed = false;
};

EventAction Classify(DeviceEvent event);

// Media requests. The mouse carries out every button function itself except
// the few only the host can do; for the media functions it reports a
// class-0xF000 event whose low byte is 32 + (function code - 25), so 32..36
// stand for start player, previous, next, play/pause and stop, and whose high
// byte is 0 for a press. The event names the action itself, so it stays right
// even while the host's copy of the button assignments is out of date; 37..39
// are accepted and do nothing.
inline constexpr std::uint8_t kMediaEventBase = 32;
inline constexpr std::uint8_t kMediaEventLast = 39;
std::uint16_t MediaEventValue(std::uint8_t functionCode, bool pressed);

// A profile's CPI levels count hundreds of CPI.
inline constexpr int kCpiPerLevel = 100;

// The text shown when the mouse reports that it moved to CPI stage `stage`
// (0-based): the X resolution the profile gives that stage, "CPI: 1600" for a
// level of 16 (levels are in hundreds of CPI). The stages are the user's, so
// the text comes from the profile, never from a fixed list. Empty (nothing to
// show) for a stage the mouse cannot have or a level that is no resolution,
// such as the -1 of a key missing from the profile file.
std::u16string CpiStageText(const ProfileRecord& profile, int stage);

// The file name of a program path ("C:\Games\game.exe" -> "game.exe"),
// blanks at both ends trimmed first; empty when only blanks are left.
std::u16string_view ProgramFileName(std::u16string_view path);

}  // namespace tamber
