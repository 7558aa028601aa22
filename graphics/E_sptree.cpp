/*
 * Files child rectangles under a matrix of columns and finds the child around a point by narrowing
 * each level with two binary searches. An insert goes from tree to matrix to column by the child's
 * centre, and afterwards the matrix and then the tree grow to cover what lies below them. A
 * look-up takes the same route, first by x, then by y. Columns and matrix each cache running
 * bounds that a change only flags as dirty, and the next use rebuilds them. A column also flags
 * its matrix, because the matrix's bounds derive from the column rectangles.
 */
#include "graphics/E_sptree.h"

#include <algorithm>
#include <limits>

#include "framework/E_Class.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"

namespace graphics::detail {

namespace {
double lowOf(const TRectEntity* r, bool alongX) { return alongX ? r->GetMinX() : r->GetMinY(); }
double highOf(const TRectEntity* r, bool alongX) { return alongX ? r->GetMaxX() : r->GetMaxY(); }
}  // namespace

// All three arrays come out non-decreasing whatever order the members are in, and the binary
// searches depend on that. Null members and members of other classes are skipped, so a position in
// `members` can differ from the position in the level.
void AxisBounds::rebuild(TEntity& level, bool alongX, const fw::ClassInfo& cls) {
    members.clear();
    for (TElement* m : level.Members())
        if (m && m->Is(cls)) members.push_back(static_cast<TRectEntity*>(m));
    const std::size_t n = members.size();
    prefixMax.resize(n);
    suffixMin.resize(n);
    prefixMaxMin.resize(n);
    double hi = -std::numeric_limits<double>::infinity();
    double hiMin = hi;
    for (std::size_t i = 0; i < n; ++i) {
        hi = std::max(hi, highOf(members[i], alongX));
        hiMin = std::max(hiMin, lowOf(members[i], alongX));
        prefixMax[i] = hi;
        prefixMaxMin[i] = hiMin;
    }
    double lo = std::numeric_limits<double>::infinity();
    for (std::size_t i = n; i-- > 0;) {
        lo = std::min(lo, lowOf(members[i], alongX));
        suffixMin[i] = lo;
    }
    // Counts the skipped members too, so that it can be compared directly with MemberCount()
    // later.
    count = level.MemberCount();
    dirty = false;
}

// With ranges 0..10, 2..4 and 5..12, prefixMax is 10, 10, 12 and suffixMin is 0, 2, 5. For v = 11
// the scan covers only the third member, which matches; for v = 6 it covers all three and the
// first wins. A point exactly on a border does not match.
TRectEntity* AxisBounds::find(double v, bool alongX) const {
    // Members before `first` end at or before v; from `last` on they begin at
    // or after it: neither can contain v strictly.
    const auto first = std::upper_bound(prefixMax.begin(), prefixMax.end(), v) - prefixMax.begin();
    const auto last = std::lower_bound(suffixMin.begin(), suffixMin.end(), v) - suffixMin.begin();
    for (auto i = first; i < last; ++i) {
        const TRectEntity* r = members[static_cast<std::size_t>(i)];
        if (lowOf(r, alongX) < v && v < highOf(r, alongX)) return members[static_cast<std::size_t>(i)];
    }
    return nullptr;
}

}  // namespace graphics::detail

// --- TSpaces ----------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaces)

const graphics::detail::AxisBounds& TSpaces::Bounds() {
    // The count comparison also forces a rebuild when the number of members changed without the
    // flag being set.
    if (bounds_.dirty || bounds_.count != MemberCount()) bounds_.rebuild(*this, false, TRectEntity::staticClass());
    return bounds_;
}

// The position comes from the running maximum of the minima, so it is right even when the minima
// are out of order: with minima 0, 5, 3 the maxima are 0, 5, 5, and a centre of 4 gives position
// 1.
void TSpaces::Insert(TRectEntity* child) {
    if (!child) return;
    const double cy = child->Rectangle()->Center().y;
    Rectangle()->ExtendByRect(*child->Rectangle());
    const auto& b = Bounds();
    // The first member whose minimum Y is greater than cy is where the
    // running maximum of the minima first passes it.
    const auto at = std::upper_bound(b.prefixMaxMin.begin(), b.prefixMaxMin.end(), cy) - b.prefixMaxMin.begin();
    // Past the end means no minimum exceeds the centre. Otherwise the position is used directly
    // only if no member was skipped in the rebuild; if some were, the member found is looked up to
    // get its real index.
    if (static_cast<std::size_t>(at) >= b.members.size()) AddElement(child);
    else if (b.members.size() == MemberCount()) InsertElement(static_cast<int>(at), child);
    else InsertElement(IndexOf(b.members[static_cast<std::size_t>(at)]), child);
}

