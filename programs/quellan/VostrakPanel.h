#pragma once
// The map panel of the forest hierarchy: reads the map of a forest
// management unit from a folder into "DATA"/"HIERARCHY" (TVostNacti), keeps
// a selection of unit, compartment, sub-compartment, stand and stand group
// set by designation or by a world point, shows and highlights the selected
// object and looks it up for the XML writer.
#include <memory>
#include <string>

#include "framework/T_Recurs.h"
#include "programs/quellan/VamirPanel.h"

class TCanvasDevice;
class TRectEntity;
class TVostSkupina;

// Draws every area it meets on Device and enters every element that is not
// an area; an area of boundary lines is drawn through a temporary area with
// holes.
class TDrawAreasRecursor : public TRecursor {
    FP_CLASS(TDrawAreasRecursor, TRecursor)
public:
    using TRecursor::TRecursor;
    TCanvasDevice* Device = nullptr;

protected:
    bool ShouldGoInside(TElement* element) override;
    bool ShouldProcessBefore(TElement* element) override;
};

class TVostrakPanel : public TVamirPanel {
public:
    explicit TVostrakPanel(quellan::PanelovyObraz* obraz);
    ~TVostrakPanel() override;

    // Runs "SysReg.Qtl" and "Model.Qtl" of the program folder after the
    // world's start ("Nelze nalézt soubor <path>" for a missing one) and
    // makes the point finder.
    void Init() override;
    void Done() override;

    // --- the selection (writes are ignored while no world exists)
    std::string GetLHCDir() const { return lhcDir_; }
    void SetLHCDir(const std::string& dir);
    std::string GetLHC() const { return lhc_; }
    void SetLHC(const std::string& v);
    std::string GetODDELENI() const { return odd_; }
    // A different value clears DILEC, POROST and SKUPINA.
    void SetODDELENI(const std::string& v);
    std::string GetDILEC() const { return dil_; }
    void SetDILEC(const std::string& v);
    std::string GetPOROST() const { return por_; }
    void SetPOROST(const std::string& v);
    std::string GetSKUPINA() const { return psk_; }
    void SetSKUPINA(const std::string& v);
    // Kept for the host; the panel does not use it.
    std::int32_t TypPUPFL = 0;

    // --- methods
    // Reads the map of LHCDir into the hierarchy (nothing without LHCDir).
    void ReadForest();
    void ShowTheForest();
    void ReShowTheForest();
    void ShowAll();
    void SetAllByCoords();
    void DrawSelected(platform::gfx::TColor colour, platform::gfx::TBrushStyle brush, platform::gfx::TPenMode pen);

    // The deepest node of the hierarchy along the selection; null without a
    // known hierarchy.
    TElement* Lookup();
    // A new, empty point finder in place of the old one (none without one).
    void RenewFinder();
    // The hierarchy found last (null when none).
    TRectEntity* Hierarchy() const { return hierarchy_.get(); }
    // Drops the hierarchy found last.
    void ForgetHierarchy();
    // "DATA"/"HIERARCHY" of the world becomes the known hierarchy; the two
    // messages when one is missing.  Answers it.
    TRectEntity* FindHierarchy();
    TVostSkupina* Finder() const { return finder_.get(); }

private:
    void ShowNode();

    std::string lhcDir_, lhc_, odd_, dil_, por_, psk_;
    std::unique_ptr<TVostSkupina> finder_;
    fw::Weak<TRectEntity> hierarchy_;
};

namespace quellan {
void registerVostrakPanel();
}  // namespace quellan
