// The shape of the display's panel as per-pixel alpha: a rounded rectangle
// whose curved edges are smoothed over one pixel. A per-pixel-alpha layered
// window wants its colours premultiplied by alpha, so the colours are scaled
// here too; the pixels are 32-bit BGRA words (0xAARRGGBB), rows top-down.
#pragma once

#include <cstdint>

namespace tamber::vistel {

// Set every pixel's alpha to `opacity` times its coverage by the rounded
// rectangle that fills the bitmap, and premultiply its colour by that alpha.
// The colours are taken as opaque: whatever alpha the drawing left is ignored,
// since text drawn by GDI into a 32-bit bitmap clears it.
void ShapeRoundedPanel(std::uint32_t* pixels, int width, int height, int radius, std::uint8_t opacity);

}  // namespace tamber::vistel
