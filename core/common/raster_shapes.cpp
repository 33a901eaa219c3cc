// SPDX-License-Identifier: LGPL-3.0-only
// The pixel rules here (the cosmetic pen's walk, the 26.6 fixed point, the
// flattening of curves, the fills' scanlines) follow those of Qt 6's raster
// paint engine, so that the core's pixels equal the desktop painter's; a work
// derived from that engine, this file is under Qt's LGPL-3.0 (see the README's License).
#include "raster_shapes.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace common {
namespace {

// --- numbers -----------------------------------------------------------------------------

// Equal to about twelve significant digits (zero equals only itself).
bool nearlyEqual(double a, double b) { return std::fabs(a - b) * 1e12 <= std::min(std::fabs(a), std::fabs(b)); }
// An absolute tolerance, for values compared with zero: nearlyEqual scales its tolerance by the
// smaller operand, so against 0 it accepts nothing but an exact 0.
bool nearlyZero(double d) { return std::fabs(d) <= 1e-12; }
// Equal to about twelve digits, and near zero to about 1e-12 absolute.
bool sameCoordinate(double a, double b) { return (a == 0 || b == 0) ? nearlyZero(a - b) : nearlyEqual(a, b); }

// Half away from zero.
int roundToInt(double d) { return static_cast<int>(d + std::copysign(0.5, d)); }

constexpr double kToDegrees = 180 / std::numbers::pi;
constexpr double kToRadians = std::numbers::pi / 180;
// Control points of a quarter circle lie this part of the radius along the tangents.
constexpr double kQuarterKappa = 0.5522847498;
// Coordinates beyond this many pixels are not rasterised (24.8 fixed point).
constexpr double kCoordinateLimit = (1 << 23) - 1;
// A curve is flat enough for the fill when its control points lie within
// this part of a pixel of its chord.
constexpr double kFillFlatness = 0.25;

// y grows downwards, as in the buffer: (0, -1) is one pixel up. Whether the unit is a device pixel
// or a path's own unit depends on the holder; Outline converts from one to the other.
struct Point {
    double x = 0, y = 0;
    Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    Point operator-(Point o) const { return {x - o.x, y - o.y}; }
    Point operator*(double k) const { return {x * k, y * k}; }
};
// Decides whether a piece goes nowhere or a part is already closed. Both axes use sameCoordinate,
// so two points near the origin that differ by rounding only count as one.
bool samePoint(Point a, Point b) { return sameCoordinate(a.x, b.x) && sameCoordinate(a.y, b.y); }

// A directed segment.
struct Segment {
    Point p1, p2;
    double dx() const { return p2.x - p1.x; }
    double dy() const { return p2.y - p1.y; }
    double length() const { return std::hypot(dx(), dy()); }
    // Relative comparison only, so it is stricter than samePoint next to zero: from x = 0 to x =
    // 1e-20 is not null here, although samePoint takes the two ends for the same point.
    bool isNull() const { return nearlyEqual(p1.x, p2.x) && nearlyEqual(p1.y, p2.y); }
    // The same start, turned a quarter clockwise on the screen.
    Segment normal() const { return {p1, {p1.x + dy(), p1.y - dx()}}; }
    // Divides by the length, so the ends must differ; shiftCubic tests the length of the first
    // step before it asks for a normal.
    Segment unit() const {
        const double len = std::hypot(dx(), dy());
        return {p1, {p1.x + dx() / len, p1.y + dy() / len}};
    }
    // Moves p2 along the present direction and keeps p1. A segment of no length has no direction
    // and is left as it is.
    void setLength(double len) {
        const double old = length();
        if (old > 0) p2 = {p1.x + len * (dx() / old), p1.y + len * (dy() / old)};
    }
    void translate(Point d) { p1 = p1 + d, p2 = p2 + d; }
    // Degrees counter-clockwise from the x axis on the screen, [0, 360).
    double angle() const {
        // dy is negated because y grows downwards: a segment pointing up the screen, dx = 0 and dy
        // = -1, gives atan2(1, 0), which is 90 degrees.
        const double theta = std::atan2(-dy(), dx()) * kToDegrees;
        const double normalized = theta < 0 ? theta + 360 : theta;
        // A tiny negative theta plus 360 rounds to 360 itself; it is returned as 0 so that the
        // result stays below 360.
        return nearlyEqual(normalized, 360) ? 0 : normalized;
    }
    // The counter-clockwise turn in degrees that takes this segment's direction to that of l: from
    // 350 to 10 degrees delta is -340, and the result 20. A segment without a direction gives 0.
    double angleTo(const Segment& l) const {
        if (isNull() || l.isNull()) return 0;
        const double delta = l.angle() - angle();
        const double normalized = delta < 0 ? delta + 360 : delta;
        return nearlyEqual(delta, 360) ? 0 : normalized;
    }
    enum Crossing { None, Within, Beyond };
    // Solves p1 + a * na = l.p1 - b * nb for the two parameters. Within means that both lie in 0
    // to 1, so the segments themselves meet; Beyond means that only their extended lines do. The
    // point is written in both of these cases, but on None (parallel lines, or a denominator that
    // is not finite) it keeps what the caller had in it.
    Crossing crossing(const Segment& l, Point& at) const {
        const Point a = p2 - p1, b = l.p1 - l.p2, c = p1 - l.p1;
        const double denominator = a.y * b.x - a.x * b.y;
        if (denominator == 0 || !std::isfinite(denominator)) return None;
        const double reciprocal = 1 / denominator;
        const double na = (b.y * c.x - b.x * c.y) * reciprocal;
        at = p1 + a * na;
        if (na < 0 || na > 1) return Beyond;
        const double nb = (a.x * c.y - a.y * c.x) * reciprocal;
        if (nb < 0 || nb > 1) return Beyond;
        return Within;
    }
};

// A box given by its corner and (signed) size.
struct Box {
    // The corner is not necessarily the upper left one: a negative w or h makes the box reach left
    // or up from it. The tests below sort the edges before they compare.
    double x = 0, y = 0, w = 0, h = 0;
    // Both sizes must be zero; a box that is flat in one direction only is not null, though it
    // contains and overlaps nothing.
    bool isNull() const { return w == 0 && h == 0; }
    // Inside or on the edge; a box of no width or height holds nothing.
    bool contains(Point p) const {
        // A negative width pulls the left edge out instead of pushing the right one, so l <= r
        // holds whatever the sign: x = 5, w = -3 gives 2 to 5.
        double l = x, r = x;
        (w < 0 ? l : r) += w;
        if (l == r || p.x < l || p.x > r) return false;
        double t = y, b = y;
        (h < 0 ? t : b) += h;
        return !(t == b || p.y < t || p.y > b);
    }
    // A common area of more than nothing.
    bool overlaps(const Box& o) const {
        // Edges are sorted as in contains, but the comparisons are strict: boxes that merely share
        // an edge do not overlap, and neither does a box of no width or no height with anything.
        double l1 = x, r1 = x;
        (w < 0 ? l1 : r1) += w;
        if (l1 == r1) return false;
        double l2 = o.x, r2 = o.x;
        (o.w < 0 ? l2 : r2) += o.w;
        if (l2 == r2 || l1 >= r2 || l2 >= r1) return false;
        double t1 = y, b1 = y;
        (h < 0 ? t1 : b1) += h;
        if (t1 == b1) return false;
        double t2 = o.y, b2 = o.y;
        (o.h < 0 ? t2 : b2) += o.h;
        return !(t2 == b2 || t1 >= b2 || t2 >= b1);
    }
};

// --- cubic curves --------------------------------------------------------------------------

struct Cubic {
    // Points 1 and 4 are the ends of the curve, 2 and 3 its control points. The curve touches the
    // ends but in general not the control points.
    double x1, y1, x2, y2, x3, y3, x4, y4;
    static Cubic of(Point a, Point b, Point c, Point d) { return {a.x, a.y, b.x, b.y, c.x, c.y, d.x, d.y}; }
    Point p1() const { return {x1, y1}; }
    Point p2() const { return {x2, y2}; }
    Point p3() const { return {x3, y3}; }
    Point p4() const { return {x4, y4}; }

