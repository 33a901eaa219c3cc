// The raster's one-pixel lines held to their rule (raster_shapes.h) over many
// seeded lines: one pixel a column (or row) of the major axis, the one
// nearest the line, the columns whose centres lie between the ends, and the
// segment clipping that lets lines from far outside keep their places.
#include "drawing/raster.h"
#include "drawing/raster_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBack = 0xffffffffu;
constexpr std::uint32_t kInk = 0xff102030u;

// A line in device pixels as the surface hands it over (pixel centres on whole points).
struct Segment {
    double x1, y1, x2, y2;
};

std::string describe(const Segment& s, bool squareEnds) {
    std::ostringstream o;
    o.precision(17);
    o << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")" << (squareEnds ? " square" : " flat");
    return o.str();
}

struct Lit {
    int x, y;
};

std::vector<Lit> rastered(int width, int height, const Segment& s, bool squareEnds) {
    common::PixelBuffer b;
    b.resize(width, height);
    b.fill(kBack);
    b.drawThinLine(s.x1, s.y1, s.x2, s.y2, kInk, squareEnds);
    std::vector<Lit> lit;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (b.colorAt(x, y) == kInk) lit.push_back({x, y});
            else EXPECT_EQ(b.colorAt(x, y), kBack);
    return lit;
}

// The rule measured: along the major axis each column whose centre lies in
// [lower end, upper end) (ends half a pixel further for square ends) holds
// one pixel, within half a pixel of the line across; nothing else is lit.
void expectLine(int width, int height, const Segment& s, bool squareEnds) {
    const std::vector<Lit> lit = rastered(width, height, s, squareEnds);
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1, length = std::hypot(dx, dy);
    const bool flat = std::fabs(dx) >= std::fabs(dy);
    double a1 = flat ? s.x1 : s.y1, a2 = flat ? s.x2 : s.y2;
    const double grow = squareEnds ? 0.5 * std::fabs(flat ? dx : dy) / length : 0;
    const double lo = std::min(a1, a2) - grow, hi = std::max(a1, a2) + grow;
    std::map<int, int> perColumn;
    for (const Lit& p : lit) {
        const int a = flat ? p.x : p.y, c = flat ? p.y : p.x;
        ++perColumn[a];
        ASSERT_TRUE(a >= lo - 1e-9 && a < hi + 1e-9) << describe(s, squareEnds) << ": " << p.x << ", " << p.y;
        const double across = flat ? s.y1 + (a - s.x1) * dy / dx : s.x1 + (a - s.y1) * dx / dy;
        ASSERT_LE(std::fabs(c - across), 0.5 + 1e-9) << describe(s, squareEnds) << ": " << p.x << ", " << p.y;
    }
    const int size = flat ? width : height, acrossSize = flat ? height : width;
    // (Clamped before the conversion: a line from far outside has ends beyond any int.)
    for (int a = int(std::clamp(std::ceil(lo + 1e-9), 0.0, double(size))); a < std::min(double(size), hi - 1e-9); ++a) {
        const double across = flat ? s.y1 + (a - s.x1) * dy / dx : s.x1 + (a - s.y1) * dx / dy;
        if (across < 0.5 || across > acrossSize - 1.5) continue;  // its pixel may lie outside
        ASSERT_EQ(perColumn[a], 1) << describe(s, squareEnds) << " at " << a;
    }
    for (const auto& [a, n] : perColumn) ASSERT_EQ(n, 1) << describe(s, squareEnds) << " at " << a;
}

// A family of seeded lines: ends drawn from [low, high] in both axes, on a
// grid of 1/grid pixel when grid is not 0 (ends on whole, half and 1/64
// pixels meet the rounding rules head on).
struct Family {
    const char* name;  // a test name
    int count;
    double low, high;
    int grid;
    int width, height;  // of the buffer, pixels
};

void PrintTo(const Family& f, std::ostream* out) { *out << f.name; }

