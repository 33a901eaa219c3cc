// The core's circles, arcs and wide lines against QPainter's aliased raster
// engine with the pens the desktop surface used for them: the same pixels
// for a table of cases and for thousands of seeded random ones (sub-pixel
// centers, radii, pens, angles and the device scales of the zoom steps).
// And pictures at whole scales against QPainter's unsmoothed drawImage, and
// pictures drawn anew from their boxes and ellipses at any scale.
#include "raster.h"
#include "raster_shapes.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kBack = 0xffffffffu;
constexpr std::uint32_t kInk = 0xff102030u;
constexpr std::uint32_t kFill = 0xffa0b0c0u;

// One drawing call in device pixels, as the surface hands it over.
struct Shape {
    enum Kind { Circle, FilledCircle, Arc, WideLine } kind;
    double x1, y1, r;  // center and radius, or the line's first end
    double x2, y2;     // the line's second end
    double start, sweep;  // degrees
    int pen;
};

std::string describe(const Shape& s) {
    std::ostringstream o;
    o.precision(17);
    const char* names[] = {"circle", "filled circle", "arc", "wide line"};
    o << names[s.kind] << " pen " << s.pen << " at (" << s.x1 << ", " << s.y1 << ")";
    if (s.kind == Shape::WideLine) o << " to (" << s.x2 << ", " << s.y2 << ")";
    else o << " r " << s.r;
    if (s.kind == Shape::Arc) o << " from " << s.start << " turning " << s.sweep;
    return o.str();
}

QPen cosmeticPen(int width, Qt::PenCapStyle cap) {
    QPen pen(QColor::fromRgb(kInk), width);
    pen.setCosmetic(true);
    pen.setCapStyle(cap);
    return pen;
}

// What the desktop's painter drew for the call.
void paint(QImage& image, const Shape& s) {
    QPainter p(&image);
    switch (s.kind) {
    case Shape::Circle:
    case Shape::FilledCircle:
        p.setPen(cosmeticPen(s.pen, Qt::SquareCap));
        if (s.kind == Shape::FilledCircle) p.setBrush(QColor::fromRgb(kFill));
        p.drawEllipse(QPointF(s.x1, s.y1), s.r, s.r);
        break;
    case Shape::Arc: {
        const QRectF box(s.x1 - s.r, s.y1 - s.r, 2 * s.r, 2 * s.r);
        QPainterPath path;
        path.arcMoveTo(box, s.start);
        path.arcTo(box, s.start, s.sweep);
        p.setPen(cosmeticPen(s.pen, Qt::FlatCap));
        p.drawPath(path);
        break;
    }
    case Shape::WideLine:
        p.setPen(cosmeticPen(s.pen, Qt::SquareCap));
        p.drawLine(QPointF(s.x1, s.y1), QPointF(s.x2, s.y2));
        break;
    }
}

void draw(common::PixelBuffer& b, const Shape& s) {
    switch (s.kind) {
    case Shape::Circle: common::drawCircleShape(b, s.x1, s.y1, s.r, s.pen, kInk, nullptr); break;
    case Shape::FilledCircle: {
        const common::Pixel fill = kFill;
        common::drawCircleShape(b, s.x1, s.y1, s.r, s.pen, kInk, &fill);
        break;
    }
    case Shape::Arc: common::drawArcShape(b, s.x1, s.y1, s.r, s.start, s.sweep, s.pen, kInk); break;
    case Shape::WideLine: common::drawWideLineShape(b, s.x1, s.y1, s.x2, s.y2, s.pen, kInk); break;
    }
}

// Pixels that differ between the two for the shape on a width x height
// buffer; inked counts the painter's pixels that are not background.
int differing(const Shape& s, int width, int height, int& inked) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBack);
    paint(image, s);
    common::PixelBuffer buffer;
    buffer.resize(width, height);
    buffer.fill(kBack);
    draw(buffer, s);
    int n = 0;
    inked = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            n += row[x] != buffer.row(y)[x];
            inked += row[x] != kBack;
        }
    }
    return n;
}

// Checks every shape; names the first few that differ. More than half of
// them are to show something, or the comparison would prove little.
void expectSame(const std::vector<Shape>& shapes, int width, int height) {
    int failures = 0, shown = 0;
    for (const Shape& s : shapes) {
        int inked = 0;
        const int n = differing(s, width, height, inked);
        shown += inked > 0;
        if (n == 0) continue;
        if (++failures <= 10) ADD_FAILURE() << describe(s) << ": " << n << " pixels differ";
    }
    EXPECT_EQ(failures, 0) << "of " << shapes.size() << " shapes";
    EXPECT_GT(shown, int(shapes.size()) / 2);
}

// The device scales of the zoom steps (a whole step's pens are whole too).
constexpr double kScales[] = {1, 1.25, 1.5, 1.75, 2, 2.5, 3};

