#include "surface.h"

#include "dot_runs.h"
#include "numbers.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>
#include <unordered_map>

namespace common {
namespace {

// Posted once per batch of drawing, so that the batch reaches the screen as
// soon as the running handler returns to the event loop.
const QEvent::Type kPushEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

constexpr int kFrame = 2;              // border of a framed surface, pixels
constexpr qint64 kPushIntervalMs = 16; // display rate while a handler draws
constexpr int kOpsPerClockCheck = 256; // dots between two looks at the clock
constexpr size_t kDotsPerChunk = 4096; // dots of one batch between two dirty marks and clock looks
constexpr double kMaxRadius = 16384;   // device pixels; larger circles are not drawn

bool finite(float v) { return std::isfinite(v); }

int floorToInt(double v) { return static_cast<int>(std::floor(v)); }

// Where dots wider than one pixel fall: the device pixels of a dot w pixels
// wide centred on its user point, clipped to a W x H image. Points that are
// not finite or lie far off (where the pixel arithmetic would overflow) fall
// nowhere.
struct WideDots {
    double x1, y1, sx, sy;  // the mapping from user units to device pixels
    int w, W, H;
    bool box(const Dot& d, int& left, int& top, int& right, int& bottom) const {
        if (!finite(d.x) || !finite(d.y)) return false;
        const double dx = (double(d.x) - x1) * sx, dy = (double(d.y) - y1) * sy;
        const double limit = 4.0 * (W + H + w);
        if (std::fabs(dx) > limit || std::fabs(dy) > limit) return false;
        const int lo = (w - 1) / 2;
        left = std::max(floorToInt(dx) - lo, 0), top = std::max(floorToInt(dy) - lo, 0);
        right = std::min(floorToInt(dx) - lo + w - 1, W - 1);
        bottom = std::min(floorToInt(dy) - lo + w - 1, H - 1);
        return right >= left && bottom >= top;
    }
};

void fillBox(uchar* bits, qsizetype stride, int left, int top, int right, int bottom, QRgb c) {
    for (int y = top; y <= bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + left, row + right + 1, c);
    }
}

// Cohen-Sutherland: clips the segment to [lox, hix] x [loy, hiy]; false when
// nothing is left. A clipped end is put exactly on the boundary, so segments
// from far outside (1e30 pixels) keep their precision inside.
bool clipSegment(double& x1, double& y1, double& x2, double& y2, double lox, double loy, double hix,
                 double hiy) {
    auto code = [&](double x, double y) {
        return (x < lox ? 1 : 0) | (x > hix ? 2 : 0) | (y < loy ? 4 : 0) | (y > hiy ? 8 : 0);
    };
    int c1 = code(x1, y1), c2 = code(x2, y2);
    for (int round = 0; round < 8; ++round) {
        if (!(c1 | c2)) return true;
        if (c1 & c2) return false;
        const int out = c1 ? c1 : c2;
        double x, y;
        if (out & 1) {
            x = lox;
            y = y1 + (y2 - y1) * ((lox - x1) / (x2 - x1));
        } else if (out & 2) {
            x = hix;
            y = y1 + (y2 - y1) * ((hix - x1) / (x2 - x1));
        } else if (out & 4) {
            y = loy;
            x = x1 + (x2 - x1) * ((loy - y1) / (y2 - y1));
        } else {
            y = hiy;
            x = x1 + (x2 - x1) * ((hiy - y1) / (y2 - y1));
        }
        if (!std::isfinite(x) || !std::isfinite(y)) return false;
        if (out == c1) {
            x1 = x, y1 = y, c1 = code(x1, y1);
        } else {
            x2 = x, y2 = y, c2 = code(x2, y2);
        }
    }
    return !(c1 | c2);
}

// The counter-clockwise span of an arc from start to end, radians, in (0, 2 pi];
// 0 for an arc of no length. Angles that differ by whole turns within the
// precision of single-precision angles are a full circle, not an arc of a few
// ten-millionths of a radian.
double arcSpan(float start, float end) {
    if (start == end) return 0;
    constexpr double fullTurn = 2 * M_PI;
    const double d = double(end) - double(start);
    const double turns = std::nearbyint(d / fullTurn);
    const float big = std::max({std::fabs(start), std::fabs(end), float(fullTurn)});
    const double ulp = double(std::nextafter(big, INFINITY)) - big;
    if (turns != 0 && std::fabs(d - turns * fullTurn) <= 4 * ulp) return fullTurn;
    double span = std::fmod(d, fullTurn);
    if (span < 0) span += fullTurn;
    return span;
}

int clampedWidth(int drawWidth) { return std::clamp(drawWidth, 1, 32767); }

// Spreads the bits of a float's pattern over a hash table's slots (nearby
// x values differ only in their low mantissa bits, exact ones end in zeros).
size_t mix(quint32 k) {
    k ^= k >> 16;
    k *= 0x85ebca6bu;
    k ^= k >> 13;
    k *= 0xc2b2ae35u;
    k ^= k >> 16;
    return k;
}

// The row of a column entry's dot i.
float& columnY(float& b, float& c, float& d, float& e, size_t i) {
    switch (i) {
    case 0: return b;
    case 1: return c;
    case 2: return d;
    default: return e;
    }
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

Surface::Surface(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    monotonic_.start();
}

QSize Surface::sizeHint() const { return {100, 100}; }

int Surface::framePixels() const {
    return framed_ ? std::max(1, static_cast<int>(std::lround(kFrame * zoom_))) : 0;
}

QSize Surface::innerSize() const {
    const int f = 2 * framePixels();
    return {std::max(0, width() - f), std::max(0, height() - f)};
}

QSize Surface::baseInnerSize() const {
    const int f = framed_ ? 2 * kFrame : 0;
    return {std::max(0, static_cast<int>(std::lround(width() / zoom_)) - f),
            std::max(0, static_cast<int>(std::lround(height() / zoom_)) - f)};
}

void Surface::setPushClock(std::function<qint64()> clock) {
    clock_ = std::move(clock);
    lastPush_ = now();
}

void Surface::setBackColor(QRgb c) {
    // As with a picture box, a new background color clears the surface.
    back_ = c | 0xff000000u;
    restartRecord();
    if (!image_.isNull()) image_.fill(back_);
    update();
}

void Surface::setFramed(bool framed) {
    framed_ = framed;
    ensureImage();
    update();
}

void Surface::ensureImage() {
    const QSize inner = innerSize();
    const double ratio = devicePixelRatioF();
    builtFor_ = size();
    const QSize device(static_cast<int>(std::lround(inner.width() * ratio)),
                       static_cast<int>(std::lround(inner.height() * ratio)));
    if (image_.size() == device && dpr_ == ratio && !image_.isNull()) return;
    image_ = QImage(device.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    bits_ = image_.bits();
    stride_ = image_.bytesPerLine();
    dpr_ = ratio;
    // What was drawn is drawn again at the new size: the user coordinates map
    // to the new inner area, pens and fonts follow the device scale.
    replay();
}

void Surface::replay() {
    image_.fill(back_);
    x1_ = y1_ = 0;
    sx_ = sy_ = deviceScale();
    replaying_ = true;
    for (const Op& op : ops_)
        if (!op.dead) drawOp(op);
    replaying_ = false;
    if (scaled_) applyScale(ux1_, uy1_, ux2_, uy2_);
    dirtyLeft_ = 0, dirtyTop_ = 0, dirtyRight_ = -1, dirtyBottom_ = -1;
    update();
}

void Surface::setZoom(double zoom) {
    if (!std::isfinite(zoom) || zoom <= 0) return;
    zoom = std::clamp(zoom, 0.25, 8.0);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    image_ = QImage();  // rebuilt and drawn again at the new device scale
    ensureImage();
}

void Surface::resizeEvent(QResizeEvent*) { ensureImage(); }

void Surface::applyScale(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    sx_ = image_.width() / (x2 - x1);
    sy_ = image_.height() / (y2 - y1);
}

void Surface::Scale(float x1, float y1, float x2, float y2) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2) || x1 == x2 || y1 == y2) return;
    ux1_ = x1, uy1_ = y1, ux2_ = x2, uy2_ = y2;
    scaled_ = true;
    ensureImage();
    Op& op = record(OpKind::Scale, 0);
    op.a = x1, op.b = y1, op.c = x2, op.d = y2;
    applyScale(x1, y1, x2, y2);
}

