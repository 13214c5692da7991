// The Windows pointer settings a profile carries, as values of the user's
// registry. This half decides what the values are; pointer_settings_win
// moves them in and out of the registry and applies them to the system.
#pragma once

#include <cstdint>
#include <optional>

#include "settings_block.h"

namespace tamber {

// One row of the acceleration table: the registry's "MouseSpeed",
// "MouseThreshold1" and "MouseThreshold2".
struct AccelRow {
    std::int32_t speed;
    std::int32_t threshold1;
    std::int32_t threshold2;
    bool operator==(const AccelRow&) const = default;
};

inline constexpr int kAccelRows = 20;

AccelRow AccelTableRow(int row);  // row 0..19; others give row 0

// The row written for a profile: min(Acceleration, 19) when acceleration is
// switched on and not negative, else row 0 (off).
int AccelRowToWrite(const ProfileRecord& profile);

// The last row r with the same speed whose thresholds are both at least the
// registry's; nullopt when none matches.
std::optional<int> MatchAccelRow(const AccelRow& registry);

// The registry's view of a profile. A value that is missing from the
// registry is nullopt and leaves its field as it was.
struct PointerValues {
    std::optional<std::int32_t> doubleClickSpeed;  // "DoubleClickSpeed"
    std::optional<std::int32_t> sensitivity;       // "MouseSensitivity"
    std::optional<AccelRow> acceleration;          // all three values, or none
    std::optional<std::int32_t> wheelScrollLines;  // "WheelScrollLines"
};

inline constexpr std::int32_t kWheelPageScroll = -1;  // one page per notch

PointerValues PointerValuesOf(const ProfileRecord& profile);

// Fill the profile's pointer fields from registry values.
void ApplyPointerValues(const PointerValues& values, ProfileRecord& profile);

}  // namespace tamber
