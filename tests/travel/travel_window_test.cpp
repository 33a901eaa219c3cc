// The animator's window driven as a student drives it: its controls, the
// checks, Plot with its drawing and ratio, and ending the program.
#include "drawing/colors.h"
#include "student_input.h"
#include "numbers/numbers.h"
#include "surface.h"
#include "travel_window.h"
#include "waves.h"

#include "input_hold.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

using common::Surface;
using common::TextField;

class TravelWindowTest : public testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<travel::TravelWindow>();
        window->setPaced(false);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        plot = window->control<Surface>("Plotbox");
        ratio = field("VoltSWR");
    }

    TextField* field(const char* name) const { return window->control<TextField>(name); }
    QPushButton* button(const char* name) const { return window->control<QPushButton>(name); }

    // Clicks into a field and types its new text over the old one.
    void type(const char* name, const QString& text) { testing_input::typeOver(*window, name, text); }
    void pressPlot() {
        QTest::mouseClick(button("cmdPlot"), Qt::LeftButton);
        waitForTheRun();
    }
    // A paced run goes on after Plot's Click has returned, frame by frame
    // from the window's timer: the test waits for its end (or its stop).
    void waitForTheRun() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->animating(); }, 20000));
    }
    double ratioNumber() const { return num::fieldNumber(ratio->text().toStdString()); }

    // The color of the surface's pixel under a user point.
    QRgb pixel(const QImage& image, double x, double y) const {
        const QPointF p = plot->toPixels(static_cast<float>(x), static_cast<float>(y));
        return image.pixel(static_cast<int>(p.x()), static_cast<int>(p.y())) | 0xff000000u;
    }

    std::unique_ptr<travel::TravelWindow> window;
    Surface* plot = nullptr;
    TextField* ratio = nullptr;
};

struct ControlRow {
    const char* name;
    const char* type;  // class name
    const char* text;
    int left, top, width, height;  // pixels: twips / 15
    Qt::Alignment align;
};

TEST_F(TravelWindowTest, WindowAndControlsTakeTheirPlacesAndTexts) {
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Traveling Waves");
    EXPECT_EQ(window->size(), QSize(670, 491));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(224, 224, 224));
    const ControlRow rows[] = {
        {"cmdPlot", "QPushButton", "Plot", 24, 16, 65, 17, {}},
        {"cmdExit", "QPushButton", "Exit", 24, 40, 65, 17, {}},
        {"Label4", "QLabel", "Ref. Coeff. Mag.", 112, 16, 81, 17, Qt::AlignRight},
        {"magGamma", "common::TextField", "1", 200, 16, 49, 19, Qt::AlignLeft},
        {"Label5", "QLabel", "Ref. Coeff. Angle", 112, 40, 81, 17, Qt::AlignRight},
        {"angGamma", "common::TextField", "0", 200, 40, 49, 19, Qt::AlignLeft},
        {"attenuation", "QLabel", "Attenuation", 320, 16, 57, 17, Qt::AlignRight},
        {"atten", "common::TextField", "0", 384, 16, 57, 19, Qt::AlignLeft},
        {"phasedelay", "QLabel", "Phase Delay", 312, 40, 65, 17, Qt::AlignRight},
        {"phase", "common::TextField", "1.256637", 384, 40, 57, 19, Qt::AlignLeft},
        {"Total", "QLabel", "Plot Total Waveform?", 472, 16, 105, 17, Qt::AlignRight},
        {"PlotToT", "common::TextField", "Y", 584, 16, 17, 19, Qt::AlignLeft},
        {"SWRplot", "QLabel", "Plot SWR Pattern?", 480, 48, 97, 17, Qt::AlignRight},
        {"plotSWR", "common::TextField", "Y", 584, 48, 17, 19, Qt::AlignLeft},
        {"Label1", "QLabel", "# Reps. (1-2)", 24, 80, 65, 17, Qt::AlignRight},
        {"Reps", "common::TextField", "1", 96, 80, 17, 19, Qt::AlignHCenter},
        {"Label2", "QLabel", "Speed (1-3)", 136, 80, 57, 17, Qt::AlignRight},
        {"Speed", "common::TextField", "2", 200, 80, 17, 19, Qt::AlignLeft},
        {"voltageSWR", "QLabel", "SWR =", 496, 80, 41, 17, Qt::AlignRight},
        {"VoltSWR", "common::TextField", "", 544, 80, 57, 19, Qt::AlignLeft},
        {"Plotbox", "common::Surface", "", 16, 104, 641, 377, {}},
    };
    for (const ControlRow& r : rows) {
        SCOPED_TRACE(r.name);
        QWidget* w = window->control<QWidget>(r.name);
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), r.type);
        EXPECT_EQ(w->geometry(), QRect(r.left, r.top, r.width, r.height));
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), r.text);
        }
        if (auto* l = qobject_cast<QLabel*>(w)) {
            EXPECT_EQ(l->text(), r.text);
            EXPECT_EQ(l->alignment() & Qt::AlignHorizontal_Mask, r.align);
            EXPECT_EQ(l->palette().color(QPalette::Window), QColor(224, 224, 224));
            EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
        }
        if (auto* f = qobject_cast<TextField*>(w)) {
            EXPECT_EQ(f->text(), r.text);
            EXPECT_EQ(f->alignment() & Qt::AlignHorizontal_Mask, r.align);
            EXPECT_FALSE(f->isReadOnly());
        }
    }
    EXPECT_EQ(plot->backColor(), colors::White);
    EXPECT_TRUE(plot->framed());
    // Blank white, nothing drawn before Plot.
    const QImage image = plot->userImage();
    EXPECT_EQ(image.size(), QSize(637, 373));
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) ASSERT_EQ(image.pixel(x, y) | 0xff000000u, colors::White);
}

