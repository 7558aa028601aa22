// Renderers of texts, text blocks, rectangles, selection marks and picture files.
#include "graphics/RasterFiles.h"
#include "graphics/SimpleInterprets.h"
#include "platform/fs/fs.h"
#include "tests/graphics/devices_fixture.h"
#include "tests/support/support.h"

using namespace devtest;

namespace {

// Runs one renderer at a time on a recording canvas. One world unit is one pixel and Y is flipped,
// so world Y 30 is row 100 - 30 = 70; the expected rows below follow from this.
class Renderers : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        device = metreDevice(canvas);
    }
    // Runs the interpret on the element, as its owner renderer does.
    void draw(TInterpret& interpret, TElement* element) {
        // Execute needs both the device and the element, so they are set first. Detaching
        // afterwards lets a test use the same interpret for a second element.
        interpret.AttachDevice(device.get());
        interpret.SetInput(element);
        interpret.Execute();
        interpret.DetachDevice();
    }
    // Declared before the device that draws on it, so it outlives the device.
    gfx::RecordingCanvas canvas{100, 100};
    std::unique_ptr<TCanvasDevice> device;
};

}  // namespace

TEST_F(Renderers, TextsTooSmallToReadAreSkipped) {
    struct Case {
        double height;
        bool drawn;
        int fontHeight;
    };
    // Height 1.4 is too small and draws nothing, and 2 gives font height -2. Height 0 doesn't
    // count as small: the text is drawn with the -7 already in the canvas font.
    for (const Case& c : {Case{1.4, false, 0}, Case{2, true, -2}, Case{0, true, -7}}) {
        canvas.calls.clear();
        canvas.font.height = -7;
        TText text;
        text.Text = "Lhota";
        text.SetMinX(10), text.SetMinY(20), text.SetMaxX(30), text.SetMaxY(20 + c.height);
        text.Color = gfx::clRed;
        text.Orientation = 45;
        TTextInterpret interpret;
        draw(interpret, &text);
        // Stops on a wrong count, since calls[0] is read next.
        ASSERT_EQ(canvas.calls.size(), c.drawn ? 1u : 0u) << c.height;
        if (!c.drawn) continue;
        const gfx::Call& call = canvas.calls[0];
        EXPECT_EQ(call.font.height, c.fontHeight);
        EXPECT_EQ(call.font.color, gfx::clRed);
        // Escapement is in tenths of a degree: 45 * 10.
        EXPECT_EQ(call.font.escapement, 450);
        EXPECT_EQ(call.brush.style, gfx::bsClear);
        // The anchor is the top left corner. The top lies at 20 + height, so height 2 gives row
        // 100 - 22 = 78.
        EXPECT_EQ(call.points[0], (TPoint{10, static_cast<int>(80 - c.height)}));
    }
}

TEST_F(Renderers, ATextBlockDrawsTheLinesStartingInsideItsRectangle) {
    TTextBlock block;
    block.GetLines()->Lines = {"a", "b", "c", "d"};
    block.LineHeight = 10;
    block.TextHeight = 8;
    block.SetMinX(5), block.SetMinY(80), block.SetMaxX(50), block.SetMaxY(90);
    TTextBlockInterpret interpret;
    draw(interpret, &block);
    // The first line starts at row 10, the top. The second starts at row 20, the bottom edge
    // itself, which still counts. The third would start at row 30, so it and the fourth are left
    // out.
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].text, "a");
    EXPECT_EQ(canvas.calls[1].points[0], (TPoint{5, 20}));
    // The font follows TextHeight; LineHeight is the step between the lines.
    EXPECT_EQ(canvas.calls[1].font.height, -8);
}

TEST_F(Renderers, TextBlockLines) {
    TTextBlock block;
    block.SetSorted(true);
    TStrings given({"c", "a", "b"});
    block.SetLines(&given);
    // SetLines sorts because Sorted was set before it.
    EXPECT_EQ(block.GetLines()->Lines, (std::vector<std::string>{"a", "b", "c"}));
    block.Delimiter = "=";
    TStrings two({"1", "2"});
    block.SetLinesPlus(&two);  // another number of lines: nothing
    EXPECT_EQ(block.GetLines()->Lines, (std::vector<std::string>{"a", "b", "c"}));
    TStrings three({"1", "2", "3"});
    // The extras are joined by position to the lines as they now stand: "1" goes to "a", although
    // "c" was given first.
    block.SetLinesPlus(&three);
    EXPECT_EQ(block.GetLines()->Lines, (std::vector<std::string>{"a=1", "b=2", "c=3"}));
    EXPECT_EQ(block.LinesCount(), 3);

    fptest::TempDir dir;
    fptest::writeFile(dir / "popis.txt", "D\xEDlec\r\nLes\r\n");  // Windows-1250
    block.SetSorted(false);
    block.SetFileName((dir / "popis.txt").string());
    // The byte 0xED becomes the UTF-8 pair C3 AD. The CR LF at the end of the file doesn't add an
    // empty third line.
    EXPECT_EQ(block.GetLines()->Lines, (std::vector<std::string>{"D\xC3\xAD" "lec", "Les"}));
    block.SetFileName((dir / "missing.txt").string());  // keeps the lines
    EXPECT_EQ(block.LinesCount(), 2);
}

