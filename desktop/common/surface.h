// A drawing surface with a user coordinate system, in the manner of a picture
// box: the programs draw with Scale, Cls, Line, Circle, PSet and Print, and set
// DrawWidth, ForeColor, FillColor, FillStyle, FontBold, CurrentX and CurrentY.
//
// The widget shows the core's raster canvas: everything is drawn into a pixel
// buffer of the surface's own (at the screen's device pixel ratio), so a
// covered window shows it again. Drawing reaches the screen at once: the
// changed part is pushed at display rate while a handler is still drawing,
// and as soon as the handler returns to the event loop.
//
// The canvas keeps the operations drawn since its last Cls or Picture, so that
// the surface can draw them again at another size or zoom (the same pixels as
// if drawn there from the start) and as vector operations onto any painter
// (SVG, PDF, print).
#pragma once

#include "drawing/canvas.h"
#include "drawing/raster_canvas.h"
#include "surface_painter.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

namespace common {

class Surface : public QWidget, public RasterCanvas {
    Q_OBJECT
public:
    explicit Surface(QWidget* parent = nullptr);

    // The drawing state (DrawWidth, ForeColor, ...) is the Canvas's, the
    // operations (Scale, Cls, Line, Circle, PSet, PSets, Print, flush) the
    // raster canvas's.

    // Background color, used by Cls and around a picture.
    void setBackColor(QRgb c);
    QRgb backColor() const { return background(); }
    // Framed surfaces have a 2-pixel sunken border; the user area lies inside it.
    void setFramed(bool framed);
    bool framed() const { return framed_; }

    // Text in ForeColor with its upper-left corner at (CurrentX, CurrentY), no background.
    void Print(const QString& text);
    using RasterCanvas::Print;
    // Shows a picture from the upper-left corner (one image pixel per screen pixel);
    // earlier drawing is gone, the rest of the surface is background. A
    // picture's drawing of its own is what its vector pictures show; its
    // shapes (the same drawing as boxes and ellipses) are drawn anew at other
    // scales, sharp at any zoom. A picture without shapes is scaled as an image.
    void Picture(const QImage& picture, std::shared_ptr<const PictureDrawing> drawing = {},
                 std::shared_ptr<const PictureShapes> shapes = {});

    // --- zoom and pictures -----------------------------------------------------
    // The zoom factor (1 = 100 %, 0.25 to 8): the caller first gives the surface
    // its base size times the zoom, then sets the zoom; everything drawn since
    // the last Cls or Picture is drawn again at the new scale, as if it had been
    // drawn at that zoom from the start. Pens, Print's font (the surface's own
    // font, which stays as at 100 %) and the frame grow with the zoom; a
    // picture is scaled sharp at whole steps of the device scale, smooth between.
    void setZoom(double zoom);
    using RasterCanvas::zoom;
    // The drawing's short name in the names of its picture files
    // ("orbisk-chart.png"); the core's name for its objectName until one is given.
    void setPictureName(const QString& name) { pictureName_ = name; }
    QString pictureName() const;
    // Draws what the surface shows, as vector operations where it can, onto a
    // painter in logical pixels of the user area at 100 % (for SVG, PDF, print);
    // the background in paper's color when one is given (white for print).
    void render(QPainter& painter, std::optional<QRgb> paper = {}) const;
    // The sunken border of a framed surface, in the surface's own logical
    // pixels at its zoom, as the screen shows it (nothing when not framed).
    void paintFrame(QPainter& painter) const;

    // --- for tests and the layer itself --------------------------------------
    // The drawing as the user sees it, one pixel per logical pixel (device pixels
    // scaled back when the device pixel ratio is not 1), without the frame.
    QImage userImage() const;
    // A copy of the backing image at device pixels, without the frame.
    QImage deviceImage() const;
    // User coordinates to logical pixels of the user area.
    QPointF toPixels(double x, double y) const;
    // Inner user area in logical pixels (at the zoom).
    QSize innerSize() const;
    // Inner user area in logical pixels at 100 %: what render() draws on.
    QSize baseInnerSize() const;
    // Number of operations kept for drawing again, and their memory in bytes.
    size_t recordSize() const { return record().size(); }
    size_t recordBytes() const { return record().bytes(); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

    void ensureBuffer(bool fully) override;
    void postPush() override;
    void showDirty(const PixelRect& dirty) override;
    void redrawn() override { update(); }

private:
    // The buffer made for the widget's present size and pixel ratio.
    void ensureImage();
    int framePixels() const;

    QtRasterPainter painter_{*this};
    QSize builtFor_{-1, -1};  // widget size the buffer was made for
    bool framed_ = false;
    QString pictureName_;
};

}  // namespace common
