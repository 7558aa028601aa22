/*
 * Keeps points and axis-parallel boxes, grows the boxes from the elements they enclose, and stores
 * both in a legacy stream. An entity owns one rectangle and holds its reference point as fractions
 * of it, so the absolute point is worked out from both whenever it is asked for. A change to one
 * side must therefore settle the other: SetRelRef moves the rectangle, while SetAbsRefX and
 * SetAbsRefY change only the fractions. A rectangle starts empty with min above max, and IsValid
 * tells that state from a real box. Each WriteData and its ReadData handle the base class first
 * and then the same values in the same order and encoding, so the two must change together.
 */
#include "graphics/Geometry.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "framework/E_Class.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "platform/text/text.h"

namespace graphics {

// The descriptor is a function-local static: it is built on the first call and the returned
// reference stays usable by the field tables below. The range is the full signed 32 bits, so
// negative colour values are within it too.
const fw::TypeInfo& ColorType() {
    static const fw::TypeInfo t = [] {
        fw::TypeInfo i;
        i.kind = tkInteger;
        i.name = "TColor";
        i.minValue = INT32_MIN;
        i.maxValue = INT32_MAX;
        return i;
    }();
    return t;
}

const fw::TypeInfo& CharsetType() {
    static const fw::TypeInfo t = [] {
        fw::TypeInfo i;
        i.kind = tkInteger;
        i.name = "TFontCharset";
        i.minValue = 0;
        i.maxValue = 255;
        return i;
    }();
    return t;
}

}  // namespace graphics

namespace {

// A double as 8 raw little-endian bytes, and back.
void rawDouble(fw::vamir::Writer& out, double v) {
    auto bits = std::bit_cast<std::uint64_t>(v);
    char bytes[8];
    // Taking the low byte first by shifting fixes the stream order whatever the byte order of the
    // machine. 1.0 has the bits 3FF0000000000000 (hex) and comes out as six zero bytes, then F0,
    // then 3F.
    for (char& b : bytes) {
        b = static_cast<char>(bits & 0xFF);
        bits >>= 8;
    }
    out.raw(std::string_view(bytes, 8));
}

double rawDouble(fw::vamir::Reader& in) {
    const std::string_view bytes = in.raw(8);
    std::uint64_t bits = 0;
    // Runs from the last byte down because the highest byte comes last in the stream. The cast to
    // unsigned char is needed where char is signed: a byte such as F0 would otherwise be
    // sign-extended and set all higher bits.
    for (int i = 7; i >= 0; --i) bits = bits << 8 | static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]);
    return std::bit_cast<double>(bits);
}

// Fractions of the numbered reference positions 1 .. 9.
struct RefPair {
    double fx, fy;
};
// Entry 0 only fills the gap so that the index equals the position number; lookups start at 1. For
// n from 1 to 9, fx is half of (n - 1) / 3 and fy half of (n - 1) % 3, in whole-number division: 6
// gives 1 and 2, so (0.5, 1).
constexpr RefPair kRefPositions[10] = {{0, 0},   {0, 0},   {0, 0.5}, {0, 1}, {0.5, 0},
                                       {0.5, 0.5}, {0.5, 1}, {1, 0},   {1, 0.5}, {1, 1}};

// A width or height below this counts as zero before a division. Negative sizes fall under it as
// well, so an empty rectangle with width -2e30 gives the fraction 0.
constexpr double kTiny = 1e-20;

}  // namespace

// --- TCoordinate ------------------------------------------------------------------------------

FP_DEFINE_CLASS(TCoordinate,
    fw::field<&Self::CS>("CS"),
    fw::prop<&Self::GetX, &Self::SetX>("X"),
    fw::prop<&Self::GetY, &Self::SetY>("Y"),
    fw::prop<&Self::GetZ, &Self::SetZ>("Z"))

double TCoordinate::GetX() const { return -1; }
double TCoordinate::GetY() const { return -1; }
double TCoordinate::GetZ() const { return -1; }
void TCoordinate::SetX(double) {}
void TCoordinate::SetY(double) {}
void TCoordinate::SetZ(double) {}

// Copies through the virtual accessors, so T3DCoordinate needs no version of its own: its Z goes
// across, while a 2D point ignores SetZ. A subclass with further data has to add it itself. The
// result is null when the created object is not a coordinate.
TCoordinate* TCoordinate::CreateCopy() const {
    auto* copy = dynamic_cast<TCoordinate*>(classInfo().create());
    if (!copy) return nullptr;
    copy->SetX(GetX());
    copy->SetY(GetY());
    copy->SetZ(GetZ());
    copy->CS = CS;
    return copy;
}

