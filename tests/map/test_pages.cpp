// Drawing pages, views and the default symbology script.
#include <gtest/gtest.h>

#include "map/E_Ferum.h"
#include "map/E_MSpace.h"
#include "map/E_Space.h"
#include "map/ModelScript.h"
#include "map/E_desktp.h"
#include "map/E_view.h"
#include "map/I_fer.h"
#include "map/I_krizku.h"
#include "map/I_mspace.h"
#include "map/I_view.h"
#include "map/T_tiscre.h"
#include "tests/map/symbology_fixture.h"

namespace {

using devtest::Op;
using symtest::SymbologyTest;
namespace gfx = platform::gfx;

// Builds a square page from its lower left corner and returns a raw pointer; the tests pass it
// straight to AddElement and never delete it themselves.
TDesktop* Page(double minX, double minY, double size) {
    auto* page = new TDesktop();
    page->SetMinX(minX);
    page->SetMinY(minY);
    page->SetMaxX(minX + size);
    page->SetMaxY(minY + size);
    return page;
}

// A 3 x 3 drawing of pages 10 wide, numbered row by row from the top left;
// each page holds the texts "N", "L", "R", "T", "B".
std::unique_ptr<TMultiPageDesktop> Grid() {
    auto drawing = std::make_unique<TMultiPageDesktop>();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            // Y grows upwards, so row 0 gets MinY 20 and row 2 gets 0. The page in row r and
            // column c becomes Member(r * 3 + c) and carries that index plus one as its number:
            // the middle page is Member(4), page 5.
            TDesktop* page = Page(col * 10, (2 - row) * 10, 10);
            for (const char* name : {"N", "L", "R", "T", "B"}) page->AddElement(new TText(name));
            drawing->AddElement(page);
        }
    // These names tell the drawing which text of a page takes the page's own number and which take
    // those of its four neighbours; NoNumberText is written where there is no neighbour.
    drawing->NumberTextName = "N";
    drawing->LeftNumberTextName = "L";
    drawing->RightNumberTextName = "R";
    drawing->TopNumberTextName = "T";
    drawing->BottomNumberTextName = "B";
    drawing->NoNumberText = "-";
    return drawing;
}

// Both casts are unchecked and the result is dereferenced at once, so the page must hold a TText
// of exactly this name.
std::string TextOf(TElement* page, const char* name) {
    return static_cast<TText*>(static_cast<TEntity*>(page)->FindByName(name))->Text;
}

TEST(MultiPage, NeighbourNumbers) {
    map::registerMap();
    auto drawing = Grid();
    drawing->SetFindPageNumber(5);
    EXPECT_EQ(drawing->ActualNumber(), 5);
    EXPECT_EQ(drawing->ActualLeftNumber(), 4);
    EXPECT_EQ(drawing->ActualRightNumber(), 6);
    EXPECT_EQ(drawing->ActualTopNumber(), 2);
    EXPECT_EQ(drawing->ActualBottomNumber(), 8);
    // Page 4 starts the middle row. Its left neighbour reads as 0 and does not wrap round to page
    // 3 at the end of the row above.
    drawing->SetFindPageNumber(4);
    EXPECT_EQ(drawing->ActualLeftNumber(), 0);
    drawing->SetPropertyValue("FillNumbers", "1");
    // Filling the numbers moves the current page: page 4 was chosen before, and the ninth page is
    // current afterwards.
    EXPECT_EQ(drawing->GetActualPage(), drawing->Member(8));
    TElement* fourth = drawing->Member(3);
    EXPECT_EQ(fourth->GetName(), "Page 4");
    EXPECT_EQ(TextOf(fourth, "N"), "4");
    EXPECT_EQ(TextOf(fourth, "L"), "-");
    EXPECT_EQ(TextOf(fourth, "R"), "5");
    EXPECT_EQ(TextOf(fourth, "T"), "1");
    EXPECT_EQ(TextOf(fourth, "B"), "7");
    // The point (25, 25) lies in the third column and the top row, hence index 2; x = 31 is past
    // the right edge of the drawing at 30.
    EXPECT_EQ(drawing->PageAt(25, 25), drawing->Member(2));
    EXPECT_EQ(drawing->PageAt(31, 25), nullptr);
}

