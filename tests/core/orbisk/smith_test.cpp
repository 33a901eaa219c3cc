// The chart's physics without a window: reflection coefficient, grid values and
// dots, wavelength scale, rotation and the length rule.
#include "grid_dots.h"
#include "numbers/numbers.h"
#include "smith.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using orbisk::reflectionOf;
using orbisk::Toward;

TEST(ReflectionOf, KnownLoads) {
    struct Case {
        double R, X, Zo, re, im;
    } const cases[] = {
        {50, 0, 50, 0, 0},                                                      // matched
        {0, 0, 50, -1, 0},                                                      // short circuit
        {50, 50, 50, 0.2, 0.4},                                                 // z = 1 + j
        {100, 0, 50, 1.0 / 3, 0}, {25, 0, 50, -1.0 / 3, 0}, {0, 50, 50, 0, 1},  // z = j sits on the rim at the top
        {50, -50, 50, 0.2, -0.4},                                               // capacitive: lower half
        {50, 0, -25, 3, 0},  // a negative line impedance leaves the chart
    };
    for (const Case& c : cases) {
        const auto g = reflectionOf(c.R, c.X, c.Zo);
        ASSERT_TRUE(g) << c.R << " " << c.X << " " << c.Zo;
        EXPECT_NEAR(g->re, c.re, 1e-15) << c.R << " " << c.X;
        EXPECT_NEAR(g->im, c.im, 1e-15) << c.R << " " << c.X;
        EXPECT_NEAR(g->magnitude, std::hypot(c.re, c.im), 1e-15);
    }
}

TEST(ReflectionOf, NoResultWithoutFiniteReflection) {
    const double big = std::numeric_limits<double>::max();
    struct Case {
        double R, X, Zo;
    } const cases[] = {
        {50, 0, 0},                      // no line impedance
        {0, 0, 0},     {50, 0, -50},     // z = -1
        {big, 0, 50},                    // |z + 1|² overflows
        {50, big, 50}, {50, 0, 1e-320},  // r overflows
    };
    for (const Case& c : cases) EXPECT_FALSE(reflectionOf(c.R, c.X, c.Zo)) << c.R << " " << c.X << " " << c.Zo;
}

TEST(Grid, ValueListsStopBelowHundred) {
    EXPECT_EQ(orbisk::resistanceValues(), (std::vector<double>{0, 0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50}));
    EXPECT_EQ(orbisk::reactanceValues(), (std::vector<double>{0.1, 0.2, 0.5, 1, 2, 5, 10, 20, 50}));
    // The step after 50 lands exactly on 100, which ends both lists.
    EXPECT_EQ(50 * orbisk::gridFactor(3), 100.0);
}

TEST(Grid, CircleScansRunTheirStepCounts) {
    const std::vector<double> r = orbisk::resistanceValues();
    const int steps[] = {10000, 9090, 8333, 6666, 5000, 3333, 1666, 909, 476, 196};
    ASSERT_EQ(r.size(), std::size(steps));
    int total = 0;
    for (size_t n = 0; n < r.size(); ++n) {
        int dots = 0;
        double first = 2;
        bool finiteAll = true;
        orbisk::forEachCircleDot(r[n], [&](double x, double y) {
            if (dots == 0) first = x;
            finiteAll = finiteAll && std::isfinite(y);
            ++dots;
        });
        EXPECT_EQ(dots, 2 * steps[n]) << "r = " << r[n];
        EXPECT_TRUE(finiteAll) << "r = " << r[n];
        // One step right of the leftmost point, which is not drawn.
        EXPECT_NEAR(first, (r[n] - 1) / (r[n] + 1) + 0.0002, 1e-12) << "r = " << r[n];
        total += dots;
    }
    EXPECT_EQ(orbisk::resistanceCircleDots()->size(), size_t(total));
}

