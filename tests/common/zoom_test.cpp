// The zoom rules: twips to pixels at a zoom, the steps, the fit to a screen;
// and a window from a table at another zoom, its lamps included.
#include "app.h"
#include "form.h"
#include "lamp.h"
#include "pictures.h"
#include "program.h"
#include "surface.h"
#include "zoom.h"
#include "orbisk_program.h"

#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using common::ControlRow;
using common::Kind;

TEST(ZoomRules, AtOneHundredPercentAPlaceIsTheWholePixelsOfTwipsOverFifteen) {
    for (int twips : {0, 14, 15, 25, 120, 135, 165, 255, 1694, 1695, 9855})
        EXPECT_EQ(common::zoomedPixels(twips, 100), twips / 15) << twips;
    EXPECT_EQ(common::zoomedRect(4200, 25, 255, 165, 100), QRect(280, 1, 17, 11));
}

TEST(ZoomRules, AtOtherZoomsTwipsTimesZoomOverFifteenHundredRoundToTheNearestPixel) {
    struct Case {
        int twips, percent, pixels;
    };
    const Case cases[] = {
        {120, 125, 10},     // 10.0
        {1200, 125, 100},   // 100.0
        {8250, 125, 688},   // 687.5 goes up
        {25, 150, 3},       // 2.5 goes up
        {165, 150, 17},     // 16.5
        {7365, 125, 614},   // 613.75
        {7365, 150, 737},   // 736.5
        {9855, 200, 1314},  // 1314.0
        {14, 300, 3},       // 2.8
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::zoomedPixels(c.twips, c.percent), c.pixels) << c.twips << " at " << c.percent;
}

TEST(ZoomRules, ControlsThatTouchOrLineUpInTheTableStillDoAtEveryZoom) {
    // Two labels side by side and a field below the first, at twips that are no whole pixels.
    for (int percent : common::kZoomSteps) {
        const QRect a = common::zoomedRect(1207, 613, 1493, 253, percent);
        const QRect b = common::zoomedRect(1207 + 1493, 613, 977, 253, percent);
        const QRect c = common::zoomedRect(1207, 613 + 253, 1493 + 977, 301, percent);
        if (percent == 100) continue;  // the first zoom keeps its own rule, twips / 15 for each number
        EXPECT_EQ(a.right() + 1, b.left()) << percent;
        EXPECT_EQ(a.bottom() + 1, c.top()) << percent;
        EXPECT_EQ(b.right(), c.right()) << percent << ": the field below ends where the pair ends";
        EXPECT_EQ(a.left(), c.left()) << percent;
    }
}