    // Repeated interpolation between neighbouring points, four to three to two to one, first for x
    // and then for y with the same temporaries. x must be stored before the second round
    // overwrites them.
    Point at(double t) const {
        const double m = 1 - t;
        double a = x1 * m + x2 * t, b = x2 * m + x3 * t, c = x3 * m + x4 * t;
        a = a * m + b * t, b = b * m + c * t;
        const double x = a * m + b * t;
        a = y1 * m + y2 * t, b = y2 * m + y3 * t, c = y3 * m + y4 * t;
        a = a * m + b * t, b = b * m + c * t;
        return {x, a * m + b * t};
    }
    // Not of unit length: the derivative turned a quarter.
    Point normalAt(double t) const {
        const double m = 1 - t, a = m * m, b = t * m, c = t * t;
        return {(y2 - y1) * a + (y3 - y2) * b + (y4 - y3) * c, -(x2 - x1) * a - (x3 - x2) * b - (x4 - x3) * c};
    }
    // Cuts at t = 0.5. The first of the pair is the part from the start; both share the middle
    // point m exactly, so nothing opens between them.
    std::pair<Cubic, Cubic> halves() const {
        const auto mid = [](Point a, Point b) { return (a + b) * 0.5; };
        const Point m12 = mid(p1(), p2()), m23 = mid(p2(), p3()), m34 = mid(p3(), p4());
        const Point m123 = mid(m12, m23), m234 = mid(m23, m34), m = mid(m123, m234);
        return {of(p1(), m12, m123, m), of(m, m234, m34, p4())};
    }
    // The box of the control points.
    Box bounds() const {
        // The curve lies within the hull of its four points, so it can't leave this box, but the
        // box may be larger than the curve. That makes it fit for rejecting curves, not for
        // measuring them.
        double xmin = x1, xmax = x1, ymin = y1, ymax = y1;
        for (double v : {x2, x3, x4}) {
            if (v < xmin) xmin = v;
            else if (v > xmax) xmax = v;
        }
        for (double v : {y2, y3, y4}) {
            if (v < ymin) ymin = v;
            else if (v > ymax) ymax = v;
        }
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }
    // When the first control point sits on the start it gives no direction, so the next point that
    // differs is taken. Only a curve with all four points in one place yields a null segment.
    Segment startTangent() const {
        Segment t{p1(), p2()};
        if (t.isNull()) t = {p1(), p3()};
        if (t.isNull()) t = {p1(), p4()};
        return t;
    }
    // Cuts at t: this becomes the part after, left the part before.
    void cutAt(double t, Cubic& left) {
        // Works in place, so the order counts. left.x3 first holds the point between x2 and x3,
        // because x2 and x3 are about to be overwritten; it gets its final value only after the
        // new x2 has been derived from it.
        left.x1 = x1, left.y1 = y1;
        left.x2 = x1 + t * (x2 - x1), left.y2 = y1 + t * (y2 - y1);
        left.x3 = x2 + t * (x3 - x2), left.y3 = y2 + t * (y3 - y2);
        x3 = x3 + t * (x4 - x3), y3 = y3 + t * (y4 - y3);
        x2 = left.x3 + t * (x3 - left.x3), y2 = left.y3 + t * (y3 - left.y3);
        left.x3 = left.x2 + t * (left.x3 - left.x2), left.y3 = left.y2 + t * (left.y3 - left.y2);
        left.x4 = x1 = left.x3 + t * (x2 - left.x3);
        left.y4 = y1 = left.y3 + t * (y2 - left.y3);
    }
    Cubic between(double t0, double t1) const {
        // The whole range returns the curve untouched, free of rounding. Otherwise t0 must be
        // below 1, as the second cut divides by 1 - t0.
        if (t0 == 0 && t1 == 1) return *this;
        Cubic rest = *this, part{};
        rest.cutAt(t0, part);
        // The second parameter counts on what the first cut left over: for 0.25 to 0.75, rest
        // covers 0.25 to 1, and the end lies at 0.5 / 0.75, two thirds of it.
        rest.cutAt((t1 - t0) / (1 - t0), part);
        return part;
    }
    // The end points of straight pieces that follow the curve to within
    // threshold pixels (the start not included), appended.
    void flatten(std::vector<Point>& out, double threshold) const {
        // A depth-first walk without recursion. Each halving lowers the level by one and raises
        // top by one, so levels[top] + top never exceeds 9 and ten entries are enough. Level 0 is
        // emitted whether flat or not, which bounds the result to 512 pieces.
        Cubic stack[10];
        int levels[10];
        stack[0] = *this;
        levels[0] = 9;
        int top = 0;
        while (top >= 0) {
            Cubic* b = &stack[top];
            const double dy = b->y4 - b->y1, dx = b->x4 - b->x1;
            double l = std::fabs(dx) + std::fabs(dy), d;
            if (l > 1) {
                // Each cross product is a control point's distance from the chord times the
                // chord's length, so d is compared with threshold times a length rather than
                // divided by it. The Manhattan length in l avoids a square root and is at most
                // about 1.4 times the true one.
                d = std::fabs(dx * (b->y1 - b->y2) - dy * (b->x1 - b->x2)) +
                    std::fabs(dx * (b->y1 - b->y3) - dy * (b->x1 - b->x3));
            } else {
                // For a chord of a pixel or less the cross products say little: a loop whose ends
                // meet would look flat. The control points' distances from the start are summed
                // instead.
                d = std::fabs(b->x1 - b->x2) + std::fabs(b->y1 - b->y2) + std::fabs(b->x1 - b->x3) +
                    std::fabs(b->y1 - b->y3);
                l = 1;
            }
            if (d < threshold * l || levels[top] == 0) {
                out.push_back(b->p4());
                --top;
            } else {
                // halves() returns copies, so b[0] may be overwritten in the same statement. The
                // half nearer the start goes on top of the stack and is handled first, which keeps
                // the points in the curve's order.
                std::tie(b[1], b[0]) = b->halves();
                levels[top + 1] = --levels[top];
                ++top;
            }
        }
    }
};

// The weights of a cubic's four points at t, for one parameter and any coordinates: t = 0.5 gives
// 0.125, 0.375, 0.375, 0.125. b and c hold the plain squares until a and d have been built from
// them.
void weights(double t, double& a, double& b, double& c, double& d) {
    const double m = 1 - t;
    b = m * m;
    c = t * t;
    d = c * t;
    a = b * m;
    b *= 3 * t;
    c *= 3 * m;
}

// --- offset curves: one side of a wide pen along a cubic ------------------------------------

enum class Shift { Ok, Discard, Split, Circle };

// Compares a curve and its shifted copy at t = 0.25, 0.5 and 0.75. The squared distance must be
// near offset squared, and the shift must run along the normal, not slide along the curve. With
// offset 10 and threshold 0.05 the squared distance may be 95 to 105, so the distance is about
// 9.75 to 10.25.
Shift offsetQuality(const Cubic& b1, const Cubic& b2, double offset, double threshold) {
    const double o2 = offset * offset;
    const double maxDistLine = threshold * offset * offset;
    const double maxDistNormal = threshold * offset;
    const int divisions = 4;
    const double spacing = 1.0 / divisions;
    double t = spacing;
    for (int i = 1; i < divisions; ++i, t += spacing) {
        const Point p1 = b1.at(t), p2 = b2.at(t);
        double d = (p1.x - p2.x) * (p1.x - p2.x) + (p1.y - p2.y) * (p1.y - p2.y);
        if (std::fabs(d - o2) > maxDistLine) return Shift::Split;
        const Point n = b1.normalAt(t);
        const double l = std::fabs(n.x) + std::fabs(n.y);
        if (l != 0) {
            d = std::fabs(n.x * (p1.y - p2.y) - n.y * (p1.x - p2.x)) / l;
            if (d > maxDistNormal) return Shift::Split;
        }
    }
    return Shift::Ok;
}

// A vector of length 1 to the left of v as seen on the screen: v = (1, 0), to the right, gives (0,
// -1), upwards. v must not be zero.
Point unitNormal(Point v) { return Segment{{}, v}.normal().unit().p2; }

// Moves the control polygon of orig sideways by offset and writes the cubic of the moved points to
// shifted. Discard means that there is no direction to shift along, Split that the result strays
// too far and the caller should halve the curve, Circle that two arcs serve better. On Discard and
// Circle shifted is not written.
Shift shiftCubic(const Cubic& orig, Cubic& shifted, double offset, double threshold) {
    const bool p12 = nearlyEqual(orig.x1, orig.x2) && nearlyEqual(orig.y1, orig.y2);
    const bool p23 = nearlyEqual(orig.x2, orig.x3) && nearlyEqual(orig.y2, orig.y3);
    const bool p34 = nearlyEqual(orig.x3, orig.x4) && nearlyEqual(orig.y3, orig.y4);
    // Coinciding neighbours are merged first, because a step of no length has no normal. map finds
    // each original point in the reduced list: when the first two points coincide it is 0, 0, 1,
    // 2.
    Point points[4];
    int map[4];
    int np = 0;
    points[np++] = orig.p1();
    map[0] = 0;
    if (!p12) points[np++] = orig.p2();
    map[1] = np - 1;
    if (!p23) points[np++] = orig.p3();
    map[2] = np - 1;
    if (!p34) points[np++] = orig.p4();
    map[3] = np - 1;
    if (np == 1) return Shift::Discard;

    const Box box = orig.bounds();
    // A curve much smaller than the pen that still has four distinct points may be a hairpin;
    // moving its polygon by many times its own size would give a useless shape.
    if (np == 4 && box.w < .1 * offset && box.h < .1 * offset) {
        // The operator order of this weight is as the painter has it.
        const double l = (orig.x1 - orig.x2) * (orig.x1 - orig.x2) +
                         (orig.y1 - orig.y2) * (orig.y1 - orig.y2) * (orig.x3 - orig.x4) * (orig.x3 - orig.x4) +
                         (orig.y3 - orig.y4) * (orig.y3 - orig.y4);
        // The product of the directions in which the curve starts and ends; below zero it has
        // turned by more than a quarter.
        const double dot = (orig.x1 - orig.x2) * (orig.x3 - orig.x4) + (orig.y1 - orig.y2) * (orig.y3 - orig.y4);
        // Close points that turn back: a half circle.
        if (dot < 0 && dot * dot < 0.8 * l) return Shift::Circle;
    }

    Point out[4];
    const Point first = points[1] - points[0];
    // unitNormal divides by this length, so a step that vanished in the subtraction ends here.
    if (!Segment{{}, first}.length()) return Shift::Discard;
    Point prevNormal = unitNormal(first);
    out[0] = points[0] + prevNormal * offset;
    for (int i = 1; i < np - 1; ++i) {
        const Point nextNormal = unitNormal(points[i + 1] - points[i]);
        const Point sum = prevNormal + nextNormal;
        // r is 1 plus the cosine of the turn between the two normals, and sum * offset / r is
        // where the two shifted edges meet. At a right angle, normals (0, -1) and (1, 0), r is 1
        // and the corner moves by (1, -1) times offset. When the polygon turns straight back r is
        // 0 and the edges don't meet, so the previous normal alone is used.
        const double r = 1.0 + prevNormal.x * nextNormal.x + prevNormal.y * nextNormal.y;
        if (nearlyZero(r)) out[i] = points[i] + prevNormal * offset;
        else out[i] = points[i] + sum * (offset / r);
        prevNormal = nextNormal;
    }
    out[np - 1] = points[np - 1] + prevNormal * offset;
    shifted = Cubic::of(out[map[0]], out[map[1]], out[map[2]], out[map[3]]);
    // Two distinct points are a straight line, whose shift is exact; only a real curve needs the
    // comparison.
    if (np > 2) return offsetQuality(orig, shifted, offset, threshold);
    return Shift::Ok;
}

// Replaces a hairpin by two arcs around it: from the normal at its start over a middle point to
// the normal at its end. Writes o[0] and o[1], so the caller must have room for two. If the first
// or last control step has no length it returns false and writes nothing.
bool addHalfCircle(const Cubic& b, double offset, Cubic* o) {
    Point normals[3];
    normals[0] = {b.y2 - b.y1, b.x1 - b.x2};
    double dist = std::sqrt(normals[0].x * normals[0].x + normals[0].y * normals[0].y);
    if (nearlyZero(dist)) return false;
    normals[0] = {normals[0].x / dist, normals[0].y / dist};
    normals[2] = {b.y4 - b.y3, b.x3 - b.x4};
    dist = std::sqrt(normals[2].x * normals[2].x + normals[2].y * normals[2].y);
    if (nearlyZero(dist)) return false;
    normals[2] = {normals[2].x / dist, normals[2].y / dist};
    normals[1] = {b.x1 - b.x2 - b.x3 + b.x4, b.y1 - b.y2 - b.y3 + b.y4};
    // The sum above is the end's direction less the start's; dividing by the negative length turns
    // it round, so the middle normal points the way the hairpin heads before it turns back.
    const double n1 = -1 * std::sqrt(normals[1].x * normals[1].x + normals[1].y * normals[1].y);
    normals[1] = {normals[1].x / n1, normals[1].y / n1};

    double angles[2];
    double sign = 1;
    for (int i = 0; i < 2; ++i) {
        double cosA = normals[i].x * normals[i + 1].x + normals[i].y * normals[i + 1].y;
        // Rounding can take the product of two unit vectors just past 1, where acos has no value.
        // The angle is then kept as a part of a half turn, so a quarter turn is 0.5.
        cosA = std::clamp(cosA, -1.0, 1.0);
        angles[i] = std::acos(cosA) * std::numbers::inv_pi;
    }
    // More than a half turn in total means that the arcs would go the long way round. The middle
    // normal is flipped and each angle replaced by the rest of its half turn: 0.6 and 0.6 become
    // 0.4 and 0.4. sign reverses the tangents to match.
    if (angles[0] + angles[1] > 1) {
        normals[1] = {-normals[1].x, -normals[1].y};
        angles[0] = 1 - angles[0];
        angles[1] = 1 - angles[1];
        sign = -1;
    }
    Point circle[3];
    circle[0] = b.p1() + normals[0] * offset;
    circle[1] = Point{0.5 * (b.x1 + b.x4), 0.5 * (b.y1 + b.y4)} + normals[1] * offset;
    circle[2] = b.p4() + normals[2] * offset;
    for (int i = 0; i < 2; ++i) {
        // The length of the control arms, in proportion to the angle: a quarter turn, 0.5, gives
        // kQuarterKappa times the offset, as on a quarter circle.
        const double kappa = 2.0 * kQuarterKappa * sign * offset * angles[i];
        o->x1 = circle[i].x, o->y1 = circle[i].y;
        o->x2 = circle[i].x - normals[i].y * kappa, o->y2 = circle[i].y + normals[i].x * kappa;
        o->x3 = circle[i + 1].x + normals[i + 1].y * kappa, o->y3 = circle[i + 1].y - normals[i + 1].x * kappa;
        o->x4 = circle[i + 1].x, o->y4 = circle[i + 1].y;
        ++o;
    }
    return true;
}

// The cubics that follow b at offset pixels to its left on the screen (its
// right in the usual orientation), at most maxSegments; their count.
int offsetCubics(const Cubic& curve, Cubic* segments, int maxSegments, double offset, float threshold) {
    if (nearlyEqual(curve.x1, curve.x2) && nearlyEqual(curve.x1, curve.x3) && nearlyEqual(curve.x1, curve.x4) &&
        nearlyEqual(curve.y1, curve.y2) && nearlyEqual(curve.y1, curve.y3) && nearlyEqual(curve.y1, curve.y4))
        return 0;
    // From here on this is a limit on pieces written plus pieces waiting, one less than the room
    // in segments.
    --maxSegments;
    Cubic stack[10];
    Cubic* b;
    Cubic* o;
    // Each round starts over from the whole curve; a round that runs out of room is repeated with
    // a looser threshold, and what it wrote is overwritten.
    for (;;) {
        stack[0] = curve;
        b = stack;
        o = segments;
        bool again = false, givenUp = false;
        while (b >= stack) {
            const int depth = int(b - stack) + 1;
            // Pieces written plus pieces waiting grow by one at most in a step: a halving adds one
            // waiting piece, a hairpin writes two for one. So the test for equality can't be
            // jumped over, and there is always a place for each waiting piece if the search is
            // given up.
            if (depth == 10 || (o - segments == maxSegments - depth)) {
                // Too many pieces: the same with a looser fit.
                threshold *= 1.5;
                // Starting from 0.25 the rounds use 0.375, 0.5625, 0.84, 1.27 and 1.9; the next
                // step passes 2 and ends the search.
                if (threshold > 2.0) givenUp = true;
                else again = true;
                break;
            }
            // The attempt is written straight to *o. When it is refused o stays where it is, and
            // the next attempt overwrites it.
            const Shift res = shiftCubic(*b, *o, offset, threshold);
            if (res == Shift::Discard) {
                --b;
            } else if (res == Shift::Ok) {
                ++o;
                --b;
            } else if (res == Shift::Circle && maxSegments - (o - segments) >= 2) {
                if (addHalfCircle(*b, offset, o)) o += 2;
                --b;
            } else {
                // The half nearer the start goes on top, so that the pieces come out in the order
                // of the curve and join end to start.
                std::tie(b[1], b[0]) = b->halves();
                ++b;
            }
        }
        if (again) continue;
        if (givenUp) {
            // The pieces still waiting are taken as they come, without further halving. Split is
            // accepted here because shiftCubic has filled the result before it judges it; after
            // Discard or Circle there is nothing in *o to keep.
            while (b >= stack) {
                const Shift res = shiftCubic(*b, *o, offset, threshold);
                if (res == Shift::Ok || res == Shift::Split) ++o;
                --b;
            }
        }
        return int(o - segments);
    }
}

// --- paths ----------------------------------------------------------------------------------

enum class Kind : std::uint8_t { Move, Line, Curve, CurveData };
// A cubic takes three elements: Curve with the first control point, then two CurveData with the
// second control point and the end. It starts at the point of the element before it. Readers fetch
// the two that follow a Curve without testing for them, so the three must stay together.
struct Element {
    Kind kind;
    Point p;
};
using Path = std::vector<Element>;

// The parameter on a quarter circle's cubic where it reaches the angle
// (degrees, 0 to 90), by Newton's method on both coordinates.
double parameterForAngle(double angle) {
    // The ends are answered directly. At t = 0 the derivative of the x polynomial is zero, and the
    // step below would divide by it.
    if (nearlyZero(angle)) return 0;
    if (nearlyEqual(angle, 90)) return 1;
    const double radians = angle * kToRadians;
    const double cosAngle = std::cos(radians), sinAngle = std::sin(radians);
    constexpr double K = kQuarterKappa;
    // The angle's share of the quarter is a close first guess, so two steps each are enough. The
    // cubic is not exactly a circle, so the t that fits the cosine and the one that fits the sine
    // differ slightly; their mean is returned.
    double tc = angle / 90;
    for (int i = 0; i < 2; ++i)
        tc -= ((((2 - 3 * K) * tc + 3 * (K - 1)) * tc) * tc + 1 - cosAngle) / (((6 - 9 * K) * tc + 6 * (K - 1)) * tc);
    double ts = tc;
    for (int i = 0; i < 2; ++i)
        ts -= ((((3 * K - 2) * ts - 6 * K + 3) * ts + 3 * K) * ts - sinAngle) /
              (((9 * K - 6) * ts + 12 * K - 6) * ts + 3 * K);
    return 0.5 * (tc + ts);
}

// The point of the ellipse at an angle in degrees, counter-clockwise from the right, worked out on
// the same quarter cubic that arcCubics uses, so that it lies on the drawn curve and not on the
// true ellipse.
Point ellipsePoint(const Box& r, double angle) {
    const double w2 = r.w / 2, h2 = r.h / 2;
    // Brings any angle into 0 to 360: for -90 the floor is -1 and theta becomes 270.
    const double theta = angle - 360 * static_cast<int>(std::floor(angle / 360));
    double t = theta / 90;
    const int quadrant = static_cast<int>(t);
    t -= quadrant;
    t = parameterForAngle(90 * t);
    // One cubic from the x axis to the y axis serves all quarters by mirroring, so the odd ones
    // run it backwards: 120 degrees is 30 into quarter 1, and the mirrored quarter is needed at
    // 60.
    if (quadrant & 1) t = 1 - t;
    double a, b, c, d;
    weights(t, a, b, c, d);
    Point p{a + b + c * kQuarterKappa, d + c + b * kQuarterKappa};
    if (quadrant == 1 || quadrant == 2) p.x = -p.x;
    // Quarters 0 and 1 are the upper half, where y is negative on the screen: 90 degrees gives (0,
    // -1), the top.
    if (quadrant == 0 || quadrant == 1) p.y = -p.y;
    return Point{r.x + r.w / 2, r.y + r.h / 2} + Point{w2 * p.x, h2 * p.y};
}

// The cubics of an arc of the ellipse in the box from startAngle turning
// sweep degrees: their control and end points, three a cubic; the arc's start.
Point arcCubics(const Box& r, double startAngle, double sweep, std::vector<Point>& curves) {
    curves.clear();
    if (r.isNull()) return {};
    const double x = r.x, y = r.y, w = r.w, w2 = r.w / 2, w2k = w2 * kQuarterKappa;
    const double h = r.h, h2 = r.h / 2, h2k = h2 * kQuarterKappa;
    // The whole ellipse as four cubics, clockwise on the screen: 0 is the rightmost point, 3 the
    // bottom, 6 the left, 9 the top, and 12 the rightmost again. Neighbouring cubics share their
    // end point, hence 13 points and not 16.
    const Point points[13] = {
        {x + w, y + h2},
        {x + w, y + h2 + h2k}, {x + w2 + w2k, y + h}, {x + w2, y + h},
        {x + w2 - w2k, y + h}, {x, y + h2 + h2k}, {x, y + h2},
        {x, y + h2 - h2k}, {x + w2 - w2k, y}, {x + w2, y},
        {x + w2 + w2k, y}, {x + w, y + h2 - h2k}, {x + w, y + h2},
    };
    sweep = std::clamp(sweep, -360.0, 360.0);
    // Full turns from the rightmost point are copied from the table without any cutting. A
    // positive sweep is counter-clockwise and so reads the table backwards, from 12 down to 0.
    if (startAngle == 0.0) {
        if (sweep == 360.0) {
            for (int i = 11; i >= 0; --i) curves.push_back(points[i]);
            return points[12];
        }
        if (sweep == -360.0) {
            for (int i = 1; i <= 12; ++i) curves.push_back(points[i]);
            return points[0];
        }
    }
    // Quarters are numbered counter-clockwise and may be negative or above 3. Start 30 and sweep
    // 90 give quarters 0 and 1 with startT and endT both a third: the last two thirds of the first
    // quarter and the first third of the next.
    int startSegment = static_cast<int>(std::floor(startAngle / 90));
    int endSegment = static_cast<int>(std::floor((startAngle + sweep) / 90));
    double startT = (startAngle - startSegment * 90) / 90;
    double endT = (startAngle + sweep - endSegment * 90) / 90;
    const int delta = sweep > 0 ? 1 : -1;
    // Turning clockwise, a quarter is entered at its other end, so the positions within it are
    // counted from there.
    if (delta < 0) {
        startT = 1 - startT;
        endT = 1 - endT;
    }
    // Starting where a quarter ends is the same as starting the next one at 0, and ending where
    // one starts the same as ending the previous one at 1. Without this an empty cubic would be
    // added: start 0, sweep 90 would touch quarter 1 as well.
    if (nearlyZero(startT - 1)) {
        startT = 0;
        startSegment += delta;
    }
    if (nearlyZero(endT)) {
        endT = 1;
        endSegment -= delta;
    }
    startT = parameterForAngle(startT * 90);
    endT = parameterForAngle(endT * 90);
    const bool splitAtStart = !nearlyZero(startT);
    const bool splitAtEnd = !nearlyZero(endT - 1);
    const int end = endSegment + delta;
    // After these moves a sweep of nothing from the border of a quarter has no quarter left to
    // walk. Start 0, sweep 0 returns the rightmost point and no curves.
    if (startSegment == end) {
        // Translates a counter-clockwise quarter number into the clockwise table: quarter 0, from
        // right to top, is the table's last cubic, points 9 to 12. Adding 4 before the second
        // remainder keeps negative numbers in range, so -1 is treated as 3.
        const int quadrant = 3 - ((startSegment % 4) + 4) % 4;
        const int j = 3 * quadrant;
        return delta > 0 ? points[j + 3] : points[j];
    }
    const Point startPoint = ellipsePoint(r, startAngle), endPoint = ellipsePoint(r, startAngle + sweep);
    for (int i = startSegment; i != end; i += delta) {
        const int quadrant = 3 - ((i % 4) + 4) % 4;
        const int j = 3 * quadrant;
        Cubic b = delta > 0 ? Cubic::of(points[j + 3], points[j + 2], points[j + 1], points[j])
                            : Cubic::of(points[j], points[j + 1], points[j + 2], points[j + 3]);
        // Start and end at the same place within one quarter: an arc of no length, so only its
        // start is given.
        if (startSegment == endSegment && nearlyEqual(startT, endT)) return startPoint;
        if (i == startSegment) {
            if (i == endSegment && splitAtEnd) b = b.between(startT, endT);
            else if (splitAtStart) b = b.between(startT, 1);
        } else if (i == endSegment && splitAtEnd) {
            b = b.between(0, endT);
        }
        curves.push_back(b.p2());
        curves.push_back(b.p3());
        curves.push_back(b.p4());
    }
    // The end from ellipsePoint replaces that of the cut cubic, which carries the rounding of the
    // cuts.
    if (!curves.empty()) curves.back() = endPoint;
    return startPoint;
}

// A full circle as four cubics, clockwise on the screen from its rightmost point.
Path circlePath(const Box& r) {
    // A box of no size leaves the path with its move alone, which callers recognise by a size
    // below 2.
    std::vector<Point> curves;
    const Point start = arcCubics(r, 0, -360, curves);
    Path path{{Kind::Move, start}};
    for (size_t i = 0; i < curves.size(); i += 3) {
        path.push_back({Kind::Curve, curves[i]});
        path.push_back({Kind::CurveData, curves[i + 1]});
        path.push_back({Kind::CurveData, curves[i + 2]});
    }
    return path;
}

// An arc as a path is built: a move to its start, a line to where its
// cubics begin and the cubics, each left out when it goes nowhere.
Path arcPath(const Box& r, double startAngle, double sweep) {
    if (r.isNull()) return {};
    Path path{{Kind::Move, ellipsePoint(r, startAngle)}};
    std::vector<Point> curves;
    const Point start = arcCubics(r, startAngle, sweep, curves);
    // arcCubics may take its start from the table while the move used ellipsePoint; the two can
    // differ in their last digits, and samePoint keeps that from becoming a piece of its own.
    if (!samePoint(start, path.back().p)) path.push_back({Kind::Line, start});
    for (size_t i = 0; i < curves.size(); i += 3) {
        const Point last = path.back().p;
        if (samePoint(last, curves[i]) && samePoint(curves[i], curves[i + 1]) && samePoint(curves[i + 1], curves[i + 2]))
            continue;
        path.push_back({Kind::Curve, curves[i]});
        path.push_back({Kind::CurveData, curves[i + 1]});
        path.push_back({Kind::CurveData, curves[i + 2]});
    }
    return path;
}

// --- spans ---------------------------------------------------------------------------------

// Below, up to the drawings' entry points at the end, a color is a word of
// the buffer's channel order: the entry points convert the caller's colors
// once, and nothing between reads a channel by its name (scaleChannels
// scales all four alike, in either order).

// A run of pixels in a row, clipped to the buffer.
void span(PixelBuffer& b, int x, int len, int y, Pixel color) {
    // Runs that are empty or stick out of the buffer are accepted and cut here, so the fills
    // needn't clip each run: at x = -3 a length of 5 writes pixels 0 and 1.
    if (len <= 0 || y < 0 || y >= b.height()) return;
    const int from = std::max(x, 0), to = std::min(x + len, b.width());
    if (from >= to) return;
    Pixel* row = b.row(y);
    std::fill(row + from, row + to, color);
}

// --- the one-pixel pen ---------------------------------------------------------------------

// Lengths on a grid of 1/64 pixel; steps along a line in 16 fraction bits.
constexpr int kHalf26 = 32;
// Truncates towards zero, as the walk expects: 1.5 becomes 96.
int to26(double v) { return static_cast<int>(v * 64.); }
// A quotient with 16 fraction bits: 32 over 64 gives 32768, half a pixel per step. b must not be
// zero.
std::int64_t fixedDivide(std::int64_t a, std::int64_t b) { return a * (1 << 16) / b; }

// Walks a path piece by piece and keeps the last pixel and direction between pieces, so that the
// pixel where two pieces meet is neither painted twice nor left out. The pieces of a path must
// therefore be drawn in its order with the same object.
class ThinStroker {
public:
    ThinStroker(PixelBuffer& b, Pixel color, bool caps) : b_(b), color_(color), caps_(caps) {
        // The clipping box is a pixel larger than the buffer on each side, so that the place where
        // a line is cut lies outside what is seen.
        xmin_ = -1, xmax_ = b.width() + 1, ymin_ = -1, ymax_ = b.height() + 1;
    }

