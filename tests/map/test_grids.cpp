// The base-map sheet grid and the coordinate grid drawn on a recording canvas.
#include <gtest/gtest.h>

#include <cmath>

#include "map/E_zm.h"
#include "map/I_krizku.h"
#include "map/Map.h"
#include "tests/graphics/devices_fixture.h"

namespace {

using devtest::Op;
namespace gfx = platform::gfx;

// Fixture for drawing map grids on a canvas that records its calls, so that the tests can count
// strokes and measure them in pixels. Draw() runs an interpret over an element, View() fixes the
// map scale and SegmentLengths() turns the recorded lines into lengths.
class GridTest : public devtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        map::registerMap();
    }
    // Draws the element with the interpret on the device.
    static void Draw(TInterpret& interpret, TDevice* device, TElement* element) {
        // Execute() works on the attached device and the input, so both are set before it.
        // Detaching afterwards lets one interpret serve several devices, some of which are
        // destroyed before it.
        interpret.AttachDevice(device);
        interpret.SetInput(element);
        interpret.Execute();
        interpret.DetachDevice();
    }
    // A device of the canvas at the view scale, centred on the point.
    static std::unique_ptr<TCanvasDevice> View(gfx::RecordingCanvas& canvas, double scale, TWorldPoint centre) {
        // 254 dots per inch are 10 per millimetre, so a pixel covers 0.1 mm of the map: 30 m at
        // 1:300000 and 500 m at 1:5000000. The pixel limits in the tests rest on this.
        canvas.setDpi(254);
        auto device = std::make_unique<TCanvasDevice>();
        device->Projection()->Setup(centre, nullptr, scale);
        device->SetCanvas(&canvas);
        return device;
    }
    static std::vector<double> SegmentLengths(const gfx::RecordingCanvas& canvas) {
        std::vector<double> out;
        for (const gfx::Call* c : canvas.callsOf(Op::Line))
            out.push_back(std::hypot(c->points[1].X - c->points[0].X, c->points[1].Y - c->points[0].Y));
        return out;
    }
};

// --- TMapsZM ------------------------------------------------------------------------------

TEST_F(GridTest, SheetNamesAndLevels) {
    TMapsZM zm;
    // With no sheet chosen the element is still valid, and its extent covers the whole set of
    // sheets.
    EXPECT_EQ(zm.GetMap200(), 0);
    EXPECT_TRUE(zm.IsValid());
    EXPECT_LT(zm.GetMinX(), -898025.984 + 1);  // sheets 01 .. 35 inside
    EXPECT_GT(zm.GetMaxY(), -909652.431 - 1);

    // The name is read from the largest sheet down: 24 is the 1:200000 sheet, 3 its 1:100000
    // quarter, 1 the 1:50000 quarter of that, and 05 the 1:10000 cell.
    zm.SetPropertyValue("MapName", "24-31-05");
    EXPECT_EQ(zm.Scale, 10000);
    EXPECT_EQ(zm.GetMap200(), 24);
    EXPECT_EQ(zm.GetMap100(), 3);
    EXPECT_EQ(zm.GetMap50(), 1);
    EXPECT_EQ(zm.GetMap10(), 5);
    EXPECT_EQ(zm.GetMapName(), "24-31-05");
    // A coarser scale shortens the name but does not clear the finer levels, which SetMap10()
    // below relies on.
    zm.Scale = 50000;
    EXPECT_EQ(zm.GetMapName(), "24-31");
    zm.Scale = 200000;
    EXPECT_EQ(zm.GetMapName(), "24");
    // The lower edge of sheet 24 runs east, a little to the south.
    const double angle = zm.GetAngle();
    // A slight turn below the x axis is given as an angle just under 2 * pi and not as a small
    // negative one.
    EXPECT_GT(angle, 2 * M_PI - 0.2);
    EXPECT_LE(angle, 2 * M_PI);
    EXPECT_NEAR(zm.ZMCenterX(), -(540115.869 + 635975.52 + 547554.817 + 644607.742) / 4, 1e-6);

    zm.SetMap200(5);  // no such sheet
    EXPECT_EQ(zm.GetMap200(), 0);
    EXPECT_EQ(zm.GetMapName(), "");
    // A level can be set when the one directly above it is set. Sheet 24 was lost with the refused
    // 5, so quarter 2 is refused as well.
    zm.SetMap100(2);
    EXPECT_EQ(zm.GetMap100(), 0);
    zm.SetMap10(5);  // the 1:50000 level is still set
    EXPECT_EQ(zm.GetMap10(), 5);

    // A bad name: the message, and the levels set before the fault stay.
    zm.SetMapName("24-");
    EXPECT_EQ(ui->texts().back(), "Špatné jméno mapy ZM: 24-");
    EXPECT_EQ(zm.GetMap200(), 24);
    // This name fails in its first number, before a level is set, so 24 remains from the previous
    // call.
    zm.SetMapName("2x-31-05");
    EXPECT_EQ(ui->texts().back(), "Špatné jméno mapy ZM: 2x-31-05");
    EXPECT_EQ(zm.GetMap200(), 24);
}

