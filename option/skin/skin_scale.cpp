/*
 * Does the arithmetic in 64 bits and clamps back to 32, so extreme coordinates saturate instead of
 * wrapping.
 */
#include "skin_scale.h"

#include <algorithm>

namespace tamber::skin {

namespace {

// Floor division: -1 / 100 is -1, so negative coordinates round like
// positive ones.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::int32_t Clamp32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

int SkinScaleForDpi(int dpi) {
    if (dpi <= 0) dpi = kBaseDpi;
    // Compares scale × 96 with dpi × 100 without dividing. DPI 120 gives 12000 against 12000, so
    // 125; DPI 130 gives 150; DPI 300 passes no entry and takes 200.
    for (const int scale : kSkinScales)
        if (static_cast<std::int64_t>(scale) * kBaseDpi >= static_cast<std::int64_t>(dpi) * 100) return scale;
    return kSkinScales[std::size(kSkinScales) - 1];
}

std::int32_t ScaleCoordinate(std::int32_t value, int percent) {
    // Adding 50 before the floor division rounds to the nearest pixel with halves going up. 7 at
    // 125 % is 925 / 100, so 9; -3 at 150 % is -400 / 100, so -4.
    return Clamp32(FloorDiv(static_cast<std::int64_t>(value) * percent + 50, 100));
}

SkinRect ScaleRect(const SkinRect& rect, int percent) {
    return {ScaleCoordinate(rect.left, percent), ScaleCoordinate(rect.top, percent),
            ScaleCoordinate(rect.right, percent), ScaleCoordinate(rect.bottom, percent)};
}

std::int32_t ScaleLength(std::int32_t length, int percent) {
    const std::int32_t scaled = ScaleCoordinate(length, percent);
    if (length > 0) return std::max<std::int32_t>(scaled, 1);
    if (length < 0) return std::min<std::int32_t>(scaled, -1);
    return 0;
}

std::int32_t UnscaleCoordinate(std::int32_t value, int percent) {
    if (percent <= 0) return value;
    // Rounds to the nearest value the same way: 9 at 125 % is (900 + 62) / 125, so 7.
    return Clamp32(FloorDiv(static_cast<std::int64_t>(value) * 100 + percent / 2, percent));
}

std::u16string SkinScaleFolder(int percent) {
    if (percent == 100) return {};
    std::u16string folder;
    for (const char c : std::to_string(percent)) folder += static_cast<char16_t>(c);
    folder += u'\\';
    return folder;
}

}  // namespace tamber::skin
