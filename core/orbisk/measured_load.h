// A load found from a slotted-line measurement: the standing-wave ratio and
// the distance from a voltage minimum to the load give the load impedance.
//
// At a voltage minimum the reflected wave opposes the incident one, so there
// Γ = −|Γ| and the line looks like the real impedance Zo / VSWR. Moving from
// that minimum toward the load by d turns Γ counter-clockwise by 4π·d/λ,
// which brings it to the load's Γ.
//
// Impedances in the unit of Zo (ohms as a rule); distances in wavelengths;
// angles in radians, counter-clockwise from the positive real axis.
#pragma once

#include "smith.h"

#include <array>
#include <optional>
#include <string>

namespace orbisk {

// Speed of light as the slotted line's wavelength uses it: 3·10^8 m/s, so a
// wavelength in centimetres is 30000 / f with f in MHz.
inline constexpr double kCmPerWavelengthMHz = 30000;

// Distance d (cm) at frequency f (MHz) in wavelengths; none for a frequency
// that is not above 0 or values that are not finite.
std::optional<double> wavelengthsOf(double centimetres, double frequencyMHz);

// A distance in wavelengths brought into one half wavelength, [0, 0.5): the
// standing wave repeats every half wavelength, so minima lie that far apart.
double reducedDistance(double wavelengths);

// The load and the construction that finds it.
struct MeasuredLoad {
    double vswr = 1;                 // standing-wave ratio, ≥ 1 (infinite for a lossless reactance)
    double distance = 0;             // wavelengths from the minimum to the load, in [0, 0.5)
    double Zo = 50;                  // characteristic impedance
    double zMin = 50;                // impedance at the minimum, Zo / VSWR (0 when the ratio is infinite)
    Gamma gamma;                     // the load's reflection coefficient
    double minimumAngle = num::kPi;  // where the construction starts: the minimum, on the left of the real axis
    double loadAngle = num::kPi;     // minimumAngle + 4π·d, where the load lies
    double R = 0, X = 0;             // the load impedance
    bool matched = false;            // VSWR 1: no minimum, the load is Zo whatever the distance
};

// Why no load came out of a measurement.
enum class MeasuredLoadError { None, Vswr, Distance, Zo, OpenEnd };

// The load of a measured standing-wave ratio (≥ 1; +infinity for no
// resistance at all) and distance from a minimum to the load (≥ 0
// wavelengths, any number of half wavelengths) on a line of impedance Zo
// (> 0). With an infinite ratio the load is a pure reactance; a minimum a
// quarter wavelength from such a load makes it an open end, which has no
// finite impedance (OpenEnd).
struct MeasuredLoadResult {
    std::optional<MeasuredLoad> load;
    MeasuredLoadError error = MeasuredLoadError::None;
};
MeasuredLoadResult loadFromMinimum(double vswr, double distance, double Zo);

// The exact measurement of a load R + jX on a line of impedance Zo: its
// standing-wave ratio (infinite without resistance) and the distance from the
// nearest voltage minimum toward the generator to the load, in [0, 0.5)
// wavelengths. No result for a matched load (no minimum) or one without a
// reflection coefficient.
struct Minimum {
    double vswr;
    double distance;
};
std::optional<Minimum> minimumOf(double R, double X, double Zo);

// An impedance as the fields show it: rounded to one decimal, halves upward,
// as the rotated impedance is.
double displayedImpedance(double ohms);

}  // namespace orbisk
