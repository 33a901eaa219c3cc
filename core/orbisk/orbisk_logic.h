// The Smith-chart calculator's handlers and procedures: what each Click and
// LostFocus does, in the program's order, reading and writing the window's
// form model and drawing on the chart SC through the drawing interface.
#pragma once

#include "drawing/canvas.h"
#include "midend/controls.h"
#include "midend/form_model.h"
#include "hand_over.h"
#include "measured_load.h"
#include "midend/menu.h"
#include "midend/shell.h"
#include "orbisk_controls.h"
#include "smith.h"

#include <optional>
#include <variant>
#include <vector>

namespace orbisk {

// The load as typed: field numbers of Realvalue, Imagvalue and Zo (one unit of
// impedance), read once per handler.
struct LoadFields {
    double R = 0;   // load resistance
    double X = 0;   // load reactance
    double Zo = 0;  // characteristic impedance of the line
};

// What the window's menu offers beyond the shared entries.
enum class MenuAction : int {
    LoadFromMeasurement = 1,  // asks for a VSWR and a minimum (the shell's window)
    AdmittanceGrid,           // the admittance grid and readout, on or off
    WavelengthScales,         // the scales around the rim, on or off
    PrintBlankChart,          // a blank chart for paper (the shell's printer)
};

// The menu's captions.
inline constexpr const char* kLoadFromMeasurementText = "Load from VSWR and minimum\u2026";
inline constexpr const char* kAdmittanceGridText = "Admittance grid";
inline constexpr const char* kWavelengthScalesText = "Wavelength scales";
inline constexpr const char* kPrintBlankChartText = "Print blank chart\u2026";

// Colors of what goes beyond the plain chart.
inline constexpr common::Rgb kAdmittanceOrange = common::rgb(240, 150, 60);   // the admittance grid
inline constexpr common::Rgb kAdmittanceText = common::rgb(176, 80, 0);       // its point and readout
inline constexpr common::Rgb kConstructionPurple = common::rgb(176, 0, 176);  // the constant-VSWR circle, the minimum
inline constexpr common::Rgb kGeneratorScale = common::rgb(0, 112, 0);        // wavelengths toward the generator
inline constexpr common::Rgb kLoadScale = common::rgb(160, 0, 0);             // wavelengths toward the load
inline constexpr common::Rgb kAngleScale = common::rgb(80, 80, 80);           // the angle of Γ

// A blank chart for paper: an A4 page (210 x 297 mm) in chart units, the
// rim's radius 1 at 75 mm: the chart's square of 2.4 units (the rim and every
// label) 180 mm wide in the middle of the page, centred both ways, with 15 mm
// clear around it, which any printer keeps.
inline constexpr double kBlankUnitMm = 75;
inline constexpr double kBlankPageWidth = 210 / kBlankUnitMm;   // units: 2.8
inline constexpr double kBlankPageHeight = 297 / kBlankUnitMm;  // units: 3.96
// The surface the blank page is drawn on, in twips: the chart's own 385
// pixels to 2.4 units (its texts the size they have on the chart), the page
// around them (449 x 635 pixels).
inline constexpr common::ControlRow kBlankPage = {
    "BlankChart", common::Kind::Surface, "", 0, 0, 6735, 9525, 0, colors::White, 0, colors::Black};

class OrbiskLogic {
public:
    // The logic of the window whose controls are form (built from kControls),
    // drawing its chart on SC.
    OrbiskLogic(common::FormModel& form, common::Canvas& SC, common::Shell& shell);

    // --- handlers ---------------------------------------------------------------
    // The window's Load: the chart in reflection-coefficient coordinates.
    void FormLoad();
    void RealClick();
    void ImaginaryClick();
    void FullSCClick();
    void PlotClick();
    void RotatetoLoadClick();
    void RotatetoGenClick();
    void ExitClick();
    // A negative resistance becomes 50.
    void RealvalueLostFocus();
    // The length reduced into [0, 0.5) wavelengths.
    void LengthLostFocus();

    // --- procedures -------------------------------------------------------------
    // Empties the five readouts; inputs and drawing stay.
    void ClearReadouts();
    // The circles of constant resistance, with the center dot.
    void DrawResistanceCircles();
    // The resistance values printed where their circles meet the real axis.
    void LabelResistanceCircles();
    // The real axis and the arcs of constant reactance, with the center dot.
    void DrawReactanceArcs();
    // The reactance values printed just outside the rim.
    void LabelReactanceArcs();
    // Realvalue, Imagvalue and Zo as field numbers.
    LoadFields readLoad() const;
    // The load's reflection coefficient; none when Zo is 0 or the load has no
    // finite reflection coefficient.
    std::optional<Gamma> ComputeGamma(const LoadFields& load) const;
    // Marks the load g with a dot and a bold "Z".
    void PlotLoad(const Gamma& g);
    // Writes the reading of the load g on the wavelength scale toward the
    // generator or the load.
    void MarkStart(const Gamma& g, Toward toward);
    // Rotates the load g by `length` wavelengths along its constant-VSWR
    // circle, draws the arc and writes the readouts, the rotated impedance
    // de-normalized to Zo; ends by plotting the load again.
    void RotateAlongLine(const Gamma& g, Toward toward, double length, double Zo);

