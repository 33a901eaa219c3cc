#include "drawing/raster_canvas.h"

#include "drawing/raster_shapes.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace common {
namespace {

// Pixels outside the buffer that a stroke can still reach into from its
// center, beyond its pen.
constexpr double kStrokeMargin = 16;
// The work of an operation drawn whole (a box, a circle, text, a picture),
// in dots: enough for one look at the clock.
constexpr int kWholeOperation = PushPacer::kWorkPerClockCheck;
// A pixel of an axis-aligned line costs this part of a dot's work.
constexpr int kLinePixelsPerDot = 16;
// Kept lists whose dot places are remembered: the Smith chart keeps two, and
// a few more room for other kept lists.
constexpr std::size_t kKeptPlaces = 4;

constexpr Rgb kOpaque = 0xff000000u;

bool finite(float v) { return std::isfinite(v); }

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

RasterCanvas::RasterCanvas() : pacer_({[this] { postPush(); }, [this] { flush(); }}) {}

// --- the buffer, its scale and the replay --------------------------------------------

bool RasterCanvas::setDevice(int width, int height, double ratio) {
    if (!stale_ && width == deviceWidth_ && height == deviceHeight_ && ratio == dpr_) return false;
    deviceWidth_ = width, deviceHeight_ = height;
    buffer_.resize(width, height);
    dpr_ = ratio;
    stale_ = false;
    // What was drawn is drawn again at the new size: the user coordinates map
    // to the new area, pens and fonts follow the device scale.
    replay();
    return true;
}

void RasterCanvas::setChannelOrder(ChannelOrder order) {
    if (order == buffer_.order()) return;
    buffer_.setOrder(order);  // the pixels keep their colors
    forgetColumns();          // the memos hold words of the old order
}

bool RasterCanvas::setZoom(double zoom) {
    if (!std::isfinite(zoom) || zoom <= 0) return false;
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return false;
    zoom_ = zoom;
    stale_ = true;  // made anew and drawn again at the new device scale
    return true;
}

void RasterCanvas::setBackground(Rgb c) {
    // As with a picture box, a new background color clears the surface.
    back_ = c | kOpaque;
    const ScaleOp scale{float(ux1_), float(uy1_), float(ux2_), float(uy2_)};
    record_.restart(scaled_ ? &scale : nullptr);
    forgetColumns();
    if (!stale_) buffer_.fill(back_);
    redrawn();
}

void RasterCanvas::replay() {
    forgetColumns();
    buffer_.fill(back_);
    map_ = {0, 0, deviceScale(), deviceScale()};
    replaying_ = true;
    for (const Entry& e : record_.entries())
        if (!e.dead) draw(e.op);
    replaying_ = false;
    if (scaled_) applyScale(ux1_, uy1_, ux2_, uy2_);
    dirty_ = {};
    redrawn();
}

void RasterCanvas::applyScale(double x1, double y1, double x2, double y2) {
    map_ = {x1, y1, buffer_.width() / (x2 - x1), buffer_.height() / (y2 - y1)};
}

int RasterCanvas::penPixels(int drawWidth) const {
    const double scale = deviceScale();
    if (drawWidth == 1 && scale == 1) return 1;
    const int limit = 2 * (buffer_.width() + buffer_.height()) + 2;
    if (drawWidth == penFor_ && scale == penScale_ && limit == penLimit_) return penIs_;
    const int w = clampedWidth(drawWidth);
    penFor_ = drawWidth, penScale_ = scale, penLimit_ = limit;
    penIs_ = std::clamp(static_cast<int>(std::lround(w * scale)), 1, limit);
    return penIs_;
}

// --- pushing to the screen ------------------------------------------------------------

void RasterCanvas::markDirty(PixelRect r) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, buffer_.width() - 1);
    r.bottom = std::min(r.bottom, buffer_.height() - 1);
    if (memosKnown_ && !r.empty()) {
        // Any pixel of those columns may have changed within a wipe's rows.
        for (int x = r.left; x <= r.right; ++x) {
            ColumnMemo& m = memos_[static_cast<size_t>(x)];
            if (m.count >= 0 && r.top <= m.bottom && m.top <= r.bottom) m.count = -1;
        }
    }
    dirty_.unite(r);
}

void RasterCanvas::markShown(PixelRect r) {
    r.left = std::max(r.left, 0);
    r.top = std::max(r.top, 0);
    r.right = std::min(r.right, buffer_.width() - 1);
    r.bottom = std::min(r.bottom, buffer_.height() - 1);
    dirty_.unite(r);
}

