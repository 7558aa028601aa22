// The forest map: its node classes, the hierarchy read from GIS blocks with
// the installed model script, lookups by designation and by point, and the
// removal of blanks before an export with map.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/E_Class.h"
#include "framework/T_cmdln.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "graphics/WCS.h"
#include "map/E_Space.h"
#include "platform/ui/scripted.h"
#include "programs/quellan/QuellanRegistrace.h"
#include "programs/quellan/T_BlkLay.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/e_LHCModel.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;
namespace stdfs = std::filesystem;

const stdfs::path kResources = stdfs::path(FP_FIXTURES_DIR) / ".." / ".." / "resources" / "bin";

// One stand group of the attribute table: CISLO and the five designations.
struct Skupina {
    int cislo;
    const char *lhc, *odd, *dil, *por, *skup;
};

void WriteDet(const stdfs::path& block, const std::vector<Skupina>& rows) {
    std::vector<FieldDef> fields{{"CISLO", FieldType::Integer, 11}, {"LHC", FieldType::Alpha, 6},
                                 {"ODDELENI", FieldType::Alpha, 3},  {"DILEC", FieldType::Alpha, 2},
                                 {"POROST", FieldType::Alpha, 2},    {"SKUPINA", FieldType::Alpha, 3}};
    std::vector<std::vector<Value>> values;
    for (const Skupina& r : rows)
        values.push_back({Value(r.cislo), Value(std::string(r.lhc)), Value(std::string(r.odd)),
                          Value(std::string(r.dil)), Value(std::string(r.por)), Value(std::string(r.skup))});
    gisfix::WriteAttributeTable(block / "P0001.DBF", fields, values);
}

// Two concentric squares around (c1, c2): area 1 (half-size 10) is a hole of
// area 2 (half-size 30).
gisfix::BlockWriter Holed(double c1, double c2) {
    gisfix::BlockWriter block;
    for (int i = 1; i <= 2; ++i) {
        gisfix::Line l;
        l.Cislo = i;
        l.Druh = 1;
        const double h = i == 1 ? 10 : 30;
        l.Coords = {{c1 - h, c2 - h}, {c1 - h, c2 + h}, {c1 + h, c2 + h}, {c1 + h, c2 - h}, {c1 - h, c2 - h}};
        l.LeftArea = i;
        l.RightArea = i == 1 ? 2 : 0;
        l.NextForward = l.NextReversed = i;
        l.NextForwardDir = true;
        block.AddLine(l);
        block.AddArea({.Cislo = i, .Druh = 1, .LineNo = i, .PaterNo = i == 1 ? 2 : 0,
                       .Ref = {c1 + h - 0.5, c2}, .Bounds = {c1 - h, c2 - h, c1 + h, c2 + h}});
    }
    return block;
}

class MapaLesa : public ::testing::Test {
protected:
    void SetUp() override {
        quellan::registerQuellan();
        scripted = platform::ui::installScripted();
        world = std::make_unique<TWCSWorld>();
        SetWorld(world.get());
        platform::ui::setMessageHandler([this](std::unique_ptr<platform::ui::Message>& m) -> long {
            auto* text = dynamic_cast<TVamirTextMessage*>(fw::asFrameworkMessage(m.get()));
            if (text && text->GetMessage() == fw::msg::ErrorText) reports.push_back(text->Text);
            return 0;
        });
    }
    void TearDown() override {
        platform::ui::setMessageHandler(nullptr);
        SetWorld(nullptr);
        world.reset();
        platform::ui::installBackend(nullptr);
    }
    // Runs an installed object script on the world.
    void RunScript(const char* name) {
        TCommandLine cmd;
        cmd.SetFileName((kResources / name).string());
        cmd.Execute();
    }
    // The unit's map: two blocks named DET (merged before grouping), one of
    // them with a stand group that holds another as a hole, and a line block.
    void WriteMap() {
        gisfix::BlockWriter grid;
        gisfix::AddGrid(grid, {.Nx = 2, .Ny = 1, .Cell = 100, .Origin1 = 600000, .Origin2 = 1100000});
        grid.Write(dir / "A" / "DET.BLK");
        WriteDet(dir / "A" / "DET.BLK", {{1, "123456", " 12", "a", "1", "1"}, {2, "123456", " 12", "a", "1", "2"}});
        Holed(600500, 1100050).Write(dir / "B" / "DET.BLK");
        WriteDet(dir / "B" / "DET.BLK", {{1, "123456", "13", "b", "2", "1 a"}, {2, "123456", "13", "b", "2", "2"}});
        gisfix::BlockWriter lines;
        gisfix::Line l;
        l.Cislo = 1;
        l.Druh = 1002;
        l.Coords = {{600000, 1100000}, {600050, 1100080}};
        lines.AddLine(l);
        lines.Write(dir / "SLU.BLK");
    }
    TEntity* Hierarchy() { return dynamic_cast<TEntity*>(quellan::DataMember("HIERARCHY")); }
    TEntity* Node(std::initializer_list<const char*> path) {
        TEntity* node = Hierarchy();
        for (const char* name : path) node = node ? dynamic_cast<TEntity*>(node->FindByName(name)) : nullptr;
        return node;
    }

