// The drawing surface: user coordinates, the drawing operations on the
// surface's own image, bad values, and how drawing reaches the screen.
#include "drawing/colors.h"
#include "surface.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

using common::LineForm;
using common::Surface;

constexpr QRgb kWhite = 0xffffffff;
constexpr QRgb kBlack = 0xff000000;
constexpr QRgb kRed = 0xffff0000;

// A 200 x 100 pixel surface with x from 0 to 200 and y from 100 down to 0: one
// user unit per pixel, y upward.
class SurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        s.resize(200, 100);
        s.Scale(0, 100, 200, 0);
        s.Cls();
    }
    QRgb at(int x, int y) { return s.userImage().pixel(x, y); }
    // Whether color c is within one pixel of (x, y): pixel snapping of curves is Qt's.
    bool near(int x, int y, QRgb c) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (s.userImage().valid(x + dx, y + dy) && at(x + dx, y + dy) == c) return true;
        return false;
    }
    int count(QRgb c) {
        const QImage img = s.userImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == c;
        return n;
    }
    // Bounding box of the pixels of color c.
    QRect extent(QRgb c) {
        const QImage img = s.userImage();
        QRect r;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) == c) r |= QRect(x, y, 1, 1);
        return r;
    }
    Surface s;
};

TEST_F(SurfaceTest, ScaleMapsUserCoordinatesWithYUpward) {
    s.PSet(25.5, 75.5);
    EXPECT_EQ(at(25, 24), kBlack);
    EXPECT_EQ(count(kBlack), 1);
    // Another scale: x from -1 to 1, y from 1 down to -1 over the same pixels.
    s.Cls();
    s.Scale(-1, 1, 1, -1);
    s.PSet(0.5, -0.5, kRed);
    EXPECT_EQ(extent(kRed), QRect(150, 75, 1, 1));
    EXPECT_EQ(s.toPixels(-1, 1), QPointF(0, 0));
    EXPECT_EQ(s.toPixels(1, -1), QPointF(200, 100));
}

TEST_F(SurfaceTest, LineFormsDrawALineAnOutlineAndAFilledBox) {
    s.Line(10.5, 50.5, 60.5, 50.5, kRed);
    EXPECT_EQ(extent(kRed), QRect(10, 49, 51, 1));
    s.Cls();
    s.Line(10.5, 90.5, 10.5, 40.5);  // vertical, in ForeColor
    EXPECT_EQ(extent(kBlack), QRect(10, 9, 1, 51));

    s.Cls();
    s.FillStyle = 1;
    s.Line(20.5, 80.5, 60.5, 40.5, kRed, LineForm::Box);
    EXPECT_EQ(extent(kRed), QRect(20, 19, 41, 41));
    EXPECT_EQ(at(40, 40), kWhite) << "transparent inside";
    s.FillStyle = 0;
    s.FillColor = colors::Green;
    s.Line(20.5, 80.5, 60.5, 40.5, kRed, LineForm::Box);
    EXPECT_EQ(at(40, 40), colors::Green) << "inside filled as for Circle";
    EXPECT_EQ(at(20, 40), kRed);

    s.Cls();
    s.FillStyle = 1;
    s.Line(60.5, 40.5, 20.5, 80.5, kRed, LineForm::FilledBox);  // corners in any order
    EXPECT_EQ(extent(kRed), QRect(20, 19, 41, 41));
    EXPECT_EQ(count(kRed), 41 * 41) << "filled with the line's color, whatever the fill style";
}

TEST_F(SurfaceTest, DrawWidthWidensLinesAndDots) {
    s.DrawWidth = 1;
    s.PSet(100.5, 50.5);
    EXPECT_EQ(count(kBlack), 1);
    s.Cls();
    s.DrawWidth = 4;
    s.PSet(100.5, 50.5);
    EXPECT_EQ(count(kBlack), 16);
    EXPECT_TRUE(extent(kBlack).contains(100, 49));
    s.Cls();
    s.DrawWidth = 3;
    s.Line(10.5, 50.5, 110.5, 50.5);
    EXPECT_EQ(extent(kBlack).height(), 3);
}

TEST_F(SurfaceTest, FullCircleIsRoundOnScreenWithTheRadiusInHorizontalUnits) {
    // x: 0..100 over 200 pixels (2 px per unit), y: 0..10 over 100 pixels (10 px per unit).
    s.Scale(0, 10, 100, 0);
    s.Circle(50, 5, 20, kRed);  // 20 horizontal units = 40 pixels
    const QRect r = extent(kRed);
    EXPECT_NEAR(r.width(), 81, 2);
    EXPECT_NEAR(r.height(), 81, 2);
    EXPECT_NEAR(r.center().x(), 100, 1);
    EXPECT_NEAR(r.center().y(), 50, 1);
    EXPECT_EQ(at(100, 50), kWhite) << "fill style transparent at the start";
    s.FillStyle = 0;
    s.FillColor = colors::Blue;
    s.Circle(50, 5, 20, kRed);
    EXPECT_EQ(at(100, 50), colors::Blue);
}

