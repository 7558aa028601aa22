/*
 * Draws the outline of each map sheet that meets the visible box and, when the scale allows, its
 * name. The class of the sheet picks a style, which holds the outline colour and the scale number
 * at which the name is dropped. The outline does not depend on the scale.
 */
#include "map/I_mspace.h"

#include "framework/E_Class.h"
#include "graphics/Devices.h"
#include "map/E_MSpace.h"

namespace gfx = platform::gfx;

FP_DEFINE_CLASS(TSMO_Interpret)

namespace {

struct SheetStyle {
    gfx::TColor color;
    double nameBelow;  // the name is shown while the view's scale number is below this
};

// By class, the coarsest level first.
SheetStyle StyleOf(const TSMO_2& sheet) {
    // The first match wins. A sheet of none of these classes gets the last style.
    if (sheet.Is(TSMO_50::staticClass())) return {0, 5000000};
    if (sheet.Is(TSMO_25::staticClass())) return {0xFF0000, 2500000};
    if (sheet.Is(TSMO_10::staticClass())) return {255, 1000000};
    if (sheet.Is(TSMO_5::staticClass())) return {0x8000, 500000};
    return {128, 200000};
}

}  // namespace

void TSMO_Interpret::ProcessElement(TElement* element) {
    auto* sheet = dynamic_cast<TSMO_2*>(element);
    TDevice* device = GetDevice();
    if (!sheet || !device || !device->Projection() || !sheet->IntersectsRect(VisibleBox())) return;
    const SheetStyle style = StyleOf(*sheet);
    if (gfx::Pen* pen = device->Pen()) {
        pen->width = 1;
        pen->style = gfx::psSolid;
        pen->mode = gfx::pmCopy;
        pen->color = style.color;
    }
    if (gfx::Brush* brush = device->Brush()) brush->style = gfx::bsClear;
    device->Rectangle(sheet->GetMinX(), sheet->GetMinY(), sheet->GetMaxX(), sheet->GetMaxY());
    // The limit itself already hides the name: a TSMO_50 sheet is named at 4999999 but not at
    // 5000000.
    if (device->Projection()->GetScale() >= style.nameBelow) return;
    if (gfx::Font* font = device->Font()) {
        font->name = "Arial";
        // A seventh of the sheet's pixel height, so the name scales with the sheet: 700 pixels
        // give 100.
        font->height = device->Projection()->WorldLengthToPixels(sheet->GetMaxY() - sheet->GetMinY()) / 7;
    }
    device->TextOut(sheet->GetName(), sheet->GetMinX(), sheet->GetMaxY());
}

namespace map {
void registerSheetRenderer() { RegisterElementClass(TSMO_Interpret::staticClass()); }
}  // namespace map
