// Circles and arcs: the one-pixel outline as a closed chain of pixels, the
// wide pen's ring and the disc inside, row by row. The rules are stated in
// raster_shapes.h.
#include "raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace common {
namespace {

struct Px {
    int x, y;
    bool operator==(const Px&) const = default;
};

int chebyshev(Px a, Px b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Rounding to the nearest whole number, a tie going down or up.
int nearestTieDown(double v) { return int(std::ceil(v - 0.5)); }
int nearestTieUp(double v) { return int(std::floor(v + 0.5)); }

// Whether a circle (or ring) of that centre and outer reach can touch the
// buffer; false too for values that are not finite.
bool reaches(const PixelBuffer& b, double cx, double cy, double r, double reach) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0 || r > kMaxCircleRadius) return false;
    const double out = r + reach + 1;
    return cx + out >= 0 && cy + out >= 0 && cx - out <= b.width() && cy - out <= b.height();
}

// The one-pixel outline of the circle, counter-clockwise on the screen from
// its rightmost point: eight octants, each walked along its major axis.
void outlineChain(double cx, double cy, double r, std::vector<Px>& chain) {
    chain.clear();
    if (r < 0.5) {
        chain.push_back({nearestTieUp(cx), nearestTieUp(cy)});
        return;
    }
    const double a = r / std::numbers::sqrt2, rr = r * r;
    auto across = [&](double d) { return std::sqrt(std::max(rr - d * d, 0.0)); };
    // Rows with |v| < a on the sides, columns with |u| <= a on top and bottom.
    const int upperRow = int(std::floor(cy - a)) + 1, midRow = int(std::floor(cy));
    const int lowerRow = int(std::ceil(cy + a)) - 1;
    const int leftCol = int(std::ceil(cx - a)), midCol = int(std::ceil(cx)), rightCol = int(std::floor(cx + a));
    chain.reserve(size_t(8 * a) + 16);
    // Right side, going up; a tie toward the centre is the smaller x.
    for (int j = midRow; j >= upperRow; --j) chain.push_back({nearestTieDown(cx + across(j - cy)), j});
    // Top, going left; toward the centre is the larger y.
    for (int i = rightCol; i >= midCol; --i) chain.push_back({i, nearestTieUp(cy - across(i - cx))});
    for (int i = midCol - 1; i >= leftCol; --i) chain.push_back({i, nearestTieUp(cy - across(i - cx))});
    // Left side, going down.
    for (int j = upperRow; j <= midRow; ++j) chain.push_back({nearestTieUp(cx - across(j - cy)), j});
    for (int j = midRow + 1; j <= lowerRow; ++j) chain.push_back({nearestTieUp(cx - across(j - cy)), j});
    // Bottom, going right.
    for (int i = leftCol; i < midCol; ++i) chain.push_back({i, nearestTieDown(cy + across(i - cx))});
    for (int i = midCol; i <= rightCol; ++i) chain.push_back({i, nearestTieDown(cy + across(i - cx))});
    // Right side, going up to the start.
    for (int j = lowerRow; j > midRow; --j) chain.push_back({nearestTieDown(cx + across(j - cy)), j});
    if (chain.empty()) {
        // Less than a pixel across, between the pixels' centres.
        chain.push_back({nearestTieUp(cx), nearestTieUp(cy)});
        return;
    }

    // The same pixel twice in a row (where two octants meet) once.
    std::vector<Px> joined;
    joined.reserve(chain.size() + 8);
    auto error = [&](Px p) { return std::fabs(std::hypot(p.x - cx, p.y - cy) - r); };
    for (size_t k = 0; k < chain.size(); ++k) {
        const Px p = chain[k];
        if (!joined.empty() && joined.back() == p) continue;
        if (!joined.empty() && chebyshev(joined.back(), p) == 2) {
            // A gap of one pixel: the pixel beside both that is nearest the curve.
            const Px q = joined.back();
            Px best{};
            double bestError = INFINITY;
            for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
                for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x) {
                    const Px m{x, y};
                    if (chebyshev(m, p) > 1 || chebyshev(m, q) > 1) continue;
                    if (const double e = error(m); e < bestError) best = m, bestError = e;
                }
            joined.push_back(best);
        }
        joined.push_back(p);
    }
    while (joined.size() > 1 && joined.back() == joined.front()) joined.pop_back();

    // Pixels whose neighbours in the chain touch each other are left out.
    chain.clear();
    for (const Px p : joined) {
        while (chain.size() >= 2 && chebyshev(chain[chain.size() - 2], p) <= 1) chain.pop_back();
        chain.push_back(p);
    }
    // The same where the chain closes.
    for (int round = 0; round < 4 && chain.size() > 4; ++round) {
        const size_t n = chain.size();
        if (chebyshev(chain[n - 2], chain[0]) <= 1) chain.pop_back();
        else if (chebyshev(chain[n - 1], chain[1]) <= 1) chain.erase(chain.begin());
        else break;
    }
}

// Directions about the centre within an arc's angles: from the start
// counter-clockwise through span radians, in the y-up sense of the angles.
class Sector {
public:
    Sector(double startRadians, double spanRadians) {
        full_ = spanRadians >= 2 * std::numbers::pi;
        wide_ = spanRadians > std::numbers::pi;
        sx_ = std::cos(startRadians), sy_ = std::sin(startRadians);
        ex_ = std::cos(startRadians + spanRadians), ey_ = std::sin(startRadians + spanRadians);
    }
    // The pixel centre (u, v) from the centre, v downward.
    bool holds(double u, double v) const {
        if (full_) return true;
        const double qy = -v;
        const double fromStart = sx_ * qy - sy_ * u, toEnd = u * ey_ - qy * ex_;
        if (!wide_) return fromStart >= 0 && toEnd >= 0;
        // More than half a turn: everything but the open sector from the end round to the start.
        const double fromEnd = ex_ * qy - ey_ * u, toStart = u * sy_ - qy * sx_;
        return !(fromEnd > 0 && toStart > 0);
    }
    bool full() const { return full_; }

private:
    bool full_, wide_;
    double sx_, sy_, ex_, ey_;
};