TEST(RasterShapes, TableOfCases) {
    // The charts' and the meter's own calls at 100 % and at the zoom steps,
    // and the shapes that go another way: boxes of whole pixels, circles of
    // no size, arcs of a full turn, lines of no length.
    std::vector<Shape> shapes;
    for (double scale : kScales) {
        const int pen1 = std::max(1, int(std::lround(scale))), pen2 = int(std::lround(2 * scale));
        // The VSWR circle's arcs about the chart's center, the meter's scale arc.
        shapes.push_back({Shape::Arc, 199.5 * scale, 199.5 * scale, 120.25 * scale, 0, 0, 12.5, 270, pen2});
        shapes.push_back({Shape::Arc, 199.5 * scale, 199.5 * scale, 180 * scale, 0, 0, -90, -360, pen2});
        shapes.push_back({Shape::Arc, 79.5 * scale, 99.5 * scale, 62.5 * scale, 0, 0, 45, 90, pen1});
        // The hub, the lead's corners, the probe's ring, the AC source.
        shapes.push_back({Shape::FilledCircle, 79.5 * scale, 99.5 * scale, 2.5 * scale, 0, 0, 0, 0, pen1});
        shapes.push_back({Shape::FilledCircle, 120.3 * scale, 20.7 * scale, 3.1 * scale, 0, 0, 0, 0, pen1});
        shapes.push_back({Shape::Circle, 60.2 * scale, 80.9 * scale, 3.7 * scale, 0, 0, 0, 0, pen2});
        shapes.push_back({Shape::Circle, 30.5 * scale, 40.5 * scale, 10 * scale, 0, 0, 0, 0, pen2});
        // The needle.
        shapes.push_back({Shape::WideLine, 79.5 * scale, 99.5 * scale, 0, 30.2 * scale, 40.8 * scale, 0, 0, pen2});
    }
    expectSame(shapes, 1000, 800);
    shapes.clear();
    // Boxes of whole pixels: the midpoint rule.
    for (double r : {0.5, 1.0, 1.5, 2.0, 7.5, 10.0, 33.0})
        for (Shape::Kind k : {Shape::Circle, Shape::FilledCircle}) shapes.push_back({k, 50, 50, r, 0, 0, 0, 0, 1});
    // No size, full turns, no length.
    shapes.push_back({Shape::Circle, 50.3, 50.3, 0, 0, 0, 0, 0, 1});
    shapes.push_back({Shape::Circle, 50.3, 50.3, 0, 0, 0, 0, 0, 3});
    shapes.push_back({Shape::Arc, 50.3, 50.3, 0, 0, 0, 10, 90, 2});
    shapes.push_back({Shape::Arc, 50.3, 50.3, 20.2, 0, 0, 0, 360, 1});
    shapes.push_back({Shape::Arc, 50.3, 50.3, 20.2, 0, 0, 0, -360, 2});
    shapes.push_back({Shape::Arc, 50.3, 50.3, 20.2, 0, 0, 90, 1e-9, 2});
    shapes.push_back({Shape::WideLine, 50.3, 50.3, 0, 50.3, 50.3, 0, 0, 3});
    shapes.push_back({Shape::WideLine, 50.3, 50.3, 0, 50.3, 90.3, 0, 0, 3});
    shapes.push_back({Shape::WideLine, 10.3, 50.3, 0, 90.3, 50.3, 0, 0, 2});
    // Across the buffer's edges.
    shapes.push_back({Shape::Circle, -5.2, 30.4, 40.1, 0, 0, 0, 0, 2});
    shapes.push_back({Shape::FilledCircle, 90.2, 110.4, 40.1, 0, 0, 0, 0, 1});
    shapes.push_back({Shape::Arc, 50.2, -10.4, 40.1, 0, 0, 200, 140, 3});
    shapes.push_back({Shape::WideLine, -30.2, 10.4, 140.1, 95.3, 0, 0, 0, 4});
    expectSame(shapes, 100, 100);
}

// Random shapes of a seed: centers anywhere in and around the buffer at any
// sub-pixel place or on the pixel grid the surface's mapping often gives.
std::vector<Shape> randomShapes(unsigned seed, int count, Shape::Kind kind, int width, int height) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::vector<Shape> shapes;
    for (int i = 0; i < count; ++i) {
        const double scale = kScales[rng() % std::size(kScales)];
        auto place = [&](double size) {
            const double v = -0.2 * size + 1.4 * size * unit(rng);
            switch (rng() % 3) {
            case 0: return std::floor(v) + 0.5;  // a pixel's center less the half pixel
            case 1: return std::round(v * 4) / 4;
            default: return v;
            }
        };
        Shape s{kind, place(width), place(height), 0, place(width), place(height), 0, 0, 1};
        const double r = std::pow(unit(rng), 2) * 0.8 * width;
        s.r = rng() % 4 == 0 ? std::round(r * 2) / 2 : r;
        s.pen = std::max(1, int(std::lround((1 + rng() % 4) * scale)));
        if (kind == Shape::WideLine) s.pen = std::max(2, s.pen);
        // Arcs as the surface makes them: from angles in radians, or whole degrees.
        const double start = (unit(rng) * 4 - 2) * std::numbers::pi, span = unit(rng) * 2 * std::numbers::pi;
        s.start = rng() % 3 == 0 ? std::round(start * 180 / std::numbers::pi) : start * 180 / std::numbers::pi;
        s.sweep = (rng() % 2 ? 1 : -1) * (rng() % 8 == 0 ? 360 : span * 180 / std::numbers::pi);
        shapes.push_back(s);
    }
    return shapes;
}