TEST_F(GridTest, QuartersAndCellsTileTheSheet) {
    // Corners come in the order upper left, upper right, lower left, lower right. Quarters and
    // cells are numbered by rows from the upper left, so in the 5 by 5 division cell 5 ends the
    // top row and cell 25 is the lower right one.
    const TMapsZM::Corners b{{{0, 10}, {10, 10}, {0, 0}, {10, 0}}};
    EXPECT_EQ(TMapsZM::Quarter(b, 1), (TMapsZM::Corners{{{0, 10}, {5, 10}, {0, 5}, {5, 5}}}));
    EXPECT_EQ(TMapsZM::Quarter(b, 4), (TMapsZM::Corners{{{5, 5}, {10, 5}, {5, 0}, {10, 0}}}));
    EXPECT_EQ(TMapsZM::Cell(b, 1), (TMapsZM::Corners{{{0, 10}, {2, 10}, {0, 8}, {2, 8}}}));
    EXPECT_EQ(TMapsZM::Cell(b, 5), (TMapsZM::Corners{{{8, 10}, {10, 10}, {8, 8}, {10, 8}}}));
    EXPECT_EQ(TMapsZM::Cell(b, 25), (TMapsZM::Corners{{{8, 2}, {10, 2}, {8, 0}, {10, 0}}}));
    TMapsZM zm;
    // Corners are numbered from 1 to 4; the numbers on either side of that range give the zero
    // point.
    EXPECT_EQ(zm.Corner(10000, 0), (TWorldPoint{}));
    EXPECT_EQ(zm.Corner(10000, 5), (TWorldPoint{}));
}

TEST_F(GridTest, SheetOutlinesDependOnBothScales) {
    TMapsZM zm;
    zm.Scale = 10000;
    zm.SetMapName("24-31-05");
    TInterpretZM interpret;
    const TWorldPoint grid{-680000, -1090000};

    gfx::RecordingCanvas far(800, 600);
    // At 500 m a pixel the edges of a 1:200000 sheet are longer than 140 pixels, while their
    // halves would be under 100. The limit below therefore tells whole sheets from quarters.
    auto farView = View(far, 5000000, grid);
    Draw(interpret, farView.get(), &zm);
    const auto farLines = SegmentLengths(far);
    ASSERT_FALSE(farLines.empty());
    EXPECT_EQ(farLines.size() % 4, 0u);
    for (double l : farLines) EXPECT_GT(l, 140);  // whole 1:200000 sheets only
    EXPECT_EQ(zm.GetMapName(), "24-31-05");      // the current sheet stays

    gfx::RecordingCanvas tooFar(800, 600);
    auto tooFarView = View(tooFar, 8000001, grid);
    Draw(interpret, tooFarView.get(), &zm);
    EXPECT_TRUE(tooFar.calls.empty());

    // A view of sheet 24-31 at 1:300000 (30 m a pixel): 1:50000 edges are
    // some 800 and 625 pixels, quarters half, 1:10000 cells a fifth of that.
    const TWorldPoint sheet{zm.Corner(50000, 1).x / 2 + zm.Corner(50000, 4).x / 2,
                            zm.Corner(50000, 1).y / 2 + zm.Corner(50000, 4).y / 2};
    // Draws the same view with another element scale and counts the lines whose pixel length falls
    // in the range. Quarter edges are about 400 and 312 pixels, cell edges about 160 and 125, so
    // 290 to 420 picks out quarters and 100 to 200 cells.
    auto count = [&](std::int32_t scale, double from, double to) {
        zm.Scale = scale;
        gfx::RecordingCanvas near(800, 600);
        auto view = View(near, 300000, sheet);
        Draw(interpret, view.get(), &zm);
        int n = 0;
        for (double l : SegmentLengths(near)) n += l >= from && l <= to;
        return n;
    };
    EXPECT_EQ(count(25000, 100, 200), 0);  // no 1:10000 cells
    EXPECT_GT(count(25000, 290, 420), 0);  // but quarters
    EXPECT_GT(count(10000, 100, 200), 0);
    // Cells replace the quarters and are not added to them, so no quarter edge is drawn as a
    // single line.
    EXPECT_EQ(count(10000, 290, 420), 0);
    EXPECT_EQ(count(50000, 100, 420), 0);
}

