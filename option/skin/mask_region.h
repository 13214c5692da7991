// The outline of a skinned window comes from a mask picture: exactly white
// pixels are outside, every other colour is inside. The inside is described
// as horizontal runs, one rectangle per run, which the platform turns into a
// window region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "skin_rect.h"

namespace tamber::skin {

// The platform builds the region in batches of at most this many rectangles
// and joins them; one call with tens of thousands of rectangles is slow.
inline constexpr std::size_t kRegionBatchRects = 2000;

// A 32-bit picture as the platform hands it out: rows from the top,
// bytes blue, green, red, unused; each row `stride` bytes (a multiple of 4).
struct MaskPixels {
    const std::uint8_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::size_t stride = 0;
};

// Only blue, green and red all 255 is outside; the fourth byte is ignored,
// as the platform leaves it undefined in a copied picture.
bool IsOutside(const std::uint8_t* pixel);

// Rows from the top, runs from the left: (run start, y, run end, y + 1).
std::vector<SkinRect> MaskRuns(const MaskPixels& mask);

// A picture that carries its own outline (a slider's thumb): every pixel of
// the colour of its top-left pixel is outside, all others inside, in the
// same runs as a mask's.
std::vector<SkinRect> KeyColourRuns(const MaskPixels& picture);

// The smallest rectangle around all of `rects`; empty (all 0) for none.
SkinRect BoundingRect(std::span<const SkinRect> rects);

}  // namespace tamber::skin
