// Circles, arcs and wide lines written into the pixel buffer, aliased, with
// the pixels the desktop's painter has always drawn for them (its raster
// engine with a cosmetic pen of whole device pixels).
//
// Coordinates are device pixels in the painter's convention (a point falls
// in the pixel whose corner nearest to it is the point rounded); colors are
// 0xAARRGGBB, written in the buffer's channel order. The rules
// the pixels follow:
// - a curve is made of cubic pieces, a quarter turn each at most, with the
//   control points of the usual circle approximation;
// - a one-pixel pen walks each curve, split in halves until flat to a
//   quarter pixel, as one-pixel lines on a grid of 1/64 pixel, and no pixel
//   is taken twice where the walk turns from mostly horizontal to mostly
//   vertical; a full circle whose box is whole pixels is drawn by the
//   midpoint rule instead, its inside filled row by row;
// - a wider pen is the outline of the stroke (both sides of the curve
//   offset by half the pen, their ends joined by straight cuts) filled by
//   the nonzero rule, a row of pixels taking what covers its center;
// - the inside of a circle is its outline flattened to a quarter pixel and
//   filled by the same rule, before the pen.
#pragma once

#include "raster.h"

#include <vector>

namespace common {

// A picture's own drawing in its pixels: black boxes and ellipses on white.
struct PictureShapes {
    // An inclusive rectangle of picture pixels.
    struct Rect {
        int left, top, right, bottom;
    };
    int width = 0, height = 0;  // the picture, pixels
    std::vector<Rect> ellipses;  // each the ellipse inscribed in its rectangle, smoothed at its edge
    std::vector<Rect> boxes;     // drawn after the ellipses
};

// The picture drawn anew from its shapes at scale device pixels per picture
// pixel from the upper left corner, within the picture's scaled area: white,
// the ellipses antialiased, then the boxes as one outline (each pixel whose
// center a box covers).
void drawPictureShapes(PixelBuffer& b, const PictureShapes& shapes, double scale);

// A full circle about (cx, cy), radius r, pen pixels wide (square ends),
// its inside filled with *fill first when given.
void drawCircleShape(PixelBuffer& b, double cx, double cy, double r, int pen, Pixel color, const Pixel* fill);

// An arc of that circle from startDegrees turning sweepDegrees
// (counter-clockwise on the screen when positive), flat ends.
void drawArcShape(PixelBuffer& b, double cx, double cy, double r, double startDegrees, double sweepDegrees, int pen,
                  Pixel color);

// A one-pixel line between two distinct points, square ends (half a pixel
// beyond each) or flat, as the pieces of a circle are walked.
void drawThinSegment(PixelBuffer& b, double x1, double y1, double x2, double y2, Pixel color, bool squareEnds);

// A line more than one pixel wide, square ends: the rectangle a pen pixels
// wide about it, reaching half the pen beyond each end.
void drawWideLineShape(PixelBuffer& b, double x1, double y1, double x2, double y2, int pen, Pixel color);

}  // namespace common
