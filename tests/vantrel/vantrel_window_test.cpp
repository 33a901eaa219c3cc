// The Vantrel window driven as a student drives it: choose a termination,
// click the buttons, type and press Tab, read the fields and look at the pictures.
#include "fifo_watchdog.h"
#include "lamp.h"
#include "line_figure_drawing.h"
#include "picture.h"
#include "pictures.h"
#include "student_input.h"
#include "surface.h"
#include "vantrel_window.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

// How far in grey (0 to 255) the raster's smoothed edge pixels of the line
// figure may lie from the painter's: each smooths by its own coverage.
constexpr int kEdgeShade = 40;

using common::Lamp;
using common::Surface;
using common::TextField;

// Drives a real window through its controls, found by object name, and checks the texts, lamps and
// pixels that result. The load and the reference live in the hidden fields LoadPos, Zreal, Zimag
// and MaxE, which the measuring handlers read together with PositionVar and Freq before they write
// Emeas, VSWR, the lamps and the meter. Writing a field directly measures nothing, so tests set
// the state first and then click a button or choose an entry. Picture tests look for black pixels
// in user coordinates or compare whole images, and those that change the working directory set it
// back, since the figure file is looked up there.
constexpr QRgb kRed = 0xffff0000, kWhite = 0xffffffff, kBlack = 0xff000000;

// GoogleTest builds a new fixture for each test, so hidden fields and drawings left by one test do
// not reach the next.
class VantrelTest : public testing::Test {
protected:
    void SetUp() override {
        w = std::make_unique<vantrel::VantrelWindow>();
        w->show();
        // The focus and Tab tests need an active window; a failure here stops the test before its
        // body runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();  // Activate
    }
    // Gives the raw text, leading blank included. The blank matters: numbers written by the
    // handlers carry one (" 20"), while starting texts and the position limits do not ("20.0",
    // "53").
    QString text(const char* name) { return w->control<TextField>(name)->text(); }
    // Bypasses the check made on leaving a field, so a value such as 37.5 stays as written, and
    // hidden fields can be set too. The next measuring handler picks it up.
    void setText(const char* name, const char* t) { w->control<TextField>(name)->setText(QString::fromUtf8(t)); }
    // Clicks the middle of the control. If a text field has the focus, the click also takes it
    // away and so runs that field's leaving check first.
    void click(const char* name) { QTest::mouseClick(w->control<QWidget>(name), Qt::LeftButton); }
    // Types into a field as a student does, then leaves it with Tab.
    void type(const char* name, const char* t) { testing_input::typeAndLeave(*w, name, t); }
    // Goes through the list as a mouse click on the entry, so the choice handler runs: it writes
    // the load fields and measures.
    void choose(const char* entry) { testing_input::clickEntry(*w, "Load", entry); }
    // A lit lamp is filled kRed, an unlit one kWhite.
    QRgb lamp(const char* name) { return w->control<Lamp>(name)->fillColor(); }
    Surface& slide() { return *w->control<Surface>("Slide"); }
    Surface& meter() { return *w->control<Surface>("Meter"); }
    // The box around the black pixels (dark ones too: text is smoothed) in the
    // user rectangle from (x1, y1) to (x2, y2).
    QRect blackIn(Surface& s, double x1, double y1, double x2, double y2) {
        const QImage img = s.userImage();
        // User y grows upwards and pixel y downwards, so callers pass the upper left corner first,
        // with y1 greater than y2.
        const QPointF a = s.toPixels(x1, y1), b = s.toPixels(x2, y2);
        QRect found;
        // The column range is cut to the image, so x limits may reach past its sides. The rows are
        // not cut, so y1 and y2 must lie inside the picture.
        for (int y = int(std::ceil(a.y())); y < int(b.y()); ++y)
            for (int x = std::max(0, int(a.x())); x < std::min(img.width(), int(b.x())); ++x)
                if (qGray(img.pixel(x, y)) < 100) found |= QRect(x, y, 1, 1);
        // Stays a null rectangle when no dark pixel is found, so isEmpty() means nothing is drawn
        // there. left() and right() are the outermost dark columns themselves.
        return found;
    }
    std::unique_ptr<vantrel::VantrelWindow> w;
};

// One expected control. Places and sizes are in units of 1/15 pixel; text is null for kinds that
// show no single text, such as the list, the lamps and the surfaces.
struct Row {
    const char* name;
    const char* kind;
    const char* text;
    int left, top, width, height;
};

