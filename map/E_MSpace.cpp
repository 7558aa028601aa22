/*
 * Models map sheets nested from 1:50000 down to 1:2000, and works out which sheets lie at a world
 * point and what they are called. Columns count leftwards and rows downwards from the upper right
 * corner of the 1:50000 sheet, and positions, bounds and names must keep to that same rule. The
 * root finds the 1:50000 sheet, which builds its 1:25000 and 1:10000 children on request; 1:10000
 * sheets build 1:5000 ones, and those build 1:2000 ones. Neighbours are sought by stepping from a
 * sheet's centre and looking up again from the root.
 */
#include "map/E_MSpace.h"

#include <cmath>

#include "framework/E_Class.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "graphics/Numbers.h"
#include "graphics/WCS.h"
#include "map/E_zm.h"

namespace {

using Side = TMapSpace::Side;

// The first indexed child of the tree for which the test holds.
template <class T, class Test>
T* FindIndexed(TSpaceTree* tree, Test test) {
    // An empty index ends the search early. Single columns may be null as well, so they are
    // skipped rather than taken as the end.
    if (!tree || tree->IsIndexEmpty()) return nullptr;
    for (int c = 0; c < tree->ColumnCount(); ++c) {
        TSpaces* column = tree->Column(c);
        if (!column) continue;
        for (TElement* m : column->Members())
            if (auto* sheet = dynamic_cast<T*>(m); sheet && test(*sheet)) return sheet;
    }
    return nullptr;
}

template <class T>
T* FindAtPosition(TSpaceTree* tree, std::int32_t col, std::int32_t row) {
    // Finds a sheet by its column and row numbers, not by coordinates. The New... methods use it
    // to hand back an existing sheet instead of making a second one at the same place.
    return FindIndexed<T>(tree, [&](T& s) { return s.Col == col && s.Row == row; });
}

// The sheet's nearest owner (or itself) of the class.
template <class T>
T* OwningSheet(TElement* element) {
    return element ? dynamic_cast<T*>(element->SelfOrOwnerOfClass(T::staticClass())) : nullptr;
}

// The rectangle from the bounds.
void SetBounds(TRectEntity& sheet, double minX, double minY, double maxX, double maxY) {
    sheet.SetRectangle(new TRectangle(minX, minY, maxX, maxY));
}

// Integer division of a rounded distance, as the position rules take it.
std::int32_t RoundedDiv(double distance, std::int32_t step) {
    // Rounding comes before the division, so a distance a hair short of a step counts as the full
    // step: 2499.6 rounds to 2500 and gives 1 for a step of 2500. The division truncates towards
    // zero.
    return graphics::RoundSaturate(distance) / step;
}

// Column and row as 8 raw bytes (two little-endian 32-bit integers).
std::string ColRowBytes(std::int32_t col, std::int32_t row) {
    // The bytes are shifted out one by one, which keeps the layout independent of the machine's
    // byte order. Column 258 is stored as 2, 1, 0, 0. The row follows in bytes 4 to 7.
    std::string bytes(8, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>(static_cast<std::uint32_t>(col) >> (8 * i) & 0xFF);
        bytes[static_cast<std::size_t>(4 + i)] = static_cast<char>(static_cast<std::uint32_t>(row) >> (8 * i) & 0xFF);
    }
    return bytes;
}

void ReadColRow(fw::LegacyReader& reader, std::int32_t& col, std::int32_t& row) {
    const std::string_view bytes = reader.in.raw(8);
    auto at = [&bytes](std::size_t from) {
        std::uint32_t v = 0;
        // The cast to unsigned char is needed: a byte of 0x80 or more would otherwise be
        // sign-extended and overwrite the higher bytes.
        for (std::size_t i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[from + i])) << (8 * i);
        return static_cast<std::int32_t>(v);
    };
    col = at(0);
    row = at(4);
}

// The Boolean values of the older model-file form: tags 8 (false) and 9 (true).
constexpr char kFalseTag = 8;
constexpr char kTrueTag = 9;

}  // namespace

// --- Names at a point -----------------------------------------------------------------------

