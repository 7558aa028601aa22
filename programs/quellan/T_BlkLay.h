#pragma once
// Filing map layers by block: a layer read from the GIS block "C:\MAPA\DET.BLK"
// has the block name "DET" (the file name of its BlockName up to the first
// ".").  TBlockLayersTool files every layer of its input under "<TYPE>_<block>"
// into its output; TFindBlockLayer picks the layers of one block and type.
// Layers are the members of the input that are collections of map objects,
// and such members of the input's layer groups (TInterpretLayer).
#include <functional>
#include <string>

#include "framework/Tools.h"

class TSpaceEntityString;

namespace quellan {
// The block name of a layer: its BlockName's file name up to the first ".",
// empty without a ".".
std::string BlockNameOf(TElement* layer);
// Calls `visit` for every layer of the entity: its members that are
// collections of map objects and such members of its layer groups.
void ForEachLayer(TEntity* layers, const std::function<void(TSpaceEntityString&)>& visit);
}  // namespace quellan

// Input: an entity of layers; output: an entity (kept as given).
class TBlockLayersTool : public TTool {
    FP_CLASS(TBlockLayersTool, TTool)
public:
    using TTool::TTool;

protected:
    void DoExecute() override;
};

// Input: an entity of layers; output: an entity the matching layers are
// added to.  Empty LayerName or LayerType match anything; both compare
// without regard to case.
class TFindBlockLayer : public TTool {
    FP_CLASS(TFindBlockLayer, TTool)
public:
    using TTool::TTool;
    std::string LayerName;
    std::string LayerType;

protected:
    void DoExecute() override;
};