TEST(MultiPage, FindAndDeletePages) {
    map::registerMap();
    TMultiPageDesktop drawing;
    for (int i = 0; i < 5; ++i) drawing.AddElement(Page(i * 10, 0, 10));
    // The pointers are taken before the deletion, so the later checks compare the page objects
    // themselves and not just names, which are given out anew.
    TElement* second = drawing.Member(1);
    TElement* fourth = drawing.Member(3);
    // A number outside 1 to 5 is clamped to the nearer end: 0 selects page 1 and 99 selects page
    // 5.
    drawing.SetFindPageNumber(0);
    EXPECT_EQ(drawing.ActualNumber(), 1);
    drawing.SetFindPageNumber(99);
    EXPECT_EQ(drawing.ActualNumber(), 5);
    drawing.SetFindPageNumber(3);
    drawing.SetPageNumberToDelete(9);  // ignored
    drawing.SetPageNumberToDelete(3);
    ASSERT_EQ(drawing.MemberCount(), 4u);
    EXPECT_EQ(drawing.Member(1), second);
    // The old fourth page closes the gap at index 2 and is renamed from "Page 4" to "Page 3", so
    // names stay in step with positions.
    EXPECT_EQ(drawing.Member(2), fourth);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(drawing.Member(i)->GetName(), "Page " + std::to_string(i + 1));
    // Deleting page 3 while it is current leaves the last remaining page current, not the one that
    // moved into its place.
    EXPECT_EQ(drawing.ActualNumber(), 4);

    // With its only page deleted the drawing must not keep a pointer to it: the current page
    // becomes null and its number 0.
    TMultiPageDesktop single;
    single.AddElement(Page(0, 0, 10));
    single.SetFindPageNumber(1);
    single.SetPageNumberToDelete(1);
    EXPECT_EQ(single.GetActualPage(), nullptr);
    EXPECT_EQ(single.ActualNumber(), 0);
}

TEST(View, ControlViewAndModelRectangle) {
    map::registerMap();
    TDesktop page;
    auto* control = new TView("HLAVNI");
    auto* follower = new TView("VEDLEJSI");
    for (TView* v : {control, follower}) {
        v->SetMinX(0);
        v->SetMinY(0);
        v->SetMaxX(0.2);
        v->SetMaxY(0.1);
        page.AddElement(v);
    }
    control->SetModelCenterX(1000);
    control->SetModelCenterY(2000);
    control->SetScale(5000);
    follower->SetScale(1000);
    follower->ControlViewName = "HLAVNI";
    follower->ModelDeltaX = 100;
    // The follower's own centre of -7 has no effect while a control view is named: X is the
    // control's 1000 plus the delta of 100. No Y delta is set, so Y stays 2000.
    follower->SetModelCenterX(-7);
    EXPECT_DOUBLE_EQ(follower->GetModelCenterX(), 1100);
    EXPECT_DOUBLE_EQ(follower->GetModelCenterX(), 1100);  // reading twice does not move it
    EXPECT_DOUBLE_EQ(follower->GetModelCenterY(), 2000);
    // The box uses the follower's own scale of 1000, not the control's 5000: 0.2 x 0.1 on the page
    // is 200 x 100 in the model, so it reaches 100 and 50 to either side of (1100, 2000).
    const TWorldBox box = follower->ModelBox();
    EXPECT_DOUBLE_EQ(box.MinX, 1000);
    EXPECT_DOUBLE_EQ(box.MaxX, 1200);
    EXPECT_DOUBLE_EQ(box.MinY, 1950);
    EXPECT_DOUBLE_EQ(box.MaxY, 2050);
    // Without a control view the delta does not move the centre.
    control->ModelDeltaX = 50;
    EXPECT_DOUBLE_EQ(control->GetModelCenterX(), 1000);
    // Two views following each other end the chain instead of recursing.
    control->ControlViewName = "VEDLEJSI";
    // The 1100 is the follower's centre from before the loop was closed, 50 is the control's delta
    // and 100 the follower's own.
    EXPECT_DOUBLE_EQ(follower->GetModelCenterX(), 1100 + 50 + 100);

    TView flat;
    flat.SetMinX(0);
    flat.SetMinY(0);
    flat.SetMaxX(1);
    flat.SetMaxY(1);
    flat.SetModelCenterX(500);
    // No scale has been set yet, so the box is the default one even though the rectangle and a
    // centre are there.
    EXPECT_EQ(flat.ModelBox(), TWorldBox{});
    flat.Projection()->ZoomToRect({0, 0, 400, 200});
    // The view is 1 x 1, so the width needs a scale of 400 and the height only 200; the larger one
    // is taken so that the whole rectangle fits. The centre of 500 set above gives way to the
    // middle of the rectangle.
    EXPECT_DOUBLE_EQ(flat.GetScale(), 400);
    EXPECT_DOUBLE_EQ(flat.GetModelCenterX(), 200);
    EXPECT_EQ(flat.GetModelScript()->GetName(), "Model Script");
    // Asking twice yields the same object, so a caller may keep changing the script it got first.
    EXPECT_EQ(flat.GetModelScript(), flat.GetModelScript());
}

