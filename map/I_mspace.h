#pragma once
// Draws map sheets (TSMO_2 and its subclasses) that meet the view: the
// outline in the colour of the sheet's level and, while the view is near
// enough, the sheet's name at its upper-left corner.
#include "graphics/Interpret.h"

class TSMO_Interpret : public TRectInterpret {
    FP_CLASS(TSMO_Interpret, TRectInterpret)
public:
    using TRectInterpret::TRectInterpret;
    void ProcessElement(TElement* element) override;
};

namespace map {
void registerSheetRenderer();
}  // namespace map
