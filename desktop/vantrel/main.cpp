// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include "app.h"
#include "vantrel_program.h"

// programOptions supplies the exercise options together with the callbacks that check and apply
// them.
int main(int argc, char** argv) {
    return common::runProgram(
        argc, argv, vantrel::kProgram, [] { return std::make_unique<vantrel::VantrelWindow>(); },
        vantrel::programOptions());
}
