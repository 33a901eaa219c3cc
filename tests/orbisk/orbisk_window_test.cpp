// The real Orbisk window: layout, the two input checks, the three grid views
// dot by dot, the plotted load and the rotation along the line, driven with
// mouse clicks and typed keys.
#include "orbisk_window.h"

#include "form.h"
#include "grid_dots.h"
#include "smith.h"
#include "surface.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace {

// Colors the window draws in. Pixels are compared with them on the low 24 bits, so alpha plays no
// part, and only an exact match counts: the mixed edge pixels of smoothed text are not red or
// black here.
constexpr QRgb kGridBlue = qRgb(136, 136, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kGreen = qRgb(0, 255, 0);
constexpr QRgb kGray = qRgb(144, 144, 144);
constexpr QRgb kBlack = qRgb(0, 0, 0);
// Eleven decimals are plenty, since the angles made from it are only looked up to within a pixel
// or two.
constexpr double kPi = 3.14159265359;

// The output fields a rotation can write. Tests loop over them to show that they were filled,
// emptied or left alone, so a new readout belongs in this list too.
const char* const kReadouts[] = {"Startmarker", "Endmarker", "ZrR", "ZrI", "ValVSWR"};

// One flag per pixel of the chart.
struct Mask {
    int width = 0, height = 0;
    // Row by row, the pixel (x, y) at y * width + x: on a chart 385 wide, (10, 2) is index 780.
    // Comparing two of these vectors compares whole pictures, which means something only when both
    // masks have the same width.
    std::vector<char> on;
    Mask(int w, int h) : width(w), height(h), on(size_t(w) * h, 0) {}
    void set(int x, int y) {
        // Points off the picture are dropped, so callers may set whole blocks or label areas
        // without clipping them first.
        if (x >= 0 && y >= 0 && x < width && y < height) on[size_t(y) * width + x] = 1;
    }
    // No range check here, unlike set(): the caller keeps x and y inside the mask, as the label
    // search in the rotation test does before it asks.
    bool at(int x, int y) const { return on[size_t(y) * width + x] != 0; }
    int count() const { return int(std::count(on.begin(), on.end(), 1)); }
};

// Marks the pixels that have exactly this color. A pixel painted over later in another color is
// lost to the mask, which is why the grid tests have to allow for the labels lying on top.
Mask colorMask(const QImage& image, QRgb color) {
    Mask m(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (color & 0xffffff)) m.set(x, y);
    return m;
}

// The dots of the grid's walks, single precision as the surface is handed them.
std::vector<common::Dot> walkedDots(bool circles, bool arcs) {
    // Duplicates are kept, as many dots fall on the same pixel. The cast to float matters: a
    // double near a pixel's edge could land in the neighboring pixel from the one the chart
    // paints.
    std::vector<common::Dot> dots;
    auto add = [&](double x, double y) { dots.push_back({float(x), float(y)}); };
    if (circles) orbisk::forEachResistanceDot(add);
    if (arcs) orbisk::forEachReactanceDot(add);
    return dots;
}

// Each test gets a fresh window, so it starts from an empty chart, a load of 50 and 0, an
// impedance of 50 and a length of 0. The parameterized suites below derive from this class and
// rely on those defaults where they don't type a value.
class OrbiskWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<orbisk::OrbiskWindow>();
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        // Focus has to be real before a test starts: the input checks run when a field loses
        // focus, and tab() sends its key to the focused widget. A fatal failure here keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        sc = window->chart();
        ASSERT_NE(sc, nullptr);
    }

    QLineEdit* field(const char* name) const { return window->control<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return window->control<QPushButton>(name); }
    QString text(const char* name) const { return field(name)->text(); }

    // Clicks into the field, selects what it holds and types the new text.
    void type(const char* name, const QString& text) {
        // The click moves the focus first, so a check pending in the field left behind runs before
        // anything is typed here. The check of this field runs only later, when tab() or a click
        // on something else takes the focus away.
        QLineEdit* f = field(name);
        QTest::mouseClick(f, Qt::LeftButton);
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
        // Typing an empty string would send no key and leave the selected old text in place, so an
        // empty value needs Delete.
        if (text.isEmpty()) QTest::keyClick(f, Qt::Key_Delete);
        else QTest::keyClicks(f, text);
    }
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    // A real mouse click, not a call of the button's click(): it takes the focus out of the field
    // being edited, so the field's check runs before the button acts.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // The pixel a dot at (x, y) lands in.
    QPoint pixel(double x, double y) const {
        // Floor and not a plain cast, which rounds toward zero: a position of -0.3 belongs to
        // pixel -1, outside the chart, while a cast would put it in pixel 0.
        const QPointF p = sc->toPixels(float(x), float(y));
        return {int(std::floor(p.x())), int(std::floor(p.y()))};
    }
    // The pixels of dots drawn 1 pixel wide, and of the 4-pixel center dot.
    Mask gridMask(const std::vector<common::Dot>& dots) const {
        // The picture is taken only for its size; the mask is built from the dots alone and so is
        // independent of what the window painted.
        const QImage img = sc->userImage();
        Mask m(img.width(), img.height());
        for (const common::Dot& d : dots) {
            const QPointF p = sc->toPixels(d.x, d.y);
            // Negative positions are skipped before the cast, which would turn -0.5 into 0 and
            // mark an edge pixel that no dot reaches.
            if (p.x() >= 0 && p.y() >= 0) m.set(int(p.x()), int(p.y()));
        }
        const QPointF c = sc->toPixels(0, 0);
        // The block that a 4-pixel dot covers: with the center at 192.5 on the 385-pixel chart, it
        // starts at 191 and ends at 194, in both directions.
        const int left = int(std::floor(c.x() - 1.5)), top = int(std::floor(c.y() - 1.5));
        for (int y = top; y < top + 4; ++y)
            for (int x = left; x < left + 4; ++x) m.set(x, y);
        return m;
    }
    // A surface of the chart's size, font and coordinates for reference drawings.
    std::unique_ptr<common::Surface> referenceSurface() const {
        // Never shown, only painted on. Whole pictures can be compared with the chart's because
        // size, font, background and scale are the same; a difference in one of them would move or
        // reshape the text and fail tests that have nothing to do with it.
        auto ref = std::make_unique<common::Surface>();
        ref->setFont(common::controlFont(0));
        ref->resize(sc->size());
        ref->setBackColor(qRgb(255, 255, 255));
        // The upper left corner comes first, so y grows upward. The 2.4 units across 385 pixels
        // make one unit about 160 pixels, and the rim of radius 1 stays clear of the edges.
        ref->Scale(-1.2f, 1.2f, 1.2f, -1.2f);
        ref->Cls();
        return ref;
    }
    // True when some color pixel lies within `reach` pixels of the point (x, y).
    bool colorNear(double x, double y, QRgb color, int reach = 1) const {
        // Looks through the square around the point, 3 by 3 pixels for a reach of 1 and the single
        // pixel for 0. Parts of the square off the picture are passed over, so a point beyond the
        // edge gives false.
        const QImage img = sc->userImage();
        const QPoint p = pixel(x, y);
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                const QPoint q = p + QPoint(dx, dy);
                if (img.rect().contains(q) && (img.pixel(q) & 0xffffff) == (color & 0xffffff)) return true;
            }
        return false;
    }

    std::unique_ptr<orbisk::OrbiskWindow> window;
    // Not owned: it points to the chart of the window above and is good only as long as that
    // window lives.
    common::Surface* sc = nullptr;
};

