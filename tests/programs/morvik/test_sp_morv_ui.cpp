// The main window of morvik on offscreen Qt over a generation-98 data set
// whose management-set folder holds the sets of the golden files: the grids'
// columns, the row buttons, removing a management set, the column mode, the
// import of an old overview and the save sequence when the window closes.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "forest/db/Sp_vyhso.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/ui/U_Zobraz.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/query.h"
#include "programs/morvik/UMrv.h"
#include "programs/morvik/ui/SP_Help.h"
#include "programs/morvik/ui/SP_MORV.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/programs/morvik/morvik_fixture.h"

namespace fptest {
namespace {

using morvik::SpMorv;

// The folder chooser answers the data set.
class Vyber : public forest::VyberAdresareDialog {
public:
    explicit Vyber(std::string slozka) : slozka_(std::move(slozka)) {}
    // The options are ignored, so the same folder comes back however the chooser is called.
    std::string vyber(const forest::VolbaAdresare&) override { return slozka_; }

private:
    std::string slozka_;
};

// Base of the window tests. The .Vmr files hold the sets of naplnMrv, while TAB_HS holds one
// different row, so a test can tell which of the two the window read and whether a save reached
// the table. Tests change the sets through kontejner, or click and edit the grids, and compare
// both sides.
class MorvikOkno : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
        zaloz();
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ) VALUES (1, 901, 'Bor')");
        // Row 99 is the marker of an untouched table: it survives "Ne" and a failed save, and
        // gives way to 13 and 101 after a good one.
        sql(mrv(),
            "DELETE FROM TAB_HS; INSERT INTO TAB_HS (CISLO_HS, NAZEV_HS) VALUES (99, 'původní')");
        forest::TCiselVamir k;
        naplnMrv(k);
        ASSERT_TRUE(k.UlozRozhodovaciTabulky(mrv().string()));
        for (const char* jmeno :
             {"HsMrv.Vmr", "LTMrv.Vmr", "DrKtgMrv.Vmr", "SpecPMrv.Vmr", "CisHsMrv.Vmr"})
            stdfs::remove(mrv() / jmeno);  // written again below, without backups
        ASSERT_TRUE(k.UlozRozhodovaciTabulky(mrv().string()));
        // Installed before the window is made, so that a question for the folder finds its answer.
        // The previous chooser comes back from the call and is kept for TearDown.
        vyber_ = forest::NastavVyberAdresare(std::make_shared<Vyber>(data().string()));
        okno_ = std::make_unique<morvik::TFSp_MORV>();
        okno_->FormShow();
        okno_->show();
        scripted_->clearShown();
    }
    void TearDown() override {
        // The hook is shared by the process and one test makes it throw. Clearing it here keeps a
        // test that stops early from breaking the saves of the next.
        morvik::detail::NastavPoPrvnimRadku(nullptr);
        // The window goes while its data set still exists; the base fixture takes that down last.
        okno_.reset();
        forest::NastavVyberAdresare(vyber_);
        Gen98Fixture::TearDown();
    }
    SpMorv& jadro() { return okno_->Jadro(); }
    // The very sets the window works on, not a copy. After changing them directly a test calls
    // PropojMrizky, so that the grids follow.
    forest::TCiselVamir& kontejner() { return *jadro().Celek()->CiselVamir(); }
    // The captions of a grid's visible columns.
    static std::vector<std::string> titulky(forest::TStringGridMuj* g) {
        std::vector<std::string> v;
        // Cell takes the column first and then the row. Row 0 holds the captions, so data rows
        // count from 1 and RowCount is one more than the number of elements.
        for (int c = 0; c < g->model().ColCount(); ++c) v.push_back(g->model().Cell(c, 0));
        return v;
    }
    std::vector<std::string> tabHS() {
        // A new query on each call, so the result is what the table holds now and not what the
        // window's own cursor remembers.
        platform::db::Query q(mrv().string());
        q.setSql(
            "select CISLO_HS, NAZEV_HS, OBMYTI, OBN_DOBA, POC_OBNOVY, POD_MEL_DR, ODVOZ_TEZ from "
            "TAB_HS");
        q.open();
        std::vector<std::string> v;
        for (; !q.eof(); q.next()) {
            std::string r;
            // Fields are joined by "|" and an empty field leaves nothing between the bars: row 99
            // with only a number and a name reads "99|původní|||||".
            for (int i = 0; i < q.fieldCount(); ++i) r += (i ? "|" : "") + q.field(i).asString();
            v.push_back(r);
        }
        return v;
    }
    bool ukazano(const std::string& text) const {
        const auto t = scripted_->texts();
        // The whole text must agree, not just a part of it.
        return std::find(t.begin(), t.end(), text) != t.end();
    }

    std::shared_ptr<forest::VyberAdresareDialog> vyber_;
    std::unique_ptr<morvik::TFSp_MORV> okno_;
};

