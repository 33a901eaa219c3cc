// What a screen reader hears of the measuring-line simulator: the readouts
// and lamps announced when they change, and the words of its drawings'
// descriptions (VantrelLogic::describe).
#pragma once

#include "midend/speech.h"

namespace vantrel {

// The main window's readouts, in the order they are said.
inline constexpr common::SpokenReadout kSpokenReadouts[] = {
    {"VSWR", "SWR"},
    {"Emeas", "Voltage"},
    {"PeakLight", "Max lamp"},
    {"ValleyLight", "Min lamp"},
    {"Meter", "Meter:"},
};

// "Measure the load": the results of the reduction and the hand-over's status.
inline constexpr common::SpokenReadout kMeasureSpokenReadouts[] = {
    {"DistanceCm", "Distance to the load (cm)"},
    {"WavelengthCm", "Wavelength (cm)"},
    {"DistanceWl", "Distance toward the load in wavelengths"},
    {"MinimumZ", "Impedance at the minimum (ohms)"},
    {"HandOverStatus", "Status:"},
};

}  // namespace vantrel