TEST_F(VantrelTest, WindowMatchesItsControlTable) {
    EXPECT_EQ(w->objectName(), "Form1");
    EXPECT_EQ(w->windowTitle(), "Vantrel version 2.02 (Kestrand Simulator Software)");
    EXPECT_EQ(w->size(), QSize(657, 284));
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 255, 255));
    const Row rows[] = {
        {"Label7", "QLabel", "Choose Termination to Begin  =======>", 120, 120, 3495, 255},
        {"Label9", "QLabel", "    (Defaults to Unterminated)", 120, 360, 2895, 255},
        {"Load", "common::ListBox", nullptr, 3720, 120, 1935, 1815},
        {"MaxE", "common::TextField", "1", 120, 600, 615, 285},
        {"LoadPos", "common::TextField", "62.5", 720, 600, 615, 285},
        {"Zreal", "common::TextField", "999999", 120, 840, 615, 285},
        {"Zimag", "common::TextField", "0", 720, 840, 615, 285},
        {"Label1", "QLabel", "Frequency  (MHz)", 120, 1200, 975, 495},
        {"Freq", "common::TextField", "600", 240, 1680, 735, 285},
        {"Label3", "QLabel", "increase  cm", 1560, 1080, 1215, 255},
        {"Number", "QLabel", "Position (cm)", 1200, 1365, 1215, 255},
        {"Label5", "QLabel", "decrease  cm", 1560, 1680, 1215, 255},
        {"PositionVar", "common::TextField", "20.0", 2520, 1320, 735, 285},
        {"incCM", "QPushButton", "+", 2760, 1080, 135, 195},
        {"decCM", "QPushButton", "-", 2760, 1680, 135, 195},
        {"incMM", "QPushButton", "+", 3000, 1080, 135, 195},
        {"decMM", "QPushButton", "-", 3000, 1680, 135, 195},
        {"Label2", "QLabel", "mm", 3120, 1080, 375, 255},
        {"Label4", "QLabel", "mm", 3120, 1680, 375, 255},
        {"Mshiftdown", "QPushButton", "Decrease Meter Gain", 6000, 960, 1695, 255},
        {"Mshiftup", "QPushButton", "Increase Meter Gain", 6000, 1320, 1695, 255},
        {"StoreRef", "QPushButton", "Store Reference", 6000, 1680, 1695, 255},
        {"VSWR", "common::TextField", "MeterOff", 6120, 240, 735, 285},
        {"Label14", "QLabel", "SWR", 6960, 285, 495, 255},
        {"Emeas", "common::TextField", "MeterOff", 6120, 600, 735, 285},
        {"Label6", "QLabel", "Voltage", 6960, 645, 735, 255},
        {"PeakLight", "common::Lamp", nullptr, 8040, 25, 255, 165},
        {"Label10", "QLabel", "Max", 8280, 15, 375, 255},
        {"ValleyLight", "common::Lamp", nullptr, 8880, 25, 255, 165},
        {"Label11", "QLabel", "Min", 9120, 15, 375, 255},
        {"Meter", "common::Surface", nullptr, 7800, 240, 1935, 1695},
        {"Slide", "common::Surface", nullptr, 240, 2040, 9375, 2055},
        {"cmdExit", "QPushButton", "Exit", 120, 3840, 975, 255},
    };
    for (const Row& r : rows) {
        QWidget* c = w->control<QWidget>(r.name);
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_STREQ(c->metaObject()->className(), r.kind) << r.name;
        EXPECT_EQ(c->geometry(), QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15)) << r.name;
        if (!r.text) continue;
        QString shown;
        if (auto* l = qobject_cast<QLabel*>(c)) shown = l->text();
        if (auto* b = qobject_cast<QPushButton*>(c)) shown = b->text();
        if (auto* f = qobject_cast<TextField*>(c)) shown = f->text();
        EXPECT_EQ(shown, QString::fromUtf8(r.text)) << r.name;
    }
    for (const char* hidden : {"MaxE", "LoadPos", "Zreal", "Zimag"})
        EXPECT_FALSE(w->control<QWidget>(hidden)->isVisible());
    EXPECT_TRUE(w->control<QWidget>("Label7")->font().bold());
    EXPECT_FALSE(w->control<QWidget>("Label9")->font().bold());
    EXPECT_FALSE(w->control<QWidget>("StoreRef")->font().bold());
    EXPECT_GT(w->control<QWidget>("decCM")->font().pixelSize(), w->control<QWidget>("incCM")->font().pixelSize());
    EXPECT_EQ(w->control<TextField>("Freq")->palette().color(QPalette::Base), QColor(224, 224, 224));
    EXPECT_EQ(w->control<TextField>("MaxE")->palette().color(QPalette::Base), QColor(255, 128, 128));
    EXPECT_EQ(w->control<TextField>("PositionVar")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(w->control<QLabel>("Label6")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_TRUE(w->control<Surface>("Meter")->framed());
    EXPECT_FALSE(w->control<Surface>("Slide")->framed());

    auto* list = w->control<common::ListBox>("Load");
    EXPECT_EQ(list->count(), 55);
    EXPECT_EQ(list->item(0)->text(), "Unterminated");
    EXPECT_EQ(list->Text(), "");
    EXPECT_TRUE(list->font().bold());
}

TEST_F(VantrelTest, TabOrderAndFocusStartOnExit) {
    QStringList names;
    for (QWidget* c : w->tabOrder()) names << c->objectName();
    EXPECT_EQ(names, QStringList({"cmdExit", "PositionVar", "incMM", "decMM", "Slide", "Freq", "decCM", "incCM", "VSWR",
                                  "StoreRef", "Emeas", "Mshiftdown", "Meter", "Mshiftup", "Load"}));
    EXPECT_EQ(QApplication::focusWidget(), w->control<QWidget>("cmdExit"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->control<QWidget>("PositionVar"));
}

TEST_F(VantrelTest, AtStartTheReadoutsAreOffTheMeterBlankAndTheCarriageAt20) {
    EXPECT_EQ(text("Emeas"), "MeterOff");
    EXPECT_EQ(text("VSWR"), "MeterOff");
    EXPECT_EQ(lamp("PeakLight"), kWhite);
    EXPECT_EQ(lamp("ValleyLight"), kWhite);
    // The whole face must be the plain background colour: before a measurement there is no scale,
    // needle or caption.
    const QImage face = meter().userImage();
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x) ASSERT_EQ(face.pixel(x, y), qRgb(224, 224, 224));
    // The detector upright, above the tube and below the lead, is the carriage at 20 cm.
    const QRect upright = blackIn(slide(), -30.6, 4.6, 73.4, 3.3);
    // The upright reaches from 0.5 left of the position to 0.4 right of it, so at 20 it covers
    // 19.5 to 20.4. One pixel of slack allows for rounding.
    const QPointF from = slide().toPixels(19.5, 0), to = slide().toPixels(20.4, 0);
    EXPECT_NEAR(upright.left(), from.x(), 1);
    EXPECT_NEAR(upright.right(), to.x(), 1);
}

TEST_F(VantrelTest, AStepBeforeAnyChoiceMeasuresTheDefaultOpenEnd) {
    // One step out and one back leaves the probe at 20 and runs a measurement there; other tests
    // use the same pair to measure at a position they have set.
    click("incMM");
    click("decMM");
    EXPECT_EQ(text("PositionVar"), " 20");
    EXPECT_EQ(text("Emeas"), " 1.1755");
    // The reference is still 1, so the ratio is 1 / 1.17551 = .85069, shown to four places.
    EXPECT_EQ(text("VSWR"), " .8507");
    EXPECT_EQ(lamp("PeakLight"), kWhite);
    EXPECT_EQ(lamp("ValleyLight"), kWhite);
    // r = 1.1755 is off scale: "Off Scale" at the top edge.
    EXPECT_FALSE(blackIn(meter(), -0.3, 1.2, 0.5, 1.05).isEmpty());
}

// A position with the readouts and lamps expected there for the open end at 62.5 cm.
struct PositionCase {
    const char* position;
    const char* emeas;
    const char* vswr;
    bool peak, valley;
};

// One of each lamp: the maxima and minima themselves are the core's.
TEST_F(VantrelTest, MaximaAndMinimaOfTheOpenEnd) {
    const PositionCase cases[] = {
        {"37.5", " 1.9999", " .5", true, false},
        {"25", " .0001", " 10000.49", false, true},
    };
    for (const auto& c : cases) {
        // The hidden state is set as a typed position would leave it; the list measures.
        setText("PositionVar", c.position);
        choose("Unterminated");
        EXPECT_EQ(text("Emeas"), c.emeas) << c.position;
        EXPECT_EQ(text("VSWR"), c.vswr) << c.position;
        EXPECT_EQ(lamp("PeakLight") == kRed, c.peak) << c.position;
        EXPECT_EQ(lamp("ValleyLight") == kRed, c.valley) << c.position;
    }
}

TEST_F(VantrelTest, ChoosingAnEntryWritesItsStateAndMeasures) {
    choose("WO3");
    EXPECT_EQ(text("LoadPos"), " 66.2");
    EXPECT_EQ(text("Zreal"), " 999999");
    EXPECT_EQ(text("Zimag"), " 0");
    // A load equal to the 50 ohm line reflects nothing, so the voltage is 1 at any position and
    // the ratio equals the reference.
    choose("50 Ohm");
    EXPECT_EQ(text("Emeas"), " 1");
    EXPECT_EQ(text("VSWR"), " 1");
    choose("10dB Atten. (Open)");
    // 550 / 9 is written with 15 significant digits, while 13.33333 below is the catalogue's own
    // short value and not 40 / 3.
    EXPECT_EQ(text("Zreal"), " 61.1111111111111");
    choose("3dB Atten. (Short)");
    EXPECT_EQ(text("Zreal"), " 13.33333");
    // The keyboard chooses too.
    auto* list = w->control<common::ListBox>("Load");
    // Down moves from "3dB Atten. (Short)" to the next entry, and the changed selection alone must
    // write its load, without a click.
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->Text(), "6dB Atten. (Open)");
    EXPECT_EQ(text("Zreal"), " 83.33333");
}

