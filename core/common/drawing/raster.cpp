#include "drawing/raster.h"

#include "drawing/raster_shapes.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <utility>

namespace common {
namespace {

// How far off a wide dot's center may lie, in sums of the buffer's sides and
// the pen, before it falls nowhere.
constexpr double kFarDots = 4.0;

constexpr Pixel kOpaque = 0xff000000u;  // the alpha byte of every pixel

}  // namespace

void fillPixels(Pixel* p, std::size_t n, Pixel word) {
    // A word of four equal bytes (the white and black backgrounds) is a
    // byte fill, the C library's fastest (WebAssembly's memory.fill); any
    // other one word after word, a loop the compiler writes as several words
    // a store.
    if ((word & 0xffu) * 0x01010101u == word) {
        std::memset(p, int(word & 0xffu), n * sizeof(Pixel));
        return;
    }
    for (std::size_t i = 0; i < n; ++i) p[i] = word;
}

void copyColors(const PixelBuffer& b, const Pixel* from, Pixel* to, std::size_t n) {
    if (b.order() == ChannelOrder::Desktop) std::memcpy(to, from, n * sizeof(Pixel));
    else
        for (std::size_t i = 0; i < n; ++i) to[i] = toCanvasOrder(from[i]);
}

void PixelBuffer::fill(Pixel color) { fillPixels(pixels_.data(), pixels_.size(), pack(color)); }

void PixelBuffer::setOrder(ChannelOrder order) {
    if (order == order_) return;
    // Red and blue change places in every word: the same colors in the new order.
    for (Pixel& p : pixels_) p = order == ChannelOrder::Desktop ? fromCanvasOrder(p) : toCanvasOrder(p);
    order_ = order;
}

void PixelBuffer::resize(int width, int height) {
    width_ = std::max(width, 1), height_ = std::max(height, 1);
    pixels_.assign(size_t(width_) * size_t(height_), 0);
    ++generation_;
}

PixelRect PixelBuffer::fillWords(int left, int top, int right, int bottom, Pixel word) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, width_ - 1);
    bottom = std::min(bottom, height_ - 1);
    if (right < left || bottom < top) return {};
    Pixel* p = row(top) + left;
    const std::ptrdiff_t s = stride();
    if (left == right) {
        // A one-pixel column, as an animation's wipe: walk down it.
        for (int y = top; y <= bottom; ++y, p += s) *p = word;
    } else if (right - left == 1) {
        // A two-pixel band (the wipe and the dots of a 2-pixel pen): one
        // 8-byte write a row.
        const std::uint64_t two = std::uint64_t(word) << 32 | word;
        for (int y = top; y <= bottom; ++y, p += s) std::memcpy(p, &two, sizeof two);
    } else if (right - left < 4) {
        // A narrow band (a wide pen's wipe, a wide dot): a few pixels a row.
        const int n = right - left + 1;
        for (int y = top; y <= bottom; ++y, p += s)
            for (int i = 0; i < n; ++i) p[i] = word;
    } else {
        const std::size_t n = std::size_t(right - left + 1);
        if (n == std::size_t(width_)) fillPixels(p, n * std::size_t(bottom - top + 1), word);  // whole rows: one run
        else
            for (int y = top; y <= bottom; ++y, p += s) fillPixels(p, n, word);
    }
    return {left, top, right, bottom};
}

void PixelBuffer::drawThinLine(double x1, double y1, double x2, double y2, Pixel color, bool squareEnds) {
    if (x1 == x2 && y1 == y2) drawThinDot(*this, x1, y1, color);
    else drawThinSegment(*this, x1, y1, x2, y2, color, squareEnds);
}

bool wideDotBox(const Mapping& m, const Dot& d, int pen, int width, int height, PixelRect& box) {
    if (!std::isfinite(d.x) || !std::isfinite(d.y)) return false;
    const double dx = m.x(d.x), dy = m.y(d.y);
    const double limit = kFarDots * (width + height + pen);
    if (std::fabs(dx) > limit || std::fabs(dy) > limit) return false;
    // The pixel holding the point, widened as the stroke of a box edge is.
    const int lo = (pen - 1) / 2;
    box.left = std::max(floorToInt(dx) - lo, 0), box.top = std::max(floorToInt(dy) - lo, 0);
    box.right = std::min(floorToInt(dx) - lo + pen - 1, width - 1);
    box.bottom = std::min(floorToInt(dy) - lo + pen - 1, height - 1);
    return !box.empty();
}

PixelRect writeDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, Pixel color) {
    const Pixel word = b.pack(color);
    const double W = b.width(), H = b.height();
    Pixel* const pixels = b.pixels();
    const std::ptrdiff_t stride = b.stride();
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, bottom = INT_MIN;
    for (const Dot& d : dots) {
        int ix, iy;
        if (!dotPixel(m, d, W, H, ix, iy)) continue;
        pixels[iy * stride + ix] = word;
        l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), bottom = std::max(bottom, iy);
    }
    return r >= l ? PixelRect{l, t, r, bottom} : PixelRect{};
}

namespace {

// A word of the buffer's order over the box.
void fillBox(PixelBuffer& b, const PixelRect& box, Pixel c) {
    for (int y = box.top; y <= box.bottom; ++y) std::fill(b.row(y) + box.left, b.row(y) + box.right + 1, c);
}

}  // namespace

