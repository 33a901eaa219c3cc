// Vantrel's handlers without a window: every termination's readouts, the
// order of a handler's effects, the probe steps and the position check, the
// gain and the reference, the meter and the lamps, on canvases that record
// their calls and a shell that notes its figure loads and pauses.
#include "vantrel_logic.h"

#include "catalogue.h"
#include "numbers/numbers.h"
#include "choose_entry.h"
#include "recording_canvas.h"
#include "vantrel_controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>

namespace {

using coretest::Log;
using coretest::RecordingCanvas;
namespace id = vantrel::id;

class FakeShell : public vantrel::VantrelShell {
public:
    explicit FakeShell(Log& log) : log_(log) {}
    int figures = 0, pauses = 0, ends = 0;
    void LoadLineFigure() override {
        ++figures;
        log_.push_back("figure");
    }
    void DoEvents() override {
        ++pauses;
        log_.push_back("pause");
    }
    void End() override { ++ends; }

private:
    Log& log_;
};

class VantrelLogicTest : public testing::Test {
protected:
    VantrelLogicTest() {
        logic.start();
        // Every field and lamp written, by name, in the log.
        form.setListener([this](common::ControlId c, common::FormModel::Change) {
            log.push_back(vantrel::kControls[c.index].name);
        });
    }
    Log log;
    common::FormModel form{vantrel::kControls};
    RecordingCanvas Slide{"Slide", &log};
    RecordingCanvas Meter{"Meter", &log};
    FakeShell shell{log};
    vantrel::VantrelLogic logic{form, Slide, Meter, shell};

    const std::string& text(common::ControlId c) const { return form.text(c); }
    void choose(std::string_view name) {
        chooseEntry(form, id::Load, name);
        ASSERT_EQ(form.selectedText(id::Load), name);
        logic.LoadClick();
    }
    // The log without the drawing calls: fields, lamps, figure and pause.
    Log effects() const {
        Log out;
        for (const std::string& e : log)
            if (e.find('.') == std::string::npos) out.push_back(e);
        return out;
    }
};

// The probe voltage on a lossless 50-ohm line: |e^(j b d) + Gamma e^(-j b d)|.
double probeVoltage(double p, double L, double R, double X, double f) {
    const std::complex<double> Z(R, X);
    const std::complex<double> gamma = (Z - 50.0) / (Z + 50.0);
    const double beta = 2 * num::kPi / (300.0 / f);  // f in MHz, wavelength in metres
    const double d = (L - p) / 100;
    return std::abs(std::polar(1.0, beta * d) + gamma * std::polar(1.0, -beta * d));
}

TEST_F(VantrelLogicTest, TheListHoldsTheFiftyFiveTerminations) {
    ASSERT_EQ(form.entries(id::Load).size(), 55u);
    EXPECT_EQ(form.entries(id::Load).front(), "Unterminated");
    EXPECT_EQ(form.entries(id::Load).back(), "Load 40");
    EXPECT_EQ(form.selected(id::Load), -1);
    EXPECT_EQ(Slide.ForeColor, colors::Black);
    EXPECT_EQ(Meter.ForeColor, colors::Black);
}

TEST_F(VantrelLogicTest, ActivateDrawsTheCarriageOnlyAtTwentyCentimetres) {
    logic.FormActivate();
    EXPECT_EQ(shell.figures, 1);
    EXPECT_EQ(text(id::Emeas), "MeterOff");
    EXPECT_TRUE(Meter.calls.empty());
    const auto boxes = Slide.of("FilledBox");
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].args, (std::vector<float>{18, 0.5f, 21.9f, 3}));     // the body
    EXPECT_EQ(boxes[1].args, (std::vector<float>{19.9f, 0, 20.1f, 0.5f}));  // the probe
}

