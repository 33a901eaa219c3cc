// A load handed to Orbisk from outside: on its command line or, when an
// Orbisk runs already, as one line of the same arguments to that Orbisk.
//   --vswr V --min D [--z0 Z0]            a measured standing-wave ratio and the
//                                         distance from a voltage minimum to the
//                                         load, in wavelengths
//   --load R+Xj [--z0 Z0] [--length L]    a load impedance and a length of line
//                                         in wavelengths toward the generator
// Each value is checked here, so the command line and the running window
// refuse the same values with the same words.
#pragma once

#include "measured_load.h"

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orbisk {

// The options' names, without their dashes; each takes one value.
inline constexpr std::array<const char*, 5> kHandOverOptions = {"vswr", "min", "z0", "load", "length"};

// The characteristic impedance when none is given: the slotted line's 50 ohms.
inline constexpr double kDefaultZo = 50;

struct HandOver {
    enum class Kind { None, Measured, Load };
    Kind kind = Kind::None;
    double Zo = kDefaultZo;
    bool zoGiven = false;      // --z0 was given
    MeasuredLoad measured;     // Kind::Measured: the load and its construction
    double R = 0, X = 0;       // Kind::Load: the load impedance
    bool lengthGiven = false;  // Kind::Load: --length was given
    double length = 0;         //   in wavelengths, reduced into [0, 0.5)
    std::string error;         // what is wrong, for one line; empty when all is well
    bool ok() const { return error.empty(); }
};

// Reads the options from tokens such as {"--vswr", "4.7638", "--min",
// "0.2917"}; "--name=value" and a single dash are read as well.
HandOver parseHandOver(std::span<const std::string> tokens);

// The tokens of one line of arguments, split at blanks and tabs.
std::vector<std::string> splitArguments(std::string_view line);

// A number as an option takes it: an optional sign, digits with at most one
// full stop and an optional exponent, nothing else around it.
std::optional<double> optionNumber(std::string_view text);

// An impedance as --load takes it: "95", "95+110j", "95-110j", "95+j110".
struct Impedance {
    double R = 0, X = 0;
};
std::optional<Impedance> impedanceOf(std::string_view text);

}  // namespace orbisk
