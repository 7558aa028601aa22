// Picking and selection: pickers, the selectors of a viewer and the
// attribute window of a picked GIS object.
#include <gtest/gtest.h>

#include "map/E_Ferum.h"
#include "map/E_Register.h"
#include "map/E_Space.h"
#include "map/I_Choice.h"
#include "map/T_SpPick.h"
#include "map/T_selare.h"
#include "tests/map/tools_fixture.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

using namespace maptools;
namespace gmsg = graphics::msg;
using Op = gfx::Call::Op;
using platform::db::FieldType;
using platform::db::Value;

TPointElement* Point(const std::string& name, double x, double y) {
    auto* point = new TPointElement(name);
    point->SetX(x);
    point->SetY(y);
    return point;
}

template <class T>
T* Poly(const std::string& name, std::initializer_list<TWorldPoint> points) {
    auto* poly = new T(name);
    for (const TWorldPoint& p : points) poly->AddAndExtend(new T2DCoordinate(p.x, p.y));
    return poly;
}

template <class T>
T* Layer(std::initializer_list<TElement*> members) {
    auto* layer = new T();
    for (TElement* m : members) layer->AddAndExtend(m);
    return layer;
}

// A follow-up tool: records what it was given.
class TFollowUp : public TTool {
    // The handles are weak, so recording an element does not keep it alive. Each run adds one
    // entry to inputs, which makes its size a count of the calls, while ftm holds just the
    // parameter of the latest run.
    FP_CLASS(TFollowUp, TTool)
public:
    using TTool::TTool;
    std::vector<fw::Weak<TElement>> inputs;
    fw::Weak<TElement> ftm;

protected:
    void DoExecute() override {
        inputs.emplace_back(GetInput());
        ftm = GetParameter("FTM");
    }
};

// Stands in for the real windows, so a test can check what would have been shown. Attribute
// windows are copied and stay valid after the call that passed them.
struct RecordedDialogs : map::MapDialogs {
    std::vector<map::AttributeWindow> attributes;
    std::vector<fw::Weak<TElement>> properties;
    void ShowAttributes(const map::AttributeWindow& window) override { attributes.push_back(window); }
    void ShowProperties(TElement* element, int, int) override { properties.emplace_back(element); }
};

}  // namespace

// The macro stands at global scope, which is why the unnamed namespace is closed before it and
// opened again below. TFollowUp is still visible here because both parts belong to the same
// translation unit.
FP_DEFINE_CLASS(TFollowUp)

namespace {

class Picking : public ToolsTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up first; the recording dialogs are then installed before
        // any selector can ask for a window.
        ToolsTest::SetUp();
        dialogs = std::make_shared<RecordedDialogs>();
        map::SetDialogs(dialogs);
        // World (x, y) is pixel (x, 300 - y).
        pointA = Point("A", 100, 200);
        pointB = Point("B", 101, 200);
        line = Poly<TPolyLineElement>("L", {{50, 50}, {150, 50}, {150, 100}});
        area = Poly<TAreaElement>("P", {{200, 20}, {260, 20}, {260, 80}, {200, 80}});
        lineArea = new TPolyLineAreaElement("PL");
        // Both lines run from (300, 20) to (360, 80), one along the bottom and right, the other
        // along the left and top. To form a ring one of them must be followed backwards, hence the
        // opposite flags.
        lineArea->AppendCoords(Poly<TPolyLineElement>("l1", {{300, 20}, {360, 20}, {360, 80}}), true);
        lineArea->AppendCoords(Poly<TPolyLineElement>("l2", {{300, 20}, {300, 80}, {360, 80}}), false);
        model = Layer<TRectEntity>({Layer<TPointString>({pointA, pointB}), Layer<TPolyLineString>({line}),
                                    Layer<TAreaString>({area, lineArea})});
        holder->AddElement(model);
    }

    // A manager with the selector active and given the model.
    TFormToolManager* With(TObjectSelector* selector) {
        // The projection puts world (200, 150) in the middle of the page at a scale where one unit
        // is one pixel, so tolerances in pixels and in world units are the same number. Run then
        // lets the manager take up the selector named by its class.
        TFormToolManager* manager = NewManager();
        manager->SetInput(model);
        manager->GetDevice()->Projection()->Setup({200, 150}, manager->GetDevice()->Page(), 10000);
        manager->SetNextTool(selector);
        manager->SetActiveToolClassName(selector->ClassName());
        Run();
        return manager;
    }
    void Click(TFormToolManager* manager, int x, int y, std::uint8_t button = map::kLeftButton) {
        // The message is only queued by the post; Run has it handled, so the effects can be
        // checked as soon as Click returns.
        PostMouse(manager, gmsg::MouseUp, x, y, button);
        Run();
    }
    std::vector<const gfx::Call*> Lines(gfx::TColor color) const {
        std::vector<const gfx::Call*> lines;
        // The canvas keeps the calls of the whole test, so a count taken after a second click
        // includes the marks of the first.
        for (const gfx::Call* c : window->surface.canvas().callsOf(Op::Line))
            if (c->pen.color == color) lines.push_back(c);
        return lines;
    }
    // Lists the announcements received by the main form since the start of the test, in order. A
    // test that clicks more than once has to compare with the size before or look at the last
    // entry.
    std::vector<TElement*> Selected() const {
        std::vector<TElement*> selected;
        for (const auto& g : main->got)
            if (g.code == gmsg::ElementSelected) selected.push_back(g.data.get());
        return selected;
    }

    std::shared_ptr<RecordedDialogs> dialogs;
    // The fixture deletes none of the raw pointers below; they point into the tree that hangs
    // under this holder.
    std::unique_ptr<TOwnerEntity> holder = std::make_unique<TOwnerEntity>("holder");
    TRectEntity* model = nullptr;
    TPointElement *pointA = nullptr, *pointB = nullptr;
    TPolyLineElement* line = nullptr;
    TAreaElement* area = nullptr;
    TPolyLineAreaElement* lineArea = nullptr;
};

