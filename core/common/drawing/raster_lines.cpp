// Straight lines: one pixel wide walked along their major axis, wider ones
// as a rectangle of spans. The rules are stated in raster_shapes.h.
#include "drawing/raster_shapes.h"

#include <algorithm>
#include <cmath>

namespace common {
namespace {

// Beyond this many pixels a point is nowhere near any buffer.
constexpr double kFar = 1e9;

bool usable(double v) { return std::isfinite(v) && std::fabs(v) <= 1e300; }

}  // namespace

void drawThinDot(PixelBuffer& b, double x, double y, Pixel color) {
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kFar || std::fabs(y) > kFar) return;
    const double px = std::floor(x + 0.5), py = std::floor(y + 0.5);
    if (px >= 0 && py >= 0 && px < b.width() && py < b.height()) b.row(int(py))[int(px)] = b.pack(color);
}

void drawThinSegment(PixelBuffer& b, double x1, double y1, double x2, double y2, Pixel color, bool squareEnds) {
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2)) return;
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    if (!std::isfinite(length)) return;
    if (length == 0) {
        if (squareEnds) drawThinDot(b, x1, y1, color);
        return;
    }
    if (squareEnds) {
        const double ex = 0.5 * dx / length, ey = 0.5 * dy / length;
        x1 -= ex, y1 -= ey, x2 += ex, y2 += ey;
    }
    // Clipped a pixel beyond the buffer: every pixel inside keeps its place.
    if (!clipSegment(x1, y1, x2, y2, -1, -1, b.width(), b.height())) return;
    const Pixel word = b.pack(color);
    const bool flat = std::fabs(dx) >= std::fabs(dy);
    // Along the major axis a, across it c; the pixels whose centres lie in [low, high) of a.
    const double a1 = flat ? x1 : y1, a2 = flat ? x2 : y2, c1 = flat ? y1 : x1, c2 = flat ? y2 : x2;
    if (a1 == a2) return;
    const double slope = (c2 - c1) / (a2 - a1);
    const int from = int(std::ceil(std::min(a1, a2))), to = int(std::ceil(std::max(a1, a2))) - 1;
    const int alongSize = flat ? b.width() : b.height(), acrossSize = flat ? b.height() : b.width();
    for (int a = std::max(from, 0); a <= std::min(to, alongSize - 1); ++a) {
        const int c = int(std::floor(c1 + (a - a1) * slope + 0.5));
        if (c < 0 || c >= acrossSize) continue;
        if (flat) b.row(c)[a] = word;
        else b.row(a)[c] = word;
    }
}

void drawWideLineShape(PixelBuffer& b, double x1, double y1, double x2, double y2, int pen, Pixel color) {
    if (!usable(x1) || !usable(y1) || !usable(x2) || !usable(y2) || pen < 1) return;
    const double half = pen / 2.0;
    const double dx0 = x2 - x1, dy0 = y2 - y1, length = std::hypot(dx0, dy0);
    if (!std::isfinite(length)) return;
    // Along the line, and across it, half a pen long each.
    const double ux = length > 0 ? dx0 / length * half : half, uy = length > 0 ? dy0 / length * half : 0;
    // Cut to the buffer with the pen beside it: what lies further out draws nothing.
    const double margin = pen + 2;
    if (!clipSegment(x1, y1, x2, y2, -margin, -margin, b.width() + margin, b.height() + margin)) return;
    const double ax = x1 - ux, ay = y1 - uy, bx = x2 + ux, by = y2 + uy;
    const double corner[4][2] = {{ax - uy, ay + ux}, {bx - uy, by + ux}, {bx + uy, by - ux}, {ax + uy, ay - ux}};
    double top = corner[0][1], bottom = top;
    for (const auto& p : corner) top = std::min(top, p[1]), bottom = std::max(bottom, p[1]);
    const Pixel word = b.pack(color);
    const int first = std::max(0, int(std::ceil(top))), last = std::min(b.height() - 1, int(std::ceil(bottom)) - 1);
    for (int j = first; j <= last; ++j) {
        // Where the row of centres crosses the rectangle's edges.
        double left = INFINITY, right = -INFINITY;
        for (int k = 0; k < 4; ++k) {
            const double* p = corner[k];
            const double* q = corner[(k + 1) % 4];
            const double lo = std::min(p[1], q[1]), hi = std::max(p[1], q[1]);
            if (j < lo || j > hi) continue;
            double x;
            if (hi == lo) {
                left = std::min({left, p[0], q[0]}), right = std::max({right, p[0], q[0]});
                continue;
            }
            x = p[0] + (j - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
            left = std::min(left, x), right = std::max(right, x);
        }
        if (!(left < right)) continue;
        const int l = std::max(0, int(std::ceil(left))), r = std::min(b.width() - 1, int(std::ceil(right)) - 1);
        if (l <= r) fillPixels(b.row(j) + l, size_t(r - l + 1), word);
    }
}

}  // namespace common
