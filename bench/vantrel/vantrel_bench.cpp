// One whole Vantrel event: a choice in the termination list reloads the line
// figure from its file, draws the carriage, measures and redraws the meter.
// And the line figure drawn anew at a zoom's scale by the core's raster and by
// QPainter, side by side.
#include "line_figure_drawing.h"
#include "drawing/raster_shapes.h"
#include "vantrel_window.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QPainter>

#include "form.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ListChoice(benchmark::State& state) {
    vantrel::VantrelWindow w;
    w.show();
    QApplication::processEvents();
    auto* list = w.control<common::ListBox>("Load");
    int row = 0;
    for (auto _ : state) {
        list->setCurrentRow(row);  // runs the list's handler
        row = (row + 1) % list->count();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListChoice)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The figure at a zoom (percent) into a buffer of its scaled size.
void BM_FigureCore(benchmark::State& state) {
    const double scale = double(state.range(0)) / 100;
    common::PixelBuffer b;
    b.resize(int(vantrel::figure::kWidth * scale) + 1, int(vantrel::figure::kHeight * scale) + 1);
    for (auto _ : state) {
        common::drawPictureShapes(b, *vantrel::figure::figureShapes(), scale);
        benchmark::DoNotOptimize(b.pixels());
    }
}
BENCHMARK(BM_FigureCore)->Arg(125)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_FigureQPainter(benchmark::State& state) {
    const double scale = double(state.range(0)) / 100;
    QImage image(int(vantrel::figure::kWidth * scale) + 1, int(vantrel::figure::kHeight * scale) + 1,
                 QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&image);
        p.setClipRect(QRectF(0, 0, vantrel::figure::kWidth * scale, vantrel::figure::kHeight * scale));
        p.scale(scale, scale);
        (*vantrel::figureDrawing())(p);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_FigureQPainter)->Arg(125)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
