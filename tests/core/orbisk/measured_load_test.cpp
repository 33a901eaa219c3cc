// A load from a slotted-line measurement: the whole termination catalogue of
// the measuring-line simulator measured exactly and found again, the loads
// without a minimum or without resistance, the worked lab case, the options
// that hand a load to the chart, and the construction drawn on the chart.
#include "catalogue.h"
#include "hand_over.h"
#include "measured_load.h"
#include "measured_load_dialog.h"
#include "numbers/numbers.h"
#include "orbisk_controls.h"
#include "orbisk_logic.h"
#include "probe.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kPi = num::kPi;

// The frequencies the slotted line is worked at in class: 50 MHz to 2 GHz in
// 10 MHz steps (the simulator starts at 600).
std::vector<double> labFrequencies() {
    std::vector<double> f;
    for (int mhz = 50; mhz <= 2000; mhz += 10) f.push_back(mhz);
    return f;
}

std::string shown(double ohms) { return num::fieldText(orbisk::displayedImpedance(ohms)); }

// Every termination at every frequency: its standing-wave ratio and the
// position of a minimum taken from the simulator's own reflection and
// voltage along the line, then the load found from those two alone.
TEST(MeasuredLoad, EveryCatalogueTerminationIsFoundAgainAtEveryFrequency) {
    int checked = 0, matched = 0;
    for (double f : labFrequencies()) {
        const double lambda = 300000000 / (f * 1000000);  // m
        const double beta = 2 * kPi / lambda;
        for (std::string_view name : vantrel::terminationNames()) {
            const vantrel::Termination t = vantrel::terminationFor(name, f);
            const vantrel::Reflection g = vantrel::reflection(t.resistance, t.reactance);
            const double rho = std::hypot(g.re, g.im);
            const std::string what = std::string(name) + " at " + std::to_string(f) + " MHz";
            if (rho == 0) {
                // Matched: the voltage is the same all along the line, no
                // minimum; whatever distance the student reads, the load is Zo.
                for (double d : {0.0, 0.137, 0.4999}) {
                    const auto r = orbisk::loadFromMinimum(1, d, 50);
                    ASSERT_TRUE(r.load) << what;
                    EXPECT_TRUE(r.load->matched);
                    EXPECT_EQ(shown(r.load->R), shown(t.resistance)) << what;
                    EXPECT_EQ(shown(r.load->X), shown(0)) << what;
                }
                ++matched;
                continue;
            }
            const double vswr = rho >= 1 ? INFINITY : (1 + rho) / (1 - rho);
            const std::optional<orbisk::Minimum> m = orbisk::minimumOf(t.resistance, t.reactance, 50);
            ASSERT_TRUE(m) << what;
            if (std::isinf(vswr)) EXPECT_TRUE(std::isinf(m->vswr)) << what;
            else EXPECT_NEAR(m->vswr, vswr, vswr * 1e-9) << what;
            // The distance is a minimum of the simulator's standing wave:
            // 1 − |Γ| there, more a millimetre either side.
            const double u = m->distance * lambda;  // m from the load
            EXPECT_NEAR(vantrel::lineVoltage(u, beta, g), 1 - rho, 1e-9) << what;
            EXPECT_GT(vantrel::lineVoltage(u + 0.001, beta, g), vantrel::lineVoltage(u, beta, g)) << what;
            EXPECT_GT(vantrel::lineVoltage(u - 0.001, beta, g), vantrel::lineVoltage(u, beta, g)) << what;
            const orbisk::MeasuredLoadResult found = orbisk::loadFromMinimum(vswr, m->distance, 50);
            ASSERT_TRUE(found.load) << what;
            EXPECT_EQ(shown(found.load->R), shown(t.resistance)) << what;
            EXPECT_EQ(shown(found.load->X), shown(t.reactance)) << what;
            ++checked;
        }
    }
    EXPECT_EQ(checked + matched, 55 * int(labFrequencies().size()));
    EXPECT_EQ(matched, int(labFrequencies().size()));  // "50 Ohm" alone
}

