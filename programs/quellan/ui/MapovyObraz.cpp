/*
 * Passes the picture's pointer events and resizes to the attached panel, or drops them when there
 * is none.
 */
#include "programs/quellan/ui/MapovyObraz.h"

namespace quellan::ui {

MapovyObraz::MapovyObraz(QWidget* parent) : TImagePanel(parent) {}

MapovyObraz::~MapovyObraz() = default;

void MapovyObraz::PointerEvent(int kind, std::uint8_t button, std::uint8_t shift, int x, int y) {
    if (panel_) panel_->PointerEvent(kind, button, shift, x, y);
}

void MapovyObraz::ZmenVelikostObrazu(int sirka, int vyska) {
    // The bitmap keeps at least one pixel each way: 0 by 200 becomes 1 by 200.
    Image->Bitmap().resize(sirka > 0 ? sirka : 1, vyska > 0 ? vyska : 1);
}

void MapovyObraz::resizeEvent(QResizeEvent* event) {
    TImagePanel::resizeEvent(event);
    if (panel_) panel_->Resized();
}

}  // namespace quellan::ui