// Every entry of the list at the initial probe position, frequency and
// reference: its three values and the readouts of the voltage it gives.
TEST_F(VantrelLogicTest, EveryTerminationItsValuesAndReadouts) {
    for (std::string_view name : vantrel::terminationNames()) {
        SCOPED_TRACE(std::string(name));
        choose(name);
        const vantrel::Termination t = vantrel::terminationFor(name, 600);
        EXPECT_EQ(text(id::LoadPos), num::fieldText(t.position));
        EXPECT_EQ(text(id::Zreal), num::fieldText(t.resistance));
        EXPECT_EQ(text(id::Zimag), num::fieldText(t.reactance));
        const double E =
            probeVoltage(20, form.number(id::LoadPos), form.number(id::Zreal), form.number(id::Zimag), 600);
        EXPECT_NEAR(form.number(id::Emeas), E, 0.5e-4 + 1e-12);
        EXPECT_NEAR(form.number(id::VSWR), 1 / E, 0.5e-4 + 1e-12);
        // Four decimals at most.
        const std::string& e = text(id::Emeas);
        const size_t point = e.find('.');
        EXPECT_TRUE(point == std::string::npos || e.size() - point - 1 <= 4) << e;
    }
    EXPECT_EQ(shell.figures, 55);
}

TEST_F(VantrelLogicTest, CatalogueValuesAsFieldTexts) {
    choose("10dB Atten. (Open)");
    EXPECT_EQ(text(id::Zreal), " 61.1111111111111");
    choose("10dB Atten. (Short)");
    EXPECT_EQ(text(id::Zreal), " 40.9090909090909");
    choose("3dB Atten. (Short)");
    EXPECT_EQ(text(id::Zreal), " 13.33333");
    choose("Load 01");
    EXPECT_EQ(text(id::Zimag), " 50.000332037477");
    EXPECT_EQ(text(id::Zreal), " 80");
    EXPECT_EQ(text(id::LoadPos), " 66.2");
    // A new frequency reaches the reactance when the frequency field is left.
    form.setText(id::Freq, "1000");
    logic.FreqLostFocus();
    EXPECT_EQ(text(id::Zimag), " 83.3338867291284");
    EXPECT_EQ(text(id::Zreal), " 80");
}

// A handler's effects in order: the three values, the figure reloaded and the
// pause before the carriage, then the readouts, the meter and the lamps.
TEST_F(VantrelLogicTest, AListClickWritesDrawsAndMeasuresInOrder) {
    form.setText(id::PositionVar, "37.5");  // a maximum of the open end
    log.clear();
    choose("Unterminated");
    // A lamp that does not change (ValleyLight stays white) is not announced.
    const Log expected = {"Load", "LoadPos", "Zreal", "Zimag", "figure", "pause", "Emeas", "VSWR", "PeakLight"};
    EXPECT_EQ(effects(), expected);
    // The carriage after the pause and before the readouts; the meter between them and the lamps.
    const auto at = [&](const std::string& what) { return std::find(log.begin(), log.end(), what) - log.begin(); };
    EXPECT_LT(at("pause"), at("Slide.Scale"));
    EXPECT_LT(at("Slide.Scale"), at("Emeas"));
    EXPECT_LT(at("VSWR"), at("Meter.Cls"));
    EXPECT_LT(at("Meter.Cls"), at("PeakLight"));
}

TEST_F(VantrelLogicTest, NoSelectionIsAShortAtPositionZero) {
    logic.FreqLostFocus();
    EXPECT_EQ(text(id::LoadPos), " 0");
    EXPECT_EQ(text(id::Zreal), " 0");
    EXPECT_EQ(text(id::Zimag), " 0");
    EXPECT_EQ(shell.figures, 2);  // the list's handler, then once more
    EXPECT_EQ(Meter.of("Cls").size(), 2u);
}

