#pragma once
// Plane geometry in world coordinates: directions, angles, distances,
// perpendiculars, segment intersection, box tests and the point-in-polygon
// test.  Values are doubles in metres, angles radians.  Nothing here raises:
// zero-length vectors, vertical and horizontal lines and parallel segments
// are answered by the rules of each function.
#include <span>

#include "graphics/Geometry.h"

class TEntity;

namespace graphics {

inline constexpr double kPi = 3.14159265358979323846;

inline TWorldPoint PointOf(const TCoordinate& c) { return {c.GetX(), c.GetY()}; }

// Direction of the vector in (0, 2 pi], counter-clockwise from +X; the +X
// direction and the zero vector give 2 pi.
double Azimuth(double dx, double dy);
// The angle in 0 .. 2 pi (2 pi excluded).
double NormalizeAngle(double a);
double DegToRadNormalized(double deg);
// P3 lies strictly right of the directed line P1 -> P2.
bool IsRightOfLine(const TWorldPoint& p1, const TWorldPoint& p2, const TWorldPoint& p3);
// arccos, 0 for v >= 1 and pi for v <= -1.
double ArcCosClamped(double v);
// The angle at V between V -> P1 and V -> P3, 0 .. pi; 0 when P1 or P3 lies
// within 1e-10 of V.
double AngleAtVertex(const TWorldPoint& p1, const TWorldPoint& v, const TWorldPoint& p3);
// The point at the distance in the direction; the origin itself for
// distances below 1e-20 (negative ones too).
TWorldPoint PolarPoint(const TWorldPoint& origin, double angle, double distance);
inline void OrderPair(double& a, double& b) {
    if (a > b) std::swap(a, b);
}
double Distance(const TWorldPoint& p, const TWorldPoint& q);
// The boxes of the two segments overlap, widened by the tolerance.
bool SegmentBoxesOverlap(const TWorldPoint& p1, const TWorldPoint& p2, const TWorldPoint& q1,
                         const TWorldPoint& q2, double tolerance);
// P lies in the box of the segment A B, with a tolerance of 1e-4.
bool PointInSegmentBox(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& p);
// The foot of the perpendicular from P on the line A B.
TWorldPoint FootOfPerpendicular(const TWorldPoint& a, const TWorldPoint& b, const TWorldPoint& p);

struct NearestPoint {
    TWorldPoint point;       // the foot of the perpendicular
    bool onSegment = false;  // it lies in the segment's box
    double distance = 0;     // from P to the foot
};
NearestPoint NearestOnSegment(const TWorldPoint& p, const TWorldPoint& a, const TWorldPoint& b);

struct SegmentCrossing {
    TWorldPoint point;
    bool parallel = true;  // no point was found
    bool onA = false;      // the point lies within segment A (borders included)
    bool onB = false;
};
// The crossing of the lines of the segments A1 A2 and B1 B2.
SegmentCrossing IntersectSegments(const TWorldPoint& a1, const TWorldPoint& a2, const TWorldPoint& b1,
                                  const TWorldPoint& b2);

// The point lies inside the ring of the vertices (closed from the last back
// to the first); fewer than 3 vertices: false.  A horizontal ray from the
// point counts the crossings; vertices exactly on the ray's line count once
// where the outline crosses the line and not where it only touches it.
bool PointInRing(std::span<const TWorldPoint> ring, const TWorldPoint& point);
// The same with the coordinate members of the area as the vertices.
bool PointInRing(TEntity& area, const TWorldPoint& point);

}  // namespace graphics
