// What devgate.ini beside the library chooses: which mouse to reach, and how
// to recognise the real one on the HID bus. Every value that is missing or
// cannot be read keeps its default, so a damaged file never stops the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tamber::devgate {

enum class BackendChoice {
    Auto,     // the real mouse when one is plugged in, else the virtual mouse
    Hid,      // only the real mouse
    Virtual,  // only the virtual mouse program
};

// The collection of the real mouse that carries the feature reports and the
// event report: the mouse's USB ids and its vendor-defined top-level usage.
struct HidMatch {
    std::uint16_t vendorId;
    std::uint16_t productId;
    std::uint16_t usagePage;
    std::uint16_t usage;

    friend bool operator==(const HidMatch&, const HidMatch&) = default;
};

// Placeholder USB ids until the mouse's own are known: a user with the real
// mouse sets them in devgate.ini. The usage is the first vendor-defined page.
inline constexpr HidMatch kDefaultHidMatch{0x1209, 0x0001, 0xFF00, 0x0001};

struct GateSettings {
    BackendChoice backend = BackendChoice::Auto;
    HidMatch hid = kDefaultHidMatch;

    friend bool operator==(const GateSettings&, const GateSettings&) = default;
};

// "auto", "hid" or "virtual" in any case.
std::optional<BackendChoice> ParseBackendChoice(std::string_view text);

// A 16-bit id: "0x" and hexadecimal digits as in device manager ("0x1209"),
// or decimal digits. Anything else, or a value above 0xFFFF, is no id.
std::optional<std::uint16_t> ParseId16(std::string_view text);

}  // namespace tamber::devgate
