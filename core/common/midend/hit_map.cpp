#include "midend/hit_map.h"

#include <cmath>

namespace common {

namespace {

// The distance from a point to a box, 0 inside it (the box covers
// [left, left + width) x [top, top + height)).
double distanceTo(const PixelBox& b, double x, double y) {
    const double dx = x < b.left ? b.left - x : x >= b.left + b.width ? x - (b.left + b.width) : 0;
    const double dy = y < b.top ? b.top - y : y >= b.top + b.height ? y - (b.top + b.height) : 0;
    return std::hypot(dx, dy);
}

}  // namespace

bool takesTaps(const ControlRow& row) {
    return row.kind == Kind::Button || row.kind == Kind::TextField || row.kind == Kind::List ||
           row.kind == Kind::Surface;
}

std::vector<HitTarget> hitTargets(std::span<const ControlRow> rows, int percent, const std::vector<bool>& shown,
                                  int base) {
    std::vector<HitTarget> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const ControlRow& r = rows[i];
        if (!takesTaps(r) || i >= shown.size() || !shown[i]) continue;
        const PixelBox b = zoomedBox(r.left, r.top, r.width, r.height, percent);
        if (b.width <= 0 || b.height <= 0) continue;
        out.push_back({b, base + static_cast<int>(i)});
    }
    return out;
}

int hitAt(std::span<const HitTarget> targets, double x, double y, double reach) {
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;
    // Inside a box: the last of them, drawn over the others.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it)
        if (distanceTo(it->box, x, y) == 0) return it->control;
    int best = -1;
    double nearest = reach;
    bool tie = false;
    for (const HitTarget& t : targets) {
        const double d = distanceTo(t.box, x, y);
        if (d > reach) continue;
        if (best < 0 || d < nearest) best = t.control, nearest = d, tie = false;
        else if (d == nearest) tie = true;
    }
    // As near to two controls: the tap says neither.
    return tie ? -1 : best;
}

bool isTap(double dx, double dy) { return std::hypot(dx, dy) <= kTapSlop; }

}  // namespace common
