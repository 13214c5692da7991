// Device events: what the device library reports, as one 32-bit code with
// the event class in the high 16 bits and the value in the low 16 bits.
#pragma once

#include <cstdint>

namespace tamber {

namespace event_class {
inline constexpr std::uint16_t kTilt = 0x1000;
inline constexpr std::uint16_t kProfile = 0x3000;
inline constexpr std::uint16_t kMacroStarted = 0x4000;
inline constexpr std::uint16_t kRunProgram = 0x6000;
inline constexpr std::uint16_t kPresence = 0x7000;
inline constexpr std::uint16_t kOpenConfiguration = 0xA000;
inline constexpr std::uint16_t kCpiStage = 0xB000;
inline constexpr std::uint16_t kSensitivity = 0xC000;
inline constexpr std::uint16_t kPollingRate = 0xD000;
inline constexpr std::uint16_t kMedia = 0xF000;
}  // namespace event_class

inline constexpr std::uint16_t kMouseArrived = 1;
inline constexpr std::uint16_t kMouseRemoved = 2;

struct DeviceEvent {
    std::uint16_t eventClass;
    std::uint16_t value;

    std::uint32_t Code() const { return static_cast<std::uint32_t>(eventClass) << 16 | value; }
    std::uint8_t LowByte() const { return static_cast<std::uint8_t>(value & 0xFF); }
    std::uint8_t HighByte() const { return static_cast<std::uint8_t>(value >> 8); }
};

// From the event message: wParam the class, lParam's low 16 bits the value.
inline DeviceEvent EventFromMessage(std::uintptr_t wParam, std::intptr_t lParam) {
    return {static_cast<std::uint16_t>(wParam), static_cast<std::uint16_t>(lParam & 0xFFFF)};
}

// From the presence message: 1 arrived, 0 removed, anything else nothing (value 0).
inline DeviceEvent EventFromPresence(std::uintptr_t wParam) {
    const std::uint16_t value = wParam == 1 ? kMouseArrived : wParam == 0 ? kMouseRemoved : 0;
    return {event_class::kPresence, value};
}

}  // namespace tamber