TEST_F(VantrelTest, AShortAtTheDefaultPlace) {
    // Changes the resistance alone, so the short sits at the default 62.5 cm. The voltage 1.61803
    // rounds to 1.6180 and is shown without the last zero.
    setText("Zreal", "0");
    click("incCM");
    click("decCM");
    EXPECT_EQ(text("Emeas"), " 1.618");
}

TEST_F(VantrelTest, ANewFrequencyReachesTheSeriesReactance) {
    choose("Load 01");
    EXPECT_EQ(text("Zimag"), " 50.000332037477");
    // Leaving Freq looks the chosen entry up again at the new frequency. Only the reactance
    // depends on it: 50.000332037477 * 1000 / 600 = 83.3338867291284.
    type("Freq", "1000");
    EXPECT_EQ(text("Zimag"), " 83.3338867291284");
    EXPECT_EQ(text("Zreal"), " 80");
    EXPECT_EQ(text("LoadPos"), " 66.2");
    // An empty field reads as the number 0, and at frequency 0 the series reactance is 0 as well.
    type("Freq", "");
    EXPECT_EQ(text("Zimag"), " 0");
}

TEST_F(VantrelTest, LeavingTheFrequencyWithNoChoiceIsAShortAtZero) {
    // The lookup runs even though the number is unchanged. With no choice the name is empty, the
    // catalogue answers with zeros, and these overwrite the default open end at 62.5.
    type("Freq", "600");
    EXPECT_EQ(text("LoadPos"), " 0");
    EXPECT_EQ(text("Zreal"), " 0");
    EXPECT_EQ(text("Zimag"), " 0");
    EXPECT_NE(text("Emeas"), "MeterOff");
}