    // One line, its ends capped (half a pixel beyond each) when the pen has caps.
    void drawLine(double x1, double y1, double x2, double y2) {
        line(x1, y1, x2, y2, caps_ ? kCapBegin | kCapEnd : 0);
    }

    void drawPath(const Path& path) {
        size_t i = 0;
        const size_t n = path.size();
        while (i < n) {
            Point p = path[i].p;
            // A new part must not be joined to the last pixel of the one before.
            lastPixel_ = {INT_MIN, INT_MIN};
            size_t e = i + 1;
            while (e < n && path[e].kind != Kind::Move) ++e;
            const size_t lastIndex = e - 1;
            // Compared exactly: a part whose ends differ by rounding alone counts as open and gets
            // caps.
            const bool closed = path[i].p.x == path[lastIndex].p.x && path[i].p.y == path[lastIndex].p.y;
            if (closed && e - i >= 2) {
                const Point p1 = path[e - 2].p, p2 = path[e - 1].p;
                // Puts the stroker in the state it will have after the last piece, so that the
                // first piece can already fit itself to it. For a curve the two points are the
                // second control point and the end, the direction in which it closes.
                lastPointOf(p1.x, p1.y, p2.x, p2.y);
            }
            int caps = (!closed && caps_) ? kCapBegin : 0;
            ++i;
            while (i < e) {
                if (path[i].kind == Kind::Line) {
                    if (!closed && caps_ && i == e - 1) caps |= kCapEnd;
                    line(p.x, p.y, path[i].p.x, path[i].p.y, caps);
                    p = path[i].p;
                    ++i;
                } else {
                    // A curve takes three elements, so it is the last piece when it begins three
                    // before the end.
                    if (!closed && caps_ && i == e - 3) caps |= kCapEnd;
                    cubic(p, path[i].p, path[i + 1].p, path[i + 2].p, caps);
                    p = path[i + 2].p;
                    i += 3;
                }
                // Only the first piece carries the opening cap; inner joints get none from here.
                caps = 0;
            }
        }
    }

private:
    enum { kCapBegin = 1, kCapEnd = 2 };
    enum { kNoDirection = 0, kTopToBottom = 1, kBottomToTop = 2, kLeftToRight = 4, kRightToLeft = 8 };
    // Exclusive or with one of these turns a direction into its opposite, 1 into 2 and 4 into 8,
    // so that a piece doubling back on the one before is found with one comparison.
    static constexpr int kVertical = 3, kHorizontal = 12;
    struct IPoint {
        int x, y;
    };

    // Exchanges the two flags when a line's ends are exchanged, so that each cap stays with its
    // own end.
    static int swapCaps(int caps) { return ((caps & kCapBegin) << 1) | ((caps & kCapEnd) >> 1); }

    void plot(int x, int y) {
        // The walk may run a pixel outside the buffer, as the clipping box allows it, so each
        // pixel is tested here.
        if (x >= 0 && y >= 0 && x < b_.width() && y < b_.height()) b_.row(y)[x] = color_;
    }

    // True when nothing of the line is left within a pixel of the buffer.
    bool clip(double& x1, double& y1, double& x2, double& y2) {
        // The order is x first, then y with the points already cut. The divisions can't meet a
        // zero: a coordinate is only cut when the other end lies on the far side of that edge.
        if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return true;
        if (x1 < xmin_) {
            if (x2 <= xmin_) return clipped();
            y1 += (y2 - y1) / (x2 - x1) * (xmin_ - x1);
            x1 = xmin_;
        } else if (x1 > xmax_) {
            if (x2 >= xmax_) return clipped();
            y1 += (y2 - y1) / (x2 - x1) * (xmax_ - x1);
            x1 = xmax_;
        }
        if (x2 < xmin_) {
            // The far end is no longer the true one. With x at INT_MIN, line() draws this piece
            // without fitting it to the one before.
            lastPixel_.x = INT_MIN;
            y2 += (y2 - y1) / (x2 - x1) * (xmin_ - x2);
            x2 = xmin_;
        } else if (x2 > xmax_) {
            lastPixel_.x = INT_MIN;
            y2 += (y2 - y1) / (x2 - x1) * (xmax_ - x2);
            x2 = xmax_;
        }
        if (y1 < ymin_) {
            if (y2 <= ymin_) return clipped();
            x1 += (x2 - x1) / (y2 - y1) * (ymin_ - y1);
            y1 = ymin_;
        } else if (y1 > ymax_) {
            if (y2 >= ymax_) return clipped();
            x1 += (x2 - x1) / (y2 - y1) * (ymax_ - y1);
            y1 = ymax_;
        }
        if (y2 < ymin_) {
            lastPixel_.x = INT_MIN;
            x2 += (x2 - x1) / (y2 - y1) * (ymin_ - y2);
            y2 = ymin_;
        } else if (y2 > ymax_) {
            lastPixel_.x = INT_MIN;
            x2 += (x2 - x1) / (y2 - y1) * (ymax_ - y2);
            y2 = ymax_;
        }
        return false;
    }
    bool clipped() {
        lastPixel_.x = INT_MIN;
        return true;
    }

