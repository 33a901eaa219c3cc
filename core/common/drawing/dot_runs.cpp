/*
 * Collects dots into runs and hands each run to the callback when it ends. Each dot first ends the
 * runs of other colors under it, then extends the nearest matching open end or begins a run, and
 * last marks its pixels as taken. Two pixel maps, one of open ends and one of taken pixels, refer
 * to runs by index, so ended runs keep their slots until endAll empties everything together.
 * Separately, simplifiedRun thins a list of points.
 */
#include "drawing/dot_runs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace common {
namespace {

// Floor, not a plain cast, so that -0.5 falls in pixel -1 and not in pixel 0. The value must be
// finite and fit an int.
int pixelOf(double v) { return static_cast<int>(std::floor(v)); }

double distanceSquared(const RunPoint& a, const RunPoint& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Distance of p from the segment a-b, squared.
double segmentDistanceSquared(const RunPoint& p, const RunPoint& a, const RunPoint& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    // A run that returns to its start has a chord of no length; the division below would then be
    // by zero.
    if (length == 0) return distanceSquared(p, a);
    // The clamp keeps the nearest place on the segment: for a (0, 0), b (10, 0) and p (13, 4), 1.3
    // becomes 1 and the squared distance is 9 + 16 = 25.
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0);
    return distanceSquared(p, {a.x + t * dx, a.y + t * dy});
}

}  // namespace

bool DotRuns::add(double x, double y, std::uint32_t color, int width) {
    const RunPoint p{x, y};
    const int ix = pixelOf(x), iy = pixelOf(y);
    // A dot w pixels wide touches another when their center pixels lie at most w apart.
    const int reach = std::max(1, width);
    // Pixels left of and above the center: 0 for widths 1 and 2, 1 for widths 3 and 4, so an even
    // pen reaches one pixel farther right and down.
    const int lo = (width - 1) / 2;
    // The pixels the screen gives the dot: runs of other colors there lie
    // under it and are drawn now.
    const int left = ix - lo, top = iy - lo, right = left + width - 1, bottom = top + width - 1;
    const bool ended = endOthersAt(left, top, right, bottom, color);
    double best = std::numeric_limits<double>::infinity();
    End found{0, false};
    bool any = false;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const auto it = ends_.find(key(ix + dx, iy + dy));
            if (it == ends_.end()) continue;
            for (const End& e : it->second) {
                Run& r = runs_[e.run];
                if (r.run.color != color || r.run.width != width) continue;
                const double d = distanceSquared(endPoint(r, e.front), p);
                // Strictly nearer, so of ends equally far the first one met wins.
                if (d < best) best = d, found = e, any = true;
            }
        }
    if (!any) {
        Run& r = runs_.emplace_back();
        r.run.color = color;
        r.run.width = width;
        r.run.points.push_back(p);
        r.left = ix - lo, r.top = iy - lo, r.right = ix - lo + width - 1, r.bottom = iy - lo + width - 1;
        const size_t index = runs_.size() - 1;
        openRuns_.push_back(index);
        auto& here = ends_[key(ix, iy)];
        // A lone dot is both ends of its run; the next dot that joins moves one of them and leaves
        // the other here.
        here.push_back({index, false});
        here.push_back({index, true});
        take(index, left, top, right, bottom);
        return ended;
    }
    Run& r = runs_[found.run];
    // Must come before the point is added: the end is looked up by the pixel of its present end
    // point.
    unlink(found.run, found.front, endPoint(r, found.front));
    if (found.front) r.front.push_back(p);
    else r.run.points.push_back(p);
    ends_[key(ix, iy)].push_back(found);
    r.left = std::min(r.left, ix - lo), r.top = std::min(r.top, iy - lo);
    r.right = std::max(r.right, ix - lo + width - 1), r.bottom = std::max(r.bottom, iy - lo + width - 1);
    take(found.run, left, top, right, bottom);
    return ended;
}

void DotRuns::take(size_t run, int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            auto& list = taken_[key(x, y)];
            // Neighboring dots of a wide pen overlap; checking the last entry keeps most repeats
            // out. One that slips in after another run of the same color does no harm.
            if (list.empty() || list.back() != run) list.push_back(run);
        }
}

