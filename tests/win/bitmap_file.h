// Windows bitmap files made up by the tests, as skin pictures and masks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tamber::test {

// A 24-bit bitmap file as a paint program writes it: rows from the bottom,
// each padded to 4 bytes. `pixel` gives 0x00RRGGBB of (x, y) from the top
// left.
std::string BitmapFile(int width, int height, const std::function<std::uint32_t(int, int)>& pixel);

}  // namespace tamber::test
