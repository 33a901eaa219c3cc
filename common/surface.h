// A drawing surface with a user coordinate system, in the manner of a picture
// box: the programs draw with Scale, Cls, Line, Circle, PSet and Print, and set
// DrawWidth, ForeColor, FillColor, FillStyle, FontBold, CurrentX and CurrentY.
//
// Everything is drawn into an image of the surface's own (at the screen's
// device pixel ratio), so a covered window shows it again. Drawing reaches the
// screen at once: the changed part is pushed at display rate while a handler is
// still drawing, and as soon as the handler returns to the event loop.
//
// The surface keeps the operations drawn since its last Cls or Picture, with
// the state each used, so that it can draw them again at another size or zoom
// (the same pixels as if drawn there from the start) and as vector operations
// onto any painter (SVG, PDF, print).
#pragma once

#include "canvas.h"
#include "dot.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <QFont>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace common {

// Draws a picture in its own pixels (one unit a pixel of the image, its
// background included) onto a painter: the surface draws a picture that has
// one this way at every scale but one image pixel per screen pixel, and in
// its vector pictures.
using PictureDrawing = std::function<void(QPainter&)>;

class Surface : public QWidget, public Canvas {
    Q_OBJECT
public:
    explicit Surface(QWidget* parent = nullptr);

    // The drawing state (DrawWidth, ForeColor, ...) is the Canvas's.

    // Background color, used by Cls and around a picture.
    void setBackColor(QRgb c);
    QRgb backColor() const { return back_; }
    // Framed surfaces have a 2-pixel sunken border; the user area lies inside it.
    void setFramed(bool framed);
    bool framed() const { return framed_; }

    // --- operations ------------------------------------------------------------
    // User coordinates: (x1, y1) is the upper-left inner corner, (x2, y2) the lower-right.
    void Scale(float x1, float y1, float x2, float y2) override;
    // Clears to the background color; CurrentX and CurrentY become 0.
    void Cls() override;
    // A line, a box or a filled box between two corners.
    void Line(float x1, float y1, float x2, float y2, std::optional<QRgb> color = {},
              LineForm form = LineForm::Line) override;
    // A full circle; its inside is filled with FillColor when FillStyle is 0.
    // The radius is in horizontal user units and the circle is round on screen.
    void Circle(float x, float y, float radius, std::optional<QRgb> color = {}) override;
    // An arc counter-clockwise (in user coordinates) from start to end, radians.
    void Circle(float x, float y, float radius, std::optional<QRgb> color, float start, float end) override;
    // A dot DrawWidth pixels wide.
    void PSet(float x, float y, std::optional<QRgb> color = {}) override;
    // Many dots of one color and the current DrawWidth, in order: the same
    // pixels as one PSet per dot.
    void PSets(std::span<const Dot> dots, std::optional<QRgb> color = {}) override;
    // The same for a fixed list of dots that the caller keeps (a grid computed
    // once): the surface keeps a reference to it instead of a copy, and where
    // its one-pixel dots fall at the present scale. The list must not change
    // once handed over.
    void PSets(std::shared_ptr<const std::vector<Dot>> dots, std::optional<QRgb> color = {}) override;
    // A few dots each of its own color (colors[i] for dots[i]) and the current
    // DrawWidth, in order, each over the earlier ones: the same pixels and the
    // same replay as one PSet per dot, with the cost of one call (an
    // animation's column of waves): up to four dots at one x are one entry of
    // the record. Dots beyond the colors are left out.
    void PSets(std::span<const Dot> dots, std::span<const QRgb> colors) override;
    // Text in ForeColor with its upper-left corner at (CurrentX, CurrentY), no background.
    void Print(const QString& text);
    void Print(std::string_view text) override { Print(QString::fromUtf8(text.data(), qsizetype(text.size()))); }
    // A number as a printed number: blank or minus, plain number text, blank.
    using Canvas::Print;
    // Shows a picture from the upper-left corner (one image pixel per screen pixel);
    // earlier drawing is gone, the rest of the surface is background. A
    // picture with a drawing of its own is drawn by it at other scales (sharp
    // at any zoom) and as vectors; one without is scaled as an image.
    void Picture(const QImage& picture, std::shared_ptr<const PictureDrawing> drawing = {});