QPointF Surface::toPixels(double x, double y) const {
    return {devX(x) / dpr_, devY(y) / dpr_};
}

int Surface::penPixels(int drawWidth) const {
    const double scale = deviceScale();
    if (drawWidth == 1 && scale == 1) return 1;
    const int limit = 2 * (image_.width() + image_.height()) + 2;
    if (drawWidth == penFor_ && scale == penScale_ && limit == penLimit_) return penIs_;
    const int w = clampedWidth(drawWidth);
    penFor_ = drawWidth, penScale_ = scale, penLimit_ = limit;
    penIs_ = std::clamp(static_cast<int>(std::lround(w * scale)), 1, limit);
    return penIs_;
}

QFont Surface::printFont(const QFont& base, bool bold, double scale) const {
    QFont f = base;
    f.setBold(bold);
    if (f.pixelSize() > 0) f.setPixelSize(static_cast<int>(std::lround(f.pixelSize() * scale)));
    else f.setPointSizeF(f.pointSizeF() * scale);
    return f;
}

// --- the record ----------------------------------------------------------------

void Surface::restartRecord() {
    // The longest list of dots keeps its memory for the next drawing, which is
    // mostly the same drawing again.
    for (Op& op : ops_)
        if (op.own.capacity() >= 1024) {
            op.own.clear();
            spareDots_.push_back(std::move(op.own));
        }
    // The longest few, longest last.
    std::sort(spareDots_.begin(), spareDots_.end(),
              [](const std::vector<Dot>& a, const std::vector<Dot>& b) { return a.capacity() < b.capacity(); });
    if (spareDots_.size() > 4) spareDots_.erase(spareDots_.begin(), spareDots_.end() - 4);
    openRun_ = nullptr;
    ops_.clear();
    deadOps_ = 0;
    ++lineGeneration_, linesAt_ = 0;
    extras_.clear();
    compactAt_ = 4096;
    // The drawing that follows is in the coordinates set before it.
    if (scaled_) {
        Op& op = record(OpKind::Scale, 0);
        op.a = static_cast<float>(ux1_), op.b = static_cast<float>(uy1_);
        op.c = static_cast<float>(ux2_), op.d = static_cast<float>(uy2_);
    }
}

Surface::Op& Surface::record(OpKind kind, QRgb color) {
    openRun_ = nullptr;
    if (ops_.size() >= compactAt_) {
        compactRecord();
    } else if (deadOps_ > 4096 && deadOps_ > 2 * (ops_.size() - deadOps_)) {
        std::erase_if(ops_, [](const Op& op) { return op.dead; });
        if (ops_.capacity() > 8 * ops_.size() + 4096) ops_.shrink_to_fit();
        deadOps_ = 0;
        reindexLines();  // the places have moved
    }
    // Other coordinates: earlier lines cover nothing drawn from now on.
    if (kind == OpKind::Scale) ++lineGeneration_, linesAt_ = 0;
    Op& op = ops_.emplace_back(kind, color, DrawWidth, FillColor | 0xff000000u, FillStyle == 0);
    return op;
}

size_t Surface::recordSize() const { return ops_.size(); }

size_t Surface::recordBytes() const {
    size_t bytes = ops_.capacity() * sizeof(Op) + extras_.capacity() * sizeof(Extra);
    for (const Op& op : ops_) bytes += op.own.capacity() * sizeof(Dot);
    for (const Extra& x : extras_) bytes += size_t(x.text.capacity()) * 2 + size_t(x.picture.sizeInBytes());
    return bytes;
}

// Drops what later drawing wholly covers at every size and zoom: a vertical line
// (an animation's wipe) covers the earlier dots and vertical lines at the same x,
// no wider than it, whose y lies within its ends. Both take the same pixel
// column at any scale, since the column comes from the same x, and the rows of
// the dot lie between the rows of the line's ends. Only later drawing decides
// those pixels, so the picture is the same without them.
void Surface::compactRecord() {
    openRun_ = nullptr;
    struct Cover {
        quint32 key = 0;
        bool used = false;
        float lo = 0, hi = 0;
        int width = 0;
    };
    size_t lines = 0;
    for (const Op& op : ops_) lines += op.kind == OpKind::Line && op.form == LineForm::Line && op.a == op.c;
    size_t capacity = 64;
    while (capacity < 2 * lines) capacity *= 2;
    std::vector<Cover> covers(capacity);
    const size_t mask = capacity - 1;
    auto keyOf = [](float x) {
        if (x == 0) x = 0;  // -0 and +0 take the same column
        quint32 k;
        std::memcpy(&k, &x, sizeof k);
        return k;
    };
    // The operations at one x come together (a column's wipe and its dots):
    // the last slot found is tried first.
    Cover* last = nullptr;
    auto find = [&](float x) -> Cover& {
        const quint32 k = keyOf(x);
        if (last && last->key == k) return *last;
        size_t i = mix(k) & mask;
        while (covers[i].used && covers[i].key != k) i = (i + 1) & mask;
        covers[i].key = k;
        last = &covers[i];
        return covers[i];
    };
    auto covered = [&](float x, float lo, float hi, int width) {
        const Cover& c = find(x);
        return c.used && c.lo <= lo && hi <= c.hi && width <= c.width;
    };
    for (size_t i = ops_.size(); i-- > 0;) {
        Op& op = ops_[i];
        if (op.dead) continue;
        if (op.kind == OpKind::Scale) {
            // Earlier drawing was in other coordinates.
            for (Cover& c : covers) c.used = false;
            last = nullptr;
        } else if (op.kind == OpKind::Line && op.form == LineForm::Line && op.a == op.c) {
            const float lo = std::min(op.b, op.d), hi = std::max(op.b, op.d);
            const int w = clampedWidth(op.drawWidth);
            Cover& c = find(op.a);
            if (c.used && c.lo <= lo && hi <= c.hi && w <= c.width) {
                op.dead = true;
            } else if (!c.used || (w >= c.width && hi - lo >= c.hi - c.lo)) {
                c.used = true, c.lo = lo, c.hi = hi, c.width = w;
            }
        } else if (op.kind == OpKind::Dot) {
            op.dead = covered(op.a, op.b, op.b, clampedWidth(op.drawWidth));
        } else if (op.kind == OpKind::Column) {
            // The dots the wipes after them leave showing, in their order.
            const int w = clampedWidth(op.drawWidth);
            size_t kept = 0;
            for (size_t k = 0; k < op.count; ++k) {
                const float y = columnY(op.b, op.c, op.d, op.e, k);
                if (covered(op.a, y, y, w)) continue;
                columnY(op.b, op.c, op.d, op.e, kept) = y;
                op.hues[kept++] = op.hues[k];
            }
            op.count = static_cast<unsigned char>(kept);
            op.color = op.hues[0];
            op.dead = kept == 0;
        } else if (op.kind == OpKind::Dots) {
            const int w = clampedWidth(op.drawWidth);
            if (op.shared) {
                bool all = true;
                for (const Dot& d : *op.shared)
                    if (!covered(d.x, d.y, d.y, w)) {
                        all = false;
                        break;
                    }
                op.dead = all;
            } else {
                std::erase_if(op.own, [&](const Dot& d) { return covered(d.x, d.y, d.y, w); });
                op.dead = op.own.empty();
            }
        }
    }
    std::erase_if(ops_, [](const Op& op) { return op.dead; });
    if (ops_.capacity() > 8 * ops_.size() + 4096) ops_.shrink_to_fit();
    compactAt_ = std::max<size_t>(4096, 8 * ops_.size());
    deadOps_ = 0;
    reindexLines();  // the places have moved
}