TEST_F(SurfaceTest, ArcsRunCounterClockwiseFromStartToEnd) {
    s.Scale(-1.25, 1, 1.25, -1);                                 // 80 px per unit both ways, center at (100, 50)
    s.Circle(0, 0, 0.5, kRed, 0, static_cast<float>(M_PI / 2));  // the upper right quarter
    QRect r = extent(kRed);
    EXPECT_GE(r.left(), 98);
    EXPECT_LE(r.bottom(), 51);
    EXPECT_TRUE(near(100, 10, kRed)) << "top of the arc";
    EXPECT_TRUE(near(140, 50, kRed)) << "right end";
    EXPECT_FALSE(near(60, 50, kRed)) << "left end";
    EXPECT_FALSE(near(100, 90, kRed)) << "bottom";
    s.Cls();
    // From 3/2 pi to pi/2 passes through 0: the right half.
    s.Circle(0, 0, 0.5, kRed, static_cast<float>(1.5 * M_PI), static_cast<float>(M_PI / 2));
    r = extent(kRed);
    EXPECT_GE(r.left(), 98);
    EXPECT_GE(r.height(), 78);
    s.Cls();
    s.Circle(0, 0, 0.5, kRed, 6.2831855f, 6.2831855f);  // no length: nothing
    EXPECT_EQ(count(kRed), 0);
}

TEST_F(SurfaceTest, PrintPutsTheTextsUpperLeftCornerAtCurrentXY) {
    s.ForeColor = kRed;
    s.CurrentX = 50.5;
    s.CurrentY = 80.5;
    s.Print(QStringLiteral("Zrot"));
    const QRect r = extent(kRed);
    ASSERT_FALSE(r.isEmpty());
    EXPECT_GE(r.left(), 50);
    EXPECT_LE(r.left(), 52);
    EXPECT_GE(r.top(), 19);
    EXPECT_LE(r.top(), 23);
    EXPECT_LE(r.height(), 14);
    EXPECT_EQ(at(49, 25), kWhite) << "no background";
    // Bold is wider; a printed number carries its blanks.
    s.Cls();
    s.CurrentX = 10;
    s.CurrentY = 80;
    s.Print(QStringLiteral("Zrot"));
    const int plain = extent(kRed).width();
    s.Cls();
    s.FontBold = true;
    s.CurrentX = 10;
    s.CurrentY = 80;
    s.Print(QStringLiteral("Zrot"));
    EXPECT_GT(extent(kRed).width(), plain);
    s.Cls();
    s.FontBold = false;
    s.CurrentX = 10;
    s.CurrentY = 80;
    s.Print(0.1);
    EXPECT_GT(extent(kRed).left(), 11) << "the leading blank of a printed number";
}

// The painter keeps the pixels of the texts it drew; the same text at the
// same place gives what a fresh surface draws, over the same pixels as before
// and over others, its glyphs' overhang (the "j" left of its corner) included.
TEST_F(SurfaceTest, TextPrintedAgainHasThePixelsOfTextPrintedOnce) {
    auto draw = [](Surface& t, QRgb under) {
        t.Cls();
        t.Line(20, 90, 60, 60, under, LineForm::FilledBox);
        t.ForeColor = kRed;
        t.CurrentX = 30.5;
        t.CurrentY = 80.5;
        t.Print(QStringLiteral("jZ 0.5"));
        return t.userImage();
    };
    auto fresh = [&draw](QRgb under) {
        Surface t;
        t.resize(200, 100);
        t.Scale(0, 100, 200, 0);
        return draw(t, under);
    };
    const QImage blackOnce = fresh(kBlack), whiteOnce = fresh(kWhite);
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(draw(s, kBlack), blackOnce) << "round " << round;
        EXPECT_EQ(draw(s, kWhite), whiteOnce) << "round " << round;
    }
    EXPECT_NE(blackOnce, whiteOnce);
}

TEST_F(SurfaceTest, ClsClearsToTheBackgroundAndResetsTheCursor) {
    s.setBackColor(qRgb(224, 224, 224));
    s.PSet(10, 10);
    s.CurrentX = 5;
    s.CurrentY = 7;
    s.Cls();
    EXPECT_EQ(count(qRgb(224, 224, 224)), 200 * 100);
    EXPECT_EQ(s.CurrentX, 0);
    EXPECT_EQ(s.CurrentY, 0);
}

TEST_F(SurfaceTest, PictureShowsFromTheUpperLeftAndWipesEarlierDrawing) {
    s.PSet(150.5, 10.5, kRed);
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(kBlack);
    s.Picture(pic);
    EXPECT_EQ(extent(kBlack), QRect(0, 0, 20, 10));
    EXPECT_EQ(count(kRed), 0);
}

