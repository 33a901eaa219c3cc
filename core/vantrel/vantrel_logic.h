// The measuring-line simulator's handlers and procedures: what each Click and
// LostFocus does, in the program's order, reading and writing the window's
// form model, drawing the line figure's carriage on Slide and the meter on
// Meter through the drawing interface.
#pragma once

#include "drawing/canvas.h"
#include "midend/controls.h"
#include "midend/form_model.h"
#include "lab.h"
#include "measure_load.h"
#include "midend/menu.h"
#include "probe.h"
#include "midend/shell.h"
#include "sweep.h"
#include "vantrel_controls.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vantrel {

// What only the shell can do for the simulator.
class VantrelShell : public common::Shell {
public:
    // Shows the line figure on Slide anew, read again from its file; the
    // earlier drawing is gone with the old picture.
    virtual void LoadLineFigure() = 0;
    // Lets the pending window events run: the new picture is on the screen
    // before anything is drawn over it.
    virtual void DoEvents() = 0;
};

// The simulator's own entries in its window's menu.
enum MenuAction : int { RecordSweep = 1, MeasureLoad, StartExercise, AnswerLoad, RevealLoad };
inline constexpr char kRecordSweepText[] = "Record a sweep";
inline constexpr char kMeasureLoadText[] = "Measure the load";
inline constexpr char kExerciseText[] = "Exercise with hidden loads\u2026";
inline constexpr char kAnswerText[] = "Answer for this load\u2026";
inline constexpr char kRevealText[] = "Show the true load";

class VantrelLogic {
public:
    // The logic of the window whose controls are form (built from kControls).
    VantrelLogic(common::FormModel& form, common::Canvas& Slide, common::Canvas& Meter, VantrelShell& shell);

    // The window as it opens: the terminations in the list, the surfaces'
    // drawing color black.
    void start();

    // --- handlers ---------------------------------------------------------------
    // The window's Activate: the carriage at the probe position.
    void FormActivate();
    // The termination list's Click: writes LoadPos, Zreal and Zimag, draws and measures.
    void LoadClick();
    void incCMClick();
    void decCMClick();
    void incMMClick();
    void decMMClick();
    // The typed position made a whole number from 2 to 53; nothing is drawn.
    void PositionVarLostFocus();
    // The list's Click again (a new frequency reaches the reactance), then
    // drawn and measured once more.
    void FreqLostFocus();
    void MshiftdownClick();
    void MshiftupClick();
    void StoreRefClick();
    void cmdExitClick();

    // --- the lab exercise -------------------------------------------------------
    // The menu's entries: an answer and the true load only for a hidden load chosen.
    std::vector<common::MenuItem> menuItems() const;
    // A sweep at the present termination, frequency and reference.
    Sweep sweep() const { return recordSweep(readInputs()); }
    // What the probe showed at its last measurement, for "Measure the load":
    // the place it was measured at, not a position typed or cut since.
    ProbeReading probeReading() const;
    // The list becomes "Unknown 1" .. "Unknown 5", the loads of the seed;
    // none is chosen until the student clicks one. Choices other than the
    // default set the frequency to their first.
    void startExercise(std::uint64_t seed, const ExerciseChoices& choices = {});
    // The same for an exercise taken up where it was left.
    void resumeExercise(Exercise exercise);
    // True unless the exercise's choices leave the student the probe alone.
    bool sweepAllowed() const;
    // The exercise going on, if any.
    const std::optional<Exercise>& exercise() const { return exercise_; }
    // The hidden load chosen in the list (0 .. 4), -1 for none.
    int chosenHidden() const;
    // An answer for the hidden load chosen, and the message about it.
    std::string answer(std::string_view text);
    // The true load of the hidden load chosen.
    std::string reveal();

    // --- procedures -------------------------------------------------------------
    // Reloads the line figure and draws the carriage at the probe position p (cm).
    void DrawCarriage(double p);
    // The same at the position PositionVar holds.
    void DrawCarriage();
    // Emeas, VSWR, the meter and the lamps for one measurement.
    void MeasureProbe(const MeasureInputs& in);
    // The meter face for the relative reading r.
    void DrawMeter(const double& r);

    // --- for a screen reader ----------------------------------------------------
    // What the drawing Meter or Slide shows now, in words; empty for another control.
    std::string describe(common::ControlId drawing) const;

private:
    // The six fields a measurement starts from, each read once.
    MeasureInputs readInputs() const;
    // The list's Click; gives back the inputs it measured with.
    MeasureInputs chooseTermination();
    // A probe step of +-1 cm or +-0.1 cm.
    void step(double cm);
    // A gain step: 1.1 decreases the gain, 0.9 increases it.
    void gain(double factor);

    // The last measurement and what it started from.
    struct Measured {
        MeasureInputs in;
        Measurement m;
    };
    std::optional<Measured> measured_;
    std::optional<Exercise> exercise_;
    common::FormModel& form_;
    common::Canvas& Slide_;
    common::Canvas& Meter_;
    VantrelShell& shell_;
};

// Which handler runs on which event of which control.
inline constexpr common::HandlerRow<VantrelLogic> kHandlers[] = {
    {id::Load, common::Event::Click, &VantrelLogic::LoadClick},
    {id::incCM, common::Event::Click, &VantrelLogic::incCMClick},
    {id::decCM, common::Event::Click, &VantrelLogic::decCMClick},
    {id::incMM, common::Event::Click, &VantrelLogic::incMMClick},
    {id::decMM, common::Event::Click, &VantrelLogic::decMMClick},
    {id::Mshiftdown, common::Event::Click, &VantrelLogic::MshiftdownClick},
    {id::Mshiftup, common::Event::Click, &VantrelLogic::MshiftupClick},
    {id::StoreRef, common::Event::Click, &VantrelLogic::StoreRefClick},
    {id::cmdExit, common::Event::Click, &VantrelLogic::cmdExitClick},
    {id::PositionVar, common::Event::LostFocus, &VantrelLogic::PositionVarLostFocus},
    {id::Freq, common::Event::LostFocus, &VantrelLogic::FreqLostFocus},
};

}  // namespace vantrel
