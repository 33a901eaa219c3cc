/*
 * Builds the calculator window: the form makes the controls, the logic works on them, and handlers
 * are bound after FormLoad.
 */
#include "orbisk_window.h"

#include "orbisk_controls.h"
#include "surface.h"

namespace orbisk {

// SC_ must stay declared before logic_, which is constructed from *SC_.
OrbiskWindow::OrbiskWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      SC_(&widget<common::Surface>(id::SC)),
      logic_(model(), *SC_, *this) {
    describe(kAccessible);
    SC_->setPictureName(QStringLiteral("chart"));  // orbisk-chart.png
    logic_.FormLoad();

    bindHandlers(logic_, kHandlers);
}

}  // namespace orbisk
