// Reading GIS blocks: record readers, layers, area assembly and damaged blocks.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/E_type.h"
#include "map/E_Ferum.h"
#include "map/T_FerBlk.h"
#include "map/T_Ferum.h"
#include "platform/text/text.h"
#include "tests/map/gis_fixture.h"

namespace {

using gisfix::BlockWriter;
using gisfix::GridOptions;

// Fixture for tests that write a block of GIS files to disk with a BlockWriter, read it back with
// a reader and compare the layers. Block() returns the folder's name, which the readers take and
// which also opens many expected messages. The objects read stay known in a register of the world,
// so a test that reads twice decides by calling ForgetObjects() whether the second reading starts
// afresh or meets the same objects.
class FerumRead : public GisTest {
protected:
    // Frees the register of objects read so far.
    void ForgetObjects() {
        // The false argument may yield no register, when nothing has been read yet; then there is
        // nothing to free.
        if (TRegister* reg = WorldRegister(false)) world->GetObjectModel()->FreeElement(reg);
    }
    static std::vector<TElement*> Members(TEntity* e) { return e ? e->Members() : std::vector<TElement*>{}; }
};

// Builds a line of two coordinates with kind 1. Its links to areas and next lines keep their
// defaults, so a test of area assembly has to set them itself. Coordinates are given in the
// block's positive axes; the reader turns them into negative world coordinates.
gisfix::Line StraightLine(std::int32_t cislo, double a1, double a2, double b1, double b2) {
    gisfix::Line l;
    l.Cislo = cislo;
    l.Druh = 1;
    l.Coords = {{a1, a2}, {b1, b2}};
    return l;
}

TEST_F(FerumRead, LineRecordsAndMinSize) {
    BlockWriter block;
    for (int i = 1; i <= 4; ++i) block.AddLine(StraightLine(i, 600000, 1100000 + i, 600005, 1100000 + i));
    // The 50 appended bytes are too few for a further line record, so the layer must still hold
    // the four lines written above.
    const std::string dirName = Block(block);
    // A partial sixth record is not counted.
    fptest::writeFile(std::filesystem::path(dirName) / "TN.LIN", block.Lin() + std::string(50, '\x07'));
    TFerumBlokReader reader(dirName);
    std::unique_ptr<TPolyLineString> layer(reader.ReadLines());
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->MemberCount(), 4u);
    EXPECT_EQ(layer->GetName(), dirName + " LIN");
    EXPECT_EQ(layer->GetPropertyValue("TYPE"), "LIN");
    EXPECT_EQ(layer->GetPropertyValue("BlockName"), dirName);
    auto* line = static_cast<TPolyLineElement*>(layer->Member(0));
    // Both axes change sign on reading: axis 1 of 600000 becomes x -600000 and axis 2 of 1100001
    // becomes y -1100001.
    EXPECT_EQ(line->Coord(0)->Point(), (TWorldPoint{-600000, -1100001}));
    EXPECT_EQ(line->GetPropertyValue("Cislo"), "1");
    EXPECT_EQ(line->Coord(0)->CS, 1);

    BlockWriter sizes;
    // Gives a line four coordinates spanning 3 by 3, but a stored box of w by h. The two sizes
    // disagree on purpose, which shows that MinSize is compared with the stored box and not with
    // the coordinates.
    auto withBox = [&](std::int32_t cislo, double w, double h) {
        gisfix::Line l;
        l.Cislo = cislo;
        l.Coords = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        l.BoxOverride = gisfix::Box{100, 100, 100 + w, 100 + h};
        sizes.AddLine(l);
    };
    // Both sides of 9.99 by 3 are under the MinSize of 10, so this line is reduced to two
    // coordinates. The next box, 10 by 0, reaches the limit with one side and keeps its four
    // coordinates.
    withBox(1, 9.99, 3);
    withBox(2, 10, 0);
    gisfix::Line single = StraightLine(3, 0, 0, 1, 1);
    single.Coords.clear();
    // Without coordinates of its own the record needs an explicit index range. From 1 to 1 is a
    // range inside the file, so the line is dropped for its length and not for a bad index.
    single.FirstCoord = single.LastCoord = 1;
    sizes.AddLine(single);
    ForgetObjects();
    TFerumBlokReader small(Block(sizes, "SIZES.BLK"));
    small.MinSize = 10;
    std::unique_ptr<TPolyLineString> lines(small.ReadLines());
    ASSERT_EQ(lines->MemberCount(), 2u);  // the line of one coordinate is dropped
    EXPECT_EQ(static_cast<TPolyLineElement*>(lines->Member(0))->CoordsCount(), 2);
    EXPECT_EQ(static_cast<TPolyLineElement*>(lines->Member(1))->CoordsCount(), 4);
}