void RasterCanvas::forgetColumns() {
    if (!memosKnown_) return;
    for (ColumnMemo& m : memos_) m.count = -1;
    memosKnown_ = false;
}

void RasterCanvas::wipeColumn(int x, int top, int bottom, Pixel color) {
    const Pixel c = buffer_.pack(color);  // the memo keeps and compares words of the buffer
    // Clipped as the buffer clips a box.
    top = std::max(top, 0);
    bottom = std::min(bottom, buffer_.height() - 1);
    if (x < 0 || x >= buffer_.width() || bottom < top) return;
    if (memos_.size() != static_cast<size_t>(buffer_.width())) memos_.assign(static_cast<size_t>(buffer_.width()), {});
    ColumnMemo& m = memos_[static_cast<size_t>(x)];
    if (m.count >= 0 && m.top == top && m.bottom == bottom && m.color == c) {
        // The column holds the color but for the rows written since.
        for (int i = 0; i < m.count; ++i) buffer_.row(m.rows[static_cast<size_t>(i)])[x] = c;
    } else {
        buffer_.fillWords(x, top, x, bottom, c);
        m.top = top, m.bottom = bottom, m.color = c;
    }
    m.count = 0;
    memosKnown_ = true;
    // Shown as the whole column, as when it is written whole.
    markShown({x, top, x, bottom});
}

void RasterCanvas::notePixel(int x, int y, Pixel c) {
    if (!memosKnown_) return;
    ColumnMemo& m = memos_[static_cast<size_t>(x)];
    if (m.count < 0 || y < m.top || y > m.bottom || c == m.color) return;
    if (m.count == kMemoRows) m.count = -1;  // more than it keeps: the next wipe writes the column whole
    else m.rows[static_cast<size_t>(m.count++)] = y;
}

void RasterCanvas::pushPosted() {
    pacer_.arrived();
    flush();
}

void RasterCanvas::flush() {
    pacer_.pushing();
    if (dirty_.empty()) return;
    const PixelRect r = dirty_;
    dirty_ = {};
    showDirty(r);
}

// --- the operations ---------------------------------------------------------------------

void RasterCanvas::Scale(float x1, float y1, float x2, float y2) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || x1 == x2 || y1 == y2) return;
    ux1_ = x1, uy1_ = y1, ux2_ = x2, uy2_ = y2;
    scaled_ = true;
    ensureBuffer(true);
    record_.add(ScaleOp{x1, y1, x2, y2});
    applyScale(x1, y1, x2, y2);
}

void RasterCanvas::Cls() {
    ensureBuffer(false);
    const ScaleOp scale{float(ux1_), float(uy1_), float(ux2_), float(uy2_)};
    record_.restart(scaled_ ? &scale : nullptr);
    buffer_.fill(back_);
    CurrentX = 0;
    CurrentY = 0;
    markDirty(0, 0, buffer_.width() - 1, buffer_.height() - 1);
    afterDraw(kWholeOperation);
}

void RasterCanvas::drawPicture(std::shared_ptr<const RasterPicture> picture) {
    ensureBuffer(false);
    const ScaleOp scale{float(ux1_), float(uy1_), float(ux2_), float(uy2_)};
    record_.restart(scaled_ ? &scale : nullptr);
    const RasterPicture* p = picture.get();
    record_.add(PictureOp{std::move(picture)});
    showPicture(p);
}

void RasterCanvas::showPicture(const RasterPicture* picture) {
    buffer_.fill(back_);
    const double scale = deviceScale();
    if (picture && picture->shapes && scale != 1) {
        // Drawn anew at the device scale: sharp at any zoom.
        drawPictureShapes(buffer_, *picture->shapes, scale);
    } else if (picture && !picture->null && scale == 1 && picture->rows) {
        // One image pixel per device pixel: the rows are copied, in the buffer's order.
        const int w = std::min(picture->width, buffer_.width()), h = std::min(picture->height, buffer_.height());
        for (int y = 0; y < h; ++y) copyColors(buffer_, picture->rows + y * picture->stride, buffer_.row(y), size_t(w));
    } else if (picture && !picture->null) {
        // Whole steps: each image pixel a block; between them the shell smooths.
        const bool whole = scale == std::floor(scale) && scale <= INT_MAX;
        if (!whole ||
            !writeBlockPicture(buffer_, picture->rows, picture->stride, picture->width, picture->height, scale))
            painter_->drawScaledPicture(buffer_, *picture, scale);
    }
    markDirty(0, 0, buffer_.width() - 1, buffer_.height() - 1);
    afterDraw(kWholeOperation);
}