TEST(Grid, ArcScansStartAndPassTheRimTest) {
    EXPECT_EQ(orbisk::arcScanStart(0.1), -1);
    EXPECT_EQ(orbisk::arcScanStart(0.2), -1);
    EXPECT_EQ(orbisk::arcScanStart(0.5), -1);
    EXPECT_EQ(orbisk::arcScanStart(1), 0);
    EXPECT_NEAR(orbisk::arcScanStart(50) + 0.0005, 0.9805, 1e-15);

    // Every drawn dot lies inside the unit circle on one of the four circles.
    int total = 0;
    for (double x : orbisk::reactanceValues()) {
        orbisk::forEachArcDot(x, [&](double i, double y) {
            ++total;
            ASSERT_LT(std::hypot(i, y), 1.0);
            const double d = std::min(std::fabs(std::hypot(i - 1, y - 1 / x) - 1 / x),
                                      std::fabs(std::hypot(i - 1, y + 1 / x) - 1 / x));
            ASSERT_LT(d, 1e-9) << "x = " << x << " at " << i << ", " << y;
        });
    }
    EXPECT_NEAR(total, 31000, 500);  // about 31,000 of the candidates are drawn
    EXPECT_EQ(orbisk::reactanceArcDots()->size(), size_t(total));
}

TEST(Grid, StepFactorIsTheRuleWrittenOut) {
    // The rule's 2.25 + (−1)^k · 0.25, exactly: 2.5 for even k, 2 for odd k.
    for (int k = 0; k <= 3; ++k) EXPECT_EQ(orbisk::gridFactor(k), 2.25 + ((k % 2 == 0) ? 0.25 : -0.25)) << k;
}

// The grid's dots straight from the rule, roots as powers of 0.5, each dot
// rounded to single precision as the surface is handed it.
std::vector<common::Dot> ruleCircleDots() {
    std::vector<common::Dot> dots;
    for (double r : orbisk::resistanceValues()) {
        const double center = r / (r + 1), radiusSquared = 1 / ((r + 1) * (r + 1));
        for (double i = (r - 1) / (r + 1) + 0.0002; i <= 1; i += 0.0002) {
            const double y = std::pow(radiusSquared - (i - center) * (i - center), 0.5);
            dots.push_back({float(i), float(y)});
            dots.push_back({float(i), float(-y)});
        }
    }
    return dots;
}

std::vector<common::Dot> ruleArcDots() {
    std::vector<common::Dot> dots;
    for (double x : orbisk::reactanceValues()) {
        const double radius = 1 / x;
        for (double i = ((x < 0.5) ? -1 : 1 - 1 / x) + 0.0005; i <= 1; i += 0.0005) {
            const double s = std::pow(radius * radius - (i - 1) * (i - 1), 0.5);
            for (double y : {s + radius, s - radius, -s + radius, -s - radius})
                if (std::pow(i * i + y * y, 0.5) < 1) dots.push_back({float(i), float(y)});
        }
    }
    return dots;
}

// Bit for bit, so that a -0 would count as a difference too.
void expectSameDots(const std::vector<common::Dot>& got, const std::vector<common::Dot>& rule) {
    ASSERT_EQ(got.size(), rule.size());
    for (size_t n = 0; n < got.size(); ++n) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got[n].x), std::bit_cast<std::uint32_t>(rule[n].x)) << n;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(got[n].y), std::bit_cast<std::uint32_t>(rule[n].y)) << n;
    }
}

TEST(Grid, DotListsAreTheRuleDotForDot) {
    expectSameDots(*orbisk::resistanceCircleDots(), ruleCircleDots());
    expectSameDots(*orbisk::reactanceArcDots(), ruleArcDots());
}

TEST(Grid, DotListsAreComputedOnceAndShared) {
    EXPECT_EQ(orbisk::resistanceCircleDots().get(), orbisk::resistanceCircleDots().get());
    EXPECT_EQ(orbisk::reactanceArcDots().get(), orbisk::reactanceArcDots().get());
}

TEST(WavelengthScale, Readings) {
    const double pi = num::kPi;
    EXPECT_EQ(orbisk::wavelengthReading(pi), 0.5);  // short circuit, a full half wave round
    EXPECT_EQ(orbisk::wavelengthReading(pi - 1e-9), 0);
    EXPECT_EQ(orbisk::wavelengthReading(0), 0.25);  // open circuit
    EXPECT_EQ(orbisk::wavelengthReading(pi / 2), 0.125);
    EXPECT_EQ(orbisk::wavelengthReading(1.5 * pi), 0.375);
    EXPECT_EQ(orbisk::wavelengthReading(2 * pi - 1e-9), 0.25);
    EXPECT_EQ(orbisk::wavelengthReading(pi + 1e-9), 0.5);  // just clockwise of the short
}