TEST_F(FerumRead, CoordinateIndexOutsideTheFileDropsTheLine) {
    BlockWriter block;
    block.AddLine(StraightLine(1, 0, 0, 5, 5));
    gisfix::Line bad = StraightLine(2, 0, 0, 5, 5);
    bad.Coords.clear();
    bad.FirstCoord = 1;
    bad.LastCoord = 1000000;
    block.AddLine(bad);
    gisfix::Line reversed = bad;
    reversed.FirstCoord = 2;
    reversed.LastCoord = 1;
    block.AddLine(reversed);
    const std::string name = Block(block);
    TFerumBlokReader reader(name);
    std::unique_ptr<TPolyLineString> layer(reader.ReadLines());
    EXPECT_EQ(layer->MemberCount(), 1u);
    EXPECT_EQ(Count("odkazuje mimo soubor TN.CRD"), 2) << ::testing::PrintToString(reports);
    // The message names the block, the number of the record and the file it stands in, so a
    // damaged record can be located.
    EXPECT_EQ(Count(name + ": záznam č.2 souboru TN.LIN"), 1);
}

TEST_F(FerumRead, PointsTheirRangeAndTheWindow) {
    BlockWriter block;
    block.AddPoint({.Cislo = 1, .Druh = 2, .Axis1 = 600000, .Axis2 = 2000000});
    block.AddPoint({.Cislo = 2, .Axis1 = -0.5, .Axis2 = 1000});
    block.AddPoint({.Cislo = 3, .Axis1 = 600100, .Axis2 = 1100000});
    block.AddPoint({.Cislo = 4, .Axis1 = 600000, .Axis2 = 1100000});
    block.AddPoint({.Cislo = 5, .Flags = 1, .Axis1 = 600000, .Axis2 = 1100000});
    const std::string name = Block(block);
    {
        TFerumBlokReader reader(name);
        std::unique_ptr<TPointString> layer(reader.ReadPoints());
        // Points 1, 3 and 4 remain. Point 2 has a negative axis 1 and is reported; point 5 has
        // Flags set to 1 and is left out silently, which is why the list of reports holds a single
        // entry.
        EXPECT_EQ(layer->MemberCount(), 3u);
        EXPECT_EQ(reports, std::vector<std::string>{"Bod.c.2 je mimo rozsah"});
        auto* first = static_cast<TPointElement*>(layer->Member(0));
        EXPECT_EQ(first->GetX(), -600000);
        EXPECT_EQ(first->GetY(), -2000000);
        EXPECT_EQ(first->GetPropertyValue("Druh"), "2");
    }
    ForgetObjects();
    TFerumBlokReader reader(name);
    // The window's border passes through point 4.
    reader.SetWindow(new TRectEntity());
    // The window is given in world coordinates, so the signs are already changed. Point 3 at x
    // -600100 lies 50 beyond the left side and point 1 at y -2000000 far below; point 4 at x
    // -600000 is exactly on the right side, and the border counts as inside.
    reader.GetWindow()->SetRectangle(new TRectangle(-600050, -1100050, -600000, -1099950));
    std::unique_ptr<TPointString> layer(reader.ReadPoints());
    ASSERT_EQ(layer->MemberCount(), 1u);
    EXPECT_EQ(layer->Member(0)->GetPropertyValue("Cislo"), "4");
}

