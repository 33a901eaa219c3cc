// The raster's circles, arcs, wide lines and pictures held to their pixel
// rules (raster_shapes.h), measured on the pixels themselves: over a table of
// the programs' own shapes and thousands of seeded ones (sub-pixel centres,
// radii, pens, angles, the device scales of the zoom steps), and over bad
// values that must draw nothing or a clipped shape.
#include "drawing/raster.h"
#include "drawing/raster_shapes.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t kBack = 0xffffffffu;
constexpr std::uint32_t kInk = 0xff102030u;
constexpr std::uint32_t kFill = 0xffa0b0c0u;
constexpr double kPi = std::numbers::pi;

using Pixels = std::set<std::pair<int, int>>;  // (x, y)

Pixels lit(const common::PixelBuffer& b, std::uint32_t color = kInk) {
    Pixels p;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.colorAt(x, y) == color) p.insert({x, y});
    return p;
}

common::PixelBuffer blank(int width, int height) {
    common::PixelBuffer b;
    b.resize(width, height);
    b.fill(kBack);
    return b;
}

// A circle or arc in device pixels, as the surface hands it over.
struct Ring {
    double cx, cy, r;
    int pen;
    double start = 0, sweep = 360;  // degrees
};

std::string describe(const Ring& s) {
    std::ostringstream o;
    o.precision(17);
    o << "pen " << s.pen << " at (" << s.cx << ", " << s.cy << ") r " << s.r << " from " << s.start << " turning "
      << s.sweep;
    return o.str();
}

Pixels circle(const Ring& s, int width, int height, const std::uint32_t* fill = nullptr) {
    common::PixelBuffer b = blank(width, height);
    common::drawCircleShape(b, s.cx, s.cy, s.r, s.pen, kInk, fill);
    return lit(b);
}

Pixels arc(const Ring& s, int width, int height) {
    common::PixelBuffer b = blank(width, height);
    common::drawArcShape(b, s.cx, s.cy, s.r, s.start, s.sweep, s.pen, kInk);
    return lit(b);
}

int neighbours(const Pixels& p, int x, int y) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && p.count({x + dx, y + dy});
    return n;
}

bool connected(const Pixels& p) {
    if (p.empty()) return true;
    Pixels seen{*p.begin()};
    std::vector<std::pair<int, int>> todo{*p.begin()};
    while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (p.count({x + dx, y + dy}) && seen.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
    }
    return seen.size() == p.size();
}

double offCurve(const Ring& s, int x, int y) { return std::fabs(std::hypot(x - s.cx, y - s.cy) - s.r); }

// The device scales of the zoom steps and of a doubled screen.
constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

// The programs' own circles and arcs at every scale: the chart's VSWR arcs,
// the meter's scale arc, the hub, the probe's ring, the source.
std::vector<Ring> tableRings() {
    std::vector<Ring> rings;
    for (double scale : kScales) {
        const int pen1 = std::max(1, int(std::lround(scale))), pen2 = int(std::lround(2 * scale));
        rings.push_back({199.5 * scale, 199.5 * scale, 120.25 * scale, pen2, 12.5, 270});
        rings.push_back({199.5 * scale, 199.5 * scale, 180 * scale, pen2, -90, -360});
        rings.push_back({79.5 * scale, 99.5 * scale, 62.5 * scale, pen1, 45, 90});
        rings.push_back({79.5 * scale, 99.5 * scale, 2.5 * scale, pen1});
        rings.push_back({120.3 * scale, 20.7 * scale, 3.1 * scale, pen1});
        rings.push_back({60.2 * scale, 80.9 * scale, 3.7 * scale, pen2});
        rings.push_back({30.5 * scale, 40.5 * scale, 10 * scale, pen2});
    }
    return rings;
}

