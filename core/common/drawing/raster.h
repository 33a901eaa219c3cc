// The raster of the drawing surfaces in standard C++: a 32-bit pixel buffer
// and what is written straight into it (dots, boxes, horizontal and vertical
// lines, wipes, one-pixel diagonal lines, pictures at one image pixel per
// device pixel), aliased; the rules of the shapes are in raster_shapes.h.
//
// Coordinates are device pixels. A dot's pixel is the one that contains its
// point; a line handed to drawThinLine is in the painter's convention, where
// pixel (i, j) has its centre at the whole point (i, j), so callers shift their points by half a pixel to mean "the
// pixel that contains the point". Pen widths are whole device pixels.
#pragma once

#include "drawing/dot.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace common {

// A 32-bit pixel. As a color (the record's, the ops', the pictures' rows)
// it is 0xffRRGGBB; as a word in a buffer it is in the buffer's channel order.
using Pixel = std::uint32_t;

// The order of a buffer's channels in memory, chosen by the shell that shows
// the buffer, so that it shows the words as they are without a copy.
enum class ChannelOrder : std::uint8_t {
    // Words 0xAARRGGBB (bytes B, G, R, A on a little-endian machine), as
    // QImage::Format_RGB32 lays them out.
    Desktop,
    // Bytes R, G, B, A in memory, as the canvas's ImageData takes them
    // (words 0xAABBGGRR on a little-endian machine).
    Canvas,
};

// A color 0xAARRGGBB as a word of the canvas's order, and back.
constexpr Pixel toCanvasOrder(Pixel argb) {
    if constexpr (std::endian::native == std::endian::little)
        return (argb & 0xff00ff00u) | ((argb >> 16) & 0xffu) | ((argb & 0xffu) << 16);
    else return std::rotl(argb, 8);
}
constexpr Pixel fromCanvasOrder(Pixel word) {
    if constexpr (std::endian::native == std::endian::little) return toCanvasOrder(word);
    else return std::rotr(word, 8);
}

// Device pixels; larger circles and arcs are not drawn.
inline constexpr double kMaxCircleRadius = 16384;

// The whole pixel a device coordinate lies in.
inline int floorToInt(double v) { return static_cast<int>(std::floor(v)); }

// An inclusive box of device pixels; empty when right < left or bottom < top.
struct PixelRect {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    // Grows to hold r as well.
    void unite(const PixelRect& r) {
        if (r.empty()) return;
        if (empty()) {
            *this = r;
            return;
        }
        left = std::min(left, r.left), top = std::min(top, r.top);
        right = std::max(right, r.right), bottom = std::max(bottom, r.bottom);
    }
};

// n words from p on set to one word (already in the buffer's order).
void fillPixels(Pixel* p, std::size_t n, Pixel word);

// Rows of pixels, each `stride` words long, in the channel order its owner
// chose (a shell shows the words without a copy). Every call that takes a
// color takes it as 0xAARRGGBB and writes it in the buffer's order, converted
// once per call; only the words themselves follow the order.
class PixelBuffer {
public:
    // Made anew at that size (at least 1 x 1); the pixels are then undefined.
    // The channel order stays.
    void resize(int width, int height);
    // The channel order of the words; the pixels there are converted, so
    // that their colors stay.
    void setOrder(ChannelOrder order);
    ChannelOrder order() const { return order_; }
    // A color 0xAARRGGBB as a word of this buffer, and a word as the color.
    Pixel pack(Pixel color) const { return order_ == ChannelOrder::Desktop ? color : toCanvasOrder(color); }
    Pixel unpack(Pixel word) const { return order_ == ChannelOrder::Desktop ? word : fromCanvasOrder(word); }
    // The color of a pixel inside the buffer, 0xAARRGGBB.
    Pixel colorAt(int x, int y) const { return unpack(pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]); }
    int width() const { return width_; }
    int height() const { return height_; }
    std::ptrdiff_t stride() const { return width_; }  // words from one row to the next
    Pixel* pixels() { return pixels_.data(); }
    const Pixel* pixels() const { return pixels_.data(); }
    Pixel* row(int y) { return pixels_.data() + std::ptrdiff_t(y) * stride(); }
    const Pixel* row(int y) const { return pixels_.data() + std::ptrdiff_t(y) * stride(); }
    // Counts every reallocation: drawing that began in one buffer stops when
    // a push made another.
    unsigned generation() const { return generation_; }
    void fill(Pixel color);
    // Fills the inclusive box, clipped to the buffer; the clipped box.
    PixelRect fillRect(int left, int top, int right, int bottom, Pixel color) {
        return fillWords(left, top, right, bottom, pack(color));
    }
    // The same with a word already in the buffer's order.
    PixelRect fillWords(int left, int top, int right, int bottom, Pixel word);
    // A 1-device-pixel diagonal line in the painter's convention, square
    // ends (half a pixel beyond each end) or flat; clipped to the buffer.
    void drawThinLine(double x1, double y1, double x2, double y2, Pixel color, bool squareEnds = true);

