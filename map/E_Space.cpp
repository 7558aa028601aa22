/*
 * Gives the map's objects their geometry, their properties and the upkeep of shared boundary
 * lines. Distances, areas and hit tests start from Points() or Coord(), both virtual, so an area
 * built from boundary lines overrides how its coordinates are produced and reuses the ring
 * arithmetic of plain areas. A property name is looked up among the entity's published properties
 * and then in its owned holder. In a line-built area the member order and the direction bits form
 * one state: the bit at a member's index belongs to that member, so inserting or removing a line
 * must shift the bits in step with the members.
 */
#include "map/E_Space.h"

#include <cmath>
#include <cstdio>

#include "framework/E_Class.h"
#include "framework/E_props.h"
#include "framework/VamirMessage.h"
#include "graphics/PlaneGeometry.h"
#include "map/E_Register.h"

// --- TSpaceEntity ---------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceEntity,
    fw::prop<[](TSpaceEntity& o) { return o.GetProperties(); },
             [](TSpaceEntity& o, TElement* p) { o.SetProperties(p); }>("Properties"),
    fw::field<&Self::Angle>("Angle"),
    fw::prop<&Self::GetIsDone, &Self::SetIsDone>("IsDone").notStored(),
    fw::prop<[](TSpaceEntity& o) { return o.GetSpaceID(); },
             [](TSpaceEntity& o, std::int32_t v) { o.SetSpaceID(v); }>("SpaceID").notStored(),
    fw::ro<[](TSpaceEntity& o) { return o.GetGroup(); }>("Group").notStored())

TSpaceEntity::~TSpaceEntity() {
    // The field is cleared before the delete, so code that reaches back to this entity while the
    // holder is being destroyed finds no holder instead of a half-destroyed one.
    TElement* props = props_;
    props_ = nullptr;
    delete props;
}

// Takes ownership of the new holder. Passing the current holder returns at once; without that test
// it would be deleted while still stored. A TSpaceEntityProps is also told which entity it now
// serves, and that link is set after the old holder is gone. Null simply drops the holder.
void TSpaceEntity::SetProperties(TElement* properties) {
    if (properties == props_) return;
    TElement* old = props_;
    props_ = properties;
    delete old;
    if (auto* holder = dynamic_cast<TSpaceEntityProps*>(properties)) holder->SetSpaceEntity(this);
}

// A TSpaceEntityProps answers through its own method, any other holder through its integer
// property. SetSpaceID makes no such distinction and writes the property by name in both cases;
// without a holder it does nothing.
std::int32_t TSpaceEntity::GetSpaceID() {
    if (auto* holder = dynamic_cast<TSpaceEntityProps*>(props_)) return holder->GetSpaceID();
    if (props_) return props_->GetPropertyInt("SPACEID");
    return -1;
}

void TSpaceEntity::SetSpaceID(std::int32_t id) {
    if (props_) props_->SetPropertyInt("SPACEID", id);
}

std::int32_t TSpaceEntity::GetGroup() { return props_ ? props_->GetPropertyInt("GROUP") : -1; }

// The comparison is strict, so a tolerance of 0 matches nothing, not even the reference point
// itself. A negative tolerance counts by its size: -5 accepts the same points as 5.
bool TSpaceEntity::IsNear(const TCoordinate* point, double tolerance) {
    if (!point) return false;
    const double d = graphics::Distance({point->GetX(), point->GetY()}, {GetX(), GetY()});
    return std::fabs(tolerance) > d;
}

bool TSpaceEntity::HasProperty(std::string_view name) {
    if (TRectEntity::HasProperty(name)) return true;
    return props_ && props_->HasProperty(name);
}

// The holder is asked whenever the entity's own answer is empty, which includes a published
// property whose value is the empty string. Writing decides differently: SetPropertyValue goes by
// whether the name is published, whatever its value.
std::string TSpaceEntity::GetPropertyValue(std::string_view name) {
    std::string value = TRectEntity::GetPropertyValue(name);
    if (value.empty() && props_) value = props_->GetPropertyValue(name);
    return value;
}

