// Whole drawings through the QPainter canvas, offscreen: an image saved as
// PNG and sheets printed to a PDF file.
#include <QImage>

#include "graphics/InterpretScript.h"
#include "graphics/SimpleInterprets.h"
#include "graphics/UniversalInterpret.h"
#include "platform/gfx/qt/qt_gfx.h"
#include "tests/graphics/devices_fixture.h"
#include "tests/support/support.h"

using namespace devtest;
using platform::gfx::qt::QtBitmap;

namespace {

class QtRendering : public DrawingTest {
protected:
    // The base set-up has to run first: it installs the recording factory, which the Qt one then
    // replaces. The base TearDown clears the factory again.
    void SetUp() override {
        DrawingTest::SetUp();
        gfx::setFactory(&qtFactory);
        model = std::make_unique<TOwnerEntity>("model");
        auto* r = new TDrawRectangle;
        r->SetMinX(100), r->SetMinY(100), r->SetMaxX(300), r->SetMaxY(200);
        r->BrushColor = gfx::clGreen;
        r->PenColor = gfx::clRed;
        model->AddElement(r);
        auto* t = new TText;
        t->Text = "Lesní úsek";
        t->SetMinX(120), t->SetMinY(220), t->SetMaxX(300), t->SetMaxY(240);
        model->AddElement(t);
    }

    // A universal interpret drawing rectangles and texts, on the device.
    TUniversalInterpret* renderer(TDevice* device) {
        // The renderer is handed to the fixture's owner, while the model stays with its
        // unique_ptr. In the script a class name is set first and the interpret that follows
        // belongs to it, given either by name or as an object.
        auto* u = new TUniversalInterpret;
        owner.AddElement(u);
        auto* script = new TInterpretScript;
        u->SetScript(script);
        script->SetNewClassName("TDrawRectangle");
        script->SetActualInterpretName("TDrawRectInterpret");
        script->SetNewClassName("TText");
        script->SetActualInterpret(new TTextInterpret);
        u->SetDevice(device);
        u->SetInput(model.get());
        return u;
    }

    platform::gfx::qt::QtFactory qtFactory;
    std::unique_ptr<TOwnerEntity> model;
    // Declared last and so destroyed first: renderers still held here go before the model and the
    // factory they use.
    TOwnerEntity owner;
};

// Counts pixels that are not exactly white, so the grey fringes of smoothed text count as ink too.
int inkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) inked += image.pixel(x, y) != qRgb(255, 255, 255);
    return inked;
}

}  // namespace

TEST_F(QtRendering, ASmallModelRenderedToPngIsNotBlank) {
    QtBitmap page(400, 300, QImage::Format_RGB32, 254);  // a pixel is a metre at 1:10,000
    auto* device = new TBitmapDevice;
    // The world point (200, 150) is put at the middle of the 400 x 300 page, so world y lands on
    // row 300 - y. The text's y from 220 to 240 becomes rows 60 to 80, the strip examined at the
    // end.
    device->Projection()->Setup({200, 150}, nullptr, 10000);
    device->SetCanvas(&page.canvas());
    device->Page()->SetColor(gfx::clWhite);
    TUniversalInterpret* u = renderer(device);
    device->BeginDraw();
    u->Execute();
    fptest::TempDir dir;
    const QString file = QString::fromStdString((dir / "mapa.png").string());
    ASSERT_TRUE(page.image().save(file, "PNG"));
    QImage read(file);
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.pixel(200, 150), qRgb(0, 128, 0));  // inside the rectangle
    EXPECT_EQ(read.pixel(100, 150), qRgb(255, 0, 0));  // its left edge
    // The text above the rectangle has ink.
    EXPECT_GT(inkedPixels(read.copy(120, 60, 180, 20)), 20);
}

TEST_F(QtRendering, TwoSheetsPrintedToPdfGiveTwoPages) {
    fptest::TempDir dir;
    auto pdf = platform::gfx::qt::QtPrinter::pdf(dir / "tisk.pdf", 100);
    // Must precede the device, whose constructor begins a job on the current printer.
    gfx::setPrinter(pdf.get());
    {
        auto* device = new TPrintDevice;
        device->Projection()->Setup({200, 150}, nullptr, 5000);
        device->UpdatePage();
        TUniversalInterpret* u = renderer(device);
        u->Tile = true;  // the first sheet in strips
        u->Execute();
        EXPECT_EQ(u->GetDevice(), device);
        pdf->newPage();
        u->Tile = false;
        u->Execute();
        // Has to come before the file is read, since the PDF is complete only once the job has
        // ended.
        owner.FreeAll();  // the device goes with its renderer and ends the job
    }
    EXPECT_FALSE(pdf->printing());
    const std::string bytes = fptest::readFile(dir / "tisk.pdf");
    int pages = 0;
    // The search text also matches the page tree's "/Type /Pages", which is one character longer;
    // comparing 12 characters leaves those out.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        pages += bytes.compare(at, 12, "/Type /Pages") != 0;
    EXPECT_EQ(pages, 2);
    // The printer is a local of this test and dies before TearDown runs, so the global pointer is
    // cleared here.
    gfx::setPrinter(nullptr);
}
