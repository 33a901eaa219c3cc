// Cost of Travel's animation: one frame of 501 columns (wipe and dots), drawn
// and also shown on the window, the waves alone, and the whole unpaced Plot
// for one period.
#include "drawing/colors.h"
#include "surface.h"
#include "travel_window.h"
#include "waves.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <ctime>

#include <benchmark/benchmark.h>

namespace {

const travel::LineInputs kInitial{0, 1.256637, 1, 0};  // the window's initial inputs

// A shown, unpaced window whose surface Plot has scaled and drawn once, with
// the pen width of Plot's frames (the pattern left it at 2).
struct PlottedWindow {
    travel::TravelWindow window;
    PlottedWindow() {
        window.setPaced(false);
        window.show();
        window.cmdPlotClick();
        window.require<common::Surface>("Plotbox")->DrawWidth = 1;
    }
};

// Frames as Plot draws them, through the window: each column wiped by a
// one-pixel line; shown: also pushed (the surface's flush, as a paced run
// does before it waits for the next frame) and painted on the window by the
// event loop, as the page's frame puts its pixels on the canvas.
void frames(benchmark::State& state, bool shown) {
    PlottedWindow w;
    auto* plot = w.window.require<common::Surface>("Plotbox");
    const travel::WaveModel model(kInitial);
    travel::Accumulators sums;
    const std::vector<double> times = travel::frameTimes(1);
    size_t i = 0;
    for (auto _ : state) {
        w.window.logic().drawFrame(model, times[i], true, sums);
        if (shown) {
            plot->flush();
            QApplication::processEvents();
        }
        i = (i + 1) % times.size();
    }
    state.SetItemsProcessed(state.iterations() * travel::kColumns);
}

// One frame drawn.
void BM_Frame(benchmark::State& state) { frames(state, false); }
BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame drawn and shown.
void BM_FrameShown(benchmark::State& state) { frames(state, true); }
BENCHMARK(BM_FrameShown)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A frame of a real paced run at Speed 3, as a student sees it: the window's
// thread's CPU time over the whole run (every frame drawn from its timer,
// pushed and painted by the event loop, which also waits between frames)
// over the frames the run draws. The time is the thread's own, so a wait
// for the next frame costs nothing.
void BM_PacedRunFrame(benchmark::State& state) {
    travel::TravelWindow window;
    window.show();
    window.require<QLineEdit>("Speed")->setText("3");
    QApplication::processEvents();
    auto cpuNow = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const double start = cpuNow();
        window.require<QPushButton>("cmdPlot")->click();
        int frames = window.logic().frameCount();
        while (window.animating()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();  // the last frame's painting
        state.SetIterationTime((cpuNow() - start) / std::max(frames, 1));
    }
}
BENCHMARK(BM_PacedRunFrame)
    ->Unit(benchmark::kMicrosecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The same frame drawn straight on a surface, one PSet per dot.
void BM_FrameLineWipe(benchmark::State& state) {
    common::Surface s;
    s.resize(637, 373);
    s.show();
    s.Scale(-2, 3.5f, 22, -2.2f);
    const travel::WaveModel model(kInitial);
    const auto& xs = travel::columnPositions();
    double t = 0;
    for (auto _ : state) {
        for (int k = 0; k < travel::kColumns; ++k) {
            const float x = static_cast<float>(xs[static_cast<size_t>(k)]);
            const travel::Waves w = model.at(t, k);
            s.Line(x, -2.1f, x, 2.1f, colors::White);
            s.PSet(x, 0);
            s.PSet(x, static_cast<float>(w.incident), colors::Blue);
            s.PSet(x, static_cast<float>(w.reflected), colors::Red);
            s.PSet(x, static_cast<float>(w.total));
        }
        t += 0.01;
    }
}
BENCHMARK(BM_FrameLineWipe)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The physics of one frame without drawing.
void BM_FrameWavesOnly(benchmark::State& state) {
    const travel::WaveModel model(kInitial);
    travel::Accumulators sums;
    double t = 0;
    for (auto _ : state) {
        for (int k = 0; k < travel::kColumns; ++k) sums.add(k, model.at(t, k));
        benchmark::DoNotOptimize(sums);
        t += 0.01;
    }
}
BENCHMARK(BM_FrameWavesOnly)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole Plot for one period, unpaced: schematic, 101 frames, pattern and ratio.
void BM_PlotOnePeriod(benchmark::State& state) {
    travel::TravelWindow window;
    window.setPaced(false);
    window.show();
    for (auto _ : state) window.cmdPlotClick();
}
BENCHMARK(BM_PlotOnePeriod)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
