/*
 * Drives the name dialog, the folder chooser and the options window as live Qt widgets, and runs
 * the folder tool against the scripted backend. A test queues its reply with ui->answer before the
 * call that asks for it, then checks both the value left behind and what the backend recorded as
 * shown. New folders are made under a temporary directory that belongs to the single test.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>

#include "framework/SelectDir.h"
#include "framework/ui/F_names.h"
#include "framework/ui/F_option.h"
#include "framework/ui/F_seldir.h"
#include "platform/fs/settings.h"
#include "ui_fixture.h"

namespace fs = std::filesystem;

namespace {

class SmallDialogsTest : public WindowTest {
protected:
    QTemporaryDir dir;
    fs::path temp() const { return fs::path(dir.path().toStdString()); }
};

TEST_F(SmallDialogsTest, NameDialog) {
    Tf_Name name;
    EXPECT_EQ(name.windowTitle(), "Jméno objektu");
    EXPECT_EQ(name.b_OK->text(), "OK");
    EXPECT_EQ(name.b_Cancel->text(), "Storno");
}

TEST_F(SmallDialogsTest, NewFolderInsideTheCurrentOne) {
    Tf_SelectDir chooser;
    EXPECT_EQ(chooser.windowTitle(), "Výběr složky");
    EXPECT_EQ(chooser.b_OK->text(), "Použít");
    EXPECT_EQ(chooser.NewDir->text(), "Nový adr.");
    EXPECT_TRUE(chooser.font().bold());
    chooser.Directory->SetDirectory(temp());

    // Through the name dialog, as the button does it.
    QTimer::singleShot(0, [] {
        // Clicking NewDir blocks in the modal dialog's event loop, so this is queued beforehand
        // and fires inside that loop, once the name dialog is the active modal widget.
        auto* name = qobject_cast<Tf_Name*>(QApplication::activeModalWidget());
        ASSERT_NE(name, nullptr);
        name->ed_Name->setText("Nova");
        name->b_OK->click();
    });
    chooser.NewDir->click();
    EXPECT_TRUE(fs::is_directory(temp() / "Nova"));
    EXPECT_FALSE(chooser.Directory->List->findItems("Nova", Qt::MatchEndsWith).isEmpty());

    // Nova exists by now; the others hold a separator, name the parent or are empty. Each must
    // show one message equal to the returned error and containing the joined path, which for the
    // empty name is the folder with a trailing separator.
    for (const char* bad : {"Nova", "a/b", "..", "", "a\\b"}) {
        ui->clearShown();
        const std::string error = chooser.CreateFolder(bad);
        EXPECT_NE(error.find((temp() / bad).string()), std::string::npos) << bad << ": " << error;
        EXPECT_EQ(ui->texts(), std::vector<std::string>{error});
    }
    // Refusing a/b must not leave its first part behind, as a recursive create would.
    EXPECT_FALSE(fs::exists(temp() / "a"));
    EXPECT_EQ(chooser.Directory->Directory(), temp());
}

TEST_F(SmallDialogsTest, SelectDirDialogStartsAtItsDefault) {
    TSelectDirDialog tool;
    ui->answer("<default>");
    tool.Execute();
    EXPECT_EQ(tool.Directory, fs::current_path().string());
    ASSERT_EQ(ui->shown().size(), 1u);
    EXPECT_EQ(ui->shown()[0].title, "Výběr složky");
    EXPECT_EQ(ui->shown()[0].text, fs::current_path().string());

    fs::create_directory(temp() / "Data");
    tool.Directory = temp().string();
    tool.Caption = "Adresář dat";
    ui->answer((temp() / "Data").string());
    tool.Execute();
    EXPECT_EQ(tool.Directory, (temp() / "Data").string());
    // Index 1, because the entry of the first run is still recorded.
    EXPECT_EQ(ui->shown()[1].title, "Adresář dat");
    ui->answer("<cancel>");
    tool.Execute();
    EXPECT_EQ(tool.Directory, (temp() / "Data").string());
}

TEST_F(SmallDialogsTest, SelectDirDialogError) {
    // A copy, put back before the assertions so that a failing one cannot leave later tests
    // without drives.
    auto saved = platform::SuiteSettings::current();
    platform::SuiteSettings::current().drives.clear();
    TSelectDirDialog tool;
    tool.Directory = "Q:\\DATA";
    tool.Execute();
    platform::SuiteSettings::current() = saved;
    EXPECT_EQ(tool.Directory, "");
    ASSERT_EQ(ui->shown().size(), 1u);
    const std::string& text = ui->shown()[0].text;
    // The last 9 characters are a colon, a space and the 7 of the path as it was given.
    EXPECT_EQ(text.substr(text.size() - 9), ": Q:\\DATA");
}

TEST_F(SmallDialogsTest, OptionsFolderButtons) {
    TF_Options options;
    EXPECT_EQ(options.windowTitle(), "Možnosti");
    EXPECT_FALSE(options.ed_Work->isEnabled());
    EXPECT_FALSE(options.ed_EXE->isEnabled());
    EXPECT_EQ(options.b_Data->text(), ". . .");
    // A folder that does not exist is emptied at once.
    options.ed_Data->setText(QString::fromStdString((temp() / "neni").string()));
    // A cancelled chooser supplies no folder, so the empty text below cannot be its choice.
    ui->answer("<cancel>");
    options.b_Data->click();
    EXPECT_EQ(options.ed_Data->text(), "");
    // An existing one is where the chooser starts; OK takes the choice.
    fs::create_directory(temp() / "Znacky");
    options.ed_Service->setText(dir.path());
    ui->answer((temp() / "Znacky").string());
    options.b_Service->click();
    EXPECT_EQ(ui->shown().back().text, temp().string());
    EXPECT_EQ(options.ed_Service->text().toStdString(), (temp() / "Znacky").string());
}

}  // namespace
