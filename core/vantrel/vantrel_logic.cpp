#include "vantrel_logic.h"

#include "catalogue.h"
#include "drawing/colors.h"
#include "numbers/numbers.h"
#include "vantrel_controls.h"

#include <cmath>
#include <string>
#include <vector>

namespace vantrel {

VantrelLogic::VantrelLogic(common::FormModel& form, common::Canvas& Slide, common::Canvas& Meter, VantrelShell& shell)
    : form_(form), Slide_(Slide), Meter_(Meter), shell_(shell) {}

void VantrelLogic::start() {
    std::vector<std::string> names;
    for (std::string_view name : terminationNames()) names.emplace_back(name);
    form_.setEntries(id::Load, std::move(names));
    // Black drawing on the figure's white and on the meter's gray.
    Slide_.ForeColor = colors::Black;
    Meter_.ForeColor = colors::Black;
}

MeasureInputs VantrelLogic::readInputs() const {
    return {form_.number(id::PositionVar), form_.number(id::LoadPos), form_.number(id::Zreal),
            form_.number(id::Zimag),       form_.number(id::Freq),    form_.number(id::MaxE)};
}

void VantrelLogic::FormActivate() { DrawCarriage(); }

void VantrelLogic::LoadClick() { chooseTermination(); }

MeasureInputs VantrelLogic::chooseTermination() {
    // Each value is measured with as the field holds it: 550/9 as 61.1111111111111.
    MeasureInputs in = readInputs();
    Termination t = terminationFor(form_.selectedText(id::Load), in.frequency);
    // In an exercise the list holds the hidden loads, the same at every frequency.
    if (exercise_) {
        const int hidden = hiddenIndex(form_.selectedText(id::Load));
        t = {0, 0, 0};
        if (hidden >= 0) {
            const auto z = exercise_->loads()[static_cast<size_t>(hidden)].z;
            t = {kHiddenPosition, z.real(), z.imag()};
        }
    }
    in.load = form_.writeNumber(id::LoadPos, t.position);
    in.resistance = form_.writeNumber(id::Zreal, t.resistance);
    in.reactance = form_.writeNumber(id::Zimag, t.reactance);
    DrawCarriage(in.probe);
    MeasureProbe(in);
    return in;
}

void VantrelLogic::incCMClick() { step(1); }
void VantrelLogic::decCMClick() { step(-1); }
void VantrelLogic::incMMClick() { step(0.1); }
void VantrelLogic::decMMClick() { step(-0.1); }

void VantrelLogic::step(double cm) {
    // The guard compares the position before the step: -1 and -0.1 run above 2,
    // +1 and +0.1 below 53. The text is renewed either way, and read back as
    // field text, so repeated 0.1 steps do not pile up the errors of double
    // arithmetic.
    MeasureInputs in = readInputs();
    double p = in.probe;
    if (cm < 0 ? p > 2 : p < 53) p = p + cm;
    in.probe = form_.writeNumber(id::PositionVar, p);
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelLogic::PositionVarLostFocus() {
    double p = form_.writeNumber(id::PositionVar, num::wholePart(form_.number(id::PositionVar)));
    if (p < 2) p = form_.writeText(id::PositionVar, "2");
    if (p > 53) form_.writeText(id::PositionVar, "53");
}

void VantrelLogic::FreqLostFocus() {
    const MeasureInputs in = chooseTermination();  // the list's handler has already drawn and measured once
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelLogic::MshiftdownClick() { gain(1.1); }
void VantrelLogic::MshiftupClick() { gain(0.9); }

void VantrelLogic::gain(double factor) {
    MeasureInputs in = readInputs();
    const double maxE = in.reference * factor;
    // A reference pushed past the double range would no longer read back as a
    // number: it stays at the last value that does.
    if (std::isfinite(maxE)) in.reference = form_.writeNumber(id::MaxE, maxE);
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelLogic::StoreRefClick() {
    MeasureInputs in = readInputs();
    in.reference = form_.writeText(id::MaxE, num::plainNumberText(form_.number(id::Emeas)));
    DrawCarriage(in.probe);
    MeasureProbe(in);
}

void VantrelLogic::cmdExitClick() { shell_.End(); }

std::vector<common::MenuItem> VantrelLogic::menuItems() const {
    const int hidden = chosenHidden();
    // A teacher's exercise with choices of its own is not left for another seed.
    const bool chosen = exercise_ && !(exercise_->choices() == ExerciseChoices{});
    return {{.caption = kRecordSweepText, .action = RecordSweep, .enabled = sweepAllowed()},
            {.caption = kMeasureLoadText, .action = MeasureLoad},
            {.caption = kExerciseText, .action = StartExercise, .enabled = !chosen},
            {.caption = kAnswerText, .action = AnswerLoad, .enabled = hidden >= 0 && exercise_->canAnswer(hidden)},
            {.caption = kRevealText, .action = RevealLoad, .enabled = hidden >= 0 && exercise_->canReveal(hidden)}};
}

bool VantrelLogic::sweepAllowed() const {
    return !exercise_ || exercise_->choices().tools == ExerciseTools::ProbeAndSweep;
}

ProbeReading VantrelLogic::probeReading() const {
    if (!measured_)
        return {form_.number(id::PositionVar), form_.text(id::VSWR), false, form_.number(id::LoadPos),
                form_.number(id::Freq)};
    const MeasureInputs& in = measured_->in;
    return {in.probe, readoutText(labRatio(in.reference, measured_->m.E)), measured_->m.valley, in.load, in.frequency};
}

void VantrelLogic::startExercise(std::uint64_t seed, const ExerciseChoices& choices) {
    resumeExercise(Exercise(seed, choices));
}

void VantrelLogic::resumeExercise(Exercise exercise) {
    exercise_.emplace(std::move(exercise));
    if (!(exercise_->choices().frequencies == ExerciseChoices{}.frequencies))
        form_.writeText(id::Freq, num::plainNumberText(exercise_->choices().frequencies.front()));
    std::vector<std::string> names;
    for (int i = 0; i < kHiddenLoads; ++i) names.push_back(hiddenName(i));
    form_.setEntries(id::Load, std::move(names));
    form_.select(id::Load, -1);
}

int VantrelLogic::chosenHidden() const { return exercise_ ? hiddenIndex(form_.selectedText(id::Load)) : -1; }

std::string VantrelLogic::answer(std::string_view text) {
    const int i = chosenHidden();
    return i < 0 ? std::string() : exercise_->answer(i, text);
}

std::string VantrelLogic::reveal() {
    const int i = chosenHidden();
    return i < 0 || !exercise_->canReveal(i) ? std::string() : exercise_->reveal(i);
}

void VantrelLogic::MeasureProbe(const MeasureInputs& in) {
    const Measurement m = measure(in);
    measured_ = Measured{in, m};
    form_.setText(id::Emeas, readoutText(m.E));
    form_.setText(id::VSWR, readoutText(m.s));
    DrawMeter(m.r);
    form_.setFill(id::PeakLight, m.peak ? colors::Red : colors::White);
    form_.setFill(id::ValleyLight, m.valley ? colors::Red : colors::White);
}

void VantrelLogic::DrawMeter(const double& r) {
    const double fullTurn = 2 * num::kPi;
    common::Canvas& m = Meter_;
    m.DrawWidth = 1;
    m.Scale(-0.8, 1.2, 0.8, -0.2);
    m.Cls();
    m.FillColor = colors::QBColor(0);
    m.FillStyle = 0;
    m.Circle(0, 0, 0.04);                                       // the hub
    m.FillStyle = 1;                                            // transparent: no fill color is used from here on
    m.Circle(0, 0, 1, {}, 0.125 * fullTurn, 0.375 * fullTurn);  // the scale arc
    m.DrawWidth = 2;
    const Needle needle = needleFor(r);
    m.Line(std::cos(needle.theta), std::sin(needle.theta), 0, 0);
    if (needle.offScale) {
        m.CurrentX = -0.2;
        m.CurrentY = 1.2;
        m.Print(std::string_view(kOffScale));
    }
    m.CurrentX = -0.4;
    m.CurrentY = -0.05;
    m.Print(std::string_view(kMeterCaption));
}

void VantrelLogic::DrawCarriage() { DrawCarriage(form_.number(id::PositionVar)); }

void VantrelLogic::DrawCarriage(double p) {
    common::Canvas& s = Slide_;
    shell_.LoadLineFigure();
    shell_.DoEvents();  // the new picture is on the screen before the carriage goes over it
    s.DrawWidth = 1;
    s.Scale(-30.6, 6, 73.4, -4.6);
    using common::LineForm;
    s.Line(p - 2, 0.5, p + 1.9, 3, {}, LineForm::FilledBox);     // carriage body
    s.Line(p - 0.1, 0, p + 0.1, 0.5, {}, LineForm::FilledBox);   // probe
    s.Line(p - 0.5, 5.25, p + 0.4, 3, {}, LineForm::FilledBox);  // detector upright
    s.Line(p + 0.25, 5.5, 64, 5.1, {}, LineForm::FilledBox);     // lead, horizontal run
    s.FillColor = colors::QBColor(0);
    s.FillStyle = 0;
    s.Circle(64.2, 5.3, 0.5);                             // the lead's far corner
    s.Circle(p, 5.3, 0.5);                                // the lead's start on the upright
    s.Line(63.7, 5.3, 64.7, 6, {}, LineForm::FilledBox);  // lead, rising to the meter
    s.FillStyle = 1;                                      // transparent: the ring is an outline
    s.DrawWidth = 2;
    s.Circle(p + 0.1, 0.5, 0.6, colors::Black);  // ring where the probe leaves the body
}

}  // namespace vantrel
