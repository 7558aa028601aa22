// A drawing page two sheets wide printed through the print run to PDF.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "framework/Framework.h"
#include "graphics/Graphics.h"
#include "map/E_desktp.h"
#include "map/Print.h"
#include "platform/gfx/qt/qt_gfx.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

namespace {

namespace gfx = platform::gfx;

TEST(PrintQt, APageOfTwoSheetsGivesTwoPdfPages) {
    fw::registerFramework();
    graphics::registerGraphics();
    map::registerDesktops();
    auto ui = platform::ui::installScripted();
    // Queued before the run starts, because the print run asks its question from inside Execute.
    ui->answer("OK");
    const auto file = std::filesystem::temp_directory_path() / ("fp_print_" + std::to_string(::getpid()) + ".pdf");
    auto pdf = gfx::qt::QtPrinter::pdf(file, 100);
    gfx::setPrinter(pdf.get());
    gfx::qt::QtFactory factory;
    gfx::setFactory(&factory);
    {
        // The inner block destroys the renderer, the model and the screen device before the
        // printer and the factory are taken away.
        auto image = factory.createBitmap(100, 100);
        TOwnerEntity holder;
        auto* screen = new TBitmapDevice;
        holder.AddElement(screen);
        screen->SetBitmap(image.get());
        TRectEntity model;
        auto* page = new TDesktop;
        // Paper is A4 portrait: 0.3 m at scale 1 needs two columns.
        page->SetRectangle(new TRectangle(0, 0, 0.3, 0.2));
        model.AddElement(page);
        TInterpret renderer;
        renderer.SetDevice(screen);
        renderer.SetInput(&model);
        TPrint print;
        print.SetInput(&renderer);
        print.Execute();
        // The links are undone while the model, the screen and the bitmap still exist, so none of
        // them is left pointing to a destroyed object.
        renderer.SetInput(nullptr);
        renderer.SetDevice(nullptr);
        screen->SetBitmap(nullptr);
        ui->advanceTime(500);
    }
    EXPECT_FALSE(pdf->printing());
    gfx::setPrinter(nullptr);
    gfx::setFactory(nullptr);
    const std::string bytes = fptest::readFile(file);
    std::filesystem::remove(file);
    ASSERT_EQ(bytes.compare(0, 5, "%PDF-"), 0);
    int pages = 0;
    // "/Type /Page" is also the beginning of "/Type /Pages", the node of the page tree, so twelve
    // characters are compared to leave that out. With two sheets there are two page objects
    // besides the tree node.
    for (std::size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
        if (bytes.compare(at, 12, "/Type /Pages") != 0) ++pages;
    // The width of 0.3 m exceeds the 0.21 m of A4 and gives two columns; the height of 0.2 m fits
    // in one row.
    EXPECT_EQ(pages, 2);
    platform::ui::installBackend(nullptr);
}

}  // namespace
