// The desktop's part of the raster: what the core does not draw itself
// (text, pictures at other scales) drawn
// with QPainter on a QImage that wraps the core's pixel buffer, and the
// surface's fonts and pictures as the record keeps them.
#pragma once

#include "drawing/raster_painter.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QWidget;

namespace common {

// Draws a picture in its own pixels (one unit a pixel of the image, its
// background included) onto a painter: the surface's vector pictures (SVG,
// PDF, print) draw a picture that has one this way.
using PictureDrawing = std::function<void(QPainter&)>;

// A picture with its image and, when it has one, its drawing.
struct QtPicture : RasterPicture {
    QtPicture(const QImage& picture, std::shared_ptr<const PictureDrawing> pictureDrawing,
              std::shared_ptr<const PictureShapes> pictureShapes = {});
    QImage image;
    std::shared_ptr<const PictureDrawing> drawing;
};

// Print's font: the surface's font, bold or not, at scale times its size.
QFont printFont(const QFont& base, bool bold, double scale);

class QtRasterPainter : public RasterPainter {
public:
    // Text is in the widget's font as it is at each Print.
    explicit QtRasterPainter(const QWidget& widget) : widget_(widget) {}

    PixelRect drawText(PixelBuffer& b, const TextOp& text, double x, double y, double scale) override;
    double lineHeight(int font, bool bold, double scale) override;
    int currentFont() override;
    void drawScaledPicture(PixelBuffer& b, const RasterPicture& picture, double scale) override;

    // A QImage on the buffer's pixels, no copy: Format_RGB32 for the
    // desktop's channel order, Format_RGBX8888 for the canvas's.
    const QImage& image(const PixelBuffer& b) const;
    // The font a TextOp names.
    const QFont& font(int index) const { return fonts_[size_t(index)]; }

private:
    QImage& canvas(const PixelBuffer& b) {
        image(b);
        return image_;
    }
    // A font as Print draws in it (a surface font, bold or not, at a scale),
    // made once with its metrics.
    struct Style {
        int font;
        bool bold;
        double scale;
        QFont qfont;
        QFontMetrics metrics;
        std::unordered_map<std::string, QSize> extents;  // of the texts laid out in it, by their UTF-8
    };
    Style& style(int font, bool bold, double scale);
    // A text drawn at a whole pixel: its pixels before (the ones it may
    // touch, clipped to the buffer) and after. The same text in the same
    // style, color and place over the same pixels gives the same pixels, so
    // a chart drawn again (its labels over the same grid) copies them.
    struct DrawnText {
        PixelRect box;  // clipped to the buffer
        std::vector<Pixel> before, after;
    };
    struct DrawnKey {
        std::string text;
        const Style* style;
        Pixel color;
        int x, y;
        ChannelOrder order;
        bool operator==(const DrawnKey&) const = default;
    };
    struct DrawnKeyHash {
        std::size_t operator()(const DrawnKey& k) const;
    };
    // The last few drawings of each key, the latest first; all forgotten
    // when they come to more than kDrawnWords pixels kept (16 MB).
    static constexpr std::size_t kDrawnPerKey = 3, kDrawnWords = std::size_t(1) << 22;
    std::unordered_map<DrawnKey, std::vector<DrawnText>, DrawnKeyHash> drawn_;
    std::size_t drawnWords_ = 0;

    const QWidget& widget_;
    std::vector<QFont> fonts_;                    // each font text was drawn in, by TextOp::font
    std::vector<std::unique_ptr<Style>> styles_;  // each style text was drawn in
    // On the pixels of the last buffer asked for; never copied shallowly, so
    // that a painter on it never detaches it from the buffer.
    mutable QImage image_;
};

}  // namespace common
