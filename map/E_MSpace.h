#pragma once
// Map sheets: rectangle entities that know their scale, name and
// abbreviation, their neighbours and their sub-sheets.  The derived state
// map: a grid root (TSMO) holds 1:50000 sheets of 25 x 20 km; each is divided
// into 1:25000 quarters, into 25 sheets at 1:10000 (5 x 4 km), those into
// 1:5000 sheets (2.5 x 2 km) and those into four 1:2000 sheets.  Every sheet
// indexes its sub-sheets (TSpaceTree), so the sheet at a point and the
// names of a sheet's neighbours are found by look-ups from the root.
// Column and row numbers count from a sheet's maximum-X, maximum-Y corner.
//
// TMapSpace > TUserMapSpace, TZMSpace, TSMO_2 > TSMO_5 > TSMO_10 > TSMO_50 > TSMO
//                                              TSMO_5 > TSMO_25
#include <cstdint>
#include <limits>
#include <string>

#include "graphics/E_sptree.h"

class TSMO;
class TMapsZM;
class TWCS;

class TMapSpace : public TSpaceTree {
    FP_CLASS(TMapSpace, TSpaceTree)
public:
    using TSpaceTree::TSpaceTree;

    enum class Side { Top, Bottom, Left, Right };

    std::int32_t Cislo = 0;
    bool Selected = false;
    const std::string& GetZkratka() const { return zkratka_; }
    // At most four letters: a longer text is cut.
    void SetZkratka(const std::string& text);

    // The scale number (0 and not settable here).
    virtual double GetScale() const { return 0; }
    virtual void SetScale(double) {}
    // Width and height on paper: the rectangle divided by the scale (0 without one).
    virtual double PageWidth() const;
    virtual double PageHeight() const;

    // The sheet of the same level beside this one; null here.
    virtual TMapSpace* NeighbourSheet(Side side);
    // The name and full name of the neighbour of the same level, computed
    // from the root; empty here.
    virtual std::string NeighbourName(Side side, bool full);
    // The sheet itself or its nearest owner that is a TSMO.
    virtual TSMO* Root();
    // A new copy of the sheet with its sub-sheets (the caller's).
    virtual TMapSpace* SelfCopyWithDetail();
    // The owning 1:50000 sheet's name, two spaces and ColRowText; empty
    // outside a 1:50000 sheet.
    virtual std::string FullName();
    // The position of the sheet within its 1:50000 sheet; empty here.
    virtual std::string ColRowText();
    // Makes the sub-sheets (those that exist are kept); nothing here.
    virtual void BuildDetail() {}

    // The level (scale number) of the sheet's family, 0 for none, and the
    // distance (X, Y) to the centre of a neighbour.
    virtual std::int32_t SheetLevel() const { return 0; }
    virtual TWorldPoint NeighbourOffset() const { return {}; }

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

protected:
    // The centre moved to the neighbour on that side.
    TWorldPoint NeighbourPoint(Side side) const;
    // A new sheet of the class with the rectangle and the values copied.
    virtual TMapSpace* NewCopy();

private:
    std::string zkratka_;
};

// A sheet of a free scale.
class TUserMapSpace : public TMapSpace {
    FP_CLASS(TUserMapSpace, TMapSpace)
public:
    using TMapSpace::TMapSpace;
    double GetScale() const override { return scale_; }
    void SetScale(double scale) override { scale_ = scale; }

private:
    double scale_ = 0;
};

// A sheet bound to the base-map grid (its member "ZM").
class TZMSpace : public TMapSpace {
    FP_CLASS(TZMSpace, TMapSpace)
public:
    using TMapSpace::TMapSpace;
    // The member "ZM", made when missing.
    TMapsZM* Grid();
    double GetScale() const override;
    // The grid's Scale := the rounded value.
    void SetScale(double scale) override;
    double GetAngle() const;
    double GetRAngle() const { return -GetAngle(); }

private:
    TMapsZM* FindGrid() const;
};

// A 1:2000 sheet.
class TSMO_2 : public TMapSpace {
    FP_CLASS(TSMO_2, TMapSpace)
public:
    using TMapSpace::TMapSpace;
    static constexpr std::int32_t kUnset = std::numeric_limits<std::int32_t>::max();
    std::int32_t Col = kUnset;
    std::int32_t Row = kUnset;

    double GetScale() const override { return 2000; }
    std::int32_t SheetLevel() const override { return 2000; }
    TWorldPoint NeighbourOffset() const override { return {1250, 1000}; }
    TMapSpace* NeighbourSheet(Side side) override;
    std::string NeighbourName(Side side, bool full) override;
    std::string ColRowText() override;

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;
};

// A 1:5000 sheet.
class TSMO_5 : public TSMO_2 {
    FP_CLASS(TSMO_5, TSMO_2)
public:
    using TSMO_2::TSMO_2;
    double GetScale() const override { return 5000; }
    std::int32_t SheetLevel() const override { return 5000; }
    TWorldPoint NeighbourOffset() const override { return {2500, 2000}; }
    TMapSpace* NeighbourSheet(Side side) override;
    TMapSpace* SelfCopyWithDetail() override;
    std::string ColRowText() override;
    // Its four 1:2000 sheets.
    void BuildDetail() override;
    // The 1:2000 sheet (i, j), i, j in {0, 1}, made and indexed when missing.
    virtual TSMO_2* NewSheet2(int i, int j);

