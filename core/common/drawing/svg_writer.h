// A drawing's record written as an SVG document: lines, boxes, circles, arcs
// and text as SVG's own shapes, dots joined into runs (one path through
// neighboring dots, a lone dot as a square), pictures as their shell gives
// them, all in logical pixels of the drawing at 100 %, as the desktop's vector
// pictures draw the same record.
#pragma once

#include "drawing/record.h"

#include <functional>
#include <string>

namespace common {

// What the writer asks of the shell that knows the fonts and the pictures.
struct SvgShell {
    // The font's family name, as SVG's font-family names it.
    std::string fontFamily = "Liberation Sans";
    // Print's font size at 100 %, pixels.
    double fontPixels = 11;
    // The width and height of a text's line in its font at 100 %, pixels,
    // and the height of its ascent above the baseline.
    std::function<double(const TextOp&)> textWidth;
    double lineHeight = 13;
    double ascent = 10;
    // A picture as SVG elements in its own pixels (the image's upper-left
    // corner at 0, 0); empty when it has none.
    std::function<std::string(const RasterPicture&)> picture;
    // The document's title (the window's caption); none when empty.
    std::string title;
};

// The SVG document of a drawing of width x height pixels at 100 % over its background.
std::string writeSvg(const DrawingRecord& record, int width, int height, Rgb background, const SvgShell& shell);

}  // namespace common
