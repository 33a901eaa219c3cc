// Travel: the traveling-wave animator.
#include "travel_window.h"

#include "app.h"

// Passes a factory, not a window, because Qt widgets need a QApplication first.
int main(int argc, char** argv) {
    return common::runProgram(argc, argv, common::kTravel, [] { return std::make_unique<travel::TravelWindow>(); });
}
