#pragma once
// Geometry elements: points, axis-parallel rectangles and the rectangle
// entity, the base of everything that is drawn, picked or kept in the
// spatial model.  Coordinates are world coordinates in metres (doubles).
//
// TCoordinate > T2DCoordinate > T3DCoordinate
// TRectangle
// TRectEntity > TSelectedElement, TDrawRectangle, TText
#include <cstdint>
#include <memory>
#include <string>

#include "framework/Elements.h"
#include "graphics/Styles.h"

// A box in world metres.
struct TWorldBox {
    double MinX = 0;
    double MinY = 0;
    double MaxX = 0;
    double MaxY = 0;
    friend bool operator==(const TWorldBox&, const TWorldBox&) = default;
};

// A point in world metres.
struct TWorldPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const TWorldPoint&, const TWorldPoint&) = default;
};

// An abstract point: X, Y and Z through virtual accessors, and the number of
// the world coordinate system it is given in (CS).
class TCoordinate : public TElement {
    FP_CLASS(TCoordinate, TElement)
public:
    std::uint8_t CS = 0;

    // The base answers -1 and ignores the setters.
    virtual double GetX() const;
    virtual double GetY() const;
    virtual double GetZ() const;
    virtual void SetX(double x);
    virtual void SetY(double y);
    virtual void SetZ(double z);
    // A new element of the same class with X, Y, Z and CS.
    virtual TCoordinate* CreateCopy() const;
    // The degenerate box (X, Y, X, Y).
    virtual TWorldBox GetBox() const;

    // The same class with X, Y and Z (not CS).
    TElement* CreateEnvelope() override;
    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;
};

class T2DCoordinate : public TCoordinate {
    FP_CLASS(T2DCoordinate, TCoordinate)
public:
    T2DCoordinate() = default;
    T2DCoordinate(double x, double y) : x_(x), y_(y) {}

    double GetX() const override { return x_; }
    double GetY() const override { return y_; }
    void SetX(double x) override { x_ = x; }
    void SetY(double y) override { y_ = y; }
    TWorldPoint Point() const { return {x_, y_}; }

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    double x_ = 0;
    double y_ = 0;
};

class T3DCoordinate : public T2DCoordinate {
    FP_CLASS(T3DCoordinate, T2DCoordinate)
public:
    T3DCoordinate() = default;
    T3DCoordinate(double x, double y, double z) : T2DCoordinate(x, y), z_(z) {}

    double GetZ() const override { return z_; }
    void SetZ(double z) override { z_ = z; }

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    double z_ = 0;
};

// An axis-parallel rectangle.  New and reset it is empty: min corner
// (1e30, 1e30), max corner (-1e30, -1e30), which is not valid.
class TRectangle : public TElement {
    FP_CLASS(TRectangle, TElement)
public:
    static constexpr double kEmpty = 1e30;

    TRectangle() = default;
    TRectangle(double minX, double minY, double maxX, double maxY)
        : minX_(minX), minY_(minY), maxX_(maxX), maxY_(maxY) {}
    explicit TRectangle(const TWorldBox& box) : TRectangle(box.MinX, box.MinY, box.MaxX, box.MaxY) {}

    double GetMinX() const { return minX_; }
    double GetMinY() const { return minY_; }
    double GetMaxX() const { return maxX_; }
    double GetMaxY() const { return maxY_; }
    void SetMinX(double v) { minX_ = v; }
    void SetMinY(double v) { minY_ = v; }
    void SetMaxX(double v) { maxX_ = v; }
    void SetMaxY(double v) { maxY_ = v; }
    double GetWidth() const { return maxX_ - minX_; }
    double GetHeight() const { return maxY_ - minY_; }
    void SetWidth(double w) { maxX_ = minX_ + w; }
    void SetHeight(double h) { maxY_ = minY_ + h; }
    TWorldBox Box() const { return {minX_, minY_, maxX_, maxY_}; }
    void SetBox(const TWorldBox& box);