TEST_F(MorvikOkno, TheGridsShowTheListedColumnsOfTheLoadedSets) {
    EXPECT_EQ(okno_->pageContMRV->currentWidget(), okno_->TabSHSZasah);
    EXPECT_EQ(titulky(okno_->StGrmHSZasahMrv),
              (std::vector<std::string>{"Číslo@$&HS", "Název@$&hosp.souboru", "Hosp.@$&způs.",
                                        "Obmýtí", "Obnovní@$&doba", "MZD@$&%", "Počátek@$&prořez.",
                                        "Počátek@$&probír.", "Počátek@$&mýtního@$&klidu",
                                        "Odvození@$&těžeb"}));
    // The decision grid starts with the row number, so column c of the set is grid column c + 1;
    // the forest-type grid has no such column and the two numbers agree there.
    std::vector<std::string> hs{"Čis.řád."}, lt;
    for (int n = 0; n <= 20; ++n) {
        hs.push_back("hs" + std::to_string(n));
        lt.push_back("lt" + std::to_string(n));
    }
    EXPECT_EQ(titulky(okno_->StGrmHospSoubMrv), hs);
    EXPECT_EQ(titulky(okno_->StGrmLesTypMrv), lt);
    EXPECT_EQ(
        titulky(okno_->StGrmSpecPodHSMrv),
        (std::vector<std::string>{"Min % HS", "Zpusob určení HS", "Podmínka pro přepsání HS"}));
    // Four columns in the joint mode, where category and special status share one; the separate
    // mode has 16.
    EXPECT_EQ(titulky(okno_->StGrmDrKtgMrv),
              (std::vector<std::string>{"Č.řádku", "Kategorie a zvláštní statut", "Zkratky dřevin",
                                        "Dřevin podporující HS"}));
    EXPECT_TRUE(okno_->RadioKtgZvl->isChecked());

    // The cells: centred, the rows of the loaded sets; the grid layouts.
    auto& kody = okno_->StGrmHSZasahMrv->model();
    // Two code rows and the caption row.
    ASSERT_EQ(kody.RowCount(), 3);
    EXPECT_EQ(kody.Cell(0, 1), "13");
    EXPECT_EQ(kody.Cell(1, 2), "exponovaná");
    EXPECT_EQ(kody.SloupecBunky(0)->Zarovnani, 2);
    EXPECT_EQ(kody.ColWidth(1), 280);
    EXPECT_EQ(kody.RowHeight(0), 45);
    EXPECT_EQ(okno_->StGrmHospSoubMrv->model().RowHeight(0), 17);
    // Grid column 21 is hs20, which the second decision row fills with "13".
    EXPECT_EQ(okno_->StGrmHospSoubMrv->model().Cell(21, 2), "13");
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().Cell(5, 1), "5Č");
    EXPECT_EQ(okno_->StGrmDrKtgMrv->model().RowCount(), 4);
}

