#pragma once
// The spatial index of a rectangle entity: a two-level index that finds the
// child containing a world point without testing every child.  The children
// are grouped in columns by their X range (TSpaces, the members of the
// matrix, in ascending minimum X as they were made), each column keeping its
// children in ascending minimum Y.  A child's owner chain runs child ->
// column -> matrix -> tree; a child may itself be a tree, so a look-up can
// descend several levels.
//
// Columns and children grow as children join and may overlap, so their order
// alone proves nothing about where a search may stop.  Each column keeps, for
// its members in order, the running maximum of MaxY and the minimum of MinY
// over the members from there to the end (the matrix the same over its
// columns in X): a search starts at the first member whose running maximum
// passes the point and stops where every remaining member begins beyond it.
// These bounds are rebuilt after members are inserted, added or removed; a
// child whose rectangle is changed in place after it was inserted is seen
// with its new rectangle after the next change of its column.
#include <vector>

#include "graphics/Geometry.h"

class TSpaces;

namespace graphics::detail {
// Running bounds of the members of one index level along one axis.
struct AxisBounds {
    std::vector<double> prefixMax;  // max of the maxima of members 0 .. i
    std::vector<double> suffixMin;  // min of the minima of members i .. end
    std::vector<double> prefixMaxMin;  // max of the minima of members 0 .. i
    std::vector<TRectEntity*> members;
    std::size_t count = 0;  // the level's member count at the rebuild
    bool dirty = true;
    // The first member (in order) whose range contains v strictly.
    TRectEntity* find(double v, bool alongX) const;
    // From the members of the level that are of the class (a rectangle entity class).
    void rebuild(TEntity& level, bool alongX, const fw::ClassInfo& cls);
};
}  // namespace graphics::detail

// A column of the index: its members are the children, ascending by minimum Y.
class TSpaces : public TRectEntity {
    FP_CLASS(TSpaces, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    // Extends the column by the child, which goes before the first member
    // whose minimum Y is greater than the child's centre Y (else last).
    virtual void Insert(TRectEntity* child);
    // The first child whose Y range contains y strictly.
    TRectEntity* FindY(double y);

    void AddElement(TElement* element) override;
    void InsertElement(int index, TElement* element) override;
    void PutItem(int index, TElement* element) override;
    void RemoveElement(TElement* element) override;

private:
    void Changed();
    const graphics::detail::AxisBounds& Bounds();
    graphics::detail::AxisBounds bounds_;
};

// The index: its members are the columns, ascending by minimum X.
class TSpaceMatrix : public TRectEntity {
    FP_CLASS(TSpaceMatrix, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    // Into the first column whose X range contains the child's centre
    // strictly, or a new column (a copy of the child's rectangle) before the
    // first column whose minimum X is greater than the centre (else last).
    virtual void Insert(TRectEntity* child);
    // The first column whose X range contains x strictly.
    TSpaces* FindColumn(double x);
    int ColumnCount() const { return static_cast<int>(MemberCount()); }
    TSpaces* Column(int index) const;
    // No columns, or only empty ones.
    bool IndexEmpty();

    void AddElement(TElement* element) override;
    void InsertElement(int index, TElement* element) override;
    void PutItem(int index, TElement* element) override;
    void RemoveElement(TElement* element) override;

private:
    friend class TSpaces;
    const graphics::detail::AxisBounds& Bounds();
    graphics::detail::AxisBounds bounds_;
};

// A rectangle entity with a spatial index of child rectangles.
class TSpaceTree : public TRectEntity {
    FP_CLASS(TSpaceTree, TRectEntity)
public:
    using TRectEntity::TRectEntity;

    // The index: a matrix member found or created (and added) on first read.
    TSpaceMatrix* GetMatrix();
    // Frees the current matrix and keeps the given one (null allowed) as a member.
    void SetMatrix(TSpaceMatrix* matrix);

    // Indexes the child (it becomes a member of its column) and extends the
    // tree's rectangle.
    virtual void Insert(TRectEntity* child);
    // Frees every child that is a tree with an empty index, then every
    // column left empty.
    virtual void Pack();

    // The child whose column's X range and whose own Y range contain the
    // point strictly (the first column, then its first child); null when none.
    TRectEntity* FindAt(double x, double y);
    // Null unless the tree's rectangle contains the point (borders
    // included); then FindAt depth times down the found trees.
    static TRectEntity* FindAtDepth(TSpaceTree* tree, int depth, double x, double y);
    // No matrix, or an empty one.
    bool IsIndexEmpty();
    int ColumnCount();
    TSpaces* Column(int index);

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    // The matrix, adopting a matrix member when none is kept; never creates one.
    TSpaceMatrix* CurrentMatrix();
    fw::Weak<TSpaceMatrix> matrix_;
};

namespace graphics {
// Registers TSpaceTree, TSpaceMatrix and TSpaces.
void registerSpaceTree();
}  // namespace graphics