TEST(DefaultScript, BindsTheLayerClasses) {
    map::registerMap();
    TUniversalFerumScriptCreator creator;
    creator.Execute();
    // TakeScript hands over a raw pointer that the test owns from here on; Execute has to run
    // first to build the script.
    std::unique_ptr<TInterpretScript> script(creator.TakeScript());
    ASSERT_TRUE(script);
    // Takes ownership of the element, so each one made in the checks below is freed on return. An
    // element with no interpret bound to it gives an empty name.
    auto interpretOf = [&](TElement* element) -> std::string {
        std::unique_ptr<TElement> owned(element);
        TInterpret* interpret = script->InterpretFor(element);
        return interpret ? interpret->ClassName() : "";
    };
    EXPECT_EQ(interpretOf(new TRectEntity), "");
    EXPECT_EQ(interpretOf(new TCross), "TInterpretKrizku");
    EXPECT_EQ(interpretOf(new TLines), "TLinesInterpret");
    EXPECT_EQ(interpretOf(new TTextElement), "TInterpretFerTextu");
    EXPECT_EQ(interpretOf(new TPointString), "TInterpretFerBodu");
    EXPECT_EQ(interpretOf(new TAreaElement), "TInterpretFerPloch");
    EXPECT_EQ(interpretOf(new TPolyLineAreaElement), "TInterpretFerPloch");
    EXPECT_EQ(interpretOf(new TPolyLineElement), "TInterpretFerLinii");
    EXPECT_EQ(interpretOf(new TDesktop), "TDesktopInterpret");
    EXPECT_EQ(interpretOf(new TSMO_5), "TSMO_Interpret");
    TTextString layer;
    TTextElement text;
    // A layer and its elements must share one interpret object, so pointers are compared, not
    // class names. The checks above found an interpret for both element classes, so two nulls
    // cannot make these comparisons pass.
    EXPECT_EQ(script->InterpretFor(&layer), script->InterpretFor(&text));
    TPolyLineString lines;
    TPolyLineElement line;
    EXPECT_EQ(script->InterpretFor(&lines), script->InterpretFor(&line));
}

// A map of one line layer: a black line from (4900, 5000) to (5100, 5000).
TRectEntity* LineMap() {
    auto* map = new TRectEntity("mapa");
    auto* layer = new TPolyLineString();
    auto* line = new TPolyLineElement();
    // The map is built from the inside out: points into the line, line into the layer, layer into
    // the map, so each AddAndExtend receives a finished child.
    line->AddAndExtend(new T2DCoordinate(4900, 5000));
    line->AddAndExtend(new T2DCoordinate(5100, 5000));
    auto* props = new TFerumLineProps();
    props->Barva = 13;
    line->SetProperties(props);
    layer->AddAndExtend(line);
    map->AddAndExtend(layer);
    return map;
}

class PageDrawingTest : public SymbologyTest {};

TEST_F(PageDrawingTest, ViewDrawsItsModelInsideItsRectangle) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TDesktop page;
    page.SetMinX(0);
    page.SetMinY(0);
    page.SetMaxX(400);
    page.SetMaxY(300);
    auto* view = new TView("VIEW");
    view->SetMinX(100);
    view->SetMinY(100);
    view->SetMaxX(300);
    view->SetMaxY(200);
    view->SetScale(2);  // two model metres per metre of the page
    view->SetModelCenterX(5000);
    view->SetModelCenterY(5000);
    view->SetModel(LineMap());
    page.AddElement(view);

    TDesktopInterpret renderer;
    renderer.AttachDevice(device.get());
    renderer.SetInput(&page);
    renderer.Execute();
    renderer.DetachDevice();

    const auto polylines = canvas.callsOf(Op::Polyline);
    ASSERT_EQ(polylines.size(), 1u);
    // The view's centre on the page is (200, 150). The line's ends lie 100 model metres to either
    // side of the model centre, which scale 2 halves to 50: x is 150 and 250. The canvas counts y
    // downwards from the device centre at 300, so page y 150 becomes 300 + 150 = 450.
    EXPECT_EQ(polylines[0]->points, (std::vector<TPoint>{{150, 450}, {250, 450}}));
    EXPECT_EQ(canvas.callsOf(Op::Rectangle).size(), 2u);  // the page and the view's frame
    // The page state is back as it was.
    EXPECT_DOUBLE_EQ(device->Projection()->GetScale(), 10000);
    EXPECT_DOUBLE_EQ(device->Projection()->GetCenterX(), 400);
    EXPECT_DOUBLE_EQ(device->Projection()->GetCenterY(), 300);
    EXPECT_FALSE(device->Page()->UseDrawRect);
    EXPECT_FALSE(device->Page()->CenterOnDrawRect);
}

TEST_F(PageDrawingTest, ViewOutsideThePageDrawsNothing) {
    gfx::RecordingCanvas canvas;
    auto device = metreDevice(canvas);
    TView view;
    // The device is centred on (400, 300), so this rectangle lies beyond the visible part of the
    // page.
    view.SetMinX(1000);
    view.SetMinY(1000);
    view.SetMaxX(1100);
    view.SetMaxY(1100);
    view.SetScale(2);
    view.SetModel(LineMap());
    TViewInterpret renderer;
    renderer.AttachDevice(device.get());
    renderer.SetInput(&view);
    renderer.Execute();
    renderer.DetachDevice();
    // Not even the frame is drawn, and the projection checked below is the same as before the run.
    EXPECT_TRUE(canvas.calls.empty());
    EXPECT_DOUBLE_EQ(device->Projection()->GetScale(), 10000);
    EXPECT_DOUBLE_EQ(device->Projection()->GetCenterX(), 400);
}

}  // namespace
