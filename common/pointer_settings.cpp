/*
 * Maps a profile's pointer fields to and from registry-shaped values. A fixed 20-row acceleration
 * table is computed row by row. PointerValuesOf turns a profile into a full set of values, and
 * ApplyPointerValues writes back only those present.
 */
#include "pointer_settings.h"

#include <algorithm>

namespace tamber {

AccelRow AccelTableRow(int r) {
    // E.g. row 3 gives {1, 11, 0} and row 15 gives {2, 4, 9}; row 0 and out-of-range rows mean
    // off.
    if (r <= 0 || r >= kAccelRows) return {0, 0, 0};
    if (r <= 10) return {1, 14 - r, 0};
    return {2, 4, 24 - r};
}

int AccelRowToWrite(const ProfileRecord& p) {
    if (p.AccelerationFlag == 0 || p.Acceleration < 0) return 0;
    return std::min(p.Acceleration, kAccelRows - 1);
}

std::optional<int> MatchAccelRow(const AccelRow& reg) {
    std::optional<int> match;
    // Keeps the last match: registry {1, 6, 0} fits rows 1 to 8 (threshold1 13 down to 6), giving
    // 8.
    for (int r = 0; r < kAccelRows; ++r) {
        const AccelRow row = AccelTableRow(r);
        if (row.speed == reg.speed && reg.threshold1 <= row.threshold1 &&
            reg.threshold2 <= row.threshold2)
            match = r;
    }
    return match;
}

PointerValues PointerValuesOf(const ProfileRecord& p) {
    PointerValues v;
    v.doubleClickSpeed = p.DbleClickSpeed;
    v.sensitivity = p.MouseSpeed;
    v.acceleration = AccelTableRow(AccelRowToWrite(p));
    v.wheelScrollLines = p.ScrollWheelFlag == 1 ? kWheelPageScroll : p.ScrollWheelSpeed;
    return v;
}

void ApplyPointerValues(const PointerValues& v, ProfileRecord& p) {
    if (v.doubleClickSpeed) p.DbleClickSpeed = *v.doubleClickSpeed;
    if (v.sensitivity) p.MouseSpeed = *v.sensitivity;
    if (v.acceleration) {
        if (const auto row = MatchAccelRow(*v.acceleration)) p.Acceleration = *row;
        // Rows 0 to 3 count as off; when no row matched, the flag follows the profile's existing
        // Acceleration.
        p.AccelerationFlag = p.Acceleration >= 4 ? 1 : 0;
    }
    if (v.wheelScrollLines) {
        const bool page = *v.wheelScrollLines == kWheelPageScroll;
        // Page scrolling is held as speed 0 with flag 1.
        p.ScrollWheelSpeed = page ? 0 : *v.wheelScrollLines;
        p.ScrollWheelFlag = page ? 1 : 0;
    }
}

}  // namespace tamber
