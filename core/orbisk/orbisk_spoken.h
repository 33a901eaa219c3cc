// What a screen reader hears of the Smith-chart calculator: the readouts
// announced when they change, and the words of the chart's description
// (OrbiskLogic::describe).
#pragma once

#include "midend/speech.h"

namespace orbisk {

// The readouts, in the order they are said.
inline constexpr common::SpokenReadout kSpokenReadouts[] = {
    {"ZrR", "Rotated impedance, real"},
    {"ZrI", "imaginary"},
    {"ValVSWR", "VSWR"},
    {"Startmarker", "Starting marker"},
    {"Endmarker", "Ending marker"},
};

// "Load from VSWR and minimum": what it computes from the student's values, and its note.
inline constexpr common::SpokenReadout kMeasuredSpokenReadouts[] = {
    {"MeasMinimum", "Minimum to load, wavelengths"},
    {"MeasZmin", "Impedance at the minimum (ohms)"},
    {"MeasMessage", "Note:"},
};

}  // namespace orbisk