// The window selects lines but does not clip them, and it has no effect on texts.
TEST_F(FerumRead, LineCrossingTheWindowIsKeptWholeAndTextsIgnoreIt) {
    BlockWriter block;
    block.AddLine(StraightLine(1, 600000, 1100000, 600100, 1100000));
    block.AddLine(StraightLine(2, 700000, 1100000, 700100, 1100000));
    block.AddText({.Cislo = 1, .Start1 = 900000, .Start2 = 900000, .Bytes = "daleko"});
    const std::string name = Block(block);
    TFerumBlokReader reader(name);
    reader.SetWindow(new TRectEntity());
    reader.GetWindow()->SetRectangle(new TRectangle(-600050, -1100010, -599000, -1099990));
    std::unique_ptr<TPolyLineString> lines(reader.ReadLines());
    ASSERT_EQ(lines->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TPolyLineElement*>(lines->Member(0))->Length(), 100);
    std::unique_ptr<TTextString> texts(reader.ReadTexts());
    ASSERT_EQ(texts->MemberCount(), 1u);
    EXPECT_EQ(static_cast<TTextElement*>(texts->Member(0))->Text, "daleko");
}

TEST_F(FerumRead, TextsSlopeCodePagesAndAShortTextFile) {
    BlockWriter block;
    // The text is stored in code page 852, so the reader has to convert it by the CODEPAGE entry
    // of the block's info file.
    const std::string latin2 = platform::text::toCodePage("Žluťoučký kůň", platform::text::CodePage::Cp852);
    block.AddText({.Cislo = 1, .Druh = 3, .Start1 = 600000, .Start2 = 1100000, .Slope = 0.8, .Bytes = latin2});
    block.AddText({.Cislo = 7, .Start1 = 600000, .Start2 = 1100000, .Slope = -30, .Bytes = "b"});
    // A text with TextAtrib set to 1 is left out, so two of the three records reach the layer.
    block.AddText({.Cislo = 3, .TextAtrib = 1, .Bytes = "smazaný"});
    // The spaces around the number must not spoil the reading of the code page; 852 is reported by
    // the reader as 1.
    block.SetInfo("CODEPAGE= 852 \r\n");
    const std::string name = Block(block);
    TFerumBlokReader reader(name);
    EXPECT_EQ(reader.GetCodePage(), 1);
    std::unique_ptr<TTextString> layer(reader.ReadTexts());
    ASSERT_EQ(layer->MemberCount(), 2u);
    auto* first = static_cast<TTextElement*>(layer->Member(0));
    auto* props = static_cast<TFerumTextProps*>(first->GetProperties());
    EXPECT_EQ(first->Text, "Žluťoučký kůň");
    // Text holds the converted string, while RawText keeps the bytes exactly as they stand in the
    // file.
    EXPECT_EQ(props->RawText, latin2);
    // The slope is stored in degrees. The small slope of 0.8 is taken as level and becomes exactly
    // 0.
    EXPECT_EQ(props->Slope, 0);
    EXPECT_EQ(props->CodePage, 1);
    EXPECT_EQ(first->GetX(), -600000);
    EXPECT_EQ(props->GetStartPoint()->GetY(), -1100000);
    auto* second = static_cast<TTextElement*>(layer->Member(1));
    // -30 degrees is -30 * pi / 180 = -0.5236 radians.
    EXPECT_DOUBLE_EQ(static_cast<TFerumTextProps*>(second->GetProperties())->Slope, -0.5235987755982988);
    // The stored number 7 differs from the record index: the index is the number.
    EXPECT_EQ(second->GetPropertyValue("Cislo"), "2");

    // A text file shorter than the records gives empty texts.
    ForgetObjects();
    // The text records still describe the longer file written before. The first finds one
    // remaining byte, x, and the second lies wholly past the end.
    fptest::writeFile(std::filesystem::path(name) / "TN.TTX", "\r\nx");
    TFerumBlokReader again(name);
    std::unique_ptr<TTextString> shorter(again.ReadTexts());
    ASSERT_EQ(shorter->MemberCount(), 2u);
    EXPECT_EQ(static_cast<TTextElement*>(shorter->Member(0))->Text, "x");
    EXPECT_EQ(static_cast<TTextElement*>(shorter->Member(1))->Text, "");
}