// --- the window ---------------------------------------------------------------

TEST_F(OrbiskWindowTest, WindowCaptionSizeAndPlace) {
    EXPECT_EQ(window->objectName(), "Form1");
    EXPECT_EQ(window->windowTitle(), "Simple Lossless Transmission Line Impedance Solutions");
    EXPECT_EQ(window->size(), QSize(550, 474));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(0, 0, 192));
    const QRect screen = window->screen()->availableGeometry();
    // Centered give or take rounding: halving odd widths and heights can shift each coordinate by
    // a pixel.
    EXPECT_LE((window->geometry().center() - screen.center()).manhattanLength(), 2);
}

TEST_F(OrbiskWindowTest, ControlsSitAtTheirTablePlaces) {
    // The text column is a button's caption or a field's content at the start, whichever the
    // widget turns out to be.
    struct Row {
        const char* name;
        const char* text;
        int left, top, width, height;  // twips
    } const rows[] = {
        {"Real", "Real", 240, 120, 855, 255},
        {"Imaginary", "Imaginary", 240, 480, 855, 255},
        {"FullSC", "Full S.C.", 240, 840, 855, 255},
        {"Exit", "Exit", 7320, 6720, 615, 255},
        {"Realvalue", "50", 2400, 120, 495, 285},
        {"Imagvalue", "0", 2400, 480, 495, 285},
        {"Plot", "Plot", 2400, 840, 495, 255},
        {"Zo", "50", 6000, 120, 495, 285},
        {"Length", "0", 6000, 840, 495, 285},
        {"RotatetoLoad", "Rot. to Load", 3240, 480, 1215, 255},
        {"RotatetoGen", "Rot. to Gen.", 4680, 480, 1215, 255},
        {"Startmarker", "", 7320, 600, 615, 285},
        {"Endmarker", "", 7320, 1560, 615, 285},
        {"ZrR", "", 7320, 3000, 615, 285},
        {"ZrI", "", 7320, 3720, 615, 285},
        {"ValVSWR", "", 7320, 4920, 615, 285},
    };
    for (const Row& r : rows) {
        QWidget* w = window->control<QWidget>(r.name);
        ASSERT_NE(w, nullptr) << r.name;
        // There are 15 twips to a pixel, and the numbers in the table divide evenly: a field at
        // 2400, 120 of 495 by 285 sits at 160, 8 and measures 33 by 19. A row that left a
        // remainder would be cut off silently.
        EXPECT_EQ(w->geometry(), QRect(r.left / 15, r.top / 15, r.width / 15, r.height / 15)) << r.name;
        if (auto* b = qobject_cast<QPushButton*>(w)) {
            EXPECT_EQ(b->text(), r.text) << r.name;
        }
        if (auto* f = qobject_cast<QLineEdit*>(w)) {
            EXPECT_EQ(f->text(), r.text) << r.name;
            EXPECT_TRUE(f->alignment() & Qt::AlignHCenter) << r.name;
            // The readouts are in the table too, so they take typing as well; other tests use this
            // freedom and put a text of their own in them.
            EXPECT_FALSE(f->isReadOnly()) << r.name;
        }
    }
    EXPECT_EQ(sc->geometry(), QRect(80, 80, 385, 385));
    EXPECT_EQ(sc->backColor() & 0xffffff, 0xffffffu);
}

TEST_F(OrbiskWindowTest, LabelsCarryTheirCaptionsAndColors) {
    struct Row {
        const char* caption;
        int left, top, width, height;
        Qt::Alignment align;
    } const rows[] = {
        {"Real  ", 1800, 120, 495, 255, Qt::AlignRight},
        {"Imaginary  ", 1440, 480, 855, 255, Qt::AlignRight},
        {"Characteristic Impedance ", 3600, 120, 2295, 255, Qt::AlignRight},
        {"Length of Line in Wavelengths", 3240, 840, 2655, 255, Qt::AlignLeft},
        {"Starting Marker", 7200, 120, 855, 375, Qt::AlignHCenter},
        {" Ending Marker", 7200, 1080, 855, 375, Qt::AlignHCenter},
        {" Rotated Impedance", 7080, 2160, 1095, 375, Qt::AlignHCenter},
        {"Real  ", 7320, 2760, 615, 255, Qt::AlignRight},
        {"Imaginary  ", 7200, 3480, 855, 255, Qt::AlignRight},
        {" VSWR", 7200, 4680, 855, 255, Qt::AlignHCenter},
        {"Notes - No guarentee is made as to the accuracy of the results provided by this simulation. This "
         "simulation is intended for educational purposes only.",
         120, 2280, 975, 2775, Qt::AlignHCenter},
    };
    const QList<QLabel*> labels = window->findChildren<QLabel*>();
    // The count is checked first, since the loop below only finds the labels it knows and would
    // not notice an additional one.
    EXPECT_EQ(labels.size(), qsizetype(std::size(rows)));
    for (const Row& r : rows) {
        const QRect place(r.left / 15, r.top / 15, r.width / 15, r.height / 15);
        // Caption and place together pick out a label, because "Real  " and "Imaginary  " each
        // occur twice. The blanks in the captions count in the comparison.
        const QLabel* found = nullptr;
        for (const QLabel* l : labels)
            if (l->text() == r.caption && l->geometry() == place) found = l;
        ASSERT_NE(found, nullptr) << r.caption;
        EXPECT_FALSE(found->objectName().isEmpty());
        // Only the horizontal flag of the row is tested; the vertical alignment is left open.
        EXPECT_TRUE(found->alignment() & r.align) << r.caption;
        EXPECT_EQ(found->palette().color(QPalette::Window), QColor(0, 0, 192)) << r.caption;
        // The long note is the one exception in style: gray and not bold, where the other labels
        // are white and bold.
        const bool note = QString(r.caption).startsWith("Notes");
        EXPECT_EQ(found->palette().color(QPalette::WindowText), note ? QColor(192, 192, 192) : QColor(255, 255, 255))
            << r.caption;
        EXPECT_EQ(found->font().bold(), !note) << r.caption;
        EXPECT_EQ(found->focusPolicy(), Qt::NoFocus);
    }
}

