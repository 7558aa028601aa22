// The layer import dialog on the offscreen Qt platform.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTableWidget>
#include <filesystem>
#include <fstream>

#include "framework/E_type.h"
#include "framework/Framework.h"
#include "map/ui/F_layimp.h"
#include "platform/ui/scripted.h"

namespace {

namespace fs = std::filesystem;

class LayerImport : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        ui = platform::ui::installScripted();
        dir = fs::temp_directory_path() / ("fp_layimp_" + std::to_string(::getpid()));
        fs::create_directories(dir / "B1.BLK");
        std::ofstream(dir / "B1.BLK" / "TN.LIN") << "x";
    }
    void TearDown() override {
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
    form.FileDoubleClicked("TN.LIN");
    EXPECT_EQ(form.Lines()[3], "LIN=" + (dir / "B1.BLK").string());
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
    EXPECT_EQ(tool.GetOutput(), input.get());

    TLayerImportDialog ok;
    ok.SetInput(input.get());
    TLayerImportDialog::Exec() = [](TF_layimpForm& form) {
        form.SelectRow(0);
        form.InsertRow();
        return int(QDialog::Accepted);
    };
    ok.Execute();
    auto out = std::unique_ptr<TStringListElement>(dynamic_cast<TStringListElement*>(ok.GetOutput()));
    ASSERT_NE(out.get(), nullptr);
    ASSERT_EQ(out->GetCount(), 2);
    EXPECT_EQ(out->GetNameAt(0), "LIN");
    EXPECT_EQ(out->GetValueAt(1), "B");
    ok.SetOutput(nullptr);
}

}  // namespace
