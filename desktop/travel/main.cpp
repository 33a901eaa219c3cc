// Travel: the traveling-wave animator.
#include "travel_window.h"

#include "app.h"
#include "travel_program.h"

// The window is built inside the lambda, so none exists until runProgram calls it.
int main(int argc, char** argv) {
    return common::runProgram(argc, argv, travel::kProgram, [] { return std::make_unique<travel::TravelWindow>(); });
}