// Without any resistance the ratio is infinite and the minimum a null: its
// place still says which reactance the load is, a short at the load itself
// and an open end a quarter wavelength away.
TEST(MeasuredLoad, InfiniteRatioGivesAPureReactance) {
    struct Case {
        double distance;
        double X;  // ohms, on 50
    };
    const Case cases[] = {{0, 0}, {0.5, 0}, {0.125, -50}, {0.375, 50}, {0.0625, -50 * std::tan(kPi / 8)}};
    for (const Case& c : cases) {
        const auto r = orbisk::loadFromMinimum(INFINITY, c.distance, 50);
        ASSERT_TRUE(r.load) << c.distance;
        EXPECT_EQ(r.load->R, 0) << c.distance;
        EXPECT_NEAR(r.load->X, c.X, 1e-6) << c.distance;
        EXPECT_EQ(r.load->zMin, 0);
        EXPECT_EQ(r.load->gamma.magnitude, 1);
    }
    EXPECT_EQ(orbisk::loadFromMinimum(INFINITY, 0.25, 50).error, orbisk::MeasuredLoadError::OpenEnd);
    EXPECT_EQ(orbisk::loadFromMinimum(INFINITY, 0.75, 50).error, orbisk::MeasuredLoadError::OpenEnd);
    // A large but finite ratio there is a large resistance: S times Zo.
    const auto nearOpen = orbisk::loadFromMinimum(20000, 0.25, 50);
    ASSERT_TRUE(nearOpen.load);
    EXPECT_NEAR(nearOpen.load->R, 1e6, 1e-3);
}

TEST(MeasuredLoad, RefusedValues) {
    using E = orbisk::MeasuredLoadError;
    struct Case {
        double vswr, distance, Zo;
        E error;
    };
    const Case cases[] = {{0.99, 0.1, 50, E::Vswr},    {NAN, 0.1, 50, E::Vswr},        {-2, 0.1, 50, E::Vswr},
                          {2, -0.01, 50, E::Distance}, {2, INFINITY, 50, E::Distance}, {2, NAN, 50, E::Distance},
                          {2, 0.1, 0, E::Zo},          {2, 0.1, -50, E::Zo},           {2, 0.1, INFINITY, E::Zo}};
    for (const Case& c : cases) {
        const auto r = orbisk::loadFromMinimum(c.vswr, c.distance, c.Zo);
        EXPECT_FALSE(r.load);
        EXPECT_EQ(r.error, c.error) << c.vswr << " " << c.distance << " " << c.Zo;
    }
}

// Load 17 at 600 MHz, as a student measures it: SWR 4.7633, the minimum at
// 26.6 cm on the line's scale, the load at 66.2 cm: 39.6 cm, 0.792
// wavelengths, 0.292 after the whole half wavelength.
TEST(MeasuredLoad, WorkedLabCase) {
    const std::optional<double> d = orbisk::wavelengthsOf(66.2 - 26.6, 600);
    ASSERT_TRUE(d);
    EXPECT_NEAR(*d, 0.792, 1e-12);
    EXPECT_NEAR(orbisk::reducedDistance(*d), 0.292, 1e-12);
    const auto r = orbisk::loadFromMinimum(4.7633, 0.292, 50);
    ASSERT_TRUE(r.load);
    EXPECT_EQ(num::fieldText(num::roundHalfUp(r.load->zMin, 3)), " 10.497");
    // By hand on the chart: 10.497 ohms at the minimum turned toward the load
    // by 0.292 wavelengths; the reduction gives the same point.
    const auto g = orbisk::reflectionOf(10.497, 0, 50);
    ASSERT_TRUE(g);
    const orbisk::Rotation rot = orbisk::rotationAlong(*g, orbisk::Toward::Load, 0.292, 50);
    EXPECT_EQ(rot.zrR, " 96.2");
    EXPECT_EQ(rot.zrI, " 110.3");
    EXPECT_EQ(shown(r.load->R), " 96.2");
    EXPECT_EQ(shown(r.load->X), " 110.3");
    // Toward the generator the same length gives the conjugate's mirror: the wrong way round.
    EXPECT_NE(orbisk::rotationAlong(*g, orbisk::Toward::Generator, 0.292, 50).zrI, " 110.3");
}

TEST(MeasuredLoad, DistancesReduceIntoHalfAWavelength) {
    const std::pair<double, double> cases[] = {{0, 0},     {0.25, 0.25},     {0.5, 0},    {0.792, 0.292},
                                               {1.3, 0.3}, {0.4999, 0.4999}, {7.25, 0.25}};
    for (const auto& [d, reduced] : cases) EXPECT_NEAR(orbisk::reducedDistance(d), reduced, 1e-12) << d;
    EXPECT_FALSE(orbisk::wavelengthsOf(10, 0));
    EXPECT_FALSE(orbisk::wavelengthsOf(10, -600));
    EXPECT_FALSE(orbisk::wavelengthsOf(NAN, 600));
    EXPECT_NEAR(*orbisk::wavelengthsOf(25, 600), 0.5, 1e-15);
}

