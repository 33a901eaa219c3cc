// Orbisk's names and what it teaches: its command line, settings, desktop
// entry, icon, help page and About box go by them.
#pragma once

#include "midend/program_info.h"

namespace orbisk {

inline constexpr common::ProgramInfo kProgram{"orbisk", "Orbisk", "org.rflineteaching.Orbisk",
                                              "a Smith-chart calculator for lossless transmission lines"};

}  // namespace orbisk