    void WriteData(fw::LegacyWriter& writer) override;
    void ReadData(fw::LegacyReader& reader) override;

protected:
    TMapSpace* NewCopy() override;
};

// A 1:10000 sheet.
class TSMO_10 : public TSMO_5 {
    FP_CLASS(TSMO_10, TSMO_5)
public:
    using TSMO_5::TSMO_5;
    double GetScale() const override { return 10000; }
    std::int32_t SheetLevel() const override { return 10000; }
    TWorldPoint NeighbourOffset() const override { return {5000, 4000}; }
    TMapSpace* NeighbourSheet(Side side) override;
    // Its four 1:5000 sheets (nothing while Col or Row is unset).
    void BuildDetail() override;
    // The 1:5000 sheet of the 1:50000 position, made and indexed when missing.
    virtual TSMO_5* NewSheet5(std::int32_t col, std::int32_t row);
};

// A 1:25000 quarter of a 1:50000 sheet (a member, not indexed).
class TSMO_25 : public TSMO_5 {
    FP_CLASS(TSMO_25, TSMO_5)
public:
    using TSMO_5::TSMO_5;
    double GetScale() const override { return 25000; }
    std::int32_t SheetLevel() const override { return 25000; }
    TWorldPoint NeighbourOffset() const override { return {12500, 10000}; }
    TMapSpace* NeighbourSheet(Side side) override;
    TMapSpace* SelfCopyWithDetail() override;
    std::string ColRowText() override;
    // A quarter has no 1:2000 sheets of its own: its detail is the 1:5000
    // sheets FillWithSheets5 adds.
    void BuildDetail() override {}
    // Adds the 1:5000 sheets of the quarter's 1:50000 sheet that lie in it.
    virtual void FillWithSheets5();
};

// A 1:50000 sheet.
class TSMO_50 : public TSMO_10 {
    FP_CLASS(TSMO_50, TSMO_10)
public:
    using TSMO_10::TSMO_10;
    double GetScale() const override { return 50000; }
    std::int32_t SheetLevel() const override { return 50000; }
    TWorldPoint NeighbourOffset() const override { return {25000, 20000}; }
    TMapSpace* NeighbourSheet(Side side) override;
    std::string ColRowText() override { return {}; }
    // The 1:10000 sheets, then the quarters.
    void BuildDetail() override;

    // The 1:10000 sheet of the position (rounded down to even numbers),
    // made and indexed when missing.
    virtual TSMO_10* NewSheet10(std::int32_t col, std::int32_t row);
    // Quarter 1..4, made as the first member when missing.
    virtual TSMO_25* NewSheet25(int quarter);
    virtual void BuildSheets10();
    virtual void BuildSheets25();
    virtual TMapSpace* SelfCopyWithDetail10();
    virtual TMapSpace* SelfCopyWithDetail25();
    TMapSpace* SelfCopyWithDetail() override;

    // Look-ups only: the 1:10000 sheet of the even position, its 1:5000
    // sheet of the position, the quarter numbered n; null when missing.
    TSMO_10* Sheet10At(std::int32_t col, std::int32_t row);
    TSMO_5* Sheet5At(std::int32_t col, std::int32_t row);
    TSMO_25* Quarter(std::int32_t n);
};

// The grid root: its index holds the 1:50000 sheets.
class TSMO : public TSMO_50 {
    FP_CLASS(TSMO, TSMO_50)
public:
    using TSMO_50::TSMO_50;
    // The national grid's coordinate system (number 1).
    TWCS* GetWCS() const;
    virtual TSMO_50* NewSheet50();
    virtual void AddSheet(TSMO_50* sheet) { Insert(sheet); }
    // A new indexed 1:50000 sheet at column col and row row of the national
    // grid, with its abbreviation and name.
    virtual TSMO_50* CreateSheet(std::int32_t col, std::int32_t row, const std::string& abbreviation,
                                 const std::string& name);
    // The grid itself.
    TElement* CreateEnvelope() override { return this; }
};

namespace map {

// The names of the sheets at a world point, computed from the root.
struct SheetNames {
    std::string name50 = {}, full50 = "Není";
    std::string name25, full25;
    std::string name10, full10;
    std::string name5, full5;
    std::string name2, full2;
};
SheetNames SheetNamesAt(TSMO* root, double x, double y);
// The position in a 1:50000 sheet (col, row of 2.5 x 2 km) and the
// quarter numbers of the 1:25000 and 1:2000 levels of a point.
struct SheetPosition {
    std::int32_t col = 0, row = 0, quarter25 = 0, quarter2 = 0;
};
SheetPosition PositionIn(const TSMO_50& sheet, double x, double y);
// The name of the level (a scale number) out of the names.
std::string NameOfLevel(const SheetNames& names, std::int32_t level, bool full);

void registerMapSheets();

}  // namespace map
