// What a screen reader hears of the traveling-wave animator: the plot's
// state announced when it changes (a run starting, the pattern's ratio after
// it, said again after every run), and the words of its description
// (TravelLogic::describe).
#pragma once

#include "midend/speech.h"
#include "travel_controls.h"

namespace travel {

inline constexpr common::SpokenReadout kSpokenReadouts[] = {
    {id::Plotbox, "Plot:"},
};

}  // namespace travel