    // --- beyond the plain chart -------------------------------------------------
    // The load of a measurement: R and X filled (rounded as the chart shows
    // impedances), the full chart drawn when nothing is drawn yet, an earlier
    // construction taken away, the construction drawn (the constant-VSWR
    // circle, the minimum at r = 1/VSWR on the left of the real axis, the arc
    // toward the load), the load plotted, and the readouts of that rotation
    // from the minimum toward the load written: the VSWR, the minimum's and
    // the load's markers on the scale toward the load.
    void LoadFromMeasurement(const MeasuredLoad& m);
    // The construction of a measured load, without touching the fields.
    void DrawConstruction(const MeasuredLoad& m);
    // A load handed over on the command line or by another program: the
    // fields filled, an earlier construction taken away, the measured load's
    // construction drawn or the load plotted (on the full chart when nothing
    // is drawn yet).
    void applyHandOver(const HandOver& h);
    // The circles of constant conductance and arcs of constant susceptance:
    // the impedance grid turned half a turn about the center.
    void DrawConductanceCircles();
    void DrawSusceptanceArcs();
    // The wavelength scales toward the generator and toward the load, and the
    // angle of Γ, around the rim.
    void DrawWavelengthScales();
    // The conductance values printed where their circles meet the real axis,
    // above it and to the left (the resistance labels turned half a turn).
    void LabelConductanceCircles();
    // The admittance of the load g: its own point marked "Y" beside the "Z",
    // read on the orange grid (which reads y = 1/z wherever the blue one
    // reads z), and its value normalized and in siemens (Zo in ohms) read out
    // below the chart.
    void PlotAdmittance(const Gamma& g, double Zo);

    // The optional layers; a change draws the chart again as it was, with or
    // without the layer.
    bool admittanceGrid() const { return admittance_; }
    bool wavelengthScales() const { return scales_; }
    void setAdmittanceGrid(bool on);
    void setWavelengthScales(bool on);
    // The window menu's own entries, as they stand now.
    std::vector<common::MenuItem> menuItems() const;
    // Runs a layer's entry; false for the entries only the shell can do
    // (a window to ask in, a printer).
    bool menuAction(MenuAction action);

    // A blank chart for paper on a canvas of kBlankPage's size: the full grid
    // with its labels, the wavelength scales, and the admittance grid when
    // asked for, in the middle of the page.
    static void drawBlankChart(common::Canvas& canvas, bool admittance);

    // What the chart SC shows now, in words; empty for another control.
    std::string describe(common::ControlId drawing) const;

private:
    // What the chart shows since its last clearing, to draw it again when a
    // layer changes: the grid views, plots, rotations and constructions with
    // the inputs they had.
    enum class View { Real, Imaginary, Full };
    struct PlotStep {
        LoadFields load;
    };
    struct RotateStep {
        LoadFields load;
        double length;
        Toward toward;
    };
    using Step = std::variant<View, PlotStep, RotateStep, MeasuredLoad>;
    void remember(Step step);
    void redraw();
    // Takes the constructions of earlier loads off the chart.
    void dropConstructions();
    // The readouts of a construction.
    void constructionReadouts(const MeasuredLoad& m);
    void gridView(View view);
    void plot(const LoadFields& load);
    void rotateLoad(const LoadFields& load, double length, Toward toward);

private:
    // Both rotation buttons: the start marker, then the rotation.
    void rotate(Toward toward);
    // The center dot, a matched load, in the grid's color.
    void drawCenter();

    common::FormModel& form_;
    common::Canvas& SC_;
    common::Shell& shell_;
    bool admittance_ = false;
    bool scales_ = false;
    std::vector<Step> steps_;  // since the last Cls
    bool replaying_ = false;
};

// Which handler runs on which event of which control.
inline constexpr common::HandlerRow<OrbiskLogic> kHandlers[] = {
    {id::Exit, common::Event::Click, &OrbiskLogic::ExitClick},
    {id::Realvalue, common::Event::LostFocus, &OrbiskLogic::RealvalueLostFocus},
    {id::Length, common::Event::LostFocus, &OrbiskLogic::LengthLostFocus},
    {id::Real, common::Event::Click, &OrbiskLogic::RealClick},
    {id::Imaginary, common::Event::Click, &OrbiskLogic::ImaginaryClick},
    {id::FullSC, common::Event::Click, &OrbiskLogic::FullSCClick},
    {id::Plot, common::Event::Click, &OrbiskLogic::PlotClick},
    {id::RotatetoLoad, common::Event::Click, &OrbiskLogic::RotatetoLoadClick},
    {id::RotatetoGen, common::Event::Click, &OrbiskLogic::RotatetoGenClick},
};

}  // namespace orbisk
