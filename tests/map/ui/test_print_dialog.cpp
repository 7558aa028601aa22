// The print dialog window driving a print run on the recording printer,
// offscreen: the preview, the settings, the page choice and cancelling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <memory>

#include "framework/Framework.h"
#include "graphics/Graphics.h"
#include "map/E_desktp.h"
#include "map/Print.h"
#include "map/ui/PrnDlg.h"
#include "platform/gfx/recording.h"
#include "platform/ui/scripted.h"
#include "tests/map/print_fixture.h"

namespace {

namespace gfx = platform::gfx;

using printtest::addPage;
using printtest::TCountingInterpret;

// Sets up a renderer with a model as its input, a canvas for the screen and a printer that keeps a
// list of events. Tests compare that list with the number of renderer runs.
class PrintDialog : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        graphics::registerGraphics();
        map::registerDesktops();
        ui = platform::ui::installScripted();
        gfx::setPrinter(&printer);
        map::ui::installPrintDialog();
        screen = std::make_unique<TCanvasDevice>();
        screen->SetCanvas(&screenCanvas);
        renderer = std::make_unique<TCountingInterpret>();
        renderer->SetDevice(screen.get());
        model = std::make_unique<TRectEntity>();
        renderer->SetInput(model.get());
    }
    void TearDown() override {
        // Lets the timer of a dialog that is still open run out, so the dialog is gone before the
        // printer and the backend are removed.
        ui->advanceTime(1000);
        map::SetPrintDialogViewFactory({});
        // The model is destroyed before the renderer and the device after it, so both links are
        // cut while all three exist.
        renderer->SetInput(nullptr);
        renderer->SetDevice(nullptr);
        gfx::setPrinter(nullptr);
        platform::ui::installBackend(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Runs the print with `act` done on the dialog once it is shown modally.
    void print(std::function<void(TPrnDlg&)> act) {
        // Queued before Execute, which blocks while the dialog is modal. The dialog's own event
        // loop then runs the action, when the window is already up.
        QTimer::singleShot(0, [this, act] {
            dialog = qobject_cast<TPrnDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(*dialog);
        });
        TPrint run;
        run.SetInput(renderer.get());
        run.Execute();
    }
    int count(const std::string& event) const {
        return static_cast<int>(std::count(printer.events.begin(), printer.events.end(), event));
    }
    static int pixelsOf(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
        return n;
    }

    // A sheet of 0.1 x 0.14 m.
    gfx::RecordingPrinter printer{1181, 1654, 300};
    gfx::RecordingCanvas screenCanvas;
    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    std::unique_ptr<TCanvasDevice> screen;
    std::unique_ptr<TCountingInterpret> renderer;
    std::unique_ptr<TRectEntity> model;
    // Becomes null when the dialog is destroyed, so tests can check that it was freed.
    QPointer<TPrnDlg> dialog;
};

TEST_F(PrintDialog, PreviewSettingsAndPrintingUntilTheDialogClosesItself) {
    // 0.25 / 0.1 is 2.5 and rounds up to three columns; a height of 0.1 fits in one row of 0.14.
    addPage(model.get(), 0, 0.25, 0.1);  // three sheets wide at 1 : 1
    int sheetsWithOverlap = 0;
    print([&](TPrnDlg& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Tiskový dialog");
        EXPECT_TRUE(d.b_CenterPage->isChecked());
        EXPECT_FALSE(d.b_CutMark->isEnabled());
        EXPECT_FALSE(d.g_Pages->isVisible());
        EXPECT_EQ(d.ed_Scale->text(), "1");
        EXPECT_EQ(d.ed_Overlap->text(), "0");
        // The preview: grey around, white sheets outlined in black, the red frame.
        const QImage& preview = d.Image->Bitmap().image();
        EXPECT_EQ(preview.size(), QSize(373, 249));
        EXPECT_EQ(preview.pixel(0, 0) & 0xFFFFFF, 0x808080u);
        EXPECT_GT(pixelsOf(preview, qRgb(255, 255, 255)), 10000);
        EXPECT_GT(pixelsOf(preview, qRgb(255, 0, 0)), 100);
        EXPECT_EQ(d.Tool()->Pages()->SheetCount(), 3);

        // A scale that is no number is refused; fitting to the page gives one sheet.
        QTest::keyClicks(d.ed_Scale, "x");
        EXPECT_FALSE(d.ScaleExit());
        EXPECT_EQ(d.Tool()->Pages()->GetScale(), 1);
        // The refused text stays in the field, so it is put right by hand before going on.
        d.ed_Scale->setText("1");
        d.b_FitToPage->click();
        // Fitting 0.25 m on a sheet 0.1 m wide takes a scale of 2.5.
        EXPECT_EQ(d.ed_Scale->text(), "2.50");
        EXPECT_EQ(d.Tool()->Pages()->SheetCount(), 1);
        // Typing an overlap releases fitting; Enter presses "Tisk" after it.
        d.ed_Overlap->selectAll();
        // The overlap is in millimetres: 5 leaves 0.095 m of each sheet. At 2.5 that covers 0.2375
        // m of the 0.25 m, hence a second column.
        QTest::keyClicks(d.ed_Overlap, "5");
        QTest::keyClick(d.ed_Overlap, Qt::Key_Return);
        EXPECT_FALSE(d.b_FitToPage->isChecked());
        // Enter has already pressed the print button, so the dialog may have no tool left; -1 then
        // fails the check below instead of crashing.
        sheetsWithOverlap = d.Tool() ? d.Tool()->Pages()->SheetCount() : -1;
    });
    EXPECT_EQ(sheetsWithOverlap, 2);  // 0.25 / (2.5 · 0.095): two columns
    EXPECT_EQ(renderer->runs, 2);
    // A new page is started between sheets, not before the first, so two sheets give one event.
    EXPECT_EQ(count("newPage"), 1);
    EXPECT_EQ(count("endDoc"), 1);
    // Still open, without being modal, until the timer finds the printer idle.
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(dialog->OKBtn->isEnabled());
    EXPECT_FALSE(dialog->ed_Scale->isEnabled());
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Tisk strany č. 2 (2)");
    EXPECT_FALSE(dialog->lbStart->text().isEmpty());
    // Moves the scripted clock on, so the idle check happens without real waiting.
    ui->advanceTime(500);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_NE(ui->texts().back().find("Ukončen tisk na \"Recording printer\""), std::string::npos);
}

TEST_F(PrintDialog, CancelBeforePrintingAbortsTheJob) {
    addPage(model.get(), 0, 0.25, 0.1);
    print([](TPrnDlg& d) { d.CancelBtn->click(); });
    // The job is aborted although no sheet was rendered.
    EXPECT_EQ(renderer->runs, 0);
    EXPECT_EQ(count("abort"), 1);
    EXPECT_TRUE(dialog.isNull());
}

TEST_F(PrintDialog, ChosenPagesOfAMultiPageDrawing) {
    auto* drawing = new TMultiPageDesktop;
    model->AddElement(drawing);
    std::vector<TDesktop*> pages;
    // Four pages side by side at 0, 0.1, 0.2 and 0.3, each small enough for a single sheet.
    for (int i = 0; i < 4; ++i) pages.push_back(addPage(drawing, i * 0.1, 0.1, 0.1));
    print([](TPrnDlg& d) {
        EXPECT_TRUE(d.g_Pages->isVisible());
        EXPECT_TRUE(d.r_AllPages->isChecked());
        EXPECT_FALSE(d.ed_Pages->isEnabled());
        d.r_Pages->click();
        EXPECT_TRUE(d.ed_Pages->isEnabled());
        EXPECT_FALSE(d.r_AllPages->isChecked());
        // Page numbers start at 1 and the entry that is no number is skipped, so pages[1] and
        // pages[3] are printed.
        d.ed_Pages->setText("2,x,4");
        d.OKBtn->click();
    });
    EXPECT_EQ(renderer->inputs, (std::vector<TElement*>{pages[1], pages[3]}));
    EXPECT_EQ(count("newPage"), 1);
}

TEST_F(PrintDialog, CancelWhileSheetsAreSentStopsThemAndFreesTheDialogAfterwards) {
    addPage(model.get(), 0, 0.25, 0.1);
    // Called from within a renderer run, which lets the test press Cancel while a sheet is being
    // produced. The dialog hides at once but is freed later by the timer.
    renderer->onRun = [this](int run) {
        if (run == 1) {
            ASSERT_FALSE(dialog.isNull());
            dialog->CancelBtn->click();
            EXPECT_FALSE(dialog->isVisible());
        }
    };
    print([](TPrnDlg& d) { d.OKBtn->click(); });
    // Of the three sheets just the first is rendered; the cancel is noticed before the second.
    EXPECT_EQ(renderer->runs, 1);
    EXPECT_EQ(count("abort"), 1);
    EXPECT_EQ(count("endDoc"), 0);
    // Forgets earlier messages, so the last check concerns what the timer brings up.
    ui->clearShown();
    ui->advanceTime(500);
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(ui->texts().empty());  // no closing message for a cancelled job
}

}  // namespace
