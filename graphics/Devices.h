#pragma once
// Drawing devices: the targets the renderers draw on.  A device takes world
// coordinates, projects them through its page projection, clips and rotates
// where needed, and draws on a canvas of platform/gfx.
//
// TDevice > TCanvasDevice > TBitmapDevice (> TTileDevice, PrintDevices.h)
//                         > TPrintDevice (PrintDevices.h)
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/Elements.h"
#include "graphics/Geometry.h"
#include "graphics/Projection.h"
#include "platform/gfx/canvas.h"

// The abstract drawing target.  It owns its page and its projection (both
// members); the base draws nothing.  "World" arguments are world metres,
// converted with the projection's WorldToPixelX / WorldToPixelY (clamped to
// -32000 .. 32000) unless said otherwise.
class TDevice : public TOwnerEntity {
    FP_CLASS(TDevice, TOwnerEntity)
public:
    TDevice();
    explicit TDevice(std::string name);

    T_Page* Page() const { return page_.get(); }
    TPageProjection* Projection() const { return projection_.get(); }

    // The canvas's brush, font and pen (to be changed in place); null in the base.
    virtual platform::gfx::Brush* Brush() { return nullptr; }
    virtual platform::gfx::Font* Font() { return nullptr; }
    virtual platform::gfx::Pen* Pen() { return nullptr; }
    // The canvas drawn on (the device context of the old platform); null here.
    virtual platform::gfx::Canvas* Handle() { return nullptr; }
    virtual platform::gfx::TColor GetPixel(double x, double y);
    virtual void SetBrush(const platform::gfx::Brush& brush);
    virtual void SetFont(const platform::gfx::Font& font);
    virtual void SetPen(const platform::gfx::Pen& pen);
    // Pen width := the world length in pixels, at least 1.
    virtual void SetPenWidth(double length);
    virtual void SetPixel(platform::gfx::TColor color, double x, double y);
    virtual void SetVisible(bool visible);
    virtual void SetTitle(const std::string& title);
    virtual void ClearPage();
    virtual void FillRect(const TWorldBox& box);
    virtual void FrameRect(const TWorldBox& box);
    // Text output of the text devices.
    virtual void Write(const std::string& text);
    virtual void WriteLine(const std::string& text);
    virtual void SetFontAngle(double degrees);
    virtual void LineTo(double x, double y);
    virtual void MoveTo(double x, double y);
    virtual void LineToPx(std::int32_t x, std::int32_t y);
    virtual void MoveToPx(std::int32_t x, std::int32_t y);

    // Rings of an area (outer ring first, then its holes) ready for one
    // poly-polygon call.
    struct PolyPolygonRings {
        std::vector<TPoint> points;
        std::vector<int> counts;  // points per ring
        std::size_t bytes = 0;    // 8 per point
        int RingCount() const { return static_cast<int>(counts.size()); }
    };
    virtual PolyPolygonRings BuildPolyPolygon(TElement* entity);
    virtual void Polyline(TElement* entity);
    virtual void Polygon(TElement* entity);
    virtual void PolygonWithHoles(TElement* entity);
    virtual void Rectangle(double x1, double y1, double x2, double y2);
    virtual void TextOut(const std::string& text, double x, double y);
    virtual void TextOutPx(std::int32_t x, std::int32_t y, const std::string& text);
    virtual std::int32_t TextHeightPx(const std::string& text);
    virtual std::int32_t TextWidthPx(const std::string& text);
    virtual double TextHeight(const std::string& text);
    virtual double TextWidth(const std::string& text);
    virtual void Draw(const platform::gfx::Picture& graphic, double x, double y);
    virtual void StretchDraw(const platform::gfx::Picture& graphic, const TRect& source, double x, double y,
                             double width, double height);
    virtual void StretchDrawPx(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                               const platform::gfx::Picture& graphic, const TRect& source);
    virtual void BeginDraw();
    virtual void EndDraw();
    virtual void UpdatePage();

    // The rotation of the projection's Angle about its rotation centre
    // (clockwise), forwards and backwards; no change for angle 0.
    void RotateToDevice(double& x, double& y) const;
    void RotateFromDevice(double& x, double& y) const;
    // The output medium in metres (0 without a page or resolution).
    double PageWidthMetres() const;
    double PageHeightMetres() const;
    // A new rectangle entity (the caller's) with every T2DCoordinate member
    // of the entity rotated; empty for null or an empty entity.
    TRectEntity* RotatedCopy(TElement* entity) const;

protected:
    // Creates the page when there is none (a member).
    T_Page* EnsurePage();

private:
    void rotate(double& x, double& y, double angle) const;
    fw::Weak<T_Page> page_;
    fw::Weak<TPageProjection> projection_;
};

// Draws on a canvas that it does not own.
class TCanvasDevice : public TDevice {
    FP_CLASS(TCanvasDevice, TDevice)
public:
    using TDevice::TDevice;

    platform::gfx::Canvas* Canvas() const { return canvas_; }
    // Binds the canvas and, when there is one, sizes the page from it.
    virtual void SetCanvas(platform::gfx::Canvas* canvas);
    // The current pixel position kept by MoveTo and LineTo.
    TPoint Current() const { return current_; }
    double FontAngle() const { return fontAngle_; }