TEST_F(TravelWindowTest, FocusStartsOnThePictureAndTabVisitsTheTableOrder) {
    EXPECT_EQ(QApplication::focusWidget(), plot);
    const char* order[] = {"cmdPlot", "cmdExit", "magGamma", "angGamma", "atten", "phase",
                           "PlotToT", "plotSWR", "VoltSWR",  "Reps",     "Speed", "Plotbox"};
    for (const char* name : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

struct CheckCase {
    const char* typed;
    const char* after;
};

// The repetition check keeps any text whose number is exactly 2 and makes the rest "1".
TEST_F(TravelWindowTest, RepetitionCheckKeepsTwoAndMakesEverythingElseOne) {
    const CheckCase cases[] = {{"2", "2"},   {"2.0", "2.0"}, {"2abc", "2abc"}, {" 2", " 2"},
                               {"3", "1"},   {"0", "1"},     {"1.5", "1"},     {"-2", "1"},
                               {"abc", "1"}, {"", "1"},      {"1", "1"},       {"1e308", "1"}};
    for (const CheckCase& c : cases) {
        type("Reps", QString::fromUtf8(c.typed));
        QTest::keyClick(field("Reps"), Qt::Key_Tab);
        EXPECT_EQ(field("Reps")->text(), c.after) << c.typed;
    }
}

// The Y/N checks compare the whole text, case-sensitive, and always write it.
TEST_F(TravelWindowTest, YesNoChecksAcceptOnlyYOrLowerY) {
    const CheckCase cases[] = {{"Y", "Y"}, {"y", "Y"},  {"N", "N"},  {"n", "N"}, {"yes", "N"},
                               {"", "N"},  {" Y", "N"}, {"Y ", "N"}, {"x", "N"}};
    for (const char* name : {"PlotToT", "plotSWR"})
        for (const CheckCase& c : cases) {
            type(name, QString::fromUtf8(c.typed));
            QTest::keyClick(field(name), Qt::Key_Tab);
            EXPECT_EQ(field(name)->text(), c.after) << name << " '" << c.typed << "'";
        }
}

TEST_F(TravelWindowTest, CheckRunsBeforePlotWhenThePlotButtonTakesTheFocus) {
    type("Reps", "7");
    type("PlotToT", "y");
    pressPlot();
    EXPECT_EQ(field("PlotToT")->text(), "Y");
    type("Reps", "7");
    pressPlot();
    EXPECT_EQ(field("Reps")->text(), "1");
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);
}

TEST_F(TravelWindowTest, InitialInputsDrawTheSchematicThePatternAndTheRatio) {
    pressPlot();
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);
    EXPECT_TRUE(ratio->text().startsWith(" 79.58")) << ratio->text().toStdString();
    EXPECT_FALSE(window->animating());

    const QImage image = plot->userImage();
    const QRgb black = colors::Black, white = colors::White;
    // The conductors are hollow bars, the load a solid block, the source a hollow circle.
    EXPECT_EQ(pixel(image, 10, 3.3), black);
    EXPECT_EQ(pixel(image, 10, 3.2), black);
    EXPECT_EQ(pixel(image, 10, 3.25), white);
    EXPECT_EQ(pixel(image, 10, 2.6), black);
    EXPECT_EQ(pixel(image, 10, 2.65), white);
    EXPECT_EQ(pixel(image, 20.5, 2.95), black);
    EXPECT_EQ(pixel(image, 20.45, 3.0), black);
    EXPECT_EQ(pixel(image, -1.5, 2.95), black);
    EXPECT_EQ(pixel(image, -0.5, 2.95), black);
    EXPECT_EQ(pixel(image, -1.0, 2.55), white);   // below the circle
    EXPECT_EQ(pixel(image, -1, 3.2), black);      // lead up from the source
    EXPECT_EQ(pixel(image, -0.5, 3.25), black);   // to the upper conductor
    EXPECT_EQ(pixel(image, 20.25, 2.65), black);  // lower lead to the load
    // The labels: dark text right of the load and inside the circle.
    auto inkIn = [&](double x1, double y1, double x2, double y2) {
        const QPointF a = plot->toPixels(x1, y1), b = plot->toPixels(x2, y2);
        int ink = 0;
        for (int y = static_cast<int>(a.y()); y <= static_cast<int>(b.y()); ++y)
            for (int x = static_cast<int>(a.x()); x <= static_cast<int>(b.x()); ++x)
                if (qGray(image.pixel(x, y)) < 128) ++ink;
        return ink;
    };
    EXPECT_GT(inkIn(20.75, 3.0, 21.8, 2.85), 10);
    EXPECT_GT(inkIn(-1.25, 3.0, -0.8, 2.85), 5);
    // The axis and the pattern: a dot for every sample point at its level.
    EXPECT_EQ(pixel(image, 10, 0), black);
    travel::WaveModel model({0, 1.256637, 1, 0});
    travel::Accumulators sums;
    for (double t : travel::frameTimes(1))
        for (int k = 0; k < travel::kColumns; ++k) sums.add(k, model.at(t, k));
    const travel::Pattern pattern = sums.pattern();
    const auto& xs = travel::columnPositions();
    for (int k = 0; k < travel::kColumns; ++k) ASSERT_EQ(pixel(image, xs[k], pattern.level[k]), black) << k;
    // The last frame: the incident wave hidden under the reflected, which is red.
    EXPECT_EQ(pixel(image, 2.5, -1), colors::Red);
}

