// The drawing operations on a pixel buffer of the core's own: each call is
// drawn at once at the device scale (the screen's pixel ratio times the zoom)
// and kept in the record, from which the whole drawing is made again at a new
// size or zoom. What the raster writes itself it writes here (circles, arcs,
// wide lines and pictures at other scales included); text, and pictures'
// images smoothed between the whole zoom steps, go to the shell's painter.
// A shell shows the buffer: it is told when a part changed and pushes it at
// the pace of the push pacer.
#pragma once

#include "drawing/canvas.h"
#include "drawing/push_pacer.h"
#include "drawing/raster.h"
#include "drawing/raster_painter.h"
#include "drawing/record.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace common {

class RasterCanvas : public Canvas {
public:
    RasterCanvas();

    // The zoom factors a surface takes.
    static constexpr double kMinZoom = 0.25, kMaxZoom = 8;

    // The shell's painter for what the raster does not draw itself; set once
    // before any drawing.
    void setPainter(RasterPainter* painter) { painter_ = painter; }

    // --- the Canvas operations ---------------------------------------------------
    void Scale(float x1, float y1, float x2, float y2) override;
    void Cls() override;
    void Line(float x1, float y1, float x2, float y2, std::optional<Rgb> color = {},
              LineForm form = LineForm::Line) override;
    void Circle(float x, float y, float radius, std::optional<Rgb> color = {}) override;
    void Circle(float x, float y, float radius, std::optional<Rgb> color, float start, float end) override;
    void PSet(float x, float y, std::optional<Rgb> color = {}) override;
    void PSets(std::span<const Dot> dots, std::optional<Rgb> color = {}) override;
    // The surface keeps a reference to the list instead of a copy, and where
    // its one-pixel dots fall at the present scale.
    void PSets(std::shared_ptr<const std::vector<Dot>> dots, std::optional<Rgb> color = {}) override;
    // Up to kColumnDots dots at one x are one entry of the record; dots
    // beyond the colors are left out.
    void PSets(std::span<const Dot> dots, std::span<const Rgb> colors) override;
    void Print(std::string_view text) override;
    using Canvas::Print;
    void flush() override;
    // Shows a picture from the upper-left corner (one image pixel per device
    // pixel at scale 1); earlier drawing is gone, the rest is background.
    void drawPicture(std::shared_ptr<const RasterPicture> picture);

    // --- the buffer and its scale ------------------------------------------------
    // The channel order of the buffer's words, for the shell that shows them
    // (the desktop's by default); kept when the buffer is made anew.
    void setChannelOrder(ChannelOrder order);
    // Background color, used by Cls and around a picture; a new one clears.
    void setBackground(Rgb c);
    Rgb background() const { return back_; }
    // The buffer at width x height device pixels for a device pixel ratio:
    // when either changed (or the zoom did), everything recorded is drawn
    // again into a new buffer; true then.
    bool setDevice(int width, int height, double ratio);
    // The zoom factor (1 = 100 %, kMinZoom to kMaxZoom); true when it changed
    // (the next setDevice draws again).
    bool setZoom(double zoom);
    double zoom() const { return zoom_; }
    double ratio() const { return dpr_; }
    // Device pixels per logical pixel at 100 %: the ratio times the zoom.
    double deviceScale() const { return dpr_ * zoom_; }
    // The pixels, to read: only the canvas writes them (its memos of the
    // wiped columns rely on that).
    const PixelBuffer& buffer() const { return buffer_; }
    const DrawingRecord& record() const { return record_; }
    // User coordinates to device pixels, as they are now.
    const Mapping& mapping() const { return map_; }
    // Device pixels changed and not yet pushed.
    const PixelRect& dirty() const { return dirty_; }
    int pushCount() const { return pacer_.pushes(); }
    // The clock that paces the pushes during a long handler, milliseconds.
    void setPushClock(std::function<std::int64_t()> clock) { pacer_.setClock(std::move(clock)); }

protected:
    // Before each operation: the shell makes the buffer fit its present size
    // (with its ratio too when fully, as before Scale).
    virtual void ensureBuffer(bool fully) = 0;
    // Once per batch of drawing: the shell posts a push for when the running
    // handler returns to its event loop, and then calls pushPosted().
    virtual void postPush() = 0;
    void pushPosted();
    // The changed device pixels are to be shown now.
    virtual void showDirty(const PixelRect& dirty) = 0;
    // Everything was drawn again.
    virtual void redrawn() = 0;

private:
    // Pixels written (r, clipped to the buffer) by anything but a one-pixel
    // wipe or the dots the column memos record: to be shown, and the columns
    // they touch no longer known.
    void markDirty(PixelRect r);
    void markDirty(int left, int top, int right, int bottom) { markDirty(PixelRect{left, top, right, bottom}); }
    // Pixels written whose columns the memos already account for.
    void markShown(PixelRect r);

