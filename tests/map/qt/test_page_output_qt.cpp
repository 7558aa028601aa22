// A drawing page with a view of a GIS block, drawn with the default
// symbology through the QPainter canvas: an image saved as PNG and a sheet
// printed to a PDF file, neither blank.
#include <QImage>

#include "framework/Worlds.h"
#include "graphics/PrintDevices.h"
#include "graphics/WCS.h"
#include "map/E_Ferum.h"
#include "map/E_Space.h"
#include "map/E_desktp.h"
#include "map/E_view.h"
#include "map/I_view.h"
#include "map/T_FerBlk.h"
#include "platform/gfx/qt/qt_gfx.h"
#include "tests/map/symbology_fixture.h"
#include "tests/support/gisblock.h"
#include "tests/support/support.h"

namespace {

namespace gfx = platform::gfx;

// Builds one page with a view of a small block, which both tests draw on different devices. The
// block is written to disk and read back, so the drawing starts from real block files.
class PageOutput : public symtest::SymbologyTest {
protected:
    void SetUp() override {
        SymbologyTest::SetUp();
        // The Qt factory takes over from the one used by the base fixture, since these tests look
        // at real pixels and PDF bytes and not at recorded calls.
        gfx::setFactory(&qtFactory);
        SetWorld(&world);
        gisfix::BlockWriter block;
        gisfix::AddGrid(block, {.Nx = 4, .Ny = 3, .Vertices = 4, .Cell = 100});
        block.Write(dir / "MAPA.BLK");
        TFerumBlokReader reader((dir / "MAPA.BLK").string());
        TAreaString* areas = reader.ReadAreas();
        // The counter advances only for members with area properties, so the colours alternate 9,
        // 2, 9, 2 and so on; neighbouring numbers differ and both colours can be counted in the
        // image.
        int colour = 2;
        for (TElement* member : areas->Members())
            if (auto* props = dynamic_cast<TFerumAreaProps*>(static_cast<TSpaceEntity*>(member)->GetProperties())) {
                props->Znacka = 1;
                props->Barva = static_cast<std::int16_t>(colour++ % 2 ? 2 : 9);
            }
        areas->ResetRect();
        // The boundary lines dashed by a line symbol.
        writeFile("linzn.txt", "[LINIOVAZNACKA]\r\nKOD=1001\r\n[RETEZ]\r\nSILA=0.3\r\n[CLANEK]\r\nVELIKOST=0.5\r\n"
                               "VZDALENOST=0.5\r\n[END]\r\n[END]\r\n[END]\r\n");
        TPolyLineString* lines = reader.ReadLines();
        for (TElement* member : lines->Members())
            if (auto* props = dynamic_cast<TFerumLineProps*>(static_cast<TSpaceEntity*>(member)->GetProperties())) {
                // Must equal KOD in the symbol file written above, or the lines would not be drawn
                // with that dashed symbol.
                props->Znacka = 1001;
                props->Barva = 13;
            }
        lines->ResetRect();
        auto* model = new TRectEntity("mapa");
        model->AddAndExtend(areas);
        model->AddAndExtend(lines);
        page = std::make_unique<TDesktop>();
        // The page is 40 x 30 cm, in metres. The view below leaves a margin of 2 cm on every side,
        // which the image test relies on.
        page->SetMinX(0), page->SetMinY(0), page->SetMaxX(0.4), page->SetMaxY(0.3);
        auto* view = new TView("VIEW");
        view->SetMinX(0.02), view->SetMinY(0.02), view->SetMaxX(0.38), view->SetMaxY(0.28);
        view->SetModel(model);
        // Needs the view's rectangle and the complete model: areas and lines must both have been
        // added, because the zoom uses the box of the whole model.
        view->Projection()->ZoomToRect(model->Box());
        page->AddElement(view);
    }
    void TearDown() override {
        // The page with its view and model is destroyed while the world is still current.
        page.reset();
        SetWorld(nullptr);
        SymbologyTest::TearDown();
    }
    // Draws the shared page on the given device. The caller starts and ends the drawing, and the
    // renderer is detached so that the device can outlive it.
    void Draw(TDevice* device) {
        TDesktopInterpret renderer;
        renderer.AttachDevice(device);
        renderer.SetInput(page.get());
        renderer.Execute();
        renderer.DetachDevice();
    }

    gfx::qt::QtFactory qtFactory;
    TWCSWorld world;
    std::unique_ptr<TDesktop> page;
};

// Counts exact matches only; a pixel blended from two colours is not counted.
int Pixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

TEST_F(PageOutput, PageWithAViewToPng) {
    // 800 x 600 pixels for the 40 x 30 cm page.
    gfx::qt::QtBitmap image(800, 600, QImage::Format_RGB32, 254);
    TOwnerEntity owner;
    auto* device = new TBitmapDevice;
    owner.AddElement(device);
    // Centred on the middle of the page. At 254 pixels per inch a metre is 10000 pixels, and at
    // scale 5 it is 2000, so 0.4 x 0.3 m fills exactly 800 x 600.
    device->Projection()->Setup({0.2, 0.15}, nullptr, 5);
    device->SetCanvas(&image.canvas());
    device->Page()->SetColor(gfx::clWhite);
    device->BeginDraw();
    Draw(device);
    const std::filesystem::path file = dir / "strana.png";
    ASSERT_TRUE(image.image().save(QString::fromStdString(file.string()), "PNG"));
    // The saved file is read back, so the checks cover the PNG on disk and not the picture in
    // memory.
    const QImage read(QString::fromStdString(file.string()));
    ASSERT_FALSE(read.isNull());
    // The areas fill most of the view in their two colours; nothing is drawn outside the view's frame.
    const int green = Pixels(read, qRgb(0, 128, 0)), lime = Pixels(read, qRgb(0, 255, 0));
    EXPECT_GT(green, 20000);
    EXPECT_GT(lime, 20000);
    EXPECT_GT(Pixels(read, qRgb(0, 0, 0)), 2000);  // the dashes
    // The margin of 0.02 m is 40 pixels wide, so (5, 5) lies on the page but outside the view.
    EXPECT_EQ(read.pixel(5, 5), qRgb(255, 255, 255));
}

TEST_F(PageOutput, PageWithAViewToPdf) {
    // Prints one sheet and returns the bytes of the PDF. The printer is set before the device is
    // created and cleared only after the device is gone, and the file is read last, when printing
    // has ended.
    auto sheet = [&](const char* name, bool withView) {
        auto pdf = gfx::qt::QtPrinter::pdf(dir / name, 100);
        gfx::setPrinter(pdf.get());
        // This empties the shared page for good, so the sheet with the view has to be printed
        // before the blank one.
        if (!withView) page->FreeAll();
        {
            TOwnerEntity owner;
            auto* device = new TPrintDevice;
            owner.AddElement(device);
            // At scale 2 the page takes 20 x 15 cm on paper.
            device->Projection()->Setup({0.2, 0.15}, nullptr, 2);
            device->UpdatePage();
            device->BeginDraw();
            Draw(device);
            device->EndDraw();
        }
        EXPECT_FALSE(pdf->printing());
        gfx::setPrinter(nullptr);
        return fptest::readFile(dir / name);
    };
    const std::string drawn = sheet("strana.pdf", true);
    const std::string blank = sheet("prazdna.pdf", false);
    ASSERT_EQ(drawn.compare(0, 5, "%PDF-"), 0);
    // Both files carry the same PDF framework, so the blank one serves as the measure: the extra
    // 2000 bytes must come from the drawing.
    EXPECT_GT(drawn.size(), blank.size() + 2000);
}

}  // namespace
