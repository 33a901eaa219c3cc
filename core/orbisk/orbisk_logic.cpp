#include "orbisk_logic.h"

#include "grid_dots.h"
#include "numbers.h"
#include "orbisk_controls.h"

#include <cmath>

namespace orbisk {
namespace {

constexpr common::Rgb kGridBlue = common::rgb(136, 136, 255);
constexpr common::Rgb kRadialGray = common::rgb(144, 144, 144);

}  // namespace

OrbiskLogic::OrbiskLogic(common::FormModel& form, common::Canvas& SC, common::Shell& shell)
    : form_(form), SC_(SC), shell_(shell) {}

void OrbiskLogic::FormLoad() {
    // The unit circle with a margin of 0.2 on every side.
    SC_.Scale(-1.2f, 1.2f, 1.2f, -1.2f);
}

void OrbiskLogic::RealClick() {
    SC_.Cls();
    ClearReadouts();
    DrawResistanceCircles();
    LabelResistanceCircles();
}

void OrbiskLogic::ImaginaryClick() {
    SC_.Cls();
    ClearReadouts();
    DrawReactanceArcs();
    LabelReactanceArcs();
}

void OrbiskLogic::FullSCClick() {
    SC_.Cls();
    ClearReadouts();
    DrawResistanceCircles();
    DrawReactanceArcs();
    LabelResistanceCircles();
    LabelReactanceArcs();
}

void OrbiskLogic::PlotClick() {
    // No reflection coefficient: nothing to plot.
    if (const std::optional<Gamma> g = ComputeGamma(readLoad())) PlotLoad(*g);
}

void OrbiskLogic::RotatetoLoadClick() { rotate(Toward::Load); }
void OrbiskLogic::RotatetoGenClick() { rotate(Toward::Generator); }
void OrbiskLogic::ExitClick() { shell_.End(); }

void OrbiskLogic::rotate(Toward toward) {
    const double L = form_.number(id::Length);
    const LoadFields load = readLoad();
    // No reflection coefficient: no readout written, nothing drawn.
    const std::optional<Gamma> g = ComputeGamma(load);
    if (!g) return;
    MarkStart(*g, toward);
    RotateAlongLine(*g, toward, L, load.Zo);
}

void OrbiskLogic::RealvalueLostFocus() {
    // A negative resistance is no passive load: back to the usual 50.
    if (form_.number(id::Realvalue) < 0) form_.setText(id::Realvalue, "50");
}

void OrbiskLogic::LengthLostFocus() {
    form_.writeNumber(id::Length, checkedLength(form_.number(id::Length)));
}

void OrbiskLogic::ClearReadouts() {
    for (common::ControlId field : {id::Startmarker, id::Endmarker, id::ZrR, id::ZrI, id::ValVSWR})
        form_.setText(field, {});
}

void OrbiskLogic::drawCenter() {
    // 4 pixels wide; leaves the pen 1 pixel wide for the grid.
    SC_.ForeColor = kGridBlue;
    SC_.DrawWidth = 4;
    SC_.PSet(0, 0);
    SC_.DrawWidth = 1;
}

void OrbiskLogic::DrawResistanceCircles() {
    drawCenter();
    SC_.PSets(resistanceCircleDots());
}

void OrbiskLogic::LabelResistanceCircles() {
    SC_.ForeColor = colors::Red;
    for (double r : kLabelledResistances) {
        SC_.CurrentY = 0;
        SC_.CurrentX = (r - 1) / (r + 1);  // where the circle of r crosses the axis on the left
        SC_.Print(r);
    }
}

void OrbiskLogic::DrawReactanceArcs() {
    drawCenter();
    SC_.Line(-1, 0, 1, 0);  // the real axis, reactance 0
    SC_.PSets(reactanceArcDots());
}

void OrbiskLogic::LabelReactanceArcs() {
    SC_.ForeColor = colors::Red;
    for (const ChartLabel& label : kReactanceLabels) {
        SC_.CurrentX = label.x;
        SC_.CurrentY = label.y;
        SC_.Print(std::string_view(label.text));
    }
}

LoadFields OrbiskLogic::readLoad() const {
    return {form_.number(id::Realvalue), form_.number(id::Imagvalue), form_.number(id::Zo)};
}

std::optional<Gamma> OrbiskLogic::ComputeGamma(const LoadFields& load) const {
    return reflectionOf(load.R, load.X, load.Zo);
}

void OrbiskLogic::PlotLoad(const Gamma& g) {
    SC_.ForeColor = colors::Black;
    SC_.DrawWidth = 4;
    SC_.PSet(float(g.re), float(g.im));
    const Point corner = loadLabelCorner({g.re, g.im});
    SC_.CurrentX = corner.x;
    SC_.CurrentY = corner.y;
    SC_.FontBold = true;
    SC_.Print(std::string_view("Z"));
    SC_.FontBold = false;
}

void OrbiskLogic::MarkStart(const Gamma& g, Toward toward) {
    if (const std::optional<double> p = startMarker(g, toward)) form_.writeNumber(id::Startmarker, *p);
}

void OrbiskLogic::RotateAlongLine(const Gamma& g, Toward toward, double length, double Zo) {
    const Rotation rot = rotationAlong(g, toward, length, Zo);
    form_.setText(id::ValVSWR, rot.vswr);
    if (!rot.moves) return;

    common::Canvas& sc = SC_;
    sc.DrawWidth = 1;
    sc.ForeColor = kRadialGray;
    sc.Line(0, 0, float(std::cos(rot.lowAngle)), float(std::sin(rot.lowAngle)));
    sc.DrawWidth = 2;
    sc.ForeColor = colors::Green;
    for (int i = 0; i < rot.arcCount; ++i)
        sc.Circle(0, 0, float(rot.radius), std::nullopt, float(rot.arcs[i].start), float(rot.arcs[i].end));
    sc.ForeColor = kRadialGray;
    sc.DrawWidth = 1;
    sc.Line(0, 0, float(std::cos(rot.highAngle)), float(std::sin(rot.highAngle)));

    form_.setText(id::Endmarker, rot.endMarker);

    sc.DrawWidth = 4;
    sc.ForeColor = colors::Black;
    sc.PSet(float(rot.rotated.x), float(rot.rotated.y));
    const Point corner = rotatedLabelCorner(rot.rotated);
    sc.CurrentX = corner.x;
    sc.CurrentY = corner.y;
    sc.FontBold = true;
    sc.Print(std::string_view("Zrot"));
    sc.FontBold = false;

    form_.setText(id::ZrR, rot.zrR);
    form_.setText(id::ZrI, rot.zrI);
    PlotLoad(g);
}

}  // namespace orbisk
