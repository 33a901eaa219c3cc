#include "travel_window.h"

#include "drawing_descriptions.h"
#include "input_hold.h"
#include "surface.h"
#include "travel_controls.h"

#include <QCloseEvent>

namespace travel {

TravelWindow::TravelWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      Plotbox_(&widget<common::Surface>(id::Plotbox)),
      logic_(model(), *Plotbox_, *this),
      pacing_(logic_) {
    describe(kAccessible);
    frameTimer_.setSingleShot(true);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &TravelWindow::nextFrame);

    bindHandlers(logic_, kHandlers);
    // The drawings' descriptions follow what they show, in the core's words.
    new common::DrawingDescriptions(*this, kControls, [this](common::ControlId id) { return logic_.describe(id); });
    onClick(id::cmdPlot, [this] { cmdPlotClick(); });
}

TravelWindow::~TravelWindow() {
    // A window that goes during a run takes its held input with it: hidden
    // first, so that the hold drops it instead of handing it back.
    frameTimer_.stop();
    if (hold_) {
        hide();
        hold_.reset();
    }
}

void TravelWindow::cmdPlotClick() {
    // Input waits while a run lasts; a second run can only be asked for by
    // the program itself.
    if (animating_ || ended()) return;
    // Clicks and keys made during the animation are handled after it, in
    // order: the hold hands them back when the run is over.
    hold_ = std::make_unique<common::InputHold>(this);
    animating_ = true;
    emit animationStarted();
    logic_.cmdPlotClick();
    runClock_.start();
    pacing_.start(0);
    if (!paced_) {
        logic_.runToEnd();
        finishRun();
        return;
    }
    nextFrame();  // the first frame at once
}

void TravelWindow::nextFrame() {
    if (!logic_.running() || ended()) return;
    logic_.drawNextFrame();
    if (!logic_.running()) {
        finishRun();
        return;
    }
    // The frame just drawn shows for the whole wait; the event loop runs
    // meanwhile (once even when the drawing was late, so the desktop always
    // gets its answer), with the window's input held.
    Plotbox_->flush();
    frameTimer_.start(static_cast<int>(pacing_.waitMs(static_cast<double>(runClock_.elapsed()))));
}

void TravelWindow::finishRun() {
    frameTimer_.stop();
    animating_ = false;
    // Handed back now, the held input may start the next run, which holds
    // the input again: the rest of it then waits for that run's end.
    std::unique_ptr<common::InputHold> ending = std::move(hold_);
    ending.reset();
}

void TravelWindow::closeEvent(QCloseEvent* e) {
    Form::closeEvent(e);
    // The run ends at once: no further frame, nothing written. The held input
    // is dropped with the window, once it is hidden.
    frameTimer_.stop();
    logic_.stop();
    animating_ = false;
    if (hold_) QTimer::singleShot(0, this, [this] { hold_.reset(); });
}

}  // namespace travel