TEST_F(SurfaceTest, BadValuesDrawNothingOrAClippedShape) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : {nan, inf, -inf}) {
        s.PSet(bad, 10);
        s.PSet(10, bad);
        s.Line(bad, 0, 10, 10);
        s.Line(0, 0, 10, bad, {}, LineForm::Box);
        s.Circle(50, 50, bad);
        s.Circle(bad, 50, 10);
        s.Circle(50, 50, 10, {}, bad, 1);
        s.CurrentX = bad;
        s.Print(QStringLiteral("x"));
        s.CurrentX = 0;
        s.Scale(bad, 0, 1, 1);  // ignored
    }
    s.Scale(0, 100, 0, 0);  // no width: ignored
    EXPECT_EQ(count(kBlack), 0);
    // Huge but finite: lines and boxes are clipped to the surface, huge circles are not drawn.
    s.Line(-1e30f, 50.5, 1e30f, 50.5, kRed);
    EXPECT_EQ(extent(kRed), QRect(0, 49, 200, 1));
    s.Line(-3e38f, -3e38f, 3e38f, 3e38f, kRed, LineForm::FilledBox);
    EXPECT_EQ(count(kRed), 200 * 100);
    s.Cls();
    s.Circle(0, 0, 1e30f);
    s.Circle(1e30f, 1e30f, 5);
    s.PSet(1e30f, 1e30f);
    s.CurrentX = 1e30;
    s.CurrentY = -1e30;
    s.Print(QStringLiteral("far away"));
    s.Circle(50, 50, -5);
    EXPECT_EQ(count(kBlack), 0);
    for (int width : {0, -5, 1000000, std::numeric_limits<int>::max()}) {
        s.DrawWidth = width;
        s.PSet(100, 50);
        s.Line(0, 0, 200, 100);
        s.Circle(100, 50, 10);
    }
    EXPECT_GT(count(kBlack), 0);
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

TEST(SurfaceOnScreen, ManyDotsCostFewPaintsAndAllReachTheScreen) {
    Surface s;
    s.resize(400, 300);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.Scale(0, 1, 1, 0);
    QApplication::processEvents();
    PaintCounter counter;
    s.installEventFilter(&counter);
    // One long handler: 120,000 dots without returning to the event loop.
    for (int i = 0; i < 120000; ++i) s.PSet(float((i % 400) / 400.0 + 0.001), float((i / 400) / 300.0 + 0.001));
    const int duringHandler = counter.paints;
    EXPECT_LE(duringHandler, 1 + s.pushCount());
    QApplication::processEvents();  // the handler returned
    EXPECT_LE(counter.paints, duringHandler + 2);
    const QImage onScreen = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(onScreen.pixel(200, 150), kBlack);
    EXPECT_EQ(onScreen, s.userImage().convertToFormat(QImage::Format_RGB32));
}

TEST(SurfaceOnScreen, ALongHandlerPushesAtDisplayRate) {
    Surface s;
    s.resize(200, 100);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.Scale(0, 1, 1, 0);
    // The pacing reads a clock of the test's own: 120 ms pass, 1 ms per 100 dots,
    // whatever the machine's load.
    qint64 ms = 0;
    s.setPushClock([&ms] { return ms; });
    PaintCounter counter;
    s.installEventFilter(&counter);
    const int pushesBefore = s.pushCount();
    for (int i = 0; ms < 120; ++i) {
        s.PSet(float((i % 200) / 200.0), 0.5f);
        if (i % 100 == 99) ++ms;
    }
    // About one push per 16 ms, never one per dot.
    EXPECT_GE(counter.paints, 3);
    EXPECT_LE(counter.paints, 12);
    EXPECT_EQ(s.pushCount() - pushesBefore, counter.paints);
    EXPECT_NEAR(counter.paints, 120 / 16, 1);
    // A batch of dots is paced the same way, chunk by chunk.
    std::vector<common::Dot> dots(40000, common::Dot{0.25f, 0.25f});
    counter.paints = 0;
    ms += 100;  // the batch itself runs long past a display frame
    s.PSets(dots);
    EXPECT_EQ(counter.paints, 1) << "a long batch reaches the screen while it is drawn";
}

TEST(SurfaceOnScreen, FlushPushesThePendingDrawingAtOnce) {
    // Vantrel's pause after reloading its figure: the picture is on the screen
    // before the handler goes on, without the event loop.
    Surface s;
    s.resize(100, 100);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.Scale(0, 100, 100, 0);
    QApplication::processEvents();
    PaintCounter counter;
    s.installEventFilter(&counter);
    s.PSet(10.5, 90.5, kRed);
    EXPECT_EQ(counter.paints, 0);
    s.flush();
    EXPECT_EQ(counter.paints, 1);
    s.flush();
    EXPECT_EQ(counter.paints, 1) << "nothing pending, nothing pushed";
    QApplication::processEvents();
    EXPECT_EQ(counter.paints, 1) << "the posted push finds nothing left";
    EXPECT_EQ(s.grab().toImage().pixel(10, 9), kRed);
}

TEST(SurfaceOnScreen, DrawingSurvivesBeingCoveredAndResized) {
    Surface s;
    s.resize(100, 100);
    s.Scale(0, 100, 100, 0);
    s.Cls();
    s.PSet(10.5, 90.5, kRed);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    s.hide();
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(s.grab().toImage().pixel(10, 9), kRed);
    s.resize(120, 120);
    QApplication::processEvents();
    // Drawn again in the new size: the dot sits at its user point, which the
    // scale now puts at (12.6, 11.4).
    EXPECT_EQ(s.userImage().pixel(12, 11), kRed);
}

TEST(SurfaceFrame, AFramedSurfaceDrawsInsideItsBorder) {
    Surface s;
    s.setFramed(true);
    s.resize(129, 113);
    s.setBackColor(qRgb(224, 224, 224));
    EXPECT_EQ(s.innerSize(), QSize(125, 109));
    s.Scale(-0.8f, 1.2f, 0.8f, -0.2f);
    s.PSet(-0.8f, 1.2f, kRed);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    const QImage shot = s.grab().toImage();
    EXPECT_EQ(shot.pixel(2, 2), kRed);
    EXPECT_NE(shot.pixel(0, 0), qRgb(224, 224, 224));
}

}  // namespace

