#include "sweep.h"

#include "drawing/colors.h"
#include "numbers/numbers.h"

#include <algorithm>
#include <cmath>

namespace vantrel {
namespace {

// The plot in the surface's pixels at 100 % (9000 x 4800 twips, 15 twips a pixel).
constexpr double kWidth = kPlotWidth / 15.0, kHeight = kPlotHeight / 15.0;
constexpr double kLeft = 48, kRight = 588;  // the plot area's edges, pixels
constexpr double kTop = 24, kBottom = 216;
constexpr double kAxisTo = 55;     // cm: the figure's scale runs to 55
constexpr double kMarkRadius = 3;  // pixels

constexpr common::Rgb kCurve = common::rgb(0, 0, 192);
constexpr common::Rgb kGrid = common::rgb(220, 220, 220);
constexpr common::Rgb kMaximum = common::rgb(255, 0, 0);
constexpr common::Rgb kMinimum = common::rgb(0, 128, 0);

double xOf(double cm) { return kLeft + cm * (kRight - kLeft) / kAxisTo; }

std::string plain(double v) { return num::plainNumberText(v); }

// A readout's text without the sign's blank, 0 before the point: "0.9635".
std::string csvNumber(double v) {
    if (!std::isfinite(v)) return readoutText(v);
    return num::plainNumberText(num::round4(v));
}

std::string positions(const std::vector<double>& cm) {
    std::string out;
    for (double p : cm) out += (out.empty() ? "" : ", ") + plain(p);
    return out;
}

double averageSpacing(const std::vector<double>& cm, int* count) {
    double sum = 0;
    for (size_t i = 1; i < cm.size(); ++i) sum += cm[i] - cm[i - 1];
    *count = cm.size() > 1 ? static_cast<int>(cm.size() - 1) : 0;
    return sum;
}

}  // namespace

double wavelengthCm(double frequencyMHz) { return 30000 / frequencyMHz; }

double labRatio(double reference, double E) { return reference / (std::fabs(E) < kZeroVoltage ? 0 : E); }

Sweep recordSweep(const MeasureInputs& at) {
    Sweep s;
    s.at = at;
    s.at.probe = kSweepFrom;
    double p = kSweepFrom;
    bool lastPeak = false, lastValley = false;
    for (;;) {
        MeasureInputs in = at;
        in.probe = p;
        const Measurement m = measure(in);
        s.rows.push_back({p, m, readoutText(m.E), readoutText(m.s)});
        // Where the lamps light; a lamp lit on two neighbouring steps (two
        // equal voltages) marks one extremum, at the first.
        if (m.peak && !lastPeak) s.maxima.push_back(p);
        if (m.valley && !lastValley) s.minima.push_back(p);
        lastPeak = m.peak;
        lastValley = m.valley;
        if (!(p < kSweepTo)) break;
        // As the "+" of the mm row: the step written as field text and read back.
        p = num::fieldNumber(num::fieldText(p + kSweepStep));
    }
    bool finite = true;
    s.highest = s.lowest = s.rows.front().reading.E;
    for (const SweepRow& r : s.rows) {
        finite = finite && std::isfinite(r.reading.E);
        s.highest = std::max(s.highest, r.reading.E);
        s.lowest = std::min(s.lowest, r.reading.E);
    }
    // A matched line has the same voltage everywhere, but for the last bits of
    // cos and sin: the lamps' comparisons then light at random, and no
    // extremum means anything.
    s.standingWave = finite && s.highest - s.lowest > 1e-9 * s.highest;
    if (!s.standingWave) {
        s.maxima.clear();
        s.minima.clear();
    }
    int nMax = 0, nMin = 0;
    const double sum = averageSpacing(s.maxima, &nMax) + averageSpacing(s.minima, &nMin);
    if (nMax + nMin > 0) s.spacing = sum / (nMax + nMin);
    return s;
}

std::string sweepCsv(const Sweep& sweep) {
    std::string out = std::string(kSweepCsvHeader) + "\n";
    for (const SweepRow& r : sweep.rows)
        out += plain(r.position) + "," + csvNumber(r.reading.E) + "," +
               csvNumber(labRatio(sweep.at.reference, r.reading.E)) + "\n";
    return out;
}

std::vector<std::string> sweepReadings(const Sweep& s) {
    std::vector<std::string> lines;
    const std::string lambda = plain(num::roundHalfUp(wavelengthCm(s.at.frequency), 2));
    if (!s.standingWave) {
        lines.push_back("No standing wave: the voltage is the same at every position.");
        lines.push_back("The wavelength at " + plain(s.at.frequency) + " MHz is " + lambda + " cm.");
        return lines;
    }
    lines.push_back(s.maxima.empty() ? "No maximum on the probe's travel."
                                     : "Maxima (red) at " + positions(s.maxima) + " cm");
    lines.push_back(s.minima.empty() ? "No minimum on the probe's travel."
                                     : "Minima (green) at " + positions(s.minima) + " cm");
    lines.push_back((s.spacing > 0 ? "Spacing " + plain(num::roundHalfUp(s.spacing, 2)) + " cm, half a wavelength; "
                                   : std::string()) +
                    "the wavelength at " + plain(s.at.frequency) + " MHz is " + lambda + " cm");
    lines.push_back("Highest " + csvNumber(s.highest) + ", lowest " + csvNumber(s.lowest) +
                    ": SWR (highest / lowest) " + csvNumber(labRatio(s.highest, s.lowest)));
    return lines;
}

void drawSweep(common::Canvas& c, const Sweep& s) {
    c.Scale(0, 0, static_cast<float>(kWidth), static_cast<float>(kHeight));
    c.Cls();
    c.DrawWidth = 1;
    c.FillStyle = 1;
    c.ForeColor = colors::Black;
    // The voltage axis to a round value above the highest reading.
    const double highest = std::isfinite(s.highest) ? s.highest : 0;
    const double step = highest <= 1     ? 0.2
                        : highest <= 2.5 ? 0.5
                        : highest <= 10  ? 1
                                         : std::pow(10, std::ceil(std::log10(highest)) - 1);
    const double top = std::max(step, std::ceil(highest / step - 1e-9) * step);
    auto yOf = [&](double v) { return kBottom - v / top * (kBottom - kTop); };

    // The grid: every 5 cm, every step of voltage.
    for (int cm = 0; cm <= kAxisTo; cm += 5) {
        c.Line(static_cast<float>(xOf(cm)), kTop, static_cast<float>(xOf(cm)), kBottom, kGrid);
        c.CurrentX = xOf(cm) - (cm < 10 ? 3 : 6);
        c.CurrentY = kBottom + 3;
        c.Print(std::to_string(cm));
    }
    for (int i = 0; i * step <= top + 1e-9; ++i) {
        const double v = i * step;
        c.Line(kLeft, static_cast<float>(yOf(v)), kRight, static_cast<float>(yOf(v)), kGrid);
        c.CurrentX = 4;
        c.CurrentY = yOf(v) - 7;
        c.Print(plain(num::roundHalfUp(v, 4)));
    }
    c.Line(kLeft, kTop, kLeft, kBottom);
    c.Line(kLeft, kBottom, kRight, kBottom);
    c.CurrentX = 4;
    c.CurrentY = 4;
    c.Print(std::string_view("Voltage"));
    c.CurrentX = kRight - 78;
    c.CurrentY = kBottom + 17;
    c.Print(std::string_view("Position (cm)"));

    // The standing wave, one segment per millimetre step.
    if (std::isfinite(s.highest)) {
        c.DrawWidth = 2;
        for (size_t i = 1; i < s.rows.size(); ++i)
            c.Line(static_cast<float>(xOf(s.rows[i - 1].position)), static_cast<float>(yOf(s.rows[i - 1].reading.E)),
                   static_cast<float>(xOf(s.rows[i].position)), static_cast<float>(yOf(s.rows[i].reading.E)), kCurve);
        c.DrawWidth = 1;
    }
    // The extrema, each with its position over it.
    auto mark = [&](const std::vector<double>& cm, common::Rgb color) {
        for (double p : cm) {
            const auto row =
                std::find_if(s.rows.begin(), s.rows.end(), [p](const SweepRow& r) { return r.position == p; });
            const double y = yOf(row->reading.E);
            c.FillColor = color;
            c.FillStyle = 0;
            c.Circle(static_cast<float>(xOf(p)), static_cast<float>(y), kMarkRadius, color);
            c.FillStyle = 1;
            c.ForeColor = color;
            c.CurrentX = xOf(p) - 10;
            c.CurrentY = std::max(kTop - 14, y - 18);
            c.Print(plain(p));
            c.ForeColor = colors::Black;
        }
    };
    mark(s.maxima, kMaximum);
    mark(s.minima, kMinimum);

    // What is read off, under the axis.
    double y = kBottom + 34;
    for (const std::string& line : sweepReadings(s)) {
        c.CurrentX = kLeft;
        c.CurrentY = y;
        c.Print(line);
        y += 16;
    }
}

}  // namespace vantrel
