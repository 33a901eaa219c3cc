// The chart in words: its grid, the load last plotted on it, the load's
// constant-VSWR circle, the markers and the rotated impedance as the
// readouts show them.
#include "midend/speech.h"
#include "numbers/numbers.h"
#include "orbisk_logic.h"

#include <string>
#include <type_traits>

namespace orbisk {
namespace {

// "100 + j50 ohms", "30 - j20 ohms".
std::string impedance(double R, double X) {
    // The sign goes before the j, so only the size of X is formatted: X = -20 gives "- j20", and 0
    // gives "+ j0".
    const std::string x = num::plainNumberText(X < 0 ? -X : X);
    return num::plainNumberText(R) + (X < 0 ? " - j" : " + j") + x + " ohms";
}

}  // namespace

std::string OrbiskLogic::describe(common::ControlId drawing) const {
    if (drawing != id::SC) return {};
    std::string grid = "no grid";
    std::string load;
    // Steps run oldest first and each overwrites what it sets, so the last view and the last load
    // are the ones named; a view leaves the load alone.
    for (const Step& step : steps_) {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // A measured load holds R, X and Zo itself; the last branch serves plots and
                // rotations alike, as both keep them in a member named load.
                if constexpr (std::is_same_v<T, View>)
                    grid = s == View::Real        ? "the resistance circles"
                           : s == View::Imaginary ? "the reactance arcs"
                                                  : "the full chart";
                else if constexpr (std::is_same_v<T, MeasuredLoad>)
                    load =
                        impedance(s.R, s.X) + " on a " + num::plainNumberText(s.Zo) + " ohm line, from a measurement";
                else load = impedance(s.load.R, s.load.X) + " on a " + num::plainNumberText(s.load.Zo) + " ohm line";
            },
            step);
    }
    std::string out = "Smith chart with " + grid + "; ";
    out += load.empty() ? std::string("no load plotted") : "load " + load;
    // The readouts are taken from the form as they stand, not computed again from the steps.
    const auto shown = [&](common::ControlId id) { return common::spokenText(form_.text(id)); };
    if (!load.empty() && !shown(id::ValVSWR).empty()) out += "; its constant-VSWR circle, VSWR " + shown(id::ValVSWR);
    if (!shown(id::Startmarker).empty() || !shown(id::Endmarker).empty())
        out += "; markers at " + shown(id::Startmarker) + " and " + shown(id::Endmarker) + " wavelengths";
    // One filled part is enough, since rotatedImpedanceTexts can leave a part blank; at the
    // open-circuit point both read "open".
    if (!shown(id::ZrR).empty() || !shown(id::ZrI).empty())
        out += "; rotated impedance " + shown(id::ZrR) + " real, " + shown(id::ZrI) + " imaginary (ohms)";
    return out;
}

}  // namespace orbisk
