// The run's pace from the shell's clock: frames at their own times from the
// run's start, late frames caught up, a pause moving what is left.
#include "midend/run_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A run of count frames interval milliseconds apart that records when the
// clock stood at each drawing.
struct FakeRun {
    FakeRun(int count, int interval) : count(count), interval(interval) {}
    bool running() const { return drawn.size() < static_cast<size_t>(count); }
    std::int64_t nextFrameDueMs() const { return static_cast<std::int64_t>(drawn.size()) * interval; }
    void drawNextFrame() { drawn.push_back(clock); }
    int count, interval;
    double clock = 0;  // the shell's clock, milliseconds
    std::vector<double> drawn;
};
using RunPacing = common::midend::RunPacing<FakeRun>;

// A frame drawn late shortens the wait for the next one (to nothing when
// that one is due already): the run's end stays where its frames put it.
TEST(RunPacing, ALateFrameDoesNotLengthenTheRun) {
    FakeRun run(4, 40);
    RunPacing pacing(run);
    run.clock = 1000;
    pacing.start(run.clock);
    run.drawNextFrame();  // the first at once
    EXPECT_DOUBLE_EQ(pacing.waitMs(1000), 40);
    EXPECT_DOUBLE_EQ(pacing.waitMs(1015), 25);
    run.clock = 1055;  // woken 15 ms late
    run.drawNextFrame();
    EXPECT_DOUBLE_EQ(pacing.waitMs(1060), 20);  // the third still at 80
    EXPECT_DOUBLE_EQ(pacing.waitMs(1200), 0);   // and never below nothing
    EXPECT_FALSE(pacing.due(1079));
    EXPECT_TRUE(pacing.due(1080));
}

// At each wake-up every frame due by then is drawn, and no more; a slow
// clock stops the catching up after its budget, the rest following next time.
TEST(RunPacing, CatchUpDrawsTheDueFramesWithinItsBudget) {
    FakeRun run(10, 40);
    RunPacing pacing(run);
    pacing.start(0);
    run.drawNextFrame();
    EXPECT_TRUE(pacing.catchUp(39, [&] { return run.clock; }));
    EXPECT_EQ(run.drawn.size(), 1u);
    EXPECT_TRUE(pacing.catchUp(120, [&] { return run.clock; }));  // frames at 40, 80, 120
    EXPECT_EQ(run.drawn.size(), 4u);

    // Each frame costs 5 ms of the clock: three fit in 12 ms of it.
    const auto slow = [&] { return run.clock += 5; };
    run.clock = 400;
    EXPECT_TRUE(pacing.catchUp(400, slow));
    EXPECT_EQ(run.drawn.size(), 7u);
    EXPECT_FALSE(pacing.catchUp(1000, [&] { return run.clock; }));  // the rest, and the run is over
    EXPECT_EQ(run.drawn.size(), 10u);
    EXPECT_FALSE(pacing.catchUp(2000, [&] { return run.clock; }));
    EXPECT_EQ(run.drawn.size(), 10u);
}

// A pause (a hidden page) moves the frames left by its length: the run goes
// on where it was.
TEST(RunPacing, APauseMovesTheFramesLeft) {
    FakeRun run(3, 100);
    RunPacing pacing(run);
    pacing.start(0);
    run.drawNextFrame();
    pacing.paused(5000);
    EXPECT_TRUE(pacing.catchUp(5099, [] { return 0.0; }));
    EXPECT_EQ(run.drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(pacing.waitMs(5099), 1);
    EXPECT_FALSE(pacing.catchUp(5200, [] { return 0.0; }));
    EXPECT_EQ(run.drawn.size(), 3u);
}

}  // namespace