TEST_F(TravelWindowTest, WavesAreDrawnInTheirColorsBetweenFrames) {
    type("plotSWR", "N");
    type("magGamma", ".5");
    type("Reps", "2");
    pressPlot();
    // The last frame, t = 2: incident cos(-beta x), reflected half of cos(beta x - 40 beta).
    const QImage image = plot->userImage();
    const travel::WaveModel model({0, 1.256637, 0.5, 0});
    const double t = travel::frameTimes(2).back();
    const auto& xs = travel::columnPositions();
    int blue = 0, red = 0, black = 0;
    for (int k = 0; k < travel::kColumns; ++k) {
        const travel::Waves w = model.at(t, k);
        blue += pixel(image, xs[k], w.incident) == colors::Blue;
        red += pixel(image, xs[k], w.reflected) == colors::Red;
        black += pixel(image, xs[k], w.total) == colors::Black;
    }
    // A later dot of the same column can cover an earlier one where two waves meet.
    EXPECT_GT(blue, 400);
    EXPECT_GT(red, 400);
    EXPECT_EQ(black, 501);  // drawn last in every column
    // Nothing left of the earlier frames in the strip: every pixel is white or a last-frame dot.
    int stray = 0;
    for (int k = 0; k < travel::kColumns; ++k) {
        const travel::Waves w = model.at(t, k);
        for (double y = -2.0; y <= 2.0; y += 0.01) {
            const QRgb c = pixel(image, xs[k], y);
            const bool ownDot = std::fabs(y - w.incident) < 0.02 || std::fabs(y - w.reflected) < 0.02 ||
                                std::fabs(y - w.total) < 0.02 || std::fabs(y) < 0.02;
            if (c != colors::White && !ownDot) ++stray;
        }
    }
    EXPECT_EQ(stray, 0);
}