TEST_F(MorvikOkno, RowButtonsAddCopyAndRemoveRows) {
    forest::TLesniMnozina* podminky = kontejner().SpecPodHSMrvMN();
    for (int i = 0; i < 7; ++i) okno_->ButPridSpPodm->click();
    // The fixture puts nothing in this set, so the count equals the number of clicks.
    ASSERT_EQ(podminky->PocetPrvku(), 7);
    okno_->ButPridSpPodm->click();
    EXPECT_EQ(podminky->PocetPrvku(), 8);
    // Elements are named by their position from zero, so the eighth is "7", while the grid cursor
    // stands on row 8 because the captions take row 0.
    EXPECT_EQ(podminky->GetJmenoAktualnihoPrvku(), "7");
    EXPECT_EQ(okno_->StGrmSpecPodHSMrv->model().Row(), 8);

    // A copy of the current code row, then the copy removed again.
    auto& kody = okno_->StGrmHSZasahMrv->model();
    // Row 1 is code 13. The copy goes to the end, as row 3 behind 101, and the cursor moves to it.
    kody.SetLRow(1);
    okno_->ButZkopHSZasah->click();
    ASSERT_EQ(kody.RowCount(), 4);
    EXPECT_EQ(kody.Cell(0, 3), "13");
    EXPECT_EQ(kody.Row(), 3);
    // Adding and removing a forest-type row must keep grid and set in step: back to three grid
    // rows over two elements.
    okno_->ButPridRadLT->click();
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().RowCount(), 4);
    okno_->ButUbRadLT->click();
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().RowCount(), 3);
    EXPECT_EQ(kontejner().LesTypMrvMN()->PocetPrvku(), 2);
}

TEST_F(MorvikOkno, RemovingAManagementSetEmptiesItsCellsAndRefillsTheFirstColumn) {
    auto* a = dynamic_cast<forest::THospSoubMrv*>(kontejner().HospSoubMrvMN()->Member(0));
    auto* b = dynamic_cast<forest::THospSoubMrv*>(kontejner().HospSoubMrvMN()->Member(1));
    // The fixture fills several of these cells with 13 and 101; emptying all of them leaves only
    // the values set below to decide the outcome.
    for (int c = 0; c < forest::PocetSloupcuMrv; ++c) {
        a->SetSlHospSoub(c, "");
        b->SetSlHospSoub(c, "");
    }
    a->SetSlHospSoub(0, "12");
    a->SetSlHospSoub(2, "13");
    // The leading space checks that cells are compared without regard to blanks: " 12" has to go
    // together with "12".
    a->SetSlHospSoub(3, " 12");
    b->SetSlHospSoub(0, "12");
    // The second code row becomes 12, the set to be removed, and is selected below as grid row 2.
    dynamic_cast<forest::TCisHs*>(kontejner().CisHsMN()->Member(1))->CISLO_HS = 12;
    jadro().PropojMrizky();

    okno_->StGrmHSZasahMrv->model().SetLRow(2);
    okno_->ButUbHSZasah->click();
    // Only the second decision row is reported: its single "12" is gone and nothing is left to
    // refill column 0.
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"V tabulce HS na řádku 2 není  vyplněn žádný HS."});
    // Column 0 lost its "12" and took the "13" from column 2. The value is copied, so column 2
    // keeps its own.
    EXPECT_EQ(a->SlHospSoub(0), "13");
    EXPECT_EQ(a->SlHospSoub(2), "13");
    EXPECT_EQ(a->SlHospSoub(3), "");
    EXPECT_EQ(b->SlHospSoub(0), "");
    EXPECT_EQ(okno_->StGrmHospSoubMrv->model().Cell(1, 1), "13");
    // The code row itself is removed as well, and 13 remains.
    ASSERT_EQ(kontejner().CisHsMN()->PocetPrvku(), 1);
    EXPECT_EQ(dynamic_cast<forest::TCisHs*>(kontejner().CisHsMN()->Member(0))->CISLO_HS, 13);
}

