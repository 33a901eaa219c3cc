// A simple temporary rasteriser of the shapes the core's raster hands to its
// shell's painter: circles, arcs and wide diagonal lines, aliased, in the
// painter's convention (pixel (i, j) is the one whose center the point (i, j)
// names). The core draws these itself once its raster does.
#include "page.h"

#include <algorithm>
#include <cmath>

namespace web {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The pixels of row y between x0 and x1 (inclusive), clipped.
void span(common::PixelBuffer& b, int y, int x0, int x1, common::Pixel c) {
    if (y < 0 || y >= b.height()) return;
    x0 = std::max(x0, 0), x1 = std::min(x1, b.width() - 1);
    common::Pixel* row = b.row(y);
    for (int x = x0; x <= x1; ++x) row[x] = c;
}

// True when the angle (degrees, counter-clockwise on the screen from +x) lies
// on the arc.
bool onArc(double degrees, const common::ScreenArc& arc) {
    double from = arc.startDegrees, sweep = arc.sweepDegrees;
    if (sweep < 0) from += sweep, sweep = -sweep;
    if (sweep >= 360) return true;
    double d = std::fmod(degrees - from, 360.0);
    if (d < 0) d += 360;
    return d <= sweep;
}

// The ring between radii inner and outer about (cx, cy), or its part on an arc.
void ring(common::PixelBuffer& b, double cx, double cy, double inner, double outer, common::Pixel c,
          const common::ScreenArc* arc) {
    const int top = std::max(0, static_cast<int>(std::ceil(cy - outer)));
    const int bottom = std::min(b.height() - 1, static_cast<int>(std::floor(cy + outer)));
    for (int y = top; y <= bottom; ++y) {
        const double dy = y - cy;
        const double o2 = outer * outer - dy * dy;
        if (o2 < 0) continue;
        const double ox = std::sqrt(o2);
        const double i2 = inner * inner - dy * dy;
        const double ix = i2 > 0 ? std::sqrt(i2) : -1;
        // The left and right parts of the row (one part where the row misses the hole).
        const int l0 = static_cast<int>(std::ceil(cx - ox)), r1 = static_cast<int>(std::floor(cx + ox));
        int l1 = r1, r0 = l0;
        if (ix >= 0) {
            l1 = static_cast<int>(std::ceil(cx - ix)) - 1;
            r0 = static_cast<int>(std::floor(cx + ix)) + 1;
        }
        auto part = [&](int x0, int x1) {
            if (x1 < x0) return;
            if (!arc) {
                span(b, y, x0, x1, c);
                return;
            }
            x0 = std::max(x0, 0), x1 = std::min(x1, b.width() - 1);
            for (int x = x0; x <= x1; ++x)
                if (onArc(std::atan2(-(y - cy), x - cx) * 180 / kPi, *arc)) b.row(y)[x] = c;
        };
        if (ix < 0) {
            part(l0, r1);
        } else {
            part(l0, l1);
            part(r0, r1);
        }
    }
}

}  // namespace

void PagePainter::drawCircle(common::PixelBuffer& b, double cx, double cy, double r, int pen, common::Pixel color,
                             const common::Pixel* fill) {
    if (fill) ring(b, cx, cy, -1, r, *fill, nullptr);
    const double half = std::max(pen, 1) / 2.0;
    ring(b, cx, cy, std::max(0.0, r - half), r + half, color, nullptr);
}

void PagePainter::drawArc(common::PixelBuffer& b, double cx, double cy, double r, const common::ScreenArc& arc,
                          int pen, common::Pixel color) {
    const double half = std::max(pen, 1) / 2.0;
    ring(b, cx, cy, std::max(0.0, r - half), r + half, color, &arc);
}

void PagePainter::drawWideLine(common::PixelBuffer& b, double x1, double y1, double x2, double y2, int pen,
                               common::Pixel color) {
    // The pixels whose centers lie in the rectangle the pen sweeps, half a
    // pen beyond each end (square ends).
    const double dx = x2 - x1, dy = y2 - y1, length = std::hypot(dx, dy);
    if (!(length > 0)) return;
    const double ux = dx / length, uy = dy / length, half = pen / 2.0;
    const double reach = half * (std::fabs(ux) + std::fabs(uy)) + 1;
    const int top = std::max(0, static_cast<int>(std::floor(std::min(y1, y2) - reach)));
    const int bottom = std::min(b.height() - 1, static_cast<int>(std::ceil(std::max(y1, y2) + reach)));
    const int left = std::max(0, static_cast<int>(std::floor(std::min(x1, x2) - reach)));
    const int right = std::min(b.width() - 1, static_cast<int>(std::ceil(std::max(x1, x2) + reach)));
    for (int y = top; y <= bottom; ++y) {
        common::Pixel* row = b.row(y);
        for (int x = left; x <= right; ++x) {
            const double px = x - x1, py = y - y1;
            const double along = px * ux + py * uy, across = -px * uy + py * ux;
            if (along >= -half && along < length + half && across >= -half && across < half) row[x] = color;
        }
    }
}

}  // namespace web