void RasterCanvas::PSet(float x, float y, std::optional<Rgb> color) {
    if (!finite(x) || !finite(y)) return;
    ensureBuffer(false);
    const Rgb c = color.value_or(ForeColor) | kOpaque;
    if (std::vector<Dot>* run = record_.openRun(c, DrawWidth)) run->push_back({x, y});
    else recordDot(x, y, c);
    if (DrawWidth <= 1 && deviceScale() == 1) {
        // The fast path: one pixel written straight into the buffer.
        int ix, iy;
        if (!dotPixel(map_, {x, y}, buffer_.width(), buffer_.height(), ix, iy)) return;
        const Pixel word = buffer_.pack(c);
        buffer_.row(iy)[ix] = word;
        notePixel(ix, iy, word);
        if (dirty_.empty()) {
            dirty_ = {ix, iy, ix, iy};
        } else {
            if (ix < dirty_.left) dirty_.left = ix;
            if (ix > dirty_.right) dirty_.right = ix;
            if (iy < dirty_.top) dirty_.top = iy;
            if (iy > dirty_.bottom) dirty_.bottom = iy;
        }
        afterDraw(1);
        return;
    }
    const int w = penPixels(DrawWidth);
    PixelRect box;
    if (!wideDotBox(map_, {x, y}, w, buffer_.width(), buffer_.height(), box)) return;
    markDirty(buffer_.fillRect(box.left, box.top, box.right, box.bottom, c));
    afterDraw(w);
}

void RasterCanvas::recordDot(float x, float y, Rgb c) {
    if (std::vector<Dot>* open = record_.openDots(c, DrawWidth)) {
        open->push_back({x, y});
        return;
    }
    record_.add(DotOp{x, y, c, DrawWidth});
}

void RasterCanvas::PSets(std::span<const Dot> dots, std::optional<Rgb> color) {
    if (dots.empty()) return;
    ensureBuffer(false);
    const Rgb c = color.value_or(ForeColor) | kOpaque;
    if (dots.size() == 1) {
        recordDot(dots[0].x, dots[0].y, c);
    } else {
        std::vector<Dot>* list = record_.openDots(c, DrawWidth);
        if (!list) {
            DotsOp op{c, DrawWidth, {}, {}};
            record_.takeSpare(op.own);
            list = &std::get<DotsOp>(record_.add(std::move(op)).op).own;
        }
        list->insert(list->end(), dots.begin(), dots.end());
    }
    drawDots(dots, c, DrawWidth);
}

void RasterCanvas::PSets(std::shared_ptr<const std::vector<Dot>> dots, std::optional<Rgb> color) {
    if (!dots || dots->empty()) return;
    ensureBuffer(false);
    const Rgb c = color.value_or(ForeColor) | kOpaque;
    record_.add(DotsOp{c, DrawWidth, dots, {}});
    drawDots(*dots, c, DrawWidth, &dots);
}

void RasterCanvas::PSets(std::span<const Dot> dots, std::span<const Rgb> colors) {
    const size_t n = std::min(dots.size(), colors.size());
    if (n == 0) return;
    ensureBuffer(false);
    dots = dots.first(n);
    const bool column = n <= kColumnDots &&
                        std::all_of(dots.begin(), dots.end(), [&](const Dot& d) { return sameBits(d.x, dots[0].x); });
    if (column) {
        // One entry: the dots in order, a wipe at their x covers them as it
        // covers single dots there.
        ColumnOp op{dots[0].x, static_cast<std::uint8_t>(n), DrawWidth, {}, {}};
        for (size_t i = 0; i < n; ++i) {
            op.ys[i] = dots[i].y;
            op.colors[i] = colors[i] | kOpaque;
        }
        record_.add(op);
    } else {
        // Recorded as a PSet per dot would be: consecutive dots of one color join one entry.
        for (size_t i = 0; i < n; ++i) {
            const Rgb c = colors[i] | kOpaque;
            if (std::vector<Dot>* run = record_.openRun(c, DrawWidth)) run->push_back(dots[i]);
            else recordDot(dots[i].x, dots[i].y, c);
        }
    }
    drawColoredDots(dots, colors.data(), DrawWidth);
}

