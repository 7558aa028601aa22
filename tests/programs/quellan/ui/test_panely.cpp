// The map panels: the world made on first use, the installed scripts, the
// selection of the forest map panel, lookups by designation and by point,
// and the world given up and made again.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/E_Class.h"
#include "framework/InputEvents.h"
#include "framework/Worlds.h"
#include "graphics/Projection.h"
#include "map/E_Space.h"
#include "map/T_ImgTol.h"
#include "platform/ui/scripted.h"
#include "programs/quellan/QuellanRegistrace.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/VostrakPanel.h"
#include "programs/quellan/e_LHCModel.h"
#include "programs/quellan/ui/MapovyObraz.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

namespace stdfs = std::filesystem;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

const stdfs::path kResources = stdfs::path(FP_FIXTURES_DIR) / ".." / ".." / "resources" / "bin";

// One DET block of two stand groups side by side (world x -600000 .. -599800,
// y -1100100 .. -1100000): "123456 12 a 1" groups 1 and 2.
void WriteMap(const stdfs::path& dir) {
    gisfix::BlockWriter grid;
    // The origins are given as positive numbers, the world coordinates are their negatives. With a
    // cell of 100 the first group covers x -600000 to -599900 and the second -599900 to -599800.
    gisfix::AddGrid(grid, {.Nx = 2, .Ny = 1, .Cell = 100, .Origin1 = 600000, .Origin2 = 1100000});
    grid.Write(dir / "DET.BLK");
    const std::vector<FieldDef> fields{{"CISLO", FieldType::Integer, 11}, {"LHC", FieldType::Alpha, 6},
                                       {"ODDELENI", FieldType::Alpha, 3},  {"DILEC", FieldType::Alpha, 2},
                                       {"POROST", FieldType::Alpha, 2},    {"SKUPINA", FieldType::Alpha, 3}};
    std::vector<std::vector<Value>> rows;
    // Counting starts at 1 because i serves both as CISLO and as the group's name, so cell 1 is
    // group "1" and cell 2 is group "2".
    for (int i = 1; i <= 2; ++i)
        rows.push_back({Value(i), Value(std::string("123456")), Value(std::string("12")), Value(std::string("a")),
                        Value(std::string("1")), Value(std::to_string(i))});
    gisfix::WriteAttributeTable(dir / "DET.BLK" / "P0001.DBF", fields, rows);
}

class Panely : public ::testing::Test {
protected:
    // Init() is left to the tests. Until one calls it there is no world, which the first test
    // relies on.
    void SetUp() override {
        quellan::registerQuellan();
        scripted = platform::ui::installScripted();
        quellan::NastavAdresarProgramu(kResources);
        obraz.resize(300, 200);
        obraz.NastavPanel(&panel);
    }
    // The picture lets go of the panel before Done() gives up the world, so it cannot draw from a
    // world that is gone. Done() also runs after the test that never called Init().
    void TearDown() override {
        obraz.NastavPanel(nullptr);
        panel.Done();
        quellan::NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }
    // Follows the names down from the root; a level that is not found gives null and the rest of
    // the path is passed over.
    TRectEntity* Node(std::initializer_list<const char*> path) {
        auto* node = static_cast<TEntity*>(panel.Hierarchy());
        for (const char* name : path) node = node ? dynamic_cast<TEntity*>(node->FindByName(name)) : nullptr;
        return dynamic_cast<TRectEntity*>(node);
    }
    // The levels are set from the top down. A changed compartment clears the levels under it, so
    // setting the group first would lose it again.
    void Select(const char* lhc, const char* odd, const char* dil, const char* por, const char* psk) {
        panel.SetLHC(lhc);
        panel.SetODDELENI(odd);
        panel.SetDILEC(dil);
        panel.SetPOROST(por);
        panel.SetSKUPINA(psk);
    }
    // The bars keep empty levels visible: a selection with no level set reads "||||", and
    // "1|13|||" has only the first two.
    std::string Selection() {
        return panel.GetLHC() + "|" + panel.GetODDELENI() + "|" + panel.GetDILEC() + "|" + panel.GetPOROST() + "|" +
               panel.GetSKUPINA();
    }

    fptest::TempDir dir;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
    quellan::ui::MapovyObraz obraz;
    TVostrakPanel panel{&obraz};
};

TEST_F(Panely, WithoutAWorldReadsAreEmptyAndWritesIgnored) {
    ASSERT_EQ(World(), nullptr);
    EXPECT_FALSE(panel.GetInitialized());
    EXPECT_TRUE(panel.GetBusy());
    // Writing before Init() must neither store the values nor create a world, so the reads after
    // it stay empty.
    Select("123456", "12", "a", "1", "2");
    panel.SetLHCDir(dir.path().string());
    EXPECT_EQ(Selection(), "||||");
    EXPECT_EQ(panel.GetLHCDir(), "");
    EXPECT_EQ(panel.GetLayers(), "");
    EXPECT_EQ(panel.GetWorldX(), 0);
    // Even the calls that would show something end quietly: no world appears and no message is
    // shown.
    panel.ShowTheForest();
    panel.AddToMap("", "ARE_DET");
    EXPECT_EQ(World(), nullptr);
    EXPECT_TRUE(scripted->texts().empty());
}

