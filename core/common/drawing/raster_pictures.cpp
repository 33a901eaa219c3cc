// Pictures at a scale: an image's pixels sampled at the device pixels'
// centres, and a picture drawn anew from its boxes and ellipses. The rules
// are stated in raster_shapes.h.
#include "drawing/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace common {
namespace {

// Samples a device pixel for an ellipse's coverage, each way.
constexpr int kSamples = 8;

// The device pixels [first, last] whose centres lie in [from, to) of a scaled
// picture's coordinate, clipped to [0, size).
void centresWithin(double from, double to, int size, int& first, int& last) {
    first = int(std::clamp(std::ceil(from - 0.5), 0.0, double(size)));
    last = int(std::clamp(std::ceil(to - 0.5), 0.0, double(size))) - 1;
}

// The same for centres in (from, to]: a box's centre on its upper or left
// edge lies outside it.
void centresAfter(double from, double to, int size, int& first, int& last) {
    first = int(std::clamp(std::floor(from - 0.5) + 1, 0.0, double(size)));
    last = int(std::clamp(std::floor(to - 0.5), -1.0, double(size - 1)));
}

// The picture pixel under a device pixel's centre, of a picture size pixels long.
int under(int device, double scale, int size) { return int(std::min((device + 0.5) / scale, double(size - 1))); }

// Black laid over the word in proportion covered / kSamples^2.
Pixel darken(Pixel word, int covered) {
    constexpr int all = kSamples * kSamples;
    const unsigned keep = unsigned(all - covered);
    auto channel = [&](int shift) { return ((((word >> shift) & 0xffu) * keep + all / 2) / all) << shift; };
    return (word & 0xff000000u) | channel(16) | channel(8) | channel(0);
}

// The ellipse inscribed in [l, r) x [t, b) (device pixels from the picture's
// corner), smoothed, within the first w x h device pixels.
void writeEllipse(PixelBuffer& buffer, double l, double t, double r, double b, int w, int h) {
    const double cx = (l + r) / 2, cy = (t + b) / 2, ax = (r - l) / 2, ay = (b - t) / 2;
    if (!(ax > 0 && ay > 0)) return;
    const int left = int(std::clamp(std::floor(l), 0.0, double(w))),
              right = int(std::clamp(std::ceil(r), 0.0, double(w))) - 1;
    const int top = int(std::clamp(std::floor(t), 0.0, double(h))),
              bottom = int(std::clamp(std::ceil(b), 0.0, double(h))) - 1;
    if (left > right) return;
    std::vector<int> covered(size_t(right - left + 1));
    for (int y = top; y <= bottom; ++y) {
        std::fill(covered.begin(), covered.end(), 0);
        for (int s = 0; s < kSamples; ++s) {
            const double k = (y + (s + 0.5) / kSamples - cy) / ay;
            if (k * k >= 1) continue;
            const double half = ax * std::sqrt(1 - k * k);
            const double from = std::max(cx - half, left - 1.0), to = std::min(cx + half, right + 2.0);
            // Samples at x + (i + 0.5) / kSamples within [from, to).
            const int first = std::max(left, int(std::floor(from))), last = std::min(right, int(std::ceil(to)) - 1);
            for (int x = first; x <= last; ++x) {
                const int lo = std::max(0, int(std::ceil((from - x) * kSamples - 0.5)));
                const int hi = std::min(kSamples, int(std::ceil((to - x) * kSamples - 0.5)));
                if (hi > lo) covered[size_t(x - left)] += hi - lo;
            }
        }
        Pixel* row = buffer.row(y);
        for (int x = left; x <= right; ++x)
            if (const int c = covered[size_t(x - left)]) row[x] = darken(row[x], c);
    }
}

}  // namespace

void drawPictureShapes(PixelBuffer& b, const PictureShapes& shapes, double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) return;
    int w, h, unused;
    centresAfter(0, shapes.width * scale, b.width(), unused, w);
    centresAfter(0, shapes.height * scale, b.height(), unused, h);
    ++w, ++h;  // the device pixels of the picture's area, each way
    if (w <= 0 || h <= 0) return;
    b.fillRect(0, 0, w - 1, h - 1, 0xffffffffu);
    for (const PictureShapes::Rect& e : shapes.ellipses)
        writeEllipse(b, e.left * scale, e.top * scale, (e.right + 1) * scale, (e.bottom + 1) * scale, w, h);
    for (const PictureShapes::Rect& r : shapes.boxes) {
        int l, right, t, bottom;
        centresAfter(r.left * scale, (r.right + 1) * scale, w, l, right);
        centresAfter(r.top * scale, (r.bottom + 1) * scale, h, t, bottom);
        b.fillRect(l, t, right, bottom, 0xff000000u);
    }
}

bool writeBlockPicture(PixelBuffer& b, const Pixel* rows, std::ptrdiff_t stride, int width, int height, double scale) {
    if (!rows || width < 1 || height < 1 || !(scale > 0) || !std::isfinite(scale)) return false;
    int w, h, unused;
    centresWithin(0, width * scale, b.width(), unused, w);
    centresWithin(0, height * scale, b.height(), unused, h);
    if (w < 0 || h < 0) return true;
    // The picture column under each device column's centre, once.
    std::vector<int> column(size_t(w) + 1);
    for (int x = 0; x <= w; ++x) column[size_t(x)] = under(x, scale, width);
    withPacking(b, [&](auto pack) {
        for (int y = 0; y <= h; ++y) {
            const Pixel* from = rows + std::ptrdiff_t(under(y, scale, height)) * stride;
            Pixel* to = b.row(y);
            for (int x = 0; x <= w; ++x) to[x] = pack(from[column[size_t(x)]]);
        }
    });
    return true;
}

}  // namespace common
