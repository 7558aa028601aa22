// The line edits of the layer import dialog.
#include <gtest/gtest.h>

#include "map/LayerLines.h"

namespace {

namespace ll = map::layerlines;

// For .LIN, .ARE and .PNT files the value is the folder, so the bare name TN.PNT leaves it empty;
// the other files keep their whole path. The key comes from the extension, and an unknown one such
// as .XYZ falls back to LIN.
TEST(LayerLines, LineForAPickedFile) {
    struct Case {
        const char* path;
        const char* line;
    } cases[] = {
        {"C:\\GIS\\B1.BLK\\TN.LIN", "LIN=C:\\GIS\\B1.BLK"},
        {"/data/gis/b1.blk/tn.are", "ARE=/data/gis/b1.blk"},
        {"C:\\FOTO\\ORTO.TIF", "RAS=C:\\FOTO\\ORTO.TIF"},
        {"C:\\X\\DATA.XYZ", "LIN=C:\\X\\DATA.XYZ"},
        {"C:\\X\\kraj.shp", "ARE=C:\\X\\kraj.shp"},
        {"TN.PNT", "PNT="},
    };
    for (const Case& c : cases) EXPECT_EQ(ll::ForFile(c.path), c.line) << c.path;
}

TEST(LayerLines, PlacingInsertingDeletingAndMovingRows) {
    std::vector<std::string> rows(50);
    EXPECT_EQ(ll::Place(rows, 0, "A=1"), 0u);
    EXPECT_EQ(ll::Place(rows, 0, "B=2"), 1u);  // first empty row below
    EXPECT_EQ(rows[1], "B=2");

    std::vector<std::string> full(50, "LIN=X");
    EXPECT_EQ(ll::Place(full, 10, "ARE=Y"), 50u);  // a full grid grows
    EXPECT_EQ(full.size(), 51u);

    std::vector<std::string> r{"a", "b", "c"};
    ll::InsertRow(r, 1);
    EXPECT_EQ(r, (std::vector<std::string>{"a", "", "b", "c"}));
    ll::DeleteRow(r, 1);
    EXPECT_EQ(r, (std::vector<std::string>{"a", "b", "c"}));
    // The moves return the row's new index, so a caller can keep following the moved line. At the
    // first or last row nothing is swapped and the same index comes back.
    EXPECT_EQ(ll::MoveUp(r, 0), 0u);
    EXPECT_EQ(ll::MoveUp(r, 2), 1u);
    EXPECT_EQ(r, (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_EQ(ll::MoveDown(r, 2), 2u);
    EXPECT_EQ(ll::MoveDown(r, 0), 1u);
    EXPECT_EQ(r, (std::vector<std::string>{"c", "a", "b"}));
    // Deleting the only row leaves one empty row behind, not an empty list.
    std::vector<std::string> one{"x"};
    ll::DeleteRow(one, 0);
    EXPECT_EQ(one, (std::vector<std::string>{""}));
}

// Each edit returns the new text of the line. TogglePlus trims the value before it looks for the
// plus, Wildcard drops the plus while ShortenPath keeps it, and asking ToggleListSign for the sign
// already there gives the other one. A plain key such as LIN takes no sign, but an empty key does.
TEST(LayerLines, EditsOfOneLine) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {ll::TogglePlus("ARE=D:\\B.BLK"), "ARE=+D:\\B.BLK"},
        {ll::TogglePlus(ll::TogglePlus("ARE=D:\\B.BLK")), "ARE=D:\\B.BLK"},
        {ll::TogglePlus("LIN= +X "), "LIN=X"},
        {ll::Wildcard("LIN=+C:\\GIS\\B1.BLK"), "LIN=*.BLK"},
        {ll::Wildcard("RAS=C:\\A\\NOEXT"), "RAS=*"},
        {ll::ShortenPath("LIN=+C:\\GIS\\B1.BLK"), "LIN=+B1.BLK"},
        {ll::ShortenPath("RAS=/data/orto.tif"), "RAS=orto.tif"},
        {ll::ToggleListSign("-DRUH=5", '!'), "!DRUH=5"},
        {ll::ToggleListSign("!DRUH=5", '-'), "-DRUH=5"},
        {ll::ToggleListSign("!DRUH=5", '!'), "-DRUH=5"},
        {ll::ToggleListSign("LIN=X", '!'), "LIN=X"},
        {ll::ToggleListSign("=7", '-'), "-=7"},
        {ll::ToggleListSign("", '!'), "!="},
        {ll::Rename("LIN=X", "@"), "@=X"},
        {ll::Rename("LIN=X", "!DRUH"), "!DRUH=X"},
        {ll::Rename("=A>1", "@CONDITION"), "@CONDITION=A>1"},
        {ll::ToggleUse("@USECOLOR=true", "@USECOLOR"), "@USECOLOR=FALSE"},
        {ll::ToggleUse("LIN=X", "@USESYMBOL"), "@USESYMBOL=TRUE"},
        {ll::Symbol("LIN=X"), "@SYMBOL=0"},
        {ll::Color(255), "@COLOR=255"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(ll::ColorOf("@COLOR=255"), 255);
    // An empty or non-numeric colour reads as 0.
    EXPECT_EQ(ll::ColorOf("@COLOR="), 0);
    EXPECT_EQ(ll::ColorOf("@COLOR=red"), 0);
}

}  // namespace
