// The core's one-pixel lines against QPainter's aliased raster engine: the
// same pixels for the same calls, over many random lines of fixed seeds.
#include "raster.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBack = 0xffffffffu;
constexpr std::uint32_t kInk = 0xff102030u;

// A line in device pixels as the surface hands it to the painter.
struct Segment {
    double x1, y1, x2, y2;
};

// What QPainter draws for it: cosmetic pen, aliased, into Format_RGB32.
QImage painted(int width, int height, const Segment& s, int penWidth, Qt::PenCapStyle cap) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBack);
    QPainter p(&image);
    QPen pen(QColor::fromRgb(kInk), penWidth);
    pen.setCosmetic(true);
    pen.setCapStyle(cap);
    p.setPen(pen);
    p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
    return image;
}

// What the raster draws for it.
std::vector<std::uint32_t> rastered(int width, int height, const Segment& s, bool squareEnds) {
    common::PixelBuffer buffer;
    buffer.resize(width, height);
    buffer.fill(kBack);
    buffer.drawThinLine(s.x1, s.y1, s.x2, s.y2, kInk, squareEnds);
    return {buffer.pixels(), buffer.pixels() + size_t(width) * height};
}

int differingPixels(const QImage& image, const std::vector<std::uint32_t>& pixels) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) n += row[x] != pixels[size_t(y) * image.width() + x];
    }
    return n;
}

// A family of random lines: ends drawn from [low, high] in both axes, on a grid
// of 1/grid pixel when grid is not 0 (ends on whole, half and 1/64 pixels meet
// the rounding rules head on).
struct Family {
    const char* name;  // a test name
    int count;
    double low, high;
    int grid;
    int width, height;  // of the image, pixels
};

void PrintTo(const Family& f, std::ostream* out) { *out << f.name; }

const Family kThinFamilies[] = {
    {"InsideAnyEnds", 4000, 2, 60, 0, 64, 64},
    {"AcrossTheEdgesAnyEnds", 4000, -40, 100, 0, 64, 48},
    {"AcrossTheEdgesWholePixels", 4000, -40, 100, 1, 64, 48},
    {"AcrossTheEdgesHalfPixels", 4000, -40, 100, 2, 48, 64},
    {"InsideOn64thPixels", 4000, 2, 60, 64, 64, 64},
    {"InsideOn8thPixels", 4000, 2, 60, 8, 64, 64},
    {"ShorterThanAPixel", 4000, 10, 11.5, 0, 24, 24},
    {"ShorterThanAPixelOn128thPixels", 4000, 10, 11.5, 128, 24, 24},
    {"ALargeChart", 150, -100, 1300, 0, 1200, 1100},
};

class ThinLines : public ::testing::TestWithParam<Family> {};

TEST_P(ThinLines, TakeThePaintersPixels) {
    const Family& f = GetParam();
    for (const auto& [cap, squareEnds] : {std::pair{Qt::SquareCap, true}, {Qt::FlatCap, false}}) {
        std::mt19937_64 random(20261222);
        std::uniform_real_distribution<double> end(f.low, f.high);
        auto pick = [&] {
            const double v = end(random);
            return f.grid ? std::round(v * f.grid) / f.grid : v;
        };
        int differing = 0;
        std::string first;
        for (int i = 0; i < f.count; ++i) {
            const Segment s{pick(), pick(), pick(), pick()};
            const int d = differingPixels(painted(f.width, f.height, s, 1, cap),
                                          rastered(f.width, f.height, s, squareEnds));
            if (d && !differing++) {
                std::ostringstream line;
                line.precision(17);
                line << "(" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << "): " << d << " pixels";
                first = line.str();
            }
        }
        EXPECT_EQ(differing, 0) << f.name << (cap == Qt::SquareCap ? ", square ends" : ", flat ends")
                                << "; first: " << first;
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, ThinLines, ::testing::ValuesIn(kThinFamilies),
                         [](const ::testing::TestParamInfo<Family>& info) { return std::string(info.param.name); });

TEST(ThinLines, ALineOfNoLengthIsTheDotNearestToIt) {
    for (const Segment s : {Segment{4, 4, 4, 4}, Segment{4.5, 4.5, 4.5, 4.5}, Segment{4.49, 7.51, 4.49, 7.51},
                            Segment{-0.4, 0.3, -0.4, 0.3}, Segment{11.9, 11.9, 11.9, 11.9}})
        EXPECT_EQ(differingPixels(painted(12, 12, s, 1, Qt::SquareCap), rastered(12, 12, s, true)),
                  0)
            << s.x1 << ", " << s.y1;
}

TEST(ThinLines, BadValuesDrawNothingOrAClippedLine) {
    const double inf = INFINITY, nan = NAN;
    for (const Segment s : {Segment{nan, 1, 5, 5}, Segment{1, inf, 5, 5}, Segment{-inf, 1, inf, 1},
                            Segment{-1e5, 3, 1e5, 7}, Segment{-3e4, -3e4, 3e4, 3e4}}) {
        const std::vector<std::uint32_t> pixels = rastered(16, 16, s, true);
        if (std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) && std::isfinite(s.y2))
            EXPECT_EQ(differingPixels(painted(16, 16, s, 1, Qt::SquareCap), pixels), 0) << s.x1;
        else
            EXPECT_EQ(std::count(pixels.begin(), pixels.end(), kInk), 0) << s.x1 << ", " << s.y1;
    }
}

}  // namespace
