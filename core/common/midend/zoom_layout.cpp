/*
 * Turns twips into pixels and picks zoom steps. Boxes and the fitting test both go through
 * zoomedPixels, so they round alike, and the step functions for kZoomSteps wrap general ones that
 * take any list in rising order.
 */
#include "midend/zoom_layout.h"

#include "midend/controls.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace common {

int zoomedPixels(int twips, int percent) {
    // Integer division drops the fraction here, while other zooms round: 20 twips give 1 pixel at
    // 100 % but 2 at 125 % (1.67).
    if (percent == 100) return twips / kTwipsPerPixel;
    return static_cast<int>(std::lround(static_cast<double>(twips) * percent / (kTwipsPerPixel * 100.0)));
}

PixelBox zoomedBox(int left, int top, int width, int height, int percent) {
    if (percent == 100)
        return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
    // Rounding the width by itself could overlap a neighbour: left 15 and width 15 at 150 % give
    // edges 2 and 3, so width 1, where 1.5 alone would round to 2.
    const int l = zoomedPixels(left, percent), t = zoomedPixels(top, percent);
    const int r = zoomedPixels(left + width, percent), b = zoomedPixels(top + height, percent);
    return {l, t, r - l, b - t};
}

int zoomedFontPixels(int pixels, int percent) {
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(pixels) * percent / 100.0)));
}

int listRowPixels(int percent) { return zoomedFontPixels(kListRowPixels, percent); }

int controlFontPixels(unsigned flags, int percent) {
    return zoomedFontPixels((flags & LargeBold) ? kLargeFontPixels : kFontPixels, percent);
}

int framePixels(double scale) { return std::max(1, static_cast<int>(std::lround(kFramePixels * scale))); }

bool isStepIn(std::span<const int> steps, int percent) {
    return std::find(steps.begin(), steps.end(), percent) != steps.end();
}

int stepNamedIn(std::span<const int> steps, std::string_view text) {
    for (int step : steps)
        if (text == std::to_string(step)) return step;
    return 0;
}

int nextStepIn(std::span<const int> steps, int percent, int direction, int above, int below) {
    // The first hit is the nearest step only because the list rises; from 130, up gives 150 and
    // the reversed walk down gives 125.
    if (direction > 0) {
        for (int step : steps)
            if (step > percent) return step;
        return above;
    }
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (*it < percent) return *it;
    return below;
}

bool isZoomStep(int percent) { return isStepIn(kZoomSteps, percent); }

int zoomStepOf(std::string_view text) { return stepNamedIn(kZoomSteps, text); }

int boundedZoom(int percent) { return std::clamp(percent, kMinZoom, kMaxZoom); }

int nextZoomStep(int percent, int direction) {
    // Without this case nextStepIn would treat direction 0 as a step down.
    if (direction == 0) return boundedZoom(percent);
    return nextStepIn(kZoomSteps, percent, direction, kMaxZoom, kMinZoom);
}

int fittingZoom(int widthTwips, int heightTwips, PixelSize frame, PixelSize available) {
    // Later fits overwrite earlier ones, so the largest wins: 4500 x 3000 twips with a 10 x 30
    // frame in 640 x 480 needs 610 x 430 at 200 % and 760 wide at 250 %, giving 200.
    int best = kMinZoom;
    for (int step : kZoomSteps) {
        const int width = zoomedPixels(widthTwips, step) + frame.width;
        const int height = zoomedPixels(heightTwips, step) + frame.height;
        if (width <= available.width && height <= available.height) best = step;
    }
    return best;
}

}  // namespace common
