// Spatial entities, object registers and GIS attribute holders.
#include <gtest/gtest.h>

#include "map/E_Ferum.h"
#include "map/E_Register.h"
#include "map/E_Space.h"
#include "tests/map/gis_fixture.h"

namespace {

using platform::db::FieldType;
using platform::db::Value;

// Builds an outline from its corners, without repeating the first one at the end. AddAndExtend
// also grows the element's box with each point. The caller owns the result until it hands it on,
// for example to AddHole.
TAreaElement* Ring(std::initializer_list<TWorldPoint> points) {
    auto* area = new TAreaElement();
    for (const TWorldPoint& p : points) area->AddAndExtend(new T2DCoordinate(p.x, p.y));
    return area;
}

// Same construction for an open line; the order of the points is the line's direction, which the
// boundary tests below depend on.
TPolyLineElement* Line(std::initializer_list<TWorldPoint> points) {
    auto* line = new TPolyLineElement();
    for (const TWorldPoint& p : points) line->AddAndExtend(new T2DCoordinate(p.x, p.y));
    return line;
}

using SpaceEntities = GisTest;

TEST_F(SpaceEntities, Nearness) {
    TPointElement point;
    point.SetX(0);
    point.SetY(0);
    T2DCoordinate at(3, 4);
    // The point (3, 4) is exactly 5 from the origin. The limit itself does not count as near, and
    // the sign of the distance is ignored.
    EXPECT_FALSE(point.IsNear(&at, 5));
    EXPECT_TRUE(point.IsNear(&at, 5.001));
    EXPECT_TRUE(point.IsNear(&at, -5.001));
    EXPECT_FALSE(point.IsNear(nullptr, 100));

    std::unique_ptr<TPolyLineElement> single(Line({{0, 0}}));
    T2DCoordinate origin(0, 0);
    // A line of one point has no segment to measure against, so nothing is near it, not even a
    // point at distance zero.
    EXPECT_FALSE(single->IsNear(&origin, 10));
    std::unique_ptr<TPolyLineElement> line(Line({{0, 0}, {10, 0}}));
    // Both points are 0.5 from the line's nearest point. Only the first counts, because its
    // perpendicular meets the segment between its ends.
    T2DCoordinate above(5, 0.5), beyond(10.5, 0);
    EXPECT_TRUE(line->IsNear(&above, 1));
    EXPECT_FALSE(line->IsNear(&beyond, 1));  // level with the end, but past it

    std::unique_ptr<TAreaElement> square(Ring({{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
    // An area tests the whole square around the point, not the distance to an edge. With distance
    // 1 the second square starts at x = 0.5 - 1 = -0.5, outside the area.
    T2DCoordinate inside(5, 5), edge(0.5, 5);
    EXPECT_TRUE(square->IsNear(&inside, 1));
    EXPECT_FALSE(square->IsNear(&edge, 1));  // the square around the point leaves the rectangle
}

TEST_F(SpaceEntities, SignedAreasAndHoles) {
    std::unique_ptr<TAreaElement> cw(Ring({{0, 0}, {0, 1}, {1, 1}, {1, 0}}));
    // Clockwise outlines have positive area and counter-clockwise ones negative.
    EXPECT_DOUBLE_EQ(cw->Area1(), 1);
    cw->AddHole(Ring({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}));
    EXPECT_DOUBLE_EQ(cw->Area1(), 0.75);
    // SavedArea keeps the outline's own area, while Area1 takes the hole off: 1 - 0.5 * 0.5 =
    // 0.75.
    EXPECT_DOUBLE_EQ(cw->SavedArea, 1);
    std::unique_ptr<TAreaElement> ccw(Ring({{0, 0}, {1, 0}, {1, 1}, {0, 1}}));
    EXPECT_DOUBLE_EQ(ccw->Area1(), -1);
    ccw->AddHole(Ring({{0.25, 0.25}, {0.25, 0.75}, {0.75, 0.75}, {0.75, 0.25}}));
    // The hole's 0.25 is subtracted from the signed value, so a counter-clockwise outline grows in
    // magnitude: -1 - 0.25 = -1.25. Code that needs a true size must see to the direction first.
    EXPECT_DOUBLE_EQ(ccw->Area1(), -1.25);

    auto* hole = static_cast<TAreaElement*>(cw->Holes()->Member(0));
    EXPECT_TRUE(hole->IsHole);
    EXPECT_EQ(hole->HoleOwnerArea(), cw.get());
    EXPECT_EQ(cw->FindHoleContaining(0.5, 0.5), hole);
    EXPECT_TRUE(cw->ContainsPoint(0.1, 0.1));
    // The point is inside the outline but also inside the hole, and the hole wins.
    EXPECT_FALSE(cw->ContainsPoint(0.5, 0.5));
    EXPECT_EQ(std::unique_ptr<TAreaElement>(new TAreaElement())->Area1(), 0);
}

TEST_F(SpaceEntities, IsDoneLivesInTheId) {
    TPointElement point;
    point.ID = 17;
    // The flag has no storage of its own: done is ID 0 and not done is ID -1. Setting it either
    // way loses the previous ID, here 17.
    point.SetIsDone(true);
    EXPECT_EQ(point.ID, 0);
    EXPECT_TRUE(point.GetIsDone());
    point.SetIsDone(false);
    EXPECT_EQ(point.ID, -1);
    EXPECT_FALSE(point.GetIsDone());
}

TEST_F(SpaceEntities, AreaOfBoundaryLines) {
    TPolyLineAreaElement area;
    area.AppendCoords(Line({{0, 0}, {2, 0}, {2, 2}}), true);
    // The second line is stored from (0, 0) to (2, 2) but added as running backwards, so the
    // boundary goes on from (2, 2) to (0, 2) and (0, 1).
    area.AppendCoords(Line({{0, 0}, {0, 1}, {0, 2}, {2, 2}}), false);
    // Each line leaves out its last point, as the next line begins there: 3 - 1 plus 4 - 1 gives
    // 5.
    EXPECT_EQ(area.CoordsCount(), 5);
    EXPECT_EQ(area.Coord(2)->Point(), (TWorldPoint{2, 2}));
    EXPECT_EQ(area.Coord(3)->Point(), (TWorldPoint{0, 2}));
    EXPECT_EQ(area.Coord(5), nullptr);
    std::unique_ptr<TAreaElement> made(area.MakeArea());
    // The finished area repeats its first point at the end, so it has one point more than the
    // boundary counts.
    ASSERT_EQ(made->CoordsCount(), 6);
    EXPECT_EQ(made->Coord(5)->Point(), made->Coord(0)->Point());
    EXPECT_DOUBLE_EQ(area.Area1(), -4);  // counter-clockwise
    EXPECT_TRUE(area.PointInOutline(0.5, 1.5));
    EXPECT_FALSE(area.PointInOutline(2.5, 1));
}

TEST_F(SpaceEntities, DirectionBits) {
    TPolyLineAreaElement area;
    for (int i = 0; i < 10; ++i) area.AppendCoords(Line({{0, 0}, {1, double(i)}}), i == 0 || i == 9);
    EXPECT_EQ(area.DirectionBytes().size(), 2u);
    EXPECT_EQ(area.GetLinesOriginesHex(), "0102");
    EXPECT_FALSE(area.LineForward(-1));
    EXPECT_FALSE(area.LineForward(99));
    // An odd last digit makes no whole byte and is dropped.
    area.SetLinesOriginesHex("FF0");
    EXPECT_EQ(area.GetLinesOriginesHex(), "FF");

    TPolyLineAreaElement three;
    three.AppendCoords(Line({{0, 0}, {1, 0}}), true);
    three.AppendCoords(Line({{1, 0}, {1, 1}}), false);
    three.AppendCoords(Line({{1, 1}, {0, 0}}), true);
    // Removing a line must remove its bit too, or the later lines would take over their
    // neighbours' directions. Forward, backward, forward becomes backward, forward.
    three.FreeElement(three.Member(0));
    ASSERT_EQ(three.MemberCount(), 2u);
    EXPECT_FALSE(three.LineForward(0));
    EXPECT_TRUE(three.LineForward(1));
    // Inserting shifts the bits from that place upwards: backward, forward becomes backward,
    // forward, forward.
    three.InsertLine(1, Line({{5, 5}, {6, 6}}), true);
    EXPECT_FALSE(three.LineForward(0));
    EXPECT_TRUE(three.LineForward(1));
    EXPECT_TRUE(three.LineForward(2));
}

TEST_F(SpaceEntities, LayerKeepsAnyNamedValue) {
    TPolyLineString layer;
    // The layer starts without such a property; setting a value under a new name creates it, while
    // a name never set is still reported as absent.
    EXPECT_TRUE(layer.SetPropertyValue("TYPE", "LIN"));
    EXPECT_EQ(layer.GetPropertyValue("TYPE"), "LIN");
    EXPECT_TRUE(layer.HasProperty("TYPE"));
    EXPECT_FALSE(layer.HasProperty("COLOR"));
}

using Registers = GisTest;

TEST_F(Registers, ObjectsByTypeAndSpaceId) {
    TBlockRegister block;
    auto* line = Line({{0, 0}, {1, 1}});
    auto* props = new TFerumLineProps();
    props->Cislo = 3;
    line->SetProperties(props);
    block.RegisterSpaceEntity(line);
    TObjectRegister* reg = block.GetObjectRegister('L');
    EXPECT_EQ(reg->GetName(), "L");
    // Objects are kept in slots indexed by their number, so number 3 needs slots 0 to 3. Slot 0 is
    // empty, and a number past the end finds nothing.
    EXPECT_EQ(reg->OwnerCount(), 4);
    EXPECT_EQ(block.GetObject('L', 3), line);
    EXPECT_EQ(block.GetObject('L', 4), nullptr);
    EXPECT_EQ(block.GetObject('L', 0), nullptr);
    EXPECT_EQ(props->OrigNo(), 3);
    EXPECT_EQ(props->ObjectRegister(), reg);

    // Numbers 0 and 500001 are not accepted as object numbers. The register for the type is still
    // there but gets no slot, and the block's box still grows to include the point.
    for (int id : {0, 500001}) {
        auto* point = new TPointElement();
        point->SetX(100 + id);
        point->SetY(-5);
        auto* pp = new TFerumPointProps();
        pp->Cislo = id;
        point->SetProperties(pp);
        block.RegisterSpaceEntity(point);
        EXPECT_EQ(block.GetObjectRegister('B')->OwnerCount(), 0);
        EXPECT_EQ(point->GetOwnersCount(), 0);
        EXPECT_GE(block.GetMaxX(), 100 + id);
        // The block took no hold of this point, as its owner count of 0 shows, so the test must
        // delete it.
        delete point;
    }
}

TEST_F(Registers, BlocksByNameAndClass) {
    TRegister reg;
    TBlockRegister* block = reg.GetOrCreateBlock("C:\\GIS\\B1.BLK", "TFerumBlockRegister");
    ASSERT_NE(block, nullptr);
    // Block names are compared without regard to case, as Windows paths are.
    EXPECT_EQ(reg.FindBlock("c:\\gis\\b1.blk"), block);
    EXPECT_EQ(reg.FindBlock(""), nullptr);
    // The class must be a kind of block register. Any other class gives null, and no member is
    // added to the register.
    EXPECT_EQ(reg.GetOrCreateBlock("X", "TStringElement"), nullptr);
    EXPECT_EQ(reg.MemberCount(), 1u);
    EXPECT_EQ(reg.GetOrCreateBlock("C:\\GIS\\B1.BLK", "TFerumBlockRegister"), block);
}

TEST_F(Registers, SharedIdSharesTheFirstHoldersDescription) {
    TFerumBlockRegister block;
    block.SetName("D:\\B.BLK");
    auto make = [&](std::int16_t druh) {
        auto* point = new TPointElement();
        auto* props = new TFerumPointProps();
        props->Cislo = 5;
        props->Druh = druh;
        point->SetProperties(props);
        block.RegisterSpaceEntity(point);
        return props;
    };
    // The order of registration decides which holder is the master, so the holder with kind 7 must
    // come first.
    TFerumPointProps* first = make(7);
    EXPECT_EQ(first->MasterProps(), first);
    TFerumPointProps* second = make(9);
    EXPECT_EQ(second->MasterProps(), first);
    EXPECT_EQ(first->MasterProps(), first);
    EXPECT_EQ(first->DBFName(), "D:\\B.BLK\\B0007.DBF");
    // The table name is the type letter and the kind in four digits, under the block's path. The
    // second holder has kind 9, but its name comes from the master's 7.
    EXPECT_EQ(second->DBFName(), "D:\\B.BLK\\B0007.DBF");
    EXPECT_EQ(block.GetObjectRegister('B')->OwnerAt(5)->GetName(), "B5:7");
    EXPECT_EQ(first->BlockName(), "D:\\B.BLK");
}

TEST_F(Registers, CloneCopiesPublishedValuesOnly) {
    TFerumTextProps props;
    props.ID = 33;
    props.SetName("x");
    props.Cislo = 12;
    props.Druh = 4;
    props.Height = 2.5;
    props.GetStartPoint()->SetX(7);
    // A clone starts as a new object and takes over the published values only: ID and name stay at
    // their defaults, -1 and the class name. The start point is copied as an object of its own, so
    // moving one does not move the other.
    std::unique_ptr<TSpaceEntityProps> clone(props.Clone());
    auto* text = dynamic_cast<TFerumTextProps*>(clone.get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Cislo, 12);
    EXPECT_EQ(text->Druh, 4);
    EXPECT_EQ(text->Height, 2.5);
    EXPECT_EQ(text->GetStartPoint()->GetX(), 7);
    EXPECT_NE(text->GetStartPoint(), props.GetStartPoint());
    EXPECT_EQ(text->ID, -1);
    EXPECT_EQ(text->GetName(), "TFerumTextProps");

    // Assign gives the entity a clone of the source's holder.
    TTextElement source, target;
    // The entity is given a clone because props lives on the stack and cannot be handed over.
    source.SetProperties(props.Clone());
    target.Assign(&source);
    ASSERT_NE(target.GetProperties(), nullptr);
    EXPECT_NE(target.GetProperties(), source.GetProperties());
    EXPECT_EQ(target.GetPropertyValue("Cislo"), "12");
}

TEST_F(Registers, HectaresAndOwnerNames) {
    TFerumBlockRegister block;
    auto* area = new TAreaElement();
    for (TWorldPoint p : {TWorldPoint{0, 0}, {0, 250}, {100, 250}, {100, 0}}) area->AddAndExtend(new T2DCoordinate(p.x, p.y));
    auto* props = new TFerumAreaProps();
    props->Cislo = 123;
    props->Druh = 5;
    area->SetProperties(props);
    block.RegisterSpaceEntity(area);
    // The sides are 100 and 250 m: 25000 square metres, or 2.5 hectares. The corners run
    // clockwise, which keeps the value positive.
    EXPECT_DOUBLE_EQ(props->Hektars(), 2.5);
    EXPECT_EQ(area->GetPropertyValue("Hektars"), "2,5");
    EXPECT_EQ(block.GetObjectRegister('P')->OwnerAt(123)->GetName(), "P123:5");
    EXPECT_EQ(area->GetSpaceID(), 123);
    EXPECT_EQ(props->PhysicalObjectType(), 'P');
}

TEST_F(Registers, AttributesOfTheObjectsRow) {
    const std::string blockDir = (dir / "B1.BLK").string();
    std::filesystem::create_directories(dir / "B1.BLK");
    // The block is a directory, and the table in it is named after the type letter P and the kind,
    // 12. The row is found by CISLO, so number 9 leads to the second row.
    gisfix::WriteAttributeTable(dir / "B1.BLK" / "P0012.DBF",
                                {{"CISLO", FieldType::Integer, 11}, {"POPIS", FieldType::Alpha, 20}},
                                {{Value(4), Value("smrk")}, {Value(9), Value("buk")}});
    TRegister* reg = WorldRegister(true);
    TBlockRegister* block = reg->GetOrCreateBlock(blockDir, "TFerumBlockRegister");
    auto* area = new TAreaElement();
    auto* props = new TFerumAreaProps();
    props->Cislo = 9;
    props->Druh = 12;
    area->SetProperties(props);
    block->RegisterSpaceEntity(area);

    EXPECT_TRUE(area->HasProperty("POPIS"));
    // A column can be named alone or with its table in front.
    EXPECT_TRUE(area->HasProperty("P0012.POPIS"));
    EXPECT_FALSE(area->HasProperty("PLOCHA"));
    EXPECT_EQ(area->GetPropertyValue("POPIS"), "buk");
    EXPECT_TRUE(area->SetPropertyValue("POPIS", "jedle"));
    EXPECT_FALSE(area->SetPropertyValue("PLOCHA", "1"));
    EXPECT_EQ(area->GetPropertyValue("POPIS"), "jedle");
    TFerumDBFTable* table = props->DBFTable();
    ASSERT_NE(table, nullptr);
    // After the write the table must not stay open for writing: it is either closed or open
    // read-only.
    EXPECT_TRUE(!table->Active() || table->File().readOnly());

    // A missing table: no attributes, nothing written.
    props->Druh = 13;
    // The table name is worked out from the current kind, so changing the kind turns the lookup
    // from P0012.DBF to P0013.DBF, which does not exist.
    EXPECT_FALSE(area->HasProperty("POPIS"));
    EXPECT_EQ(area->GetPropertyValue("POPIS"), "");
    EXPECT_FALSE(area->SetPropertyValue("POPIS", "x"));
}

}  // namespace