    void Reset();
    // Min <= max on both axes and all four values below 1e30 in magnitude.
    bool IsValid() const;
    void ExtendByPoint(double x, double y);
    void ExtendByCoordinate(const TCoordinate& coordinate);
    // Only by a valid rectangle.
    void ExtendByRect(const TRectangle& other);
    void Move(double dx, double dy);
    // Touching counts.
    bool Intersects(const TRectangle& other) const;
    TWorldPoint Center() const;
    void Normalize();
    // The box widened by 10 m on every side.
    TWorldBox BoxWithMargin() const;

    virtual TRectangle* CreateCopy() const;
    TElement* CreateEnvelope() override { return CreateCopy(); }
    // From another rectangle the four values; anything else does nothing.
    void Assign(const TElement* source);
    // Its own size and both corners'.
    int GetSize() override;

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    double minX_ = kEmpty;
    double minY_ = kEmpty;
    double maxX_ = -kEmpty;
    double maxY_ = -kEmpty;
};

// The reference position numbers of a rectangle entity: grid points of the
// rectangle column by column from the left, each column upwards (1 .. 9;
// 0 for any other pair of fractions).
using TRefPosition = std::int32_t;

// An entity with a bounding rectangle and a reference point.  The members
// are coordinates and other drawable elements; the rectangle is grown from
// them, but never shrinks by itself.  The reference point is held as
// fractions of the width and height (0 the left or lower edge, 1 the right
// or upper edge); writing a fraction moves the rectangle around the point.
class TRectEntity : public TOwnerEntity {
    FP_CLASS(TRectEntity, TOwnerEntity)
public:
    TRectEntity();
    explicit TRectEntity(std::string name);
    ~TRectEntity() override;

    // The owned bounding rectangle (never null).
    TRectangle* Rectangle() const { return rect_.get(); }
    // Replaces the rectangle by the given one (taken over; null makes an
    // empty one); the previous one is freed.
    void SetRectangle(TRectangle* rectangle);
    TWorldBox Box() const { return rect_->Box(); }

    std::int32_t Index = 0;

    // --- the published values
    double GetMinX() const { return rect_->GetMinX(); }
    double GetMinY() const { return rect_->GetMinY(); }
    double GetMaxX() const { return rect_->GetMaxX(); }
    double GetMaxY() const { return rect_->GetMaxY(); }
    void SetMinX(double v) { rect_->SetMinX(v); }
    void SetMinY(double v) { rect_->SetMinY(v); }
    void SetMaxX(double v) { rect_->SetMaxX(v); }
    void SetMaxY(double v) { rect_->SetMaxY(v); }
    double GetWidth() const { return rect_->GetWidth(); }
    double GetHeight() const { return rect_->GetHeight(); }
    // Keep the reference point where it was; the fraction is recomputed.
    void SetWidth(double w);
    void SetHeight(double h);
    bool IsValid() const { return rect_->IsValid(); }
    double CenterX() const { return rect_->Center().x; }
    double CenterY() const { return rect_->Center().y; }
    // The absolute reference point.
    double GetX() const { return rect_->GetMinX() + rect_->GetWidth() * relX_; }
    double GetY() const { return rect_->GetMinY() + rect_->GetHeight() * relY_; }
    // Move the element so that its reference point lands on the value; an
    // invalid rectangle becomes the value on that axis.
    void SetX(double v);
    void SetY(double v);
    // Change the fraction so that the reference point is at the value; the
    // rectangle stays.
    void SetAbsRefX(double v);
    void SetAbsRefY(double v);
    double GetRelRefX() const { return relX_; }
    double GetRelRefY() const { return relY_; }
    void SetRelRefX(double fx);
    void SetRelRefY(double fy);
    double GetDeltaRefX() const { return rect_->GetWidth() * relX_; }
    double GetDeltaRefY() const { return rect_->GetHeight() * relY_; }
    void SetDeltaRefX(double d);
    void SetDeltaRefY(double d);
    // "LEFT", "CENTER", "RIGHT", else "OTHER"; "DOWN", "CENTER", "TOP", else "OTHER".
    std::string GetHorizAllign() const;
    std::string GetVertAllign() const;
    void SetHorizAllign(const std::string& word);
    void SetVertAllign(const std::string& word);
    TRefPosition GetRefPosition() const;
    void SetDeltaX(double dx) { Move(dx, 0); }
    void SetDeltaY(double dy) { Move(0, dy); }
    // True: UpdateRectFromMembers; false: the rectangle is reset (emptied).
    void SetUpdateNoReset(bool update);