TWorldBox TCoordinate::GetBox() const { return {GetX(), GetY(), GetX(), GetY()}; }

TElement* TCoordinate::CreateEnvelope() {
    TElement* made = TElement::CreateEnvelope();
    if (auto* envelope = dynamic_cast<TCoordinate*>(made)) {
        envelope->SetX(GetX());
        envelope->SetY(GetY());
        envelope->SetZ(GetZ());
    }
    return made;
}

void TCoordinate::WriteData(fw::LegacyWriter& writer) {
    TElement::WriteData(writer);
    writer.out.integer(CS);
}

void TCoordinate::ReadData(fw::LegacyReader& reader) {
    TElement::ReadData(reader);
    CS = static_cast<std::uint8_t>(reader.in.integer());
}

FP_DEFINE_CLASS(T2DCoordinate)

void T2DCoordinate::WriteData(fw::LegacyWriter& writer) {
    TCoordinate::WriteData(writer);
    rawDouble(writer.out, x_);
    rawDouble(writer.out, y_);
}

void T2DCoordinate::ReadData(fw::LegacyReader& reader) {
    TCoordinate::ReadData(reader);
    x_ = rawDouble(reader.in);
    y_ = rawDouble(reader.in);
}

FP_DEFINE_CLASS(T3DCoordinate)

void T3DCoordinate::WriteData(fw::LegacyWriter& writer) {
    T2DCoordinate::WriteData(writer);
    writer.out.extended(z_);
}

void T3DCoordinate::ReadData(fw::LegacyReader& reader) {
    T2DCoordinate::ReadData(reader);
    z_ = reader.in.extended();
}

// --- TRectangle -------------------------------------------------------------------------------

FP_DEFINE_CLASS(TRectangle,
    fw::prop<&Self::GetMinX, &Self::SetMinX>("MinX"),
    fw::prop<&Self::GetMinY, &Self::SetMinY>("MinY"),
    fw::prop<&Self::GetMaxX, &Self::SetMaxX>("MaxX"),
    fw::prop<&Self::GetMaxY, &Self::SetMaxY>("MaxY"),
    fw::prop<&Self::GetWidth, &Self::SetWidth>("Width").notStored(),
    fw::prop<&Self::GetHeight, &Self::SetHeight>("Height").notStored())

void TRectangle::SetBox(const TWorldBox& box) {
    minX_ = box.MinX;
    minY_ = box.MinY;
    maxX_ = box.MaxX;
    maxY_ = box.MaxY;
}

// With min far above and max far below ordinary coordinates, the first point added replaces both:
// after adding (3, 4) the box is (3, 4, 3, 4).
void TRectangle::Reset() {
    minX_ = minY_ = kEmpty;
    maxX_ = maxY_ = -kEmpty;
}

// A single point or a line is valid, since min may equal max. The magnitude tests are strict, so a
// corner still at 1e30 is refused even where min and max are in order.
bool TRectangle::IsValid() const {
    return minX_ <= maxX_ && minY_ <= maxY_ && std::fabs(minX_) < kEmpty && std::fabs(minY_) < kEmpty &&
           std::fabs(maxX_) < kEmpty && std::fabs(maxY_) < kEmpty;
}

// The min and max tests are independent, not alternatives, because the first point put into an
// empty rectangle must set both sides.
void TRectangle::ExtendByPoint(double x, double y) {
    if (minX_ > x) minX_ = x;
    if (x > maxX_) maxX_ = x;
    if (minY_ > y) minY_ = y;
    if (y > maxY_) maxY_ = y;
}

void TRectangle::ExtendByCoordinate(const TCoordinate& coordinate) {
    ExtendByPoint(coordinate.GetX(), coordinate.GetY());
}

// The validity test keeps an empty rectangle from adding its corners at 1e30 and -1e30, which
// would spoil this one.
void TRectangle::ExtendByRect(const TRectangle& other) {
    if (!other.IsValid()) return;
    ExtendByPoint(other.minX_, other.minY_);
    ExtendByPoint(other.maxX_, other.maxY_);
}

void TRectangle::Move(double dx, double dy) {
    minX_ += dx;
    maxX_ += dx;
    minY_ += dy;
    maxY_ += dy;
}