TRectEntity* TSpaces::FindY(double y) { return Bounds().find(y, false); }

// Members changed: the column's bounds and its matrix's are rebuilt when next asked.
void TSpaces::Changed() {
    bounds_.dirty = true;
    // The column's rectangle may have grown as well, which makes the X bounds cached by an owning
    // matrix stale.
    for (int i = 0; i < GetOwnersCount(); ++i)
        if (auto* matrix = dynamic_cast<TSpaceMatrix*>(GetOwner(i))) matrix->bounds_.dirty = true;
}

void TSpaces::AddElement(TElement* element) {
    TRectEntity::AddElement(element);
    Changed();
}

void TSpaces::InsertElement(int index, TElement* element) {
    TRectEntity::InsertElement(index, element);
    Changed();
}

void TSpaces::PutItem(int index, TElement* element) {
    TRectEntity::PutItem(index, element);
    Changed();
}

void TSpaces::RemoveElement(TElement* element) {
    TRectEntity::RemoveElement(element);
    Changed();
}

// --- TSpaceMatrix -----------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceMatrix)

const graphics::detail::AxisBounds& TSpaceMatrix::Bounds() {
    if (bounds_.dirty || bounds_.count != MemberCount()) bounds_.rebuild(*this, true, TSpaces::staticClass());
    return bounds_;
}

// Only the centre decides. With one column 0..10, a child 6..12 (centre 9) joins it and widens it
// to 0..12, while a child 8..14 (centre 11) gets a new column, so columns can overlap.
void TSpaceMatrix::Insert(TRectEntity* child) {
    if (!child) return;
    const double cx = child->Rectangle()->Center().x;
    TSpaces* column = FindColumn(cx);
    if (!column) {
        column = new TSpaces;
        // The column needs a rectangle of its own, since it is extended in place as children join
        // and must not alter the child's.
        column->SetRectangle(child->Rectangle()->CreateCopy());
        int at = -1;
        for (std::size_t i = 0; i < MemberCount() && at < 0; ++i)
            if (auto* c = dynamic_cast<TSpaces*>(Member(i)); c && c->GetMinX() > cx) at = static_cast<int>(i);
        if (at < 0) AddElement(column);
        else InsertElement(at, column);
    }
    column->Insert(child);
    Rectangle()->ExtendByRect(*column->Rectangle());
    // The column may have widened without any change to the matrix's member list, so the count
    // alone would not reveal it.
    bounds_.dirty = true;
}

// The cast holds because the bounds are rebuilt from TSpaces members only.
TSpaces* TSpaceMatrix::FindColumn(double x) { return static_cast<TSpaces*>(Bounds().find(x, true)); }

TSpaces* TSpaceMatrix::Column(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= MemberCount()) return nullptr;
    return dynamic_cast<TSpaces*>(Member(static_cast<std::size_t>(index)));
}

bool TSpaceMatrix::IndexEmpty() {
    for (TElement* m : Members())
        if (auto* c = dynamic_cast<TSpaces*>(m); c && c->MemberCount() > 0) return false;
    return true;
}

void TSpaceMatrix::AddElement(TElement* element) {
    TRectEntity::AddElement(element);
    bounds_.dirty = true;
}

void TSpaceMatrix::InsertElement(int index, TElement* element) {
    TRectEntity::InsertElement(index, element);
    bounds_.dirty = true;
}

void TSpaceMatrix::PutItem(int index, TElement* element) {
    TRectEntity::PutItem(index, element);
    bounds_.dirty = true;
}

void TSpaceMatrix::RemoveElement(TElement* element) {
    TRectEntity::RemoveElement(element);
    bounds_.dirty = true;
}

// --- TSpaceTree -------------------------------------------------------------------------------

FP_DEFINE_CLASS(TSpaceTree, fw::prop<&Self::GetMatrix, &Self::SetMatrix>("Matrix").notStored())

TSpaceMatrix* TSpaceTree::CurrentMatrix() {
    if (TSpaceMatrix* m = matrix_.get()) return m;
    if (auto* m = FindByClass<TSpaceMatrix>()) {
        matrix_ = m;
        return m;
    }
    return nullptr;
}

