#pragma once
// Finding things in the forest hierarchy: the node of given designations
// (TVostHier), the stand-group area holding a world point (TVostSkupina), and
// the removal of blanks from the designations before an export with map.
#include <memory>
#include <string>

#include "framework/T_Recurs.h"
#include "framework/Tools.h"
#include "map/T_selare.h"

class TAreaElement;
class TRectEntity;

// Input: the hierarchy.  Writing LHC, Odd, Dil, Por, PSK (from the unit
// downwards) looks the node of that name up one level below the node found
// for the level above; reading gives the found node's Name (empty when not
// found).  A run's output is the deepest node found.
class TVostHier : public TTool {
    FP_CLASS(TVostHier, TTool)
public:
    using TTool::TTool;
    std::string GetLHC() const { return NameOf(0); }
    std::string GetOdd() const { return NameOf(1); }
    std::string GetDil() const { return NameOf(2); }
    std::string GetPor() const { return NameOf(3); }
    std::string GetPSK() const { return NameOf(4); }
    void SetLHC(const std::string& v) { Find(0, v); }
    void SetOdd(const std::string& v) { Find(1, v); }
    void SetDil(const std::string& v) { Find(2, v); }
    void SetPor(const std::string& v) { Find(3, v); }
    void SetPSK(const std::string& v) { Find(4, v); }

    // The deepest node found (null when even the unit is missing).
    TElement* Deepest() const;

protected:
    void DoExecute() override;

private:
    std::string NameOf(int level) const;
    void Find(int level, const std::string& name);
    fw::Weak<TElement> found_[5];
};

// Input: the hierarchy; finds the stand-group area holding the point (X, Y).
class TVostSkupina : public TRecursor {
    FP_CLASS(TVostSkupina, TRecursor)
public:
    using TRecursor::TRecursor;
    ~TVostSkupina() override;

    double X = 0;
    double Y = 0;
    bool Found = false;
    // The area last found, kept for a quick repeat test.
    TAreaElement* GetKeptArea() const;
    // The found area's attributes "LHC", "ODDELENI", "DILEC", "POROST",
    // "SKUPINA" (empty without a result).
    std::string GetLHC() const { return Attribute("LHC"); }
    std::string GetODD() const { return Attribute("ODDELENI"); }
    std::string GetDIL() const { return Attribute("DILEC"); }
    std::string GetPOR() const { return Attribute("POROST"); }
    std::string GetPSk() const { return Attribute("SKUPINA"); }
    // "<LHC> <ODDELENI><DILEC><POROST> <SKUPINA>".
    std::string GetOutString() const;
    // The stand group of the found area.
    TRectEntity* GetPSKObject() const;

protected:
    void DoExecute() override;

private:
    std::string Attribute(const char* name) const;
    // Walks the element; true once an area holding the point was found.
    bool Search(TElement* element, bool belowGroup);
    // The exact test; on success the area is kept.
    bool TestArea(TAreaElement* area);
    void DropKept();

    fw::Weak<TAreaElement> found_;     // the area of the layer
    fw::Weak<TAreaElement> kept_;      // the area tested (found_ or kept_owned_)
    std::unique_ptr<TAreaElement> keptOwned_;  // an area with holes made for the test
    fw::Weak<TRectEntity> candidate_;
    fw::Weak<TRectEntity> keptGroup_;
    bool running_ = false;
};

// The interactive tool that shows, under the mouse, the designation of the
// stand group of "DATA"/"HIERARCHY" and selects its area on a left click
// (highlighted as the area selector marks an area, announced, handed to the
// follow-up tool).  The map window shows the designation in its two
// coordinate fields: unit and compartment, then sub-compartment, stand and
// stand group.
class TPSKSelector : public TAreaSelector {
    FP_CLASS(TPSKSelector, TAreaSelector)
public:
    TPSKSelector();
    ~TPSKSelector() override;
    int Cursor() override { return 18; }
    void MouseMove(TVamirMouseEvent& event, bool& handled) override;
    void MouseUp(TVamirMouseEvent& event, bool& handled) override;

    // The five designations under the mouse (empty when nothing was found).
    const std::vector<std::string>& Panels() const { return panels_; }
    TVostSkupina* Finder() const { return finder_.get(); }

private:
    std::unique_ptr<TVostSkupina> finder_;
    std::vector<std::string> panels_ = std::vector<std::string>(5);
    bool found_ = false;
};

namespace quellan {
// Removes every blank from the names of the compartments, sub-compartments,
// stands and stand groups of "DATA"/"HIERARCHY"; shows "Není nalezen objekt
// DATA" or "Není nalezen objekt HIERARCHY" when one is missing.
void OdstranMezeryVHierarchii();
}  // namespace quellan