// Starts on the chart and goes once around: sixteen controls, then the chart again on the
// seventeenth Tab, which shows that the cycle is closed. The Tabs also leave the input fields,
// whose starting values pass their checks.
TEST_F(OrbiskWindowTest, FocusStartsOnChartAndTabFollowsTheTable) {
    EXPECT_EQ(QApplication::focusWidget(), sc);
    const QStringList order = {"Real",      "Imaginary", "FullSC", "Exit",         "Realvalue",   "Imagvalue",
                               "Plot",      "Zo",        "Length", "RotatetoLoad", "RotatetoGen", "Startmarker",
                               "Endmarker", "ZrR",       "ZrI",    "ValVSWR",      "SC"};
    for (const QString& name : order) {
        tab();
        ASSERT_TRUE(QApplication::focusWidget());
        EXPECT_EQ(QApplication::focusWidget()->objectName(), name);
    }
}

TEST_F(OrbiskWindowTest, ChartCoordinatesSetAtLoad) {
    EXPECT_EQ(sc->innerSize(), QSize(385, 385));
    // The corner at the scale's origin comes out exactly; the opposite one goes through a
    // division, hence the small tolerance below.
    EXPECT_EQ(sc->toPixels(-1.2f, 1.2f), QPointF(0, 0));
    const QPointF lowerRight = sc->toPixels(1.2f, -1.2f);
    EXPECT_NEAR(lowerRight.x(), 385, 1e-9);
    EXPECT_NEAR(lowerRight.y(), 385, 1e-9);
    // Nothing is drawn at start.
    EXPECT_EQ(colorMask(sc->userImage(), qRgb(255, 255, 255)).count(), 385 * 385);
}

TEST_F(OrbiskWindowTest, ExitEndsTheProgram) {
    click("Exit");
    EXPECT_TRUE(window->ended());
    EXPECT_FALSE(window->isVisible());
}

// Closing from the title bar has to end the program the same way as the Exit button does.
TEST_F(OrbiskWindowTest, CloseButtonEndsTheProgram) {
    window->close();
    EXPECT_TRUE(window->ended());
}

// --- the input checks ------------------------------------------------------------

// The checks run when Tab leaves the field (their cases are the core's).
TEST_F(OrbiskWindowTest, ResistanceCheckOnLeavingTheField) {
    type("Realvalue", "-10");
    tab();
    EXPECT_EQ(text("Realvalue"), "50");
}

TEST_F(OrbiskWindowTest, ResistanceCheckOnlyWhenFocusLeavesTheField) {
    // Set by the program while the chart has the focus, so the field is never left and -10
    // survives the click. That plot has z = -0.2 and a reflection coefficient of -1.2 / 0.8 =
    // -1.5, off the chart, so the black center tested at the end can come only from the second
    // plot.
    field("Realvalue")->setText("-10");
    click("Plot");
    EXPECT_EQ(text("Realvalue"), "-10");
    // Typed and followed at once by a click: the check runs before the Plot.
    type("Realvalue", "-10");
    click("Plot");
    EXPECT_EQ(text("Realvalue"), "50");
    EXPECT_TRUE(colorNear(0, 0, kBlack, 0));  // the matched load, plotted after the check
}

// A number longer than its field shows from its first character once the
// focus has left the field, just as the same text written by the program
// shows: left by Tab or by a click, rewritten by its check or kept as typed.
TEST_F(OrbiskWindowTest, ALongNumberShowsFromItsFirstCharacterOnceLeft) {
    struct Case {
        const char* name;
        const char* typed;
        bool byClick;  // else Tab
    } const cases[] = {
        {"Realvalue", "10.497", false},  // the resistance at a voltage minimum
        {"Imagvalue", "-110.3038", true},
        {"Zo", "50.00001", false},
        {"Length", "0.2920001", true},  // its check writes " .2920001"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(c.name, QString::fromLatin1(c.typed));
        // Both ways of leaving are covered, since the focus goes to a button in one case and to
        // the next control in the other.
        if (c.byClick) click("Plot");
        else tab();
        QLineEdit* f = field(c.name);
        ASSERT_NE(QApplication::focusWidget(), f);
        const QString shown = f->text();
        // Guards the case itself: a text that fits its field looks the same wherever the view
        // starts, and the comparison of pictures would prove nothing.
        ASSERT_GT(f->fontMetrics().horizontalAdvance(shown), f->contentsRect().width() - 4) << "fits its field";
        const QImage left = f->grab().toImage();
        // Writes the same text again the way the program does, which shows it from its start. If
        // the field had stayed scrolled to the cursor's end after the typing, the two pictures
        // would differ.
        static_cast<common::TextField*>(f)->Write(shown.toStdString());
        EXPECT_EQ(left, f->grab().toImage());
    }
}

TEST_F(OrbiskWindowTest, LengthCheckReducesIntoHalfWavelength) {
    // Half a wavelength comes off, as the impedance repeats along the line at that distance: 0.75
    // - 0.5 = 0.25. The field then shows the program's number format, a blank in the sign's place
    // and no zero before the point.
    type("Length", "0.75");
    tab();
    EXPECT_EQ(text("Length"), " .25");
}

// --- the grid -----------------------------------------------------------------

