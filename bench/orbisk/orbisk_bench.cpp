// Cost of Orbisk's handlers in a shown window: the full chart (about 122,000
// dots and twenty labels, with the surface's screen pushes), one rotation, and
// the full chart saved as SVG; and the chart's circles and arcs drawn as
// curves by the core's raster and by QPainter, side by side.
#include "orbisk_window.h"
#include "pictures.h"
#include "drawing/raster.h"
#include "drawing/raster_shapes.h"
#include "smith.h"
#include "surface.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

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

// The full chart as curves on a 385 x 385 surface at a device scale: every
// circle of constant resistance, every arc of constant reactance inside the
// rim (both signs), one pixel wide at 100 %, and a VSWR circle of four arcs
// two pixels wide; pens grow with the scale as the surface's do.
struct ChartCurve {
    bool full;
    double cx, cy, r, start, sweep;
    int pen;
};

std::vector<ChartCurve> chartCurves(double scale) {
    const double size = 385 * scale, perUnit = size / 2.4, mid = size / 2 - 0.5;
    const int thin = std::max(1, int(std::lround(scale))), wide = int(std::lround(2 * scale));
    std::vector<ChartCurve> curves;
    for (double r : orbisk::resistanceValues())
        curves.push_back({true, mid + r / (r + 1) * perUnit, mid, perUnit / (r + 1), 0, 0, thin});
    for (double x : orbisk::reactanceValues()) {
        // The arc of the circle about (1, 1/x) from the rim to (1, 0), and its mirror image.
        const double px = (x * x - 1) / (x * x + 1), py = 2 * x / (x * x + 1);
        const double from = std::atan2(py - 1 / x, px - 1) * 180 / std::numbers::pi;
        const double sweep = -90 - from;
        const double r = perUnit / x, cx = mid + perUnit;
        curves.push_back({false, cx, mid - r, r, from, sweep, thin});
        curves.push_back({false, cx, mid + r, r, -from, -sweep, thin});
    }
    for (int quarter = 0; quarter < 4; ++quarter)
        curves.push_back({false, mid, mid, 0.45 * perUnit, 90.0 * quarter + 10, 80, wide});
    return curves;
}

void BM_ChartCurvesCore(benchmark::State& state) {
    const double scale = double(state.range(0)) / 100;
    const std::vector<ChartCurve> curves = chartCurves(scale);
    common::PixelBuffer b;
    b.resize(int(385 * scale), int(385 * scale));
    for (auto _ : state) {
        b.fill(0xffffffff);
        for (const ChartCurve& c : curves) {
            if (c.full) common::drawCircleShape(b, c.cx, c.cy, c.r, c.pen, 0xff8888ff, nullptr);
            else common::drawArcShape(b, c.cx, c.cy, c.r, c.start, c.sweep, c.pen, 0xff00ff00);
        }
        benchmark::DoNotOptimize(b.pixels());
    }
    state.counters["curves"] = double(curves.size());
}
BENCHMARK(BM_ChartCurvesCore)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_ChartCurvesQPainter(benchmark::State& state) {
    const double scale = double(state.range(0)) / 100;
    const std::vector<ChartCurve> curves = chartCurves(scale);
    QImage image(int(385 * scale), int(385 * scale), QImage::Format_RGB32);
    auto pen = [](QRgb color, int width, Qt::PenCapStyle cap) {
        QPen p(QColor::fromRgb(color), width);
        p.setCosmetic(true);
        p.setCapStyle(cap);
        return p;
    };
    for (auto _ : state) {
        image.fill(0xffffffff);
        // One painter a curve, as the surface's painter had it.
        for (const ChartCurve& c : curves) {
            QPainter p(&image);
            if (c.full) {
                p.setPen(pen(0xff8888ff, c.pen, Qt::SquareCap));
                p.drawEllipse(QPointF(c.cx, c.cy), c.r, c.r);
            } else {
                const QRectF box(c.cx - c.r, c.cy - c.r, 2 * c.r, 2 * c.r);
                QPainterPath path;
                path.arcMoveTo(box, c.start);
                path.arcTo(box, c.start, c.sweep);
                p.setPen(pen(0xff00ff00, c.pen, Qt::FlatCap));
                p.drawPath(path);
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["curves"] = double(curves.size());
}
BENCHMARK(BM_ChartCurvesQPainter)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
