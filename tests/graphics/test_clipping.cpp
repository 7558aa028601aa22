// Clipping in pixel space and plane geometry in world space.
#include <algorithm>
#include <cmath>

#include "fixture.h"
#include "graphics/Clipping.h"
#include "graphics/PlaneGeometry.h"

namespace {

using namespace graphics;
using Pts = std::vector<TPoint>;

// Right and Bottom belong to the visible area for points and segments: (100, 50) has outcode 0.
const TRect kRect{0, 0, 100, 50};

TEST(Clipping, OutcodesAndSegmentClasses) {
    // A corner region adds two side bits: 5 for left and below, 10 for right and above. Opposite
    // sides share no bit.
    EXPECT_EQ(OutCode(kRect, -1, 51), 5);
    EXPECT_EQ(OutCode(kRect, 101, -1), 10);
    EXPECT_EQ(OutCode(kRect, 100, 50), 0);
    EXPECT_TRUE(ClassifySegment(kRect, 0, 0, 100, 50).inside);
    // Both ends lie left of column 0, so the segment is rejected without cutting: neither inside
    // nor to clip. Moving the second end to column 10 makes it a candidate for clipping.
    const SegmentClass left = ClassifySegment(kRect, -5, 0, -1, 40);
    EXPECT_FALSE(left.inside);
    EXPECT_FALSE(left.toClip);
    EXPECT_TRUE(ClassifySegment(kRect, -5, 0, 10, 40).toClip);
}

// The result may come back with its ends swapped, so the table fixes the order as well as the
// position. The segment from (-20, 31) to (30, 81) has ends outside different sides, so their
// outcodes alone cannot reject it; at column 0 it is on row 51, one below the rectangle.
TEST(Clipping, SegmentsAreCutAtTheEdges) {
    struct Case {
        TPoint a, b;
        bool visible;
        TPoint c1, c2;  // as returned
    } cases[] = {
        {{50, 25}, {250, 25}, true, {100, 25}, {50, 25}},  // inside to far right: swapped order
        {{-50, 10}, {150, 10}, true, {100, 10}, {0, 10}},
        {{50, -100}, {50, 100}, true, {50, 50}, {50, 0}},  // vertical: only the rows change
        {{-10, -10}, {-1, 60}, false, {}, {}},
        {{-20, 31}, {30, 81}, false, {}, {}},              // passes the corner outside
        {{10, 10}, {20, 20}, true, {10, 10}, {20, 20}},
    };
    for (const Case& c : cases) {
        const ClippedSegment s = ClipSegment(kRect, c.a.X, c.a.Y, c.b.X, c.b.Y);
        EXPECT_EQ(s.visible, c.visible) << c.a.X << "," << c.a.Y;
        if (c.visible) {
            EXPECT_EQ(s.p1, c.c1) << c.a.X << "," << c.a.Y;
            EXPECT_EQ(s.p2, c.c2) << c.a.X << "," << c.a.Y;
        }
    }
    // The ends are 4,294,967,294 columns apart, more than a 32-bit difference can hold. The check
    // is that the cut ends fall within the rectangle, not on exact pixels.
    const ClippedSegment huge = ClipSegment(kRect, -2147483647, 25, 2147483647, 26);
    EXPECT_TRUE(huge.visible);
    EXPECT_EQ(OutCode(kRect, huge.p1.X, huge.p1.Y), 0);
    EXPECT_EQ(OutCode(kRect, huge.p2.X, huge.p2.Y), 0);
}

TEST(Clipping, RingsAreClippedEdgeByEdge) {
    // Inside: untouched.
    TOrezavacPloch inside(kRect, Pts{{10, 10}, {20, 10}, {20, 20}, {10, 10}});
    inside.Execute();
    EXPECT_EQ(inside.GetResult().points, (Pts{{10, 10}, {20, 10}, {20, 20}, {10, 10}}));
    // Four points of eight bytes each, the repeated closing point included.
    EXPECT_EQ(inside.GetResult().bytes, 32u);

    // A triangle partly below: its crossings lie on row Bottom + 1.
    TOrezavacPloch below(kRect, Pts{{10, 10}, {90, 10}, {50, 90}, {10, 10}});
    below.Execute();
    const Pts r = below.GetResult().points;
    ASSERT_FALSE(r.empty());
    // The clipped ring must stay closed, even though its old corner at (50, 90) is gone.
    EXPECT_EQ(r.front(), r.back());
    int onRow51 = 0;
    for (const TPoint& p : r) {
        EXPECT_LE(p.Y, 51);
        if (p.Y == 51) ++onRow51;
    }
    EXPECT_EQ(onRow51, 2);
    // Row 51 is 41 of the 80 rows down each slanting side, which moves x by 40 * 41 / 80 = 20.5:
    // from 10 to 30.5 and from 90 to 69.5, expected as 30 and 70.
    EXPECT_NE(std::find(r.begin(), r.end(), TPoint{30, 51}), r.end());  // x interpolated at row 51
    EXPECT_NE(std::find(r.begin(), r.end(), TPoint{70, 51}), r.end());

    // A square over the whole rectangle becomes the rectangle (bottom one row lower).
    TOrezavacPloch over(kRect, Pts{{-10, -10}, {110, -10}, {110, 60}, {-10, 60}, {-10, -10}});
    over.Execute();
    for (const TPoint& p : over.GetResult().points) {
        EXPECT_TRUE(p.X == 0 || p.X == 100);
        EXPECT_TRUE(p.Y == 0 || p.Y == 51);
    }

    // Entirely beyond one edge: empty.
    TOrezavacPloch beyond(kRect, Pts{{-30, 10}, {-20, 10}, {-25, 40}});
    // Being clipped away completely is a valid outcome with an empty result; only the ring without
    // points below reports an error.
    beyond.Execute();
    EXPECT_TRUE(beyond.GetResult().points.empty());
    EXPECT_FALSE(beyond.Error());

    // No points: error, empty result.
    TOrezavacPloch none(kRect, Pts{});
    none.Execute();
    EXPECT_TRUE(none.Error());
    EXPECT_EQ(none.GetResult().bytes, 0u);
}

TEST(PlaneGeometry, AzimuthAnglesAndDistances) {
    // Angles run counter-clockwise from the positive x axis, and a zero angle is given as a full
    // turn. The zero vector gets the same answer, so 2 * pi does not prove that there is a
    // direction.
    EXPECT_EQ(Azimuth(1, 0), 2 * kPi);
    EXPECT_DOUBLE_EQ(Azimuth(0, 1), kPi / 2);
    EXPECT_DOUBLE_EQ(Azimuth(-1, 0), kPi);
    EXPECT_EQ(Azimuth(0, 0), 2 * kPi);
    EXPECT_DOUBLE_EQ(Azimuth(0, -1), 1.5 * kPi);
    EXPECT_DOUBLE_EQ(Azimuth(1, 1), kPi / 4);
    EXPECT_DOUBLE_EQ(NormalizeAngle(-kPi / 2), 1.5 * kPi);
    EXPECT_DOUBLE_EQ(NormalizeAngle(5 * kPi), kPi);
    EXPECT_DOUBLE_EQ(DegToRadNormalized(-90), 1.5 * kPi);
    // Rounding can push a cosine slightly past 1, where a plain arc cosine would give NaN; the
    // argument is limited to -1..1 first.
    EXPECT_EQ(ArcCosClamped(1.0000001), 0);
    EXPECT_EQ(ArcCosClamped(-2), kPi);
    EXPECT_DOUBLE_EQ(ArcCosClamped(0.5), kPi / 3);
    EXPECT_DOUBLE_EQ(AngleAtVertex({1, 0}, {0, 0}, {0, 5}), kPi / 2);
    // An arm of 1e-11 counts as having no length, and the angle is then 0 instead of the right
    // angle above.
    EXPECT_EQ(AngleAtVertex({1e-11, 0}, {0, 0}, {0, 5}), 0);
    EXPECT_EQ(PolarPoint({3, 4}, 1, 0), (TWorldPoint{3, 4}));
    // A zero or negative radius gives the centre back, not a point on the opposite side.
    EXPECT_EQ(PolarPoint({3, 4}, 1, -5), (TWorldPoint{3, 4}));
    const TWorldPoint p = PolarPoint({1, 1}, kPi / 2, 2);
    EXPECT_NEAR(p.x, 1, 1e-12);
    EXPECT_DOUBLE_EQ(p.y, 3);
    EXPECT_EQ(Distance({0, 0}, {3, 4}), 5);
    // The side depends on the direction from the first point to the second; swapping them would
    // swap the answers.
    EXPECT_TRUE(IsRightOfLine({0, 0}, {1, 0}, {0.5, -1}));
    EXPECT_FALSE(IsRightOfLine({0, 0}, {1, 0}, {0.5, 1}));
    double a = 5, b = 2;
    OrderPair(a, b);
    EXPECT_EQ(a, 2);
    // The boxes are 0.05 apart in x: a tolerance of 0.1 bridges that gap, 0.01 does not.
    EXPECT_TRUE(SegmentBoxesOverlap({0, 0}, {1, 1}, {1.05, 0}, {2, 1}, 0.1));
    EXPECT_FALSE(SegmentBoxesOverlap({0, 0}, {1, 1}, {1.05, 0}, {2, 1}, 0.01));
    // The tested point comes last. The built-in tolerance accepts an overshoot of 0.00005 and
    // refuses 0.001.
    EXPECT_TRUE(PointInSegmentBox({2, 2}, {0, 0}, {2.00005, 1}));
    EXPECT_FALSE(PointInSegmentBox({2, 2}, {0, 0}, {2.001, 1}));
}

TEST(PlaneGeometry, PerpendicularsAndSegmentCrossings) {
    EXPECT_EQ(FootOfPerpendicular({0, 0}, {2, 1}, {0, 5}), (TWorldPoint{2, 1}));
    EXPECT_EQ(FootOfPerpendicular({3, 0}, {3, 10}, {7, 4}), (TWorldPoint{3, 4}));
    EXPECT_EQ(FootOfPerpendicular({0, 2}, {10, 2}, {7, 4}), (TWorldPoint{7, 2}));
    // The foot (2, 1) is twice as far out as the segment's end. The distance is still measured to
    // that foot, not to the nearer end point, so callers have to look at onSegment.
    const NearestPoint n = NearestOnSegment({0, 5}, {0, 0}, {1, 0.5});
    EXPECT_FALSE(n.onSegment);
    EXPECT_DOUBLE_EQ(n.distance, std::sqrt(4 + 16));

    // Overlapping segments on one line also count as parallel; no crossing point is picked for
    // them.
    EXPECT_TRUE(IntersectSegments({0, 0}, {10, 0}, {2, 0}, {20, 0}).parallel);
    SegmentCrossing c = IntersectSegments({0, 0}, {10, 10}, {0, 10}, {10, 0});
    EXPECT_FALSE(c.parallel);
    EXPECT_EQ(c.point, (TWorldPoint{5, 5}));
    EXPECT_TRUE(c.onA && c.onB);
    // The crossing of the two lines is returned even when it is off a segment: (120, 100) lies 10
    // beyond the end of A, which only onA tells.
    c = IntersectSegments({100, 100}, {110, 100}, {120, 90}, {120, 110});
    EXPECT_EQ(c.point, (TWorldPoint{120, 100}));
    EXPECT_FALSE(c.onA);
    EXPECT_TRUE(c.onB);
    c = IntersectSegments({0, 0}, {0, 10}, {-5, 3}, {5, 3});
    EXPECT_EQ(c.point, (TWorldPoint{0, 3}));
    EXPECT_TRUE(IntersectSegments({0, 0}, {1, 1}, {0, 1}, {1, 2}).parallel);
}

// A vertex or edge on the ray counts once, and only if the ring passes to the other side there.
// For the triangle, (10, 5) has neighbours below and above, so it is one crossing and the point is
// inside. At the kite's (10, 5) both neighbours are above: the ring merely touches the ray, and
// (0, 5) is outside. The edge from (10, 5) to (15, 5) in run is likewise one crossing.
TEST(PlaneGeometry, PointInRingCountsRunsOnTheRayOnce) {
    const std::vector<TWorldPoint> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<TWorldPoint> triangle{{0, 0}, {10, 5}, {0, 10}};
    const std::vector<TWorldPoint> kite{{0, 10}, {10, 5}, {20, 10}, {10, 20}};
    // The start on the ray's line, left of the point: the wrapping run does not count.
    const std::vector<TWorldPoint> startOnLine{{0, 5}, {0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<TWorldPoint> startRight{{20, 5}, {20, 10}, {0, 10}, {0, 0}, {20, 0}};
    const std::vector<TWorldPoint> run{{0, 0}, {10, 0}, {10, 5}, {15, 5}, {15, 10}, {0, 10}};
    struct Case {
        const std::vector<TWorldPoint>* ring;
        TWorldPoint p;
        bool inside;
    } cases[] = {
        {&square, {5, 5}, true},       {&square, {15, 5}, false},   {&square, {-1, 5}, false},
        {&triangle, {5, 5}, true},     {&kite, {0, 5}, false},      {&kite, {10, 10}, true},
        {&startOnLine, {5, 5}, true},  {&startOnLine, {-5, 5}, false}, {&startRight, {10, 5}, true},
        {&startRight, {25, 5}, false}, {&run, {5, 5}, true},        {&run, {12, 7}, true},
        {&run, {12, 2}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PointInRing(*c.ring, c.p), c.inside) << c.p.x << "," << c.p.y << " ring of " << c.ring->size();
    // Fewer than three vertices enclose nothing, even for a point lying on the line between them.
    EXPECT_FALSE(PointInRing(std::vector<TWorldPoint>{{0, 0}, {1, 1}}, {0.5, 0.5}));

    // An area's coordinate members are the vertices.
    TOwnerEntity area;
    for (const TWorldPoint& v : triangle) area.AddElement(new T2DCoordinate(v.x, v.y));
    EXPECT_TRUE(PointInRing(area, {5, 5}));
    // At y = 9 the triangle reaches only to x = 2.
    EXPECT_FALSE(PointInRing(area, {9, 9}));
}

}  // namespace