TEST_F(Panely, TheForestIsReadShownAndPickedByPoint) {
    WriteMap(dir.path());
    panel.Init();
    ASSERT_TRUE(panel.GetInitialized());
    EXPECT_NE(panel.MainTool(), nullptr);
    EXPECT_NE(panel.ImageTool(), nullptr);
    EXPECT_TRUE(scripted->texts().empty()) << scripted->texts().front();
    // Init() alone reads no map; layers appear only after ShowTheForest.
    EXPECT_EQ(panel.GetLayers(), "");

    panel.SetLHCDir(dir.path().string());
    // A stand group the map lacks: the view goes to its stand.
    Select("123456", "12", "a", "1", "9");
    panel.ShowTheForest();
    EXPECT_FALSE(panel.GetBusy());
    // The missing group "9" stays in the selection although the view falls back to its stand, and
    // no message is shown for it.
    EXPECT_EQ(Selection(), "123456|12|a|1|9");
    EXPECT_NE(panel.GetLayers().find("\"ARE_DET\""), std::string::npos) << panel.GetLayers();
    TRectEntity* stand = Node({"123456", "12", "a", "1"});
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ(panel.Lookup(), stand);
    // The centre of the stand is the middle of both cells: (-600000 - 599800) / 2 = -599900, and
    // (-1100100 - 1100000) / 2 = -1100050.
    EXPECT_NEAR(panel.GetCenterX(), -599900, 1e-6);
    EXPECT_NEAR(panel.GetCenterY(), -1100050, 1e-6);
    EXPECT_TRUE(scripted->texts().empty());

    // Before any mouse move the world point is that of pixel 0; a move over
    // the picture reports its world point.
    TPageProjection* shown = panel.Projection();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(panel.GetWorldX(), shown->PixelToWorldX(0));
    std::vector<std::pair<double, double>> moves;
    panel.OnWorldMouseMove = [&](TVamirPanel*, double x, double y) { moves.emplace_back(x, y); };
    obraz.MouseMove(0, 10, 20);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(shown->PixelToWorldX(10), shown->PixelToWorldY(20)));

    // A unit the map lacks names all five designations.
    Select("999999", "12", "a", "1", "2");
    // Unlike a missing group, a missing unit leaves no level to fall back on, so this time the
    // user gets a message.
    panel.ReShowTheForest();
    ASSERT_EQ(scripted->texts().size(), 1u);
    EXPECT_EQ(scripted->texts().back(), "Lesnický objekt 999999 12 a 1 2\r\nnení v mapě nalezen");

    // By point: inside the second group, then outside every area.
    panel.SetBusy(false);
    // x -599850 lies in the second cell, -599900 to -599800, and y in the middle of the only row,
    // so the group found is "2".
    panel.SetWorldX(-599850);
    panel.SetWorldY(-1100050);
    panel.SetAllByCoords();
    EXPECT_EQ(Selection(), "123456|12|a|1|2");
    // Only x changes; y stays as set above. The point is 100 to the left of the map's edge, and
    // finding no area must clear all five levels instead of keeping the last hit.
    panel.SetWorldX(-600100);
    panel.SetAllByCoords();
    EXPECT_EQ(Selection(), "||||");

    // The stand-group selector of the map window: the designation under the
    // mouse, and the area selected by a left click only where one was found.
    panel.SetActiveTool("TPSKSelector");
    auto* selector = dynamic_cast<TPSKSelector*>(panel.ImageTool()->GetActiveTool());
    ASSERT_NE(selector, nullptr);
    TPageProjection* p = panel.Projection();
    // Turns a world point into the pixel position a mouse event carries, using the projection
    // shown at present. Button 0 is the left one and 1 the right one.
    const auto event = [&](TVamirMouseEvent& e, double x, double y, std::uint8_t button) {
        e.X = p->WorldToPixelX(x);
        e.Y = p->WorldToPixelY(y);
        e.Button = button;
    };
    bool handled = false;
    TVamirMouseEvent inside, right, outside;
    event(inside, -599850, -1100050, 0);
    event(right, -599850, -1100050, 1);
    event(outside, -600100, -1100050, 0);
    selector->MouseMove(inside, handled);
    EXPECT_EQ(selector->Panels(), (std::vector<std::string>{"123456", "12", "a", "1", "2"}));
    // The right button is tried first, while no area has been selected yet, so that the null
    // output can only come from this click.
    selector->MouseUp(right, handled);
    EXPECT_EQ(selector->GetOutput(), nullptr);
    selector->MouseUp(inside, handled);
    auto* area = dynamic_cast<TAreaElement*>(selector->GetOutput());
    ASSERT_NE(area, nullptr);
    // The output is checked by its geometry: the area given has to contain the point that was
    // clicked.
    EXPECT_TRUE(area->ContainsPoint(-599850, -1100050));
    selector->MouseMove(outside, handled);
    EXPECT_EQ(selector->Panels(), std::vector<std::string>(5));
}

