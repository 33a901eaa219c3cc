#include "probe.h"

#include "numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace vantrel {

Reflection reflection(double R, double X) {
    constexpr int16_t kZ0 = 50;  // ohms
    const double D = (R + kZ0) * (R + kZ0) + X * X;
    if (D == 0) {
        // Z = -Z0: the reflected wave has no finite amplitude.
        const double inf = std::numeric_limits<double>::infinity();
        return {inf, inf};
    }
    Reflection g{((R + kZ0) * (R - kZ0) + X * X) / D, ((R + kZ0) * X - (R - kZ0) * X) / D};
    if (std::isfinite(g.re) && std::isfinite(g.im)) return g;
    // Squares beyond the double range (R or X above about 1e154): the same
    // formula in the wider long double range, where Gamma tends to +1.
    const long double r = R, x = X, d = (r + kZ0) * (r + kZ0) + x * x;
    return {static_cast<double>(((r + kZ0) * (r - kZ0) + x * x) / d),
            static_cast<double>(((r + kZ0) * x - (r - kZ0) * x) / d)};
}

double lineVoltage(double u, double beta, Reflection g) {
    const double a = beta * u;
    const double re = std::cos(a) + g.re * std::cos(a) + g.im * std::sin(a);
    const double im = std::sin(a) - g.re * std::sin(a) + g.im * std::cos(a);
    return std::pow(re * re + im * im, 0.5);
}

Measurement measure(double p, double L, double R, double X, double f, double M) {
    constexpr int32_t kLightSpeed = 300000000;  // m/s
    constexpr int32_t kHzPerMHz = 1000000;
    constexpr int16_t kCmPerM = 100;
    constexpr double kNeighbour = 0.001;        // m: the mm buttons' step

    const double d = (L - p) / kCmPerM;                         // m, probe to termination
    const double lambda = kLightSpeed / (f * kHzPerMHz);        // m
    const double beta = (2 * num::kPi) / lambda;                // rad/m
    const Reflection g = reflection(R, X);

    Measurement m{};
    if (std::isfinite(g.re) && std::isfinite(g.im)) {
        m.E = lineVoltage(d, beta, g);
        m.E1 = lineVoltage(d - kNeighbour, beta, g);
        m.E2 = lineVoltage(d + kNeighbour, beta, g);
    } else {
        // Z = -Z0: an unbounded reflected wave, so an unbounded voltage everywhere.
        m.E = m.E1 = m.E2 = std::numeric_limits<double>::infinity();
    }
    m.r = m.E / M;
    m.s = 1 / m.r;
    // A voltage without a finite value is neither a maximum nor a minimum.
    const bool measurable = std::isfinite(m.E) && std::isfinite(m.E1) && std::isfinite(m.E2);
    m.peak = measurable && m.E >= m.E1 && m.E >= m.E2;
    m.valley = measurable && m.E <= m.E1 && m.E <= m.E2;
    return m;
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