TEST(Vswr, RoundedOrInfinite) {
    EXPECT_EQ(orbisk::vswrText(0), " 1");
    EXPECT_EQ(orbisk::vswrText(1.0 / 3), " 2");
    EXPECT_EQ(orbisk::vswrText(std::sqrt(0.2)), " 2.62");
    EXPECT_EQ(orbisk::vswrText(0.998), " 999");
    EXPECT_EQ(orbisk::vswrText(0.9985), "Infinite");  // 1332.33 is above 1000
    EXPECT_EQ(orbisk::vswrText(1), "Infinite");
    EXPECT_EQ(orbisk::vswrText(3), "Infinite");
}

// The limit itself: a VSWR that rounds to exactly 1000 is still a number; the
// next step of the rounding, 1000.01, is not.
TEST(Vswr, ExactlyAThousandIsANumber) {
    const auto magnitudeFor = [](double vswr) { return (vswr - 1) / (vswr + 1); };  // |Γ| of that ratio
    const struct {
        double vswr;
        const char* text;
    } cases[] = {{999.996, " 1000"}, {1000, " 1000"}, {1000.004, " 1000"}, {1000.006, "Infinite"}};
    for (const auto& c : cases) {
        const double m = magnitudeFor(c.vswr);
        ASSERT_LT(m, 1);
        EXPECT_EQ(orbisk::vswrText(m), c.text) << c.vswr << " from |Gamma| " << m;
    }
    ASSERT_EQ(num::roundHalfUp((1 + magnitudeFor(1000)) / (1 - magnitudeFor(1000)), 2), 1000);
}

TEST(Rotation, ShortTowardGeneratorSplitsAtFullTurn) {
    const auto g = reflectionOf(0, 0, 50);
    const orbisk::Rotation rot = orbisk::rotationAlong(*g, Toward::Generator, 0.25, 50);
    ASSERT_TRUE(rot.moves);
    ASSERT_EQ(rot.arcCount, 2);
    // The end angle is exactly 0: the first arc has no length, the second is the upper rim.
    EXPECT_EQ(float(rot.arcs[0].start), float(orbisk::kTwoPi));
    EXPECT_EQ(float(rot.arcs[0].end), float(orbisk::kTwoPi));
    EXPECT_EQ(float(rot.arcs[1].start), 1e-13f);
    EXPECT_NEAR(rot.arcs[1].end, num::kPi, 1e-15);
    EXPECT_EQ(rot.endMarker, " .25");
    EXPECT_EQ(rot.zrR, "open");
    EXPECT_EQ(rot.zrI, "open");
}

TEST(Rotation, StartMarkers) {
    EXPECT_EQ(orbisk::startMarker(*reflectionOf(0, 0, 50), Toward::Generator), 0.0);  // the short reads 0, not 0.5
    EXPECT_EQ(orbisk::startMarker(*reflectionOf(0, 0, 50), Toward::Load), 0.0);
    EXPECT_EQ(orbisk::startMarker(*reflectionOf(1e9, 0, 50), Toward::Generator), 0.25);  // next to the open
    EXPECT_EQ(orbisk::startMarker(*reflectionOf(0, 50, 50), Toward::Generator), 0.125);  // Γr exactly 0, Γi = 1
    EXPECT_EQ(orbisk::startMarker(*reflectionOf(0, 50, 50), Toward::Load), 0.375);
    EXPECT_FALSE(orbisk::startMarker(*reflectionOf(50, 0, 50), Toward::Generator));  // matched: no marker
}

TEST(Rotation, RotatedImpedanceOrOpen) {
    struct Case {
        orbisk::Point rotated;
        const char* re;
        const char* im;
    } const cases[] = {
        {{0, 0}, " 50", " 0"},
        {{0, -1.0 / 3}, " 40", "-30"},
        {{0, 1.0 / 3}, " 40", " 30"},
        {{-1, 0}, " 0", " 0"},
        {{1, 0}, "open", "open"},
        {{1 - 3e-4, 0}, "open", "open"},   // |1 - Γ'|² = 9e-8, within the open limit
        {{1 - 4e-4, 0}, " 249950", " 0"},  // 1.6e-7: a number again
        {{0.5, 0.5}, " 50", " 100"},
    };
    for (const Case& c : cases) {
        const auto texts = orbisk::rotatedImpedanceTexts(c.rotated, 50);
        EXPECT_EQ(texts[0], c.re) << c.rotated.x << ", " << c.rotated.y;
        EXPECT_EQ(texts[1], c.im) << c.rotated.x << ", " << c.rotated.y;
    }
}

