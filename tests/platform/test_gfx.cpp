// The recording canvas, factory and printer.
#include <gtest/gtest.h>

#include "platform/gfx/recording.h"

namespace gfx = platform::gfx;

TEST(RecordingCanvas, RecordsCallsWithTheirPenBrushAndFont) {
    gfx::RecordingCanvas canvas(100, 50);
    canvas.pen.color = gfx::clRed;
    canvas.moveTo(1, 2);
    // Only this call is recorded: moveTo just sets where the line starts. With the polygon and the
    // text that makes three calls.
    canvas.lineTo(5, 6);
    canvas.brush.style = gfx::bsCross;
    const gfx::TPoint ring[] = {{0, 0}, {10, 0}, {10, 10}};
    canvas.polygon(ring);
    canvas.font.height = -10;
    canvas.textOut(3, 4, "Žluť");
    ASSERT_EQ(canvas.calls.size(), 3u);
    EXPECT_EQ(canvas.calls[0].op, gfx::Call::Op::Line);
    EXPECT_EQ(canvas.calls[0].points, (std::vector<gfx::TPoint>{{1, 2}, {5, 6}}));
    // A call keeps the pen, brush and font as they were when it was made, so later changes to the
    // canvas do not alter it.
    EXPECT_EQ(canvas.calls[0].pen.color, gfx::clRed);
    EXPECT_EQ(canvas.penPos(), (gfx::TPoint{5, 6}));
    EXPECT_EQ(canvas.calls[1].brush.style, gfx::bsCross);
    EXPECT_EQ(canvas.calls[2].text, "Žluť");
    // Width counts characters, not bytes: "Žluť" has 4 characters in 6 bytes, each half the font
    // height of 10 wide.
    EXPECT_EQ(canvas.textWidth("Žluť"), 4 * 5);
    EXPECT_EQ(canvas.textHeight("x"), 10);
}

TEST(RecordingCanvas, PolyPolygonRefusesRingsOfFewerThanThreePoints) {
    gfx::RecordingCanvas canvas;
    const gfx::TPoint points[] = {{0, 0}, {4, 0}, {4, 4}, {1, 1}, {2, 2}};
    // The counts add up to all 5 points, so only the ring of two can be the reason for the
    // refusal.
    const int bad[] = {3, 2};
    EXPECT_FALSE(canvas.polyPolygon(points, bad));
    // This ring is long enough, but it covers 3 of the 5 points.
    const int wrongTotal[] = {3};
    EXPECT_FALSE(canvas.polyPolygon(points, wrongTotal));
    EXPECT_TRUE(canvas.calls.empty());
}

TEST(RecordingCanvas, PixelsInsideReadBackOutsideAreMinusOne) {
    gfx::RecordingCanvas canvas(10, 10);
    canvas.setPixel(3, 4, gfx::clRed);
    EXPECT_EQ(canvas.pixel(3, 4), gfx::clRed);
    EXPECT_EQ(canvas.pixel(0, 0), gfx::clWhite);
    // Valid columns run from 0 to 9, so 10 is the first one outside.
    EXPECT_EQ(canvas.pixel(10, 0), -1);
}

TEST(RecordingFactory, FailsWhenToldAndNamesMissingPictures) {
    gfx::RecordingFactory factory;
    // Makes the next two requests fail. Failed requests are recorded too, hence 3 in requested.
    factory.failBitmaps(2);
    EXPECT_EQ(factory.createBitmap(10, 10), nullptr);
    EXPECT_EQ(factory.createBitmap(10, 5), nullptr);
    auto bitmap = factory.createBitmap(10, 3);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->height(), 3);
    bitmap->setHeight(2);
    EXPECT_EQ(bitmap->height(), 2);
    EXPECT_EQ(factory.requested.size(), 3u);

    // A picture has to be registered under its path before it can be loaded.
    factory.addPicture("/maps/a.gif", 20, 10, gfx::PictureKind::Gif);
    auto picture = factory.loadPicture("/maps/a.gif");
    EXPECT_EQ(picture->kind(), gfx::PictureKind::Gif);
    EXPECT_EQ(gfx::pictureName(*picture), "/maps/a.gif");
    try {
        factory.loadPicture("/maps/b.bmp");
        FAIL();
    } catch (const gfx::PictureError& e) {
        EXPECT_NE(std::string(e.what()).find("/maps/b.bmp"), std::string::npos);
    }
}

TEST(RecordingPrinter, KeepsTheJobState) {
    gfx::RecordingPrinter printer;
    printer.setTitle("Mapa");
    printer.beginDoc();
    EXPECT_TRUE(printer.printing());
    printer.newPage();
    // The job starts on page 1, so one newPage leads to 2.
    EXPECT_EQ(printer.pageNumber(), 2);
    printer.endDoc();
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(printer.events, (std::vector<std::string>{"title=Mapa", "beginDoc", "newPage", "endDoc"}));
}