std::vector<std::vector<bool>> Surface::coveredDots() const {
    struct Cover {
        float lo = 0, hi = 0;
        int width = 0;
    };
    auto keyOf = [](float x) {
        if (x == 0) x = 0;  // -0 and +0 take the same column
        quint32 k;
        std::memcpy(&k, &x, sizeof k);
        return k;
    };
    std::vector<std::vector<bool>> covered(ops_.size());
    std::unordered_map<quint32, Cover> covers;  // the widest, longest later line at each x
    auto hidden = [&](float x, float y, int width) {
        const auto it = covers.find(keyOf(x));
        return it != covers.end() && it->second.lo <= y && y <= it->second.hi && width <= it->second.width;
    };
    for (size_t i = ops_.size(); i-- > 0;) {
        const Op& op = ops_[i];
        if (op.dead) continue;
        const int w = clampedWidth(op.drawWidth);
        if (op.kind == OpKind::Scale) {
            covers.clear();  // earlier drawing was in other coordinates
        } else if (op.kind == OpKind::Line && op.form == LineForm::Line && op.a == op.c) {
            const float lo = std::min(op.b, op.d), hi = std::max(op.b, op.d);
            const auto [it, fresh] = covers.try_emplace(keyOf(op.a), Cover{lo, hi, w});
            Cover& c = it->second;
            if (!fresh && w >= c.width && hi - lo >= c.hi - c.lo) c = Cover{lo, hi, w};
        } else if (!covers.empty() && (op.kind == OpKind::Dot || op.kind == OpKind::Dots || op.kind == OpKind::Column)) {
            std::vector<bool> mask;
            bool any = false;
            auto note = [&](size_t k, float x, float y) {
                const bool h = hidden(x, y, w);
                if (h && !any) mask.assign(k, false), any = true;
                if (any) mask.push_back(h);
            };
            if (op.kind == OpKind::Dot) {
                note(0, op.a, op.b);
            } else if (op.kind == OpKind::Column) {
                float b = op.b, c = op.c, d = op.d, e = op.e;
                for (size_t k = 0; k < op.count; ++k) note(k, op.a, columnY(b, c, d, e, k));
            } else {
                const std::span<const Dot> dots = op.dots();
                for (size_t k = 0; k < dots.size(); ++k) note(k, dots[k].x, dots[k].y);
            }
            if (any) covered[i] = std::move(mask);
        }
    }
    return covered;
}

Surface::LineSlot& Surface::lineSlot(float x) {
    if (x == 0) x = 0;  // -0 and +0 take the same column
    quint32 key;
    std::memcpy(&key, &x, sizeof key);
    if (lineAt_.size() < 2 * (linesAt_ + 1)) {
        // Grown: the slots start empty, and the lines before are found again.
        lineAt_.assign(std::max<size_t>(1024, 2 * lineAt_.size()), LineSlot{});
        ++lineGeneration_, linesAt_ = 0;
        for (size_t k = 0; k < ops_.size(); ++k) {
            const Op& op = ops_[k];
            if (op.kind == OpKind::Scale) ++lineGeneration_, linesAt_ = 0;
            if (op.kind != OpKind::Line || op.form != LineForm::Line || op.a != op.c || op.dead || k + 1 == ops_.size())
                continue;
            float ox = op.a;
            if (ox == 0) ox = 0;
            quint32 okey;
            std::memcpy(&okey, &ox, sizeof okey);
            const size_t mask = lineAt_.size() - 1;
            size_t i = mix(okey) & mask;
            while (lineAt_[i].generation == lineGeneration_ && lineAt_[i].key != okey) i = (i + 1) & mask;
            if (lineAt_[i].generation != lineGeneration_) ++linesAt_;
            lineAt_[i] = LineSlot{okey, lineGeneration_, k};
            if (lineAt_.size() < 2 * (linesAt_ + 1)) break;  // more lines than room: the rest is left to the compaction
        }
    }
    const size_t mask = lineAt_.size() - 1;
    size_t i = mix(key) & mask;
    while (lineAt_[i].generation == lineGeneration_ && lineAt_[i].key != key) i = (i + 1) & mask;
    if (lineAt_[i].generation != lineGeneration_) {
        ++linesAt_;
        lineAt_[i] = LineSlot{key, 0, 0};  // empty until the caller fills it
    }
    return lineAt_[i];
}

void Surface::reindexLines() {
    // Forgetting all and growing finds the lines again from the record.
    ++lineGeneration_, linesAt_ = 0;
    lineAt_.clear();
}

void Surface::coverColumn(size_t line) {
    const Op& wipe = ops_[line];
    LineSlot& slot = lineSlot(wipe.a);
    if (slot.generation == lineGeneration_) {
        // The previous wipe here and the dots right after it, while the new
        // line covers them wholly.
        const float lo = std::min(wipe.b, wipe.d), hi = std::max(wipe.b, wipe.d);
        const int w = clampedWidth(wipe.drawWidth);
        for (size_t k = slot.index; k < line; ++k) {
            Op& op = ops_[k];
            if (op.dead) continue;
            bool covered = false;
            if (op.kind == OpKind::Line && op.form == LineForm::Line && op.a == wipe.a && op.c == wipe.a)
                covered = lo <= std::min(op.b, op.d) && std::max(op.b, op.d) <= hi && clampedWidth(op.drawWidth) <= w;
            else if (op.kind == OpKind::Dot && op.a == wipe.a)
                covered = lo <= op.b && op.b <= hi && clampedWidth(op.drawWidth) <= w;
            else if (op.kind == OpKind::Column && op.a == wipe.a && clampedWidth(op.drawWidth) <= w) {
                covered = true;
                for (size_t i = 0; i < op.count; ++i) {
                    const float y = columnY(op.b, op.c, op.d, op.e, i);
                    covered = covered && lo <= y && y <= hi;
                }
            } else if (op.kind == OpKind::Dots && !op.shared && op.own.size() <= 8 && clampedWidth(op.drawWidth) <= w)
                covered = std::all_of(op.own.begin(), op.own.end(),
                                      [&](const Dot& d) { return d.x == wipe.a && lo <= d.y && d.y <= hi; });
            if (!covered) break;
            op.dead = true;
            ++deadOps_;
        }
    }
    slot.generation = lineGeneration_;
    slot.index = line;
}

// --- pushing to the screen ------------------------------------------------------

void Surface::markDirty(int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width() - 1);
    bottom = std::min(bottom, image_.height() - 1);
    if (right < left || bottom < top) return;
    if (dirtyRight_ < dirtyLeft_) {
        dirtyLeft_ = left, dirtyTop_ = top, dirtyRight_ = right, dirtyBottom_ = bottom;
    } else {
        dirtyLeft_ = std::min(dirtyLeft_, left);
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyRight_ = std::max(dirtyRight_, right);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

// Called after every operation. weight is how many dots' worth of work it was;
// the clock is read only every kOpsPerClockCheck dots.
void Surface::afterDraw(int weight) {
    if (replaying_ || dirtyRight_ < dirtyLeft_) return;
    if (!pushPosted_) {
        pushPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPushEvent));
    }
    opsSinceCheck_ += weight;
    if (opsSinceCheck_ < kOpsPerClockCheck) return;
    opsSinceCheck_ = 0;
    checkPush();
}

