/*
 * Decodes one event input report into a device event, refusing anything that is not a well-formed
 * event report.
 */
#include "hid_input_report.h"

namespace tamber::devgate::input_report {

std::optional<DeviceEvent> DecodeInputReport(std::span<const std::uint8_t> report) {
    if (report.size() < kLength || report[kIdByte] != kId) return std::nullopt;
    const std::uint8_t classByte = report[kClassByte];
    if (classByte == 0 || (classByte & 0x0F) != 0) return std::nullopt;
    // The class byte becomes the high byte, so 0x30 gives class 0x3000; the check above leaves
    // only whole multiples of 0x1000.
    const auto eventClass = static_cast<std::uint16_t>(classByte << 8);
    if (eventClass == event_class::kPresence) return std::nullopt;
    const auto value = static_cast<std::uint16_t>(report[kValueLowByte] | report[kValueHighByte] << 8);
    return DeviceEvent{eventClass, value};
}

}  // namespace tamber::devgate::input_report
