// A window's layout in pixels, the same for every shell: the table's twips
// turned into pixels at a zoom in percent, the zoom steps for a projector
// with the largest one that fits a free area, the fonts' pixel sizes and a
// framed drawing's border. Plain numbers; each shell places its widgets or
// page elements by them.
#pragma once

#include <span>
#include <string_view>

namespace common {

// Twips (1/1440 inch) per pixel at 96 DPI and 100 %.
inline constexpr int kTwipsPerPixel = 15;

// The zoom steps for a projector, in percent.
inline constexpr int kZoomSteps[] = {100, 125, 150, 200, 250, 300};
inline constexpr int kMinZoom = 100;
inline constexpr int kMaxZoom = 300;

// The windows' font: a sans serif at 8.25 point (11 pixels at 96 DPI); the
// large bold of the two "-" buttons is 9.75 point (13 pixels).
inline constexpr const char* kFontFamily = "Liberation Sans";
inline constexpr int kFontPixels = 11;
inline constexpr int kLargeFontPixels = 13;

// The border of a framed drawing, pixels at 100 %.
inline constexpr int kFramePixels = 2;

// A place and size in pixels.
struct PixelBox {
    int left = 0, top = 0, width = 0, height = 0;
    friend constexpr bool operator==(const PixelBox&, const PixelBox&) = default;
};
// A size in pixels.
struct PixelSize {
    int width = 0, height = 0;
};

// A twips coordinate in pixels at a zoom in percent: at 100 % the whole
// pixels of twips / kTwipsPerPixel, as the windows have always been placed;
// at any other zoom twips / kTwipsPerPixel x zoom / 100 rounded to the
// nearest pixel.
int zoomedPixels(int twips, int percent);
// A control's place and size from its table place and size in twips. Away
// from 100 % the four edges are zoomed and the size is what lies between
// them, so controls that touch or line up in the table still do.
PixelBox zoomedBox(int left, int top, int width, int height, int percent);
// A list's row at 100 %, pixels: the line of the windows' font and one
// pixel, as the desktop lays it; a browser's font metrics differ by engine.
inline constexpr int kListRowPixels = 13;
// A list's row at a zoom, at least 1.
int listRowPixels(int percent);
// A font's pixel size at a zoom, at least 1.
int zoomedFontPixels(int pixels, int percent);
// The pixel size of a control's font with these flags (controls.h) at a zoom.
int controlFontPixels(unsigned flags, int percent);
// The border of a framed drawing at a scale (1 = 100 %), at least 1 pixel.
int framePixels(double scale);
// The rules of a list of zoom steps in rising order, for the desktop's steps
// and the page's alike: whether a zoom is one of them, the step a text names
// (exactly its digits), and the next step above (direction > 0) or below
// (direction < 0) a zoom, or past the last one, above or below.
bool isStepIn(std::span<const int> steps, int percent);
int stepNamedIn(std::span<const int> steps, std::string_view text);
int nextStepIn(std::span<const int> steps, int percent, int direction, int above, int below);
// True for one of kZoomSteps: the zooms a start option or a setting may name.
bool isZoomStep(int percent);
// The step a text names when it is exactly the digits of one of kZoomSteps
// ("150"), else 0: no blank, sign or leading zero around them (" 150",
// "+150", "0150"). The one rule for --zoom, the settings file and the zoom
// a browser kept.
int zoomStepOf(std::string_view text);
// A zoom brought into the range of the steps.
int boundedZoom(int percent);
// The next step above (direction > 0) or below (direction < 0) a zoom; the
// ends stay where they are.
int nextZoomStep(int percent, int direction);
// The largest step at which a window whose client area is widthTwips x
// heightTwips at 100 %, plus a frame of frame pixels around it (the
// desktop's window frame, the page's margins), fits into the available
// area; 100 when not even that fits.
int fittingZoom(int widthTwips, int heightTwips, PixelSize frame, PixelSize available);

}  // namespace common