    // For a closed outline: the direction and last pixel of its last piece,
    // so that its first piece neither repeats nor misses the pixel where they meet.
    void lastPointOf(double rx1, double ry1, double rx2, double ry2) {
        // Repeats the arithmetic of line() without painting, so the two must be changed together,
        // or a closed outline gets a double or missing pixel where it starts.
        lastPixel_ = {INT_MIN, INT_MIN};
        if (clip(rx1, ry1, rx2, ry2)) return;
        int x1 = to26(rx1), y1 = to26(ry1), x2 = to26(rx2), y2 = to26(ry2);
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        if (dx < dy) {
            bool swapped = false;
            if (y1 > y2) {
                swapped = true;
                std::swap(y1, y2), std::swap(x1, x2);
            }
            const std::int64_t xinc = fixedDivide(x2 - x1, y2 - y1);
            std::int64_t x = std::int64_t(x1) * (1 << 10);
            const int y = (y1 + kHalf26) >> 6, ys = (y2 + kHalf26) >> 6;
            const int round = xinc > 0 ? kHalf26 : 0;
            if (y != ys) {
                x += ((std::int64_t(y) * (1 << 6)) + round - y1) * xinc >> 6;
                // Rows are always computed from the top down. For a piece going up the last pixel
                // is thus the topmost, row y; for one going down it is in row ys - 1.
                if (swapped) {
                    lastPixel_ = {int(x >> 16), y};
                    lastDir_ = kBottomToTop;
                } else {
                    lastPixel_ = {int((x + (ys - y - 1) * xinc) >> 16), ys - 1};
                    lastDir_ = kTopToBottom;
                }
                // Less than a quarter pixel of drift per row counts as running along the axis, 1
                // << 14 being a quarter of 1 << 16.
                lastAxisAligned_ = std::abs(xinc) < (1 << 14);
            }
        } else {
            if (!dx) return;
            bool swapped = false;
            if (x1 > x2) {
                swapped = true;
                std::swap(x1, x2), std::swap(y1, y2);
            }
            const std::int64_t yinc = fixedDivide(y2 - y1, x2 - x1);
            std::int64_t y = std::int64_t(y1) * (1 << 10);
            const int x = (x1 + kHalf26) >> 6, xs = (x2 + kHalf26) >> 6;
            const int round = yinc > 0 ? kHalf26 : 0;
            if (x != xs) {
                y += ((std::int64_t(x) * (1 << 6)) + round - x1) * yinc >> 6;
                if (swapped) {
                    lastPixel_ = {x, int(y >> 16)};
                    lastDir_ = kRightToLeft;
                } else {
                    lastPixel_ = {xs - 1, int((y + (xs - x - 1) * yinc) >> 16)};
                    lastDir_ = kLeftToRight;
                }
                lastAxisAligned_ = std::abs(yinc) < (1 << 14);
            }
        }
    }

    // One piece of the walk; the pixels of a piece continue those of the
    // piece before it without a gap or a repeat.
    void line(double rx1, double ry1, double rx2, double ry2, int caps) {
        if (clip(rx1, ry1, rx2, ry2)) return;
        int x1 = to26(rx1), y1 = to26(ry1), x2 = to26(rx2), y2 = to26(ry2);
        const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
        // A piece too short to reach a pixel center paints nothing and hands this value on
        // unchanged, so the next piece still continues from the last pixel really painted.
        IPoint last = lastPixel_;
        if (dx < dy) {
            // Mostly vertical: a pixel a row.
            int dir = kTopToBottom;
            bool swapped = false;
            if (y1 > y2) {
                swapped = true;
                std::swap(y1, y2), std::swap(x1, x2);
                caps = swapCaps(caps);
                dir = kBottomToTop;
            }
            // Here y2 - y1 is above zero, because dx < dy, and the step stays below one pixel a
            // row.
            const std::int64_t xinc = fixedDivide(x2 - x1, y2 - y1);
            std::int64_t x = std::int64_t(x1) * (1 << 10);
            // A piece that doubles back gets a cap at its start, so that it reaches the turning
            // point. After a swap its start is the lower end, hence the other flag.
            if ((lastDir_ ^ kVertical) == dir) caps |= swapped ? kCapEnd : kCapBegin;
            if (caps & kCapBegin) {
                // Half a pixel more at the top, with x moved back by half a step so that the line
                // keeps its slope.
                y1 -= kHalf26;
                x -= xinc >> 1;
            }
            if (caps & kCapEnd) y2 += kHalf26;
            // Takes the rows whose center lies after y1 and up to y2: from 0.25 to 2.6 these are
            // rows 0, 1 and 2, with centers at 0.5, 1.5 and 2.5. A center that is exactly the
            // joint of two pieces belongs to the upper one only.
            int y = (y1 + kHalf26) >> 6, ys = (y2 + kHalf26) >> 6;
            const int round = xinc > 0 ? kHalf26 : 0;
            if ((caps & kCapBegin) && lastPixel_.y == y + 1) ++y;
            if (y != ys) {
                // Moves x from the line's start to the first row. For a line drifting right the
                // row's center is used, for one drifting left its top.
                x += ((std::int64_t(y) * (1 << 6)) + round - y1) * xinc >> 6;
                IPoint first{int(x >> 16), y};
                last = {int((x + (ys - y - 1) * xinc) >> 16), ys - 1};
                // first and last are meant in the direction of the path, not of the walk, since
                // they are compared with the pixel before and kept for the piece after.
                if (swapped) std::swap(first, last);
                const bool axisAligned = std::abs(xinc) < (1 << 14);
                if (lastPixel_.x > INT_MIN) {
                    if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                        // The piece before took this pixel already.
                        if (swapped) --ys;
                        else ++y, x += xinc;
                    } else if (gap(first, dir, axisAligned)) {
                        // The bridging pixel is added where the piece starts: below for a piece
                        // going up, above for one going down.
                        if (swapped) ++ys;
                        else --y, x -= xinc;
                    } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
                               std::abs(lastPixel_.y - first.y) > 1) {
                        // Same direction, but more than a row away in a neighbouring column: half
                        // a step is added to x, and last follows, so that the next piece compares
                        // with what is really painted.
                        x += xinc >> 1;
                        if (swapped) last.x = int(x >> 16);
                        else last.x = int((x + (ys - y - 1) * xinc) >> 16);
                    }
                }
                lastDir_ = dir;
                lastAxisAligned_ = axisAligned;
                do {
                    plot(int(x >> 16), y);
                    x += xinc;
                } while (++y < ys);
            }
        } else {
            // Mostly horizontal: a pixel a column.
            if (!dx) return;
            int dir = kLeftToRight;
            bool swapped = false;
            if (x1 > x2) {
                swapped = true;
                std::swap(x1, x2), std::swap(y1, y2);
                caps = swapCaps(caps);
                dir = kRightToLeft;
            }
            // The same walk with x and y exchanged: y is now the coordinate with 16 fraction bits
            // and each step is a column. Changes to one half belong in the other as well.
            const std::int64_t yinc = fixedDivide(y2 - y1, x2 - x1);
            std::int64_t y = std::int64_t(y1) * (1 << 10);
            if ((lastDir_ ^ kHorizontal) == dir) caps |= swapped ? kCapEnd : kCapBegin;
            if (caps & kCapBegin) {
                x1 -= kHalf26;
                y -= yinc >> 1;
            }
            if (caps & kCapEnd) x2 += kHalf26;
            int x = (x1 + kHalf26) >> 6, xs = (x2 + kHalf26) >> 6;
            const int round = yinc > 0 ? kHalf26 : 0;
            if ((caps & kCapBegin) && lastPixel_.x == x + 1) ++x;
            if (x != xs) {
                y += ((std::int64_t(x) * (1 << 6)) + round - x1) * yinc >> 6;
                IPoint first{x, int(y >> 16)};
                last = {xs - 1, int((y + (xs - x - 1) * yinc) >> 16)};
                if (swapped) std::swap(first, last);
                const bool axisAligned = std::abs(yinc) < (1 << 14);
                if (lastPixel_.x > INT_MIN) {
                    if (first.x == lastPixel_.x && first.y == lastPixel_.y) {
                        if (swapped) --xs;
                        else ++x, y += yinc;
                    } else if (gap(first, dir, axisAligned)) {
                        if (swapped) ++xs;
                        else --x, y -= yinc;
                    } else if (lastDir_ == dir && std::abs(lastPixel_.x - first.x) <= 1 &&
                               std::abs(lastPixel_.y - first.y) > 1) {
                        y += yinc >> 1;
                        if (swapped) last.y = int(y >> 16);
                        else last.y = int((y + (xs - x - 1) * yinc) >> 16);
                    }
                }
                lastDir_ = dir;
                lastAxisAligned_ = axisAligned;
                do {
                    plot(x, int(y >> 16));
                    y += yinc;
                } while (++x < xs);
            }
        }
        lastPixel_ = last;
    }

    // A pixel would be missing between the last piece and this one.
    bool gap(IPoint first, int dir, bool axisAligned) const {
        // Only asked of a change of direction. Two pieces that both run along an axis must share a
        // row or column, or the corner would touch only diagonally; other pieces may meet
        // diagonally but not be more than a pixel apart.
        return lastDir_ != dir &&
               (((axisAligned && lastAxisAligned_) && lastPixel_.x != first.x && lastPixel_.y != first.y) ||
                (std::abs(lastPixel_.x - first.x) > 1 || std::abs(lastPixel_.y - first.y) > 1));
    }

    // A cubic walked as the chords of its halves, halved again (six times
    // at most) until both control points lie within a quarter of the
    // chord's (Manhattan) length of it.
    void cubic(Point p1, Point p2, Point p3, Point p4, int caps) {
        constexpr int kMaxSplits = 6;
        // Each halving needs three more points beside the four, so six levels take 22. They are
        // stored backwards, the start in points[3].
        Point points[3 * kMaxSplits + 4];
        points[3] = p1, points[2] = p2, points[1] = p3, points[0] = p4;
        subdivide(points, kMaxSplits, caps);
    }
    // Splits p[0..3] in place into p[0..6]: the half nearer the start goes to p[3..6], the other
    // to p[0..3], with p[3] shared. The caller must own the three places above. p[3] is copied to
    // p[6] before anything overwrites it.
    static void halve(Point* p) {
        const double half = .5;
        double a, b, c, d;
        p[6].x = p[3].x;
        c = p[1].x;
        d = p[2].x;
        p[1].x = a = (p[0].x + c) * half;
        p[5].x = b = (p[3].x + d) * half;
        c = (c + d) * half;
        p[2].x = a = (a + c) * half;
        p[4].x = b = (b + c) * half;
        p[3].x = (a + b) * half;
        p[6].y = p[3].y;
        c = p[1].y;
        d = p[2].y;
        p[1].y = a = (p[0].y + c) * half;
        p[5].y = b = (p[3].y + d) * half;
        c = (c + d) * half;
        p[2].y = a = (a + c) * half;
        p[4].y = b = (b + c) * half;
        p[3].y = (a + b) * half;
    }
    // points[3] is the start, points[0] the end.
    void subdivide(Point* p, int level, int caps) {
        if (level) {
            const double dx = p[3].x - p[0].x, dy = p[3].y - p[0].y;
            // A curve whose ends meet has a chord of no length, and both products are 0; the
            // comparison with >= still halves it, so a loop isn't drawn as a point.
            const double len = 0.25 * (std::fabs(dx) + std::fabs(dy));
            if (std::fabs(dx * (p[0].y - p[2].y) - dy * (p[0].x - p[2].x)) >= len ||
                std::fabs(dx * (p[0].y - p[1].y) - dy * (p[0].x - p[1].x)) >= len) {
                halve(p);
                --level;
                // The half nearer the start is drawn first, because line() continues from the last
                // pixel. Each half keeps only the cap at its own outer end; the joint in the
                // middle has none.
                subdivide(p + 3, level, caps & kCapBegin);
                subdivide(p, level, caps & kCapEnd);
                return;
            }
        }
        line(p[3].x, p[3].y, p[0].x, p[0].y, caps);
    }

    PixelBuffer& b_;
    Pixel color_;
    bool caps_;
    double xmin_, xmax_, ymin_, ymax_;
    int lastDir_ = kNoDirection;
    // INT_MIN in x is the mark that there is no pixel to continue from.
    IPoint lastPixel_{INT_MIN, INT_MIN};
    bool lastAxisAligned_ = false;
};

// --- filling an outline --------------------------------------------------------------------

// Points on a grid of 1/64 pixel.
struct GridPoint {
    std::int64_t x, y;
};

// The outline's pieces as the scan converter takes them: the x of each
// piece at the center of each row it crosses, 16 fraction bits.
class ScanConverter {
public:
    enum class Rule { NonZero, EvenOdd };

    // The edges are kept with 16 fraction bits, the right one exclusive. mask_ is applied to the
    // winding count: with all bits set any count but zero is inside, with 1 only odd ones. A count
    // of 2 is filled under NonZero and left open under EvenOdd.
    ScanConverter(int top, int bottom, int left, int right, Rule rule)
        : top_(top), bottom_(bottom), leftFP_(std::int64_t(left) << 16), rightFP_(std::int64_t(right + 1) << 16),
          mask_(rule == Rule::NonZero ? ~0 : 1) {}

    void addLine(GridPoint a, GridPoint b) {
        // Pieces going down count 1, pieces going up -1; a closed outline thus returns to 0 at the
        // end of each row.
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        // Takes the rows whose center lies below a.y and not below b.y: from 32 to 160 these are
        // rows 1 and 2. A center exactly on a shared end is counted for one of the two pieces
        // only, and a horizontal piece has no rows at all.
        int iTop = std::max(top_, int((a.y + 32) >> 6));
        int iBottom = std::min(bottom_, int((b.y - 32) >> 6));
        if (iTop > iBottom) return;
        // The added half makes the shift by 16 give the first pixel whose center is past the
        // crossing: at x = 1.25 the sum is 1.75 and pixel 1, with its center at 1.5, begins the
        // run.
        const std::int64_t aFP = (1 << 15) + a.x * (1 << 10);
        if (b.x == a.x) {
            lines_.push_back({std::max(leftFP_, std::min(rightFP_, aFP)), 0, iTop, iBottom, winding});
            return;
        }
        const double slope = double(b.x - a.x) / double(b.y - a.y);
        const std::int64_t slopeFP = static_cast<std::int64_t>(slope * 65536.);
        // The crossing at the center of the first row, reached from a along the slope. Later rows
        // only add slopeFP.
        std::int64_t xFP = aFP + ((slopeFP * (std::int64_t(iTop) * 65536 + (1 << 15) - a.y * (1 << 10))) >> 16);
        if (clip(xFP, iTop, iBottom, slopeFP, leftFP_, winding)) return;
        if (clip(xFP, iTop, iBottom, slopeFP, rightFP_, winding)) return;
        lines_.push_back({xFP, slopeFP, iTop, iBottom, winding});
    }

