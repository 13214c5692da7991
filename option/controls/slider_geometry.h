// Where a skinned slider's thumb sits for a value and which value a click,
// a drag or a drop stands for. The track and thumb rectangles come from the
// skin's files, so every formula here stays defined for a range of one
// value and for a track no wider than its thumb.
#pragma once

#include <cstdint>

namespace tamber::controls {

struct SliderTrack {
    std::int32_t left = 0;        // the track's ends, in the coordinates of the thumb's parent
    std::int32_t right = 0;
    std::int32_t thumbWidth = 0;
    std::int32_t minimum = 0;
    std::int32_t maximum = 10;
    bool rounding = false;        // drop and click snap to the nearer value instead of truncating

    // How far the thumb's left edge can travel; 0 when it cannot move.
    std::int32_t Travel() const;
};

// `value` kept within the range (a maximum below the minimum counts as the minimum).
std::int32_t ClampValue(const SliderTrack& track, std::int64_t value);

// The thumb's left edge for `value`. A range of one value or a track no
// wider than the thumb puts it at the track's left end.
std::int32_t ThumbLeftFor(const SliderTrack& track, std::int32_t value);

// A click at `x` on the track: the value in proportion along the whole
// track, so its left end gives the minimum and its right end the maximum.
std::int32_t ValueAtClick(const SliderTrack& track, std::int32_t x);

// A dragged thumb's left edge, kept on the track.
std::int32_t ClampThumbLeft(const SliderTrack& track, std::int32_t left);

// The value shown while the thumb is dragged (truncated), and the value it
// is dropped at (rounded to the nearer one when the track rounds).
std::int32_t ValueWhileDragging(const SliderTrack& track, std::int32_t thumbLeft);
std::int32_t ValueAtDrop(const SliderTrack& track, std::int32_t thumbLeft);

}  // namespace tamber::controls