namespace map {

// Both distances are measured from the upper right corner. A point 13000 to the left and 3500 down
// gives column 5 and row 1, hence quarter 1, the upper left one. The remainders 500 and 1500 then
// give f = 0 and h = 1, so quarter2 is 4, the lower right.
SheetPosition PositionIn(const TSMO_50& sheet, double x, double y) {
    SheetPosition p;
    p.col = RoundedDiv(sheet.GetMaxX() - x, 2500);
    p.row = RoundedDiv(sheet.GetMaxY() - y, 2000);
    // Quarters are numbered 1 and 2 along the top, 3 and 4 along the bottom, left to right. Column
    // 5 and above is the left half, as columns grow leftwards. NewSheet25 uses the same numbering.
    if (p.row < 5 && p.col > 4)
        p.quarter25 = 1;
    else if (p.col < 5 && p.row < 5)
        p.quarter25 = 2;
    else if (p.col < 5)
        p.quarter25 = 4;
    else
        p.quarter25 = 3;
    // What is left after taking off whole 1:5000 sheets tells the half of that sheet: f is nonzero
    // in the left half and h in the lower half. The numbers must match those NewSheet2 gives.
    const std::int32_t f = RoundedDiv(sheet.GetMaxX() - p.col * 2500.0 - x, 1250);
    const std::int32_t h = RoundedDiv(sheet.GetMaxY() - p.row * 2000.0 - y, 1000);
    p.quarter2 = f != 0 ? (h == 0 ? 1 : 3) : (h == 0 ? 2 : 4);
    return p;
}

// The names come from arithmetic on the 1:50000 sheet, so smaller sheets need not have been built.
// With no root or no such sheet at the point, all names stay empty.
SheetNames SheetNamesAt(TSMO* root, double x, double y) {
    SheetNames n;
    auto* s = root ? dynamic_cast<TSMO_50*>(root->FindAt(x, y)) : nullptr;
    if (!s) return n;
    const SheetPosition p = PositionIn(*s, x, y);
    const std::string q25 = std::to_string(p.quarter25);
    // A 1:10000 sheet carries the even column and row of the 2 by 2 block it covers: position 5-1
    // lies in sheet 4-0.
    const std::string even = std::to_string(p.col - p.col % 2) + "-" + std::to_string(p.row - p.row % 2);
    const std::string exact = std::to_string(p.col) + "-" + std::to_string(p.row);
    n.name50 = s->GetName();
    n.full50 = s->FullName();
    n.name25 = s->GetZkratka() + "25-" + q25;
    n.full25 = n.full50 + "25-" + q25;
    n.name10 = s->GetZkratka() + " " + even;
    n.full10 = s->GetName() + "  " + even;
    n.name5 = s->GetZkratka() + " " + exact;
    n.full5 = s->GetName() + "  " + exact;
    // Built on the 1:5000 names, so those must be filled in first. Position 5-1 with quarter2 of 4
    // ends in "5-1 / 4".
    n.name2 = n.name5 + " / " + std::to_string(p.quarter2);
    n.full2 = n.full5 + " / " + std::to_string(p.quarter2);
    return n;
}

// The level is the scale denominator. An unlisted one gives an empty name rather than an error.
std::string NameOfLevel(const SheetNames& n, std::int32_t level, bool full) {
    switch (level) {
    case 50000: return full ? n.full50 : n.name50;
    case 25000: return full ? n.full25 : n.name25;
    case 10000: return full ? n.full10 : n.name10;
    case 5000: return full ? n.full5 : n.name5;
    case 2000: return full ? n.full2 : n.name2;
    default: return {};
    }
}

}  // namespace map

// --- TMapSpace -----------------------------------------------------------------------------

namespace {
template <Side S>
TMapSpace* NeighbourOf(TMapSpace& o) {
    return o.NeighbourSheet(S);
}
template <Side S, bool Full>
std::string NeighbourNameOf(TMapSpace& o) {
    return o.NeighbourName(S, Full);
}
}  // namespace

