// Canvas, bitmap, print and tile devices on the recording canvas.
#include <cmath>
#include <numbers>

#include "framework/E_type.h"
#include "framework/Worlds.h"
#include "framework/e_SysReg.h"
#include "graphics/PrintDevices.h"
#include "tests/graphics/devices_fixture.h"

using namespace devtest;

namespace {

class Devices : public DrawingTest {};

std::vector<TPoint> pts(std::initializer_list<TPoint> p) { return p; }

// An area with a published Holes entity, as the spatial areas have.
class TAreaWithHoles : public TRectEntity {
    FP_CLASS(TAreaWithHoles, TRectEntity)
public:
    TEntity* GetHoles() const { return holes_; }
    void SetHoles(TEntity* holes) { ReplaceMember(holes_, holes); }

private:
    TEntity* holes_ = nullptr;
};

}  // namespace

// The class is local to these tests, so the device has to find the holes through the published
// name "Holes".
FP_DEFINE_CLASS(TAreaWithHoles, fw::prop<&Self::GetHoles, &Self::SetHoles>("Holes"))

TEST_F(Devices, LineToClipsToTheDrawRectangleAndSkipsZeroSegments) {
    // On this 100-pixel canvas world y becomes row 100 - y, which the expected points below rely
    // on.
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    device->MoveTo(10, 90);      // pixel (10, 10)
    device->LineTo(10.2, 90.1);  // the same pixel: nothing sent
    EXPECT_TRUE(canvas.calls.empty());
    device->LineTo(30, 90);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].points, pts({{10, 10}, {30, 10}}));

    canvas.calls.clear();
    device->Page()->UseDrawRect = true;
    device->Page()->DrawRect = {20, 0, 60, 100};
    device->MoveTo(10, 50);
    device->LineTo(80, 50);  // leaves through both sides
    // Nothing is drawn, yet the current position moves to (90, 40); the next line starts from
    // there.
    device->LineTo(90, 60);  // entirely outside
    device->LineTo(40, 60);  // comes back in
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].points, pts({{20, 50}, {60, 50}}));
    const auto& back = canvas.calls[1].points;
    // The order of the two ends after clipping is left open, so smallest and largest are compared.
    EXPECT_EQ(std::min(back[0].X, back[1].X), 40);
    EXPECT_EQ(std::max(back[0].X, back[1].X), 60);  // starts at the edge
    // The position is the unclipped target of the last line, not the point where a cut ended.
    EXPECT_EQ(device->Current(), (TPoint{40, 40}));
}

TEST_F(Devices, APolylineLeavingAndReenteringGivesTwoRunsEndingOnTheBorder) {
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    // The outline leaves at column 100, turns at x = 150 and comes back 30 rows lower. The part
    // beyond the border draws nothing and splits the line into two runs.
    std::unique_ptr<TRectEntity> line(outline({{10, 50}, {50, 50}, {150, 50}, {150, 20}, {50, 20}, {30, 20}}));
    device->Polyline(line.get());
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].op, Op::Polyline);
    EXPECT_EQ(canvas.calls[0].points, pts({{10, 50}, {50, 50}, {100, 50}}));
    EXPECT_EQ(canvas.calls[1].points, pts({{100, 80}, {50, 80}, {30, 80}}));

    // Inside the visible box: one unclipped call.
    canvas.calls.clear();
    std::unique_ptr<TRectEntity> inside(outline({{10, 10}, {20, 20}}));
    device->Polyline(inside.get());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].points, pts({{10, 90}, {20, 80}}));
}

