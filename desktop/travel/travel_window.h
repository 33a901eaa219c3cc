// The traveling-wave animator's window: the controls of its table bound to
// the form model, every event handed to the logic, and the clock that paces
// Plot's animation frame by frame.
#pragma once

#include "form.h"
#include "midend/run_pacing.h"
#include "travel_logic.h"

#include <QElapsedTimer>
#include <QTimer>

#include <memory>

namespace common {
class InputHold;
class Surface;
}  // namespace common

namespace travel {

class TravelWindow : public common::Form, private common::Shell {
    Q_OBJECT
public:
    explicit TravelWindow(QWidget* parent = nullptr);
    ~TravelWindow() override;

    // Paced (the default): frames follow each other at the pace the Speed field
    // sets, from a timer, the window repainting and answering the desktop
    // between them; its clicks and keys wait for the end of the animation, a
    // close request ends it at once. Unpaced: every frame at once, inside the
    // Click, for tests and benchmarks.
    void setPaced(bool paced) { paced_ = paced; }
    bool paced() const { return paced_; }
    // True while Plot's animation runs.
    bool animating() const { return animating_; }

    // Plot's Click: starts the animation (not while one runs, nor once the
    // window is closed); a paced one goes on after the Click has returned.
    void cmdPlotClick();
    // The program's handlers and the parts of the animation.
    TravelLogic& logic() { return logic_; }
    // Closes the window and ends the program at once.
    void End() override { Form::End(); }

signals:
    // A run of Plot's animation began (one per run, whatever started it).
    void animationStarted();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    // The frame that is due now, then the timer for the next one.
    void nextFrame();
    // The run is over: the flag down, then the held input handed back.
    void finishRun();

    common::Surface* Plotbox_;
    TravelLogic logic_;
    QTimer frameTimer_;                              // wakes the run for its next frame
    QElapsedTimer runClock_;                         // since the run's first frame
    common::midend::RunPacing<TravelLogic> pacing_;  // when the run's frames are due
    std::unique_ptr<common::InputHold> hold_;        // the window's input, while a run lasts
    bool paced_ = true;
    bool animating_ = false;
};

}  // namespace travel
