#include "surface_vectors.h"

#include "dot_runs.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <variant>

namespace common {
namespace {

// Logical pixels at 100 %; text placed farther off is left out.
constexpr double kFarText = 1e6;
// Places farther off than this many sums of the drawing's sides and a margin
// of kFarMargin pixels are left out, as on the screen.
constexpr double kFarDots = 4.0;
constexpr int kFarMargin = 64;

bool finite(float v) { return std::isfinite(v); }



// How closely a run's path follows its dots, logical pixels at 100 %: a
// twentieth of a pixel, far below what an enlarged print shows.
constexpr double kRunTolerance = 0.05;

// Draws runs of dots as the vector picture shows them: a dot alone as a square
// the pen's width about its exact place, more as one path through their
// places. The lone dots of one color and width that end together are one path
// of squares, drawn after the paths that end with them.
class RunPainter {
public:
    explicit RunPainter(QPainter& painter) : painter_(painter) {}
    void paint(DotRun& run) {
        const double w = run.width;
        if (run.points.size() == 1) {
            auto it = std::find_if(squares_.begin(), squares_.end(),
                                   [&](const Squares& q) { return q.color == run.color && q.width == run.width; });
            if (it == squares_.end()) it = squares_.insert(squares_.end(), Squares{run.color, run.width, {}});
            const RunPoint& p = run.points.front();
            it->path.addRect(QRectF(p.x - w / 2, p.y - w / 2, w, w));
            return;
        }
        const std::vector<RunPoint> points = simplifiedRun(run.points, kRunTolerance);
        QPolygonF line;
        line.reserve(qsizetype(points.size()));
        for (const RunPoint& p : points) line << QPointF(p.x, p.y);
        QPen pen(QColor::fromRgb(run.color), w);
        pen.setCapStyle(Qt::SquareCap);  // the ends reach as far as the end dots' squares
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(line);
    }
    // The lone dots waiting, drawn before anything else is.
    void flush() {
        for (Squares& q : squares_) {
            q.path.setFillRule(Qt::WindingFill);
            painter_.fillPath(q.path, QColor::fromRgb(q.color));
        }
        squares_.clear();
    }

private:
    struct Squares {
        std::uint32_t color;
        int width;
        QPainterPath path;
    };
    QPainter& painter_;
    std::vector<Squares> squares_;
};


}  // namespace

void renderRecord(QPainter& painter, const DrawingRecord& record, QSize base, QColor background,
                  const std::function<const QFont&(int)>& fontOf) {
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), base), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(QRect(QPoint(0, 0), base), background);
    double x1 = 0, y1 = 0, sx = 1, sy = 1;  // logical pixels at 100 % per user unit
    auto at = [&](double x, double y) { return QPointF((x - x1) * sx, (y - y1) * sy); };
    // The dots go into runs, drawn as paths once something else is drawn over
    // them or the drawing ends; what is drawn beside them does not wait.
    RunPainter runPainter(painter);
    DotRuns runs([&runPainter](DotRun& run) { runPainter.paint(run); });
    const double limit = kFarDots * (base.width() + base.height() + kFarMargin);
    auto addDot = [&](float x, float y, Rgb color, int w) {
        if (!finite(x) || !finite(y)) return;
        const QPointF p = at(x, y);
        if (std::fabs(p.x()) > limit || std::fabs(p.y()) > limit) return;
        // Runs of other colors that this dot covers are drawn now, under it.
        if (runs.add(p.x(), p.y(), color, w)) runPainter.flush();
    };
    // The pixels at 100 % that an operation drawn over earlier dots may take:
    // those of a pen w pixels wide along the box, and margin more around it.
    auto cover = [&](QRectF box, int w, int margin) {
        if (!(std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top()) &&
              std::isfinite(box.bottom())))
        {
            runs.endAll();
            runPainter.flush();
            return;
        }
        auto clampC = [&](double v) { return std::clamp(v, -limit, limit); };
        const int lo = (w - 1) / 2 + margin, hi = w - 1 - (w - 1) / 2 + margin;
        runs.endUnder(floorToInt(clampC(box.left())) - lo, floorToInt(clampC(box.top())) - lo,
                      floorToInt(clampC(box.right())) + hi, floorToInt(clampC(box.bottom())) + hi);
        runPainter.flush();
    };
    const std::vector<std::vector<bool>> hidden = record.coveredDots();
    const std::vector<Entry>& entries = record.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dead) continue;
        const std::vector<bool>& covered = hidden[i];
        auto shown = [&](size_t k) { return covered.empty() || !covered[k]; };
        auto penOf = [](Rgb color, int width) { return QPen(QColor::fromRgb(color), clampedWidth(width)); };
        std::visit(
            Overloaded{
                [&](const ScaleOp& op) {
                    x1 = op.x1, y1 = op.y1;
                    sx = base.width() / (double(op.x2) - op.x1);
                    sy = base.height() / (double(op.y2) - op.y1);
                },
                [&](const LineOp& op) {
                    QPen pen = penOf(op.color, op.width);
                    const int w = pen.width();
                    const QRectF box = QRectF(at(op.x1, op.y1), at(op.x2, op.y2)).normalized();
                    // A vertical line (an animation's wipe) takes just its own
                    // pixel columns, as on the screen: the dots of the columns
                    // beside it go on into their runs.
                    cover(box, w, op.wipe() ? 0 : 1);
                    if (op.form == LineForm::FilledBox) {
                        painter.fillRect(box.adjusted(-w / 2.0, -w / 2.0, w / 2.0, w / 2.0), pen.color());
                    } else if (op.form == LineForm::Box) {
                        if (op.solid) painter.fillRect(box, QColor::fromRgb(op.fill));
                        pen.setJoinStyle(Qt::MiterJoin);
                        painter.setPen(pen);
                        painter.setBrush(Qt::NoBrush);
                        painter.drawRect(box);
                    } else {
                        pen.setCapStyle(Qt::SquareCap);
                        painter.setPen(pen);
                        painter.drawLine(at(op.x1, op.y1), at(op.x2, op.y2));
                    }
                },
                [&](const CircleOp& op) {
                    const double r = std::fabs(op.radius * sx);
                    if (r > kMaxCircleRadius) return;
                    const QPointF c = at(op.x, op.y);
                    const QPen pen = penOf(op.color, op.width);
                    cover(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), pen.width(), 1);
                    painter.setPen(pen);
                    painter.setBrush(op.solid ? QBrush(QColor::fromRgb(op.fill)) : QBrush(Qt::NoBrush));
                    painter.drawEllipse(c, r, r);
                },
                [&](const ArcOp& op) {
                    const double r = std::fabs(op.radius * sx);
                    ScreenArc arc;
                    if (!screenArc(op.start, op.end, sx, sy, arc) || r > kMaxCircleRadius) return;
                    const QPointF c = at(op.x, op.y);
                    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
                    QPen pen = penOf(op.color, op.width);
                    cover(box, pen.width(), 1);
                    QPainterPath path;
                    path.arcMoveTo(box, arc.startDegrees);
                    path.arcTo(box, arc.startDegrees, arc.sweepDegrees);
                    pen.setCapStyle(Qt::FlatCap);
                    painter.setPen(pen);
                    painter.setBrush(Qt::NoBrush);
                    painter.drawPath(path);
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
                    const QFont f = printFont(fontOf(op.font), op.bold, 1);
                    const QPointF p = at(op.x, op.y);
                    const QString text = QString::fromUtf8(op.text.data(), qsizetype(op.text.size()));
                    const QSize extent = QFontMetrics(f).size(Qt::TextSingleLine, text);
                    if (std::fabs(p.x()) > kFarText || std::fabs(p.y()) > kFarText) return;
                    const QRectF box(std::floor(p.x()), std::floor(p.y()), extent.width() + 2, extent.height() + 2);
                    cover(box, 1, 1);
                    painter.setFont(f);
                    painter.setPen(QColor::fromRgb(op.color));
                    painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
                },
                [&](const PictureOp& op) {
                    runs.endAll();
                    runPainter.flush();
                    painter.fillRect(QRect(QPoint(0, 0), base), background);
                    const auto& picture = static_cast<const QtPicture&>(*op.picture);
                    if (picture.hasDrawing) {
                        painter.save();
                        painter.setClipRect(QRect(QPoint(0, 0), picture.image.size()), Qt::IntersectClip);
                        (*picture.drawing)(painter);
                        painter.restore();
                    } else {
                        painter.drawImage(QPointF(0, 0), picture.image);
                    }
                },
            },
            entries[i].op);
    }
    runs.endAll();
    runPainter.flush();
    painter.restore();
}

}  // namespace common
