#include "surface.h"

#include "numbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace common {
namespace {

// Posted once per batch of drawing, so that the batch reaches the screen as
// soon as the running handler returns to the event loop.
const QEvent::Type kPushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr int kFrame = 2;              // border of a framed surface, pixels
constexpr qint64 kPushIntervalMs = 16; // display rate while a handler draws
constexpr int kOpsPerClockCheck = 256; // dots between two looks at the clock
constexpr double kMaxRadius = 16384;   // device pixels; larger circles are not drawn

bool finite(float v) { return std::isfinite(v); }

int floorToInt(double v) { return static_cast<int>(std::floor(v)); }

// Cohen-Sutherland: clips the segment to [lox, hix] x [loy, hiy]; false when
// nothing is left. A clipped end is put exactly on the boundary, so segments
// from far outside (1e30 pixels) keep their precision inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double lox, double loy, double hix,
                 double hiy) {
    auto code = [&](double x, double y) {
        return (x < lox ? 1 : 0) | (x > hix ? 2 : 0) | (y < loy ? 4 : 0) | (y > hiy ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int round = 0; round < 8; ++round) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        const int out = c1 ? c1 : c2;
        double x, y;
        if (out & 1) {
            x = lox;
            y = y1 + (y2 - y1) * ((lox - x1) / (x2 - x1));
        } else if (out & 2) {
            x = hix;
            y = y1 + (y2 - y1) * ((hix - x1) / (x2 - x1));
        } else if (out & 4) {
            y = loy;
            x = x1 + (x2 - x1) * ((loy - y1) / (y2 - y1));
        } else {
            y = hiy;
            x = x1 + (x2 - x1) * ((hiy - y1) / (y2 - y1));
        }
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (out == c1) {
            x1 = x, y1 = y, c1 = code(x1, y1);
        } else {
            x2 = x, y2 = y, c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
}

}  // namespace

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    sincePush_.start();
}

QSize Surface::sizeHint() const { return {100, 100}; }

QSize Surface::innerSize() const {
    const int f = framed_ ? 2 * kFrame : 0;
    return {std::max(0, width() - f), std::max(0, height() - f)};
}

void Surface::setBackColor(QRgb c) {
    // As with a picture box, a new background color clears the surface.
    back_ = c | 0xff000000u;
    if (!image_.isNull()) image_.fill(back_);
    update();
}

void Surface::setFramed(bool framed) {
    framed_ = framed;
    ensureImage();
    update();
}

void Surface::ensureImage() {
    const QSize inner = innerSize();
    const double ratio = devicePixelRatioF();
    builtFor_ = size();
    const QSize device(static_cast<int>(std::lround(inner.width() * ratio)),
                       static_cast<int>(std::lround(inner.height() * ratio)));
    if (image_.size() == device && dpr_ == ratio && !image_.isNull()) return;
    QImage fresh(device.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    fresh.fill(back_);
    if (!image_.isNull()) {
        QPainter p(&fresh);
        p.drawImage(QRectF(0, 0, image_.width() * ratio / dpr_, image_.height() * ratio / dpr_), image_);
    }
    image_ = std::move(fresh);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    dpr_ = ratio;
    if (scaled_) Scale(static_cast<float>(ux1_), static_cast<float>(uy1_), static_cast<float>(ux2_),
                       static_cast<float>(uy2_));
    else sx_ = sy_ = dpr_;
}

void Surface::resizeEvent(QResizeEvent*) { ensureImage(); }

void Surface::Scale(float x1, float y1, float x2, float y2) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || x1 == x2 || y1 == y2) return;
    ux1_ = x1, uy1_ = y1, ux2_ = x2, uy2_ = y2;
    scaled_ = true;
    ensureImage();
    x1_ = x1;
    y1_ = y1;
    sx_ = image_.width() / (double(x2) - x1);
    sy_ = image_.height() / (double(y2) - y1);
}

QPointF Surface::toPixels(double x, double y) const {
    return {devX(x) / dpr_, devY(y) / dpr_};
}

int Surface::penPixels() const {
    const int w = std::clamp(DrawWidth, 1, 32767);
    const int limit = 2 * (image_.width() + image_.height()) + 2;
    return std::clamp(static_cast<int>(std::lround(w * dpr_)), 1, limit);
}