// The check runs when the focus leaves the field (its cases are the core's).
TEST_F(VantrelTest, PositionCheckOnLeavingTheField) {
    type("PositionVar", "60");
    EXPECT_EQ(text("PositionVar"), "53");
    // It moves neither the carriage nor the readouts.
    EXPECT_EQ(text("Emeas"), "MeterOff");
    const QRect upright = blackIn(slide(), -30.6, 4.6, 73.4, 3.3);
    EXPECT_NEAR(upright.left(), slide().toPixels(19.5, 0).x(), 1);
}

// Each button its step (the guards at the ends are the core's).
TEST_F(VantrelTest, StepButtons) {
    struct {
        const char* button;
        const char* to;
    } cases[] = {{"decCM", " 19"}, {"decMM", " 19.9"}, {"incMM", " 20.1"}, {"incCM", " 21"}};
    for (const auto& c : cases) {
        setText("PositionVar", "20.0");
        click(c.button);
        EXPECT_EQ(text("PositionVar"), c.to) << c.button;
    }
}

TEST_F(VantrelTest, GainButtonsScaleTheReferenceAndStoreReferenceCopiesTheReading) {
    // Decreasing the gain multiplies the reference by 1.1 and increasing it multiplies by .9, so
    // the two do not cancel: 1 * 1.1 * .9 = .99.
    click("Mshiftdown");
    EXPECT_EQ(text("MaxE"), " 1.1");
    click("Mshiftup");
    EXPECT_EQ(text("MaxE"), " .99");
    setText("MaxE", "1");
    click("Mshiftup");
    EXPECT_EQ(text("MaxE"), " .9");
    EXPECT_EQ(text("VSWR"), " .7656");  // .9 / 1.17551...

    click("StoreRef");
    // The reference is taken from the displayed reading, rounded to four places and without its
    // blank, not from the full 1.17551.
    EXPECT_EQ(text("MaxE"), "1.1755");
    // 1.1755 / 1.17551 is slightly below 1 and rounds to 1 at four places.
    EXPECT_EQ(text("VSWR"), " 1");
    setText("PositionVar", "37.5");
    click("incMM");
    click("decMM");
    // The voltage at this maximum is 1.9999, and 1.1755 / 1.9999 = .5878; moving the probe leaves
    // the stored reference alone.
    EXPECT_EQ(text("VSWR"), " .5878");
    EXPECT_EQ(text("MaxE"), "1.1755");
}

TEST_F(VantrelTest, DivisionsByZeroShowWordsAndKeepTheOtherFields) {
    // Store Reference before any measurement stores 0.
    click("StoreRef");
    EXPECT_EQ(text("MaxE"), "0");
    EXPECT_EQ(text("Emeas"), " 1.1755");
    // The reference over the voltage is 0 / 1.1755 = 0, while the meter's ratio is 1.1755 / 0 and
    // goes off scale.
    EXPECT_EQ(text("VSWR"), " 0");
    EXPECT_FALSE(blackIn(meter(), -0.3, 1.2, 0.5, 1.05).isEmpty()) << "off scale";

    setText("MaxE", "1");
    setText("Freq", "0");
    click("incCM");
    EXPECT_EQ(text("Emeas"), " 1.9999");

    // The probe right on a short: no voltage at all.
    setText("Freq", "600");
    setText("LoadPos", "30");
    setText("Zreal", "0");
    setText("PositionVar", "30");
    // Stepping away and back brings the probe exactly onto the load, where a short cancels the
    // wave to 0 and the ratio becomes 1 / 0.
    click("incMM");
    click("decMM");
    EXPECT_EQ(text("Emeas"), " 0");
    EXPECT_EQ(text("VSWR"), "Infinite");
    EXPECT_EQ(lamp("ValleyLight"), kRed);

    // -50 ohm on the 50-ohm line reflects without bound.
    setText("Zreal", "-50");
    setText("Zimag", "0");
    click("incCM");
    EXPECT_EQ(text("Emeas"), "Infinite");
    // The reference 1 over an infinite voltage is 0, which is a number and so is shown as one.
    EXPECT_EQ(text("VSWR"), " 0");
    EXPECT_EQ(lamp("PeakLight"), kWhite);
    EXPECT_EQ(lamp("ValleyLight"), kWhite);
    // The step itself is still carried out, and the frequency text stays as it was set.
    EXPECT_EQ(text("PositionVar"), " 31");
    EXPECT_EQ(text("Freq"), "600");

    // A frequency beyond the double range measures nothing sensible: the meter is off.
    setText("Zreal", "999999");
    setText("Freq", "1e400");
    click("incCM");
    for (const char* f : {"Emeas", "VSWR"}) {
        EXPECT_FALSE(text(f).contains("nan", Qt::CaseInsensitive)) << f;
        // The search respects case, so the readout word "Infinite" would not match; it is aimed at
        // a raw "inf" from number formatting.
        EXPECT_FALSE(text(f).contains("inf")) << f;
        EXPECT_EQ(text(f), "MeterOff") << f;
    }
}

TEST_F(VantrelTest, GainPastTheDoubleRangeStaysANumber) {
    setText("MaxE", "1.7e308");
    click("Mshiftdown");
    // 1.7e308 * 1.1 exceeds the largest double, about 1.797e308, so the field keeps its old text,
    // still without the blank a written number has.
    EXPECT_EQ(text("MaxE"), "1.7e308");
}

