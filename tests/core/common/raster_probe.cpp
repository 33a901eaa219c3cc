// Prints a hash of the pixels of each of a fixed set of drawings, one line
// a drawing, for comparing two builds of the core's raster (the desktop's and
// WebAssembly's): one-pixel lines across a large buffer, the programs' own
// kinds of curves and wide lines at the zoom scales (the chart's VSWR arcs,
// the meter's scale arc and needle, the rings and the filled hub), circles
// whose box is whole pixels, and the line figure drawn anew at each scale.
// The cases come from a fixed generator of its own, the same numbers on
// every target.
#include "line_figure_drawing.h"
#include "drawing/raster.h"
#include "drawing/raster_shapes.h"

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

std::uint64_t state = 88172645463325252ull;
// Uniform in [0, 1): xorshift, 53 bits.
double unit() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return double(state >> 11) * (1.0 / 9007199254740992.0);
}

void print(const char* what, double scale, int i, const common::PixelBuffer& b) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixels
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x) h = (h ^ b.pixels()[y * b.stride() + x]) * 1099511628211ull;
    std::printf("%s %g %d %016" PRIx64 "\n", what, scale, i, h);
}

}  // namespace

int main() {
    constexpr common::Pixel kWhite = 0xffffffffu, kInk = 0xff102030u, kFill = 0xffa0b0c0u;
    common::PixelBuffer b;
    b.resize(1200, 900);
    for (int i = 0; i < 200; ++i) {
        b.fill(kWhite);
        const double x1 = unit() * 1300 - 50, y1 = unit() * 1000 - 50, x2 = unit() * 1300 - 50, y2 = unit() * 1000 - 50;
        b.drawThinLine(x1, y1, x2, y2, kInk, i % 2 == 0);
        print("line", 1, i, b);
    }
    for (double scale : {1.0, 1.25, 1.5, 2.0, 2.5, 3.0}) {
        b.resize(int(385 * scale), int(385 * scale));
        const int pen1 = std::max(1, int(std::lround(scale))), pen2 = int(std::lround(2 * scale));
        const double c = 192 * scale - 0.5, unitPixels = 385 * scale / 2.4;
        for (int i = 0; i < 400; ++i) {
            b.fill(kWhite);
            const double r = unit() * unitPixels, start = unit() * 360 - 180, sweep = (unit() * 2 - 1) * 360;
            const double theta = unit() * 3.14159, dx = unit() * 50, dy = unit() * 50, ring = 2 + unit() * 10;
            switch (i % 5) {
                case 0:
                    common::drawArcShape(b, c, c, r, start, sweep, pen2, kInk);
                    break;
                case 1:
                    common::drawArcShape(b, c, c, unitPixels * 0.8, 45, 90, pen1, kInk);
                    break;
                case 2:
                    common::drawWideLineShape(b, c + 0.8 * unitPixels * std::cos(theta),
                                              c - 0.8 * unitPixels * std::sin(theta), c, c, pen2, kInk);
                    break;
                case 3:
                    common::drawCircleShape(b, c + dx, c + dy, ring * scale, pen2, kInk, nullptr);
                    break;
                default:
                    common::drawCircleShape(b, c + dx, c + dy, ring * scale, pen1, kInk, &kFill);
                    break;
            }
            print("curve", scale, i, b);
        }
    }
    b.resize(100, 100);
    for (int i = 0; i < 40; ++i) {
        b.fill(kWhite);
        common::drawCircleShape(b, 50, 50, 0.5 * (i + 1), 1, kInk, i % 2 ? &kFill : nullptr);
        print("whole", 1, i, b);
    }
    for (double scale : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0}) {
        b.resize(int(vantrel::figure::kWidth * scale) + 3, int(vantrel::figure::kHeight * scale) + 3);
        b.fill(0xffc0c0c0u);
        common::drawPictureShapes(b, *vantrel::figure::figureShapes(), scale);
        print("figure", scale, 0, b);
    }
    return 0;
}
