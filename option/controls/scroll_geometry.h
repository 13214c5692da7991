// The parts of a skinned scroll bar along its length: two arrows, the track
// before and after the thumb, and the thumb, from the bar's scroll
// information. Drawing and hit-testing use the same layout, so a click
// lands on the part the user sees. The information comes from the wrapped
// window and the bar's size from the skin, so an empty range, a page that
// covers the range and a bar shorter than its arrows all stay defined.
#pragma once

#include <cstdint>

namespace tamber::controls {

// The numbers of the system's scroll requests, which the bar sends.
enum class ScrollPart : std::int32_t {
    None = -1,
    FirstArrow = 0,   // line up or left
    SecondArrow = 1,  // line down or right
    PageBefore = 2,
    PageAfter = 3,
    ThumbPosition = 4,  // end of a drag
    Thumb = 5,          // the thumb itself, and the request sent during a drag
};

struct ScrollState {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t page = 0;
    std::int32_t position = 0;

    // The highest position the thumb can reach: the last page shows the end.
    std::int32_t LastPosition() const;
    bool operator==(const ScrollState&) const = default;
};

// A thumb shorter than this is not drawn; the track alone shows.
inline constexpr std::int32_t kMinThumbLength = 12;
// Pixels of the thumb tile kept at each end when it is stretched.
inline constexpr std::int32_t kThumbCapLength = 6;

struct ScrollLayout {
    std::int32_t length = 0;       // of the whole bar
    std::int32_t arrow = 0;        // each arrow's length
    std::int32_t thumbStart = 0;   // from the bar's start
    std::int32_t thumbLength = 0;  // 0: no thumb (nothing to scroll, or no room)

    std::int32_t TrackStart() const { return arrow; }
    std::int32_t TrackEnd() const { return length - arrow; }
    std::int32_t ThumbEnd() const { return thumbStart + thumbLength; }
};

// `thickness` is the skin's tile size: the arrows' length when there is room
// for both. `position` is where the thumb is drawn (the drag position during
// a drag, else the state's position).
ScrollLayout LayOutBar(std::int32_t length, std::int32_t thickness, const ScrollState& state,
                       std::int32_t position);

// The part at `c` along the bar; None outside it.
ScrollPart HitTest(const ScrollLayout& layout, std::int32_t c);

// The position a thumb dragged `delta` pixels from where it was pressed
// (at `startPosition`) stands for, within [minimum, LastPosition()].
std::int32_t DragPosition(const ScrollLayout& layout, const ScrollState& state, std::int32_t startPosition,
                          std::int32_t delta);

// Whether the bar has anything to scroll: its thumb can move.
bool CanScroll(const ScrollState& state);

}  // namespace tamber::controls
