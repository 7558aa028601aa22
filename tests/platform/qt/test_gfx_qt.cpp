// The canvas, pictures and printers on QPainter, offscreen.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>

#include <filesystem>
#include <fstream>

#include "platform/gfx/qt/qt_gfx.h"
#include "tests/support/support.h"

namespace gfx = platform::gfx;
using gfx::qt::QtBitmap;

namespace {

// The process id keeps simultaneous runs apart, and the name keeps the tests of one run apart. A
// folder that already exists is no error.
std::filesystem::path tempFolder(const char* name) {
    auto dir = std::filesystem::temp_directory_path() / ("fp_gfx_qt_" + std::to_string(::getpid())) / name;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(QtCanvas, XorRectangleDrawnTwiceLeavesTheImage) {
    QtBitmap page(60, 40, QImage::Format_RGB32);
    auto& c = page.canvas();
    c.brush.color = gfx::clBlue;
    // Colours the left half only, so the rectangle below crosses both blue and white ground.
    c.fillRect({0, 0, 30, 40});
    // copy() makes a deep copy that later drawing on the page cannot change.
    const QImage before = page.image().copy();
    c.pen.mode = gfx::pmXor;
    c.pen.color = gfx::clYellow;
    c.brush.color = gfx::clRed;
    c.rectangle({10, 5, 50, 35});
    EXPECT_NE(page.image(), before);
    // Applying the same xor again undoes it: white FFFFFF with red FF0000 gives 00FFFF, and once
    // more gives FFFFFF. The outline and the fill must both come back.
    c.rectangle({10, 5, 50, 35});
    EXPECT_EQ(page.image(), before);
}

TEST(QtCanvas, PolygonsFillEvenOddAndPixelsReadBack) {
    QtBitmap page(40, 40, QImage::Format_RGB32);
    auto& c = page.canvas();
    // Without an outline only the fill colours pixels.
    c.pen.style = gfx::psClear;
    c.brush.color = gfx::clRed;
    // Two overlapping squares in one poly-polygon: the overlap stays white.
    const gfx::TPoint points[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {10, 10}, {30, 10}, {30, 30}, {10, 30}};
    const int counts[] = {4, 4};
    ASSERT_TRUE(c.polyPolygon(points, counts));
    // A point is filled when it lies in an odd number of squares: (5, 5) and (25, 25) are in one,
    // (15, 15) is in two.
    EXPECT_EQ(c.pixel(5, 5), gfx::clRed);
    EXPECT_EQ(c.pixel(15, 15), gfx::clWhite);
    EXPECT_EQ(c.pixel(25, 25), gfx::clRed);
    // The page is 40 wide, so column 40 is just outside and reads as -1, not as a colour.
    EXPECT_EQ(c.pixel(40, 0), -1);
    c.setPixel(35, 2, gfx::clGreen);
    EXPECT_EQ(c.pixel(35, 2), gfx::clGreen);
    // The counts add up to the 6 points passed, so the refusal is due to the second polygon having
    // only two points.
    const int bad[] = {4, 2};
    EXPECT_FALSE(c.polyPolygon(std::span(points, 6), bad));
}

TEST(QtCanvas, LinesHatchesAndRotatedText) {
    QtBitmap page(100, 100, QImage::Format_RGB32);
    auto& c = page.canvas();
    c.pen.color = gfx::clBlack;
    c.moveTo(0, 50);
    c.lineTo(99, 50);
    EXPECT_EQ(c.pixel(50, 50), gfx::clBlack);
    // The line is one pixel thick, so the row above stays white.
    EXPECT_EQ(c.pixel(50, 49), gfx::clWhite);

    c.brush.style = gfx::bsHorizontal;
    c.brush.color = gfx::clBlue;
    c.pen.style = gfx::psClear;
    c.fillRect({0, 0, 20, 20});
    int blue = 0;
    // Counts the blue rows in one column: none would mean nothing was drawn, all 20 a solid fill.
    for (int y = 0; y < 20; ++y) blue += c.pixel(5, y) == gfx::clBlue;
    EXPECT_GT(blue, 0);
    EXPECT_LT(blue, 20);  // hatched, not filled

    c.brush.style = gfx::bsClear;
    c.font.height = -20;
    // Measured in tenths of a degree, so 900 is a quarter turn.
    c.font.escapement = 900;  // upwards from (60, 95)
    c.textOut(60, 95, "WWW");
    int inked = 0;
    // Searches the area above the starting point, where the turned text must lie. Row 50 is left
    // out because the line drawn earlier crosses it with 25 black pixels, enough to pass the check
    // without any text.
    for (int y = 40; y < 96; ++y)
        for (int x = 60; x < 85; ++x) inked += c.pixel(x, y) == gfx::clBlack && y != 50;
    EXPECT_GT(inked, 20);
    EXPECT_GT(c.textWidth("WWW"), c.textWidth("W"));
}

TEST(QtFactory, LoadsBmpGifJpegAndNamesAFileItCannotRead) {
    const auto dir = tempFolder("pictures");
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "a.bmp").string()), "BMP"));
    ASSERT_TRUE(image.save(QString::fromStdString((dir / "a.jpg").string()), "JPEG"));
    // A 1 x 1 GIF holding one red pixel (Qt writes no GIF files).
    const unsigned char gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00,
                                 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x21, 0xF9, 0x04, 0x00, 0x00, 0x00, 0x00,
                                 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02,
                                 0x44, 0x01, 0x00, 0x3B};
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(dir / "a.gif", std::ios::binary).write(reinterpret_cast<const char*>(gif), sizeof gif);
    // Starts with the BMP signature but has no usable header, so recognising the first two letters
    // is not enough to load it.
    std::ofstream(dir / "broken.bmp") << "BM no picture";

    gfx::qt::QtFactory factory;
    struct Case {
        const char* file;
        gfx::PictureKind kind;
        int width;
    };
    for (const Case& k : {Case{"a.bmp", gfx::PictureKind::Bitmap, 8}, Case{"a.jpg", gfx::PictureKind::Jpeg, 8},
                          Case{"a.gif", gfx::PictureKind::Gif, 1}}) {
        auto picture = factory.loadPicture(dir / k.file);
        EXPECT_EQ(picture->kind(), k.kind) << k.file;
        EXPECT_EQ(picture->width(), k.width) << k.file;
    }
    // A file that is absent and one that cannot be decoded must both end in PictureError with the
    // file's name in it.
    for (const char* bad : {"missing.bmp", "broken.bmp"}) {
        try {
            factory.loadPicture(dir / bad);
            ADD_FAILURE() << bad;
        } catch (const gfx::PictureError& e) {
            EXPECT_NE(std::string(e.what()).find(bad), std::string::npos);
        }
    }
    // A picture stretched onto a page.
    QtBitmap page(20, 20, QImage::Format_RGB32);
    page.canvas().stretchDraw({0, 0, 10, 10}, *factory.loadPicture(dir / "a.gif"));
    EXPECT_EQ(page.canvas().pixel(5, 5), gfx::clRed);
    // The right and bottom edges are not included: (9, 9) is the last pixel of the 10 x 10 target
    // and (10, 10) stays white.
    EXPECT_EQ(page.canvas().pixel(9, 9), gfx::clRed);
    EXPECT_EQ(page.canvas().pixel(10, 10), gfx::clWhite);
    std::filesystem::remove_all(dir);
}