bool TRectangle::Intersects(const TRectangle& other) const {
    return minX_ <= other.maxX_ && maxX_ >= other.minX_ && minY_ <= other.maxY_ && maxY_ >= other.minY_;
}

// For an empty rectangle the sum is -1e30 + 1e30, so the centre is (0, 0); only IsValid tells that
// from a real centre at the origin.
TWorldPoint TRectangle::Center() const { return {(maxX_ - minX_) / 2 + minX_, (maxY_ - minY_) / 2 + minY_}; }

// Puts each axis in order by itself. An empty rectangle becomes -1e30 to 1e30, which IsValid still
// refuses but which ordinary points no longer change; Reset makes it growable again.
void TRectangle::Normalize() {
    if (maxX_ < minX_) std::swap(minX_, maxX_);
    if (maxY_ < minY_) std::swap(minY_, maxY_);
}

TWorldBox TRectangle::BoxWithMargin() const { return {minX_ - 10, minY_ - 10, maxX_ + 10, maxY_ + 10}; }

TRectangle* TRectangle::CreateCopy() const {
    auto* copy = dynamic_cast<TRectangle*>(classInfo().create());
    if (copy) copy->SetBox(Box());
    return copy;
}

void TRectangle::Assign(const TElement* source) {
    if (auto* other = dynamic_cast<const TRectangle*>(source)) SetBox(other->Box());
}

int TRectangle::GetSize() {
    return TElement::GetSize() + 2 * static_cast<int>(T2DCoordinate::staticClass().instanceSize());
}

void TRectangle::WriteData(fw::LegacyWriter& writer) {
    TElement::WriteData(writer);
    for (double v : {minX_, minY_, maxX_, maxY_}) writer.out.extended(v);
}

void TRectangle::ReadData(fw::LegacyReader& reader) {
    TElement::ReadData(reader);
    for (double* v : {&minX_, &minY_, &maxX_, &maxY_}) *v = reader.in.extended();
}

// --- TRectEntity ------------------------------------------------------------------------------

// The fractions are stored before the rectangle: writing a fraction moves the
// rectangle, which the stored rectangle then overwrites.
FP_DEFINE_CLASS(TRectEntity,
    fw::field<&Self::Index>("Index").def(0),
    fw::prop<&Self::GetRelRefX, &Self::SetRelRefX>("RelRefX"),
    fw::prop<&Self::GetRelRefY, &Self::SetRelRefY>("RelRefY"),
    fw::prop<&Self::GetMinX, &Self::SetMinX>("MinX"),
    fw::prop<&Self::GetMinY, &Self::SetMinY>("MinY"),
    fw::prop<&Self::GetMaxX, &Self::SetMaxX>("MaxX"),
    fw::prop<&Self::GetMaxY, &Self::SetMaxY>("MaxY"),
    fw::prop<&Self::GetWidth, &Self::SetWidth>("Width").notStored(),
    fw::prop<&Self::GetHeight, &Self::SetHeight>("Height").notStored(),
    fw::ro<&Self::IsValid>("IsValid"),
    fw::ro<&Self::CenterX>("CenterX"),
    fw::ro<&Self::CenterY>("CenterY"),
    fw::prop<&Self::GetX, &Self::SetX>("X").notStored(),
    fw::prop<&Self::GetY, &Self::SetY>("Y").notStored(),
    fw::prop<&Self::GetX, &Self::SetAbsRefX>("AbsRefX").notStored(),
    fw::prop<&Self::GetY, &Self::SetAbsRefY>("AbsRefY").notStored(),
    fw::prop<&Self::GetDeltaRefX, &Self::SetDeltaRefX>("DeltaRefX").notStored(),
    fw::prop<&Self::GetDeltaRefY, &Self::SetDeltaRefY>("DeltaRefY").notStored(),
    fw::prop<&Self::GetHorizAllign, &Self::SetHorizAllign>("HorizAllign").notStored(),
    fw::prop<&Self::GetVertAllign, &Self::SetVertAllign>("VertAllign").notStored(),
    fw::prop<&Self::GetRefPosition, &Self::SetRefPosition>("RefPosition").notStored(),
    fw::wo<&Self::SetDeltaX>("DeltaX"),
    fw::wo<&Self::SetDeltaY>("DeltaY"),
    fw::wo<&Self::SetUpdateNoReset>("UpdateNoReset"))

TRectEntity::TRectEntity() : rect_(std::make_unique<TRectangle>()) {}
TRectEntity::TRectEntity(std::string name) : TOwnerEntity(std::move(name)), rect_(std::make_unique<TRectangle>()) {}
TRectEntity::~TRectEntity() = default;