    // --- zoom and pictures -----------------------------------------------------
    // The zoom factor (1 = 100 %, 0.25 to 8): the caller first gives the surface
    // its base size times the zoom, then sets the zoom; everything drawn since
    // the last Cls or Picture is drawn again at the new scale, as if it had been
    // drawn at that zoom from the start. Pens, Print's font (the surface's own
    // font, which stays as at 100 %) and the frame grow with the zoom; a
    // picture is scaled sharp at whole steps of the device scale, smooth between.
    void setZoom(double zoom);
    double zoom() const { return zoom_; }
    // The drawing's short name in the names of its picture files
    // ("orbisk-chart.png"); the objectName in lower case until one is given.
    void setPictureName(const QString& name) { pictureName_ = name; }
    QString pictureName() const { return pictureName_.isEmpty() ? objectName().toLower() : pictureName_; }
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
    QImage deviceImage() const { return image_.copy(); }
    // User coordinates to logical pixels of the user area.
    QPointF toPixels(double x, double y) const;
    // Number of synchronous screen pushes made during long handlers.
    int pushCount() const { return pushes_; }
    // Pushes the changed part to the screen now if any is pending.
    void flush() override;
    // Inner user area in logical pixels (at the zoom).
    QSize innerSize() const;
    // Inner user area in logical pixels at 100 %: what render() draws on.
    QSize baseInnerSize() const;
    // The clock that paces the pushes during a long handler, milliseconds; a
    // test sets its own so that the pacing does not depend on the machine's load.
    void setPushClock(std::function<qint64()> clock);
    // Number of operations kept for drawing again, and their memory in bytes.
    size_t recordSize() const;
    size_t recordBytes() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    // One kept operation with the state it was drawn with.
    enum class OpKind : unsigned char { Scale, Line, Circle, Arc, Dot, Dots, Column, Print, Picture };
    // The most dots of a column entry: at x = a, rows b, c, d and e, each of its own color.
    static constexpr size_t kColumnDots = 4;
    struct Op {
        Op(OpKind k, QRgb c, int width, QRgb fill, bool solid)
            : kind(k), fillSolid(solid), drawWidth(width), color(c), fillColor(fill) {}
        OpKind kind = OpKind::Scale;
        LineForm form = LineForm::Line;
        bool fillSolid = false;   // FillStyle 0
        bool dead = false;        // wholly covered by later drawing
        unsigned char count = 0;  // dots of a column entry
        int drawWidth = 1;
        QRgb color = 0, fillColor = 0;
        float a = 0, b = 0, c = 0, d = 0, e = 0;  // coordinates, radius, angles; a single dot at (a, b)
        std::shared_ptr<const std::vector<Dot>> shared;  // dots the caller keeps
        std::vector<Dot> own;                            // dots copied
        int extra = -1;                                  // index into extras_
        std::array<QRgb, kColumnDots> hues{};            // a column entry's colors, in order
        std::span<const Dot> dots() const { return shared ? std::span<const Dot>(*shared) : std::span<const Dot>(own); }
    };
    // What only Print and Picture need.
    struct Extra {
        QString text;
        QFont font;
        double x = 0, y = 0;
        bool bold = false;
        QImage picture;
        std::shared_ptr<const PictureDrawing> pictureDrawing;  // draws the picture at any scale, when it has one
    };

    // Device-pixel coordinates of a user point.
    double devX(double x) const { return (x - x1_) * sx_; }
    double devY(double y) const { return (y - y1_) * sy_; }
    double dpr() const { return image_.isNull() ? 1.0 : dpr_; }
    void ensureImage();
    // The cheap check before each operation: only a new widget size reallocates.
    void ensureSize() {
        if (width() != builtFor_.width() || height() != builtFor_.height()) ensureImage();
    }
    void markDirty(int left, int top, int right, int bottom);
    void afterDraw(int weight);
    void checkPush();
    qint64 now() const { return clock_ ? clock_() : monotonic_.elapsed(); }
    void fillDeviceRect(int left, int top, int right, int bottom, QRgb color);
    QRect logicalDirty() const;
    int framePixels() const;
    int penPixels(int drawWidth) const;
    // The last pen width worked out, for the width and device scale it was for.
    mutable int penFor_ = 0, penIs_ = 1, penLimit_ = 0;
    mutable double penScale_ = 0;
    double deviceScale() const { return dpr_ * zoom_; }
    QFont printFont(const QFont& base, bool bold, double scale) const;

