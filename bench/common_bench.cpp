// The drawing surface's hot paths: single dots with the screen pushes they
// cause, a batch of dots, clearing a whole surface, and the record that zoom
// draws again, after a long animation.
#include "drawing/colors.h"
#include "surface.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// 122,000 one-pixel dots spread over a shown 385 x 385 surface (the Smith
// chart's size and count), then the push when the handler returns.
void BM_PSet122k(benchmark::State& state) {
    common::Surface s;
    s.resize(385, 385);
    s.show();
    s.Scale(-1.2f, 1.2f, 1.2f, -1.2f);
    QApplication::processEvents();
    for (auto _ : state) {
        s.Cls();  // as the chart's button does: the record holds one chart
        for (int i = 0; i < 122000; ++i) {
            const float x = -1.0f + 2.0f * static_cast<float>(i % 997) / 997.0f;
            const float y = -1.0f + 2.0f * static_cast<float>(i / 997) / 123.0f;
            s.PSet(x, y, 0xff8888ff);
        }
        QApplication::processEvents();
    }
    state.counters["pushes"] = s.pushCount();
}
BENCHMARK(BM_PSet122k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The same dots as one batch that the caller keeps (the Smith grid computed once).
void BM_PSets122k(benchmark::State& state) {
    common::Surface s;
    s.resize(385, 385);
    s.show();
    s.Scale(-1.2f, 1.2f, 1.2f, -1.2f);
    QApplication::processEvents();
    auto dots = std::make_shared<std::vector<common::Dot>>();
    for (int i = 0; i < 122000; ++i)
        dots->push_back(
            {-1.0f + 2.0f * static_cast<float>(i % 997) / 997.0f, -1.0f + 2.0f * static_cast<float>(i / 997) / 123.0f});
    const std::shared_ptr<const std::vector<common::Dot>> grid = dots;
    for (auto _ : state) {
        s.Cls();
        s.PSets(grid, 0xff8888ff);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PSets122k)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Travel's Plot for two periods and more without Cls: 501 columns a frame, each
// wiped by a one-pixel line and given four dots. Reports the operations and
// bytes the record holds at the end, and the time per frame.
void BM_LongAnimationRecord(benchmark::State& state) {
    common::Surface s;
    s.resize(637, 373);
    s.Scale(-2, 3.5f, 22, -2.2f);
    s.Cls();
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int f = 0; f < frames; ++f)
            for (int k = 0; k < 501; ++k) {
                const float x = static_cast<float>(k * 0.04);
                const double phase = k * 0.0251 - f * 0.0622;
                s.Line(x, -2.1f, x, 2.1f, colors::White);
                s.PSet(x, 0);
                s.PSet(x, static_cast<float>(std::sin(phase)), colors::Blue);
                s.PSet(x, static_cast<float>(0.5 * std::sin(-phase)), colors::Red);
                s.PSet(x, static_cast<float>(std::sin(phase) + 0.5 * std::sin(-phase)));
            }
    }
    state.counters["recordOps"] = static_cast<double>(s.recordSize());
    state.counters["recordKiB"] = static_cast<double>(s.recordBytes()) / 1024.0;
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) * state.iterations());
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_LongAnimationRecord)->Arg(202)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ClsFullSurface(benchmark::State& state) {
    common::Surface s;
    s.resize(641, 377);  // the largest surface of the three windows
    s.Scale(-2, 3.5f, 22, -2.2f);
    for (auto _ : state) {
        s.Cls();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ClsFullSurface)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
