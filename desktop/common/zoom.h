// Zoom for a projector on the desktop: the core's layout rules
// (midend/zoom_layout.h: twips to pixels at a zoom, the steps, the fitting
// step) in Qt's rectangles and sizes, and where a window goes on its screen.
#pragma once

#include "midend/zoom_layout.h"

#include <QRect>
#include <QSize>

namespace common {

// A control's place and size from its table place and size in twips (zoomedBox).
QRect zoomedRect(int left, int top, int width, int height, int percent);
// A window's client size: the size wanted, no larger than the available area
// holds with the window's frame (pixels the desktop adds around it).
QSize fittedWindowSize(QSize wanted, QSize frame, QSize available);
// Where the upper left corner of a window's outer rectangle (its frame
// included) goes so that all of it lies on the available area, moved as
// little as possible; a window larger than the area keeps its upper left
// corner on it.
QPoint placedOnScreen(const QRect& outer, const QRect& available);
// The largest step at which a window of that table size plus its frame fits
// the available area of its screen (the core's fittingZoom).
int fittingZoom(int widthTwips, int heightTwips, QSize frame, QSize available);

}  // namespace common
