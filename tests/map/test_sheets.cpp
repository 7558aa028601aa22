// The map sheet hierarchy: sheets of the derived state map, their names,
// neighbours and sub-sheets, both model-file forms, and their drawing.
#include <gtest/gtest.h>

#include <memory>

#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "map/E_MSpace.h"
#include "map/E_zm.h"
#include "map/I_mspace.h"
#include "map/Map.h"
#include "tests/graphics/devices_fixture.h"
#include "tests/graphics/fixture.h"

namespace {

using devtest::Op;
using Side = TMapSpace::Side;
namespace gfx = platform::gfx;

// A grid of four 1:50000 sheets: columns 20 (east) and 21, rows 50 (north) and 51.
class SheetTest : public devtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        map::registerMap();
        root = std::make_unique<TSMO>("SMO");
        // The arguments are column, row, short mark and name. The mark is deliberately a letter
        // too long here, and the name is what GetName returns for a 1:50000 sheet.
        ne = root->CreateSheet(20, 50, "BRNOX", "Brno");
        nw = root->CreateSheet(21, 50, "BLAN", "Blansko");
        se = root->CreateSheet(20, 51, "HUST", "Hustopeče");
        sw = root->CreateSheet(21, 51, "IVAN", "Ivančice");
    }
    // The centre of the 2.5 x 2 km cell (col, row) of a 1:50000 sheet.
    static TWorldPoint Cell(TSMO_50* s, int col, int row) {
        // Columns count westwards from the east edge and rows southwards from the north edge, so
        // both are subtracted. For cell (3, 7) of ne this gives x = -500000 - 7500 - 1250 =
        // -508750 and y = -1000000 - 14000 - 1000 = -1015000.
        return {s->GetMaxX() - col * 2500 - 1250, s->GetMaxY() - row * 2000 - 1000};
    }

    std::unique_ptr<TSMO> root;
    // The fixture deletes only the root. These are plain pointers to sheets the root created, so
    // use them only while it lives.
    TSMO_50 *ne = nullptr, *nw = nullptr, *se = nullptr, *sw = nullptr;
};

TEST_F(SheetTest, SheetsOfTheGrid) {
    // The box lists min x, min y, max x, max y. A sheet is 25 km wide and 20 km high, and its
    // numbers give the east and north edges: column 20 ends at -20 * 25000 = -500000 and row 50 at
    // -50 * 20000 = -1000000.
    EXPECT_EQ(ne->Box(), (TWorldBox{-525000, -1020000, -500000, -1000000}));
    EXPECT_EQ(ne->GetZkratka(), "BRNO");  // cut to four letters
    // The cut counts letters, not bytes: in UTF-8 the kept four letters take seven bytes, and a
    // cut after four bytes would leave only two of them.
    ne->SetPropertyValue("Zkratka", "ŽĎÁRX");
    EXPECT_EQ(ne->GetZkratka(), "ŽĎÁR");
    ne->SetZkratka("BRNO");
    EXPECT_EQ(root->Box(), (TWorldBox{-550000, -1040000, -500000, -1000000}));
    // x = -510000 lies in column 20 and y = -1030000 in row 51, hence the south-eastern sheet.
    EXPECT_EQ(root->FindAt(-510000, -1030000), se);
    EXPECT_EQ(ne->GetScale(), 50000);
    ne->SetPropertyValue("Scale", "7");  // fixed
    // The page width is in metres and follows from the scale: 25000 / 50000 = 0.5, printed with a
    // decimal comma. Had the write of 7 been taken, this value would differ.
    EXPECT_EQ(ne->GetPropertyValue("PageWidth"), "0,5");
    EXPECT_EQ(ne->GetPropertyValue("Jmeno"), "Brno");
    // The two trailing spaces are the separator before a sub-sheet's number, and they stay when no
    // number follows, so comparisons must include them.
    EXPECT_EQ(ne->FullName(), "Brno  ");
    EXPECT_EQ(ne->Root(), root.get());
    EXPECT_EQ(root->CreateEnvelope(), root.get());
}

