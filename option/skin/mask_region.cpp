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

std::vector<SkinRect> MaskRuns(const MaskPixels& mask) {
    std::vector<SkinRect> runs;
    if (!mask.bits || mask.width <= 0 || mask.height <= 0) return runs;
    for (std::int32_t y = 0; y < mask.height; ++y) {
        const std::uint8_t* row = mask.bits + static_cast<std::size_t>(y) * mask.stride;
        auto outside = [row](std::int32_t x) { return IsOutside(row + static_cast<std::size_t>(x) * kBytesPerPixel); };
        std::int32_t x = 0;
        while (x < mask.width) {
            while (x < mask.width && outside(x)) ++x;
            if (x == mask.width) break;
            const std::int32_t start = x;
            while (x < mask.width && !outside(x)) ++x;
            runs.push_back({start, y, x, y + 1});
        }
    }
    return runs;
}

SkinRect BoundingRect(std::span<const SkinRect> rects) {
    if (rects.empty()) return {};
    SkinRect bound = rects.front();
    for (const SkinRect& r : rects.subspan(1)) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    return bound;
}

}  // namespace tamber::skin
