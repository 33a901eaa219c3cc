// The terminations that can close the simulated measuring line: their names in
// list order, where each sits on the line's scale and its impedance.
#pragma once

#include <span>
#include <string_view>

namespace vantrel {

// Where a termination sits and what it is.
struct Termination {
    double position;    // cm, on the figure's scale
    double resistance;  // ohms; 999999 stands for an open end, 0 for a short
    double reactance;   // ohms
};

// The 55 entry names, in list order.
std::span<const std::string_view> terminationNames();

// The termination of that exact name (case-sensitive, no trimming) at the
// frequency f in MHz; an unknown or empty name gives 0, 0, 0.
Termination terminationFor(std::string_view name, double frequencyMHz);

}  // namespace vantrel