bool TSpaceEntity::SetPropertyValue(std::string_view name, std::string_view text) {
    if (TRectEntity::HasProperty(name)) return TRectEntity::SetPropertyValue(name, text);
    TElement* holder = WritableHolder();
    return holder && holder->SetPropertyValue(name, text);
}

// The clone gives each entity a holder of its own, which matters because each one deletes its
// holder. When the source has no TSpaceEntityProps, the holder this entity already has is left as
// it is.
void TSpaceEntity::Assign(const TElement* source) {
    TRectEntity::Assign(source);
    if (const auto* entity = dynamic_cast<const TSpaceEntity*>(source))
        if (auto* holder = dynamic_cast<TSpaceEntityProps*>(entity->GetProperties()))
            SetProperties(holder->Clone());
}

// --- layers ---------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceEntityString)
FP_DEFINE_CLASS(TPointString)
FP_DEFINE_CLASS(TTextString)
FP_DEFINE_CLASS(TPolyLineString)
FP_DEFINE_CLASS(TAreaString)

TElement* TSpaceEntityString::WritableHolder() {
    // SetProperties takes the new holder over, so it is freed with the layer. SetPropertyValue
    // reaches this method just for names that are not published; a layer that receives none stays
    // without a holder.
    if (!GetProperties()) SetProperties(new TDynamicProperties());
    return GetProperties();
}

// The base class gets the message first, and what it handled is not touched again. A message with
// the right code counts as handled even when its data is null; then nothing is added.
void TSpaceEntityString::HandleMessage(TVamirMessage*& message, bool& handled) {
    TSpaceEntity::HandleMessage(message, handled);
    if (handled || !message || message->GetMessage() != kSpatialEntityMessage) return;
    if (TElement* data = message->GetData()) AddElement(data);
    handled = true;
}

// --- points and texts -----------------------------------------------------------------

FP_DEFINE_CLASS(TPointElement)
FP_DEFINE_CLASS(TTextElement, fw::field<&Self::Text>("Text"))

// --- TPolyElement ---------------------------------------------------------------------

FP_DEFINE_CLASS(TPolyElement,
    fw::ro<[](TPolyElement& o) { return static_cast<std::int32_t>(o.CoordsCount()); }>("CoordsCount").notStored(),
    fw::ro<[](TPolyElement& o) { return o.Length(); }>("Length").notStored(),
    fw::ro<[](TPolyElement& o) { return o.Area1(); }>("Area1").notStored())

int TPolyElement::CoordsCount() { return static_cast<int>(MemberCount()); }

// Null has two causes, an index out of range and a member of another class. CoordX and CoordY turn
// both into 0, so a caller that must tell a missing coordinate from a real 0 has to use Coord.
T2DCoordinate* TPolyElement::Coord(int i) {
    if (i < 0 || i >= static_cast<int>(MemberCount())) return nullptr;
    return dynamic_cast<T2DCoordinate*>(Member(static_cast<std::size_t>(i)));
}

double TPolyElement::CoordX(int i) {
    T2DCoordinate* c = Coord(i);
    return c ? c->GetX() : 0;
}

double TPolyElement::CoordY(int i) {
    T2DCoordinate* c = Coord(i);
    return c ? c->GetY() : 0;
}

// Members that are not coordinates are left out, so position i here equals Coord(i) only while
// every member is a T2DCoordinate.
std::vector<TWorldPoint> TPolyElement::Points() {
    std::vector<TWorldPoint> points;
    points.reserve(MemberCount());
    for (TElement* m : Members())
        if (auto* c = dynamic_cast<T2DCoordinate*>(m)) points.push_back(c->Point());
    return points;
}

namespace {

// The trapezoid sum over the ring, closed from the last point back to the first.
double RingArea(const std::vector<TWorldPoint>& p) {
    // Each edge adds its x step times its mean height. For the unit square (0,0), (1,0), (1,1),
    // (0,1) the terms are 0, 0 and -1, and the closing edge adds 0, giving -1 because the ring
    // runs counter-clockwise. A single point gives 0.
    if (p.empty()) return 0;
    double sum = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) sum += (p[i + 1].x - p[i].x) * (p[i + 1].y + p[i].y) / 2;
    sum += (p.front().x - p.back().x) * (p.front().y + p.back().y) / 2;
    return sum;
}

}  // namespace

