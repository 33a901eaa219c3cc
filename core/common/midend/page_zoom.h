// The zoom of a page in a browser: the desktop's steps and, in the page
// only, steps below 100 %; the zoom at which a window fits the browser's
// window (below 100 % any whole percent down to kMinPageZoom, so that a
// phone held upright gets the window fitted to its width); the zoom a page
// opens at and keeps when the screen turns. The desktop keeps its own steps
// (zoom_layout.h).
#pragma once

#include "midend/zoom_layout.h"

#include <optional>
#include <string>
#include <string_view>

namespace common {

// The page's zoom steps, percent: the desktop's and four below them.
inline constexpr int kPageZoomSteps[] = {50, 67, 75, 90, 100, 125, 150, 200, 250, 300};
// The least zoom a page is fitted to, percent: below it no text is readable.
inline constexpr int kMinPageZoom = 25;
// The wanted zoom that means "fit": the window at whatever zoom fits the
// screen now (the page's Fit to screen, and the opening zoom of a touch screen).
inline constexpr int kFitZoom = 0;
// What the browser keeps for a fit: a fit below 100 % is a whole percent
// that names no step, so the choice is kept, not the percent it gave.
inline constexpr std::string_view kKeptFit = "fit";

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
// The text the browser keeps for a zoom the student chose (kFitZoom: fit):
// a step's digits, kKeptFit for a fit; empty (keep nothing) for a zoom that
// is neither.
std::string keptPageZoom(int wanted);
// The zoom a page opens at, from the text the browser kept (nullopt:
// nothing kept): a step kept exactly as its digits, a fit kept as kKeptFit,
// else 100 %; a touch-first screen with nothing kept opens fitted. The
// result is wanted by pageZoom below (kFitZoom: fit).
int wantedZoom(std::optional<std::string_view> kept, bool touchFirst);
// The zoom shown for a wanted zoom (kFitZoom: fit) where fit is the fitting zoom
// now: never larger than fits, so that the whole window shows when the page
// opens or the screen turns.
int pageZoom(int wanted, int fit);
// True when the area is upright and the window would be shown larger with
// the area turned sideways: the page says so.
bool largerTurned(int widthTwips, int heightTwips, PixelSize frame, PixelSize available);

}  // namespace common
