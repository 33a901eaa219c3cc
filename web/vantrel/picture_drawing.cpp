#include "picture_drawing.h"

#include "drawing/colors.h"
#include "line_figure_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace web {
namespace {

// The figure's shapes in device pixels at a scale: a device pixel is black
// when its center, in the figure's pixels, lies in the shape; at scale 1
// these are the pixels of the figure's bitmap.
class ScaledFigure : public vantrel::figure::Canvas {
public:
    ScaledFigure(common::PixelBuffer& b, double scale) : b_(b), scale_(scale), ink_(b.pack(colors::Black)) {}
    void fill(int left, int top, int right, int bottom) override {
        // Device pixels whose centers lie in [left, right + 1) x [top, bottom + 1).
        const int x0 = first(left), x1 = first(right + 1) - 1, y0 = first(top), y1 = first(bottom + 1) - 1;
        for (int y = std::max(y0, 0); y <= std::min(y1, b_.height() - 1); ++y) {
            common::Pixel* row = b_.row(y);
            for (int x = std::max(x0, 0); x <= std::min(x1, b_.width() - 1); ++x) row[x] = ink_;
        }
    }
    void fillEllipse(int left, int top, int right, int bottom) override {
        const double cx = (left + right + 1) / 2.0, cy = (top + bottom + 1) / 2.0;
        const double a = (right + 1 - left) / 2.0, e = (bottom + 1 - top) / 2.0;
        const int x0 = first(left), x1 = first(right + 1) - 1, y0 = first(top), y1 = first(bottom + 1) - 1;
        for (int y = std::max(y0, 0); y <= std::min(y1, b_.height() - 1); ++y) {
            common::Pixel* row = b_.row(y);
            const double v = ((y + 0.5) / scale_ - cy) / e;
            for (int x = std::max(x0, 0); x <= std::min(x1, b_.width() - 1); ++x) {
                const double u = ((x + 0.5) / scale_ - cx) / a;
                if (u * u + v * v <= 1.0) row[x] = ink_;
            }
        }
    }

private:
    // The first device pixel whose center lies at or beyond figure pixel edge p.
    int first(int p) const { return static_cast<int>(std::ceil(p * scale_ - 0.5)); }
    common::PixelBuffer& b_;
    double scale_;
    common::Pixel ink_;  // black, a word of the buffer
};

void drawFigure(common::PixelBuffer& b, double scale) {
    // The figure's white, then its black shapes.
    const int w = std::min(b.width(), static_cast<int>(std::lround(vantrel::figure::kWidth * scale)));
    const int h = std::min(b.height(), static_cast<int>(std::lround(vantrel::figure::kHeight * scale)));
    if (w > 0 && h > 0) b.fillRect(0, 0, w - 1, h - 1, colors::White);
    ScaledFigure canvas(b, scale);
    vantrel::figure::drawFigure(canvas);
}

}  // namespace

const std::shared_ptr<const PagePicture>& lineFigure() {
    static const std::shared_ptr<const PagePicture> figure = [] {
        auto p = std::make_shared<PagePicture>();
        // In the desktop's order: the picture's rows are colors 0xffRRGGBB.
        common::PixelBuffer b;
        b.resize(vantrel::figure::kWidth, vantrel::figure::kHeight);
        drawFigure(b, 1);
        p->width = b.width(), p->height = b.height();
        p->pixels.assign(b.pixels(), b.pixels() + std::ptrdiff_t(b.width()) * b.height());
        p->rows = p->pixels.data();
        p->stride = b.width();
        p->null = false;
        p->hasDrawing = true;
        p->bytes = p->pixels.size() * sizeof(std::uint32_t);
        p->shapes = vantrel::figure::figureShapes();
        return std::shared_ptr<const PagePicture>(std::move(p));
    }();
    return figure;
}

}  // namespace web