namespace {

// A one-pixel vertical line at x covers the dot PSet puts at (x, y), wherever
// x falls inside its pixel: an animation wipes its previous frame column by
// column this way. Also run at a device pixel ratio of 2.
TEST(SurfaceWipe, AVerticalLineCoversTheDotsOfItsColumn) {
    Surface s;
    s.resize(641, 377);
    s.Scale(-2, 3.5f, 22, -2.2f);
    s.Cls();
    for (double x = 0; x <= 20; x += 0.04) {
        for (double y = -2; y <= 2; y += 0.37) s.PSet(float(x), float(y), kRed);
        s.Line(float(x), -2.1f, float(x), 2.1f, kWhite);
    }
    const QImage img = s.deviceImage();
    int left = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) left += img.pixel(x, y) == kRed;
    EXPECT_EQ(left, 0);
}

TEST(SurfaceLines, HorizontalAndVerticalLinesEndOnTheirEndPoints) {
    Surface s;
    s.resize(100, 100);
    s.Scale(0, 100, 100, 0);
    s.Cls();
    s.Line(10.7f, 20.2f, 10.7f, 80.9f, kRed);
    s.PSet(10.7f, 20.2f, kBlack);
    s.PSet(10.7f, 80.9f, kBlack);
    const QImage img = s.userImage();
    int red = 0;
    for (int y = 0; y < 100; ++y) red += img.pixel(10, y) == kRed;
    EXPECT_EQ(red, 61 - 2) << "from the row of one end to the row of the other, both dots over it";
}

}  // namespace

