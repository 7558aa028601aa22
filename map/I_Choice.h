#pragma once
// Shows a picked element: its property window (unless DontViewProps) and,
// for a GIS object, the row of its attribute table (unless DontViewDBF), at
// the screen position Left, Top.
#include <cstdint>
#include <optional>

#include "graphics/Interpret.h"
#include "map/T_InterA.h"

class TChoicedElementInterpret : public TInterpret {
    FP_CLASS(TChoicedElementInterpret, TInterpret)
public:
    using TInterpret::TInterpret;

    bool DontViewProps = false;
    bool DontViewDBF = false;
    std::int32_t Left = 0;
    std::int32_t Top = 0;

    // The attribute window of a GIS object: its row read from the object's
    // attribute table and the window's sizes; nothing when the element is no
    // GIS object or its table or row cannot be found.
    static std::optional<map::AttributeWindow> AttributesOf(TElement* element, int left, int top);

protected:
    void DoExecute() override;
};