// Frames drawn through the window and a surface drawing one PSet per dot keep
// the same pixels when zoomed afterwards (the record of many frames, compacted,
// drawn again at 200 %), also with dots left out far beyond the surface.
TEST_F(TravelWindowTest, FramesZoomedHaveThePixelsOfOnePSetPerDot) {
    type("plotSWR", "N");
    type("magGamma", ".5");
    for (const char* atten : {"0", "-.5"}) {
        SCOPED_TRACE(atten);
        type("atten", atten);
        pressPlot();
        const travel::LineInputs line{num::fieldNumber(atten), 1.256637, 0.5, 0};
        const travel::WaveModel model(line);
        const QSize base = plot->size();
        Surface reference;
        reference.setFramed(true);
        reference.resize(base);
        reference.Scale(-2, 3.5f, 22, -2.2f);
        reference.Line(0, 0, 20, 0);
        const auto& xs = travel::columnPositions();
        travel::Accumulators sums;
        const std::vector<double> times = travel::frameTimes(1);
        for (size_t f = 0; f < 12; ++f) {
            window->logic().drawFrame(model, times[f], true, sums);
            for (int k = 0; k < travel::kColumns; ++k) {
                const float x = static_cast<float>(xs[k]);
                const travel::Waves w = model.at(times[f], k);
                reference.Line(x, -2.1f, x, 2.1f, colors::White);
                for (const auto& [y, c] : {std::pair{0.0, colors::Black},
                                           {w.incident, colors::Blue},
                                           {w.reflected, colors::Red},
                                           {w.total, colors::Black}})
                    if (std::fabs(y) <= 1e4) reference.PSet(x, static_cast<float>(y), c);
            }
        }
        for (Surface* s : {plot, &reference}) {
            s->resize(base * 2);
            s->setZoom(2);
        }
        const QImage got = plot->deviceImage(), want = reference.deviceImage();
        ASSERT_EQ(got.size(), want.size());
        const int top = static_cast<int>(plot->toPixels(0, 2.1).y() * plot->devicePixelRatioF());
        const int bottom = static_cast<int>(plot->toPixels(0, -2.1).y() * plot->devicePixelRatioF());
        for (int y = top; y <= bottom; ++y)
            for (int x = 0; x < got.width(); ++x)
                ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << "at " << x << ", " << y;
        for (Surface* s : {plot, &reference}) {
            s->resize(base);
            s->setZoom(1);
        }
    }
}