TEST_F(Picking, PickersFindTheFirstElementOfTheirClassWithinTheTolerance) {
    struct Case {
        const char* picker;
        double x, y, tolerance;
        const char* found;  // empty: nothing
    };
    // In the first case B is nearer, at 1 against 2, yet A wins by its order in the layer. In the
    // second A is 3.35 away and B 3.04, so a tolerance of 3.1 lets only B through.
    for (const Case& c : {Case{"TPickUpPoint", 102, 200, 5, "A"},  // A and B both near: the first wins
                          Case{"TPickUpPoint", 101.5, 203, 3.1, "B"}, Case{"TPickUpPoint", 110, 200, 5, ""},
                          Case{"TPickUpPoint", 230, 50, 5, ""},     // inside an area: not a point
                          Case{"TPickUpPolyLine", 100, 48, 5, "L"}, Case{"TPickUpPolyLine", 100, 40, 5, ""},
                          Case{"TPickUpPolyLine", 150, 201, 5, ""},  // near a point only
                          Case{"TPickUpArea", 230, 50, 0, "P"}, Case{"TPickUpArea", 330, 30, 0, "PL"},
                          Case{"TPickUpArea", 100, 200, 0, ""}}) {
        // The picker is made from its class name through the class register, so this also checks
        // that each class is registered. The unique pointer owns it, and picker is only a typed
        // view of the same object.
        std::unique_ptr<TPersistent> made(FindElementClass(c.picker)->create());
        auto* picker = dynamic_cast<TPickUper*>(made.get());
        ASSERT_NE(picker, nullptr);
        picker->SetX(c.x);
        picker->SetY(c.y);
        picker->Tolerance = c.tolerance;
        picker->SetInput(model);
        picker->Execute();
        EXPECT_EQ(picker->GetFound(), *c.found != 0) << c.picker << " " << c.x << "," << c.y;
        // A missing output is compared as an empty name, which is how the table marks a case that
        // finds nothing.
        EXPECT_EQ(picker->GetOutput() ? picker->GetOutput()->GetName() : "", c.found) << c.picker << " " << c.x;
    }
}

