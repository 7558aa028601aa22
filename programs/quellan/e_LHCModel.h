#pragma once
// The forest map: a tree of map elements under "DATA"/"HIERARCHY" of the
// world's object model — one node per forest management unit, compartment,
// sub-compartment, stand and stand group, each stand group holding the areas
// of the layer "DET" that belong to it in its member "GEOMETRY".  A node's
// Name is its designation and its rectangle the extent of what it holds.
//
// The node classes share their short names with the plan tree's levels; in
// this program the class registry gives the plain names ("TLHC",
// "TOddeleni" ...) to these classes, while the plan tree's levels are
// registered as "TLHCMoje" and so on.
#include "graphics/Geometry.h"

// A map element with an owned geometry: the member named "GEOMETRY".
class TGeometryElement : public TRectEntity {
    FP_CLASS(TGeometryElement, TRectEntity)
public:
    using TRectEntity::TRectEntity;

    // The member "GEOMETRY"; a new TRectEntity of that name is made and
    // added when there is none.
    TRectEntity* GetGeometry();
    // The current geometry leaves the members (it is not freed); the new one
    // is kept and added under its own name.
    void SetGeometry(TRectEntity* geometry);
    // No member named "GEOMETRY".
    bool GetNoGeometry();

private:
    fw::Weak<TRectEntity> geometry_;
};

// The base of the hierarchy nodes: the levels above a node, answered
// through its owners.
class TForestUnit : public TGeometryElement {
    FP_CLASS(TForestUnit, TGeometryElement)
public:
    using TGeometryElement::TGeometryElement;
    virtual TElement* Dilec() { return nullptr; }
    virtual TElement* LHC() { return nullptr; }
    virtual TElement* Oddeleni() { return nullptr; }
    virtual TElement* Porost() { return nullptr; }
};

namespace e_LHCModel {

class TLHC : public TForestUnit {
    FP_CLASS(TLHC, TForestUnit)
public:
    using TForestUnit::TForestUnit;
};

// LHC: the nearest owner that is a map unit.
class TOddeleni : public TForestUnit {
    FP_CLASS(TOddeleni, TForestUnit)
public:
    using TForestUnit::TForestUnit;
    TElement* LHC() override;
};

// Oddeleni: the nearest owner that is a map compartment; LHC through it.
class TDilec : public TForestUnit {
    FP_CLASS(TDilec, TForestUnit)
public:
    using TForestUnit::TForestUnit;
    TElement* Oddeleni() override;
    TElement* LHC() override;
};

// Dilec: the nearest owner that is a map sub-compartment; the rest through it.
class TPorost : public TForestUnit {
    FP_CLASS(TPorost, TForestUnit)
public:
    using TForestUnit::TForestUnit;
    TElement* Dilec() override;
    TElement* Oddeleni() override;
    TElement* LHC() override;
};

// Porost: the nearest owner that is a map stand; the rest through it.
class TPorostniSkupina : public TForestUnit {
    FP_CLASS(TPorostniSkupina, TForestUnit)
public:
    using TForestUnit::TForestUnit;
    TElement* Porost() override;
    TElement* Dilec() override;
    TElement* Oddeleni() override;
    TElement* LHC() override;
};

class TEtaz : public TForestUnit {
    FP_CLASS(TEtaz, TForestUnit)
public:
    using TForestUnit::TForestUnit;
};

}  // namespace e_LHCModel