TEST_F(Renderers, DrawingRectanglesAndSelectionMarks) {
    TDrawRectangle r;
    r.SetMinX(10), r.SetMinY(10), r.SetMaxX(40), r.SetMaxY(30);
    r.PenColor = gfx::clBlue;
    r.PenStyle = gfx::psDot;
    r.PenWidth = 3;
    r.BrushColor = gfx::clYellow;
    r.BrushStyle = gfx::bsCross;
    TDrawRectInterpret rects;
    draw(rects, &r);
    ASSERT_EQ(canvas.calls.size(), 1u);
    // MaxY 30 gives the top row 70 and MinY 10 the bottom row 90.
    EXPECT_EQ(canvas.calls[0].rect, (TRect{10, 70, 40, 90}));
    EXPECT_EQ(canvas.calls[0].pen, (gfx::Pen{gfx::clBlue, 3, gfx::psDot, gfx::pmCopy}));
    EXPECT_EQ(canvas.calls[0].brush, (gfx::Brush{gfx::clYellow, gfx::bsCross}));

    canvas.calls.clear();
    TSelectedElement mark;
    mark.SetMinX(20), mark.SetMinY(20), mark.SetMaxX(20), mark.SetMaxY(20);
    TSelectedElementInterpret marks;
    draw(marks, &mark);
    // Eight marks are drawn even for a box that is a single point, so they coincide, each reaching
    // 5 pixels to either side of 20, 80.
    ASSERT_EQ(canvas.calls.size(), 8u);
    for (const gfx::Call& c : canvas.calls) {
        EXPECT_EQ(c.rect, (TRect{15, 75, 25, 85}));
        EXPECT_EQ(c.pen.color, gfx::clGray);
        EXPECT_EQ(c.brush.color, gfx::clBlack);
    }
    // Renderers ignore other classes.
    canvas.calls.clear();
    draw(marks, &r);
    draw(rects, &mark);
    EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(Renderers, APicturesPathIsItsDirectory) {
    TGraphicFileElement e;
    e.SetFileName("C:\\old\\plan.bmp");
    EXPECT_EQ(e.GetPath(), "C:\\old\\");
    e.SetPropertyValue("Path", "D:\\maps");
    // Just the directory is replaced: plan.bmp stays, and the missing separator is added.
    EXPECT_EQ(e.GetFileName(), "D:\\maps\\plan.bmp");
    EXPECT_EQ(e.GetPropertyValue("Path"), "D:\\maps\\");
}

TEST_F(Renderers, PicturesAreStretchedIntoTheirRectangleOrDrawnAtNaturalSize) {
    fptest::TempDir dir;
    const std::string file = (dir / "mapa.bmp").string();
    // The picture is registered with the factory under its native path; the test writes no such
    // file.
    factory.addPicture(platform::fs::toNative(file), 40, 20);
    TBMPFileElement stretched;
    stretched.SetFileName(file);
    stretched.SetMinX(10), stretched.SetMinY(10), stretched.SetMaxX(30), stretched.SetMaxY(20);
    TGraphicFileElement natural;
    natural.SetFileName(file);
    natural.SetMinX(50), natural.SetMinY(50);
    // A rectangle without size has the picture drawn at its own size from this point instead of
    // stretched.
    natural.SetMaxX(50), natural.SetMaxY(50);
    TBMPFileInterpret files;
    draw(files, &stretched);
    draw(files, &natural);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].op, Op::StretchDraw);
    // The 40 x 20 picture is squeezed into 20 x 10 pixels; world Y 10..20 becomes rows 80..90.
    EXPECT_EQ(canvas.calls[0].rect, (TRect{10, 80, 30, 90}));
    EXPECT_EQ(canvas.calls[1].op, Op::Draw);
    EXPECT_EQ(canvas.calls[1].points[0], (TPoint{50, 50}));
}

TEST_F(Renderers, AMissingPictureIsReportedOnceAndTheNextElementDrawn) {
    fptest::TempDir dir;
    const std::string good = (dir / "good.gif").string();
    factory.addPicture(platform::fs::toNative(good), 4, 4, gfx::PictureKind::Gif);
    TOwnerEntity page;
    // The same missing name comes twice to test the single report, and the good picture comes last
    // so that both failures precede it.
    for (const std::string& name : {std::string("missing.bmp"), std::string("missing.bmp"), std::string("good.gif")}) {
        auto* e = new TBMPFileElement;
        e->SetFileName((dir / name).string());
        e->SetMinX(1), e->SetMinY(1), e->SetMaxX(2), e->SetMaxY(2);
        page.AddElement(e);
    }
    TInterpret renderer;
    auto* files = new TBMPFileInterpret;
    // The outer interpret is given the page, and its elements reach the picture renderer through
    // this link.
    renderer.SetNextSubInterpret(files);
    draw(renderer, &page);
    // Messages are queued, so they have to be delivered before they are counted.
    platform::ui::runPending();
    const auto errors = texts(graphics::msg::ErrorText);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("missing.bmp"), std::string::npos);
    ASSERT_EQ(canvas.calls.size(), 1u);
    // A recorded picture is identified by its native path, the same key that was given to
    // addPicture.
    EXPECT_EQ(canvas.calls[0].text, platform::fs::toNative(good).string());
}
