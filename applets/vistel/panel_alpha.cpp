#include "panel_alpha.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace tamber::vistel {

namespace {

// How much of the pixel whose centre is (x, y) lies inside the rounded
// rectangle: only the four corner squares can be partly covered, and there
// the distance from the corner circle's centre decides.
double Coverage(double x, double y, int width, int height, double radius) {
    const double dx = std::max({radius - x, x - (width - radius), 0.0});
    const double dy = std::max({radius - y, y - (height - radius), 0.0});
    if (dx == 0.0 || dy == 0.0) return 1.0;
    return std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
}

std::uint32_t Premultiplied(std::uint32_t pixel, unsigned alpha) {
    const auto scale = [alpha](std::uint32_t channel) { return (channel * alpha + 127) / 255; };
    const std::uint32_t r = scale((pixel >> 16) & 0xFF);
    const std::uint32_t g = scale((pixel >> 8) & 0xFF);
    const std::uint32_t b = scale(pixel & 0xFF);
    return alpha << 24 | r << 16 | g << 8 | b;
}

}  // namespace

void ShapeRoundedPanel(std::uint32_t* pixels, int width, int height, int radius, std::uint8_t opacity) {
    const double r = std::clamp(radius, 0, std::min(width, height) / 2);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double coverage = Coverage(x + 0.5, y + 0.5, width, height, r);
            const auto alpha = static_cast<unsigned>(std::lround(opacity * coverage));
            std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
            pixel = Premultiplied(pixel, alpha);
        }
    }
}

}  // namespace tamber::vistel
