// The waves, the counters, the sums and the standing-wave pattern and ratio.
#include "waves.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace {

using travel::LineInputs;
using travel::Pattern;
using travel::RatioKind;

const LineInputs kInitial{0, 1.256637, 1, 0};  // the window's initial inputs

// The sums and pattern of a whole animation, as Plot makes them.
Pattern animate(const LineInputs& line, double periods) {
    const travel::WaveModel model(line);
    travel::Accumulators sums;
    for (double t : travel::frameTimes(periods))
        for (int k = 0; k < travel::kColumns; ++k) sums.add(k, model.at(t, k));
    return sums.pattern();
}

double level(const Pattern& p, double x) { return p.level[static_cast<size_t>(travel::columnIndex(x))]; }

// A value as a student reads it back: quantised to its 15-digit field text.
double fieldValue(double v) { return num::fieldNumber(num::fieldText(v)); }

TEST(Counters, ColumnsAreGrownByRepeatedAdditionAndIndexedOnce) {
    const auto& xs = travel::columnPositions();
    ASSERT_EQ(xs.size(), 501u);
    EXPECT_EQ(xs[0], 0.0);
    EXPECT_NEAR(xs[500], 19.99999999999975, 1e-13);
    EXPECT_LT(xs[500], 20.0);  // repeated addition falls short of 20
    for (int k = 0; k < travel::kColumns; ++k) EXPECT_EQ(travel::columnIndex(xs[static_cast<size_t>(k)]), k);
}

TEST(Counters, OnePeriodHas101FramesAndTwoHave201) {
    const std::vector<double> one = travel::frameTimes(1);
    ASSERT_EQ(one.size(), 101u);
    EXPECT_EQ(one.front(), 0.0);
    EXPECT_GT(one.back(), 1.0);  // 1.0000000000000007: both ends of the period are sampled
    EXPECT_NEAR(one.back(), 1.0000000000000007, 1e-15);
    EXPECT_EQ(travel::frameTimes(2).size(), 201u);
    // Periods beyond what the repetition check leaves are held to its range, so a press always ends.
    EXPECT_EQ(travel::frameTimes(1e308).size(), 201u);
    EXPECT_EQ(travel::frameTimes(-1e308).size(), travel::frameTimes(0).size());
}

struct WaveCase {
    const char* name;
    LineInputs line;
    double t;
};

class WaveFormulas : public testing::TestWithParam<WaveCase> {};

// The incident wave is cos(2 pi t - beta x) e^(-alpha x); at the load the
// reflected wave is the incident wave there scaled by rho and turned by theta.
TEST_P(WaveFormulas, ReflectedWaveAtTheLoadIsTheIncidentScaledAndTurned) {
    const WaveCase& c = GetParam();
    const LineInputs& l = c.line;
    for (double x : {0.0, 3.2, 11.0, 20.0}) {
        const travel::Waves w = travel::wavesAt(l, c.t, x);
        EXPECT_NEAR(w.incident, std::cos(travel::kTwoPi * c.t - l.beta * x) * std::exp(-l.alpha * x), 1e-9) << x;
        EXPECT_EQ(w.total, w.incident + w.reflected);
    }
    const travel::Waves load = travel::wavesAt(l, c.t, 20);
    const double expected = l.rho * std::cos(travel::kTwoPi * c.t - 20 * l.beta + l.theta) * std::exp(-20 * l.alpha);
    EXPECT_NEAR(load.reflected, expected, 1e-9 * std::max(1.0, std::fabs(expected)));
}