TEST_F(FerumRead, BlockBoxAndWindow) {
    std::filesystem::create_directories(dir / "A.BLK");
    // The zeros in the first and third values make the box unusable as a limit, so the block meets
    // even a window far away from it.
    fptest::writeFile(dir / "A.BLK" / "INFO.TXT", "OPSANYOBDELNIKBLOKU=0 1100000 0 1200000\r\n");
    TRectEntity window;
    window.SetRectangle(new TRectangle(10, 10, 20, 20));
    EXPECT_TRUE(BlockMeetsWindow((dir / "A.BLK").string(), &window));  // unbounded
    // This box covers x -601000 to -600000 and y -1101000 to -1100000, far from the window at 10
    // to 20.
    fptest::writeFile(dir / "A.BLK" / "INFO.TXT", "OPSANYOBDELNIKBLOKU=600000 1100000 601000 1101000\r\n");
    EXPECT_FALSE(BlockMeetsWindow((dir / "A.BLK").string(), &window));
    // A window of one metre by one metre in the box's lower left corner is enough for the two to
    // meet.
    window.SetRectangle(new TRectangle(-601000, -1101000, -600999, -1100999));
    EXPECT_TRUE(BlockMeetsWindow((dir / "A.BLK").string(), &window));
    TFerumBlokInfoReader info;
    info.BlockName = (dir / "A.BLK").string();
    double a, b, c, d;
    // ReadBox changes the signs but keeps the order of the file: the first value, 600000, comes
    // back as -600000 and the fourth, 1101000, as -1101000. The values are therefore not sorted
    // from lower to higher.
    info.ReadBox(a, b, c, d);
    EXPECT_EQ(a, -600000);
    EXPECT_EQ(d, -1101000);
}

// The first character of an option's name decides its use: @ sets a property on the objects read,
// - excludes the listed kinds and ! admits just the listed ones.
TEST_F(FerumRead, KindFilters) {
    TPropertyList options;
    options.AddElement(TStringElement::CreateNamed("@Barva", "3"));
    options.AddElement(TStringElement::CreateNamed("-DRUH", "5"));
    std::unique_ptr<TFiltrDruhuObjektu> exclude(BuildKindFilter("LIN", &options));
    ASSERT_NE(exclude, nullptr);
    EXPECT_TRUE(exclude->Exclude);
    EXPECT_EQ(exclude->PropName, "DRUH");
    TPointElement noKind;  // no holder: the kind reads as nothing
    // An object without a kind matches no list. An excluding filter therefore lets it through,
    // while the including filter below refuses it.
    EXPECT_TRUE(exclude->Accepts('L', &noKind));
    // Makes a line whose only set attribute is its kind. The caller holds it in a temporary that
    // is destroyed at the end of the statement, so the filter can use it no longer than the call
    // to Accepts.
    auto kind = [](std::int16_t druh) {
        auto* line = new TPolyLineElement();
        auto* props = new TFerumLineProps();
        props->Druh = druh;
        line->SetProperties(props);
        return std::unique_ptr<TPolyLineElement>(line);
    };
    EXPECT_FALSE(exclude->Accepts('L', kind(5).get()));
    EXPECT_TRUE(exclude->Accepts('L', kind(4).get()));

    TPropertyList include;
    include.AddElement(TStringElement::CreateNamed("!DRUH", "5"));
    std::unique_ptr<TFiltrDruhuObjektu> keep(BuildKindFilter("LIN", &include));
    EXPECT_FALSE(keep->Accepts('L', &noKind));
    EXPECT_TRUE(keep->Accepts('L', kind(5).get()));
    EXPECT_FALSE(keep->Accepts('L', kind(4).get()));
    // The filter was built from the LIN options, so it has no say over areas: kind 4 was refused
    // as a line but passes as P.
    EXPECT_TRUE(keep->Accepts('P', kind(4).get()));  // no list for areas

    TPropertyList empty;
    empty.AddElement(TStringElement::CreateNamed("!DRUH", ""));
    // An empty list of kinds yields no filter object, and not one that refuses everything. Code
    // that calls BuildKindFilter must expect null.
    EXPECT_EQ(BuildKindFilter("LIN", &empty), nullptr);

    // A layer read through an including filter.
    BlockWriter block;
    gisfix::Line a = StraightLine(1, 0, 0, 1, 1), b = StraightLine(2, 0, 0, 1, 1);
    a.Druh = 5;
    b.Druh = 6;
    block.AddLine(a);
    block.AddLine(b);
    TFerumBlokReader reader(Block(block));
    reader.SetFilter(BuildKindFilter("LIN", &include));
    // The options are applied before reading, so the line that passes the filter gets Barva = 3
    // from the @Barva entry.
    reader.ApplyOptions(&options);
    std::unique_ptr<TPolyLineString> layer(reader.ReadLines());
    ASSERT_EQ(layer->MemberCount(), 1u);
    EXPECT_EQ(layer->Member(0)->GetPropertyValue("Barva"), "3");
}

