/*
 * Takes a page's zoom from the text the browser kept to the percent shown. A kept text becomes a
 * wanted zoom, which may be kFitZoom, and pageZoom caps that by the fit pageFittingZoom found for
 * the screen. The functions share no state, so a new fit can be applied to the same wanted zoom at
 * any time.
 */
#include "midend/page_zoom.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace common {

bool isPageZoomStep(int percent) { return isStepIn(kPageZoomSteps, percent); }

int pageZoomStepOf(std::string_view text) { return stepNamedIn(kPageZoomSteps, text); }

int pageBoundedZoom(int percent) { return std::clamp(percent, kMinPageZoom, kMaxZoom); }

int nextPageZoomStep(int percent, int direction) {
    if (direction == 0) return pageBoundedZoom(percent);
    // The lower end handed over is the first step, or the current zoom where that is smaller: 50
    // at a zoom of 75, but 40 at a fitted 40.
    return nextStepIn(kPageZoomSteps, percent, direction, kMaxZoom,
                      std::min(pageBoundedZoom(percent), kPageZoomSteps[0]));
}

namespace {

bool fits(int widthTwips, int heightTwips, PixelSize frame, PixelSize available, int percent) {
    return zoomedPixels(widthTwips, percent) + frame.width <= available.width &&
           zoomedPixels(heightTwips, percent) + frame.height <= available.height;
}

}  // namespace

int pageFittingZoom(int widthTwips, int heightTwips, PixelSize frame, PixelSize available) {
    if (fits(widthTwips, heightTwips, frame, available, kMinZoom))
        return fittingZoom(widthTwips, heightTwips, frame, available);
    for (int percent = kMinZoom - 1; percent > kMinPageZoom; --percent)
        if (fits(widthTwips, heightTwips, frame, available, percent)) return percent;
    // Returned untested: even at this zoom the window may be larger than the area.
    return kMinPageZoom;
}

std::string keptPageZoom(int wanted) {
    if (wanted == kFitZoom) return std::string(kKeptFit);
    return isPageZoomStep(wanted) ? std::to_string(wanted) : std::string();
}

int wantedZoom(std::optional<std::string_view> kept, bool touchFirst) {
    // touchFirst counts only when nothing was kept; a kept "80", which names no step, gives
    // kMinZoom on a touch screen too.
    if (!kept) return touchFirst ? kFitZoom : kMinZoom;
    if (*kept == kKeptFit) return kFitZoom;
    const int step = pageZoomStepOf(*kept);
    return step > 0 ? step : kMinZoom;
}

int pageZoom(int wanted, int fit) {
    if (wanted <= kFitZoom) return fit;
    // Where 80 fits, a wanted 150 shows 80 and a wanted 75 stays 75.
    return std::min(pageBoundedZoom(wanted), fit);
}

bool largerTurned(int widthTwips, int heightTwips, PixelSize frame, PixelSize available) {
    if (available.height <= available.width) return false;
    const PixelSize turned{available.height, available.width};
    return pageFittingZoom(widthTwips, heightTwips, frame, turned) >
           pageFittingZoom(widthTwips, heightTwips, frame, available);
}

}  // namespace common
