// The drawing surface's hot paths: single dots with the screen pushes they
// cause, and clearing a whole surface.
#include "surface.h"

#include <QApplication>

#include <benchmark/benchmark.h>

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
