// The drawing surface: user coordinates, the drawing operations on the
// surface's own image, bad values, and how drawing reaches the screen.
#include "colors.h"
#include "surface.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
    s.Scale(-1.25, 1, 1.25, -1);  // 80 px per unit both ways, centre at (100, 50)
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
    PaintCounter counter;
    s.installEventFilter(&counter);
    QElapsedTimer t;
    t.start();
    int i = 0;
    while (t.elapsed() < 120) s.PSet(float((i++ % 200) / 200.0), 0.5f);
    // About one push per 16 ms, never one per dot.
    EXPECT_GE(counter.paints, 3);
    EXPECT_LE(counter.paints, 12);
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
