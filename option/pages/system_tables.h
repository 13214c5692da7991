// What the system page's controls mean, without the windows: the scale of
// the pointer-speed slider, the double-click slider's milliseconds, the
// wheel-lines and tilt sliders, and what the two boxes write. Monitor turns
// the stored numbers into Windows settings (pointer_settings); this page
// only chooses them.
#pragma once

#include <cstdint>
#include <span>

#include "common/settings_block.h"
#include "option/sensor/sensor_tables.h"

namespace tamber::system_page {

using sensor::SliderRange;

inline constexpr int kDoubleClickSlider = 201;
inline constexpr int kSpeedSlider = 202;
inline constexpr int kLinesSlider = 203;
inline constexpr int kTiltSlider = 204;

std::span<const SliderRange> Sliders();

// --- Double-click time ----------------------------------------------------------

// The slider runs from 0 (900 ms, slow) to 700 (200 ms, fast).
inline constexpr std::int32_t kSlowestDoubleClick = 900;
inline constexpr std::int32_t kFastestDoubleClick = 200;
inline constexpr std::int32_t kDoubleClickSliderMax = kSlowestDoubleClick - kFastestDoubleClick;

// Slider value → milliseconds, 200..900.
std::int32_t DoubleClickTimeOf(std::int32_t sliderValue);
// Milliseconds → where the thumb stands, 0..700. A time slower than 900 ms
// stands at the slow end and one faster than 200 ms at the fast end.
std::int32_t DoubleClickThumb(std::int32_t milliseconds);

// --- Pointer speed ------------------------------------------------------------------

// The slider shows 8 positions of the system's pointer-speed scale 1..20.
inline constexpr std::int32_t kFirstSpeedPosition = 1;
inline constexpr std::int32_t kLastSpeedPosition = 8;
inline constexpr std::int32_t kSpeedPositions = 8;

// The speed a position stores, in position order: 1, 3, 6, 9 ... 20.
std::span<const std::int32_t, kSpeedPositions> SpeedValues();

// Position 1..8 → MouseSpeed; any other position stores the system's
// default, 10.
std::int32_t MouseSpeedOfPosition(std::int32_t position);
// MouseSpeed 0..20 → the position that shows it (the default 10 shows as
// 4); any other value shows as 6 and stays until the slider moves.
std::int32_t PositionOfMouseSpeed(std::int32_t speed);

// --- Wheel and tilt -----------------------------------------------------------------

inline constexpr std::int32_t kFewestLines = 1;
inline constexpr std::int32_t kMostLines = 8;
inline constexpr std::int32_t kSlowestTilt = 1;
inline constexpr std::int32_t kFastestTilt = 8;

// Where the lines and tilt thumbs stand: the stored number kept within
// 1..8; the profile keeps a larger or smaller one until the slider moves.
std::int32_t LinesThumb(std::int32_t scrollWheelSpeed);
std::int32_t TiltThumb(std::int32_t tiltSpeed);

// --- Slider changes and boxes ---------------------------------------------------------

// What a slider change (1094) asks of the window beyond the profile.
struct SliderOutcome {
    bool changed = false;
    // Put the double-click time into effect in Windows at once (the only
    // value the page applies itself), in milliseconds; 0 for none.
    std::int32_t doubleClickTime = 0;
};

// Slider `control` reports `value`; unknown identifiers change nothing.
SliderOutcome ApplySliderChange(ProfileRecord& profile, int control, std::int32_t value);

// The boxes' checked states as the profile has them. Each follows what
// Monitor puts into effect: acceleration only for a flag of exactly 1,
// page scrolling for any flag but 0.
bool AccelerationChecked(const ProfileRecord& profile);
bool PageScrollChecked(const ProfileRecord& profile);

// The acceleration box after a click: on stores level 8 (the acceleration
// table's row with thresholds 6 and 0), off stores 0.
inline constexpr std::int32_t kAccelerationOn = 8;
void ApplyAccelerationBox(ProfileRecord& profile, bool checked);

// The page-scroll box after a click. A profile whose lines came from a
// registry set to a page per notch holds 0 lines; unticked as it is, the
// wheel would stop scrolling, so it scrolls at least one line.
void ApplyPageScrollBox(ProfileRecord& profile, bool checked);

}  // namespace tamber::system_page
