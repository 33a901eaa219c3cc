/*
 * Replays a drawing record as one SVG text: writeSvg takes the live entries in order and appends
 * elements to a string, later ones painting over earlier ones. A scale entry writes nothing and
 * only changes the mapping to pixels that the entries after it share. Dots do not go out at once:
 * they gather in DotRuns, which hands its runs to RunWriter, and lone dots wait there until a
 * flush. Whatever is drawn over earlier dots must therefore first end the runs beneath it and
 * flush, or those dots would land on top.
 */
#include "svg_writer.h"

#include "dot_runs.h"
#include "raster.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

namespace common {
namespace {

// Places farther off than this many sums of the drawing's sides and a margin
// of kFarMargin pixels are left out, as on the screen; text farther off than
// kFarText pixels too.
constexpr double kFarDots = 4.0;
constexpr int kFarMargin = 64;
constexpr double kFarText = 1e6;
// How closely a run's path follows its dots, pixels: far below what an
// enlarged print shows.
constexpr double kRunTolerance = 0.05;
constexpr double kPi = 3.14159265358979323846;

// A coordinate with at most three decimals, no exponent.
void number(std::string& out, double v) {
    if (!std::isfinite(v)) v = 0;
    // Rounding first keeps the text short, since to_chars without a precision writes as many
    // digits as the value needs: 12.34567 becomes 12.346. A tiny negative such as -0.0004 rounds
    // to minus zero here, which the next line turns into plain zero.
    v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string_view s(buf, size_t(r.ptr - buf));
    // Zeros are trimmed only when there is a decimal point; without this check 100 would shrink to
    // 1.
    if (s.find('.') != std::string_view::npos) {
        while (s.back() == '0') s.remove_suffix(1);
        if (s.back() == '.') s.remove_suffix(1);
    }
    out += s;
}

std::string num(double v) {
    std::string s;
    number(s, v);
    return s;
}

// Writes the low 24 bits as six hex digits, highest first, so 0x1a2b3c gives #1a2b3c; leading
// zeros stay and bits above the 24 are dropped.
std::string color(Rgb c) {
    static const char* hex = "0123456789abcdef";
    std::string s = "#";
    for (int shift = 20; shift >= 0; shift -= 4) s += hex[(c >> shift) & 0xf];
    return s;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default:
            // Control characters other than the tab are dropped, line breaks included. The cast
            // matters where char is signed: bytes from 0x80 up would compare as negative, and
            // UTF-8 text would lose its non-ASCII letters.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
        }
    }
    return out;
}

// Runs of dots as the picture shows them: a lone dot a square the pen's width
// about its place, more as one polyline through their places; the lone dots of
// one color and width that end together are one path, after the runs.
class RunWriter {
public:
    // Only a reference is kept, so the string must outlive the writer; elements written directly
    // to that string and those written here share one order.
    explicit RunWriter(std::string& out) : out_(out) {}
    void write(DotRun& run) {
        const double w = run.width;
        if (run.points.size() == 1) {
            // Lone dots are grouped by color and width together, because one path has a single
            // fill and its squares are drawn with that width.
            auto it = std::find_if(squares_.begin(), squares_.end(),
                                   [&](const Squares& q) { return q.color == run.color && q.width == run.width; });
            if (it == squares_.end()) it = squares_.insert(squares_.end(), Squares{run.color, run.width, {}});
            // The square is centered on the dot and drawn with relative steps: a dot at 10, 20
            // with width 3 adds M8.5 18.5h3v3h-3z.
            const RunPoint& p = run.points.front();
            it->path += 'M';
            number(it->path, p.x - w / 2);
            it->path += ' ';
            number(it->path, p.y - w / 2);
            it->path += 'h';
            number(it->path, w);
            it->path += 'v';
            number(it->path, w);
            it->path += 'h';
            number(it->path, -w);
            it->path += 'z';
            return;
        }
        const std::vector<RunPoint> points = simplifiedRun(run.points, kRunTolerance);
        // Square caps carry the line half a pen beyond its first and last places, so the end dots
        // keep their full width.
        out_ += "<polyline fill=\"none\" stroke=\"" + color(run.color) + "\" stroke-width=\"" + num(w) +
                "\" stroke-linecap=\"square\" stroke-linejoin=\"round\" points=\"";
        for (size_t i = 0; i < points.size(); ++i) {
            if (i) out_ += ' ';
            number(out_, points[i].x);
            out_ += ',';
            number(out_, points[i].y);
        }
        out_ += "\"/>\n";
    }
    // Writes the waiting squares, one path for each group in the order the groups began. It has to
    // run before anything that should lie over them, and clearing the list keeps them from being
    // written twice.
    void flush() {
        for (const Squares& q : squares_) out_ += "<path fill=\"" + color(q.color) + "\" d=\"" + q.path + "\"/>\n";
        squares_.clear();
    }

private:
    struct Squares {
        Rgb color;
        int width;
        std::string path;
    };
    std::string& out_;
    std::vector<Squares> squares_;
};