TEST(ZoomRules, StepsGoUpAndDownAndStopAtTheEnds) {
    struct Case {
        int from, direction, to;
    };
    const Case cases[] = {{100, +1, 125}, {125, +1, 150}, {150, +1, 200}, {200, +1, 250},
                          {250, +1, 300}, {300, +1, 300}, {300, -1, 250}, {125, -1, 100},
                          {100, -1, 100}, {175, +1, 200}, {175, -1, 150}, {110, -1, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(common::nextZoomStep(c.from, c.direction), c.to) << c.from << " " << c.direction;
    EXPECT_EQ(common::boundedZoom(50), 100);
    EXPECT_EQ(common::boundedZoom(400), 300);
    EXPECT_EQ(common::zoomedFontPixels(11, 125), 14);
    EXPECT_EQ(common::zoomedFontPixels(13, 250), 33);
}

// A window with its frame kept on the available area: moved back as little as
// needed, its upper left corner on the area when it is larger than that.
TEST(ZoomRules, AWindowIsPlacedFullyOnTheAvailableArea) {
    const QRect avail(0, 30, 1024, 738);  // a panel above
    const struct {
        QRect outer;
        QPoint placed;
    } cases[] = {
        {{100, 100, 640, 600}, {100, 100}},  // inside: stays
        {{700, 500, 640, 600}, {384, 168}},  // past the right and the bottom
        {{-50, 0, 640, 600}, {0, 30}},       // past the left and under the panel
        {{48, 29, 1100, 800}, {0, 30}},      // larger than the area
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::placedOnScreen(c.outer, avail), c.placed) << c.outer.x() << "," << c.outer.y();
    // The client size leaves room for the frame: 960 x 900 wanted, 8 x 29 of frame.
    EXPECT_EQ(common::fittedWindowSize({960, 900}, {8, 29}, avail.size()), QSize(960, 709));
    EXPECT_EQ(common::fittedWindowSize({640, 600}, {8, 29}, avail.size()), QSize(640, 600));
}

TEST(ZoomRules, FitToScreenIsTheLargestStepWhoseWholeWindowFits) {
    // Vantrel's window (9855 x 4260 twips: 657 x 284 pixels) with a frame of 10 x 30.
    const QSize frame(10, 30);
    struct Case {
        QSize available;
        int zoom;
    };
    const Case cases[] = {
        {{800, 600}, 100},                        // 125 % is 821 wide
        {{831, 600}, 125},                        // 821 + 10 fits exactly
        {{830, 600}, 100},                        // one pixel short
        {{1920, 1050}, 250},                      // 300 % is 1971 wide
        {{1366, 738}, 200},  {{3000, 427}, 125},  // the height decides: 150 % is 426 + 30 high
        {{600, 300}, 100},                        // not even 100 % fits: 100 %
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::fittingZoom(9855, 4260, frame, c.available), c.zoom)
            << c.available.width() << "x" << c.available.height();
}

constexpr ControlRow kTable[] = {
    {"Left", Kind::Label, "Left", 1207, 613, 1493, 253, -1, qRgb(255, 255, 255)},
    {"Right", Kind::Label, "Right", 2700, 613, 977, 253, -1, qRgb(255, 255, 0)},
    {"Field", Kind::TextField, "text", 1207, 866, 2470, 301, 0},
    {"Lamp", Kind::Lamp, "", 4200, 25, 255, 255, -1, qRgb(255, 0, 0)},
    {"Pic", Kind::Surface, "", 120, 1600, 1500, 750, 1, qRgb(0, 0, 192), common::Framed},
    {"Big", Kind::Button, "-", 3000, 1600, 135, 195, 2, common::kDefaultColor, common::LargeBold},
};
constexpr common::WindowRow kForm{"Zoom window", qRgb(0, 0, 192), 6000, 3000, false};

TEST(ZoomForm, EveryControlTakesItsZoomedPlaceAndFontAndTheWindowItsZoomedSize) {
    common::Form form(kForm, kTable);
    QSignalSpy changed(&form, &common::Form::zoomChanged);
    for (int percent : {150, 300, 125, 100}) {
        form.setZoom(percent);
        EXPECT_EQ(form.zoom(), percent);
        EXPECT_EQ(form.size(), QSize(common::zoomedPixels(6000, percent), common::zoomedPixels(3000, percent)));
        for (const ControlRow& c : kTable) {
            QWidget* w = form.require<QWidget>(c.name);
            EXPECT_EQ(w->geometry(), common::zoomedRect(c.left, c.top, c.width, c.height, percent)) << c.name;
            const int base = (c.flags & common::LargeBold) ? common::kLargeFontPixels : common::kFontPixels;
            // A surface keeps the table's font: its Print scales the text with its own zoom.
            const int expected = c.kind == Kind::Surface ? base : common::zoomedFontPixels(base, percent);
            EXPECT_EQ(w->font().pixelSize(), expected) << c.name;
        }
        EXPECT_DOUBLE_EQ(form.require<common::Surface>("Pic")->zoom(), percent / 100.0);
    }
    EXPECT_EQ(changed.size(), 4);
    form.setZoom(100);
    EXPECT_EQ(changed.size(), 4) << "no signal when the zoom stays";
    form.setZoom(1000);
    EXPECT_EQ(form.zoom(), 300);
}

// The width of what differs from the background in an image, in pixels.
int inkWidth(const QImage& image, QRgb back) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) | 0xff000000u) != (back | 0xff000000u))
                left = std::min(left, x), right = std::max(right, x);
    return right - left + 1;
}