// Keeps rect_ non-null, which the other methods rely on when they use it unchecked. The argument
// must have no other owner and must not be the current rectangle, because reset frees the old
// object.
void TRectEntity::SetRectangle(TRectangle* rectangle) {
    rect_.reset(rectangle ? rectangle : new TRectangle);
}

// The point is read before the width changes, since GetX depends on it. The left edge stays and
// the right edge moves: a box from 0 to 10 with fraction 0.5 set to width 20 keeps its point at 5
// and gets the fraction 0.25. At width 0 the fraction falls to 0 and the point to the left edge.
void TRectEntity::SetWidth(double w) {
    const double ref = GetX();
    rect_->SetWidth(w);
    SetAbsRefX(ref);
}

void TRectEntity::SetHeight(double h) {
    const double ref = GetY();
    rect_->SetHeight(h);
    SetAbsRefY(ref);
}

// Validity covers both axes, so after SetX alone on an empty rectangle Y is still empty and a
// second SetX replaces X again instead of moving. SetX(3) and then SetY(4) give the valid point
// box (3, 4, 3, 4).
void TRectEntity::SetX(double v) {
    if (rect_->IsValid()) {
        Move(v - GetX(), 0);
    } else {
        rect_->SetMinX(v);
        rect_->SetMaxX(v);
    }
}

void TRectEntity::SetY(double v) {
    if (rect_->IsValid()) {
        Move(0, v - GetY());
    } else {
        rect_->SetMinY(v);
        rect_->SetMaxY(v);
    }
}

// The fraction is not limited to 0 .. 1: in a box from 10 to 20 the value 25 gives 1.5, a point
// outside the rectangle.
void TRectEntity::SetAbsRefX(double v) {
    const double w = rect_->GetWidth();
    relX_ = w < kTiny ? 0 : (v - rect_->GetMinX()) / w;
}

void TRectEntity::SetAbsRefY(double v) {
    const double h = rect_->GetHeight();
    relY_ = h < kTiny ? 0 : (v - rect_->GetMinY()) / h;
}

void TRectEntity::SetRelRefX(double fx) {
    if (fx != relX_) SetRelRef(fx, relY_);
}

void TRectEntity::SetRelRefY(double fy) {
    if (fy != relY_) SetRelRef(relX_, fy);
}

// Takes the distance of the point from the left edge and, unlike SetAbsRefX, moves the rectangle.
// With a box from 0 to 10 and fraction 0, a distance of 5 gives the fraction 0.5 and shifts the
// box to -5 .. 5, so the point stays at 0.
void TRectEntity::SetDeltaRefX(double d) {
    const double w = rect_->GetWidth();
    SetRelRefX(d == 0 || w < kTiny ? 0 : d / w);
}

void TRectEntity::SetDeltaRefY(double d) {
    const double h = rect_->GetHeight();
    SetRelRefY(d == 0 || h < kTiny ? 0 : d / h);
}

void TRectEntity::SetRelRef(double fx, double fy) {
    if (fx == relX_ && fy == relY_) return;
    // The old distances must be taken before the fractions change; the difference between old and
    // new is the shift that keeps the absolute point.
    const double oldX = GetDeltaRefX();
    const double oldY = GetDeltaRefY();
    relX_ = fx;
    relY_ = fy;
    Move(oldX - GetDeltaRefX(), oldY - GetDeltaRefY());
}

// The comparisons are exact. 0, 0.5 and 1 have exact double values, but a fraction computed by
// SetAbsRefX can miss them by rounding and then reads as OTHER.
std::string TRectEntity::GetHorizAllign() const {
    if (relX_ == 0) return "LEFT";
    if (relX_ == 0.5) return "CENTER";
    if (relX_ == 1) return "RIGHT";
    return "OTHER";
}

std::string TRectEntity::GetVertAllign() const {
    if (relY_ == 0) return "DOWN";
    if (relY_ == 0.5) return "CENTER";
    if (relY_ == 1) return "TOP";
    return "OTHER";
}

// Case does not matter. An unknown word changes nothing, so writing back the OTHER that the getter
// returned keeps the fraction.
void TRectEntity::SetHorizAllign(const std::string& word) {
    const std::string w = platform::text::upper(word);
    if (w == "LEFT") SetRelRefX(0);
    else if (w == "CENTER") SetRelRefX(0.5);
    else if (w == "RIGHT") SetRelRefX(1);
}