TEST_F(FerumRead, BadConditionIsReportedOncePerLayer) {
    BlockWriter block;
    for (int i = 1; i <= 1000; ++i) block.AddLine(StraightLine(i, 0, i, 1, i));
    TFerumBlokReader reader(Block(block));
    // The condition lacks its right side and cannot be evaluated. The lines are then kept as if
    // there were no condition, and the message appears once although 1000 lines are read.
    reader.SetCondition("DRUH >");
    std::unique_ptr<TPolyLineString> layer(reader.ReadLines());
    EXPECT_EQ(layer->MemberCount(), 1000u);
    ASSERT_EQ(scripted->texts().size(), 1u);
    EXPECT_EQ(scripted->texts()[0], "Condition processing Error\nDRUH >");

    ForgetObjects();
    TFerumBlokReader good(Block(block, "B2.BLK"));
    // The lines are numbered from 1 to 1000, so a working condition keeps numbers 1 to 10.
    good.SetCondition("CISLO < 11");
    std::unique_ptr<TPolyLineString> ten(good.ReadLines());
    EXPECT_EQ(ten->MemberCount(), 10u);
}

// Two squares side by side need 3 vertical and 4 horizontal lines, 7 in all and not 8, because the
// middle one is stored once. The test proves that both areas hold that same line object.
TEST_F(FerumRead, AdjacentAreasShareTheirBoundaryLine) {
    BlockWriter block;
    const GridOptions grid{.Nx = 2, .Ny = 1, .Vertices = 3};
    gisfix::AddGrid(block, grid);
    const std::string name = Block(block);
    TFerumBlokReader reader(name);
    std::unique_ptr<TPolyLineString> lines(reader.ReadLines());
    EXPECT_EQ(lines->MemberCount(), 7u);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    ASSERT_EQ(areas->MemberCount(), 2u);
    auto* left = static_cast<TPolyLineAreaElement*>(areas->Member(0));
    auto* right = static_cast<TPolyLineAreaElement*>(areas->Member(1));
    ASSERT_EQ(left->MemberCount(), 4u);
    const int shared = gisfix::GridVertical(grid, 1, 0);
    // The register finds an object by its kind letter and number. Areas read after the lines take
    // their boundary from here, so the line is also a member of the layer read earlier.
    TElement* line = reader.Register()->GetObject('L', shared);
    ASSERT_NE(line, nullptr);
    // The middle line is second in the left square's walk and fourth in the right one's, since
    // each area starts its walk at a different side of it.
    EXPECT_EQ(left->IndexOf(line), 1);
    EXPECT_EQ(right->IndexOf(line), 3);
    EXPECT_TRUE(lines->IndexOf(line) >= 0);
    EXPECT_EQ(left->GetLinesOriginesHex(), "03");
    EXPECT_EQ(right->GetLinesOriginesHex(), "03");
    // 100 m squares, clockwise: a positive area.
    EXPECT_DOUBLE_EQ(left->Area1(), 10000);
    EXPECT_DOUBLE_EQ(static_cast<TFerumAreaProps*>(left->GetProperties())->Hektars(), 1);
    // The left square spans x -600000 to -599900. The second point lies 100 m further east, in the
    // right square.
    EXPECT_TRUE(left->ContainsPoint(-599950, -1100050));
    EXPECT_FALSE(left->ContainsPoint(-599850, -1100050));
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);

    // The same block read as rings of coordinates.
    ForgetObjects();
    TFerumBlokReader rings(name);
    // In this mode an area is built as a plain ring of coordinates and does not keep the lines it
    // was assembled from.
    rings.ReadAreaAsBoundary = true;
    int fired = 0;
    rings.OnNewObject.set([&](TElement*) { ++fired; });
    std::unique_ptr<TAreaString> boundary(rings.ReadAreas());
    ASSERT_EQ(boundary->MemberCount(), 2u);
    auto* ring = static_cast<TAreaElement*>(boundary->Member(0));
    EXPECT_EQ(ring->ClassName(), "TAreaElement");
    // The four sides have 3 coordinates each. Every corner belongs to two sides and is kept once,
    // so the ring has 4 * (3 - 1) = 8.
    EXPECT_EQ(ring->CoordsCount(), 8);
    EXPECT_DOUBLE_EQ(ring->Area1(), 10000);
    // The event comes once per finished area; the boundary lines read on the way do not fire it.
    EXPECT_EQ(fired, 2);
}