    fptest::TempDir dir;
    std::unique_ptr<TWCSWorld> world;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted;
    std::vector<std::string> reports;
};

TEST_F(MapaLesa, NodesAnswerTheLevelsAboveThroughTheirOwners) {
    // The plain names belong to the map's classes.
    EXPECT_EQ(FindElementClass("TPorostniSkupina"), &e_LHCModel::TPorostniSkupina::staticClass());
    EXPECT_EQ(FindElementClass("TLHC"), &e_LHCModel::TLHC::staticClass());

    auto* lhc = new e_LHCModel::TLHC("123456");
    auto* odd = new e_LHCModel::TOddeleni("12");
    auto* dil = new e_LHCModel::TDilec("a");
    auto* por = new e_LHCModel::TPorost("1");
    auto* psk = new e_LHCModel::TPorostniSkupina("1");
    std::unique_ptr<TEntity> root(lhc);
    lhc->AddElement(odd);
    odd->AddElement(dil);
    dil->AddElement(por);
    por->AddElement(psk);
    EXPECT_EQ(psk->Porost(), por);
    EXPECT_EQ(psk->Dilec(), dil);
    EXPECT_EQ(psk->Oddeleni(), odd);
    EXPECT_EQ(psk->LHC(), lhc);
    EXPECT_EQ(dil->LHC(), lhc);

    // A stand group owned by no stand answers nil all the way up.
    e_LHCModel::TPorostniSkupina lone("9");
    EXPECT_EQ(lone.Porost(), nullptr);
    EXPECT_EQ(lone.Dilec(), nullptr);
    EXPECT_EQ(lone.Oddeleni(), nullptr);
    EXPECT_EQ(lone.LHC(), nullptr);

    // Reading the geometry makes it; writing replaces the member without
    // freeing or renaming the new one.
    EXPECT_TRUE(psk->GetNoGeometry());
    std::unique_ptr<TRectEntity> made(psk->GetGeometry());
    EXPECT_EQ(made->GetName(), "GEOMETRY");
    EXPECT_FALSE(psk->GetNoGeometry());
    auto first = std::make_unique<TRectEntity>("PRVNI");
    auto* second = new TRectEntity("DRUHA");
    psk->SetGeometry(first.get());
    EXPECT_EQ(made->GetOwnersCount(), 0);
    psk->SetGeometry(second);
    EXPECT_EQ(psk->IndexOf(first.get()), -1);
    EXPECT_EQ(psk->IndexOf(second), 0);
    EXPECT_EQ(psk->GetGeometry(), second);
    EXPECT_EQ(second->GetName(), "DRUHA");
    first->RemoveOwner(psk);
}

