// The forms of the batch corrections, the selections and the conditional
// edit offscreen, and the window's buttons that start their runs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "programs/tessaro/Opravy.h"
#include "programs/tessaro/ui/SP_UrOkr.h"
#include "programs/tessaro/ui/SpOpravy.h"
#include "programs/tessaro/ui/SpPodmUpr.h"
#include "programs/tessaro/ui/Tess_hl.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

// The correction options outlive a form and a test, so they are put back to their defaults on both
// sides of each test: before, in case something else changed them, and after, so that the ticks
// made here do not leak out.
class OknaOprav : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        tessaro::VychoziVolby();
    }
    void TearDown() override {
        tessaro::VychoziVolby();
        TessaroFixture::TearDown();
    }
};

TEST_F(OknaOprav, TheOptionsFormShowsEveryBoxAndKeepsTheChoice) {
    // Both names must exist in the options table, since the optional is dereferenced without a
    // check.
    const std::size_t orp = *tessaro::IndexVolby("Ch_ORP"), kuaorp = *tessaro::IndexVolby("Ch_KUaORP");
    {
        TFSpOpravy form;
        form.show();
        EXPECT_EQ(form.windowTitle().toStdString(), "Typy úprav");
        const auto tabulka = tessaro::TabulkaOprav();
        // Box(i) and row i of the table must describe the same option, so the order of the boxes
        // is part of what is tested.
        for (std::size_t i = 0; i < tabulka.size(); ++i) {
            EXPECT_EQ(form.Box(i)->objectName().toStdString(), tabulka[i].box);
            EXPECT_EQ(form.Box(i)->text().toStdString(), tabulka[i].titulek);
            EXPECT_EQ(form.Box(i)->toolTip().isEmpty(), tabulka[i].napoveda == nullptr) << tabulka[i].box;
        }
        // A click toggles: by default Ch_ORP is ticked and Ch_KUaORP is not, and the two clicks
        // swap that.
        form.Box(orp)->click();
        form.Box(kuaorp)->click();
        EXPECT_FALSE(form.Box(orp)->isChecked());
        EXPECT_TRUE(form.Box(kuaorp)->isChecked());
        // Storno makes Vysledek false but does not take the ticks back. They live in the shared
        // options, which is why the second form, built after the first is gone, shows them again.
        form.ButStorno->click();
        EXPECT_FALSE(form.Vysledek());
    }
    EXPECT_TRUE(tessaro::Volba(kuaorp));
    TFSpOpravy znovu;
    znovu.show();
    EXPECT_TRUE(znovu.Box(kuaorp)->isChecked());
    EXPECT_FALSE(znovu.Box(orp)->isChecked());
    znovu.ButOK->click();
    EXPECT_TRUE(znovu.Vysledek());
}

TEST_F(OknaOprav, TheSelectionDialogStartsAtStarAndRefusesAParcelCategoryThatIsNoNumber) {
    TS_UrOkr dialog;
    dialog.show();
    EXPECT_EQ(dialog.Ed_KAT_PAR_KOD->text().toStdString(), "*");
    EXPECT_EQ(dialog.CombOchrPrir->count(), 10);
    dialog.Ed_KAT_PAR_KOD->setText("x");
    // The refused OK leaves the dialog usable: the same object is corrected below and then
    // accepted.
    dialog.OKBtn->click();
    EXPECT_FALSE(dialog.Vysledek());
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"KAT_PAR_KOD musí být celé číslo nebo *."});
    dialog.Ed_KAT_PAR_KOD->setText("3");
    dialog.Ed_Kategorie->setText("10");
    dialog.OKBtn->click();
    EXPECT_TRUE(dialog.Vysledek());
    EXPECT_EQ(dialog.Filtry().Kategorie, "10");
    EXPECT_EQ(dialog.Filtry().KAT_PAR_KOD, "3");
}

TEST_F(OknaOprav, TheConditionDialogGivesItsTextsAsTyped) {
    TFSP_PodmUpr dialog;
    dialog.show();
    dialog.EdPodm->setText("VEK > 10");
    // The surrounding blanks must survive, since they may be part of the text to be replaced.
    dialog.EdNahrazovany->setText(" ab ");
    dialog.ButOK->click();
    EXPECT_TRUE(dialog.Vysledek());
    EXPECT_EQ(dialog.Texty().EdPodm, "VEK > 10");
    EXPECT_EQ(dialog.Texty().EdNahrazovany, " ab ");
}

TEST_F(OknaOprav, Button15RunsTheCorrectionsOnlyWhenTheFormAskedForThem) {
    zalozData(data(), {1});
    const stdfs::path cil = data().parent_path() / "cil";
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", cil);
    // Source and target have separate settings: DataNacist names the filled data set, and zapisQdn
    // points to cil, a copy of the empty template.
    forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
    zapisQdn("PATH=" + cil.string(), "NE");
    TFTess_hl okno;
    okno.show();
    // The form's answer decides. With false the click ends in "nebylo provedeno"; with true the
    // same button, on the same folders, carries the run through and the target then holds the
    // unit.
    okno.Jadro().DialogOprav = [] { return false; };
    okno.Tlacitko("Button15")->click();
    EXPECT_EQ(okno.Edit1->text().toStdString(), "Z kevu 2000 do kevu 2000 nebylo provedeno.");
    okno.Jadro().DialogOprav = [] { return true; };
    okno.Tlacitko("Button15")->click();
    EXPECT_EQ(okno.Edit1->text().toStdString(), "Z kevu 2000 do kevu 2000 ukončeno.");
    EXPECT_EQ(obsah98(cil), (std::vector<std::string>{"41 Lhota", "1:41/100"}));
}

}  // namespace
}  // namespace fptest
