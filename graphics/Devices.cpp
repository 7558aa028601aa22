/*
 * Turns drawing calls in world coordinates into pixel calls on a canvas. TDevice holds the page
 * and the projection and supplies empty defaults for the drawing calls; TCanvasDevice overrides
 * them, and TBitmapDevice lends it the canvas of a bitmap. Lines are rotated and projected point
 * by point, while outlines pass through a TBorderBuffer, which converts them, drops repeated
 * pixels and clips rings; the helpers at the end clip open lines. SetCanvas comes first, because
 * it takes the page size and resolution from the canvas, and without a canvas nothing is drawn.
 */
#include "graphics/Devices.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "graphics/Clipping.h"
#include "graphics/Numbers.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TDevice)
FP_DEFINE_CLASS(TCanvasDevice)
FP_DEFINE_CLASS(TBitmapDevice)
FP_DEFINE_CLASS(TBorderBuffer,
    fw::wo<[](TBorderBuffer& b, TPageProjection* p) { b.SetProjection(p); }>("Projection").notStored(),
    fw::wo<[](TBorderBuffer& b, TRectEntity* e) { b.SetRectEntity(e); }>("RectEntity").notStored(),
    fw::ro<&Self::GetBufferSize>("BufferSize").notStored(),
    fw::ro<&Self::GetPointNo>("PointNo").notStored(),
    fw::field<&Self::MinPointNo>("MinPointNo"))

// --- TDevice ----------------------------------------------------------------------

TDevice::TDevice() : TDevice(std::string()) {}

TDevice::TDevice(std::string name) : TOwnerEntity(std::move(name)) {
    // The page and the projection become elements of the device, with page_ and projection_ as
    // direct ways to them. Both pointers are set before AddElement runs.
    auto* page = new T_Page;
    page_ = page;
    AddElement(page);
    auto* projection = new TPageProjection;
    projection_ = projection;
    AddElement(projection);
}

// Replaces a page that has gone. The new one has no size or resolution from the canvas until
// UpdatePage sets them.
T_Page* TDevice::EnsurePage() {
    if (!page_) {
        auto* page = new T_Page;
        page_ = page;
        AddElement(page);
    }
    return page_.get();
}

gfx::TColor TDevice::GetPixel(double, double) { return 0; }
void TDevice::SetBrush(const gfx::Brush&) {}
void TDevice::SetFont(const gfx::Font&) {}
void TDevice::SetPen(const gfx::Pen&) {}

void TDevice::SetPenWidth(double length) {
    gfx::Pen* pen = Pen();
    if (!pen || !Projection()) return;
    // A length that converts to 0 pixels still gives a pen one pixel wide.
    pen->width = std::max(1, Projection()->WorldLengthToPixelsX(length));
}

void TDevice::SetPixel(gfx::TColor, double, double) {}
void TDevice::SetVisible(bool) {}
void TDevice::SetTitle(const std::string&) {}
void TDevice::ClearPage() {}
void TDevice::FillRect(const TWorldBox&) {}
void TDevice::FrameRect(const TWorldBox&) {}
void TDevice::Write(const std::string&) {}
void TDevice::WriteLine(const std::string&) {}
void TDevice::SetFontAngle(double) {}
void TDevice::LineTo(double, double) {}
void TDevice::MoveTo(double, double) {}
void TDevice::LineToPx(std::int32_t, std::int32_t) {}
void TDevice::MoveToPx(std::int32_t, std::int32_t) {}
TDevice::PolyPolygonRings TDevice::BuildPolyPolygon(TElement*) { return {}; }
void TDevice::Polyline(TElement*) {}
void TDevice::Polygon(TElement*) {}
void TDevice::PolygonWithHoles(TElement*) {}
void TDevice::Rectangle(double, double, double, double) {}
void TDevice::TextOut(const std::string&, double, double) {}
void TDevice::TextOutPx(std::int32_t, std::int32_t, const std::string&) {}
std::int32_t TDevice::TextHeightPx(const std::string&) { return 0; }
std::int32_t TDevice::TextWidthPx(const std::string&) { return 0; }
double TDevice::TextHeight(const std::string&) { return 0; }
double TDevice::TextWidth(const std::string&) { return 0; }
void TDevice::Draw(const gfx::Picture&, double, double) {}
void TDevice::StretchDraw(const gfx::Picture&, const TRect&, double, double, double, double) {}
void TDevice::StretchDrawPx(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const gfx::Picture&,
                            const TRect&) {}