// A frame is the pixels of the one-pixel wipe and of one dot at a time in the
// order axis, incident, reflected, total: where dots meet, the later one shows
// (with no reflection the red dots lie on the axis, the total over the blue).
TEST_F(TravelWindowTest, FrameIsTheWipeAndTheDotsInTheirOrder) {
    type("plotSWR", "N");
    for (const char* rho : {"0", ".5", "1"}) {
        SCOPED_TRACE(rho);
        type("magGamma", rho);
        pressPlot();
        const travel::LineInputs line{0, 1.256637, num::fieldNumber(rho), 0};
        const travel::WaveModel model(line);
        Surface reference;
        reference.setFramed(true);
        reference.resize(plot->size());
        reference.Scale(-2, 3.5f, 22, -2.2f);
        reference.Line(0, 0, 20, 0);
        const auto& xs = travel::columnPositions();
        for (double t : {0.0, 0.37}) {
            travel::Accumulators sums;
            window->logic().drawFrame(model, t, true, sums);
            for (int k = 0; k < travel::kColumns; ++k) {
                const float x = static_cast<float>(xs[k]);
                const travel::Waves w = model.at(t, k);
                reference.Line(x, -2.1f, x, 2.1f, colors::White);
                reference.PSet(x, 0);
                reference.PSet(x, static_cast<float>(w.incident), colors::Blue);
                reference.PSet(x, static_cast<float>(w.reflected), colors::Red);
                reference.PSet(x, static_cast<float>(w.total));
            }
            const QImage got = plot->userImage(), want = reference.userImage();
            const int top = static_cast<int>(plot->toPixels(0, 2.1).y());
            const int bottom = static_cast<int>(plot->toPixels(0, -2.1).y());
            ASSERT_EQ(got.size(), want.size());
            for (int y = top; y <= bottom; ++y)
                for (int x = 0; x < got.width(); ++x)
                    ASSERT_EQ(got.pixel(x, y), want.pixel(x, y)) << t << " at " << x << ", " << y;
        }
    }
}

TEST_F(TravelWindowTest, NoReflectionGivesJustAboveOne) {
    type("magGamma", "0");
    pressPlot();
    EXPECT_NEAR(ratioNumber(), 1.01, 0.001);
    // The red dots lie on the axis, the black total covers the blue incident wave.
    const QImage image = plot->userImage();
    EXPECT_EQ(pixel(image, 0, 1), colors::Black);
}

TEST_F(TravelWindowTest, TwoPeriodsGiveTheSameRatio) {
    pressPlot();
    const double one = ratioNumber();
    type("Reps", "2");
    pressPlot();
    EXPECT_EQ(field("Reps")->text(), "2");
    EXPECT_NEAR(ratioNumber(), one, 1e-9);
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);
}

TEST_F(TravelWindowTest, WithoutTheTotalNoBlackWaveButTheSameSums) {
    pressPlot();
    const QString withTotal = ratio->text();
    EXPECT_EQ(pixel(plot->userImage(), 0, 2), colors::Black);  // the total's crest at the source
    type("PlotToT", "N");
    type("plotSWR", "N");
    pressPlot();
    EXPECT_EQ(field("PlotToT")->text(), "N");
    const QImage image = plot->userImage();
    const travel::WaveModel model({0, 1.256637, 1, 0});
    const auto& xs = travel::columnPositions();
    for (int k = 0; k < travel::kColumns; k += 10) {
        const travel::Waves w = model.at(travel::frameTimes(1).back(), k);
        if (std::fabs(w.total) > 0.1) {
            EXPECT_EQ(pixel(image, xs[k], w.total), colors::White) << k;
        }
    }
    type("plotSWR", "Y");
    pressPlot();
    EXPECT_EQ(ratio->text(), withTotal);
}

TEST_F(TravelWindowTest, WithoutThePatternTheRatioKeepsItsText) {
    type("plotSWR", "N");
    pressPlot();
    EXPECT_EQ(ratio->text(), "");
    // The pattern's peak at the source is not drawn: the reflected dot lies there.
    EXPECT_EQ(pixel(plot->userImage(), 0, 1), colors::Red);
    type("plotSWR", "Y");
    pressPlot();
    const QString earlier = ratio->text();
    type("magGamma", "0");
    type("plotSWR", "N");
    pressPlot();
    EXPECT_EQ(ratio->text(), earlier);
}