TEST_F(MorvikOkno, SwitchingTheColumnModeKeepsTheHiddenValues) {
    auto* d = dynamic_cast<forest::TDrKtgMrv*>(kontejner().DrKtgMrvMN()->Member(0));
    // Both values belong to columns the joint mode does not show, so they are set while hidden and
    // must appear after the switch.
    d->KtgMrv = "32a";
    d->NastavOchranu(forest::TDrKtgMrv::EVL, "12/3");
    okno_->RadioOchrPrir->click();
    // The mode is kept in the set itself, not only in the radio buttons.
    EXPECT_FALSE(kontejner().DrKtgMrvMN()->GetKTGaZvlStDohromady());
    const auto oddelene = titulky(okno_->StGrmDrKtgMrv);
    EXPECT_EQ(oddelene.size(), 16u);
    EXPECT_EQ(std::find(oddelene.begin(), oddelene.end(), "Kategorie a zvláštní statut"),
              oddelene.end());
    EXPECT_EQ(okno_->StGrmDrKtgMrv->model().Cell(1, 1), "32a");
    EXPECT_EQ(okno_->StGrmDrKtgMrv->model().Cell(3, 1), "12/3");

    okno_->RadioKtgZvl->click();
    EXPECT_TRUE(kontejner().DrKtgMrvMN()->GetKTGaZvlStDohromady());
    EXPECT_EQ(titulky(okno_->StGrmDrKtgMrv).size(), 4u);
    // Switching back hides the separate columns but neither clears them nor merges them into
    // Ktg_ZvlSt, which is still the fixture's text.
    EXPECT_EQ(d->KtgMrv, "32a");
    EXPECT_EQ(d->Ochrana(forest::TDrKtgMrv::EVL), "12/3");
    EXPECT_EQ(d->Ktg_ZvlSt, "21b:2/3/4,32a:16/17,10:1/2/3/4/5/6,32c:2/3/41");
}

TEST_F(MorvikOkno, SortingTheCheckButtonAndTheHelpWindow) {
    // 40 is put before 12, so that the sort has something to exchange.
    dynamic_cast<forest::THospSoubMrv*>(kontejner().HospSoubMrvMN()->Member(0))->CisRad1 = 40;
    dynamic_cast<forest::TLesTypMrv*>(kontejner().LesTypMrvMN()->Member(0))->SetSlLesTyp(0, " 1a");
    jadro().PropojMrizky();
    okno_->pageContMRV->setCurrentWidget(okno_->TabSHS_LT);
    okno_->ButSetr->click();
    EXPECT_EQ(okno_->StGrmHospSoubMrv->model().Cell(0, 1), "12");
    EXPECT_EQ(okno_->StGrmHospSoubMrv->model().Cell(0, 2), "40");
    const auto& druhy = okno_->StGrmDrKtgMrv->model();
    // The same button sorts this grid too, from 1, 12, 3. The order is by number: sorted as text,
    // 12 would stay before 3.
    EXPECT_EQ((std::vector<std::string>{druhy.Cell(0, 1), druhy.Cell(0, 2), druhy.Cell(0, 3)}),
              (std::vector<std::string>{"1", "3", "12"}));

    okno_->pageContMRV->setCurrentWidget(okno_->TabSSpecPodHS);
    okno_->Button1->click();
    EXPECT_EQ(scripted_->texts().back(), "kontrola provedena");
    // The check does more than report: it turned the stored " 1a" into "1A", and the grid already
    // shows it.
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().Cell(0, 1), "1A");

    okno_->pageContMRV->setCurrentWidget(okno_->TabSDrKtg);
    okno_->Button4->click();
    EXPECT_TRUE(okno_->FSP_Help->isVisible());
    // Being modeless, the window lets the click return, so the test can go on while it is open.
    EXPECT_FALSE(okno_->FSP_Help->isModal());
    EXPECT_EQ(okno_->FSP_Help->windowTitle().toStdString(), "Help");
    const QStringList radky = okno_->FSP_Help->Memo1->toPlainText().split(QLatin1Char('\n'));
    // Eight lines of text and an empty ninth, which split gives for the line break at the end.
    ASSERT_EQ(radky.size(), 9);
    EXPECT_EQ(radky[0].toStdString(), "Při určení řádku pro hospodářský soubor se postupje takto:");
    EXPECT_EQ(radky[5].toStdString(), "tedy 21b:2  pak  21b:16 pak  32a:2 pak  32a:16 ");
    EXPECT_EQ(radky[8].toStdString(), "");
}