void TDevice::BeginDraw() {}
void TDevice::EndDraw() {}
void TDevice::UpdatePage() {}

// Turns the point about the projection's rotation centre; the angle is in radians. With centre (0,
// 0) and a quarter turn, (1, 0) becomes (0, -1). Both results are computed before either is
// stored, since each needs the old x and y.
void TDevice::rotate(double& x, double& y, double angle) const {
    TPageProjection* p = Projection();
    if (!p || angle == 0) return;
    const double cx = p->RotateCenterX;
    const double cy = p->RotateCenterY;
    const double dx = x - cx;
    const double dy = y - cy;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double rx = cx + dx * c + dy * s;
    const double ry = cy - dx * s + dy * c;
    // A failed computation leaves the point as it was.
    if (!std::isfinite(rx) || !std::isfinite(ry)) return;
    x = rx;
    y = ry;
}

void TDevice::RotateToDevice(double& x, double& y) const {
    if (Projection()) rotate(x, y, Projection()->GetAngle());
}

// The opposite angle about the same centre undoes RotateToDevice.
void TDevice::RotateFromDevice(double& x, double& y) const {
    if (Projection()) rotate(x, y, -Projection()->GetAngle());
}

double TDevice::PageWidthMetres() const {
    T_Page* page = Page();
    // Pixels divided by pixels per metre; a resolution of 0 gives 0 instead of a division by zero.
    return page && page->GetHRes() != 0 ? page->GetWidth() / page->GetHRes() : 0;
}

double TDevice::PageHeightMetres() const {
    T_Page* page = Page();
    return page && page->GetVRes() != 0 ? page->GetHeight() / page->GetVRes() : 0;
}

// The caller owns the copy, which is empty rather than null when the argument is not an entity.
// Members that are not coordinates are left out. Rotating a copy keeps the drawn element
// unchanged.
TRectEntity* TDevice::RotatedCopy(TElement* entity) const {
    auto* copy = new TRectEntity;
    auto* source = dynamic_cast<TEntity*>(entity);
    if (!source) return copy;
    for (TElement* member : source->Members()) {
        auto* c = dynamic_cast<T2DCoordinate*>(member);
        if (!c) continue;
        double x = c->GetX();
        double y = c->GetY();
        RotateToDevice(x, y);
        copy->AddAndExtend(new T2DCoordinate(x, y));
    }
    return copy;
}

// --- TCanvasDevice ----------------------------------------------------------------

void TCanvasDevice::SetCanvas(gfx::Canvas* canvas) {
    // The canvas is borrowed and must outlive its use here. Setting null detaches it and leaves
    // the page as it was.
    canvas_ = canvas;
    if (canvas_) UpdatePage();
}

// These three point into the canvas, so a change through them, as in SetPenWidth, takes effect
// there directly. They are null without a canvas.
gfx::Brush* TCanvasDevice::Brush() { return canvas_ ? &canvas_->brush : nullptr; }
gfx::Font* TCanvasDevice::Font() { return canvas_ ? &canvas_->font : nullptr; }
gfx::Pen* TCanvasDevice::Pen() { return canvas_ ? &canvas_->pen : nullptr; }

void TCanvasDevice::SetBrush(const gfx::Brush& brush) {
    if (canvas_) canvas_->brush = brush;
}
void TCanvasDevice::SetFont(const gfx::Font& font) {
    if (canvas_) canvas_->font = font;
}
void TCanvasDevice::SetPen(const gfx::Pen& pen) {
    if (canvas_) canvas_->pen = pen;
}

// The order matters: the rotation works in world coordinates, so it comes before the projection.
// The parameters are copies, so the caller's point does not change.
TPoint TCanvasDevice::ToPixel(double x, double y) const {
    RotateToDevice(x, y);
    TPageProjection* p = Projection();
    return {p->WorldToPixelX(x), p->WorldToPixelY(y)};
}

// The point is projected without the page rotation.
gfx::TColor TCanvasDevice::GetPixel(double x, double y) {
    if (!canvas_) return 0;
    TPageProjection* p = Projection();
    return canvas_->pixel(p->WorldToPixelX(x), p->WorldToPixelY(y));
}