void RasterCanvas::Line(float x1, float y1, float x2, float y2, std::optional<Rgb> color, LineForm form) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
    ensureBuffer(false);
    const LineOp op{
        x1, y1, x2, y2, form, color.value_or(ForeColor) | kOpaque, DrawWidth, FillColor | kOpaque, FillStyle == 0};
    record_.add(op);
    if (op.wipe()) record_.coverColumn(record_.size() - 1);
    drawLine(op);
}

void RasterCanvas::Circle(float x, float y, float radius, std::optional<Rgb> color) {
    if (!finite(x) || !finite(y) || !finite(radius) || radius < 0) return;
    ensureBuffer(false);
    const CircleOp op{
        x, y, radius, color.value_or(ForeColor) | kOpaque, DrawWidth, FillColor | kOpaque, FillStyle == 0};
    record_.add(op);
    drawCircle(op);
}

void RasterCanvas::Circle(float x, float y, float radius, std::optional<Rgb> color, float start, float end) {
    if (!finite(x) || !finite(y) || !finite(radius) || !finite(start) || !finite(end) || radius < 0) return;
    ensureBuffer(false);
    const ArcOp op{x, y, radius, start, end, color.value_or(ForeColor) | kOpaque, DrawWidth};
    record_.add(op);
    drawArc(op);
}

void RasterCanvas::Print(std::string_view text) {
    ensureBuffer(false);
    TextOp op{std::string(text), static_cast<float>(CurrentX), static_cast<float>(CurrentY),
              FontBold,          ForeColor | kOpaque,          painter_->currentFont()};
    if (finite(static_cast<float>(op.x)) && finite(static_cast<float>(op.y))) {
        drawText(op);
        record_.add(std::move(op));
    }
    // As a picture box does: the next Print starts on the following line at the
    // left edge, one line of the font as it is at 100 %.
    const double line = painter_->lineHeight(painter_->currentFont(), FontBold, dpr_);
    CurrentX = map_.x1;
    if (std::isfinite(CurrentY)) CurrentY += line * zoom_ / map_.sy;
}

// --- the drawing itself -------------------------------------------------------------------

void RasterCanvas::draw(const Operation& op) {
    std::visit(Overloaded{
                   [this](const ScaleOp& s) { applyScale(s.x1, s.y1, s.x2, s.y2); },
                   [this](const LineOp& l) { drawLine(l); },
                   [this](const CircleOp& c) { drawCircle(c); },
                   [this](const ArcOp& a) { drawArc(a); },
                   [this](const DotOp& d) {
                       const Dot dot{d.x, d.y};
                       drawDots(std::span<const Dot>(&dot, 1), d.color, d.width);
                   },
                   [this](const DotsOp& d) { drawDots(d.dots(), d.color, d.width, d.kept ? &d.kept : nullptr); },
                   [this](const ColumnOp& c) {
                       Dot dots[kColumnDots];
                       for (size_t i = 0; i < c.count; ++i) dots[i] = {c.x, c.ys[i]};
                       drawColoredDots(std::span<const Dot>(dots, c.count), c.colors.data(), c.width);
                   },
                   [this](const TextOp& t) { drawText(t); },
                   [this](const PictureOp& p) { showPicture(p.picture.get()); },
               },
               op);
}