    // Fills the rows: a run of pixels between crossings wherever the
    // windings so far satisfy the rule.
    void fill(PixelBuffer& b, Pixel color) {
        // To be called once, after all pieces were added: it sorts the pieces and advances their x
        // as it goes down. active_ points into lines_, so nothing may be added meanwhile.
        if (lines_.empty()) return;
        std::sort(lines_.begin(), lines_.end(), [](const Line& p, const Line& q) { return p.top < q.top; });
        int lastRow = INT_MIN;
        for (const Line& l : lines_) lastRow = std::max(lastRow, l.bottom);
        active_.clear();
        size_t next = 0;
        for (int y = lines_.front().top; y <= lastRow; ++y) {
            for (; next < lines_.size() && lines_[next].top == y; ++next)
                if (lines_[next].bottom >= y) active_.push_back(&lines_[next]);
            crossings_.clear();
            size_t keep = 0;
            for (Line* l : active_) {
                crossings_.push_back({int(l->x >> 16), l->winding});
                // A piece is carried to the next row unless this was its last one. Those kept are
                // moved to the front of the list, and the rest is cut off after the loop.
                if (l->bottom != y) {
                    l->x += l->delta;
                    active_[keep++] = l;
                }
            }
            active_.resize(keep);
            std::sort(crossings_.begin(), crossings_.end(),
                      [](const auto& p, const auto& q) { return p.first < q.first; });
            // The count is 0 before the first crossing, so the initial x never starts a run. A run
            // ends where the next crossing begins, and crossings at the same pixel give runs of no
            // length, which span ignores.
            int x = 0, winding = 0;
            for (const auto& [at, w] : crossings_) {
                if (winding & mask_) span(b, x, at - x, y, color);
                x = at;
                winding += w;
            }
        }
    }

private:
    struct Line {
        std::int64_t x, delta;
        int top, bottom;
        int winding;
    };

