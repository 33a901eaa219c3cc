// Travel's handlers without a window: the input checks, and Plot's run as a
// sequence of frames that the caller advances: its schedule, its frames, its
// end with the pattern and the ratio, and a stop in the middle.
#include "travel_logic.h"

#include "recording_canvas.h"
#include "travel_controls.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using coretest::RecordingCanvas;
namespace id = travel::id;

class TravelLogicTest : public testing::Test {
protected:
    common::FormModel form{travel::kControls};
    RecordingCanvas Plotbox{"Plotbox"};
    coretest::CountingShell shell;
    travel::TravelLogic logic{form, Plotbox, shell};

    const std::string& text(common::ControlId c) const { return form.text(c); }
    // The frames drawn so far: one wipe line per column.
    size_t wipes() const {
        size_t n = 0;
        for (const auto& c : Plotbox.calls) n += c.op == "Line" && c.color == colors::White;
        return n;
    }
};

TEST_F(TravelLogicTest, RepetitionCheck) {
    const std::pair<const char*, const char*> cases[] = {{"2", "2"},       {"3", "1"},   {"0", "1"}, {"1.5", "1"},
                                                         {"-2", "1"},      {"abc", "1"}, {"", "1"},  {"2.0", "2.0"},
                                                         {"2abc", "2abc"}, {"1", "1"}};
    for (const auto& [typed, after] : cases) {
        form.setText(id::Reps, typed);
        logic.RepsLostFocus();
        EXPECT_EQ(text(id::Reps), after) << typed;
    }
}

TEST_F(TravelLogicTest, YesNoChecks) {
    const std::pair<const char*, const char*> cases[] = {{"Y", "Y"},   {"y", "Y"}, {"N", "N"},  {"n", "N"},
                                                         {"yes", "N"}, {"", "N"},  {" Y", "N"}, {"Y ", "N"}};
    for (const auto& [typed, after] : cases) {
        form.setText(id::PlotToT, typed);
        logic.PlotToTLostFocus();
        EXPECT_EQ(text(id::PlotToT), after) << typed;
        form.setText(id::plotSWR, typed);
        logic.plotSWRLostFocus();
        EXPECT_EQ(text(id::plotSWR), after) << typed;
    }
    EXPECT_TRUE(Plotbox.calls.empty());
}

TEST_F(TravelLogicTest, PlotStartsARunWithTheSchematicAndNoFrameYet) {
    logic.cmdPlotClick();
    ASSERT_TRUE(logic.running());
    EXPECT_EQ(logic.frameCount(), 101);
    EXPECT_EQ(logic.framesDrawn(), 0);
    EXPECT_EQ(Plotbox.calls.front().op, "Cls");
    EXPECT_EQ(Plotbox.calls[1].op, "Scale");
    EXPECT_EQ(Plotbox.calls[1].args, (std::vector<float>{-2, 3.5f, 22, -2.2f}));
    EXPECT_EQ(Plotbox.printed(), (std::vector<std::string>{"Load", "AC"}));
    EXPECT_EQ(Plotbox.of("Box").size(), 2u);
    EXPECT_EQ(Plotbox.of("FilledBox").size(), 1u);
    EXPECT_EQ(Plotbox.of("Circle").size(), 1u);
    EXPECT_EQ(Plotbox.calls.back().args, (std::vector<float>{0, 0, 20, 0}));  // the axis last
    EXPECT_EQ(Plotbox.calls.back().drawWidth, 1);
    EXPECT_EQ(wipes(), 0u);
}