PixelRect writeWideDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, int pen, Pixel color) {
    const Pixel word = b.pack(color);
    PixelRect all;
    for (const Dot& d : dots) {
        PixelRect box;
        if (!wideDotBox(m, d, pen, b.width(), b.height(), box)) continue;
        fillBox(b, box, word);
        all.unite(box);
    }
    return all;
}

PixelRect writeColoredDots(PixelBuffer& b, const Mapping& m, std::span<const Dot> dots, const Pixel* colors, int pen) {
    return withPacking(b, [&](auto pack) {
        if (pen == 1) {
            const double W = b.width(), H = b.height();
            int l = INT_MAX, t = INT_MAX, r = INT_MIN, bottom = INT_MIN;
            for (size_t i = 0; i < dots.size(); ++i) {
                int ix, iy;
                if (!dotPixel(m, dots[i], W, H, ix, iy)) continue;
                b.row(iy)[ix] = pack(colors[i] | kOpaque);
                l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), bottom = std::max(bottom, iy);
            }
            return r >= l ? PixelRect{l, t, r, bottom} : PixelRect{};
        }
        PixelRect all;
        for (size_t i = 0; i < dots.size(); ++i) {
            PixelRect box;
            if (!wideDotBox(m, dots[i], pen, b.width(), b.height(), box)) continue;
            fillBox(b, box, pack(colors[i] | kOpaque));
            all.unite(box);
        }
        return all;
    });
}

DotPlaces placeDots(std::shared_ptr<const std::vector<Dot>> list, const Mapping& m, const PixelBuffer& b) {
    DotPlaces p;
    p.mapping = m;
    p.width = b.width(), p.height = b.height();
    const double W = p.width, H = p.height;
    const std::vector<Dot>& dots = *list;
    p.offsets.reserve(dots.size());
    for (size_t i = 0; i < dots.size();) {
        const size_t end = std::min(dots.size(), i + kDotsPerChunk);
        int l = INT_MAX, t = INT_MAX, r = INT_MIN, bottom = INT_MIN;
        for (; i < end; ++i) {
            int ix, iy;
            if (!dotPixel(m, dots[i], W, H, ix, iy)) continue;
            p.offsets.push_back(static_cast<std::uint32_t>(iy * b.stride() + ix));
            l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), bottom = std::max(bottom, iy);
        }
        p.chunkEnds.push_back(static_cast<std::uint32_t>(p.offsets.size()));
        p.chunkBounds.push_back(r >= l ? PixelRect{l, t, r, bottom} : PixelRect{});
    }
    p.list = std::move(list);
    return p;
}

// Cohen-Sutherland: each end outside is moved onto the edge it lies beyond,
// until both are inside or both lie beyond one same edge.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double lox, double loy, double hix, double hiy) {
    auto code = [&](double x, double y) {
        return (x < lox ? 1 : 0) | (x > hix ? 2 : 0) | (y < loy ? 4 : 0) | (y > hiy ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int round = 0; round < 8; ++round) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        const int out = c1 ? c1 : c2;
        double x, y;
        if (out & 1) {
            x = lox;
            y = y1 + (y2 - y1) * ((lox - x1) / (x2 - x1));
        } else if (out & 2) {
            x = hix;
            y = y1 + (y2 - y1) * ((hix - x1) / (x2 - x1));
        } else if (out & 4) {
            y = loy;
            x = x1 + (x2 - x1) * ((loy - y1) / (y2 - y1));
        } else {
            y = hiy;
            x = x1 + (x2 - x1) * ((hiy - y1) / (y2 - y1));
        }
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (out == c1) {
            x1 = x, y1 = y, c1 = code(x1, y1);
        } else {
            x2 = x, y2 = y, c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
}

namespace {

// The counter-clockwise span of an arc from start to end, radians, in (0, 2 pi];
// 0 for an arc of no length. Angles that differ by whole turns within the
// precision of single-precision angles are a full circle, not an arc of a few
// ten-millionths of a radian.
double arcSpan(float start, float end) {
    if (start == end) return 0;
    constexpr double fullTurn = 2 * std::numbers::pi;
    const double d = double(end) - double(start);
    const double turns = std::nearbyint(d / fullTurn);
    const float big = std::max({std::fabs(start), std::fabs(end), float(fullTurn)});
    const double ulp = double(std::nextafter(big, INFINITY)) - big;
    if (turns != 0 && std::fabs(d - turns * fullTurn) <= 4 * ulp) return fullTurn;
    double span = std::fmod(d, fullTurn);
    if (span < 0) span += fullTurn;
    return span;
}

}  // namespace

bool screenArc(float start, float end, double sx, double sy, ScreenArc& arc) {
    const double span = arcSpan(start, end);
    if (span == 0) return false;
    // User angles to the screen's: a mirrored axis mirrors the angle and turns the direction.
    const double sgnX = sx > 0 ? 1 : -1, sgnY = sy < 0 ? 1 : -1;
    const double a0 = std::atan2(sgnY * std::sin(double(start)), sgnX * std::cos(double(start)));
    const double toDeg = 180.0 / std::numbers::pi;
    arc.startDegrees = a0 * toDeg;
    arc.sweepDegrees = span * sgnX * sgnY * toDeg;
    return true;
}

}  // namespace common
