#include "smith.h"

#include <algorithm>

namespace orbisk {
namespace {

bool finite(double v) { return std::isfinite(v); }

// Stand-ins for a real part of exactly 0 when the angle of Γ is taken.
constexpr double kMarkEpsilon = 1e-6;
constexpr double kRotateEpsilon = 1e-8;
// An arc end this close above angle 0 toward the generator counts as a full turn.
constexpr double kTurnEpsilon = 1e-11;
// Where the second part of an arc that crosses angle 0 starts: a hair past 0,
// in single precision; on the screen it is the same as starting at 0.
constexpr float kArcRestart = 1e-13f;
// |1 − Γ'|² at or below this is the open-circuit point.
constexpr double kOpenLimit = 1e-7;

}  // namespace

std::optional<Gamma> reflectionOf(double R, double X, double Zo) {
    if (Zo == 0) return std::nullopt;
    const double r = R / Zo, x = X / Zo;         // normalized impedance z = r + jx
    const double D = (r + 1) * (r + 1) + x * x;  // |z + 1|²
    if (D == 0) return std::nullopt;             // z = −1: no reflection coefficient
    const double a = (r + 1) / D, b = -x / D;    // 1 / (z + 1) = a + jb
    Gamma g;
    g.re = (r - 1) * a - x * b;
    g.im = x * a + (r - 1) * b;
    // pow, not sqrt: glibc's pow(·, 0.5) is not always the correctly rounded
    // root, and |Γ| feeds the VSWR's rounding and its limit of 1000.
    g.magnitude = std::pow(g.re * g.re + g.im * g.im, 0.5);
    for (double v : {r, x, D, a, b, g.re, g.im, g.magnitude})
        if (!finite(v)) return std::nullopt;
    return g;
}

namespace {

// The grid's values from 0.1 up to 100: each the one before times 2 or 2.5 as
// the step counter k, starting at 1, says (0.1, 0.2, 0.5, 1, 2, 5 ...).
std::vector<double> gridValues(std::vector<double> values) {
    int k = 1;
    for (double v = 0.1; v < 100; v *= gridFactor(k), k = nextGridCounter(k)) values.push_back(v);
    return values;
}

}  // namespace

std::vector<double> resistanceValues() { return gridValues({0}); }

std::vector<double> reactanceValues() { return gridValues({}); }

Point loadLabelCorner(Point g) { return {g.x < 0 ? g.x - 0.07 : g.x + 0.03, g.y < 0 ? g.y - 0.01 : g.y + 0.08}; }

Point admittanceLabelCorner(Point g) { return {g.x < 0 ? g.x + 0.03 : g.x - 0.07, g.y < 0 ? g.y - 0.01 : g.y + 0.08}; }

Point rotatedLabelCorner(Point p) { return {p.x < 0 ? p.x - 0.15 : p.x + 0.03, p.y < 0 ? p.y - 0.01 : p.y + 0.09}; }

double gammaAngle(const Gamma& g, double epsilon) {
    const double re = (g.re == 0) ? epsilon : g.re;
    double theta = std::atan(g.im / re);  // (−pi/2, pi/2)
    if (re < 0) theta += num::kPi;
    if (theta < 0) theta += kTwoPi;
    return theta;
}

double wavelengthReading(double theta) {
    const double m = (num::kPi - theta) / num::kPi;  // half-turns clockwise from the short
    // A half-turn is a quarter wavelength; past the short (m ≤ 0) one more
    // full turn, two half-turns, brings the reading back into range.
    const double p = (m > 0) ? m / 4 : (m + 2) / 4;
    return num::roundHalfUp(p, 3);
}

std::optional<double> startMarker(const Gamma& g, Toward toward) {
    if (!(g.magnitude > 0)) return std::nullopt;
    double p = wavelengthReading(gammaAngle(g, kMarkEpsilon));
    if (toward == Toward::Load) p = 0.5 - p;  // the opposite scale
    if (p == 0.5) p = 0;
    return p;
}

double endMarker(double theta, Toward toward) {
    double p = wavelengthReading(theta);
    if (p == 0.5) p = 0;
    if (toward == Toward::Load) p = 0.5 - p;  // after the wrap: the short reads 0.5 here
    return p;
}

std::string vswrText(double magnitude) {
    if (!(magnitude < 1)) return "Infinite";
    const double v = num::roundHalfUp((1 + magnitude) / (1 - magnitude), 2);
    if (v > 1000) return "Infinite";
    return num::fieldText(v);
}

std::array<std::string, 2> rotatedImpedanceTexts(Point rotated, double Zo) {
    const double px = rotated.x, py = rotated.y;
    // (1 + Γ') / (1 − Γ') = (1 + Γ')·conj(1 − Γ') / |1 − Γ'|². Negation is exact
    // and a + (−b) is a − b, so these are bit for bit the expanded products.
    const double n = (1 - px) * (1 - px) + py * py;  // |1 − Γ'|²
    if (n <= kOpenLimit) return {"open", "open"};
    const double re = (1 + px) * (1 - px) - py * py;  // Re of (1 + Γ')·conj(1 − Γ')
    const double im = py * (1 - px) + (1 + px) * py;  // Im of the same
    // A part too large for a double (absurd inputs only) is left blank.
    auto text = [&](double part) -> std::string {
        double value = part * Zo / n;
        if (!finite(value)) value = part / n * Zo;
        if (!finite(value) || !finite(n)) return "";
        return num::fieldText(num::roundHalfUp(value, 1));
    };
    return {text(re), text(im)};
}

Rotation rotationAlong(const Gamma& g, Toward toward, double length, double Zo) {
    Rotation rot;
    rot.vswr = vswrText(g.magnitude);
    // The signed length: negative toward the generator, the clockwise way.
    const double s = (toward == Toward::Generator) ? -length : length;
    if (g.magnitude == 0 || s == 0) return rot;

    const double theta0 = gammaAngle(g, kRotateEpsilon);
    const double theta1 = theta0 + num::kPi * (4 * s);  // two turns per wavelength
    if (!finite(theta1)) return rot;
    rot.moves = true;
    rot.radius = g.magnitude;
    rot.endAngle = theta1;

    double lo = std::min(theta0, theta1), hi = std::max(theta0, theta1);
    if (lo < kTurnEpsilon && s < 0) {
        lo += kTwoPi;
        hi += kTwoPi;
    }
    rot.lowAngle = lo;
    if (hi > kTwoPi) {
        rot.arcCount = 2;
        rot.arcs[0] = {lo, kTwoPi};
        rot.arcs[1] = {kArcRestart, hi - kTwoPi};
        rot.highAngle = hi - kTwoPi;
    } else {
        rot.arcCount = 1;
        rot.arcs[0] = {lo, hi};
        rot.highAngle = hi;
    }

    double within = theta1;
    if (within < 0) within += kTwoPi;
    else if (within >= kTwoPi) within -= kTwoPi;
    rot.endMarker = num::fieldText(endMarker(within, toward));

    rot.rotated = {std::cos(theta1) * g.magnitude, std::sin(theta1) * g.magnitude};
    const auto texts = rotatedImpedanceTexts(rot.rotated, Zo);
    rot.zrR = texts[0];
    rot.zrI = texts[1];
    return rot;
}

double checkedLength(double L) {
    if (L < 0) L = 0;
    const double halves = 2 * L;  // half wavelengths
    // Beyond the double range of 2·L, L is a whole number of half wavelengths.
    if (!finite(halves)) return 0;
    return L - num::wholePart(halves) / 2;
}

}  // namespace orbisk