TEST_F(Panely, ALevelKeepsTheLevelsBelowOnlyWhenItsValueStays) {
    panel.Init();
    struct Case {
        void (TVostrakPanel::*set)(const std::string&);
        const char* value;
        const char* after;
    };
    // Every case starts from "1|12|a|1|2". Setting "12" again changes nothing, while "13" clears
    // the three levels below. The unit is the exception: a new LHC keeps the levels under it.
    const Case cases[] = {
        {&TVostrakPanel::SetODDELENI, "12", "1|12|a|1|2"},
        {&TVostrakPanel::SetODDELENI, "13", "1|13|||"},
        {&TVostrakPanel::SetDILEC, "b", "1|12|b||"},
        {&TVostrakPanel::SetPOROST, "2", "1|12|a|2|"},
        {&TVostrakPanel::SetSKUPINA, "2", "1|12|a|1|2"},
        {&TVostrakPanel::SetLHC, "7", "7|12|a|1|2"},
    };
    for (const Case& c : cases) {
        // The full selection is restored before each case, as the one before may have cleared some
        // levels.
        Select("1", "12", "a", "1", "2");
        (panel.*c.set)(c.value);
        EXPECT_EQ(Selection(), c.after) << c.value;
    }
}

TEST_F(Panely, MissingScriptsAreNamedAndANewWorldFindsTheClasses) {
    // The temporary folder holds no scripts, so Init() has to name both files, in the order in
    // which it looks for them.
    quellan::NastavAdresarProgramu(dir.path());
    panel.Init();
    EXPECT_EQ(scripted->texts(),
              (std::vector<std::string>{"Nelze nalézt soubor " + (dir.path() / "SysReg.Qtl").string(),
                                        "Nelze nalézt soubor " + (dir.path() / "Model.Qtl").string()}));
    // Without "DATA" the forest cannot be shown.
    panel.SetLHCDir(dir.path().string());
    panel.ReShowTheForest();
    EXPECT_EQ(scripted->texts().back(), "Není nalezen objekt DATA");

    // Giving up the world must also leave the panel usable: reads answer with empty values and a
    // second Init() may follow.
    panel.Done();
    EXPECT_EQ(World(), nullptr);
    EXPECT_EQ(panel.GetActualMap(), "");
    quellan::NastavAdresarProgramu(kResources);
    panel.Init();
    ASSERT_NE(World(), nullptr);
    // In the new world the class name has to resolve to the class of e_LHCModel again, so its
    // registration outlives the first world.
    EXPECT_EQ(FindElementClass("TPorostniSkupina"), &e_LHCModel::TPorostniSkupina::staticClass());
}

TEST_F(Panely, ToolsByNameAndMaps) {
    panel.Init();
    const std::string active = panel.GetActiveTool();
    ASSERT_FALSE(active.empty());
    // Tool names stand in quotes in the list. Searching with the quotes avoids a hit on a longer
    // name that contains this one.
    EXPECT_NE(panel.GetTools().find("\"" + active + "\""), std::string::npos);
    // Naming the active tool activates it again; an empty name leaves none.
    panel.SetActiveTool(active);
    EXPECT_EQ(panel.GetActiveTool(), active);
    panel.SetActiveTool("");
    EXPECT_EQ(panel.ImageTool()->GetActiveTool(), nullptr);

    // Maps hold layers; clearing a map leaves the layers.
    panel.AddToMap("", "ARE_DET");
    // An unnamed element answers its class name.
    EXPECT_EQ(panel.GetMaps(), "\"TRectEntity\"");
    panel.AddToMap("Porosty", "LIN_SLU");
    // Naming a map that does not exist yet creates it. The list keeps the order of creation and
    // has no blank after the comma.
    EXPECT_EQ(panel.GetMaps(), "\"TRectEntity\",\"Porosty\"");
    panel.ClearMap("Porosty");
    // The cleared map itself remains and can still be found by name; only its members are gone,
    // and the layer stays listed.
    EXPECT_EQ(panel.MainTool()->MapByName("Porosty")->MemberCount(), 0u);
    EXPECT_NE(panel.GetLayers().find("\"LIN_SLU\""), std::string::npos);
}

}  // namespace