void TCanvasDevice::SetPixel(gfx::TColor color, double x, double y) {
    if (!canvas_) return;
    TPageProjection* p = Projection();
    canvas_->setPixel(p->WorldToPixelX(x), p->WorldToPixelY(y), color);
}

void TCanvasDevice::ClearPage() {
    if (!canvas_) return;
    T_Page* page = EnsurePage();
    canvas_->brush.color = page->Color();
    // The text calls leave the brush clear, so the style has to be set again for the fill. The
    // canvas keeps this brush afterwards.
    canvas_->brush.style = gfx::bsSolid;
    // With UseDrawRect just the draw rectangle is cleared, otherwise the canvas's whole clip area.
    canvas_->fillRect(page->UseDrawRect ? page->DrawRect : canvas_->clipRect());
}

void TCanvasDevice::FillRect(const TWorldBox& box) {
    if (canvas_) canvas_->fillRect(Projection()->WorldBoxToPixelRect(box));
}

void TCanvasDevice::FrameRect(const TWorldBox& box) {
    if (canvas_) canvas_->frameRect(Projection()->WorldBoxToPixelRect(box));
}

void TCanvasDevice::SetFontAngle(double degrees) {
    if (!canvas_) return;
    // The font takes tenths of a degree: 45.5 degrees become 455. fontAngle_ keeps the angle
    // unrounded.
    canvas_->font.escapement = graphics::RoundSaturate(degrees * 10);
    fontAngle_ = degrees;
}

void TCanvasDevice::MoveTo(double x, double y) {
    // The position is kept here even without a canvas, because LineTo clips from it.
    current_ = ToPixel(x, y);
    if (canvas_) canvas_->moveTo(current_.X, current_.Y);
}

// The callers have checked the canvas. Moving first is needed because after clipping the canvas
// position need not be the start of this piece.
void TCanvasDevice::DrawSegment(TPoint from, TPoint to) {
    canvas_->moveTo(from.X, from.Y);
    canvas_->lineTo(to.X, to.Y);
}

void TCanvasDevice::LineTo(double x, double y) {
    const TPoint n = ToPixel(x, y);
    // An end on the same pixel as the current point draws nothing, which saves calls on dense
    // lines.
    if (n == current_) return;
    const TPoint from = current_;
    // The unclipped end is kept, so that the next segment starts from its true point even when
    // that lies outside the draw rectangle.
    current_ = n;
    if (!canvas_) return;
    T_Page* page = Page();
    if (!page || !page->UseDrawRect) {
        DrawSegment(from, n);
        return;
    }
    const TRect& r = page->DrawRect;
    const graphics::SegmentClass k = graphics::ClassifySegment(r, from.X, from.Y, n.X, n.Y);
    if (k.inside) {
        DrawSegment(from, n);
    } else if (k.toClip) {
        const graphics::ClippedSegment c = graphics::ClipSegment(r, from.X, from.Y, n.X, n.Y);
        if (c.visible) {
            // Clipping may swap the ends; this restores the direction in which the line is drawn.
            const auto [a, b] = graphics::Oriented(c, from);
            DrawSegment(a, b);
        }
    }
}

// The pixel calls go straight to the canvas and leave current_ alone, so a later LineTo still
// starts from the last MoveTo or LineTo point.
void TCanvasDevice::LineToPx(std::int32_t x, std::int32_t y) {
    if (!canvas_) return;
    canvas_->lineTo(x, y);
}

void TCanvasDevice::MoveToPx(std::int32_t x, std::int32_t y) {
    if (canvas_) canvas_->moveTo(x, y);
}

