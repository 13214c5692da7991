// The skin at display scales. Pictures are drawn at a few fixed scales; a
// window uses the set that fits its monitor's DPI and turns every
// coordinate it has at 100 % (description files, the program's own places,
// font heights) into that set's pixels through these functions.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "skin_rect.h"

namespace tamber::skin {

// The scales the picture sets are drawn at, in percent, smallest first.
inline constexpr int kSkinScales[] = {100, 125, 150, 200};
inline constexpr int kBaseDpi = 96;

// The set for `dpi`: the smallest scale at or above it, else the largest.
// A DPI that is not positive counts as 96.
int SkinScaleForDpi(int dpi);

// A coordinate at 100 % in pixels of `percent`, rounded to the nearest
// pixel (halves away from the origin's left: up). Rectangles are scaled edge
// by edge with it, so rectangles that touch at 100 % still touch.
std::int32_t ScaleCoordinate(std::int32_t value, int percent);
SkinRect ScaleRect(const SkinRect& rect, int percent);
// A length (a width, a font height) that is not 0 at 100 % stays at least 1.
std::int32_t ScaleLength(std::int32_t length, int percent);
// Back from pixels of `percent` to 100 %, for positions the system reports.
std::int32_t UnscaleCoordinate(std::int32_t value, int percent);

// The folder of a set inside the skin folder: empty at 100 %, else the
// percent and a backslash ("125\").
std::u16string SkinScaleFolder(int percent);

}  // namespace tamber::skin