    // A piece that reaches beyond the left or right edge runs along the edge
    // there; true when nothing of it is left inside.
    bool clip(std::int64_t& xFP, int& iTop, int& iBottom, std::int64_t slopeFP, std::int64_t edgeFP, int winding) {
        // The exclusive or with right lets the same comparisons serve both edges: inside is to the
        // right of the left edge and to the left of the right one.
        const bool right = edgeFP == rightFP_;
        if (xFP == edgeFP) {
            // A piece that starts exactly on the edge is kept if it heads inwards. Otherwise it is
            // replaced by one that runs down the edge, since dropping it would lose its winding
            // and leave its rows wrong.
            if ((slopeFP > 0) ^ right) return false;
            lines_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        const std::int64_t lastFP = xFP + slopeFP * (iBottom - iTop);
        if (lastFP == edgeFP) {
            if ((slopeFP < 0) ^ right) return false;
            lines_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        if ((lastFP < edgeFP) ^ (xFP < edgeFP)) {
            // The number of rows, with 16 fraction bits, until the piece reaches the edge.
            const std::int64_t deltaY = static_cast<std::int64_t>(double(edgeFP - xFP) / (double(slopeFP) * (1. / 65536.)));
            if ((xFP < edgeFP) ^ right) {
                // Starts outside: the upper rows go to a piece along the edge, and the rest goes
                // on from the row after, with x advanced by as many rows.
                const int height = int((deltaY + 1) >> 16);
                const int middle = iTop + height;
                lines_.push_back({edgeFP, 0, iTop, middle, winding});
                if (middle == iBottom) return true;
                xFP += slopeFP * (height + 1);
                iTop = middle + 1;
            } else {
                // Starts inside: the lower rows go to the edge, and the caller keeps the upper
                // part with its x unchanged.
                const int height = int(deltaY >> 16);
                const int middle = iTop + height;
                if (middle != iBottom) {
                    lines_.push_back({edgeFP, 0, middle + 1, iBottom, winding});
                    iBottom = middle;
                }
            }
            return false;
        }
        if ((xFP < edgeFP) ^ right) {
            lines_.push_back({edgeFP, 0, iTop, iBottom, winding});
            return true;
        }
        return false;
    }

    int top_, bottom_;
    std::int64_t leftFP_, rightFP_;
    int mask_;
    std::vector<Line> lines_;
    std::vector<Line*> active_;
    std::vector<std::pair<int, int>> crossings_;  // x and winding of each piece in a row
};

// Inclusive device pixels a fill may write.
struct ClipRect {
    int left, top, right, bottom;
};

// A path's outline as straight pieces: curves flattened to a quarter device
// pixel (a curve wholly outside the buffer as its chord), each part closed,
// then scaled from the path's units to device pixels.
class Outline {
public:
    // Curves are flattened in the path's units, before scaling, so the tolerance is divided by the
    // scale: at scale 4 it is 0.0625 units, which is again a quarter of a pixel.
    explicit Outline(const PixelBuffer& b, double scale = 1)
        : clip_{0, 0, double(b.width()), double(b.height())}, scale_(scale), flatness_(kFillFlatness / scale) {}

    // One call per outline, since it scales all the points it holds. The order matters: the last
    // part is closed first, then points are scaled, and grid_ is made from the result, so that all
    // three fills work on the same rounded points.
    void add(const Path& path) {
        for (size_t i = 0; i < path.size(); ++i) {
            switch (path[i].kind) {
            case Kind::Move:
                // A move at the very end starts nothing and would leave a part of a single point.
                if (i + 1 == path.size()) continue;
                moveTo(path[i].p);
                break;
            case Kind::Line:
                points_.push_back(path[i].p);
                break;
            case Kind::Curve:
                curveTo(path[i].p, path[i + 1].p, path[i + 2].p);
                i += 2;
                break;
            case Kind::CurveData:
                break;
            }
        }
        close();
        if (scale_ != 1)
            for (Point& p : points_) p = {scale_ * p.x + 0.0, scale_ * p.y + 0.0};
        grid_.resize(points_.size());
        for (size_t i = 0; i < points_.size(); ++i)
            grid_[i] = {roundToInt(points_[i].x * 64), roundToInt(points_[i].y * 64)};
    }

    // Aliased: each pixel whose center the rule puts inside.
    void fill(PixelBuffer& b, ScanConverter::Rule rule, Pixel color) const {
        fill(b, rule, color, {0, 0, b.width() - 1, b.height() - 1});
    }
    void fill(PixelBuffer& b, ScanConverter::Rule rule, Pixel color, const ClipRect& clip) const {
        // Fewer than three points enclose no area.
        if (points_.size() < 3) return;
        const std::vector<GridPoint>& grid = grid_;
        std::int64_t minY = INT64_MAX, maxY = INT64_MIN;
        for (const GridPoint& g : grid) minY = std::min(minY, g.y), maxY = std::max(maxY, g.y);
        // The same center rule as in addLine, for the outline as a whole, so that no row is set up
        // for nothing.
        const int top = std::max(clip.top, int((minY + 32) >> 6));
        const int bottom = std::min(clip.bottom, int((maxY - 32) >> 6));
        if (top > bottom) return;
        ScanConverter scan(top, bottom, clip.left, clip.right, rule);
        for (size_t k = 0; k < starts_.size(); ++k) {
            // Lines are drawn only within a part. The jump from the end of one part to the start
            // of the next is not an edge.
            const size_t from = starts_[k], to = k + 1 < starts_.size() ? starts_[k + 1] : grid.size();
            for (size_t j = from; j + 1 < to; ++j) scan.addLine(grid[j], grid[j + 1]);
        }
        scan.fill(b, color);
    }

    // Antialiased: each pixel blended by the part of it the rule puts inside.
    void fillSmooth(PixelBuffer& b, ScanConverter::Rule rule, Pixel color, const ClipRect& clip) const;

    // Written as not within the limit, so that a coordinate that is not a number also counts as
    // too far.
    bool tooFar() const {
        for (const Point& p : points_)
            if (!(std::fabs(p.x) <= kCoordinateLimit && std::fabs(p.y) <= kCoordinateLimit)) return true;
        return false;
    }

private:
    void moveTo(Point p) {
        close();
        starts_.push_back(points_.size());
        points_.push_back(p);
    }
    void curveTo(Point c1, Point c2, Point e) {
        if (points_.empty()) return;
        const Cubic bezier = Cubic::of(points_.back(), c1, c2, e);
        // clip_ is in device pixels but the curve is still in the path's units, so the end and the
        // box are scaled for the test only. A curve outside the buffer is reduced to its end
        // point, which keeps the outline connected without the cost of flattening.
        const Box b = bezier.bounds();
        if (!clip_.contains(e * scale_) && !Box{b.x * scale_, b.y * scale_, b.w * scale_, b.h * scale_}.overlaps(clip_))
            points_.push_back(e);
        else bezier.flatten(points_, flatness_);
    }
    void close() {
        if (starts_.empty() || points_.empty()) return;
        const Point start = points_[starts_.back()];
        // An outline that came back to its start by itself doesn't get the point again.
        if (!samePoint(points_.back(), start)) points_.push_back(start);
    }

    Box clip_;
    double scale_;
    double flatness_;
    std::vector<Point> points_;
    std::vector<size_t> starts_;
    std::vector<GridPoint> grid_;  // the points on the grid of 1/64 pixel
};

// --- antialiased filling ----------------------------------------------------------------------

// Four channels each scaled by a / 255, rounded.
Pixel scaleChannels(Pixel x, std::uint32_t a) {
    // Spreads the four bytes over 64 bits, each with 8 free bits above it, so that one
    // multiplication scales them all without one running into the next. The line below divides by
    // 255 with rounding: 200 at a = 128 is 25600, plus 100 plus 128 makes 25828, and shifted by 8
    // gives 100.
    std::uint64_t t = ((std::uint64_t(x) | (std::uint64_t(x) << 24)) & 0x00ff00ff00ff00ffull) * a;
    t = (t + ((t >> 8) & 0xff00ff00ff00ffull) + 0x80008000800080ull) >> 8;
    t &= 0x00ff00ff00ff00ffull;
    return Pixel(t) | Pixel(t >> 24);
}

// The coverage of each pixel by an outline: the signed area and crossing of
// the outline in each cell (pixel) on a grid of 1/256 pixel, summed along
// each row.
class CoverageRaster {
public:
    static constexpr int kBits = 8;
    static constexpr std::int64_t kOne = std::int64_t(1) << kBits;

    // The box is in whole pixels, its upper limits exclusive. Order of use: for each part moveTo
    // and its lineTo calls, back to the start, then finish, then sweep. A cell is stored only when
    // the pen leaves it, so without finish the last one would be missing.
    CoverageRaster(std::int64_t minEx, std::int64_t minEy, std::int64_t maxEx, std::int64_t maxEy)
        : minEx_(minEx), maxEx_(maxEx), minEy_(minEy), maxEy_(maxEy), countEx_(maxEx - minEx),
          countEy_(maxEy - minEy), rows_(size_t(std::max<std::int64_t>(0, maxEy - minEy))) {}

    void moveTo(GridPoint to) {
        if (!invalid_) record();
        // From 1/64 to 1/256 pixel, a factor of 4, so the grid points convert without loss.
        const std::int64_t x = to.x * (kOne >> 6), y = to.y * (kOne >> 6);
        startCell(trunc(x), trunc(y));
        x_ = x, y_ = y;
    }
    void lineTo(GridPoint to) { renderLine(to.x * (kOne >> 6), to.y * (kOne >> 6)); }
    void finish() {
        if (!invalid_) record();
    }

    // Calls span(x, y, length, coverage 1..255) for the covered runs, row by row.
    template <class Span>
    void sweep(bool evenOdd, Span&& span) const {
        for (size_t row = 0; row < rows_.size(); ++row) {
            std::int64_t cover = 0, x = 0;
            const std::int64_t y = std::int64_t(row) + minEy_;
            auto hline = [&](std::int64_t cx, std::int64_t area, std::int64_t count) {
                // A wholly covered cell has cover 256 and area 256 * 512 = 131072; shifted by 9
                // this is 256, cut to 255. A vertical edge through the middle of the cell leaves
                // 65536, which gives 128. The sign only tells the outline's direction and is
                // dropped.
                std::int64_t coverage = area >> (kBits * 2 + 1 - 8);
                if (coverage < 0) coverage = -coverage;
                if (evenOdd) {
                    // Folds the sum so that it rises to full and falls back: covered twice, 512,
                    // becomes 0, and 300 becomes 212.
                    coverage &= 511;
                    if (coverage > 256) coverage = 512 - coverage;
                    else if (coverage == 256) coverage = 255;
                } else if (coverage >= 256) {
                    coverage = 255;
                }
                if (coverage) span(cx + minEx_, y, count, int(coverage));
            };
            for (const Cell& c : rows_[row]) {
                // Between two stored cells no edge passes, so the cover carried from the left
                // holds for the entire run.
                if (c.x > x && cover != 0) hline(x, cover * (kOne * 2), c.x - x);
                cover += c.cover;
                // cover counts the cell as if the edge ran along its left side; c.area, twice the
                // part between that side and the edge, is taken off.
                const std::int64_t area = cover * (kOne * 2) - c.area;
                // What lies left of the box is gathered in the cell at -1: its cover counts for
                // the row, but there is no pixel to paint.
                if (area != 0 && c.x >= 0) hline(c.x, area, 1);
                x = c.x + 1;
            }
            if (countEx_ > x && cover != 0) hline(x, cover * (kOne * 2), countEx_ - x);
        }
    }

private:
    struct Cell {
        std::int64_t x;
        std::int64_t cover;
        std::int64_t area;
    };
    // With fract this splits a coordinate by floor, for negative ones too: -1 is cell -1 and
    // fraction 255.
    static std::int64_t trunc(std::int64_t v) { return v >> kBits; }
    static std::int64_t fract(std::int64_t v) { return v & (kOne - 1); }
    // Floor division with a remainder that is never negative.
    static void divMod(std::int64_t dividend, std::int64_t divisor, std::int64_t& q, std::int64_t& r) {
        // The division of the language rounds towards zero, so a negative remainder is corrected:
        // -7 by 2 gives -4 and 1. The divisor must be above zero, and the callers turn dx or dy
        // positive first.
        q = dividend / divisor;
        r = dividend % divisor;
        if (r < 0) --q, r += divisor;
    }

    void record() {
        // A cell that the outline left without any effect is not stored. The others are added to
        // the cell already there, or inserted so that the row stays sorted by x, on which sweep
        // relies. Call it only while invalid_ is false, as ey_ is used as an index.
        if (!(area_ | cover_)) return;
        const std::int64_t x = std::min(ex_, countEx_);
        std::vector<Cell>& row = rows_[size_t(ey_)];
        auto it = std::lower_bound(row.begin(), row.end(), x, [](const Cell& c, std::int64_t v) { return c.x < v; });
        if (it == row.end() || it->x != x) it = row.insert(it, Cell{x, 0, 0});
        it->area += area_;
        it->cover += cover_;
    }
    void setCell(std::int64_t ex, std::int64_t ey) {
        // Moves the pen to another cell and stores the one it leaves. Cells left of the box all
        // become -1, since their cover still affects the row; those right of it, above or below
        // can't affect a pixel in the box and are marked invalid, which drops their sums.
        ey -= minEy_;
        if (ex > maxEx_) ex = maxEx_;
        ex -= minEx_;
        if (ex < 0) ex = -1;
        if (ex != ex_ || ey != ey_) {
            if (!invalid_) record();
            area_ = 0, cover_ = 0;
            ex_ = ex, ey_ = ey;
        }
        invalid_ = static_cast<unsigned int>(ey) >= static_cast<unsigned int>(countEy_) || ex >= countEx_;
    }
    void startCell(std::int64_t ex, std::int64_t ey) {
        if (ex > maxEx_) ex = maxEx_;
        if (ex < minEx_) ex = minEx_ - 1;
        area_ = 0, cover_ = 0;
        // The position is set before setCell is called, so that setCell sees no change of cell and
        // stores nothing for the new part.
        ex_ = ex - minEx_, ey_ = ey - minEy_;
        invalid_ = false;
        setCell(ex, ey);
    }
    // The part of a line within one row of cells.
    void renderScanline(std::int64_t ey, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        std::int64_t ex1 = trunc(x1);
        const std::int64_t ex2 = trunc(x2);
        // A horizontal move adds neither cover nor area; only the cell changes.
        if (y1 == y2) {
            setCell(ex2, ey);
            return;
        }
        std::int64_t fx1 = fract(x1);
        const std::int64_t fx2 = fract(x2);
        if (ex1 != ex2) {
            std::int64_t dx = x2 - x1;
            const std::int64_t dy = y2 - y1;
            std::int64_t p, first;
            int incr;
            if (dx > 0) {
                // p / dx is the height the line gains up to the first cell border. The remainder
                // is kept in mod and handed on from cell to cell, so that the rounded heights add
                // up to dy exactly and no gap builds up along the line.
                p = (kOne - fx1) * dy;
                first = kOne;
                incr = 1;
            } else {
                p = fx1 * dy;
                first = 0;
                incr = -1;
                dx = -dx;
            }
            std::int64_t delta, mod;
            divMod(p, dx, delta, mod);
            area_ += (fx1 + first) * delta;
            cover_ += delta;
            y1 += delta;
            ex1 += incr;
            setCell(ex1, ey);
            if (ex1 != ex2) {
                std::int64_t lift, rem;
                divMod(kOne * dy, dx, lift, rem);
                do {
                    delta = lift;
                    mod += rem;
                    if (mod >= dx) {
                        mod -= dx;
                        ++delta;
                    }
                    area_ += kOne * delta;
                    cover_ += delta;
                    y1 += delta;
                    ex1 += incr;
                    setCell(ex1, ey);
                } while (ex1 != ex2);
            }
            // The last cell is entered at its near side: 0 when going right, 256 when going left.
            fx1 = kOne - first;
        }
        // Takes whatever height is left, so the row's cover sums to exactly y2 - y1.
        const std::int64_t dy = y2 - y1;
        area_ += (fx1 + fx2) * dy;
        cover_ += dy;
    }
    void renderLine(std::int64_t toX, std::int64_t toY) {
        std::int64_t ey1 = trunc(y_);
        const std::int64_t ey2 = trunc(toY);
        // Wholly above or wholly below the box nothing can be covered; only the pen moves.
        if ((ey1 >= maxEy_ && ey2 >= maxEy_) || (ey1 < minEy_ && ey2 < minEy_)) {
            x_ = toX, y_ = toY;
            return;
        }
        const std::int64_t fy1 = fract(y_), fy2 = fract(toY);
        if (ey1 == ey2) {
            renderScanline(ey1, x_, fy1, toX, fy2);
            x_ = toX, y_ = toY;
            return;
        }
        std::int64_t dx = toX - x_, dy = toY - y_;
        if (dx == 0) {
            // Vertical: the same area in each cell of the column.
            const std::int64_t ex = trunc(x_), twoFx = fract(x_) << 1;
            const std::int64_t first = dy > 0 ? kOne : 0;
            std::int64_t delta = first - fy1;
            area_ += twoFx * delta;
            cover_ += delta;
            delta = first + first - kOne;
            const std::int64_t area = twoFx * delta;
            const std::int64_t maxEy1 = countEy_ + minEy_;
            if (dy < 0) {
                // Rows beyond the box are passed in one jump. The loop that follows then walks
                // only rows that matter, and a second jump leads to the row of the end.
                if (ey1 > maxEy1) {
                    ey1 = maxEy1 > ey2 ? maxEy1 : ey2;
                    setCell(ex, ey1);
                } else {
                    --ey1;
                    setCell(ex, ey1);
                }
                while (ey1 > ey2 && ey1 >= minEy_) {
                    area_ += area;
                    cover_ += delta;
                    --ey1;
                    setCell(ex, ey1);
                }
                if (ey1 != ey2) {
                    ey1 = ey2;
                    setCell(ex, ey1);
                }
            } else {
                if (ey1 < minEy_) {
                    ey1 = minEy_ < ey2 ? minEy_ : ey2;
                    setCell(ex, ey1);
                } else {
                    ++ey1;
                    setCell(ex, ey1);
                }
                while (ey1 < ey2 && ey1 < maxEy1) {
                    area_ += area;
                    cover_ += delta;
                    ++ey1;
                    setCell(ex, ey1);
                }
                if (ey1 != ey2) {
                    ey1 = ey2;
                    setCell(ex, ey1);
                }
            }
            // The last row, from the side where the line enters it: going down this is fy2, going
            // up fy2 - 256.
            delta = fy2 - kOne + first;
            area_ += twoFx * delta;
            cover_ += delta;
            x_ = toX, y_ = toY;
            return;
        }
        std::int64_t p, first;
        int incr;
        if (dy > 0) {
            // The scheme of renderScanline with the axes exchanged: p / dy is the x gained up to
            // the first row border, and mod carries the remainder, so that the rows' x positions
            // reach toX without drifting.
            p = (kOne - fy1) * dx;
            first = kOne;
            incr = 1;
        } else {
            p = fy1 * dx;
            first = 0;
            incr = -1;
            dy = -dy;
        }
        std::int64_t delta, mod;
        divMod(p, dy, delta, mod);
        std::int64_t x = x_ + delta;
        // Each row ends at its border, 256 going down and 0 going up, and the next row starts at
        // the opposite value, kOne - first, at the same x.
        renderScanline(ey1, x_, fy1, x, first);
        ey1 += incr;
        setCell(trunc(x), ey1);
        if (ey1 != ey2) {
            std::int64_t lift, rem;
            divMod(kOne * dx, dy, lift, rem);
            do {
                delta = lift;
                mod += rem;
                if (mod >= dy) {
                    mod -= dy;
                    ++delta;
                }
                const std::int64_t x2 = x + delta;
                renderScanline(ey1, x, kOne - first, x2, first);
                x = x2;
                ey1 += incr;
                setCell(trunc(x), ey1);
            } while (ey1 != ey2);
        }
        renderScanline(ey1, x, kOne - first, toX, fy2);
        x_ = toX, y_ = toY;
    }

    std::int64_t minEx_, maxEx_, minEy_, maxEy_, countEx_, countEy_;
    std::int64_t ex_ = 0, ey_ = 0;
    std::int64_t area_ = 0, cover_ = 0;
    // The current cell lies outside the box, and its sums are dropped. True at first, so that the
    // first moveTo stores nothing.
    bool invalid_ = true;
    std::int64_t x_ = 0, y_ = 0;
    std::vector<std::vector<Cell>> rows_;
};

void Outline::fillSmooth(PixelBuffer& b, ScanConverter::Rule rule, Pixel color, const ClipRect& clip) const {
    if (grid_.empty()) return;
    // The outline's box in whole pixels, within the buffer.
    std::int64_t minX = grid_[0].x, maxX = minX, minY = grid_[0].y, maxY = minY;
    for (const GridPoint& g : grid_) {
        minX = std::min<std::int64_t>(minX, g.x), maxX = std::max<std::int64_t>(maxX, g.x);
        minY = std::min<std::int64_t>(minY, g.y), maxY = std::max<std::int64_t>(maxY, g.y);
    }
    // Lower limits are rounded down and upper ones up, exclusive: 65 sixty-fourths end in pixel 1,
    // and (65 + 63) >> 6 is 2.
    std::int64_t minEx = minX >> 6, minEy = minY >> 6, maxEx = (maxX + 63) >> 6, maxEy = (maxY + 63) >> 6;
    const std::int64_t W = b.width(), H = b.height();
    if (maxEx <= 0 || minEx >= W || maxEy <= 0 || minEy >= H) return;
    minEx = std::max<std::int64_t>(minEx, 0), minEy = std::max<std::int64_t>(minEy, 0);
    maxEx = std::min(maxEx, W), maxEy = std::min(maxEy, H);
    CoverageRaster raster(minEx, minEy, maxEx, maxEy);
    for (size_t k = 0; k < starts_.size(); ++k) {
        const size_t from = starts_[k], to = k + 1 < starts_.size() ? starts_[k + 1] : grid_.size();
        raster.moveTo(grid_[from]);
        for (size_t j = from + 1; j < to; ++j) raster.lineTo(grid_[j]);
        raster.lineTo(grid_[from]);  // closing
    }
    raster.finish();
    // The raster is limited to the buffer, while clip may be smaller, so runs are cut again here.
    // Its right and bottom are inclusive.
    raster.sweep(rule == ScanConverter::Rule::EvenOdd, [&](std::int64_t x, std::int64_t y, std::int64_t count, int coverage) {
        if (y < clip.top || y > clip.bottom) return;
        const std::int64_t from = std::max<std::int64_t>(x, clip.left), to = std::min<std::int64_t>(x + count - 1, clip.right);
        Pixel* row = b.row(int(y));
        if (coverage == 255) {
            for (std::int64_t i = from; i <= to; ++i) row[i] = color;
            return;
        }
        const Pixel c = scaleChannels(color, std::uint32_t(coverage));
        // The color, taken as opaque, weighted by the coverage, over the old pixel weighted by the
        // rest: black at 64 on white leaves 191 in each color channel and full alpha.
        for (std::int64_t i = from; i <= to; ++i) row[i] = c + scaleChannels(row[i], 255 - std::uint32_t(coverage));
    });
}

// The inside of a path filled by a rule, unless it lies wholly outside.
void fillPath(PixelBuffer& b, const Path& path, ScanConverter::Rule rule, Pixel color) {
    if (path.empty()) return;
    // The box includes the control points, so it may be larger than the shape but never smaller. A
    // box without height or width has no inside and is not filled.
    double xmin = path[0].p.x, xmax = xmin, ymin = path[0].p.y, ymax = ymin;
    for (const Element& e : path) {
        xmin = std::min(xmin, e.p.x), xmax = std::max(xmax, e.p.x);
        ymin = std::min(ymin, e.p.y), ymax = std::max(ymax, e.p.y);
    }
    const Box bounds{xmin, ymin, xmax - xmin, ymax - ymin};
    if (!bounds.overlaps({0, 0, double(b.width()), double(b.height())}) || !(bounds.w > 0 && bounds.h > 0)) return;
    Outline outline(b);
    outline.add(path);
    // Outlines this far off are not drawn (their pixels would wrap around).
    if (outline.tooFar()) return;
    outline.fill(b, rule, color);
}

// --- the outline of a wide pen ----------------------------------------------------------------

enum class Join { Flat, Square };

// Turns a path into the outline of its stroke. An open part becomes one ring: along one side, a
// cap, back along the other side, a cap. A closed part becomes two rings running in opposite
// directions, so that under NonZero the windings cancel in the middle and leave the hole.
class WideStroker {
public:
    // pen must be above zero; callers use this class from 2 on. A pen of 2 gets the limit 0.25,
    // one of 20 gets 0.05: the wider the pen, the closer the fit relative to it.
    WideStroker(int pen, Join cap) : width_(pen), cap_(cap) {
        // Offset curves may stray from the true offset by this part of the
        // half pen; a single-precision number, as the painter keeps it.
        threshold_ = float(std::clamp(1.0 / pen, 0.00025, 0.25));
    }

    // Splits the path at its moves. A part with nothing but its move has no direction to stroke
    // and is dropped.
    Path outline(const Path& path) {
        out_.clear();
        Path sub;
        for (const Element& e : path) {
            if (e.kind == Kind::Move) {
                if (sub.size() > 1) subpath(sub);
                sub.clear();
            }
            sub.push_back(e);
        }
        if (sub.size() > 1) subpath(sub);
        return out_;
    }

private:
    void moveTo(Point p) {
        // back2_ to back1_ is the direction in which the emitted outline ends; join() continues
        // from it. Both must be kept up by whatever adds to out_.
        back2_ = back1_, back1_ = p;
        out_.push_back({Kind::Move, p});
    }
    void lineTo(Point p) {
        back2_ = back1_, back1_ = p;
        out_.push_back({Kind::Line, p});
    }
    void cubicTo(Point c1, Point c2, Point e) {
        // The end direction comes from the last control point that differs from the end. back2_
        // has to be set first, as back1_ is still the curve's start here.
        if (c2.x == e.x && c2.y == e.y) {
            if (c1.x == e.x && c1.y == e.y) back2_ = back1_;
            else back2_ = c1;
        } else {
            back2_ = c2;
        }
        back1_ = e;
        out_.push_back({Kind::Curve, c1});
        out_.push_back({Kind::CurveData, c2});
        out_.push_back({Kind::CurveData, e});
    }

    // The same subpath the other way round.
    static Path reversed(const Path& sub) {
        // Points are read from the end, but a point's kind depends on what followed it, because an
        // element names the piece that leads to it. Move A, Curve B, CurveData C, CurveData D
        // becomes Move D, Curve C, CurveData B, CurveData A.
        Path r;
        r.reserve(sub.size());
        for (size_t k = sub.size(); k-- > 0;) {
            Element e = sub[k];
            if (k == sub.size() - 1) {
                e.kind = Kind::Move;
            } else {
                const Kind next = sub[k + 1].kind;
                if (next == Kind::Line) e.kind = Kind::Line;
                else if (next == Kind::CurveData) e.kind = e.kind == Kind::Curve ? Kind::CurveData : Kind::Curve;
                else if (next == Kind::Curve) e.kind = Kind::CurveData;
            }
            r.push_back(e);
        }
        return r;
    }

    void subpath(const Path& sub) {
        Segment forwardStart, backwardStart;
        const bool forwardClosed = side(sub, false, forwardStart);
        // For an open part the way back begins with a cap attached to the end of the way out,
        // which makes both sides one ring. For a closed one it starts with its own move.
        const bool backwardClosed = side(reversed(sub), !forwardClosed, backwardStart);
        // The cap at the path's start closes the ring of an open part. forwardStart is null when
        // all pieces were too short to give a side, and then there is nothing to close.
        if (!backwardClosed && !forwardStart.isNull()) join(sub[0].p, forwardStart, cap_);
    }

    // One side of the stroke, half the pen to the left of the path on the
    // screen; true when the path is closed.
    bool side(const Path& sub, bool capFirst, Segment& startTangent) {
        constexpr int kMaxOffsetCurves = 16;
        Cubic offsetCurves[kMaxOffsetCurves];
        const Point start = sub[0].p;
        Point prev = start;
        bool first = true;
        const double offset = width_ / 2.0;
        for (size_t i = 1; i < sub.size(); ++i) {
            const Element& e = sub[i];
            if (e.kind == Kind::Line) {
                Segment line{prev, e.p};
                if (samePoint(line.p1, line.p2)) continue;
                Segment normal = line.normal();
                normal.setLength(offset);
                // A line to the right moves up: with a pen of 4, (0, 0) to (10, 0) becomes (0, -2)
                // to (10, -2). The other side comes from walking the reversed path.
                line.translate({normal.dx(), normal.dy()});
                if (first) {
                    if (capFirst) join(prev, line, cap_);
                    else moveTo(line.p1);
                    // Kept for the joint that closes a closed path, and for the last cap of an
                    // open one.
                    startTangent = line;
                    first = false;
                } else {
                    join(prev, line, Join::Flat);
                }
                lineTo(line.p2);
                prev = e.p;
            } else if (e.kind == Kind::Curve) {
                const Point c2 = sub[i + 1].p, ep = sub[i + 2].p;
                i += 2;
                const Cubic bezier = Cubic::of(prev, e.p, c2, ep);
                const int count = offsetCubics(bezier, offsetCurves, kMaxOffsetCurves, offset, threshold_);
                // A count of 0 is a curve in a single point, which adds nothing to the side.
                if (count) {
                    Segment tangent = bezier.startTangent();
                    // The direction is that of the path's curve, but the joint must lead to where
                    // its shifted copy begins.
                    tangent.translate(offsetCurves[0].p1() - bezier.p1());
                    if (first) {
                        if (capFirst) join(prev, tangent, cap_);
                        else moveTo(offsetCurves[0].p1());
                        startTangent = tangent;
                        first = false;
                    } else {
                        join(prev, tangent, Join::Flat);
                    }
                    for (int k = 0; k < count; ++k)
                        cubicTo(offsetCurves[k].p2(), offsetCurves[k].p3(), offsetCurves[k].p4());
                }
                prev = ep;
            }
        }
        // Back at the start: the last piece is joined to the first, so the ring has no notch
        // there.
        if (nearlyEqual(start.x, prev.x) && nearlyEqual(start.y, prev.y)) {
            if (!first) join(prev, startTangent, Join::Flat);
            return true;
        }
        return false;
    }

    // Joins the end of what was emitted to the start of next, around focal:
    // a straight cut (through focal on the inside of a turn), or a square
    // end half the pen long.
    void join(Point focal, const Segment& next, Join how) {
        if (nearlyEqual(back1_.x, next.p1.x) && nearlyEqual(back1_.y, next.p1.y)) return;
        // The direction in which the emitted outline arrives, from the two points kept by moveTo,
        // lineTo and cubicTo.
        const Segment prevLine{back2_, back1_};
        Point at;
        const Segment::Crossing type = prevLine.crossing(next, at);
        if (how == Join::Flat) {
            // Shifted pieces cross, or the cut between them runs backwards, on the inside of a
            // turn. The outline then goes through the path's own point, which keeps the overlap
            // inside the stroke; on the outside the straight cut is the joint.
            const Segment shortCut{prevLine.p2, next.p1};
            const double angle = shortCut.angleTo(prevLine);
            if (type == Segment::Within || (angle > 90 && !nearlyEqual(angle, 90))) {
                lineTo(focal);
                lineTo(next.p1);
                return;
            }
            lineTo(next.p1);
            return;
        }
        const double offset = width_ / 2.0;
        Segment l1 = prevLine;
        const double dp = prevLine.dx() * next.dx() + prevLine.dy() * next.dy();
        if (dp > 0) l1 = {prevLine.p2, prevLine.p1};
        else l1.translate({l1.dx(), l1.dy()});
        // Each end is prolonged by half the pen. For a line to (10, 0) with a pen of 4 the side
        // ends at (10, -2), and the cap adds (12, -2), (12, 2) and (10, 2), where the other side
        // starts.
        l1.setLength(offset);
        Segment l2{next.p2, next.p1};
        l2.translate({l2.dx(), l2.dy()});
        l2.setLength(offset);
        lineTo(l1.p2);
        lineTo(l2.p2);
        lineTo(l2.p1);
    }

    int width_;
    Join cap_;
    float threshold_;
    Point back1_{}, back2_{};
    Path out_;
};

// --- wide straight lines --------------------------------------------------------------------

bool pixelsApart(double p1, double p2) { return static_cast<int>((p2 - p1) * 64.) != 0; }
// Rounds down to the grid of 1/64 pixel, for negative values as well, so that all edges of a
// rectangle are computed from the same rounded corners.
Point snapped(Point p) { return {std::floor(p.x * 64) * (1 / 64.0), std::floor(p.y * 64) * (1 / 64.0)}; }
// A horizontal edge has no slope in x per row; it gets a huge value of the right sign, which
// toFixed then limits.
double safeDivide(double x, double y) { return y == 0 ? (x > 0 ? 1e20 : -1e20) : x / y; }
std::int64_t toFixed(double x) {
    // Limits the value before the conversion, since converting a double that is out of an
    // integer's range is undefined. The result has 16 fraction bits.
    const double tmp = x * 65536;
    if (tmp > double(INT_MAX) * 65536) return std::int64_t(INT_MAX) * 65536;
    if (tmp < double(INT_MIN) * 65536) return std::int64_t(INT_MIN) * 65536;
    return static_cast<std::int64_t>(tmp);
}

// Cuts the segment to the box; true when nothing is left.
bool clipOff(Point& a, Point& b, double xmin, double ymin, double xmax, double ymax) {
    // The references let the cuts write straight into the caller's points: x is cut first, then y
    // with the moved ends. As in the thin pen's clipping, an end is only cut towards one on the
    // other side of the edge, so no division meets a zero.
    double &x1 = a.x, &y1 = a.y, &x2 = b.x, &y2 = b.y;
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return true;
    if (x1 < xmin) {
        if (x2 <= xmin) return true;
        y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
        x1 = xmin;
    } else if (x1 > xmax) {
        if (x2 >= xmax) return true;
        y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
        x1 = xmax;
    }
    if (x2 < xmin) {
        y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
        x2 = xmin;
    } else if (x2 > xmax) {
        y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
        x2 = xmax;
    }
    if (y1 < ymin) {
        if (y2 <= ymin) return true;
        x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
        y1 = ymin;
    } else if (y1 > ymax) {
        if (y2 >= ymax) return true;
        x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
        y1 = ymax;
    }
    if (y2 < ymin) {
        x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
        y2 = ymin;
    } else if (y2 > ymax) {
        x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
        y2 = ymax;
    }
    return false;
}

// The rectangle about a to b, width times |b - a| wide, its ends extended
// by half that when squareEnds; rows take what covers their pixel centers.
void wideRectangle(PixelBuffer& buf, Point a, Point b, double width, bool squareEnds, Pixel color) {
    // width is a ratio to the length, not pixels: callers pass pen / length, so a pen of 4 on a
    // line of 8 is 0.5. Ends in the same place have no direction and draw nothing.
    if (samePoint(a, b) || !(width > 0.0)) return;
    const int clipLeft = 0, clipTop = 0, clipRight = buf.width() - 1, clipBottom = buf.height() - 1;
    Point pa = a, pb = b;
    if (squareEnds) {
        const Point delta = pb - pa;
        pa = pa - delta * (0.5f * width);
        pb = pb + delta * (0.5f * width);
    }
    // How far the rectangle's sides reach from its middle line in x and y, half the pen each. The
    // buffer grown by this is the clipping box, so the ends produced by a cut stay out of sight.
    const Point offs = Point{std::fabs(b.y - a.y), std::fabs(b.x - a.x)} * width * 0.5;
    const Point tl{clipLeft - offs.x, clipTop - offs.y}, br{(clipRight + 1) + offs.x, (clipBottom + 1) + offs.y};
    const double cw = br.x - tl.x, ch = br.y - tl.y;
    if (clipOff(pa, pb, tl.x, tl.y, tl.x + cw, tl.y + ch)) return;
    {
        // Extending or cutting changed the length to which width is a ratio. A pen of 4 on a
        // length of 8 that was extended to 12 goes from 0.5 to a third, which is 4 pixels again.
        const Point d0 = a - b;
        const double w0 = d0.x * d0.x + d0.y * d0.y;
        const Point d = pa - pb;
        const double w = d.x * d.x + d.y * d.y;
        if (w == 0) return;
        width *= std::sqrt(w0 / w);
    }
    if (!pixelsApart(pa.y, pb.y)) {
        // Horizontal: the same as a vertical one turned.
        const double x = (pa.x + pb.x) * 0.5f, dx = std::fabs(pb.x - pa.x) * 0.5f;
        const double y = pa.y, dy = width * dx;
        // The middle line is replaced by an upright one through its center, as long as the pen is
        // wide, with the inverse ratio: length 8 at 0.5 becomes length 4 at 2, the same rectangle.
        pa = {x, y - dy};
        pb = {x, y + dy};
        width = 1 / width;
    }
    // An upright rectangle needs no slopes: one run of the same length in each row, limited to the
    // buffer.
    if (!pixelsApart(pa.x, pb.x)) {
        if (pa.y > pb.y) std::swap(pa, pb);
        const double dy = pb.y - pa.y;
        const double halfWidth = 0.5f * width * dy;
        double left = pa.x - halfWidth, right = pa.x + halfWidth;
        left = std::clamp(left, double(clipLeft), double(clipRight + 1));
        right = std::clamp(right, double(clipLeft), double(clipRight + 1));
        pa.y = std::clamp(pa.y, double(clipTop), double(clipBottom + 1));
        pb.y = std::clamp(pb.y, double(clipTop), double(clipBottom + 1));
        if (!pixelsApart(left, right) || !pixelsApart(pa.y, pb.y)) return;
        const int iTop = int(pa.y + 0.5f);
        // int() rounds towards zero, so a bottom at 0.2 would give row 0 although its center at
        // 0.5 isn't reached; -1 makes the range empty. The same guard is repeated for the other
        // edges below.
        const int iBottom = pb.y < 0.5f ? -1 : int(pb.y - 0.5f);
        const int iLeft = int(left + 0.5f);
        const int iRight = right < 0.5f ? -1 : int(right - 0.5f);
        for (int y = iTop; y <= iBottom; ++y) span(buf, iLeft, iRight - iLeft + 1, y, color);
        return;
    }
    // The walk goes down the rows, so pa becomes the upper end. delta is then scaled to half the
    // pen, and perp is the same length across the line.
    if (pa.y > pb.y) std::swap(pa, pb);
    Point delta = pb - pa;
    delta = delta * (0.5f * width);
    const Point perp{delta.y, -delta.x};
    Point top, left, right, bottom;
    // Which end of which side is the topmost or leftmost corner depends on the lean of the line;
    // after this the four names hold for both leans.
    if (pa.x < pb.x) {
        top = pa + perp, left = pa - perp, right = pb + perp, bottom = pb - perp;
    } else {
        top = pa - perp, left = pb - perp, right = pa + perp, bottom = pb + perp;
    }
    top = snapped(top), bottom = snapped(bottom), left = snapped(left), right = snapped(right);
    const Point topLeftEdge = left - top, topRightEdge = right - top;
    const Point bottomLeftEdge = bottom - left, bottomRightEdge = bottom - right;
    const double topLeftSlope = safeDivide(topLeftEdge.x, topLeftEdge.y);
    const double bottomLeftSlope = safeDivide(bottomLeftEdge.x, bottomLeftEdge.y);
    const double topRightSlope = safeDivide(topRightEdge.x, topRightEdge.y);
    const double bottomRightSlope = safeDivide(bottomRightEdge.x, bottomRightEdge.y);
    const std::int64_t topLeftSlopeFP = toFixed(topLeftSlope), topRightSlopeFP = toFixed(topRightSlope);
    const std::int64_t bottomLeftSlopeFP = toFixed(bottomLeftSlope), bottomRightSlopeFP = toFixed(bottomRightSlope);

    const int iTop = int(top.y + 0.5f);
    int iLeft = left.y < 0.5f ? -1 : int(left.y - 0.5f);
    int iRight = right.y < 0.5f ? -1 : int(right.y - 0.5f);
    int iBottom = bottom.y < 0.5f ? -1 : int(bottom.y - 0.5f);
    int iMiddle = std::min(iLeft, iRight);
    // Crossings are taken at the row's center. Half a pixel is added on the left and taken off on
    // the right, so that cutting the fraction selects pixels with their centers inside: 2.3 to 5.3
    // gives 2 to 4. The two lower edges start in the row after their corner, hence 1.5.
    std::int64_t leftAf = toFixed(top.x + 0.5f + (float(iTop) + 0.5f - top.y) * topLeftSlope);
    std::int64_t leftBf = toFixed(left.x + 0.5f + (float(iLeft) + 1.5f - left.y) * bottomLeftSlope);
    std::int64_t rightAf = toFixed(top.x - 0.5f + (float(iTop) + 0.5f - top.y) * topRightSlope);
    std::int64_t rightBf = toFixed(right.x - 0.5f + (float(iRight) + 1.5f - right.y) * bottomRightSlope);
    int y = iTop;
    // The rows down to next between two edges, the rows above the buffer skipped.
    auto rows = [&](int& next, std::int64_t& li, std::int64_t& ri, std::int64_t ls, std::int64_t rs) {
        // Advances both edges past the rows above the buffer in one multiplication, then paints
        // from y on. y and the edges are shared by the four calls, each going on where the last
        // one stopped.
        const int ny = std::min(next + 1, clipTop);
        if (y < ny) {
            li += ls * (ny - y);
            ri += rs * (ny - y);
            y = ny;
        }
        if (next > clipBottom) next = clipBottom;
        for (; y <= next; ++y) {
            const int x1 = std::max(int(li >> 16), clipLeft);
            const int x2 = std::min(int(ri >> 16), clipRight);
            if (x2 >= x1) span(buf, x1, x2 - x1 + 1, y, color);
            li += ls;
            ri += rs;
        }
    };
    // First both upper edges down to the higher of the side corners. Of the next two calls only
    // the one for the lower corner finds rows left, with one upper and one lower edge; the last
    // call takes both lower edges. The order must stay, as it follows the rows.
    rows(iMiddle, leftAf, rightAf, topLeftSlopeFP, topRightSlopeFP);
    rows(iRight, leftBf, rightAf, bottomLeftSlopeFP, topRightSlopeFP);
    rows(iLeft, leftAf, rightBf, topLeftSlopeFP, bottomRightSlopeFP);
    rows(iBottom, leftBf, rightBf, bottomLeftSlopeFP, bottomRightSlopeFP);
}

// A path of separate straight lines only (a move and a line each).
bool onlyLines(const Path& path) {
    for (size_t i = 0; i < path.size(); ++i)
        if (path[i].kind != (i % 2 ? Kind::Line : Kind::Move)) return false;
    return true;
}

// --- a circle whose box is whole pixels ---------------------------------------------------------

struct IntBox {
    int x, y, w, h;
};

// The pixels at (x, y) from the center and their mirror images, length
// pixels to the right; the inside of the rows between them filled first.
void ellipsePoints(PixelBuffer& b, int x, int y, int length, const IntBox& r, Pixel pen, const Pixel* fill) {
    if (length == 0) return;
    // The center, rounded up when the size is odd; the terms with & 1 below make up for it, so
    // that the mirrored pixels lie evenly about the true middle. y counts upwards from it.
    const int midx = r.x + (r.w + 1) / 2, midy = r.y + (r.h + 1) / 2;
    x = x + midx;
    y = midy - y;
    struct Run {
        int x, len, y;
    };
    Run outline[4];
    // The mirror image of the run. With x = 0 and width 4, offset 1 is pixel 3 and its image 1;
    // with width 5 it is pixel 4 and its image is again 1, about a middle of 2.5.
    outline[0].x = midx + (midx - x) - (length - 1) - (r.w & 1);
    // Cut where the right run begins, so that the two don't overlap in the middle column.
    outline[0].len = std::min(length, x - outline[0].x);
    outline[0].y = y;
    outline[1] = {x, length, y};
    outline[2] = {outline[0].x, outline[0].len, midy + (midy - y) - (r.h & 1)};
    outline[3] = {x, length, outline[2].y};
    if (fill && outline[0].x + outline[0].len < outline[1].x) {
        Run inside[2];
        // The inside starts on the last outline pixel, which the pen paints over afterwards; the
        // fill must therefore come before the outline.
        inside[0].x = outline[0].x + outline[0].len - 1;
        inside[0].len = std::max(0, outline[1].x - inside[0].x);
        inside[0].y = outline[1].y;
        inside[1].x = outline[2].x + outline[2].len - 1;
        inside[1].len = std::max(0, outline[3].x - inside[1].x);
        inside[1].y = outline[3].y;
        const int n = inside[0].y >= inside[1].y ? 1 : 2;
        for (int i = 0; i < n; ++i) span(b, inside[i].x, inside[i].len, inside[i].y, *fill);
    }
    // In the middle row the upper and lower runs are the same, and one pair is enough.
    const int n = outline[1].y >= outline[2].y ? 2 : 4;
    for (int i = 0; i < n; ++i) span(b, outline[i].x, outline[i].len, outline[i].y, pen);
}

// The midpoint rule: from the top down the right half of the outline, one
// row or column a step, mirrored to the other quarters.
void midpointEllipse(PixelBuffer& buf, const IntBox& r, Pixel pen, const Pixel* fill) {
    const double a = double(r.w) / 2, b = double(r.h) / 2;
    // The sign of d tells whether the point midway between the two candidates for the next pixel
    // is inside the ellipse; below zero it is, and the row stays. It is updated by differences at
    // each step, not recomputed.
    double d = b * b - (a * a * b) + 0.25 * a * a;
    int x = 0, y = (r.h + 1) / 2, startx = x;
    // The flat part at the top, one column a step. Pixels are gathered from startx and written as
    // one run when the row changes; the call after the loop writes the last run.
    while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
        if (d < 0) {
            d += b * b * (2 * x + 3);
            ++x;
        } else {
            d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
            ellipsePoints(buf, startx, y, x - startx + 1, r, pen, fill);
            startx = ++x;
            --y;
        }
    }
    ellipsePoints(buf, startx, y, x - startx + 1, r, pen, fill);
    // For the steep part the decision is about the next row, between two columns, so d is computed
    // anew at x + 0.5 and y - 1.
    d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
    // With an odd height, y = 1 already gives the two middle rows by mirroring, and y = 0 would
    // repeat them.
    const int miny = r.h & 1;
    while (y > miny) {
        if (d < 0) {
            d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
            ++x;
        } else {
            d += a * a * (-2 * y + 3);
        }
        --y;
        ellipsePoints(buf, x, y, 1, r, pen, fill);
    }
}

}  // namespace

