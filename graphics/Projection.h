#pragma once
// Pages and page projections: a page is a rectangle of pixels with a
// resolution; a page projection maps world metres onto it for a centre and a
// scale number (5000 means 1:5000), and back.
#include <cstdint>

#include "framework/Elements.h"
#include "graphics/Geometry.h"
#include "platform/gfx/types.h"

using platform::gfx::TPoint;
using platform::gfx::TRect;

// A page of pixels: the whole page, the part that is drawn on, the
// resolution in pixels per metre of the output medium and the background
// colour.
class T_Page : public TOwnerElement {
    FP_CLASS(T_Page, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;

    TRect Page;      // the whole page in pixels
    TRect DrawRect;  // the part that is drawn on
    // Drawing is clipped to the draw rectangle, and the visible world box is
    // the draw rectangle's.
    bool UseDrawRect = false;
    // With UseDrawRect, the projection centre falls on the draw rectangle's centre.
    bool CenterOnDrawRect = false;

    platform::gfx::TColor Color() const { return color_; }
    void SetColor(platform::gfx::TColor color) { color_ = color; }
    void SetDrawRect(const TRect& rect) { DrawRect = rect; }
    void SetResolution(double hres, double vres) {
        hres_ = hres;
        vres_ = vres;
    }
    double GetHRes() const { return hres_; }
    double GetVRes() const { return vres_; }
    std::int32_t GetWidth() const;   // Right - Left
    std::int32_t GetHeight() const;  // Bottom - Top

    // Colour, draw rectangle, both flags, page rectangle and resolution of
    // another page; anything else does nothing.
    void Assign(const TElement* source);

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    std::uint32_t reserved_ = 0;  // stored, not used
    platform::gfx::TColor color_ = 0;
    double hres_ = 0;
    double vres_ = 0;
};

// The mapping of world metres onto a page (abstract: TPageProjection maps).
class TProjection : public TOwnerElement {
    FP_CLASS(TProjection, TOwnerElement)
public:
    using TOwnerElement::TOwnerElement;

    double GetCenterX() const { return centerX_; }
    double GetCenterY() const { return centerY_; }
    double GetScale() const { return scale_; }
    // A stored 0 reads (and stays) 5000.
    double GetVirtualScale();
    void SetVirtualScale(double scale) { virtualScale_ = scale; }
    double GetAngle() const { return angle_; }
    // Stores the angle; a rotation centre at (0, 0) moves to the centre.
    void SetAngle(double angle);
    double RotateCenterX = 0;
    double RotateCenterY = 0;
    // A centre other than (0, 0) and 0 < Scale < 1e30.
    bool IsOK() const;

    // Metres per pixel column and row, the larger of the two, and the world
    // point of pixel (0, 0).
    double PixelWidth() const { return pw_; }
    double PixelHeight() const { return ph_; }
    double LargerPixelSize() const { return pmax_; }
    double X0() const { return x0_; }
    double Y0() const { return y0_; }

    virtual TWorldBox VisiblePageRect() = 0;
    virtual TWorldBox VisibleDrawRect() = 0;
    virtual void SetCenter(const TWorldPoint& centre) = 0;
    virtual void SetCenterX(double x) = 0;
    virtual void SetCenterY(double y) = 0;
    virtual void SetScale(double scale) = 0;
    virtual void ZoomToRect(const TWorldBox& box) = 0;
    virtual void SetDrawRectFromWorld(const TWorldBox& box) = 0;

    // Centre and scale through the setters, the virtual scale as read, then
    // the derived values as they are (not the angle or the rotation centre).
    void Assign(const TElement* source);

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

protected:
    double centerX_ = 0;
    double centerY_ = 0;
    double scale_ = 0;
    double virtualScale_ = 0;
    double angle_ = 0;
    double pw_ = 0;
    double ph_ = 0;
    double pmax_ = 0;
    double x0_ = 0;
    double y0_ = 0;
};

// The projection onto a page (not owned: the device owns it).
class TPageProjection : public TProjection {
    FP_CLASS(TPageProjection, TProjection)
public:
    using TProjection::TProjection;

    T_Page* Page() const { return page_.get(); }
    // The one place where the mapping is computed.  Without a page only the
    // centre and the scale are stored.
    void Setup(const TWorldPoint& centre, T_Page* page, double scale);
    void SetPage(T_Page* page) { Setup({centerX_, centerY_}, page, scale_); }

    TWorldBox VisiblePageRect() override;
    TWorldBox VisibleDrawRect() override;
    void SetCenter(const TWorldPoint& centre) override { Setup(centre, Page(), scale_); }
    void SetCenterX(double x) override { Setup({x, centerY_}, Page(), scale_); }
    void SetCenterY(double y) override { Setup({centerX_, y}, Page(), scale_); }
    void SetScale(double scale) override { Setup({centerX_, centerY_}, Page(), scale); }
    // The scale at which the box fills the page (the page's Right and Bottom
    // as its size), centred on the box; a failure leaves what was done.
    void ZoomToRect(const TWorldBox& box) override;
    void SetDrawRectFromWorld(const TWorldBox& box) override;
    void ZoomToBoxOnPage(const TWorldBox& box, T_Page* page);
    void ZoomToRectangleOnPage(const TRectangle& rectangle, T_Page* page);

    double PixelToWorldX(double px) const { return px * pw_ + x0_; }
    double PixelToWorldY(double py) const { return y0_ - py * ph_; }
    TWorldPoint PixelToWorld(double px, double py) const { return {PixelToWorldX(px), PixelToWorldY(py)}; }
    // Clamped to -32000 .. 32000; 0 when the pixel size is 0.
    std::int32_t WorldToPixelX(double x) const;
    std::int32_t WorldToPixelY(double y) const;
    // Not clamped (only kept inside the integer range); (0, 0) when a pixel size is 0.
    TPoint WorldToPixel(double x, double y) const;
    TRect WorldBoxToPixelRect(const TWorldBox& box) const;
    TWorldBox PixelRectToWorldBox(std::int32_t left, std::int32_t top, std::int32_t right,
                                  std::int32_t bottom) const;
    std::int32_t WorldLengthToPixelsX(double length) const;
    std::int32_t WorldLengthToPixelsY(double length) const;
    std::int32_t WorldLengthToPixels(double length) const { return WorldLengthToPixelsY(length); }
    double PixelsToWorldLength(double n) const { return n * pmax_; }

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    fw::Weak<T_Page> page_;
};

namespace graphics {
// Registers T_Page, TProjection and TPageProjection.
void registerProjections();
}  // namespace graphics