// The needle's direction on the meter's image for a reading r.
TEST_F(VantrelTest, NeedleAngleAndOffScaleText) {
    struct {
        double r, degrees;
        bool off;
    } cases[] = {{0.5, 90, false}, {1.07, 38.7, true}};  // on the scale and off it; the angles are the core's
    Surface& m = meter();
    for (const auto& c : cases) {
        w->logic().DrawMeter(c.r);
        const QImage img = m.userImage();
        auto blackNear = [&](double angle, double radius) {
            const QPointF p = m.toPixels(radius * std::cos(angle), radius * std::sin(angle));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (img.pixel(int(p.x()) + dx, int(p.y()) + dy) == kBlack) return true;
            return false;
        };
        const double a = c.degrees * M_PI / 180;
        EXPECT_TRUE(blackNear(a, 0.5)) << c.r;
        EXPECT_TRUE(blackNear(a, 0.85)) << c.r;
        EXPECT_FALSE(blackNear(a + 0.15, 0.6)) << c.r;
        EXPECT_FALSE(blackNear(a - 0.15, 0.6)) << c.r;
        EXPECT_EQ(!blackIn(m, -0.3, 1.2, 0.5, 1.05).isEmpty(), c.off) << c.r << " Off Scale";
        EXPECT_FALSE(blackIn(m, -0.45, -0.05, 0.5, -0.2).isEmpty()) << "VSWR Meter";
    }
}

TEST_F(VantrelTest, ExactlyOneCarriageAtEachPosition) {
    for (const char* p : {"20", "20.1", "2", "53", "20"}) {
        // Writing the field moves nothing by itself; DrawCarriage reads the position from it.
        setText("PositionVar", p);
        w->logic().DrawCarriage();
        const double x = std::atof(p);
        // Searches the full width of the slide, so a carriage left over from the previous position
        // would widen the box and fail one of the edges.
        const QRect upright = blackIn(slide(), -30.6, 4.6, 73.4, 3.3);
        EXPECT_NEAR(upright.left(), slide().toPixels(x - 0.5, 0).x(), 1) << p;
        EXPECT_NEAR(upright.right(), slide().toPixels(x + 0.4, 0).x(), 1) << p;
        // The lead runs to x = 64 and rises at 63.7 to 64.7 whatever p is.
        const QRect rising = blackIn(slide(), 62, 6, 66, 5.6);
        EXPECT_NEAR(rising.left(), slide().toPixels(63.7, 0).x(), 1) << p;
        EXPECT_NEAR(rising.right(), slide().toPixels(64.7, 0).x(), 1) << p;
    }
    // 20.1 draws 0.1 unit to the right of 20.0.
    setText("PositionVar", "20");
    w->logic().DrawCarriage();
    const QImage at20 = slide().userImage();
    setText("PositionVar", "20.1");
    w->logic().DrawCarriage();
    EXPECT_NE(slide().userImage(), at20);
}

TEST_F(VantrelTest, AMissingOrDamagedPictureFileDrawsOnTheBuiltInFigure) {
    setText("PositionVar", "30");
    w->logic().DrawCarriage();
    const QImage withFile = slide().userImage();
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QFile::exists(vantrel::kFigureFile)) << "tests run where the figure ships";
    QTemporaryDir dir;
    // The figure's name is relative, so changing the working directory is enough to make the file
    // disappear for the next drawing.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    w->logic().DrawCarriage();  // missing
    EXPECT_EQ(slide().userImage(), withFile);
    QFile original(home + "/" + vantrel::kFigureFile);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    // In turn: a cut-off file, a wrong signature at the right length, an empty file, and the
    // genuine picture followed by 20 MiB of zeros.
    const QByteArray damaged[] = {bytes.left(1000), QByteArray("GIF89a") + bytes.mid(6), QByteArray(),
                                  bytes + QByteArray(20 * 1024 * 1024, '\0')};
    for (const QByteArray& b : damaged) {
        QFile f(vantrel::kFigureFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
        f.close();
        // Every call reloads the file, so the same window meets each damaged version without being
        // rebuilt.
        w->logic().DrawCarriage();
        EXPECT_EQ(slide().userImage(), withFile) << b.size();
    }
    // The working directory belongs to the whole process, so the tests that follow need it back.
    QDir::setCurrent(home);
}

TEST_F(VantrelTest, ThePauseAfterTheReloadRunsNoOtherHandler) {
    // A click already queued waits until the carriage is drawn.
    QWidget* inc = w->control<QWidget>("incCM");
    const QPoint c = inc->rect().center();
    // Posted events wait in the queue until events are processed, unlike QTest::mouseClick, which
    // would run the handler at once.
    QApplication::postEvent(inc, new QMouseEvent(QEvent::MouseButtonPress, c, inc->mapToGlobal(c), Qt::LeftButton,
                                                 Qt::LeftButton, Qt::NoModifier));
    QApplication::postEvent(inc, new QMouseEvent(QEvent::MouseButtonRelease, c, inc->mapToGlobal(c), Qt::LeftButton,
                                                 Qt::NoButton, Qt::NoModifier));
    w->logic().DrawCarriage();
    // The unchanged "20.0" shows that the pause did not process the queued click; a nested run of
    // incCM would have changed the position in the middle of the drawing.
    EXPECT_EQ(text("PositionVar"), "20.0");
    QApplication::processEvents();
    EXPECT_EQ(text("PositionVar"), " 21");
}