namespace {

using common::Dot;

QImage drawnWith(const std::function<void(Surface&)>& draw, QSize size = {201, 103}, double zoom = 1) {
    Surface s;
    s.resize(size);
    s.setZoom(zoom);
    s.Scale(0, 100, 200, 0);
    s.Cls();
    draw(s);
    return s.deviceImage();
}

// Dots on the edges and beyond them, between pixels, and values PSet refuses.
std::vector<Dot> awkwardDots() {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Dot> dots = {{0, 0},       {0, 100},     {200, 0},       {200, 100},    {-0.4f, 50},
                             {199.9f, 50}, {100, -0.2f}, {100, 100.3f},  {-1.5f, 50},   {201.5f, 50},
                             {nan, 50},    {50, nan},    {inf, 50},      {50, -inf},    {1e30f, 1e30f},
                             {-3e38f, 50}, {50, 3e38f},  {33.3f, 66.6f}, {12.5f, 12.5f}};
    for (int i = 0; i < 3000; ++i) dots.push_back({float(i % 211) - 5.5f, float(i / 211) * 7.3f - 3});
    return dots;
}

// Run at device pixel ratios 1 and 2 (the HiDPI run of the suite).
TEST(SurfaceAnyRatio, ABatchOfDotsTakesThePixelsOfOnePSetPerDot) {
    const std::vector<Dot> dots = awkwardDots();
    for (int width : {1, 2, 3}) {
        SCOPED_TRACE(width);
        auto one = [&](Surface& s) {
            s.DrawWidth = width;
            for (const Dot& d : dots) s.PSet(d.x, d.y, kRed);
        };
        auto batch = [&](Surface& s) {
            s.DrawWidth = width;
            s.PSets(dots, kRed);
        };
        auto shared = [&](Surface& s) {
            s.DrawWidth = width;
            s.ForeColor = kRed;
            s.PSets(std::make_shared<const std::vector<Dot>>(dots));
        };
        // A kept list drawn again: after a Cls, and after another scale.
        auto again = [&](Surface& s) {
            const auto list = std::make_shared<const std::vector<Dot>>(dots);
            s.DrawWidth = width;
            s.Scale(0, 50, 100, 0);
            s.PSets(list, kRed);
            s.Cls();
            s.Scale(0, 100, 200, 0);
            s.PSets(list, colors::Blue);
            s.Cls();
            s.PSets(list, kRed);
        };
        const QImage expected = drawnWith(one);
        EXPECT_EQ(drawnWith(batch), expected);
        EXPECT_EQ(drawnWith(shared), expected);
        EXPECT_EQ(drawnWith(again), expected);
    }
}

TEST(SurfaceAnyRatio, AxisAlignedLinesTakeTheirWholePixels) {
    // A line exactly along an axis takes the pixels of a filled box of no width
    // between the same corners, wherever its ends fall.
    struct Case {
        float x1, y1, x2, y2;
    };
    const Case cases[] = {{10.5f, 20.2f, 10.5f, 80.9f},
                          {10.7f, 80.9f, 10.7f, 20.2f},
                          {0, -50, 0, 150},
                          {200, 0, 200, 100},
                          {199.99f, 3, 199.99f, 4},
                          {-0.01f, 3, -0.01f, 60},
                          {50, -1e30f, 50, 1e30f},
                          {-3e38f, 40.5f, 3e38f, 40.5f},
                          {20.1f, 0, 180.9f, 0},
                          {20.1f, 100, 180.9f, 100},
                          {120, 99.99f, 30, 99.99f},
                          {77.7f, 33.3f, 77.7f, 33.3f},
                          {250, 10, 250, 90},
                          {10, 150, 90, 150}};
    for (int width : {1, 2, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << width << ": " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
            const QImage line = drawnWith([&](Surface& s) {
                s.DrawWidth = width;
                s.Line(c.x1, c.y1, c.x2, c.y2, kRed);
            });
            const QImage box = drawnWith([&](Surface& s) {
                s.DrawWidth = width;
                s.Line(c.x1, c.y1, c.x2, c.y2, kRed, LineForm::FilledBox);
            });
            EXPECT_EQ(line, box);
        }
    }
}

// A scene with every kind of operation and state, as the three windows draw.
void scene(Surface& s) {
    s.Scale(-1.2f, 1.2f, 1.2f, -1.2f);
    s.Cls();
    s.ForeColor = qRgb(136, 136, 255);
    s.DrawWidth = 4;
    s.PSet(0, 0);
    s.DrawWidth = 1;
    std::vector<Dot> grid;
    for (int i = 0; i < 2000; ++i) {
        const double a = i * 0.0031, r = 0.2 + 0.2 * (i % 4);
        grid.push_back({float(0.5 + r * std::cos(a)), float(r * std::sin(a))});
    }
    s.PSets(std::make_shared<const std::vector<Dot>>(grid));
    for (int i = 0; i < 300; ++i) s.PSet(float(-1 + i / 150.0), float(-0.9));
    s.Line(-1, 0, 1, 0);
    s.Line(0, 0, 0.7f, 0.7f, kRed);
    s.ForeColor = kRed;
    s.CurrentX = -0.5;
    s.CurrentY = 0.5;
    s.Print(2.0);
    s.FontBold = true;
    s.Print(QStringLiteral("Zrot"));
    s.FontBold = false;
    s.DrawWidth = 2;
    s.ForeColor = colors::Green;
    s.Circle(0, 0, 0.6f, std::nullopt, 0.3f, 2.9f);
    s.FillStyle = 0;
    s.FillColor = colors::Blue;
    s.Circle(-0.6f, -0.5f, 0.2f, kBlack);
    s.Line(0.2f, -0.3f, 0.6f, -0.7f, kBlack, LineForm::Box);
    s.FillStyle = 1;
    s.Line(-0.9f, 0.9f, -0.7f, 0.7f, kRed, LineForm::FilledBox);
}

TEST(SurfaceZoom, ADrawingZoomedHasThePixelsOfOneDrawnAtThatZoom) {
    for (bool framed : {false, true}) {
        SCOPED_TRACE(framed);
        Surface s;
        s.setFramed(framed);
        s.resize(200, 150);
        scene(s);
        const QImage at100 = s.deviceImage();
        for (double zoom : {2.0, 1.25, 1.5, 2.5}) {
            SCOPED_TRACE(zoom);
            // As the form zooms: the new geometry first, then the zoom.
            s.resize(int(std::lround(200 * zoom)), int(std::lround(150 * zoom)));
            s.setZoom(zoom);
            Surface fresh;
            fresh.setFramed(framed);
            fresh.resize(s.size());
            fresh.setZoom(zoom);
            scene(fresh);
            EXPECT_EQ(s.deviceImage(), fresh.deviceImage());
            EXPECT_NE(s.deviceImage().size(), at100.size());
        }
        s.resize(200, 150);
        s.setZoom(1);
        EXPECT_EQ(s.deviceImage(), at100) << "back at 100 %, exactly the pixels it had";
    }
}

TEST(SurfaceZoom, PensFramesAndTextScaleWithTheZoom) {
    Surface s;
    s.resize(400, 200);
    s.setZoom(2);
    s.Scale(0, 100, 200, 0);
    s.Cls();
    s.PSet(10.5, 90.5, kRed);
    EXPECT_EQ(s.userImage().size(), QSize(400, 200));
    QImage img = s.userImage();
    int red = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) red += img.pixel(x, y) == kRed;
    EXPECT_EQ(red, 4) << "DrawWidth 1 at 200 % is a dot of 2 x 2 pixels";
    EXPECT_EQ(img.pixel(21, 19), kRed);
    s.Cls();
    s.Line(10, 10, 150, 60, kRed);  // a slanted thin line: 2 pixels wide
    img = s.userImage();
    int column = 0;
    for (int y = 0; y < img.height(); ++y) column += img.pixel(160, y) == kRed;
    EXPECT_GE(column, 2);
    EXPECT_LE(column, 3);
    // Text twice as tall.
    auto textHeight = [](Surface& surface) {
        surface.Cls();
        surface.ForeColor = kRed;
        surface.CurrentX = 10;
        surface.CurrentY = 90;
        surface.Print(QStringLiteral("Zrot"));
        const QImage i = surface.userImage();
        int top = i.height(), bottom = -1;
        for (int y = 0; y < i.height(); ++y)
            for (int x = 0; x < i.width(); ++x)
                if (i.pixel(x, y) != kWhite) top = std::min(top, y), bottom = std::max(bottom, y);
        return bottom - top + 1;
    };
    Surface plain;
    plain.resize(200, 100);
    plain.Scale(0, 100, 200, 0);
    const int h1 = textHeight(plain), h2 = textHeight(s);
    EXPECT_NEAR(h2, 2 * h1, 2);
    // The frame: 2 pixels at 100 %, 4 at 200 %.
    Surface framed;
    framed.setFramed(true);
    framed.resize(258, 226);
    framed.setZoom(2);
    EXPECT_EQ(framed.innerSize(), QSize(250, 218));
    EXPECT_EQ(framed.baseInnerSize(), QSize(125, 109));
}