// Seeded circles wholly inside a size x size buffer, of any sub-pixel centre
// or one on the pixel grid, or half a pixel off it.
std::vector<Ring> seededRings(unsigned seed, int count, int size, bool thin) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Ring> rings;
    for (int i = 0; i < count; ++i) {
        const double r = 0.5 + std::pow(unit(rng), 2) * (size / 2.0 - 4);
        auto place = [&] {
            const double v = r + 2 + unit(rng) * (size - 2 * r - 4);
            switch (rng() % 3) {
                case 0:
                    return std::floor(v);
                case 1:
                    return std::floor(v) + 0.5;
                default:
                    return v;
            }
        };
        const double scale = kScales[rng() % std::size(kScales)];
        const int pen = thin ? 1 : std::max(2, int(std::lround((1 + rng() % 4) * scale)));
        const double start = (unit(rng) * 4 - 2) * 180, sweep = (rng() % 2 ? 1 : -1) * unit(rng) * 360;
        rings.push_back({place(), place(), rng() % 4 == 0 ? std::round(r * 2) / 2 : r, pen, start, sweep});
    }
    return rings;
}

// A one-pixel outline: one 8-connected loop, every pixel with just its two
// neighbours (none could go without a gap), each pixel's centre within half a
// pixel of the curve.
void expectOutline(const Ring& s, const Pixels& p) {
    ASSERT_FALSE(p.empty()) << describe(s);
    EXPECT_TRUE(connected(p)) << describe(s);
    for (const auto& [x, y] : p) {
        EXPECT_LE(offCurve(s, x, y), 0.5 + 1e-9) << describe(s) << " at " << x << ", " << y;
        if (s.r >= 2) EXPECT_EQ(neighbours(p, x, y), 2) << describe(s) << " at " << x << ", " << y;
    }
}

TEST(RasterCircles, OnePixelOutlineIsOneMinimalLoopOnTheCurve) {
    std::vector<Ring> rings = seededRings(1, 3000, 200, true);
    for (const Ring& s : tableRings())
        if (s.pen == 1) rings.push_back(s);
    for (double r : {0.5, 1.0, 1.5, 2.0, 7.5, 10.0, 33.0, 70.7106781}) rings.push_back({100, 100, r, 1});
    for (const Ring& s : rings) {
        expectOutline(s, circle(s, 400, 400));
        if (HasFailure()) return;
    }
}

// Mirrored in the centre's axes and diagonals, a circle whose centre is a
// pixel's centre or a pixel corner is itself (from a radius of two pixels: a
// smaller loop cannot be both minimal and symmetric).
TEST(RasterCircles, TheEightOctantsMirrorEachOther) {
    std::mt19937 rng(2);
    for (int i = 0; i < 2000; ++i) {
        const double c = 100 + (rng() % 2 ? 0.5 : 0), r = 2 + double(rng() % 1760) / 20;
        for (int pen : {1, 1 + int(rng() % 6)}) {
            const Ring s{c, c, r, pen};
            const Pixels p = circle(s, 201, 201);
            const int twice = int(2 * c);
            for (const auto& [x, y] : p)
                for (const auto& [mx, my] : {std::pair{twice - x, y}, {x, twice - y}, {y, x}, {twice - y, twice - x}})
                    ASSERT_TRUE(p.count({mx, my}))
                        << describe(s) << ": " << x << ", " << y << " without " << mx << ", " << my;
        }
    }
}

// A wide pen lights the pixels whose centres lie within half its width of
// the curve: none further than that plus half a pixel, and no hole nearer.
TEST(RasterCircles, AWidePensRingHasItsWidth) {
    std::vector<Ring> rings = seededRings(3, 1500, 240, false);
    for (const Ring& s : tableRings())
        if (s.pen > 1) rings.push_back(s);
    for (const Ring& s : rings) {
        const Pixels p = circle(s, 480, 480);
        const double half = s.pen / 2.0;
        for (const auto& [x, y] : p)
            ASSERT_LE(offCurve(s, x, y), half + 0.5) << describe(s) << " at " << x << ", " << y;
        if (s.r <= half) continue;
        // A hole can only lie within half the pen of the curve, inside the ring's box.
        const double reach = s.r + half + 1;
        const auto inBuffer = [](double v) { return int(std::clamp(v, 0.0, 479.0)); };
        for (int y = inBuffer(s.cy - reach); y <= inBuffer(s.cy + reach); ++y)
            for (int x = inBuffer(s.cx - reach); x <= inBuffer(s.cx + reach); ++x)
                if (!p.count({x, y}))
                    ASSERT_GE(offCurve(s, x, y), half - 0.5) << describe(s) << " hole at " << x << ", " << y;
    }
}