void RasterCanvas::drawLine(const LineOp& op) {
    const Rgb c = op.color;
    const int w = penPixels(op.width);
    const double m = w + kStrokeMargin;
    const double W = buffer_.width(), H = buffer_.height();
    double ax = map_.x(op.x1), ay = map_.y(op.y1), bx = map_.x(op.x2), by = map_.y(op.y2);
    const int lo = (w - 1) / 2, hi = w - 1 - lo;

    if (op.form != LineForm::Line) {
        // Boxes are whole-pixel rectangles; the stroke is w pixels centered on the edges.
        auto clampC = [&](double v, double size) { return std::clamp(v, -m, size + m); };
        const int l = floorToInt(clampC(std::min(ax, bx), W)), r = floorToInt(clampC(std::max(ax, bx), W));
        const int t = floorToInt(clampC(std::min(ay, by), H)), b = floorToInt(clampC(std::max(ay, by), H));
        if (op.form == LineForm::FilledBox) {
            markDirty(buffer_.fillRect(l - lo, t - lo, r + hi, b + hi, c));
        } else {
            if (op.solid) markDirty(buffer_.fillRect(l, t, r, b, op.fill));
            markDirty(buffer_.fillRect(l - lo, t - lo, r + hi, t + hi, c));
            markDirty(buffer_.fillRect(l - lo, b - lo, r + hi, b + hi, c));
            markDirty(buffer_.fillRect(l - lo, t - lo, l + hi, b + hi, c));
            markDirty(buffer_.fillRect(r - lo, t - lo, r + hi, b + hi, c));
        }
        afterDraw(kWholeOperation);
        return;
    }

    if (op.x1 == op.x2 || op.y1 == op.y2) {
        // Exactly vertical or horizontal: the column or row is written straight
        // into the buffer, the same pixels as the clipped segment below would take.
        const bool vertical = op.x1 == op.x2;
        const double across = vertical ? ax : ay, acrossSize = vertical ? W : H;
        if (!(across >= -m && across <= acrossSize + m)) return;
        const double alongSize = vertical ? H : W;
        double p = vertical ? ay : ax, q = vertical ? by : bx;
        if ((p < -m && q < -m) || (p > alongSize + m && q > alongSize + m)) return;
        p = std::clamp(p, -m, alongSize + m);
        q = std::clamp(q, -m, alongSize + m);
        const int at = floorToInt(across), from = floorToInt(std::min(p, q)), to = floorToInt(std::max(p, q));
        if (vertical && w == 1) wipeColumn(at, from, to, c);
        else if (vertical) markDirty(buffer_.fillRect(at - lo, from - lo, at + hi, to + hi, c));
        else markDirty(buffer_.fillRect(from - lo, at - lo, to + hi, at + hi, c));
        afterDraw(1 + (to - from) * w / kLinePixelsPerDot);
        return;
    }

    if (!clipSegment(ax, ay, bx, by, -m, -m, W + m, H + m)) return;
    if (floorToInt(ax) == floorToInt(bx) || floorToInt(ay) == floorToInt(by)) {
        // Vertical and horizontal lines are whole pixels, the pixels a dot at
        // each of their points would take, as wide as the pen.
        const int l = floorToInt(std::min(ax, bx)), r = floorToInt(std::max(ax, bx));
        const int t = floorToInt(std::min(ay, by)), b = floorToInt(std::max(ay, by));
        markDirty(buffer_.fillRect(l - lo, t - lo, r + hi, b + hi, c));
        afterDraw(std::max(r - l, b - t) + 1);
        return;
    }
    // The painter's convention rounds to the nearest pixel corner; the
    // half-pixel shift makes that the pixel containing the point, as for PSet.
    if (w == 1) buffer_.drawThinLine(ax - 0.5, ay - 0.5, bx - 0.5, by - 0.5, c);
    else drawWideLineShape(buffer_, ax - 0.5, ay - 0.5, bx - 0.5, by - 0.5, w, c);
    markDirty(floorToInt(std::min(ax, bx)) - w, floorToInt(std::min(ay, by)) - w, floorToInt(std::max(ax, bx)) + w,
              floorToInt(std::max(ay, by)) + w);
    afterDraw(kWholeOperation);
}

// Where a circle of that center and radius (user units) and pen falls in the
// buffer, in the painter's convention; false when it is too large to draw or
// lies wholly outside.
bool RasterCanvas::placeRing(float x, float y, float radius, int drawWidth, Ring& ring) const {
    ring = {map_.x(x) - 0.5, map_.y(y) - 0.5, std::fabs(radius * map_.sx), penPixels(drawWidth)};
    const double r = ring.r, w = ring.pen;
    if (r > kMaxCircleRadius) return false;
    return !(ring.cx + r + w < 0 || ring.cy + r + w < 0 || ring.cx - r - w > buffer_.width() ||
             ring.cy - r - w > buffer_.height());
}

void RasterCanvas::ringDrawn(const Ring& ring) {
    const int w = ring.pen;
    markDirty(floorToInt(ring.cx - ring.r) - w, floorToInt(ring.cy - ring.r) - w, floorToInt(ring.cx + ring.r) + w + 1,
              floorToInt(ring.cy + ring.r) + w + 1);
    afterDraw(kWholeOperation);
}

void RasterCanvas::drawCircle(const CircleOp& op) {
    Ring ring;
    if (!placeRing(op.x, op.y, op.radius, op.width, ring)) return;
    drawCircleShape(buffer_, ring.cx, ring.cy, ring.r, ring.pen, op.color, op.solid ? &op.fill : nullptr);
    ringDrawn(ring);
}

