// The drawing interface the programs draw through, in the manner of a picture
// box: Scale, Cls, Line, Circle, PSet and Print, with the drawing state
// DrawWidth, ForeColor, FillColor, FillStyle, FontBold, CurrentX and CurrentY.
// The programs' logic knows only this; each shell gives it a surface that
// shows what is drawn (the desktop's widget, the page's canvas).
#pragma once

#include "drawing/colors.h"
#include "drawing/dot.h"

#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace common {

// How Line draws: a line, a box outline (inside filled as for Circle), or a box
// filled with the line's color.
enum class LineForm { Line, Box, FilledBox };

class Canvas {
public:
    virtual ~Canvas() = default;

    // --- drawing state; holds for all later drawing ---------------------------
    int DrawWidth = 1;           // pen width of Line, Circle and PSet, pixels
    Rgb ForeColor = 0xff000000;  // color used when a call names none
    Rgb FillColor = 0xff000000;  // inside of boxes and full circles
    int FillStyle = 1;           // 0 solid, 1 transparent (the start)
    bool FontBold = false;       // bold text for Print
    double CurrentX = 0;         // Print's upper-left corner, user units
    double CurrentY = 0;

    // --- operations ------------------------------------------------------------
    // User coordinates: (x1, y1) is the upper-left inner corner, (x2, y2) the lower-right.
    virtual void Scale(float x1, float y1, float x2, float y2) = 0;
    // Clears to the background color; CurrentX and CurrentY become 0.
    virtual void Cls() = 0;
    // A line, a box or a filled box between two corners.
    virtual void Line(float x1, float y1, float x2, float y2, std::optional<Rgb> color = {},
                      LineForm form = LineForm::Line) = 0;
    // A full circle; its inside is filled with FillColor when FillStyle is 0.
    // The radius is in horizontal user units and the circle is round on screen.
    virtual void Circle(float x, float y, float radius, std::optional<Rgb> color = {}) = 0;
    // An arc counter-clockwise (in user coordinates) from start to end, radians.
    virtual void Circle(float x, float y, float radius, std::optional<Rgb> color, float start, float end) = 0;
    // A dot DrawWidth pixels wide.
    virtual void PSet(float x, float y, std::optional<Rgb> color = {}) = 0;
    // Many dots of one color and the current DrawWidth, in order: the same
    // pixels as one PSet per dot.
    virtual void PSets(std::span<const Dot> dots, std::optional<Rgb> color = {}) = 0;
    // The same for a fixed list of dots that the caller keeps (a grid computed
    // once); the list must not change once handed over.
    virtual void PSets(std::shared_ptr<const std::vector<Dot>> dots, std::optional<Rgb> color = {}) = 0;
    // A few dots each of its own color (colors[i] for dots[i]), in order, each
    // over the earlier ones: the same pixels as one PSet per dot.
    virtual void PSets(std::span<const Dot> dots, std::span<const Rgb> colors) = 0;
    // Text (UTF-8) in ForeColor with its upper-left corner at (CurrentX,
    // CurrentY), no background; then CurrentX goes back to the left edge and
    // CurrentY one line down.
    virtual void Print(std::string_view text) = 0;
    // A number as a printed number: blank or minus, plain number text, blank.
    void Print(double value);
    // Shows what was drawn so far now, also in the middle of a long handler.
    virtual void flush() = 0;
};

}  // namespace common