TEST_F(TravelWindowTest, DotsOutsideTheWipedStripPileUp) {
    type("magGamma", "3");
    pressPlot();
    // Between the strip (up to 2.1) and the lower conductor (2.6) the reflected
    // crests of many frames stay: several red dots in a column.
    const QImage image = plot->userImage();
    const QPointF top = plot->toPixels(0, 2.55), bottom = plot->toPixels(0, 2.15);
    int most = 0;
    for (int x = 0; x < image.width(); ++x) {
        int red = 0;
        for (int y = static_cast<int>(top.y()); y <= static_cast<int>(bottom.y()); ++y)
            red += (image.pixel(x, y) | 0xff000000u) == colors::Red;
        most = std::max(most, red);
    }
    EXPECT_GT(most, 3);
}

struct LimitRow {
    const char* field;
    const char* typed;
    const char* expected;  // a word, or nullptr for a number
};

// The arithmetic limits and huge typed values never crash or show "nan" or "inf".
TEST_F(TravelWindowTest, ArithmeticLimitsReadAsWordsOrNumbers) {
    const LimitRow rows[] = {
        {"atten", "20", "Infinite"},      {"atten", "36", "Infinite"},      {"atten", "-18", "Infinite"},
        {"atten", "1e308", "Infinite"},   {"atten", "-1e308", "Undefined"}, {"phase", "1e308", "Undefined"},
        {"phase", "-1e308", "Undefined"}, {"magGamma", "1e308", nullptr},   {"magGamma", "-1e308", nullptr},
        {"angGamma", "1e308", nullptr},   {"angGamma", "-1e308", nullptr},  {"Speed", "1e308", nullptr},
        {"Speed", "-1e308", nullptr},     {"Reps", "1e308", nullptr},       {"VoltSWR", "1e308", nullptr},
    };
    for (const LimitRow& r : rows) {
        SCOPED_TRACE(std::string(r.field) + " " + r.typed);
        const QString before = field(r.field)->text();
        type(r.field, QString::fromUtf8(r.typed));
        pressPlot();
        const QString text = ratio->text();
        EXPECT_FALSE(text.contains(QLatin1String("nan"), Qt::CaseInsensitive));
        EXPECT_FALSE(text.contains(QLatin1String("inf"), Qt::CaseSensitive));
        if (r.expected) EXPECT_EQ(text, r.expected);
        else EXPECT_GE(ratioNumber(), 1) << text.toStdString();
        type(r.field, before);
    }
    // A full reflection without phase: every total 0, the pattern flat on the axis.
    type("magGamma", "-1");
    type("phase", "0");
    pressPlot();
    EXPECT_EQ(ratio->text(), "Infinite");
    EXPECT_EQ(pixel(plot->userImage(), 10, 0.5), colors::White);
}

TEST_F(TravelWindowTest, EveryFieldHugeAtOnceStillEnds) {
    for (const char* value : {"1e308", "-1e308"}) {
        for (const char* name : {"magGamma", "angGamma", "atten", "phase", "Speed"}) type(name, value);
        pressPlot();
        const QString text = ratio->text();
        EXPECT_TRUE(text == "Infinite" || text == "Undefined" || ratioNumber() >= 1) << text.toStdString();
    }
}

// A surface as Plotbox's, with red dots at every sample point all over the
// strip, then wiped column by column with a one-pixel line.
QImage wipedDots() {
    Surface s;
    s.resize(637, 373);
    s.Scale(-2, 3.5f, 22, -2.2f);
    s.DrawWidth = 1;
    for (int k = 0; k < travel::kColumns; ++k) {
        const float x = static_cast<float>(travel::columnPositions()[static_cast<size_t>(k)]);
        for (double y = -2.1; y <= 2.1; y += 0.005) s.PSet(x, static_cast<float>(y), colors::Red);
        s.Line(x, -2.1f, x, 2.1f, colors::White);
    }
    return s.userImage();
}

int redPixels(const QImage& image) {
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) red += (image.pixel(x, y) | 0xff000000u) == colors::Red;
    return red;
}

// The wipe as a one-pixel vertical line, as the animation draws it, covers
// every pixel a dot of its column can take.
TEST(Wipe, OnePixelLineCoversItsColumnsDots) { EXPECT_EQ(redPixels(wipedDots()), 0); }