double TPolyElement::Area1() {
    if (!Coord(0)) return 0;
    return RingArea(Points());
}

void TPolyElement::AppendCoords(TEntity* source, bool forward) {
    if (!source) return;
    // The count is read once before anything is added, so the loop ends even if the source is this
    // element and grows as it goes.
    const int n = source->GetCount();
    for (int k = 0; k < n; ++k) AddElement(source->GetItem(forward ? k : n - 1 - k));
}

double TPolyElement::Length() {
    const std::vector<TWorldPoint> p = Points();
    double length = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) length += graphics::Distance(p[i], p[i + 1]);
    return length;
}

// --- TPolyLineElement -----------------------------------------------------------------

FP_DEFINE_CLASS(TPolyLineElement)

T2DCoordinate* TPolyLineElement::CoordInDirection(int i, bool forward) {
    const int n = CoordsCount();
    if (i < 0 || i >= n) return nullptr;
    return Coord(forward ? i : n - 1 - i);
}

void TPolyLineElement::CoordXYInDirection(int i, bool forward, double& x, double& y) {
    T2DCoordinate* c = CoordInDirection(i, forward);
    x = c ? c->GetX() : 0;
    y = c ? c->GetY() : 0;
}

// Tests segment by segment and stops at the first hit. The distance alone does not decide: the
// nearest point must also be reported as lying on the segment. A line of fewer than two points has
// no segment and is near nothing.
bool TPolyLineElement::IsNear(const TCoordinate* point, double tolerance) {
    if (!point) return false;
    const std::vector<TWorldPoint> p = Points();
    if (p.size() < 2) return false;
    const TWorldPoint q{point->GetX(), point->GetY()};
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const graphics::NearestPoint n = graphics::NearestOnSegment(q, p[i], p[i + 1]);
        if (n.onSegment && n.distance < std::fabs(tolerance)) return true;
    }
    return false;
}

// --- THolesEntity ---------------------------------------------------------------------

FP_DEFINE_CLASS(THolesEntity,
    fw::prop<[](THolesEntity& o) { return o.OwnerArea(); },
             [](THolesEntity& o, TAreaElement* a) { o.SetOwnerArea(a); }>("OwnerArea").notStored())

TAreaElement* THolesEntity::OwnerArea() const { return static_cast<TAreaElement*>(owner_.get()); }
// The area owns this container and deletes it in its destructor, so the way back to the area is
// held as a weak reference.
void THolesEntity::SetOwnerArea(TAreaElement* area) { owner_ = area; }

// --- TAreaElement ---------------------------------------------------------------------

FP_DEFINE_CLASS(TAreaElement,
    fw::ro<[](TAreaElement& o) -> TRectEntity* { return o.Holes(); }>("Holes").notStored(),
    fw::field<&Self::IsHole>("IsHole"),
    fw::field<&Self::SavedArea>("SavedArea"),
    fw::ro<[](TAreaElement& o) -> TRectEntity* { return o.HoleOwnerArea(); }>("HoleOwnerArea").notStored(),
    fw::ro<[](TAreaElement& o) { return o.WholeArea(); }>("WholeArea").notStored())

TAreaElement::~TAreaElement() {
    THolesEntity* holes = holes_;
    holes_ = nullptr;
    delete holes;
}

// The container is created with its owner set before any hole goes in, because HoleOwnerArea finds
// the outer area by going from the hole to the container and on to its owner. The IsHole mark is
// the other half of that path: without it HoleOwnerArea returns null at once.
void TAreaElement::AddHole(TAreaElement* area) {
    if (!area) return;
    if (!holes_) {
        holes_ = new THolesEntity();
        holes_->SetOwnerArea(this);
    }
    holes_->AddAndExtend(area);
    area->IsHole = true;
}

TAreaElement* TAreaElement::HoleOwnerArea() {
    if (!IsHole) return nullptr;
    auto* holes = OwnerOfClass<THolesEntity>();
    return holes ? holes->OwnerArea() : nullptr;
}

