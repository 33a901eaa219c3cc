#include "midend/zoom_layout.h"

#include "midend/controls.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

namespace common {

int zoomedPixels(int twips, int percent) {
    if (percent == 100) return twips / kTwipsPerPixel;
    return static_cast<int>(std::lround(static_cast<double>(twips) * percent / (kTwipsPerPixel * 100.0)));
}

PixelBox zoomedBox(int left, int top, int width, int height, int percent) {
    if (percent == 100)
        return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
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

bool isZoomStep(int percent) {
    return std::find(std::begin(kZoomSteps), std::end(kZoomSteps), percent) != std::end(kZoomSteps);
}

int zoomStepOf(std::string_view text) {
    for (int step : kZoomSteps)
        if (text == std::to_string(step)) return step;
    return 0;
}

int boundedZoom(int percent) { return std::clamp(percent, kMinZoom, kMaxZoom); }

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

int fittingZoom(int widthTwips, int heightTwips, PixelSize frame, PixelSize available) {
    int best = kMinZoom;
    for (int step : kZoomSteps) {
        const int width = zoomedPixels(widthTwips, step) + frame.width;
        const int height = zoomedPixels(heightTwips, step) + frame.height;
        if (width <= available.width && height <= available.height) best = step;
    }
    return best;
}

}  // namespace common
