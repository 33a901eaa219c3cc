#include "surface_painter.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace common {

QtPicture::QtPicture(const QImage& picture, std::shared_ptr<const PictureDrawing> pictureDrawing,
                     std::shared_ptr<const PictureShapes> pictureShapes)
    : image(picture), drawing(std::move(pictureDrawing)) {
    shapes = std::move(pictureShapes);
    width = image.width(), height = image.height();
    null = image.isNull();
    if (!null && image.format() == QImage::Format_RGB32) {
        rows = reinterpret_cast<const std::uint32_t*>(image.constBits());
        stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    }
    hasDrawing = drawing && *drawing;
    bytes = size_t(image.sizeInBytes());
}

QFont printFont(const QFont& base, bool bold, double scale) {
    QFont f = base;
    f.setBold(bold);
    if (f.pixelSize() > 0) f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * scale)));
    else f.setPointSizeF(f.pointSizeF() * scale);
    return f;
}

const QImage& QtRasterPainter::image(const PixelBuffer& b) const {
    const auto* bits = reinterpret_cast<const uchar*>(b.pixels());
    // The words as they lie: 0xffRRGGBB words, or bytes R, G, B and an opaque A.
    const QImage::Format format =
        b.order() == ChannelOrder::Desktop ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
    if (image_.constBits() != bits || image_.width() != b.width() || image_.height() != b.height() ||
        image_.format() != format)
        image_ = QImage(const_cast<uchar*>(bits), b.width(), b.height(), qsizetype(b.stride() * sizeof(Pixel)), format);
    return image_;
}

PixelRect QtRasterPainter::drawText(PixelBuffer& b, const TextOp& text, double x, double y, double scale) {
    const QFont f = printFont(font(text.font), text.bold, scale);
    const QFontMetrics fm(f);
    const QString s = QString::fromUtf8(text.text.data(), qsizetype(text.text.size()));
    const QSize extent = fm.size(Qt::TextSingleLine, s);
    if (!(x < b.width() && y < b.height() && x + extent.width() > 0 && y + extent.height() > 0)) return {};
    QPainter p(&canvas(b));
    p.setFont(f);
    p.setPen(QColor::fromRgb(text.color));
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // Two pixels more than the text's extent: room for the glyphs' overhang.
    p.drawText(QRect(ix, iy, extent.width() + 2, extent.height() + 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               s);
    return {ix, iy, ix + extent.width() + 2, iy + extent.height() + 2};
}

double QtRasterPainter::lineHeight(int font, bool bold, double scale) {
    return QFontMetrics(printFont(this->font(font), bold, scale)).height();
}

int QtRasterPainter::currentFont() {
    const QFont& f = widget_.font();
    if (!fonts_.empty() && fonts_.back() == f) return int(fonts_.size() - 1);
    const auto it = std::find(fonts_.begin(), fonts_.end(), f);
    if (it != fonts_.end()) return int(it - fonts_.begin());
    fonts_.push_back(f);
    return int(fonts_.size() - 1);
}

void QtRasterPainter::drawScaledPicture(PixelBuffer& b, const RasterPicture& picture, double scale) {
    const auto& own = static_cast<const QtPicture&>(picture);
    QPainter p(&canvas(b));
    // Whole steps keep the pixels sharp (the raster draws most of those
    // itself); other steps are smoothed.
    p.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
    p.drawImage(QRectF(0, 0, picture.width * scale, picture.height * scale), own.image);
}

}  // namespace common