TEST(QtFactory, StripsAre24BitAndCanBeShortened) {
    gfx::qt::QtFactory factory;
    auto strip = factory.createBitmap(30, 20);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(gfx::qt::imageOf(*strip)->format(), QImage::Format_RGB888);
    strip->canvas().brush.color = gfx::clRed;
    strip->canvas().fillRect({0, 0, 30, 20});
    strip->setHeight(7);
    EXPECT_EQ(strip->height(), 7);
    // The last column of the last remaining row: shortening keeps the top rows as they were drawn.
    EXPECT_EQ(strip->canvas().pixel(29, 6), gfx::clRed);
    // A bitmap without any width is answered with null, so callers have to check the result.
    EXPECT_EQ(factory.createBitmap(0, 5), nullptr);
}

TEST(QtPrinter, TwoSheetsToPdfGiveTwoPagesAndAnAbortLeavesNoFile) {
    const auto dir = tempFolder("pdf");
    auto printer = gfx::qt::QtPrinter::pdf(dir / "out.pdf", 150);
    printer->setTitle("VAMIR MAPPER");
    // A4 is 210 mm wide: 210 / 25.4 * 150 = 1240.2, cut to 1240. The size is known before
    // beginDoc().
    EXPECT_EQ(printer->canvas().clipRect().Right, 1240);  // A4 at 150 dpi
    printer->beginDoc();
    printer->canvas().textOut(100, 100, "první");
    printer->newPage();
    // beginDoc() opens the first sheet itself, so one newPage() leads to page 2.
    EXPECT_EQ(printer->pageNumber(), 2);
    printer->canvas().rectangle({100, 100, 500, 500});
    // Has to come before the file is read, as it completes the document.
    printer->endDoc();
    std::ifstream in(dir / "out.pdf", std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), {});
    int pages = 0;
    // The search text also matches "/Type /Pages", the node that groups the pages. Comparing 12
    // characters takes in the one after "Page", so only real pages are counted.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2);

    auto aborted = gfx::qt::QtPrinter::pdf(dir / "aborted.pdf");
    aborted->beginDoc();
    aborted->canvas().textOut(1, 1, "x");
    // Text has already been drawn, so the abort must discard a started document, not just an empty
    // one.
    aborted->abort();
    EXPECT_FALSE(aborted->printing());
    EXPECT_FALSE(std::filesystem::exists(dir / "aborted.pdf"));
    std::filesystem::remove_all(dir);
}
