/*
 * Gives map elements their geometry member and lets hierarchy nodes find the levels above them.
 * The geometry is looked up among the members and remembered in a weak pointer, which counts only
 * while the element is still a member. Each level asks just for its nearest direct owner and
 * passes the question for higher levels on to it.
 */
#include "programs/quellan/e_LHCModel.h"

#include "framework/E_Class.h"

namespace {
constexpr const char* kGeometryName = "GEOMETRY";

template <class T>
T* NearestOwner(TElement* element) {
    return dynamic_cast<T*>(element->FindOwnerByClass(T::staticClass()));
}

template <class T>
TElement* Up(T* level, TElement* (TForestUnit::*step)()) {
    // The member pointer names a virtual method, so the override of the owner found is called.
    // LHC() on a stand group thus climbs TPorost, TDilec and TOddeleni, one owner search each.
    return level ? (static_cast<TForestUnit*>(level)->*step)() : nullptr;
}
}  // namespace

// --- TGeometryElement ------------------------------------------------------------------

FP_DEFINE_CLASS(TGeometryElement,
    fw::prop<&Self::GetGeometry, &Self::SetGeometry>("Geometry").notStored(),
    fw::ro<&Self::GetNoGeometry>("NoGeometry").notStored())

TRectEntity* TGeometryElement::GetGeometry() {
    // The remembered geometry may have been taken out of the members meanwhile, so membership is
    // checked anew.
    if (geometry_ && IndexOf(geometry_.get()) >= 0) return geometry_.get();
    if (auto* found = dynamic_cast<TRectEntity*>(FindByName(kGeometryName))) {
        geometry_ = found;
        return found;
    }
    auto* made = new TRectEntity(kGeometryName);
    geometry_ = made;
    AddElement(made);
    return made;
}

void TGeometryElement::SetGeometry(TRectEntity* geometry) {
    if (TRectEntity* current = geometry_.get(); current && IndexOf(current) >= 0) {
        // Setting the same geometry again changes nothing, so its place among the members is kept.
        if (current == geometry) return;
        RemoveElement(current);
    }
    geometry_ = geometry;
    if (geometry) AddElement(geometry);
}

// Unlike GetGeometry it adds nothing when the member is absent; it only remembers one it finds.
bool TGeometryElement::GetNoGeometry() {
    if (geometry_ && IndexOf(geometry_.get()) >= 0) return false;
    if (auto* found = dynamic_cast<TRectEntity*>(FindByName(kGeometryName))) {
        geometry_ = found;
        return false;
    }
    return true;
}

FP_DEFINE_CLASS(TForestUnit)

namespace e_LHCModel {

FP_DEFINE_CLASS(TLHC)
FP_DEFINE_CLASS(TOddeleni, fw::ro<[](TOddeleni& o) { return o.LHC(); }>("LHC").notStored())
FP_DEFINE_CLASS(TDilec,
    fw::ro<[](TDilec& o) { return o.LHC(); }>("LHC").notStored(),
    fw::ro<[](TDilec& o) { return o.Oddeleni(); }>("Oddeleni").notStored())
FP_DEFINE_CLASS(TPorost,
    fw::ro<[](TPorost& o) { return o.LHC(); }>("LHC").notStored(),
    fw::ro<[](TPorost& o) { return o.Oddeleni(); }>("Oddeleni").notStored(),
    fw::ro<[](TPorost& o) { return o.Dilec(); }>("Dilec").notStored())
FP_DEFINE_CLASS(TPorostniSkupina,
    fw::ro<[](TPorostniSkupina& o) { return o.LHC(); }>("LHC").notStored(),
    fw::ro<[](TPorostniSkupina& o) { return o.Oddeleni(); }>("Oddeleni").notStored(),
    fw::ro<[](TPorostniSkupina& o) { return o.Dilec(); }>("Dilec").notStored(),
    fw::ro<[](TPorostniSkupina& o) { return o.Porost(); }>("Porost").notStored())
FP_DEFINE_CLASS(TEtaz)

TElement* TOddeleni::LHC() { return NearestOwner<TLHC>(this); }

TElement* TDilec::Oddeleni() { return NearestOwner<TOddeleni>(this); }
TElement* TDilec::LHC() { return Up(NearestOwner<TOddeleni>(this), &TForestUnit::LHC); }

TElement* TPorost::Dilec() { return NearestOwner<TDilec>(this); }
TElement* TPorost::Oddeleni() { return Up(NearestOwner<TDilec>(this), &TForestUnit::Oddeleni); }
TElement* TPorost::LHC() { return Up(NearestOwner<TDilec>(this), &TForestUnit::LHC); }

TElement* TPorostniSkupina::Porost() { return NearestOwner<TPorost>(this); }
// The chain has no shortcut: without a TPorost above the group, this and the two methods below
// give null even if a higher level is among the owners.
TElement* TPorostniSkupina::Dilec() { return Up(NearestOwner<TPorost>(this), &TForestUnit::Dilec); }
TElement* TPorostniSkupina::Oddeleni() { return Up(NearestOwner<TPorost>(this), &TForestUnit::Oddeleni); }
TElement* TPorostniSkupina::LHC() { return Up(NearestOwner<TPorost>(this), &TForestUnit::LHC); }

}  // namespace e_LHCModel
