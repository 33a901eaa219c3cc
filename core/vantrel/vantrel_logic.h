// The measuring-line simulator's handlers and procedures: what each Click and
// LostFocus does, in the program's order, reading and writing the window's
// form model, drawing the line figure's carriage on Slide and the meter on
// Meter through the drawing interface.
#pragma once

#include "canvas.h"
#include "controls.h"
#include "form_model.h"
#include "probe.h"
#include "shell.h"
#include "vantrel_controls.h"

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

    // --- procedures -------------------------------------------------------------
    // Reloads the line figure and draws the carriage at the probe position p (cm).
    void DrawCarriage(double p);
    // The same at the position PositionVar holds.
    void DrawCarriage();
    // Emeas, VSWR, the meter and the lamps for one measurement.
    void MeasureProbe(const MeasureInputs& in);
    // The meter face for the relative reading r.
    void DrawMeter(const double& r);

private:
    // The six fields a measurement starts from, each read once.
    MeasureInputs readInputs() const;
    // The list's Click; gives back the inputs it measured with.
    MeasureInputs chooseTermination();
    // A probe step of +-1 cm or +-0.1 cm.
    void step(double cm);
    // A gain step: 1.1 decreases the gain, 0.9 increases it.
    void gain(double factor);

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