// Looks at the outlines of the direct holes. A hole inside a hole is not consulted, so a point
// lying there still counts as being in the outer hole and ContainsPoint rejects it.
TAreaElement* TAreaElement::FindHoleContaining(double x, double y) {
    if (!holes_) return nullptr;
    for (TElement* m : holes_->Members())
        if (auto* hole = dynamic_cast<TAreaElement*>(m); hole && hole->PointInOutline(x, y)) return hole;
    return nullptr;
}

bool TAreaElement::ContainsPoint(double x, double y) { return PointInOutline(x, y) && !FindHoleContaining(x, y); }

// Each call overwrites SavedArea, also with 0 when there is no first coordinate. The points come
// from the virtual Points(), so for a line-built area this is the area of its joined lines.
double TAreaElement::WholeArea() {
    SavedArea = Coord(0) ? RingArea(Points()) : 0;
    return SavedArea;
}

// Besides returning the net area, this refreshes SavedArea here and in each hole, since all of
// them go through WholeArea.
double TAreaElement::Area1() {
    double area = WholeArea();
    if (holes_)
        for (TElement* m : holes_->Members())
            if (auto* hole = dynamic_cast<TAreaElement*>(m)) area -= std::fabs(hole->WholeArea());
    return area;
}

bool TAreaElement::PointInOutline(double x, double y) {
    const std::vector<TWorldPoint> ring = Points();
    return graphics::PointInRing(ring, {x, y});
}

bool TAreaElement::IsNear(const TCoordinate* point, double tolerance) {
    if (!point) return false;
    const double t = std::fabs(tolerance), x = point->GetX(), y = point->GetY();
    // The square around the point is tested first because it is cheap; the ring and the holes are
    // walked just for points that pass. With tolerance 2 and the point (10, 10) the square runs
    // from (8, 8) to (12, 12).
    if (!ContainsRect({x - t, y - t, x + t, y + t})) return false;
    return ContainsPoint(x, y);
}

// --- TPolyLineAreaElement -------------------------------------------------------------

FP_DEFINE_CLASS(TPolyLineAreaElement,
    fw::prop<&Self::GetLinesOriginesHex, &Self::SetLinesOriginesHex>("LinesOriginesHex"))

int TPolyLineAreaElement::CoordsCount() {
    int n = 0;
    for (TElement* m : Members())
        if (auto* line = dynamic_cast<TPolyLineElement*>(m)) n += line->CoordsCount() - 1;
    return n;
}

T2DCoordinate* TPolyLineAreaElement::Coord(int i) {
    if (i < 0) return nullptr;
    // s is the number of ring coordinates before the current line. With lines of 4 and 3
    // coordinates, index 4 is past the first line's 3, so it becomes coordinate 1 of the second
    // line, counted in that line's direction. The direction is looked up by member index k, which
    // also counts members that are not lines.
    int s = 0;
    for (std::size_t k = 0; k < MemberCount(); ++k) {
        auto* line = dynamic_cast<TPolyLineElement*>(Member(k));
        if (!line) continue;
        const int n = line->CoordsCount() - 1;
        if (i < s + n) return line->CoordInDirection(i - s, LineForward(static_cast<int>(k)));
        s += n;
    }
    return nullptr;
}

std::vector<TWorldPoint> TPolyLineAreaElement::Points() {
    std::vector<TWorldPoint> points;
    for (std::size_t k = 0; k < MemberCount(); ++k) {
        auto* line = dynamic_cast<TPolyLineElement*>(Member(k));
        if (!line) continue;
        const std::vector<TWorldPoint> p = line->Points();
        if (p.empty()) continue;
        // The coordinate dropped is the last one in walking order: the final point of a forward
        // line, the first stored point of a reversed one. An empty line was skipped above because
        // stepping back from its end would be invalid.
        if (LineForward(static_cast<int>(k)))
            points.insert(points.end(), p.begin(), p.end() - 1);
        else
            points.insert(points.end(), p.rbegin(), p.rend() - 1);
    }
    return points;
}