void drawThinSegment(PixelBuffer& b, double x1, double y1, double x2, double y2, Pixel color, bool squareEnds) {
    // A new stroker for each segment, so it joins no earlier one.
    ThinStroker(b, b.pack(color), squareEnds).drawLine(x1, y1, x2, y2);
}

void drawPictureShapes(PixelBuffer& b, const PictureShapes& shapes, double scale) {
    // White paper and black ink (the same words in either channel order).
    const Pixel paper = b.pack(0xffffffffu), ink = b.pack(0xff000000u);
    // The picture's scaled size, rounded and cut to the buffer, with inclusive limits: 100 units
    // at scale 0.5 end at pixel 49. A picture rounded to nothing gives -1 and is not drawn.
    const ClipRect clip{0, 0, std::min(roundToInt(shapes.width * scale), b.width()) - 1,
                        std::min(roundToInt(shapes.height * scale), b.height()) - 1};
    if (clip.right < 0 || clip.bottom < 0) return;
    for (int y = 0; y <= clip.bottom; ++y) std::fill(b.row(y), b.row(y) + clip.right + 1, paper);
    const Box device{0, 0, double(b.width()), double(b.height())};
    // Drawn when the control points' box, scaled, meets the buffer.
    auto shows = [&](const Path& path) {
        // Reads path[0], so the path must not be empty; the callers test this first.
        double xmin = path[0].p.x, xmax = xmin, ymin = path[0].p.y, ymax = ymin;
        for (const Element& e : path) {
            xmin = std::min(xmin, e.p.x), xmax = std::max(xmax, e.p.x);
            ymin = std::min(ymin, e.p.y), ymax = std::max(ymax, e.p.y);
        }
        const Box box{scale * xmin, scale * ymin, scale * (xmax - xmin), scale * (ymax - ymin)};
        return box.overlaps(device) && box.w > 0 && box.h > 0;
    };
    for (const PictureShapes::Rect& e : shapes.ellipses) {
        // right and bottom name the last unit covered, so 1 is added for the size: 2 to 5 is 4
        // wide.
        const Path ellipse = circlePath({double(e.left), double(e.top), double(e.right - e.left + 1),
                                         double(e.bottom - e.top + 1)});
        if (ellipse.size() < 2 || !shows(ellipse)) continue;
        // A separate outline for each ellipse: in a common one, the even-odd rule would leave the
        // area shared by two of them open.
        Outline outline(b, scale);
        outline.add(ellipse);
        outline.fillSmooth(b, ScanConverter::Rule::EvenOdd, ink, clip);
    }
    // The boxes are collected into one path and filled once, each drawn in the same order of
    // corners. Their windings add up where they overlap, so NonZero keeps the overlap filled.
    Path boxes;
    for (const PictureShapes::Rect& r : shapes.boxes) {
        const double x = r.left, y = r.top, w = r.right - r.left + 1, h = r.bottom - r.top + 1;
        boxes.push_back({Kind::Move, {x, y}});
        boxes.push_back({Kind::Line, {x + w, y}});
        boxes.push_back({Kind::Line, {x + w, y + h}});
        boxes.push_back({Kind::Line, {x, y + h}});
        boxes.push_back({Kind::Line, {x, y}});
    }
    if (boxes.empty() || !shows(boxes)) return;
    Outline outline(b, scale);
    outline.add(boxes);
    // Without smoothing, unlike the ellipses: a pixel is ink when its center is inside.
    outline.fill(b, ScanConverter::Rule::NonZero, ink, clip);
}