// Frame i is due i intervals after the first; the interval follows Speed as
// it read when Plot was pressed: a period of 100 frame steps in 4, 2 or 1 s.
TEST_F(TravelLogicTest, TheRunsScheduleFollowsSpeed) {
    const std::pair<const char*, int> cases[] = {{"1", 40}, {"2", 20}, {"3", 10}, {"7", 20}, {"", 20}};
    for (const auto& [speed, interval] : cases) {
        form.setText(id::Speed, speed);
        logic.cmdPlotClick();
        EXPECT_EQ(logic.nextFrameDueMs(), 0) << speed;
        logic.drawNextFrame();
        EXPECT_EQ(logic.nextFrameDueMs(), interval) << speed;
        logic.drawNextFrame();
        EXPECT_EQ(logic.nextFrameDueMs(), 2 * interval) << speed;
        form.setText(id::Speed, "3");  // a change during the run does not count
        logic.drawNextFrame();
        EXPECT_EQ(logic.nextFrameDueMs(), 3 * interval) << speed;
    }
}

TEST_F(TravelLogicTest, EachStepDrawsOneFrameAndTheLastOneThePatternAndTheRatio) {
    logic.cmdPlotClick();
    for (int i = 1; i <= 100; ++i) {
        logic.drawNextFrame();
        ASSERT_TRUE(logic.running());
        EXPECT_EQ(wipes(), static_cast<size_t>(i) * travel::kColumns);
    }
    EXPECT_EQ(text(id::VoltSWR), "");
    logic.drawNextFrame();  // the 101st and last
    EXPECT_FALSE(logic.running());
    EXPECT_EQ(wipes(), 101u * travel::kColumns);
    // The pattern: one batch of 501 dots, 2 pixels wide, over the last frame.
    const auto last = Plotbox.calls.back();
    EXPECT_EQ(last.op, "PSets");
    EXPECT_EQ(last.dots, static_cast<size_t>(travel::kColumns));
    EXPECT_EQ(last.drawWidth, 2);
    EXPECT_EQ(text(id::VoltSWR).substr(0, 6), " 79.58") << text(id::VoltSWR);
    logic.drawNextFrame();  // nothing after the end
    EXPECT_EQ(Plotbox.calls.back().op, "PSets");
}

TEST_F(TravelLogicTest, TwoPeriodsAndTheSwitches) {
    form.setText(id::Reps, "2");
    form.setText(id::PlotToT, "N");
    logic.cmdPlotClick();
    EXPECT_EQ(logic.frameCount(), 201);
    logic.runToEnd();
    EXPECT_FALSE(logic.running());
    // Without the total, three dots per column: the axis, incident and reflected.
    EXPECT_EQ(Plotbox.of("PSets")[0].dots, 3u);
    EXPECT_NEAR(form.number(id::VoltSWR), 79.6, 0.05);

    // Without the pattern the ratio keeps its text.
    form.setText(id::plotSWR, "N");
    form.setText(id::magGamma, "0");
    Plotbox.calls.clear();
    logic.cmdPlotClick();
    logic.runToEnd();
    EXPECT_NEAR(form.number(id::VoltSWR), 79.6, 0.05);
    EXPECT_NE(Plotbox.calls.back().drawWidth, 2);
    // The switch of the pattern is read when the last frame is drawn.
    form.setText(id::plotSWR, "Y");
    logic.cmdPlotClick();
    logic.runToEnd();
    // No reflection: about 1.005 over two periods, the first and last frames
    // (t = 0 and t = 2) both in the sums.
    EXPECT_NEAR(form.number(id::VoltSWR), 1.005, 0.0005);
}

TEST_F(TravelLogicTest, AStopEndsTheRunWhereItIs) {
    logic.cmdPlotClick();
    for (int i = 0; i < 10; ++i) logic.drawNextFrame();
    const size_t drawn = Plotbox.calls.size();
    logic.stop();
    EXPECT_FALSE(logic.running());
    logic.drawNextFrame();
    logic.runToEnd();
    EXPECT_EQ(Plotbox.calls.size(), drawn);
    EXPECT_EQ(text(id::VoltSWR), "");
}

TEST_F(TravelLogicTest, ExitEndsTheProgram) {
    logic.cmdExitClick();
    EXPECT_EQ(shell.ends, 1);
}

}  // namespace
