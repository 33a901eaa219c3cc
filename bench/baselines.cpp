// Raw baselines: the least work a toolkit program can do for the same result as
// three of the project's handlers, written straight into a QImage's pixels and
// shown with one repaint of a widget that draws that image. The project's
// benchmarks are judged as a ratio to these (tools/bench-ratios.sh).
#include "grid_dots.h"
#include "picture.h"
#include "drawing/raster.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A widget that shows an image, one image pixel per logical pixel.
class ImageView : public QWidget {
public:
    explicit ImageView(QSize size) : image(size, QImage::Format_RGB32) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        image.fill(0xffffffff);
        resize(size);
        show();
        QApplication::processEvents();
    }
    QImage image;

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        p.drawImage(e->rect(), image, e->rect());
    }
};

// The Smith chart's dots: 122,000 one-pixel writes over a 385 x 385 image (the
// chart's size and dot count), spread as the grid's circles spread them, and
// one repaint.
void BM_BaselineFullChart(benchmark::State& state) {
    ImageView view(QSize(385, 385));
    constexpr int kDots = 122000;
    constexpr QRgb kBlue = 0xff8888ff;
    // The places are worked out beforehand: only the writes are timed.
    std::vector<qsizetype> offsets;
    offsets.reserve(kDots);
    for (int i = 0; i < kDots; ++i) {
        // Points on circles around the center, as the resistance circles lie.
        const double a = i * 0.0137, r = 20 + (i % 160);
        const int x = static_cast<int>(192 + r * std::cos(a)), y = static_cast<int>(192 + r * std::sin(a));
        offsets.push_back(y * view.image.bytesPerLine() + x * qsizetype(sizeof(QRgb)));
    }
    for (auto _ : state) {
        view.image.fill(0xffffffff);
        uchar* bits = view.image.bits();
        for (qsizetype o : offsets) *reinterpret_cast<QRgb*>(bits + o) = kBlue;
        view.repaint();
    }
}
BENCHMARK(BM_BaselineFullChart)->Unit(benchmark::kMillisecond);

// The tight limit of Full S.C.: the chart's own grid dots (its resistance
// circles and reactance arcs, about 122,000) at their pixels on the 385 x 385
// chart, the offsets worked out once and kept, written into the cleared image
// and shown with one repaint.
void BM_BaselineFullChartTight(benchmark::State& state) {
    ImageView view(QSize(385, 385));
    constexpr QRgb kBlue = 0xff8888ff;
    // The chart's scale: -1.2 to 1.2 both ways, y upward.
    const common::Mapping chart{-1.2, 1.2, 385 / 2.4, -385 / 2.4};
    std::vector<qsizetype> offsets;
    for (const auto* list : {&orbisk::resistanceCircleDots(), &orbisk::reactanceArcDots()})
        for (const common::Dot& d : **list) {
            int x, y;
            if (common::dotPixel(chart, d, 385, 385, x, y))
                offsets.push_back(y * view.image.bytesPerLine() + x * qsizetype(sizeof(QRgb)));
        }
    for (auto _ : state) {
        view.image.fill(0xffffffff);
        uchar* bits = view.image.bits();
        for (qsizetype o : offsets) *reinterpret_cast<QRgb*>(bits + o) = kBlue;
        view.repaint();
    }
    state.counters["dots"] = double(offsets.size());
}
BENCHMARK(BM_BaselineFullChartTight)->Unit(benchmark::kMillisecond);

// One Travel frame: 501 one-pixel columns of 373 pixels written white, four
// dots in each, and one repaint of the 637 x 373 plot.
void BM_BaselineTravelFrame(benchmark::State& state) {
    ImageView view(QSize(637, 373));
    constexpr int kColumns = 501, kHeight = 373, kFrames = 101;
    // The dots' rows of each frame, worked out beforehand: only the writes are timed.
    std::vector<std::array<int, 4>> rows(size_t(kFrames) * kColumns);
    for (int f = 0; f < kFrames; ++f)
        for (int k = 0; k < kColumns; ++k) {
            const double phase = k * 0.0251 - f * 0.0622;
            rows[size_t(f) * kColumns + k] = {186, static_cast<int>(186 - 60 * std::sin(phase)),
                                              static_cast<int>(186 - 30 * std::sin(-phase)),
                                              static_cast<int>(186 - 60 * std::sin(phase) - 30 * std::sin(-phase))};
        }
    constexpr QRgb kColors[4] = {0xff000000, 0xff0000ff, 0xffff0000, 0xff000000};
    int frame = 0;
    for (auto _ : state) {
        uchar* bits = view.image.bits();
        const qsizetype stride = view.image.bytesPerLine();
        const std::array<int, 4>* ys = &rows[size_t(frame) * kColumns];
        for (int k = 0; k < kColumns; ++k) {
            const int x = 53 + k;
            uchar* p = bits + x * qsizetype(sizeof(QRgb));
            for (int y = 0; y < kHeight; ++y, p += stride) *reinterpret_cast<QRgb*>(p) = 0xffffffff;
            for (int d = 0; d < 4; ++d) reinterpret_cast<QRgb*>(bits + ys[k][d] * stride)[x] = kColors[d];
        }
        frame = (frame + 1) % kFrames;
        view.repaint();
    }
}
BENCHMARK(BM_BaselineTravelFrame)->Unit(benchmark::kMicrosecond);

// A Vantrel list choice's file work: the line figure read and decoded by the
// project's BMP reader, copied into the shown image, and one repaint.
void BM_BaselineListChoice(benchmark::State& state) {
    ImageView view(QSize(625, 137));
    const QString path = QStringLiteral(RFL_FIGURE_PATH);
    if (!common::LoadPicture(path)) {
        state.SkipWithError("line figure not found");
        return;
    }
    for (auto _ : state) {
        const std::optional<QImage> figure = common::LoadPicture(path);
        const QImage& pic = *figure;
        view.image.fill(0xffffffff);
        const int w = std::min(pic.width(), view.image.width()), h = std::min(pic.height(), view.image.height());
        const QImage rows = pic.format() == QImage::Format_RGB32 ? pic : pic.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            std::memcpy(view.image.scanLine(y), rows.constScanLine(y), size_t(w) * sizeof(QRgb));
        view.repaint();
    }
}
BENCHMARK(BM_BaselineListChoice)->Unit(benchmark::kMillisecond);

}  // namespace
