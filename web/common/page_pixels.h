// The page's own work on pixels, made for speed apart from the rest of the
// shell: the copy of a drawing's words into the canvas's byte order, and a
// text's ink laid over the pixels it covers.
#pragma once

#include "raster.h"

#include <cstdint>

namespace web {

// n words 0xAARRGGBB of the buffer as the canvas's bytes R, G, B, A.
void swapRedBlue(const std::uint32_t* in, std::uint32_t* out, int n);

// A text's ink in a color laid over the buffer: coverage bytes (0 none, 255
// whole) of a box of inkWidth x inkHeight pixels in rows without gaps, its
// upper-left corner at (left, top) of the buffer, clipped to the buffer.
// Each channel becomes the mix of the pixel's and the text's by the
// coverage, rounded to the nearer whole value (a half up).
void blendInk(common::PixelBuffer& b, const std::uint8_t* ink, int left, int top, int inkWidth, int inkHeight,
              std::uint32_t color);

}  // namespace web
