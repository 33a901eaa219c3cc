#include "surface.h"

#include "midend/pictures_model.h"
#include "midend/zoom_layout.h"
#include "surface_vectors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>

#include <algorithm>
#include <cmath>

namespace common {
namespace {

// Posted once per batch of drawing, so that the batch reaches the screen as
// soon as the running handler returns to the event loop.
const QEvent::Type kPushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

QString Surface::pictureName() const {
    if (!pictureName_.isEmpty()) return pictureName_;
    return QString::fromStdString(midend::pictureName(objectName().toStdString()));
}

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setPainter(&painter_);
}

QSize Surface::sizeHint() const { return {100, 100}; }

int Surface::framePixels() const { return framed_ ? common::framePixels(zoom()) : 0; }

QSize Surface::innerSize() const {
    const int f = 2 * framePixels();
    return {std::max(0, width() - f), std::max(0, height() - f)};
}

QSize Surface::baseInnerSize() const {
    const int f = framed_ ? 2 * kFramePixels : 0;
    return {std::max(0, static_cast<int>(std::lround(width() / zoom())) - f),
            std::max(0, static_cast<int>(std::lround(height() / zoom())) - f)};
}

void Surface::setBackColor(QRgb c) { setBackground(c); }

void Surface::setFramed(bool framed) {
    framed_ = framed;
    ensureImage();
    update();
}

void Surface::ensureImage() {
    const QSize inner = innerSize();
    const double ratio = devicePixelRatioF();
    builtFor_ = size();
    setDevice(static_cast<int>(std::lround(inner.width() * ratio)),
              static_cast<int>(std::lround(inner.height() * ratio)), ratio);
}

void Surface::ensureBuffer(bool fully) {
    // The cheap check before each operation: only a new widget size reallocates.
    if (fully || width() != builtFor_.width() || height() != builtFor_.height()) ensureImage();
}

void Surface::setZoom(double zoom) {
    if (RasterCanvas::setZoom(zoom)) ensureImage();
}

void Surface::resizeEvent(QResizeEvent*) { ensureImage(); }

QPointF Surface::toPixels(double x, double y) const { return {mapping().x(x) / ratio(), mapping().y(y) / ratio()}; }

void Surface::Print(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    RasterCanvas::Print(std::string_view(utf8.constData(), size_t(utf8.size())));
}

void Surface::Picture(const QImage& picture, std::shared_ptr<const PictureDrawing> drawing,
                      std::shared_ptr<const PictureShapes> shapes) {
    drawPicture(std::make_shared<const QtPicture>(picture, std::move(drawing), std::move(shapes)));
}

QImage Surface::deviceImage() const { return painter_.image(buffer()).copy(); }

QImage Surface::userImage() const {
    // A copy: the canvas writes straight into its own pixels.
    const QImage& image = painter_.image(buffer());
    if (ratio() == 1) return image.copy();
    return image.scaled(innerSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void Surface::render(QPainter& painter, std::optional<QRgb> paper) const {
    renderRecord(painter, record(), baseInnerSize(), QColor::fromRgb(paper.value_or(backColor())),
                 [this](int font) -> const QFont& { return painter_.font(font); });
}

// --- pushing to the screen ------------------------------------------------------

void Surface::postPush() { QCoreApplication::postEvent(this, new QEvent(kPushEvent)); }

void Surface::showDirty(const PixelRect& d) {
    if (!isVisible()) return;
    // The device pixels as logical ones, inside the frame.
    const double r = ratio();
    const int f = framePixels();
    const int l = static_cast<int>(std::floor(d.left / r)), t = static_cast<int>(std::floor(d.top / r));
    const int right = static_cast<int>(std::ceil((d.right + 1) / r));
    const int bottom = static_cast<int>(std::ceil((d.bottom + 1) / r));
    repaint(QRect(l + f, t + f, right - l, bottom - t));
}

bool Surface::event(QEvent* e) {
    if (e->type() == kPushEvent) {
        pushPosted();
        return true;
    }
    return QWidget::event(e);
}

void Surface::paintEvent(QPaintEvent* e) {
    // Moved to a screen of another pixel ratio: redo the buffer at the new ratio.
    if (devicePixelRatioF() != ratio()) ensureImage();
    QPainter p(this);
    const int f = framePixels();
    paintFrame(p);
    const QRect inner(f, f, innerSize().width(), innerSize().height());
    const QRect target = e->rect() & inner;
    if (target.isEmpty() || buffer().width() == 0) return;
    const double r = ratio();
    const QRectF source((target.x() - f) * r, (target.y() - f) * r, target.width() * r, target.height() * r);
    p.drawImage(QRectF(target), painter_.image(buffer()), source);
}

void Surface::paintFrame(QPainter& p) const {
    if (!framed_) return;
    // A sunken 3-D border: dark outer and black inner edge at the top and left,
    // white outer and light gray inner edge at the bottom and right; each
    // edge one pixel at 100 %, wider with the zoom.
    const int f = framePixels();
    const int w = width(), h = height();
    const int o = f / 2, i = f - o;  // outer and inner edge
    p.fillRect(0, 0, w, o, QColor::fromRgb(midend::kFrameOuterShadow));
    p.fillRect(0, 0, o, h, QColor::fromRgb(midend::kFrameOuterShadow));
    p.fillRect(o, o, w - 2 * o, i, QColor::fromRgb(midend::kFrameInnerShadow));
    p.fillRect(o, o, i, h - 2 * o, QColor::fromRgb(midend::kFrameInnerShadow));
    p.fillRect(0, h - o, w, o, QColor::fromRgb(midend::kFrameOuterLight));
    p.fillRect(w - o, 0, o, h, QColor::fromRgb(midend::kFrameOuterLight));
    p.fillRect(o, h - f, w - 2 * o, i, QColor::fromRgb(midend::kFrameInnerLight));
    p.fillRect(w - f, o, i, h - 2 * o, QColor::fromRgb(midend::kFrameInnerLight));
}

}  // namespace common