// Converts an entity to pixels, rotated when the projection has an angle, and clips it as a ring
// if asked. A false inside flag tells the caller that the points may reach beyond the draw
// rectangle and still need clipping. The result is empty for anything but a TRectEntity, without a
// page, or with fewer than minPoints distinct points.
TCanvasDevice::OutlinePoints TCanvasDevice::Outline(TElement* entity, int minPoints, bool clipAsRing) {
    auto* rectEntity = dynamic_cast<TRectEntity*>(entity);
    T_Page* page = Page();
    if (!rectEntity || !page) return {};
    TPageProjection* p = Projection();
    const TRect& r = page->DrawRect;
    // Declared out here so that the copy outlives the buffer, which looks at the entity again in
    // Clip and EntityInside.
    std::unique_ptr<TRectEntity> rotated;
    if (p->GetAngle() != 0) {
        rotated.reset(RotatedCopy(rectEntity));
        rectEntity = rotated.get();
    }
    // The buffer needs the draw rectangle twice: in world units for the inside test and in pixels,
    // as ClipRect, for the cutting.
    TBorderBuffer buffer(p->PixelRectToWorldBox(r.Left, r.Top, r.Right, r.Bottom));
    // The projection and MinPointNo must be set before SetRectEntity, which converts the points at
    // once and uses both.
    buffer.SetProjection(p);
    buffer.MinPointNo = minPoints;
    buffer.ClipRect = r;
    buffer.SetRectEntity(rectEntity);
    if (clipAsRing) buffer.Clip();
    // The points are moved out first, which does no harm to EntityInside: it asks the entity, not
    // the points.
    return {std::move(buffer.Points()), clipAsRing || buffer.EntityInside()};
}

void TCanvasDevice::Polyline(TElement* entity) {
    if (!canvas_) return;
    const OutlinePoints outline = Outline(entity, 2, false);
    if (outline.points.empty()) return;
    if (outline.inside) {
        canvas_->polyline(outline.points);
        return;
    }
    // A line is clipped as a line: one call per run inside the draw rectangle.
    for (const auto& run : graphics::ClipPolyline(Page()->DrawRect, outline.points)) canvas_->polyline(run);
}

void TCanvasDevice::Polygon(TElement* entity) {
    if (!canvas_) return;
    // Clipping as a ring keeps the area closed along the rectangle's edges, where clipping as a
    // line would leave gaps.
    const OutlinePoints outline = Outline(entity, 3, true);
    if (!outline.points.empty()) canvas_->polygon(outline.points);
}

// Puts all rings into one array, the outer ring first, with the length of each in counts. An outer
// ring of 5 points and a hole of 4 give counts 5 and 4, 9 points and 72 bytes.
TDevice::PolyPolygonRings TCanvasDevice::BuildPolyPolygon(TElement* entity) {
    PolyPolygonRings rings;
    std::vector<TPoint> outer = Outline(entity, 3, true).points;
    // With no outer ring left there is nothing to cut holes into.
    if (outer.empty()) return rings;
    rings.counts.push_back(static_cast<int>(outer.size()));
    rings.points = std::move(outer);
    if (TEntity* holes = graphics::HolesOf(entity)) {
        for (TElement* hole : holes->Members()) {
            if (!hole) continue;
            std::vector<TPoint> ring = Outline(hole, 3, true).points;
            // A hole that is clipped away or too small gets no entry, so counts holds no zero.
            if (ring.empty()) continue;
            rings.counts.push_back(static_cast<int>(ring.size()));
            rings.points.insert(rings.points.end(), ring.begin(), ring.end());
        }
    }
    rings.bytes = rings.points.size() * sizeof(std::int32_t) * 2;
    return rings;
}

void TCanvasDevice::PolygonWithHoles(TElement* entity) {
    if (!canvas_) return;
    TEntity* holes = graphics::HolesOf(entity);
    // Without holes the plain polygon call is enough.
    if (!holes || holes->MemberCount() == 0) {
        Polygon(entity);
        return;
    }
    const PolyPolygonRings rings = BuildPolyPolygon(entity);
    if (rings.counts.empty()) return;
    if (!canvas_->polyPolygon(rings.points, rings.counts)) platform::ui::beep();
}

