// The traveling-wave animator's window: the line's inputs, Plot and Exit, the
// standing-wave ratio readout and the drawing surface Plotbox, on which Plot
// animates the incident, reflected and total waves and draws the pattern.
#pragma once

#include "form.h"
#include "waves.h"

#include <QElapsedTimer>

namespace common {
class Surface;
class TextField;
}  // namespace common

namespace travel {

class TravelWindow : public common::Form {
    Q_OBJECT
public:
    explicit TravelWindow(QWidget* parent = nullptr);

    // Paced (the default): frames follow each other at the pace the Speed field
    // sets, the window repainting and answering the desktop between them; its
    // clicks and keys wait for the end of the animation, a close request ends
    // it at once. Unpaced: as fast as the drawing goes, for tests and benchmarks.
    void setPaced(bool paced) { paced_ = paced; }
    bool paced() const { return paced_; }
    // True while Plot's animation runs.
    bool animating() const { return animating_; }

    // Handlers.
    void cmdPlotClick();
    void RepsLostFocus();
    void yesNoLostFocus(common::TextField* field);

signals:
    // A run of Plot's animation began (one per run, whatever started it).
    void animationStarted();

public:
    // The parts of Plot, public for the benchmark.
    // The source, the line and the load, above the waves.
    void drawSchematic();
    // One frame at time t (periods): each column wiped and its dots drawn (the
    // total's too when withTotal), the squared total added to the sums.
    void drawFrame(const WaveModel& model, double t, bool withTotal, Accumulators& sums);
    // The standing-wave pattern over the last frame.
    void drawPattern(const Pattern& pattern);

private:
    // Lets the desktop's messages, the repaints and the timers through until
    // deadlineMs on the clock (user input is held meanwhile); false when the
    // window was closed.
    bool waitUntil(const QElapsedTimer& clock, qint64 deadlineMs);

    // The controls the handlers read and write, resolved once when the window
    // is built (the buttons only need their connections).
    common::TextField* magGamma_;
    common::TextField* angGamma_;
    common::TextField* atten_;
    common::TextField* phase_;
    common::TextField* plotTotal_;    // PlotToT
    common::TextField* plotPattern_;  // plotSWR
    common::TextField* reps_;
    common::TextField* speed_;
    common::TextField* ratio_;        // VoltSWR
    common::Surface* plot_;           // Plotbox
    bool paced_ = true;
    bool animating_ = false;
};

}  // namespace travel
