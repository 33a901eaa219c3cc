// The Smith chart's physics and geometry: the reflection coefficient of a
// load, the grid as walks over its dots, the wavelength scale and the rotation
// of a load along a lossless line. Plain functions on doubles, no widgets.
//
// Impedances are in one unit of the user's choosing (ohms as a rule); lengths
// of line in wavelengths; angles in radians, counter-clockwise from the
// positive real axis of the reflection-coefficient plane.
#pragma once

#include "numbers/numbers.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace orbisk {

// 2·pi with the programs' circle constant.
inline constexpr double kTwoPi = 2 * num::kPi;

// A reflection coefficient Γ = re + j·im (dimensionless), with its magnitude.
struct Gamma {
    double re = 0;
    double im = 0;
    double magnitude = 0;  // |Γ|
};

// Γ = (z − 1) / (z + 1) of the load R + jX on a line of characteristic
// impedance Zo (all three in the same unit). No result when Zo is 0, when
// z = −1, or when any step leaves the finite doubles.
std::optional<Gamma> reflectionOf(double R, double X, double Zo);

// Which way along the line a rotation goes, from the load: toward the
// generator is clockwise on the chart, toward the load counter-clockwise.
enum class Toward { Generator, Load };

// A point of the chart plane (user coordinates of the chart surface).
struct Point {
    double x = 0;
    double y = 0;
};

// --- the grid -----------------------------------------------------------------

// Step between grid values: 2.5 for an even counter, 2 for an odd one.
inline double gridFactor(int k) { return (k % 2 == 0) ? 2.5 : 2; }
// The counter after a step: 1 → 2 → 3 → 1.
inline int nextGridCounter(int k) { return k == 3 ? 1 : k + 1; }

// Normalized resistances of the circles: 0, 0.1, 0.2, 0.5 ... 50.
std::vector<double> resistanceValues();
// Normalized reactances of the arcs (each drawn with both signs): 0.1 ... 50.
std::vector<double> reactanceValues();

inline constexpr double kCircleStep = 0.0002;  // along the real axis, circles
inline constexpr double kArcStep = 0.0005;     // along the real axis, arcs

// Calls dot(x, y) for the dots of the circle of normalized resistance r, about
// (r / (r + 1), 0) with radius 1 / (r + 1): the upper and then the lower point
// of each step along the real axis, starting one step right of the leftmost point.
// The roots are sqrt: pow(·, 0.5) differs from it in the last bit of a double
// at 45 of the grid's 61,409 steps, but never in the single-precision dot that
// is drawn (tested over the whole grid).
template <class F>
void forEachCircleDot(double r, F&& dot) {
    const double center = r / (r + 1);
    const double radiusSquared = 1 / ((r + 1) * (r + 1));
    for (double i = (r - 1) / (r + 1) + kCircleStep; i <= 1; i += kCircleStep) {
        const double y = std::sqrt(radiusSquared - (i - center) * (i - center));
        dot(i, y);
        dot(i, -y);
    }
}

// Where the scan of the arcs of normalized reactance ±x starts: the leftmost
// point of their circles about (1, ±1/x), or the rim's for the large circles.
inline double arcScanStart(double x) { return (x < 0.5) ? -1 : 1 - 1 / x; }

// Calls dot(x, y) for the dots of the arcs of reactance +x and −x that lie
// inside the unit circle; each step along the real axis tries the points where
// its vertical line meets both circles of radius 1/x about (1, ±1/x).
template <class F>
void forEachArcDot(double x, F&& dot) {
    const double radius = 1 / x;
    for (double i = arcScanStart(x) + kArcStep; i <= 1; i += kArcStep) {
        const double s = std::sqrt(radius * radius - (i - 1) * (i - 1));
        const double candidates[4] = {s + radius, s - radius, -s + radius, -s - radius};
        for (double y : candidates)
            if (i * i + y * y < 1) dot(i, y);  // inside the rim: |Γ| < 1
    }
}

// All dots of the circles of constant resistance, in drawing order.
template <class F>
void forEachResistanceDot(F&& dot) {
    for (double r : resistanceValues()) forEachCircleDot(r, dot);
}

