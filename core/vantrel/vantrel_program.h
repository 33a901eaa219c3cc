// Vantrel's names and what it teaches: its command line, settings, desktop
// entry, icon, help page and About box go by them.
#pragma once

#include "midend/program_info.h"

namespace vantrel {

inline constexpr common::ProgramInfo kProgram{"vantrel", "Vantrel", "org.rflineteaching.Vantrel",
                                              "the slotted measuring-line simulator"};

}  // namespace vantrel