TEST(ZoomForm, PrintedTextGrowsWithTheZoomOnce) {
    common::Form form(kForm, kTable);
    auto* pic = form.require<common::Surface>("Pic");
    pic->ForeColor = qRgb(255, 255, 255);
    pic->Print(QStringLiteral("VSWR Meter"));
    const int at100 = inkWidth(pic->userImage(), pic->backColor());
    ASSERT_GT(at100, 20);
    for (int percent : {150, 200}) {
        form.setZoom(percent);
        const int replayed = inkWidth(pic->userImage(), pic->backColor());
        EXPECT_NEAR(replayed, at100 * percent / 100.0, 0.1 * at100) << "drawn at 100 %, shown at " << percent << " %";
        // Printed anew at this zoom: the same size again.
        pic->Cls();
        pic->Print(QStringLiteral("VSWR Meter"));
        const int printed = inkWidth(pic->userImage(), pic->backColor());
        EXPECT_NEAR(printed, at100 * percent / 100.0, 0.1 * at100) << "printed at " << percent << " %";
        pic->Cls();
        form.setZoom(100);
        pic->Print(QStringLiteral("VSWR Meter"));
    }
}

TEST(ZoomForm, ALampIsARoundOutlinedDiscAtEveryZoom) {
    common::Form form(kForm, kTable);
    auto* lamp = form.require<common::Lamp>("Lamp");
    for (int percent : {100, 200, 300}) {
        form.setZoom(percent);
        const QImage image = lamp->grab().toImage();
        const int d = std::min(lamp->width(), lamp->height());
        // Red at the center; the outline across the left edge is 2 pixels times the zoom.
        EXPECT_EQ(image.pixel(d / 2, d / 2) | 0xff000000u, qRgb(255, 0, 0)) << percent;
        int dark = 0;
        for (int x = 0; x < d / 2; ++x)
            dark += qRed(image.pixel(x, d / 2)) < 128 && qGreen(image.pixel(x, d / 2)) < 128;
        EXPECT_NEAR(dark, 2 * percent / 100, 1) << percent;
    }
}

TEST(ZoomForm, AListsScrollBarGrowsWithTheZoom) {
    constexpr ControlRow table[] = {{"List", Kind::List, "", 120, 120, 1935, 1815, 0}};
    common::Form form(kForm, table);
    auto* list = form.require<common::ListBox>("List");
    for (int i = 0; i < 60; ++i) list->addItem(QStringLiteral("Entry %1").arg(i));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int at100 = list->verticalScrollBar()->width();
    ASSERT_TRUE(list->verticalScrollBar()->isVisible());
    ASSERT_GT(at100, 5);
    for (int percent : {125, 200, 300, 100}) {
        form.setZoom(percent);
        QApplication::processEvents();
        const QScrollBar* bar = list->verticalScrollBar();
        EXPECT_NEAR(bar->width(), at100 * percent / 100.0, 1) << percent;
        // The entries' area gives way to it: the bar lies inside the list, beside the entries.
        EXPECT_LE(list->viewport()->width() + bar->width(), list->width()) << percent;
        EXPECT_TRUE(list->rect().contains(bar->geometry())) << percent;
    }
}

// A window that counts its close events.
class CountingForm : public common::Form {
public:
    using Form::Form;
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* e) override {
        ++closes;
        Form::closeEvent(e);
    }
};

TEST(ZoomForm, EndClosesTheWindowTheWayTheDesktopDoesOnce) {
    CountingForm form(kForm, kTable);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_FALSE(form.ended());
    form.End();
    EXPECT_TRUE(form.ended());
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.closes, 1);
}

TEST(ZoomForm, TheFocusStartsOnTheFirstTabStopAndStaysThroughShowAndZoom) {
    common::Form form(kForm, kTable);
    auto* field = form.require<common::TextField>("Field");
    EXPECT_EQ(form.focusWidget(), field) << "set when the window is built";
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    EXPECT_EQ(QApplication::focusWidget(), field);
    field->setCursorPosition(2);
    form.setZoom(250);
    EXPECT_EQ(QApplication::focusWidget(), field);
    EXPECT_EQ(field->cursorPosition(), 2);
}

