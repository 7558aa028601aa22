#pragma once
// Reading the map of a forest management unit into the forest hierarchy.
//
// TVostNacti reads the layers that the world's "DATAMODEL" (a list of layer
// lines, "ARE=+*.BLK" ...) names under its Directory, files them by block
// into "DATA"/"LAYERS", and groups the areas of the layer "DET" by their
// attributes LHC, ODDELENI, DILEC, POROST and SKUPINA into the nodes of
// "DATA"/"HIERARCHY" (e_LHCModel.h).  A step that cannot be done ends the
// run with nothing more built.
#include <string>

#include "framework/Tools.h"

class TRectEntity;
class TAreaString;

class TVostBasic : public TTool {
    FP_CLASS(TVostBasic, TTool)
public:
    using TTool::TTool;
    // Sends the text as a text message (code 8), at once.
    void SetProtocol(const std::string& text);
    // The member "HIERARCHY" of "DATA" when it is a rectangle entity.
    TRectEntity* GetHierarchy();
    // The object-model element "DATAMODEL".
    TEntity* GetDataModel();
};

class TVostNacti : public TVostBasic {
    FP_CLASS(TVostNacti, TVostBasic)
public:
    using TVostBasic::TVostBasic;
    std::string Directory;

    // The areas of "DET" of the last run (a member named "DETTEMP").
    TAreaString* DetAreas() const { return det_.get(); }

protected:
    void DoExecute() override;

private:
    fw::Weak<TEntity> script_;
    fw::Weak<TRectEntity> loaded_;
    fw::Weak<TAreaString> det_;
};

namespace quellan {
// "DATA" of the world's object model, and its member of the name (null when
// either is missing).
TEntity* ObjectModelEntity(const std::string& name);
TElement* DataMember(const std::string& name);
}  // namespace quellan