TEST_F(FerumRead, FirstLineFoundByTheScanAfterABeep) {
    BlockWriter block;
    gisfix::AddGrid(block, {.Nx = 2, .Ny = 1});
    gisfix::Area second;
    const std::string name = Block(block);
    // Area 2 names the left square's bottom line as its first line.
    std::string are = block.Are();
    are[2 * 71 + 16] = 1;
    fptest::writeFile(std::filesystem::path(name) / "TN.ARE", are);
    TFerumBlokReader reader(name);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    EXPECT_EQ(areas->MemberCount(), 2u);
    EXPECT_EQ(scripted->beeps(), 1);
}

// An area is assembled by going from line to line through the stored links until the walk returns
// to its first line. Two areas here cannot be closed and are dropped with reports; the third is
// the shortest walk that does close.
TEST_F(FerumRead, WalksThatDoNotClose) {
    BlockWriter block;
    // Area 1: line 1 leads to line 2, which leads to itself for ever.
    gisfix::Line one = StraightLine(1, 0, 0, 10, 0), two = StraightLine(2, 10, 0, 10, 10);
    one.LeftArea = two.LeftArea = 1;
    one.NextForward = 2;
    one.NextForwardDir = true;
    two.NextForward = 2;
    two.NextForwardDir = true;
    block.AddLine(one);
    block.AddLine(two);
    block.AddArea({.Cislo = 1, .LineNo = 1, .Bounds = {0, 0, 10, 10}});
    // Area 2: its line's next line is 0.
    gisfix::Line open = StraightLine(3, 20, 0, 30, 0);
    open.LeftArea = 2;
    block.AddLine(open);
    block.AddArea({.Cislo = 2, .LineNo = 3, .Bounds = {20, 0, 30, 10}});
    // Area 3: one closed line whose next line is itself.
    gisfix::Line closed;
    closed.Cislo = 4;
    closed.Coords = {{40, 0}, {50, 0}, {50, 10}, {40, 0}};
    closed.LeftArea = 3;
    closed.NextForward = 4;
    closed.NextForwardDir = true;
    block.AddLine(closed);
    block.AddArea({.Cislo = 3, .LineNo = 4, .Bounds = {40, 0, 50, 10}});
    const std::string name = Block(block);
    {
        TFerumBlokReader reader(name);
        std::unique_ptr<TAreaString> areas(reader.ReadAreas());
        ASSERT_EQ(areas->MemberCount(), 1u);
        EXPECT_EQ(static_cast<TEntity*>(areas->Member(0))->MemberCount(), 1u);
        // A failed area gives two reports: one names the line at which the walk stopped, the other
        // says that the area's lines could not be read. With two failed areas the general message
        // is counted twice.
        EXPECT_EQ(Count(name + ":Pro plochu č.1 a linii č.2 nelze načíst další linii vlevo"), 1);
        EXPECT_EQ(Count(name + ":Pro plochu č.2 a linii č.3 nelze načíst další linii vlevo"), 1);
        EXPECT_EQ(Count(name + ":Nelze načíst linie pro plochu č."), 2);
    }
    ForgetObjects();
    TFerumBlokReader rings(name);
    rings.ReadAreaAsBoundary = true;
    std::unique_ptr<TAreaString> areas(rings.ReadAreas());
    ASSERT_EQ(areas->MemberCount(), 1u);
    // The closed line stores four coordinates, of which the last repeats the first. The ring
    // leaves out that repetition and keeps three.
    EXPECT_EQ(static_cast<TAreaElement*>(areas->Member(0))->CoordsCount(), 3);
}