TEST_F(VantrelLogicTest, InitialFieldsMeasureTheDefaultOpenEnd) {
    logic.incMMClick();
    logic.decMMClick();
    EXPECT_EQ(text(id::PositionVar), " 20");
    EXPECT_EQ(text(id::Emeas), " 1.1755");
    EXPECT_EQ(text(id::VSWR), " .8507");
    EXPECT_EQ(form.fill(id::PeakLight), colors::White);
    EXPECT_EQ(form.fill(id::ValleyLight), colors::White);
    EXPECT_EQ(Meter.printed(), (std::vector<std::string>{"Off Scale", "VSWR Meter", "Off Scale", "VSWR Meter"}));
}

TEST_F(VantrelLogicTest, LampsAtAMaximumAndAMinimum) {
    form.setText(id::PositionVar, "37.4");
    logic.incMMClick();  // 37.5: a maximum of the open end
    EXPECT_EQ(text(id::Emeas), " 1.9999");
    EXPECT_EQ(form.fill(id::PeakLight), colors::Red);
    EXPECT_EQ(form.fill(id::ValleyLight), colors::White);
    form.setText(id::PositionVar, "24");
    logic.incCMClick();  // 25: a minimum
    EXPECT_EQ(text(id::Emeas), " .0001");
    EXPECT_EQ(form.fill(id::PeakLight), colors::White);
    EXPECT_EQ(form.fill(id::ValleyLight), colors::Red);
}

TEST_F(VantrelLogicTest, ProbeStepsAndTheirGuards) {
    struct Case {
        const char* from;
        void (vantrel::VantrelLogic::*click)();
        const char* to;
    };
    using L = vantrel::VantrelLogic;
    const Case cases[] = {
        {"20.0", &L::decCMClick, " 19"},   {"20.0", &L::decMMClick, " 19.9"}, {"20.0", &L::incMMClick, " 20.1"},
        {"20.0", &L::incCMClick, " 21"},   {"2", &L::decMMClick, " 2"},       {"2", &L::decCMClick, " 2"},
        {"53", &L::incMMClick, " 53"},     {"53", &L::incCMClick, " 53"},     {"2.3", &L::decCMClick, " 1.3"},
        {"52.7", &L::incCMClick, " 53.7"}, {"2.1", &L::decMMClick, " 2"},
    };
    for (const Case& c : cases) {
        form.setText(id::PositionVar, c.from);
        (logic.*c.click)();
        EXPECT_EQ(text(id::PositionVar), c.to) << c.from;
    }
    // Steps read the text back: three 0.1 steps down from 20 give 19.7 exactly.
    form.setText(id::PositionVar, "20");
    for (int i = 0; i < 3; ++i) logic.decMMClick();
    EXPECT_EQ(text(id::PositionVar), " 19.7");
    EXPECT_EQ(form.number(id::PositionVar), 19.7);
}

TEST_F(VantrelLogicTest, PositionCheckMakesAWholeNumberFromTwoToFiftyThreeAndDrawsNothing) {
    const std::pair<const char*, const char*> cases[] = {
        {"20.7", " 20"}, {"1", "2"},      {"-3", "2"},     {"abc", "2"},    {"", "2"},
        {"60", "53"},    {"53.9", " 53"}, {"2.5", " 2"},   {"-0.5", "2"},   {"54", "53"},
        {"54.5", "53"},  {"53", " 53"},   {"1e308", "53"}, {"-1e308", "2"}, {"&H20", " 32"}};
    for (const auto& [typed, after] : cases) {
        form.setText(id::PositionVar, typed);
        logic.PositionVarLostFocus();
        EXPECT_EQ(text(id::PositionVar), after) << typed;
    }
    EXPECT_TRUE(Slide.calls.empty());
    EXPECT_TRUE(Meter.calls.empty());
    EXPECT_EQ(shell.figures, 0);
    EXPECT_EQ(text(id::Emeas), "MeterOff");
}