TEST_F(SheetTest, PositionsAndQuarters) {
    struct Case {
        int col, row, quarter;
    };
    // Quarters number 1 north-west, 2 north-east, 3 south-west, 4 south-east. The sheet splits
    // after five cells each way, so cells 4 and 5 are the last and first on either side of the
    // cut.
    for (const Case& c : {Case{5, 4, 1}, Case{4, 5, 4}, Case{5, 5, 3}, Case{0, 0, 2}, Case{9, 9, 3}}) {
        const TWorldPoint p = Cell(ne, c.col, c.row);
        const map::SheetPosition pos = map::PositionIn(*ne, p.x, p.y);
        EXPECT_EQ(pos.col, c.col);
        EXPECT_EQ(pos.row, c.row);
        EXPECT_EQ(pos.quarter25, c.quarter) << c.col << "/" << c.row;
    }
    // The 1:2000 quarters of cell 0/0: east half first.
    EXPECT_EQ(map::PositionIn(*ne, ne->GetMaxX() - 600, ne->GetMaxY() - 500).quarter2, 2);
    // A cell is 2500 by 2000 m, so its quarters meet 1250 m from the east edge and 1000 m from the
    // north edge. Here 1900 is past the first limit and 500 is short of the second: north-west,
    // quarter 1.
    EXPECT_EQ(map::PositionIn(*ne, ne->GetMaxX() - 1900, ne->GetMaxY() - 500).quarter2, 1);
    EXPECT_EQ(map::PositionIn(*ne, ne->GetMaxX() - 1900, ne->GetMaxY() - 1500).quarter2, 3);
    EXPECT_EQ(map::PositionIn(*ne, ne->GetMaxX() - 600, ne->GetMaxY() - 1500).quarter2, 4);
}

TEST_F(SheetTest, SubSheetsAndTheirNames) {
    TSMO_10* odd = ne->NewSheet10(3, 7);
    // A 1:10000 sheet covers two by two cells and is known by its even north-eastern cell. Cell
    // (3, 7) rounds down to (2, 6), so both calls must return the same object.
    EXPECT_EQ(odd, ne->NewSheet10(2, 6));
    EXPECT_EQ(odd->GetName(), "BRNO 2-6");
    // East edge -500000 - 2 * 2500 = -505000, north edge -1000000 - 6 * 2000 = -1012000; the sheet
    // is 5000 by 4000 m.
    EXPECT_EQ(odd->Box(), (TWorldBox{-510000, -1016000, -505000, -1012000}));
    ne->BuildDetail();
    EXPECT_EQ(ne->ColumnCount(), 5);
    // BuildDetail fills in the missing sheets and keeps those already made, so pointers taken
    // earlier stay good. The lookup accepts any cell the sheet covers, not just its even one.
    EXPECT_EQ(ne->Sheet10At(3, 7), odd);  // reused
    TSMO_25* q1 = ne->Quarter(1);
    ASSERT_NE(q1, nullptr);
    EXPECT_EQ(q1->GetName(), "BRNO25-1");
    EXPECT_EQ(q1->Box(), (TWorldBox{-525000, -1010000, -512500, -1000000}));
    EXPECT_EQ(q1->FullName(), "Brno  25-1");

    odd->BuildDetail();
    // The 1:5000 sheet was built through the 1:10000 sheet, yet the 1:50000 sheet finds it, using
    // the same cell numbers.
    TSMO_5* five = ne->Sheet5At(3, 7);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetName(), "BRNO 3-7");
    EXPECT_EQ(five->FullName(), "Brno  3-7");
    five->BuildDetail();
    // 600 m from the east edge is in the east half and 1500 m from the north edge in the south
    // half, which is number 4.
    auto* two = dynamic_cast<TSMO_2*>(five->FindAt(five->GetMaxX() - 600, five->GetMaxY() - 1500));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Cislo, 4);
    EXPECT_EQ(two->GetName(), "BRNO 3-7 / 4");
    EXPECT_EQ(two->FullName(), "Brno  3-7 / 4");

    // Names at points read like the sheets there.
    const TWorldPoint p = Cell(ne, 3, 7);
    const map::SheetNames names = map::SheetNamesAt(root.get(), p.x, p.y);
    EXPECT_EQ(names.name10, odd->GetName());
    EXPECT_EQ(names.full10, odd->FullName());
    EXPECT_EQ(names.name5, five->GetName());
    // Column 3 is below 5 (east) and row 7 is not (south), so the 1:25000 quarter is 4, although
    // this point is asked for by coordinates alone.
    EXPECT_EQ(names.full25, "Brno  25-4");
    // The point (0, 0) lies east and north of the whole grid. Only the full 1:50000 name then says
    // so in words; the others checked are empty.
    const map::SheetNames outside = map::SheetNamesAt(root.get(), 0, 0);
    EXPECT_EQ(outside.full50, "Není");
    EXPECT_EQ(outside.name50, "");
    EXPECT_EQ(outside.full10, "");
}

