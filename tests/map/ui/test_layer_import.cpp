// The layer import dialog on the offscreen Qt platform.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "framework/E_type.h"
#include "framework/Framework.h"
#include "map/ui/F_layimp.h"
#include "platform/fs/settings.h"
#include "platform/ui/scripted.h"

namespace {

namespace fs = std::filesystem;

// Each test starts with a folder holding one layer file, B1.BLK/TN.LIN, and with a scripted
// backend that takes prepared answers and keeps the messages shown.
class LayerImport : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        ui = platform::ui::installScripted();
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("fp_layimp_" + std::to_string(::getpid()));
        fs::create_directories(dir / "B1.BLK");
        // The temporary stream closes at the end of the statement, so the file is on disk before a
        // dialog lists the folder.
        std::ofstream(dir / "B1.BLK" / "TN.LIN") << "x";
    }
    void TearDown() override {
        // Exec is shared by all dialogs of the process, so a replacement made by a test must not
        // reach the next one.
        TLayerImportDialog::Exec() = [](TF_layimpForm& form) { return form.exec(); };
        platform::ui::installBackend(nullptr);
        fs::remove_all(dir);
    }
    std::shared_ptr<platform::ui::ScriptedBackend> ui;
    fs::path dir;
};

TEST_F(LayerImport, DoubleClickFillsTheSelectedRowAndAFullGridGrows) {
    TF_layimpForm form;
    form.SetDirectory(dir / "B1.BLK");
    ASSERT_EQ(form.FileList->count(), 1);
    EXPECT_EQ(form.OutLayers->rowCount(), 50);
    form.SelectRow(3);
    // The file's extension becomes the name and its folder the value, so TN.LIN gives LIN=<folder>
    // in the selected row 3.
    form.FileDoubleClicked("TN.LIN");
    EXPECT_EQ(form.Lines()[3], "LIN=" + (dir / "B1.BLK").string());
    // Fifty lines fill the grid. The next double-click then adds a row at index 50 although row 10
    // is selected.
    form.SetLines(std::vector<std::string>(50, "ARE=X"));
    form.SelectRow(10);
    form.FileDoubleClicked("TN.LIN");
    ASSERT_EQ(form.OutLayers->rowCount(), 51);
    EXPECT_EQ(form.Lines()[50], "LIN=" + (dir / "B1.BLK").string());
    form.SelectRow(0);
    form.EditRow([](const std::string& l) { return l + "!"; });
    EXPECT_EQ(form.Lines()[0], "ARE=X!");
    form.DeleteRow();
    EXPECT_EQ(form.OutLayers->rowCount(), 50);
}

TEST_F(LayerImport, ColourComesFromTheColourChooser) {
    TF_layimpForm form;
    form.SetLines({"@COLOR=255", "LIN=X"});
    form.SelectRow(0);
    // The answer has to be queued before ChooseColor, which asks for it while it runs. $00FF00 is
    // 65280 in the decimal form that the row stores.
    ui->answer("Barva", "$00FF00");
    form.ChooseColor();
    EXPECT_EQ(ui->shown().back().text, "clRed");  // the chooser starts with the row's colour
    EXPECT_EQ(form.Lines()[0], "@COLOR=65280");
    form.SelectRow(1);
    // Cancelling still rewrites the row: LIN=X holds no colour to start from and becomes colour 0.
    ui->answer("<cancel>");
    form.ChooseColor();
    EXPECT_EQ(form.Lines()[1], "@COLOR=0");
}

TEST_F(LayerImport, ANewDriveFallsBackToItsRootThenShowsTheFailure) {
    platform::SuiteSettings& settings = platform::SuiteSettings::current();
    // A copy, not a reference, because the settings are shared by the whole process and are put
    // back at the end.
    const platform::SuiteSettings saved = settings;
    settings.drives = {{'G', dir}, {'Q', dir / "missing"}};
    {
        TF_layimpForm form;
        form.SetDirectory(dir / "B1.BLK");
        EXPECT_EQ(form.DriveList->currentText().toStdString(), "G");
        form.SetDrive("/");
        EXPECT_EQ(form.Directory(), fs::current_path());  // where the dialog started
        form.SetDrive("G");  // the folder last shown on the drive
        EXPECT_EQ(form.Directory(), dir / "B1.BLK");
        fs::create_directories(dir / "gone");
        form.SetDirectory(dir / "gone");
        form.SetDrive("/");
        // Removed while another drive is shown, so the folder remembered for G no longer exists on
        // the way back.
        fs::remove(dir / "gone");
        form.SetDrive("G");  // that folder is gone: the drive's root
        EXPECT_EQ(form.Directory(), dir);
        EXPECT_TRUE(ui->texts().empty());
        form.DriveList->setCurrentText("Q");  // no folder at all: the message, the folder stays
        ASSERT_EQ(ui->texts().size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix check.
        EXPECT_EQ(ui->texts()[0].rfind("Chyba při změně adresáře: ", 0), 0u) << ui->texts()[0];
        EXPECT_NE(ui->texts()[0].find("missing"), std::string::npos);
        EXPECT_EQ(form.Directory(), dir);
        EXPECT_EQ(form.DriveList->currentText().toStdString(), "G");
    }
    settings = saved;
}

TEST_F(LayerImport, OkGivesTheGridLinesAndCancelTheInput) {
    auto input = std::unique_ptr<TStringListElement>(TStringListElement::CreateFromStrings({"LIN=A", "ARE=B"}));
    TLayerImportDialog tool;
    tool.SetInput(input.get());
    TLayerImportDialog::Exec() = [](TF_layimpForm& form) {
        EXPECT_EQ(form.Lines()[0], "LIN=A");
        EXPECT_EQ(form.Lines()[1], "ARE=B");
        return int(QDialog::Rejected);
    };
    tool.Execute();
    // After a cancel the output is the input object itself, so it gets no second owner here.
    EXPECT_EQ(tool.GetOutput(), input.get());

    TLayerImportDialog ok;
    ok.SetInput(input.get());
    TLayerImportDialog::Exec() = [](TF_layimpForm& form) {
        form.SelectRow(0);
        // The inserted row is blank and is left out of the result, which still has two entries
        // beginning with LIN.
        form.InsertRow();
        return int(QDialog::Accepted);
    };
    ok.Execute();
    auto out = std::unique_ptr<TStringListElement>(dynamic_cast<TStringListElement*>(ok.GetOutput()));
    ASSERT_NE(out.get(), nullptr);
    ASSERT_EQ(out->GetCount(), 2);
    EXPECT_EQ(out->GetNameAt(0), "LIN");
    EXPECT_EQ(out->GetValueAt(1), "B");
    // The list in out is destroyed before the tool, so the tool must let go of it first.
    ok.SetOutput(nullptr);
}

}  // namespace