// The look-ups use CurrentMatrix instead, so that querying a tree without an index does not add a
// member to it.
TSpaceMatrix* TSpaceTree::GetMatrix() {
    if (TSpaceMatrix* m = CurrentMatrix()) return m;
    auto* m = new TSpaceMatrix;
    AddElement(m);
    matrix_ = m;
    return m;
}

void TSpaceTree::SetMatrix(TSpaceMatrix* matrix) {
    TSpaceMatrix* current = CurrentMatrix();
    if (current == matrix) return;
    // Replaced before the old matrix is freed, so the tree does not go on referring to it. The
    // membership test below keeps a matrix that is already a member from being added twice.
    matrix_ = matrix;
    if (current) FreeElement(current);
    if (matrix && IndexOf(matrix) < 0) AddElement(matrix);
}

void TSpaceTree::Insert(TRectEntity* child) {
    if (!child) return;
    TSpaceMatrix* matrix = GetMatrix();
    matrix->Insert(child);
    Rectangle()->ExtendByRect(*matrix->Rectangle());
}

void TSpaceTree::Pack() {
    // Past this test the matrix is known to exist, so it is used without a null check.
    if (IsIndexEmpty()) return;
    TSpaceMatrix* matrix = CurrentMatrix();
    // Both loops run backwards, so freeing an entry shifts only positions already visited.
    // Subtrees are tested but not packed themselves: one that still holds an empty tree counts as
    // filled and stays.
    for (int i = matrix->ColumnCount(); i-- > 0;) {
        TSpaces* column = matrix->Column(i);
        if (!column) continue;
        for (std::size_t k = column->MemberCount(); k-- > 0;) {
            auto* sub = dynamic_cast<TSpaceTree*>(column->Member(k));
            if (sub && sub->IsIndexEmpty()) column->FreeElement(sub);
        }
        if (column->MemberCount() == 0) matrix->FreeElement(column);
    }
}

TRectEntity* TSpaceTree::FindAt(double x, double y) {
    // An exception during the search is reported as nothing found.
    try {
        TSpaceMatrix* matrix = CurrentMatrix();
        if (!matrix) return nullptr;
        TSpaces* column = matrix->FindColumn(x);
        return column ? column->FindY(y) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

// Depth 0 gives the tree itself, depth 1 its child at the point, depth 2 that child's child. If a
// child that is not a tree is reached before the depth is used up, the result is null.
TRectEntity* TSpaceTree::FindAtDepth(TSpaceTree* tree, int depth, double x, double y) {
    if (!tree || !tree->ContainsPoint(x, y)) return nullptr;
    TRectEntity* found = tree;
    for (int level = 0; level < depth; ++level) {
        auto* current = dynamic_cast<TSpaceTree*>(found);
        if (!current) return nullptr;
        found = current->FindAt(x, y);
        if (!found) return nullptr;
    }
    return found;
}

bool TSpaceTree::IsIndexEmpty() {
    TSpaceMatrix* matrix = CurrentMatrix();
    return !matrix || matrix->IndexEmpty();
}

int TSpaceTree::ColumnCount() {
    TSpaceMatrix* matrix = CurrentMatrix();
    return matrix ? matrix->ColumnCount() : 0;
}

TSpaces* TSpaceTree::Column(int index) {
    TSpaceMatrix* matrix = CurrentMatrix();
    return matrix ? matrix->Column(index) : nullptr;
}

void TSpaceTree::WriteData(fw::LegacyWriter& writer) {
    TRectEntity::WriteData(writer);
    TSpaceMatrix* matrix = CurrentMatrix();
    // Follows the base data, and ReadData must read in the same order; -1 stands for no matrix.
    writer.out.integer(matrix ? writer.NumberOf(matrix) : -1);
}

void TSpaceTree::ReadData(fw::LegacyReader& reader) {
    TRectEntity::ReadData(reader);
    const std::int32_t id = reader.in.integer();
    if (id < 0) return;
    // An element of another class leaves the tree as its members made it.
    if (auto* matrix = dynamic_cast<TSpaceMatrix*>(reader.ElementAt(id))) SetMatrix(matrix);
}

namespace graphics {

void registerSpaceTree() {
    for (const fw::ClassInfo* cls : {&TSpaceTree::staticClass(), &TSpaceMatrix::staticClass(), &TSpaces::staticClass()})
        RegisterElementClass(*cls);
}

}  // namespace graphics
