// The detector probe on a lossless 50-ohm slotted line: the standing-wave
// voltage it picks up, its neighbours 1 mm either side, the readouts' texts and
// the meter needle.
#pragma once

#include <string>

namespace vantrel {

// Reflection coefficient of the termination, Gamma = (Z - 50) / (Z + 50).
struct Reflection {
    double re;
    double im;
};

// Gamma of Z = R + jX on the 50-ohm line. R = -50 with X = 0 has no finite
// Gamma: both parts are then infinite.
Reflection reflection(double resistance, double reactance);

// |e^(j beta u) + Gamma e^(-j beta u)|: incident wave of amplitude 1 plus the
// reflected wave, u metres from the termination, beta in radians per metre.
double lineVoltage(double u, double beta, Reflection gamma);

// What one measurement starts from, as the fields hold it.
struct MeasureInputs {
    double probe;       // p: probe position, cm on the figure's scale
    double load;        // L: termination position, cm on the same scale
    double resistance;  // R: ohms
    double reactance;   // X: ohms
    double frequency;   // f: MHz
    double reference;   // M: the probe voltage that gives full-scale deflection
};

// One measurement.
struct Measurement {
    double E;   // probe voltage, for an incident wave of amplitude 1
    double E1;  // 1 mm nearer the termination
    double E2;  // 1 mm farther from it
    double r;   // E relative to the reference: the meter's reading
    // The reference divided by E, the VSWR readout. The student stores the
    // reference at a voltage maximum, so at a minimum this is Emax / Emin, the
    // standing-wave ratio measured the way the slotted line measures it; the
    // ratio of the termination is never computed from Gamma.
    double s;
    bool peak;    // E at a maximum against its neighbours
    bool valley;  // E at a minimum against its neighbours
};

Measurement measure(const MeasureInputs& in);

// The readouts' words. Before the first measurement Emeas and VSWR read
// kMeterOff; a measured value without a finite number reads as a word too:
// kMeterOff for no number at all (0 / 0: no voltage against a zero reference),
// kInfinite or "-" kInfinite for a division by zero (the ratio at zero voltage,
// the voltage of a reflection without bound).
inline constexpr char kMeterOff[] = "MeterOff";
inline constexpr char kInfinite[] = "Infinite";

// A readout's text: the value rounded to 4 decimal places as field text, or
// one of the words above.
std::string readoutText(double v);

// Needle of the meter for the reading r: angle in radians counter-clockwise
// from +x, pinned just past full scale when the reading is off scale.
struct Needle {
    double theta;
    bool offScale;
};
Needle needleFor(double r);

// The meter face's texts: printed at the top edge when off scale, and under
// the hub every time.
inline constexpr char kOffScale[] = "Off Scale";
inline constexpr char kMeterCaption[] = "VSWR Meter";

}  // namespace vantrel
