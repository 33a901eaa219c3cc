// Orbisk's names and what it teaches: its command line, settings, desktop
// entry, icon, help page and About box go by them.
#pragma once

#include "hand_over.h"
#include "program.h"

namespace orbisk {

inline constexpr common::ProgramInfo kProgram{
    "orbisk", "Orbisk", "org.rflineteaching.Orbisk", "a Smith-chart calculator for lossless transmission lines",
    kHandOverOptions, "[--vswr V --min D | --load R+Xj [--length L]] [--z0 Z0]",
    "  --vswr V          A measured standing-wave ratio (1 or more, or Infinite)\n"
    "  --min D           and the distance from a voltage minimum to the load in\n"
    "                    wavelengths: the load is found and drawn on the chart.\n"
    "  --load R+Xj       A load impedance, e.g. 95+110j, 95-110j or 50, plotted.\n"
    "  --length L        The length of line in wavelengths for the rotations.\n"
    "  --z0 Z0           The line's characteristic impedance (50 without it).\n"
    "                    With an Orbisk open already, these fill that window.\n"};

}  // namespace orbisk
