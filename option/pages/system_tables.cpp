/*
 * Maps the pointer settings a ProfileRecord stores to where the system page's controls stand, and
 * back again. The window places its thumbs and boxes through the thumb and checked functions. It
 * hands each slider move or box click to ApplySliderChange or an Apply…Box function, which writes
 * the profile. Only constant tables are kept.
 */
#include "system_tables.h"

#include <algorithm>
#include <array>

namespace tamber::system_page {

namespace {

// Only the double-click slider truncates a dropped thumb; the three small scales round to the
// nearer step.
constexpr SliderRange kSliders[] = {
    {kDoubleClickSlider, 0, kDoubleClickSliderMax, false},
    {kSpeedSlider, kFirstSpeedPosition, kLastSpeedPosition, true},
    {kLinesSlider, kFewestLines, kMostLines, true},
    {kTiltSlider, kSlowestTilt, kFastestTilt, true},
};

// Indexed by position minus kFirstSpeedPosition, so position 1 stores 1 and position 8 stores 20.
constexpr std::array<std::int32_t, kSpeedPositions> kSpeedValues = {1, 3, 6, 9, 12, 15, 18, 20};

// The first speed each position shows, from 0 up: 0-2 show as 1, 3-5 as 2,
// ... 15-16 as 6, 17-18 as 7, 19-20 as 8.
constexpr std::array<std::int32_t, kSpeedPositions> kSpeedBands = {0, 3, 6, 9, 12, 15, 17, 19};
constexpr std::int32_t kMaxMouseSpeed = 20;

constexpr std::int32_t kDefaultMouseSpeed = 10;
constexpr std::int32_t kStrayMouseSpeedPosition = 6;

}  // namespace

std::span<const SliderRange> Sliders() { return kSliders; }

// --- Double-click time ----------------------------------------------------------

std::int32_t DoubleClickTimeOf(std::int32_t sliderValue) {
    // Clamped first: slider 100 gives 800 ms, and a stray 800 clamps to 700 and gives the fastest,
    // 200 ms.
    return kSlowestDoubleClick - std::clamp(sliderValue, 0, kDoubleClickSliderMax);
}

std::int32_t DoubleClickThumb(std::int32_t milliseconds) {
    // In 64 bits: a time from a file can be any 32-bit number.
    const std::int64_t value = std::int64_t{kSlowestDoubleClick} - milliseconds;
    // For example, 500 ms stands at 400, and 1000 ms gives -100, which clamps to 0.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kDoubleClickSliderMax));
}

// --- Pointer speed ------------------------------------------------------------------

std::span<const std::int32_t, kSpeedPositions> SpeedValues() { return kSpeedValues; }

std::int32_t MouseSpeedOfPosition(std::int32_t position) {
    if (position < kFirstSpeedPosition || position > kLastSpeedPosition) return kDefaultMouseSpeed;
    return kSpeedValues[position - kFirstSpeedPosition];
}

std::int32_t PositionOfMouseSpeed(std::int32_t speed) {
    if (speed < 0 || speed > kMaxMouseSpeed) return kStrayMouseSpeedPosition;
    // upper_bound finds the first band above the speed, and the band before it is the speed's. For
    // speed 10 the first band above is 12 at index 4, giving 4 - 1 + 1 = 4. Speed 20 passes every
    // band to index 8 and gives position 8.
    const auto above = std::upper_bound(kSpeedBands.begin(), kSpeedBands.end(), speed);
    return static_cast<std::int32_t>(above - kSpeedBands.begin()) - 1 + kFirstSpeedPosition;
}

// --- Wheel and tilt -----------------------------------------------------------------

std::int32_t LinesThumb(std::int32_t scrollWheelSpeed) { return std::clamp(scrollWheelSpeed, kFewestLines, kMostLines); }

std::int32_t TiltThumb(std::int32_t tiltSpeed) { return std::clamp(tiltSpeed, kSlowestTilt, kFastestTilt); }

// --- Slider changes and boxes ---------------------------------------------------------

SliderOutcome ApplySliderChange(ProfileRecord& profile, int control, std::int32_t value) {
    SliderOutcome out;
    // Each case passes the value through the same clamp or table that places the thumb, so a value
    // outside the slider's range is clamped, or replaced by the default speed, before it is
    // stored.
    switch (control) {
        case kDoubleClickSlider:
            profile.DbleClickSpeed = DoubleClickTimeOf(value);
            out.doubleClickTime = profile.DbleClickSpeed;
            break;
        case kSpeedSlider: profile.MouseSpeed = MouseSpeedOfPosition(value); break;
        case kLinesSlider: profile.ScrollWheelSpeed = LinesThumb(value); break;
        case kTiltSlider: profile.TiltSpeed = TiltThumb(value); break;
        // Unknown identifiers leave changed false, so the caller does nothing.
        default: return out;
    }
    out.changed = true;
    return out;
}

bool AccelerationChecked(const ProfileRecord& profile) { return profile.AccelerationFlag == 1; }

bool PageScrollChecked(const ProfileRecord& profile) { return profile.ScrollWheelFlag != 0; }

void ApplyAccelerationBox(ProfileRecord& profile, bool checked) {
    profile.AccelerationFlag = checked ? 1 : 0;
    // The level moves with the flag, so unticking also zeroes the stored acceleration.
    profile.Acceleration = checked ? kAccelerationOn : 0;
}

void ApplyPageScrollBox(ProfileRecord& profile, bool checked) {
    profile.ScrollWheelFlag = checked ? 1 : 0;
    // Ticking leaves the line count alone; unticking raises a stored 0 to 1, while 3 lines stay 3.
    if (!checked) profile.ScrollWheelSpeed = std::max(profile.ScrollWheelSpeed, kFewestLines);
}

}  // namespace tamber::system_page
