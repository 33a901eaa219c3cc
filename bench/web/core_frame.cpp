// One Travel frame drawn by the core alone (no toolkit, no page): the logic's
// drawFrame on a raster surface of the window's Plotbox size, with a painter
// that draws no text. Built natively and for wasm32-wasi by core_frame.sh, so
// the two costs stand side by side. Prints the median and the least time of a
// few rounds, microseconds per frame.
#include "drawing/raster_canvas.h"
#include "drawing/raster_painter.h"
#include "travel_controls.h"
#include "travel_logic.h"
#include "waves.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// As the page's surface: the canvas's channel order, and a push posted while
// a handler draws made once, after the frame.
struct Plotbox : common::RasterCanvas {
    void ensureBuffer(bool) override { setDevice(637, 373, 1); }  // Plotbox's size at 100 %, pixels
    void postPush() override { posted = true; }
    void showDirty(const common::PixelRect&) override {}
    void redrawn() override {}
    void pushPending() {
        if (posted) posted = false, pushPosted();
    }
    bool posted = false;
};

struct NoText : common::RasterPainter {
    common::PixelRect drawText(common::PixelBuffer&, const common::TextOp&, double, double, double) override {
        return {};
    }
    double lineHeight(int, bool, double) override { return 15; }
    int currentFont() override { return 0; }
    void drawScaledPicture(common::PixelBuffer&, const common::RasterPicture&, double) override {}
};

struct NoShell : common::Shell {
    void End() override {}
};

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    constexpr int kFramesPerRound = 2000;
    common::FormModel form(travel::kControls);
    Plotbox box;
    NoShell shell;
    NoText painter;
    box.setChannelOrder(common::ChannelOrder::Canvas);
    box.setPainter(&painter);
    box.setPushClock([] { return std::int64_t(0); });
    travel::TravelLogic logic(form, box, shell);
    logic.cmdPlotClick();
    logic.runToEnd();
    box.pushPending();
    box.DrawWidth = 1;                                                     // the frames' pen (the pattern left it at 2)
    const travel::WaveModel model(travel::LineInputs{0, 1.256637, 1, 0});  // the window's first inputs
    travel::Accumulators sums;
    const std::vector<double> times = travel::frameTimes(1);
    size_t next = 0;
    // A run's sums start anew with each period, as Plot's do.
    auto frame = [&] {
        if (next == 0) sums = travel::Accumulators();
        logic.drawFrame(model, times[next], true, sums);
        box.pushPending();
    };
    // The first frames as a fresh page meets them, before any warming.
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i, next = (next + 1) % times.size()) frame();
    const double first = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / 20;
    std::vector<double> us;
    for (int r = 0; r < rounds; ++r) {
        t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < kFramesPerRound; ++i, next = (next + 1) % times.size()) frame();
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() /
                     kFramesPerRound);
    }
    std::sort(us.begin(), us.end());
    std::printf("frame: median %.1f us, least %.1f us, first 20 frames %.1f us each (%d rounds of %d)\n",
                us[us.size() / 2], us.front(), first, rounds, kFramesPerRound);
    return 0;
}