struct RandomFamily {
    Shape::Kind kind;
    unsigned seed;
    int count = 3000;
    int width = 240, height = 180;  // the buffer, pixels
};

class RasterShapesRandom : public ::testing::TestWithParam<RandomFamily> {};

TEST_P(RasterShapesRandom, SameAsPainter) {
    const RandomFamily f = GetParam();
    expectSame(randomShapes(f.seed, f.count, f.kind, f.width, f.height), f.width, f.height);
}

std::string familyName(const ::testing::TestParamInfo<RandomFamily>& info) {
    static const char* const names[] = {"Circles", "FilledCircles", "Arcs", "WideLines"};
    return std::string(names[info.param.kind]) + std::to_string(info.param.seed);
}

INSTANTIATE_TEST_SUITE_P(Shapes, RasterShapesRandom,
                         ::testing::Values(RandomFamily{Shape::Circle, 1}, RandomFamily{Shape::FilledCircle, 2},
                                           RandomFamily{Shape::Arc, 3}, RandomFamily{Shape::Arc, 4},
                                           RandomFamily{Shape::WideLine, 5},
                                           // Large shapes on a large buffer: many pieces a row.
                                           RandomFamily{Shape::Circle, 6, 200, 1200, 900},
                                           RandomFamily{Shape::FilledCircle, 7, 200, 1200, 900},
                                           RandomFamily{Shape::Arc, 8, 200, 1200, 900},
                                           RandomFamily{Shape::WideLine, 9, 200, 1200, 900}),
                         familyName);

// Random pictures at the whole zoom steps on buffers smaller and larger
// than the picture drawn: the same pixels as QPainter's drawImage without
// smoothing.
TEST(RasterBlockPicture, SameAsPainterAtWholeScales) {
    std::mt19937 rng(11);
    int compared = 0;
    for (int round = 0; round < 60; ++round) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 30), scale = 2 + int(rng() % 4);
        if (w == 1 && h == 1) continue;
        QImage picture(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) picture.setPixel(x, y, 0xff000000u | (rng() & 0xffffffu));
        const int bw = 1 + int(rng() % (2 * w * scale)), bh = 1 + int(rng() % (2 * h * scale));
        QImage image(bw, bh, QImage::Format_RGB32);
        image.fill(kBack);
        {
            QPainter p(&image);
            p.drawImage(QRectF(0, 0, w * scale, h * scale), picture);
        }
        common::PixelBuffer buffer;
        buffer.resize(bw, bh);
        buffer.fill(kBack);
        ASSERT_TRUE(common::writeBlockPicture(buffer, reinterpret_cast<const std::uint32_t*>(picture.constBits()),
                                              picture.bytesPerLine() / 4, w, h, scale));
        int n = 0;
        for (int y = 0; y < bh; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            for (int x = 0; x < bw; ++x) n += row[x] != buffer.row(y)[x];
        }
        EXPECT_EQ(n, 0) << w << " x " << h << " at " << scale << " on " << bw << " x " << bh;
        ++compared;
    }
    EXPECT_GT(compared, 50);
}

// A picture's own drawing of boxes and ellipses, drawn at a scale as the
// desktop's surface drew the line figure with QPainter (clipped to the
// scaled picture, white, each ellipse antialiased, the boxes as one path).
QImage paintedShapes(const common::PictureShapes& shapes, double scale, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBack);
    QPainter p(&image);
    p.setClipRect(QRectF(0, 0, shapes.width * scale, shapes.height * scale));
    p.scale(scale, scale);
    p.fillRect(QRectF(0, 0, shapes.width, shapes.height), Qt::white);
    for (const auto& e : shapes.ellipses) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QRectF(e.left, e.top, e.right - e.left + 1, e.bottom - e.top + 1));
        p.restore();
    }
    QPainterPath boxes;
    boxes.setFillRule(Qt::WindingFill);
    for (const auto& r : shapes.boxes) boxes.addRect(QRectF(r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1));
    p.fillPath(boxes, Qt::black);
    p.end();
    return image;
}

TEST(RasterPictureShapes, SameAsPainterAtTheZoomScales) {
    std::mt19937 rng(21);
    for (int round = 0; round < 40; ++round) {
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
        const QImage painted = paintedShapes(shapes, scale, width, height);
        common::PixelBuffer buffer;
        buffer.resize(width, height);
        buffer.fill(kBack);
        common::drawPictureShapes(buffer, shapes, scale);
        int n = 0;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(painted.constScanLine(y));
            for (int x = 0; x < width; ++x) n += row[x] != buffer.row(y)[x];
        }
        EXPECT_EQ(n, 0) << "round " << round << " at " << scale << ": " << shapes.ellipses.size() << " ellipses, "
                        << shapes.boxes.size() << " boxes";
    }
}

}  // namespace