TEST_F(VantrelLogicTest, GainAndReference) {
    logic.MshiftdownClick();
    EXPECT_EQ(text(id::MaxE), " 1.1");
    form.setText(id::MaxE, "1");
    logic.MshiftupClick();
    EXPECT_EQ(text(id::MaxE), " .9");
    logic.MshiftdownClick();
    EXPECT_EQ(form.number(id::MaxE), 0.99);
    // The reference takes the reading as plain number text; the ratio is then about 1.
    logic.StoreRefClick();
    EXPECT_EQ(text(id::MaxE), "1.1755");
    EXPECT_NEAR(form.number(id::VSWR), 1, 1e-4);
}

TEST_F(VantrelLogicTest, StoreReferenceBeforeAnyMeasurementStoresZero) {
    logic.StoreRefClick();
    EXPECT_EQ(text(id::MaxE), "0");
}

TEST_F(VantrelLogicTest, MeterNeedleAndOffScale) {
    struct Case {
        double r;
        double degrees;
        bool offScale;
    };
    const Case cases[] = {{1, 45, false},     {0, 135, false}, {0.5, 90, false},  {1.05, 40.5, false},
                          {1.07, 38.7, true}, {2, 38.7, true}, {1000, 38.7, true}};
    for (const Case& c : cases) {
        Meter.calls.clear();
        logic.DrawMeter(c.r);
        ASSERT_EQ(Meter.calls.front().op, "Scale");
        EXPECT_EQ(Meter.calls[1].op, "Cls");
        const auto needle = Meter.of("Line");
        ASSERT_EQ(needle.size(), 1u);
        EXPECT_EQ(needle[0].drawWidth, 2);
        EXPECT_NEAR(std::atan2(needle[0].args[1], needle[0].args[0]) * 180 / M_PI, c.degrees, 0.01) << c.r;
        const std::vector<std::string> texts = Meter.printed();
        EXPECT_EQ(texts.size(), c.offScale ? 2u : 1u) << c.r;
        EXPECT_EQ(texts.back(), "VSWR Meter");
    }
}

TEST_F(VantrelLogicTest, ExitEndsTheProgram) {
    logic.cmdExitClick();
    EXPECT_EQ(shell.ends, 1);
}

}  // namespace

namespace {

// "Take the reading" takes the place the probe was measured at: a position
// cut by the field's check since (which measures nothing) is not where the
// SWR box's reading was made.
TEST_F(VantrelLogicTest, TheReadingIsWhereTheProbeWasMeasured) {
    const vantrel::ProbeReading before = logic.probeReading();
    EXPECT_EQ(before.swr, "MeterOff");
    EXPECT_FALSE(before.atMinimum);

    choose("Load 17");
    form.setText(id::PositionVar, "39");
    logic.incMMClick();  // 39.1, a maximum
    logic.StoreRefClick();
    form.setText(id::PositionVar, "26");
    for (int i = 0; i < 6; ++i) logic.incMMClick();  // 26.6, the minimum
    ASSERT_EQ(form.fill(id::ValleyLight), colors::Red);
    const std::string swr = text(id::VSWR);
    logic.PositionVarLostFocus();  // 26.6 cut to 26, nothing measured
    ASSERT_EQ(text(id::PositionVar), " 26");

    const vantrel::ProbeReading r = logic.probeReading();
    EXPECT_EQ(r.probe, 26.6);
    EXPECT_EQ(r.swr, swr);
    EXPECT_TRUE(r.atMinimum);
    EXPECT_EQ(r.load, 66.2);
    EXPECT_EQ(r.frequency, 600);

    // The short's minimum: the box shows the ratio to a residue of a voltage, the lab reads Infinite.
    choose("WN3");
    form.setText(id::PositionVar, "16");
    for (int i = 0; i < 2; ++i) logic.incMMClick();  // 16.2
    ASSERT_EQ(form.fill(id::ValleyLight), colors::Red);
    EXPECT_NE(text(id::VSWR).find_first_of("123456789"), std::string::npos) << text(id::VSWR);
    EXPECT_EQ(logic.probeReading().swr, "Infinite");
}

}  // namespace
