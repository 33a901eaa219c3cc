/*
 * Turns twips into pixels and picks zoom steps. Window and control sizes both go through
 * zoomedPixels, so the fitting test measures what would be drawn; the step searches rely on
 * kZoomSteps ascending.
 */
#include "zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace common {

int zoomedPixels(int twips, int percent) {
    // Integer division drops the fraction here, while other zooms round: 1000 twips give 66 at 100
    // % and 83 at 125 %.
    if (percent == 100) return twips / kTwipsPerPixel;
    return static_cast<int>(std::lround(static_cast<double>(twips) * percent / (kTwipsPerPixel * 100.0)));
}

QRect zoomedRect(int left, int top, int width, int height, int percent) {
    if (percent == 100)
        return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
    const int l = zoomedPixels(left, percent), t = zoomedPixels(top, percent);
    // With left and width both 105 at 150 %, the edges 10.5 and 21 become 11 and 21, so the width
    // is 10 and a neighbour starting at 210 twips touches it.
    const int r = zoomedPixels(left + width, percent), b = zoomedPixels(top + height, percent);
    return {l, t, r - l, b - t};
}

int zoomedFontPixels(int pixels, int percent) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * percent / 100.0)));
}

bool isZoomStep(int percent) {
    return std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) != std::end(kZoomSteps);
}

int zoomStepOf(std::string_view text) {
    for (int step : kZoomSteps)
        if (text == std::to_string(step)) return step;
    return 0;
}

int boundedZoom(int percent) { return std::clamp(percent, kMinZoom, kMaxZoom); }

// The zoom need not be a step itself: from 130, up gives 150 and down gives 125. Direction 0 only
// bounds it.
int nextZoomStep(int percent, int direction) {
    if (direction > 0) {
        for (int step : kZoomSteps)
            if (step > percent) return step;
        return kMaxZoom;
    }
    if (direction < 0) {
        for (auto it = std::rbegin(kZoomSteps); it != std::rend(kZoomSteps); ++it)
            if (*it < percent) return *it;
        return kMinZoom;
    }
    return boundedZoom(percent);
}

int fittingZoom(int widthTwips, int heightTwips, QSize frame, QSize available) {
    int best = kMinZoom;
    for (int step : kZoomSteps) {
        const QSize window(zoomedPixels(widthTwips, step) + frame.width(), zoomedPixels(heightTwips, step) + frame.height());
        // The last step that fits is the largest; the frame is added unzoomed.
        if (window.width() <= available.width() && window.height() <= available.height()) best = step;
    }
    return best;
}

QSize fittedWindowSize(QSize wanted, QSize frame, QSize available) {
    // The lower bound comes last, so a frame larger than the area still leaves 1 x 1.
    return wanted.boundedTo(available - frame).expandedTo(QSize(1, 1));
}

QPoint placedOnScreen(const QRect& outer, const QRect& available) {
    QRect placed = outer;
    if (placed.right() > available.right()) placed.moveRight(available.right());
    if (placed.bottom() > available.bottom()) placed.moveBottom(available.bottom());
    // Left and top are corrected last so that they win when the window is larger than the area.
    if (placed.left() < available.left()) placed.moveLeft(available.left());
    if (placed.top() < available.top()) placed.moveTop(available.top());
    return placed.topLeft();
}

}  // namespace common