void RasterCanvas::drawArc(const ArcOp& op) {
    Ring ring;
    if (!placeRing(op.x, op.y, op.radius, op.width, ring)) return;
    // Counter-clockwise from start to end; a start equal to the end is an arc of no length.
    ScreenArc arc;
    if (!screenArc(op.start, op.end, map_.sx, map_.sy, arc)) return;
    drawArcShape(buffer_, ring.cx, ring.cy, ring.r, arc.startDegrees, arc.sweepDegrees, ring.pen, op.color);
    ringDrawn(ring);
}

void RasterCanvas::drawText(const TextOp& op) {
    const PixelRect r = painter_->drawText(buffer_, op, map_.x(op.x), map_.y(op.y), deviceScale());
    if (r.empty()) return;
    markDirty(r);
    afterDraw(kWholeOperation);
}

// The pixels of one PSet per dot, with one look at the dirty box and the clock
// per chunk of dots instead of per dot.
void RasterCanvas::drawDots(std::span<const Dot> dots, Rgb c, int drawWidth,
                            const std::shared_ptr<const std::vector<Dot>>* kept) {
    const int w = penPixels(drawWidth);
    const unsigned generation = buffer_.generation();
    if (kept && w == 1) {
        const std::shared_ptr<const DotPlaces> held = dotPlaces(*kept);
        const DotPlaces& places = *held;
        std::uint32_t from = 0;
        for (size_t k = 0; k < places.chunkEnds.size(); ++k) {
            // A push can meet a screen of another pixel ratio, and the buffer
            // is then made anew with this batch drawn in it already.
            if (buffer_.generation() != generation) return;
            const std::uint32_t to = places.chunkEnds[k];
            Pixel* const pixels = buffer_.pixels();
            const Pixel word = buffer_.pack(c);
            for (std::uint32_t i = from; i < to; ++i) pixels[places.offsets[i]] = word;
            markDirty(places.chunkBounds[k]);
            afterDraw(static_cast<int>(std::min(kDotsPerChunk, dots.size() - k * kDotsPerChunk)));
            from = to;
        }
        return;
    }
    for (size_t i = 0; i < dots.size(); i += kDotsPerChunk) {
        const std::span<const Dot> chunk = dots.subspan(i, std::min(kDotsPerChunk, dots.size() - i));
        markDirty(w == 1 ? writeDots(buffer_, map_, chunk, c) : writeWideDots(buffer_, map_, chunk, w, c));
        // A batch that takes longer than a display frame reaches the screen as it goes.
        afterDraw(static_cast<int>(chunk.size()) * w);
        if (buffer_.generation() != generation) return;  // made anew by the push, this batch drawn in it
    }
}

std::shared_ptr<const DotPlaces> RasterCanvas::dotPlaces(const std::shared_ptr<const std::vector<Dot>>& list) {
    for (size_t i = 0; i < places_.size(); ++i) {
        if (places_[i]->fits(list, map_, buffer_)) {
            if (i + 1 != places_.size())
                std::rotate(places_.begin() + std::ptrdiff_t(i), places_.begin() + std::ptrdiff_t(i) + 1,
                            places_.end());
            return places_.back();
        }
    }
    if (places_.size() >= kKeptPlaces) places_.erase(places_.begin());
    places_.push_back(std::make_shared<DotPlaces>(placeDots(list, map_, buffer_)));
    return places_.back();
}

void RasterCanvas::drawColoredDots(std::span<const Dot> dots, const Rgb* colors, int drawWidth) {
    const int w = penPixels(drawWidth);
    if (w == 1 && memosKnown_) {
        // One pixel a dot, the one holding its point (as the raster writes
        // them), each noted in its column's memo.
        const double W = buffer_.width(), H = buffer_.height();
        PixelRect box;
        withPacking(buffer_, [&](auto pack) {
            for (size_t i = 0; i < dots.size(); ++i) {
                int ix, iy;
                if (!dotPixel(map_, dots[i], W, H, ix, iy)) continue;
                const Pixel c = pack(colors[i] | kOpaque);
                buffer_.row(iy)[ix] = c;
                notePixel(ix, iy, c);
                box.unite({ix, iy, ix, iy});
            }
        });
        markShown(box);
    } else {
        markDirty(writeColoredDots(buffer_, map_, dots, colors, w));
    }
    afterDraw(static_cast<int>(dots.size()) * w);
}

}  // namespace common