void Surface::markDirty(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width() - 1);
    bottom = std::min(bottom, image_.height() - 1);
    if (right < left || bottom < top) return;
    if (dirtyRight_ < dirtyLeft_) {
        dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
    } else {
        dirtyLeft_ = std::min(dirtyLeft_, left);
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyRight_ = std::max(dirtyRight_, right);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

// Called after every operation. weight is how many dots' worth of work it was;
// the clock is read only every kOpsPerClockCheck dots.
void Surface::afterDraw(int weight) {
    if (dirtyRight_ < dirtyLeft_) return;
    if (!pushPosted_) {
        pushPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPushEvent));
    }
    opsSinceCheck_ += weight;
    if (opsSinceCheck_ < kOpsPerClockCheck) return;
    opsSinceCheck_ = 0;
    if (sincePush_.elapsed() >= kPushIntervalMs) {
        flush();
        ++pushes_;
    }
}

QRect Surface::logicalDirty() const {
    const int f = framed_ ? kFrame : 0;
    const int l = floorToInt(dirtyLeft_ / dpr_), t = floorToInt(dirtyTop_ / dpr_);
    const int r = static_cast<int>(std::ceil((dirtyRight_ + 1) / dpr_));
    const int b = static_cast<int>(std::ceil((dirtyBottom_ + 1) / dpr_));
    return QRect(l + f, t + f, r - l, b - t);
}

void Surface::flush() {
    sincePush_.restart();
    if (dirtyRight_ < dirtyLeft_) return;
    const QRect r = logicalDirty();
    dirtyRight_ = -1;
    dirtyLeft_ = 0;
    if (isVisible()) repaint(r);
}

bool Surface::event(QEvent* e) {
    if (e->type() == kPushEvent) {
        pushPosted_ = false;
        flush();
        return true;
    }
    return QWidget::event(e);
}

void Surface::paintEvent(QPaintEvent* e) {
    // Moved to a screen of another pixel ratio: redo the image at the new ratio.
    if (devicePixelRatioF() != dpr_) ensureImage();
    QPainter p(this);
    const int f = framed_ ? kFrame : 0;
    if (framed_) {
        // A sunken 3-D border: dark outer and black inner edge at the top and left,
        // white outer and light grey inner edge at the bottom and right.
        const int w = width(), h = height();
        p.fillRect(0, 0, w, 1, QColor(128, 128, 128));
        p.fillRect(0, 0, 1, h, QColor(128, 128, 128));
        p.fillRect(1, 1, w - 2, 1, QColor(64, 64, 64));
        p.fillRect(1, 1, 1, h - 2, QColor(64, 64, 64));
        p.fillRect(0, h - 1, w, 1, QColor(255, 255, 255));
        p.fillRect(w - 1, 0, 1, h, QColor(255, 255, 255));
        p.fillRect(1, h - 2, w - 2, 1, QColor(212, 208, 200));
        p.fillRect(w - 2, 1, 1, h - 2, QColor(212, 208, 200));
    }
    const QRect inner(f, f, innerSize().width(), innerSize().height());
    const QRect target = e->rect() & inner;
    if (target.isEmpty() || image_.isNull()) return;
    const QRectF source((target.x() - f) * dpr_, (target.y() - f) * dpr_, target.width() * dpr_,
                        target.height() * dpr_);
    p.drawImage(QRectF(target), image_, source);
}

void Surface::Cls() {
    ensureSize();
    image_.fill(back_);
    CurrentX = 0;
    CurrentY = 0;
    markDirty(0, 0, image_.width() - 1, image_.height() - 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::fillDeviceRect(int left, int top, int right, int bottom, QRgb color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width() - 1);
    bottom = std::min(bottom, image_.height() - 1);
    if (right < left || bottom < top) return;
    if (left == right) {
        // A one-pixel column, as an animation's wipe: walk down it.
        uchar* p = bits_ + top * stride_ + left * qsizetype(sizeof(QRgb));
        for (int y = top; y <= bottom; ++y, p += stride_) *reinterpret_cast<QRgb*>(p) = color;
    } else {
        for (int y = top; y <= bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits_ + y * stride_);
            std::fill(row + left, row + right + 1, color);
        }
    }
    markDirty(left, top, right, bottom);
}

