// The measuring-line simulator's window: a termination list, probe and gain
// controls, the readouts, two lamps, the meter and the line figure.
#pragma once

#include "form.h"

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

class VantrelWindow : public common::Form {
    Q_OBJECT
public:
    explicit VantrelWindow(QWidget* parent = nullptr);

    // The shared procedures of the handlers.
    void DrawCarriage();
    void MeasureProbe();
    void DrawMeter(const double& r);

    // Handlers.
    void onLoadClick();
    void onStep(double step);  // the four probe buttons: +-1 cm, +-0.1 cm
    void onPositionVarLostFocus();
    void onFreqLostFocus();
    void onGain(double factor);  // 1.1 decreases the gain, 0.9 increases it
    void onStoreRefClick();

protected:
    void Activate() override;

private:
    double number(const char* field) const;
    void setText(const char* field, const std::string& text);

    common::Surface* slide_;
    common::Surface* meter_;
    common::Lamp* peak_;
    common::Lamp* valley_;
    common::ListBox* load_;
};

}  // namespace vantrel
