// The probe voltage model, the meter needle and the termination catalogue as plain functions.
#include "catalogue.h"
#include "numbers/numbers.h"
#include "probe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <string>

namespace {

using vantrel::measure;
using vantrel::terminationFor;

constexpr double kOpen = 999999;

TEST(Probe, StandingWaveOfTheOpenEndAtTheEdgeCases) {
    struct {
        double p, E, E1, E2;
        bool peak, valley;
    } cases[] = {
        {20, 1.17551, 1.15509, 1.19575, false, false},
        {37.5, 1.99990, 0, 0, true, false},
        {25, 0.0000999951, 0, 0, false, true},
        {50, 0.0000999951, 0, 0, false, true},
    };
    for (const auto& c : cases) {
        const auto m = measure({c.p, 62.5, kOpen, 0, 600, 1});
        EXPECT_NEAR(m.E, c.E, 5e-6 * std::max(1.0, c.E)) << c.p;
        if (c.E1 != 0) {
            EXPECT_NEAR(m.E1, c.E1, 5e-6) << c.p;
            EXPECT_NEAR(m.E2, c.E2, 5e-6) << c.p;
        }
        EXPECT_EQ(m.peak, c.peak) << c.p;
        EXPECT_EQ(m.valley, c.valley) << c.p;
        EXPECT_EQ(m.r, m.E);
    }
    EXPECT_NEAR(measure({25, 62.5, kOpen, 0, 600, 1}).E, 0.0000999951, 1e-10);
}

TEST(Probe, ShortAndMatchedLoads) {
    EXPECT_NEAR(measure({20, 62.5, 0, 0, 600, 1}).E, 1.61803, 1e-5);
    const auto g = vantrel::reflection(50, 0);
    EXPECT_EQ(g.re, 0);
    EXPECT_EQ(g.im, 0);
    for (double p : {2.0, 20.0, 33.3, 53.0}) EXPECT_NEAR(measure({p, 66.3, 50, 0, 600, 1}).E, 1.0, 1e-12);
    // Equal neighbours light both lamps.
    const auto m = measure({20, 66.3, 50, 0, 0, 1});
    EXPECT_TRUE(m.peak && m.valley);
}

TEST(Probe, TheReferenceChangesOnlyTheRatioAndTheMeter) {
    const auto a = measure({20, 62.5, kOpen, 0, 600, 1});
    const auto b = measure({20, 62.5, kOpen, 0, 600, 2});
    EXPECT_EQ(a.E, b.E);
    EXPECT_EQ(a.peak, b.peak);
    EXPECT_DOUBLE_EQ(b.r, a.r / 2);
    EXPECT_DOUBLE_EQ(b.s, 2 / a.E);
}

TEST(Probe, DivisionsByZeroGiveValuesTheReadoutsCanName) {
    // Reference 0: reading beyond any scale, ratio 0.
    auto m = measure({20, 62.5, kOpen, 0, 600, 0});
    EXPECT_TRUE(std::isinf(m.r));
    EXPECT_EQ(m.s, 0);
    // Frequency 0: an infinitely long wave, |1 + Gamma| everywhere.
    m = measure({20, 62.5, kOpen, 0, 0, 1});
    EXPECT_NEAR(m.E, 1.9999, 1e-6);
    EXPECT_EQ(m.E, measure({40, 62.5, kOpen, 0, 0, 1}).E);
    // Probe exactly on a short: no voltage, an infinite ratio.
    m = measure({30, 30, 0, 0, 600, 1});
    EXPECT_EQ(m.E, 0);
    EXPECT_TRUE(std::isinf(m.s));
    // Z = -50 ohm: no finite reflection; neither lamp lights.
    m = measure({20, 62.5, -50, 0, 600, 1});
    EXPECT_TRUE(std::isinf(m.E));
    EXPECT_FALSE(m.peak || m.valley);
    // Resistances whose squares overflow still reflect like an open end.
    m = measure({20, 62.5, 1e300, 1e300, 600, 1});
    EXPECT_NEAR(m.E, 1.1756, 1e-4);
}

// The standing wave on a lossless 50-ohm line, from the physics: the wave
// toward the load and its reflection, Gamma = (Z - Z0) / (Z + Z0), add to
// |1 + Gamma e^(-2j beta d)| at d from the load (beta = 2 pi / lambda, the
// wavelength c / f with the programs' circle constant), between 1 - |Gamma|
// and 1 + |Gamma|. Every termination of the catalogue at every millimetre
// from 2 to 53 cm, frequencies from a typed 0 to 3 GHz and a negative one,
// two references; the neighbours are the voltages a millimetre on either side.
TEST(Probe, IsTheStandingWaveOfTheReflectionOverTheCatalogue) {
    long compared = 0, differing = 0;
    std::string first;
    for (const std::string_view name : vantrel::terminationNames()) {
        for (const double f : {600.0, 1000.0, 0.0, 1.0, 299.792458, 450.0, 1234.5678, 3000.0, -600.0}) {
            const vantrel::Termination t = terminationFor(name, f);
            const std::complex<double> z(t.resistance, t.reactance);
            const std::complex<double> gamma = (z - 50.0) / (z + 50.0);
            const double beta = f == 0 ? 0 : 2 * num::kPi / (3e8 / (f * 1e6));  // rad/m
            auto wave = [&](double d) { return std::abs(1.0 + gamma * std::polar(1.0, -2 * beta * d)); };
            for (int mm = 20; mm <= 530; ++mm) {
                const double p = mm / 10.0;
                const double d = (t.position - p) / 100;  // m, probe to termination
                for (const double M : {1.0, 1.29305}) {
                    const vantrel::Measurement m = measure({p, t.position, t.resistance, t.reactance, f, M});
                    ++compared;
                    auto near = [](double a, double b) {
                        return a == b || std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
                    };
                    const bool inside = m.E >= 1 - std::abs(gamma) - 1e-12 && m.E <= 1 + std::abs(gamma) + 1e-12;
                    if (near(m.E, wave(d)) && near(m.E1, wave(d - 0.001)) && near(m.E2, wave(d + 0.001)) && inside &&
                        near(m.r, m.E / M) && near(m.s, M / m.E))
                        continue;
                    if (differing++ == 0)
                        first = std::string(name) + " at " + std::to_string(p) + " cm, " + std::to_string(f) +
                                " MHz: E " + std::to_string(m.E) + ", expected " + std::to_string(wave(d));
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "first at " << first;
    EXPECT_EQ(compared, 55L * 9 * 511 * 2);
}

// The readouts' texts: 4 places, ties judged on the value as a student reads
// it (1.29305 is a tie and goes to the even 1.293), and words where there is
// no finite number.
TEST(Readout, FourPlacesOrAWord) {
    const std::pair<double, const char*> cases[] = {
        {1.29305, " 1.293"},
        {1.17551, " 1.1755"},
        {0.0000999951, " .0001"},
        {10000.4900049, " 10000.49"},
        {-0.00004, " 0"},
        {0, " 0"},
        {-0.85071, "-.8507"},
        {std::numeric_limits<double>::quiet_NaN(), "MeterOff"},
        {std::numeric_limits<double>::infinity(), "Infinite"},
        {-std::numeric_limits<double>::infinity(), "-Infinite"},
    };
    for (const auto& [v, text] : cases) EXPECT_EQ(vantrel::readoutText(v), text) << v;
}

TEST(Needle, AngleFollowsTheReadingUpToTheStop) {
    constexpr double deg = 180 / num::kPi;
    struct {
        double r, degrees;
        bool off;
    } cases[] = {{0, 135, false},    {0.5, 90, false}, {1, 45, false},     {1.05, 40.5, false},
                 {1.07, 38.7, true}, {2, 38.7, true},  {1000, 38.7, true}, {-0.5, 180, false}};
    for (const auto& c : cases) {
        const auto n = vantrel::needleFor(c.r);
        EXPECT_NEAR(n.theta * deg, c.degrees, 1e-9) << c.r;
        EXPECT_EQ(n.offScale, c.off) << c.r;
    }
    EXPECT_TRUE(vantrel::needleFor(std::nan("")).offScale);
    EXPECT_TRUE(vantrel::needleFor(INFINITY).offScale);
}

TEST(Catalogue, FiftyFiveEntriesInListOrder) {
    const auto names = vantrel::terminationNames();
    ASSERT_EQ(names.size(), 55u);
    EXPECT_EQ(names[0], "Unterminated");
    EXPECT_EQ(names[14], "10dB Atten. (Short)");
    EXPECT_EQ(names[15], "Load 01");
    EXPECT_EQ(names[54], "Load 40");
}

TEST(Catalogue, EntriesGiveTheirPositionAndImpedance) {
    struct {
        const char* name;
        double pos, re, im;
    } cases[] = {
        {"Unterminated", 62.5, kOpen, 0},
        {"WO3", 66.2, kOpen, 0},
        {"WN3", 66.2, 0, 0},
        {"L10L", 72.5, kOpen, 0},
        {"L10L+WO3", 76.2, kOpen, 0},
        {"L10L+WN3", 76.2, 0, 0},
        {"50 Ohm", 66.3, 50, 0},
        {"100 Ohm", 66.3, 100, 0},
        {"200 Ohm", 66.3, 200, 0},
        {"3dB Atten. (Open)", 73.7, 150, 0},
        {"3dB Atten. (Short)", 73.7, 13.33333, 0},
        {"6dB Atten. (Open)", 73.7, 83.33333, 0},
        {"6dB Atten. (Short)", 73.7, 30, 0},
        {"10dB Atten. (Open)", 73.7, 550.0 / 9, 0},
        {"10dB Atten. (Short)", 73.7, 450.0 / 11, 0},
        {"Load 01", 66.2, 80, 50.000332037477},
        {"Load 02", 66.2, 80, 60.000021453854},
        {"Load 03", 66.2, 80, 70.0000878613494},
        {"Load 04", 66.2, 80, 80.0000034723974},
        {"Load 05", 66.2, 80, 89.9999944816691},
        {"Load 06", 66.2, 80, 99.9999100927171},
        {"Load 07", 66.2, 80, 109.999976500213},
        {"Load 08", 66.2, 80, 120.000042907708},
        {"Load 09", 66.2, 80, 130.000109315203},
        {"Load 10", 66.2, 80, 139.99998722714},
        {"Load 11", 66.2, 95, 50.000332037477},
        {"Load 20", 66.2, 95, 139.99998722714},
        {"Load 21", 66.2, 110, 50.000332037477},
        {"Load 35", 66.2, 125, 89.9999944816691},
        {"Load 40", 66.2, 125, 139.99998722714},
        {"", 0, 0, 0},
        {"unterminated", 0, 0, 0},
        {"Load 41", 0, 0, 0},
        {" WO3", 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto t = terminationFor(c.name, 600);
        EXPECT_EQ(t.position, c.pos) << c.name;
        EXPECT_EQ(t.resistance, c.re) << c.name;
        // The reactances at 600 MHz as field text: what later reads see.
        EXPECT_EQ(num::fieldNumber(num::fieldText(t.reactance)), c.im) << c.name;
    }
    // The 10 dB attenuators hold the quotients a division gives when chosen.
    volatile double nine = 9, eleven = 11;
    EXPECT_EQ(terminationFor("10dB Atten. (Open)", 600).resistance, 550 / nine);
    EXPECT_EQ(terminationFor("10dB Atten. (Short)", 600).resistance, 450 / eleven);
}

TEST(Catalogue, SeriesReactanceFollowsTheFrequency) {
    EXPECT_EQ(num::fieldText(terminationFor("Load 01", 1000).reactance), " 83.3338867291284");
    EXPECT_EQ(terminationFor("Load 01", 0).reactance, 0);
    EXPECT_LT(terminationFor("Load 07", -600).reactance, 0);
    EXPECT_EQ(terminationFor("WO3", 1000).reactance, 0);
}

}  // namespace
