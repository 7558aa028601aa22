// The print run on the recording printer and on PDF: the dialog's answers,
// the sheets sent, cancelling, errors, the closing message and the INI key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>

#include "graphics/PrintDevices.h"
#include "map/E_desktp.h"
#include "map/Print.h"
#include "platform/ini/ini.h"
#include "tests/graphics/devices_fixture.h"
#include "tests/map/print_fixture.h"

namespace {

namespace ui = platform::ui;

using printtest::addPage;
using printtest::TCountingInterpret;

// Records what the print run does with its dialog and answers like a user.
struct View : map::PrintDialogView {
    std::function<bool(TPrintDialogTool&)> modal = [](TPrintDialogTool&) { return true; };
    // These point into the fixture, so what the view records can still be read after the print run
    // has destroyed the view.
    std::vector<std::string>* captions;
    TPrintDialogTool** last;
    bool* closed;
    // The tool is stored before the answer is given, so a test can reach it while the sheets are
    // printing and not only inside the modal callback.
    bool RunModal(TPrintDialogTool& tool) override {
        *last = &tool;
        return modal(tool);
    }
    void SetCaption(const std::string& caption) override { captions->push_back(caption); }
    void Close() override { *closed = true; }
};

class Print : public devtest::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        map::registerDesktops();
        // The factory captures the fixture, so TearDown has to replace it before the fixture goes
        // away.
        map::SetPrintDialogViewFactory([this] {
            auto view = std::make_unique<View>();
            view->captions = &captions;
            view->last = &tool;
            view->closed = &closed;
            // The answer is read when the dialog is created, so a test may set it at any point
            // before run(); if left empty, the view's default accepts the dialog.
            if (modal) view->modal = modal;
            return view;
        });
        screen = std::make_unique<TCanvasDevice>();
        screen->SetCanvas(&screenCanvas);
        renderer = std::make_unique<TCountingInterpret>();
        renderer->SetDevice(screen.get());
        model = std::make_unique<TRectEntity>();
        renderer->SetInput(model.get());
    }
    void TearDown() override {
        // This must come first: Close writes through a pointer to the fixture's flag, so the timer
        // has to fire while the fixture still exists.
        ui->advanceTime(1000);  // the dialog's timer closes it
        map::SetPrintDialogViewFactory({});
        map::SetPrintIniFile("");
        // The model is declared after the renderer and therefore destroyed before it, so the
        // renderer must let go of it here.
        renderer->SetInput(nullptr);
        renderer->SetDevice(nullptr);
        DrawingTest::TearDown();
    }
    // The TPrint object is gone when this returns, but the dialog stays open until its timer
    // fires; tests that check closed must advance the time afterwards.
    void run() {
        TPrint print;
        print.SetInput(renderer.get());
        print.Execute();
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(printer.events.begin(), printer.events.end(), event));
    }

    // Members are destroyed in reverse order, so the canvas has to stand before the device that
    // draws on it.
    platform::gfx::RecordingCanvas screenCanvas;
    std::unique_ptr<TCanvasDevice> screen;
    std::unique_ptr<TCountingInterpret> renderer;
    std::unique_ptr<TRectEntity> model;
    std::function<bool(TPrintDialogTool&)> modal;
    std::vector<std::string> captions;
    TPrintDialogTool* tool = nullptr;
    bool closed = false;
};