void Surface::checkPush() {
    if (now() - lastPush_ >= kPushIntervalMs) {
        flush();
        ++pushes_;
    }
}

QRect Surface::logicalDirty() const {
    const int f = framePixels();
    const int l = floorToInt(dirtyLeft_ / dpr_), t = floorToInt(dirtyTop_ / dpr_);
    const int r = static_cast<int>(std::ceil((dirtyRight_ + 1) / dpr_));
    const int b = static_cast<int>(std::ceil((dirtyBottom_ + 1) / dpr_));
    return QRect(l + f, t + f, r - l, b - t);
}

void Surface::flush() {
    lastPush_ = now();
    if (dirtyRight_ < dirtyLeft_) return;
    const QRect r = logicalDirty();
    dirtyRight_ = -1;
    dirtyLeft_ = 0;
    if (isVisible()) repaint(r);
}

bool Surface::event(QEvent* e) {
    if (e->type() == kPushEvent) {
        pushPosted_ = false;
        flush();
        return true;
    }
    return QWidget::event(e);
}

void Surface::paintEvent(QPaintEvent* e) {
    // Moved to a screen of another pixel ratio: redo the image at the new ratio.
    if (devicePixelRatioF() != dpr_) ensureImage();
    QPainter p(this);
    const int f = framePixels();
    paintFrame(p);
    const QRect inner(f, f, innerSize().width(), innerSize().height());
    const QRect target = e->rect() & inner;
    if (target.isEmpty() || image_.isNull()) return;
    const QRectF source((target.x() - f) * dpr_, (target.y() - f) * dpr_, target.width() * dpr_,
                        target.height() * dpr_);
    p.drawImage(QRectF(target), image_, source);
}

void Surface::paintFrame(QPainter& p) const {
    if (!framed_) return;
    // A sunken 3-D border: dark outer and black inner edge at the top and left,
    // white outer and light grey inner edge at the bottom and right; each
    // edge one pixel at 100 %, wider with the zoom.
    const int f = framePixels();
    const int w = width(), h = height();
    const int o = f / 2, i = f - o;  // outer and inner edge
    p.fillRect(0, 0, w, o, QColor(128, 128, 128));
    p.fillRect(0, 0, o, h, QColor(128, 128, 128));
    p.fillRect(o, o, w - 2 * o, i, QColor(64, 64, 64));
    p.fillRect(o, o, i, h - 2 * o, QColor(64, 64, 64));
    p.fillRect(0, h - o, w, o, QColor(255, 255, 255));
    p.fillRect(w - o, 0, o, h, QColor(255, 255, 255));
    p.fillRect(o, h - f, w - 2 * o, i, QColor(212, 208, 200));
    p.fillRect(w - f, o, i, h - 2 * o, QColor(212, 208, 200));
}

// --- the operations ---------------------------------------------------------------

void Surface::Cls() {
    ensureSize();
    restartRecord();
    image_.fill(back_);
    CurrentX = 0;
    CurrentY = 0;
    markDirty(0, 0, image_.width() - 1, image_.height() - 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::fillDeviceRect(int left, int top, int right, int bottom, QRgb color) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, image_.width() - 1);
    bottom = std::min(bottom, image_.height() - 1);
    if (right < left || bottom < top) return;
    // Held in locals: the writes through the pixel pointer could otherwise be
    // taken to change the members.
    uchar* const bits = bits_;
    const qsizetype stride = stride_;
    if (left == right) {
        // A one-pixel column, as an animation's wipe: walk down it.
        uchar* p = bits + top * stride + left * qsizetype(sizeof(QRgb));
        for (int y = top; y <= bottom; ++y, p += stride) *reinterpret_cast<QRgb*>(p) = color;
    } else if (right - left == 1) {
        // A two-pixel band (the wipe and the dots of a 2-pixel pen): one
        // 8-byte write a row.
        const quint64 two = quint64(color) << 32 | color;
        uchar* p = bits + top * stride + left * qsizetype(sizeof(QRgb));
        for (int y = top; y <= bottom; ++y, p += stride) std::memcpy(p, &two, sizeof two);
    } else if (right - left < 4) {
        // A narrow band (a wide pen's wipe, a wide dot): a few pixels a row.
        const int n = right - left + 1;
        uchar* p = bits + top * stride + left * qsizetype(sizeof(QRgb));
        for (int y = top; y <= bottom; ++y, p += stride) {
            QRgb* row = reinterpret_cast<QRgb*>(p);
            for (int i = 0; i < n; ++i) row[i] = color;
        }
    } else {
        for (int y = top; y <= bottom; ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(bits + y * stride);
            std::fill(row + left, row + right + 1, color);
        }
    }
    markDirty(left, top, right, bottom);
}

void Surface::PSet(float x, float y, std::optional<QRgb> color) {
    if (!finite(x) || !finite(y)) return;
    ensureSize();
    const QRgb c = color.value_or(ForeColor) | 0xff000000u;
    if (openRun_ && c == openColor_ && DrawWidth == openWidth_) openRun_->push_back({x, y});
    else recordDot(x, y, c);
    const double dx = devX(x), dy = devY(y);
    if (DrawWidth <= 1 && deviceScale() == 1) {
        // The fast path: one pixel written straight into the image.
        if (!(dx >= 0 && dy >= 0 && dx < image_.width() && dy < image_.height())) return;
        const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
        reinterpret_cast<QRgb*>(bits_ + iy * stride_)[ix] = c;
        if (dirtyRight_ < dirtyLeft_) {
            dirtyLeft_ = dirtyRight_ = ix;
            dirtyTop_ = dirtyBottom_ = iy;
        } else {
            if (ix < dirtyLeft_) dirtyLeft_ = ix;
            if (ix > dirtyRight_) dirtyRight_ = ix;
            if (iy < dirtyTop_) dirtyTop_ = iy;
            if (iy > dirtyBottom_) dirtyBottom_ = iy;
        }
        afterDraw(1);
        return;
    }
    const int w = penPixels(DrawWidth);
    const double limit = 4.0 * (image_.width() + image_.height() + w);
    if (std::fabs(dx) > limit || std::fabs(dy) > limit) return;
    // The pixel holding the point, widened as the stroke of a box edge is.
    const int left = floorToInt(dx) - (w - 1) / 2, top = floorToInt(dy) - (w - 1) / 2;
    fillDeviceRect(left, top, left + w - 1, top + w - 1, c);
    afterDraw(w);
}

// Consecutive dots of one color and width are one entry of the record; a dot
// alone needs no list of its own.
Surface::Op* Surface::openDots(QRgb c) {
    if (ops_.empty()) return nullptr;
    Op& last = ops_.back();
    if (!((last.kind == OpKind::Dot || (last.kind == OpKind::Dots && !last.shared)) && last.color == c &&
          last.drawWidth == DrawWidth && !last.dead))
        return nullptr;
    if (last.kind == OpKind::Dot) {
        last.kind = OpKind::Dots;
        takeSpare(last.own);
        last.own.push_back({last.a, last.b});
    }
    openRun_ = &last.own;
    openColor_ = c;
    openWidth_ = DrawWidth;
    return &last;
}

void Surface::takeSpare(std::vector<Dot>& into) {
    if (spareDots_.empty()) return;
    into = std::move(spareDots_.back());
    spareDots_.pop_back();
}

void Surface::recordDot(float x, float y, QRgb c) {
    if (Op* open = openDots(c)) {
        open->own.push_back({x, y});
        return;
    }
    Op& op = record(OpKind::Dot, c);
    op.a = x, op.b = y;
}