TEST_F(SheetTest, Neighbours) {
    // A missing neighbour shows in three ways: a null sheet, the word "Není" as the full name and
    // an empty short name.
    EXPECT_EQ(ne->NeighbourSheet(Side::Top), nullptr);
    EXPECT_EQ(ne->GetPropertyValue("TopMSFullName"), "Není");
    EXPECT_EQ(ne->GetPropertyValue("TopMSName"), "");
    EXPECT_EQ(ne->NeighbourSheet(Side::Bottom), se);
    EXPECT_EQ(ne->NeighbourSheet(Side::Left), nw);
    EXPECT_EQ(ne->GetPropertyValue("LeftMSName"), "Blansko");
    EXPECT_EQ(ne->GetPropertyValue("BottomMSFullName"), "Hustopeče  ");

    ne->BuildDetail();
    // The sheet west of the border must have its own 1:10000 sheets before a neighbour can be
    // found across it.
    nw->BuildSheets10();
    TSMO_10* edge = ne->Sheet10At(8, 0);  // the western column of the sheet
    // Column 8 is the last even column of ne. One step further west leaves that sheet and enters
    // the easternmost column, 0, of nw.
    EXPECT_EQ(edge->NeighbourSheet(Side::Left), nw->Sheet10At(0, 0));
    EXPECT_EQ(edge->GetPropertyValue("LeftMSName"), "BLAN 0-0");
    EXPECT_EQ(edge->NeighbourSheet(Side::Top), nullptr);
    EXPECT_EQ(edge->GetPropertyValue("TopMSName"), "");
    EXPECT_EQ(ne->Quarter(2)->NeighbourSheet(Side::Left), ne->Quarter(1));
    EXPECT_EQ(ne->Quarter(2)->GetPropertyValue("BottomMSName"), "BRNO25-4");

    TSMO_10* corner = ne->Sheet10At(0, 0);
    corner->BuildDetail();
    TSMO_5* five = ne->Sheet5At(0, 0);
    EXPECT_EQ(five->NeighbourSheet(Side::Left), ne->Sheet5At(1, 0));
    five->BuildDetail();
    auto* two = dynamic_cast<TSMO_2*>(five->FindAt(five->GetMaxX() - 1900, five->GetMaxY() - 500));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->Cislo, 1);
    EXPECT_EQ(two->ColRowText(), "0-0 / 1");
    // 1:2000 sheets are in no index: no neighbour sheets, but their names.
    EXPECT_EQ(two->NeighbourSheet(Side::Right), nullptr);
    EXPECT_EQ(two->GetPropertyValue("RightMSName"), "BRNO 0-0 / 2");
    // Quarter 1 is in the west half of cell 0-0, so going left crosses into cell 1-0 and meets its
    // eastern quarter, 2. Going right stays in the cell.
    EXPECT_EQ(two->GetPropertyValue("LeftMSFullName"), "Brno  1-0 / 2");
}

TEST_F(SheetTest, CopiesWithDetail) {
    TSMO_10* ten = ne->NewSheet10(2, 2);
    // The sub-sheets are built on the copy, which the caller owns; the source keeps an empty
    // index, as checked below.
    std::unique_ptr<TMapSpace> copy(ten->SelfCopyWithDetail());
    EXPECT_EQ(copy->GetName(), " ");
    EXPECT_EQ(copy->Box(), ten->Box());
    EXPECT_EQ(static_cast<TSMO_10*>(copy.get())->Col, 2);
    EXPECT_EQ(copy->ColumnCount(), 2);  // four 1:5000 sheets
    EXPECT_TRUE(ten->IsIndexEmpty());

    std::unique_ptr<TMapSpace> quarters(ne->SelfCopyWithDetail25());
    EXPECT_EQ(quarters->MemberCount(), 4u);  // no index
    std::unique_ptr<TMapSpace> tens(ne->SelfCopyWithDetail10());
    EXPECT_EQ(tens->ColumnCount(), 5);

    // The 1:5000 sheets and the quarters must both exist before the quarter is copied, as the copy
    // is filled from them. Sheet 2-2 covers columns and rows 2 to 3, wholly inside quarter 2, so
    // all four of its sheets are taken.
    ten->BuildDetail();
    ne->BuildSheets25();
    // Unlike the copies above, this one must not go into a unique_ptr, which would become a second
    // owner beside the root.
    TMapSpace* filled = ne->Quarter(2)->SelfCopyWithDetail();  // kept by the root too
    EXPECT_EQ(filled->Root(), root.get());
    EXPECT_EQ(filled->MemberCount(), 4u);  // the 1:5000 sheets of 10k sheet 2-2 in quarter 2
    EXPECT_EQ(filled->GetName(), " ");
}