// Unlike the base version, which adds the source's members one by one, this adds the line itself.
// The bit is set after the line is in, when its index is the member count less one.
void TPolyLineAreaElement::AppendCoords(TEntity* line, bool forward) {
    if (!line) return;
    AddAndExtend(line);
    SetLineForward(static_cast<int>(MemberCount()) - 1, forward);
}

bool TPolyLineAreaElement::IsNear(const TCoordinate* point, double tolerance) {
    return TAreaElement::IsNear(point, tolerance);
}

bool TPolyLineAreaElement::PointInOutline(double x, double y) {
    // The ring of the lines alone: the holes play no part in the outline.
    const std::vector<TWorldPoint> ring = Points();
    return graphics::PointInRing(ring, {x, y});
}

// Bits run from the lowest of each byte upwards: member 10 is bit 2 of byte 1. An index beyond the
// stored bytes reads as false, that is, reversed.
bool TPolyLineAreaElement::LineForward(int i) const {
    if (i < 0 || static_cast<std::size_t>(i / 8) >= bits_.size()) return false;
    return (static_cast<unsigned char>(bits_[static_cast<std::size_t>(i / 8)]) >> (i % 8)) & 1;
}

void TPolyLineAreaElement::SetLineForward(int i, bool forward) {
    if (i < 0) return;
    const auto byte = static_cast<std::size_t>(i / 8);
    // New bytes start as zeros, so the members between the old end and this one keep reading as
    // reversed, just as they did before the string grew.
    if (bits_.size() <= byte) bits_.resize(byte + 1, '\0');
    auto b = static_cast<unsigned char>(bits_[byte]);
    const auto mask = static_cast<unsigned char>(1u << (i % 8));
    b = forward ? (b | mask) : (b & ~mask);
    bits_[byte] = static_cast<char>(b);
}

void TPolyLineAreaElement::DeleteBit(int i) {
    if (bits_.empty()) return;
    const int total = static_cast<int>(bits_.size()) * 8;
    // Every later bit moves down one place, read before it is overwritten. Bits 1, 0, 1, 1 with
    // member 1 deleted become 1, 1, 1. The string keeps its length and the freed top bit is
    // cleared.
    for (int k = i; k + 1 < total; ++k) SetLineForward(k, LineForward(k + 1));
    SetLineForward(total - 1, false);
}

// The bit must go first, while the line still has an index; once the base class has taken it out,
// IndexOf could no longer tell which bit was its own. FreeElement follows the same order.
void TPolyLineAreaElement::RemoveElement(TElement* element) {
    if (dynamic_cast<TPolyLineElement*>(element)) {
        const int i = IndexOf(element);
        if (i >= 0) DeleteBit(i);
    }
    TAreaElement::RemoveElement(element);
}

void TPolyLineAreaElement::FreeElement(TElement* element) {
    if (dynamic_cast<TPolyLineElement*>(element)) {
        const int i = IndexOf(element);
        if (i >= 0) DeleteBit(i);
    }
    TAreaElement::FreeElement(element);
}

void TPolyLineAreaElement::InsertLine(int position, TPolyLineElement* line, bool forward) {
    if (!line) return;
    InsertElement(position, line);
    ExtendBy(line);
    if (!bits_.empty() && position < static_cast<int>(MemberCount()) - 1) {
        // The extra 8 bits make room for the top bit, which a full byte would otherwise lose. The
        // loop runs downwards so that each bit is copied before its place is overwritten. A line
        // put in last has nothing behind it to shift.
        const int total = static_cast<int>(bits_.size()) * 8 + 8;
        for (int k = total - 1; k > position; --k) SetLineForward(k, LineForward(k - 1));
    }
    SetLineForward(position, forward);
}

