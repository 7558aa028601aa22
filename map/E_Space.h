#pragma once
// Spatial entities: the objects of the map model that have a place on the
// map — points, texts, open polylines, closed areas with holes, and areas
// whose outline is made of boundary lines shared with their neighbours.  A
// spatial entity is a rectangle entity with an attribute holder
// (`Properties`) that carries its identity in the source data and answers
// every property name the entity does not publish.  Layers are strings of
// such entities, one layer per kind of object read from one source.
//
// TSpaceEntity > TSpaceEntityString > TPointString, TTextString,
//                                     TPolyLineString, TAreaString
// TSpaceEntity > TPointElement, TTextElement, TPolyElement
// TPolyElement > TPolyLineElement, TAreaElement > TPolyLineAreaElement
// TRectEntity > THolesEntity, TSpaceRect > TSpaceLineBegEndCell
#include <cstdint>
#include <string>
#include <vector>

#include "graphics/Geometry.h"

class TSpaceEntityProps;
class THolesEntity;
class TAreaElement;

class TSpaceEntity : public TRectEntity {
    FP_CLASS(TSpaceEntity, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    ~TSpaceEntity() override;

    // The attribute holder, owned: freed with the entity and when replaced.
    TElement* GetProperties() const { return props_; }
    void SetProperties(TElement* properties);

    double Angle = 0;
    // Kept in the element's ID: true stores 0, false -1.
    bool GetIsDone() const { return ID != -1; }
    void SetIsDone(bool done) { ID = done ? 0 : -1; }

    // From the holder: its space ID (a TSpaceEntityProps), its integer
    // "SPACEID" (another element); -1 without a holder.
    virtual std::int32_t GetSpaceID();
    virtual void SetSpaceID(std::int32_t id);
    // The holder's integer "GROUP"; -1 without a holder.
    virtual std::int32_t GetGroup();
    // The point lies nearer than the tolerance (its absolute value) to the
    // reference point.
    virtual bool IsNear(const TCoordinate* point, double tolerance);

    // Own published properties first, then the holder.
    bool HasProperty(std::string_view name) override;
    std::string GetPropertyValue(std::string_view name) override;
    bool SetPropertyValue(std::string_view name, std::string_view text) override;
    // The rectangle entity part; the holder's clone when the source's holder
    // is a TSpaceEntityProps.
    void Assign(const TElement* source) override;

protected:
    // The holder that takes values of names the entity does not publish.
    virtual TElement* WritableHolder() { return props_; }

private:
    TElement* props_ = nullptr;
};

// A layer: its members are its objects.  A name it does not publish is kept
// in a dynamic property holder made on first use.
class TSpaceEntityString : public TSpaceEntity {
    FP_CLASS(TSpaceEntityString, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
    // Code 57 not otherwise handled adds the message's Data as a member.
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

protected:
    TElement* WritableHolder() override;
};

class TPointString : public TSpaceEntityString {
    FP_CLASS(TPointString, TSpaceEntityString)
public:
    using TSpaceEntityString::TSpaceEntityString;
};
class TTextString : public TSpaceEntityString {
    FP_CLASS(TTextString, TSpaceEntityString)
public:
    using TSpaceEntityString::TSpaceEntityString;
};
class TPolyLineString : public TSpaceEntityString {
    FP_CLASS(TPolyLineString, TSpaceEntityString)
public:
    using TSpaceEntityString::TSpaceEntityString;
};
class TAreaString : public TSpaceEntityString {
    FP_CLASS(TAreaString, TSpaceEntityString)
public:
    using TSpaceEntityString::TSpaceEntityString;
};

// A point: its position is its reference point.
class TPointElement : public TSpaceEntity {
    FP_CLASS(TPointElement, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
};

class TTextElement : public TSpaceEntity {
    FP_CLASS(TTextElement, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;
    std::string Text;
};

// Members are the coordinates (T2DCoordinate), in order.
class TPolyElement : public TSpaceEntity {
    FP_CLASS(TPolyElement, TSpaceEntity)
public:
    using TSpaceEntity::TSpaceEntity;

    virtual int CoordsCount();
    // Coordinate i; null when i is out of range or the member is no T2DCoordinate.
    virtual T2DCoordinate* Coord(int i);
    // Signed ring area: negative for a ring running counter-clockwise.
    virtual double Area1();
    // Adds the members of the source (by item access), first to last when
    // forward, else last to first.
    virtual void AppendCoords(TEntity* source, bool forward);

