/*
 * Turns a drawing's record into the text of one SVG document. writeSvg writes the header and opens
 * a clipped group, then hands an SvgSink to walkRecord, which calls the sink's methods in painting
 * order. Each call appends its elements to the same string, so what comes later in the text lies
 * over what came earlier. Coordinates pass through number, which keeps them short and free of
 * exponents, while captions, font names and text pass through escapedMarkup.
 */
#include "drawing/svg_writer.h"

#include "drawing/markup.h"
#include "drawing/vector_walk.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace common {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A coordinate with at most three decimals, no exponent.
void number(std::string& out, double v) {
    // An infinity or NaN would be spelled out as letters, which SVG does not read as a number.
    if (!std::isfinite(v)) v = 0;
    // Thousandths are rounded before printing: 2.34567 becomes 2.346, and -0.0004 becomes a
    // negative zero, which the next line replaces.
    v = std::round(v * 1000) / 1000;
    if (v == 0) v = 0;  // no "-0"
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string_view s(buf, size_t(r.ptr - buf));
    // Zeros are cut only behind a decimal point, so 100 keeps its own.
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

std::string color(Rgb c) {
    static const char* hex = "0123456789abcdef";
    std::string s = "#";
    // Six hex digits from bit 23 down; the top byte is left out, so 0xff102030 gives #102030.
    for (int shift = 20; shift >= 0; shift -= 4) s += hex[(c >> shift) & 0xf];
    return s;
}

std::string stroke(Rgb c, int width) {
    return "stroke=\"" + color(c) + "\" stroke-width=\"" + std::to_string(width) + "\"";
}

// The record's shapes as SVG elements.
class SvgSink : public VectorSink {
public:
    SvgSink(std::string& out, int width, int height, Rgb background, const SvgShell& shell) : out_(out), shell_(shell) {
        // Built once, because the walk asks for the background at the start and again under each
        // picture.
        backdrop_ = "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" fill=\"" +
                    color(background) + "\"/>\n";
    }

    void background() override { out_ += backdrop_; }

    void line(const LineOp& op, double ax, double ay, double bx, double by) override {
        const int w = clampedWidth(op.width);
        // The ends come in either order, and a rect must not have a negative width or height, so
        // the boxes use sorted edges. A plain line keeps its ends as given.
        const double l = std::min(ax, bx), t = std::min(ay, by), r = std::max(ax, bx), b = std::max(ay, by);
        auto rect = [&](double left, double top, double right, double bottom) {
            return "x=\"" + num(left) + "\" y=\"" + num(top) + "\" width=\"" + num(right - left) + "\" height=\"" +
                   num(bottom - top) + "\"";
        };
        if (op.form == LineForm::FilledBox) {
            // No stroke is drawn here, so the rectangle itself grows by half the pen on each side:
            // edges 10 and 20 with a pen of 2 become 9 and 21, a width of 12.
            out_ += "<rect " + rect(l - w / 2.0, t - w / 2.0, r + w / 2.0, b + w / 2.0) + " fill=\"" + color(op.color) +
                    "\"/>\n";
        } else if (op.form == LineForm::Box) {
            // The fill goes first, so that the inner half of the outline's stroke lies over its
            // edge.
            if (op.solid) out_ += "<rect " + rect(l, t, r, b) + " fill=\"" + color(op.fill) + "\"/>\n";
            out_ += "<rect " + rect(l, t, r, b) + " fill=\"none\" " + stroke(op.color, w) +
                    " stroke-linejoin=\"miter\"/>\n";
        } else {
            // The square cap carries the line half a pen past both ends, and lets a line of no
            // length still show as a square.
            out_ += "<line x1=\"" + num(ax) + "\" y1=\"" + num(ay) + "\" x2=\"" + num(bx) + "\" y2=\"" + num(by) +
                    "\" " + stroke(op.color, w) + " stroke-linecap=\"square\"/>\n";
        }
    }

    void circle(const CircleOp& op, double cx, double cy, double r) override {
        out_ += "<circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\" fill=\"" +
                (op.solid ? color(op.fill) : std::string("none")) + "\" " + stroke(op.color, clampedWidth(op.width)) +
                "/>\n";
    }

    void arc(const ArcOp& op, double cx, double cy, double r, const ScreenArc& arc) override {
        // Counter-clockwise on the screen (y down) for a positive sweep;
        // SVG's sweep flag 1 turns clockwise there.
        auto point = [&](double degrees, std::string& d) {
            const double a = degrees * kPi / 180;
            number(d, cx + r * std::cos(a));
            d += ' ';
            number(d, cy - r * std::sin(a));
        };
        std::string d = "M";
        point(arc.startDegrees, d);
        // More than a full turn would only retrace the circle, and would make the two segments
        // below longer than half a turn.
        const double sweep = std::clamp(arc.sweepDegrees, -360.0, 360.0);
        // At most half a turn per segment: a whole circle is two.
        const int parts = std::fabs(sweep) > 180 ? 2 : 1;
        // SVG leaves out an arc whose ends coincide, so a full circle in one segment would vanish.
        // A sweep of 270 from 0 goes through 135 to 270; with no segment over 180 degrees, the
        // large-arc flag can stay 0.
        for (int k = 1; k <= parts; ++k) {
            d += " A" + num(r) + " " + num(r) + " 0 0 " + (sweep > 0 ? "0 " : "1 ");
            point(arc.startDegrees + sweep * k / parts, d);
        }
        out_ += "<path fill=\"none\" " + stroke(op.color, clampedWidth(op.width)) + " stroke-linecap=\"butt\" d=\"" +
                d + "\"/>\n";
    }

    void run(std::span<const RunPoint> points, Rgb c, int width) override {
        out_ += "<polyline fill=\"none\" stroke=\"" + color(c) + "\" stroke-width=\"" + std::to_string(width) +
                "\" stroke-linecap=\"square\" stroke-linejoin=\"round\" points=\"";
        for (size_t i = 0; i < points.size(); ++i) {
            if (i) out_ += ' ';
            number(out_, points[i].x);
            out_ += ',';
            number(out_, points[i].y);
        }
        out_ += "\"/>\n";
    }

    void squares(std::span<const RunPoint> places, Rgb c, int width) override {
        const double w = width;
        out_ += "<path fill=\"" + color(c) + "\" d=\"";
        // One closed subpath for each place, centered on it: a dot at 10, 10 with a pen of 3 gives
        // M8.5 8.5h3v3h-3z.
        for (const RunPoint& p : places) {
            out_ += 'M';
            number(out_, p.x - w / 2);
            out_ += ' ';
            number(out_, p.y - w / 2);
            out_ += 'h';
            number(out_, w);
            out_ += 'v';
            number(out_, w);
            out_ += 'h';
            number(out_, -w);
            out_ += 'z';
        }
        out_ += "\"/>\n";
    }

    void textExtent(const TextOp& op, double& width, double& height) override {
        // Calling an empty std::function throws, so a shell without textWidth yields 0. The walk
        // uses this extent to decide which waiting dots must be drawn before the text.
        width = shell_.textWidth ? shell_.textWidth(op) : 0;
        height = shell_.lineHeight;
    }

    void text(const TextOp& op, double left, double top, double, double) override {
        // SVG places text by its baseline, hence the ascent: a top of 20 with an ascent of 10
        // gives y 30. The box's size is not needed, and xml:space keeps repeated blanks.
        out_ += "<text x=\"" + num(left) + "\" y=\"" + num(top + shell_.ascent) + "\" font-family=\"" +
                escapedMarkup(shell_.fontFamily) + "\" font-size=\"" + num(shell_.fontPixels) + "\"" +
                (op.bold ? " font-weight=\"bold\"" : "") + " fill=\"" + color(op.color) + "\" xml:space=\"preserve\">" +
                escapedMarkup(op.text) + "</text>\n";
    }

    void picture(const RasterPicture& p) override {
        // The shell's answer is already SVG elements, so it goes in unescaped.
        if (shell_.picture) out_ += shell_.picture(p);
    }

private:
    // Both references are borrowed from writeSvg and must outlive the sink.
    std::string& out_;
    const SvgShell& shell_;
    std::string backdrop_;
};

}  // namespace

std::string writeSvg(const DrawingRecord& record, int width, int height, Rgb background, const SvgShell& shell) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) +
           "\">\n<defs><clipPath id=\"area\"><rect width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"/></clipPath></defs>\n";
    if (!shell.title.empty()) out += "<title>" + escapedMarkup(shell.title) + "</title>\n";
    out += "<g clip-path=\"url(#area)\">\n";
    // The sink appends straight to out, so the group has to be open before the walk and closed
    // after it.
    SvgSink sink(out, width, height, background, shell);
    walkRecord(record, width, height, sink);
    out += "</g>\n</svg>\n";
    return out;
}

}  // namespace common