TEST(ZoomForm, TheMainDrawingIsTheLargestVisibleSurface) {
    constexpr ControlRow table[] = {
        {"Small", Kind::Surface, "", 0, 0, 300, 300, 0},
        {"Large", Kind::Surface, "", 600, 0, 1500, 900, 1},
        {"Hidden", Kind::Surface, "", 0, 1000, 3000, 1500, 2, common::kDefaultColor, common::Hidden},
    };
    common::Form form(kForm, table);
    EXPECT_EQ(common::mainSurface(form), form.require<common::Surface>("Large"));
    constexpr ControlRow none[] = {{"Field", Kind::TextField, "", 0, 0, 300, 300, 0}};
    common::Form plain(kForm, none);
    EXPECT_EQ(common::mainSurface(plain), nullptr);
}

TEST(PictureFiles, TheFormatComesFromTheExtensionElseTheChosenFilter) {
    using common::PictureFormat;
    EXPECT_EQ(common::pictureFormat("a.svg", common::kPngFilter), PictureFormat::Svg);
    EXPECT_EQ(common::pictureFormat("a.PDF", common::kPngFilter), PictureFormat::Pdf);
    EXPECT_EQ(common::pictureFormat("a", common::kSvgFilter), PictureFormat::Svg);
    EXPECT_EQ(common::pictureFormat("a.txt", common::kPdfFilter), PictureFormat::Pdf);
    EXPECT_EQ(common::pictureFormat("a"), PictureFormat::Png);
    EXPECT_EQ(common::withExtension("/tmp/a", PictureFormat::Pdf), "/tmp/a.pdf");
    EXPECT_EQ(common::withExtension("/tmp/a.Png", PictureFormat::Pdf), "/tmp/a.Png");
}

TEST(PictureFiles, AreNamedAfterTheProgramAndTheDrawingNotTheCaption) {
    using common::PictureFormat;
    constexpr common::WindowRow kForm{"A caption: with/odd * characters", 0xffffffff, 3000, 2000, false};
    constexpr ControlRow table[] = {{"Chart", Kind::Surface, "", 0, 0, 1500, 1500, 0}};
    common::Form form(kForm, table);
    common::installProgramKeys(form, orbisk::kProgram);
    auto* chart = form.require<common::Surface>("Chart");
    EXPECT_EQ(common::defaultFileName(*chart, PictureFormat::Png), "orbisk-chart.png") << "the objectName until named";
    chart->setPictureName("smith");
    EXPECT_EQ(common::defaultFileName(*chart, PictureFormat::Svg), "orbisk-smith.svg");
    EXPECT_EQ(common::defaultFileName(form, PictureFormat::Png), "orbisk-window.png");
    chart->setPictureName("a/b: c*?");
    EXPECT_EQ(common::defaultFileName(*chart, PictureFormat::Pdf), "orbisk-a_b_ c__.pdf");
}

// A window of no program is named after its drawing alone; a name that would
// start with a dot (a hidden file, or ".." itself) loses its dots, and
// nothing left gives "picture".
TEST(PictureFiles, ADrawingOfNoProgramIsNamedAfterItselfAndNeverHidden) {
    using common::PictureFormat;
    constexpr common::WindowRow kForm{"No program", 0xffffffff, 3000, 2000, false};
    constexpr ControlRow table[] = {{"Chart", Kind::Surface, "", 0, 0, 1500, 1500, 0}};
    common::Form form(kForm, table);
    auto* chart = form.require<common::Surface>("Chart");
    ASSERT_EQ(common::programOf(&form), nullptr);
    const struct {
        const char* pictureName;
        const char* file;
    } cases[] = {
        {"smith", "smith.png"},
        {".profile", "profile.png"},
        {"..", "picture.png"},
        {"...chart.", "chart..png"},
    };
    for (const auto& c : cases) {
        chart->setPictureName(c.pictureName);
        EXPECT_EQ(common::defaultFileName(*chart, PictureFormat::Png), c.file) << c.pictureName;
    }
    EXPECT_EQ(common::defaultFileName(form, PictureFormat::Png), "window.png");
}

}  // namespace
