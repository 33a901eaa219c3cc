// The lab exercise without a window: a sweep against one measurement per
// position, the maxima and minima it reads off, the reduction of a reading
// to the minimum's distance in wavelengths, and the hidden loads of a seed.
#include "lab.h"
#include "measure_load.h"
#include "sweep.h"

#include "catalogue.h"
#include "numbers/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace vantrel;

MeasureInputs inputsFor(const char* termination, double f = 600, double reference = 1) {
    const Termination t = terminationFor(termination, f);
    return {20, t.position, t.resistance, t.reactance, f, reference};
}

TEST(Sweep, EveryRowIsTheMeasurementAtThatStep) {
    const Sweep s = recordSweep(inputsFor("Load 17", 600, 1.7));
    ASSERT_EQ(s.rows.size(), 511u);  // 2.0, 2.1, ..., 53.0
    double p = 2;
    for (const SweepRow& r : s.rows) {
        EXPECT_EQ(r.position, p);
        MeasureInputs in = inputsFor("Load 17", 600, 1.7);
        in.probe = p;
        const Measurement m = measure(in);
        EXPECT_EQ(r.reading.E, m.E) << p;
        EXPECT_EQ(r.reading.s, m.s) << p;
        EXPECT_EQ(r.voltage, readoutText(m.E)) << p;
        EXPECT_EQ(r.swr, readoutText(m.s)) << p;
        p = num::fieldNumber(num::fieldText(p + 0.1));
    }
    EXPECT_EQ(s.rows.back().position, 53);
}

TEST(Sweep, MaximaMinimaAndSpacing) {
    struct Case {
        const char* termination;
        double f;
        std::vector<double> maxima, minima;
        double spacing;
    };
    const Case cases[] = {
        // An open end at 62.5 cm: maxima a whole half wavelength (25 cm) from it, minima a quarter more.
        {"Unterminated", 600, {12.5, 37.5}, {25, 50}, 25},
        // A short at 66.2 cm: the voltage vanishes there and every 25 cm before it.
        {"WN3", 600, {3.7, 28.7}, {16.2, 41.2}, 25},
        {"WN3", 1000, {13.7, 28.7, 43.7}, {6.2, 21.2, 36.2, 51.2}, 15},
        // The worked case: minima at 26.6 and 51.6 cm.
        {"Load 17", 600, {14.1, 39.1}, {26.6, 51.6}, 25},
    };
    for (const Case& c : cases) {
        const Sweep s = recordSweep(inputsFor(c.termination, c.f));
        EXPECT_TRUE(s.standingWave) << c.termination;
        EXPECT_EQ(s.maxima, c.maxima) << c.termination << " at " << c.f;
        EXPECT_EQ(s.minima, c.minima) << c.termination << " at " << c.f;
        EXPECT_NEAR(s.spacing, c.spacing, 1e-9) << c.termination;
        // The marks are where the Max and Min lamps light at that step.
        for (const SweepRow& r : s.rows) {
            const bool marked = std::count(s.maxima.begin(), s.maxima.end(), r.position) > 0;
            EXPECT_EQ(marked, r.reading.peak) << c.termination << " " << r.position;
        }
    }
}