private:
    std::vector<Pixel> pixels_;
    int width_ = 0, height_ = 0;
    unsigned generation_ = 0;
    ChannelOrder order_ = ChannelOrder::Desktop;
};

// User coordinates to device pixels: x1, y1 the upper-left corner, sx, sy
// device pixels per user unit (signed).
struct Mapping {
    double x1 = 0, y1 = 0, sx = 1, sy = 1;
    double x(double ux) const { return (ux - x1) * sx; }
    double y(double uy) const { return (uy - y1) * sy; }
    bool operator==(const Mapping&) const = default;
};

// The pixel a one-pixel dot takes: the one holding its point; false when it
// lies outside a width x height buffer (or is not finite).
inline bool dotPixel(const Mapping& m, const Dot& d, double width, double height, int& ix, int& iy) {
    const double dx = (double(d.x) - m.x1) * m.sx, dy = (double(d.y) - m.y1) * m.sy;
    // Also false for NaN and infinite coordinates.
    if (!(dx >= 0 && dy >= 0 && dx < width && dy < height)) return false;
    ix = static_cast<int>(dx), iy = static_cast<int>(dy);
    return true;
}

// Calls f with the packing of the buffer's order as a function object of a
// type of its own: a loop over many colors (a picture, dots each of its own
// color) takes the order's branch once, not once a pixel.
template <class F>
decltype(auto) withPacking(const PixelBuffer& b, F&& f) {
    if (b.order() == ChannelOrder::Desktop) return f([](Pixel c) { return c; });
    return f([](Pixel c) { return toCanvasOrder(c); });
}

// n colors 0xffRRGGBB from a picture's row as words of the buffer's order.
void copyColors(const PixelBuffer& b, const Pixel* from, Pixel* to, std::size_t n);

// The box of device pixels of a dot pen pixels wide centered on its point,
// clipped to the buffer; false when none (points not finite or far off, where
// the pixel arithmetic would overflow, fall nowhere).
bool wideDotBox(const Mapping& m, const Dot& d, int pen, int width, int height, PixelRect& box);

// One-pixel dots of one color; the box they took.
PixelRect writeDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, Pixel color);
// Dots pen pixels wide of one color; the box they took.
PixelRect writeWideDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, int pen, Pixel color);
// Dots each of its own color (0xAARRGGBB, made opaque), in order; the box they took.
PixelRect writeColoredDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, const Pixel* colors, int pen);

// Dots handed over in chunks of this many, with one look at the dirty box and
// the clock per chunk.
inline constexpr std::size_t kDotsPerChunk = 4096;

// Where the one-pixel dots of a kept list fall at one mapping, worked out
// once: drawing the same list again at the same scale only writes them.
struct DotPlaces {
    std::shared_ptr<const std::vector<Dot>> list;
    Mapping mapping;
    int width = 0, height = 0;
    std::vector<std::uint32_t> offsets;    // word offsets of the dots inside the buffer
    std::vector<std::uint32_t> chunkEnds;  // end in offsets of each chunk of kDotsPerChunk dots
    std::vector<PixelRect> chunkBounds;    // pixels each chunk takes
    bool fits(const std::shared_ptr<const std::vector<Dot>>& l, const Mapping& m, const PixelBuffer& b) const {
        return list == l && mapping == m && width == b.width() && height == b.height();
    }
};
DotPlaces placeDots(std::shared_ptr<const std::vector<Dot>> list, const Mapping& m, const PixelBuffer& b);

// A picture of width x height colors 0xffRRGGBB (rows of stride words) from
// the upper left corner at scale device pixels per picture pixel: each device
// pixel whose centre the scaled picture covers takes the picture pixel under
// that centre; clipped to the buffer. False when there is nothing to draw
// from (no rows, no pixels, a scale that is not positive and finite).
bool writeBlockPicture(PixelBuffer& b, const Pixel* rows, std::ptrdiff_t stride, int width, int height, double scale);

// Cuts the segment down to the box; false when nothing is left. A clipped end
// is put exactly on the boundary, so segments from far outside (1e30 pixels)
// keep their precision inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right, double bottom);

// An arc as the screen draws it: from startDegrees turning sweepDegrees
// (counter-clockwise on the screen when positive, y growing downward).
struct ScreenArc {
    double startDegrees = 0;
    double sweepDegrees = 0;
};
// The arc counter-clockwise in user coordinates from start to end (radians)
// on the screen of a mapping with those signs (sx, sy); false for an arc of
// no length.
bool screenArc(float start, float end, double sx, double sy, ScreenArc& arc);

}  // namespace common