FP_DEFINE_CLASS(TMapSpace,
    fw::prop<[](TMapSpace& o) { return o.GetName(); },
             [](TMapSpace& o, std::string v) { o.SetName(v); }>("Jmeno").notStored(),
    fw::prop<&Self::GetZkratka, &Self::SetZkratka>("Zkratka"),
    fw::field<&Self::Cislo>("Cislo"),
    fw::field<&Self::Selected>("Selected"),
    // A sheet of the base-map grid keeps its scale in the grid.
    fw::prop<[](TMapSpace& o) { return o.GetScale(); }, [](TMapSpace& o, double v) { o.SetScale(v); }>("Scale")
        .storedBy<[](TMapSpace& o) { return !o.Is(TZMSpace::staticClass()); }>(),
    fw::ro<[](TMapSpace& o) { return o.PageWidth(); }>("PageWidth").notStored(),
    fw::ro<[](TMapSpace& o) { return o.PageHeight(); }>("PageHeight").notStored(),
    fw::ro<[](TMapSpace& o) { return o.FullName(); }>("FullName").notStored(),
    fw::ro<[](TMapSpace& o) { return o.ColRowText(); }>("ColRowText").notStored(),
    fw::ro<&NeighbourNameOf<Side::Top, false>>("TopMSName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Bottom, false>>("BottomMSName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Left, false>>("LeftMSName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Right, false>>("RightMSName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Top, true>>("TopMSFullName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Bottom, true>>("BottomMSFullName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Left, true>>("LeftMSFullName").notStored(),
    fw::ro<&NeighbourNameOf<Side::Right, true>>("RightMSFullName").notStored(),
    fw::ro<[](TMapSpace& o) { return static_cast<TPersistent*>(o.SelfCopyWithDetail()); }>("SelfCopyWithDetail")
        .notStored())

void TMapSpace::SetZkratka(const std::string& text) {
    // Four characters of UTF-8 text.
    std::size_t end = 0;
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a character is
    // never cut in half. "Čáslav" becomes "Čásl", which is 6 bytes long.
    for (int letters = 0; end < text.size() && letters < 4; ++letters) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    zkratka_ = text.substr(0, end);
}

// World width divided by the scale denominator gives the width on paper: 25000 at 1:50000 is 0.5.
// A scale of zero gives 0 instead of a division by zero.
double TMapSpace::PageWidth() const {
    const double scale = GetScale();
    return scale == 0 ? 0 : GetWidth() / scale;
}

double TMapSpace::PageHeight() const {
    const double scale = GetScale();
    return scale == 0 ? 0 : GetHeight() / scale;
}

TMapSpace* TMapSpace::NeighbourSheet(Side) { return nullptr; }

std::string TMapSpace::NeighbourName(Side, bool) { return {}; }

TSMO* TMapSpace::Root() { return OwningSheet<TSMO>(this); }

// Starts from the centre, so an offset of one sheet's size lands in the middle of the neighbour,
// well away from shared edges. World y grows upwards and x to the right.
TWorldPoint TMapSpace::NeighbourPoint(Side side) const {
    const TWorldPoint offset = NeighbourOffset();
    TWorldPoint p{CenterX(), CenterY()};
    switch (side) {
    case Side::Top: p.y += offset.y; break;
    case Side::Bottom: p.y -= offset.y; break;
    case Side::Left: p.x -= offset.x; break;
    case Side::Right: p.x += offset.x; break;
    }
    return p;
}

TMapSpace* TMapSpace::NewCopy() {
    // Created through the class info, so the copy has the class of the actual object and derived
    // overrides may cast it down. It is given no owner here.
    auto* copy = static_cast<TMapSpace*>(classInfo().create());
    copy->Assign(this);
    copy->SetName(GetName());
    copy->SetZkratka(GetZkratka());
    copy->Cislo = Cislo;
    copy->Selected = Selected;
    copy->SetScale(GetScale());
    return copy;
}

// The property of the same name calls this on each read, so every read builds another copy with
// its own detail.
TMapSpace* TMapSpace::SelfCopyWithDetail() {
    TMapSpace* copy = NewCopy();
    copy->BuildDetail();
    return copy;
}

std::string TMapSpace::FullName() {
    auto* sheet = OwningSheet<TSMO_50>(this);
    return sheet ? sheet->GetName() + "  " + ColRowText() : std::string();
}

std::string TMapSpace::ColRowText() { return {}; }

// ReadData must take the fields in exactly this order: the base data, Cislo, Zkratka, one flag
// byte and the scale. Derived classes append their own data after it.
void TMapSpace::WriteData(fw::LegacyWriter& writer) {
    TSpaceTree::WriteData(writer);
    writer.out.integer(Cislo);
    writer.Text(zkratka_, "Zkratka", this);
    writer.out.raw(std::string(1, Selected ? kTrueTag : kFalseTag));
    writer.out.extended(GetScale());
}

void TMapSpace::ReadData(fw::LegacyReader& reader) {
    TSpaceTree::ReadData(reader);
    Cislo = reader.in.integer();
    SetZkratka(reader.Text());
    const char flag = reader.in.raw(1)[0];
    // Any byte other than the two tags means the reader is out of step with the stream, so loading
    // stops here instead of filling the sheet with shifted data.
    if (flag != kFalseTag && flag != kTrueTag) throw fw::vamir::StreamError("Boolean value expected");
    Selected = flag == kTrueTag;
    SetScale(reader.in.extended());
}

// --- TUserMapSpace, TZMSpace ------------------------------------------------------------------

FP_DEFINE_CLASS(TUserMapSpace)

FP_DEFINE_CLASS(TZMSpace,
    fw::prop<&Self::GetAngle, [](TZMSpace&, double) {}>("Angle").notStored(),
    fw::ro<&Self::GetRAngle>("RAngle").notStored())

TMapsZM* TZMSpace::FindGrid() const {
    // The grid is recognised by both its class and the name "ZM"; a grid with another name is
    // passed over.
    for (TElement* m : Members())
        if (auto* grid = dynamic_cast<TMapsZM*>(m); grid && grid->GetName() == "ZM") return grid;
    return nullptr;
}

// Creates the missing grid and adds it as a child. Getters call FindGrid instead, so that merely
// reading a sheet does not change it.
TMapsZM* TZMSpace::Grid() {
    if (TMapsZM* grid = FindGrid()) return grid;
    auto* grid = new TMapsZM();
    grid->SetName("ZM");
    AddElement(grid);
    return grid;
}

// Without a grid the scale reads as 200000, and no grid is made for it.
double TZMSpace::GetScale() const {
    const TMapsZM* grid = FindGrid();
    return grid ? grid->Scale : 200000;
}

// The scale lives in the grid as a rounded number, so a fraction is lost, and setting it creates
// the grid when there is none.
void TZMSpace::SetScale(double scale) { Grid()->Scale = graphics::RoundSaturate(scale); }

double TZMSpace::GetAngle() const {
    const TMapsZM* grid = FindGrid();
    return grid ? grid->GetAngle() : 0;
}

// --- TSMO_2 ------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO_2, fw::field<&Self::Col>("Col"), fw::field<&Self::Row>("Row"))

TMapSpace* TSMO_2::NeighbourSheet(Side) { return nullptr; }  // 1:2000 sheets are not indexed

// Asks for the name at the neighbouring point, so it works without a neighbouring sheet object.
// SheetLevel picks the entry for this sheet's own scale.
std::string TSMO_2::NeighbourName(Side side, bool full) {
    const TWorldPoint p = NeighbourPoint(side);
    return map::NameOfLevel(map::SheetNamesAt(Root(), p.x, p.y), SheetLevel(), full);
}

std::string TSMO_2::ColRowText() {
    // A sheet can have several owners, so they are tried in turn until one leads to a 1:5000
    // sheet. Under sheet 5-1, number 4 reads "5-1 / 4"; without such an owner the part before the
    // slash is empty.
    TSMO_5* owner = nullptr;
    for (int i = 0; i < GetOwnersCount() && !owner; ++i) owner = OwningSheet<TSMO_5>(GetOwner(i));
    return (owner ? owner->ColRowText() : std::string()) + " / " + std::to_string(Cislo);
}

void TSMO_2::WriteData(fw::LegacyWriter& writer) {
    TMapSpace::WriteData(writer);
    writer.out.raw(ColRowBytes(Col, Row));
}

void TSMO_2::ReadData(fw::LegacyReader& reader) {
    TMapSpace::ReadData(reader);
    ReadColRow(reader, Col, Row);
}

// --- TSMO_5 ------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO_5)

TMapSpace* TSMO_5::NeighbourSheet(Side side) {
    // Depth 3 is the 1:5000 level, counted from the root through the 1:50000 and 1:10000 sheets.
    const TWorldPoint p = NeighbourPoint(side);
    return dynamic_cast<TMapSpace*>(TSpaceTree::FindAtDepth(Root(), 3, p.x, p.y));
}

std::string TSMO_5::ColRowText() { return std::to_string(Col) + "-" + std::to_string(Row); }

TMapSpace* TSMO_5::NewCopy() {
    // The inherited copy does not carry the column and row over, so they are added here.
    auto* copy = static_cast<TSMO_5*>(TMapSpace::NewCopy());
    copy->Col = Col;
    copy->Row = Row;
    return copy;
}

TMapSpace* TSMO_5::SelfCopyWithDetail() {
    // The name is blanked only after the detail exists, because NewSheet2 builds the names of the
    // four children from it.
    TMapSpace* copy = TMapSpace::SelfCopyWithDetail();
    copy->SetName(" ");
    return copy;
}

void TSMO_5::BuildDetail() {
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) NewSheet2(i, j);
}

// Here i is 1 for the left half and j is 1 for the lower half, each sheet being 1250 by 1000. So
// (1,0) is number 1, (0,0) number 2, (1,1) number 3 and (0,1) number 4. A sheet already there is
// returned unchanged.
TSMO_2* TSMO_5::NewSheet2(int i, int j) {
    if (auto* existing = FindAtPosition<TSMO_2>(this, i, j)) return existing;
    auto* sheet = new TSMO_2();
    const double maxX = i == 1 ? GetMaxX() - 1250 : GetMaxX();
    const double maxY = j == 1 ? GetMaxY() - 1000 : GetMaxY();
    SetBounds(*sheet, maxX - 1250, maxY - 1000, maxX, maxY);
    sheet->Col = i;
    sheet->Row = j;
    sheet->Cislo = i == 1 ? (j == 0 ? 1 : 3) : (j == 0 ? 2 : 4);
    sheet->SetName(GetName() + " / " + std::to_string(sheet->Cislo));
    Insert(sheet);
    return sheet;
}

void TSMO_5::WriteData(fw::LegacyWriter& writer) {
    TSMO_2::WriteData(writer);
    // Column and row a second time, as the files of these classes hold them.
    writer.out.raw(ColRowBytes(Col, Row));
}

void TSMO_5::ReadData(fw::LegacyReader& reader) {
    // The base call has read the first pair; the second pair overwrites it and must still be
    // consumed, or what follows in the stream would be read from the wrong place.
    TSMO_2::ReadData(reader);
    ReadColRow(reader, Col, Row);
}

// --- TSMO_10 -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO_10)

TMapSpace* TSMO_10::NeighbourSheet(Side side) {
    const TWorldPoint p = NeighbourPoint(side);
    return dynamic_cast<TMapSpace*>(TSpaceTree::FindAtDepth(Root(), 2, p.x, p.y));
}

void TSMO_10::BuildDetail() {
    // Without a position the children would get meaningless numbers, so an unplaced sheet stays
    // without detail.
    if (Col == kUnset || Row == kUnset) return;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j) NewSheet5(Col + i, Row + j);
}

// Relies on this sheet's own column and row being even, so that an odd child number means the left
// or lower half. In sheet 4-0, child 5-1 is shifted by 2500 to the left and 2000 down.
TSMO_5* TSMO_10::NewSheet5(std::int32_t col, std::int32_t row) {
    if (auto* existing = FindAtPosition<TSMO_5>(this, col, row)) return existing;
    auto* sheet = new TSMO_5();
    const double maxX = col % 2 != 0 ? GetMaxX() - 2500 : GetMaxX();
    const double maxY = row % 2 != 0 ? GetMaxY() - 2000 : GetMaxY();
    SetBounds(*sheet, maxX - 2500, maxY - 2000, maxX, maxY);
    sheet->Col = col;
    sheet->Row = row;
    sheet->SetName(GetZkratka() + " " + std::to_string(col) + "-" + std::to_string(row));
    Insert(sheet);
    return sheet;
}

// --- TSMO_25 -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO_25)

TMapSpace* TSMO_25::NeighbourSheet(Side side) {
    // Takes two steps, first the 1:50000 sheet at the point and then its quarter there. The result
    // is null when that quarter has not been built.
    const TWorldPoint p = NeighbourPoint(side);
    TSMO* root = Root();
    auto* s = root ? dynamic_cast<TSMO_50*>(root->FindAt(p.x, p.y)) : nullptr;
    return s ? s->Quarter(map::PositionIn(*s, p.x, p.y).quarter25) : nullptr;
}

std::string TSMO_25::ColRowText() { return "25-" + std::to_string(Cislo); }

TMapSpace* TSMO_25::SelfCopyWithDetail() {
    auto* copy = static_cast<TSMO_25*>(NewCopy());
    // The copy finds its 1:5000 sheets through the root.
    if (TSMO* root = Root()) root->AddElement(copy);
    copy->FillWithSheets5();
    copy->SetName(" ");
    return copy;
}

void TSMO_25::FillWithSheets5() {
    TSMO* root = Root();
    // The limit leaves room for the loops below, which add up to 4: the largest column or row
    // asked for does not pass kUnset.
    if (!root || Col >= kUnset - 3 || Row >= kUnset - 3) return;
    // The probe is moved 10 inwards from the corner, since a point right on the edge could belong
    // to an adjoining sheet.
    auto* s = dynamic_cast<TSMO_50*>(root->FindAt(GetMinX() + 10, GetMinY() + 10));
    if (!s) return;
    // A quarter spans 5 by 5 sheets of 1:5000, so with Col 5 and Row 5 it covers 5 to 9 both ways.
    // Existing sheets are added and missing ones skipped; none is created here.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            if (TSMO_5* sheet = s->Sheet5At(Col + i, Row + j)) AddElement(sheet);
}

// --- TSMO_50 -----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO_50,
    fw::ro<[](TSMO_50& o) { return static_cast<TPersistent*>(o.SelfCopyWithDetail10()); }>("SelfCopyWithDetail10")
        .notStored(),
    fw::ro<[](TSMO_50& o) { return static_cast<TPersistent*>(o.SelfCopyWithDetail25()); }>("SelfCopyWithDetail25")
        .notStored())