// --- the options ----------------------------------------------------------------

struct OptionCase {
    const char* name;
    std::vector<std::string> tokens;
    const char* error;  // "" when good
    orbisk::HandOver::Kind kind = orbisk::HandOver::Kind::None;
    double R = 0, X = 0, Zo = 50, length = 0;
};

class HandOverTest : public testing::TestWithParam<OptionCase> {};

TEST_P(HandOverTest, ReadsOrRefusesWithOneLine) {
    const OptionCase& c = GetParam();
    const orbisk::HandOver h = orbisk::parseHandOver(c.tokens);
    EXPECT_EQ(h.error, c.error);
    EXPECT_EQ(h.kind, c.kind);
    if (!h.ok()) return;
    EXPECT_EQ(h.Zo, c.Zo);
    if (h.kind == orbisk::HandOver::Kind::Measured) {
        EXPECT_EQ(shown(h.measured.R), shown(c.R));
        EXPECT_EQ(shown(h.measured.X), shown(c.X));
    } else if (h.kind == orbisk::HandOver::Kind::Load) {
        EXPECT_EQ(h.R, c.R);
        EXPECT_EQ(h.X, c.X);
        EXPECT_NEAR(h.length, c.length, 1e-15);
    }
}

using K = orbisk::HandOver::Kind;
const OptionCase kOptionCases[] = {
    {"measured", {"--vswr", "4.7633", "--min", "0.292"}, "", K::Measured, 96.2, 110.3},
    {"measured_equals", {"--vswr=4.7633", "--min=0.792"}, "", K::Measured, 96.2, 110.3},
    {"single_dash", {"-vswr", "4.7633", "-min", "0.292"}, "", K::Measured, 96.2, 110.3},
    {"measured_on_75", {"--vswr", "2", "--min", "0", "--z0", "75"}, "", K::Measured, 37.5, 0, 75},
    {"matched", {"--vswr", "1", "--min", "0.3"}, "", K::Measured, 50, 0},
    {"short", {"--vswr", "Infinite", "--min", "0"}, "", K::Measured, 0, 0},
    {"load", {"--load", "95+110j", "--z0", "50", "--length", "0.125"}, "", K::Load, 95, 110, 50, 0.125},
    {"load_minus", {"--load", "95-110j"}, "", K::Load, 95, -110},
    {"load_j_first", {"--load", "95+j110"}, "", K::Load, 95, 110},
    {"load_real", {"--load", "50"}, "", K::Load, 50, 0},
    {"load_exponent", {"--load", "1e2-2.5e1j"}, "", K::Load, 100, -25},
    {"length_reduced", {"--load", "50", "--length", "0.75"}, "", K::Load, 50, 0, 50, 0.25},
    {"nothing", {}, "", K::None},
    {"vswr_below_one",
     {"--vswr", "0.5", "--min", "0.1"},
     "--vswr takes a standing-wave ratio of 1 or more (or Infinite), not '0.5'"},
    {"vswr_text",
     {"--vswr", "abc", "--min", "0.1"},
     "--vswr takes a standing-wave ratio of 1 or more (or Infinite), not 'abc'"},
    {"vswr_comma",
     {"--vswr", "4,7", "--min", "0.1"},
     "--vswr takes a standing-wave ratio of 1 or more (or Infinite), not '4,7'"},
    {"vswr_nan",
     {"--vswr", "nan", "--min", "0.1"},
     "--vswr takes a standing-wave ratio of 1 or more (or Infinite), not 'nan'"},
    {"min_negative", {"--vswr", "2", "--min", "-0.1"}, "--min takes a distance of 0 or more wavelengths, not '-0.1'"},
    {"min_huge", {"--vswr", "2", "--min", "1e999"}, "--min takes a distance of 0 or more wavelengths, not '1e999'"},
    {"min_missing", {"--vswr", "2"}, "--vswr needs --min"},
    {"min_alone", {"--min", "0.2"}, "--min needs --vswr"},
    {"no_value", {"--vswr", "2", "--min"}, "--min needs a value"},
    {"twice", {"--vswr", "2", "--vswr", "3", "--min", "0"}, "--vswr is given twice"},
    {"both", {"--vswr", "2", "--min", "0", "--load", "50"}, "--vswr and --load cannot be given together"},
    {"length_alone", {"--length", "0.1"}, "--length needs --load"},
    {"z0_zero", {"--load", "50", "--z0", "0"}, "--z0 takes a characteristic impedance above 0, not '0'"},
    {"z0_negative", {"--load", "50", "--z0", "-50"}, "--z0 takes a characteristic impedance above 0, not '-50'"},
    {"load_negative",
     {"--load", "-5+2j"},
     "--load takes an impedance such as 95+110j with a resistance of 0 or more, not '-5+2j'"},
    {"load_no_j",
     {"--load", "95+110"},
     "--load takes an impedance such as 95+110j with a resistance of 0 or more, not '95+110'"},
    {"load_text",
     {"--load", "abc"},
     "--load takes an impedance such as 95+110j with a resistance of 0 or more, not 'abc'"},
    {"load_two_signs",
     {"--load", "95+-110j"},
     "--load takes an impedance such as 95+110j with a resistance of 0 or more, not '95+-110j'"},
    {"length_negative",
     {"--load", "50", "--length", "-1"},
     "--length takes a length of 0 or more wavelengths, not '-1'"},
    {"open_end",
     {"--vswr", "inf", "--min", "0.25"},
     "--vswr inf with --min 0.25 is an open end, which has no finite impedance"},
    {"unknown", {"--vswr", "2", "--min", "0", "--frequency", "600"}, "unknown option '--frequency'"},
    {"stray", {"4.7633"}, "unexpected argument '4.7633'"},
};
INSTANTIATE_TEST_SUITE_P(Options, HandOverTest, testing::ValuesIn(kOptionCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HandOverLine, SplitsAtBlanks) {
    EXPECT_EQ(orbisk::splitArguments("  --vswr 4.7638\t--min  0.2917\n"),
              (std::vector<std::string>{"--vswr", "4.7638", "--min", "0.2917"}));
    EXPECT_TRUE(orbisk::splitArguments(" \t\r\n").empty());
}

// --- on the chart -----------------------------------------------------------------

class MeasuredLoadLogicTest : public testing::Test {
protected:
    // A chart with its grid: the hand-overs then draw only their own.
    void drawGrid() {
        logic.FullSCClick();
        SC.calls.clear();
    }
    common::FormModel form{orbisk::kControls};
    coretest::RecordingCanvas SC{"SC"};
    coretest::CountingShell shell;
    orbisk::OrbiskLogic logic{form, SC, shell};
};

TEST_F(MeasuredLoadLogicTest, ConstructionFillsTheLoadAndDrawsCircleMinimumArcAndLoad) {
    const orbisk::HandOver h = orbisk::parseHandOver(std::vector<std::string>{"--vswr", "4.7633", "--min", "0.292"});
    ASSERT_TRUE(h.ok());
    logic.applyHandOver(h);
    EXPECT_EQ(form.text(orbisk::id::Realvalue), " 96.2");
    EXPECT_EQ(form.text(orbisk::id::Imagvalue), " 110.3");
    EXPECT_EQ(form.text(orbisk::id::Zo), " 50");
    // On the blank chart the full chart comes first: it ends with its labels.
    ASSERT_FALSE(SC.calls.empty());
    EXPECT_EQ(SC.calls[0].op, "Cls");
    const std::vector<std::string> printed = SC.printed();
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[printed.size() - 3], "-j5");
    const double rho = (4.7633 - 1) / (4.7633 + 1);
    // The constant-VSWR circle, in full.
    const auto circles = SC.of("Circle");
    ASSERT_EQ(circles.size(), 1u);  // the grid's circles are dots
    EXPECT_FLOAT_EQ(circles[0].args[2], float(rho));
    // The arc from the minimum (angle pi) counter-clockwise by 4 pi 0.292, across angle 0.
    const auto arcs = SC.of("Arc");
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_FLOAT_EQ(arcs[0].args[3], float(kPi));
    EXPECT_FLOAT_EQ(arcs[0].args[4], float(2 * kPi));
    EXPECT_NEAR(arcs[1].args[4], kPi + 4 * kPi * 0.292 - 2 * kPi, 1e-6);
    for (const auto& a : arcs) EXPECT_EQ(a.foreColor, colors::Green);
    // The minimum on the left of the real axis, then the load with its "Z".
    auto dots = SC.of("PSet");
    dots.erase(dots.begin(), dots.begin() + 2);  // the grid's center dot, once for each kind of line
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_FLOAT_EQ(dots[0].args[0], float(-rho));
    EXPECT_FLOAT_EQ(dots[0].args[1], 0);
    EXPECT_EQ(std::vector<std::string>(printed.end() - 2, printed.end()), (std::vector<std::string>{"min", "Z"}));
    const auto g = orbisk::reflectionOf(95.96, 110.31, 50);  // about the load
    EXPECT_NEAR(dots[1].args[0], g->re, 2e-3);
    EXPECT_NEAR(dots[1].args[1], g->im, 2e-3);
}