TEST_F(MorvikOkno, ClosingWithAnoStoresEverythingDespiteDifferentRowCounts) {
    writeFile(mrv() / "MRV.POM", "starý");
    auto& druhy = okno_->StGrmDrKtgMrv->model();
    // The column is found by property, as its position depends on the column mode. The small
    // letters, the space and the last comma are there for the check to tidy up: "SM,BK" must be
    // stored.
    druhy.SetCell(druhy.SloupecProperty("ZkrDrev"), 1, "sm, bk,");
    // Queued before close, because the question is asked and answered inside that call.
    scripted_->answer("Ano");
    okno_->close();
    EXPECT_TRUE(okno_->Ulozeno());
    ASSERT_FALSE(scripted_->shown().empty());
    EXPECT_EQ(scripted_->shown().front().title, "Dotaz na uložení.");
    // Two decision rows stand against three species and category rows. The difference is reported,
    // but the save goes on.
    EXPECT_TRUE(ukazano("V tabulce HS je jiný počet řádků než v tabulce dřeviny a ktg. pro HS."));
    EXPECT_EQ(scripted_->texts().back(), "Ulozeno do číselníku tab_HS.");

    for (const char* jmeno : {"HsMrv", "LTMrv", "DrKtgMrv", "SpecPMrv", "CisHsMrv"}) {
        EXPECT_TRUE(stdfs::exists(mrv() / (std::string(jmeno) + ".Vmr"))) << jmeno;
        // The file that was there before the save is kept under the same name with 1 added.
        EXPECT_TRUE(stdfs::exists(mrv() / (std::string(jmeno) + "1.Vmr"))) << jmeno;
    }
    // Compared with the text of the sets as they stand after the save, so the "starý" of before
    // must be replaced in full.
    EXPECT_EQ(readFile(mrv() / "MRV.POM"), morvik::ObsahMrvPom(kontejner()));
    EXPECT_EQ(readFile(mrv() / "MRV.TXT"), morvik::ObsahMrvTxt(kontejner()));
    // The start of regeneration is not in the fixture; both values agree with rotation minus half
    // the period plus 1: 100 - 10 + 1 = 91, and 0 - 0 + 1 = 1 for the row without either. The MZD
    // of 25 lands in POD_MEL_DR. Row 99 is gone, so the table is replaced, not added to.
    EXPECT_EQ(tabHS(), (std::vector<std::string>{"13|kyselá stanoviště|100|20|91|25|A",
                                                 "101|exponovaná|0|0|1|0|"}));
    // The data module's cursor on TAB_HS is open again.
    EXPECT_TRUE(jadro().Celek()->Ovr98().TB_HS.active());

    // The edited cell went into the set, and what the check normalised was
    // stored.
    forest::TCiselVamir znovu;
    // A new container read from the files, so nothing still in memory can stand in for what was
    // stored.
    znovu.NactiRozhodovaciTabulky(mrv().string(), true);
    EXPECT_EQ(dynamic_cast<forest::TDrKtgMrv*>(znovu.DrKtgMrvMN()->Member(0))->ZkrDrev, "SM,BK");
}