void TRectEntity::SetVertAllign(const std::string& word) {
    const std::string w = platform::text::upper(word);
    if (w == "DOWN") SetRelRefY(0);
    else if (w == "CENTER") SetRelRefY(0.5);
    else if (w == "TOP") SetRelRefY(1);
}

TRefPosition TRectEntity::GetRefPosition() const {
    for (int n = 1; n <= 9; ++n)
        if (kRefPositions[n].fx == relX_ && kRefPositions[n].fy == relY_) return n;
    return 0;
}

void TRectEntity::SetRefPosition(TRefPosition position) {
    // 133 becomes 5, the centre. The remainder keeps the sign, so negative numbers stay below 1
    // and are dropped by the next test, as is 128, which becomes 0.
    const int n = position % 128;
    if (n < 1 || n > 9) return;
    SetRelRef(kRefPositions[n].fx, kRefPositions[n].fy);
}

void TRectEntity::SetUpdateNoReset(bool update) {
    if (update) UpdateRectFromMembers();
    else rect_->Reset();
}

// Nested entities contribute the rectangle they hold at this moment; their own members are not
// visited. Inner entities must therefore be up to date before the outer one.
void TRectEntity::UpdateRectFromMembers() {
    for (std::size_t i = 0; i < MemberCount(); ++i) ExtendBy(Member(i));
}

void TRectEntity::ResetRect() {
    rect_->Reset();
    UpdateRectFromMembers();
}

// A bare TRectangle element is neither of the two classes and so does not extend the box.
void TRectEntity::ExtendBy(TElement* element) {
    if (auto* c = dynamic_cast<TCoordinate*>(element)) rect_->ExtendByCoordinate(*c);
    else if (auto* r = dynamic_cast<TRectEntity*>(element)) rect_->ExtendByRect(*r->Rectangle());
}

void TRectEntity::AddAndExtend(TElement* element) {
    ExtendBy(element);
    AddElement(element);
}

// An empty rectangle passes this test for an ordinary box, because its min lies above and its max
// below every normal limit. IsValid has to be asked where that matters.
bool TRectEntity::IsInsideRect(const TWorldBox& b) const {
    const TRectangle& r = *rect_;
    return r.GetMinX() >= b.MinX && r.GetMaxX() <= b.MaxX && r.GetMinY() >= b.MinY && r.GetMaxY() <= b.MaxY;
}

bool TRectEntity::ContainsRect(const TWorldBox& b) const {
    const TRectangle& r = *rect_;
    return b.MinX >= r.GetMinX() && b.MaxX <= r.GetMaxX() && b.MinY >= r.GetMinY() && b.MaxY <= r.GetMaxY();
}

bool TRectEntity::IntersectsRect(const TWorldBox& b) const {
    const TRectangle& r = *rect_;
    return r.GetMinX() <= b.MaxX && r.GetMaxX() >= b.MinX && r.GetMinY() <= b.MaxY && r.GetMaxY() >= b.MinY;
}

bool TRectEntity::ContainsPoint(double x, double y) const {
    const TRectangle& r = *rect_;
    return x >= r.GetMinX() && x <= r.GetMaxX() && y >= r.GetMinY() && y <= r.GetMaxY();
}

TWorldBox TRectEntity::IntersectionWith(const TWorldBox& b) const {
    const TRectangle& r = *rect_;
    TWorldBox out;
    out.MinX = std::max(r.GetMinX(), b.MinX);
    out.MaxX = std::min(r.GetMaxX(), b.MaxX);
    // Equality counts as no overlap here, although IntersectsRect accepts touching borders. For 0
    // to 10 against 10 to 20 IntersectsRect can be true while this returns the all-zero box.
    if (out.MinX >= out.MaxX) return {};
    out.MinY = std::max(r.GetMinY(), b.MinY);
    out.MaxY = std::min(r.GetMaxY(), b.MaxY);
    if (out.MinY >= out.MaxY) return {};
    return out;
}

double TRectEntity::LargerSide() const { return std::max(rect_->GetWidth(), rect_->GetHeight()); }

// The fractions of this entity stay as they are, so its reference point is placed anew within the
// copied rectangle. The copy is made before the old rectangle is freed, which lets an entity be
// assigned to itself.
void TRectEntity::Assign(const TElement* source) {
    auto* other = dynamic_cast<const TRectEntity*>(source);
    if (!other) return;
    Index = other->Index;
    SetRectangle(other->Rectangle()->CreateCopy());
}

