// The detector probe on a lossless 50-ohm slotted line: the standing-wave
// voltage it picks up, its neighbours 1 mm either side, and the meter needle.
#pragma once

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

// One measurement from the fields' numbers.
struct Measurement {
    double E;   // probe voltage
    double E1;  // 1 mm nearer the termination
    double E2;  // 1 mm farther from it
    double r;   // E relative to the reference: the meter's reading
    double s;   // reference divided by E: the SWR readout
    bool peak;  // E at a maximum against its neighbours
    bool valley;
};

// p probe and L termination position (cm), R + jX the termination (ohms),
// f the frequency (MHz), M the reference voltage.
Measurement measure(double p, double L, double R, double X, double f, double M);

// Needle of the meter for the reading r: angle in radians counter-clockwise
// from +x, pinned just past full scale when the reading is off scale.
struct Needle {
    double theta;
    bool offScale;
};
Needle needleFor(double r);

}  // namespace vantrel