TEST_F(Picking, APointSelectorMarksAnnouncesAndHandsOnThePickedPoint) {
    auto* selector = new TPointSelector("Body");
    TFormToolManager* manager = With(selector);
    auto follow = std::make_unique<TFollowUp>();
    // Farther than the 5 pixels: nothing marked, nothing announced.
    Click(manager, 110, 100);
    EXPECT_TRUE(Lines(gfx::clRed).empty());
    EXPECT_TRUE(Selected().empty());
    // A selection without a follow-up tool still posts 164.
    Click(manager, 102, 100);
    EXPECT_EQ(Selected(), (std::vector<TElement*>{pointA}));
    EXPECT_EQ(selector->GetOutput(), pointA);
    const auto red = Lines(gfx::clRed);
    ASSERT_EQ(red.size(), 4u);  // a diagonal and an upright cross, two strokes each
    // A lies at pixel (100, 100), and each stroke reaches 5 pixels to either side of it.
    EXPECT_EQ(red[0]->points, (std::vector<TPoint>{{95, 105}, {105, 95}}));
    EXPECT_EQ(red[3]->points, (std::vector<TPoint>{{100, 105}, {100, 95}}));
    EXPECT_TRUE(dialogs->properties.empty());  // ShowProperties is off

    // The selector now has a follow-up tool, which is run with the picked element as its input and
    // the manager as its FTM parameter.
    selector->SetOnSelect(follow.get());
    selector->ShowProperties = true;
    Click(manager, 101, 101);
    ASSERT_EQ(follow->inputs.size(), 1u);
    EXPECT_EQ(follow->inputs[0].get(), pointA);
    EXPECT_EQ(follow->ftm.get(), manager);
    EXPECT_EQ(dialogs->properties.size(), 1u);
    // Other buttons are handled and do nothing (no popup either).
    Click(manager, 101, 101, map::kRightButton);
    EXPECT_EQ(follow->inputs.size(), 1u);
    EXPECT_TRUE(window->popups.empty());
}

TEST_F(Picking, ALineSelectorMarksEveryVertexAndTheReferencePoint) {
    TFormToolManager* manager = With(new TLineSelector("Linie"));
    // Pixel (100, 252) is world (100, 48), 2 units below the first segment and so within the
    // tolerance.
    Click(manager, 100, 252);
    EXPECT_EQ(Selected(), (std::vector<TElement*>{line}));
    EXPECT_EQ(Lines(gfx::clRed).size(), 8u);  // 5-pixel crosses at the first vertex, 3-pixel ones at the others
    EXPECT_EQ(Lines(gfx::clWhite).size(), 2u);
    EXPECT_EQ(Lines(gfx::clBlack).size(), 2u);
}

TEST_F(Picking, TheAreaSelectorPicksOnAnyButtonAndMarksTheOutline) {
    TFormToolManager* manager = With(new TAreaSelector("Plochy"));
    // The right button picks too, and the manager opens no popup.
    Click(manager, 230, 250, map::kRightButton);
    EXPECT_TRUE(window->popups.empty());
    EXPECT_EQ(Selected(), (std::vector<TElement*>{area}));
    auto polygons = window->surface.canvas().callsOf(Op::Polygon);
    // The outline is drawn twice: first a white hatch without a border, then a black hatch the
    // other way with a red border. The two patterns together keep the mark visible on any
    // background.
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0]->brush, (gfx::Brush{gfx::clWhite, gfx::bsBDiagonal}));
    EXPECT_EQ(polygons[0]->pen.style, gfx::psClear);
    EXPECT_EQ(polygons[1]->brush, (gfx::Brush{gfx::clBlack, gfx::bsFDiagonal}));
    EXPECT_EQ(polygons[1]->pen.color, gfx::clRed);
    EXPECT_EQ(polygons[0]->points.front(), (TPoint{200, 280}));
    // Marking must leave the area itself unchanged: it still has the four corners it was built
    // with.
    EXPECT_EQ(area->MemberCount(), 4u);

    // A line-built area is marked through a ring made from its lines (freed
    // afterwards: the leak checker would see it otherwise).
    Click(manager, 330, 270);
    EXPECT_EQ(Selected().back(), lineArea);
    polygons = window->surface.canvas().callsOf(Op::Polygon);
    // Two of the four calls are left from the first area, so the last one is the bordered outline
    // of this area.
    ASSERT_EQ(polygons.size(), 4u);
    EXPECT_GE(polygons[3]->points.size(), 4u);
    // The ring is not added to the area, which still has only its two lines.
    EXPECT_EQ(lineArea->MemberCount(), 2u);

    // A click outside every area: the output is cleared, nothing announced.
    const std::size_t before = Selected().size();
    Click(manager, 100, 100);
    EXPECT_EQ(Selected().size(), before);
    EXPECT_EQ(manager->GetActiveTool()->GetOutput(), nullptr);
}