    // The drawing itself, with the state passed in; both the calls and the
    // replay of the record come here.
    void applyScale(double x1, double y1, double x2, double y2);
    void drawLine(const Op& op);
    void drawCircle(const Op& op);
    void drawArc(const Op& op);
    void drawDots(std::span<const Dot> dots, QRgb color, int drawWidth,
                  const std::shared_ptr<const std::vector<Dot>>* kept = nullptr);
    // Where the one-pixel dots of a kept list fall at one mapping, worked out
    // once: drawing the same list again at the same scale only writes them.
    struct DotPlaces {
        std::shared_ptr<const std::vector<Dot>> list;
        double x1 = 0, y1 = 0, sx = 0, sy = 0;
        int width = 0, height = 0;
        qsizetype stride = 0;
        std::vector<quint32> offsets;   // byte offsets of the dots inside the image
        std::vector<quint32> chunkEnds; // end in offsets of each chunk of kDotsPerChunk dots
        std::vector<QRect> chunkBounds; // device pixels each chunk takes
    };
    std::shared_ptr<const DotPlaces> dotPlaces(const std::shared_ptr<const std::vector<Dot>>& list);
    // Dots each of its own color, as drawDots draws one batch.
    void drawColoredDots(std::span<const Dot> dots, const QRgb* colors, int drawWidth);
    void writeDots(std::span<const quint32> offsets, const QRect& bounds, QRgb color, int dots);
    void drawText(const Extra& x, QRgb color);
    void drawPicture(const QImage& picture, const PictureDrawing* drawing);
    void drawOp(const Op& op);

    // The record of what was drawn since the last Cls or Picture.
    void restartRecord();
    Op& record(OpKind kind, QRgb color);
    void replay();
    void compactRecord();
    // For each entry of the record, which of its dots a later vertical line
    // covers (empty when none): the vector picture leaves them out, as the
    // screen shows the line there, whether or not the record has dropped them yet.
    std::vector<std::vector<bool>> coveredDots() const;
    void recordDot(float x, float y, QRgb color);
    Op* openDots(QRgb color);  // the last entry, when dots of this state may join it

    std::vector<Op> ops_;
    std::vector<Extra> extras_;
    std::vector<std::vector<Dot>> spareDots_;  // the longest lists of the last record, kept for the next
    void takeSpare(std::vector<Dot>& into);
    // The wipe of an animation: a vertical line at x covers the previous
    // vertical line at the same x and the dots drawn right after it there.
    void coverColumn(size_t line);
    struct LineSlot {
        quint32 key = 0;
        quint32 generation = 0;
        size_t index = 0;
    };
    LineSlot& lineSlot(float x);  // the slot of the last vertical line at x
    void reindexLines();          // the slots anew after entries were removed
    std::vector<LineSlot> lineAt_;   // the last vertical line at each x, open addressing
    quint32 lineGeneration_ = 1;     // slots of other generations are empty
    size_t linesAt_ = 0;             // slots in use
    size_t deadOps_ = 0;             // covered entries not yet removed
    // The dot list of the last entry while dots of its color and width may join it.
    std::vector<Dot>* openRun_ = nullptr;
    QRgb openColor_ = 0;
    int openWidth_ = 0;
    std::vector<std::shared_ptr<DotPlaces>> places_;  // of the last few kept lists drawn, the latest last
    size_t compactAt_ = 4096;  // record size at which covered operations are dropped
    bool replaying_ = false;

    QImage image_;                 // device pixels, Format_RGB32
    QSize builtFor_{-1, -1};       // widget size the image was made for
    uchar* bits_ = nullptr;        // image_'s pixels; image_ is never shared
    qsizetype stride_ = 0;         // bytes per row of image_
    double dpr_ = 1;
    QRgb back_ = 0xffffffff;
    bool framed_ = false;
    double x1_ = 0, y1_ = 0;       // user coordinates of the upper-left corner
    double sx_ = 1, sy_ = 1;       // device pixels per user unit (signed)
    double ux1_ = 0, uy1_ = 0, ux2_ = 0, uy2_ = 0;  // last Scale, to redo it on resize
    bool scaled_ = false;
    // device pixels not yet pushed to the screen (empty when right < left)
    int dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = -1, dirtyBottom_ = -1;
    bool pushPosted_ = false;
    QElapsedTimer monotonic_;
    std::function<qint64()> clock_;
    qint64 lastPush_ = 0;
    int opsSinceCheck_ = 0;
    int pushes_ = 0;
    double zoom_ = 1;
    QString pictureName_;
};

}  // namespace common
