/*
 * Cuts segments and rings to a pixel rectangle. For segments, outcodes settle the easy cases and
 * ClipSegment moves the outer ends onto the edges, as in the Cohen-Sutherland method. For rings,
 * TOrezavacPloch makes one Sutherland-Hodgman pass per needed edge: ClipEdge reads ring_ and
 * writes out_, then SwapBuffers makes the output the next input. The constructor notes which edges
 * are needed, Execute does the work and GetResult copies the ring out. An error, once set, stays
 * set and leaves the result empty.
 */
#include "graphics/Clipping.h"

#include <new>
#include <utility>

namespace graphics {

// With a rectangle from (0, 0) to (100, 50), the point (120, 60) gives 2 + 4 = 6 and the corner
// (100, 50) gives 0.
int OutCode(const TRect& r, std::int32_t x, std::int32_t y) {
    int code = 0;
    if (x < r.Left) code |= kOutLeft;
    else if (x > r.Right) code |= kOutRight;
    if (y > r.Bottom) code |= kOutBelow;
    else if (y < r.Top) code |= kOutAbove;
    return code;
}

SegmentClass ClassifySegment(const TRect& r, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    const int c1 = OutCode(r, x1, y1), c2 = OutCode(r, x2, y2);
    if (c1 == 0 && c2 == 0) return {true, false};
    // A shared bit means both ends lie beyond the same edge. Ends without one may still miss the
    // rectangle past a corner, so toClip promises nothing about visibility.
    if (c1 & c2) return {false, false};
    return {false, true};
}

ClippedSegment ClipSegment(const TRect& r, std::int32_t ix1, std::int32_t iy1, std::int32_t ix2, std::int32_t iy2) {
    // Doubles keep the fractions between steps and cannot overflow where a difference of two
    // 32-bit values could.
    double x1 = ix1, y1 = iy1, x2 = ix2, y2 = iy2;
    ClippedSegment result;
    // Each step puts the outer end onto an edge; a few steps always suffice,
    // the bound only guards against rounding going round in circles.
    for (int step = 0; step < 16; ++step) {
        int c1 = OutCode(r, RoundSaturate(x1), RoundSaturate(y1));
        int c2 = OutCode(r, RoundSaturate(x2), RoundSaturate(y2));
        if (c1 == 0 && c2 == 0) {
            result.visible = true;
            break;
        }
        if (c1 & c2) break;
        // This swap is why the result may run backwards.
        if (c1 == 0) {  // the outer end first
            std::swap(x1, x2);
            std::swap(y1, y2);
            std::swap(c1, c2);
        }
        const double dx = x2 - x1;
        if (dx != 0) {
            // With the rectangle (0, 0) to (100, 50), the segment (-50, 0) to (50, 40) has slope
            // 0.4; its left end moves to y = 0 + 0.4 * 50 = 20 at x = 0.
            const double slope = (y2 - y1) / dx;
            if (c1 & kOutLeft) {
                y1 += slope * (r.Left - x1);
                x1 = r.Left;
            } else if (c1 & kOutRight) {
                y1 += slope * (r.Right - x1);
                x1 = r.Right;
            } else if (slope == 0) {
                break;  // a level segment beyond the top or bottom is not visible
            } else if (c1 & kOutBelow) {
                x1 += (r.Bottom - y1) / slope;
                y1 = r.Bottom;
            } else {
                x1 += (r.Top - y1) / slope;
                y1 = r.Top;
            }
        } else if (c1 & kOutBelow) {
            y1 = r.Bottom;
        } else if (c1 & kOutAbove) {
            y1 = r.Top;
        }
    }
    // The points are filled in even when nothing is visible, so test visible first.
    result.p1 = {RoundSaturate(x1), RoundSaturate(y1)};
    result.p2 = {RoundSaturate(x2), RoundSaturate(y2)};
    return result;
}

// --- TOrezavacPloch ---------------------------------------------------------------------------

TOrezavacPloch::TOrezavacPloch(const TRect& rect, std::vector<TPoint> points) : rect_(rect), ring_(std::move(points)) {
    // ClipEdge starts from ring_.back(), which needs at least one point.
    if (ring_.empty()) {
        error_ = true;
        return;
    }
    for (const TPoint& p : ring_) {
        if (p.X < rect_.Left) beyond_[Left] = true;
        if (p.Y < rect_.Top) beyond_[Upper] = true;
        if (p.X > rect_.Right) beyond_[Right] = true;
        if (p.Y > rect_.Bottom) beyond_[Bottom] = true;
    }
}

bool TOrezavacPloch::Inside(Edge edge, const TPoint& p) const {
    switch (edge) {
    case Left: return p.X >= rect_.Left;
    case Upper: return p.Y >= rect_.Top;
    case Right: return p.X <= rect_.Right;
    case Bottom: return p.Y <= rect_.Bottom;
    }
    return true;
}

// Called for two points on different sides of the edge, so the divisor is not zero. A point
// outside the bottom edge has at least row Bottom + 1, so that row lies on the segment: with
// Bottom 50, (0, 40) to (20, 60) crosses at (11, 51).
TPoint TOrezavacPloch::Crossing(Edge edge, const TPoint& from, const TPoint& to) const {
    const double dx = static_cast<double>(to.X) - from.X;
    const double dy = static_cast<double>(to.Y) - from.Y;
    auto atX = [&](double x) { return TPoint{RoundSaturate(x), RoundSaturate(from.Y + dy * (x - from.X) / dx)}; };
    auto atY = [&](double y) { return TPoint{RoundSaturate(from.X + dx * (y - from.Y) / dy), RoundSaturate(y)}; };
    switch (edge) {
    case Left: return atX(rect_.Left);
    case Upper: return atY(rect_.Top);
    case Right: return atX(rect_.Right);
    case Bottom: return atY(static_cast<double>(rect_.Bottom) + 1);
    }
    return to;
}

void TOrezavacPloch::Add(const TPoint& p) {
    if (error_) return;
    if (out_.size() >= capacity_) {
        error_ = true;
        return;
    }
    out_.push_back(p);
}

void TOrezavacPloch::ClipEdge(Edge edge) {
    // Starting from the last point covers the side that closes the ring.
    TPoint earlier = ring_.back();
    bool earlierIn = Inside(edge, earlier);
    for (const TPoint& current : ring_) {
        const bool in = Inside(edge, current);
        if (in && !earlierIn) {
            Add(Crossing(edge, earlier, current));
            Add(current);
        } else if (in) {
            Add(current);
        } else if (earlierIn) {
            Add(Crossing(edge, earlier, current));
        }
        earlier = current;
        earlierIn = in;
    }
}

void TOrezavacPloch::CloseRing() {
    // Repeats the first point at the end, unless it is there already or too few points are left
    // for an area.
    if (out_.size() >= 3 && !(out_.back() == out_.front())) Add(out_.front());
}

void TOrezavacPloch::SwapBuffers() {
    ring_.swap(out_);
    out_.clear();
    // A pass adds at most two points for each point it reads.
    capacity_ = 2 * ring_.size();
    try {
        out_.reserve(capacity_);
    } catch (const std::bad_alloc&) {
        error_ = true;
    }
}

void TOrezavacPloch::Execute() {
    if (error_) return;
    // The input ring becomes the current ring.
    out_.swap(ring_);
    // The two swaps leave the ring where it was, but size out_ for the first pass; with capacity_
    // still 0 the first Add would fail.
    SwapBuffers();
    for (Edge edge : {Left, Upper, Right, Bottom}) {
        if (!beyond_[edge] || ring_.empty() || error_) continue;
        ClipEdge(edge);
        CloseRing();
        if (error_) break;
        SwapBuffers();
    }
    if (error_) ring_.clear();
    // Swapping with a temporary releases the memory, which clear() would keep.
    std::vector<TPoint>().swap(out_);
}

TOrezavacPloch::Result TOrezavacPloch::GetResult() {
    Result result;
    if (error_) return result;
    try {
        result.points = ring_;
    } catch (const std::bad_alloc&) {
        error_ = true;
        return {};
    }
    result.bytes = result.points.size() * sizeof(TPoint);
    return result;
}

}  // namespace graphics