INSTANTIATE_TEST_SUITE_P(Lines, WaveFormulas,
                         testing::Values(WaveCase{"initial", kInitial, 0.37},
                                         WaveCase{"quarterWavePhase", {0, 0.3, 1, 0}, 0.1},
                                         WaveCase{"turned", {0, 0.3, 0.6, 1.2}, 0.55},
                                         WaveCase{"lossy", {0.05, 2.1, 0.8, -2.0}, 0.9},
                                         WaveCase{"gain", {-0.03, 0.7, 1.3, 3.0}, 0.25}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WaveModel, GivesExactlyTheValuesOfTheFormula) {
    const LineInputs lines[] = {kInitial, {0.05, 2.1, 0.8, -2.0}, {36, 1.2, 1, 0}, {-18, 1.2, 1, 0.5}};
    for (const LineInputs& l : lines) {
        const travel::WaveModel model(l);
        for (double t : {0.0, 0.37, 1.0000000000000007})
            for (int k : {0, 1, 137, 250, 499, 500}) {
                const travel::Waves a = model.at(t, k), b = travel::wavesAt(l, t, travel::columnPositions()[k]);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << l.alpha << " " << t << " " << k;
            }
    }
}

// An attenuation above 35.5 or below -17.7 makes one power of e overflow while
// the other underflows; the reflected wave is still its finite value.
TEST(WaveFormulas, OverflowingPowersStillGiveTheReflectedWave) {
    const LineInputs gain{-18, 1.2, 1, 0.5};
    const travel::Waves w = travel::wavesAt(gain, 0.3, 20);
    const double expected = std::cos(travel::kTwoPi * 0.3 - 20 * 1.2 + 0.5) * std::exp(18.0 * 20);
    ASSERT_TRUE(std::isfinite(w.reflected));
    EXPECT_NEAR(w.reflected / expected, 1, 1e-9);
    const LineInputs loss{36, 1.2, 1, 0.5};
    for (double x : {0.0, 10.0, 20.0}) {
        const double r = travel::wavesAt(loss, 0.3, x).reflected;  // e^(-1440) ... e^(-720)
        EXPECT_TRUE(std::isfinite(r)) << x;
        EXPECT_LT(std::fabs(r), 1e-300) << x;
    }
    // Nothing reflected is nothing, however large the powers.
    EXPECT_EQ(travel::wavesAt({-20, 1.2, 0, 0}, 0.3, 0).reflected, 0.0);
}

TEST(Pattern, InitialInputsStandStillWithNodesBetweenTheCrests) {
    const Pattern p = animate(kInitial, 1);
    ASSERT_EQ(p.kind, RatioKind::Finite);
    EXPECT_NEAR(p.ratio, 79.6, 0.05);
    EXPECT_EQ(travel::ratioText(p).substr(0, 6), " 79.58");
    for (double x : {0.0, 5.0, 10.0, 15.0, 20.0}) EXPECT_NEAR(level(p, x), 1, 1e-4) << x;
    for (double x : {2.48, 2.52, 7.48, 7.52, 12.48, 12.52, 17.48, 17.52}) {
        EXPECT_LT(level(p, x), 1) << x;
        EXPECT_GT(level(p, x), 0.999) << x;
    }
    // The dips: the smallest level near each x = 1.25 + 2.5 n lies within a column of it.
    for (int n = 0; n < 8; ++n) {
        const double node = 1.25 + 2.5 * n;
        int lowest = travel::columnIndex(node - 0.4);
        for (int k = lowest; k <= travel::columnIndex(node + 0.4); ++k)
            if (p.level[static_cast<size_t>(k)] < p.level[static_cast<size_t>(lowest)]) lowest = k;
        EXPECT_NEAR(travel::columnPositions()[static_cast<size_t>(lowest)], node, 0.04) << node;
        EXPECT_LT(p.level[static_cast<size_t>(lowest)], 0.02) << node;
    }
}

TEST(Pattern, NoReflectionGivesJustAboveOneFromBothEndsOfThePeriod) {
    const Pattern p = animate({0, 1.256637, 0, 0}, 1);
    ASSERT_EQ(p.kind, RatioKind::Finite);
    EXPECT_NEAR(p.ratio, 1.01, 0.001);
    EXPECT_GT(p.ratio, 1.005);
}

TEST(Pattern, TwoPeriodsGiveTheSameRatio) {
    const Pattern two = animate(kInitial, 2);
    ASSERT_EQ(two.kind, RatioKind::Finite);
    EXPECT_NEAR(two.ratio, animate(kInitial, 1).ratio, 1e-9);
}

// The smallest level is the smallest of all, also when every level is above
// 100 (a reflection coefficient far above 1): here (1 + 50) / (50 - 1) nearly.
TEST(Pattern, SmallestLevelIsFoundAboveAHundredToo) {
    const Pattern p = animate({0, 1.256637, 50, 0}, 1);
    ASSERT_EQ(p.kind, RatioKind::Finite);
    EXPECT_GT(p.smallest, 100);
    EXPECT_NEAR(p.ratio, 51.0 / 49.0, 0.02);
}

struct LimitCase {
    const char* name;
    LineInputs line;
    RatioKind kind;
    const char* text;  // nullptr: a number
};

class Limits : public testing::TestWithParam<LimitCase> {};

// Where the ratio has no finite value it reads "Infinite", where it has no
// value at all "Undefined"; a number's text reads back as that number; the
// drawable levels lie in 0 ... 1.
TEST_P(Limits, RatioReadsAsAWordOrANumberNeverAsNotANumber) {
    const LimitCase& c = GetParam();
    const Pattern p = animate(c.line, 1);
    EXPECT_EQ(p.kind, c.kind);
    const std::string text = travel::ratioText(p);
    if (c.text) {
        EXPECT_EQ(text, c.text);
    } else {
        ASSERT_EQ(p.kind, RatioKind::Finite);
        EXPECT_TRUE(std::isfinite(p.ratio));
        EXPECT_GE(p.ratio, 1);
        EXPECT_NEAR(num::fieldNumber(text), p.ratio, 1e-13 * p.ratio);  // 15 digits
        EXPECT_EQ(num::fieldNumber(text), fieldValue(p.ratio));
    }
    for (double v : p.level)
        if (!std::isnan(v)) {
            EXPECT_GE(v, 0);
            EXPECT_LE(v, 1);
        }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Limits,
    testing::Values(
        // Every total 0 (M = 0): a node all along the line.
        LimitCase{"fullReflectionWithoutPhase", {0, 0, -1, 0}, RatioKind::Infinite, "Infinite"},
        // The squared total near the load underflows to 0 (N = 0).
        LimitCase{"attenuation20", {20, 1.256637, 1, 0}, RatioKind::Infinite, "Infinite"},
        LimitCase{"attenuation36", {36, 1.256637, 1, 0}, RatioKind::Infinite, "Infinite"},
        // The reflected wave near the source lies beyond the double range.
        LimitCase{"attenuationMinus18", {-18, 1.256637, 1, 0}, RatioKind::Infinite, "Infinite"},
        LimitCase{"attenuationHuge", {1e308, 1.256637, 1, 0}, RatioKind::Infinite, "Infinite"},
        LimitCase{"attenuationHugeNegative", {-1e308, 1.256637, 1, 0}, RatioKind::Undefined, "Undefined"},
        // A phase beyond range has no cosine: no point has a value.
        LimitCase{"phaseHuge", {0, 1e308, 1, 0}, RatioKind::Undefined, "Undefined"},
        LimitCase{"phaseHugeNegative", {0, -1e308, 1, 0}, RatioKind::Undefined, "Undefined"},
        // Squares beyond the double range are summed with a wider range.
        LimitCase{"reflectionHuge", {0, 1.256637, 1e308, 0}, RatioKind::Finite, nullptr},
        LimitCase{"reflectionHugeNegative", {0, 1.256637, -1e308, 0}, RatioKind::Finite, nullptr},
        LimitCase{"angleHuge", {0, 1.256637, 1, 1e308}, RatioKind::Finite, nullptr},
        LimitCase{"angleHugeNegative", {0, 1.256637, 1, -1e308}, RatioKind::Finite, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The sums, levels and ratio are bit for bit the formula's: A[k] grows by 0.4
// times the squared total, each level is the square root of A[k] (the power
// 0.5) over the largest M, and the ratio is M over the smallest N (both found
// with strict comparisons, N starting above every level).
TEST(Accumulators, SumsLevelsAndRatioAreExactlyTheFormulas) {
    const LineInputs lines[] = {kInitial, {0.05, 2.1, 0.8, -2.0}, {0, 0.3, 0.6, 1.2}, {-0.03, 0.7, 1.3, 3.0}};
    for (const LineInputs& l : lines) {
        SCOPED_TRACE(l.alpha);
        std::array<double, travel::kColumns> a{};
        travel::Accumulators sums;
        const travel::WaveModel model(l);
        for (double t : travel::frameTimes(1))
            for (int k = 0; k < travel::kColumns; ++k) {
                const double vt = travel::wavesAt(l, t, travel::columnPositions()[static_cast<size_t>(k)]).total;
                a[static_cast<size_t>(k)] = a[static_cast<size_t>(k)] + 0.4 * (vt * vt);  // 0.4 Vt²
                sums.add(k, model.at(t, k));
            }
        double m = 0, n = std::numeric_limits<double>::infinity();
        for (int k = 0; k < travel::kColumns; ++k) {
            ASSERT_EQ(sums.sum(k), a[static_cast<size_t>(k)]) << k;
            double& v = a[static_cast<size_t>(k)];
            v = std::pow(v, 0.5);
            if (v > m) m = v;
            if (v < n) n = v;
        }
        const Pattern p = sums.pattern();
        EXPECT_EQ(p.largest, m);
        EXPECT_EQ(p.smallest, n);
        for (size_t k = 0; k < a.size(); ++k) ASSERT_EQ(p.level[k], a[k] / m) << k;
        ASSERT_EQ(p.kind, RatioKind::Finite);
        EXPECT_EQ(p.ratio, m / n);
        EXPECT_EQ(travel::ratioText(p), num::fieldText(m / n));
    }
}

// The extended sums are formed late, from the totals held, or at once: the
// pattern must be the same bit for bit either way, on both sides of the point
// where a double sum first overflows, also past the totals held per point.
// Zero totals add nothing to either sum, so sums first given more zeros than
// a point holds keep every later total at once: the pattern as the formula
// forms it with both sums kept all along.
struct SumsCase {
    const char* name;
    LineInputs line;
    int periods;   // one period's frames again and again
    bool reverse;  // the points of a frame added from the load back to the source
};

Pattern patternOf(const SumsCase& c, bool atOnce) {
    travel::Accumulators sums;
    if (atOnce)
        for (int i = 0; i <= travel::Accumulators::kHeldTerms; ++i) sums.add(0, travel::Waves{});
    const travel::WaveModel model(c.line);
    for (int n = 0; n < c.periods; ++n)
        for (double t : travel::frameTimes(1))
            for (int i = 0; i < travel::kColumns; ++i) {
                const int k = c.reverse ? travel::kColumns - 1 - i : i;
                sums.add(k, model.at(t, k));
            }
    return sums.pattern();
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool anySumOverflows(const LineInputs& line, int periods) {
    travel::Accumulators sums;
    const travel::WaveModel model(line);
    for (int n = 0; n < periods; ++n)
        for (double t : travel::frameTimes(1))
            for (int k = 0; k < travel::kColumns; ++k) sums.add(k, model.at(t, k));
    for (int k = 0; k < travel::kColumns; ++k)
        if (std::isinf(sums.sum(k))) return true;
    return false;
}

// The two neighbouring reflection magnitudes between which some double sum of
// that many periods first overflows: the largest that stays in range, and the next double.
std::pair<double, double> overflowEdge(int periods) {
    auto line = [](double rho) { return LineInputs{0, 1.256637, rho, 0}; };
    double lo = 1e150, hi = 1e160;
    EXPECT_FALSE(anySumOverflows(line(lo), periods));
    EXPECT_TRUE(anySumOverflows(line(hi), periods));
    while (std::nextafter(lo, hi) != hi) {
        const double mid = std::sqrt(lo) * std::sqrt(hi);  // halves the exponent's span first
        const double m = mid > lo && mid < hi ? mid : lo + (hi - lo) / 2;
        (anySumOverflows(line(m), periods) ? hi : lo) = m;
    }
    return {lo, hi};
}

TEST(Accumulators, PatternIsTheSameWhetherTheExtendedSumsAreFormedLateOrAtOnce) {
    const auto [below, above] = overflowEdge(1);
    const auto [belowThree, aboveThree] = overflowEdge(3);
    ASSERT_GT(below, aboveThree);  // three periods overflow at smaller waves than one
    const SumsCase cases[] = {
        {"initial", kInitial, 1, false},
        {"lastInRange", {0, 1.256637, below, 0}, 1, false},
        {"firstOverflow", {0, 1.256637, above, 0}, 1, false},
        {"firstOverflowFromTheLoad", {0, 1.256637, above, 0}, 1, true},
        // Past the totals a point holds, the overflow before or after that.
        {"lastInRangeOfThree", {0, 1.256637, belowThree, 0}, 3, false},
        {"firstOverflowOfThree", {0, 1.256637, aboveThree, 0}, 3, true},
        {"overflowWithinThree", {0, 1.256637, above, 0}, 3, false},
        // Squares beyond range at once, waves beyond range, no value at all.
        {"reflectionHuge", {0, 1.256637, 1e300, 0}, 1, false},
        {"attenuationMinus18", {-18, 1.256637, 1, 0}, 3, false},
        {"attenuationMinus17.5", {-17.5, 2.1, 0.8, -2.0}, 1, true},
        {"attenuationHugeNegative", {-1e308, 1.256637, 1, 0}, 1, false},
        {"phaseHuge", {0, 1e308, 1, 0}, 1, false},
    };
    for (const SumsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Pattern late = patternOf(c, false), once = patternOf(c, true);
        EXPECT_EQ(late.kind, once.kind);
        EXPECT_TRUE(sameBits(late.ratio, once.ratio)) << late.ratio << " " << once.ratio;
        EXPECT_TRUE(sameBits(late.largest, once.largest)) << late.largest << " " << once.largest;
        EXPECT_TRUE(sameBits(late.smallest, once.smallest)) << late.smallest << " " << once.smallest;
        EXPECT_EQ(travel::ratioText(late), travel::ratioText(once));
        for (size_t k = 0; k < late.level.size(); ++k)
            ASSERT_TRUE(sameBits(late.level[k], once.level[k])) << k << ": " << late.level[k] << " " << once.level[k];
    }
    // Beyond the edge the largest level comes from the extended sums: a square root beyond the
    // double's own root of its range, finite, with a finite ratio.
    const Pattern over = patternOf({"", {0, 1.256637, above, 0}, 1, false}, false);
    EXPECT_GT(over.largest, std::sqrt(std::numeric_limits<double>::max()));
    ASSERT_EQ(over.kind, RatioKind::Finite);
    EXPECT_GT(over.ratio, 1);
}

// Two finite waves whose double sum overflows: the extended sum adds the waves
// themselves, so the point's level is finite and the ratio a number.
TEST(Accumulators, TotalBeyondRangeOfTwoFiniteWavesIsSummedFromTheWaves) {
    for (const bool atOnce : {false, true}) {
        SCOPED_TRACE(atOnce);
        travel::Accumulators sums;
        if (atOnce)
            for (int i = 0; i <= travel::Accumulators::kHeldTerms; ++i) sums.add(0, travel::Waves{});
        sums.add(0, travel::Waves{1e308, 1e308, std::numeric_limits<double>::infinity()});
        for (int k = 1; k < travel::kColumns; ++k) sums.add(k, travel::Waves{1e300, 0, 1e300});
        const Pattern p = sums.pattern();
        EXPECT_NEAR(p.largest, 2 * std::sqrt(0.4) * 1e308, 1e295);
        EXPECT_EQ(p.level[0], 1);
        EXPECT_NEAR(p.level[1], 0.5e-8, 1e-20);
        ASSERT_EQ(p.kind, RatioKind::Finite);
        EXPECT_NEAR(p.ratio, 2e8, 1e-6);
    }
}

TEST(Pattern, FullReflectionWithoutPhaseLiesFlatOnTheAxis) {
    const Pattern p = animate({0, 0, -1, 0}, 1);
    for (double v : p.level) EXPECT_EQ(v, 0);
}

TEST(Pace, SpeedSetsTheTimeBetweenFrames) {
    EXPECT_EQ(travel::frameIntervalMs(1), 40);  // a period in 4 s
    EXPECT_EQ(travel::frameIntervalMs(2), 20);
    EXPECT_EQ(travel::frameIntervalMs(3), 10);  // a period in 1 s
    for (double other : {0.0, 4.0, 2.5, -1.0, 1e308}) EXPECT_EQ(travel::frameIntervalMs(other), 20) << other;
}

}  // namespace
