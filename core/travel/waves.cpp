#include "waves.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace travel {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The waves from the powers of e at x. incidentLoss is e^(-alpha x),
// reflectedGain e^(alpha x), loss e^(-40 alpha).
Waves combine(const LineInputs& line, double roundTrip, double t, double x, double incidentLoss, double reflectedGain,
              double loss) {
    Waves w;
    w.incident = std::cos(kTwoPi * t - line.beta * x) * incidentLoss;

    const double c = std::cos(kTwoPi * t + line.beta * x + roundTrip + line.theta);
    w.reflected = c * reflectedGain * loss * line.rho;
    if (!std::isfinite(w.reflected)) {
        // A strong attenuation or gain makes one of the two powers overflow
        // while the other underflows; their product, e^(alpha (x - 40)), is
        // then taken as one power, which is finite wherever the wave is.
        if (line.rho == 0) w.reflected = 0;  // nothing is reflected, whatever the powers
        else w.reflected = c * std::pow(kE, line.alpha * (x - 2 * kLineLength)) * line.rho;
    }

    w.total = w.incident + w.reflected;
    // Two waves beyond range in opposite directions: the sum is beyond range too.
    if (std::isnan(w.total) && !std::isnan(w.incident) && !std::isnan(w.reflected)) w.total = kInf;
    return w;
}

}  // namespace

const std::array<double, kColumns>& columnPositions() {
    static const std::array<double, kColumns> positions = [] {
        std::array<double, kColumns> p{};
        int k = 0;
        for (double x = 0; x <= kLineLength && k < kColumns; x += kColumnStep) p[static_cast<size_t>(k++)] = x;
        return p;
    }();
    return positions;
}

int columnIndex(double x) { return static_cast<int>(std::lround(25 * x)); }

std::vector<double> frameTimes(double periods) {
    const double r = std::clamp(periods, 0.0, kMaxPeriods);
    std::vector<double> times;
    times.reserve(static_cast<size_t>(kFramesPerPeriod * kMaxPeriods) + 2);
    for (double t = 0; t <= r + kFrameStep; t += kFrameStep) times.push_back(t);
    return times;
}

Waves wavesAt(const LineInputs& line, double t, double x) {
    return combine(line, -40 * line.beta, t, x, std::pow(kE, -line.alpha * x), std::pow(kE, line.alpha * x),
                   std::pow(kE, -40 * line.alpha));
}

WaveModel::WaveModel(const LineInputs& line)
    : line_(line), roundTrip_(-40 * line.beta), loss_(std::pow(kE, -40 * line.alpha)) {
    const auto& xs = columnPositions();
    for (size_t k = 0; k < xs.size(); ++k) {
        incidentLoss_[k] = std::pow(kE, -line.alpha * xs[k]);
        reflectedGain_[k] = std::pow(kE, line.alpha * xs[k]);
    }
}

Waves WaveModel::at(double t, int k) const {
    const auto i = static_cast<size_t>(k);
    return combine(line_, roundTrip_, t, columnPositions()[i], incidentLoss_[i], reflectedGain_[i], loss_);
}

namespace {

// The sum of 0.4 times the square of a total in extended precision, whose
// range holds the square of any finite double.
void addWide(long double& sum, double a, double b) {
    const long double total = static_cast<long double>(a) + b;
    sum += 0.4L * (total * total);
}

}  // namespace

void Accumulators::add(int k, const Waves& w) {
    const auto i = static_cast<size_t>(k);
    sums_[i] = sums_[i] + 0.4 * (w.total * w.total);
    // The same sum with the range of extended precision, where the square of a
    // finite total still fits when its double does not: the two waves added
    // there when both are finite, else the total as it is (adding 0 keeps it,
    // and its square, exactly).
    const bool finite = std::isfinite(w.incident) && std::isfinite(w.reflected);
    const double a = finite ? w.incident : w.total, b = finite ? w.reflected : 0.0;
    if (wide_) {
        addWide(wideSums_[i], a, b);
        return;
    }
    if (!held_) held_ = std::make_unique_for_overwrite<Term[]>(size_t(kColumns) * kHeldTerms);
    if (heldCount_[i] == kHeldTerms) {
        widen();
        addWide(wideSums_[i], a, b);
        return;
    }
    held_[size_t(heldCount_[i]++) * kColumns + i] = Term{a, b};
}

