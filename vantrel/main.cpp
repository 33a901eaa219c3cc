// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include "app.h"

int main(int argc, char** argv) {
    const common::ProgramInfo info{"vantrel", "Vantrel", "org.rflineteaching.Vantrel", "the slotted measuring-line simulator"};
    return common::runProgram(argc, argv, info, [] { return std::make_unique<vantrel::VantrelWindow>(); });
}