TEST(SurfaceZoom, APictureIsSharpAtWholeStepsAndSmoothBetween) {
    QImage pic(20, 10, QImage::Format_RGB32);
    pic.fill(kWhite);
    for (int x = 0; x < 20; x += 2)
        for (int y = 0; y < 10; ++y) pic.setPixel(x, y, kBlack);
    Surface s;
    s.resize(100, 50);
    s.Picture(pic);
    EXPECT_EQ(s.userImage().copy(0, 0, 20, 10), pic);
    s.resize(200, 100);
    s.setZoom(2);
    const QImage two = s.deviceImage();
    const double r = s.devicePixelRatioF();
    EXPECT_EQ(two.copy(0, 0, int(40 * r), int(20 * r)), pic.scaled(int(40 * r), int(20 * r)));
    s.resize(150, 75);
    s.setZoom(1.5);
    const QImage mid = s.deviceImage();
    bool gray = false;
    for (int x = 0; x < 30; ++x) gray |= qRed(mid.pixel(x, 5)) > 0 && qRed(mid.pixel(x, 5)) < 255;
    if (r == 1) {
        EXPECT_TRUE(gray) << "smoothed at 150 %";
    }
}

TEST(SurfaceZoom, ALongAnimationKeepsABoundedRecordWithTheSamePixels) {
    // Travel's frames: each column wiped by a one-pixel line, then four dots,
    // frame after frame without Cls.
    // dotWidth: the dots' DrawWidth; wider than the wipe they are not covered.
    int dotWidth = 1;
    auto animate = [&dotWidth](Surface& s, int frames) {
        s.Scale(-2, 3.5f, 22, -2.2f);
        s.Cls();
        s.DrawWidth = 2;
        s.Circle(-1, 2.95f, 0.5f);
        s.DrawWidth = 1;
        s.Line(0, 0, 20, 0);
        for (int f = 0; f < frames; ++f) {
            for (int k = 0; k < 501; ++k) {
                const float x = float(k * 0.04);
                const double phase = k * 0.0251 - f * 0.0622;
                s.DrawWidth = 1;
                s.Line(x, -2.1f, x, 2.1f, kWhite);
                s.DrawWidth = dotWidth;
                s.PSet(x, 0);
                s.PSet(x, float(std::sin(phase)), colors::Blue);
                s.PSet(x, float(0.5 * std::sin(-phase)), kRed);
                s.PSet(x, float(std::sin(phase) + 0.5 * std::sin(-phase)));
            }
        }
        s.DrawWidth = 2;
        for (int k = 0; k < 501; ++k) s.PSet(float(k * 0.04), float(std::fabs(std::sin(k * 0.02))));
    };
    Surface s;
    s.resize(637, 373);
    animate(s, 60);
    EXPECT_LT(s.recordSize(), 12u * 2505) << "covered frames are dropped";
    const QImage at100 = s.deviceImage();
    s.resize(1274, 746);
    s.setZoom(2);
    Surface fresh;
    fresh.resize(1274, 746);
    fresh.setZoom(2);
    animate(fresh, 60);
    EXPECT_EQ(s.deviceImage(), fresh.deviceImage());
    s.resize(637, 373);
    s.setZoom(1);
    EXPECT_EQ(s.deviceImage(), at100);

    // Dots wider than the wipe stick out of it: they are kept.
    dotWidth = 2;
    Surface wide;
    wide.resize(637, 373);
    animate(wide, 8);
    const QImage wide100 = wide.deviceImage();
    wide.resize(1274, 746);
    wide.setZoom(2);
    Surface wideFresh;
    wideFresh.resize(1274, 746);
    wideFresh.setZoom(2);
    animate(wideFresh, 8);
    EXPECT_EQ(wide.deviceImage(), wideFresh.deviceImage());
    wide.resize(637, 373);
    wide.setZoom(1);
    EXPECT_EQ(wide.deviceImage(), wide100);
}