// The pixels of one PSet per dot, with one look at the dirty rectangle and the
// clock per chunk of dots instead of per dot.
void Surface::drawDots(std::span<const Dot> dots, QRgb c, int drawWidth,
                       const std::shared_ptr<const std::vector<Dot>>* kept) {
    const int w = penPixels(drawWidth);
    uchar* const bits = bits_;
    if (kept && w == 1) {
        const std::shared_ptr<const DotPlaces> held = dotPlaces(*kept);
        const DotPlaces& places = *held;
        quint32 from = 0;
        for (size_t k = 0; k < places.chunkEnds.size(); ++k) {
            // A push can meet a screen of another pixel ratio, and the image is
            // then made anew with this batch drawn in it already.
            if (bits_ != bits || stride_ != places.stride || image_.width() != places.width ||
                image_.height() != places.height)
                return;
            const quint32 to = places.chunkEnds[k];
            const size_t chunkDots = std::min(kDotsPerChunk, dots.size() - k * kDotsPerChunk);
            writeDots(std::span<const quint32>(places.offsets.data() + from, to - from), places.chunkBounds[k], c,
                      static_cast<int>(chunkDots));
            from = to;
        }
        return;
    }
    const double x1 = x1_, y1 = y1_, sx = sx_, sy = sy_;
    const int W = image_.width(), H = image_.height();
    const double Wd = W, Hd = H;
    const qsizetype stride = stride_;
    for (size_t i = 0; i < dots.size();) {
        const size_t end = std::min(dots.size(), i + kDotsPerChunk);
        const size_t count = end - i;
        int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
        if (w == 1) {
            for (; i < end; ++i) {
                const double dx = (double(dots[i].x) - x1) * sx, dy = (double(dots[i].y) - y1) * sy;
                // Also false for NaN and infinite coordinates.
                if (!(dx >= 0 && dy >= 0 && dx < Wd && dy < Hd)) continue;
                const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
                reinterpret_cast<QRgb*>(bits + iy * stride)[ix] = c;
                l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), b = std::max(b, iy);
            }
        } else {
            const WideDots wide{x1, y1, sx, sy, w, W, H};
            for (; i < end; ++i) {
                int left, top, right, bottom;
                if (!wide.box(dots[i], left, top, right, bottom)) continue;
                fillBox(bits, stride, left, top, right, bottom, c);
                l = std::min(l, left), r = std::max(r, right), t = std::min(t, top), b = std::max(b, bottom);
            }
        }
        if (r >= l) markDirty(l, t, r, b);
        if (replaying_ || dirtyRight_ < dirtyLeft_) continue;
        if (!pushPosted_) {
            pushPosted_ = true;
            QCoreApplication::postEvent(this, new QEvent(kPushEvent));
        }
        // A batch that takes longer than a display frame reaches the screen as it goes.
        opsSinceCheck_ += static_cast<int>(count) * w;
        if (opsSinceCheck_ >= kOpsPerClockCheck) {
            opsSinceCheck_ = 0;
            checkPush();
            if (bits_ != bits) return;  // made anew by the push, this batch drawn in it
        }
    }
}

std::shared_ptr<const Surface::DotPlaces> Surface::dotPlaces(const std::shared_ptr<const std::vector<Dot>>& list) {
    for (size_t i = 0; i < places_.size(); ++i) {
        const DotPlaces& p = *places_[i];
        if (p.list == list && p.x1 == x1_ && p.y1 == y1_ && p.sx == sx_ && p.sy == sy_ && p.width == image_.width() &&
            p.height == image_.height() && p.stride == stride_) {
            if (i + 1 != places_.size()) std::rotate(places_.begin() + qsizetype(i), places_.begin() + qsizetype(i) + 1, places_.end());
            return places_.back();
        }
    }
    // The Smith chart keeps two lists; a few more room for other kept lists.
    if (places_.size() >= 4) places_.erase(places_.begin());
    DotPlaces& p = *places_.emplace_back(std::make_shared<DotPlaces>());
    p.list = list;
    p.x1 = x1_, p.y1 = y1_, p.sx = sx_, p.sy = sy_;
    p.width = image_.width(), p.height = image_.height(), p.stride = stride_;
    const double Wd = p.width, Hd = p.height;
    const std::vector<Dot>& dots = *list;
    p.offsets.reserve(dots.size());
    for (size_t i = 0; i < dots.size();) {
        const size_t end = std::min(dots.size(), i + kDotsPerChunk);
        int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
        for (; i < end; ++i) {
            // The place PSet gives a one-pixel dot.
            const double dx = (double(dots[i].x) - p.x1) * p.sx, dy = (double(dots[i].y) - p.y1) * p.sy;
            if (!(dx >= 0 && dy >= 0 && dx < Wd && dy < Hd)) continue;
            const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
            p.offsets.push_back(static_cast<quint32>(iy * p.stride + ix * qsizetype(sizeof(QRgb))));
            l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), b = std::max(b, iy);
        }
        p.chunkEnds.push_back(static_cast<quint32>(p.offsets.size()));
        p.chunkBounds.push_back(r >= l ? QRect(QPoint(l, t), QPoint(r, b)) : QRect());
    }
    return places_.back();
}

void Surface::writeDots(std::span<const quint32> offsets, const QRect& bounds, QRgb c, int dots) {
    uchar* const bits = bits_;
    for (quint32 o : offsets) *reinterpret_cast<QRgb*>(bits + o) = c;
    if (!bounds.isEmpty()) markDirty(bounds.left(), bounds.top(), bounds.right(), bounds.bottom());
    if (replaying_ || dirtyRight_ < dirtyLeft_) return;
    if (!pushPosted_) {
        pushPosted_ = true;
        QCoreApplication::postEvent(this, new QEvent(kPushEvent));
    }
    opsSinceCheck_ += dots;
    if (opsSinceCheck_ >= kOpsPerClockCheck) {
        opsSinceCheck_ = 0;
        checkPush();
    }
}

void Surface::PSets(std::span<const Dot> dots, std::optional<QRgb> color) {
    if (dots.empty()) return;
    ensureSize();
    const QRgb c = color.value_or(ForeColor) | 0xff000000u;
    if (dots.size() == 1) {
        recordDot(dots[0].x, dots[0].y, c);
    } else {
        Op* op = openDots(c);
        if (!op) {
            op = &record(OpKind::Dots, c);
            takeSpare(op->own);
        }
        op->own.insert(op->own.end(), dots.begin(), dots.end());
    }
    drawDots(dots, c, DrawWidth);
}

void Surface::PSets(std::span<const Dot> dots, std::span<const QRgb> colors) {
    const size_t n = std::min(dots.size(), colors.size());
    if (n == 0) return;
    ensureSize();
    dots = dots.first(n);
    const bool column = n <= kColumnDots && std::all_of(dots.begin(), dots.end(), [&](const Dot& d) {
                            return sameBits(d.x, dots[0].x);
                        });
    if (column) {
        // One entry: the dots in order, a wipe at their x covers them as it
        // covers single dots there.
        Op& op = record(OpKind::Column, colors[0] | 0xff000000u);
        op.a = dots[0].x;
        op.count = static_cast<unsigned char>(n);
        for (size_t i = 0; i < n; ++i) {
            columnY(op.b, op.c, op.d, op.e, i) = dots[i].y;
            op.hues[i] = colors[i] | 0xff000000u;
        }
    } else {
        // Recorded as a PSet per dot would be: consecutive dots of one color join one entry.
        for (size_t i = 0; i < n; ++i) {
            const QRgb c = colors[i] | 0xff000000u;
            if (openRun_ && c == openColor_ && DrawWidth == openWidth_) openRun_->push_back(dots[i]);
            else recordDot(dots[i].x, dots[i].y, c);
        }
    }
    drawColoredDots(dots, colors.data(), DrawWidth);
}

