#include "orbisk_window.h"

#include "orbisk_controls.h"
#include "surface.h"

namespace orbisk {
namespace {

// Spoken names, unique in the window: the caption or the label beside each
// control first, as it is seen, then what it is of where two would sound alike.
constexpr common::AccessibleText kAccessible[] = {
    {"Real", "Real, resistance circles"},
    {"Imaginary", "Imaginary, reactance arcs"},
    {"Realvalue", "Real, load resistance"},
    {"Imagvalue", "Imaginary, load reactance"},
    {"Zo", "Characteristic Impedance"},
    {"Length", "Length of Line in Wavelengths"},
    {"Startmarker", "Starting Marker"},
    {"Endmarker", "Ending Marker"},
    {"ZrR", "Real, rotated impedance"},
    {"ZrI", "Imaginary, rotated impedance"},
    {"ValVSWR", "VSWR"},
    {"SC", "Smith chart", "The reflection-coefficient plane with the chart's grid, the load and its rotation"},
};

}  // namespace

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
