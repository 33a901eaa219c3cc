#include "drawing/vector_walk.h"

#include <algorithm>
#include <cmath>
#include <variant>
#include <vector>

namespace common {
namespace {

// Logical pixels at 100 %; text placed farther off is left out.
constexpr double kFarText = 1e6;
// Places farther off than this many sums of the drawing's sides and a margin
// of kFarMargin pixels are left out, as on the screen.
constexpr double kFarDots = 4.0;
constexpr int kFarMargin = 64;
// How closely a run's path follows its dots, logical pixels at 100 %: a
// twentieth of a pixel, far below what an enlarged print shows.
constexpr double kRunTolerance = 0.05;

// Runs as the picture shows them: a dot alone waits with the lone dots of
// its color and width that end together, drawn as one set of squares after
// the paths that end with them.
class RunWriter {
public:
    explicit RunWriter(VectorSink& sink) : sink_(sink) {}
    void write(DotRun& run) {
        if (run.points.size() == 1) {
            auto it = std::find_if(lone_.begin(), lone_.end(),
                                   [&](const Lone& q) { return q.color == run.color && q.width == run.width; });
            if (it == lone_.end()) it = lone_.insert(lone_.end(), Lone{run.color, run.width, {}});
            it->places.push_back(run.points.front());
            return;
        }
        const std::vector<RunPoint> points = simplifiedRun(run.points, kRunTolerance);
        sink_.run(points, run.color, run.width);
    }
    // The lone dots waiting, drawn before anything else is.
    void flush() {
        for (const Lone& q : lone_) sink_.squares(q.places, q.color, q.width);
        lone_.clear();
    }

private:
    struct Lone {
        Rgb color;
        int width;
        std::vector<RunPoint> places;
    };
    VectorSink& sink_;
    std::vector<Lone> lone_;
};

}  // namespace

void walkRecord(const DrawingRecord& record, double width, double height, VectorSink& sink) {
    sink.background();
    double x1 = 0, y1 = 0, sx = 1, sy = 1;  // logical pixels at 100 % per user unit
    auto atX = [&](double x) { return (x - x1) * sx; };
    auto atY = [&](double y) { return (y - y1) * sy; };
    // The dots go into runs, drawn as paths once something else is drawn over
    // them or the drawing ends; what is drawn beside them does not wait.
    RunWriter writer(sink);
    DotRuns runs([&writer](DotRun& run) { writer.write(run); });
    const double limit = kFarDots * (width + height + kFarMargin);
    auto addDot = [&](float x, float y, Rgb color, int w) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const double px = atX(x), py = atY(y);
        if (std::fabs(px) > limit || std::fabs(py) > limit) return;
        // Runs of other colors that this dot covers are drawn now, under it.
        if (runs.add(px, py, color, w)) writer.flush();
    };
    // The pixels at 100 % that an operation drawn over earlier dots may take:
    // those of a pen w pixels wide along the box, and margin more around it.
    auto cover = [&](double left, double top, double right, double bottom, int w, int margin) {
        if (!(std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom))) {
            runs.endAll();
            writer.flush();
            return;
        }
        auto clampC = [&](double v) { return std::clamp(v, -limit, limit); };
        const int lo = (w - 1) / 2 + margin, hi = w - 1 - (w - 1) / 2 + margin;
        runs.endUnder(floorToInt(clampC(left)) - lo, floorToInt(clampC(top)) - lo, floorToInt(clampC(right)) + hi,
                      floorToInt(clampC(bottom)) + hi);
        writer.flush();
    };
    const std::vector<std::vector<bool>> hidden = record.coveredDots();
    const std::vector<Entry>& entries = record.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dead) continue;
        const std::vector<bool>& covered = hidden[i];
        auto shown = [&](size_t k) { return covered.empty() || !covered[k]; };
        std::visit(Overloaded{
                       [&](const ScaleOp& op) {
                           x1 = op.x1, y1 = op.y1;
                           sx = width / (double(op.x2) - op.x1);
                           sy = height / (double(op.y2) - op.y1);
                       },
                       [&](const LineOp& op) {
                           const double ax = atX(op.x1), ay = atY(op.y1), bx = atX(op.x2), by = atY(op.y2);
                           // A vertical line (an animation's wipe) takes just its own
                           // pixel columns, as on the screen: the dots of the columns
                           // beside it go on into their runs.
                           cover(std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by),
                                 clampedWidth(op.width), op.wipe() ? 0 : 1);
                           sink.line(op, ax, ay, bx, by);
                       },
                       [&](const CircleOp& op) {
                           const double r = std::fabs(op.radius * sx);
                           if (r > kMaxCircleRadius) return;
                           const double cx = atX(op.x), cy = atY(op.y);
                           // The box as its corner and size: the same far edge to the last bit.
                           cover(cx - r, cy - r, (cx - r) + 2 * r, (cy - r) + 2 * r, clampedWidth(op.width), 1);
                           sink.circle(op, cx, cy, r);
                       },
                       [&](const ArcOp& op) {
                           const double r = std::fabs(op.radius * sx);
                           ScreenArc arc;
                           if (!screenArc(op.start, op.end, sx, sy, arc) || r > kMaxCircleRadius) return;
                           const double cx = atX(op.x), cy = atY(op.y);
                           cover(cx - r, cy - r, (cx - r) + 2 * r, (cy - r) + 2 * r, clampedWidth(op.width), 1);
                           sink.arc(op, cx, cy, r, arc);
                       },
                       [&](const DotOp& op) {
                           if (shown(0)) addDot(op.x, op.y, op.color, clampedWidth(op.width));
                       },
                       [&](const DotsOp& op) {
                           const std::span<const Dot> dots = op.dots();
                           for (size_t k = 0; k < dots.size(); ++k)
                               if (shown(k)) addDot(dots[k].x, dots[k].y, op.color, clampedWidth(op.width));
                       },
                       [&](const ColumnOp& op) {
                           for (size_t k = 0; k < op.count; ++k)
                               if (shown(k)) addDot(op.x, op.ys[k], op.colors[k], clampedWidth(op.width));
                       },
                       [&](const TextOp& op) {
                           const double px = atX(op.x), py = atY(op.y);
                           double w = 0, h = 0;
                           sink.textExtent(op, w, h);
                           if (std::fabs(px) > kFarText || std::fabs(py) > kFarText) return;
                           // Two pixels more than the text's extent: room for the glyphs' overhang.
                           const double left = std::floor(px), top = std::floor(py);
                           cover(left, top, left + (w + 2), top + (h + 2), 1, 1);
                           sink.text(op, left, top, w + 2, h + 2);
                       },
                       [&](const PictureOp& op) {
                           runs.endAll();
                           writer.flush();
                           sink.background();
                           if (op.picture) sink.picture(*op.picture);
                       },
                   },
                   entries[i].op);
    }
    runs.endAll();
    writer.flush();
}

}  // namespace common