TEST_F(MeasuredLoadLogicTest, MatchedLoadIsTheCenterWithoutConstruction) {
    drawGrid();
    logic.applyHandOver(orbisk::parseHandOver(std::vector<std::string>{"--vswr", "1", "--min", "0.2", "--z0", "75"}));
    EXPECT_EQ(form.text(orbisk::id::Realvalue), " 75");
    EXPECT_EQ(form.text(orbisk::id::Imagvalue), " 0");
    EXPECT_TRUE(SC.of("Circle").empty());
    EXPECT_TRUE(SC.of("Arc").empty());
    EXPECT_EQ(SC.printed(), (std::vector<std::string>{"Z"}));
}

TEST_F(MeasuredLoadLogicTest, HandedLoadIsFilledAndPlotted) {
    drawGrid();
    logic.applyHandOver(
        orbisk::parseHandOver(std::vector<std::string>{"--load", "95-110j", "--z0", "75", "--length", "0.625"}));
    EXPECT_EQ(form.text(orbisk::id::Realvalue), " 95");
    EXPECT_EQ(form.text(orbisk::id::Imagvalue), "-110");
    EXPECT_EQ(form.text(orbisk::id::Zo), " 75");
    EXPECT_EQ(form.text(orbisk::id::Length), " .125");
    EXPECT_EQ(SC.printed(), (std::vector<std::string>{"Z"}));
    // A refused hand-over changes nothing.
    SC.calls.clear();
    logic.applyHandOver(orbisk::parseHandOver(std::vector<std::string>{"--load", "x"}));
    EXPECT_EQ(form.text(orbisk::id::Realvalue), " 95");
    EXPECT_TRUE(SC.calls.empty());
}

