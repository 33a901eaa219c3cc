// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include "app.h"

int main(int argc, char** argv) {
    const common::ProgramInfo info{"orbisk", "Orbisk", "org.rflineteaching.Orbisk", "a Smith-chart calculator for lossless transmission lines"};
    return common::runProgram(argc, argv, info, [] { return std::make_unique<orbisk::OrbiskWindow>(); });
}
