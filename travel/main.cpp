// Travel: the traveling-wave animator.
#include "travel_window.h"

#include "app.h"

int main(int argc, char** argv) {
    const common::ProgramInfo info{"travel", "Travel", "org.rflineteaching.Travel", "the traveling-wave animator"};
    return common::runProgram(argc, argv, info, [] { return std::make_unique<travel::TravelWindow>(); });
}
