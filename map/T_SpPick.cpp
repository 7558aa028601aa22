/*
 * Searches an element tree for the first space entity of the wanted class that lies near a given
 * point. A run clears the found flag and starts the base walk; the hooks then steer it, with
 * Process making the distance test and putting the hit in Output. Tests and PassesOver, supplied
 * by the three concrete pickers, choose the class tested and the branches left out. Point,
 * tolerance and input must be set before the run.
 */
#include "map/T_SpPick.h"

#include "map/E_Space.h"

FP_DEFINE_CLASS(TPickUper,
    fw::ro<&Self::GetFound>("Found").notStored(),
    fw::prop<&Self::GetX, &Self::SetX>("X").notStored(),
    fw::prop<&Self::GetY, &Self::SetY>("Y").notStored(),
    fw::field<&Self::Tolerance>("Tolerance"))

FP_DEFINE_CLASS(TPickUpPoint)
FP_DEFINE_CLASS(TPickUpPolyLine)
FP_DEFINE_CLASS(TPickUpArea)

TPickUper::~TPickUper() = default;

T2DCoordinate& TPickUper::Point() {
    // The point is made on first use, which is why even the coordinate getters are not const.
    if (!point_) point_ = std::make_unique<T2DCoordinate>();
    return *point_;
}

double TPickUper::GetX() { return Point().GetX(); }
double TPickUper::GetY() { return Point().GetY(); }
void TPickUper::SetX(double x) { Point().SetX(x); }
void TPickUper::SetY(double y) { Point().SetY(y); }

void TPickUper::DoExecute() {
    // Cleared before the walk, since a flag left from an earlier run would make the hooks refuse
    // all elements.
    found_ = false;
    TRecursor::DoExecute();
}

bool TPickUper::ShouldGoInside(TElement* element) {
    return !found_ && dynamic_cast<TRectEntity*>(element) && !PassesOver(element);
}

bool TPickUper::ShouldProcessBefore(TElement* element) {
    return !found_ && dynamic_cast<TSpaceEntity*>(element) && Tests(element);
}

void TPickUper::Process(TElement* element) {
    auto* entity = dynamic_cast<TSpaceEntity*>(element);
    if (found_ || !entity) return;
    found_ = entity->IsNear(&Point(), Tolerance);
    if (found_) SetOutput(element);
}

bool TPickUpPoint::Tests(TElement* element) const { return element->InheritsFrom(TPointElement::staticClass()); }

bool TPickUpPoint::PassesOver(TElement* element) const {
    return element->InheritsFrom(TAreaString::staticClass()) ||
           element->InheritsFrom(TPolyLineString::staticClass()) ||
           element->InheritsFrom(TPolyLineElement::staticClass()) ||
           element->InheritsFrom(TAreaElement::staticClass());
}

bool TPickUpPolyLine::Tests(TElement* element) const {
    return element->InheritsFrom(TPolyLineElement::staticClass());
}

bool TPickUpPolyLine::PassesOver(TElement* element) const {
    // The tested class is listed too: a line is tested whole through ShouldProcessBefore, but its
    // members are not entered.
    return element->InheritsFrom(TPolyLineElement::staticClass()) ||
           element->InheritsFrom(TAreaElement::staticClass()) ||
           element->InheritsFrom(TAreaString::staticClass()) || element->InheritsFrom(TPointString::staticClass());
}

bool TPickUpArea::Tests(TElement* element) const { return element->InheritsFrom(TAreaElement::staticClass()); }

bool TPickUpArea::PassesOver(TElement* element) const {
    return element->InheritsFrom(TAreaElement::staticClass()) ||
           element->InheritsFrom(TPolyLineElement::staticClass()) ||
           element->InheritsFrom(TPolyLineString::staticClass()) ||
           element->InheritsFrom(TPointString::staticClass());
}
