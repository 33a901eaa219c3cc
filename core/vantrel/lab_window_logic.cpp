/*
 * Window events become calls on the form's logic, with the simulator read only at the click that
 * needs it.
 */
#include "lab_window_logic.h"

#include "vantrel_logic.h"

namespace vantrel {

// Keeps a reference to the simulator, which must outlive this object.
MeasureWindowLogic::MeasureWindowLogic(common::FormModel& form, const VantrelLogic& simulator)
    : logic_(form), simulator_(simulator) {}

void MeasureWindowLogic::TakeReadingClick() { logic_.takeReading(simulator_.probeReading()); }

void MeasureWindowLogic::FromSweepClick() {
    // While no sweep is allowed, the click leaves the form untouched.
    if (simulator_.sweepAllowed()) logic_.fromSweep(simulator_.sweep());
}

void MeasureWindowLogic::FieldLostFocus() { logic_.compute(); }

std::string sweepDescription(const Sweep& sweep) {
    std::string lines;
    // The break goes before a line, so none trails.
    for (const std::string& line : sweepReadings(sweep)) lines += (lines.empty() ? "" : "\n") + line;
    return lines;
}

}  // namespace vantrel