// Concentric squares: area i lies inside line i (half-size i) and has the
// area i + 1 as its parent up to `count`; line i borders area i on its left
// and area i + 1 on its right.
BlockWriter Nested(int count, int parentOfLast = 0) {
    BlockWriter block;
    for (int i = 1; i <= count; ++i) {
        gisfix::Line l;
        l.Cislo = i;
        const double h = i, c1 = 600000, c2 = 1100000;
        // Clockwise in S-JTSK axes: the inside lies left of the line as the
        // block's axes are drawn (axis 2 growing downwards).
        l.Coords = {{c1 - h, c2 - h}, {c1 - h, c2 + h}, {c1 + h, c2 + h}, {c1 + h, c2 - h}, {c1 - h, c2 - h}};
        l.LeftArea = i;
        // Outside the last line there is no area, which is written as 0.
        l.RightArea = i < count ? i + 1 : 0;
        // A closed line is its own successor in both directions: walked forward it continues
        // forward, walked backward it continues backward.
        l.NextForward = l.NextReversed = i;
        l.NextForwardDir = true;
        l.NextReversedDir = false;
        block.AddLine(l);
        // The reference point lies half a metre inside line i, which is outside line i - 1. For i
        // = 2 it is 1.5 from the centre, between the squares of half-size 1 and 2, so it belongs
        // to area i and not to its hole.
        block.AddArea({.Cislo = i, .LineNo = i, .PaterNo = i < count ? i + 1 : parentOfLast,
                       .Ref = {c1 + h - 0.5, c2}, .Bounds = {c1 - h, c2 - h, c1 + h, c2 + h}});
    }
    return block;
}

TEST_F(FerumRead, ChildAreasBecomeHolesOnce) {
    const std::string name = Block(Nested(2));
    TFerumBlokReader reader(name);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    ASSERT_EQ(areas->MemberCount(), 2u);
    auto* inner = static_cast<TAreaElement*>(reader.Register()->GetObject('P', 1));
    auto* outer = static_cast<TAreaElement*>(reader.Register()->GetObject('P', 2));
    ASSERT_NE(outer->Holes(), nullptr);
    EXPECT_EQ(outer->Holes()->MemberCount(), 1u);
    EXPECT_DOUBLE_EQ(inner->Area1(), 4);
    // The outer square has a side of 4 and an area of 16; the inner one with a side of 2 takes
    // away 4.
    EXPECT_DOUBLE_EQ(outer->Area1(), 16 - 4);
    // Met again (a second reading of the layer): no second hole.
    std::unique_ptr<TAreaString> again(reader.ReadAreas());
    EXPECT_EQ(again->MemberCount(), 2u);
    EXPECT_EQ(outer->Holes()->MemberCount(), 1u);
    EXPECT_TRUE(reports.empty()) << ::testing::PrintToString(reports);
}

TEST_F(FerumRead, SelfParentAndCycles) {
    BlockWriter self = Nested(1, 1);
    const std::string selfName = Block(self, "SELF.BLK");
    {
        TFerumBlokReader reader(selfName);
        std::unique_ptr<TAreaString> areas(reader.ReadAreas());
        EXPECT_EQ(areas->MemberCount(), 1u);
        EXPECT_EQ(reports, std::vector<std::string>{"Jako otce má plocha č.1 sama sebe !"});
    }
    // The reports of the first block are dropped so that the size checked at the end counts the
    // cycle alone.
    reports.clear();
    ForgetObjects();
    // 1 -> 2 -> 1 (areas 3 and 7 of the system's example are records 1 and 2 here).
    const std::string name = Block(Nested(2, 1), "CYCLE.BLK");
    TFerumBlokReader reader(name);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    // A faulty parent does not cost the areas themselves: both remain in the layer, as the
    // self-parented one did above.
    EXPECT_EQ(areas->MemberCount(), 2u);
    EXPECT_EQ(Count(name + ": Otcové ploch se uzavírají do kruhu (č.1 → č.2 → č.1)"), 1)
        << ::testing::PrintToString(reports);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(FerumRead, DeepParentChain) {
    // Each area but the last has the next one as its parent, so the chain from area 1 is 10000
    // long. Following it by nested calls could exhaust the stack.
    const std::string name = Block(Nested(10000));
    TFerumBlokReader reader(name);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    EXPECT_EQ(areas->MemberCount(), 10000u);
    auto* top = static_cast<TAreaElement*>(reader.Register()->GetObject('P', 10000));
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->Holes(), nullptr);
    // Area 10000 gets a hole just for its direct child, 9999; the areas deeper inside are holes of
    // their own parents.
    EXPECT_EQ(top->Holes()->MemberCount(), 1u);
    EXPECT_TRUE(reports.empty());
}