TEST_F(Devices, PolygonsNeedThreeDistinctPixelsAndAreClippedAsRings) {
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    // Two points cannot form an area, and the three points of the other outline all round to pixel
    // (10, 90), so neither reaches the canvas.
    std::unique_ptr<TRectEntity> two(outline({{10, 10}, {20, 20}}));
    std::unique_ptr<TRectEntity> onePixel(outline({{10, 10}, {10.2, 10.1}, {10.1, 10.3}}));
    device->Polygon(two.get());
    device->Polygon(onePixel.get());
    EXPECT_TRUE(canvas.calls.empty());

    std::unique_ptr<TRectEntity> inside(outline({{10, 10}, {30, 10}, {30, 30}}));
    device->Polygon(inside.get());
    ASSERT_EQ(canvas.calls.size(), 1u);
    // An unclipped polygon is passed on as given, without a repeated closing point.
    EXPECT_EQ(canvas.calls[0].points, pts({{10, 90}, {30, 90}, {30, 70}}));

    canvas.calls.clear();
    std::unique_ptr<TRectEntity> crossing(outline({{-20, 10}, {30, 10}, {30, 30}, {-20, 30}}));
    device->Polygon(crossing.get());
    ASSERT_EQ(canvas.calls.size(), 1u);
    // Cutting at column 0 must leave at least two points there; more are allowed, as a closing
    // point may repeat one.
    int onEdge = 0;
    for (const TPoint& p : canvas.calls[0].points) {
        EXPECT_GE(p.X, 0);
        onEdge += p.X == 0;
    }
    EXPECT_GE(onEdge, 2);
}

TEST_F(Devices, AnOutlineOfFourHundredThousandPointsIsDrawnInOneCall) {
    gfx::RecordingCanvas canvas(2000, 2000);
    auto device = metreDevice(canvas);
    std::unique_ptr<TRectEntity> ring(new TRectEntity);
    // The circle is about 5,655 pixels around, so some 70 neighbouring points share a pixel. The
    // result must be thinned to pixels, but still be one shape and not several pieces.
    const int n = 400000;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        ring->AddAndExtend(new T2DCoordinate(1000 + 900 * std::cos(a), 1000 + 900 * std::sin(a)));
    }
    device->Polygon(ring.get());
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_GT(canvas.calls[0].points.size(), 4000u);  // duplicates of a pixel dropped
}

TEST_F(Devices, HolesGoIntoOnePolyPolygonAndAnEmptyHoleSetDrawsAPolygon) {
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    auto* area = new TAreaWithHoles;
    std::unique_ptr<TAreaWithHoles> owner(area);
    for (auto [x, y] : {std::pair{10.0, 10.0}, {90, 10}, {90, 90}, {10, 90}}) area->AddAndExtend(new T2DCoordinate(x, y));
    // The hole set exists but is empty, which must give a plain polygon rather than a poly-polygon
    // with one ring.
    area->SetHoles(new TOwnerEntity);
    device->PolygonWithHoles(area);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].op, Op::Polygon);

    canvas.calls.clear();
    area->GetHoles()->AddElement(outline({{40, 40}, {60, 40}, {60, 60}}));
    area->GetHoles()->AddElement(outline({{50, 50}, {50.1, 50.1}}));  // no points: dropped
    device->PolygonWithHoles(area);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].op, Op::PolyPolygon);
    // The outer ring comes first with its four points, then the hole with three. A count for the
    // dropped hole would shift the split of the points that follow.
    EXPECT_EQ(canvas.calls[0].counts, (std::vector<int>{4, 3}));
}

TEST_F(Devices, RotationTurnsTheDrawingClockwise) {
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    // With y pointing up, a quarter turn takes the offset (1, 0) from the centre to (0, -1), so
    // (51, 50) becomes (50, 49).
    device->Projection()->SetAngle(std::numbers::pi / 2);
    device->Projection()->RotateCenterX = 50;
    device->Projection()->RotateCenterY = 50;
    double x = 51, y = 50;
    device->RotateToDevice(x, y);
    EXPECT_NEAR(x, 50, 1e-9);
    EXPECT_NEAR(y, 49, 1e-9);
    device->RotateFromDevice(x, y);
    EXPECT_NEAR(x, 51, 1e-9);
    device->MoveTo(60, 50);  // drawn where (50, 40) would be
    // World (60, 50) turns to (50, 40), which is row 100 - 40 = 60.
    EXPECT_EQ(device->Current(), (TPoint{50, 60}));
}

