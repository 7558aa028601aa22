/*
 * Maps world metres onto a page of pixels and back, and reads and writes pages and projections as
 * fixed little-endian records. Changes of centre, scale or page end in TPageProjection::Setup,
 * which derives the pixel sizes and the world position of pixel (0, 0). The conversion methods
 * only read those derived values, so they give 0 for pixels until Setup has run with a page that
 * has a resolution. Pixel rows grow downwards while world Y grows upwards, which is why Y is
 * subtracted from y0_ and boxes swap top and bottom.
 */
#include "graphics/Projection.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "framework/E_Class.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "graphics/Numbers.h"

namespace {

// Little-endian raw fields of the older model-file form.
class RawOut {
public:
    void u32(std::uint32_t v) {
        // Low byte first, whatever the byte order of the machine: 0x01020304 is stored as 04 03 02
        // 01.
        for (int i = 0; i < 4; ++i, v >>= 8) bytes_.push_back(static_cast<char>(v & 0xFF));
    }
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f64(double v) {
        auto bits = std::bit_cast<std::uint64_t>(v);
        // The low half goes first, so the eight bytes together are one little-endian 64-bit value.
        u32(static_cast<std::uint32_t>(bits));
        u32(static_cast<std::uint32_t>(bits >> 32));
    }
    void rect(const TRect& r) {
        for (std::int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) i32(v);
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};

// Mirror of RawOut that walks over a view, so the viewed bytes must outlive it. Each read moves
// pos_ on, and the fields must be read in the order in which they were written.
class RawIn {
public:
    explicit RawIn(std::string_view bytes) : bytes_(bytes) {}
    std::uint32_t u32() {
        std::uint32_t v = 0;
        // Starts at the highest byte, so each shift makes room for the next lower one. The cast to
        // unsigned char keeps bytes from 0x80 up from being sign-extended. Precondition: four
        // bytes remain at pos_.
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes_[pos_ + static_cast<std::size_t>(i)]);
        pos_ += 4;
        return v;
    }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    double f64() {
        const std::uint64_t low = u32();
        const std::uint64_t high = u32();
        return std::bit_cast<double>(high << 32 | low);
    }
    TRect rect() {
        TRect r;
        r.Left = i32();
        r.Top = i32();
        r.Right = i32();
        r.Bottom = i32();
        return r;
    }

private:
    std::string_view bytes_;
    std::size_t pos_ = 0;
};

// Two 4-byte fields, two doubles and two rectangles of four integers: 4 + 4 + 8 + 8 + 16 + 16 =
// 56. Must change together with T_Page::WriteData and ReadData.
constexpr std::size_t kPageBytes = 56;
// Eight doubles of 8 bytes, the ones listed in TProjection::WriteData.
constexpr std::size_t kProjectionBytes = 64;

}  // namespace

// --- T_Page ---------------------------------------------------------------------------------

FP_DEFINE_CLASS(T_Page,
    fw::ro<&Self::GetWidth>("Width"),
    fw::ro<&Self::GetHeight>("Height"),
    fw::ro<&Self::GetHRes>("HRes"),
    fw::ro<&Self::GetVRes>("VRes"))

std::int32_t T_Page::GetWidth() const {
    // Subtracting as unsigned wraps round on extreme coordinates, where signed subtraction would
    // be undefined behaviour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Page.Right) - static_cast<std::uint32_t>(Page.Left));
}

std::int32_t T_Page::GetHeight() const {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Page.Bottom) - static_cast<std::uint32_t>(Page.Top));
}

void T_Page::Assign(const TElement* source) {
    // The cast gives null both for a null source and for an element that is no page. reserved_ is
    // not copied.
    auto* other = dynamic_cast<const T_Page*>(source);
    if (!other) return;
    color_ = other->color_;
    DrawRect = other->DrawRect;
    UseDrawRect = other->UseDrawRect;
    CenterOnDrawRect = other->CenterOnDrawRect;
    Page = other->Page;
    hres_ = other->hres_;
    vres_ = other->vres_;
}

// The field order is the file format and must match ReadData. UseDrawRect and CenterOnDrawRect are
// not part of the record.
void T_Page::WriteData(fw::LegacyWriter& writer) {
    TOwnerElement::WriteData(writer);
    RawOut raw;
    raw.u32(reserved_);
    raw.i32(color_);
    raw.f64(hres_);
    raw.f64(vres_);
    raw.rect(Page);
    raw.rect(DrawRect);
    writer.out.raw(raw.bytes());
}

void T_Page::ReadData(fw::LegacyReader& reader) {
    TOwnerElement::ReadData(reader);
    RawIn raw(reader.in.raw(kPageBytes));
    reserved_ = raw.u32();
    color_ = raw.i32();
    hres_ = raw.f64();
    vres_ = raw.f64();
    Page = raw.rect();
    DrawRect = raw.rect();
}

// --- TProjection ----------------------------------------------------------------------------

