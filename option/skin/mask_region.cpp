/*
 * Scans a 32-bit top-down picture row by row and turns each maximal horizontal stretch of inside
 * pixels into a one-row rectangle. The mask and key-colour variants share the scan and differ only
 * in the test that marks a pixel outside.
 */
#include "mask_region.h"

#include <algorithm>

namespace tamber::skin {

namespace {

constexpr std::size_t kBytesPerPixel = 4;
constexpr std::uint8_t kWhite = 255;

}  // namespace

bool IsOutside(const std::uint8_t* pixel) {
    return pixel[0] == kWhite && pixel[1] == kWhite && pixel[2] == kWhite;
}

namespace {

template <typename IsOut>
std::vector<SkinRect> Runs(const MaskPixels& mask, IsOut isOut) {
    std::vector<SkinRect> runs;
    // A null buffer or a non-positive size gives no runs.
    if (!mask.bits || mask.width <= 0 || mask.height <= 0) return runs;
    for (std::int32_t y = 0; y < mask.height; ++y) {
        // Rows are addressed by stride, not width * 4, so padded rows are read correctly.
        const std::uint8_t* row = mask.bits + static_cast<std::size_t>(y) * mask.stride;
        auto outside = [row, &isOut](std::int32_t x) { return isOut(row + static_cast<std::size_t>(x) * kBytesPerPixel); };
        std::int32_t x = 0;
        while (x < mask.width) {
            while (x < mask.width && outside(x)) ++x;
            if (x == mask.width) break;
            const std::int32_t start = x;
            while (x < mask.width && !outside(x)) ++x;
            // The run end is exclusive: inside pixels 3 to 6 of row 2 give {3, 2, 7, 3}.
            runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

}  // namespace

std::vector<SkinRect> MaskRuns(const MaskPixels& mask) { return Runs(mask, IsOutside); }

std::vector<SkinRect> KeyColourRuns(const MaskPixels& picture) {
    if (!picture.bits) return {};
    const std::uint8_t* key = picture.bits;  // blue, green, red of the top-left pixel; the fourth byte is undefined
    // Only three bytes are compared, so a pixel that differs from the top-left one only in its
    // fourth byte still counts as outside.
    return Runs(picture, [key](const std::uint8_t* p) { return p[0] == key[0] && p[1] == key[1] && p[2] == key[2]; });
}

SkinRect BoundingRect(std::span<const SkinRect> rects) {
    if (rects.empty()) return {};
    SkinRect bound = rects.front();
    // The first rectangle seeds the bound, so the origin is never pulled into the result.
    for (const SkinRect& r : rects.subspan(1)) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    return bound;
}

}  // namespace tamber::skin