TEST_F(Print, APageOnThreeSheetsAfterTheDialog) {
    addPage(model.get(), 0, 0.25, 0.1);  // 0.25 / 0.1 = 2.5: 3 columns at scale 1
    run();
    EXPECT_EQ(renderer->runs, 3);
    // The first sheet comes with the start of the job, so three sheets need only two page breaks.
    EXPECT_EQ(count("newPage"), 2);
    EXPECT_EQ(count("endDoc"), 1);
    EXPECT_EQ(count("abort"), 0);
    EXPECT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], "Tisk strany č. 1 (3)");
    // The run points the renderer at the printer, and must give it back its screen device at the
    // end.
    EXPECT_EQ(renderer->GetDevice(), screen.get());
    EXPECT_FALSE(renderer->Printing);
    // The timer closes the dialog once the printer has finished.
    EXPECT_FALSE(closed);
    ui->advanceTime(500);
    EXPECT_TRUE(closed);
    const std::string last = ui->texts().back();
    EXPECT_NE(last.find("Ukončen tisk na \"Recording printer\""), std::string::npos) << last;
    // The text stops before the last digit, so any duration below ten seconds matches.
    EXPECT_NE(last.find("Trvání: 0:00:0"), std::string::npos) << last;
}

TEST_F(Print, CancelInTheDialogAbortsTheJob) {
    addPage(model.get(), 0, 0.25, 0.1);
    modal = [](TPrintDialogTool&) { return false; };
    run();
    EXPECT_EQ(renderer->runs, 0);
    // A refused dialog has to end the job by abort; endDoc would send an empty document.
    EXPECT_EQ(count("abort"), 1);
    EXPECT_EQ(count("endDoc"), 0);
    EXPECT_EQ(renderer->GetDevice(), screen.get());
}

TEST_F(Print, CancelAfterTheFirstSheetSendsNoMoreAndAborts) {
    addPage(model.get(), 0, 0.25, 0.1);
    // Cancels from inside the first of three sheets, as a click during printing would. The missing
    // newPage below shows that the cancel is noticed before the second sheet is started.
    renderer->onRun = [this](int run) {
        if (run == 1) tool->Cancel();
    };
    run();
    EXPECT_EQ(renderer->runs, 1);
    EXPECT_EQ(count("newPage"), 0);
    EXPECT_EQ(count("abort"), 1);
    EXPECT_EQ(count("endDoc"), 0);
    // A cancelled job closes its dialog through the timer too.
    ui->advanceTime(500);
    EXPECT_TRUE(closed);
}

TEST_F(Print, BusyPrinterOrNoDevicePrintsNothing) {
    printer.beginDoc();
    addPage(model.get(), 0, 0.05, 0.05);
    run();
    EXPECT_EQ(ui->texts().back(), "Dosud se tiskne");
    // The job must be ended before the second case, or the busy message would appear again instead
    // of the one about the missing device.
    printer.endDoc();
    renderer->SetDevice(nullptr);
    run();
    EXPECT_EQ(ui->texts().back(), "Není nastaveno zařízení interpretru");
    EXPECT_EQ(renderer->runs, 0);
    // The one beginDoc is the test's own call above, so neither run started a job.
    EXPECT_EQ(count("beginDoc"), 1);
}

TEST_F(Print, OtherInputPrintsOnOneSheet) {
    run();
    EXPECT_EQ(renderer->runs, 1);
    EXPECT_EQ(count("endDoc"), 1);
    // The model holds no page, so no dialog was run and the view never stored a tool.
    EXPECT_EQ(tool, nullptr);
}

TEST_F(Print, ChosenPagesOfAMultiPageDrawing) {
    auto* drawing = new TMultiPageDesktop;
    model->AddElement(drawing);
    std::vector<TDesktop*> pages;
    for (int i = 0; i < 4; ++i) pages.push_back(addPage(drawing, i * 0.1, 0.1, 0.1));
    modal = [](TPrintDialogTool& t) {
        EXPECT_TRUE(t.MultiPage());
        EXPECT_EQ(t.Pages()->SheetCount(), 1);
        t.AllPages = false;
        // The unreadable item is skipped and does not spoil the list: pages 2 and 4 remain, which
        // are pages[1] and pages[3].
        t.PageList = "2,x,4";
        return true;
    };
    run();
    ASSERT_EQ(renderer->runs, 2);
    EXPECT_EQ(renderer->inputs, (std::vector<TElement*>{pages[1], pages[3]}));
    EXPECT_EQ(count("newPage"), 1);
    // The number in brackets is the count of pages in the drawing, 4, not of the two chosen.
    EXPECT_EQ(captions, (std::vector<std::string>{"Tisk strany č. 2 (4)", "Tisk strany č. 4 (4)"}));
    // The renderer's input was switched to each page in turn and has to be the whole model again
    // afterwards.
    EXPECT_EQ(renderer->GetInput(), model.get());
}

