#include "drawing/record.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace common {
namespace {

// A compacted record looks again once it has grown this many times larger.
constexpr std::size_t kCompactionGrowth = 8;
// Lists of dots at least this long keep their memory for the next record, at
// most kSpareLists of them.
constexpr std::size_t kSpareListDots = 1024;
constexpr std::size_t kSpareLists = 4;
// Slots of the vertical-line index at the least.
constexpr std::size_t kFirstLineSlots = 1024;
// Slots of the compaction's table of covering lines at the least.
constexpr std::size_t kFirstCoverSlots = 64;
// A small list of copied dots that a wipe may cover whole.
constexpr std::size_t kCoverableDots = 8;

// The bits of x as a key; -0 and +0 take the same column.
std::uint32_t keyOf(float x) {
    if (x == 0) x = 0;
    std::uint32_t k;
    std::memcpy(&k, &x, sizeof k);
    return k;
}

// Spreads the bits of a float's pattern over a hash table's slots (nearby
// x values differ only in their low mantissa bits, exact ones end in zeros).
std::size_t mix(std::uint32_t k) {
    k ^= k >> 16;
    k *= 0x85ebca6bu;
    k ^= k >> 13;
    k *= 0xc2b2ae35u;
    k ^= k >> 16;
    return k;
}

const LineOp* wipeOf(const Entry& e) {
    const LineOp* line = std::get_if<LineOp>(&e.op);
    return line && line->wipe() ? line : nullptr;
}

}  // namespace

void DrawingRecord::restart(const ScaleOp* scale) {
    // The longest list of dots keeps its memory for the next drawing, which is
    // mostly the same drawing again.
    for (Entry& e : entries_)
        if (DotsOp* dots = std::get_if<DotsOp>(&e.op); dots && dots->own.capacity() >= kSpareListDots) {
            dots->own.clear();
            spareDots_.push_back(std::move(dots->own));
        }
    // The longest few, longest last.
    std::sort(spareDots_.begin(), spareDots_.end(),
              [](const std::vector<Dot>& a, const std::vector<Dot>& b) { return a.capacity() < b.capacity(); });
    if (spareDots_.size() > kSpareLists) spareDots_.erase(spareDots_.begin(), spareDots_.end() - kSpareLists);
    openRun_ = nullptr;
    entries_.clear();
    deadEntries_ = 0;
    ++lineGeneration_, linesAt_ = 0;
    compactAt_ = kFirstCompaction;
    if (scale) add(*scale);
}

void DrawingRecord::makeRoom(bool scale) {
    openRun_ = nullptr;
    if (entries_.size() >= compactAt_) {
        compact();
    } else if (deadEntries_ > kFirstCompaction && deadEntries_ > 2 * (entries_.size() - deadEntries_)) {
        std::erase_if(entries_, [](const Entry& e) { return e.dead; });
        if (entries_.capacity() > kCompactionGrowth * entries_.size() + kFirstCompaction) entries_.shrink_to_fit();
        deadEntries_ = 0;
        reindexLines();  // the places have moved
    }
    // Other coordinates: earlier lines cover nothing drawn from now on.
    if (scale) ++lineGeneration_, linesAt_ = 0;
}

void DrawingRecord::takeSpare(std::vector<Dot>& into) {
    if (spareDots_.empty()) return;
    into = std::move(spareDots_.back());
    spareDots_.pop_back();
}

// Consecutive dots of one color and width are one entry of the record; a dot
// alone needs no list of its own.
std::vector<Dot>* DrawingRecord::openDots(Rgb color, int width) {
    if (entries_.empty() || entries_.back().dead) return nullptr;
    Entry& last = entries_.back();
    if (const DotOp* dot = std::get_if<DotOp>(&last.op); dot && dot->color == color && dot->width == width) {
        DotsOp dots{color, width, {}, {}};
        takeSpare(dots.own);
        dots.own.push_back({dot->x, dot->y});
        last.op = std::move(dots);
    }
    DotsOp* dots = std::get_if<DotsOp>(&last.op);
    if (!dots || dots->kept || dots->color != color || dots->width != width) return nullptr;
    openRun_ = &dots->own;
    openColor_ = color;
    openWidth_ = width;
    return openRun_;
}

std::size_t DrawingRecord::bytes() const {
    std::size_t bytes = entries_.capacity() * sizeof(Entry);
    for (const Entry& e : entries_) {
        if (const DotsOp* dots = std::get_if<DotsOp>(&e.op)) bytes += dots->own.capacity() * sizeof(Dot);
        else if (const TextOp* text = std::get_if<TextOp>(&e.op)) bytes += text->text.capacity();
        else if (const PictureOp* picture = std::get_if<PictureOp>(&e.op); picture && picture->picture)
            bytes += picture->picture->bytes;
    }
    return bytes;
}