// --- the window that asks ------------------------------------------------------------

class DialogTest : public testing::Test {
protected:
    common::FormModel form{orbisk::kMeasuredLoadControls};
    orbisk::MeasuredLoadDialogLogic dialog{form, 50};
    const std::string& text(common::ControlId id) const { return form.text(id); }
};

TEST_F(DialogTest, CentimetresAtTheFrequencyBecomeWavelengths) {
    form.setText(orbisk::measid::MeasVSWR, "4.7633");
    dialog.MeasVSWRLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasZmin), " 10.497");
    form.setText(orbisk::measid::MeasCm, "39.6");
    dialog.MeasCmLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasMinimum), " .292");
    EXPECT_EQ(text(orbisk::measid::MeasMessage),
              "39.6 cm at 600 MHz is 0.792 wavelengths; whole half wavelengths off, 0.292.");
    form.setText(orbisk::measid::MeasFreq, "300");
    dialog.MeasFreqLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasMinimum), " .396");
    form.setText(orbisk::measid::MeasFreq, "600");
    dialog.MeasFreqLostFocus();
    const std::optional<orbisk::MeasuredLoad> m = dialog.MeasOKClick();
    ASSERT_TRUE(m);
    EXPECT_EQ(shown(m->R), " 96.2");
    EXPECT_EQ(shown(m->X), " 110.3");
    EXPECT_EQ(text(orbisk::measid::MeasMessage), "");
}

