#pragma once
// Map models built from expanded model scripts: one renderer layer
// (TInterpretLayer) per layer line, holding the spatial layers read from the
// GIS blocks of its path entries, plus single elements created by class
// name.  TDynamicModel keeps a set of model scripts and holds the model of
// one of them at a time.
#include <string>

#include "framework/Tools.h"
#include "graphics/Geometry.h"
#include "map/ModelScript.h"
#include "map/T_Ferum.h"

class TInterpretLayer;

// Builds the model of a TModelScript input, optionally limited to a window
// of the world.  The result (the output) is a member of the tool unless the
// tool's output was a rectangle entity of the caller's before the run;
// whoever keeps it beyond the tool adds it to an entity of its own.
class TModelByScriptCreator : public TTool {
    FP_CLASS(TModelByScriptCreator, TTool)
public:
    using TTool::TTool;

    double MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    // Also hand the window to the block readers (objects outside it are
    // skipped); without it only whole blocks outside the window are.
    bool CutLayer = false;
    TNewObjectEvent OnNewObject;

    void SetDeltaX(double dx) { MinX += dx, MaxX += dx; }
    void SetDeltaY(double dy) { MinY += dy, MaxY += dy; }
    void SetWidth(double w) { MaxX = MinX + w; }
    void SetHeight(double h) { MaxY = MinY + h; }
    double CenterX() const { return (MaxX + MinX) / 2; }
    double CenterY() const { return (MaxY + MinY) / 2; }
    // All four bounds differ from 0.
    bool WindowSet() const { return MinX != 0 && MinY != 0 && MaxX != 0 && MaxY != 0; }

    // A registered class's new element with the options ("@" left out) set
    // as its published properties; null for an unknown class.
    TElement* CreateElement(const std::string& className, TEntity* options);
    // Into the result container (made when missing); a rectangle entity
    // grows it.
    void AddToModel(TElement* element);
    // The layer of one path: an element for ELEMENT, a block layer for a
    // ".BLK" folder; null for anything else (".SHP", ".ASC" and ".DGN"
    // files are recognised and not read).
    TElement* CreateLayer(const std::string& kind, const std::string& path, TEntity* options);
    TElement* ReadBlockLayer(const std::string& kind, const std::string& blockDir, TEntity* options);

    TRectEntity* Result() const { return result_.get(); }

protected:
    void DoExecute() override;

private:
    fw::Weak<TRectEntity> result_;
};

// Model scripts (members) and the model of one of them.  While Active,
// asking for member i builds the model of script i (once) and answers it.
// Releasing a model also frees the world's register of imported objects,
// so code that keeps map objects across a switch holds them as fw::Weak.
class TDynamicModel : public TOwnerEntity {
    FP_CLASS(TDynamicModel, TOwnerEntity)
public:
    using TOwnerEntity::TOwnerEntity;
    ~TDynamicModel() override;

    TElement* GetActualModel() const { return model_.get(); }
    // Frees the model held and the world's register, then holds the new one.
    void SetActualModel(TElement* model);
    std::int32_t GetActualIndex() const { return index_; }
    // Another index releases the model and builds the one of that script.
    void SetActualIndex(std::int32_t index);
    bool GetActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }

    TElement* GetItem(int index) override;

private:
    fw::Weak<TElement> model_;
    std::int32_t index_ = -1;
    bool active_ = false;
};

namespace map {
void registerModelCreators();
}  // namespace map
