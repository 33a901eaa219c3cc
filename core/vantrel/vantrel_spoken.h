// What a screen reader hears of the measuring-line simulator: the readouts
// and lamps announced when they change, and the words of its drawings'
// descriptions (VantrelLogic::describe).
#pragma once

#include "measure_load.h"
#include "midend/speech.h"
#include "vantrel_controls.h"

namespace vantrel {

// The main window's readouts, in the order they are said.
inline constexpr common::SpokenReadout kSpokenReadouts[] = {
    {id::VSWR, "SWR"},     {id::Emeas, "Voltage"}, {id::PeakLight, "Max lamp"}, {id::ValleyLight, "Min lamp"},
    {id::Meter, "Meter:"},
};

// "Measure the load": the results of the reduction and the hand-over's status.
inline constexpr common::SpokenReadout kMeasureSpokenReadouts[] = {
    {loadform::id::DistanceCm, "Distance to the load (cm)"},
    {loadform::id::WavelengthCm, "Wavelength (cm)"},
    {loadform::id::DistanceWl, "Distance toward the load in wavelengths"},
    {loadform::id::MinimumZ, "Impedance at the minimum (ohms)"},
    {loadform::id::HandOverStatus, "Status:"},
};

}  // namespace vantrel