TEST_F(DialogTest, RefusalsAreSaidInTheWindow) {
    struct Case {
        const char* vswr;
        const char* minimum;
        const char* cm;
        const char* freq;
        const char* message;
    };
    const Case cases[] = {
        {"", "0.1", "", "600", orbisk::kBadVswrText},          {"0.9", "0.1", "", "600", orbisk::kBadVswrText},
        {"2", "", "", "600", orbisk::kBadDistanceText},        {"2", "-1", "", "600", orbisk::kBadDistanceText},
        {"Infinite", "0.25", "", "600", orbisk::kOpenEndText}, {"2", "0.1", "12", "0", orbisk::kBadFrequencyText},
    };
    for (const Case& c : cases) {
        form.setText(orbisk::measid::MeasVSWR, c.vswr);
        form.setText(orbisk::measid::MeasMinimum, c.minimum);
        form.setText(orbisk::measid::MeasCm, c.cm);
        form.setText(orbisk::measid::MeasFreq, c.freq);
        form.setText(orbisk::measid::MeasMessage, "");
        dialog.MeasCmLostFocus();
        if (std::string(c.message) == orbisk::kBadFrequencyText) {
            EXPECT_EQ(text(orbisk::measid::MeasMessage), c.message);
            continue;
        }
        EXPECT_FALSE(dialog.MeasOKClick()) << c.vswr << " " << c.minimum;
        EXPECT_EQ(text(orbisk::measid::MeasMessage), c.message) << c.vswr << " " << c.minimum;
    }
}

}  // namespace

namespace {

// The distance typed last wins: wavelengths typed while an earlier
// centimetre value still stands are not overwritten when the focus passes
// through the centimetres or the frequency; the old centimetres go.
TEST_F(DialogTest, WavelengthsTypedAfterCentimetresStand) {
    form.setText(orbisk::measid::MeasVSWR, "4.7633");
    form.setText(orbisk::measid::MeasCm, "39.6");
    dialog.MeasCmLostFocus();
    ASSERT_EQ(text(orbisk::measid::MeasMinimum), " .292");
    ASSERT_TRUE(dialog.MeasOKClick());

    form.setText(orbisk::measid::MeasVSWR, "2");
    dialog.MeasVSWRLostFocus();
    form.setText(orbisk::measid::MeasMinimum, "0.1");
    dialog.MeasCmLostFocus();  // Tab through the centimetres, left as they were
    dialog.MeasFreqLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasMinimum), "0.1");
    EXPECT_EQ(text(orbisk::measid::MeasCm), "");
    EXPECT_EQ(text(orbisk::measid::MeasMessage), orbisk::kWavelengthsStandText);
    const std::optional<orbisk::MeasuredLoad> m = dialog.MeasOKClick();
    ASSERT_TRUE(m);
    EXPECT_EQ(shown(m->R), " 33.7");
    EXPECT_EQ(shown(m->X), "-24.1");

    // Centimetres typed after that are converted again, even the same ones.
    form.setText(orbisk::measid::MeasCm, "39.6");
    dialog.MeasCmLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasMinimum), " .292");
    // A new frequency converts the centimetres the student typed last.
    form.setText(orbisk::measid::MeasFreq, "300");
    dialog.MeasFreqLostFocus();
    EXPECT_EQ(text(orbisk::measid::MeasMinimum), " .396");
}

}  // namespace