TMapSpace* TSMO_50::NeighbourSheet(Side side) {
    const TWorldPoint p = NeighbourPoint(side);
    TSMO* root = Root();
    return root ? dynamic_cast<TMapSpace*>(root->FindAt(p.x, p.y)) : nullptr;
}

void TSMO_50::BuildDetail() {
    BuildSheets10();
    BuildSheets25();
}

// Any position inside the sheet will do, as it is first rounded down to even numbers. Position 5-1
// becomes 4-0, whose right edge lies 2 * 5000 = 10000 from the right edge of this sheet.
TSMO_10* TSMO_50::NewSheet10(std::int32_t col, std::int32_t row) {
    col -= col % 2;
    row -= row % 2;
    if (TSMO_10* existing = Sheet10At(col, row)) return existing;
    auto* sheet = new TSMO_10();
    const double maxX = GetMaxX() - (col / 2) * 5000.0;
    const double maxY = GetMaxY() - (row / 2) * 4000.0;
    SetBounds(*sheet, maxX - 5000, maxY - 4000, maxX, maxY);
    sheet->Col = col;
    sheet->Row = row;
    sheet->SetName(GetZkratka() + " " + std::to_string(col) + "-" + std::to_string(row));
    sheet->SetZkratka(GetZkratka());
    Insert(sheet);
    return sheet;
}