TEST_F(VantrelTest, TypingThenClickingAButtonChecksThePositionFirst) {
    TextField* f = w->control<TextField>("PositionVar");
    QTest::mouseClick(f, Qt::LeftButton);
    f->selectAll();
    // The field is deliberately not left with Tab here: the click on the button takes the focus
    // away, and that must run the check.
    QTest::keyClicks(f, "60");
    click("decCM");  // the check makes it 53 before the step
    EXPECT_EQ(text("PositionVar"), " 52");
}

// The readouts read "MeterOff" from the start until the first handler that
// measures: typing a position, leaving it and clicking the drawings measure
// nothing. Each measuring handler, alone in a new window, replaces the word.
TEST_F(VantrelTest, MeterOffUntilTheFirstMeasurement) {
    type("PositionVar", "30");
    QTest::mouseClick(&slide(), Qt::LeftButton);
    QTest::mouseClick(&meter(), Qt::LeftButton);
    w->logic().DrawCarriage();
    EXPECT_EQ(text("Emeas"), "MeterOff");
    EXPECT_EQ(text("VSWR"), "MeterOff");

    const std::pair<const char*, std::function<void()>> handlers[] = {
        {"incCM", [&] { click("incCM"); }},           {"decCM", [&] { click("decCM"); }},
        {"incMM", [&] { click("incMM"); }},           {"decMM", [&] { click("decMM"); }},
        {"Mshiftdown", [&] { click("Mshiftdown"); }}, {"Mshiftup", [&] { click("Mshiftup"); }},
        {"StoreRef", [&] { click("StoreRef"); }},     {"Load", [&] { choose("WO3"); }},
        {"Freq", [&] { type("Freq", "600"); }},
    };
    for (const auto& [name, run] : handlers) {
        w = std::make_unique<vantrel::VantrelWindow>();
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
        ASSERT_EQ(text("Emeas"), "MeterOff") << name;
        run();
        EXPECT_NE(text("Emeas"), "MeterOff") << name;
        EXPECT_NE(text("VSWR"), "MeterOff") << name;
    }
}

// A measurement with no number at all shows the word again: no voltage
// against a zero reference (0 / 0), or a frequency beyond the double range.
TEST_F(VantrelTest, AReadingWithoutANumberReadsMeterOff) {
    setText("MaxE", "0");
    setText("LoadPos", "30");
    setText("Zreal", "0");
    setText("PositionVar", "30");
    // Back at 30 the voltage is 0, so both ratios are 0 / 0. The voltage itself is still a number
    // and is shown.
    click("incMM");
    click("decMM");
    EXPECT_EQ(text("Emeas"), " 0");
    EXPECT_EQ(text("VSWR"), "MeterOff");
    EXPECT_FALSE(blackIn(meter(), -0.3, 1.2, 0.5, 1.05).isEmpty()) << "off scale";

    // Restores the default load and reference, so the frequency is the one remaining cause of the
    // missing number.
    setText("MaxE", "1");
    setText("LoadPos", "62.5");
    setText("Zreal", "999999");
    setText("Freq", "1e400");
    click("incCM");
    EXPECT_EQ(text("Emeas"), "MeterOff");
    EXPECT_EQ(text("VSWR"), "MeterOff");
}

// What the program writes shows from its start: the cursor stands before the
// first character, so a text longer than its field keeps its sign and first
// digits in view.
TEST_F(VantrelTest, WrittenFieldsShowTheirStart) {
    // The sequence makes the program write each field in the list below: choices write the load
    // and the readouts, leaving PositionVar rewrites it, and the gain button writes MaxE.
    choose("10dB Atten. (Open)");
    setText("PositionVar", "25");
    choose("Unterminated");
    EXPECT_EQ(text("VSWR"), " 10000.49");
    type("PositionVar", "25.7");
    EXPECT_EQ(text("PositionVar"), " 25");
    choose("10dB Atten. (Open)");
    EXPECT_EQ(text("Zreal"), " 61.1111111111111");
    click("Mshiftdown");
    for (const char* name : {"Emeas", "VSWR", "PositionVar", "LoadPos", "Zreal", "Zimag", "MaxE"}) {
        TextField* f = w->control<TextField>(name);
        EXPECT_EQ(f->cursorPosition(), 0) << name << " \"" << f->text().toStdString() << "\"";
    }
    // The same when the student had the cursor at the end of a readout.
    TextField* vswr = w->control<TextField>("VSWR");
    // Moves the cursor without selecting, so the 0 found afterwards must come from the handler's
    // own write.
    vswr->end(false);
    click("incCM");
    EXPECT_EQ(vswr->cursorPosition(), 0);
    // Guards the check above: in an empty text the cursor would stand at 0 anyway.
    EXPECT_GT(vswr->text().size(), 1);
}

// The pause after the reload: the new figure is pushed to the screen, without
// any carriage, before the carriage is drawn over it.
TEST_F(VantrelTest, ThePausePushesTheBareFigureToTheScreen) {
    struct PaintSpy : QObject {
        Surface* surface = nullptr;
        std::vector<QImage> shown;  // what the surface held at each paint
        bool eventFilter(QObject*, QEvent* e) override {
            // The filter sees the event before the surface handles it, so this records the content
            // about to be painted. Returning false lets the painting go on.
            if (e->type() == QEvent::Paint) shown.push_back(surface->userImage());
            return false;
        }
    } spy;
    spy.surface = &slide();
    slide().Picture(vantrel::builtInFigure());
    const QImage bare = slide().userImage();
    // Clears pending paints before the spy is installed, so what it records comes from
    // DrawCarriage.
    QApplication::processEvents();  // nothing left to push
    setText("PositionVar", "30");
    slide().installEventFilter(&spy);
    w->logic().DrawCarriage();
    slide().removeEventFilter(&spy);
    ASSERT_FALSE(spy.shown.empty()) << "nothing reached the screen during DrawCarriage";
    // The first paint must hold the figure alone. Drawing the carriage before the push would
    // already show it here.
    EXPECT_EQ(spy.shown.front(), bare);
    EXPECT_NE(slide().userImage(), bare) << "the carriage goes over the figure afterwards";
}

