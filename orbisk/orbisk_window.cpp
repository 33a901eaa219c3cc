#include "orbisk_window.h"

#include "orbisk_controls.h"
#include "surface.h"

namespace orbisk {

OrbiskWindow::OrbiskWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      SC_(&widget<common::Surface>(id::SC)),
      logic_(model(), *SC_, *this) {
    describe(kAccessible);
    SC_->setPictureName(QStringLiteral("chart"));  // orbisk-chart.png
    logic_.FormLoad();

    onClick(id::Exit, [this] { logic_.ExitClick(); });
    onLostFocus(id::Realvalue, [this] { logic_.RealvalueLostFocus(); });
    onLostFocus(id::Length, [this] { logic_.LengthLostFocus(); });
    onClick(id::Real, [this] { logic_.RealClick(); });
    onClick(id::Imaginary, [this] { logic_.ImaginaryClick(); });
    onClick(id::FullSC, [this] { logic_.FullSCClick(); });
    onClick(id::Plot, [this] { logic_.PlotClick(); });
    onClick(id::RotatetoLoad, [this] { logic_.RotatetoLoadClick(); });
    onClick(id::RotatetoGen, [this] { logic_.RotatetoGenClick(); });
}

}  // namespace orbisk