// n must be 1 to 4; any other number would get the bounds of the lower right quarter.
TSMO_25* TSMO_50::NewSheet25(int n) {
    if (TSMO_25* existing = Quarter(n)) return existing;
    auto* q = new TSMO_25();
    const double midX = GetMinX() + 12500, midY = GetMinY() + 10000;
    const bool west = n == 1 || n == 3, north = n == 1 || n == 2;
    SetBounds(*q, west ? GetMinX() : midX, north ? midY : GetMinY(), west ? midX : GetMaxX(),
              north ? GetMaxY() : midY);
    // The position of the quarter's upper right 1:5000 sheet, from which FillWithSheets5 starts
    // counting.
    q->Col = west ? 5 : 0;
    q->Row = north ? 0 : 5;
    q->Cislo = n;
    q->SetName(GetZkratka() + "25-" + std::to_string(n));
    q->SetZkratka(GetZkratka());
    // Quarters go in at position 0, ahead of the members already there. Quarter looks for them
    // among the members, not in the index.
    InsertElement(0, q);
    return q;
}

void TSMO_50::BuildSheets10() {
    // The 100 positions yield 25 sheets, because the four positions of each 2 by 2 block round to
    // the same sheet and NewSheet10 returns the existing one.
    for (int i = 0; i <= 9; ++i)
        for (int j = 0; j <= 9; ++j) NewSheet10(i, j);
}

