// Cost of Orbisk's handlers in a shown window: the full chart (about 122,000
// dots and twenty labels, with the surface's screen pushes), one rotation, and
// the full chart saved as SVG.
#include "orbisk_window.h"
#include "pictures.h"
#include "smith.h"
#include "surface.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct ShownWindow {
    orbisk::OrbiskWindow window;
    ShownWindow() {
        window.show();
        QApplication::processEvents();
    }
    void click(const char* name) { window.control<QPushButton>(name)->click(); }
    void set(const char* name, const char* text) { window.control<QLineEdit>(name)->setText(text); }
};

void BM_FullChart(benchmark::State& state) {
    ShownWindow w;
    for (auto _ : state) {
        w.click("FullSC");
        QApplication::processEvents();  // the push of the last drawn part
    }
    // Pushes made while the handler itself was still drawing.
    state.counters["pushesPerRun"] =
        benchmark::Counter(w.window.chart()->pushCount(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullChart)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_RotationTowardGenerator(benchmark::State& state) {
    ShownWindow w;
    w.click("FullSC");
    w.set("Realvalue", "50");
    w.set("Imagvalue", "50");
    w.set("Length", "0.1");
    for (auto _ : state) {
        w.click("RotatetoGen");
        QApplication::processEvents();
    }
}
BENCHMARK(BM_RotationTowardGenerator)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The full chart written as SVG for a worksheet; the counter is the file's size.
void BM_FullChartSvg(benchmark::State& state) {
    ShownWindow w;
    w.click("FullSC");
    QApplication::processEvents();
    QTemporaryDir dir;
    const QString file = dir.filePath("chart.svg");
    for (auto _ : state) {
        QString error;
        if (!common::savePicture(*w.window.chart(), file, &error)) state.SkipWithError("not saved");
    }
    state.counters["bytes"] = double(QFileInfo(file).size());
}
BENCHMARK(BM_FullChartSvg)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The grid's dot walks alone, without drawing: what the first grid view pays
// once, before the window replays the shared dot lists.
void BM_GridDotsOnly(benchmark::State& state) {
    for (auto _ : state) {
        double sum = 0;
        orbisk::forEachResistanceDot([&](double x, double y) { sum += x + y; });
        orbisk::forEachReactanceDot([&](double x, double y) { sum += x + y; });
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_GridDotsOnly)->Unit(benchmark::kMillisecond);

}  // namespace