TEST(Sweep, MatchedLineHasNoExtremaAndTheCsvReadsAsTheReadouts) {
    const Sweep matched = recordSweep(inputsFor("50 Ohm"));
    EXPECT_FALSE(matched.standingWave);
    EXPECT_TRUE(matched.maxima.empty());
    EXPECT_TRUE(matched.minima.empty());
    EXPECT_EQ(sweepReadings(matched).front(), "No standing wave: the voltage is the same at every position.");

    const std::string csv = sweepCsv(recordSweep(inputsFor("Unterminated")));
    std::istringstream lines(csv);
    std::string line;
    std::vector<std::string> rows;
    while (std::getline(lines, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 512u);
    // Each column named with its unit: the third is the SWR box against the reference, not the load's SWR.
    EXPECT_EQ(rows[0],
              "position (cm),voltage (relative to incident amplitude 1),"
              "SWR box reading (stored reference / voltage)");
    EXPECT_EQ(rows[1], "2,0.4974,2.0106");
    EXPECT_EQ(rows[181], "20,1.1755,0.8507");  // the start's readouts, Emeas 1.1755 and VSWR 0.8507
    EXPECT_EQ(rows[231], "25,0.0001,10000.49");
    EXPECT_EQ(rows.back(), "53,0.7362,1.3583");
}

TEST(Sweep, ReadingsNameTheMarksAndTheWavelength) {
    const std::vector<std::string> lines = sweepReadings(recordSweep(inputsFor("Unterminated")));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Maxima (red) at 12.5, 37.5 cm");
    EXPECT_EQ(lines[1], "Minima (green) at 25, 50 cm");
    EXPECT_EQ(lines[2], "Spacing 25 cm, half a wavelength; the wavelength at 600 MHz is 50 cm");
    EXPECT_EQ(lines[3], "Highest 1.9999, lowest 0.0001: SWR (highest / lowest) 19999.98");
}

// A voltage that is only the rounding residue of a zero (a short's minimum
// computes as about 1e-12) is no voltage in the lab: the SWR against it is
// infinite, never a 13-digit number.
TEST(Sweep, AShortsMinimumReadsInfinite) {
    struct Case {
        double reference, E;
        double ratio;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1, 0, inf},         {1, 8.27e-13, inf}, {0.9635, 9.99e-10, inf},
        {1, 2e-9, 1 / 2e-9}, {1, 1e-4, 1e4},     {-1, 1e-13, -inf},
    };
    for (const Case& c : cases) EXPECT_EQ(labRatio(c.reference, c.E), c.ratio) << c.E;
    EXPECT_TRUE(std::isnan(labRatio(0, 1e-12)));  // no voltage against no reference: MeterOff

    const Sweep s = recordSweep(inputsFor("WN3"));
    const SweepRow& atMinimum =
        *std::find_if(s.rows.begin(), s.rows.end(), [](const SweepRow& r) { return r.position == 16.2; });
    ASSERT_GT(atMinimum.reading.E, 0) << "the residue this case is about";
    ASSERT_LT(atMinimum.reading.E, kZeroVoltage);
    std::istringstream csv(sweepCsv(s));
    std::string line, row;
    while (std::getline(csv, line))
        if (line.rfind("16.2,", 0) == 0) row = line;
    EXPECT_EQ(row, "16.2,0,Infinite");
    EXPECT_EQ(sweepReadings(s).back(), "Highest 2, lowest 0: SWR (highest / lowest) Infinite");

    // Read off and handed on as Infinite: Orbisk takes it as a pure reactance, here the short itself.
    common::FormModel form(loadform::kControls);
    MeasureLoadLogic logic(form);
    logic.fromSweep(s);
    EXPECT_EQ(form.text(loadform::id::SwrAtMinimum), "Infinite");
    EXPECT_EQ(form.text(loadform::id::MinimumZ), "0");
    ASSERT_TRUE(logic.reading());
    EXPECT_EQ(handOverLine(*logic.reading()), "--vswr Infinite --min 0");
    EXPECT_TRUE(form.enabled(loadform::id::HandOver));
}

// A plateau (two neighbouring steps with equal voltages, the Max lamp lit at
// both) is one extremum, at its first step. A short a hair below 64.05 cm
// puts a maximum half-way between 51.5 and 51.6 cm, where the two voltages
// come out equal to the last bit.
TEST(Sweep, APlateauIsOneExtremum) {
    const Sweep s = recordSweep({20, 64.04999999999923, 0, 0, 600, 1});
    const auto at = [&](double p) {
        return *std::find_if(s.rows.begin(), s.rows.end(), [p](const SweepRow& r) { return r.position == p; });
    };
    const SweepRow a = at(51.5), b = at(51.6);
    ASSERT_EQ(a.reading.E, b.reading.E);
    ASSERT_TRUE(a.reading.peak && b.reading.peak);
    EXPECT_EQ(std::count(s.maxima.begin(), s.maxima.end(), 51.5), 1);
    EXPECT_EQ(std::count(s.maxima.begin(), s.maxima.end(), 51.6), 0);
    EXPECT_NEAR(s.spacing, 25, 0.1 + 1e-9);  // within a step: the plateau counts at its first
}

