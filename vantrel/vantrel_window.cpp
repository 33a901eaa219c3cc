#include "vantrel_window.h"

#include "line_figure_drawing.h"
#include "picture.h"
#include "surface.h"
#include "vantrel_controls.h"

#include <QPainter>
#include <QPainterPath>

namespace vantrel {
namespace {

// The line figure drawn onto a painter in the figure's pixels: rectangles on
// the scaled pixels' edges (no smoothing: the lettering and the hatching stay
// crisp), gathered into one shape so that a vector picture holds one path for
// them, not one element per pixel; the feet's ellipses smooth.
class FigurePainter : public figure::Canvas {
public:
    explicit FigurePainter(QPainter& painter) : painter_(painter) { boxes_.setFillRule(Qt::WindingFill); }
    ~FigurePainter() override { painter_.fillPath(boxes_, Qt::black); }
    void fill(int left, int top, int right, int bottom) override {
        boxes_.addRect(QRectF(left, top, right - left + 1, bottom - top + 1));
    }
    void fillEllipse(int left, int top, int right, int bottom) override {
        painter_.save();
        painter_.setRenderHint(QPainter::Antialiasing);
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(Qt::black);
        painter_.drawEllipse(QRectF(left, top, right - left + 1, bottom - top + 1));
        painter_.restore();
    }

private:
    QPainter& painter_;
    QPainterPath boxes_;
};

}  // namespace

const std::shared_ptr<const common::PictureDrawing>& figureDrawing() {
    static const auto drawing = std::make_shared<const common::PictureDrawing>([](QPainter& p) {
        p.fillRect(QRectF(0, 0, figure::kWidth, figure::kHeight), Qt::white);
        FigurePainter canvas(p);
        figure::drawFigure(canvas);
    });
    return drawing;
}

const QImage& builtInFigure() {
    static const QImage figure = [] {
        const std::optional<QImage> img = common::LoadPicture(QStringLiteral(":/vantrel/KestrandFigure2.bmp"));
        return img ? *img : QImage();
    }();
    return figure;
}

VantrelWindow::VantrelWindow(QWidget* parent)
    : common::Form(kWindow, kControls, parent),
      Slide_(&widget<common::Surface>(id::Slide)),
      Meter_(&widget<common::Surface>(id::Meter)),
      logic_(model(), *Slide_, *Meter_, *this) {
    describe(kAccessible);
    Slide_->setPictureName(QStringLiteral("line"));  // vantrel-line.png, vantrel-meter.png
    logic_.start();
    // The figure itself as the start picture.
    Slide_->Picture(builtInFigure(), figureDrawing());

    bindHandlers(logic_, kHandlers);
}

void VantrelWindow::LoadLineFigure() {
    // The program's own figure (the built-in one, or a file of the same
    // pixels) is drawn by its drawing at every zoom; another picture is shown
    // as it is.
    const std::optional<QImage> figure = common::LoadPicture(QString::fromLatin1(kFigureFile));
    if (!figure || *figure == builtInFigure()) Slide_->Picture(builtInFigure(), figureDrawing());
    else Slide_->Picture(*figure);
}

void VantrelWindow::DoEvents() { Slide_->flush(); }

}  // namespace vantrel