void TPolyLineAreaElement::HandleMessage(TVamirMessage*& message, bool& handled) {
    TAreaElement::HandleMessage(message, handled);
    if (handled || !message || message->GetMessage() != kSpatialEntityMessage) return;
    auto* sender = dynamic_cast<TPolyLineElement*>(message->GetSender());
    auto* line = dynamic_cast<TPolyLineElement*>(message->GetData());
    if (!sender || !line) return;
    const int position = IndexOf(sender);
    if (position < 0) return;
    // The new line takes the sender's direction and ends up next to the sender's start in the
    // ring. A forward sender at position 2 gets it at 2 and moves to 3; a reversed sender stays at
    // 2, is walked towards its start, and gets the new line at 3.
    if (LineForward(position))
        InsertLine(position, line, true);
    else
        InsertLine(position + 1, line, false);
    handled = true;
}

// The byte's high digit comes first although members count from the low bit. Members 0 and 2
// forward make the byte 5, written as 05.
std::string TPolyLineAreaElement::GetLinesOriginesHex() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (char c : bits_) {
        const auto b = static_cast<unsigned char>(c);
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

namespace {
// A hexadecimal digit's value; any other character counts as 0.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}
}  // namespace

// The old bits are discarded first, so members beyond the end of a short text read as reversed. An
// odd last digit is ignored.
void TPolyLineAreaElement::SetLinesOriginesHex(const std::string& hex) {
    bits_.clear();
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bits_ += static_cast<char>(HexValue(hex[i]) * 16 + HexValue(hex[i + 1]));
}

TAreaElement* TPolyLineAreaElement::MakeArea() {
    auto* area = new TAreaElement();
    bool first = true;
    for (std::size_t k = 0; k < MemberCount(); ++k) {
        auto* line = dynamic_cast<TPolyLineElement*>(Member(k));
        if (!line) continue;
        const std::vector<TWorldPoint> p = line->Points();
        const int n = static_cast<int>(p.size());
        if (LineForward(static_cast<int>(k))) {
            // The first line gives all its coordinates; later ones skip the first in walking
            // order, because it repeats the joint. Three lines of 2 coordinates that close give 2
            // + 1 + 1 = 4, one more than CoordsCount, since the start comes again at the end.
            for (int i = first ? 0 : 1; i < n; ++i) area->AddElement(new T2DCoordinate(p[i].x, p[i].y));
        } else {
            for (int i = first ? n - 1 : n - 2; i >= 0; --i) area->AddElement(new T2DCoordinate(p[i].x, p[i].y));
        }
        first = false;
    }
    area->SetRectangle(Rectangle()->CreateCopy());
    return area;
}

// Holes that are themselves built from lines are converted, others are passed over. Each is made
// with MakeArea, so holes inside a hole are not carried across.
TAreaElement* TPolyLineAreaElement::MakeAreaWithHoles() {
    TAreaElement* area = MakeArea();
    if (THolesEntity* holes = Holes())
        for (TElement* m : holes->Members())
            if (auto* hole = dynamic_cast<TPolyLineAreaElement*>(m)) area->AddHole(hole->MakeArea());
    return area;
}

// --- cells ----------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceRect, fw::field<&Self::Last>("Last"))
FP_DEFINE_CLASS(TSpaceLineBegEndCell,
    fw::ro<[](TSpaceLineBegEndCell& o) { return o.Count(); }>("Count").notStored())

std::int32_t TSpaceLineBegEndCell::Count() {
    if (Last) return static_cast<std::int32_t>(Begins.size() + Ends.size());
    std::int32_t n = 0;
    for (TElement* m : Members())
        if (auto* cell = dynamic_cast<TSpaceLineBegEndCell*>(m)) n += cell->Count();
    return n;
}

namespace map {
// TSpaceEntityString and TSpaceRect are not in the list; the classes derived from them register
// themselves individually.
void registerSpaceEntities() {
    for (const fw::ClassInfo* cls :
         {&TSpaceEntity::staticClass(), &TPointElement::staticClass(), &TPointString::staticClass(),
          &TTextElement::staticClass(), &TTextString::staticClass(), &TPolyElement::staticClass(),
          &TPolyLineElement::staticClass(), &TPolyLineString::staticClass(), &TAreaElement::staticClass(),
          &TAreaString::staticClass(), &TPolyLineAreaElement::staticClass(),
          &TSpaceLineBegEndCell::staticClass(), &THolesEntity::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