TEST_F(OrbiskWindowTest, ResistanceCirclesAreTheComputedDots) {
    // Draws through the logic directly and not with the button, so no labels are printed and the
    // picture can equal the computed dots pixel for pixel.
    sc->Cls();
    window->logic().DrawResistanceCircles();
    const Mask expected = gridMask(walkedDots(true, false));
    const Mask drawn = colorMask(sc->userImage(), kGridBlue);
    EXPECT_EQ(drawn.on, expected.on);
    // 91,338 dots, many of them on the same pixel.
    EXPECT_EQ(orbisk::resistanceCircleDots()->size(), 91338u);
    // A floor under the comparison: two masks that were both nearly empty would also be equal.
    EXPECT_GT(drawn.count(), 5000);
}

TEST_F(OrbiskWindowTest, ReactanceArcsAreTheComputedDotsAndTheAxis) {
    sc->Cls();
    window->logic().DrawReactanceArcs();
    // The walked dots do not include the straight axis line, so its row is left out of the
    // comparison here and examined by itself afterwards.
    Mask expected = gridMask(walkedDots(false, true));
    const Mask drawn = colorMask(sc->userImage(), kGridBlue);
    const int axisRow = pixel(0, 0).y();
    for (int x = 0; x < drawn.width; ++x)
        for (int y = 0; y < drawn.height; ++y)
            if (y != axisRow) {
                ASSERT_EQ(drawn.at(x, y), expected.at(x, y)) << x << "," << y;
            }
    // The real axis from -1 to 1.
    for (int x = pixel(-1, 0).x() + 1; x < pixel(1, 0).x(); ++x) ASSERT_TRUE(drawn.at(x, axisRow)) << x;
    // The line has to stop at the rim, with nothing drawn a tenth of a unit beyond it on either
    // side.
    EXPECT_FALSE(drawn.at(pixel(-1.1, 0).x(), axisRow));
    EXPECT_FALSE(drawn.at(pixel(1.1, 0).x(), axisRow));
}

// Red pixels of the labels printed alone at their places, from texts written out here.
struct LabelText {
    const char* text;
    // Chart coordinates of the upper left corner of the printed text, not of its middle.
    double x, y;
};
// A resistance r crosses the real axis at (r - 1) / (r + 1): 0.5 gives -0.5 / 1.5 and 5 gives 4 /
// 6. The entry for 0.1 is the same rule written another way, -0.9 / 1.1. The blanks around the
// numbers are part of the text and shift its glyphs.
const LabelText kResistanceLabels[] = {
    {" 0 ", -1, 0}, {" 0.1 ", -0.1 / 1.1 * 9, 0}, {" 0.2 ", -0.8 / 1.2, 0}, {" 0.5 ", -0.5 / 1.5, 0},
    {" 1 ", 0, 0},  {" 2 ", 1.0 / 3, 0},          {" 5 ", 4.0 / 6, 0},
};
// Placed by hand around the rim and not mirrored: +j0.1 is at y = 0.25 but -j0.1 at -0.17. One
// half of the table cannot be worked out from the other.
const LabelText kReactanceLabelTexts[] = {
    {"j0", -1.1, 0.05},      {"+j0.1", -1.15, 0.25},  {"+j0.2", -1.1, 0.45}, {"+j0.5", -0.75, 0.9},
    {"+j1", -0.05, 1.1},     {"+j2", 0.6, 0.9},       {"+j5", 0.95, 0.45},   {"-j0.1", -1.13, -0.17},
    {"-j0.2", -1.08, -0.37}, {"-j0.5", -0.73, -0.82}, {"-j1", -0.03, -1.02}, {"-j2", 0.6, -0.82},
    {"-j5", 0.95, -0.37},
};

struct GridView {
    // The object name of the button to click; it also ends the test's name, where only letters,
    // digits and underscores are allowed.
    const char* button;
    bool circles, arcs;
};

// Found by GoogleTest through the type of its argument; without it a failing case would be
// reported as raw bytes.
void PrintTo(const GridView& v, std::ostream* os) { *os << v.button; }

class GridViewTest : public OrbiskWindowTest, public ::testing::WithParamInterface<GridView> {};

TEST_P(GridViewTest, ShowsItsGridAndLabelsAndClearsReadouts) {
    const GridView view = GetParam();
    // A rotation first: readouts written, dots drawn, all wiped by the grid button.
    type("Realvalue", "100");
    type("Length", "0.125");
    click("RotatetoGen");
    for (const char* r : kReadouts) ASSERT_FALSE(text(r).isEmpty()) << r;

    click(view.button);
    for (const char* r : kReadouts) EXPECT_EQ(text(r), "") << view.button << " " << r;
    // The inputs outlive the grid button. The length reads " .125" because its check rewrote it
    // when the focus moved to the rotation button.
    EXPECT_EQ(text("Realvalue"), "100");
    EXPECT_EQ(text("Length"), " .125");

    const QImage img = sc->userImage();
    // Green, black and gray are the colors of the arc, the points and the radial lines, so none of
    // the earlier rotation may be left under the new grid.
    EXPECT_EQ(colorMask(img, kGreen).count(), 0);
    EXPECT_EQ(colorMask(img, kBlack).count(), 0);
    EXPECT_EQ(colorMask(img, kGray).count(), 0);

    // Red: exactly the labels of the view.
    auto ref = referenceSurface();
    // Prints the labels alone on a clean surface. With no grid beneath, the red pixels there are
    // the ones the window must have, neither more nor fewer.
    ref->ForeColor = kRed;
    auto print = [&](const LabelText& l) {
        ref->CurrentX = l.x;
        ref->CurrentY = l.y;
        ref->Print(QString::fromLatin1(l.text));
    };
    if (view.circles)
        for (const LabelText& l : kResistanceLabels) print(l);
    if (view.arcs)
        for (const LabelText& l : kReactanceLabelTexts) print(l);
    const QImage labels = ref->userImage();
    const Mask red = colorMask(img, kRed);
    EXPECT_TRUE(red.on == colorMask(labels, kRed).on) << view.button;
    EXPECT_GT(red.count(), 0);
    // Every pixel a label's glyphs reach, edges of the smoothed text included.
    Mask underLabel(labels.width(), labels.height());
    for (int y = 0; y < labels.height(); ++y)
        for (int x = 0; x < labels.width(); ++x)
            if ((labels.pixel(x, y) & 0xffffff) != 0xffffff) underLabel.set(x, y);

    // Light blue: the computed dots, except where a label lies on top.
    const Mask expected = gridMask(walkedDots(view.circles, view.arcs));
    const Mask blue = colorMask(img, kGridBlue);
    const int axisRow = pixel(0, 0).y();
    // Counts the pixels of the axis row between -0.95 and 0.95 and how many of them are blue or
    // under a label. The share tells whether the line was drawn: the full span with the arcs,
    // under a quarter of it without them, where only circles cross.
    int axisBlue = 0, axisSpan = 0;
    for (int y = 0; y < blue.height; ++y)
        for (int x = 0; x < blue.width; ++x) {
            if (y == axisRow && x > pixel(-0.95, 0).x() && x < pixel(0.95, 0).x()) {
                ++axisSpan;
                if (blue.at(x, y) || underLabel.at(x, y)) ++axisBlue;
                continue;
            }
            // Toward its two ends the axis line may color pixels that no walked dot reaches, with
            // one pixel of slack for rounding. They are excused only in views with arcs.
            const bool onAxis = y == axisRow && x >= pixel(-1, 0).x() - 1 && x <= pixel(1, 0).x() + 1;
            if (blue.at(x, y) && !(view.arcs && onAxis)) {
                ASSERT_TRUE(expected.at(x, y)) << view.button << " " << x << "," << y;
            }
            // The reverse direction of the check above: no computed dot may be missing, unless a
            // label covers it.
            if (expected.at(x, y)) {
                ASSERT_TRUE(blue.at(x, y) || underLabel.at(x, y)) << view.button << " " << x << "," << y;
            }
        }
    if (view.arcs) {
        EXPECT_EQ(axisBlue, axisSpan) << "the real axis is drawn with the arcs";
    } else {
        EXPECT_LT(axisBlue, axisSpan / 4) << "no axis line without the arcs";
    }
}