FP_DEFINE_CLASS(TProjection,
    fw::prop<&Self::GetCenterX, &Self::SetCenterX>("Center_X"),
    fw::prop<&Self::GetCenterY, &Self::SetCenterY>("Center_Y"),
    fw::prop<&Self::GetScale, &Self::SetScale>("Scale"),
    fw::prop<&Self::GetVirtualScale, &Self::SetVirtualScale>("VirtualScale"),
    fw::prop<&Self::GetAngle, &Self::SetAngle>("Angle"),
    fw::field<&Self::RotateCenterX>("RotateCenter_X"),
    fw::field<&Self::RotateCenterY>("RotateCenter_Y"),
    fw::ro<&Self::IsOK>("IsOK"))

double TProjection::GetVirtualScale() {
    // The default is stored as well as returned, which is why this getter is not const. WriteData
    // writes the field directly, so a 0 that was never read through here is written as 0.
    if (virtualScale_ == 0) virtualScale_ = 5000;
    return virtualScale_;
}

void TProjection::SetAngle(double angle) {
    angle_ = angle;
    // (0, 0) counts as not set. A rotation centre that is already set stays where it is when the
    // angle changes again.
    if (RotateCenterX == 0 && RotateCenterY == 0) {
        RotateCenterX = centerX_;
        RotateCenterY = centerY_;
    }
}

// A NaN scale fails both comparisons and so is not OK.
bool TProjection::IsOK() const { return (centerX_ != 0 || centerY_ != 0) && scale_ > 0 && scale_ < 1e30; }

void TProjection::Assign(const TElement* source) {
    auto* other = dynamic_cast<const TProjection*>(source);
    if (!other || other == this) return;
    // The setters come first because in TPageProjection they run Setup, which derives the values
    // from this object's own page. The source's derived values then overwrite them; in the
    // opposite order the setters would replace the copies.
    SetCenter({other->centerX_, other->centerY_});
    SetScale(other->scale_);
    virtualScale_ = other->virtualScale_ == 0 ? 5000 : other->virtualScale_;
    pw_ = other->pw_;
    ph_ = other->ph_;
    pmax_ = other->pmax_;
    x0_ = other->x0_;
    y0_ = other->y0_;
}

void TProjection::WriteData(fw::LegacyWriter& writer) {
    TOwnerElement::WriteData(writer);
    RawOut raw;
    // y0_, the angle and the rotation centre are not in the record. TPageProjection::ReadData gets
    // y0_ back by running Setup through SetPage.
    for (double v : {centerX_, centerY_, scale_, virtualScale_, pw_, ph_, pmax_, x0_}) raw.f64(v);
    writer.out.raw(raw.bytes());
}

void TProjection::ReadData(fw::LegacyReader& reader) {
    TOwnerElement::ReadData(reader);
    RawIn raw(reader.in.raw(kProjectionBytes));
    for (double* v : {&centerX_, &centerY_, &scale_, &virtualScale_, &pw_, &ph_, &pmax_, &x0_}) *v = raw.f64();
}

// --- TPageProjection ------------------------------------------------------------------------

FP_DEFINE_CLASS(TPageProjection)

void TPageProjection::Setup(const TWorldPoint& centre, T_Page* page, double scale) {
    centerX_ = centre.x;
    centerY_ = centre.y;
    scale_ = scale;
    page_ = page;
    // Without a page the previous pixel sizes and origin remain, so conversions go on using the
    // last mapping.
    if (!page) return;
    std::int64_t cx, cy;
    if (page->UseDrawRect && page->CenterOnDrawRect) {
        const TRect& d = page->DrawRect;
        // Widening to 64 bits before subtracting avoids overflow. Left 100 and Right 500 give 100
        // + 400 / 2 = 300.
        cx = d.Left + (static_cast<std::int64_t>(d.Right) - d.Left) / 2;
        cy = d.Top + (static_cast<std::int64_t>(d.Bottom) - d.Top) / 2;
    } else {
        const TRect& p = page->Page;
        cx = (static_cast<std::int64_t>(p.Right) - p.Left) / 2;
        cy = (static_cast<std::int64_t>(p.Bottom) - p.Top) / 2;
    }
    // A zero resolution leaves the derived values as they were.
    if (page->GetHRes() == 0 || page->GetVRes() == 0) return;
    // At scale 5000 and 10000 pixels per metre, a pixel covers 0.5 m of the world. With cx = 1000
    // and a centre X of 600000, x0_ becomes 600000 - 500 = 599500.
    pw_ = scale / page->GetHRes();
    ph_ = scale / page->GetVRes();
    pmax_ = std::max(pw_, ph_);
    x0_ = centerX_ - static_cast<double>(cx) * pw_;
    // Added, not subtracted: row 0 is the top of the page and so lies above the centre in world Y.
    y0_ = centerY_ + static_cast<double>(cy) * ph_;
}

TWorldBox TPageProjection::VisiblePageRect() {
    T_Page* page = Page();
    if (!page) return {};
    const TRect& r = page->Page;
    // A world box lists MinX, MinY, MaxX, MaxY, so the Bottom row supplies the minimum Y and the
    // Top row the maximum.
    return {PixelToWorldX(r.Left), PixelToWorldY(r.Bottom), PixelToWorldX(r.Right), PixelToWorldY(r.Top)};
}