void Accumulators::widen() {
    wideSums_ = wideSums();
    heldCount_.fill(0);
    held_.reset();
    wide_ = true;
}

std::array<long double, kColumns> Accumulators::wideSums() const {
    std::array<long double, kColumns> wide = wideSums_;
    if (!held_) return wide;
    for (size_t k = 0; k < wide.size(); ++k)
        for (size_t j = 0; j < heldCount_[k]; ++j) {
            const Term& t = held_[j * kColumns + k];
            addWide(wide[k], t.a, t.b);
        }
    return wide;
}

namespace {

// Largest and smallest of the levels; undefined levels (NaN) take no part,
// since both comparisons are strict. The smallest starts above every level.
template <class T>
void extremes(const std::array<T, kColumns>& levels, T& largest, T& smallest, int& defined) {
    largest = 0;
    smallest = std::numeric_limits<T>::infinity();
    defined = 0;
    for (const T a : levels) {
        if (std::isnan(a)) continue;
        ++defined;
        if (a > largest) largest = a;
        if (a < smallest) smallest = a;
    }
}

// A level over the largest: 0 when every level is 0, 1 for the largest itself
// (also when it lies beyond range), NaN where the point has no value.
template <class T>
double normalized(T a, T largest) {
    if (std::isnan(a)) return kNaN;
    if (largest == 0) return 0;
    if (a == largest) return 1;
    return static_cast<double>(a / largest);
}

template <class T>
void readRatio(Pattern& p, T largest, T smallest, int defined) {
    if (defined == 0) {
        p.kind = RatioKind::Undefined;
    } else if (largest == 0) {
        // Every total was 0: a node all along the line, as with a full reflection.
        p.kind = RatioKind::Infinite;
    } else if (std::isinf(largest)) {
        p.kind = std::isinf(smallest) ? RatioKind::Undefined : RatioKind::Infinite;
    } else if (smallest == 0) {
        p.kind = RatioKind::Infinite;
    } else {
        const T r = largest / smallest;
        if (!(r <= static_cast<T>(DBL_MAX))) {
            p.kind = RatioKind::Infinite;
        } else {
            p.kind = RatioKind::Finite;
            p.ratio = static_cast<double>(r);
        }
    }
}

}  // namespace

Pattern Accumulators::pattern() const {
    Pattern p;
    std::array<double, kColumns> levels{};
    bool inRange = true;
    for (size_t k = 0; k < levels.size(); ++k) {
        levels[k] = std::pow(sums_[k], 0.5);
        if (std::isinf(levels[k])) inRange = false;
    }
    int defined = 0;
    if (inRange) {
        double largest, smallest;
        extremes(levels, largest, smallest, defined);
        for (size_t k = 0; k < levels.size(); ++k) p.level[k] = normalized(levels[k], largest);
        p.largest = largest;
        p.smallest = smallest;
        readRatio(p, largest, smallest, defined);
        return p;
    }
    // Some square lies beyond the double range: the extended sums carry the pattern.
    std::array<long double, kColumns> wide = wideSums();
    for (long double& v : wide) v = std::sqrt(v);
    long double largest, smallest;
    extremes(wide, largest, smallest, defined);
    for (size_t k = 0; k < wide.size(); ++k) p.level[k] = normalized(wide[k], largest);
    p.largest = largest <= DBL_MAX ? static_cast<double>(largest) : kInf;
    p.smallest = smallest <= DBL_MAX ? static_cast<double>(smallest) : kInf;
    readRatio(p, largest, smallest, defined);
    return p;
}

std::string ratioText(const Pattern& p) {
    switch (p.kind) {
        case RatioKind::Finite:
            return num::fieldText(p.ratio);
        case RatioKind::Infinite:
            return "Infinite";
        case RatioKind::Undefined:
            break;
    }
    return "Undefined";
}

int frameIntervalMs(double speed) {
    constexpr int periodMs[] = {4000, 2000, 1000};  // slow, medium, fast
    int choice = 1;
    if (speed == 1) choice = 0;
    else if (speed == 3) choice = 2;
    return periodMs[choice] / kFramesPerPeriod;
}

}  // namespace travel
