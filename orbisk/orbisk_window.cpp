#include "orbisk_window.h"

#include "colors.h"
#include "grid_dots.h"
#include "numbers.h"
#include "surface.h"

#include <QPushButton>

#include <array>

namespace orbisk {
namespace {

using common::ControlSpec;
using common::Kind;

constexpr QRgb kWindowBlue = qRgb(0, 0, 192);
constexpr QRgb kNoteGrey = qRgb(192, 192, 192);
constexpr QRgb kGridBlue = qRgb(136, 136, 255);
constexpr QRgb kRadialGrey = qRgb(144, 144, 144);

constexpr common::FormSpec kForm{"Simple Lossless Transmission Line Impedance Solutions", kWindowBlue, 8250,
                                 7110, true};

constexpr unsigned kLabel = common::Bold | common::Wrap;

// The window's controls, in twips.
constexpr std::array<ControlSpec, 28> kControls = {{
    {"SC", Kind::Surface, "", 1200, 1200, 5775, 5775, 0, colors::White, 0, colors::Black},
    {"Real", Kind::Button, "Real", 240, 120, 855, 255, 1},
    {"Imaginary", Kind::Button, "Imaginary", 240, 480, 855, 255, 2},
    {"FullSC", Kind::Button, "Full S.C.", 240, 840, 855, 255, 3},
    {"Exit", Kind::Button, "Exit", 7320, 6720, 615, 255, 4},
    {"Realvalue", Kind::TextField, "50", 2400, 120, 495, 285, 5, common::kDefaultColor, common::Centred},
    {"Imagvalue", Kind::TextField, "0", 2400, 480, 495, 285, 6, common::kDefaultColor, common::Centred},
    {"Plot", Kind::Button, "Plot", 2400, 840, 495, 255, 7},
    {"Zo", Kind::TextField, "50", 6000, 120, 495, 285, 10, common::kDefaultColor, common::Centred},
    {"Length", Kind::TextField, "0", 6000, 840, 495, 285, 12, common::kDefaultColor, common::Centred},
    {"RotatetoLoad", Kind::Button, "Rot. to Load", 3240, 480, 1215, 255, 14},
    {"RotatetoGen", Kind::Button, "Rot. to Gen.", 4680, 480, 1215, 255, 15},
    {"Startmarker", Kind::TextField, "", 7320, 600, 615, 285, 16, common::kDefaultColor, common::Centred},
    {"Endmarker", Kind::TextField, "", 7320, 1560, 615, 285, 17, common::kDefaultColor, common::Centred},
    {"ZrR", Kind::TextField, "", 7320, 3000, 615, 285, 22, common::kDefaultColor, common::Centred},
    {"ZrI", Kind::TextField, "", 7320, 3720, 615, 285, 24, common::kDefaultColor, common::Centred},
    {"ValVSWR", Kind::TextField, "", 7320, 4920, 615, 285, 27, common::kDefaultColor, common::Centred},
    {"LabelReal", Kind::Label, "Real  ", 1800, 120, 495, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelImaginary", Kind::Label, "Imaginary  ", 1440, 480, 855, 255, -1, kWindowBlue,
     kLabel | common::Right, colors::White},
    {"LabelZo", Kind::Label, "Characteristic Impedance ", 3600, 120, 2295, 255, -1, kWindowBlue,
     kLabel | common::Right, colors::White},
    {"LabelLength", Kind::Label, "Length of Line in Wavelengths", 3240, 840, 2655, 255, -1, kWindowBlue, kLabel,
     colors::White},
    {"LabelStartmarker", Kind::Label, "Starting Marker", 7200, 120, 855, 375, -1, kWindowBlue,
     kLabel | common::Centred, colors::White},
    {"LabelEndmarker", Kind::Label, " Ending Marker", 7200, 1080, 855, 375, -1, kWindowBlue,
     kLabel | common::Centred, colors::White},
    {"LabelRotated", Kind::Label, " Rotated Impedance", 7080, 2160, 1095, 375, -1, kWindowBlue,
     kLabel | common::Centred, colors::White},
    {"LabelZrR", Kind::Label, "Real  ", 7320, 2760, 615, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelZrI", Kind::Label, "Imaginary  ", 7200, 3480, 855, 255, -1, kWindowBlue, kLabel | common::Right,
     colors::White},
    {"LabelVSWR", Kind::Label, " VSWR", 7200, 4680, 855, 255, -1, kWindowBlue, kLabel | common::Centred,
     colors::White},
    {"LabelNotes", Kind::Label,
     "Notes - No guarentee is made as to the accuracy of the results provided by this simulation. This "
     "simulation is intended for educational purposes only.",
     120, 2280, 975, 2775, -1, kWindowBlue, common::Centred | common::Wrap, kNoteGrey},
}};

// Spoken names, unique in the window: the caption or the label beside each
// control first, as it is seen, then what it is of where two would sound alike.
constexpr common::AccessibleText kAccessible[] = {
    {"Real", "Real, resistance circles"},
    {"Imaginary", "Imaginary, reactance arcs"},
    {"Realvalue", "Real, load resistance"},
    {"Imagvalue", "Imaginary, load reactance"},
    {"Zo", "Characteristic Impedance"},
    {"Length", "Length of Line in Wavelengths"},
    {"Startmarker", "Starting Marker"},
    {"Endmarker", "Ending Marker"},
    {"ZrR", "Real, rotated impedance"},
    {"ZrI", "Imaginary, rotated impedance"},
    {"ValVSWR", "VSWR"},
    {"SC", "Smith chart", "The reflection-coefficient plane with the chart's grid, the load and its rotation"},
};

// The grid's dots, one color and one pixel wide, in their drawing order.
void drawDots(common::Surface& sc, const DotList& dots) { sc.PSets(dots); }

// The centre dot, a matched load, 4 pixels wide in the grid's color; leaves
// the pen 1 pixel wide for the grid.
void drawCentre(common::Surface& sc) {
    sc.ForeColor = kGridBlue;
    sc.DrawWidth = 4;
    sc.PSet(0, 0);
    sc.DrawWidth = 1;
}

}  // namespace

OrbiskWindow::OrbiskWindow(QWidget* parent)
    : common::Form(kForm, kControls, parent),
      SC_(require<common::Surface>("SC")),
      Realvalue_(require<common::TextField>("Realvalue")),
      Imagvalue_(require<common::TextField>("Imagvalue")),
      Zo_(require<common::TextField>("Zo")),
      Length_(require<common::TextField>("Length")),
      Startmarker_(require<common::TextField>("Startmarker")),
      Endmarker_(require<common::TextField>("Endmarker")),
      ZrR_(require<common::TextField>("ZrR")),
      ZrI_(require<common::TextField>("ZrI")),
      ValVSWR_(require<common::TextField>("ValVSWR")) {
    describe(kAccessible);
    SC_->setPictureName(QStringLiteral("chart"));  // orbisk-chart.png

    // The window's Load: the chart in reflection-coefficient coordinates, the
    // unit circle with a margin of 0.2 on every side.
    SC_->Scale(-1.2f, 1.2f, 1.2f, -1.2f);

    auto clicked = [this](const char* button, auto handler) {
        connect(require<QPushButton>(button), &QPushButton::clicked, this, handler);
    };
    clicked("Exit", [this] { End(); });
    connect(Realvalue_, &common::TextField::LostFocus, this, &OrbiskWindow::checkResistance);
    connect(Length_, &common::TextField::LostFocus, this, &OrbiskWindow::checkLength);
    clicked("Real", [this] {
        SC_->Cls();
        ClearReadouts();
        DrawResistanceCircles();
        LabelResistanceCircles();
    });
    clicked("Imaginary", [this] {
        SC_->Cls();
        ClearReadouts();
        DrawReactanceArcs();
        LabelReactanceArcs();
    });
    clicked("FullSC", [this] {
        SC_->Cls();
        ClearReadouts();
        DrawResistanceCircles();
        DrawReactanceArcs();
        LabelResistanceCircles();
        LabelReactanceArcs();
    });
    clicked("Plot", [this] { plotClicked(); });
    clicked("RotatetoLoad", [this] { rotateClicked(Toward::Load); });
    clicked("RotatetoGen", [this] { rotateClicked(Toward::Generator); });
}

void OrbiskWindow::checkResistance() {
    // A negative resistance is no passive load: back to the usual 50.
    if (Realvalue_->Number() < 0) Realvalue_->setText(QStringLiteral("50"));
}

void OrbiskWindow::checkLength() {
    Length_->Write(num::fieldText(checkedLength(Length_->Number())));
}

void OrbiskWindow::plotClicked() {
    // No reflection coefficient: nothing to plot.
    if (const std::optional<Gamma> g = ComputeGamma(readLoad())) PlotLoad(*g);
}

void OrbiskWindow::rotateClicked(Toward toward) {
    const double L = Length_->Number();
    const LoadFields load = readLoad();
    // No reflection coefficient: no readout written, nothing drawn.
    const std::optional<Gamma> g = ComputeGamma(load);
    if (!g) return;
    MarkStart(*g, toward);
    RotateAlongLine(*g, toward, L, load.Zo);
}

void OrbiskWindow::ClearReadouts() {
    for (common::TextField* field : {Startmarker_, Endmarker_, ZrR_, ZrI_, ValVSWR_}) field->setText(QString());
}

void OrbiskWindow::DrawResistanceCircles() {
    drawCentre(*SC_);
    drawDots(*SC_, resistanceCircleDots());
}

void OrbiskWindow::LabelResistanceCircles() {
    common::Surface& sc = *SC_;
    sc.ForeColor = colors::Red;
    for (double r : kLabelledResistances) {
        sc.CurrentY = 0;
        sc.CurrentX = (r - 1) / (r + 1);  // where the circle of r crosses the axis on the left
        sc.Print(r);
    }
}

void OrbiskWindow::DrawReactanceArcs() {
    drawCentre(*SC_);
    SC_->Line(-1, 0, 1, 0);  // the real axis, reactance 0
    drawDots(*SC_, reactanceArcDots());
}

void OrbiskWindow::LabelReactanceArcs() {
    common::Surface& sc = *SC_;
    sc.ForeColor = colors::Red;
    for (const ChartLabel& label : kReactanceLabels) {
        sc.CurrentX = label.x;
        sc.CurrentY = label.y;
        sc.Print(QString::fromLatin1(label.text));
    }
}

LoadFields OrbiskWindow::readLoad() const {
    return {Realvalue_->Number(), Imagvalue_->Number(), Zo_->Number()};
}

std::optional<Gamma> OrbiskWindow::ComputeGamma(const LoadFields& load) const {
    return reflectionOf(load.R, load.X, load.Zo);
}

void OrbiskWindow::PlotLoad(const Gamma& g) {
    common::Surface& sc = *SC_;
    sc.ForeColor = colors::Black;
    sc.DrawWidth = 4;
    sc.PSet(float(g.re), float(g.im));
    const Point corner = loadLabelCorner({g.re, g.im});
    sc.CurrentX = corner.x;
    sc.CurrentY = corner.y;
    sc.FontBold = true;
    sc.Print(QStringLiteral("Z"));
    sc.FontBold = false;
}

void OrbiskWindow::MarkStart(const Gamma& g, Toward toward) {
    if (const std::optional<double> p = startMarker(g, toward)) Startmarker_->Write(num::fieldText(*p));
}

void OrbiskWindow::RotateAlongLine(const Gamma& g, Toward toward, double length, double Zo) {
    const Rotation rot = rotationAlong(g, toward, length, Zo);
    ValVSWR_->Write(rot.vswr);
    if (!rot.moves) return;

    common::Surface& sc = *SC_;
    sc.DrawWidth = 1;
    sc.ForeColor = kRadialGrey;
    sc.Line(0, 0, float(std::cos(rot.lowAngle)), float(std::sin(rot.lowAngle)));
    sc.DrawWidth = 2;
    sc.ForeColor = colors::Green;
    for (int i = 0; i < rot.arcCount; ++i)
        sc.Circle(0, 0, float(rot.radius), std::nullopt, float(rot.arcs[i].start), float(rot.arcs[i].end));
    sc.ForeColor = kRadialGrey;
    sc.DrawWidth = 1;
    sc.Line(0, 0, float(std::cos(rot.highAngle)), float(std::sin(rot.highAngle)));

    Endmarker_->Write(rot.endMarker);

    sc.DrawWidth = 4;
    sc.ForeColor = colors::Black;
    sc.PSet(float(rot.rotated.x), float(rot.rotated.y));
    const Point corner = rotatedLabelCorner(rot.rotated);
    sc.CurrentX = corner.x;
    sc.CurrentY = corner.y;
    sc.FontBold = true;
    sc.Print(QStringLiteral("Zrot"));
    sc.FontBold = false;

    ZrR_->Write(rot.zrR);
    ZrI_->Write(rot.zrI);
    PlotLoad(g);
}

}  // namespace orbisk