    // What an animation's one-pixel wipe leaves known of its pixel column:
    // the rows top ... bottom hold its color, but for the few rows written
    // since (its column's dots). The next wipe of the same rows and color
    // writes just those rows again, the same pixels as writing the column whole.
    static constexpr int kMemoRows = 8;
    struct ColumnMemo {
        int top = 0, bottom = -1;
        Pixel color = 0;  // a word of the buffer's order
        int count = -1;   // rows written since; -1: nothing known
        std::array<int, kMemoRows> rows{};
    };
    // A one-pixel column from top to bottom (buffer rows, unclipped) in a color.
    void wipeColumn(int x, int top, int bottom, Pixel color);
    // The pixel (x, y) was written with the word c (of the buffer's order).
    void notePixel(int x, int y, Pixel c);
    void forgetColumns();
    // After every operation: weight is how many dots' worth of work it was.
    void afterDraw(int weight) {
        if (replaying_ || dirty_.empty()) return;
        pacer_.drew(weight);
    }
    int penPixels(int drawWidth) const;
    void applyScale(double x1, double y1, double x2, double y2);
    void replay();
    void recordDot(float x, float y, Rgb color);

    // The drawing itself; both the calls and the replay of the record come here.
    void draw(const Operation& op);
    void drawLine(const LineOp& op);
    // A circle's place in device pixels: center, radius and pen.
    struct Ring {
        double cx, cy, r;
        int pen;
    };
    bool placeRing(float x, float y, float radius, int drawWidth, Ring& ring) const;
    void ringDrawn(const Ring& ring);
    void drawCircle(const CircleOp& op);
    void drawArc(const ArcOp& op);
    void drawDots(std::span<const Dot> dots, Rgb color, int drawWidth,
                  const std::shared_ptr<const std::vector<Dot>>* kept = nullptr);
    void drawColoredDots(std::span<const Dot> dots, const Rgb* colors, int drawWidth);
    void drawText(const TextOp& op);
    void showPicture(const RasterPicture* picture);
    std::shared_ptr<const DotPlaces> dotPlaces(const std::shared_ptr<const std::vector<Dot>>& list);

    PixelBuffer buffer_;
    DrawingRecord record_;
    RasterPainter* painter_ = nullptr;
    PushPacer pacer_;
    std::vector<std::shared_ptr<DotPlaces>> places_;  // of the last few kept lists drawn, the latest last
    Mapping map_;
    double ux1_ = 0, uy1_ = 0, ux2_ = 0, uy2_ = 0;  // last Scale, to redo it on resize
    bool scaled_ = false;
    bool stale_ = true;  // the buffer is to be made anew
    bool replaying_ = false;
    int deviceWidth_ = -1, deviceHeight_ = -1;  // asked for by the last setDevice
    double dpr_ = 1;
    double zoom_ = 1;
    Rgb back_ = 0xffffffff;
    PixelRect dirty_;
    std::vector<ColumnMemo> memos_;  // one per buffer column, once a wipe was written
    bool memosKnown_ = false;        // some memo knows its column
    // The last pen width worked out, for the width and device scale it was for.
    mutable int penFor_ = 0, penIs_ = 1, penLimit_ = 0;
    mutable double penScale_ = 0;
};

}  // namespace common