TEST_F(Devices, PenWidthTextSizesAndFontAngle) {
    gfx::RecordingCanvas canvas(800, 600, 96);
    TCanvasDevice device;
    device.SetFontAngle(30);  // no canvas: nothing
    EXPECT_EQ(device.FontAngle(), 0);
    // At 96 dpi and 1:5,000 a pixel is 0.0254 / 96 * 5000 = 1.3229 m. The pen of 13.3 m is thus
    // 10.05 pixels, set as 10, and a character one pixel wide measures 1.3229.
    device.Projection()->Setup({0, 0}, nullptr, 5000);
    device.SetCanvas(&canvas);
    // A zero width still gives a visible pen of one pixel.
    device.SetPenWidth(0);
    EXPECT_EQ(canvas.pen.width, 1);
    device.SetPenWidth(13.3);
    EXPECT_EQ(canvas.pen.width, 10);
    canvas.font.height = -2;  // one-pixel-wide characters
    EXPECT_NEAR(device.TextWidth("x"), 1.3229, 1e-3);
    device.SetFontAngle(12.34);
    // The canvas font takes tenths of a degree: 12.34 becomes 123.
    EXPECT_EQ(canvas.font.escapement, 123);
    EXPECT_NEAR(device.PageWidthMetres(), 800 * 0.0254 / 96, 1e-9);
}

TEST_F(Devices, ClearPageFillsTheDrawRectangleOnlyWhenItIsUsed) {
    gfx::RecordingCanvas canvas(100, 100);
    auto device = metreDevice(canvas);
    device->Page()->SetColor(gfx::clYellow);
    // The first clearing runs before UseDrawRect is set and covers the whole canvas; the second is
    // confined to the draw rectangle.
    device->BeginDraw();
    device->Page()->UseDrawRect = true;
    device->Page()->DrawRect = {10, 20, 30, 40};
    device->BeginDraw();
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].rect, (TRect{0, 0, 100, 100}));
    EXPECT_EQ(canvas.calls[1].rect, (TRect{10, 20, 30, 40}));
    EXPECT_EQ(canvas.calls[1].brush.color, gfx::clYellow);
}

// --- The printer device --------------------------------------------------------------

TEST_F(Devices, ThePrinterDeviceOwnsItsJobUnlessExternal) {
    {
        // The constructor sets the title and begins the job, and the destructor ends it; the inner
        // block makes the end happen before the events are compared.
        TPrintDevice device;
        EXPECT_EQ(device.GetName(), "PRINTER");
        EXPECT_TRUE(printer.printing());
        EXPECT_EQ(device.Page()->Color(), gfx::clWhite);
        EXPECT_EQ(device.Page()->GetWidth(), 1000);
    }
    EXPECT_EQ(printer.events, (std::vector<std::string>{"title=VAMIR MAPPER", "beginDoc", "endDoc"}));
    printer.events.clear();
    // Here the test begins the job itself. The external device must neither begin another nor end
    // this one, so beginDoc stays the only event and the printer is still printing.
    printer.beginDoc();
    {
        std::unique_ptr<TPrintDevice> device(TPrintDevice::CreateExternal());
        EXPECT_EQ(device->GetName(), "extPRINTER");
        device->BeginDraw();
    }
    EXPECT_EQ(printer.events, (std::vector<std::string>{"beginDoc"}));
    EXPECT_TRUE(printer.printing());
    EXPECT_TRUE(printer.canvas().calls.empty());  // a printer page is not cleared
}

TEST_F(Devices, RasterizedLinesAreQuadrilateralsForColouredPens) {
    printer.beginDoc();
    std::unique_ptr<TPrintDevice> device(TPrintDevice::CreateExternal());
    device->RasterizeLines = true;
    gfx::RecordingCanvas& canvas = printer.canvas();
    canvas.pen.width = 5;
    canvas.pen.color = gfx::clRed;
    // A pen 5 pixels wide reaches 2 pixels to either side of row 10, giving rows 8 to 12. The
    // shape is filled with the pen's colour.
    device->MoveToPx(10, 10);
    device->LineToPx(30, 10);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].op, Op::Polygon);
    EXPECT_EQ(canvas.calls[0].points, pts({{10, 8}, {10, 12}, {30, 12}, {30, 8}}));
    EXPECT_EQ(canvas.calls[0].brush.color, gfx::clRed);
    // The border is switched off while the shape is drawn, or it would widen the line; the canvas
    // pen must be solid again afterwards.
    EXPECT_EQ(canvas.calls[0].pen.style, gfx::psClear);
    EXPECT_EQ(canvas.pen.style, gfx::psSolid);

    canvas.calls.clear();
    device->DrawThickLine(10, 10, 10, 10);  // shorter than a pixel
    EXPECT_TRUE(canvas.calls.empty());
    canvas.pen.color = gfx::clBlack;
    // RasterizeLines is still on, but a black pen goes out as an ordinary line.
    device->LineToPx(30, 40);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].op, Op::Line);
    EXPECT_EQ(device->Current(), (TPoint{30, 40}));
}