void TSMO_50::BuildSheets25() {
    for (int n = 1; n <= 4; ++n) NewSheet25(n);
}

TMapSpace* TSMO_50::SelfCopyWithDetail() {
    TMapSpace* copy = NewCopy();
    copy->BuildDetail();
    copy->SetName(" ");
    return copy;
}

TMapSpace* TSMO_50::SelfCopyWithDetail10() {
    // NewCopy brings Zkratka along, and the sheets built next take their names from it. Blanking
    // the copy's own name therefore leaves theirs intact.
    auto* copy = static_cast<TSMO_50*>(NewCopy());
    copy->BuildSheets10();
    copy->SetName(" ");
    return copy;
}

TMapSpace* TSMO_50::SelfCopyWithDetail25() {
    auto* copy = static_cast<TSMO_50*>(NewCopy());
    copy->BuildSheets25();
    copy->SetName(" ");
    return copy;
}

TSMO_10* TSMO_50::Sheet10At(std::int32_t col, std::int32_t row) {
    return FindAtPosition<TSMO_10>(this, col - col % 2, row - row % 2);
}

TSMO_5* TSMO_50::Sheet5At(std::int32_t col, std::int32_t row) {
    // Goes through the 1:10000 sheet that covers the position: 5-1 is looked up inside 4-0. It is
    // null when either level is missing.
    TSMO_10* sheet = Sheet10At(col, row);
    return sheet ? FindAtPosition<TSMO_5>(sheet, col, row) : nullptr;
}