INSTANTIATE_TEST_SUITE_P(Views, GridViewTest,
                         ::testing::Values(GridView{"Real", true, false}, GridView{"Imaginary", false, true},
                                           GridView{"FullSC", true, true}),
                         [](const auto& info) { return std::string(info.param.button); });

// Each view drawn as it is computed, dot by dot: one PSet per point of the
// grid walks, labels printed from the labelled values and the reactance table.
// The window's replay of its shared dot lists must give the same device
// pixels, at any device pixel ratio (a second run at a scale factor of 2).
class GridPixelsTest : public OrbiskWindowTest, public ::testing::WithParamInterface<GridView> {};

TEST_P(GridPixelsTest, ViewIsTheDirectDrawingPixelForPixel) {
    const GridView view = GetParam();
    click(view.button);

    auto ref = referenceSurface();
    // Device pixels are compared in this test, so both surfaces must have the same pixel ratio as
    // well as the same size before the pictures can match.
    ASSERT_EQ(ref->deviceImage().size(), sc->deviceImage().size());
    common::Surface& r = *ref;
    auto pset = [&r](double x, double y) { r.PSet(float(x), float(y)); };
    // The wide dot needs the width put back to 1 straight after it; otherwise the grid dots that
    // follow would be drawn 4 pixels wide.
    auto center = [&r] {
        r.ForeColor = kGridBlue;
        r.DrawWidth = 4;
        r.PSet(0, 0);
        r.DrawWidth = 1;
    };
    if (view.circles) {
        center();
        orbisk::forEachResistanceDot(pset);
    }
    if (view.arcs) {
        // Drawn again when the circles have already drawn it, so the full view repeats the steps
        // of the two single views one after the other.
        center();
        r.Line(-1, 0, 1, 0);
        orbisk::forEachReactanceDot(pset);
    }
    // Labels go last, over the finished grid. The edges of smoothed text mix with what lies
    // beneath, so printing them earlier would give other pixels.
    r.ForeColor = kRed;
    if (view.circles)
        for (double value : {0.0, 0.1, 0.2, 0.5, 1.0, 2.0, 5.0}) {
            r.CurrentY = 0;
            // Position computed from the value itself, not taken from the table above: 2 gives 1 /
            // 3 and 0 gives -1, the left end of the axis.
            r.CurrentX = (value - 1) / (value + 1);
            r.Print(value);
        }
    if (view.arcs)
        for (const LabelText& l : kReactanceLabelTexts) {
            r.CurrentX = l.x;
            r.CurrentY = l.y;
            r.Print(QString::fromLatin1(l.text));
        }
    EXPECT_TRUE(sc->deviceImage() == ref->deviceImage())
        << view.button << " at pixel ratio " << sc->devicePixelRatioF();
    // Twice in a row: the second view replays the lists the first one computed.
    click(view.button);
    EXPECT_TRUE(sc->deviceImage() == ref->deviceImage()) << view.button << " again";
}

INSTANTIATE_TEST_SUITE_P(Views, GridPixelsTest,
                         ::testing::Values(GridView{"Real", true, false}, GridView{"Imaginary", false, true},
                                           GridView{"FullSC", true, true}),
                         [](const auto& info) { return std::string(info.param.button); });

// --- the plotted load ------------------------------------------------------------

struct PlotCase {
    const char* name;
    const char* R;
    const char* X;
    // For a load z = (R + jX) / 50 this is (z - 1) / (z + 1). With 50 + j50, z = 1 + j and the
    // result is j / (2 + j) = 0.2 + j0.4.
    double gx, gy;          // reflection coefficient
    // The label is shifted away from the center: 0.03 right of the point in the right half, 0.07
    // left of it in the left half, its top 0.08 above a point on or over the axis and 0.01 below
    // one under it. So 0.2, -0.4 gives 0.23, -0.41. A point at x = 0 counts as right.
    double labelX, labelY;  // upper-left corner of "Z"
};

void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.name; }

class PlotLoadTest : public OrbiskWindowTest, public ::testing::WithParamInterface<PlotCase> {};

TEST_P(PlotLoadTest, DotAndBoldLabelByQuadrant) {
    const PlotCase c = GetParam();
    type("Realvalue", c.R);
    type("Imagvalue", c.X);
    click("Plot");
    auto ref = referenceSurface();
    ref->ForeColor = kBlack;
    ref->DrawWidth = 4;
    ref->PSet(float(c.gx), float(c.gy));
    ref->CurrentX = c.labelX;
    ref->CurrentY = c.labelY;
    ref->FontBold = true;
    ref->Print(QStringLiteral("Z"));
    // The chart was empty before the click, so dot and label must be the whole drawing, smoothed
    // edges included.
    EXPECT_TRUE(sc->userImage() == ref->userImage()) << c.name;
    for (const char* r : kReadouts) EXPECT_EQ(text(r), "") << r;  // Plot writes no readout
}