void Surface::drawColoredDots(std::span<const Dot> dots, const QRgb* colors, int drawWidth) {
    const size_t n = dots.size();
    const int w = penPixels(drawWidth);
    uchar* const bits = bits_;
    const double x1 = x1_, y1 = y1_, sx = sx_, sy = sy_;
    const int W = image_.width(), H = image_.height();
    const qsizetype stride = stride_;
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    if (w == 1) {
        const double Wd = W, Hd = H;
        for (size_t i = 0; i < n; ++i) {
            const double dx = (double(dots[i].x) - x1) * sx, dy = (double(dots[i].y) - y1) * sy;
            // Also false for NaN and infinite coordinates.
            if (!(dx >= 0 && dy >= 0 && dx < Wd && dy < Hd)) continue;
            const int ix = static_cast<int>(dx), iy = static_cast<int>(dy);
            reinterpret_cast<QRgb*>(bits + iy * stride)[ix] = colors[i] | 0xff000000u;
            l = std::min(l, ix), r = std::max(r, ix), t = std::min(t, iy), b = std::max(b, iy);
        }
    } else {
        const WideDots wide{x1, y1, sx, sy, w, W, H};
        for (size_t i = 0; i < n; ++i) {
            int left, top, right, bottom;
            if (!wide.box(dots[i], left, top, right, bottom)) continue;
            fillBox(bits, stride, left, top, right, bottom, colors[i] | 0xff000000u);
            l = std::min(l, left), r = std::max(r, right), t = std::min(t, top), b = std::max(b, bottom);
        }
    }
    if (r >= l) markDirty(l, t, r, b);
    afterDraw(static_cast<int>(n) * w);
}

void Surface::PSets(std::shared_ptr<const std::vector<Dot>> dots, std::optional<QRgb> color) {
    if (!dots || dots->empty()) return;
    ensureSize();
    const QRgb c = color.value_or(ForeColor) | 0xff000000u;
    Op& op = record(OpKind::Dots, c);
    op.shared = std::move(dots);
    drawDots(*op.shared, c, DrawWidth, &op.shared);
}

void Surface::Line(float x1, float y1, float x2, float y2, std::optional<QRgb> color, LineForm form) {
    if (!finite(x1) || !finite(y1) || !finite(x2) || !finite(y2)) return;
    ensureSize();
    Op& op = record(OpKind::Line, color.value_or(ForeColor) | 0xff000000u);
    op.form = form;
    op.a = x1, op.b = y1, op.c = x2, op.d = y2;
    if (form == LineForm::Line && x1 == x2) coverColumn(ops_.size() - 1);
    drawLine(op);
}

void Surface::drawLine(const Op& op) {
    const QRgb c = op.color;
    const int w = penPixels(op.drawWidth);
    const double m = w + 16.0;  // margin outside the image that a stroke can still reach into
    const double W = image_.width(), H = image_.height();
    double ax = devX(op.a), ay = devY(op.b), bx = devX(op.c), by = devY(op.d);
    const int lo = (w - 1) / 2, hi = w - 1 - lo;

    if (op.form != LineForm::Line) {
        // Boxes are whole-pixel rectangles; the stroke is w pixels centred on the edges.
        auto clampC = [&](double v, double size) { return std::clamp(v, -m, size + m); };
        const int l = floorToInt(clampC(std::min(ax, bx), W)), r = floorToInt(clampC(std::max(ax, bx), W));
        const int t = floorToInt(clampC(std::min(ay, by), H)), b = floorToInt(clampC(std::max(ay, by), H));
        if (op.form == LineForm::FilledBox) {
            fillDeviceRect(l - lo, t - lo, r + hi, b + hi, c);
        } else {
            if (op.fillSolid) fillDeviceRect(l, t, r, b, op.fillColor);
            fillDeviceRect(l - lo, t - lo, r + hi, t + hi, c);
            fillDeviceRect(l - lo, b - lo, r + hi, b + hi, c);
            fillDeviceRect(l - lo, t - lo, l + hi, b + hi, c);
            fillDeviceRect(r - lo, t - lo, r + hi, b + hi, c);
        }
        afterDraw(kOpsPerClockCheck);
        return;
    }

    if (op.a == op.c || op.b == op.d) {
        // Exactly vertical or horizontal: the column or row is written straight
        // into the image, the same pixels as the clipped segment below would take.
        const bool vertical = op.a == op.c;
        const double across = vertical ? ax : ay, acrossSize = vertical ? W : H;
        if (!(across >= -m && across <= acrossSize + m)) return;
        const double alongSize = vertical ? H : W;
        double p = vertical ? ay : ax, q = vertical ? by : bx;
        if ((p < -m && q < -m) || (p > alongSize + m && q > alongSize + m)) return;
        p = std::clamp(p, -m, alongSize + m);
        q = std::clamp(q, -m, alongSize + m);
        const int at = floorToInt(across), from = floorToInt(std::min(p, q)), to = floorToInt(std::max(p, q));
        if (vertical) fillDeviceRect(at - lo, from - lo, at + hi, to + hi, c);
        else fillDeviceRect(from - lo, at - lo, to + hi, at + hi, c);
        // A pixel of a line costs a small part of a dot's work.
        afterDraw(1 + (to - from) * w / 16);
        return;
    }

    if (!clipSegment(ax, ay, bx, by, -m, -m, W + m, H + m)) return;
    if (floorToInt(ax) == floorToInt(bx) || floorToInt(ay) == floorToInt(by)) {
        // Vertical and horizontal lines are whole pixels, the pixels a dot at
        // each of their points would take, as wide as the pen.
        const int l = floorToInt(std::min(ax, bx)), r = floorToInt(std::max(ax, bx));
        const int t = floorToInt(std::min(ay, by)), b = floorToInt(std::max(ay, by));
        fillDeviceRect(l - lo, t - lo, r + hi, b + hi, c);
        afterDraw(std::max(r - l, b - t) + 1);
        return;
    }
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(c), w);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::SquareCap);
        p.setPen(pen);
        // Qt rounds aliased coordinates to the nearest pixel corner; the half-pixel
        // shift makes that the pixel containing the point, as for PSet.
        p.drawLine(QPointF(ax - 0.5, ay - 0.5), QPointF(bx - 0.5, by - 0.5));
    }
    markDirty(floorToInt(std::min(ax, bx)) - w, floorToInt(std::min(ay, by)) - w,
              floorToInt(std::max(ax, bx)) + w, floorToInt(std::max(ay, by)) + w);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Circle(float x, float y, float radius, std::optional<QRgb> color) {
    if (!finite(x) || !finite(y) || !finite(radius) || radius < 0) return;
    ensureSize();
    Op& op = record(OpKind::Circle, color.value_or(ForeColor) | 0xff000000u);
    op.a = x, op.b = y, op.c = radius;
    drawCircle(op);
}

