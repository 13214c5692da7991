// A rectangle in a skinned window's client pixels, which are also pixel
// positions in that window's pictures. Kept free of the platform's RECT so
// the skin's geometry compiles and is tested natively.
#pragma once

#include <cstdint>

namespace tamber::skin {

struct SkinRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    std::int32_t Width() const { return right - left; }
    std::int32_t Height() const { return bottom - top; }
    bool operator==(const SkinRect&) const = default;
};

}  // namespace tamber::skin
