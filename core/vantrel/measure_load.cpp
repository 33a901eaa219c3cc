/*
 * Turns a probe measurement or a recorded sweep into the four input fields, then works out the
 * load's distance from the minimum and the impedance there. The form's text is the only state:
 * both ways of filling it end in compute(), which reads the fields back through reading() just as
 * it would typed values. compute() also writes the status line, so a caller with a message of its
 * own must set it afterwards.
 */
#include "measure_load.h"

#include "numbers/numbers.h"

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

std::string plain(double v) { return num::plainNumberText(v); }

}  // namespace

// Sets no lower bound: 0.5 comes back as a number, and reading() is what refuses it.
std::optional<double> swrNumber(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::string word(text);
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    if (word == "infinite" || word == "inf") return std::numeric_limits<double>::infinity();
    // Words other than the two above stop here: "MeterOff" and "-Infinite" hold no digit, so both
    // give none.
    if (text.find_first_of("0123456789") == std::string_view::npos) return std::nullopt;
    const double v = num::fieldNumber(text);
    // The field reader gives the largest double for digits beyond the range: no ratio anyone measured.
    if (!std::isfinite(v) || std::fabs(v) >= 1e300) return std::nullopt;
    return v;
}

void MeasureLoadLogic::takeReading(const ProbeReading& p) {
    using namespace loadform;
    const std::optional<double> swr = swrNumber(p.swr);
    // Without a number the field is emptied, so an earlier SWR cannot be combined with the new
    // positions.
    form_.setText(id::SwrAtMinimum, swr ? plain(*swr) : std::string());
    form_.setText(id::MinimumAt, plain(p.probe));
    form_.setText(id::LoadAt, plain(p.load));
    form_.setText(id::FrequencyAt, plain(p.frequency));
    compute();
    if (!swr)  // MeterOff
        setStatus("The SWR box shows no number (" + std::string(p.swr) +
                  "): choose a termination, store the reference at a maximum, then move to a minimum.");
    else if (!p.atMinimum)
        setStatus(
            "The Min lamp is not lit: the probe is not at a minimum. Step it with the mm buttons until the "
            "lamp lights, then take the reading again.");
}

void MeasureLoadLogic::fromSweep(const Sweep& s) {
    using namespace loadform;
    if (!s.standingWave || s.minima.empty()) {
        // Nothing of an earlier reading may stay to be handed on.
        form_.setText(id::SwrAtMinimum, "");
        form_.setText(id::MinimumAt, "");
        form_.setText(id::LoadAt, plain(s.at.load));
        form_.setText(id::FrequencyAt, plain(s.at.frequency));
        // With the SWR empty this clears the results and disables HandOver; its prompt is then
        // replaced by the message below.
        compute();
        setStatus("The sweep shows no voltage minimum: nothing to read off.");
        return;
    }
    // Store Reference at the highest voltage copies the Emeas readout (4
    // places); the SWR box at the minimum is that over the voltage there.
    const double reference = num::fieldNumber(num::plainNumberText(num::round4(s.highest)));
    const double minimum = s.minima.front();
    // The exact comparison below is sound because recordSweep puts the same double into the row
    // and into minima.
    double voltage = 0;
    for (const SweepRow& r : s.rows)
        if (r.position == minimum) voltage = r.reading.E;
    // For example, a highest voltage of 1.96354 is stored as 1.9635; over 0.5 at the minimum the
    // field gets 3.927.
    form_.setText(id::SwrAtMinimum, plain(num::round4(labRatio(reference, voltage))));
    form_.setText(id::MinimumAt, plain(minimum));
    form_.setText(id::LoadAt, plain(s.at.load));
    form_.setText(id::FrequencyAt, plain(s.at.frequency));
    compute();
}

std::optional<LoadReading> MeasureLoadLogic::reading() const {
    using namespace loadform;
    const std::optional<double> swr = swrNumber(form_.text(id::SwrAtMinimum));
    const double f = form_.number(id::FrequencyAt);
    // The negated comparisons also refuse NaN, while an infinite SWR passes.
    if (!swr || !(*swr >= 1) || !(f > 0) || !std::isfinite(f)) return std::nullopt;
    return reduceReading(*swr, form_.number(id::MinimumAt), form_.number(id::LoadAt), f);
}

void MeasureLoadLogic::compute() {
    using namespace loadform;
    const std::optional<LoadReading> r = reading();
    form_.setEnabled(id::HandOver, r.has_value());
    if (!r) {
        for (common::ControlId c : {id::DistanceCm, id::WavelengthCm, id::DistanceWl, id::MinimumZ})
            form_.setText(c, "");
        setStatus("Type an SWR of 1 or more (or Infinite) and a frequency above 0 MHz.");
        return;
    }
    // Rounding is for display only: handOverLine below receives the unrounded reading.
    form_.setText(id::DistanceCm, plain(num::roundHalfUp(r->distanceCm, 2)));
    form_.setText(id::WavelengthCm, plain(num::roundHalfUp(r->wavelength, 2)));
    form_.setText(id::DistanceWl, plain(num::round4(r->distanceWavelengths)));
    form_.setText(id::MinimumZ, plain(num::round4(r->minimumOhms)));
    setStatus("Orbisk gets: " + handOverLine(*r) + ". Rotate from r = 1/SWR toward the load by the distance.");
}

}  // namespace vantrel