// No element is looked for: the click at (40, 70) is turned into world (40, 300 - 70) and stored
// in the collector. The follow-up tool gets the collector itself as input, from which it can read
// the point, and no selection is announced.
TEST_F(Picking, ThePointCollectorRecordsTheWorldPointOnly) {
    auto* collector = new TPointCollector("Sběr");
    TFormToolManager* manager = With(collector);
    auto follow = std::make_unique<TFollowUp>();
    collector->SetOnSelect(follow.get());
    Click(manager, 40, 70);
    EXPECT_DOUBLE_EQ(collector->X, 40);
    EXPECT_DOUBLE_EQ(collector->Y, 230);
    ASSERT_EQ(follow->inputs.size(), 1u);
    EXPECT_EQ(follow->inputs[0].get(), collector);
    EXPECT_TRUE(Selected().empty());
}

// The path to the row goes through the object: its block gives the folder, Druh = 12 gives the
// table P0012.DBF, and Cislo = 9 gives the row whose CISLO is 9. The area therefore has to be
// registered in the block before the click.
TEST_F(Picking, TheAttributeWindowShowsTheObjectsRow) {
    fptest::TempDir dir;
    const std::string blockDir = (dir / "B1.BLK").string();
    std::filesystem::create_directories(dir / "B1.BLK");
    std::vector<platform::db::FieldDef> fields{{"CISLO", FieldType::Integer, 11}, {"POPIS", FieldType::Alpha, 40}};
    gisfix::WriteAttributeTable(dir / "B1.BLK" / "P0012.DBF", fields,
                                {{Value(4), Value("smrk")}, {Value(9), Value("buk a jedle, věk 120 let")}});
    TBlockRegister* block = WorldRegister(true)->GetOrCreateBlock(blockDir, "TFerumBlockRegister");
    auto* props = new TFerumAreaProps();
    props->Cislo = 9;
    props->Druh = 12;
    area->SetProperties(props);
    block->RegisterSpaceEntity(area);

    auto* selector = new TAreaSelector("Plochy");
    selector->ShowProperties = true;
    selector->DontViewProps = true;
    TFormToolManager* manager = With(selector);
    Click(manager, 230, 250);
    ASSERT_EQ(dialogs->attributes.size(), 1u);
    const map::AttributeWindow& w = dialogs->attributes[0];
    EXPECT_EQ(w.rows, (std::vector<std::pair<std::string, std::string>>{{"CISLO", "9"},
                                                                         {"POPIS", "buk a jedle, věk 120 let"}}));
    // Ten pixels per character, counted in characters and not in bytes: the accented letter takes
    // two bytes in UTF-8 but counts once. The window is 120 wider than the value column.
    EXPECT_EQ(w.valueWidth, 240);  // 24 characters
    EXPECT_EQ(w.width, 360);
    EXPECT_EQ(w.height, 21 * 2 + 28);
    EXPECT_EQ(w.left, 10);
    // DontViewProps holds back the property window although ShowProperties is on; the attribute
    // window still comes.
    EXPECT_TRUE(dialogs->properties.empty());
    EXPECT_FALSE(platform::ui::isBusy());

    // Twenty fields or more: the window shows twenty rows.
    std::vector<platform::db::FieldDef> many;
    std::vector<Value> row;
    for (int i = 0; i < 22; ++i) {
        many.push_back({i == 0 ? "CISLO" : "F" + std::to_string(i), FieldType::Integer, 11});
        row.push_back(Value(i == 0 ? 9 : i));
    }
    // The new table replaces the old one under the same name, and its 22 fields show up below, so
    // the file is read afresh for each request.
    gisfix::WriteAttributeTable(dir / "B1.BLK" / "P0012.DBF", many, {row});
    auto big = TChoicedElementInterpret::AttributesOf(area, 0, 0);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->rows.size(), 22u);
    // All 22 rows are handed over, but the height stops at twenty of them, at 20 pixels a row
    // against the 21 used for the short window.
    EXPECT_EQ(big->height, 20 * 20 + 28);

    // A missing table, or an element that is no GIS object: no window.
    props->Druh = 13;
    EXPECT_FALSE(TChoicedElementInterpret::AttributesOf(area, 0, 0));
    EXPECT_FALSE(TChoicedElementInterpret::AttributesOf(line, 0, 0));
    // With DontViewDBF nothing is read.
    selector->DontViewDBF = true;
    // The table exists again under this number, so the count staying at 1 is due to DontViewDBF
    // alone.
    props->Druh = 12;
    Click(manager, 230, 250);
    EXPECT_EQ(dialogs->attributes.size(), 1u);
}

}  // namespace
