// What a screen reader hears of the Smith-chart calculator: the readouts
// announced when they change, and the words of the chart's description
// (OrbiskLogic::describe).
#pragma once

#include "measured_load_dialog.h"
#include "midend/speech.h"
#include "orbisk_controls.h"

namespace orbisk {

// The readouts, in the order they are said.
inline constexpr common::SpokenReadout kSpokenReadouts[] = {
    {id::ZrR, "Rotated impedance, real"}, {id::ZrI, "imaginary"},           {id::ValVSWR, "VSWR"},
    {id::Startmarker, "Starting marker"}, {id::Endmarker, "Ending marker"},
};

// "Load from VSWR and minimum": what it computes from the student's values, and its note.
inline constexpr common::SpokenReadout kMeasuredSpokenReadouts[] = {
    {measid::MeasMinimum, "Minimum to load, wavelengths"},
    {measid::MeasZmin, "Impedance at the minimum (ohms)"},
    {measid::MeasMessage, "Note:"},
};

}  // namespace orbisk
