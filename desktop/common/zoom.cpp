/*
 * Converts between Qt's geometry types and the core's zoom layout, and keeps windows within their
 * screen.
 */
#include "zoom.h"

namespace common {

QRect zoomedRect(int left, int top, int width, int height, int percent) {
    const PixelBox b = zoomedBox(left, top, width, height, percent);
    return {b.left, b.top, b.width, b.height};
}

int fittingZoom(int widthTwips, int heightTwips, QSize frame, QSize available) {
    // The PixelSize arguments select the core's overload, so this is no recursion.
    return fittingZoom(widthTwips, heightTwips, PixelSize{frame.width(), frame.height()},
                       PixelSize{available.width(), available.height()});
}

QSize fittedWindowSize(QSize wanted, QSize frame, QSize available) {
    // A frame larger than the area gives a negative size, which ends as 1 by 1.
    return wanted.boundedTo(available - frame).expandedTo(QSize(1, 1));
}

QPoint placedOnScreen(const QRect& outer, const QRect& available) {
    QRect placed = outer;
    // Left and top come last, so they win when the window is too large.
    if (placed.right() > available.right()) placed.moveRight(available.right());
    if (placed.bottom() > available.bottom()) placed.moveBottom(available.bottom());
    if (placed.left() < available.left()) placed.moveLeft(available.left());
    if (placed.top() < available.top()) placed.moveTop(available.top());
    return placed.topLeft();
}

}  // namespace common