// The line figure is the program's own drawing: at 100 % exactly the pixels
// of the committed bitmap, at any other zoom drawn anew at that scale (not the
// bitmap enlarged: smooth feet, no blur), as vectors in SVG. A different
// picture in the folder stays a bitmap, scaled as an image.
TEST_F(VantrelTest, TheProgramsOwnFigureIsDrawnAtTheZoomsScaleAndAsVectors) {
    // The figure's pixels that no carriage at 20 cm covers: left of the
    // carriage, and below the lead right of it (100 % pixels).
    auto figureOnly = [](int x, int y) {
        return x < vantrel::figure::kWidth && y < vantrel::figure::kHeight && (x < 280 || (x > 320 && y >= 14));
    };
    // Pixels whose grey differs by more than tolerance (0 to 255).
    auto differing = [&](const QImage& a, const QImage& b, double scale, int tolerance = 0) {
        int n = 0;
        for (int y = 0; y < std::min(a.height(), b.height()); ++y)
            for (int x = 0; x < std::min(a.width(), b.width()); ++x)
                if (figureOnly(int(x / scale), int(y / scale)) &&
                    std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > tolerance)
                    ++n;
        return n;
    };
    const QImage bitmap = vantrel::builtInFigure();
    EXPECT_EQ(differing(slide().userImage(), bitmap, 1), 0) << "at 100 % the bitmap's pixels";
    auto drawnAt = [](QSize size, double scale) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setClipRect(QRectF(0, 0, vantrel::figure::kWidth * scale, vantrel::figure::kHeight * scale));
        p.scale(scale, scale);
        (*vantrel::figureDrawing())(p);
        return image;
    };
    for (int percent : {125, 200, 300}) {
        w->setZoom(percent);
        const double scale = percent / 100.0;
        const QImage shown = slide().userImage();
        if (const QString shots = qEnvironmentVariable("PICTURES_SHOT"); !shots.isEmpty())
            shown.save(shots + QStringLiteral("/slide-%1.png").arg(percent));
        // The raster smooths the feet by its own coverage: their edge pixels a shade apart from the painter's.
        EXPECT_EQ(differing(shown, drawnAt(shown.size(), scale), scale, kEdgeShade), 0)
            << "drawn anew at " << percent << " %";
        const QImage enlarged = bitmap.scaled(bitmap.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        EXPECT_GT(differing(shown, enlarged, scale), 50) << "the bitmap enlarged at " << percent << " %";
    }
    w->setZoom(100);
    EXPECT_EQ(differing(slide().userImage(), bitmap, 1), 0) << "back at 100 %";

    QTemporaryDir dir;
    QString error;
    const QString svg = dir.filePath("line.svg");
    ASSERT_TRUE(common::savePicture(slide(), svg, &error)) << error.toStdString();
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("<image")) << "the figure as vectors, no bitmap";
    file.close();

    // Another picture in the folder (one pixel changed) stays a bitmap.
    QFile original(RFL_FIGURE_PATH);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    bytes[54] = bytes[55] = bytes[56] = 0;  // the lower-left pixel black
    {
        QFile other(dir.filePath(QString::fromLatin1(vantrel::kFigureFile)));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write(bytes);
    }
    const QString home = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    w->logic().DrawCarriage();
    QDir::setCurrent(home);
    ASSERT_TRUE(common::savePicture(slide(), svg, &error)) << error.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<image")) << "another picture stays a bitmap";
    w->setZoom(200);
    const QImage otherShown = slide().userImage();
    QImage otherBitmap = *common::LoadPicture(dir.filePath(QString::fromLatin1(vantrel::kFigureFile)));
    EXPECT_EQ(differing(otherShown,
                        otherBitmap.scaled(otherBitmap.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation), 2),
              0);
    w->setZoom(100);
}

// 4-place rounding judged on the value a student reads: "Unterminated" at
// 20 cm reads 1.1755; stored as the reference and the gain decreased, the
// reference is 1.29305, and on the matched load the ratio 1.29305 is a tie
// that goes to the even 1.293.
TEST_F(VantrelTest, ATieOnTheReadValueGoesToTheEvenDigit) {
    choose("Unterminated");
    EXPECT_EQ(text("Emeas"), " 1.1755");
    click("StoreRef");
    EXPECT_EQ(text("MaxE"), "1.1755");
    click("Mshiftdown");
    EXPECT_EQ(text("MaxE"), " 1.29305");
    // The matched load makes the voltage exactly 1, so the ratio is the reference 1.29305 itself.
    // It lies halfway between 1.2930 and 1.2931, and the even last digit wins.
    choose("50 Ohm");
    EXPECT_EQ(text("Emeas"), " 1");
    EXPECT_EQ(text("VSWR"), " 1.293");
}