TEST_F(MorvikOkno, ClosingWithNeStoresNothing) {
    scripted_->answer("Ne");
    okno_->close();
    EXPECT_FALSE(okno_->Ulozeno());
    // The data set starts without this file, so its absence shows that nothing was written.
    EXPECT_FALSE(stdfs::exists(mrv() / "MRV.POM"));
    EXPECT_EQ(tabHS(), std::vector<std::string>{"99|původní|||||"});
}

TEST_F(MorvikOkno, AFailedSaveKeepsTheOldFilesAndTable) {
    writeFile(mrv() / "MRV.POM", "starý");
    writeFile(mrv() / "MRV.TXT", "starý text");
    // The hook throws in the middle of the save like a full disk. Both old overview files must
    // come through whole, and the table must not be reached.
    morvik::detail::NastavPoPrvnimRadku(
        [](const stdfs::path&) { throw std::runtime_error("disk plný"); });
    scripted_->answer("Ano");
    okno_->close();
    EXPECT_FALSE(okno_->Ulozeno());
    EXPECT_EQ(scripted_->texts().back(), "Pozor MRV není uložen správně");
    EXPECT_EQ(readFile(mrv() / "MRV.POM"), "starý");
    EXPECT_EQ(readFile(mrv() / "MRV.TXT"), "starý text");
    EXPECT_EQ(tabHS(), std::vector<std::string>{"99|původní|||||"});

    // TAB_HS held open by another user: the files are written, the table stays.
    morvik::detail::NastavPoPrvnimRadku(nullptr);
    // A second handle on TAB_HS in this same process plays the other user; it stays open until the
    // test ends.
    platform::db::Table jinde(mrv().string(), "TAB_HS.DB");
    jinde.open();
    // Called directly, as the window is already closed. False does not mean that nothing was
    // stored: the overview is new by now and only the table kept its old row.
    EXPECT_FALSE(jadro().Uloz());
    EXPECT_EQ(scripted_->texts().back(), "Pozor MRV není uložen správně");
    EXPECT_EQ(readFile(mrv() / "MRV.POM"), morvik::ObsahMrvPom(kontejner()));
    EXPECT_EQ(tabHS(), std::vector<std::string>{"99|původní|||||"});
}

TEST_F(MorvikOkno, TheOldOverviewIsImportedWithTheCodeRowsOfTabHS) {
    // A separate container serves as the source of the overview text; the window's own sets are
    // not used for it.
    forest::TCiselVamir zdroj;
    naplnMrv(zdroj);
    writeFile(mrv() / "MRV.POM", morvik::ObsahMrvPom(zdroj));
    // Emptied first, so that forest-type rows found after the import can only come from MRV.POM.
    // The grids are then connected anew, since their rows were freed.
    kontejner().LesTypMrvMN()->UvolniPrvky();
    jadro().PropojMrizky();
    okno_->pageContMRV->setCurrentWidget(okno_->TabSDalFUN);
    okno_->Button3->click();
    // A good import is silent.
    EXPECT_TRUE(scripted_->texts().empty());
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().RowCount(), 3);
    EXPECT_EQ(okno_->StGrmLesTypMrv->model().Cell(3, 1), "3K1");
    // The overview was made with codes 13 and 101, yet only 99 appears: the code rows come from
    // TAB_HS.
    ASSERT_EQ(okno_->StGrmHSZasahMrv->model().RowCount(), 2);
    EXPECT_EQ(okno_->StGrmHSZasahMrv->model().Cell(0, 1), "99");
    // The row inserted into TAB_HS gave only a number and a name, so this 2 is filled in by the
    // import.
    EXPECT_EQ(okno_->StGrmHSZasahMrv->model().Cell(2, 1), "2");
}

}  // namespace
}  // namespace fptest

