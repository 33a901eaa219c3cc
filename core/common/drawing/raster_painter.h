// What the core's raster does not draw itself: text, and pictures' images
// smoothed between the whole zoom steps. A shell implements it on the same pixel buffer with its own
// painter (the desktop with QPainter on an image wrapping the buffer).
//
// Coordinates are device pixels.
#pragma once

#include "drawing/raster.h"
#include "drawing/record.h"

namespace common {

class RasterPainter {
public:
    virtual ~RasterPainter() = default;
    // The text with its upper-left corner in the pixel holding (x, y), its
    // font at scale times its size; the pixels it may have touched (empty
    // when it lies wholly outside the buffer and was not drawn).
    virtual PixelRect drawText(PixelBuffer& b, const TextOp& text, double x, double y, double scale) = 0;
    // The height of a line of the font at scale times its size, pixels.
    virtual double lineHeight(int font, bool bold, double scale) = 0;
    // The font text drawn now is in (kept in TextOp::font).
    virtual int currentFont() = 0;
    // A picture's image scaled to scale device pixels per image pixel
    // between the whole steps, smoothed.
    virtual void drawScaledPicture(PixelBuffer& b, const RasterPicture& picture, double scale) = 0;
};

}  // namespace common