void TCanvasDevice::Rectangle(double x1, double y1, double x2, double y2) {
    if (!canvas_) return;
    TPageProjection* p = Projection();
    const std::int32_t l = p->WorldToPixelX(x1), t = p->WorldToPixelY(y1);
    const std::int32_t r = p->WorldToPixelX(x2), b = p->WorldToPixelY(y2);
    // The two corners may come in any order, also after the projection; the canvas gets left, top,
    // right and bottom sorted.
    canvas_->rectangle({std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
}

void TCanvasDevice::TextOut(const std::string& text, double x, double y) {
    if (!canvas_) return;
    // A clear brush keeps the text background from being painted over the drawing. The brush stays
    // clear afterwards.
    canvas_->brush.style = gfx::bsClear;
    TPageProjection* p = Projection();
    canvas_->textOut(p->WorldToPixelX(x), p->WorldToPixelY(y), text);
}

void TCanvasDevice::TextOutPx(std::int32_t x, std::int32_t y, const std::string& text) {
    if (!canvas_) return;
    canvas_->brush.style = gfx::bsClear;
    canvas_->textOut(x, y, text);
}

std::int32_t TCanvasDevice::TextHeightPx(const std::string& text) { return canvas_ ? canvas_->textHeight(text) : 0; }
std::int32_t TCanvasDevice::TextWidthPx(const std::string& text) { return canvas_ ? canvas_->textWidth(text) : 0; }

// Measured in pixels with the canvas's current font, then converted, so the result depends on the
// scale. Without a canvas it is the conversion of 0 pixels.
double TCanvasDevice::TextHeight(const std::string& text) {
    return Projection()->PixelsToWorldLength(TextHeightPx(text));
}

double TCanvasDevice::TextWidth(const std::string& text) {
    return Projection()->PixelsToWorldLength(TextWidthPx(text));
}

void TCanvasDevice::Draw(const gfx::Picture& graphic, double x, double y) {
    if (!canvas_) return;
    TPageProjection* p = Projection();
    canvas_->draw(p->WorldToPixelX(x), p->WorldToPixelY(y), graphic);
}

void TCanvasDevice::StretchDraw(const gfx::Picture& graphic, const TRect&, double x, double y, double width,
                                double height) {
    if (!canvas_) return;
    TPageProjection* p = Projection();
    const std::int32_t left = p->WorldToPixelX(x);
    const std::int32_t top = p->WorldToPixelY(y);
    // The corner (x, y) is the upper left one. Width and height are converted as lengths and added
    // in pixels, each with its own conversion, as the two resolutions may differ.
    canvas_->stretchDraw({left, top, left + p->WorldLengthToPixelsX(width), top + p->WorldLengthToPixels(height)},
                         graphic);
}

void TCanvasDevice::StretchDrawPx(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                                  const gfx::Picture& graphic, const TRect&) {
    if (canvas_) canvas_->stretchDraw({x, y, x + width, y + height}, graphic);
}

void TCanvasDevice::BeginDraw() { ClearPage(); }

// Brings the page in line with the canvas. Call it again when the canvas changes its size; the
// projection keeps its centre and scale but is set up anew for the page.
void TCanvasDevice::UpdatePage() {
    if (!canvas_) return;
    T_Page* page = EnsurePage();
    page->Page = canvas_->clipRect();
    // This also discards a draw rectangle set earlier.
    page->DrawRect = page->Page;
    // Dots per inch become pixels per metre: 96 dpi gives about 3779.5.
    page->SetResolution(canvas_->dpiX() * 1000 / 25.4, canvas_->dpiY() * 1000 / 25.4);
    TPageProjection* p = Projection();
    p->Setup({p->GetCenterX(), p->GetCenterY()}, page, p->GetScale());
}

// --- TBitmapDevice ----------------------------------------------------------------

TBitmapDevice::~TBitmapDevice() {
    if (ownsBitmap_) delete bitmap_;
}

void TBitmapDevice::SetBitmap(gfx::Bitmap* bitmap) {
    // Without this test, setting the same owned bitmap again would delete it and then go on using
    // it.
    if (bitmap_ == bitmap) return;
    // ownsBitmap_ keeps its value, so it applies to the new bitmap too. SetCanvas replaces the old
    // canvas pointer without using it.
    if (ownsBitmap_) delete bitmap_;
    bitmap_ = bitmap;
    SetCanvas(bitmap ? &bitmap->canvas() : nullptr);
}

// --- TBorderBuffer ----------------------------------------------------------------

void TBorderBuffer::SetRectEntity(TElement* element) {
    // Emptied first, so that a wrong element or a lacking projection leaves no points of the
    // previous entity behind.
    points_.clear();
    auto* entity = dynamic_cast<TRectEntity*>(element);
    entity_ = entity;
    TPageProjection* p = projection_.get();
    if (!entity || !p) return;
    // The buffer grows as needed: outlines of any length are drawn.
    points_.reserve(entity->MemberCount());
    for (TElement* member : entity->Members()) {
        auto* c = dynamic_cast<T2DCoordinate*>(member);
        if (!c) continue;
        const TPoint pt{p->WorldToPixelX(c->GetX()), p->WorldToPixelY(c->GetY())};
        // Neighbouring points often fall on one pixel, and just the first of them is kept. A
        // closing point equal to the first one stays, because it does not follow it directly.
        if (points_.empty() || points_.back() != pt) points_.push_back(pt);
    }
    // MinPointNo 0 stands for 3, the least an area needs; a negative value sets no minimum.
    // Polyline asks for 2.
    const std::size_t minimum = MinPointNo == 0 ? 3 : static_cast<std::size_t>(std::max(MinPointNo, 0));
    if (points_.size() < minimum) {
        points_.clear();
        points_.shrink_to_fit();
    }
}

// Compares world coordinates, not pixels. Without an entity the answer is false, so Clip then cuts
// whatever points there are.
bool TBorderBuffer::EntityInside() const {
    TRectEntity* entity = entity_.get();
    return entity && entity->IsInsideRect(Box());
}

void TBorderBuffer::Clip() {
    if (points_.empty() || EntityInside()) return;
    // The clipper takes the points over, so points_ has to be assigned again from the result. If
    // clipping fails it is empty and nothing gets drawn.
    graphics::TOrezavacPloch clipper(ClipRect, std::move(points_));
    clipper.Execute();
    points_ = clipper.GetResult().points;
}

// --- helpers ------------------------------------------------------------------------

namespace graphics {

// Puts the end nearer to start first. For start (-50, 0) and the ends (50, 40) and (0, 20) the
// distances are 140 and 70, so the ends change places. The sum of the two differences is enough
// for comparing, and doubles keep it from overflowing.
std::pair<TPoint, TPoint> Oriented(const ClippedSegment& c, TPoint start) {
    const auto dist = [](TPoint p, TPoint q) {
        return std::abs(static_cast<double>(p.X) - q.X) + std::abs(static_cast<double>(p.Y) - q.Y);
    };
    if (dist(c.p1, start) > dist(c.p2, start)) return {c.p2, c.p1};
    return {c.p1, c.p2};
}

// Cuts an open line into the runs that lie inside the rectangle. With borders at 0 and 100, the
// line (10, 10), (150, 10), (150, 50), (20, 50) gives two runs: (10, 10) to (100, 10), and (100,
// 50) to (20, 50). The middle segment lies beyond the right edge and separates them.
std::vector<std::vector<TPoint>> ClipPolyline(const TRect& rect, const std::vector<TPoint>& points) {
    std::vector<std::vector<TPoint>> runs;
    std::vector<TPoint> run;
    const auto endRun = [&] {
        // A run of a single point draws no line and is dropped. The clear() also gives the moved
        // vector a defined, empty state.
        if (run.size() >= 2) runs.push_back(std::move(run));
        run.clear();
    };
    // Written as i + 1 because size() - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const TPoint a = points[i];
        const TPoint b = points[i + 1];
        const SegmentClass k = ClassifySegment(rect, a.X, a.Y, b.X, b.Y);
        TPoint from = a, to = b;
        if (!k.inside) {
            if (!k.toClip) {
                endRun();
                continue;
            }
            const ClippedSegment c = ClipSegment(rect, a.X, a.Y, b.X, b.Y);
            if (!c.visible) {
                endRun();
                continue;
            }
            std::tie(from, to) = Oriented(c, a);
        }
        // A segment that does not start where the run ended begins a new run.
        if (run.empty() || run.back() != from) {
            endRun();
            run.push_back(from);
        }
        // A segment clipped to a single pixel adds no second copy of it.
        if (run.back() != to) run.push_back(to);
        if (to != b) endRun();  // the line leaves the rectangle here
    }
    endRun();
    return runs;
}

// The property holds the handle of the holes entity as text. The result is null without the
// property, for text that is no handle, for handle 0, and when the handle does not lead to a
// TEntity; callers take null as having no holes.
TEntity* HolesOf(TElement* element) {
    if (!element || !element->HasProperty("Holes")) return nullptr;
    const auto handle = fw::parseHandle(element->GetPropertyValue("Holes"));
    if (!handle || *handle == 0) return nullptr;
    return dynamic_cast<TEntity*>(fw::objectOfHandle(*handle, &TEntity::staticClass()));
}

}  // namespace graphics
