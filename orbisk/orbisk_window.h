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
    // The load's reflection coefficient from Realvalue, Imagvalue and Zo;
    // none when Zo is 0 or the load has no finite reflection coefficient.
    std::optional<Gamma> ComputeGamma() const;
    // Marks the load with a dot and a bold "Z".
    void PlotLoad();
    // Writes the load's reading on the wavelength scale (d = +1 toward the
    // generator, -1 toward the load).
    void MarkStart(int direction);
    // Rotates the load by the signed length (wavelengths) along its
    // constant-VSWR circle, draws the arc and writes the readouts.
    void RotateAlongLine(double length, int direction);

private:
    void checkResistance();
    void checkLength();

    common::Surface* SC_ = nullptr;
    common::TextField* Realvalue_ = nullptr;
    common::TextField* Imagvalue_ = nullptr;
    common::TextField* Zo_ = nullptr;
    common::TextField* Length_ = nullptr;
    common::TextField* Startmarker_ = nullptr;
    common::TextField* Endmarker_ = nullptr;
    common::TextField* ZrR_ = nullptr;
    common::TextField* ZrI_ = nullptr;
    common::TextField* ValVSWR_ = nullptr;
};

}  // namespace orbisk