TEST_F(Print, AnErrorOnPageTwoOfThreeAbortsWithTheMessage) {
    auto* drawing = new TMultiPageDesktop;
    model->AddElement(drawing);
    for (int i = 0; i < 3; ++i) addPage(drawing, i * 0.1, 0.1, 0.1);
    renderer->failOnRun = 2;
    run();
    // The failed run is counted as well; the third page is never tried.
    EXPECT_EQ(renderer->runs, 2);
    EXPECT_EQ(count("abort"), 1);
    EXPECT_EQ(count("endDoc"), 0);
    EXPECT_EQ(ui->texts().back(), "Problémy s tiskem: disk full");
    // Input, device and the Printing flag have to be restored on the error path just as after a
    // normal run.
    EXPECT_EQ(renderer->GetInput(), model.get());
    EXPECT_EQ(renderer->GetDevice(), screen.get());
    EXPECT_FALSE(renderer->Printing);
}

TEST_F(Print, DialogCommandsAndTheIniKey) {
    // The process number keeps test processes running side by side from sharing one file.
    const auto ini = std::filesystem::temp_directory_path() / ("fp_print_" + std::to_string(::getpid()) + ".ini");
    map::SetPrintIniFile(ini.string());
    addPage(model.get(), 0, 0.25, 0.1);
    modal = [](TPrintDialogTool& t) {
        EXPECT_FALSE(t.RasterLines());
        t.RasterLinesChanged(true);
        EXPECT_FALSE(t.ScaleChanged("abc"));
        // A decimal comma is accepted for the scale, and text that is no number is refused.
        EXPECT_TRUE(t.ScaleChanged("2,5"));
        EXPECT_DOUBLE_EQ(t.Pages()->GetScale(), 2.5);
        // The overlap is entered in whole millimetres and kept in metres: "5.5" is refused, "5"
        // becomes 0.005.
        EXPECT_FALSE(t.OverlapChanged("5.5"));
        EXPECT_TRUE(t.OverlapChanged("5"));
        EXPECT_DOUBLE_EQ(t.Pages()->GetOverlap(), 0.005);
        EXPECT_EQ(t.FitToPage(), std::nullopt);  // the button is up
        t.FitToPageDown = true;
        // Each side of the paper loses the overlap twice: 0.1 - 2 * 0.005 = 0.09. The width needs
        // 2.777 and the height only 0.77, so the larger wins and is written with two decimals.
        EXPECT_EQ(t.FitToPage(), "2.78");  // max(0.25 / 0.09, 0.1 / 0.13)
        EXPECT_TRUE(t.OverlapChanged("100"));  // the paper minus twice the overlap is nothing
        // The button is pressed again so that the empty result comes from the paper, 0.1 - 2 * 0.1
        // being below zero, and not from a button that is up.
        t.FitToPageDown = true;
        EXPECT_EQ(t.FitToPage(), std::nullopt);
        EXPECT_EQ(t.Pages()->SheetCount(), 0);
        return false;
    };
    run();
    // The dialog was refused, yet the key is written: the setting is saved when it changes, not
    // when something is printed.
    EXPECT_EQ(platform::ini::IniFile::atNativePath(ini).readString("PRINT", "RasterizeLinesByVamir"), "1");
    EXPECT_NE(ui->texts().back().find("100 mm"), std::string::npos);
    // The second run makes a new dialog, so a true here must have come from the file.
    modal = [](TPrintDialogTool& t) {
        EXPECT_TRUE(t.RasterLines());
        return false;
    };
    run();
    std::filesystem::remove(ini);
}

}  // namespace
