// A sweep of the probe along the line: the probe steps from one end of its
// travel to the other in millimetre steps at the present termination,
// frequency and reference, and every step is measured as MeasureProbe
// measures. The maxima and minima are those the Max and Min lamps show; the
// plot of voltage against position is drawn through the drawing interface,
// and the rows go out as CSV.
#pragma once

#include "drawing/canvas.h"
#include "midend/controls.h"
#include "probe.h"

#include <string>
#include <vector>

namespace vantrel {

// The probe's travel and step, cm: the mm buttons' step from the lowest
// position the position check allows to the highest.
inline constexpr double kSweepFrom = 2;
inline constexpr double kSweepTo = 53;
inline constexpr double kSweepStep = 0.1;

// One probe position of a sweep.
struct SweepRow {
    double position;      // cm, as PositionVar holds it after the step
    Measurement reading;  // what MeasureProbe measures there
    std::string voltage;  // the Emeas readout, as the window shows it
    std::string swr;      // the VSWR readout
};

// A recorded sweep and what is read off it.
struct Sweep {
    MeasureInputs at;                // the inputs; at.probe is the first position
    std::vector<SweepRow> rows;      // in the order of the steps, kSweepFrom to kSweepTo
    std::vector<double> maxima;      // cm, where the Max lamp lights, in order
    std::vector<double> minima;      // cm, where the Min lamp lights
    bool standingWave = false;       // false: the voltage is the same everywhere (a matched line)
    double highest = 0, lowest = 0;  // the largest and the smallest voltage of the rows
    // The spacing of neighbouring maxima and of neighbouring minima, averaged
    // (half a wavelength), cm; 0 when fewer than two of a kind were found.
    double spacing = 0;
};

// Steps the probe as the "+" of the mm row does, from kSweepFrom up to
// kSweepTo, each position read back as field text, and measures at each.
Sweep recordSweep(const MeasureInputs& at);

// The rows as CSV: a header row naming each column with its unit, then the
// position (cm), the voltage relative to an incident amplitude of 1 and the
// SWR box's reading against the stored reference (labRatio), to 4 places as
// the readouts round them, '.' as decimal point, no blanks.
std::string sweepCsv(const Sweep& sweep);
inline constexpr char kSweepCsvHeader[] =
    "position (cm),voltage (relative to incident amplitude 1),SWR box reading (stored reference / voltage)";

// The wavelength at f MHz, cm.
double wavelengthCm(double frequencyMHz);

// In the lab's features (the sweep, the reading of the load, its hand-over)
// a probe voltage below this, relative to the incident amplitude of 1, is the
// rounding residue of a zero (a short's minimum computes as about 1e-12): it
// counts as no voltage, and the SWR against it is infinite. The main
// window's readouts show the voltage as computed.
inline constexpr double kZeroVoltage = 1e-9;
// The reference over the probe voltage E with that rule: the SWR box's
// reading as the lab takes it.
double labRatio(double reference, double E);

// The plot's size in twips, the surface it is drawn on.
inline constexpr int kPlotWidth = 9000;
inline constexpr int kPlotHeight = 4800;

// Draws voltage against position with the maxima and minima marked and their
// positions and spacing read off under the plot.
void drawSweep(common::Canvas& canvas, const Sweep& sweep);

// The read-off lines printed under the plot, also for a screen reader.
std::vector<std::string> sweepReadings(const Sweep& sweep);

// The window beside the simulator that shows a sweep: the plot and its buttons.
namespace sweepform {
using common::ControlRow;
using common::Kind;
inline constexpr common::Rgb kBack = common::rgb(255, 255, 255);
inline constexpr common::WindowRow kWindow{"Sweep along the line", kBack, 9240, 5460, false};
// name, kind, caption, left, top, width, height (twips), tab index, background, flags.
inline constexpr ControlRow kControls[] = {
    {"SweepPlot", Kind::Surface, "", 120, 120, kPlotWidth, kPlotHeight, 0, kBack, 0},
    {"SaveCsv", Kind::Button, "Save CSV\u2026", 120, 5040, 1800, 300, 1, common::kDefaultColor, 0},
    {"SavePlot", Kind::Button, "Save picture\u2026", 2040, 5040, 1800, 300, 2, common::kDefaultColor, 0},
    {"CloseSweep", Kind::Button, "Close", 7320, 5040, 1800, 300, 3, common::kDefaultColor, 0},
};
namespace id {
using common::controlId;
inline constexpr common::ControlId SweepPlot = controlId(kControls, "SweepPlot");
inline constexpr common::ControlId SaveCsv = controlId(kControls, "SaveCsv");
inline constexpr common::ControlId SavePlot = controlId(kControls, "SavePlot");
inline constexpr common::ControlId CloseSweep = controlId(kControls, "CloseSweep");
}  // namespace id
// The plot's spoken name; its description is the read-off lines.
inline constexpr common::AccessibleRow kAccessible[] = {
    {"SweepPlot", "Sweep of the probe voltage along the line"},
};
}  // namespace sweepform

}  // namespace vantrel
