#include "line_figure_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::figure {
namespace {

// The surface's user coordinates, as the program sets them.
constexpr double kLeft = -30.6, kRight = 73.4;  // user x at the left and right edges
constexpr double kTop = 6.0, kBottom = -4.6;    // user y at the top and bottom edges
constexpr double kSurfaceWidth = 625.0;         // pixels
constexpr double kSurfaceHeight = 137.0;        // pixels

// Pixel column holding user x (its left edge is at or left of x).
int colOf(double x) { return static_cast<int>(std::floor((x - kLeft) * kSurfaceWidth / (kRight - kLeft))); }
// Pixel row holding user y (its top edge is at or above y).
int rowOf(double y) { return static_cast<int>(std::floor((kTop - y) * kSurfaceHeight / (kTop - kBottom))); }

// One pixel of the figure black.
void dot(Canvas& g, int c, int r) { g.fill(c, r, c, r); }

// --- lettering ------------------------------------------------------------------

// A glyph: rows of '#' (ink) and '.' (paper), all of one width.
using Glyph = std::vector<std::string_view>;

// Draws a glyph with its upper-left corner at (left, top); `slant` shifts each
// row right by (rows below it) / slant pixels, for italics (0: upright).
void drawGlyph(Canvas& g, const Glyph& glyph, int left, int top, int baselineRow, int slant) {
    for (size_t r = 0; r < glyph.size(); ++r) {
        const int row = top + static_cast<int>(r);
        const int shift = slant > 0 ? (baselineRow - row) / slant : 0;
        for (size_t c = 0; c < glyph[r].size(); ++c)
            if (glyph[r][c] == '#') dot(g, left + static_cast<int>(c) + shift, row);
    }
}

int glyphWidth(const Glyph& glyph) { return static_cast<int>(glyph.front().size()); }

// Scale digits, 5 x 7, strokes one pixel wide.
const std::array<Glyph, 10> kDigits = {{
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // 0
    {"..#..", ".##..", "#.#..", "..#..", "..#..", "..#..", "#####"},  // 1
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},  // 2
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},  // 3
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},  // 4
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},  // 5
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},  // 6
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},  // 7
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},  // 8
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},  // 9
}};

// The word "Source", bold (two-pixel strokes), drawn upright and slanted when
// placed. Capital 8 rows high, small letters 6 rows, sharing the baseline.
const Glyph kCapS = {
    ".#####.", "##...##", "##.....", ".#####.", ".....##", ".....##", "##...##", ".#####.",
};
const Glyph kSmallO = {".####.", "##..##", "##..##", "##..##", "##..##", ".####."};
const Glyph kSmallU = {"##..##", "##..##", "##..##", "##..##", "##.###", ".##.##"};
const Glyph kSmallR = {"##.##", "#####", "###..", "##...", "##...", "##..."};
const Glyph kSmallC = {".####", "##...", "##...", "##...", "##...", ".####"};
const Glyph kSmallE = {".####.", "##..##", "######", "##....", "##...#", ".####."};

// Writes "Source" from (left, baselineRow): the bottom row of every letter is
// baselineRow. Slanted one pixel every three rows.
void drawSource(Canvas& g, int left, int baselineRow) {
    constexpr int kSlant = 3;
    const Glyph* letters[] = {&kCapS, &kSmallO, &kSmallU, &kSmallR, &kSmallC, &kSmallE};
    int x = left;
    for (const Glyph* glyph : letters) {
        const int top = baselineRow - static_cast<int>(glyph->size()) + 1;
        drawGlyph(g, *glyph, x, top, baselineRow, kSlant);
        x += glyphWidth(*glyph) + 1;
    }
}

// Writes a whole number centered on column `center` (the text's middle pixel),
// its top row at `top`.
void drawNumber(Canvas& g, int value, int center, int top) {
    const std::string text = std::to_string(value);
    const int width = static_cast<int>(text.size()) * (glyphWidth(kDigits[0]) + 1) - 1;
    int x = center - width / 2;
    for (char ch : text) {
        drawGlyph(g, kDigits[static_cast<size_t>(ch - '0')], x, top, 0, 0);
        x += glyphWidth(kDigits[0]) + 1;
    }
}

// --- shapes ---------------------------------------------------------------------

// A solid post from `top` down to `bottom`, its top corners rounded.
void drawPost(Canvas& g, int left, int right, int top, int bottom) {
    constexpr std::array<int, 4> kInset = {4, 2, 1, 0};  // pixels cut from each side, row by row
    for (int r = top; r <= bottom; ++r) {
        const size_t k = static_cast<size_t>(r - top);
        const int inset = k < kInset.size() ? kInset[k] : 0;
        g.fill(left + inset, r, right - inset, r);
    }
}