TSMO_25* TSMO_50::Quarter(std::int32_t n) {
    for (TElement* m : Members())
        if (auto* q = dynamic_cast<TSMO_25*>(m); q && q->Cislo == n) return q;
    return nullptr;
}

// --- TSMO ----------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSMO)

TWCS* TSMO::GetWCS() const { return graphics::WorldWCS(1); }

TSMO_50* TSMO::NewSheet50() { return new TSMO_50(); }

TSMO_50* TSMO::CreateSheet(std::int32_t col, std::int32_t row, const std::string& abbreviation,
                           const std::string& name) {
    TSMO_50* sheet = NewSheet50();
    // Column and row are turned into opposite corners in grid coordinates, 25000 by 20000 apart:
    // column 2 and row 3 span 50000 to 75000 and 60000 to 80000.
    T2DCoordinate a(col * 25000.0, row * 20000.0);
    T2DCoordinate b(col * 25000.0 + 25000, row * 20000.0 + 20000);
    // Both corners are converted in place. Without a coordinate system they are used as they are.
    if (TWCS* wcs = GetWCS()) {
        wcs->CoordToWorld(&a);
        wcs->CoordToWorld(&b);
    }
    auto* rect = new TRectangle(a.GetX(), a.GetY(), b.GetX(), b.GetY());
    // The conversion may swap or mirror the axes, so the corners are put back in order before the
    // rectangle becomes the sheet's bounds.
    rect->Normalize();
    sheet->SetRectangle(rect);
    sheet->SetName(name);
    sheet->SetZkratka(abbreviation);
    AddSheet(sheet);
    return sheet;
}

namespace map {
void registerMapSheets() {
    for (const fw::ClassInfo* cls :
         {&TMapSpace::staticClass(), &TUserMapSpace::staticClass(), &TZMSpace::staticClass(), &TSMO_2::staticClass(),
          &TSMO_5::staticClass(), &TSMO_10::staticClass(), &TSMO_25::staticClass(), &TSMO_50::staticClass(),
          &TSMO::staticClass()})
        RegisterElementClass(*cls);
}
}  // namespace map