    // --- operations
    // Sets both fractions; the rectangle moves so that the absolute reference
    // point stays.  Nothing when both equal the current ones.
    void SetRelRef(double fx, double fy);
    // The value modulo 128 names the fractions (1 .. 9); others do nothing.
    virtual void SetRefPosition(TRefPosition position);
    // Extends the rectangle by every member in order (no reset first).
    virtual void UpdateRectFromMembers();
    // Empties the rectangle, then UpdateRectFromMembers.
    virtual void ResetRect();

    // A coordinate by its point, a rectangle entity by its rectangle when
    // valid; null and other classes are ignored.
    void ExtendBy(TElement* element);
    // ExtendBy, then the element becomes a member.
    void AddAndExtend(TElement* element);
    void Move(double dx, double dy) { rect_->Move(dx, dy); }

    // Box tests, borders included.
    bool IsInsideRect(const TWorldBox& box) const;   // the rectangle lies inside the box
    bool ContainsRect(const TWorldBox& box) const;   // the box lies inside the rectangle
    bool IntersectsRect(const TWorldBox& box) const;
    bool ContainsPoint(double x, double y) const;
    // The common part; all zero when it is empty or degenerate on an axis.
    TWorldBox IntersectionWith(const TWorldBox& box) const;
    double LargerSide() const;

    // From another rectangle entity: Index and a copy of its rectangle.
    virtual void Assign(const TElement* source);
    TElement* CreateEnvelope() override;
    int GetSize() override;

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

private:
    std::unique_ptr<TRectangle> rect_;
    double relX_ = 0;
    double relY_ = 0;
};

// A selection mark around the marked element (not owned).
class TSelectedElement : public TRectEntity {
    FP_CLASS(TSelectedElement, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    TElement* Selected() const { return selected_.get(); }
    void SetSelected(TElement* element) { selected_ = element; }
    // The marked element's name; empty without one.
    std::string SelectName() const;

private:
    fw::Weak<TElement> selected_;
};

// A rectangle to be drawn with a pen and a brush.
class TDrawRectangle : public TRectEntity {
    FP_CLASS(TDrawRectangle, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    double PenWidth = 0;  // a world length
    platform::gfx::TColor PenColor = platform::gfx::clBlack;
    platform::gfx::TPenStyle PenStyle = platform::gfx::psSolid;
    platform::gfx::TColor BrushColor = platform::gfx::clBlack;
    platform::gfx::TBrushStyle BrushStyle = platform::gfx::bsSolid;

    TElement* CreateEnvelope() override;
};

// A text placed by its rectangle and reference point; its size is the
// rectangle's height, which members never change.
class TText : public TRectEntity {
    FP_CLASS(TText, TRectEntity)
public:
    using TRectEntity::TRectEntity;
    std::string Text;
    double Orientation = 0;  // degrees, counter-clockwise
    platform::gfx::TColor Color = platform::gfx::clBlack;
    std::string FontName;
    graphics::TFontStyleSet FontStyle;
    platform::gfx::TFontCharset Charset = platform::gfx::ANSI_CHARSET;

    // Re-applies the current height: the rectangle is kept.
    void UpdateRectFromMembers() override;
    TElement* CreateEnvelope() override;

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;
};

namespace graphics {
// Registers the geometry elements (not TCoordinate).
void registerGeometry();
}  // namespace graphics