INSTANTIATE_TEST_SUITE_P(Loads, PlotLoadTest,
                         ::testing::Values(PlotCase{"Matched", "50", "0", 0, 0, 0.03, 0.08},
                                           PlotCase{"Short", "0", "0", -1, 0, -1.07, 0.08},
                                           PlotCase{"UpperRight", "50", "50", 0.2, 0.4, 0.23, 0.48},
                                           PlotCase{"OnAxisRight", "100", "0", 1.0 / 3, 0, 1.0 / 3 + 0.03, 0.08},
                                           PlotCase{"OnAxisLeft", "25", "0", -1.0 / 3, 0, -1.0 / 3 - 0.07, 0.08},
                                           PlotCase{"LowerRight", "50", "-50", 0.2, -0.4, 0.23, -0.41},
                                           PlotCase{"UpperLeft", "20", "20", -0.68 / 2.12, 0.8 / 2.12,
                                                    -0.68 / 2.12 - 0.07, 0.8 / 2.12 + 0.08},
                                           PlotCase{"LowerLeft", "20", "-20", -0.68 / 2.12, -0.8 / 2.12,
                                                    -0.68 / 2.12 - 0.07, -0.8 / 2.12 - 0.01}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbiskWindowTest, PlotAddsToTheDrawing) {
    click("FullSC");
    click("Plot");
    // The second load is 100 ohms, z = 2, at 1 / 3 on the axis. The first, matched one must still
    // be at the center, as Plot does not clear.
    type("Realvalue", "100");
    click("Plot");
    EXPECT_TRUE(colorNear(0, 0, kBlack, 0));
    EXPECT_TRUE(colorNear(1.0 / 3, 0, kBlack, 0));
    EXPECT_GT(colorMask(sc->userImage(), kGridBlue).count(), 8000);  // the grid stays
}

// --- the rotation along the line ----------------------------------------------

struct RotationCase {
    const char* name;
    const char* R;
    const char* X;
    const char* L;
    const char* button;
    // The readouts are compared as the exact text shown, rounding and leading blank included;
    // "Infinite" and "open" stand where there is no finite number.
    const char* vswr;
    const char* start;
    const char* end;
    const char* zrR;
    const char* zrI;
    double radius;          // |Γ|
    // Given with the smaller angle first whichever way the rotation goes. Half a wavelength is a
    // full turn, so 0.125 is a quarter turn. Toward the generator is clockwise and the load sits
    // at arcTo; toward the load it sits at arcFrom. Angles may pass 2 pi so that the range stays
    // unbroken.
    double arcFrom, arcTo;  // the arc travelled, counter-clockwise, radians
    double zrotX, zrotY;    // the rotated point
    // Shifted from the rotated point by 0.03 to the right or 0.15 to the left, and by 0.09 up or
    // 0.01 down, according to the half it lies in. The R100 cases, with x = 0, take the left
    // shift.
    double labelX, labelY;  // upper-left corner of "Zrot"
};

void PrintTo(const RotationCase& c, std::ostream* os) { *os << c.name; }

class RotationTest : public OrbiskWindowTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, ReadoutsAndDrawing) {
    const RotationCase c = GetParam();
    type("Realvalue", c.R);
    type("Imagvalue", c.X);
    type("Zo", "50");
    type("Length", c.L);
    click(c.button);

    EXPECT_EQ(text("ValVSWR"), c.vswr);
    EXPECT_EQ(text("Startmarker"), c.start);
    EXPECT_EQ(text("Endmarker"), c.end);
    EXPECT_EQ(text("ZrR"), c.zrR);
    EXPECT_EQ(text("ZrI"), c.zrI);

    // The green arc along the constant-VSWR circle, and none on the way back.
    const double mid = (c.arcFrom + c.arcTo) / 2, back = mid + kPi;
    // Fifteen points inside the arc; the ends are left to the radial lines tested below.
    for (int k = 1; k < 16; ++k) {  // all along the arc, with no gap where it crosses angle 0
        const double a = c.arcFrom + (c.arcTo - c.arcFrom) * k / 16;
        EXPECT_TRUE(colorNear(c.radius * std::cos(a), c.radius * std::sin(a), kGreen, 2)) << "arc at " << a;
    }
    // Half a turn from the arc's middle lies the middle of the untravelled part. Even the longest
    // case, 1.6 pi for a length of 0.4, leaves a gap of 0.4 pi around it.
    EXPECT_FALSE(colorNear(c.radius * std::cos(back), c.radius * std::sin(back), kGreen, 2)) << "no arc";
    EXPECT_GT(colorMask(sc->userImage(), kGreen).count(), 10);
    // The gray radial lines at both ends of the arc, out to the rim.
    for (double a : {c.arcFrom, c.arcTo}) {
        EXPECT_TRUE(colorNear(0.8 * std::cos(a), 0.8 * std::sin(a), kGray, 1)) << "radial at " << a;
        EXPECT_TRUE(colorNear(0.98 * std::cos(a), 0.98 * std::sin(a), kGray, 1)) << "radial at " << a;
    }
    EXPECT_FALSE(colorNear(0.8 * std::cos(back), 0.8 * std::sin(back), kGray, 1));
    // The rotated point and the load, black, with their bold labels.
    const QImage img = sc->userImage();
    const QPoint zrot = pixel(c.zrotX, c.zrotY);
    EXPECT_EQ(img.pixel(zrot) & 0xffffff, 0u) << "Zrot dot";
    // The line impedance of 50 repeats the one typed above. The result is used without a test for
    // a value, which holds because 1 + z is not 0 for the loads in the table.
    const auto g = orbisk::reflectionOf(QString(c.R).toDouble(), QString(c.X).toDouble(), 50);
    EXPECT_EQ(img.pixel(pixel(g->re, g->im)) & 0xffffff, 0u) << "Z dot";

