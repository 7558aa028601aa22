/*
 * Answers questions about points, lines and outlines with functions that keep no state and build
 * on one another. Direction and angle tests rest on Azimuth and ArcCosClamped, and
 * NearestOnSegment joins the foot of a perpendicular with a box test. The ring test sends a ray
 * from the point, leaves plain edges to IntersectSegments and judges vertices on the ray itself.
 * Degenerate input is mostly sorted out before a division, so the order of the early returns
 * matters.
 */
#include "graphics/PlaneGeometry.h"

#include <cmath>
#include <vector>

namespace graphics {

// atan covers only the right half plane, so half a turn is added for dx < 0 and a full turn
// otherwise; one subtraction then suffices. (1, 1) gives pi/4 + 2 pi, reduced to pi/4; (0, -1)
// gives 3 pi/2. The strict comparison leaves +X at 2 pi.
double Azimuth(double dx, double dy) {
    double angle;
    if (dx != 0) angle = std::atan(dy / dx);
    else if (dy != 0) angle = dy > 0 ? kPi / 2 : -kPi / 2;
    else angle = 0;
    angle += dx < 0 ? kPi : 2 * kPi;
    if (angle > 2 * kPi) angle -= 2 * kPi;
    return angle;
}

double NormalizeAngle(double a) {
    // trunc drops whole turns towards zero, so the rest keeps the sign of a: 5 pi leaves pi, while
    // -pi/2 stays and becomes 3 pi/2 below.
    double n = a - std::trunc(a / (2 * kPi)) * (2 * kPi);
    if (n < 0) n += 2 * kPi;
    return n;
}

double DegToRadNormalized(double deg) { return NormalizeAngle(deg * kPi / 180); }

bool IsRightOfLine(const TWorldPoint& p1, const TWorldPoint& p2, const TWorldPoint& p3) {
    const double e = Azimuth(p2.x - p1.x, p2.y - p1.y);
    // The signed distance of P3 from the line, positive on the left. For a line along +X from the
    // origin, P3 = (0, -1) gives about -1, hence right.
    return std::sin(e) * (p1.x - p3.x) - std::cos(e) * (p1.y - p3.y) < 0;
}

double ArcCosClamped(double v) {
    // The limits come first because the root below would be zero or imaginary there; a cosine
    // computed by AngleAtVertex can round slightly past 1.
    if (v >= 1) return 0;
    if (v <= -1) return kPi;
    return kPi / 2 - std::atan(v / std::sqrt(1 - v * v));
}

double AngleAtVertex(const TWorldPoint& p1, const TWorldPoint& v, const TWorldPoint& p3) {
    auto near = [&](const TWorldPoint& p) { return std::fabs(p.x - v.x) < 1e-10 && std::fabs(p.y - v.y) < 1e-10; };
    if (near(p1) || near(p3)) return 0;
    const double ax = p1.x - v.x, ay = p1.y - v.y;
    const double bx = p3.x - v.x, by = p3.y - v.y;
    return ArcCosClamped((ax * bx + ay * by) / (std::hypot(ax, ay) * std::hypot(bx, by)));
}

TWorldPoint PolarPoint(const TWorldPoint& origin, double angle, double distance) {
    if (distance < 1e-20) return origin;
    return {origin.x + distance * std::cos(angle), origin.y + distance * std::sin(angle)};
}

double Distance(const TWorldPoint& p, const TWorldPoint& q) {
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

// Touching boxes count as overlapping. True does not mean that the segments meet: (0,0)-(10,10)
// and (6,0)-(10,2) pass with tolerance 0 yet stay apart.
bool SegmentBoxesOverlap(const TWorldPoint& p1, const TWorldPoint& p2, const TWorldPoint& q1,
                         const TWorldPoint& q2, double tol) {
    double pMinX = p1.x, pMaxX = p2.x, pMinY = p1.y, pMaxY = p2.y;
    double qMinX = q1.x, qMaxX = q2.x, qMinY = q1.y, qMaxY = q2.y;
    OrderPair(pMinX, pMaxX);
    OrderPair(pMinY, pMaxY);
    OrderPair(qMinX, qMaxX);
    OrderPair(qMinY, qMaxY);
    return pMaxY + tol >= qMinY && qMaxY + tol >= pMinY && pMaxX + tol >= qMinX && qMaxX + tol >= pMinX;
}

bool PointInSegmentBox(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& p) {
    constexpr double tol = 1e-4;
    // The tolerance is what admits points on a vertical or horizontal segment, where lo equals hi
    // and no v lies strictly between them.
    auto within = [](double v, double lo, double hi) {
        OrderPair(lo, hi);
        return (v > lo || std::fabs(v - lo) < tol) && (v < hi || std::fabs(v - hi) < tol);
    };
    return within(p.x, a.x, b.x) && within(p.y, a.y, b.y);
}

TWorldPoint FootOfPerpendicular(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& p) {
    // The two early returns keep both slopes finite and nonzero; m - l is then at least 2 in size.
    // For A (0,0), B (2,2), P (2,0): l = 1, m = -1, foot (1,1).
    if (std::fabs(b.x - a.x) < 1e-9) return {a.x, p.y};
    if (std::fabs(b.y - a.y) < 1e-9) return {p.x, a.y};
    const double l = (b.y - a.y) / (b.x - a.x);
    const double m = -1 / l;
    return {(a.y - p.y + m * p.x - l * a.x) / (m - l), (a.x - p.x - l * p.y + m * a.y) / (m - l)};
}

// The distance goes to the foot even when that lies beyond the ends: P (5,1) against (0,0)-(2,0)
// gives 1 with onSegment false, so callers need both.
NearestPoint NearestOnSegment(const TWorldPoint& p, const TWorldPoint& a, const TWorldPoint& b) {
    NearestPoint n;
    n.point = FootOfPerpendicular(a, b, p);
    n.onSegment = PointInSegmentBox(a, b, n.point);
    n.distance = Distance(n.point, p);
    return n;
}

SegmentCrossing IntersectSegments(const TWorldPoint& a1, const TWorldPoint& a2, const TWorldPoint& b1,
                                  const TWorldPoint& b2) {
    // Relative to A1, each segment as x = r + o * y (A) and x = w + v * y (B).
    const TWorldPoint ea{a2.x - a1.x, a2.y - a1.y};
    const TWorldPoint s{b1.x - a1.x, b1.y - a1.y};
    const TWorldPoint e{b2.x - a1.x, b2.y - a1.y};
    const bool aFlat = std::fabs(ea.y) <= 1e-20;
    const bool bFlat = std::fabs(e.y - s.y) <= 1e-20;
    const double r = 0;
    // Slopes are x per y, so vertical lines need no special case and horizontal ones do. A
    // (0,0)-(2,2) and B (0,2)-(2,0) give o = 1, v = -1, w = 2, and the crossing (1,1).
    const double o = aFlat ? 0 : ea.x / ea.y;
    const double v = bFlat ? 0 : (e.x - s.x) / (e.y - s.y);
    const double w = bFlat ? 0 : s.x - v * s.y;

    SegmentCrossing c;
    TWorldPoint q;
    if (aFlat && bFlat) return c;
    if (aFlat) {
        q = {w, 0};
    } else if (bFlat) {
        q = {r + o * s.y, s.y};
    } else {
        const double k = o - v;
        if (std::fabs(k) > 1e17) return c;
        // Equal slopes make k zero, which fails the strict comparisons; nearly equal ones fail
        // when a quotient would reach 1e20. The negated form also rejects NaN.
        if (!(std::fabs(k) * 1e20 > std::fabs(w - r) && std::fabs(k) * 1e20 > std::fabs(o * w - v * r))) return c;
        q = {(o * w - v * r) / k, (w - r) / k};
    }
    auto between = [](double t, double p, double q) { return (t >= p && t <= q) || (t >= q && t <= p); };
    c.parallel = false;
    // The point already lies on both lines, so one coordinate decides: y, or x for a flat segment,
    // whose y range is empty.
    c.onA = aFlat ? between(q.x, 0, ea.x) : between(q.y, 0, ea.y);
    c.onB = bFlat ? between(q.x, s.x, e.x) : between(q.y, s.y, e.y);
    c.point = {q.x + a1.x, q.y + a1.y};
    return c;
}

bool PointInRing(std::span<const TWorldPoint> ring, const TWorldPoint& p) {
    const std::size_t n = ring.size();
    if (n < 3) return false;
    auto side = [&](const TWorldPoint& v) { return v.y > p.y ? 1 : v.y < p.y ? -1 : 0; };
    const TWorldPoint rayEnd{1e20, p.y};
    int count = 0;
    int arrivedFrom = 0;     // the side the walk came from onto the line
    bool seenOff = false;    // a vertex off the line was passed (the start run is over)
    for (std::size_t i = 0; i < n; ++i) {
        const TWorldPoint& a = ring[i];
        const TWorldPoint& b = ring[(i + 1) % n];
        // Only edges with ends on opposite sides reach the intersection test. Vertices on the line
        // are handled as runs, judged by the sides before and after them.
        const int sa = side(a), sb = side(b);
        if (sa != 0) seenOff = true;
        if (sb == 0) {
            // An edge that ends on the line never counts; a run starts.
            if (sa != 0) arrivedFrom = sa;
            continue;
        }
        if (a.x < p.x && b.x < p.x) continue;  // left of the point
        if (sa == sb) continue;                // above or below
        if (sa == 0) {
            // Leaving the line: the run counts when it crossed, right of the point.
            if (!seenOff) continue;  // the run around the ring's start is judged below
            // In the ring (2,0), (4,2), (2,4), (0,2) with P (1,2), the walk reaches (4,2) from
            // below and leaves upwards: one crossing. (0,2) lies left of P and adds none.
            if (arrivedFrom != sb && a.x >= p.x) ++count;
            continue;
        }
        const SegmentCrossing c = IntersectSegments(p, rayEnd, a, b);
        if (!c.parallel && c.onA && c.onB) ++count;
    }
    if (side(ring[0]) == 0) {
        // The run that wraps around the start: from the last vertex off the
        // line to the first one after the start.
        std::size_t last = n;
        while (last > 0 && side(ring[last - 1]) == 0) --last;
        std::size_t first = 0;
        while (first < n && side(ring[first]) == 0) ++first;
        if (last > 0 && first < n) {
            // ring[0] is on the line, so first is at least 1 here. A ring lying wholly on the line
            // leaves last at 0 and is skipped.
            const TWorldPoint& leaving = ring[first - 1];
            if (side(ring[last - 1]) != side(ring[first]) && leaving.x >= p.x) ++count;
        }
    }
    return count % 2 == 1;
}

bool PointInRing(TEntity& area, const TWorldPoint& point) {
    // Members that are not coordinates are passed over; the order of the others is the outline.
    std::vector<TWorldPoint> ring;
    ring.reserve(area.MemberCount());
    for (TElement* m : area.Members())
        if (auto* c = dynamic_cast<TCoordinate*>(m)) ring.push_back(PointOf(*c));
    return PointInRing(ring, point);
}

}  // namespace graphics