namespace fptest {
namespace {

// The program itself, unattended: a program folder with the suite's files
// and the program, a data set, and an answers file that picks the data set,
// adds a decision row, ends and saves.
TEST(MorvikProgram, RunsUnattendedFromAnAnswersFile) {
    // These registrations serve this test's own reading of the sets below; the program runs as a
    // separate process.
    fw::registerFramework();
    forest::registerELesObec();
    forest::registerLesCisVam();
    // Catches any message raised while the sets are loaded in this process; at the end of the
    // first run there must be none.
    auto scripted = platform::ui::installScripted();
    TempDir dir;
    const stdfs::path bin = FP_BIN_DIR;
    const stdfs::path program = dir.path() / "program";
    kopirujSlozku(bin / "ciselnik", program / "ciselnik");
    std::error_code chyba;
    stdfs::create_hard_link(bin / "morvik", program / "morvik", chyba);
    if (chyba) stdfs::copy_file(bin / "morvik", program / "morvik");
    const stdfs::path data = dir.path() / "data" / "zdroj";
    kopirujSlozku(bin / "PRAZDDATA" / "ZDROJ", data);
    kopirujSlozku(bin / "PRAZDDATA" / "MRV", data.parent_path() / "MRV");
    platform::db::Database::openFolder(data)->runSchema(
        "INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901)");
    // The folder, the caption of the page, the button that adds a row, the end of the program, and
    // "Ano" to the save question that the end brings up.
    writeFile(dir.path() / "odpovedi.txt",
              data.string() + "\nHospodářské soubory podle typů\nPřidej řádek HS\nKonec\nAno\n");

    const std::string prikaz = "QT_QPA_PLATFORM=offscreen '" + (program / "morvik").string() +
                               "' --answers '" + (dir.path() / "odpovedi.txt").string() + "' > '" +
                               (dir.path() / "vystup.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(prikaz.c_str()), 0) << readFile(dir.path() / "vystup.txt");
    const std::string vystup = readFile(dir.path() / "vystup.txt");
    EXPECT_NE(vystup.find("Ulozeno do číselníku tab_HS."), std::string::npos) << vystup;

    forest::TCiselVamir k;
    k.NactiRozhodovaciTabulky((data.parent_path() / "MRV").string(), true);
    ASSERT_NE(k.HospSoubMrvMN(), nullptr);
    // The empty data set has no decision rows, so the only one is the row added by the button.
    EXPECT_EQ(k.HospSoubMrvMN()->PocetPrvku(), 1);
    EXPECT_EQ(readFile(data.parent_path() / "MRV" / "MRV.POM").substr(0, 11), std::string(11, ' '));
    EXPECT_TRUE(scripted->texts().empty());

    // A second run loads the stored sets and shows them: the decision row
    // added by the first run is there to be removed, and closing with "Ne"
    // leaves the files.
    writeFile(dir.path() / "odpovedi.txt",
              data.string() + "\nHospodářské soubory podle typů\nUber řádek HS\nKonec\nNe\n");
    // The same command again: it reads the rewritten answers, and the shell empties the output
    // file first, so the search below sees the second run only.
    ASSERT_EQ(std::system(prikaz.c_str()), 0) << readFile(dir.path() / "vystup.txt");
    const std::string druhy = readFile(dir.path() / "vystup.txt");
    EXPECT_EQ(druhy.find("[message]"), std::string::npos) << druhy;
    forest::TCiselVamir znovu;
    znovu.NactiRozhodovaciTabulky((data.parent_path() / "MRV").string(), true);
    ASSERT_NE(znovu.HospSoubMrvMN(), nullptr);
    // The row was removed in the window, but "Ne" kept that out of the files, so it is still
    // there.
    EXPECT_EQ(znovu.HospSoubMrvMN()->PocetPrvku(), 1);
    // The backend is set for the whole process, so the scripted one is taken out again for the
    // tests that follow.
    platform::ui::installBackend(nullptr);
}

}  // namespace
}  // namespace fptest
