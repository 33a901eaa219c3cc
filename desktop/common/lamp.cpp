#include "lamp.h"

#include <QPainter>

#include <algorithm>

namespace common {

Lamp::Lamp(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleDescription(QStringLiteral("not lit"));
}

void Lamp::setFillColor(Rgb c) {
    c |= 0xff000000u;
    if (c == fill_) return;
    fill_ = c;
    // A white lamp is dark; any color lights it. Screen readers hear the change.
    setAccessibleDescription(lit() ? QStringLiteral("lit") : QStringLiteral("not lit"));
    repaint();  // a lamp shows its new color at once, also inside a long handler
}

void Lamp::setZoom(double zoom) {
    if (zoom == zoom_ || !(zoom > 0)) return;
    zoom_ = zoom;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double d = std::min(width(), height());
    const QRectF box((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    const double pen = 2 * zoom_;  // outline, pixels; drawn inside the circle's box
    p.setPen(QPen(palette().color(QPalette::WindowText), pen));
    p.setBrush(QColor::fromRgb(fill_));
    p.drawEllipse(box.adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2));
}

}  // namespace common