TEST_F(FerumRead, ParentIndexOutsideTheFileDropsTheArea) {
    // The file has one area, and its parent is number 99. Unlike a self-parent or a cycle, an
    // index outside the file drops the area.
    BlockWriter block = Nested(1, 99);
    const std::string name = Block(block);
    TFerumBlokReader reader(name);
    std::unique_ptr<TAreaString> areas(reader.ReadAreas());
    EXPECT_EQ(areas->MemberCount(), 0u);
    EXPECT_EQ(Count(name + ": záznam č.1 souboru TN.ARE odkazuje mimo soubor TN.ARE"), 1);
}

// A small valid block with every kind of object.
BlockWriter SmallBlock() {
    BlockWriter block;
    gisfix::AddGrid(block, {.Nx = 2, .Ny = 1});
    block.AddPoint({.Cislo = 1, .Axis1 = 600010, .Axis2 = 1100010});
    block.AddPoint({.Cislo = 2, .Axis1 = 600020, .Axis2 = 1100020});
    block.AddText({.Cislo = 1, .Start1 = 600010, .Start2 = 1100010, .Bytes = "Les"});
    block.AddText({.Cislo = 2, .Start1 = 600020, .Start2 = 1100020, .Bytes = "Žďár"});
    block.SetInfo("OPSANYOBDELNIKBLOKU=600000 1100000 600200 1100100\r\nCODEPAGE=1250\r\n");
    return block;
}

TEST_F(FerumRead, EveryFileCutAtEveryLength) {
    const BlockWriter block = SmallBlock();
    const std::filesystem::path folder = dir / "CUT.BLK";
    // The text for INFO.TXT repeats the one given to SetInfo in SmallBlock(), so the two have to
    // be changed together.
    const std::pair<const char*, std::string> files[] = {
        {"TN.CRD", block.Crd()}, {"TN.LIN", block.Lin()}, {"TN.ARE", block.Are()},
        {"TN.PNT", block.Pnt()}, {"TN.TBX", block.Tbx()}, {"TN.TTX", block.Ttx()},
        {"INFO.TXT", "OPSANYOBDELNIKBLOKU=600000 1100000 600200 1100100\r\nCODEPAGE=1250\r\n"}};
    block.Write(folder);
    for (const auto& [file, bytes] : files) {
        // The length runs up to and including the full size, so the last pass leaves the file
        // whole again before the next one is cut. One file at a time is thus damaged.
        for (std::size_t length = 0; length <= bytes.size(); ++length) {
            fptest::writeFile(folder / file, bytes.substr(0, length));
            ForgetObjects();
            TFerumBlokReader reader(folder.string());
            std::unique_ptr<TPointString> points(reader.ReadPoints());
            std::unique_ptr<TPolyLineString> lines(reader.ReadLines());
            std::unique_ptr<TPointString> symbols(reader.ReadLineSymbols());
            std::unique_ptr<TAreaString> areas(reader.ReadAreas());
            std::unique_ptr<TTextString> texts(reader.ReadTexts());
            // A shortened file may give an empty layer, but a reading must return a layer object
            // and not null.
            ASSERT_TRUE(points && lines && symbols && areas && texts) << file << " " << length;
            if (length == bytes.size()) {
                EXPECT_EQ(points->MemberCount(), 2u);
                EXPECT_EQ(lines->MemberCount(), 7u);
                EXPECT_EQ(areas->MemberCount(), 2u);
                EXPECT_EQ(texts->MemberCount(), 2u);
            }
        }
    }
    ForgetObjects();
}

}  // namespace
