// The Smith-chart calculator's window: the controls of its table bound to the
// form model, the chart surface SC, and every event handed to the logic.
#pragma once

#include "form.h"
#include "orbisk_logic.h"

namespace common {
class Surface;
}

namespace orbisk {

class OrbiskWindow : public common::Form, private common::Shell {
    Q_OBJECT
public:
    explicit OrbiskWindow(QWidget* parent = nullptr);

    // The chart surface, in reflection-coefficient coordinates.
    common::Surface* chart() const { return SC_; }
    // The program's handlers and procedures.
    OrbiskLogic& logic() { return logic_; }
    // Closes the window and ends the program at once.
    void End() override { Form::End(); }

private:

    common::Surface* SC_;
    OrbiskLogic logic_;
};

}  // namespace orbisk
