// The zoom of a page in a browser: the desktop's steps and, in the page
// only, steps below 100 %; the zoom at which a window fits the browser's
// window (below 100 % any whole percent down to kMinPageZoom, so that a
// phone held upright gets the window fitted to its width); the zoom a page
// opens at and keeps when the screen turns. The desktop keeps its own steps
// (zoom_layout.h).
#pragma once

#include "zoom_layout.h"

#include <string_view>

namespace common {

// The page's zoom steps, percent: the desktop's and four below them.
inline constexpr int kPageZoomSteps[] = {50, 67, 75, 90, 100, 125, 150, 200, 250, 300};
// The least zoom a page is fitted to, percent: below it no text is readable.
inline constexpr int kMinPageZoom = 25;

// True for one of kPageZoomSteps.
bool isPageZoomStep(int percent);
// The page step a kept text names when it is exactly its digits ("75"), else 0.
int pageZoomStepOf(std::string_view text);
// A zoom brought into the page's range, kMinPageZoom to kMaxZoom.
int pageBoundedZoom(int percent);
// The next page step above (direction > 0) or below (direction < 0) a zoom;
// the ends stay where they are.
int nextPageZoomStep(int percent, int direction);
// The zoom at which a window of widthTwips x heightTwips at 100 %, with a
// frame of frame pixels around it, fits the available area: the largest
// step of 100 % or more that fits, else the largest whole percent below 100
// that fits, at least kMinPageZoom.
int pageFittingZoom(int widthTwips, int heightTwips, PixelSize frame, PixelSize available);
// The zoom a page opens at. stored: the step the browser kept (0: nothing
// kept, -1: a kept text that names no step). A touch-first screen with
// nothing kept opens fitted; anything else at the kept step or 100 %.
// The result is wanted by pageZoom below: 0 means "fit".
int wantedZoom(int stored, bool touchFirst);
// The zoom shown for a wanted zoom (0: fit) where fit is the fitting zoom
// now: never larger than fits, so that the whole window shows when the page
// opens or the screen turns.
int pageZoom(int wanted, int fit);
// True when the area is upright and the window would be shown larger with
// the area turned sideways: the page says so.
bool largerTurned(int widthTwips, int heightTwips, PixelSize frame, PixelSize available);

}  // namespace common
