// The page's own work on pixels, made for speed apart from the rest of the
// shell: a text's ink laid over the pixels it covers.
#pragma once

#include "drawing/raster.h"

#include <cstdint>

namespace web {

// A text's ink in a color (0xAARRGGBB) laid over the buffer in its channel
// order: coverage bytes (0 none, 255 whole) of a box of inkWidth x inkHeight
// pixels in rows without gaps, its upper-left corner at (left, top) of the
// buffer, clipped to the buffer.
// Each channel becomes the mix of the pixel's and the text's by the
// coverage, rounded to the nearer whole value (a half up).
void blendInk(common::PixelBuffer& b, const std::uint8_t* ink, int left, int top, int inkWidth, int inkHeight,
              std::uint32_t color);

}  // namespace web