std::string stroke(Rgb c, int width) {
    return "stroke=\"" + color(c) + "\" stroke-width=\"" + std::to_string(width) + "\"";
}

}  // namespace

std::string writeSvg(const DrawingRecord& record, int width, int height, Rgb background, const SvgShell& shell) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    // The clip path cuts everything at the drawing's edges, which is needed because dots well
    // outside the area are still written.
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\">\n<defs><clipPath id=\"area\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/></clipPath></defs>\n<g clip-path=\"url(#area)\">\n";
    // Kept as a string because a picture entry writes it a second time, to hide all that came
    // before.
    const std::string backdrop = "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
                                 "\" fill=\"" + color(background) + "\"/>\n";
    out += backdrop;
    // Until the first scale entry the mapping is the identity, so user units are taken as pixels.
    double x1 = 0, y1 = 0, sx = 1, sy = 1;  // pixels at 100 % per user unit
    auto atX = [&](double x) { return (x - x1) * sx; };
    auto atY = [&](double y) { return (y - y1) * sy; };
    RunWriter writer(out);
    DotRuns runs([&writer](DotRun& run) { writer.write(run); });
    // For a drawing of 800 by 600 this is 4 * (800 + 600 + 64) = 5856 pixels, measured from the
    // origin in either direction.
    const double limit = kFarDots * (width + height + kFarMargin);
    auto addDot = [&](float x, float y, Rgb c, int w) {
        if (!std::isfinite(x) || !std::isfinite(y)) return;
        const double px = atX(x), py = atY(y);
        if (std::fabs(px) > limit || std::fabs(py) > limit) return;
        // Runs of other colors that this dot covers are written now, under it.
        if (runs.add(px, py, c, w)) writer.flush();
    };
    // The pixels that an operation drawn over earlier dots may take: those of a
    // pen w pixels wide along the box, and margin more around it.
    auto cover = [&](double left, double top, double right, double bottom, int w, int margin) {
        // A box with an infinite or undefined side cannot be turned into pixel numbers, so it
        // counts as covering everything and all runs end.
        if (!(std::isfinite(left) && std::isfinite(right) && std::isfinite(top) && std::isfinite(bottom))) {
            runs.endAll();
            writer.flush();
            return;
        }
        // Bounds each side before it is converted to an int; dots beyond the limit are never
        // added, so nothing is lost by it.
        auto clampC = [&](double v) { return std::clamp(v, -limit, limit); };
        // Splits the pen about its center pixel, the odd one going right and down: width 4 without
        // margin gives lo 1 and hi 2, which with the center makes 4 pixels.
        const int lo = (w - 1) / 2 + margin, hi = w - 1 - (w - 1) / 2 + margin;
        runs.endUnder(floorToInt(clampC(left)) - lo, floorToInt(clampC(top)) - lo, floorToInt(clampC(right)) + hi,
                      floorToInt(clampC(bottom)) + hi);
        // Must follow endUnder, since a run ended there may be a lone dot that has only now joined
        // the waiting squares.
        writer.flush();
    };
    const std::vector<std::vector<bool>> hidden = record.coveredDots();
    const std::vector<Entry>& entries = record.entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].dead) continue;
        const std::vector<bool>& covered = hidden[i];
        // An empty mask means that none of the entry's dots are covered; otherwise it has one flag
        // for each dot.
        auto shown = [&](size_t k) { return covered.empty() || !covered[k]; };
        std::visit(
            Overloaded{
                [&](const ScaleOp& op) {
                    x1 = op.x1, y1 = op.y1;
                    // Maps x1 to 0 and x2 to the full width. An axis running the other way gives a
                    // negative factor: height 600 with y1 = 1 and y2 = -1 gives sy = -300, so y =
                    // 0 lands at 300 and y = -1 at 600. The cast makes the subtraction run in
                    // double.
                    sx = width / (double(op.x2) - op.x1);
                    sy = height / (double(op.y2) - op.y1);
                },
                [&](const LineOp& op) {
                    const int w = clampedWidth(op.width);
                    const double ax = atX(op.x1), ay = atY(op.y1), bx = atX(op.x2), by = atY(op.y2);
                    // Sorted after mapping, because a negative scale swaps the sides and a rect
                    // needs a width and height that are not negative.
                    const double l = std::min(ax, bx), t = std::min(ay, by), r = std::max(ax, bx), b = std::max(ay, by);
                    // A vertical line (an animation's wipe) takes just its own
                    // pixel columns: the dots beside it go on into their runs.
                    cover(l, t, r, b, w, op.wipe() ? 0 : 1);
                    auto rect = [&](double left, double top, double right, double bottom) {
                        return "x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(right - left) +
                               "\" height=\"" + num(bottom - top) + "\"";
                    };
                    if (op.form == LineForm::FilledBox) {
                        // Grown by half the pen on each side, so the plain fill also takes the
                        // area an outline would have covered.
                        out += "<rect " + rect(l - w / 2.0, t - w / 2.0, r + w / 2.0, b + w / 2.0) + " fill=\"" +
                               color(op.color) + "\"/>\n";
                    } else if (op.form == LineForm::Box) {
                        // The fill goes first so that the outline, centered on the box's edge,
                        // stays whole on top of it.
                        if (op.solid) out += "<rect " + rect(l, t, r, b) + " fill=\"" + color(op.fill) + "\"/>\n";
                        out += "<rect " + rect(l, t, r, b) + " fill=\"none\" " + stroke(op.color, w) +
                               " stroke-linejoin=\"miter\"/>\n";
                    } else {
                        out += "<line x1=\"" + num(ax) + "\" y1=\"" + num(ay) + "\" x2=\"" + num(bx) + "\" y2=\"" +
                               num(by) + "\" " + stroke(op.color, w) + " stroke-linecap=\"square\"/>\n";
                    }
                },
                [&](const CircleOp& op) {
                    // Only the horizontal scale sets the radius, so the shape stays a circle when
                    // the axes differ; fabs is for an axis that runs backwards.
                    const double r = std::fabs(op.radius * sx);
                    // Returning before cover lets the runs under a circle that is not drawn go on.
                    if (r > kMaxCircleRadius) return;
                    const double cx = atX(op.x), cy = atY(op.y);
                    const int w = clampedWidth(op.width);
                    cover(cx - r, cy - r, cx + r, cy + r, w, 1);
                    out += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\" fill=\"" +
                           (op.solid ? color(op.fill) : std::string("none")) + "\" " + stroke(op.color, w) + "/>\n";
                },
                [&](const ArcOp& op) {
                    const double r = std::fabs(op.radius * sx);
                    ScreenArc arc;
                    if (!screenArc(op.start, op.end, sx, sy, arc) || r > kMaxCircleRadius) return;
                    const double cx = atX(op.x), cy = atY(op.y);
                    const int w = clampedWidth(op.width);
                    cover(cx - r, cy - r, cx + r, cy + r, w, 1);
                    // Counter-clockwise on the screen (y down) for a positive
                    // sweep; SVG's sweep flag 1 turns clockwise there.
                    auto point = [&](double degrees, std::string& d) {
                        const double a = degrees * kPi / 180;
                        number(d, cx + r * std::cos(a));
                        d += ' ';
                        // The sine is subtracted because y grows downward: at 90 degrees with cy =
                        // 100 and r = 50 the point is at y = 50, above the center.
                        number(d, cy - r * std::sin(a));
                    };
                    std::string d = "M";
                    point(arc.startDegrees, d);
                    // More than a full turn would only retrace the circle, and the two segments
                    // below could then exceed half a turn each.
                    const double sweep = std::clamp(arc.sweepDegrees, -360.0, 360.0);
                    // At most half a turn per segment: a whole circle is two.
                    const int parts = std::fabs(sweep) > 180 ? 2 : 1;
                    // An SVG arc whose ends coincide draws nothing, so a full turn from 0 goes by
                    // way of 180 to 360. A sweep of 270 becomes two of 135, which lets the
                    // large-arc flag stay 0.
                    for (int k = 1; k <= parts; ++k) {
                        d += " A" + num(r) + " " + num(r) + " 0 0 " + (sweep > 0 ? "0 " : "1 ");
                        point(arc.startDegrees + sweep * k / parts, d);
                    }
                    out += "<path fill=\"none\" " + stroke(op.color, w) + " stroke-linecap=\"butt\" d=\"" + d + "\"/>\n";
                },
                [&](const DotOp& op) {
                    if (shown(0)) addDot(op.x, op.y, op.color, clampedWidth(op.width));
                },
                [&](const DotsOp& op) {
                    const std::span<const Dot> dots = op.dots();
                    for (size_t k = 0; k < dots.size(); ++k)
                        if (shown(k)) addDot(dots[k].x, dots[k].y, op.color, clampedWidth(op.width));
                },
                [&](const ColumnOp& op) {
                    for (size_t k = 0; k < op.count; ++k)
                        if (shown(k)) addDot(op.x, op.ys[k], op.colors[k], clampedWidth(op.width));
                },
                [&](const TextOp& op) {
                    const double px = atX(op.x), py = atY(op.y);
                    // Written as a negated test so that an undefined coordinate, which fails each
                    // comparison, is left out too.
                    if (!(std::fabs(px) <= kFarText && std::fabs(py) <= kFarText)) return;
                    const double left = std::floor(px), top = std::floor(py);
                    // The width callback is optional; without it the covered box is just a few
                    // pixels wide, though the text is still written whole.
                    const double extent = shell.textWidth ? shell.textWidth(op) : 0;
                    cover(left, top, left + extent + 2, top + shell.lineHeight + 2, 1, 1);
                    // SVG places text by its baseline, hence the ascent added to the top. The
                    // preserve attribute keeps repeated and leading blanks from being collapsed.
                    out += "<text x=\"" + num(left) + "\" y=\"" + num(top + shell.ascent) + "\" font-family=\"" +
                           escaped(shell.fontFamily) + "\" font-size=\"" + num(shell.fontPixels) + "\"" +
                           (op.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + color(op.color) +
                           "\" xml:space=\"preserve\">" + escaped(op.text) + "</text>\n";
                },
                [&](const PictureOp& op) {
                    // Earlier runs must be written before the backdrop; left open, they would come
                    // out later and show over the picture.
                    runs.endAll();
                    writer.flush();
                    out += backdrop;
                    if (op.picture && shell.picture) out += shell.picture(*op.picture);
                },
            },
            entries[i].op);
    }
    // Ending the runs can still pass lone dots to the writer, so the flush comes second, and both
    // come before the group is closed.
    runs.endAll();
    writer.flush();
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace common