    platform::gfx::Brush* Brush() override;
    platform::gfx::Font* Font() override;
    platform::gfx::Pen* Pen() override;
    platform::gfx::Canvas* Handle() override { return canvas_; }
    platform::gfx::TColor GetPixel(double x, double y) override;
    void SetBrush(const platform::gfx::Brush& brush) override;
    void SetFont(const platform::gfx::Font& font) override;
    void SetPen(const platform::gfx::Pen& pen) override;
    void SetPixel(platform::gfx::TColor color, double x, double y) override;
    void ClearPage() override;
    void FillRect(const TWorldBox& box) override;
    void FrameRect(const TWorldBox& box) override;
    void SetFontAngle(double degrees) override;
    void LineTo(double x, double y) override;
    void MoveTo(double x, double y) override;
    void LineToPx(std::int32_t x, std::int32_t y) override;
    void MoveToPx(std::int32_t x, std::int32_t y) override;
    PolyPolygonRings BuildPolyPolygon(TElement* entity) override;
    void Polyline(TElement* entity) override;
    void Polygon(TElement* entity) override;
    void PolygonWithHoles(TElement* entity) override;
    void Rectangle(double x1, double y1, double x2, double y2) override;
    void TextOut(const std::string& text, double x, double y) override;
    void TextOutPx(std::int32_t x, std::int32_t y, const std::string& text) override;
    std::int32_t TextHeightPx(const std::string& text) override;
    std::int32_t TextWidthPx(const std::string& text) override;
    double TextHeight(const std::string& text) override;
    double TextWidth(const std::string& text) override;
    void Draw(const platform::gfx::Picture& graphic, double x, double y) override;
    void StretchDraw(const platform::gfx::Picture& graphic, const TRect& source, double x, double y, double width,
                     double height) override;
    void StretchDrawPx(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                       const platform::gfx::Picture& graphic, const TRect& source) override;
    void BeginDraw() override;
    void UpdatePage() override;

protected:
    // One visible segment in pixels (LineTo after rotation and clipping).
    virtual void DrawSegment(TPoint from, TPoint to);
    void SetCurrent(TPoint p) { current_ = p; }
    // The pixel point of a world point after rotation.
    TPoint ToPixel(double x, double y) const;

private:
    // The outline of an entity in pixels, rotated, clipped to the draw
    // rectangle as a ring (areas) or left unclipped (lines); empty when too
    // few points remain.  `inside`: nothing of it lies beyond the rectangle.
    struct OutlinePoints {
        std::vector<TPoint> points;
        bool inside = true;
    };
    OutlinePoints Outline(TElement* entity, int minPoints, bool clipAsRing);

    platform::gfx::Canvas* canvas_ = nullptr;
    TPoint current_;
    double fontAngle_ = 0;
};

// Draws on a bitmap, which it frees when it owns it.
class TBitmapDevice : public TCanvasDevice {
    FP_CLASS(TBitmapDevice, TCanvasDevice)
public:
    using TCanvasDevice::TCanvasDevice;
    ~TBitmapDevice() override;

    platform::gfx::Bitmap* Bitmap() const { return bitmap_; }
    // Frees the previous bitmap when owned, binds the new one and its canvas.
    virtual void SetBitmap(platform::gfx::Bitmap* bitmap);
    bool OwnsBitmap() const { return ownsBitmap_; }
    void SetOwnsBitmap(bool owns) { ownsBitmap_ = owns; }

private:
    platform::gfx::Bitmap* bitmap_ = nullptr;
    bool ownsBitmap_ = false;
};

// A projected outline ready for the canvas's polygon calls.  Its own
// rectangle is the world box of the area drawn on.
class TBorderBuffer : public TRectangle {
    FP_CLASS(TBorderBuffer, TRectangle)
public:
    using TRectangle::TRectangle;

    void SetProjection(TPageProjection* projection) { projection_ = projection; }
    // Fills the buffer from the entity's T2DCoordinate members.
    void SetRectEntity(TElement* entity);
    TRect ClipRect;
    std::int32_t MinPointNo = 0;  // fewest points worth drawing; 0 means 3
    std::int64_t GetBufferSize() const { return static_cast<std::int64_t>(points_.size()) * 8; }
    std::int32_t GetPointNo() const { return static_cast<std::int32_t>(points_.size()); }
    const std::vector<TPoint>& Points() const { return points_; }
    std::vector<TPoint>& Points() { return points_; }
    // Clips the points as a ring to ClipRect unless the entity lies inside
    // the buffer's world box.
    void Clip();
    // True when the entity lies inside the buffer's world box (no clipping needed).
    bool EntityInside() const;

private:
    fw::Weak<TPageProjection> projection_;
    fw::Weak<TRectEntity> entity_;
    std::vector<TPoint> points_;
};

namespace graphics {
struct ClippedSegment;
// The ends of a clipped segment in the direction of the segment that started at `start`
// (the clipper may hand them back swapped).
std::pair<TPoint, TPoint> Oriented(const ClippedSegment& segment, TPoint start);

// The runs of a pixel polyline that lie inside the rectangle: each segment
// is clipped on its own, pieces that meet are joined into one run, and a run
// ends where the line leaves the rectangle (on its border).
std::vector<std::vector<TPoint>> ClipPolyline(const TRect& rect, const std::vector<TPoint>& points);

// The entity of an element's "Holes" property; null when it has none.
TEntity* HolesOf(TElement* element);
}  // namespace graphics
