/*
 * Draws text and scaled pictures with QPainter on a QImage laid over the core's pixel buffer, so
 * the result lands in the buffer itself. Fonts are kept by index and styles by font, weight and
 * scale; drawText finds its style first, then measures and draws with it. It also keeps the pixels
 * before and after a text and copies them back when the same text meets the same ground. These
 * kept drawings are keyed by the address of their style, so a style must never move.
 */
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
    // Only Format_RGB32 has the word layout that rows promises; for other formats rows is not set
    // here. It points into image's own memory and is good only while image holds it. The stride
    // counts words: 400 bytes a line give 100.
    if (!null && image.format() == QImage::Format_RGB32) {
        rows = reinterpret_cast<const std::uint32_t*>(image.constBits());
        stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    }
    // Both the pointer and the function in it must be set, so PainterSink::picture can call the
    // drawing without a check of its own.
    hasDrawing = drawing && *drawing;
    bytes = size_t(image.sizeInBytes());
}

// Qt gives -1 as the pixel size of a font set in points, hence the two branches. Pixel sizes are
// whole: 13 at scale 1.5 is 19.5 and becomes 20, while point sizes keep their fraction.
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
    const QImage::Format format = b.order() == ChannelOrder::Desktop ? QImage::Format_RGB32 : QImage::Format_RGBX8888;
    // The wrapper is made again when the memory, size or format differs. constBits does not
    // detach, as bits might; the const_cast picks QImage's constructor for writable memory, since
    // on read-only memory painting would go to a copy.
    if (image_.constBits() != bits || image_.width() != b.width() || image_.height() != b.height() ||
        image_.format() != format)
        image_ = QImage(const_cast<uchar*>(bits), b.width(), b.height(), qsizetype(b.stride() * sizeof(Pixel)), format);
    return image_;
}

QtRasterPainter::Style& QtRasterPainter::style(int font, bool bold, double scale) {
    for (const auto& s : styles_)
        if (s->font == font && s->bold == bold && s->scale == scale) return *s;
    const QFont f = printFont(this->font(font), bold, scale);
    // Held by pointer so that the Style stays in place when the vector grows: drawText holds a
    // reference to it and DrawnKey its address.
    styles_.push_back(std::make_unique<Style>(Style{font, bold, scale, f, QFontMetrics(f), {}}));
    return *styles_.back();
}

std::size_t QtRasterPainter::DrawnKeyHash::operator()(const DrawnKey& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    for (std::size_t v : {std::size_t(k.style), std::size_t(k.color), std::size_t(unsigned(k.x)),
                          std::size_t(unsigned(k.y)), std::size_t(k.order)})
        h = h * 1000003u ^ v;
    return h;
}

namespace {

// The pixels of an inclusive box of the buffer, row after row.
void copyOut(const PixelBuffer& b, const PixelRect& r, std::vector<Pixel>& to) {
    // Both edges belong to the box, hence the + 1: left 3 to right 7 is 5 pixels. The box must
    // already be clipped to the buffer.
    const std::size_t w = std::size_t(r.right - r.left + 1);
    to.resize(w * std::size_t(r.bottom - r.top + 1));
    for (int y = r.top; y <= r.bottom; ++y) std::copy_n(b.row(y) + r.left, w, to.data() + std::size_t(y - r.top) * w);
}

bool sameAs(const PixelBuffer& b, const PixelRect& r, const std::vector<Pixel>& pixels) {
    const std::size_t w = std::size_t(r.right - r.left + 1);
    for (int y = r.top; y <= r.bottom; ++y)
        if (!std::equal(b.row(y) + r.left, b.row(y) + r.left + w, pixels.data() + std::size_t(y - r.top) * w))
            return false;
    return true;
}

void copyIn(PixelBuffer& b, const PixelRect& r, const std::vector<Pixel>& pixels) {
    const std::size_t w = std::size_t(r.right - r.left + 1);
    for (int y = r.top; y <= r.bottom; ++y)
        std::copy_n(pixels.data() + std::size_t(y - r.top) * w, w, b.row(y) + r.left);
}

}  // namespace

// Returns the area the glyphs may have changed, not clipped to the buffer, or an empty result when
// the text lies wholly outside.
PixelRect QtRasterPainter::drawText(PixelBuffer& b, const TextOp& text, double x, double y, double scale) {
    Style& st = style(text.font, text.bold, scale);
    auto known = st.extents.find(text.text);
    if (known == st.extents.end()) {
        const QString s = QString::fromUtf8(text.text.data(), qsizetype(text.text.size()));
        known = st.extents.emplace(text.text, st.metrics.size(Qt::TextSingleLine, s)).first;
    }
    const QSize extent = known->second;
    // Written as a negation so that a NaN coordinate returns here too; what passes is near enough
    // to the buffer for the casts to int below.
    if (!(x < b.width() && y < b.height() && x + extent.width() > 0 && y + extent.height() > 0)) return {};
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    // The glyphs may reach out of the text's extent (a "j" left of it, an
    // accent above): the pixels they may touch are taken half a line and two
    // pixels round it.
    const int m = extent.height() / 2 + 2;
    // With a text 40 by 16 at (5, 30), m is 10 and the box runs from (-5, 20) to (55, 56);
    // clipping then moves its left edge to 0.
    const PixelRect touched{ix - m, iy - m, ix + extent.width() + m, iy + extent.height() + m};
    const PixelRect box{std::max(touched.left, 0), std::max(touched.top, 0), std::min(touched.right, b.width() - 1),
                        std::min(touched.bottom, b.height() - 1)};
    if (box.empty()) return touched;
    // Must come before the reference into drawn_ is taken, which clearing would leave dangling.
    if (drawnWords_ > kDrawnWords) drawn_.clear(), drawnWords_ = 0;
    std::vector<DrawnText>& seen = drawn_[DrawnKey{text.text, &st, text.color, ix, iy, b.order()}];
    for (std::size_t k = 0; k < seen.size(); ++k) {
        if (seen[k].box.left != box.left || seen[k].box.top != box.top || seen[k].box.right != box.right ||
            seen[k].box.bottom != box.bottom || !sameAs(b, box, seen[k].before))
            continue;
        copyIn(b, box, seen[k].after);
        // Moves the match to the front, so the entry dropped at the limit is the one unused for
        // longest.
        std::rotate(seen.begin(), seen.begin() + std::ptrdiff_t(k), seen.begin() + std::ptrdiff_t(k) + 1);
        return touched;
    }
    DrawnText done{box, {}, {}};
    copyOut(b, box, done.before);
    {
        // The inner scope ends the painter before copyOut reads the finished pixels.
        QPainter p(&canvas(b));
        p.setFont(st.qfont);
        p.setPen(QColor::fromRgb(text.color));
        p.drawText(QRect(ix, iy, extent.width() + 2, extent.height() + 2),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QString::fromUtf8(text.text.data(), qsizetype(text.text.size())));
    }
    copyOut(b, box, done.after);
    if (seen.size() >= kDrawnPerKey) {
        drawnWords_ -= 2 * seen.back().before.size();
        seen.pop_back();
    }
    drawnWords_ += 2 * done.before.size();
    seen.insert(seen.begin(), std::move(done));
    return touched;
}

double QtRasterPainter::lineHeight(int font, bool bold, double scale) {
    return style(font, bold, scale).metrics.height();
}

// The index goes into the record's text operations, so fonts are only appended, never removed or
// reordered. The last font is tried first, as it is the likely one.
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
