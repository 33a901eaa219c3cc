#include "probe.h"

#include "numbers/numbers.h"

#include <cmath>
#include <limits>

namespace vantrel {
namespace {

constexpr double kZ0 = 50;                 // ohms, the line's characteristic impedance
constexpr double kLightSpeed = 300000000;  // m/s
constexpr double kHzPerMHz = 1000000;
constexpr double kCmPerM = 100;
constexpr double kNeighbour = 0.001;  // m: the mm buttons' step

}  // namespace

Reflection reflection(double R, double X) {
    const double D = (R + kZ0) * (R + kZ0) + X * X;
    if (D == 0) {
        // Z = -Z0: the reflected wave has no finite amplitude.
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf};
    }
    // The imaginary part as the difference of the two products, not 2 Z0 X:
    // the two differ in the last bit for many series loads and frequencies.
    Reflection g{((R + kZ0) * (R - kZ0) + X * X) / D, ((R + kZ0) * X - (R - kZ0) * X) / D};
    if (std::isfinite(g.re) && std::isfinite(g.im)) return g;
    // Squares beyond the double range (R or X above about 1e154): the same
    // formula in the wider long double range, where Gamma tends to +1.
    const long double r = R, x = X, z0 = kZ0, d = (r + z0) * (r + z0) + x * x;
    return {static_cast<double>(((r + z0) * (r - z0) + x * x) / d),
            static_cast<double>(((r + z0) * x - (r - z0) * x) / d)};
}

double lineVoltage(double u, double beta, Reflection g) {
    const double a = beta * u;
    const double re = std::cos(a) + g.re * std::cos(a) + g.im * std::sin(a);
    const double im = std::sin(a) - g.re * std::sin(a) + g.im * std::cos(a);
    // The power 0.5 rather than sqrt: the two may differ in the last bit.
    return std::pow(re * re + im * im, 0.5);
}

Measurement measure(const MeasureInputs& in) {
    const double d = (in.load - in.probe) / kCmPerM;                 // m, probe to termination
    const double lambda = kLightSpeed / (in.frequency * kHzPerMHz);  // m
    const double beta = (2 * num::kPi) / lambda;                     // rad/m
    const Reflection g = reflection(in.resistance, in.reactance);

    Measurement m{};
    if (std::isfinite(g.re) && std::isfinite(g.im)) {
        m.E = lineVoltage(d, beta, g);
        m.E1 = lineVoltage(d - kNeighbour, beta, g);
        m.E2 = lineVoltage(d + kNeighbour, beta, g);
    } else {
        // Z = -Z0: an unbounded reflected wave, so an unbounded voltage everywhere.
        m.E = m.E1 = m.E2 = std::numeric_limits<double>::infinity();
    }
    m.r = m.E / in.reference;
    m.s = 1 / m.r;
    // A voltage without a finite value is neither a maximum nor a minimum.
    const bool measurable = std::isfinite(m.E) && std::isfinite(m.E1) && std::isfinite(m.E2);
    m.peak = measurable && m.E >= m.E1 && m.E >= m.E2;
    m.valley = measurable && m.E <= m.E1 && m.E <= m.E2;
    return m;
}

std::string readoutText(double v) {
    if (std::isnan(v)) return kMeterOff;
    if (std::isinf(v)) return v > 0 ? kInfinite : std::string("-") + kInfinite;
    return num::fieldText(num::round4(v));
}

Needle needleFor(double r) {
    double q = 1 - r;  // deflection: 1 at zero, 0 at full scale
    // Beyond 7 % over full scale the needle rests on its stop; a reading that
    // is no number at all (0 / 0) rests there too.
    const bool offScale = !(q > -0.07);
    if (offScale) q = -0.07;
    return {num::kPi / 4 + (q * num::kPi) / 2, offScale};
}

}  // namespace vantrel
