// The measuring-line simulator's drawings in words: the meter's needle and
// the line with its probe and termination, as they were last drawn.
#include "numbers/numbers.h"
#include "vantrel_logic.h"

#include <cmath>
#include <string>

namespace vantrel {

std::string VantrelLogic::describe(common::ControlId drawing) const {
    if (drawing == id::Meter) {
        if (!measured_) return "Nothing measured yet: the meter shows no needle";
        const double r = measured_->m.r;
        if (needleFor(r).offScale) return "The needle is off scale, past full scale";
        // The reading as a share of full scale, whole percent.
        return "The needle at " + num::plainNumberText(std::round(r * 100)) + " % of full scale";
    }
    if (drawing == id::Slide) {
        const std::string_view chosen = form_.selectedText(id::Load);
        const std::string termination =
            chosen.empty() ? std::string("Unterminated (the default)") : std::string(chosen);
        const double probe = measured_ ? measured_->in.probe : form_.number(id::PositionVar);
        const double load = measured_ ? measured_->in.load : form_.number(id::LoadPos);
        return "The probe carriage at " + num::plainNumberText(probe) + " cm on the line's scale; termination " +
               termination + " at " + num::plainNumberText(load) + " cm";
    }
    return {};
}

}  // namespace vantrel