// A disc lights the centres inside: about pi r^2 pixels, within its perimeter;
// the pen is drawn over it, and no pixel inside stays unlit.
TEST(RasterCircles, ADiscHoldsItsArea) {
    for (const Ring& s : seededRings(4, 1500, 200, true)) {
        common::PixelBuffer b = blank(200, 200);
        common::drawCircleShape(b, s.cx, s.cy, s.r, 1, kInk, &kFill);
        int inside = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x) {
                const double d = std::hypot(x - s.cx, y - s.cy);
                const std::uint32_t c = b.colorAt(x, y);
                if (c == kFill) ASSERT_LT(d, s.r) << describe(s) << " filled outside at " << x << ", " << y;
                if (d < s.r) {
                    ASSERT_NE(c, kBack) << describe(s) << " unlit inside at " << x << ", " << y;
                    ++inside;
                }
            }
        EXPECT_LE(std::fabs(inside - kPi * s.r * s.r), 2 * kPi * s.r) << describe(s);
    }
}

// The screen point at an angle of the ring's curve.
std::pair<double, double> at(const Ring& s, double degrees) {
    return {s.cx + s.r * std::cos(degrees * kPi / 180), s.cy - s.r * std::sin(degrees * kPi / 180)};
}

// Whether the direction of (x, y) from the centre lies within the arc's
// angles widened by slack degrees at each end.
bool within(const Ring& s, double x, double y, double slack) {
    double a = std::atan2(-(y - s.cy), x - s.cx) * 180 / kPi;
    const double from = s.sweep >= 0 ? s.start : s.start + s.sweep, span = std::fabs(s.sweep);
    if (span + 2 * slack >= 360) return true;
    double d = std::fmod(a - (from - slack), 360.0);
    if (d < 0) d += 360;
    return d <= span + 2 * slack;
}

// An arc is the part of its circle within its angles, all of it; its first
// and last pixels are the outline's pixels at its start and end points.
TEST(RasterArcs, AnArcIsItsCirclesPixelsFromStartToEnd) {
    std::vector<Ring> rings = seededRings(5, 2000, 200, true);
    std::vector<Ring> wide = seededRings(6, 1000, 200, false);
    rings.insert(rings.end(), wide.begin(), wide.end());
    for (const Ring& s : tableRings()) rings.push_back(s);
    for (const Ring& s : rings) {
        if (std::fabs(s.sweep) < 1e-6) continue;
        const int size = 600;
        const Pixels a = arc(s, size, size), whole = circle(s, size, size);
        // The outline's pixel nearest each end point.
        std::set<std::pair<int, int>> endPixels;
        for (double end : {s.start, s.start + s.sweep}) {
            const auto [ex, ey] = at(s, end);
            std::pair<int, int> nearest{};
            double best = INFINITY;
            for (const auto& [x, y] : whole)
                if (const double d = std::hypot(x - ex, y - ey); d < best) best = d, nearest = {x, y};
            endPixels.insert(nearest);
            if (s.pen == 1 && best < INFINITY && nearest.first < size && nearest.second < size)
                ASSERT_TRUE(a.count(nearest)) << describe(s) << ": no pixel at " << end << " degrees";
        }
        for (const auto& [x, y] : a) {
            ASSERT_TRUE(whole.count({x, y})) << describe(s) << ": " << x << ", " << y << " is not its circle's";
            // Within the angles (a wide pen's ends cut along the radius), or a one-pixel arc's end pixel.
            if (s.pen == 1 && endPixels.count({x, y})) continue;
            if (x == s.cx && y == s.cy) continue;  // the centre has no direction
            ASSERT_TRUE(within(s, x, y, 1e-9)) << describe(s) << ": " << x << ", " << y << " beyond its ends";
        }
        for (const auto& [x, y] : whole)
            if (!(x == s.cx && y == s.cy) && within(s, x, y, -1e-6))
                ASSERT_TRUE(a.count({x, y})) << describe(s) << ": " << x << ", " << y << " missing inside the angles";
    }
}