// Travel's columns drawn either as one PSet call per dot or as one call with
// each dot's color: the same pixels at every zoom and ratio, after the record
// is compacted, after a zoom replays it, and in the vector export.
TEST(SurfaceZoom, AColumnOfColoredDotsIsOnePSetPerDot) {
    struct Style {
        int dotWidth;  // dots wider than the wipe are not covered by it
        bool awkward;  // dots off the strip, off the surface, NaN, at another x, five at once
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto animate = [&](Surface& s, int frames, const Style& style, bool batch) {
        s.Scale(-2, 3.5f, 22, -2.2f);
        s.Cls();
        s.DrawWidth = 2;
        s.Circle(-1, 2.95f, 0.5f);
        s.DrawWidth = 1;
        s.Line(0, 0, 20, 0);
        for (int f = 0; f < frames; ++f) {
            for (int k = 0; k < 501; ++k) {
                const float x = float(k * 0.04);
                const double phase = k * 0.0251 - f * 0.0622;
                s.DrawWidth = 1;
                s.Line(x, -2.1f, x, 2.1f, kWhite);
                s.DrawWidth = style.dotWidth;
                std::vector<Dot> dots = {{x, 0},
                                         {x, float(std::sin(phase))},
                                         {x, float(0.5 * std::sin(-phase))},
                                         {x, float(std::sin(phase) + 0.5 * std::sin(-phase))}};
                std::vector<QRgb> hues = {s.ForeColor, colors::Blue, kRed, s.ForeColor};
                if (style.awkward && k % 7 == 3) {
                    dots[1].y = 3.0f;                // above the wipe's strip
                    dots[2].y = k % 2 ? nan : 9e9f;  // refused, far off the surface
                }
                if (style.awkward && k % 11 == 5) dots[3].x = x + 0.04f;  // the next column's x
                if (style.awkward && k % 13 == 6) {
                    dots.push_back({x, -0.5f});
                    hues.push_back(colors::Green);
                }
                if (batch) {
                    s.PSets(dots, hues);
                } else {
                    for (size_t i = 0; i < dots.size(); ++i) s.PSets(std::span<const Dot>(&dots[i], 1), hues[i]);
                }
            }
        }
        s.DrawWidth = 2;
        for (int k = 0; k < 501; ++k) s.PSet(float(k * 0.04), float(std::fabs(std::sin(k * 0.02))));
    };
    auto exported = [](const Surface& s) {
        QImage image(s.baseInnerSize(), QImage::Format_RGB32);
        image.fill(kBlack);
        QPainter p(&image);
        s.render(p);
        return image;
    };
    for (const Style& style : {Style{1, false}, Style{1, true}, Style{2, true}}) {
        SCOPED_TRACE(testing::Message() << "dot width " << style.dotWidth << (style.awkward ? ", awkward" : ""));
        for (double zoom : {1.0, 2.0}) {
            SCOPED_TRACE(zoom);
            const QSize size(int(637 * zoom), int(373 * zoom));
            const int frames = 9;  // past the record's first compaction
            Surface one, batch;
            for (Surface* s : {&one, &batch}) {
                s->resize(size);
                s->setZoom(zoom);
            }
            animate(one, frames, style, false);
            animate(batch, frames, style, true);
            EXPECT_EQ(batch.deviceImage(), one.deviceImage());
            EXPECT_EQ(exported(batch), exported(one));
            // Replayed at the other zoom from the compacted record.
            const double other = 3 - zoom;
            for (Surface* s : {&one, &batch}) {
                s->resize(int(637 * other), int(373 * other));
                s->setZoom(other);
            }
            EXPECT_EQ(batch.deviceImage(), one.deviceImage());
            Surface fresh;
            fresh.resize(int(637 * other), int(373 * other));
            fresh.setZoom(other);
            animate(fresh, frames, style, false);
            EXPECT_EQ(batch.deviceImage(), fresh.deviceImage());
        }
    }
    // A long animation of columns keeps a record of a few frames (two entries
    // a column: the wipe and its dots), however many were drawn.
    Surface s;
    s.resize(637, 373);
    animate(s, 60, Style{1, false}, true);
    EXPECT_LT(s.recordSize(), 6u * 2 * 501) << "covered columns are dropped";
}

TEST(SurfaceZoom, ZoomOneChangesNothing) {
    const QImage before = drawnWith([](Surface& s) { scene(s); });
    const QImage after = drawnWith([](Surface& s) {
        s.setZoom(1);
        scene(s);
        s.setZoom(1);
    });
    EXPECT_EQ(before, after);
}

TEST(SurfaceExport, RenderGivesTheRastersColorsAtSamplePoints) {
    Surface s;
    s.resize(200, 150);
    s.resize(400, 300);
    s.setZoom(2);  // the export is at 100 % whatever the zoom
    scene(s);
    s.resize(200, 150);
    s.setZoom(1);
    const QImage raster = s.userImage();
    QImage vector(s.baseInnerSize(), QImage::Format_RGB32);
    vector.fill(kBlack);
    {
        QPainter p(&vector);
        s.render(p);
    }
    ASSERT_EQ(vector.size(), raster.size());
    int blue = 0, agree = 0;
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            if (raster.pixel(x, y) != qRgb(136, 136, 255)) continue;
            ++blue;
            // The vector form draws the dots at their exact places, which the
            // raster snaps to its pixels: the color lies on the pixel or beside it.
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near =
                        near || (vector.valid(x + dx, y + dy) && vector.pixel(x + dx, y + dy) == qRgb(136, 136, 255));
            agree += near;
        }
    ASSERT_GT(blue, 1000);
    EXPECT_GE(agree, blue * 9 / 10) << "the grid's light blue where the raster has it";
    EXPECT_EQ(vector.pixel(2, 140), kWhite) << "background first";
}