void drawCircleShape(PixelBuffer& b, double cx, double cy, double r, int pen, Pixel penColor, const Pixel* fillColor) {
    // Both colors are converted once, at the entry; a null fillColor means that the inside is left
    // as it is.
    const Pixel color = b.pack(penColor), inside = fillColor ? b.pack(*fillColor) : 0;
    const Pixel* fill = fillColor ? &inside : nullptr;
    const Box box{cx - r, cy - r, 2 * r, 2 * r};
    if (pen <= 1 && box.w > 0 && box.h > 0 && std::max(box.w, box.h) < kCoordinateLimit) {
        // With a one-pixel pen and a box on whole pixels the integer walk applies, which also
        // fills: center 10.5 and radius 4.5 give the box 6, 6, 9, 9. With radius 4.25 the box
        // starts at 6.25, and the curves below are used.
        const IntBox whole{int(box.x), int(box.y), int(box.x + box.w) - int(box.x), int(box.y + box.h) - int(box.y)};
        if (sameCoordinate(whole.x, box.x) && sameCoordinate(whole.y, box.y) && sameCoordinate(whole.w, box.w) &&
            sameCoordinate(whole.h, box.h)) {
            midpointEllipse(b, whole, color, fill);
            return;
        }
    }
    if (box.isNull()) return;
    const Path circle = circlePath(box);
    // The inside goes first, so that the pen covers its rim.
    if (fill) fillPath(b, circle, ScanConverter::Rule::EvenOdd, *fill);
    if (pen <= 1) {
        // Caps have no effect here: the circle ends exactly where it started, so drawPath takes it
        // as closed.
        ThinStroker(b, color, true).drawPath(circle);
        return;
    }
    fillPath(b, WideStroker(pen, Join::Square).outline(circle), ScanConverter::Rule::NonZero, color);
}

void drawArcShape(PixelBuffer& b, double cx, double cy, double r, double startDegrees, double sweepDegrees, int pen,
                  Pixel penColor) {
    const Pixel color = b.pack(penColor);
    const Path path = arcPath({cx - r, cy - r, 2 * r, 2 * r}, startDegrees, sweepDegrees);
    // A move alone, or nothing at all for a radius of zero, has no line to draw.
    if (path.size() < 2) return;
    if (pen <= 1) {
        ThinStroker(b, color, false).drawPath(path);
    } else if (onlyLines(path)) {
        for (size_t i = 0; i + 1 < path.size(); i += 2) {
            const Point p1 = path[i].p, p2 = path[i + 1].p;
            // The length is divided by next, so a line without one is passed over.
            if (samePoint(p1, p2)) continue;
            wideRectangle(b, p1, p2, pen / Segment{p1, p2}.length(), false, color);
        }
    } else {
        // Flat ends: the arc stops at its end angles, while drawWideLineShape extends its ends by
        // half the pen.
        fillPath(b, WideStroker(pen, Join::Flat).outline(path), ScanConverter::Rule::NonZero, color);
    }
}

void drawWideLineShape(PixelBuffer& b, double x1, double y1, double x2, double y2, int pen, Pixel penColor) {
    const Pixel color = b.pack(penColor);
    const Point p1{x1, y1}, p2{x2, y2};
    if (samePoint(p1, p2)) {
        // A line without length still leaves a mark, a square as wide as the pen about the point.
        // It is drawn as a horizontal line of the pen's length, so its ends must not be extended
        // again.
        const Point a{x1 - pen * 0.5, y1}, c{x1 + pen * 0.5, y1};
        wideRectangle(b, a, c, pen / Segment{a, c}.length(), false, color);
        return;
    }
    wideRectangle(b, p1, p2, pen / Segment{p1, p2}.length(), true, color);
}

}  // namespace common
