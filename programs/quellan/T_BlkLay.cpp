/*
 * Sorts map layers by the block they were read from. Both tools walk their input through one
 * shared visitor and derive the block name in the same way. One then collects the layers in an
 * entity per type and block, the other adds the matching ones to its output.
 */
#include "programs/quellan/T_BlkLay.h"

#include "graphics/Geometry.h"
#include "graphics/Interpret.h"
#include "map/E_Space.h"
#include "map/ModelScript.h"
#include "platform/text/text.h"

namespace text = platform::text;

namespace quellan {

std::string BlockNameOf(TElement* layer) {
    const std::string file = map::FilePart(layer->GetPropertyValue("BlockName"));
    // The first dot counts, not the last: "DET.OLD.BLK" gives "DET".
    const auto dot = file.find('.');
    return dot == std::string::npos ? std::string() : file.substr(0, dot);
}

void ForEachLayer(TEntity* layers, const std::function<void(TSpaceEntityString&)>& visit) {
    if (!layers) return;
    // The members are copied first: a visit may file a layer elsewhere.
    const std::vector<TElement*> members = layers->Members();
    for (TElement* member : members) {
        if (auto* layer = dynamic_cast<TSpaceEntityString*>(member)) {
            visit(*layer);
        } else if (auto* group = dynamic_cast<TInterpretLayer*>(member)) {
            // Groups are opened one level deep; a group inside a group is passed over.
            const std::vector<TElement*> inner = group->Members();
            for (TElement* m : inner)
                if (auto* layer = dynamic_cast<TSpaceEntityString*>(m)) visit(*layer);
        }
    }
}

}  // namespace quellan

FP_DEFINE_CLASS(TBlockLayersTool)

void TBlockLayersTool::DoExecute() {
    TTool::DoExecute();
    auto* output = dynamic_cast<TEntity*>(GetOutput());
    if (!output) return;
    auto* outputRect = dynamic_cast<TRectEntity*>(output);
    quellan::ForEachLayer(dynamic_cast<TEntity*>(GetInput()), [&](TSpaceEntityString& layer) {
        // Type "ARE" from block "DET" gives "ARE_DET"; a layer without a block name ends up under
        // "ARE_".
        const std::string key = layer.GetPropertyValue("TYPE") + "_" + quellan::BlockNameOf(&layer);
        TRectEntity* block = nullptr;
        if (TElement* found = output->FindByName(key)) {
            block = dynamic_cast<TRectEntity*>(found);
            if (!block) return;  // a member of that name that is no rectangle entity
        } else {
            block = new TRectEntity(key);
            output->AddElement(block);
        }
        // The block grows before the output does, so the output's rectangle takes in the new layer
        // too.
        block->AddAndExtend(&layer);
        if (outputRect) outputRect->ExtendBy(block);
    });
}

FP_DEFINE_CLASS(TFindBlockLayer,
    fw::field<&Self::LayerName>("LayerName"),
    fw::field<&Self::LayerType>("LayerType"))

void TFindBlockLayer::DoExecute() {
    TTool::DoExecute();
    auto* output = dynamic_cast<TEntity*>(GetOutput());
    if (!output) return;
    quellan::ForEachLayer(dynamic_cast<TEntity*>(GetInput()), [&](TSpaceEntityString& layer) {
        // A layer without a BlockName never matches, even when LayerName and LayerType are both
        // empty.
        if (layer.GetPropertyValue("BlockName").empty()) return;
        if (!LayerName.empty() && !text::equalAsciiNoCase(quellan::BlockNameOf(&layer), LayerName)) return;
        if (!LayerType.empty() && !text::equalAsciiNoCase(layer.GetPropertyValue("TYPE"), LayerType)) return;
        output->AddElement(&layer);
    });
}
