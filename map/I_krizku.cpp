/*
 * Draws crosses or full lines at regular spacing across the visible part of the page. For both
 * renderers BeforeDraw stores the visible box, and ProcessElement relies on it: it checks the
 * spacing with GridFits, sets the pen, finds the first grid position and steps to the far edge.
 * BeforeDraw therefore has to run after the view is set and before the first element.
 */
#include "map/I_krizku.h"

#include <cmath>

#include "framework/E_Class.h"
#include "graphics/Devices.h"
#include "platform/ui/ui.h"

namespace gfx = platform::gfx;

// Step can be written but not read: it sets Width and Height, which are stored themselves, so
// storing it too would add nothing.
FP_DEFINE_CLASS(TCross,
    fw::field<&Self::Width>("Width"),
    fw::field<&Self::Height>("Height"),
    fw::wo<&Self::SetStep>("Step").notStored(),
    fw::field<&Self::Size>("Size"),
    fw::field<&Self::Color>("Color").ofType(graphics::ColorType()),
    fw::field<&Self::PenWidth>("PenWidth"))

FP_DEFINE_CLASS(TLines,
    fw::field<&Self::Width>("Width"),
    fw::field<&Self::Height>("Height"),
    fw::field<&Self::Color>("Color").ofType(graphics::ColorType()),
    fw::field<&Self::PenWidth>("PenWidth"))

FP_DEFINE_CLASS(TInterpretKrizku)
FP_DEFINE_CLASS(TLinesInterpret)

namespace map {

// Testing for positive spacings first keeps the divisions away from zero. The ratio bounds the
// drawing loops: a box 50000 wide with spacing 10 would need 5000 steps and is refused, with
// spacing 50 it needs 1000 and passes.
bool GridFits(TElement* element, double w, double h, const TWorldBox& box) {
    if (w > 0 && h > 0 && (box.MaxX - box.MinX) / w <= 1000 && (box.MaxY - box.MinY) / h <= 1000) return true;
    platform::ui::message("Objekt " + element->ClassName() + ":" + element->GetName() +
                          " má vzhledem k zobrazované ploše nevhodně nastavenou šířku či výšku");
    return false;
}

}  // namespace map

namespace {

// Without a device or projection the result is a default box, so callers need no null check of
// their own.
TWorldBox VisibleBoxOf(TDevice* device) {
    TPageProjection* projection = device ? device->Projection() : nullptr;
    return projection ? projection->VisiblePageRect() : TWorldBox{};
}

// A solid pen of the colour and world width.
void SetGridPen(TDevice& device, gfx::TColor color, double width) {
    if (gfx::Pen* pen = device.Pen()) {
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
        pen->color = color;
    }
    device.SetPenWidth(width);
}

// The first grid value of the spacing at or towards zero from the minimum.
double GridStart(double minimum, double spacing) { return std::trunc(minimum / spacing) * spacing; }

}  // namespace

// --- TInterpretKrizku --------------------------------------------------------------------------

bool TInterpretKrizku::IsItsClass(TElement* element) { return element && element->Is(TCross::staticClass()); }

bool TInterpretKrizku::ShouldProcessBefore(TElement* element) {
    return element && &element->classInfo() == &TCross::staticClass();
}

// An exact TCross is drawn and not entered; for anything else the base class decides.
bool TInterpretKrizku::ShouldGoInside(TElement* element) { return !ShouldProcessBefore(element) && TInterpret::ShouldGoInside(element); }

void TInterpretKrizku::BeforeDraw() { visible_ = VisibleBoxOf(GetDevice()); }

void TInterpretKrizku::ProcessElement(TElement* element) {
    auto* cross = dynamic_cast<TCross*>(element);
    TDevice* device = GetDevice();
    if (!cross || !device) return;
    const double w = cross->Width, h = cross->Height;
    if (!map::GridFits(cross, w, h, visible_)) return;
    // Size is the full span of a cross, so each arm reaches half of it from the grid point.
    half_ = cross->Size / 2;
    SetGridPen(*device, cross->Color, cross->PenWidth);
    // Truncation goes towards zero: with spacing 100 a minimum of 250 starts at 200, just outside
    // the view, and -250 starts at -200, the first multiple inside.
    const double x0 = GridStart(visible_.MinX, w), y0 = GridStart(visible_.MinY, h);
    // Each position is computed from its index instead of by repeated adding, so rounding errors
    // do not build up across the grid.
    for (int i = 0; x0 + i * w <= visible_.MaxX; ++i) {
        const double x = x0 + i * w;
        for (int j = 0; y0 + j * h <= visible_.MaxY; ++j) {
            const double y = y0 + j * h;
            device->MoveTo(x, y - half_);
            device->LineTo(x, y + half_);
            device->MoveTo(x - half_, y);
            device->LineTo(x + half_, y);
        }
    }
    // Lets waiting events through after each grid, as one may hold very many crosses.
    platform::ui::processEvents();
}

// --- TLinesInterpret ---------------------------------------------------------------------------

bool TLinesInterpret::IsItsClass(TElement* element) { return element && element->Is(TLines::staticClass()); }

bool TLinesInterpret::ShouldProcessBefore(TElement* element) {
    // The exact class is required, so a type derived from TLines is not drawn during the walk.
    return element && &element->classInfo() == &TLines::staticClass();
}

bool TLinesInterpret::ShouldGoInside(TElement* element) { return !ShouldProcessBefore(element) && TInterpret::ShouldGoInside(element); }

void TLinesInterpret::BeforeDraw() { visible_ = VisibleBoxOf(GetDevice()); }

void TLinesInterpret::ProcessElement(TElement* element) {
    auto* lines = dynamic_cast<TLines*>(element);
    TDevice* device = GetDevice();
    if (!lines || !device) return;
    const double w = lines->Width, h = lines->Height;
    if (!map::GridFits(lines, w, h, visible_)) return;
    SetGridPen(*device, lines->Color, lines->PenWidth);
    // The start may lie just before the box, as for the crosses, so a line can fall slightly
    // outside the view; the far edge is included.
    const double x0 = GridStart(visible_.MinX, w), y0 = GridStart(visible_.MinY, h);
    for (int i = 0; x0 + i * w <= visible_.MaxX; ++i) {
        const double x = x0 + i * w;
        // Lines end at the box edges, so their length follows the view and not the grid.
        device->MoveTo(x, visible_.MinY);
        device->LineTo(x, visible_.MaxY);
    }
    for (int j = 0; y0 + j * h <= visible_.MaxY; ++j) {
        const double y = y0 + j * h;
        device->MoveTo(visible_.MinX, y);
        device->LineTo(visible_.MaxX, y);
    }
    platform::ui::processEvents();
}

namespace map {
// Registers the two element classes along with their renderers.
void registerGridRenderers() {
    for (const fw::ClassInfo* cls : {&TCross::staticClass(), &TLines::staticClass(), &TInterpretKrizku::staticClass(),
                                     &TLinesInterpret::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
