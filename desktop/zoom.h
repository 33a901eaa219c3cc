// Zoom for a projector: the rules that turn a window's table places in twips
// into logical pixels at a zoom in percent, and the choice of a zoom step.
// Plain functions on numbers and sizes, no widgets.
#pragma once

#include <QRect>
#include <QSize>

#include <string_view>

namespace common {

// Twips (1/1440 inch) per logical pixel at 96 DPI and 100 %.
inline constexpr int kTwipsPerPixel = 15;

// The zoom steps for a projector, in percent.
inline constexpr int kZoomSteps[] = {100, 125, 150, 200, 250, 300};
inline constexpr int kMinZoom = 100;
inline constexpr int kMaxZoom = 300;

// A twips coordinate in logical pixels at a zoom in percent: at 100 % the
// whole pixels of twips / kTwipsPerPixel, as the windows have always been
// placed; at any other zoom twips / kTwipsPerPixel x zoom / 100 rounded to
// the nearest pixel.
int zoomedPixels(int twips, int percent);
// A control's place and size from its table place and size in twips. Away
// from 100 % the four edges are zoomed and the size is what lies between
// them, so controls that touch or line up in the table still do.
QRect zoomedRect(int left, int top, int width, int height, int percent);
// A font's pixel size at a zoom, at least 1.
int zoomedFontPixels(int pixels, int percent);
// True for one of kZoomSteps: the zooms a start option or a setting may name.
bool isZoomStep(int percent);
// The step a text names when it is exactly the digits of one of kZoomSteps
// ("150"), else 0: no blank, sign or leading zero around them (" 150",
// "+150", "0150"). The one rule for --zoom and the settings file.
int zoomStepOf(std::string_view text);
// A zoom brought into the range of the steps.
int boundedZoom(int percent);
// The next step above (direction > 0) or below (direction < 0) a zoom; the
// ends stay where they are.
int nextZoomStep(int percent, int direction);
// A window's client size: the size wanted, no larger than the available area
// holds with the window's frame (pixels the desktop adds around it).
QSize fittedWindowSize(QSize wanted, QSize frame, QSize available);
// Where the upper left corner of a window's outer rectangle (its frame
// included) goes so that all of it lies on the available area, moved as
// little as possible; a window larger than the area keeps its upper left
// corner on it.
QPoint placedOnScreen(const QRect& outer, const QRect& available);
// The largest step at which a window whose client area is widthTwips x
// heightTwips at 100 %, plus a window frame of frame pixels, fits into the
// available area; 100 when not even that fits.
int fittingZoom(int widthTwips, int heightTwips, QSize frame, QSize available);

}  // namespace common
