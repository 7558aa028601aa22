// Tiling a drawing onto printer sheets.
#include <gtest/gtest.h>

#include <memory>

#include "map/Printing.h"

namespace {

// A device whose paper is 0.21 x 0.297 m (10,000 pixels a metre).
std::unique_ptr<TDevice> A4() {
    auto device = std::make_unique<TDevice>();
    // 2100 and 2970 pixels at 10,000 pixels a metre give the 0.21 and 0.297 that the tests below
    // count with.
    device->Page()->Page = {0, 0, 2100, 2970};
    device->Page()->SetResolution(10000, 10000);
    return device;
}

// The entity has no members; its rectangle alone gives the tiling a size to cover.
std::unique_ptr<TRectEntity> Drawing(double minX, double minY, double width, double height) {
    auto drawing = std::make_unique<TRectEntity>();
    drawing->SetRectangle(new TRectangle(minX, minY, minX + width, minY + height));
    return drawing;
}

// The order of the members matters: pages keeps plain pointers to the device and the drawing, so
// it stands last and is destroyed first.
struct Tiling {
    std::unique_ptr<TDevice> device = A4();
    std::unique_ptr<TRectEntity> drawing;
    std::unique_ptr<TPrintPages> pages = std::make_unique<TPrintPages>();
    Tiling(double width, double height, double scale = 1, double overlap = 0) : drawing(Drawing(0, 0, width, height)) {
        pages->SetPrintDevice(device.get());
        pages->SetOverlap(overlap);
        pages->SetScale(scale);
        pages->SetDrawing(drawing.get());
    }
};

TEST(PrintPages, ColumnsCountARestAboveATenthOfAPerMille) {
    // A step is the paper side less the overlap, times the scale; a rest beyond the whole steps
    // adds one more sheet unless it is tiny. 0.4202 / 0.21 = 2.00095 stays at 2, while 0.6 / 0.297
    // = 2.02 gives 3.
    struct Case {
        double width, height, scale, overlap;
        int columns, rows;
    } cases[] = {
        {0.5, 0.2, 1, 0, 3, 1},      // 0.5 / 0.21 = 2.38
        {0.42, 0.2, 1, 0, 2, 1},     // rest 0
        {0.4202, 0.2, 1, 0, 2, 1},   // rest below 0.001 of a step
        {0.6, 0.6, 1, 0, 3, 3},      // 0.6 / 0.297 = 2.02
        {5, 5, 10, 0, 3, 2},         // scale 10: steps 2.1 and 2.97
        {0.5, 0.2, 1, 0.005, 3, 1},  // step 0.205
    };
    for (const Case& c : cases) {
        Tiling t(c.width, c.height, c.scale, c.overlap);
        EXPECT_EQ(t.pages->Columns(), c.columns) << c.width << " at " << c.scale;
        EXPECT_EQ(t.pages->Rows(), c.rows) << c.height << " at " << c.scale;
        EXPECT_EQ(t.pages->SheetCount(), c.columns * c.rows);
        EXPECT_EQ(t.pages->Problem(), "");
    }
}

TEST(PrintPages, SheetsRunFromTheBottomRowUpLeftToRightWithTheOverlapBefore) {
    Tiling t(0.5, 0.5, 1, 0.005);  // steps 0.205 x 0.292
    ASSERT_EQ(t.pages->Columns(), 3);
    ASSERT_EQ(t.pages->Rows(), 2);
    for (int i = 0; i < 6; ++i) {
        TDrawRectangle* sheet = t.pages->Sheet(i);
        ASSERT_NE(sheet, nullptr);
        const int r = i / 3, c = i % 3;
        // Sheet 4 is row 1, column 1, and starts at (0.2, 0.287). Sheets keep the full paper size
        // and only their steps shrink: sheet 0 ends at 0.205 and sheet 1 begins at 0.2, so both
        // print the same strip of 0.005.
        EXPECT_NEAR(sheet->GetMinX(), c * 0.205 - 0.005, 1e-12) << i;
        EXPECT_NEAR(sheet->GetMinY(), r * 0.292 - 0.005, 1e-12) << i;
        EXPECT_NEAR(sheet->GetWidth(), 0.21, 1e-12);
        EXPECT_NEAR(sheet->GetHeight(), 0.297, 1e-12);
        EXPECT_EQ(sheet->BrushColor, platform::gfx::clWhite);
        EXPECT_EQ(sheet->PenColor, platform::gfx::clBlack);
    }
    EXPECT_EQ(t.pages->Sheet(6), nullptr);
    EXPECT_NEAR(t.pages->GetMinX(), -0.005, 1e-12);
    // The last column starts at 0.405 and is 0.21 wide, which ends at 0.615, exactly three steps.
    EXPECT_NEAR(t.pages->GetMaxX(), 3 * 0.205, 1e-12);
}

TEST(PrintPages, CentringMovesTheUnionOntoTheDrawing) {
    Tiling t(0.5, 0.2);
    t.pages->SetCenter(true);
    EXPECT_NEAR(t.pages->CenterX(), 0.25, 1e-12);
    EXPECT_NEAR(t.pages->CenterY(), 0.1, 1e-12);
    // Three sheets are 0.63 wide together, more than the drawing's 0.5, so centring moves the
    // first one left to -0.065; switching it off puts it back on the drawing's corner.
    EXPECT_NEAR(t.pages->Sheet(0)->GetMinX(), 0.25 - 1.5 * 0.21, 1e-12);
    t.pages->SetCenter(false);
    EXPECT_NEAR(t.pages->Sheet(0)->GetMinX(), 0, 1e-12);
}

TEST(PrintPages, OneSheetSwitch) {
    Tiling t(0.5, 0.5);
    // Without the switch this drawing takes 3 x 2 sheets.
    t.pages->SetOneSheet(true);
    t.pages->Recompute();
    EXPECT_EQ(t.pages->SheetCount(), 1);
}

TEST(PrintPages, AStepNotAboveZeroOrTooManySheetsBuildsNothingAndSaysWhy) {
    {
        // The step is 0.21 - 0.21 = 0 at whatever scale. The message has to name both the scale
        // and the overlap in millimetres, so the user sees which values to change.
        Tiling t(0.5, 0.5, 0.0001, 0.21);  // the overlap eats the whole paper
        EXPECT_EQ(t.pages->SheetCount(), 0);
        EXPECT_FALSE(t.pages->IsValid());
        EXPECT_NE(t.pages->Problem().find("1 : 0.0001"), std::string::npos) << t.pages->Problem();
        EXPECT_NE(t.pages->Problem().find("210 mm"), std::string::npos) << t.pages->Problem();
    }
    {
        Tiling t(1000, 1000, 0.0001);  // a billion sheets
        EXPECT_EQ(t.pages->SheetCount(), 0);
        EXPECT_NE(t.pages->Problem(), "");
    }
    {
        // A negative scale makes both steps negative, which is refused with a message.
        Tiling t(0.5, 0.5, -1);
        EXPECT_EQ(t.pages->SheetCount(), 0);
        EXPECT_NE(t.pages->Problem(), "");
    }
}

TEST(PrintPages, NothingWithoutDrawingDeviceOrScaleAndZeroScaleReadsAsOne) {
    // A scale of 0 counts as not set: there are no sheets, but no problem is reported either,
    // unlike the negative scale above.
    Tiling t(0.5, 0.5, 0);
    EXPECT_EQ(t.pages->SheetCount(), 0);
    EXPECT_EQ(t.pages->Problem(), "");
    EXPECT_EQ(t.pages->GetScale(), 1);
    TPrintPages bare;
    bare.SetScale(1);
    EXPECT_EQ(bare.SheetCount(), 0);
}

TEST(PrintPages, FitScale) {
    // The overlap is taken off both sides of the paper: 0.6 / (0.2 - 0.01) = 3.16 against 0.3 /
    // 0.277 = 1.08, and the larger is the answer.
    EXPECT_NEAR(*map::FitScale(0.6, 0.3, 0.2, 0.287, 0.005), 0.6 / 0.19, 1e-12);  // 3.16
    // An overlap of 0.1 leaves a width of exactly 0, and 0.2 a negative one; both give no scale,
    // so a caller must test the result before dereferencing it.
    EXPECT_EQ(map::FitScale(0.6, 0.3, 0.2, 0.287, 0.1), std::nullopt);
    EXPECT_EQ(map::FitScale(0.6, 0.3, 0.2, 0.287, 0.2), std::nullopt);
}

}  // namespace
