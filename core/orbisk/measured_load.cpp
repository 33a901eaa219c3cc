#include "measured_load.h"

#include <cmath>

namespace orbisk {
namespace {

// |1 − Γ|² at or below this is the open-circuit point, as for the rotated impedance.
constexpr double kOpenLimit = 1e-7;

}  // namespace

std::optional<double> wavelengthsOf(double centimetres, double frequencyMHz) {
    if (!std::isfinite(centimetres) || !std::isfinite(frequencyMHz) || !(frequencyMHz > 0)) return std::nullopt;
    const double wavelength = kCmPerWavelengthMHz / frequencyMHz;  // cm
    const double d = centimetres / wavelength;
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

double reducedDistance(double wavelengths) {
    double d = wavelengths - std::floor(wavelengths / 0.5) * 0.5;
    // A hair below a whole number of half wavelengths rounds up to it: that is 0.
    if (!(d < 0.5) || d < 0) d = 0;
    return d;
}

MeasuredLoadResult loadFromMinimum(double vswr, double distance, double Zo) {
    if (std::isnan(vswr) || !(vswr >= 1)) return {std::nullopt, MeasuredLoadError::Vswr};
    if (!std::isfinite(distance) || !(distance >= 0)) return {std::nullopt, MeasuredLoadError::Distance};
    if (!std::isfinite(Zo) || !(Zo > 0)) return {std::nullopt, MeasuredLoadError::Zo};

    MeasuredLoad m;
    m.vswr = vswr;
    m.distance = reducedDistance(distance);
    m.Zo = Zo;
    m.minimumAngle = num::kPi;
    m.loadAngle = num::kPi + 4 * num::kPi * m.distance;  // toward the load: counter-clockwise, two turns per wavelength
    if (vswr == 1) {
        // A matched line has no minimum: any distance gives Zo itself.
        m.matched = true;
        m.zMin = Zo;
        m.R = Zo;
        m.X = 0;
        return {m, MeasuredLoadError::None};
    }
    const bool lossless = std::isinf(vswr);
    m.zMin = lossless ? 0 : Zo / vswr;
    const double rho = lossless ? 1 : (vswr - 1) / (vswr + 1);  // |Γ|
    const double c = std::cos(m.loadAngle), s = std::sin(m.loadAngle);
    m.gamma = {rho * c, rho * s, rho};
    // z = (1 + Γ) / (1 − Γ) = ((1 − |Γ|²) + 2j·Γi) / |1 − Γ|², with
    // 1 − |Γ|² = 4·S / (S + 1)² taken from the ratio S itself, which keeps
    // its digits for a large ratio where 1 − ρ² would lose them.
    const double oneMinusRho2 = lossless ? 0 : 4 * vswr / ((vswr + 1) * (vswr + 1));
    const double n = (1 - rho * c) * (1 - rho * c) + (rho * s) * (rho * s);
    if (lossless && n <= kOpenLimit) return {std::nullopt, MeasuredLoadError::OpenEnd};
    m.R = Zo * oneMinusRho2 / n;
    m.X = Zo * 2 * rho * s / n;
    if (!std::isfinite(m.R) || !std::isfinite(m.X)) return {std::nullopt, MeasuredLoadError::OpenEnd};
    if (m.X == 0) m.X = 0;  // no −0 in a field
    return {m, MeasuredLoadError::None};
}

std::optional<Minimum> minimumOf(double R, double X, double Zo) {
    const std::optional<Gamma> g = reflectionOf(R, X, Zo);
    if (!g || g->magnitude == 0) return std::nullopt;
    const double vswr = g->magnitude >= 1 ? INFINITY : (1 + g->magnitude) / (1 - g->magnitude);
    // The minimum lies where Γ, turned clockwise by 4π·d/λ on the way toward
    // the generator, points to the left: angle π.
    const double theta = std::atan2(g->im, g->re);
    return Minimum{vswr, reducedDistance((theta - num::kPi) / (4 * num::kPi))};
}

double displayedImpedance(double ohms) { return num::roundHalfUp(ohms, 1); }

}  // namespace orbisk