TEST_F(TravelWindowTest, ExitEndsTheProgram) {
    QTest::mouseClick(button("cmdExit"), Qt::LeftButton);
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(window->isVisible());
}

// Paced: between frames the window handles its timers and the desktop's
// messages but no user input; a close ends the animation at once.
TEST_F(TravelWindowTest, PacedAnimationAnswersBetweenFramesAndStopsOnClose) {
    window->setPaced(true);
    type("Speed", "1");  // a period in 4 s
    bool sawAnimation = false, secondPlotReturned = false;
    QTimer::singleShot(150, window.get(), [&] {
        sawAnimation = window->animating();
        window->cmdPlotClick();  // a second Plot inside the wait does not start
        secondPlotReturned = true;
        window->close();
    });
    QElapsedTimer clock;
    clock.start();
    pressPlot();
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(sawAnimation);
    EXPECT_TRUE(secondPlotReturned);
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(window->animating());
    EXPECT_EQ(ratio->text(), "");
}

// Paced runs with input that comes the way the window system brings it: to
// the native window, queued, then routed to the widget under the mouse or with
// the focus. Nothing here waits for a time; the runs end by themselves.
class PacedRunTest : public TravelWindowTest {
protected:
    void SetUp() override {
        TravelWindowTest::SetUp();
        window->setPaced(true);
        set("Speed", "3");  // a period in 1 s
    }

    // A field's text as if typed before the run (no input involved).
    void set(const char* name, const char* text) { field(name)->setText(QString::fromLatin1(text)); }
    QWindow* native() const { return window->windowHandle(); }
    QPoint centerOf(const char* name) const {
        const QWidget* w = window->control<QWidget>(name);
        return w->mapTo(window.get(), w->rect().center());
    }
    // A real click at a control's place, through the window system's queue.
    void clickAt(const char* name) { QTest::mouseClick(native(), Qt::LeftButton, {}, centerOf(name)); }
    void typeKeys(const char* text) {
        for (const char* c = text; *c; ++c) QTest::keyClick(native(), *c);
    }
    void selectAll() { QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier); }
    // Runs Plot and, a little way into its animation, what happens meanwhile.
    void plotWithMeanwhile(std::function<void()> meanwhile) {
        QTimer::singleShot(150, window.get(), [this, meanwhile] {
            ASSERT_TRUE(window->animating());
            meanwhile();
        });
        clickAt("cmdPlot");
        waitForTheRun();
    }
};

struct CloseCase {
    const char* speed;
    const char* reps;
};

// What the surface showed when the window took its close event.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* window, const Surface* plot) : plot_(plot) { window->installEventFilter(this); }
    QImage atClose;
    int closes = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Close) {
            ++closes;
            atClose = plot_->deviceImage();
        }
        return false;
    }

private:
    const Surface* plot_;
};

// The desktop's close request (as a window manager's close button sends it)
// ends the run at once: no further frame, nothing written, the program ends.
TEST_F(PacedRunTest, CloseRequestDuringTheAnimationEndsItAtOnce) {
    const CloseCase cases[] = {{"1", "2"}, {"1", "1"}, {"2", "2"}, {"3", "1"}, {"3", "2"}};
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(std::string("Speed ") + c.speed + ", Reps " + c.reps);
        SetUp();
        set("Speed", c.speed);
        set("Reps", c.reps);
        CloseWatch watch(window.get(), plot);
        QElapsedTimer clock;
        plotWithMeanwhile([&] {
            clock.start();
            QWindowSystemInterface::handleCloseEvent(native());  // queued, as from the platform
        });
        EXPECT_LT(clock.elapsed(), 500);  // the animation lasts 1 to 8 s
        EXPECT_EQ(watch.closes, 1);
        EXPECT_TRUE(window->ended());
        EXPECT_FALSE(window->animating());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(plot->deviceImage(), watch.atClose);  // no frame after the close
        EXPECT_EQ(ratio->text(), "");
    }
}