TEST_F(Devices, PicturesReachThePrinterAsBitmaps) {
    printer.beginDoc();
    std::unique_ptr<TPrintDevice> device(TPrintDevice::CreateExternal());
    gfx::RecordingPicture bmp("plan.bmp", 40, 30, gfx::PictureKind::Bitmap);
    gfx::RecordingPicture gif("plan.gif", 40, 30, gfx::PictureKind::Gif);
    // The arguments are position and size: 5 + 80 and 6 + 60 give the right and bottom edges 85
    // and 66.
    device->StretchDrawPx(5, 6, 80, 60, bmp, TRect{});
    device->StretchDrawPx(5, 6, 80, 60, bmp, TRect{0, 0, 20, 15});
    device->StretchDrawPx(5, 6, 80, 60, gif, TRect{});
    const auto& calls = printer.canvas().calls;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].rect, (TRect{5, 6, 85, 66}));
    EXPECT_FALSE(calls[0].source);  // a zero source rectangle sends the whole picture
    EXPECT_EQ(calls[1].source, (TRect{0, 0, 20, 15}));
    EXPECT_EQ(calls[2].text, "bitmap 40x30");  // the GIF went through a bitmap
}

// --- The tile device ---------------------------------------------------------------------

namespace {

// A tile device with the memory figures a test gives.
class TTestTileDevice : public TTileDevice {
public:
    MemoryFigures figures{1'000'000'000, 1'000'000'000};

protected:
    // Replaces the machine's real figures, so strip counts do not depend on where the tests run.
    MemoryFigures Memory() const override { return figures; }
};

}  // namespace

TEST_F(Devices, StripsOfAPageAndTheirRows) {
    struct Case {
        int rows;
        int failures;
        int count;
        int height;
        int last;
    };
    // A page starts with 8 strips, and a failed bitmap doubles the count: two failures give 8, 16,
    // 32. The height is rounded up and the last strip takes the rest: 1001 rows give 126, and 1001
    // - 7 * 126 = 119; with 32 strips, 1000 - 31 * 32 = 8.
    for (const Case& c : {Case{1000, 0, 8, 125, 125}, Case{1001, 0, 8, 126, 119}, Case{1000, 2, 32, 32, 8}}) {
        gfx::RecordingCanvas canvas(300, c.rows);
        auto target = metreDevice(canvas);
        // Must be set before Start, which makes the first bitmap.
        factory.failBitmaps(c.failures);
        TTestTileDevice tiles;
        tiles.Start(target.get());
        EXPECT_EQ(tiles.TileCount, c.count) << c.rows;
        EXPECT_EQ(tiles.StripHeight(), c.height) << c.rows;
        int strips = 0;
        while (!tiles.Done) {
            ++strips;
            const int rows = tiles.Bitmap()->height();
            EXPECT_EQ(rows, strips == c.count ? c.last : c.height);
            // Strip row r shows target row StripTop + r.
            const double y = target->Projection()->PixelToWorldY(tiles.StripTop + rows - 1);
            // The last row of a strip is checked, so a wrong offset or a wrong height would show;
            // columns are the same as on the target.
            EXPECT_EQ(tiles.Projection()->WorldToPixelY(y), rows - 1);
            EXPECT_EQ(tiles.Projection()->WorldToPixelX(37), target->Projection()->WorldToPixelX(37));
            tiles.NextTile();
        }
        EXPECT_EQ(strips, c.count);
        // After the last strip the bitmap is released, so it must not be used once Done is set.
        EXPECT_EQ(tiles.Bitmap(), nullptr);
    }
    EXPECT_EQ(texts(graphics::msg::StatusText),
              (std::vector<std::string>{"TILE... Počet dlaždic 8", "TILE... Počet dlaždic 8",
                                        "TILE... Počet dlaždic 32"}));
}

