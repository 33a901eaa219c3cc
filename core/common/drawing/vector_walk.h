// A drawing's record walked as a vector picture sees it, for every vector
// rendering of the record (the desktop's SVG, PDF and print through its
// painter, the core's SVG writer): places in logical pixels of the drawing at
// 100 %, dots joined into runs (dot_runs.h) and handed over as paths in the
// screen's order of painting, dots that later drawing covers on the screen
// left out, places too far off dropped as the screen drops them. A renderer
// only draws the shapes it is handed.
#pragma once

#include "drawing/dot_runs.h"
#include "drawing/raster.h"
#include "drawing/record.h"

#include <span>

namespace common {

// What a vector renderer draws; every place is in logical pixels at 100 %.
class VectorSink {
public:
    virtual ~VectorSink() = default;
    // The drawing's background over the whole area (at the start, and
    // under a picture).
    virtual void background() = 0;
    // A line, box or filled box between (ax, ay) and (bx, by); pen
    // clampedWidth(op.width) pixels.
    virtual void line(const LineOp& op, double ax, double ay, double bx, double by) = 0;
    // A full circle about (cx, cy) of radius r.
    virtual void circle(const CircleOp& op, double cx, double cy, double r) = 0;
    // An arc of the circle about (cx, cy) of radius r, as the screen turns it.
    virtual void arc(const ArcOp& op, double cx, double cy, double r, const ScreenArc& arc) = 0;
    // A run of two or more dots: one path through their places.
    virtual void run(std::span<const RunPoint> points, Rgb color, int width) = 0;
    // Lone dots of one color and width: a square the pen wide about each place.
    virtual void squares(std::span<const RunPoint> places, Rgb color, int width) = 0;
    // The width and height of a text's line in its font at 100 %, pixels.
    virtual void textExtent(const TextOp& op, double& width, double& height) = 0;
    // Text in the box with its upper-left corner at (left, top).
    virtual void text(const TextOp& op, double left, double top, double width, double height) = 0;
    // A picture from the upper-left corner, over the background.
    virtual void picture(const RasterPicture& picture) = 0;
};

// Walks the record of a drawing of width x height logical pixels at 100 %.
void walkRecord(const DrawingRecord& record, double width, double height, VectorSink& sink);

}  // namespace common
