// Vantrel: the slotted measuring-line simulator.
#include "vantrel_window.h"

#include "app.h"

int main(int argc, char** argv) {
    return common::runProgram(argc, argv, common::kVantrel, [] { return std::make_unique<vantrel::VantrelWindow>(); });
}