TEST_F(Devices, LowMemoryIsReportedAndAnsweredWithSmallerStrips) {
    gfx::RecordingCanvas canvas(1000, 1000);
    auto target = metreDevice(canvas);
    TTestTileDevice tiles;
    tiles.figures = {1'500'000, 5'000'000};
    tiles.Start(target.get());
    EXPECT_EQ(texts(graphics::msg::ErrorText), (std::vector<std::string>{"TILE... kritický stav paměti: 1500000"}));
    // 2,000,000 bytes take strips of 1000 x 3 bytes x at most 666 rows: 8 strips fit.
    EXPECT_EQ(tiles.TileCount, 8);

    posted.clear();
    tiles.figures = {1'500'000, 2'000'000};
    tiles.Start(target.get());
    EXPECT_EQ(texts(graphics::msg::ErrorText),
              (std::vector<std::string>{"TILE... kritický stav paměti: 1500000",
                                        "TILE... Zoufale kritický stav paměti ... uvolněte místo na swapovacím disku!"}));
    EXPECT_EQ(tiles.TileCount, 1);  // the page is tried as one strip

    // A strip over the budget counts as a failed allocation: eight strips of
    // a page 10,000 pixels wide take 3,750,000 bytes each, sixteen 1,890,000.
    posted.clear();
    gfx::RecordingCanvas wide(10000, 1000);
    auto wideTarget = metreDevice(wide);
    tiles.figures = {2'500'000, 1'000'000'000};
    tiles.Start(wideTarget.get());
    // Falling back to more strips is handled quietly, without an error text.
    EXPECT_TRUE(texts(graphics::msg::ErrorText).empty());
    EXPECT_EQ(tiles.TileCount, 16);
}

TEST_F(Devices, TheStripBudgetCanBeSetInTheSystemRegister) {
    TWorld world;
    // The world is a local object, so the global pointer is cleared again straight after Start,
    // before it could outlive the world.
    SetWorld(&world);
    auto* raster = new TStringListElement;
    raster->SetName("RASTER");
    raster->AddNameValue("MEMORY_TILE", "200000");
    world.GetSystemRegister()->AddElement(raster);
    gfx::RecordingCanvas canvas(1000, 1000);
    auto target = metreDevice(canvas);
    TTestTileDevice tiles;
    // The default figures of this device are plentiful and would give no message. The 200000 in
    // the text therefore shows that the register's value was used.
    tiles.Start(target.get());
    SetWorld(nullptr);
    EXPECT_EQ(texts(graphics::msg::ErrorText), (std::vector<std::string>{"TILE... kritický stav paměti: 200000"}));
}

TEST_F(Devices, StripsGoToTheirTargetOneToOne) {
    gfx::RecordingCanvas canvas(200, 100);
    auto target = metreDevice(canvas);
    target->Page()->SetColor(gfx::clAqua);
    TTestTileDevice tiles;
    tiles.Start(target.get());
    tiles.BeginDraw();
    EXPECT_EQ(static_cast<gfx::RecordingCanvas&>(tiles.Bitmap()->canvas()).calls[0].brush.color, gfx::clAqua);
    tiles.EndDraw();
    tiles.NextTile();
    tiles.EndDraw();
    const auto draws = canvas.callsOf(Op::Draw);
    ASSERT_EQ(draws.size(), 2u);
    // A hundred rows in 8 strips are 12.5, rounded up to 13, so the second strip starts at row 13.
    EXPECT_EQ(draws[1]->points[0], (TPoint{0, 13}));

    printer.beginDoc();
    std::unique_ptr<TPrintDevice> device(TPrintDevice::CreateExternal());
    tiles.Start(device.get());
    // The first strip is left without EndDraw: moving on does not send it, so just one picture
    // reaches the printer.
    tiles.NextTile();
    tiles.EndDraw();
    const auto sent = printer.canvas().callsOf(Op::StretchDraw);
    ASSERT_EQ(sent.size(), 1u);
    // The printer page has 1400 rows, 175 a strip, so the second covers rows 175 to 350. Source
    // and target have the same size, so nothing is scaled although the stretching call is used.
    EXPECT_EQ(sent[0]->rect, (TRect{0, 175, 1000, 350}));
    EXPECT_EQ(sent[0]->source, (TRect{0, 0, 1000, 175}));
}
