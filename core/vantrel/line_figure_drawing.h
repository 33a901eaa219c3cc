// The slotted measuring line's figure, the picture Vantrel shows on its
// `Slide` surface: drawn here once, for the committed bitmap (by
// tools/line_figure) and for the program itself, which draws it again at the
// zoom's scale and as vectors for SVG, PDF and print.
//
// The picture is 581 x 125 pixels, black on white. The surface it is shown on
// maps user x -30.6 .. 73.4 onto 625 pixels and user y 6 .. -4.6 onto 137
// pixels, and the program draws its carriage over the figure in those units,
// so every feature is placed by the same mapping. The printed scale has
// exactly 6 pixels per centimetre, which keeps every mark within a pixel of
// the column where the carriage puts its probe for that position.
//
// The drawing depends on nothing but this source: no clock, no randomness, no
// font files and no toolkit; the lettering is drawn from glyphs defined here.
#pragma once

#include "drawing/raster_shapes.h"

#include <memory>

namespace vantrel::figure {

inline constexpr int kWidth = 581;   // pixels
inline constexpr int kHeight = 125;  // pixels

// What the figure is drawn onto, in the figure's pixels (column 0 at the
// left, row 0 at the top); every shape is black on the white picture.
class Canvas {
public:
    virtual ~Canvas() = default;
    // The inclusive pixel rectangle, black.
    virtual void fill(int left, int top, int right, int bottom) = 0;
    // The ellipse inscribed in the inclusive pixel rectangle, black: in the
    // bitmap, the pixels whose centers lie inside it.
    virtual void fillEllipse(int left, int top, int right, int bottom) = 0;
};

// Draws the whole figure.
void drawFigure(Canvas& canvas);

// The whole figure as the raster draws it at any scale, made once.
const std::shared_ptr<const common::PictureShapes>& figureShapes();

}  // namespace vantrel::figure