    double CoordX(int i);
    double CoordY(int i);
    // Sum of the distances between consecutive coordinates (no closing segment).
    double Length();
    // Every coordinate in order, as points (the fast path of the walks).
    virtual std::vector<TWorldPoint> Points();
};

// An open polyline.
class TPolyLineElement : public TPolyElement {
    FP_CLASS(TPolyLineElement, TPolyElement)
public:
    using TPolyElement::TPolyElement;

    // Coordinate i counted from the start (forward) or the end; null out of range.
    T2DCoordinate* CoordInDirection(int i, bool forward);
    void CoordXYInDirection(int i, bool forward, double& x, double& y);
    bool IsNear(const TCoordinate* point, double tolerance) override;
};

// The holes of an area (members), created by the area's first AddHole.
class THolesEntity : public TRectEntity {
    FP_CLASS(THolesEntity, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    TAreaElement* OwnerArea() const;
    void SetOwnerArea(TAreaElement* area);

private:
    fw::Weak<TElement> owner_;
};

// A closed ring: the last coordinate joins the first without being repeated.
class TAreaElement : public TPolyElement {
    FP_CLASS(TAreaElement, TPolyElement)
public:
    using TPolyElement::TPolyElement;
    ~TAreaElement() override;

    // Null until the first AddHole.
    THolesEntity* Holes() const { return holes_; }
    bool IsHole = false;
    double SavedArea = 0;

    void AddHole(TAreaElement* area);
    TAreaElement* HoleOwnerArea();
    // The first hole whose outline holds the point; null when none.
    TAreaElement* FindHoleContaining(double x, double y);
    // Inside the outline and in no hole.
    bool ContainsPoint(double x, double y);
    // The ring's signed area, also kept in SavedArea.
    double WholeArea();
    // WholeArea less the absolute area of every hole.
    double Area1() override;
    virtual bool PointInOutline(double x, double y);
    bool IsNear(const TCoordinate* point, double tolerance) override;

private:
    THolesEntity* holes_ = nullptr;
};

// An area whose members are its boundary lines in ring order, each used
// forwards (from its first to its last coordinate) or reversed, as its
// direction bit says.
class TPolyLineAreaElement : public TAreaElement {
    FP_CLASS(TPolyLineAreaElement, TAreaElement)
public:
    using TAreaElement::TAreaElement;

    int CoordsCount() override;
    T2DCoordinate* Coord(int i) override;
    std::vector<TWorldPoint> Points() override;
    // Adds the line as the last member with its direction.
    void AppendCoords(TEntity* line, bool forward) override;
    bool IsNear(const TCoordinate* point, double tolerance) override;
    bool PointInOutline(double x, double y) override;
    // A member polyline's direction bit goes with it.
    void RemoveElement(TElement* element) override;
    void FreeElement(TElement* element) override;
    void HandleMessage(TVamirMessage*& message, bool& handled) override;

    bool LineForward(int i) const;
    void SetLineForward(int i, bool forward);
    void InsertLine(int position, TPolyLineElement* line, bool forward);
    // Direction bytes as pairs of upper-case hexadecimal digits.
    std::string GetLinesOriginesHex() const;
    void SetLinesOriginesHex(const std::string& hex);
    const std::string& DirectionBytes() const { return bits_; }

    // A new ring of copies of the lines' coordinates (the first repeated at
    // the end when the lines close), and with the holes' rings as holes.
    // The caller owns the result.
    TAreaElement* MakeArea();
    TAreaElement* MakeAreaWithHoles();

private:
    void DeleteBit(int i);
    std::string bits_;
};

// A rectangular cell, a leaf or divided into four.
class TSpaceRect : public TRectEntity {
    FP_CLASS(TSpaceRect, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    bool Last = true;
};

class TSpaceLineBegEndCell : public TSpaceRect {
    FP_CLASS(TSpaceLineBegEndCell, TSpaceRect)
public:
    using TSpaceRect::TSpaceRect;
    // A leaf: the sizes of its two point lists; else the sum over its sub-cells.
    std::int32_t Count();
    std::vector<TWorldPoint> Begins, Ends;
};

// Framework message code of a new spatial entity handed to its owner.
inline constexpr std::int32_t kSpatialEntityMessage = 57;

namespace map {
void registerSpaceEntities();
}  // namespace map
