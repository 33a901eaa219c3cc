#include "orbisk_logic.h"

#include "grid_dots.h"
#include "numbers/numbers.h"
#include "orbisk_controls.h"
#include "drawing/record.h"

#include <cmath>
#include <string>

namespace orbisk {
namespace {

constexpr common::Rgb kGridBlue = common::rgb(136, 136, 255);
constexpr common::Rgb kRadialGray = common::rgb(144, 144, 144);

// Text placed by its middle: the chart's font at 100 % is about this wide a
// character and this high a line, in chart units (385 pixels for 2.4 units).
constexpr double kCharWidth = 0.036;
constexpr double kLineHeight = 0.08;

// Characters of a UTF-8 text: its bytes that start one.
size_t characters(const std::string& text) {
    size_t n = 0;
    for (unsigned char c : text) n += (c & 0xc0) != 0x80;
    return n;
}

void printCentred(common::Canvas& sc, const std::string& text, double x, double y) {
    sc.CurrentX = x - kCharWidth * double(characters(text)) / 2;
    sc.CurrentY = y + kLineHeight / 2;
    sc.Print(std::string_view(text));
}

// Text beside the rim at angle theta, its near edge at radius edge: outside
// it (outward) or inside. How far the text reaches along the radius depends
// on the angle: its half width across, its half height up and down.
void printAtRim(common::Canvas& sc, const std::string& text, double theta, double edge, bool outward) {
    const double c = std::cos(theta), s = std::sin(theta);
    const double reach = std::fabs(c) * kCharWidth * double(characters(text)) / 2 + std::fabs(s) * kLineHeight * 0.4;
    const double r = outward ? edge + reach : edge - reach;
    printCentred(sc, text, r * c, r * s);
}

// The dots of a list turned half a turn about the center: Γ to −Γ, which
// takes an impedance's point to its admittance's.
DotList turnedHalf(const DotList& dots) {
    auto out = std::make_shared<std::vector<common::Dot>>();
    out->reserve(dots->size());
    for (const common::Dot& d : *dots) out->push_back({-d.x, -d.y});
    return out;
}

}  // namespace

OrbiskLogic::OrbiskLogic(common::FormModel& form, common::Canvas& SC, common::Shell& shell)
    : form_(form), SC_(SC), shell_(shell) {}

void OrbiskLogic::FormLoad() {
    // The unit circle with a margin of 0.2 on every side.
    SC_.Scale(-1.2f, 1.2f, 1.2f, -1.2f);
}

void OrbiskLogic::RealClick() { gridView(View::Real); }
void OrbiskLogic::ImaginaryClick() { gridView(View::Imaginary); }
void OrbiskLogic::FullSCClick() { gridView(View::Full); }

void OrbiskLogic::gridView(View view) {
    SC_.Cls();
    if (!replaying_) steps_.clear();
    remember(view);
    ClearReadouts();
    // The admittance grid lies under the impedance grid, which stays the one read first.
    if (admittance_ && view != View::Imaginary) DrawConductanceCircles();
    if (admittance_ && view != View::Real) DrawSusceptanceArcs();
    if (view != View::Imaginary) DrawResistanceCircles();
    if (view != View::Real) DrawReactanceArcs();
    if (view != View::Imaginary) LabelResistanceCircles();
    if (admittance_ && view != View::Imaginary) LabelConductanceCircles();
    if (view != View::Real) LabelReactanceArcs();
    if (scales_) DrawWavelengthScales();
}

void OrbiskLogic::PlotClick() { plot(readLoad()); }

void OrbiskLogic::plot(const LoadFields& load) {
    // No reflection coefficient: nothing to plot.
    const std::optional<Gamma> g = ComputeGamma(load);
    if (!g) return;
    remember(PlotStep{load});
    PlotLoad(*g);
    if (admittance_) PlotAdmittance(*g, load.Zo);
}

void OrbiskLogic::RotatetoLoadClick() { rotate(Toward::Load); }
void OrbiskLogic::RotatetoGenClick() { rotate(Toward::Generator); }
void OrbiskLogic::ExitClick() { shell_.End(); }

void OrbiskLogic::rotate(Toward toward) {
    const double L = form_.number(id::Length);
    rotateLoad(readLoad(), L, toward);
}

void OrbiskLogic::rotateLoad(const LoadFields& load, double L, Toward toward) {
    // No reflection coefficient: no readout written, nothing drawn.
    const std::optional<Gamma> g = ComputeGamma(load);
    if (!g) return;
    remember(RotateStep{load, L, toward});
    MarkStart(*g, toward);
    RotateAlongLine(*g, toward, L, load.Zo);
    if (admittance_) PlotAdmittance(*g, load.Zo);
}

void OrbiskLogic::RealvalueLostFocus() {
    // A negative resistance is no passive load: back to the usual 50.
    if (form_.number(id::Realvalue) < 0) form_.setText(id::Realvalue, "50");
}

void OrbiskLogic::LengthLostFocus() { form_.writeNumber(id::Length, checkedLength(form_.number(id::Length))); }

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

namespace orbisk {

void OrbiskLogic::remember(Step step) {
    if (!replaying_) steps_.push_back(std::move(step));
}

void OrbiskLogic::redraw() {
    replaying_ = true;
    SC_.Cls();
    for (const Step& step : steps_)
        std::visit(common::Overloaded{
                       [this](View v) { gridView(v); },
                       [this](const PlotStep& p) { plot(p.load); },
                       [this](const RotateStep& r) { rotateLoad(r.load, r.length, r.toward); },
                       [this](const MeasuredLoad& m) {
                           DrawConstruction(m);
                           constructionReadouts(m);
                           if (admittance_) PlotAdmittance(m.gamma, m.Zo);
                       },
                   },
                   step);
    replaying_ = false;
}

void OrbiskLogic::setAdmittanceGrid(bool on) {
    if (on == admittance_) return;
    admittance_ = on;
    if (!steps_.empty()) redraw();
}

void OrbiskLogic::setWavelengthScales(bool on) {
    if (on == scales_) return;
    scales_ = on;
    if (!steps_.empty()) redraw();
}

std::vector<common::MenuItem> OrbiskLogic::menuItems() const {
    return {
        {kLoadFromMeasurementText, int(MenuAction::LoadFromMeasurement)},
        {kAdmittanceGridText, int(MenuAction::AdmittanceGrid), true, admittance_},
        {kWavelengthScalesText, int(MenuAction::WavelengthScales), true, scales_},
        {kPrintBlankChartText, int(MenuAction::PrintBlankChart)},
    };
}

bool OrbiskLogic::menuAction(MenuAction action) {
    switch (action) {
        case MenuAction::AdmittanceGrid:
            setAdmittanceGrid(!admittance_);
            return true;
        case MenuAction::WavelengthScales:
            setWavelengthScales(!scales_);
            return true;
        default:
            return false;
    }
}

void OrbiskLogic::dropConstructions() {
    if (std::erase_if(steps_, [](const Step& s) { return std::holds_alternative<MeasuredLoad>(s); }) > 0) redraw();
}

void OrbiskLogic::LoadFromMeasurement(const MeasuredLoad& m) {
    // On a blank chart the construction comes with the chart to read it on;
    // of the constructions only the latest stays.
    if (steps_.empty()) FullSCClick();
    else dropConstructions();
    form_.writeNumber(id::Realvalue, displayedImpedance(m.R));
    form_.writeNumber(id::Imagvalue, displayedImpedance(m.X));
    remember(m);
    DrawConstruction(m);
    constructionReadouts(m);
    if (admittance_) PlotAdmittance(m.gamma, m.Zo);
}

void OrbiskLogic::constructionReadouts(const MeasuredLoad& m) {
    ClearReadouts();
    if (m.matched) {
        form_.setText(id::ValVSWR, vswrText(0));
        return;
    }
    // The construction is the rotation from the minimum toward the load by the distance.
    const Gamma minimum{-m.gamma.magnitude, 0, m.gamma.magnitude};
    const Rotation rot = rotationAlong(minimum, Toward::Load, m.distance, m.Zo);
    form_.setText(id::ValVSWR, rot.vswr);
    if (const std::optional<double> p = startMarker(minimum, Toward::Load)) {
        const std::string start = num::fieldText(*p);
        form_.setText(id::Startmarker, start);
        form_.setText(id::Endmarker, rot.moves ? rot.endMarker : start);
    }
}

void OrbiskLogic::DrawConstruction(const MeasuredLoad& m) {
    common::Canvas& sc = SC_;
    if (!m.matched) {
        const float rho = float(m.gamma.magnitude);
        // The constant-VSWR circle through the minimum and the load.
        sc.FillStyle = 1;
        sc.DrawWidth = 1;
        sc.ForeColor = kConstructionPurple;
        sc.Circle(0, 0, rho);
        // The arc travelled from the minimum toward the load, counter-clockwise.
        if (m.distance > 0) {
            sc.DrawWidth = 2;
            sc.ForeColor = colors::Green;
            if (m.loadAngle > kTwoPi) {
                sc.Circle(0, 0, rho, std::nullopt, float(m.minimumAngle), float(kTwoPi));
                sc.Circle(0, 0, rho, std::nullopt, 1e-13f, float(m.loadAngle - kTwoPi));
            } else {
                sc.Circle(0, 0, rho, std::nullopt, float(m.minimumAngle), float(m.loadAngle));
            }
        }
        // The radial line through the load out to the rim, where its wavelength reading lies.
        sc.DrawWidth = 1;
        sc.ForeColor = kRadialGray;
        sc.Line(0, 0, float(std::cos(m.loadAngle)), float(std::sin(m.loadAngle)));
        // The minimum: r = 1/VSWR on the left of the real axis.
        sc.DrawWidth = 4;
        sc.ForeColor = kConstructionPurple;
        sc.PSet(-rho, 0);
        // Its label above the axis, clear of the resistance labels below it
        // (and of the conductance labels just above it, when they are drawn).
        sc.CurrentX = -m.gamma.magnitude - 0.02;
        sc.CurrentY = admittance_ ? 0.1 + kLineHeight + 0.01 : 0.1;
        sc.FontBold = true;
        sc.Print(std::string_view("min"));
        sc.FontBold = false;
    }
    PlotLoad(m.gamma);
}

void OrbiskLogic::applyHandOver(const HandOver& h) {
    if (!h.ok()) return;
    if (h.kind != HandOver::Kind::None || h.zoGiven) form_.writeNumber(id::Zo, h.Zo);
    if (h.kind == HandOver::Kind::Measured) {
        LoadFromMeasurement(h.measured);
    } else if (h.kind == HandOver::Kind::Load) {
        form_.writeNumber(id::Realvalue, h.R);
        form_.writeNumber(id::Imagvalue, h.X);
        if (h.lengthGiven) form_.writeNumber(id::Length, h.length);
        if (steps_.empty()) FullSCClick();
        else dropConstructions();
        PlotClick();
    }
}

void OrbiskLogic::DrawConductanceCircles() {
    static const DotList dots = turnedHalf(resistanceCircleDots());
    SC_.ForeColor = kAdmittanceOrange;
    SC_.DrawWidth = 1;
    SC_.PSets(dots);
}

void OrbiskLogic::DrawSusceptanceArcs() {
    static const DotList dots = turnedHalf(reactanceArcDots());
    SC_.ForeColor = kAdmittanceOrange;
    SC_.DrawWidth = 1;
    SC_.PSets(dots);
}

void OrbiskLogic::DrawWavelengthScales() {
    common::Canvas& sc = SC_;
    sc.DrawWidth = 1;
    sc.ForeColor = kAngleScale;
    // A tick every hundredth of a wavelength, a longer one every twentieth.
    for (int k = 0; k < 50; ++k) {
        const double theta = num::kPi - 4 * num::kPi * (k / 100.0);  // toward the generator: clockwise from the short
        const double outer = (k % 5 == 0) ? 1.035 : 1.018;
        sc.Line(float(std::cos(theta)), float(std::sin(theta)), float(outer * std::cos(theta)),
                float(outer * std::sin(theta)));
    }
    // Every twentieth of a wavelength: toward the generator outside the rim,
    // toward the load (0.5 less that) inside it, at the same angle.
    for (int k = 0; k < 10; ++k) {
        const double p = k * 0.05;
        const double theta = num::kPi - 4 * num::kPi * p;
        sc.ForeColor = kGeneratorScale;
        if (k == 0) {
            // At the short three labels meet the resistance label "0" (inside
            // the rim, under the axis) and the reactance label "j0" (outside,
            // on the axis): the generator's 0 outside under "j0", the load's
            // 0 inside over the axis.
            printCentred(sc, "0", -1.06, -0.085);
            sc.ForeColor = kLoadScale;
            printCentred(sc, "0", -0.95, 0.06);
            continue;
        }
        printAtRim(sc, num::plainNumberText(num::roundHalfUp(p, 2)), theta, 1.045, true);
        sc.ForeColor = kLoadScale;
        printAtRim(sc, num::plainNumberText(num::roundHalfUp(0.5 - p, 2)), theta, 0.975, false);
    }
    // The angle of Γ in degrees inside the rim, half-way between the
    // wavelength labels: every 36 degrees from 18.
    sc.ForeColor = kAngleScale;
    for (int deg = -162; deg <= 162; deg += 36)
        printAtRim(sc, std::to_string(deg) + "\u00b0", deg * num::kPi / 180, 0.975, false);
    // Which scale is which, in the corners.
    sc.ForeColor = kGeneratorScale;
    sc.CurrentX = -1.18;
    sc.CurrentY = 1.18;
    sc.Print(std::string_view("toward generator"));
    sc.ForeColor = kLoadScale;
    sc.CurrentX = 0.78;
    sc.CurrentY = 1.18;
    sc.Print(std::string_view("toward load"));
    sc.ForeColor = kAngleScale;
    sc.CurrentX = 0.8;
    sc.CurrentY = -1.1;
    sc.Print(std::string_view("angle of \u0393"));
}

void OrbiskLogic::LabelConductanceCircles() {
    SC_.ForeColor = kAdmittanceText;
    for (double gv : kLabelledResistances) {
        // The rim is g = 0 as it is r = 0, labelled once, on the left.
        if (gv == 0) continue;
        const std::string text = num::plainNumberText(gv);
        SC_.CurrentX = (1 - gv) / (1 + gv) - kCharWidth * double(characters(text)) - 0.01;
        SC_.CurrentY = kLineHeight + 0.005;
        SC_.Print(std::string_view(text));
    }
}

void OrbiskLogic::PlotAdmittance(const Gamma& g, double Zo) {
    common::Canvas& sc = SC_;
    // The orange grid is the blue one turned half a turn, so at the load's
    // own point it reads the admittance: "Y" beside the "Z" there.
    const Point corner = admittanceLabelCorner({g.re, g.im});
    sc.ForeColor = kAdmittanceText;
    sc.CurrentX = corner.x;
    sc.CurrentY = corner.y;
    sc.FontBold = true;
    sc.Print(std::string_view("Y"));
    sc.FontBold = false;
    // y = (1 − Γ) / (1 + Γ), Y = y / Zo: the readout in the lower left
    // corner, over a white box so that only the last load's stands.
    const double n = (1 + g.re) * (1 + g.re) + g.im * g.im;  // |1 + Γ|²
    std::string normalized, siemens;
    if (n <= 1e-7) {
        normalized = "y = infinite (a short)";
    } else {
        const double gy = (1 - g.re * g.re - g.im * g.im) / n, by = -2 * g.im / n;
        auto part = [](double v, int places) { return num::plainNumberText(num::roundHalfUp(std::fabs(v), places)); };
        normalized = "y = " + part(gy, 3) + (by < 0 ? " - j" : " + j") + part(by, 3);
        if (Zo > 0 && std::isfinite(Zo))
            siemens = "Y = " + part(1000 * gy / Zo, 2) + (by < 0 ? " - j" : " + j") + part(1000 * by / Zo, 2) + " mS";
    }
    sc.Line(-1.19f, -1.02f, -0.45f, -1.19f, colors::White, common::LineForm::FilledBox);
    sc.ForeColor = kAdmittanceText;
    sc.CurrentX = -1.18;
    sc.CurrentY = -1.03;
    sc.Print(std::string_view(normalized));
    sc.Print(std::string_view(siemens));
}

namespace {

// A shell that never ends: the blank chart's logic has no window.
struct NoShell : common::Shell {
    void End() override {}
};

}  // namespace

void OrbiskLogic::drawBlankChart(common::Canvas& canvas, bool admittance) {
    common::FormModel form(kControls);
    NoShell shell;
    OrbiskLogic logic(form, canvas, shell);
    // The chart in the middle of the page, the page's margins around it.
    canvas.Scale(float(-kBlankPageWidth / 2), float(kBlankPageHeight / 2), float(kBlankPageWidth / 2),
                 float(-kBlankPageHeight / 2));
    logic.admittance_ = admittance;
    logic.scales_ = true;
    logic.FullSCClick();
}

}  // namespace orbisk