bool DotRuns::endOthersAt(int left, int top, int right, int bottom, std::uint32_t color) {
    bool any = false;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const auto it = taken_.find(key(x, y));
            if (it == taken_.end()) continue;
            auto& list = it->second;
            // Runs already ended leave the list as they are met.
            std::erase_if(list, [&](size_t index) {
                Run& r = runs_[index];
                if (!r.open) return true;
                // Runs of the same color stay open, also those of another width, since their order
                // does not show.
                if (r.run.color == color) return false;
                // Only a run of one dot can be dropped unseen, and only when its whole box lies
                // within the new dot's; a longer run is drawn.
                if (r.run.points.size() + r.front.size() == 1 && r.left >= left && r.right <= right && r.top >= top &&
                    r.bottom <= bottom)
                    discard(index);  // a lone dot the new one hides on the screen
                else finish(index), any = true;
                return true;
            });
            if (list.empty()) taken_.erase(it);
        }
    return any;
}

void DotRuns::unlink(size_t run, bool front, const RunPoint& at) {
    const auto it = ends_.find(key(pixelOf(at.x), pixelOf(at.y)));
    if (it == ends_.end()) return;
    auto& list = it->second;
    const auto e =
        std::find_if(list.begin(), list.end(), [&](const End& x) { return x.run == run && x.front == front; });
    if (e != list.end()) list.erase(e);
    if (list.empty()) ends_.erase(it);
}

void DotRuns::finish(size_t index) {
    Run& r = runs_[index];
    // Both ends are unlinked while the points are still in place, as endPoint reads them. Entries
    // in taken_ stay and are dropped when endOthersAt next meets them.
    unlink(index, true, endPoint(r, true));
    unlink(index, false, endPoint(r, false));
    r.open = false;
    if (!r.front.empty()) {
        // The points put before the first, in their order along the run.
        std::vector<RunPoint> all(r.front.rbegin(), r.front.rend());
        // With a, d in points and b, c put before them in turn, the run becomes c, b, a, d.
        all.insert(all.end(), r.run.points.begin(), r.run.points.end());
        r.run.points = std::move(all);
        r.front.clear();
    }
    done_(r.run);
    // The slot stays, since indices point to it, but its points are freed.
    r.run.points = {};
}

// Closes a run like finish, but the callback never sees it.
void DotRuns::discard(size_t index) {
    Run& r = runs_[index];
    unlink(index, true, endPoint(r, true));
    unlink(index, false, endPoint(r, false));
    r.open = false;
    r.run.points = {};
    r.front = {};
}

void DotRuns::endUnder(int left, int top, int right, int bottom) {
    std::vector<size_t> kept;
    kept.reserve(openRuns_.size());
    for (size_t index : openRuns_) {
        const Run& r = runs_[index];
        if (!r.open) continue;  // ended under a dot of another color
        // Compares the run's bounding box, so a slanting run may end here though none of its dots
        // lies in the given box.
        if (r.right < left || r.left > right || r.bottom < top || r.top > bottom) kept.push_back(index);
        else finish(index);
    }
    openRuns_ = std::move(kept);
}

void DotRuns::endAll() {
    for (size_t index : openRuns_)
        if (runs_[index].open) finish(index);
    openRuns_.clear();
    // The maps and the list hold indices into runs_, so all four are emptied together.
    ends_.clear();
    taken_.clear();
    runs_.clear();
}

std::vector<RunPoint> simplifiedRun(std::span<const RunPoint> points, double tolerance) {
    if (points.size() <= 2) return {points.begin(), points.end()};
    // Douglas-Peucker: keep the point farthest from the chord while it lies
    // farther than the tolerance, and so on for both halves.
    std::vector<char> keep(points.size(), 0);
    keep.front() = keep.back() = 1;
    // Distances are compared squared, which saves the roots.
    const double limit = tolerance * tolerance;
    // A stack of index pairs whose points are both kept; using it instead of recursion keeps long
    // runs from deepening the call stack.
    std::vector<std::pair<size_t, size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [from, to] = spans.back();
        spans.pop_back();
        // Stays -1 when nothing lies between the two points, so such a span is not split.
        double farthest = -1;
        size_t at = from;
        for (size_t i = from + 1; i < to; ++i) {
            const double d = segmentDistanceSquared(points[i], points[from], points[to]);
            if (d > farthest) farthest = d, at = i;
        }
        // For (0, 0), (5, 1), (10, 0) and tolerance 0.5, the middle point gives 1 > 0.25 and is
        // kept.
        if (farthest > limit) {
            keep[at] = 1;
            spans.push_back({from, at});
            spans.push_back({at, to});
        }
    }
    std::vector<RunPoint> out;
    for (size_t i = 0; i < points.size(); ++i)
        if (keep[i]) out.push_back(points[i]);
    return out;
}

}  // namespace common