// Printed, a drawing lies on the paper's white: its own background (Vantrel's
// gray meter) is left out, what is drawn on it stays.
TEST(SurfaceExport, OnPaperTheBackgroundIsThePapersColor) {
    Surface s;
    s.resize(100, 80);
    s.setBackColor(qRgb(224, 224, 224));
    s.Scale(0, 0, 100, 80);
    s.DrawWidth = 3;
    s.Line(10, 40, 90, 40, kRed);
    for (bool paper : {false, true}) {
        QImage image(s.baseInnerSize(), QImage::Format_RGB32);
        image.fill(kBlack);
        {
            QPainter p(&image);
            paper ? s.render(p, kWhite) : s.render(p);
        }
        EXPECT_EQ(image.pixel(50, 10), paper ? kWhite : qRgb(224, 224, 224));
        EXPECT_EQ(image.pixel(50, 40), kRed);
    }
}

TEST(SurfaceArcs, AnArcCoversTheAngleFromStartToEnd) {
    Surface s;
    s.resize(200, 200);
    s.Scale(-1.25, 1.25, 1.25, -1.25);
    auto drawn = [&](float start, float end) {
        s.Cls();
        s.Circle(0, 0, 1, kRed, start, end);
        const QImage img = s.userImage();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) == kRed;
        return n;
    };
    s.Cls();
    s.Circle(0, 0, 1, kRed);
    const QImage whole = s.userImage();
    int full = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x) full += whole.pixel(x, y) == kRed;
    ASSERT_GT(full, 400);
    const float twoPi = static_cast<float>(2 * 3.14159265359);  // a hair above the true 2 pi
    const float shortTurn = std::nextafter(static_cast<float>(2 * M_PI), 0.0f);
    EXPECT_GE(drawn(0, twoPi), full - 4) << "a full turn in single precision";
    EXPECT_GE(drawn(0, shortTurn), full - 4) << "2 pi less one unit in the last place";
    EXPECT_GE(drawn(1.0f, 1.0f + twoPi), full - 4);
    EXPECT_EQ(drawn(2.5f, 2.5f), 0) << "start equal to end: no length";
    EXPECT_EQ(drawn(twoPi, twoPi), 0);
    const int quarter = drawn(0, static_cast<float>(M_PI / 2));
    EXPECT_NEAR(quarter, full / 4, 6) << "ordinary arcs as before";
    EXPECT_LT(drawn(1.0f, std::nextafter(1.0f, 2.0f)), 5) << "a tiny arc stays tiny";
}

}  // namespace

// A surface whose buffer is in the canvas's channel order (bytes R, G, B, A)
// shows, saves and copies the same picture: the painter's text and smoothed
// pictures land in that order too, and the image over the buffer reads it so.
// The painter blends text in that format with its own rounding: a text's
// pixels may differ by one level a channel, all others are equal.
TEST(SurfaceOrder, TheCanvasChannelOrderGivesTheSamePicture) {
    QImage pic(20, 10, QImage::Format_RGB32);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) pic.setPixel(x, y, qRgb(x * 12, 64, y * 25));
    auto draw = [&](Surface& s) {
        s.resize(200, 100);
        s.Picture(pic);
        s.Scale(0, 100, 200, 0);
        s.FillStyle = 0, s.FillColor = 0xff3080c0;
        s.Circle(100, 50, 30, 0xffc04010);
        s.Line(0, 0, 140, 70, 0xff10a040);
        // In the lower right corner, where nothing else is drawn.
        s.ForeColor = 0xffd02060, s.CurrentX = 150, s.CurrentY = 22;
        s.Print(QStringLiteral("Zin 75"));
    };
    Surface desktop, canvas;
    canvas.setChannelOrder(common::ChannelOrder::Canvas);
    draw(desktop), draw(canvas);
    for (const double zoom : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(zoom);
        desktop.resize(int(200 * zoom), int(100 * zoom)), canvas.resize(int(200 * zoom), int(100 * zoom));
        desktop.setZoom(zoom), canvas.setZoom(zoom);
        EXPECT_EQ(canvas.deviceImage().format(), QImage::Format_RGBX8888);
        EXPECT_EQ(canvas.buffer().colorAt(0, 0), qRgb(0, 64, 0));
        for (const auto& [d, c] : {std::pair{desktop.deviceImage(), canvas.deviceImage()},
                                   std::pair{desktop.userImage(), canvas.userImage()}}) {
            ASSERT_EQ(d.size(), c.size());
            const double scale = d.width() / 200.0;  // pixels of the image a user unit
            EXPECT_GE(scale, zoom);
            const QRect text(int(150 * scale), int(75 * scale), d.width(), d.height());
            int differ = 0, inked = 0;
            for (int y = 0; y < d.height(); ++y)
                for (int x = 0; x < d.width(); ++x) {
                    const QRgb p = d.pixel(x, y), q = c.pixel(x, y);
                    inked += text.contains(x, y) && p != kWhite;
                    const bool near = std::abs(qRed(p) - qRed(q)) <= 1 && std::abs(qGreen(p) - qGreen(q)) <= 1 &&
                                      std::abs(qBlue(p) - qBlue(q)) <= 1;
                    if (p != q && !(text.contains(x, y) && near) && differ++ < 5)
                        ADD_FAILURE() << x << "," << y << ": " << std::hex << p << " against " << q;
                }
            EXPECT_EQ(differ, 0);
            EXPECT_GT(inked, 20) << "the text was drawn";
        }
    }
}