namespace {

// The calls since the chart was last wiped.
std::vector<coretest::RecordingCanvas::Call> sinceCls(const coretest::RecordingCanvas& sc) {
    std::vector<coretest::RecordingCanvas::Call> out;
    for (const auto& c : sc.calls) {
        if (c.op == "Cls") out.clear();
        else out.push_back(c);
    }
    return out;
}

// Loads handed over one after another (an exercise's five): the chart shows
// the latest construction only, the student's own plots kept, and the
// readouts say what a rotation from the minimum toward the load says.
TEST_F(MeasuredLoadLogicTest, OnlyTheLatestConstructionStaysAndItsReadoutsAreWritten) {
    const char* loads[][2] = {{"4.7633", "0.292"}, {"3", "0.05"}, {"2", "0.1"}};
    logic.FullSCClick();
    form.setText(orbisk::id::Realvalue, "25");
    form.setText(orbisk::id::Imagvalue, "40");
    logic.PlotClick();
    for (const auto& l : loads)
        logic.applyHandOver(orbisk::parseHandOver(std::vector<std::string>{"--vswr", l[0], "--min", l[1]}));
    const auto shown = sinceCls(SC);
    int circles = 0, mins = 0, zs = 0;
    for (const auto& c : shown) {
        if (c.op == "Circle" && c.foreColor == orbisk::kConstructionPurple) {
            ++circles;
            EXPECT_FLOAT_EQ(c.args[2], float(1.0 / 3));  // |Γ| of VSWR 2
        }
        mins += c.op == "Print" && c.text == "min";
        zs += c.op == "Print" && c.text == "Z";
    }
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(mins, 1);
    EXPECT_EQ(zs, 2) << "the plotted load and the latest measured one";
    EXPECT_EQ(form.text(orbisk::id::ValVSWR), " 2");
    EXPECT_EQ(form.text(orbisk::id::Startmarker), " 0");
    EXPECT_EQ(form.text(orbisk::id::Endmarker), " .1");
    EXPECT_EQ(form.text(orbisk::id::ZrR), "");
    EXPECT_EQ(form.text(orbisk::id::ZrI), "");

    // A layer turned on draws the same one construction again, with its readouts.
    logic.setAdmittanceGrid(true);
    int again = 0;
    for (const auto& c : sinceCls(SC)) again += c.op == "Print" && c.text == "min";
    EXPECT_EQ(again, 1);
    EXPECT_EQ(form.text(orbisk::id::Endmarker), " .1");

    // A handed-over impedance takes the construction away too; Full S.C. clears all.
    logic.applyHandOver(orbisk::parseHandOver(std::vector<std::string>{"--load", "95+110j"}));
    for (const auto& c : sinceCls(SC)) EXPECT_NE(c.text, "min");
    struct Case {
        const char* vswr;
        const char* min;
        const char* swrText;
        const char* start;
        const char* end;
    };
    const Case cases[] = {
        {"4.7633", "0.292", " 4.76", " 0", " .292"},
        {"Infinite", "0", "Infinite", " 0", " 0"},
        {"1", "0.2", " 1", "", ""},
        {"1500", "0.125", "Infinite", " 0", " .125"},
    };
    for (const Case& c : cases) {
        logic.applyHandOver(orbisk::parseHandOver(std::vector<std::string>{"--vswr", c.vswr, "--min", c.min}));
        EXPECT_EQ(form.text(orbisk::id::ValVSWR), c.swrText) << c.vswr;
        EXPECT_EQ(form.text(orbisk::id::Startmarker), c.start) << c.vswr;
        EXPECT_EQ(form.text(orbisk::id::Endmarker), c.end) << c.vswr;
    }
}

// With the admittance grid the load's own point is read on it (the orange
// grid reads y where the blue one reads z): "Y" beside the "Z" at Γ, nothing
// at −Γ, where the orange grid reads z; the conductance circles labelled
// where they meet the axis, above it.
TEST_F(MeasuredLoadLogicTest, TheAdmittanceIsReadAtTheLoadsOwnPoint) {
    logic.setAdmittanceGrid(true);
    logic.FullSCClick();
    std::vector<std::string> labels;
    for (const auto& c : SC.of("Print"))
        if (c.foreColor == orbisk::kAdmittanceText) {
            labels.push_back(c.text);
            const double g = std::stod(c.text), x = (1 - g) / (1 + g);
            EXPECT_LT(c.currentX, x) << c.text << ": left of where its circle meets the axis";
            EXPECT_GT(c.currentX, x - 0.2) << c.text;
            EXPECT_GT(c.currentY, 0) << c.text << ": above the axis, clear of the resistance labels";
        }
    EXPECT_EQ(labels, (std::vector<std::string>{"0.1", "0.2", "0.5", "1", "2", "5"}));
    SC.calls.clear();
    form.setText(orbisk::id::Realvalue, "25");
    form.setText(orbisk::id::Imagvalue, "40");
    logic.PlotClick();
    const auto g = orbisk::reflectionOf(25, 40, 50);
    for (const auto& d : SC.of("PSet")) {
        EXPECT_FLOAT_EQ(d.args[0], float(g->re)) << "a dot only at the load's point";
        EXPECT_FLOAT_EQ(d.args[1], float(g->im));
    }
    const auto prints = SC.of("Print");
    const auto y = std::find_if(prints.begin(), prints.end(), [](const auto& c) { return c.text == "Y"; });
    ASSERT_NE(y, prints.end());
    EXPECT_NEAR(y->currentX, g->re, 0.1);
    EXPECT_NEAR(y->currentY, g->im, 0.1);
    EXPECT_EQ(prints.back().text, "Y = 11.24 - j17.98 mS");  // y = 1 / (0.5 + j0.8) = 0.562 - j0.899, over 50 ohms
}

}  // namespace
