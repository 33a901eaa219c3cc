#include "midend/input_hold.h"

namespace common::midend {

During duringRun(Input input, Arrival at) {
    switch (input) {
        case Input::Press:
        case Input::Release:
        case Input::DoubleClick:
        case Input::Move:
        case Input::Wheel:
        case Input::ContextMenu:
        case Input::Key:
        case Input::KeyRelease:
        case Input::Text:
        case Input::Shortcut:
            return During::Held;
        // The pointer's crossings at the window are the user's; at a control the
        // shell makes them (a control shown under the pointer).
        case Input::Enter:
        case Input::Leave:
            return at == Arrival::AtWindow ? During::Held : During::Passes;
        case Input::Echo:
            return During::Swallowed;
        // A close ends the run at once, and the program with it.
        case Input::Close:
        case Input::Other:
            return During::Passes;
    }
    return During::Passes;
}

}  // namespace common::midend