const Family kThinFamilies[] = {
    {"InsideAnyEnds", 4000, 2, 60, 0, 64, 64},
    {"AcrossTheEdgesAnyEnds", 4000, -40, 100, 0, 64, 48},
    {"AcrossTheEdgesWholePixels", 4000, -40, 100, 1, 64, 48},
    {"AcrossTheEdgesHalfPixels", 4000, -40, 100, 2, 48, 64},
    {"InsideOn64thPixels", 4000, 2, 60, 64, 64, 64},
    {"ShorterThanAPixel", 4000, 10, 11.5, 0, 24, 24},
    {"ALargeChart", 150, -100, 1300, 0, 1200, 1100},
};

class ThinLines : public ::testing::TestWithParam<Family> {};

TEST_P(ThinLines, OnePixelAColumnNearestTheLine) {
    const Family& f = GetParam();
    std::mt19937_64 random(20261222);
    std::uniform_real_distribution<double> end(f.low, f.high);
    auto pick = [&] {
        const double v = end(random);
        return f.grid ? std::round(v * f.grid) / f.grid : v;
    };
    for (int i = 0; i < f.count && !HasFailure(); ++i) {
        const Segment s{pick(), pick(), pick(), pick()};
        if (s.x1 == s.x2 && s.y1 == s.y2) continue;
        expectLine(f.width, f.height, s, i % 2 == 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, ThinLines, ::testing::ValuesIn(kThinFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

TEST(ThinLines, ALineOfNoLengthIsThePixelNearestToIt) {
    const struct {
        Segment s;
        int x, y;
    } cases[] = {{{4, 4, 4, 4}, 4, 4},
                 {{4.5, 4.5, 4.5, 4.5}, 5, 5},
                 {{4.49, 7.51, 4.49, 7.51}, 4, 8},
                 {{-0.4, 0.3, -0.4, 0.3}, 0, 0},
                 {{11.4, 11.4, 11.4, 11.4}, 11, 11}};
    for (const auto& c : cases) {
        const std::vector<Lit> lit = rastered(12, 12, c.s, true);
        ASSERT_EQ(lit.size(), 1u) << c.s.x1;
        EXPECT_EQ(lit[0].x, c.x) << c.s.x1;
        EXPECT_EQ(lit[0].y, c.y) << c.s.y1;
    }
    EXPECT_TRUE(rastered(12, 12, {11.6, 3, 11.6, 3}, true).empty());
}

TEST(ThinLines, BadValuesDrawNothingOrAClippedLine) {
    const double inf = INFINITY, nan = NAN;
    for (const Segment s :
         {Segment{nan, 1, 5, 5}, Segment{1, inf, 5, 5}, Segment{-inf, 1, inf, 1}, Segment{1e308, 1, -1e308, 3}})
        EXPECT_TRUE(rastered(16, 16, s, true).empty()) << s.x1 << ", " << s.y1;
    for (const Segment s : {Segment{-1e5, 3, 1e5, 7}, Segment{-3e4, -3e4, 3e4, 3e4}, Segment{-1e30, 2, 1e30, 2}})
        expectLine(16, 16, s, true);
}

// Both ends outside, beyond two different edges (left and top): no edge has
// both, so the clipping goes on and finds whether the line crosses the box.
TEST(SegmentClipping, EndsBeyondTwoDifferentEdges) {
    double x1 = -10, y1 = 20, x2 = 20, y2 = -10;  // crosses the corner of the box
    ASSERT_TRUE(common::clipSegment(x1, y1, x2, y2, 0, 0, 40, 40));
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 10);
    EXPECT_DOUBLE_EQ(x2, 10);
    EXPECT_DOUBLE_EQ(y2, 0);
    double u1 = -10, v1 = 5, u2 = 5, v2 = -10;  // passes the corner outside
    EXPECT_FALSE(common::clipSegment(u1, v1, u2, v2, 0, 0, 40, 40));
    double p1 = -5, q1 = 50, p2 = 50, q2 = -5;  // left-below to right-above, through the middle
    EXPECT_TRUE(common::clipSegment(p1, q1, p2, q2, 0, 0, 40, 40));

    // Drawn: the line across the corner lights its pixels there, the other one none.
    expectLine(40, 40, {-10, 20, 20, -10}, false);
    EXPECT_EQ(rastered(40, 40, {-10, 20, 20, -10}, false).size(), 11u);
    EXPECT_TRUE(rastered(40, 40, {-10, 4, 4, -10}, true).empty());
}

}  // namespace
