// The windows of the lab exercise beside the simulator: the sweep's plot with
// its CSV and picture, and "Measure the load" with the hand-over to Orbisk.
#pragma once

#include "form.h"
#include "lab_window_logic.h"
#include "measure_load.h"
#include "surface.h"
#include "sweep.h"

#include <functional>

namespace vantrel {

class VantrelLogic;

// A recorded sweep: the plot of voltage against position, the maxima and
// minima marked and read off, Save CSV and Save picture.
class SweepWindow : public common::Form {
    Q_OBJECT
public:
    explicit SweepWindow(QWidget* parent = nullptr);
    // Shows a sweep, drawn anew, and the window.
    void showSweep(const Sweep& sweep);
    const Sweep& sweep() const { return sweep_; }
    common::Surface& plot() const { return widget<common::Surface>(sweepform::id::SweepPlot); }
    // Writes the rows as CSV, whole or not at all; false with the reason in error.
    bool saveCsv(const QString& file, QString* error) const;

protected:
    // Closing hides the window; the program goes on.
    void closeEvent(QCloseEvent* e) override;

private:
    void askSaveCsv();
    Sweep sweep_;
};

// "Measure the load": the steps, the reading, the distances, the hand-over.
class MeasureWindow : public common::Form {
    Q_OBJECT
public:
    // simulator gives what the probe shows and a sweep at the moment asked.
    MeasureWindow(const VantrelLogic& simulator, QWidget* parent = nullptr);
    MeasureLoadLogic& logic() { return logic_.logic(); }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void handOver();
    MeasureWindowLogic logic_;
    bool handingOver_ = false;  // an exchange with Orbisk is under way
};

}  // namespace vantrel