    auto ref = referenceSurface();
    ref->ForeColor = kBlack;
    ref->CurrentX = c.labelX;
    ref->CurrentY = c.labelY;
    ref->FontBold = true;
    ref->Print(QStringLiteral("Zrot"));
    // Only fully black pixels are compared, because the smoothed edges of the window's label
    // depend on the lines and the arc beneath it.
    const Mask label = colorMask(ref->userImage(), kBlack);
    const Mask black = colorMask(img, kBlack);
    bool found = false;  // the label at its place, give or take a pixel of rounding
    for (int oy = -1; oy <= 1 && !found; ++oy)
        for (int ox = -1; ox <= 1 && !found; ++ox) {
            // Tries one of the nine shifts and gives up at the first label pixel that is not black
            // on the chart. Further black nearby, such as the dot or the other label, does no
            // harm.
            bool all = true;
            for (int y = 0; y < label.height && all; ++y)
                for (int x = 0; x < label.width && all; ++x)
                    if (label.at(x, y)) {
                        const int X = x + ox, Y = y + oy;
                        all = X >= 0 && Y >= 0 && X < black.width && Y < black.height && black.at(X, Y);
                    }
            found = all;
        }
    EXPECT_TRUE(found) << "Zrot label";
    // A label without black pixels would be found at once at the first shift, so the search counts
    // only if the reference really holds some.
    EXPECT_GT(label.count(), 10);

    // The Length field is not changed by a rotation; pressing again draws the same.
    EXPECT_EQ(text("Length"), QString(" ") + QString(c.L).mid(1));
    // A second press paints over the first drawing, so any drift in the arc or the radial lines
    // would show as additional green or gray pixels.
    click(c.button);
    EXPECT_EQ(text("Endmarker"), c.end);
    EXPECT_TRUE(colorMask(sc->userImage(), kGreen).on == colorMask(img, kGreen).on);
    EXPECT_TRUE(colorMask(sc->userImage(), kGray).on == colorMask(img, kGray).on);
}