// The arc's angles as a start and a non-negative span, radians.
Sector arcSector(double startDegrees, double sweepDegrees, double widen) {
    constexpr double toRad = std::numbers::pi / 180;
    double start = startDegrees, span = sweepDegrees;
    if (span < 0) start += span, span = -span;
    if (span >= 360) return Sector(0, 2 * std::numbers::pi);
    start = std::fmod(start, 360.0);
    return Sector(start * toRad - widen, span * toRad + 2 * widen);
}

// The outline, or of it the pixels within the sector and the one nearest to
// each of the arc's end points (ends: x, y of the start, then of the end).
void writeOutline(PixelBuffer& b, double cx, double cy, double r, const Sector* sector, const double* ends,
                  Pixel word) {
    std::vector<Px> chain;
    outlineChain(cx, cy, r, chain);
    const int W = b.width(), H = b.height();
    auto put = [&](Px p) {
        if (p.x >= 0 && p.y >= 0 && p.x < W && p.y < H) b.row(p.y)[p.x] = word;
    };
    if (!sector) {
        for (const Px p : chain) put(p);
        return;
    }
    Px nearest[2] = {chain[0], chain[0]};
    double best[2] = {INFINITY, INFINITY};
    for (const Px p : chain) {
        for (int k = 0; k < 2; ++k) {
            const double dx = p.x - ends[2 * k], dy = p.y - ends[2 * k + 1], d = dx * dx + dy * dy;
            if (d < best[k]) best[k] = d, nearest[k] = p;
        }
        if (sector->holds(p.x - cx, p.y - cy)) put(p);
    }
    put(nearest[0]);
    put(nearest[1]);
}

// The pixels of each row whose centres lie more than inner (when positive)
// and at most outer from the centre, within the sector when one is given.
void writeRing(PixelBuffer& b, double cx, double cy, double inner, double outer, const Sector* sector, Pixel word) {
    const int top = std::max(0, int(std::ceil(cy - outer))), bottom = std::min(b.height() - 1, int(std::floor(cy + outer)));
    const int W = b.width();
    for (int j = top; j <= bottom; ++j) {
        const double v = j - cy, o2 = outer * outer - v * v;
        if (o2 < 0) continue;
        const double ho = std::sqrt(o2);
        const int l = std::max(0, int(std::ceil(cx - ho))), r = std::min(W - 1, int(std::floor(cx + ho)));
        int holeL = r + 1, holeR = r;  // columns left out, inclusive
        if (inner > 0 && inner * inner - v * v >= 0) {
            const double hi = std::sqrt(inner * inner - v * v);
            holeL = int(std::ceil(cx - hi)), holeR = int(std::floor(cx + hi));
        }
        Pixel* row = b.row(j);
        for (int i = l; i <= r; ++i) {
            if (i >= holeL && i <= holeR) {
                i = holeR;
                continue;
            }
            if (!sector || sector->holds(i - cx, v)) row[i] = word;
        }
    }
}

// The pixels whose centres lie strictly inside the circle.
void writeDisc(PixelBuffer& b, double cx, double cy, double r, Pixel word) {
    const int top = std::max(0, int(std::floor(cy - r)) + 1), bottom = std::min(b.height() - 1, int(std::ceil(cy + r)) - 1);
    for (int j = top; j <= bottom; ++j) {
        const double v = j - cy, h2 = r * r - v * v;
        if (h2 <= 0) continue;
        const double h = std::sqrt(h2);
        const int l = std::max(0, int(std::floor(cx - h)) + 1), rr = std::min(b.width() - 1, int(std::ceil(cx + h)) - 1);
        if (l <= rr) fillPixels(b.row(j) + l, size_t(rr - l + 1), word);
    }
}

}  // namespace

void drawCircleShape(PixelBuffer& b, double cx, double cy, double r, int pen, Pixel color, const Pixel* fill) {
    pen = std::max(pen, 1);
    if (!reaches(b, cx, cy, r, pen)) return;
    if (fill) writeDisc(b, cx, cy, r, b.pack(*fill));
    if (pen == 1) writeOutline(b, cx, cy, r, nullptr, nullptr, b.pack(color));
    else writeRing(b, cx, cy, r - pen / 2.0, r + pen / 2.0, nullptr, b.pack(color));
}

void drawArcShape(PixelBuffer& b, double cx, double cy, double r, double startDegrees, double sweepDegrees, int pen,
                  Pixel color) {
    pen = std::max(pen, 1);
    if (!std::isfinite(startDegrees) || !std::isfinite(sweepDegrees) || sweepDegrees == 0) return;
    if (!reaches(b, cx, cy, r, pen)) return;
    if (pen == 1) {
        const Sector sector = arcSector(startDegrees, sweepDegrees, 0);
        constexpr double toRad = std::numbers::pi / 180;
        const double a = startDegrees * toRad, e = (startDegrees + sweepDegrees) * toRad;
        const double ends[4] = {cx + r * std::cos(a), cy - r * std::sin(a), cx + r * std::cos(e), cy - r * std::sin(e)};
        writeOutline(b, cx, cy, r, sector.full() ? nullptr : &sector, ends, b.pack(color));
    } else {
        const Sector sector = arcSector(startDegrees, sweepDegrees, 0);
        writeRing(b, cx, cy, r - pen / 2.0, r + pen / 2.0, sector.full() ? nullptr : &sector, b.pack(color));
    }
}

}  // namespace common