// A circle's outline and its arcs that turn a full circle are the same pixels.
TEST(RasterArcs, AFullTurnIsTheCircle) {
    for (const Ring& s : seededRings(7, 300, 160, false))
        for (double sweep : {360.0, -360.0, 720.0}) {
            Ring t = s;
            t.sweep = sweep;
            EXPECT_EQ(arc(t, 160, 160), circle(t, 160, 160)) << describe(t);
            t.pen = 1;
            EXPECT_EQ(arc(t, 160, 160), circle(t, 160, 160)) << describe(t);
        }
}

// Cut by the buffer's edges, a circle or arc keeps its pixels inside: the
// same as the middle of a larger buffer holding the whole shape.
TEST(RasterArcs, ShapesAcrossTheEdgesKeepTheirPixelsInside) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 3000; ++i) {
        const Ring s{unit(rng) * 140 - 20, unit(rng) * 140 - 20, 1 + std::pow(unit(rng), 2) * 150,
                     1 + int(rng() % 4),   unit(rng) * 360,      (rng() % 2 ? 1 : -1) * unit(rng) * 400};
        const Ring moved{s.cx + 400, s.cy + 400, s.r, s.pen, s.start, s.sweep};
        const bool full = rng() % 2;
        const Pixels cut = full ? circle(s, 100, 100) : arc(s, 100, 100);
        const Pixels whole = full ? circle(moved, 900, 900) : arc(moved, 900, 900);
        Pixels inside;
        for (const auto& [x, y] : whole)
            if (x >= 400 && y >= 400 && x < 500 && y < 500) inside.insert({x - 400, y - 400});
        ASSERT_EQ(cut, inside) << (full ? "circle " : "arc ") << describe(s);
    }
}

// A straight line pen pixels wide: the rectangle about it, its ends half the
// pen beyond; across an axis-parallel line just pen pixels, and any line's
// pixels cover its rectangle's area.
TEST(RasterWideLines, AWideLineHasItsPensWidth) {
    std::mt19937 rng(8);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 3000; ++i) {
        const int pen = 2 + int(rng() % 7);
        const double x1 = 75 + unit(rng) * 90, y1 = 75 + unit(rng) * 90;
        const double angle = rng() % 4 == 0 ? (rng() % 4) * kPi / 2 : unit(rng) * 2 * kPi, length = 5 + unit(rng) * 60;
        const double x2 = x1 + length * std::cos(angle), y2 = y1 + length * std::sin(angle);
        common::PixelBuffer b = blank(240, 240);
        common::drawWideLineShape(b, x1, y1, x2, y2, pen, kInk);
        const Pixels p = lit(b);
        std::ostringstream what;
        what.precision(17);
        what << "pen " << pen << " (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
        const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        for (const auto& [x, y] : p) {
            const double along = (x - x1) * ux + (y - y1) * uy, across = -(x - x1) * uy + (y - y1) * ux;
            ASSERT_LE(std::fabs(across), pen / 2.0 + 1e-9) << what.str();
            ASSERT_TRUE(along >= -pen / 2.0 - 1e-9 && along <= length + pen / 2.0 + 1e-9) << what.str();
        }
        // Pixels of the rectangle's area, within its outline's length.
        const double area = pen * (length + pen);
        EXPECT_LE(std::fabs(double(p.size()) - area), 2 * (length + 2 * pen)) << what.str();
        if (std::fabs(ux) < 1e-12 || std::fabs(uy) < 1e-12) {
            // Across an axis-parallel line, each column or row holds pen pixels.
            std::map<int, int> counts;
            for (const auto& [x, y] : p) ++counts[std::fabs(ux) < 1e-12 ? y : x];
            for (const auto& [at, n] : counts) ASSERT_EQ(n, pen) << what.str() << " at " << at;
        }
    }
}

