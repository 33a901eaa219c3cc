// Traveling waves on a line 20 length units long, from an AC source at x = 0
// to a load at x = 20: the incident, reflected and total voltages at time t
// (in wave periods) and position x (length units), the sums of the squared
// total over the animation, and the standing-wave pattern and ratio made from
// them. Plain functions on plain data, no Qt.
#pragma once

#include "numbers/numbers.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace travel {

// Euler's number as the animation uses it; every exponential is this constant
// raised to a power with the general power function.
inline constexpr double kE = 2.71828182846;
// One period of phase: 2 times the programs' circle constant.
inline constexpr double kTwoPi = 2 * num::kPi;

inline constexpr double kLineLength = 20;     // length units, source to load
inline constexpr double kColumnStep = 0.04;   // length units between sample points
inline constexpr double kFrameStep = 0.01;    // periods between frames
inline constexpr int kColumns = 501;          // sample points x = 0, 0.04, ..., 20
inline constexpr int kFramesPerPeriod = 100;  // frame steps in one period
inline constexpr double kMaxPeriods = 2;      // the most periods a press animates

// What the reflected and incident waves depend on.
struct LineInputs {
    double alpha = 0;  // attenuation per length unit (nepers)
    double beta = 0;   // phase delay per length unit, radians
    double rho = 0;    // magnitude of the load's reflection coefficient
    double theta = 0;  // angle of the load's reflection coefficient, radians
};

// The three voltages at one sample point, relative to the source's amplitude.
struct Waves {
    double incident = 0;
    double reflected = 0;
    double total = 0;
};

// The positions of the sample points, grown by repeated addition of the column
// step: 0, 0.04, ..., 19.99999999999975 (501 values).
const std::array<double, kColumns>& columnPositions();

// Index of the sample point at x: 25 x rounded to the nearest whole number.
int columnIndex(double x);

// The frame times for a number of periods, grown by repeated addition of the
// frame step while t <= periods + 0.01: 101 frames for one period, 201 for
// two. The periods are held to 0 ... 2, the range the repetition check leaves.
std::vector<double> frameTimes(double periods);

// The three waves anywhere on the line. The round-trip phase of the reflected
// wave is -40 beta, so that at the load the reflected wave is the incident
// wave there scaled by rho and turned by theta.
Waves wavesAt(const LineInputs& line, double t, double x);

// The waves at the sample points, with the powers of e that do not change with
// time worked out once. Gives exactly the values of wavesAt.
class WaveModel {
public:
    explicit WaveModel(const LineInputs& line);
    // The waves at sample point k (0 ... 500) at time t, periods.
    Waves at(double t, int k) const;

private:
    LineInputs line_;
    double roundTrip_;                            // the round-trip phase, -40 beta
    double loss_;                                 // e^(-40 alpha), the round trip's loss
    std::array<double, kColumns> incidentLoss_;   // e^(-alpha x)
    std::array<double, kColumns> reflectedGain_;  // e^(alpha x)
};

// How the standing-wave ratio reads.
enum class RatioKind {
    Finite,     // a number
    Infinite,   // no finite value: the smallest level is 0, or the largest beyond range
    Undefined,  // no sample point has a value, or every one is beyond range
};

// The standing-wave pattern: each point's root-sum-square level over the
// largest, and the ratio of the largest level to the smallest.
struct Pattern {
    std::array<double, kColumns> level{};  // 0 ... 1; NaN where a point has no value
    double largest = 0;                    // M
    double smallest = 0;                   // N
    RatioKind kind = RatioKind::Undefined;
    double ratio = 0;  // M / N when kind is Finite
};

// The sums of 0.4 times the squared total at every sample point over the
// frames (the 0.4 cancels in the levels and the ratio, but it changes their
// last bits, so the sums are kept exactly as the formula forms them). Kept
// twice: in double precision, and in extended precision for totals whose
// square lies beyond the double range. The extended sums are read only when
// some double sum has overflowed, which a line of sensible inputs never does,
// and extended arithmetic is slow where it is done in software (WebAssembly):
// each point's first kHeldTerms totals are held as their two doubles and
// summed in extended precision only when the pattern needs them, in the same
// order with the same operations as when summed at once, so the pattern is
// the same bit for bit. From a point's next total on, every sum is kept at once.
class Accumulators {
public:
    // Totals held per point: a run of two periods (201 frames) fits.
    static constexpr int kHeldTerms = 256;

    // Adds one frame's waves at sample point k.
    void add(int k, const Waves& w);
    // The double-precision sum at sample point k.
    double sum(int k) const { return sums_[static_cast<size_t>(k)]; }
    // The pattern from the sums: the square roots, their largest M and smallest
    // N, every level over M, and M / N.
    Pattern pattern() const;

private:
    // A total as extended precision forms it: a + b (an incident and a
    // reflected wave, or a total beyond range and 0).
    struct Term {
        double a, b;
    };
    // The held totals summed into the extended sums, which are kept at once from now on.
    void widen();
    // The extended sums with the held totals summed in.
    std::array<long double, kColumns> wideSums() const;

    std::array<double, kColumns> sums_{};
    std::array<long double, kColumns> wideSums_{};
    // The j-th held totals of every point side by side (at j * kColumns), as
    // a frame adds them: a frame writes one run of memory.
    std::unique_ptr<Term[]> held_;
    std::array<std::uint16_t, kColumns> heldCount_{};
    bool wide_ = false;  // the extended sums are kept at once
};

// The ratio as the field shows it: field text of M / N, or "Infinite" or
// "Undefined".
std::string ratioText(const Pattern& p);

// The time between two frames, milliseconds, for the text of the speed field
// read as a number: 1 slow (a period in 4 s), 3 fast (1 s), anything else
// medium (2 s).
int frameIntervalMs(double speed);

}  // namespace travel
