/*
 * Replays a drawing's record as QPainter operations. renderRecord saves the painter, clips it to
 * the base area and hands a PainterSink to walkRecord, which calls the sink with places already
 * worked out for that area. Each shape sets the pen, brush or font it needs, so none depends on
 * what was drawn before it.
 */
#include "surface_vectors.h"

#include "drawing/vector_walk.h"

#include <QFontMetrics>
#include <QPainterPath>

#include <span>

namespace common {
namespace {

// The record's shapes on a painter, in logical pixels at 100 %: lines,
// boxes, circles, arcs and text as the painter's own shapes, runs of dots as
// polylines, lone dots as squares, a picture by its drawing where it has one.
class PainterSink : public VectorSink {
public:
    // The painter and fontOf are kept by reference and must outlive the sink; renderRecord's own
    // arguments do.
    PainterSink(QPainter& painter, QSize base, QColor background, const std::function<const QFont&(int)>& fontOf)
        : painter_(painter), base_(base), background_(background), fontOf_(fontOf) {}

    void background() override { painter_.fillRect(QRect(QPoint(0, 0), base_), background_); }

    void line(const LineOp& op, double ax, double ay, double bx, double by) override {
        QPen pen = penOf(op.color, op.width);
        const int w = pen.width();
        // The two corners may come in any order: (10, 20) and (4, 5) become a box at (4, 5), 6
        // wide and 15 high.
        const QRectF box = QRectF(QPointF(ax, ay), QPointF(bx, by)).normalized();
        if (op.form == LineForm::FilledBox) {
            // Grown by half the pen on each side, to cover what an outline of that width would: 10
            // to 20 with width 3 fills 8.5 to 21.5.
            painter_.fillRect(box.adjusted(-w / 2.0, -w / 2.0, w / 2.0, w / 2.0), pen.color());
        } else if (op.form == LineForm::Box) {
            // The fill goes first, so that the inner half of the outline lies over its edge. The
            // miter join keeps the corners square; QPen's default would bevel them.
            if (op.solid) painter_.fillRect(box, QColor::fromRgb(op.fill));
            pen.setJoinStyle(Qt::MiterJoin);
            painter_.setPen(pen);
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(box);
        } else {
            pen.setCapStyle(Qt::SquareCap);
            painter_.setPen(pen);
            painter_.drawLine(QPointF(ax, ay), QPointF(bx, by));
        }
    }

    void circle(const CircleOp& op, double cx, double cy, double r) override {
        painter_.setPen(penOf(op.color, op.width));
        painter_.setBrush(op.solid ? QBrush(QColor::fromRgb(op.fill)) : QBrush(Qt::NoBrush));
        painter_.drawEllipse(QPointF(cx, cy), r, r);
    }

    void arc(const ArcOp& op, double cx, double cy, double r, const ScreenArc& arc) override {
        const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
        QPen pen = penOf(op.color, op.width);
        QPainterPath path;
        // Without this move arcTo would first draw a straight line from the path's origin to the
        // arc. Angles are in degrees, counterclockwise from three o'clock, and the flat cap ends
        // the stroke exactly at them.
        path.arcMoveTo(box, arc.startDegrees);
        path.arcTo(box, arc.startDegrees, arc.sweepDegrees);
        pen.setCapStyle(Qt::FlatCap);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPath(path);
    }

    void run(std::span<const RunPoint> points, Rgb color, int width) override {
        QPolygonF line;
        line.reserve(qsizetype(points.size()));
        for (const RunPoint& p : points) line << QPointF(p.x, p.y);
        QPen pen(QColor::fromRgb(color), double(width));
        pen.setCapStyle(Qt::SquareCap);  // the ends reach as far as the end dots' squares
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(line);
    }

    void squares(std::span<const RunPoint> places, Rgb color, int width) override {
        const double w = width;
        QPainterPath path;
        for (const RunPoint& p : places) path.addRect(QRectF(p.x - w / 2, p.y - w / 2, w, w));
        // Overlapping squares must stay filled; the default odd-even rule would leave holes where
        // two of them meet.
        path.setFillRule(Qt::WindingFill);
        painter_.fillPath(path, QColor::fromRgb(color));
    }

    // Measures with the same font and the same single-line flag as text() draws with, so the
    // extent fits the drawn text.
    void textExtent(const TextOp& op, double& width, double& height) override {
        const QSize extent = QFontMetrics(font(op)).size(Qt::TextSingleLine, text(op));
        width = extent.width(), height = extent.height();
    }

    void text(const TextOp& op, double left, double top, double width, double height) override {
        painter_.setFont(font(op));
        painter_.setPen(QColor::fromRgb(op.color));
        painter_.drawText(QRectF(left, top, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          text(op));
    }

    void picture(const RasterPicture& p) override {
        const auto& picture = static_cast<const QtPicture&>(p);
        if (picture.hasDrawing) {
            // The drawing is free to change the painter's state, so it is saved around the call.
            // Intersecting keeps the clip set by renderRecord in force as well.
            painter_.save();
            painter_.setClipRect(QRect(QPoint(0, 0), picture.image.size()), Qt::IntersectClip);
            (*picture.drawing)(painter_);
            painter_.restore();
        } else {
            painter_.drawImage(QPointF(0, 0), picture.image);
        }
    }

private:
    static QPen penOf(Rgb color, int width) { return QPen(QColor::fromRgb(color), clampedWidth(width)); }
    // Scale 1, because the sink works in pixels at 100 %.
    QFont font(const TextOp& op) const { return printFont(fontOf_(op.font), op.bold, 1); }
    static QString text(const TextOp& op) { return QString::fromUtf8(op.text.data(), qsizetype(op.text.size())); }

    QPainter& painter_;
    QSize base_;
    QColor background_;
    const std::function<const QFont&(int)>& fontOf_;
};

}  // namespace

void renderRecord(QPainter& painter, const DrawingRecord& record, QSize base, QColor background,
                  const std::function<const QFont&(int)>& fontOf) {
    painter.save();
    // A clip the caller has set is narrowed, not replaced; restore() brings it back afterwards.
    painter.setClipRect(QRect(QPoint(0, 0), base), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    PainterSink sink(painter, base, background, fontOf);
    walkRecord(record, base.width(), base.height(), sink);
    painter.restore();
}

}  // namespace common