TEST(Rotation, RotatedImpedanceIsTheExpandedProduct) {
    // Zo·(1 + Γ')·conj(1 − Γ') / |1 − Γ'|² with the products written out as
    // the rule has them, over a grid of rotated points in and around the chart.
    auto expanded = [](double px, double py, double Zo) -> std::array<std::string, 2> {
        const double n = (1 - px) * (1 - px) + (-py) * (-py);
        if (n <= 1e-7) return {"open", "open"};
        const double re = (1 + px) * (1 - px) + (-py) * py;
        const double im = py * (1 - px) - (1 + px) * (-py);
        return {num::fieldText(num::roundHalfUp(re * Zo / n, 1)), num::fieldText(num::roundHalfUp(im * Zo / n, 1))};
    };
    for (int a = -120; a <= 120; ++a)
        for (int b = -120; b <= 120; ++b) {
            const double px = a / 100.0 + 1e-4 / 3, py = b / 100.0 - 1e-4 / 7;
            EXPECT_EQ(orbisk::rotatedImpedanceTexts({px, py}, 50), expanded(px, py, 50)) << px << ", " << py;
        }
}

// Rotations a hair short of half a wavelength: one arc (or two across angle 0)
// that spans 4·pi·L, just short of a full turn, never wrapped to nothing.
TEST(Rotation, NearlyHalfAWavelengthIsNearlyAFullTurn) {
    const auto g = reflectionOf(100, 0, 50);
    for (double L : {0.49999999, 0.4999999999})
        for (Toward toward : {Toward::Generator, Toward::Load}) {
            const orbisk::Rotation rot = orbisk::rotationAlong(*g, toward, L, 50);
            ASSERT_TRUE(rot.moves);
            double span = 0;
            for (int i = 0; i < rot.arcCount; ++i) {
                EXPECT_LE(rot.arcs[i].start, rot.arcs[i].end);
                span += rot.arcs[i].end - rot.arcs[i].start;
            }
            EXPECT_LT(span, orbisk::kTwoPi) << L;
            EXPECT_NEAR(span, 4 * num::kPi * L, 1e-12) << L;
        }
}

TEST(Rotation, StopsForMatchedLoadOrNoLength) {
    const orbisk::Rotation matched = orbisk::rotationAlong(*reflectionOf(50, 0, 50), Toward::Generator, 0.2, 50);
    EXPECT_EQ(matched.vswr, " 1");
    EXPECT_FALSE(matched.moves);
    const orbisk::Rotation still = orbisk::rotationAlong(*reflectionOf(100, 0, 50), Toward::Load, 0, 50);
    EXPECT_EQ(still.vswr, " 2");
    EXPECT_FALSE(still.moves);
}

TEST(Rotation, HugeLineImpedanceGivesNoInfiniteText) {
    // Zo near the top of the double range: the de-normalized impedance would overflow.
    const double zo = 1e308;
    const auto g = reflectionOf(0, 0, zo);
    ASSERT_TRUE(g);
    for (double s : {-0.125, -0.2, -0.249999, 0.1}) {  // negative: toward the generator
        const orbisk::Rotation rot =
            orbisk::rotationAlong(*g, s < 0 ? Toward::Generator : Toward::Load, std::fabs(s), zo);
        EXPECT_EQ(rot.vswr, "Infinite");
        for (const std::string& t : {rot.zrR, rot.zrI, rot.endMarker}) {
            EXPECT_EQ(t.find("nf"), std::string::npos) << t;
            EXPECT_EQ(t.find("Undefined"), std::string::npos) << t;
        }
    }
    // Zo·2·py / n beyond the double range: the readout stays blank.
    const orbisk::Rotation rot = orbisk::rotationAlong(*g, Toward::Generator, 0.2, zo);
    EXPECT_EQ(rot.zrR, " 0");
    EXPECT_EQ(rot.zrI, "");
}

TEST(LengthRule, ReducesIntoHalfWavelength) {
    struct Case {
        double in, out;
    } const cases[] = {
        {-0.3, 0},        {0.75, 0.25},
        {0.5, 0},         {1, 0},
        {0.49, 0.49},     {0, 0},
        {0.7, 0.7 - 0.5},  // 0.19999999999999996, shown as .2
        {1e300, 0},       {std::numeric_limits<double>::max(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(orbisk::checkedLength(c.in), c.out) << c.in;
}

}  // namespace
