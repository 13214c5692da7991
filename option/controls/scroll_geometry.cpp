/*
 * Turns a bar's scroll information into pixel lengths for its arrows, track and thumb. It also
 * maps back, from a pixel to a part and from a dragged distance to a position. Sums that mix range
 * ends with pages are done in 64 bits and clamped, so extreme minimum and maximum values cannot
 * wrap.
 */
#include "scroll_geometry.h"

#include <algorithm>

namespace tamber::controls {

namespace {

// Positions the thumb can take beyond the first; 0 when the page covers the range.
std::int64_t Steps(const ScrollState& s) { return std::max<std::int64_t>(0, std::int64_t{s.LastPosition()} - s.minimum); }

}  // namespace

std::int32_t ScrollState::LastPosition() const {
    // A page below 1 counts as 1. For example, minimum 0, maximum 99 and page 10 give 90, and a
    // page larger than the range gives minimum.
    const std::int64_t last = std::int64_t{maximum} - std::max(page, 1) + 1;
    return static_cast<std::int32_t>(std::max<std::int64_t>(minimum, last));
}

bool CanScroll(const ScrollState& s) { return Steps(s) > 0; }

ScrollLayout LayOutBar(std::int32_t length, std::int32_t thickness, const ScrollState& s, std::int32_t position) {
    ScrollLayout l;
    l.length = std::max(0, length);
    // Arrows keep their thickness only while some track is left: a bar of 20 with thickness 16
    // gets two arrows of 10 and no track.
    l.arrow = l.length - 2 * thickness > 0 ? thickness : l.length / 2;
    const std::int32_t track = l.length - 2 * l.arrow;
    const std::int64_t range = std::int64_t{s.maximum} - s.minimum + 1;
    const std::int64_t steps = Steps(s);
    if (steps > 0 && track >= kMinThumbLength && range > 0) {
        // For example, length 200, thickness 16, range 0..99 and page 10 give a track of 168 and a
        // thumb of 10*168/100 = 16. At position 45 of 90 steps the thumb starts at 16 + 45*152/90
        // = 92.
        const std::int64_t t = std::int64_t{std::max(s.page, 0)} * track / range;
        l.thumbLength = static_cast<std::int32_t>(std::clamp<std::int64_t>(t, kMinThumbLength, track));
    }
    const std::int32_t room = track - l.thumbLength;
    if (steps == 0) {
        l.thumbStart = l.arrow + room / 2;
    } else {
        const std::int64_t p = std::clamp<std::int64_t>(std::int64_t{position} - s.minimum, 0, steps);
        l.thumbStart = static_cast<std::int32_t>(l.arrow + p * room / steps);
    }
    return l;
}

ScrollPart HitTest(const ScrollLayout& l, std::int32_t c) {
    if (c < 0 || c >= l.length) return ScrollPart::None;
    if (c < l.arrow) return ScrollPart::FirstArrow;
    if (c >= l.TrackEnd()) return ScrollPart::SecondArrow;
    if (l.thumbLength == 0) return ScrollPart::PageAfter;  // no thumb: the track pages onwards
    if (c < l.thumbStart) return ScrollPart::PageBefore;
    if (c < l.ThumbEnd()) return ScrollPart::Thumb;
    return ScrollPart::PageAfter;
}

std::int32_t DragPosition(const ScrollLayout& l, const ScrollState& s, std::int32_t startPosition,
                          std::int32_t delta) {
    const std::int32_t room = l.length - 2 * l.arrow - l.thumbLength;
    std::int64_t position = startPosition;
    if (room > 0) position += std::int64_t{delta} * Steps(s) / room;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(position, s.minimum, s.LastPosition()));
}

}  // namespace tamber::controls
