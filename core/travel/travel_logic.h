// The traveling-wave animator's handlers: the three input checks, Exit, and
// Plot's animation, reading and writing the window's form model and drawing
// on Plotbox through the drawing interface.
//
// Plot's animation is a run of frames that the shell advances from its own
// clock: Plot's Click draws the schematic and the axis and starts the run;
// each drawNextFrame draws one frame, the last one followed by the pattern and
// the ratio. Nothing here waits: the shell wakes the run up and the run's
// pacing (midend/run_pacing.h) says which frames are due; the shell holds the
// window's input while the run lasts and stops the run when the window is
// closed.
#pragma once

#include "drawing/canvas.h"
#include "midend/controls.h"
#include "midend/form_model.h"
#include "midend/shell.h"
#include "travel_controls.h"
#include "waves.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace travel {

class TravelLogic {
public:
    // The logic of the window whose controls are form (built from kControls),
    // drawing on Plotbox.
    TravelLogic(common::FormModel& form, common::Canvas& Plotbox, common::Shell& shell);

    // --- handlers ---------------------------------------------------------------
    // Starts Plot's run: reads the line's inputs, clears Plotbox and draws the
    // schematic and the axis; the frames follow. A run under way is replaced.
    void cmdPlotClick();
    void cmdExitClick();
    // Anything whose field number is not exactly 2 becomes "1".
    void RepsLostFocus();
    // Exactly "Y" or "y" becomes "Y", anything else "N".
    void PlotToTLostFocus();
    void plotSWRLostFocus();

    // --- the run ----------------------------------------------------------------
    // True from Plot's Click until the last frame's pattern, or a stop.
    bool running() const { return run_.has_value(); }
    // Frames of the run under way, and how many of them are drawn.
    int frameCount() const;
    int framesDrawn() const;
    // When the next frame is due, milliseconds after the run's first frame
    // (which is due at once): one frame interval apart, as the Speed field
    // read at the start sets it.
    std::int64_t nextFrameDueMs() const;
    // Draws the next frame; after the last one the standing-wave pattern and
    // the ratio when plotSWR asks for them, and the run is over.
    void drawNextFrame();
    // Draws every frame left at once (an unpaced run).
    void runToEnd();
    // Ends the run where it is: no more frames, nothing written.
    void stop() { run_.reset(); }

    // What the plot Plotbox shows now, in words; empty for another control.
    std::string describe(common::ControlId drawing) const;

    // --- the parts of a run -----------------------------------------------------
    // The source, the line and the load, above the waves.
    void drawSchematic();
    // One frame at time t (periods): each column wiped and its dots drawn (the
    // total's too when withTotal), the squared total added to the sums.
    void drawFrame(const WaveModel& model, double t, bool withTotal, Accumulators& sums);
    // The standing-wave pattern over the last frame.
    void drawPattern(const Pattern& pattern);

private:
    // Exactly "Y" or "y" becomes "Y", anything else "N".
    void checkYesNo(common::ControlId field);

    struct Run {
        explicit Run(const LineInputs& line) : model(line) {}
        WaveModel model;
        std::vector<double> times;  // the frames' times, periods
        int intervalMs = 0;         // between two frames
        bool withTotal = false;     // PlotToT, read once: input waits until the end
        Accumulators sums;
        size_t next = 0;  // the next frame to draw
    };

    common::FormModel& form_;
    common::Canvas& Plotbox_;
    common::Shell& shell_;
    std::optional<Run> run_;
};

// Which handler runs on which event of which control.
// Plot's Click is the shell's own: it starts the run that the shell paces.
inline constexpr common::HandlerRow<TravelLogic> kHandlers[] = {
    {id::cmdExit, common::Event::Click, &TravelLogic::cmdExitClick},
    {id::Reps, common::Event::LostFocus, &TravelLogic::RepsLostFocus},
    {id::PlotToT, common::Event::LostFocus, &TravelLogic::PlotToTLostFocus},
    {id::plotSWR, common::Event::LostFocus, &TravelLogic::plotSWRLostFocus},
};

}  // namespace travel