// The first case by hand: 100 ohms reflect 1 / 3 at angle 0, and a quarter turn clockwise ends at
// -j / 3. There (1 - j / 3) / (1 + j / 3) = 0.8 - j0.6, times 50 is 40 - j30. The end marker is
// taken back into half a wavelength: .162 + .4 becomes .062, while exactly .5 stays.
INSTANTIATE_TEST_SUITE_P(
    Loads, RotationTest,
    ::testing::Values(
        RotationCase{"R100TowardGenerator", "100", "0", "0.125", "RotatetoGen", " 2", " .25", " .375", " 40", "-30",
                     1.0 / 3, 1.5 * kPi, 2 * kPi, 0, -1.0 / 3, -0.15, -1.0 / 3 - 0.01},
        RotationCase{"R100TowardLoad", "100", "0", "0.125", "RotatetoLoad", " 2", " .25", " .375", " 40", " 30",
                     1.0 / 3, 0, 0.5 * kPi, 0, 1.0 / 3, -0.15, 1.0 / 3 + 0.09},
        RotationCase{"InductiveTowardGenerator", "50", "50", "0.1", "RotatetoGen", " 2.62", " .162", " .262", " 126.8",
                     "-21.1", std::sqrt(0.2), -0.149488, 1.107149, 0.442226, -0.066605, 0.472226, -0.076605},
        RotationCase{"InductiveTowardLoad", "50", "50", "0.1", "RotatetoLoad", " 2.62", " .338", " .438", " 21.8",
                     " 17.1", std::sqrt(0.2), 1.107149, 2.363786, -0.318619, 0.313818, -0.468619, 0.403818},
        RotationCase{"CapacitiveTowardLoad", "50", "-50", "0.4", "RotatetoLoad", " 2.62", " .162", " .062", " 21.8",
                     "-17.1", std::sqrt(0.2), 5.176037, 10.202585, -0.318619, -0.313818, -0.468619, -0.323818},
        RotationCase{"ShortTowardGenerator", "0", "0", "0.25", "RotatetoGen", "Infinite", " 0", " .25", "open", "open",
                     1, 0, kPi, 1, 0, 1.03, 0.09},
        RotationCase{"ShortTowardLoad", "0", "0", "0.25", "RotatetoLoad", "Infinite", " 0", " .25", "open", "open", 1,
                     kPi, 2 * kPi, 1, 0, 1.03, 0.09},
        RotationCase{"ReactanceToShort", "0", "50", "0.125", "RotatetoLoad", "Infinite", " .375", " .5", " 0", " 0", 1,
                     0.5 * kPi, kPi, -1, 0, -1.15, 0.09}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbiskWindowTest, MatchedLoadWritesOnlyTheVswr) {
    // A text of the test's own makes an untouched readout visible; an empty one could equally have
    // been cleared.
    for (const char* r : kReadouts) field(r)->setText("old");
    type("Length", "0.2");
    click("RotatetoGen");
    // With a reflection coefficient of 0 the VSWR is 1, but there is no angle from which markers
    // or an arc could start.
    EXPECT_EQ(text("ValVSWR"), " 1");
    for (const char* r : {"Startmarker", "Endmarker", "ZrR", "ZrI"}) EXPECT_EQ(text(r), "old") << r;
    EXPECT_EQ(colorMask(sc->userImage(), qRgb(255, 255, 255)).count(), 385 * 385);  // nothing drawn
}

// With nothing to rotate, the two results that depend on the load alone still come out: the VSWR
// of 100 / 50 = 2 and the start marker. The others keep their text and the chart stays empty.
TEST_F(OrbiskWindowTest, ZeroLengthWritesVswrAndStartMarker) {
    for (const char* r : kReadouts) field(r)->setText("old");
    type("Realvalue", "100");
    type("Length", "0");
    click("RotatetoLoad");
    EXPECT_EQ(text("ValVSWR"), " 2");
    EXPECT_EQ(text("Startmarker"), " .25");
    for (const char* r : {"Endmarker", "ZrR", "ZrI"}) EXPECT_EQ(text(r), "old") << r;
    EXPECT_EQ(colorMask(sc->userImage(), qRgb(255, 255, 255)).count(), 385 * 385);
}

TEST_F(OrbiskWindowTest, NoReflectionCoefficientLeavesEverythingAsItWas) {
    click("FullSC");
    type("Realvalue", "100");
    type("Length", "0.1");
    // Gives the chart an arc and the readouts their numbers, so the cases below have something
    // they could spoil.
    click("RotatetoGen");
    struct Case {
        const char* R;
        const char* Zo;
    } const cases[] = {{"100", "0"}, {"100", "abc"}, {"100", ""}, {"50", "-50"} /* 1 + z = 0 */};
    for (const Case& c : cases) {
        type("Realvalue", c.R);
        type("Zo", c.Zo);
        // Leaves the last field before the picture and texts are recorded, so a change made on
        // leaving it is not mistaken for the work of the buttons.
        tab();
        const QImage before = sc->userImage();
        QStringList texts;
        for (const char* r : kReadouts) texts << text(r);
        for (const char* b : {"Plot", "RotatetoGen", "RotatetoLoad"}) click(b);
        EXPECT_TRUE(sc->userImage() == before) << c.R << " " << c.Zo;
        QStringList after;
        for (const char* r : kReadouts) after << text(r);
        EXPECT_EQ(after, texts) << c.R << " " << c.Zo;
    }
}

TEST_F(OrbiskWindowTest, NoNotANumberOrInfinityReachesAField) {
    // Extremes in all combinations: seven values in each of three fields, two lengths and three
    // buttons make 2058 presses, with the five readouts inspected after each one.
    const char* const values[] = {"1e308", "-1e308", "1e-308", "1E400", "&HFFFFFFFFFFFFFFFFFFFF", "0", "50"};
    auto sound = [](const QString& name, const QString& t) {
        // "inf" is matched with its case, so that the legitimate word "Infinite" gets past this
        // line and is judged below, where only the VSWR field may show it. The negative form is
        // refused everywhere.
        if (t.contains("nan", Qt::CaseInsensitive) || t.contains("inf", Qt::CaseSensitive) || t.contains("Undefined") ||
            t.contains("-Infinite"))
            return false;
        if (t == "Infinite") return name == "ValVSWR";
        if (t.isEmpty() || t == "open") return true;
        bool ok = false;
        // Qt's conversion skips the blank that takes the place of a plus sign in the readouts.
        const double v = t.toDouble(&ok);
        return ok && std::isfinite(v);
    };
    for (const char* R : values)
        for (const char* X : values)
            for (const char* Zo : values) {
                // setText here and click() below bypass the focus, so the input checks don't run
                // and the arithmetic meets the raw values.
                field("Realvalue")->setText(R);
                field("Imagvalue")->setText(X);
                field("Zo")->setText(Zo);
                for (const char* L : {"0.2", "1e308"}) {
                    field("Length")->setText(L);  // also unchecked, as a field may hold it
                    for (const char* b : {"Plot", "RotatetoGen", "RotatetoLoad"}) {
                        button(b)->click();
                        for (const char* r : kReadouts)
                            ASSERT_TRUE(sound(r, text(r))) << r << " = '" << text(r).toStdString() << "' for R " << R
                                                           << " X " << X << " Zo " << Zo << " L " << L << " " << b;
                    }
                }
            }
}

// A rotation a hair short of half a wavelength goes nearly all round its
// circle: about as many green pixels as a rotation of 0.49 wavelength the same
// way, not none.
struct NearTurnCase {
    const char* name;
    // Kept as text, since it is typed into the field digit by digit.
    const char* length;
    const char* button;
};

void PrintTo(const NearTurnCase& c, std::ostream* os) { *os << c.name; }

class NearTurnTest : public OrbiskWindowTest, public ::testing::WithParamInterface<NearTurnCase> {
protected:
    int greenAfterRotation(const char* length, const char* button) {
        // Clears the last arc first, or the count would include green left over from the rotation
        // before.
        sc->Cls();
        type("Length", length);
        click(button);
        return colorMask(sc->userImage(), kGreen).count();
    }
};

TEST_P(NearTurnTest, ArcGoesNearlyAllRound) {
    const NearTurnCase c = GetParam();
    type("Realvalue", "100");
    type("Imagvalue", "0");
    type("Zo", "50");
    // The yardstick: 0.49 of 0.5 wavelength is 98 % of the turn, with ends clearly apart. The
    // lengths under test miss a full turn by very little, 0.49999999 by about 1.3e-7 radians,
    // which is lost when an angle near 2 pi is rounded to single precision.
    const int nearby = greenAfterRotation("0.49", c.button);
    ASSERT_GT(nearby, 500);  // 98 % of the circle of radius 1/3, 2 pixels wide
    const int green = greenAfterRotation(c.length, c.button);
    // The check must hand on the digits it was given, " .49999999"; a length rounded to half a
    // wavelength would be reduced to nothing and draw no arc.
    EXPECT_EQ(text("Length"), QString(" ") + QString(c.length).mid(1));
    // The 5 % allowed cover the 2 % of the circle that the shorter rotation leaves open, but not a
    // missing arc.
    EXPECT_NEAR(green, nearby, nearby / 20) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Lengths, NearTurnTest,
                         ::testing::Values(NearTurnCase{"EightNinesTowardGenerator", "0.49999999", "RotatetoGen"},
                                           NearTurnCase{"EightNinesTowardLoad", "0.49999999", "RotatetoLoad"},
                                           NearTurnCase{"TenNinesTowardGenerator", "0.4999999999", "RotatetoGen"},
                                           NearTurnCase{"TenNinesTowardLoad", "0.4999999999", "RotatetoLoad"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- accessible names -------------------------------------------------------------

TEST_F(OrbiskWindowTest, AccessibleNamesTellTheControlsApart) {
    // The two grid buttons and the four fields that share the captions "Real"
    // and "Imaginary" say what each one is of.
    const std::map<QString, QString> expected = {
        {"Real", "Real, resistance circles"},   {"Imaginary", "Imaginary, reactance arcs"},
        {"Realvalue", "Real, load resistance"}, {"Imagvalue", "Imaginary, load reactance"},
        {"ZrR", "Real, rotated impedance"},     {"ZrI", "Imaginary, rotated impedance"},
    };
    // Asks Qt's accessibility interface for the name, which is what a screen reader would
    // announce, and not for the caption on the screen.
    auto spoken = [](QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); };
    for (const auto& [control, name] : expected)
        EXPECT_EQ(spoken(window->control<QWidget>(control.toLatin1().constData())), name) << control.toStdString();

    // Every control the Tab key reaches has a name of its own.
    std::map<QString, QString> owner;
    for (QWidget* w : window->tabOrder()) {
        const QString name = spoken(w);
        EXPECT_FALSE(name.isEmpty()) << w->objectName().toStdString();
        // Keyed by the spoken name: a second control with the same name is not inserted, and the
        // entry returned tells which control had it first, for the message.
        const auto [it, fresh] = owner.emplace(name, w->objectName());
        EXPECT_TRUE(fresh) << "'" << name.toStdString() << "' names both " << it->second.toStdString() << " and "
                           << w->objectName().toStdString();
    }
    // The sixteen controls and the chart, the same seventeen stops that the Tab test walks
    // through.
    EXPECT_EQ(owner.size(), 17u);
}

}  // namespace