TWorldBox TPageProjection::VisibleDrawRect() {
    T_Page* page = Page();
    if (!page || !page->UseDrawRect) return VisiblePageRect();
    const TRect& r = page->DrawRect;
    return {PixelToWorldX(r.Left), PixelToWorldY(r.Bottom), PixelToWorldX(r.Right), PixelToWorldY(r.Top)};
}

void TPageProjection::ZoomToRect(const TWorldBox& box) {
    T_Page* page = Page();
    if (!page) return;
    const double dx = box.MaxX - box.MinX;
    const double dy = box.MaxY - box.MinY;
    // A zero divisor is a failed computation: the projection stays as it is.
    if (page->GetHRes() == 0 || page->GetVRes() == 0) return;
    // Page size in metres of the output medium: 2000 pixels at 10000 per metre are 0.2 m. A box
    // 1000 m wide then needs the scale 1000 / 0.2 = 5000.
    const double pageW = page->Page.Right / page->GetHRes();
    const double pageH = page->Page.Bottom / page->GetVRes();
    if (pageW == 0 || pageH == 0) return;
    const double sx = dx / pageW;
    const double sy = dy / pageH;
    // The larger scale number wins, so the whole box fits and the other direction has room to
    // spare.
    const double scale = sx > sy ? sx : sy;
    // Rejects infinite and NaN scales, which come from boxes with such coordinates, before they
    // reach the mapping.
    if (!std::isfinite(scale)) return;
    Setup({box.MinX + dx / 2, box.MinY + dy / 2}, page, scale);
}

void TPageProjection::SetDrawRectFromWorld(const TWorldBox& box) {
    if (T_Page* page = Page()) page->SetDrawRect(WorldBoxToPixelRect(box));
}

void TPageProjection::ZoomToBoxOnPage(const TWorldBox& box, T_Page* page) {
    // The page must be set first, because ZoomToRect takes its size and resolution from Page(). A
    // null page is stored and ZoomToRect then does nothing.
    SetPage(page);
    ZoomToRect(box);
}

void TPageProjection::ZoomToRectangleOnPage(const TRectangle& rectangle, T_Page* page) {
    ZoomToBoxOnPage(rectangle.Box(), page);
}

std::int32_t TPageProjection::WorldToPixelX(double x) const {
    // With x0_ = 100 and pw_ = 0.5, x = 150 falls on pixel 100.
    return pw_ == 0 ? 0 : graphics::ClampRoundPixel((x - x0_) / pw_);
}

std::int32_t TPageProjection::WorldToPixelY(double y) const {
    return ph_ == 0 ? 0 : graphics::ClampRoundPixel((y0_ - y) / ph_);
}

TPoint TPageProjection::WorldToPixel(double x, double y) const {
    // A zero size on either axis gives (0, 0) for both, while the single-axis methods test only
    // their own.
    if (pw_ == 0 || ph_ == 0) return {};
    return {graphics::RoundSaturate((x - x0_) / pw_), graphics::RoundSaturate((y0_ - y) / ph_)};
}

TRect TPageProjection::WorldBoxToPixelRect(const TWorldBox& box) const {
    // The top left pixel comes from MinX and MaxY, the bottom right one from MaxX and MinY.
    const TPoint lt = WorldToPixel(box.MinX, box.MaxY);
    const TPoint rb = WorldToPixel(box.MaxX, box.MinY);
    return {lt.X, lt.Y, rb.X, rb.Y};
}

TWorldBox TPageProjection::PixelRectToWorldBox(std::int32_t left, std::int32_t top, std::int32_t right,
                                               std::int32_t bottom) const {
    return {PixelToWorldX(left), PixelToWorldY(bottom), PixelToWorldX(right), PixelToWorldY(top)};
}

std::int32_t TPageProjection::WorldLengthToPixelsX(double length) const {
    return pw_ == 0 ? 0 : graphics::RoundSaturate(length / pw_);
}

std::int32_t TPageProjection::WorldLengthToPixelsY(double length) const {
    return ph_ == 0 ? 0 : graphics::RoundSaturate(length / ph_);
}

void TPageProjection::WriteData(fw::LegacyWriter& writer) {
    TProjection::WriteData(writer);
    T_Page* page = Page();
    // -1 stands for no page; ReadData takes any negative number that way.
    writer.out.integer(page ? writer.NumberOf(page) : -1);
}

void TPageProjection::ReadData(fw::LegacyReader& reader) {
    TProjection::ReadData(reader);
    const std::int32_t id = reader.in.integer();
    if (id < 0) return;
    // A number that names no page of the file leaves the projection without one.
    if (auto* page = dynamic_cast<T_Page*>(reader.ElementAt(id))) SetPage(page);
}

namespace graphics {

void registerProjections() {
    for (const fw::ClassInfo* cls :
         {&T_Page::staticClass(), &TProjection::staticClass(), &TPageProjection::staticClass()})
        RegisterElementClass(*cls);
}

}  // namespace graphics
