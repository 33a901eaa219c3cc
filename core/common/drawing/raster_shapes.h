// Circles, arcs, lines and pictures written into the pixel buffer, aliased
// (the line figure's ellipses excepted), by rules of this project stated from
// the pixels' centres.
//
// Coordinates are device pixels in the painter's convention: pixel (i, j) has
// its centre at the whole point (i, j) (callers shift a point by half a pixel
// to mean the pixel that contains it). Colors are 0xAARRGGBB, written in the
// buffer's channel order. Angles are degrees, counter-clockwise on the screen
// (y grows downward): angle t is the direction (cos t, -sin t).
//
// The pixel rules (raster_circles.cpp, raster_lines.cpp, raster_pictures.cpp):
// - One-pixel circle of centre c and radius r: in each octant the curve is
//   walked along its major axis (columns where it is flatter than 45 degrees,
//   rows where it is steeper), and each column or row lights the pixel whose
//   centre is nearest to the curve there, a tie going toward the centre. The
//   eight pieces are joined into one closed chain: a one-pixel gap between
//   them is bridged by the pixel nearest the curve, and a pixel whose two
//   neighbours in the chain touch each other is left out, so the outline is
//   8-connected with no pixel to spare. A radius under half a pixel lights
//   the one pixel nearest to c.
// - One-pixel arc from a turning s: the pixels of that circle's outline whose
//   centres lie within the angles from a to a + s, and the outline's pixels
//   nearest to the start and end points: both ends are lit. |s| >= 360 is the circle.
// - Filled disc: the pixels whose centres lie strictly inside the circle,
//   drawn before the pen.
// - Wide pen (w >= 2 pixels) ring: the pixels whose centres lie more than
//   r - w/2 and at most r + w/2 from c; a wide arc is the part of that ring
//   within the angles from a to a + s (flat ends, cut along the radii).
// - One-pixel straight line: walked along its major axis; each column (row)
//   whose centre lies in [lower end, upper end) lights the pixel nearest to
//   the line there (a tie to the larger coordinate). Square ends first
//   lengthen the line by half a pixel at each end; a line of no length is the
//   pixel nearest to its point.
// - Wide straight line: the pixels whose centres lie in the rectangle w wide
//   about the line, reaching w/2 beyond each end (square ends); a centre on
//   the rectangle's edge is inside on its upper and left sides only.
// - The line figure: white over the device pixels whose centres its scaled
//   area covers, then the ellipses, their coverage measured on 8 x 8 samples
//   a pixel and their black laid over what is there in that proportion, then
//   the boxes black over the pixels whose centres they cover (a centre on a
//   box's upper or left edge, or the area's, lies outside it).
// - A picture at a scale (device pixels per picture pixel): each device
//   pixel takes the picture pixel under its centre.
#pragma once

#include "drawing/raster.h"

#include <vector>

namespace common {

// A picture's own drawing in its pixels: black boxes and ellipses on white.
struct PictureShapes {
    // An inclusive rectangle of picture pixels.
    struct Rect {
        int left, top, right, bottom;
    };
    int width = 0, height = 0;   // the picture, pixels
    std::vector<Rect> ellipses;  // each the ellipse inscribed in its rectangle, smoothed at its edge
    std::vector<Rect> boxes;     // drawn after the ellipses
};

// The picture drawn anew from its shapes at scale device pixels per picture
// pixel from the upper left corner, within the picture's scaled area (the
// device pixels whose centres it covers): white, the ellipses smoothed, then
// the boxes (each pixel whose centre a box covers) black.
void drawPictureShapes(PixelBuffer& b, const PictureShapes& shapes, double scale);

// A full circle about (cx, cy), radius r, pen pixels wide, its inside filled
// with *fill first when given.
void drawCircleShape(PixelBuffer& b, double cx, double cy, double r, int pen, Pixel color, const Pixel* fill);

// An arc of that circle from startDegrees turning sweepDegrees
// (counter-clockwise on the screen when positive).
void drawArcShape(PixelBuffer& b, double cx, double cy, double r, double startDegrees, double sweepDegrees, int pen,
                  Pixel color);

// A one-pixel line between two distinct points, square ends (half a pixel
// beyond each) or flat.
void drawThinSegment(PixelBuffer& b, double x1, double y1, double x2, double y2, Pixel color, bool squareEnds);

// A line of no length: the pixel nearest to the point.
void drawThinDot(PixelBuffer& b, double x, double y, Pixel color);

// A line more than one pixel wide, square ends: the rectangle a pen pixels
// wide about it, reaching half the pen beyond each end.
void drawWideLineShape(PixelBuffer& b, double x1, double y1, double x2, double y2, int pen, Pixel color);

}  // namespace common