// A figure file that is no regular file, a named pipe above all (opening it
// would wait for a writer for good), leaves the window on its built-in figure
// at once, from the first drawing on.
TEST_F(VantrelTest, AFigureThatIsNoRegularFileGivesTheBuiltInFigureAtOnce) {
    const QImage atStart = slide().userImage();  // built where the real figure ships
    const QString home = QDir::currentPath();
    // Each maker returns whether it succeeded. The link leads to a device that opens at once but
    // has no end, so reading it whole would not finish.
    const std::pair<const char*, std::function<bool(const QString&)>> kinds[] = {
        {"pipe", [](const QString& f) { return ::mkfifo(QFile::encodeName(f).constData(), 0600) == 0; }},
        {"folder", [](const QString& f) { return QDir().mkdir(f); }},
        {"link to /dev/zero", [](const QString& f) { return QFile::link(QStringLiteral("/dev/zero"), f); }},
    };
    for (const auto& [kind, make] : kinds) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString figure = dir.filePath(QString::fromLatin1(vantrel::kFigureFile));
        const std::string native = QFile::encodeName(figure).toStdString();
        ASSERT_TRUE(make(figure)) << kind;
        // Set up before the window exists, because the figure is already looked up while the
        // window starts. released() later tells whether the window got stuck on the pipe.
        const FifoWatchdog watchdog(native);
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        auto other = std::make_unique<vantrel::VantrelWindow>();
        other->show();
        // Kept in a variable and checked later, so a window that fails to activate does not leave
        // the test before the directory is restored.
        const bool active = QTest::qWaitForWindowActive(other.get());
        QApplication::processEvents();  // Activate
        Surface& s = *other->control<Surface>("Slide");
        EXPECT_TRUE(active) << kind;
        EXPECT_EQ(s.userImage(), atStart) << kind;
        QTest::mouseClick(other->control<QWidget>("incCM"), Qt::LeftButton);
        // The step to 21 cm measures .9635, so the window is fully usable and not merely open.
        EXPECT_EQ(other->control<TextField>("Emeas")->text(), " .9635") << kind;
        other.reset();
        QDir::setCurrent(home);
        EXPECT_FALSE(watchdog.released()) << kind << ": the window waited on the named pipe";
    }
}

TEST_F(VantrelTest, ExitEndsTheProgram) {
    click("cmdExit");
    // The window records its end and hides; the test process goes on, so the state can still be
    // read.
    EXPECT_TRUE(w->ended());
    EXPECT_FALSE(w->isVisible());
}

}  // namespace

namespace {

TEST_F(VantrelTest, EveryControlHasAnAccessibleNameAndTheLampsSayWhetherTheyAreLit) {
    for (QWidget* c : w->findChildren<QWidget*>()) {
        // Skips unnamed helpers and the inner parts of compound controls such as the list; the
        // named direct children are the window's own controls.
        if (c->objectName().isEmpty() || c->parentWidget() != w.get()) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr) << c->objectName().toStdString();
        EXPECT_FALSE(a->text(QAccessible::Name).isEmpty()) << c->objectName().toStdString();
    }
    auto name = [&](const char* control) {
        return QAccessible::queryAccessibleInterface(w->control<QWidget>(control))->text(QAccessible::Name);
    };
    EXPECT_EQ(name("PositionVar"), "Position (cm)");
    EXPECT_EQ(name("Freq"), "Frequency (MHz)");
    EXPECT_EQ(name("StoreRef"), "Store Reference");
    EXPECT_EQ(name("Meter"), "VSWR meter");
    // The lit state is read from the description, so it reaches a reader who cannot see the
    // colour, and the name stays free for the label.
    auto lampState = [&](const char* lamp) {
        return QAccessible::queryAccessibleInterface(w->control<QWidget>(lamp))->text(QAccessible::Description);
    };
    EXPECT_EQ(lampState("PeakLight"), "not lit");
    setText("PositionVar", "37.5");
    // The lamps follow a measurement, so the position set above needs a step out and back before
    // the description changes.
    click("incMM");
    click("decMM");
    EXPECT_EQ(lampState("PeakLight"), "lit");
    EXPECT_EQ(lampState("ValleyLight"), "not lit");
}

// The figure as the core's raster draws it from its boxes and ellipses, at
// the zoom steps and the device scales of a doubled screen, is the figure
// QPainter draws from the same drawing, the whole buffer: the boxes pixel for
// pixel, the smoothed feet's edges within a shade.
TEST(VantrelFigure, TheRastersFigureIsThePaintersAtEveryScale) {
    const common::PictureShapes& shapes = *vantrel::figure::figureShapes();
    for (double scale : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0}) {
        const int width = int(std::ceil(vantrel::figure::kWidth * scale)) + 7;
        const int height = int(std::ceil(vantrel::figure::kHeight * scale)) + 7;
        QImage painted(width, height, QImage::Format_RGB32);
        painted.fill(0xffc0c0c0u);  // the surface's background around the picture
        {
            QPainter p(&painted);
            p.setClipRect(QRectF(0, 0, vantrel::figure::kWidth * scale, vantrel::figure::kHeight * scale));
            p.scale(scale, scale);
            (*vantrel::figureDrawing())(p);
        }
        common::PixelBuffer buffer;
        buffer.resize(width, height);
        buffer.fill(0xffc0c0c0u);
        common::drawPictureShapes(buffer, shapes, scale);
        int n = 0, worst = 0;
        for (int y = 0; y < height; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(painted.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const int d = std::abs(qGray(row[x]) - qGray(buffer.row(y)[x]));
                worst = std::max(worst, d);
                n += d > kEdgeShade;
            }
        }
        EXPECT_EQ(n, 0) << "at " << scale << ", worst " << worst;
    }
}

}  // namespace
