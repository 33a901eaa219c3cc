// Orbisk: a Smith-chart calculator for lossless transmission lines.
#include "orbisk_window.h"

#include "app.h"
#include "orbisk_program.h"

int main(int argc, char** argv) {
    return common::runProgram(argc, argv, orbisk::kProgram, [] { return std::make_unique<orbisk::OrbiskWindow>(); });
}
