// Travel's names and what it teaches: its command line, settings, desktop
// entry, icon, help page and About box go by them.
#pragma once

#include "midend/program_info.h"

namespace travel {

inline constexpr common::ProgramInfo kProgram{"travel", "Travel", "org.rflineteaching.Travel",
                                              "the traveling-wave animator"};

}  // namespace travel