// The feed cable: a band of constant thickness whose center line runs level out
// of the word, bends down in a smooth S and runs level into the tube's left
// end. Drawn as a one-pixel outline with a checkerboard inside (a braided
// cable in a line drawing).
void drawCable(Canvas& g, int left, int right, int topAtLeft, int bottomAtRight, int thickness) {
    const double startCenter = topAtLeft + (thickness - 1) / 2.0;
    const double endCenter = bottomAtRight - (thickness - 1) / 2.0;
    // The bend takes the middle of the run; a level stretch of kLevel of the
    // length stays at either end.
    constexpr double kLevel = 0.12;
    const double bend = (right - left) * (1 - 2 * kLevel);  // columns
    std::vector<int> tops, bottoms;
    for (int c = left; c <= right; ++c) {
        const double t = std::clamp((c - left) / bend - kLevel / (1 - 2 * kLevel), 0.0, 1.0);
        const double s = t * t * (3 - 2 * t);                                     // smooth step 0..1
        const double slope = 6 * t * (1 - t) * (endCenter - startCenter) / bend;  // rows per column
        const double center = startCenter + (endCenter - startCenter) * s;
        // Keep the thickness across the band constant where it slopes.
        const double half = (thickness - 1) / 2.0 * std::sqrt(1 + slope * slope);
        tops.push_back(static_cast<int>(std::lround(center - half)));
        bottoms.push_back(static_cast<int>(std::lround(center + half)));
    }
    // Whether the band covers a pixel: column c's run from its top to its bottom.
    auto inBand = [&](int c, int r) {
        if (c < left || c > right) return false;
        const size_t i = static_cast<size_t>(c - left);
        return r >= tops[i] && r <= bottoms[i];
    };
    for (int c = left; c <= right; ++c) {
        const size_t i = static_cast<size_t>(c - left);
        for (int r = tops[i]; r <= bottoms[i]; ++r) {
            // The right end joins the tube's wall, so it gets no edge of its own.
            const bool rightNeighbour = inBand(c + 1, r) || c == right;
            const bool edge = !inBand(c - 1, r) || !rightNeighbour || !inBand(c, r - 1) || !inBand(c, r + 1);
            if (edge || (c + r) % 2 == 0) dot(g, c, r);
        }
    }
}

}  // namespace

// --- the figure -------------------------------------------------------------------

void drawFigure(Canvas& g) {
    // The line: a tube with a 3-pixel outline, x -7.1 .. 62.3, y -0.2 .. 1.8.
    const int tubeLeft = colOf(-7.1), tubeRight = colOf(62.3);
    const int tubeTop = rowOf(1.8), tubeBottom = rowOf(-0.2);
    constexpr int kWall = 3;  // pixels
    g.fill(tubeLeft, tubeTop, tubeRight, tubeTop + kWall - 1);
    g.fill(tubeLeft, tubeBottom - kWall + 1, tubeRight, tubeBottom);
    g.fill(tubeLeft, tubeTop, tubeLeft + kWall - 1, tubeBottom);
    g.fill(tubeRight - kWall + 1, tubeTop, tubeRight, tubeBottom);

    // Oval feet, y -3.4 .. -2.5.
    const int footTop = rowOf(-2.5), footBottom = rowOf(-3.4);
    g.fillEllipse(colOf(-6.9), footTop, colOf(1.3), footBottom);
    g.fillEllipse(colOf(55.2), footTop, colOf(63.2), footBottom);

    // Posts from y 2.1, a little above the tube, down into the middle of the feet,
    // drawn over the tube (they stand in front of it).
    const int postTop = rowOf(2.1), postBottom = (footTop + footBottom) / 2;
    drawPost(g, colOf(-3.9), colOf(-1.7), postTop, postBottom);
    drawPost(g, colOf(58.2), colOf(60.2), postTop, postBottom);

    // The centimetre scale: its 0 mark lies at x 0.1 and it has 6 pixels per
    // centimetre. Its outline begins at the 0 mark and ends two pixels past the
    // 56 cm mark; a white row separates it from the tube.
    constexpr int kPixelsPerCm = 6;
    constexpr int kLastMark = 56;  // cm
    const int zeroMark = colOf(0.1);
    const int scaleLeft = zeroMark, scaleRight = zeroMark + kPixelsPerCm * kLastMark + 2;
    const int scaleTop = tubeBottom + 2, scaleBottom = rowOf(-2.0);
    g.fill(scaleLeft, scaleTop, scaleRight, scaleTop);
    g.fill(scaleLeft, scaleBottom, scaleRight, scaleBottom);
    g.fill(scaleLeft, scaleTop, scaleLeft, scaleBottom);
    g.fill(scaleRight, scaleTop, scaleRight, scaleBottom);
    constexpr int kShortTick = 5, kLongTick = 9;  // pixels below the strip's top line
    constexpr int kLabelGap = 3;                  // pixels between a long tick and its label
    for (int cm = 0; cm <= kLastMark; ++cm) {
        const int col = zeroMark + kPixelsPerCm * cm;
        const bool major = cm % 5 == 0;
        g.fill(col, scaleTop + 1, col, scaleTop + (major ? kLongTick : kShortTick));
        if (major && cm > 0) drawNumber(g, cm, col, scaleTop + kLongTick + kLabelGap);
    }

    // The word Source, x -30 .. -23, y 2.3 .. 2.9.
    const int wordLeft = colOf(-30.0), wordBaseline = rowOf(2.3);
    drawSource(g, wordLeft, wordBaseline);

    // The feed cable from the word to the tube's left end, x -23 .. -7, y 0.2 .. 3.1;
    // its top stays below y 3.1, where the carriage's space begins.
    drawCable(g, colOf(-23.0) + 2, tubeLeft - 1, rowOf(3.1) + 1, rowOf(0.2), 10);
}

const std::shared_ptr<const common::PictureShapes>& figureShapes() {
    // The figure's calls, kept in their order: ellipses as they come, boxes
    // after them all, as the figure's painters draw them.
    struct Recorder : Canvas {
        common::PictureShapes shapes;
        void fill(int left, int top, int right, int bottom) override {
            shapes.boxes.push_back({left, top, right, bottom});
        }
        void fillEllipse(int left, int top, int right, int bottom) override {
            shapes.ellipses.push_back({left, top, right, bottom});
        }
    };
    static const std::shared_ptr<const common::PictureShapes> shapes = [] {
        Recorder r;
        r.shapes.width = kWidth, r.shapes.height = kHeight;
        drawFigure(r);
        return std::make_shared<const common::PictureShapes>(std::move(r.shapes));
    }();
    return shapes;
}

}  // namespace vantrel::figure
