// The measuring-line simulator's window: a termination list, probe and gain
// controls, the readouts, two lamps, the meter and the line figure.
#pragma once

#include "form.h"
#include "probe.h"
#include "surface.h"

#include <QImage>
#include <QString>

namespace common {
class Surface;
class Lamp;
class TextField;
class ListBox;
}  // namespace common

namespace vantrel {

// The line figure's file, read from the current directory on every redraw.
inline constexpr const char* kFigureFile = "KestrandFigure2.bmp";

// The copy of the line figure built into the program: the picture Slide shows
// at start, and the one drawn on when the file cannot be read.
const QImage& builtInFigure();
// The program's own drawing of the line figure, the one that made the
// built-in bitmap: Slide draws it at the zoom's scale and as vectors
// whenever the figure shown is the program's own.
const std::shared_ptr<const common::PictureDrawing>& figureDrawing();

class VantrelWindow : public common::Form {
    Q_OBJECT
public:
    explicit VantrelWindow(QWidget* parent = nullptr);

    // The shared procedures of the handlers. A handler reads each field it
    // needs once and hands the numbers down to them.

    // Reloads the line figure and draws the carriage at the probe position p (cm).
    void DrawCarriage(double p);
    // The same at the position PositionVar holds (the window's Activate).
    void DrawCarriage();
    // Emeas, VSWR, the meter and the lamps for one measurement.
    void MeasureProbe(const MeasureInputs& in);
    // The meter face for the relative reading r.
    void DrawMeter(const double& r);

    // Handlers.
    // The termination list's Click: writes LoadPos, Zreal and Zimag, draws and
    // measures; gives back the inputs it measured with.
    MeasureInputs onLoadClick();
    void onStep(double step);  // the four probe buttons: +-1 cm, +-0.1 cm
    void onPositionVarLostFocus();
    void onFreqLostFocus();
    void onGain(double factor);  // 1.1 decreases the gain, 0.9 increases it
    void onStoreRefClick();

protected:
    void Activate() override;

private:
    // The six fields a measurement starts from, each read once.
    MeasureInputs readInputs() const;

    common::ListBox* Load_;
    common::TextField* PositionVar_;
    common::TextField* Freq_;
    common::TextField* LoadPos_;
    common::TextField* Zreal_;
    common::TextField* Zimag_;
    common::TextField* MaxE_;
    common::TextField* Emeas_;
    common::TextField* VSWR_;
    common::Surface* Slide_;
    common::Surface* Meter_;
    common::Lamp* PeakLight_;
    common::Lamp* ValleyLight_;
};

}  // namespace vantrel
