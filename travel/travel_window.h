// The traveling-wave animator's window: the line's inputs, Plot and Exit, the
// standing-wave ratio readout and the drawing surface Plotbox, on which Plot
// animates the incident, reflected and total waves and draws the pattern.
#pragma once

#include "form.h"
#include "waves.h"

#include <QElapsedTimer>
#include <QRgb>
#include <QString>

#include <optional>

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
    // sets, the window repainting and answering the desktop between them.
    // Unpaced: as fast as the drawing goes, for tests and benchmarks.
    void setPaced(bool paced) { paced_ = paced; }
    bool paced() const { return paced_; }
    // True while Plot's animation runs.
    bool animating() const { return animating_; }

    // Handlers.
    void cmdPlotClick();
    void RepsLostFocus();
    void yesNoLostFocus(common::TextField* field);

    // The parts of Plot, public for the benchmark.
    // The source, the line and the load, above the waves.
    void drawSchematic();
    // One frame at time t (periods): each column wiped and its dots drawn,
    // the squared total added to the sums.
    void drawFrame(const WaveModel& model, double t, Accumulators& sums);
    // The standing-wave pattern over the last frame.
    void drawPattern(const Pattern& pattern);

private:
    // Lets the desktop's messages and the repaints through, without user
    // input, until deadlineMs on the clock; false when the window was closed.
    bool waitUntil(const QElapsedTimer& clock, qint64 deadlineMs);
    double number(const char* field) const;
    // A dot where its value can be drawn; values beyond the surface are left out.
    void dot(double x, double y, std::optional<QRgb> color);

    common::Surface* plot_;
    common::TextField* plotTotal_;
    common::TextField* plotPattern_;
    common::TextField* ratio_;
    bool paced_ = true;
    bool animating_ = false;
};

}  // namespace travel
