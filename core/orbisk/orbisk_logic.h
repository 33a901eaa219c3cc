// The Smith-chart calculator's handlers and procedures: what each Click and
// LostFocus does, in the program's order, reading and writing the window's
// form model and drawing on the chart SC through the drawing interface.
#pragma once

#include "canvas.h"
#include "controls.h"
#include "form_model.h"
#include "shell.h"
#include "orbisk_controls.h"
#include "smith.h"

#include <optional>

namespace orbisk {

// The load as typed: field numbers of Realvalue, Imagvalue and Zo (one unit of
// impedance), read once per handler.
struct LoadFields {
    double R = 0;   // load resistance
    double X = 0;   // load reactance
    double Zo = 0;  // characteristic impedance of the line
};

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

private:
    // Both rotation buttons: the start marker, then the rotation.
    void rotate(Toward toward);
    // The center dot, a matched load, in the grid's color.
    void drawCenter();

    common::FormModel& form_;
    common::Canvas& SC_;
    common::Shell& shell_;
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