// Values no drawing should meet: nothing is drawn, or only the part within
// the buffer, and each call ends at once (no loop over a huge or endless range).
TEST(RasterShapes, BadValuesDrawNothingOrAClippedShape) {
    const double inf = INFINITY, nan = NAN;
    common::PixelBuffer b = blank(64, 48);
    for (double v : {nan, inf, -inf}) {
        common::drawCircleShape(b, v, 20, 10, 1, kInk, &kFill);
        common::drawCircleShape(b, 20, v, 10, 3, kInk, nullptr);
        common::drawCircleShape(b, 20, 20, v, 2, kInk, &kFill);
        common::drawArcShape(b, 20, 20, 10, v, 90, 1, kInk);
        common::drawArcShape(b, 20, 20, 10, 0, v, 3, kInk);
        common::drawArcShape(b, v, v, v, 0, 90, 1, kInk);
        common::drawWideLineShape(b, v, 10, 30, 30, 3, kInk);
        common::drawWideLineShape(b, 10, 10, 30, v, 3, kInk);
        common::drawThinSegment(b, v, 10, 30, 30, kInk, true);
        common::drawThinDot(b, v, 10, kInk);
    }
    // Centres and radii too large for any buffer.
    for (double v : {1e300, -1e300, 3e9}) {
        common::drawCircleShape(b, v, 20, 10, 1, kInk, &kFill);
        common::drawCircleShape(b, 20, 20, v, 2, kInk, &kFill);
        common::drawArcShape(b, v, v, 10, 0, 90, 1, kInk);
        common::drawThinDot(b, v, 10, kInk);
    }
    common::drawCircleShape(b, 20, 20, -5, 1, kInk, &kFill);
    common::drawCircleShape(b, 20, 20, common::kMaxCircleRadius * 2, 1, kInk, &kFill);
    // Far outside the buffer.
    common::drawCircleShape(b, -500, 20, 100, 4, kInk, &kFill);
    common::drawArcShape(b, 20, 5000, 4000, 0, 360, 1, kInk);
    common::drawWideLineShape(b, -1e6, -5, 1e6, -5, 3, kInk);
    EXPECT_TRUE(lit(b).empty());
    EXPECT_TRUE(lit(b, kFill).empty());

    // A huge circle through the buffer: only its part inside, still a curve.
    const Ring big{32, 24 + common::kMaxCircleRadius, common::kMaxCircleRadius, 1};
    const Pixels p = circle(big, 64, 48);
    EXPECT_EQ(p.size(), 64u);
    for (const auto& [x, y] : p) EXPECT_LE(offCurve(big, x, y), 0.5 + 1e-6);
    // A wide line from far off to the middle: the rows of its pen, clipped.
    b.fill(kBack);
    common::drawWideLineShape(b, -1e12, 20, 30, 20, 3, kInk);
    EXPECT_EQ(lit(b).size(), size_t(3 * 32));
    // Radius 0: the pixel nearest the centre, or the pen's disc.
    EXPECT_EQ(circle({10.4, 10.6, 0, 1}, 20, 20), (Pixels{{10, 11}}));
    EXPECT_EQ(circle({10, 10, 0, 3}, 20, 20).size(), 9u);
}

