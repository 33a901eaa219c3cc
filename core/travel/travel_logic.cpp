#include "travel_logic.h"

#include "drawing/colors.h"
#include "travel_controls.h"

#include <array>
#include <cmath>
#include <span>

namespace travel {
namespace {

// The waves' colors; the schematic, the axis, the total and the pattern use
// the surface's drawing color.
constexpr common::Rgb kIncident = colors::Blue;
constexpr common::Rgb kReflected = colors::Red;
constexpr common::Rgb kWipe = colors::White;

// The strip the frames wipe, user units: the waves' range below the schematic.
constexpr float kWipeTop = 2.1f;
// Dots farther from the axis than this lie far outside the surface (whose
// user area reaches from -2.2 to 3.5) and are left out.
constexpr double kDotLimit = 1e4;

// A dot at a value where it can be drawn, single precision as the surface takes it.
std::optional<common::Dot> dotAt(double x, double y) {
    if (!(std::fabs(y) <= kDotLimit)) return std::nullopt;
    return common::Dot{static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

TravelLogic::TravelLogic(common::FormModel& form, common::Canvas& Plotbox, common::Shell& shell)
    : form_(form), Plotbox_(Plotbox), shell_(shell) {}

void TravelLogic::RepsLostFocus() {
    if (form_.number(id::Reps) != 2) form_.setText(id::Reps, "1");
}

void TravelLogic::PlotToTLostFocus() { checkYesNo(id::PlotToT); }
void TravelLogic::plotSWRLostFocus() { checkYesNo(id::plotSWR); }

void TravelLogic::checkYesNo(common::ControlId field) {
    const std::string& text = form_.text(field);
    const bool yes = text == "Y" || text == "y";
    form_.setText(field, yes ? "Y" : "N");
}

void TravelLogic::cmdExitClick() { shell_.End(); }

void TravelLogic::cmdPlotClick() {
    LineInputs line;
    line.alpha = form_.number(id::atten);
    line.beta = form_.number(id::phase);
    line.rho = form_.number(id::magGamma);
    line.theta = form_.number(id::angGamma);

    common::Canvas& s = Plotbox_;
    s.Cls();
    s.DrawWidth = 2;
    s.Scale(-2, 3.5f, 22, -2.2f);
    drawSchematic();
    s.DrawWidth = 1;
    s.Line(0, 0, 20, 0);  // the zero axis of the waves

    run_.emplace(line);
    run_->times = frameTimes(form_.number(id::Reps));
    run_->intervalMs = frameIntervalMs(form_.number(id::Speed));
    run_->withTotal = form_.text(id::PlotToT) == "Y";
}

int TravelLogic::frameCount() const { return run_ ? static_cast<int>(run_->times.size()) : 0; }
int TravelLogic::framesDrawn() const { return run_ ? static_cast<int>(run_->next) : 0; }

std::int64_t TravelLogic::nextFrameDueMs() const {
    return run_ ? static_cast<std::int64_t>(run_->next) * run_->intervalMs : 0;
}

void TravelLogic::drawNextFrame() {
    if (!run_) return;
    Run& run = *run_;
    if (run.next < run.times.size()) drawFrame(run.model, run.times[run.next++], run.withTotal, run.sums);
    if (run.next < run.times.size()) return;

    // After the last frame; the switch is read now, as the run ends.
    const bool withPattern = form_.text(id::plotSWR) == "Y";
    if (withPattern) {
        Plotbox_.DrawWidth = 2;
        const Pattern pattern = run.sums.pattern();
        drawPattern(pattern);
        form_.setText(id::VoltSWR, ratioText(pattern));
    }
    run_.reset();
}

void TravelLogic::runToEnd() {
    while (run_) drawNextFrame();
}

void TravelLogic::drawSchematic() {
    common::Canvas& s = Plotbox_;
    using common::LineForm;
    s.Line(0, 3.3f, 20, 3.2f, {}, LineForm::Box);               // upper conductor
    s.Line(0, 2.7f, 20, 2.6f, {}, LineForm::Box);               // lower conductor
    s.Line(20, 3.25f, 20.5f, 3.25f);                            // upper lead to the load
    s.Line(20, 2.65f, 20.5f, 2.65f);                            // lower lead to the load
    s.Line(20.5f, 2.65f, 20.5f, 2.8f);                          // lower lead up to the load
    s.Line(20.5f, 3.1f, 20.5f, 3.25f);                          // upper lead down to the load
    s.Line(20.4f, 2.8f, 20.6f, 3.1f, {}, LineForm::FilledBox);  // the load
    s.Circle(-1, 2.95f, 0.5f);                                  // the AC source
    s.Line(-1, 3.15f, -1, 3.25f);                               // source lead up
    s.Line(-1, 3.25f, 0, 3.25f);                                // to the upper conductor
    s.Line(-1, 2.75f, -1, 2.65f);                               // source lead down
    s.Line(-1, 2.65f, 0, 2.65f);                                // to the lower conductor
    s.CurrentX = 20.7f;
    s.CurrentY = 3.05f;
    s.Print(std::string_view("Load"));
    s.CurrentX = -1.3f;
    s.CurrentY = 3.05f;
    s.Print(std::string_view("AC"));
}

void TravelLogic::drawFrame(const WaveModel& model, double t, bool withTotal, Accumulators& sums) {
    common::Canvas& s = Plotbox_;
    const auto& xs = columnPositions();
    for (int k = 0; k < kColumns; ++k) {
        const double x = xs[static_cast<size_t>(k)];
        const float fx = static_cast<float>(x);
        const Waves w = model.at(t, k);
        sums.add(k, w);
        // The wipe: a one-pixel white line down the strip, in the pixel column of
        // this column's dots.
        s.Line(fx, -kWipeTop, fx, kWipeTop, kWipe);
        // The dots in this order, each covering the earlier ones where they meet:
        // the axis again, the incident, the reflected and the total wave, in
        // one call.
        const double ys[] = {0, w.incident, w.reflected, w.total};
        const common::Rgb shades[] = {s.ForeColor, kIncident, kReflected, s.ForeColor};
        std::array<common::Dot, 4> dots;
        std::array<common::Rgb, 4> colors;
        size_t n = 0;
        for (size_t i = 0; i < (withTotal ? 4u : 3u); ++i)
            if (const auto dot = dotAt(x, ys[i])) dots[n] = *dot, colors[n++] = shades[i];
        s.PSets(std::span<const common::Dot>(dots.data(), n), std::span<const common::Rgb>(colors.data(), n));
    }
}

void TravelLogic::drawPattern(const Pattern& pattern) {
    const auto& xs = columnPositions();
    std::array<common::Dot, kColumns> dots;
    size_t n = 0;
    for (size_t k = 0; k < dots.size(); ++k)
        if (const auto dot = dotAt(xs[k], pattern.level[k])) dots[n++] = *dot;
    Plotbox_.PSets(std::span(dots.data(), n));
}

}  // namespace travel