TEST_F(MapaLesa, TheHierarchyIsBuiltFromTheDetAreasOfEveryBlock) {
    WriteMap();
    RunScript("SysReg.Qtl");
    RunScript("Model.Qtl");
    EXPECT_TRUE(scripted->texts().empty()) << ::testing::PrintToString(scripted->texts());
    ASSERT_NE(Hierarchy(), nullptr);

    TVostNacti read;
    read.Directory = dir.path().string();
    read.Execute();
    EXPECT_EQ(read.DetAreas()->MemberCount(), 4u);  // both DET blocks merged

    TEntity* lhc = Node({"123456"});
    ASSERT_NE(lhc, nullptr);
    EXPECT_EQ(lhc->ClassName(), "TLHC");
    EXPECT_TRUE(dynamic_cast<e_LHCModel::TLHC*>(lhc));
    auto* group = dynamic_cast<e_LHCModel::TPorostniSkupina*>(Node({"123456", "12", "a", "1", "2"}));
    ASSERT_NE(group, nullptr);
    ASSERT_FALSE(group->GetNoGeometry());
    EXPECT_EQ(group->GetGeometry()->ClassName(), "TAreaString");
    EXPECT_EQ(group->GetGeometry()->MemberCount(), 1u);
    // Each node's rectangle is the extent of its areas (world axes are the
    // negated S-JTSK values).
    auto* stand = dynamic_cast<TRectEntity*>(Node({"123456", "12", "a", "1"}));
    EXPECT_DOUBLE_EQ(stand->GetMinX(), -600000);
    EXPECT_DOUBLE_EQ(stand->GetMaxX(), -599800);
    auto* unit = dynamic_cast<TRectEntity*>(lhc);
    EXPECT_DOUBLE_EQ(unit->GetMinX(), -600530);
    EXPECT_DOUBLE_EQ(unit->GetMaxX(), -599800);

    // The layers filed by block.
    auto* layers = dynamic_cast<TEntity*>(quellan::DataMember("LAYERS"));
    ASSERT_NE(layers, nullptr);
    EXPECT_NE(layers->FindByName("ARE_DET"), nullptr);
    EXPECT_NE(layers->FindByName("LIN_SLU"), nullptr);

    // Lookup by designation: a missing sub-compartment answers the compartment.
    TVostHier hier;
    hier.SetInput(Hierarchy());
    hier.SetLHC("123456");
    hier.SetOdd("12");
    hier.SetDil("x");
    hier.SetPor("1");
    hier.Execute();
    EXPECT_EQ(hier.GetOutput(), Node({"123456", "12"}));
    EXPECT_EQ(hier.GetDil(), "");
    hier.SetLHC("999999");
    hier.Execute();
    EXPECT_EQ(hier.GetOutput(), nullptr);

    // Lookup by point.
    struct Case {
        double x, y;
        bool found;
        std::string out;
    };
    const Case cases[] = {
        {-599950, -1100050, true, "123456 12a1 1"},
        {-599850, -1100050, true, "123456 12a1 2"},
        {-599800, -1100050, true, "123456 12a1 2"},  // on the border of the rectangle and the outline
        {-600500, -1100050, true, "123456 13b2 1 a"},  // inside the hole: the inner group
        {-600520, -1100050, true, "123456 13b2 2"},
        {-600700, -1100050, false, "  "},
    };
    TVostSkupina finder;
    finder.SetInput(Hierarchy());
    for (const Case& c : cases) {
        finder.X = c.x;
        finder.Y = c.y;
        finder.Execute();
        EXPECT_EQ(finder.Found, c.found) << c.x;
        EXPECT_EQ(finder.GetOutString(), c.out) << c.x;
        EXPECT_EQ(finder.GetPSKObject() != nullptr, c.found) << c.x;
    }
    // A repeat inside the area kept answers it again.
    finder.X = -600520;
    finder.Execute();
    ASSERT_TRUE(finder.Found);
    TAreaElement* kept = finder.GetKeptArea();
    finder.X = -600521;
    finder.Execute();
    EXPECT_TRUE(finder.Found);
    EXPECT_EQ(finder.GetKeptArea(), kept);
    EXPECT_EQ(finder.GetPSk(), "2");

    // Blanks go from the names of compartments down to stand groups (the
    // attribute table gives its values trimmed).
    Node({"123456", "12"})->SetName(" 12");
    quellan::OdstranMezeryVHierarchii();
    EXPECT_NE(Node({"123456", "12", "a", "1", "1"}), nullptr);
    EXPECT_NE(Node({"123456", "13", "b", "2", "1a"}), nullptr);
    EXPECT_TRUE(scripted->texts().empty());
}

TEST_F(MapaLesa, MissingPartsOfTheModelBuildNothing) {
    WriteMap();
    TVostNacti read;
    read.Directory = dir.path().string();
    read.Execute();  // no DATAMODEL
    EXPECT_EQ(quellan::ObjectModelEntity("DATA"), nullptr);
    quellan::OdstranMezeryVHierarchii();
    RunScript("Model.Qtl");
    static_cast<TEntity*>(quellan::ObjectModelEntity("DATA"))->FreeElement(quellan::DataMember("HIERARCHY"));
    read.Execute();  // no HIERARCHY: the layers are read and filed all the same
    EXPECT_NE(static_cast<TEntity*>(quellan::DataMember("LAYERS"))->FindByName("ARE_DET"), nullptr);
    quellan::OdstranMezeryVHierarchii();
    EXPECT_EQ(scripted->texts(), (std::vector<std::string>{"Není nalezen objekt DATA", "Není nalezen objekt HIERARCHY"}));
}

}  // namespace