TEST_F(SheetTest, OlderFormWritesColumnAndRowTwice) {
    using namespace gbytes;
    TSMO_5 five("F 1-2");
    five.SetRectangle(new TRectangle(0, 0, 2500, 2000));
    five.Cislo = 3;
    five.SetZkratka("ABC");
    five.Selected = true;
    five.Col = 1;
    five.Row = 2;
    const Bytes colRow = raw32(1) + raw32(2);
    // The legacy form in order: class name, element name, box, sheet number, short mark, the
    // Boolean Selected (9 when true), scale, then the column and row pair twice.
    const Bytes golden = "TPF0" + kBegin + s("TSMO_5") + i8(0) + kBegin + kEnd + s("F 1-2") + ext(0) + ext(0) +
                         ext(2500) + ext(2000) + i8(-1) + i8(3) + s("ABC") + b({9}) + ext(5000) + colRow + colRow +
                         kEnd;
    fw::ModelWriter writer;
    EXPECT_EQ(writer.WriteLegacy(&five), golden);
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(golden));
    auto* read = dynamic_cast<TSMO_5*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Col, 1);
    EXPECT_EQ(read->Row, 2);
    EXPECT_TRUE(read->Selected);
    EXPECT_EQ(read->GetZkratka(), "ABC");
    // Writing the element just read must give the same bytes, which shows that the reader consumes
    // both pairs and keeps one.
    EXPECT_EQ(writer.WriteLegacy(read), golden);

    // A 1:2000 sheet holds them once; a damaged Boolean is refused.
    TSMO_2 two("T");
    two.Col = 1;
    two.Row = 0;
    // A sheet never given a rectangle is written with an inverted box: both minima 1e30 and both
    // maxima -1e30. Selected was left unset, so its byte is 8 where the golden bytes above have 9.
    EXPECT_EQ(writer.WriteLegacy(&two), "TPF0" + kBegin + s("TSMO_2") + i8(0) + kBegin + kEnd + s("T") +
                                            ext(1e30) + ext(1e30) + ext(-1e30) + ext(-1e30) + i8(-1) + i8(0) + s("") +
                                            b({8}) + ext(2000) + raw32(1) + raw32(0) + kEnd);
    Bytes damaged = golden;
    // The search includes the scale that follows, since a byte of 9 alone could match elsewhere.
    // The new value 7 is neither of the two Boolean bytes, 8 and 9.
    damaged[damaged.find(b({9}) + ext(5000))] = 7;
    EXPECT_EQ(std::unique_ptr<TElement>(reader.Read(damaged)), nullptr);
    EXPECT_EQ(ui->texts().back(), "Chyba při čtení elementu: TSMO_5");
}

TEST_F(SheetTest, GridSavedAndReloaded) {
    // The order matters: the 1:10000 sheet at (0, 0) exists only after the first call, and the
    // second builds its 1:5000 sheets.
    ne->BuildDetail();
    ne->Sheet10At(0, 0)->BuildDetail();
    fw::ModelWriter writer;
    const std::string bytes = writer.Write(root.get());
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(bytes));
    auto* grid = dynamic_cast<TSMO*>(back.get());
    ASSERT_NE(grid, nullptr);
    auto* brno = dynamic_cast<TSMO_50*>(grid->FindAt(-510000, -1010000));
    ASSERT_NE(brno, nullptr);
    EXPECT_EQ(brno->GetName(), "Brno");
    EXPECT_EQ(brno->GetZkratka(), "BRNO");
    EXPECT_EQ(brno->Quarter(3)->GetName(), "BRNO25-3");
    TSMO_5* five = brno->Sheet5At(1, 1);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->GetName(), "BRNO 1-1");
    // The links upwards must lead to the grid that was read, not to the fixture's root, which is
    // still alive beside it.
    EXPECT_EQ(five->Root(), grid);
    EXPECT_EQ(five->GetPropertyValue("TopMSName"), "BRNO 1-0");
    EXPECT_EQ(five->NeighbourSheet(Side::Top), brno->Sheet5At(1, 0));
    EXPECT_EQ(brno->NeighbourSheet(Side::Left)->GetName(), "Blansko");
}

