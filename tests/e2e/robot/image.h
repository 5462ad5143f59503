// Rectangles and pixels as the robot sees them, with no X11 or Qt in sight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quadrelle::robot {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Pixels as 0xRRGGBB, row by row.
struct Image {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Writes an image as PNG; false on failure.
bool savePng(const Image& image, const std::string& path);

}  // namespace quadrelle::robot
