#pragma once
// Clipping in pixel space: outcodes, the clipping of one segment, and the
// clipping of a pixel ring to a rectangle (TOrezavacPloch).  Pixel values are
// 32-bit integers; rows grow downwards, so a rectangle's Top is its smaller
// row; the borders belong to the rectangle.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/Numbers.h"
#include "platform/gfx/types.h"

namespace graphics {

using platform::gfx::TPoint;
using platform::gfx::TRect;

// Outcode bits: left of, right of, below and above the rectangle.
inline constexpr int kOutLeft = 1;
inline constexpr int kOutRight = 2;
inline constexpr int kOutBelow = 4;  // y > Bottom
inline constexpr int kOutAbove = 8;  // y < Top

int OutCode(const TRect& rect, std::int32_t x, std::int32_t y);

struct SegmentClass {
    bool inside = false;  // both ends inside
    bool toClip = false;  // neither inside nor entirely beyond one edge
};
SegmentClass ClassifySegment(const TRect& rect, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                             std::int32_t y2);

struct ClippedSegment {
    bool visible = false;
    TPoint p1, p2;  // rounded; possibly in swapped order
};
// Outcode clipping of the segment against the rectangle.
ClippedSegment ClipSegment(const TRect& rect, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// Clips a pixel ring to a rectangle, edge by edge (left, upper, right,
// bottom), touching only the edges some point lies beyond.  Crossings with
// the bottom edge lie on row Bottom + 1.  Problems (no points, a ring
// outgrowing its buffer, no memory) only leave the result empty.
class TOrezavacPloch {
public:
    // Takes the points over as the first ring.
    TOrezavacPloch(const TRect& rect, std::vector<TPoint> points);

    void Execute();
    bool Error() const { return error_; }
    // The result ring and its size in bytes (8 per point); empty in error.
    struct Result {
        std::vector<TPoint> points;
        std::size_t bytes = 0;
    };
    Result GetResult();
    // The current ring (the result after Execute).
    const std::vector<TPoint>& Ring() const { return ring_; }

private:
    enum Edge { Left, Upper, Right, Bottom };
    bool Inside(Edge edge, const TPoint& p) const;
    TPoint Crossing(Edge edge, const TPoint& from, const TPoint& to) const;
    void ClipEdge(Edge edge);
    void Add(const TPoint& p);
    void CloseRing();
    void SwapBuffers();

    TRect rect_;
    std::vector<TPoint> ring_;
    std::vector<TPoint> out_;
    std::size_t capacity_ = 0;
    bool beyond_[4] = {false, false, false, false};
    bool error_ = false;
};

}  // namespace graphics