TEST_F(SheetTest, ZMSpaceFollowsItsGrid) {
    TZMSpace sheet;
    EXPECT_EQ(sheet.GetScale(), 200000);
    // The scale is read with a decimal comma and rounded to a whole number, so 24999.6 becomes
    // 25000 in the grid.
    sheet.SetPropertyValue("Scale", "24999,6");
    ASSERT_NE(sheet.Grid(), nullptr);
    EXPECT_EQ(sheet.Grid()->Scale, 25000);
    EXPECT_EQ(sheet.Grid()->GetName(), "ZM");
    sheet.Grid()->SetMapName("24-31-05");
    sheet.Grid()->Scale = 25000;
    EXPECT_EQ(sheet.GetAngle(), sheet.Grid()->GetAngle());
    EXPECT_EQ(sheet.GetRAngle(), -sheet.GetAngle());
    fw::ModelWriter writer;
    fw::ModelReader reader;
    std::unique_ptr<TElement> back(reader.Read(writer.Write(&sheet)));
    auto* read = dynamic_cast<TZMSpace*>(back.get());
    ASSERT_NE(read, nullptr);
    // A grid read from the file and added beside one already there would give two members.
    EXPECT_EQ(read->MemberCount(), 1u);  // the grid alone
    EXPECT_EQ(read->Grid()->Scale, 25000);
    EXPECT_EQ(read->Grid()->GetMapName(), "24-310");  // no 1:25000 quarter chosen
    TUserMapSpace user;
    user.SetScale(1234);
    EXPECT_EQ(user.GetScale(), 1234);
}

TEST_F(SheetTest, DrawnInTheColourOfTheirLevel) {
    ne->BuildSheets10();
    gfx::RecordingCanvas canvas(800, 600);
    canvas.setDpi(254);
    TCanvasDevice device;
    // At 254 dpi a pixel is 0.1 mm, which at 1:500000 is 50 m. The 800 by 600 canvas therefore
    // shows 40 by 30 km around the centre of ne, enough to touch all four sheets.
    device.Projection()->Setup({ne->CenterX(), ne->CenterY()}, nullptr, 500000);  // 50 m a pixel
    device.SetCanvas(&canvas);
    TSMO_Interpret interpret;
    interpret.AttachDevice(&device);
    interpret.SetInput(root.get());
    interpret.Execute();
    interpret.DetachDevice();
    const auto rects = canvas.callsOf(Op::Rectangle);
    ASSERT_EQ(rects.size(), 1u + 4u + 25u);  // the root, its sheets, and the 1:10000 sheets
    int red = 0;
    // Red is the low byte of a colour, so 255 is pure red; only the 25 sheets at 1:10000 use it.
    for (const gfx::Call* c : rects) red += c->pen.color == 255;
    EXPECT_EQ(red, 25);
    EXPECT_EQ(rects[0]->brush.style, gfx::bsClear);
    const auto texts = canvas.callsOf(Op::TextOut);
    ASSERT_EQ(texts.size(), rects.size());
    // The sheet is 20 km high, 400 pixels at 50 m each. The font takes a seventh of that in
    // integer division, 57 pixels.
    for (const gfx::Call* c : texts)
        if (c->text == "Brno") EXPECT_EQ(c->font.height, 400 / 7);

    gfx::RecordingCanvas far(800, 600);
    far.setDpi(254);
    device.Projection()->SetScale(1000000);  // 1:10000 names no longer shown
    device.SetCanvas(&far);
    // The interpreter keeps its input after being detached, so only the device has to be attached
    // again.
    interpret.AttachDevice(&device);
    interpret.Execute();
    interpret.DetachDevice();
    // A pixel is now 100 m, so a 1:10000 sheet shrinks from 100 by 80 to 50 by 40 pixels and loses
    // its name. The root and the four 1:50000 sheets keep theirs.
    EXPECT_EQ(far.callsOf(Op::TextOut).size(), 5u);
}

}  // namespace
