// The plot in words: a run going on, the standing-wave pattern's ratio after
// one, or the line waiting for a run.
#include "midend/speech.h"
#include "travel_logic.h"

#include <string>

namespace travel {

std::string TravelLogic::describe(common::ControlId drawing) const {
    if (drawing != id::Plotbox) return {};
    if (running()) return "The waves are running on the line; the plot is being drawn";
    const std::string swr = common::spokenText(form_.text(id::VoltSWR));
    if (!swr.empty()) return "The line with its waves and the standing-wave pattern, SWR " + swr;
    return "The line from the source to the load; press Plot to run the waves";
}

}  // namespace travel