TEST(MeasureLoad, AMatchedLinesSweepLeavesNothingOfTheLastReading) {
    common::FormModel form(loadform::kControls);
    MeasureLoadLogic logic(form);
    namespace id = loadform::id;
    logic.fromSweep(recordSweep(inputsFor("WN3")));
    ASSERT_TRUE(form.enabled(id::HandOver));
    logic.fromSweep(recordSweep(inputsFor("50 Ohm")));
    EXPECT_EQ(form.text(id::HandOverStatus), "The sweep shows no voltage minimum: nothing to read off.");
    for (common::ControlId c :
         {id::SwrAtMinimum, id::MinimumAt, id::DistanceCm, id::WavelengthCm, id::DistanceWl, id::MinimumZ})
        EXPECT_EQ(form.text(c), "") << loadform::kControls[c.index].name;
    EXPECT_EQ(form.text(id::LoadAt), "66.3");
    EXPECT_FALSE(form.enabled(id::HandOver));
    EXPECT_FALSE(logic.reading());
}

TEST(MeasureLoad, TheSwrFieldTakesANumberOrInfinite) {
    struct Case {
        std::string text;
        std::optional<double> value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"4.7633", 4.7633},
        {" 4.7633", 4.7633},
        {"Infinite", inf},
        {"infinite ", inf},
        {"INF", inf},
        {"", std::nullopt},
        {"MeterOff", std::nullopt},
        {"-Infinite", std::nullopt},
        {std::string(400, '9'), std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(swrNumber(c.text), c.value) << c.text;
}

TEST(MeasureLoad, TheWorkedCaseFromASweep) {
    common::FormModel form(loadform::kControls);
    MeasureLoadLogic logic(form);
    logic.fromSweep(recordSweep(inputsFor("Load 17")));
    namespace id = loadform::id;
    EXPECT_EQ(form.text(id::SwrAtMinimum), "4.7633");
    EXPECT_EQ(form.text(id::MinimumAt), "26.6");
    EXPECT_EQ(form.text(id::LoadAt), "66.2");
    EXPECT_EQ(form.text(id::DistanceCm), "39.6");
    EXPECT_EQ(form.text(id::WavelengthCm), "50");
    EXPECT_EQ(form.text(id::DistanceWl), "0.292");
    EXPECT_EQ(form.text(id::MinimumZ), "10.4969");
    EXPECT_TRUE(form.enabled(id::HandOver));
    ASSERT_TRUE(logic.reading());
    EXPECT_EQ(handOverLine(*logic.reading()), "--vswr 4.7633 --min 0.292");

    // A reading that cannot be reduced: no results and no hand-over.
    form.setText(id::SwrAtMinimum, "0.5");
    logic.compute();
    EXPECT_EQ(form.text(id::DistanceWl), "");
    EXPECT_FALSE(form.enabled(id::HandOver));
}

TEST(MeasureLoad, ReductionToHalfAWavelength) {
    struct Case {
        double minimum, load, f, wavelengths;
    };
    const Case cases[] = {
        {26.6, 66.2, 600, 0.292},  // 39.6 cm of 50: 0.792, less a half wavelength
        {51.6, 66.2, 600, 0.292},  // the next minimum gives the same
        {50, 62.5, 600, 0.25},     // an open end: a quarter wavelength
        {41.2, 66.2, 600, 0},      // a short: at the load itself
        {28.7, 66.2, 1000, 0.25},  // 37.5 cm of 30
        {70, 66.2, 600, 0.424},    // a probe beyond the load: -0.076 wavelength, one half on
    };
    for (const Case& c : cases) {
        const LoadReading r = reduceReading(2, c.minimum, c.load, c.f);
        EXPECT_NEAR(r.distanceWavelengths, c.wavelengths, 1e-12) << c.minimum << " " << c.f;
        EXPECT_GE(r.distanceWavelengths, 0);
        EXPECT_LT(r.distanceWavelengths, 0.5);
        EXPECT_DOUBLE_EQ(r.minimumOhms, 25);
    }
}

TEST(MeasureLoad, TheExactMinimumAgreesWithTheSweep) {
    // For every series load at 600 MHz the sweep's first minimum lies within a
    // millimetre step of the exact one, and its SWR within the readouts' rounding.
    for (int n = 1; n <= 40; ++n) {
        const std::string name = std::string("Load ") + (n < 10 ? "0" : "") + std::to_string(n);
        const Termination t = terminationFor(name, 600);
        const Sweep s = recordSweep({20, t.position, t.resistance, t.reactance, 600, 1});
        ASSERT_FALSE(s.minima.empty()) << name;
        const LoadReading r = reduceReading(2, s.minima.front(), t.position, 600);
        const double exact = exactMinimum({t.resistance, t.reactance});
        double off = std::abs(r.distanceWavelengths - exact);
        off = std::min(off, 0.5 - off);
        EXPECT_LE(off, 0.05 / 50 + 1e-12) << name;  // half a millimetre step of a 50 cm wavelength
        EXPECT_NEAR(s.highest / s.lowest, exactSwr({t.resistance, t.reactance}),
                    0.002 * exactSwr({t.resistance, t.reactance}))
            << name;
    }
}

TEST(Exercise, SeedsAsTheTeacherTypesThem) {
    struct Case {
        const char* text;
        bool good;
        std::uint64_t value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {"9223372036854775807", true, 9223372036854775807ULL},
        {"9223372036854775808", false, 0},  // 2^63
        {"18446744073709551616", false, 0},
        {"-1", false, 0},
        {"+5", false, 0},
        {" 5", false, 0},
        {"5 ", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const Case& c : cases) {
        const auto seed = parseSeed(c.text);
        EXPECT_EQ(seed.has_value(), c.good) << c.text;
        if (c.good && seed) {
            EXPECT_EQ(*seed, c.value) << c.text;
        }
    }
    EXPECT_EQ(seedRefusal("x1"), "a seed is a whole number from 0 to 9223372036854775807, not 'x1'");
}

TEST(Exercise, TheSameLoadsForASeedOnEveryMachine) {
    // Pinned values: the generator and its use are the program's own, so a
    // seed handed out today gives these loads anywhere, with any compiler.
    const auto a = hiddenLoads(42);
    const auto b = hiddenLoads(42);
    for (int i = 0; i < kHiddenLoads; ++i) {
        EXPECT_EQ(a[i].z, b[i].z);
        EXPECT_EQ(a[i].kind, b[i].kind);
    }
    std::ostringstream pinned;
    for (const HiddenLoad& h : a) pinned << kindName(h.kind) << " " << h.z.real() << " " << h.z.imag() << "; ";
    EXPECT_EQ(pinned.str(), "reactive 0 -131; near short 1 -3; resistive 231 0; general 198 109; near open 2139 197; ");
}

TEST(Exercise, DifferentAcrossSeedsAndOneOfEachKind) {
    std::set<std::string> seen;
    for (std::uint64_t seed : {0ULL, 1ULL, 2ULL, 3ULL, 1000ULL, 9223372036854775807ULL})
        for (std::uint64_t k = 0; k < 40; ++k) {
            const auto loads = hiddenLoads(seed + k * 7919);
            std::ostringstream key;
            std::set<HiddenKind> kinds;
            for (const HiddenLoad& h : loads) {
                key << h.z << ";";
                kinds.insert(h.kind);
                const double r = h.z.real(), x = h.z.imag();
                const std::complex<double> g = (h.z - 50.0) / (h.z + 50.0);
                EXPECT_EQ(r, std::round(r));
                EXPECT_EQ(x, std::round(x));
                switch (h.kind) {
                    case HiddenKind::Resistive:
                        EXPECT_EQ(x, 0);
                        EXPECT_TRUE((r >= 10 && r <= 39) || (r >= 60 && r <= 300)) << r;
                        break;
                    case HiddenKind::Reactive:
                        EXPECT_EQ(r, 0);
                        EXPECT_NEAR(std::abs(g), 1, 1e-12);
                        EXPECT_GE(std::abs(x), 25);
                        break;
                    case HiddenKind::NearShort:  // at most 5 ohms each way: within a third of the short
                        EXPECT_LE(std::abs(h.z), std::sqrt(50.0));
                        EXPECT_LT(std::abs(g + 1.0), 0.32) << h.z;
                        break;
                    case HiddenKind::NearOpen:
                        EXPECT_LT(std::abs(g - 1.0), 0.1) << h.z;
                        break;
                    case HiddenKind::General:
                        EXPECT_GE(r, 20);
                        EXPECT_GE(std::abs(x), 20);
                        break;
                }
            }
            EXPECT_EQ(kinds.size(), 5u);
            seen.insert(key.str());
        }
    EXPECT_EQ(seen.size(), 240u);  // no two seeds of these gave the same five loads
}

TEST(Exercise, ImpedancesAsAStudentTypesThem) {
    struct Case {
        const char* text;
        bool good;
        double r, x;
    };
    const Case cases[] = {
        {"95+110j", true, 95, 110},   {"95-110j", true, 95, -110},
        {"95 + j110", true, 95, 110}, {"95-j110", true, 95, -110},
        {"50", true, 50, 0},          {"-30j", true, 0, -30},
        {"j30", true, 0, 30},         {"12.5+0.25i", true, 12.5, 0.25},
        {"110j+95", true, 95, 110},   {"", false, 0, 0},
        {"j", false, 0, 0},           {"95+", false, 0, 0},
        {"95 110", false, 0, 0},      {"95+110", false, 0, 0},
        {"1+2j+3j", false, 0, 0},     {"95,5+1j", false, 0, 0},
        {"abc", false, 0, 0},         {"9 5+1j", false, 0, 0},
        {"95 j110", false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto z = parseImpedance(c.text);
        EXPECT_EQ(z.has_value(), c.good) << c.text;
        if (c.good && z) {
            EXPECT_EQ(z->real(), c.r) << c.text;
            EXPECT_EQ(z->imag(), c.x) << c.text;
        }
    }
    EXPECT_EQ(impedanceText({95, 110}), "95 + j110 ohms");
    EXPECT_EQ(impedanceText({12.5, -3}), "12.5 - j3 ohms");
    EXPECT_EQ(impedanceText({50, 0}), "50 ohms");
}

TEST(Exercise, TheSecondAnswerShowsTheTrueLoad) {
    Exercise e(42);
    const std::complex<double> truth = e.loads()[0].z;
    const std::string near = std::to_string(static_cast<int>(truth.real())) + (truth.imag() < 0 ? "-" : "+") +
                             std::to_string(static_cast<int>(std::abs(truth.imag()))) + "j";
    EXPECT_NE(e.answer(0, "nonsense").find("is no impedance"), std::string::npos);
    EXPECT_EQ(e.answers(0), 0);  // a text that is no impedance does not count
    const std::string first = e.answer(0, near);
    EXPECT_NE(first.find("lies 0 from the true load"), std::string::npos) << first;
    EXPECT_NE(first.find("very close"), std::string::npos);
    EXPECT_NE(first.find("A second answer shows the true load."), std::string::npos);
    EXPECT_FALSE(e.revealed(0));
    const std::string second = e.answer(0, "1+1j");
    EXPECT_NE(second.find("far off"), std::string::npos) << second;
    EXPECT_NE(second.find("Unknown 1 is " + impedanceText(truth)), std::string::npos) << second;
    EXPECT_TRUE(e.revealed(0));
    EXPECT_FALSE(e.revealed(1));
    EXPECT_NE(e.reveal(1).find("Unknown 2 is " + impedanceText(e.loads()[1].z)), std::string::npos);
    EXPECT_TRUE(e.revealed(1));
    // The distance on the chart: the same ohms matter near a short, hardly near an open.
    EXPECT_GT(answerDistance({3, 0}, {1, 0}), 4 * answerDistance({3000, 0}, {2000, 0}));
}

// An answer the chart cannot show (parts beyond the doubles, too large to
// keep their digits, or a negative resistance outside the rim) is refused as
// any text that is no impedance, and costs no attempt.
TEST(Exercise, AnAnswerBeyondTheChartIsRefusedAndCostsNothing) {
    const std::string ones(400, '1');
    const char* refusedTexts[] = {"1000000000000000", "1+1000000000000000j", "-5+1j", "-0.5"};
    std::vector<std::string> refused{ones + "+j1", "1+j" + ones, ones};
    for (const char* t : refusedTexts) refused.emplace_back(t);
    for (const std::string& text : refused) {
        Exercise e(42);
        EXPECT_FALSE(answerImpedance(text)) << text;
        EXPECT_EQ(e.answer(0, text), "'" + text + "' is no impedance: type it in ohms, as 95+110j or 95-j110.");
        EXPECT_EQ(e.answers(0), 0) << text;
    }
    // The largest values still taken, and the open end as the catalogue writes it.
    for (const char* text : {"999999999999999", "999999", "0-999999999999999j", "-30j", "0"}) {
        EXPECT_TRUE(answerImpedance(text)) << text;
        Exercise e(42);
        const std::string message = e.answer(0, text);
        EXPECT_NE(message.find(" from the true load on the chart"), std::string::npos) << message;
        EXPECT_EQ(message.find("Infinite"), std::string::npos) << message;
        EXPECT_EQ(e.answers(0), 1);
    }
}

// The distance is printed with the digits its verdict was judged on: below
// 0.02 "very close", below 0.05 "close", below 0.15 "near" (0.0195 once
// printed as 0.02 "very close").
TEST(Exercise, TheDistancePrintedAgreesWithTheVerdict) {
    const std::complex<double> truth = Exercise(42).loads()[2].z;  // 231 ohms
    int seen[4] = {};
    for (double r = 100; r <= 1000; r *= 1.0005) {
        Exercise e(42);
        const std::string text = num::plainNumberText(num::roundHalfUp(r, 2));
        const std::string message = e.answer(2, text);
        const size_t at = message.find(" lies ");
        ASSERT_NE(at, std::string::npos) << message;
        const double printed = std::stod(message.substr(at + 6));
        const double d = answerDistance({num::fieldNumber(text), 0}, truth);
        EXPECT_NEAR(printed, d, 0.00005 + 1e-12) << message;
        const char* verdict = printed < 0.02   ? "very close"
                              : printed < 0.05 ? "close"
                              : printed < 0.15 ? "near, not there yet"
                                               : "far off";
        EXPECT_NE(message.find(std::string(": ") + verdict + "."), std::string::npos) << message;
        ++seen[printed < 0.02 ? 0 : printed < 0.05 ? 1 : printed < 0.15 ? 2 : 3];
    }
    for (int n : seen) EXPECT_GT(n, 0);
    // The two cases as found: a distance just below a threshold keeps its digits.
    EXPECT_EQ(num::plainNumberText(num::roundHalfUp(0.0195, 4)), "0.0195");
}

TEST(Exercise, TheSheetAgreesWithASweepOfEachLoad) {
    const auto loads = hiddenLoads(7);
    const std::string sheet = answerSheet(7);
    std::istringstream in(sheet);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "Exercise 7: the hidden loads at 66.2 cm on the 50-ohm line, at 600 MHz (wavelength 50 cm)");
    for (int i = 0; i < kHiddenLoads; ++i) {
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line.rfind(hiddenName(i) + ": " + impedanceText(loads[i].z), 0), 0u) << line;
        const Sweep s = recordSweep({20, kHiddenPosition, loads[i].z.real(), loads[i].z.imag(), 600, 1});
        // Each minimum the sweep finds is named on the sheet, to the millimetre.
        for (double p : s.minima) {
            const std::string cm = num::plainNumberText(p);
            const size_t at = line.find("minima at ");
            ASSERT_NE(at, std::string::npos) << line;
            const std::string named = line.substr(at);
            bool found = false;
            for (double q : {p - 0.1, p, p + 0.1}) {
                std::string place(1, ' ');
                place += num::plainNumberText(num::roundHalfUp(q, 1));
                found = found || named.find(place + ",") != std::string::npos ||
                        named.find(place + " cm") != std::string::npos;
            }
            EXPECT_TRUE(found) << cm << " not on: " << line;
        }
    }
    EXPECT_FALSE(std::getline(in, line));
}

}  // namespace