void Surface::drawCircle(const Op& op) {
    const double cx = devX(op.a) - 0.5, cy = devY(op.b) - 0.5, r = std::fabs(op.c * sx_);
    const int w = penPixels(op.drawWidth);
    if (r > kMaxRadius) return;
    if (cx + r + w < 0 || cy + r + w < 0 || cx - r - w > image_.width() || cy - r - w > image_.height()) return;
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(op.color), w);
        pen.setCosmetic(true);
        p.setPen(pen);
        if (op.fillSolid) p.setBrush(QColor::fromRgb(op.fillColor));
        p.drawEllipse(QPointF(cx, cy), r, r);
    }
    markDirty(floorToInt(cx - r) - w, floorToInt(cy - r) - w, floorToInt(cx + r) + w + 1,
              floorToInt(cy + r) + w + 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Circle(float x, float y, float radius, std::optional<QRgb> color, float start, float end) {
    if (!finite(x) || !finite(y) || !finite(radius) || !finite(start) || !finite(end) || radius < 0) return;
    ensureSize();
    Op& op = record(OpKind::Arc, color.value_or(ForeColor) | 0xff000000u);
    op.a = x, op.b = y, op.c = radius, op.d = start, op.e = end;
    drawArc(op);
}

void Surface::drawArc(const Op& op) {
    const double cx = devX(op.a) - 0.5, cy = devY(op.b) - 0.5, r = std::fabs(op.c * sx_);
    const int w = penPixels(op.drawWidth);
    if (r > kMaxRadius) return;
    if (cx + r + w < 0 || cy + r + w < 0 || cx - r - w > image_.width() || cy - r - w > image_.height()) return;
    // Counter-clockwise from start to end; a start equal to the end is an arc of no length.
    const double span = arcSpan(op.d, op.e);
    if (span == 0) return;
    // User angles to the screen's: a mirrored axis mirrors the angle and turns the direction.
    const double sgnX = sx_ > 0 ? 1 : -1, sgnY = sy_ < 0 ? 1 : -1;
    const double a0 = std::atan2(sgnY * std::sin(double(op.d)), sgnX * std::cos(double(op.d)));
    const double toDeg = 180.0 / M_PI;
    const QRectF box(cx - r, cy - r, 2 * r, 2 * r);
    QPainterPath path;
    path.arcMoveTo(box, a0 * toDeg);
    path.arcTo(box, a0 * toDeg, span * sgnX * sgnY * toDeg);
    {
        QPainter p(&image_);
        QPen pen(QColor::fromRgb(op.color), w);
        pen.setCosmetic(true);
        pen.setCapStyle(Qt::FlatCap);
        p.setPen(pen);
        p.drawPath(path);
    }
    markDirty(floorToInt(cx - r) - w, floorToInt(cy - r) - w, floorToInt(cx + r) + w + 1,
              floorToInt(cy + r) + w + 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::Print(const QString& text) {
    ensureSize();
    Extra x;
    x.text = text;
    x.font = font();
    x.x = static_cast<float>(CurrentX);
    x.y = static_cast<float>(CurrentY);
    x.bold = FontBold;
    const QRgb c = ForeColor | 0xff000000u;
    if (finite(static_cast<float>(x.x)) && finite(static_cast<float>(x.y))) {
        drawText(x, c);
        Op& op = record(OpKind::Print, c);
        op.extra = static_cast<int>(extras_.size());
        extras_.push_back(std::move(x));
    }
    // As a picture box does: the next Print starts on the following line at the
    // left edge, one line of the font as it is at 100 %.
    const QFontMetrics fm(printFont(font(), FontBold, dpr_));
    CurrentX = x1_;
    if (std::isfinite(CurrentY)) CurrentY += fm.height() * zoom_ / sy_;
}

void Surface::drawText(const Extra& x, QRgb color) {
    const QFont f = printFont(x.font, x.bold, deviceScale());
    const QFontMetrics fm(f);
    const double dx = devX(x.x), dy = devY(x.y);
    const double W = image_.width(), H = image_.height();
    const QSize extent = fm.size(Qt::TextSingleLine, x.text);
    if (!(dx < W && dy < H && dx + extent.width() > 0 && dy + extent.height() > 0)) return;
    QPainter p(&image_);
    p.setFont(f);
    p.setPen(QColor::fromRgb(color));
    const int ix = floorToInt(dx), iy = floorToInt(dy);
    p.drawText(QRect(ix, iy, extent.width() + 2, extent.height() + 2), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               x.text);
    markDirty(ix, iy, ix + extent.width() + 2, iy + extent.height() + 2);
    afterDraw(kOpsPerClockCheck);
}


void Surface::Picture(const QImage& picture, std::shared_ptr<const PictureDrawing> drawing) {
    ensureSize();
    restartRecord();
    Op& op = record(OpKind::Picture, 0);
    op.extra = static_cast<int>(extras_.size());
    extras_.push_back(Extra{});
    extras_.back().picture = picture;
    extras_.back().pictureDrawing = std::move(drawing);
    drawPicture(picture, extras_.back().pictureDrawing.get());
}

void Surface::drawPicture(const QImage& picture, const PictureDrawing* drawing) {
    image_.fill(back_);
    const double scale = deviceScale();
    if (drawing && *drawing && scale != 1) {
        // Drawn anew at the device scale: sharp at any zoom.
        QPainter p(&image_);
        p.setClipRect(QRectF(0, 0, picture.width() * scale, picture.height() * scale));
        p.scale(scale, scale);
        (*drawing)(p);
    } else if (!picture.isNull() && scale == 1 && picture.format() == QImage::Format_RGB32) {
        // One image pixel per screen pixel: the rows are copied as they are.
        const int w = std::min(picture.width(), image_.width()), h = std::min(picture.height(), image_.height());
        for (int y = 0; y < h; ++y) std::memcpy(bits_ + y * stride_, picture.constScanLine(y), size_t(w) * sizeof(QRgb));
    } else if (!picture.isNull()) {
        // Whole steps keep the line figure's pixels sharp; other steps are smoothed.
        QPainter p(&image_);
        p.setRenderHint(QPainter::SmoothPixmapTransform, scale != std::floor(scale));
        p.drawImage(QRectF(0, 0, picture.width() * scale, picture.height() * scale), picture);
    }
    markDirty(0, 0, image_.width() - 1, image_.height() - 1);
    afterDraw(kOpsPerClockCheck);
}

void Surface::drawOp(const Op& op) {
    switch (op.kind) {
    case OpKind::Scale: applyScale(op.a, op.b, op.c, op.d); break;
    case OpKind::Line: drawLine(op); break;
    case OpKind::Circle: drawCircle(op); break;
    case OpKind::Arc: drawArc(op); break;
    case OpKind::Dots: drawDots(op.dots(), op.color, op.drawWidth, op.shared ? &op.shared : nullptr); break;
    case OpKind::Dot: {
        const Dot dot{op.a, op.b};
        drawDots(std::span<const Dot>(&dot, 1), op.color, op.drawWidth);
        break;
    }
    case OpKind::Column: {
        const Dot dots[kColumnDots] = {{op.a, op.b}, {op.a, op.c}, {op.a, op.d}, {op.a, op.e}};
        drawColoredDots(std::span<const Dot>(dots, op.count), op.hues.data(), op.drawWidth);
        break;
    }
    case OpKind::Print: drawText(extras_[size_t(op.extra)], op.color); break;
    case OpKind::Picture: {
        const Extra& x = extras_[size_t(op.extra)];
        drawPicture(x.picture, x.pictureDrawing.get());
        break;
    }
    }
}

QImage Surface::userImage() const {
    // A deep copy: the surface writes straight into its own pixels.
    if (dpr_ == 1) return image_.copy();
    return image_.scaled(innerSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// --- vector export ------------------------------------------------------------------

namespace {

// How closely a run's path follows its dots, logical pixels at 100 %: a
// twentieth of a pixel, far below what an enlarged print shows.
constexpr double kRunTolerance = 0.05;

// Draws runs of dots as the vector picture shows them: a dot alone as a square
// the pen's width about its exact place, more as one path through their
// places. The lone dots of one color and width that end together are one path
// of squares, drawn after the paths that end with them.
class RunPainter {
public:
    explicit RunPainter(QPainter& painter) : painter_(painter) {}
    void paint(DotRun& run) {
        const double w = run.width;
        if (run.points.size() == 1) {
            auto it = std::find_if(squares_.begin(), squares_.end(),
                                   [&](const Squares& q) { return q.color == run.color && q.width == run.width; });
            if (it == squares_.end()) it = squares_.insert(squares_.end(), Squares{run.color, run.width, {}});
            const RunPoint& p = run.points.front();
            it->path.addRect(QRectF(p.x - w / 2, p.y - w / 2, w, w));
            return;
        }
        const std::vector<RunPoint> points = simplifiedRun(run.points, kRunTolerance);
        QPolygonF line;
        line.reserve(qsizetype(points.size()));
        for (const RunPoint& p : points) line << QPointF(p.x, p.y);
        QPen pen(QColor::fromRgb(run.color), w);
        pen.setCapStyle(Qt::SquareCap);  // the ends reach as far as the end dots' squares
        pen.setJoinStyle(Qt::RoundJoin);
        painter_.setPen(pen);
        painter_.setBrush(Qt::NoBrush);
        painter_.drawPolyline(line);
    }
    // The lone dots waiting, drawn before anything else is.
    void flush() {
        for (Squares& q : squares_) {
            q.path.setFillRule(Qt::WindingFill);
            painter_.fillPath(q.path, QColor::fromRgb(q.color));
        }
        squares_.clear();
    }

private:
    struct Squares {
        std::uint32_t color;
        int width;
        QPainterPath path;
    };
    QPainter& painter_;
    std::vector<Squares> squares_;
};

}  // namespace

void Surface::render(QPainter& painter, std::optional<QRgb> paper) const {
    const QSize base = baseInnerSize();
    const QColor background = QColor::fromRgb(paper.value_or(back_));
    painter.save();
    painter.setClipRect(QRect(QPoint(0, 0), base), painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.fillRect(QRect(QPoint(0, 0), base), background);
    double x1 = 0, y1 = 0, sx = 1, sy = 1;  // logical pixels at 100 % per user unit
    auto at = [&](double x, double y) { return QPointF((x - x1) * sx, (y - y1) * sy); };
    // The dots go into runs, drawn as paths once something else is drawn over
    // them or the drawing ends; what is drawn beside them does not wait.
    RunPainter runPainter(painter);
    DotRuns runs([&runPainter](DotRun& run) { runPainter.paint(run); });
    const double limit = 4.0 * (base.width() + base.height() + 64);  // places beyond are left out, as on the screen
    auto addDot = [&](float x, float y, QRgb color, int w) {
        if (!finite(x) || !finite(y)) return;
        const QPointF p = at(x, y);
        if (std::fabs(p.x()) > limit || std::fabs(p.y()) > limit) return;
        runs.add(p.x(), p.y(), color, w);
    };
    // The pixels at 100 % that an operation drawn over earlier dots may take:
    // those of a pen w pixels wide along the box, and margin more around it.
    auto cover = [&](QRectF box, int w, int margin) {
        if (!(std::isfinite(box.left()) && std::isfinite(box.right()) && std::isfinite(box.top()) &&
              std::isfinite(box.bottom())))
        {
            runs.endAll();
            runPainter.flush();
            return;
        }
        auto clampC = [&](double v) { return std::clamp(v, -limit, limit); };
        const int lo = (w - 1) / 2 + margin, hi = w - 1 - (w - 1) / 2 + margin;
        runs.endUnder(floorToInt(clampC(box.left())) - lo, floorToInt(clampC(box.top())) - lo,
                      floorToInt(clampC(box.right())) + hi, floorToInt(clampC(box.bottom())) + hi);
        runPainter.flush();
    };
    const std::vector<std::vector<bool>> hidden = coveredDots();
    for (size_t i = 0; i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (op.dead) continue;
        const int w = clampedWidth(op.drawWidth);
        QPen pen(QColor::fromRgb(op.color), w);
        const std::vector<bool>& covered = hidden[i];
        auto shown = [&](size_t k) { return covered.empty() || !covered[k]; };
        switch (op.kind) {
        case OpKind::Scale:
            x1 = op.a, y1 = op.b;
            sx = base.width() / (double(op.c) - op.a);
            sy = base.height() / (double(op.d) - op.b);
            break;
        case OpKind::Line: {
            const QRectF box = QRectF(at(op.a, op.b), at(op.c, op.d)).normalized();
            if (op.form == LineForm::Line && op.a == op.c) {
                // A vertical line (an animation's wipe) takes just its own
                // pixel columns, as on the screen: the dots of the columns
                // beside it go on into their runs.
                cover(box, w, 0);
            } else {
                cover(box, w, 1);
            }
            if (op.form == LineForm::FilledBox) {
                painter.fillRect(box.adjusted(-w / 2.0, -w / 2.0, w / 2.0, w / 2.0), pen.color());
            } else if (op.form == LineForm::Box) {
                if (op.fillSolid) painter.fillRect(box, QColor::fromRgb(op.fillColor));
                pen.setJoinStyle(Qt::MiterJoin);
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(box);
            } else {
                pen.setCapStyle(Qt::SquareCap);
                painter.setPen(pen);
                painter.drawLine(at(op.a, op.b), at(op.c, op.d));
            }
            break;
        }
        case OpKind::Circle: {
            const double r = std::fabs(op.c * sx);
            if (r > kMaxRadius) break;
            const QPointF c = at(op.a, op.b);
            cover(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), w, 1);
            painter.setPen(pen);
            painter.setBrush(op.fillSolid ? QBrush(QColor::fromRgb(op.fillColor)) : QBrush(Qt::NoBrush));
            painter.drawEllipse(c, r, r);
            break;
        }
        case OpKind::Arc: {
            const double span = arcSpan(op.d, op.e), r = std::fabs(op.c * sx);
            if (span == 0 || r > kMaxRadius) break;
            const double sgnX = sx > 0 ? 1 : -1, sgnY = sy < 0 ? 1 : -1;
            const double a0 = std::atan2(sgnY * std::sin(double(op.d)), sgnX * std::cos(double(op.d)));
            const double toDeg = 180.0 / M_PI;
            const QPointF c = at(op.a, op.b);
            const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
            cover(box, w, 1);
            QPainterPath path;
            path.arcMoveTo(box, a0 * toDeg);
            path.arcTo(box, a0 * toDeg, span * sgnX * sgnY * toDeg);
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawPath(path);
            break;
        }
        case OpKind::Dot:
            if (shown(0)) addDot(op.a, op.b, op.color, w);
            break;
        case OpKind::Dots: {
            const std::span<const Dot> dots = op.dots();
            for (size_t k = 0; k < dots.size(); ++k)
                if (shown(k)) addDot(dots[k].x, dots[k].y, op.color, w);
            break;
        }
        case OpKind::Column: {
            float b = op.b, c = op.c, d = op.d, e = op.e;
            for (size_t k = 0; k < op.count; ++k)
                if (shown(k)) addDot(op.a, columnY(b, c, d, e, k), op.hues[k], w);
            break;
        }
        case OpKind::Print: {
            const Extra& x = extras_[size_t(op.extra)];
            const QFont f = printFont(x.font, x.bold, 1);
            const QPointF p = at(x.x, x.y);
            const QSize extent = QFontMetrics(f).size(Qt::TextSingleLine, x.text);
            if (std::fabs(p.x()) > 1e6 || std::fabs(p.y()) > 1e6) break;
            const QRectF box(std::floor(p.x()), std::floor(p.y()), extent.width() + 2, extent.height() + 2);
            cover(box, 1, 1);
            painter.setFont(f);
            painter.setPen(pen.color());
            painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, x.text);
            break;
        }
        case OpKind::Picture:
            runs.endAll();
            runPainter.flush();
            painter.fillRect(QRect(QPoint(0, 0), base), background);
            if (const Extra& x = extras_[size_t(op.extra)]; x.pictureDrawing && *x.pictureDrawing) {
                painter.save();
                painter.setClipRect(QRect(QPoint(0, 0), x.picture.size()), Qt::IntersectClip);
                (*x.pictureDrawing)(painter);
                painter.restore();
            } else {
                painter.drawImage(QPointF(0, 0), x.picture);
            }
            break;
        }
    }
    runs.endAll();
    runPainter.flush();
    painter.restore();
}

}  // namespace common