// The values are copied into the rectangle the envelope already owns, so the two entities never
// share one.
TElement* TRectEntity::CreateEnvelope() {
    TElement* made = TOwnerEntity::CreateEnvelope();
    if (auto* envelope = dynamic_cast<TRectEntity*>(made)) envelope->Rectangle()->Assign(Rectangle());
    return made;
}

int TRectEntity::GetSize() {
    return TOwnerEntity::GetSize() + rect_->GetSize() + static_cast<int>(T2DCoordinate::staticClass().instanceSize());
}

// Writes the four numbers directly, without the element data TRectangle::WriteData would put
// before them. Index and the fractions are not written here.
void TRectEntity::WriteData(fw::LegacyWriter& writer) {
    TOwnerEntity::WriteData(writer);
    for (double v : {GetMinX(), GetMinY(), GetMaxX(), GetMaxY()}) writer.out.extended(v);
}

void TRectEntity::ReadData(fw::LegacyReader& reader) {
    TOwnerEntity::ReadData(reader);
    TWorldBox box;
    for (double* v : {&box.MinX, &box.MinY, &box.MaxX, &box.MaxY}) *v = reader.in.extended();
    rect_->SetBox(box);
}

// --- TSelectedElement, TDrawRectangle, TText ------------------------------------------------

FP_DEFINE_CLASS(TSelectedElement, fw::ro<&Self::SelectName>("SelectName"))

std::string TSelectedElement::SelectName() const {
    TElement* selected = selected_.get();
    return selected ? selected->GetName() : std::string();
}

FP_DEFINE_CLASS(TDrawRectangle,
    fw::field<&Self::PenWidth>("PenWidth"),
    fw::field<&Self::PenColor>("PenColor").ofType(graphics::ColorType()),
    fw::field<&Self::PenStyle>("PenStyle"),
    fw::field<&Self::BrushColor>("BrushColor").ofType(graphics::ColorType()),
    fw::field<&Self::BrushStyle>("BrushStyle"))

TElement* TDrawRectangle::CreateEnvelope() {
    TElement* made = TRectEntity::CreateEnvelope();
    if (auto* envelope = dynamic_cast<TDrawRectangle*>(made)) {
        envelope->PenWidth = PenWidth;
        envelope->PenColor = PenColor;
        envelope->PenStyle = PenStyle;
        envelope->BrushColor = BrushColor;
        envelope->BrushStyle = BrushStyle;
    }
    return made;
}

FP_DEFINE_CLASS(TText,
    fw::field<&Self::Text>("Text"),
    fw::field<&Self::Orientation>("Orientation"),
    fw::field<&Self::Color>("Color").ofType(graphics::ColorType()),
    fw::field<&Self::FontName>("FontName"),
    fw::field<&Self::FontStyle>("FontStyle"),
    fw::field<&Self::Charset>("Charset").ofType(graphics::CharsetType()))

void TText::UpdateRectFromMembers() { SetHeight(GetHeight()); }

TElement* TText::CreateEnvelope() {
    TElement* made = TRectEntity::CreateEnvelope();
    if (auto* envelope = dynamic_cast<TText*>(made)) {
        envelope->Text = Text;
        envelope->FontName = FontName;
        envelope->FontStyle = FontStyle;
        envelope->Charset = Charset;
        envelope->Color = Color;
        envelope->Orientation = Orientation;
        envelope->SetHeight(GetHeight());
    }
    return made;
}

void TText::WriteData(fw::LegacyWriter& writer) {
    TRectEntity::WriteData(writer);
    writer.Text(Text, "Text", this);
    writer.out.extended(Orientation);
    writer.out.extended(GetHeight());
}

void TText::ReadData(fw::LegacyReader& reader) {
    TRectEntity::ReadData(reader);
    Text = reader.Text();
    Orientation = reader.in.extended();
    // Must follow the base call: SetHeight measures from the lower edge just read and sets the
    // upper edge again.
    SetHeight(reader.in.extended());
}

namespace graphics {

// The list is explicit: a new geometry class is passed to RegisterElementClass here only once it
// is added.
void registerGeometry() {
    for (const fw::ClassInfo* cls :
         {&T2DCoordinate::staticClass(), &T3DCoordinate::staticClass(), &TRectangle::staticClass(),
          &TRectEntity::staticClass(), &TSelectedElement::staticClass(), &TDrawRectangle::staticClass(),
          &TText::staticClass()})
        RegisterElementClass(*cls);
}

}  // namespace graphics