void Surface::PSet(float x, float y, std::optional<QRgb> color) {
    if (!finite(x) || !finite(y)) return;
    ensureSize();
    const double dx = devX(x), dy = devY(y);
    const QRgb c = color.value_or(ForeColor) | 0xff000000u;
    if (DrawWidth <= 1 && dpr_ == 1) {
        // The fast path: one pixel written straight into the image.
        if (!(dx >= 0 && dy >= 0 && dx < image_.width() && dy < image_.height())) return;
        const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        reinterpret_cast<QRgb*>(bits_ + iy * stride_)[ix] = c;
        if (dirtyRight_ < dirtyLeft_) {
            dirtyLeft_ = dirtyRight_ = ix;
            dirtyTop_ = dirtyBottom_ = iy;
        } else {
            if (ix < dirtyLeft_) dirtyLeft_ = ix;
            if (ix > dirtyRight_) dirtyRight_ = ix;
            if (iy < dirtyTop_) dirtyTop_ = iy;
            if (iy > dirtyBottom_) dirtyBottom_ = iy;
        }
        afterDraw(1);
        return;
    }
    const int w = penPixels();
    const double limit = 4.0 * (image_.width() + image_.height() + w);
    if (std::fabs(dx) > limit || std::fabs(dy) > limit) return;
    // The pixel holding the point, widened as the stroke of a box edge is.
    const int left = floorToInt(dx) - (w - 1) / 2, top = floorToInt(dy) - (w - 1) / 2;
    fillDeviceRect(left, top, left + w - 1, top + w - 1, c);
    afterDraw(w);
}

void Surface::PSets(std::span<const Dot> dots, std::optional<QRgb> color) {
    for (const Dot& d : dots) PSet(d.x, d.y, color);
}

void Surface::Line(float x1, float y1, float x2, float y2, std::optional<QRgb> color, LineForm form) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
    ensureSize();
    const QRgb c = color.value_or(ForeColor) | 0xff000000u;
    const int w = penPixels();
    const double m = w + 16.0;  // margin outside the image that a stroke can still reach into
    const double W = image_.width(), H = image_.height();
    double ax = devX(x1), ay = devY(y1), bx = devX(x2), by = devY(y2);

    if (form != LineForm::Line) {
        // Boxes are whole-pixel rectangles; the stroke is w pixels centred on the edges.
        auto clampC = [&](double v, double size) { return std::clamp(v, -m, size + m); };
        const int l = floorToInt(clampC(std::min(ax, bx), W)), r = floorToInt(clampC(std::max(ax, bx), W));
        const int t = floorToInt(clampC(std::min(ay, by), H)), b = floorToInt(clampC(std::max(ay, by), H));
        const int lo = (w - 1) / 2, hi = w - 1 - lo;
        if (form == LineForm::FilledBox) {
            fillDeviceRect(l - lo, t - lo, r + hi, b + hi, c);
        } else {
            if (FillStyle == 0) fillDeviceRect(l, t, r, b, FillColor | 0xff000000u);
            fillDeviceRect(l - lo, t - lo, r + hi, t + hi, c);
            fillDeviceRect(l - lo, b - lo, r + hi, b + hi, c);
            fillDeviceRect(l - lo, t - lo, l + hi, b + hi, c);
            fillDeviceRect(r - lo, t - lo, r + hi, b + hi, c);
        }
        afterDraw(kOpsPerClockCheck);
        return;
    }

    if (!clipSegment(ax, ay, bx, by, -m, -m, W + m, H + m)) return;
    if (floorToInt(ax) == floorToInt(bx) || floorToInt(ay) == floorToInt(by)) {
        // Vertical and horizontal lines are whole pixels, the pixels a dot at
        // each of their points would take, as wide as the pen.
        const int lo = (w - 1) / 2, hi = w - 1 - lo;
        const int l = floorToInt(std::min(ax, bx)), r = floorToInt(std::max(ax, bx));
        const int t = floorToInt(std::min(ay, by)), b = floorToInt(std::max(ay, by));
        fillDeviceRect(l - lo, t - lo, r + hi, b + hi, c);
        afterDraw(std::max(r - l, b - t) + 1);
        return;
    }
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(c), w);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        // Qt rounds aliased coordinates to the nearest pixel corner; the half-pixel
        // shift makes that the pixel containing the point, as for PSet.
        p.drawLine(QPointF(ax - 0.5, ay - 0.5), QPointF(bx - 0.5, by - 0.5));
    }
    markDirty(floorToInt(std::min(ax, bx)) - w, floorToInt(std::min(ay, by)) - w,
              floorToInt(std::max(ax, bx)) + w, floorToInt(std::max(ay, by)) + w);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Circle(float x, float y, float radius, std::optional<QRgb> color) {
    if (!finite(x) || !finite(y) || !finite(radius) || radius < 0) return;
    ensureSize();
    const double cx = devX(x) - 0.5, cy = devY(y) - 0.5, r = std::fabs(radius * sx_);
    const int w = penPixels();
    if (r > kMaxRadius) return;
    if (cx + r + w < 0 || cy + r + w < 0 || cx - r - w > image_.width() || cy - r - w > image_.height()) return;
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(color.value_or(ForeColor) | 0xff000000u), w);
        pen.setCosmetic(true);
        p.setPen(pen);
        if (FillStyle == 0) p.setBrush(QColor::fromRgb(FillColor | 0xff000000u));
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    markDirty(floorToInt(cx - r) - w, floorToInt(cy - r) - w, floorToInt(cx + r) + w + 1,
              floorToInt(cy + r) + w + 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Circle(float x, float y, float radius, std::optional<QRgb> color, float start, float end) {
    if (!finite(x) || !finite(y) || !finite(radius) || !finite(start) || !finite(end) || radius < 0) return;
    ensureSize();
    const double cx = devX(x) - 0.5, cy = devY(y) - 0.5, r = std::fabs(radius * sx_);
    const int w = penPixels();
    if (r > kMaxRadius) return;
    if (cx + r + w < 0 || cy + r + w < 0 || cx - r - w > image_.width() || cy - r - w > image_.height()) return;
    // Counter-clockwise from start to end; a start equal to the end is an arc of no length.
    constexpr double fullTurn = 2 * M_PI;
    double span = std::fmod(double(end) - double(start), fullTurn);
    if (span < 0) span += fullTurn;
    if (span == 0) return;
    // User angles to the screen's: a mirrored axis mirrors the angle and turns the direction.
    const double sgnX = sx_ > 0 ? 1 : -1, sgnY = sy_ < 0 ? 1 : -1;
    const double a0 = std::atan2(sgnY * std::sin(double(start)), sgnX * std::cos(double(start)));
    const double toDeg = 180.0 / M_PI;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath path;
    path.arcMoveTo(box, a0 * toDeg);
    path.arcTo(box, a0 * toDeg, span * sgnX * sgnY * toDeg);
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(color.value_or(ForeColor) | 0xff000000u), w);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPath(path);
    }
    markDirty(floorToInt(cx - r) - w, floorToInt(cy - r) - w, floorToInt(cx + r) + w + 1,
              floorToInt(cy + r) + w + 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Print(const QString& text) {
    ensureSize();
    const float fx = static_cast<float>(CurrentX), fy = static_cast<float>(CurrentY);
    QFont f = font();
    f.setBold(FontBold);
    if (f.pixelSize() > 0) f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * dpr_)));
    else f.setPointSizeF(f.pointSizeF() * dpr_);
    const QFontMetrics fm(f);
    if (finite(fx) && finite(fy)) {
        const double dx = devX(fx), dy = devY(fy);
        const double W = image_.width(), H = image_.height();
        const QSize extent = fm.size(Qt::TextSingleLine, text);
        if (dx < W && dy < H && dx + extent.width() > 0 && dy + extent.height() > 0) {
            QPainter p(&image_);
            p.setFont(f);
            p.setPen(QColor::fromRgb(ForeColor | 0xff000000u));
            const int ix = floorToInt(dx), iy = floorToInt(dy);
            p.drawText(QRect(ix, iy, extent.width() + 2, extent.height() + 2),
                       Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            markDirty(ix, iy, ix + extent.width() + 2, iy + extent.height() + 2);
            afterDraw(kOpsPerClockCheck);
        }
    }
    // As a picture box does: the next Print starts on the following line at the left edge.
    CurrentX = x1_;
    if (std::isfinite(CurrentY)) CurrentY += fm.height() / sy_;
}