// Drops what later drawing wholly covers at every size and zoom: a vertical line
// (an animation's wipe) covers the earlier dots and vertical lines at the same x,
// no wider than it, whose y lies within its ends. Both take the same pixel
// column at any scale, since the column comes from the same x, and the rows of
// the dot lie between the rows of the line's ends. Only later drawing decides
// those pixels, so the picture is the same without them.
void DrawingRecord::compact() {
    openRun_ = nullptr;
    struct Cover {
        std::uint32_t key = 0;
        bool used = false;
        float lo = 0, hi = 0;
        int width = 0;
    };
    std::size_t lines = 0;
    for (const Entry& e : entries_) lines += wipeOf(e) != nullptr;
    std::size_t capacity = kFirstCoverSlots;
    while (capacity < 2 * lines) capacity *= 2;
    std::vector<Cover> covers(capacity);
    const std::size_t mask = capacity - 1;
    // The operations at one x come together (a column's wipe and its dots):
    // the last slot found is tried first.
    Cover* last = nullptr;
    auto find = [&](float x) -> Cover& {
        const std::uint32_t k = keyOf(x);
        if (last && last->key == k) return *last;
        std::size_t i = mix(k) & mask;
        while (covers[i].used && covers[i].key != k) i = (i + 1) & mask;
        covers[i].key = k;
        last = &covers[i];
        return covers[i];
    };
    auto covered = [&](float x, float lo, float hi, int width) {
        const Cover& c = find(x);
        return c.used && c.lo <= lo && hi <= c.hi && width <= c.width;
    };
    for (std::size_t i = entries_.size(); i-- > 0;) {
        Entry& e = entries_[i];
        if (e.dead) continue;
        if (std::holds_alternative<ScaleOp>(e.op)) {
            // Earlier drawing was in other coordinates.
            for (Cover& c : covers) c.used = false;
            last = nullptr;
        } else if (const LineOp* line = wipeOf(e)) {
            const float lo = std::min(line->y1, line->y2), hi = std::max(line->y1, line->y2);
            const int w = clampedWidth(line->width);
            Cover& c = find(line->x1);
            if (c.used && c.lo <= lo && hi <= c.hi && w <= c.width) {
                e.dead = true;
            } else if (!c.used || (w >= c.width && hi - lo >= c.hi - c.lo)) {
                c.used = true, c.lo = lo, c.hi = hi, c.width = w;
            }
        } else if (const DotOp* dot = std::get_if<DotOp>(&e.op)) {
            e.dead = covered(dot->x, dot->y, dot->y, clampedWidth(dot->width));
        } else if (ColumnOp* column = std::get_if<ColumnOp>(&e.op)) {
            // The dots the wipes after them leave showing, in their order.
            const int w = clampedWidth(column->width);
            std::size_t kept = 0;
            for (std::size_t k = 0; k < column->count; ++k) {
                const float y = column->ys[k];
                if (covered(column->x, y, y, w)) continue;
                column->ys[kept] = y;
                column->colors[kept++] = column->colors[k];
            }
            column->count = static_cast<std::uint8_t>(kept);
            e.dead = kept == 0;
        } else if (DotsOp* dots = std::get_if<DotsOp>(&e.op)) {
            const int w = clampedWidth(dots->width);
            if (dots->kept) {
                e.dead = std::all_of(dots->kept->begin(), dots->kept->end(),
                                     [&](const Dot& d) { return covered(d.x, d.y, d.y, w); });
            } else {
                std::erase_if(dots->own, [&](const Dot& d) { return covered(d.x, d.y, d.y, w); });
                e.dead = dots->own.empty();
            }
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
    if (entries_.capacity() > kCompactionGrowth * entries_.size() + kFirstCompaction) entries_.shrink_to_fit();
    compactAt_ = std::max(kFirstCompaction, kCompactionGrowth * entries_.size());
    deadEntries_ = 0;
    reindexLines();  // the places have moved
}

std::vector<std::vector<bool>> DrawingRecord::coveredDots() const {
    struct Cover {
        float lo = 0, hi = 0;
        int width = 0;
    };
    std::vector<std::vector<bool>> covered(entries_.size());
    std::unordered_map<std::uint32_t, Cover> covers;  // the widest, longest later line at each x
    auto hidden = [&](float x, float y, int width) {
        const auto it = covers.find(keyOf(x));
        return it != covers.end() && it->second.lo <= y && y <= it->second.hi && width <= it->second.width;
    };
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry& e = entries_[i];
        if (e.dead) continue;
        if (std::holds_alternative<ScaleOp>(e.op)) {
            covers.clear();  // earlier drawing was in other coordinates
        } else if (const LineOp* line = wipeOf(e)) {
            const int w = clampedWidth(line->width);
            const float lo = std::min(line->y1, line->y2), hi = std::max(line->y1, line->y2);
            const auto [it, fresh] = covers.try_emplace(keyOf(line->x1), Cover{lo, hi, w});
            Cover& c = it->second;
            if (!fresh && w >= c.width && hi - lo >= c.hi - c.lo) c = Cover{lo, hi, w};
        } else if (!covers.empty()) {
            std::vector<bool> mask;
            bool any = false;
            auto note = [&](std::size_t k, float x, float y, int width) {
                const bool h = hidden(x, y, clampedWidth(width));
                if (h && !any) mask.assign(k, false), any = true;
                if (any) mask.push_back(h);
            };
            if (const DotOp* dot = std::get_if<DotOp>(&e.op)) {
                note(0, dot->x, dot->y, dot->width);
            } else if (const ColumnOp* column = std::get_if<ColumnOp>(&e.op)) {
                for (std::size_t k = 0; k < column->count; ++k) note(k, column->x, column->ys[k], column->width);
            } else if (const DotsOp* dots = std::get_if<DotsOp>(&e.op)) {
                const std::span<const Dot> list = dots->dots();
                for (std::size_t k = 0; k < list.size(); ++k) note(k, list[k].x, list[k].y, dots->width);
            }
            if (any) covered[i] = std::move(mask);
        }
    }
    return covered;
}

DrawingRecord::LineSlot& DrawingRecord::lineSlot(float x) {
    const std::uint32_t key = keyOf(x);
    if (lineAt_.size() < 2 * (linesAt_ + 1)) {
        // Grown: the slots start empty, and the lines before are found again.
        lineAt_.assign(std::max(kFirstLineSlots, 2 * lineAt_.size()), LineSlot{});
        ++lineGeneration_, linesAt_ = 0;
        for (std::size_t k = 0; k < entries_.size(); ++k) {
            const Entry& e = entries_[k];
            if (std::holds_alternative<ScaleOp>(e.op)) ++lineGeneration_, linesAt_ = 0;
            const LineOp* line = wipeOf(e);
            if (!line || e.dead || k + 1 == entries_.size()) continue;
            const std::uint32_t okey = keyOf(line->x1);
            const std::size_t mask = lineAt_.size() - 1;
            std::size_t i = mix(okey) & mask;
            while (lineAt_[i].generation == lineGeneration_ && lineAt_[i].key != okey) i = (i + 1) & mask;
            if (lineAt_[i].generation != lineGeneration_) ++linesAt_;
            lineAt_[i] = LineSlot{okey, lineGeneration_, k};
            if (lineAt_.size() < 2 * (linesAt_ + 1)) break;  // more lines than room: the rest is left to the compaction
        }
    }
    const std::size_t mask = lineAt_.size() - 1;
    std::size_t i = mix(key) & mask;
    while (lineAt_[i].generation == lineGeneration_ && lineAt_[i].key != key) i = (i + 1) & mask;
    if (lineAt_[i].generation != lineGeneration_) {
        ++linesAt_;
        lineAt_[i] = LineSlot{key, 0, 0};  // empty until the caller fills it
    }
    return lineAt_[i];
}

void DrawingRecord::reindexLines() {
    // Forgetting all and growing finds the lines again from the record.
    ++lineGeneration_, linesAt_ = 0;
    lineAt_.clear();
}

void DrawingRecord::coverColumn(std::size_t index) {
    const LineOp wipe = std::get<LineOp>(entries_[index].op);
    LineSlot& slot = lineSlot(wipe.x1);
    if (slot.generation == lineGeneration_) {
        // The previous wipe here and the dots right after it, while the new
        // line covers them wholly.
        const float lo = std::min(wipe.y1, wipe.y2), hi = std::max(wipe.y1, wipe.y2);
        const int w = clampedWidth(wipe.width);
        auto inside = [&](float y) { return lo <= y && y <= hi; };
        for (std::size_t k = slot.index; k < index; ++k) {
            Entry& e = entries_[k];
            if (e.dead) continue;
            bool covered = false;
            if (const LineOp* line = std::get_if<LineOp>(&e.op)) {
                covered = line->form == LineForm::Line && line->x1 == wipe.x1 && line->x2 == wipe.x1 &&
                          lo <= std::min(line->y1, line->y2) && std::max(line->y1, line->y2) <= hi &&
                          clampedWidth(line->width) <= w;
            } else if (const DotOp* dot = std::get_if<DotOp>(&e.op)) {
                covered = dot->x == wipe.x1 && inside(dot->y) && clampedWidth(dot->width) <= w;
            } else if (const ColumnOp* column = std::get_if<ColumnOp>(&e.op)) {
                covered = column->x == wipe.x1 && clampedWidth(column->width) <= w &&
                          std::all_of(column->ys.begin(), column->ys.begin() + column->count, inside);
            } else if (const DotsOp* dots = std::get_if<DotsOp>(&e.op)) {
                covered = !dots->kept && dots->own.size() <= kCoverableDots && clampedWidth(dots->width) <= w &&
                          std::all_of(dots->own.begin(), dots->own.end(),
                                      [&](const Dot& d) { return d.x == wipe.x1 && inside(d.y); });
            }
            if (!covered) break;
            e.dead = true;
            ++deadEntries_;
        }
    }
    slot.generation = lineGeneration_;
    slot.index = index;
}

}  // namespace common
