// The chooser window on the offscreen Qt platform.
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>

#include <filesystem>

#include "forest/db/ui/S_VyhlSoub1.h"
#include "platform/db/database.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

#include <gtest/gtest.h>

namespace stdfs = std::filesystem;

namespace {

// Gives each test a temporary program folder with a data folder "zdroj" inside it. That folder
// holds a real LHC table with unit 412 and two plain files, one of which fits the mask "*.DB".
class VyhlSoub : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        forest::NastavAdresarProgramu(dir_.path());
        sada_ = dir_.path() / "zdroj";
        stdfs::create_directories(sada_);
        // The number and name stored here are what the list of sources must show later, so the
        // table has to be readable and not just present.
        platform::db::Database::openFolder(sada_)->runSchema(
            "CREATE TABLE LHC (ID INTEGER, LHC_KOD INTEGER, LHC_NAZ CHAR(40));"
            "INSERT INTO LHC VALUES (1, 412, 'Horní les')");
        fptest::writeFile(sada_ / "poznamka.txt", "x");
        fptest::writeFile(sada_ / "stary.db", "x");
    }
    void TearDown() override {
        // The program folder is unset here because dir_ is destroyed only after TearDown.
        forest::NastavAdresarProgramu({});
        platform::ui::installBackend(nullptr);
    }

    fptest::TempDir dir_;
    stdfs::path sada_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

// Two windows in turn: the first records the chosen folder in ZdrojeAdr.Vmr, the second has to
// find it there without being told anything through nastav.
TEST_F(VyhlSoub, ShowsTheFolderAndRecordsTheChoice) {
    forest::TS_VyhlSoub1 form;
    forest::VolbaAdresare volba;
    volba.start = sada_.string();
    volba.titulek = "Vyhledej adresář dat kevu.";
    volba.maska = "*.DB";
    form.nastav(volba);
    EXPECT_EQ(form.windowTitle().toStdString(), "Vyhledej adresář dat kevu.");
    EXPECT_TRUE(form.ButAlias->isHidden());
    EXPECT_TRUE(form.ButNovAdr->isHidden());
    EXPECT_FALSE(form.PanelStrGrm->isHidden());
    EXPECT_EQ(form.Edit1->text().toStdString(), sada_.string());
    // Only stary.db passes, so the mask ignores case, and neither the text file nor the files of
    // the LHC table match it.
    ASSERT_EQ(form.FileListBox1->count(), 1);
    EXPECT_EQ(form.FileListBox1->item(0)->text().toStdString(), "stary.db");

    form.show();
    form.vybrat();
    EXPECT_TRUE(form.Vybrano);
    EXPECT_TRUE(stdfs::exists(dir_.path() / "ZdrojeAdr.Vmr"));

    forest::TS_VyhlSoub1 znovu;
    znovu.show();
    ASSERT_EQ(znovu.StGrmZdroje->rowCount(), 1);
    EXPECT_EQ(znovu.StGrmZdroje->item(0, 0)->text().toStdString(), "412");
    EXPECT_EQ(znovu.StGrmZdroje->item(0, 1)->text().toStdString(), "Horní les");
    EXPECT_EQ(znovu.StGrmZdroje->horizontalHeaderItem(2)->text().toStdString(), "Adresář zdroje dat LHC");
    // Moves to another folder first; otherwise the check after radekMrizky(0) would prove nothing
    // if the window already stood in sada_.
    znovu.nastavAdresar(dir_.path());
    znovu.radekMrizky(0);
    EXPECT_EQ(znovu.adresar(), sada_);
    // A current cell is set so that there is a selected row for uberRadek to take out.
    znovu.StGrmZdroje->setCurrentCell(0, 0);
    znovu.uberRadek();
    EXPECT_EQ(znovu.StGrmZdroje->rowCount(), 0);
    znovu.opustit();
    EXPECT_FALSE(znovu.Vybrano);
}

// The opposite of the default form: the list of sources disappears together with ButUbRad, which
// works on its rows, while the two optional buttons appear because their flags are set.
TEST_F(VyhlSoub, NarrowFormHasNoListOfSources) {
    forest::TS_VyhlSoub1 form;
    forest::VolbaAdresare volba;
    volba.uzky = true;
    volba.alias = true;
    volba.novyAdresar = true;
    form.nastav(volba);
    EXPECT_TRUE(form.PanelStrGrm->isHidden());
    EXPECT_TRUE(form.ButUbRad->isHidden());
    EXPECT_FALSE(form.ButAlias->isHidden());
    EXPECT_FALSE(form.ButNovAdr->isHidden());
    form.alias();
    EXPECT_TRUE(form.AliasVybran);
}

}  // namespace
