// The record of a drawing: the operations drawn since the last Cls or
// Picture, each with the state it was drawn with, so that the drawing can be
// made again at another size or zoom (the same pixels as if drawn there from
// the start) and rendered as vectors. What later drawing wholly covers at
// every scale (an animation's wipes over earlier columns) is dropped, so a
// long animation keeps a bounded record.
#pragma once

#include "drawing/canvas.h"
#include "drawing/dot.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace common {

struct PictureShapes;

// A picture as the raster and the record see it; a shell derives its own
// (with its image and a drawing of the picture at any scale, if it has one).
struct RasterPicture {
    virtual ~RasterPicture() = default;
    int width = 0, height = 0;
    const std::uint32_t* rows = nullptr;  // 0xffRRGGBB rows when the image is in that form, else null
    std::ptrdiff_t stride = 0;            // words from one row to the next
    bool null = true;                     // no image at all
    bool hasDrawing = false;              // a drawing of its own for vectors
    // The drawing as boxes and ellipses, drawn anew at other scales (sharp at
    // any zoom); null for a picture scaled as an image.
    std::shared_ptr<const PictureShapes> shapes;
    std::size_t bytes = 0;  // memory it holds
};

// --- the operations, one struct each ---------------------------------------------
struct ScaleOp {
    float x1, y1, x2, y2;  // upper-left and lower-right corners, user units
};
struct LineOp {
    float x1, y1, x2, y2;  // user units
    LineForm form;
    Rgb color;
    int width;   // DrawWidth, pixels
    Rgb fill;    // FillColor, inside a box when solid
    bool solid;  // FillStyle 0
    // A vertical line: an animation's wipe, which covers what its column held.
    bool wipe() const { return form == LineForm::Line && x1 == x2; }
};
struct CircleOp {
    float x, y, radius;  // user units, the radius horizontal
    Rgb color;
    int width;
    Rgb fill;
    bool solid;
};
struct ArcOp {
    float x, y, radius;  // user units
    float start, end;    // radians, counter-clockwise
    Rgb color;
    int width;
};
struct DotOp {
    float x, y;
    Rgb color;
    int width;
};
// Dots of one color and width: a list the caller keeps, or a copy.
struct DotsOp {
    Rgb color;
    int width;
    std::shared_ptr<const std::vector<Dot>> kept;
    std::vector<Dot> own;
    std::span<const Dot> dots() const { return kept ? std::span<const Dot>(*kept) : std::span<const Dot>(own); }
};
// The most dots of a column entry.
inline constexpr std::size_t kColumnDots = 4;
// Up to kColumnDots dots at one x, each of its own color, in order.
struct ColumnOp {
    float x;
    std::uint8_t count;
    int width;
    std::array<float, kColumnDots> ys;
    std::array<Rgb, kColumnDots> colors;
};
// Text, rendered by the shell with its font engine.
struct TextOp {
    std::string text;  // UTF-8
    double x, y;       // upper-left corner, user units
    bool bold;
    Rgb color;
    int font;  // the shell's font of the surface at the time
};
struct PictureOp {
    std::shared_ptr<const RasterPicture> picture;
};

using Operation = std::variant<ScaleOp, LineOp, CircleOp, ArcOp, DotOp, DotsOp, ColumnOp, TextOp, PictureOp>;

// The handlers of each kind of operation for std::visit, one lambda a kind.
template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// One kept operation, made in place from the operation of its kind.
struct Entry {
    template <class Op>
    explicit Entry(Op&& o) : op(std::forward<Op>(o)) {}
    Operation op;
    bool dead = false;  // wholly covered by later drawing
};

// DrawWidth as the record compares it: at least 1, at most kMaxDrawWidth.
inline constexpr int kMaxDrawWidth = 32767;
inline int clampedWidth(int drawWidth) {
    return drawWidth < 1 ? 1 : drawWidth > kMaxDrawWidth ? kMaxDrawWidth : drawWidth;
}

class DrawingRecord {
public:
    // Entries the record holds before covered ones are first looked for, and
    // the most covered entries it keeps before removing them.
    static constexpr std::size_t kFirstCompaction = 4096;

    // Forgets everything; the drawing that follows is in the coordinates of
    // scale, when one was set.
    void restart(const ScaleOp* scale);
    // Appends an operation (first dropping covered ones when the record has
    // grown): an operation of one kind, made in the record's place for it.
    template <class Op>
    Entry& add(Op&& op) {
        makeRoom(isScale(op));
        return entries_.emplace_back(std::forward<Op>(op));
    }
    // A vertical line just added at index: the previous line at its x and the
    // dots drawn right after it there die when it covers them wholly.
    void coverColumn(std::size_t index);
    // The list of the last entry when a dot of that color and width may join
    // it (a single dot becomes a list); null otherwise.
    std::vector<Dot>* openDots(Rgb color, int width);
    // The list the last dot joined, while dots of that color and width may join it.
    std::vector<Dot>* openRun(Rgb color, int width) const {
        return openRun_ && color == openColor_ && width == openWidth_ ? openRun_ : nullptr;
    }
    // A new list for a copy of dots: the memory of a long one of an earlier record.
    void takeSpare(std::vector<Dot>& into);

    const std::vector<Entry>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    std::size_t bytes() const;
    // For each entry, which of its dots a later vertical line covers (empty
    // when none): the vector picture leaves them out, as the screen shows the
    // line there, whether or not the record has dropped them yet.
    std::vector<std::vector<bool>> coveredDots() const;

private:
    static bool isScale(const Operation& op) { return std::holds_alternative<ScaleOp>(op); }
    template <class Op>
    static constexpr bool isScale(const Op&) {
        return std::is_same_v<Op, ScaleOp>;
    }
    // Before an entry is appended: covered ones dropped when the record has
    // grown; a new scale starts other coordinates.
    void makeRoom(bool scale);
    void compact();
    struct LineSlot {
        std::uint32_t key = 0;
        std::uint32_t generation = 0;
        std::size_t index = 0;
    };
    LineSlot& lineSlot(float x);  // the slot of the last vertical line at x
    void reindexLines();          // the slots anew after entries were removed

    std::vector<Entry> entries_;
    std::vector<std::vector<Dot>> spareDots_;   // the longest lists of the last record, kept for the next
    std::vector<LineSlot> lineAt_;              // the last vertical line at each x, open addressing
    std::uint32_t lineGeneration_ = 1;          // slots of other generations are empty
    std::size_t linesAt_ = 0;                   // slots in use
    std::size_t deadEntries_ = 0;               // covered entries not yet removed
    std::size_t compactAt_ = kFirstCompaction;  // record size at which covered entries are dropped
    std::vector<Dot>* openRun_ = nullptr;
    Rgb openColor_ = 0;
    int openWidth_ = 0;
};

}  // namespace common
