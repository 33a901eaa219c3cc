// The pictures of a window, as both shells offer them: which drawing the
// picture entries and keys mean, the names the pictures are saved under, and
// the colors of a framed drawing's sunken border.
#pragma once

#include "drawing/colors.h"
#include "midend/controls.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace midend {

// The name a drawing's pictures carry after the program's ("line" for
// Vantrel's Slide: vantrel-line.png): the drawing's own where it has one,
// else its control's name in lower case ("meter").
std::string pictureName(std::string_view controlName);
// The name of a whole window's picture: "window" for the program's window
// (Form1), else that window's name in lower case ("sweepwindow").
std::string windowPictureName(std::string_view windowName);
// The file a picture is offered under: the program's name (none for a
// window of no program) and what it shows, joined by "-"; characters a file
// name should not hold become "_", leading dots go, nothing left gives
// "picture"; then the extension (".png").
std::string pictureFileName(std::string_view program, std::string_view what, std::string_view extension);

// The drawing a window's picture entries mean: the largest of its visible
// surfaces by area in the table, the first of equal ones; -1 when it has none.
int mainDrawing(std::span<const common::ControlRow> rows, const std::function<bool(int)>& visible);
// The same rule over the areas of a window's drawings as its shell measures
// them, a negative area for one not shown.
int largestDrawing(std::span<const long long> areas);

// The colors of a framed drawing's sunken border (its width is
// kFramePixels, midend/zoom_layout.h): dark outer and black inner edge at the
// top and left, white outer and light gray inner edge at the bottom and right.
inline constexpr common::Rgb kFrameOuterShadow = common::rgb(128, 128, 128);
inline constexpr common::Rgb kFrameInnerShadow = common::rgb(64, 64, 64);
inline constexpr common::Rgb kFrameOuterLight = common::rgb(255, 255, 255);
inline constexpr common::Rgb kFrameInnerLight = common::rgb(212, 208, 200);

}  // namespace midend
