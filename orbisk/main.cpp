// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include "app.h"

int main(int argc, char** argv) {
    return common::runProgram(argc, argv, common::kOrbisk, [] { return std::make_unique<orbisk::OrbiskWindow>(); });
}