// Keys and clicks made during the animation wait for its end and then arrive
// in order: each click moves the focus, the keys go to the field it landed in.
TEST_F(PacedRunTest, InputDuringTheAnimationArrivesInOrderAfterIt) {
    QSignalSpy runs(window.get(), &travel::TravelWindow::animationStarted);
    plotWithMeanwhile([&] {
        clickAt("magGamma");
        selectAll();
        typeKeys(".5");
        QTest::keyClick(native(), Qt::Key_Tab);  // to angGamma
        selectAll();
        typeKeys("1");
        clickAt("Reps");
        selectAll();
        typeKeys("7");
        // All of it is held: nothing has changed yet.
        EXPECT_EQ(field("magGamma")->text(), "1");
        EXPECT_EQ(field("angGamma")->text(), "0");
        EXPECT_EQ(QApplication::focusWidget(), button("cmdPlot"));
        EXPECT_GT(common::InputHold::heldCount(), 10);
    });
    EXPECT_EQ(field("magGamma")->text(), ".5");
    EXPECT_EQ(field("angGamma")->text(), "1");
    EXPECT_EQ(field("Reps")->text(), "7");  // its check runs when it loses the focus
    EXPECT_EQ(QApplication::focusWidget(), field("Reps"));
    EXPECT_EQ(runs.count(), 1);
    EXPECT_EQ(common::InputHold::heldCount(), 0);
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);  // the run used the values it started with
}

// A click on Plot during the animation starts exactly one more run, with the
// values typed before it and after the check of the field it took the focus from.
TEST_F(PacedRunTest, PlotClickDuringTheAnimationStartsOneMoreRun) {
    QSignalSpy runs(window.get(), &travel::TravelWindow::animationStarted);
    plotWithMeanwhile([&] {
        clickAt("magGamma");
        selectAll();
        typeKeys("0");
        clickAt("Reps");
        selectAll();
        typeKeys("7");
        clickAt("cmdPlot");
    });
    EXPECT_EQ(runs.count(), 2);
    EXPECT_EQ(field("Reps")->text(), "1");
    EXPECT_NEAR(ratioNumber(), 1.01, 0.001);  // no reflection in the second run
    EXPECT_FALSE(window->animating());
}

// Plot's Click returns at once: the run goes on from the window's timer,
// frame by frame, with the event loop running in between.
TEST_F(PacedRunTest, PlotReturnsWhileTheRunGoesOn) {
    // The run as Click leaves it, seen from the next slot of the button's
    // signal: the click's own turn of the event loop that follows may be late
    // enough on a busy machine for the second frame to be due.
    int framesAtReturn = -1;
    QObject::connect(button("cmdPlot"), &QPushButton::clicked, window.get(),
                     [&] { framesAtReturn = window->logic().framesDrawn(); });
    clickAt("cmdPlot");
    EXPECT_TRUE(window->animating());
    EXPECT_EQ(framesAtReturn, 1);  // the first frame at once, the others due later
    EXPECT_EQ(ratio->text(), "");
    waitForTheRun();
    EXPECT_FALSE(window->logic().running());
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);
}

// A double click on Plot during the animation is two clicks: two more runs.
TEST_F(PacedRunTest, DoubleClickOnPlotDuringTheAnimationStartsTwoMoreRuns) {
    QSignalSpy runs(window.get(), &travel::TravelWindow::animationStarted);
    plotWithMeanwhile([&] { QTest::mouseDClick(native(), Qt::LeftButton, {}, centerOf("cmdPlot")); });
    EXPECT_EQ(runs.count(), 3);
    EXPECT_EQ(common::InputHold::heldCount(), 0);
}

// Exit clicked during the animation ends the program when the run is over.
TEST_F(PacedRunTest, ExitClickedDuringTheAnimationEndsTheProgramAfterIt) {
    plotWithMeanwhile([&] {
        clickAt("cmdExit");
        EXPECT_FALSE(window->ended());
    });
    EXPECT_TRUE(window->ended());
    EXPECT_NEAR(ratioNumber(), 79.6, 0.05);  // the run was finished and written
}

}  // namespace