// --- TCross and TLines ----------------------------------------------------------------------

TEST_F(GridTest, GridSpacingsAndTheMessage) {
    gfx::RecordingCanvas canvas(1000, 500);
    auto device = metreDevice(canvas);
    ASSERT_EQ(device->Projection()->VisiblePageRect(), (TWorldBox{0, 0, 1000, 500}));
    TLines lines;
    lines.Width = lines.Height = 1;  // exactly 1000 spacings across
    TLinesInterpret linesInterpret;
    Draw(linesInterpret, device.get(), &lines);
    // Both borders get a line: 1000 spacings give 1001 vertical lines and 500 give 501 horizontal
    // ones.
    EXPECT_EQ(canvas.callsOf(Op::Line).size(), 1001u + 501u);
    EXPECT_TRUE(ui->texts().empty());

    // The page is 2001 wide and the spacing 2, which makes 1000.5 spacings. That is just over the
    // 1000 accepted above, so the message appears and nothing is drawn.
    gfx::RecordingCanvas wide(2001, 500);  // 1000.5 spacings of 2
    auto wideDevice = metreDevice(wide);
    lines.Width = lines.Height = 2;
    Draw(linesInterpret, wideDevice.get(), &lines);
    EXPECT_TRUE(wide.calls.empty());
    EXPECT_EQ(ui->texts(), std::vector<std::string>{
                               "Objekt TLines:TLines má vzhledem k zobrazované ploše nevhodně nastavenou šířku či výšku"});

    TCross cross;
    // Step is one property for both directions: it sets the width and the height together.
    cross.SetPropertyValue("Step", "500");
    EXPECT_EQ(cross.Width, 500);
    EXPECT_EQ(cross.Height, 500);
    cross.Height = 0;  // refused
    TInterpretKrizku crosses;
    Draw(crosses, device.get(), &cross);
    EXPECT_EQ(ui->texts().size(), 2u);

    // The canvas still holds the lines of the first grid, which would spoil the count of strokes.
    canvas.calls.clear();
    cross.Width = cross.Height = 100;
    cross.Size = 10;
    cross.Color = 255;
    Draw(crosses, device.get(), &cross);
    const auto strokes = canvas.callsOf(Op::Line);
    // Spacings of 100 give 11 columns from 0 to 1000 and 6 rows from 0 to 500, with two strokes
    // for each cross, 132 in all.
    ASSERT_EQ(strokes.size(), 11u * 6u * 2u);
    EXPECT_EQ(strokes[0]->pen.color, 255);
    // The first cross at (0, 0): its vertical arm from y -5 to 5.
    EXPECT_EQ(strokes[0]->points[0], (TPoint{0, 505}));
    EXPECT_EQ(strokes[0]->points[1], (TPoint{0, 495}));
}

TEST_F(GridTest, GridStartsTowardsZero) {
    TLines lines;
    lines.Width = lines.Height = 100;
    TLinesInterpret interpret;
    // Returns the pixel x of the first line drawn in a view 1000 wide that begins at minX; a
    // negative result means that the line lies left of the view.
    auto firstX = [&](double minX) {
        gfx::RecordingCanvas canvas(1000, 500);
        auto device = metreDevice(canvas);
        device->Projection()->SetCenter({minX + 500, 250});
        Draw(interpret, device.get(), &lines);
        return canvas.callsOf(Op::Line).front()->points[0].X;
    };
    // The start is the left edge rounded towards zero to a multiple of 100: -1050.5 gives -1000,
    // inside the view, where rounding down would give -1100. For 50.5 it gives 0, which is before
    // the edge.
    EXPECT_GE(firstX(-1050.5), 0);  // -1000 lies inside the view
    EXPECT_LT(firstX(50.5), 0);     // 0 lies before it
}

}  // namespace
