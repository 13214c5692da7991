/*
 * Pure arithmetic for a slider, mapping a value to the thumb's position and back. A maximum below
 * the minimum acts as the minimum, and a zero span or zero travel returns an end of the range
 * instead of dividing.
 */
#include "slider_geometry.h"

#include <algorithm>
#include <cmath>

namespace tamber::controls {

namespace {

std::int32_t Span(const SliderTrack& t) { return std::max(t.maximum, t.minimum) - t.minimum; }

std::int32_t Settle(const SliderTrack& t, double value) {
    // With rounding, 3.5 becomes 4 and 3.4 becomes 3; without it, trunc drops the fraction. The
    // result is then clamped into the range.
    const double whole = t.rounding ? std::floor(value + 0.5) : std::trunc(value);
    const double low = t.minimum, high = std::max(t.maximum, t.minimum);
    return static_cast<std::int32_t>(std::clamp(whole, low, high));
}

}  // namespace

std::int32_t SliderTrack::Travel() const { return std::max(0, right - left - thumbWidth); }

std::int32_t ClampValue(const SliderTrack& t, std::int64_t value) {
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, t.minimum, std::max(t.maximum, t.minimum)));
}

std::int32_t ThumbLeftFor(const SliderTrack& t, std::int32_t value) {
    const std::int64_t span = Span(t);
    if (span == 0 || t.Travel() == 0) return t.left;
    // The product is taken in 64 bits. Example: left 10, travel 100, range 0..10 and value 3 give
    // 10 + 100 * 3 / 10 = 40.
    return static_cast<std::int32_t>(t.left + std::int64_t{t.Travel()} * (ClampValue(t, value) - t.minimum) / span);
}

std::int32_t ValueAtClick(const SliderTrack& t, std::int32_t x) {
    if (t.right <= t.left) return t.minimum;
    // Uses the whole track width, not the travel, so a click at x = right gives the maximum; right
    // <= left returns the minimum.
    return Settle(t, t.minimum + double(Span(t)) * (x - t.left) / (t.right - t.left));
}

std::int32_t ClampThumbLeft(const SliderTrack& t, std::int32_t left) {
    return std::clamp(left, t.left, t.left + t.Travel());
}

std::int32_t ValueWhileDragging(const SliderTrack& t, std::int32_t thumbLeft) {
    if (t.Travel() == 0) return t.minimum;
    return ClampValue(t, t.minimum + std::int64_t{thumbLeft - t.left} * Span(t) / t.Travel());
}

std::int32_t ValueAtDrop(const SliderTrack& t, std::int32_t thumbLeft) {
    if (t.Travel() == 0) return t.minimum;
    return Settle(t, t.minimum + double(Span(t)) * (thumbLeft - t.left) / t.Travel());
}

}  // namespace tamber::controls
