// Orbisk's handlers without a window: the input checks, the grid buttons and
// their readouts, plotting, and the rotations' readouts and drawing, on a
// canvas that records the calls.
#include "orbisk_logic.h"

#include "numbers/numbers.h"
#include "orbisk_controls.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using coretest::RecordingCanvas;

class OrbiskLogicTest : public testing::Test {
protected:
    common::FormModel form{orbisk::kControls};
    RecordingCanvas SC{"SC"};
    coretest::CountingShell shell;
    orbisk::OrbiskLogic logic{form, SC, shell};

    double number(common::ControlId id) const { return form.number(id); }
    const std::string& text(common::ControlId id) const { return form.text(id); }
    // Types a load and a length, as a student would before pressing a button.
    void typeLoad(const char* R, const char* X, const char* Zo, const char* L = "0") {
        form.setText(orbisk::id::Realvalue, R);
        form.setText(orbisk::id::Imagvalue, X);
        form.setText(orbisk::id::Zo, Zo);
        form.setText(orbisk::id::Length, L);
    }
};

namespace id = orbisk::id;

TEST_F(OrbiskLogicTest, LoadSetsTheChartCoordinatesAndDrawsNothing) {
    logic.FormLoad();
    ASSERT_EQ(SC.calls.size(), 1u);
    EXPECT_EQ(SC.calls[0].op, "Scale");
    EXPECT_EQ(SC.calls[0].args, (std::vector<float>{-1.2f, 1.2f, 1.2f, -1.2f}));
}

TEST_F(OrbiskLogicTest, ResistanceCheck) {
    const std::pair<const char*, const char*> cases[] = {{"-10", "50"}, {"-0.001", "50"},  {" -5", "50"},
                                                         {"0", "0"},    {"75", "75"},      {"abc", "abc"},
                                                         {"", ""},      {"1e308", "1e308"}};
    for (const auto& [typed, after] : cases) {
        form.setText(id::Realvalue, typed);
        logic.RealvalueLostFocus();
        EXPECT_EQ(text(id::Realvalue), after) << typed;
    }
    EXPECT_TRUE(SC.calls.empty());
}

TEST_F(OrbiskLogicTest, LengthCheckReducesIntoHalfAWavelength) {
    const std::pair<const char*, const char*> cases[] = {
        {"-0.3", " 0"}, {"0.75", " .25"}, {"0.5", " 0"},  {"1", " 0"},     {"0.49", " .49"}, {"", " 0"},
        {"0", " 0"},    {"0.7", " .2"},   {"2.3", " .3"}, {"1e308", " 0"}, {"1E400", " 0"},  {"x", " 0"}};
    for (const auto& [typed, after] : cases) {
        form.setText(id::Length, typed);
        logic.LengthLostFocus();
        EXPECT_EQ(text(id::Length), after) << typed;
    }
}

