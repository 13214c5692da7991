// The mouse's event report: the vendor input report in which the mouse tells
// the host that something happened on the mouse itself (a profile or CPI
// stage chosen with its buttons, a macro started, a program button pressed).
// One event per report, little-endian value:
//
//   byte 0   report id 0x20
//   byte 1   event class, high byte: 0x10..0xF0 for class 0x1000..0xF000
//   byte 2   value, low byte
//   byte 3   value, high byte
//
// Windows hands every input report over padded to the longest input report
// of the collection, so bytes after byte 3 are allowed and ignored.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "monitor/events/device_event.h"

namespace tamber::devgate::input_report {

// Distinct from every feature report id, so one collection carries both.
inline constexpr std::uint8_t kId = 0x20;

inline constexpr std::size_t kIdByte = 0;
inline constexpr std::size_t kClassByte = 1;
inline constexpr std::size_t kValueLowByte = 2;
inline constexpr std::size_t kValueHighByte = 3;
inline constexpr std::size_t kLength = 4;

static_assert(kIdByte == 0, "the report id leads every HID report");
static_assert(kClassByte == kIdByte + 1 && kValueLowByte == kClassByte + 1 && kValueHighByte == kValueLowByte + 1);
static_assert(kLength == kValueHighByte + 1);

// The event a report carries, or nothing for a report that is not an event
// report, is too short, or names no event class. Classes are whole multiples
// of 0x1000; a class byte with a low nibble is a garbled report, not a class.
// Presence (class 0x7000) is never taken from the mouse: arrival and removal
// are the system's device notifications, and a mouse cannot report its own
// removal.
std::optional<DeviceEvent> DecodeInputReport(std::span<const std::uint8_t> report);

}  // namespace tamber::devgate::input_report