// A picture at a scale: each device pixel is the picture pixel under its
// centre, whole steps and fractional ones, on buffers smaller and larger
// than the picture drawn.
TEST(RasterBlockPicture, EachDevicePixelIsThePicturePixelUnderItsCentre) {
    std::mt19937 rng(11);
    for (int round = 0; round < 80; ++round) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 30);
        const double scale = round % 2 ? 2 + int(rng() % 4) : 0.75 + double(rng() % 400) / 100;
        std::vector<std::uint32_t> picture(size_t(w) * h);
        for (auto& p : picture) p = 0xff000000u | (rng() & 0xffffffu);
        const int bw = 1 + int(rng() % int(2 * w * scale + 1)), bh = 1 + int(rng() % int(2 * h * scale + 1));
        common::PixelBuffer b = blank(bw, bh);
        ASSERT_TRUE(common::writeBlockPicture(b, picture.data(), w, w, h, scale));
        for (int y = 0; y < bh; ++y)
            for (int x = 0; x < bw; ++x) {
                const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;
                const std::uint32_t want = px < w && py < h ? picture[size_t(int(py)) * w + int(px)] : kBack;
                ASSERT_EQ(b.colorAt(x, y), want) << w << " x " << h << " at " << scale << ": " << x << ", " << y;
            }
    }
}

// A picture drawn anew from its boxes and ellipses: white within its scaled
// area and nothing beyond, each box the pixels whose centres it covers (on
// its upper or left edge outside), each
// ellipse black inside, untouched outside, grey only at its edge.
TEST(RasterPictureShapes, BoxesAndEllipsesAtTheirPlaces) {
    std::mt19937 rng(21);
    for (int round = 0; round < 60; ++round) {
        common::PictureShapes shapes;
        shapes.width = 40 + int(rng() % 160), shapes.height = 20 + int(rng() % 60);
        auto rect = [&] {
            const int l = int(rng() % shapes.width) - 5, t = int(rng() % shapes.height) - 5;
            return common::PictureShapes::Rect{l, t, l + int(rng() % 60), t + int(rng() % 20)};
        };
        for (int i = 0, n = int(rng() % 4); i < n; ++i) shapes.ellipses.push_back(rect());
        for (int i = 0, n = int(rng() % 30); i < n; ++i) shapes.boxes.push_back(rect());
        const double scale = kScales[1 + rng() % (std::size(kScales) - 1)] * (rng() % 4 == 0 ? 2 : 1);
        const int width = int(shapes.width * scale) + int(rng() % 20) - 10, height = int(shapes.height * scale) + 5;
        common::PixelBuffer b;
        b.resize(width, height);
        b.fill(0xffc0c0c0u);
        common::drawPictureShapes(b, shapes, scale);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const double px = (x + 0.5) / scale, py = (y + 0.5) / scale;  // picture pixels
                const std::uint32_t c = b.colorAt(x, y);
                if (px > shapes.width || py > shapes.height) {
                    ASSERT_EQ(c, 0xffc0c0c0u) << "outside the picture at " << x << ", " << y;
                    continue;
                }
                bool inBox = false;
                for (const auto& r : shapes.boxes)
                    inBox |= px > r.left && px <= r.right + 1 && py > r.top && py <= r.bottom + 1;
                if (inBox) {
                    ASSERT_EQ(c, 0xff000000u) << "round " << round << " box at " << x << ", " << y;
                    continue;
                }
                // How far inside the nearest ellipse's edge, in device pixels (negative outside).
                double depth = -INFINITY;
                for (const auto& e : shapes.ellipses) {
                    const double ax = (e.right + 1 - e.left) * scale / 2, ay = (e.bottom + 1 - e.top) * scale / 2;
                    const double ex = e.left * scale + ax, ey = e.top * scale + ay;
                    const double k = std::hypot((x + 0.5 - ex) / ax, (y + 0.5 - ey) / ay);
                    depth = std::max(depth, (1 - k) * std::min(ax, ay));
                }
                const unsigned grey = c & 0xffu;
                ASSERT_TRUE((c >> 8 & 0xffu) == grey && (c >> 16 & 0xffu) == grey) << x << ", " << y;
                if (depth > 1) ASSERT_EQ(c, 0xff000000u) << "round " << round << " inside at " << x << ", " << y;
                if (depth < -1) ASSERT_EQ(c, 0xffffffffu) << "round " << round << " outside at " << x << ", " << y;
            }
    }
}

}  // namespace