TEST_F(OrbiskLogicTest, GridButtonsClearTheChartAndEveryReadoutFirst) {
    struct Case {
        const char* name;
        void (orbisk::OrbiskLogic::*click)();
        size_t dotLists;  // grids drawn
        size_t labels;    // texts printed
        bool axis;        // the real axis drawn
    };
    const Case cases[] = {
        {"Real", &orbisk::OrbiskLogic::RealClick, 1, orbisk::kLabelledResistances.size(), false},
        {"Imaginary", &orbisk::OrbiskLogic::ImaginaryClick, 1, orbisk::kReactanceLabels.size(), true},
        {"FullSC", &orbisk::OrbiskLogic::FullSCClick, 2,
         orbisk::kLabelledResistances.size() + orbisk::kReactanceLabels.size(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (common::ControlId readout : {id::Startmarker, id::Endmarker, id::ZrR, id::ZrI, id::ValVSWR})
            form.setText(readout, "old");
        SC.calls.clear();
        (logic.*c.click)();
        for (common::ControlId readout : {id::Startmarker, id::Endmarker, id::ZrR, id::ZrI, id::ValVSWR})
            EXPECT_EQ(text(readout), "");
        ASSERT_FALSE(SC.calls.empty());
        EXPECT_EQ(SC.calls.front().op, "Cls");
        EXPECT_EQ(SC.of("PSets").size(), c.dotLists);
        EXPECT_EQ(SC.printed().size(), c.labels);
        EXPECT_EQ(SC.of("Line").size(), c.axis ? 1u : 0u);
        // Labels in red; the center dot 4 pixels wide in the grid's blue, the grid 1 pixel.
        for (const auto& print : SC.of("Print")) EXPECT_EQ(print.foreColor, colors::Red);
        const auto center = SC.of("PSet").front();
        EXPECT_EQ(center.drawWidth, 4);
        EXPECT_EQ(center.foreColor, common::rgb(136, 136, 255));
        for (const auto& grid : SC.of("PSets")) EXPECT_EQ(grid.drawWidth, 1);
    }
    // The resistance labels are printed numbers where their circles cross the axis.
    SC.calls.clear();
    logic.RealClick();
    const auto prints = SC.of("Print");
    EXPECT_EQ(prints[0].text, " 0 ");
    EXPECT_EQ(prints[1].text, " 0.1 ");
    EXPECT_FLOAT_EQ(static_cast<float>(prints[5].currentX), static_cast<float>(1.0 / 3));  // r = 2
}

TEST_F(OrbiskLogicTest, PlotMarksTheLoadWithADotAndABoldZ) {
    typeLoad("100", "50", "50");
    logic.PlotClick();
    const auto dots = SC.of("PSet");
    ASSERT_EQ(dots.size(), 1u);
    // z = 2 + j: Gamma = (z - 1) / (z + 1) = (1 + j) / (3 + j) = 0.4 + 0.2j.
    EXPECT_NEAR(dots[0].args[0], 0.4, 1e-6);
    EXPECT_NEAR(dots[0].args[1], 0.2, 1e-6);
    EXPECT_EQ(dots[0].drawWidth, 4);
    EXPECT_EQ(dots[0].foreColor, colors::Black);
    EXPECT_EQ(SC.printed(), std::vector<std::string>{"Z"});
    EXPECT_TRUE(SC.of("Print")[0].fontBold);
    EXPECT_FALSE(SC.FontBold);  // bold only for the label
}

TEST_F(OrbiskLogicTest, NoReflectionCoefficientNothingPlottedOrWritten) {
    typeLoad("100", "0", "0", "0.25");  // Zo 0: nothing to normalize to
    logic.PlotClick();
    logic.RotatetoGenClick();
    logic.RotatetoLoadClick();
    EXPECT_TRUE(SC.calls.empty());
    for (common::ControlId readout : {id::Startmarker, id::Endmarker, id::ZrR, id::ZrI, id::ValVSWR})
        EXPECT_EQ(text(readout), "");
}

// A quarter wave turns a resistance R on a line of Zo into Zo^2 / R, and the
// standing-wave ratio of a real load is R / Zo or Zo / R.
struct RotationCase {
    const char* R;
    const char* X;
    const char* Zo;
    const char* L;
    bool toGenerator;
    double vswr, start, end, zrR, zrI;
};

class OrbiskRotation : public OrbiskLogicTest, public testing::WithParamInterface<RotationCase> {};

TEST_P(OrbiskRotation, ReadoutsAndDrawing) {
    const RotationCase& c = GetParam();
    typeLoad(c.R, c.X, c.Zo, c.L);
    c.toGenerator ? logic.RotatetoGenClick() : logic.RotatetoLoadClick();
    EXPECT_NEAR(number(id::ValVSWR), c.vswr, 0.01) << text(id::ValVSWR);
    EXPECT_NEAR(number(id::Startmarker), c.start, 1e-3) << text(id::Startmarker);
    EXPECT_NEAR(number(id::Endmarker), c.end, 1e-3) << text(id::Endmarker);
    EXPECT_NEAR(number(id::ZrR), c.zrR, 0.05) << text(id::ZrR);
    EXPECT_NEAR(number(id::ZrI), c.zrI, 0.05) << text(id::ZrI);
    // The arc in green 2 pixels wide on the load's circle, between two gray radii;
    // the rotated point labelled "Zrot", then the load plotted again.
    const auto arcs = SC.of("Arc");
    ASSERT_FALSE(arcs.empty());
    for (const auto& arc : arcs) {
        EXPECT_EQ(arc.foreColor, colors::Green);
        EXPECT_EQ(arc.drawWidth, 2);
        EXPECT_NEAR(arc.args[2], (c.vswr - 1) / (c.vswr + 1), 1e-3);  // |Gamma|
    }
    const auto radii = SC.of("Line");
    ASSERT_EQ(radii.size(), 2u);
    for (const auto& line : radii) EXPECT_EQ(line.foreColor, common::rgb(144, 144, 144));
    EXPECT_EQ(SC.printed(), (std::vector<std::string>{"Zrot", "Z"}));
}

INSTANTIATE_TEST_SUITE_P(Loads, OrbiskRotation,
                         testing::Values(
                             // 100 ohm on 50: Gamma 1/3 on the right of the axis, 0.25 on either
                             // scale; half a turn on, the generator's scale reads 0 and the load's 0.5.
                             RotationCase{"100", "0", "50", "0.25", true, 2, 0.25, 0, 25, 0},
                             RotationCase{"100", "0", "50", "0.25", false, 2, 0.25, 0.5, 25, 0},
                             // 25 ohm on 50: Gamma -1/3 on the left, 0 toward the generator; an eighth
                             // wave gives 50 (0.8 + 0.6j) = 40 + 30j ohm.
                             RotationCase{"25", "0", "50", "0.125", true, 2, 0, 0.125, 40, 30},
                             // The same ratio on a 75-ohm line, a tenth of a wave toward the load:
                             // Gamma turns 72 degrees counter-clockwise to 1/3 at 72 degrees,
                             // z = 0.982 + 0.700j.
                             RotationCase{"150", "0", "75", "0.1", false, 2, 0.25, 0.35, 73.7, 52.5}));

TEST_F(OrbiskLogicTest, MatchedLoadWritesItsRatioAndDrawsNoArc) {
    typeLoad("50", "0", "50", "0.2");
    logic.RotatetoGenClick();
    EXPECT_NEAR(number(id::ValVSWR), 1, 1e-9) << text(id::ValVSWR);
    EXPECT_TRUE(SC.of("Arc").empty());
    EXPECT_EQ(text(id::ZrR), "");
}

TEST_F(OrbiskLogicTest, ExitEndsTheProgram) {
    logic.ExitClick();
    EXPECT_EQ(shell.ends, 1);
}

}  // namespace
