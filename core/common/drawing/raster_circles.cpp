// Circles and arcs: the one-pixel outline as a closed chain of pixels, the
// wide pen's ring and the disc inside, row by row. The rules are stated in
// raster_shapes.h.
#include "drawing/raster_shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

namespace common {
namespace {

struct Px {
    int x, y;
    bool operator==(const Px&) const = default;
};

int chebyshev(Px a, Px b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Rounding to the nearest whole number, a tie going down or up (for values
// well within int; the truncation and a correction cost less than floor and
// ceil where the processor has no rounding instruction).
int wholeFloor(double v) {
    const int i = int(v);
    return i - (double(i) > v);
}
int wholeCeil(double v) {
    const int i = int(v);
    return i + (double(i) < v);
}
int nearestTieDown(double v) { return wholeCeil(v - 0.5); }
int nearestTieUp(double v) { return wholeFloor(v + 0.5); }

// The whole numbers from ceil(from) to floor(to), cut to [0, size): first > last when none.
inline void wholeWithin(double from, double to, int size, int& first, int& last) {
    first = int(std::clamp(std::ceil(from), 0.0, double(size)));
    last = int(std::clamp(std::floor(to), -1.0, double(size - 1)));
}

// Whether a circle (or ring) of that centre and outer reach can touch the
// buffer; false too for values that are not finite.
bool reaches(const PixelBuffer& b, double cx, double cy, double r, double reach) {
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(r) || r < 0 || r > kMaxCircleRadius) return false;
    const double out = r + reach + 1;
    return cx + out >= 0 && cy + out >= 0 && cx - out <= b.width() && cy - out <= b.height();
}

// The pixel beside both a and b (two pixels apart) that is nearest the curve.
Px bridge(Px a, Px b, double cx, double cy, double r) {
    Px best{};
    double bestError = INFINITY;
    for (int y = std::min(a.y, b.y); y <= std::max(a.y, b.y); ++y)
        for (int x = std::min(a.x, b.x); x <= std::max(a.x, b.x); ++x) {
            const Px m{x, y};
            if (chebyshev(m, a) > 1 || chebyshev(m, b) > 1) continue;
            if (const double e = std::fabs(std::hypot(x - cx, y - cy) - r); e < bestError) best = m, bestError = e;
        }
    return best;
}

// An outline's pixels in order: storage for as many as a walk may give,
// left unset until walked, and the part of it that holds the outline.
struct Chain {
    std::unique_ptr<Px[]> px;
    size_t from = 0, to = 0;
    const Px* begin() const { return px.get() + from; }
    const Px* end() const { return px.get() + to; }
    bool empty() const { return from == to; }
    size_t size() const { return to - from; }
    const Px& operator[](size_t k) const { return px[from + k]; }
};

// The window of pixels an outline is worked out in: the buffer and two
// pixels round it, so that the joins below see the neighbours of every
// pixel inside.
struct Window {
    int left, top, right, bottom;
};

// The one-pixel outline of the circle within the window, counter-clockwise
// on the screen from its rightmost point: eight octants, each walked along
// its major axis.
void outlineChain(double cx, double cy, double r, const Window& win, Chain& chain) {
    if (r < 0.5) {
        chain.px.reset(new Px[1]{{nearestTieUp(cx), nearestTieUp(cy)}});
        chain.from = 0, chain.to = 1;
        return;
    }
    const double a = r / std::numbers::sqrt2, rr = r * r;
    auto across = [&](double d) { return std::sqrt(std::max(rr - d * d, 0.0)); };
    // Rows with |v| < a on the sides, columns with |u| <= a on top and bottom,
    // cut to the window.
    const int upperRow = std::max(int(std::floor(cy - a)) + 1, win.top), midRow = int(std::floor(cy));
    const int lowerRow = std::min(int(std::ceil(cy + a)) - 1, win.bottom);
    const int leftCol = std::max(int(std::ceil(cx - a)), win.left), midCol = int(std::ceil(cx));
    const int rightCol = std::min(int(std::floor(cx + a)), win.right);
    // Whether each side's band of the curve crosses the window at all.
    const bool right = cx + a <= win.right + 1 && cx + r >= win.left - 1;
    const bool left = cx - r <= win.right + 1 && cx - a >= win.left - 1;
    const bool top = cy - r <= win.bottom + 1 && cy - a >= win.top - 1;
    const bool bottom = cy + a <= win.bottom + 1 && cy + r >= win.top - 1;
    const int upperEnd = std::min(midRow, win.bottom), lowerStart = std::max(midRow + 1, win.top);
    const int leftEnd = std::min(midCol - 1, win.right), rightStart = std::max(midCol, win.left);
    // Each pixel of the walk joins the chain: the same pixel twice in a row
    // (where two octants meet) once, a gap of one pixel bridged by the pixel
    // beside both that is nearest the curve, and a pixel whose neighbours in
    // the chain touch each other left out. Inside an octant none of that
    // happens; it mends the joins.
    Px last{};  // the walk's last pixel, before any was left out
    bool started = false;
    // Each walked pixel adds one pixel at most, each join a bridge more.
    chain.px.reset(
        new Px[size_t(2 * std::max(rightCol - leftCol + 1, 0) + 2 * std::max(lowerRow - upperRow + 1, 0) + 16)]);
    Px* const out = chain.px.get();
    size_t n = 0, segment = 0;  // the chain's length, and where the octant being walked began in it
    auto join = [&](Px p) {
        while (n >= 2 && chebyshev(out[n - 2], p) <= 1) --n;
        out[n++] = p;
    };
    auto mend = [&](Px p) {
        if (!started || p != last) {
            if (started && chebyshev(last, p) == 2) join(bridge(last, p, cx, cy, r));
            join(p);
        }
        last = p, started = true;
    };
    auto emit = [&](Px p) __attribute__((always_inline)) {
        // Two of this octant's own pixels before it: a step to a neighbour
        // that leaves no pixel to spare.
        if (n >= segment + 2) out[n++] = p, last = p;
        else mend(p);
    };
    // Right side, going up; a tie toward the centre is the smaller x.
    if (right) {
        segment = n;
        for (int j = upperEnd; j >= upperRow; --j) emit({nearestTieDown(cx + across(j - cy)), j});
    }
    // Top, going left; toward the centre is the larger y.
    if (top) {
        segment = n;
        for (int i = rightCol; i >= rightStart; --i) emit({i, nearestTieUp(cy - across(i - cx))});
        segment = n;
        for (int i = leftEnd; i >= leftCol; --i) emit({i, nearestTieUp(cy - across(i - cx))});
    }
    // Left side, going down.
    if (left) {
        segment = n;
        for (int j = upperRow; j <= upperEnd; ++j) emit({nearestTieUp(cx - across(j - cy)), j});
        segment = n;
        for (int j = lowerStart; j <= lowerRow; ++j) emit({nearestTieUp(cx - across(j - cy)), j});
    }
    // Bottom, going right.
    if (bottom) {
        segment = n;
        for (int i = leftCol; i <= leftEnd; ++i) emit({i, nearestTieDown(cy + across(i - cx))});
        segment = n;
        for (int i = rightStart; i <= rightCol; ++i) emit({i, nearestTieDown(cy + across(i - cx))});
    }
    // Right side, going up to the start.
    if (right) {
        segment = n;
        for (int j = lowerRow; j >= lowerStart; --j) emit({nearestTieDown(cx + across(j - cy)), j});
    }
    chain.from = 0, chain.to = n;
    if (n == 0 && r < 1) {
        // Less than a pixel across, between the pixels' centres.
        out[0] = {nearestTieUp(cx), nearestTieUp(cy)};
        chain.to = 1;
        return;
    }
    while (chain.size() > 1 && chain[chain.size() - 1] == chain[0]) --chain.to;
    // The same where the chain closes.
    for (int round = 0; round < 4 && chain.size() > 4; ++round) {
        const size_t k = chain.size();
        if (chebyshev(chain[k - 2], chain[0]) <= 1) --chain.to;
        else if (chebyshev(chain[k - 1], chain[1]) <= 1) ++chain.from;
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
    Chain chain;
    const int W = b.width(), H = b.height();
    Window win{-2, -2, W + 1, H + 1};
    if (sector) {
        // Only the arc's box is worked out: its ends and the points where it
        // crosses the axes, a pixel and the joins' two more round them.
        double l = std::min(ends[0], ends[2]), t = std::min(ends[1], ends[3]);
        double rt = std::max(ends[0], ends[2]), bt = std::max(ends[1], ends[3]);
        if (sector->holds(1, 0)) rt = cx + r;
        if (sector->holds(0, -1)) t = cy - r;
        if (sector->holds(-1, 0)) l = cx - r;
        if (sector->holds(0, 1)) bt = cy + r;
        win.left = std::max(win.left, int(std::floor(l)) - 3), win.top = std::max(win.top, int(std::floor(t)) - 3);
        win.right = std::min(win.right, int(std::ceil(rt)) + 3);
        win.bottom = std::min(win.bottom, int(std::ceil(bt)) + 3);
        if (win.left > win.right || win.top > win.bottom) return;
    }
    outlineChain(cx, cy, r, win, chain);
    if (chain.empty()) return;
    Pixel* const pixels = b.pixels();
    const std::ptrdiff_t stride = b.stride();
    // One unsigned comparison a coordinate: a negative one wraps past the size.
    auto put = [&](Px p) {
        if (unsigned(p.x) < unsigned(W) && unsigned(p.y) < unsigned(H)) pixels[p.y * stride + p.x] = word;
    };
    if (!sector) {
        if (cx - r - 1 >= 0 && cy - r - 1 >= 0 && cx + r + 1 <= W - 1 && cy + r + 1 <= H - 1) {
            // The whole outline lies inside (its pixels within a pixel of the curve).
            for (const Px p : chain) pixels[p.y * stride + p.x] = word;
        } else {
            for (const Px p : chain) put(p);
        }
        return;
    }
    Px nearest[2] = {chain[0], chain[0]};  // (from a chain of at least one pixel)
    double best[2] = {INFINITY, INFINITY};
    const int ex[2] = {int(std::lround(ends[0])), int(std::lround(ends[2]))};
    const int ey[2] = {int(std::lround(ends[1])), int(std::lround(ends[3]))};
    for (const Px p : chain) {
        for (int k = 0; k < 2; ++k) {
            if (unsigned(p.x - ex[k] + 2) > 4u || unsigned(p.y - ey[k] + 2) > 4u) continue;
            const double dx = p.x - ends[2 * k], dy = p.y - ends[2 * k + 1], d = dx * dx + dy * dy;
            if (d < best[k]) best[k] = d, nearest[k] = p;
        }
        if (sector->holds(p.x - cx, p.y - cy)) put(p);
    }
    // An end point off the window has no pixel of it near.
    for (int k = 0; k < 2; ++k)
        if (best[k] <= 2) put(nearest[k]);
}

// The pixels of each row (from above to below when given) whose centres lie more than inner (when positive)
// and at most outer from the centre, within the sector when one is given.
void writeRing(PixelBuffer& b, double cx, double cy, double inner, double outer, const Sector* sector, Pixel word,
               double above = -INFINITY, double below = INFINITY) {
    int top, bottom;
    wholeWithin(std::max(cy - outer, above), std::min(cy + outer, below), b.height(), top, bottom);
    const int W = b.width();
    for (int j = top; j <= bottom; ++j) {
        const double v = j - cy, o2 = outer * outer - v * v;
        if (o2 < 0) continue;
        const double ho = std::sqrt(o2);
        int l, r;
        wholeWithin(cx - ho, cx + ho, W, l, r);
        int holeL = r + 1, holeR = r;  // columns left out, inclusive
        if (inner > 0 && inner * inner - v * v >= 0) {
            const double hi = std::sqrt(inner * inner - v * v);
            wholeWithin(cx - hi, cx + hi, W, holeL, holeR);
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
    // Strictly inside: the whole numbers after cy - r and before cy + r.
    int top, bottom;
    wholeWithin(std::floor(cy - r) + 1, std::ceil(cy + r) - 1, b.height(), top, bottom);
    for (int j = top; j <= bottom; ++j) {
        const double v = j - cy, h2 = r * r - v * v;
        if (h2 <= 0) continue;
        const double h = std::sqrt(h2);
        int l, rr;
        wholeWithin(std::floor(cx - h) + 1, std::ceil(cx + h) - 1, b.width(), l, rr);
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
        const double inner = r - pen / 2.0, outer = r + pen / 2.0;
        if (sector.full()) return writeRing(b, cx, cy, inner, outer, nullptr, b.pack(color));
        // Only the rows the arc's ends and its top or bottom reach.
        constexpr double toRad = std::numbers::pi / 180;
        const double sa = std::sin(startDegrees * toRad), se = std::sin((startDegrees + sweepDegrees) * toRad);
        const double near = std::max(inner, 0.0);
        double above = cy - std::max({outer * sa, outer * se, near * sa, near * se});
        double below = cy - std::min({outer * sa, outer * se, near * sa, near * se});
        if (sector.holds(0, -1)) above = cy - outer;
        if (sector.holds(0, 1)) below = cy + outer;
        writeRing(b, cx, cy, inner, outer, &sector, b.pack(color), std::floor(above) - 1, std::ceil(below) + 1);
    }
}

}  // namespace common