// All dots of the arcs of constant reactance, in drawing order.
template <class F>
void forEachReactanceDot(F&& dot) {
    for (double x : reactanceValues()) forEachArcDot(x, dot);
}

// A text printed on the chart with its upper-left corner at (x, y).
struct ChartLabel {
    const char* text;
    double x, y;
};

// Resistances that carry a label, in printing order; each is printed as a
// printed number at ((r − 1) / (r + 1), 0), where its circle meets the axis.
inline constexpr std::array<double, 7> kLabelledResistances = {0, 0.1, 0.2, 0.5, 1, 2, 5};

// The reactance labels just outside the rim, in printing order.
inline constexpr std::array<ChartLabel, 13> kReactanceLabels = {{
    {"j0", -1.1, 0.05},
    {"+j0.1", -1.15, 0.25},
    {"+j0.2", -1.1, 0.45},
    {"+j0.5", -0.75, 0.9},
    {"+j1", -0.05, 1.1},
    {"+j2", 0.6, 0.9},
    {"+j5", 0.95, 0.45},
    {"-j0.1", -1.13, -0.17},
    {"-j0.2", -1.08, -0.37},
    {"-j0.5", -0.73, -0.82},
    {"-j1", -0.03, -1.02},
    {"-j2", 0.6, -0.82},
    {"-j5", 0.95, -0.37},
}};

// Upper-left corner of the "Z" label of a load plotted at g.
Point loadLabelCorner(Point g);
// Upper-left corner of the "Y" label of a load's admittance read at its own
// point g: on the other side of the point from the "Z".
Point admittanceLabelCorner(Point g);
// Upper-left corner of the "Zrot" label of a rotated point p.
Point rotatedLabelCorner(Point p);

// --- wavelength scale and rotation ---------------------------------------------

// Angle of Γ in [0, 2·pi); epsilon stands in for a real part of exactly 0.
double gammaAngle(const Gamma& g, double epsilon);

// Reading of angle theta on the wavelengths-toward-generator scale (0 at the
// short-circuit point, growing clockwise), rounded to three decimals: [0, 0.5].
double wavelengthReading(double theta);

// Starting marker of a load on the scale toward the generator or the load:
// always in [0, 0.5). No marker for a matched load (|Γ| = 0).
std::optional<double> startMarker(const Gamma& g, Toward toward);

// Ending marker of a rotated point at angle theta (already within one turn):
// toward the generator in [0, 0.5), toward the load in (0, 0.5].
double endMarker(double theta, Toward toward);

// Standing-wave ratio readout of |Γ|: two decimals, or "Infinite".
std::string vswrText(double magnitude);

// The arc of a rotation, counter-clockwise from start to end (radians).
struct Arc {
    double start = 0;
    double end = 0;
};

// Everything a rotation along the line writes and draws.
struct Rotation {
    std::string vswr;      // ValVSWR text
    bool moves = false;    // false: matched load or no length, nothing more
    double radius = 0;     // |Γ|, of the arc about the center
    double lowAngle = 0;   // radial line at the arc's lower end
    double highAngle = 0;  // radial line at the arc's upper end
    int arcCount = 0;      // 1, or 2 when the arc crosses angle 0
    std::array<Arc, 2> arcs{};
    double endAngle = 0;    // θ1, where the rotated point lies
    std::string endMarker;  // Endmarker text
    Point rotated;          // the rotated reflection coefficient Γ'
    std::string zrR, zrI;   // rotated impedance texts, "open", or empty
};

// Rotates the load g along its constant-VSWR circle by `length` wavelengths
// of line toward the generator (clockwise) or the load (counter-clockwise);
// Zo de-normalizes the impedance at the far end.
Rotation rotationAlong(const Gamma& g, Toward toward, double length, double Zo);

// Rotated impedance Zo·(1 + Γ') / (1 − Γ') as its two readouts: each rounded
// to one decimal, or both "open" next to the open-circuit point.
std::array<std::string, 2> rotatedImpedanceTexts(Point rotated, double Zo);

// --- input checks ----------------------------------------------------------------

// Length of line reduced into [0, 0.5) wavelengths (negative lengths give 0).
double checkedLength(double L);

}  // namespace orbisk
