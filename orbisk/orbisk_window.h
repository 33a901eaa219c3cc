// The Smith-chart calculator's window: the chart surface SC, the load, line and
// length inputs, the grid, plot and rotation buttons, and the readouts.
#pragma once

#include "form.h"
#include "smith.h"

#include <optional>

namespace common {
class Surface;
}

namespace orbisk {

// The load as typed: field numbers of Realvalue, Imagvalue and Zo (one unit of
// impedance), read once per handler.
struct LoadFields {
    double R = 0;   // load resistance
    double X = 0;   // load reactance
    double Zo = 0;  // characteristic impedance of the line
};

class OrbiskWindow : public common::Form {
    Q_OBJECT
public:
    explicit OrbiskWindow(QWidget* parent = nullptr);

    // The chart surface, in reflection-coefficient coordinates.
    common::Surface* chart() const { return SC_; }

    // Empties the five readouts; inputs and drawing stay.
    void ClearReadouts();
    // The circles of constant resistance, with the centre dot.
    void DrawResistanceCircles();
    // The resistance values printed where their circles meet the real axis.
    void LabelResistanceCircles();
    // The real axis and the arcs of constant reactance, with the centre dot.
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
    // de-normalised to Zo; ends by plotting the load again.
    void RotateAlongLine(const Gamma& g, Toward toward, double length, double Zo);

private:
    // The Click of Plot and of the two rotation buttons.
    void plotClicked();
    void rotateClicked(Toward toward);
    // The LostFocus checks of Realvalue and Length.
    void checkResistance();
    void checkLength();

    common::Surface* SC_;
    common::TextField* Realvalue_;
    common::TextField* Imagvalue_;
    common::TextField* Zo_;
    common::TextField* Length_;
    common::TextField* Startmarker_;
    common::TextField* Endmarker_;
    common::TextField* ZrR_;
    common::TextField* ZrI_;
    common::TextField* ValVSWR_;
};

}  // namespace orbisk