void Surface::Print(double value) { Print(QString::fromStdString(num::printedNumber(value))); }

void Surface::Picture(const QImage& picture) {
    ensureSize();
    image_.fill(back_);
    if (!picture.isNull() && dpr_ == 1 && picture.format() == QImage::Format_RGB32) {
        // One image pixel per screen pixel: the rows are copied as they are.
        const int w = std::min(picture.width(), image_.width()), h = std::min(picture.height(), image_.height());
        for (int y = 0; y < h; ++y) std::memcpy(bits_ + y * stride_, picture.constScanLine(y), size_t(w) * sizeof(QRgb));
    } else if (!picture.isNull()) {
        QPainter p(&image_);
        p.drawImage(QRectF(0, 0, picture.width() * dpr_, picture.height() * dpr_), picture);
    }
    markDirty(0, 0, image_.width() - 1, image_.height() - 1);
    afterDraw(kOpsPerClockCheck);
}

QImage Surface::userImage() const {
    // A deep copy: the surface writes straight into its own pixels.
    if (dpr_ == 1) return image_.copy();
    return image_.scaled(innerSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void Surface::setZoom(double zoom) { zoom_ = zoom; }

void Surface::render(QPainter& painter) const { painter.drawImage(QPointF(0, 0), userImage()); }

}  // namespace common
