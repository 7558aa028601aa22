// The checker's windows on offscreen Qt over a generation-98 data set, the
// dialogs answered by the scripted backend: captions and places of the
// boxes, the check-set files, the save question before a run, the error
// list and the report written to a PDF file.
#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

#include <gmock/gmock.h>

#include "forest/base/ELesObec.h"
#include "forest/base/ui/DatasetModel.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "programs/brandel/SP_Kont.h"
#include "programs/brandel/SesKont.h"
#include "programs/brandel/ui/SP_Kont.h"
#include "tests/forest/db/gen98_fixture.h"

namespace fptest {
namespace {

using brandel::TSPX_Kont;

// Base of the window tests. SetUp builds the data set with one LHC row and opens the window;
// otevri can replace the window in mid-test to imitate a new start. The base fixture supplies the
// scripted dialogs: a test queues an answer first, clicks, then reads the texts shown.
class BrandelOkno : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
        // The model state is shared by the whole process, so it is reset here and again in
        // TearDown; otherwise one test's settings would reach the next.
        forest::VychoziStavModelu();
        zaloz();
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ) VALUES (1, 41, 'Lhota')");
        // Last, because the window opens over the data set and the LHC row made just above.
        otevri();
    }
    void TearDown() override {
        // The window owns the data module, so it goes before the base fixture takes the data set
        // down.
        okno_.reset();
        forest::VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    void otevri() {
        // Destroyed first on purpose: the assignment below alone would build the new window while
        // the old one still existed, with two data modules over the same data.
        okno_.reset();
        okno_ = std::make_unique<TSPX_Kont>(std::make_unique<forest::TOvr98>());
        okno_->NastavBezObsluhy(true);
        okno_->FormShow();
        okno_->show();
        // Forgets whatever opening the window showed, so that a test sees only the messages of its
        // own actions.
        scripted_->clearShown();
    }
    // Looks a check box up by its "cislo" property, first in the main window and then in SPXKoKPV,
    // where for example 84, 86 and 112 are. A number without a box, such as 61 or 99, gives
    // nullptr, and the callers use the result unchecked.
    QCheckBox* box(int n) {
        for (QCheckBox* b : okno_->Zaskrtavatka)
            if (b->property("cislo").toInt() == n) return b;
        for (QCheckBox* b : okno_->SPXKoKPV->Zaskrtavatka)
            if (b->property("cislo").toInt() == n) return b;
        return nullptr;
    }
    std::string vbk(const std::string& jmeno) { return (dir_.path() / jmeno).string(); }

    std::unique_ptr<TSPX_Kont> okno_;
};

TEST_F(BrandelOkno, NumberedCaptionsInTheirPlaces) {
    EXPECT_EQ(okno_->Zaskrtavatka.size(), 115u);
    EXPECT_EQ(okno_->SPXKoKPV->Zaskrtavatka.size(), 11u);
    EXPECT_EQ(box(1)->text().toStdString(), "1.Označení dílce");
    EXPECT_EQ(box(84)->text().toStdString(), "84.Porosty i,ch,q");
    EXPECT_EQ(box(112)->text().toStdString(), "112.MZD % 999");
    EXPECT_EQ(box(1)->geometry(), QRect(8, 102, 225, 17));
    EXPECT_EQ(box(128)->geometry(), QRect(698, 734, 225, 17));
    EXPECT_EQ(box(84)->parentWidget(), okno_->SPXKoKPV.get());
    EXPECT_EQ(box(86)->geometry(), QRect(420, 41, 201, 17));
    EXPECT_EQ(box(112)->geometry(), QRect(214, 224, 201, 17));
    for (QCheckBox* b : okno_->Zaskrtavatka) EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(okno_->windowTitle().toStdString(), "Kontroly");
    EXPECT_EQ(okno_->EdAdrKont->text().toStdString(), (program() / "brandel.vbk").string());
}

TEST_F(BrandelOkno, SavingAndLoadingCheckSets) {
    // Every box checked: elements 0, 61, 99 and 129 absent.
    scripted_->answer(vbk("x.vbk"));
    okno_->ButUlNast->click();
    const std::string bajty = readFile(dir_.path() / "x.vbk");
    // Element n is bit n % 8 of byte n / 8. Byte 0 is FE, so 0 is missing; byte 7 is DF, bit 5
    // clear, 7 * 8 + 5 = 61; byte 12 is F7, bit 3 clear, 99; byte 16 is 01, which holds 128 but
    // not 129. The 126 bits set match the 115 and 11 boxes of the two windows.
    const std::string ocekavane = "\xFE\xFF\xFF\xFF\xFF\xFF\xFF\xDF\xFF\xFF\xFF\xFF\xF7\xFF\xFF\xFF\x01";
    EXPECT_EQ(bajty, ocekavane);
    EXPECT_EQ(okno_->SouborKontrol(), vbk("x.vbk"));
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "Soubor_Nastaveni_Kontrol", ""), vbk("x.vbk"));
    EXPECT_THAT(scripted_->texts(), testing::Contains("Uloženo do souboru \"" + vbk("x.vbk") + "\""));

    // A chosen folder gets Brandel.VBK; a name ending in .VBK in any case is kept.
    box(3)->setChecked(false);
    // Clears the boxes of both windows, as 84 shows, so that the set saved next holds only 2.
    okno_->ButOdpojVse->click();
    EXPECT_FALSE(box(84)->isChecked());
    box(2)->setChecked(true);
    scripted_->answer(dir_.path().string());
    okno_->ButUlNast->click();
    EXPECT_EQ(okno_->SouborKontrol(), (dir_.path() / "Brandel.VBK").string());
    // Element 2 alone is bit 2 of byte 0, hence 04. The zero bytes are added by count because a
    // literal would end at the first of them.
    EXPECT_EQ(readFile(dir_.path() / "Brandel.VBK"), std::string("\x04") + std::string(16, '\0'));
    scripted_->answer(vbk("Y.VbK"));
    okno_->ButUlNast->click();
    EXPECT_EQ(readFile(dir_.path() / "Y.VbK").size(), 17u);
    EXPECT_FALSE(brandel::NastaveniZmeneno());

    // Loading: a missing file is reported; an existing one sets both windows.
    scripted_->answer(vbk("neni.vbk"));
    okno_->ButNactKont->click();
    EXPECT_THAT(scripted_->texts(), testing::Contains("Soubor \"" + vbk("neni.vbk") + "\" neexistuje."));
    scripted_->answer(vbk("x.vbk"));
    okno_->ButNactKont->click();
    EXPECT_TRUE(box(84)->isChecked());
    EXPECT_TRUE(box(3)->isChecked());
    // Loading a set counts as a change too, although the boxes now agree with the file.
    EXPECT_TRUE(brandel::NastaveniZmeneno());
    EXPECT_EQ(okno_->SouborKontrol(), vbk("x.vbk"));

    // The next start reads the file named in qdn.ini.
    brandel::NastaveniZmeneno() = false;
    okno_->ButOdpojVse->click();
    otevri();
    EXPECT_TRUE(box(1)->isChecked());
    // The last save went to Y.VbK, so finding x.vbk here shows that loading records its path in
    // qdn.ini as well.
    EXPECT_EQ(okno_->SouborKontrol(), vbk("x.vbk"));
}

TEST_F(BrandelOkno, ChangedSetIsOfferedBeforeARun) {
    // Focus alone raises the flag; the box is neither clicked nor changed. sendEvent delivers at
    // once, so the next line can test the result.
    QFocusEvent vstup(QEvent::FocusIn);
    QCoreApplication::sendEvent(box(5), &vstup);
    EXPECT_TRUE(brandel::NastaveniZmeneno());
    // "Ne" declines only the saving: the run still goes to its end and the flag stays up, which is
    // why the second run asks again.
    scripted_->answer("Ne");
    okno_->ButVse->click();
    EXPECT_THAT(scripted_->texts(), testing::Contains(testing::HasSubstr("Bylo měněno nastavení kontrol.")));
    EXPECT_TRUE(brandel::NastaveniZmeneno());
    EXPECT_EQ(okno_->Edit1->text().toStdString(), "Kontroly provedeny");
    // Answered yes, the set goes to the settings file and the flag is cleared.
    scripted_->answer("Ano");
    okno_->ButVse->click();
    EXPECT_FALSE(brandel::NastaveniZmeneno());
    EXPECT_EQ(readFile(program() / "brandel.vbk").size(), 17u);
}

TEST_F(BrandelOkno, ClosingOffersAChangedSet) {
    // With no change pending the window closes without a question. A closed window is of no more
    // use here, so a new one is opened for the second half.
    okno_->close();
    EXPECT_TRUE(scripted_->texts().empty());
    otevri();
    box(7)->setChecked(false);
    brandel::NastaveniZmeneno() = true;
    scripted_->answer("Ano");
    okno_->close();
    EXPECT_THAT(scripted_->texts(), testing::Contains(testing::HasSubstr("Mám jej uložit?")));
    brandel::TMnozinaKontrol m;
    // Read back from the file rather than from the boxes, so it proves what was stored: 7 was
    // unchecked and is missing, its neighbour 8 is still there.
    ASSERT_TRUE(brandel::NactiNastaveniKontrol((program() / "brandel.vbk").string(), m));
    EXPECT_FALSE(m.Obsahuje(7));
    EXPECT_TRUE(m.Obsahuje(8));
}

TEST_F(BrandelOkno, ReportOf120RowsIntoPdf) {
    // The run comes first and the rows are added to its table afterwards. The data set has no
    // compartments, and the final count of 120 relies on the run leaving no rows of its own.
    okno_->ButVse->click();
    auto& chyby = okno_->TabulkaChyb();
    for (int i = 0; i < 120; ++i) brandel::ZapisChybu(nullptr, chyby, i, 0, "Řádek " + std::to_string(i));
    scripted_->answer(vbk("chyby.pdf"));
    okno_->ButSest->click();
    const std::string pdf = readFile(dir_.path() / "chyby.pdf");
    ASSERT_FALSE(pdf.empty());
    int stran = 0;
    // "/Type /Page" is also the start of "/Type /Pages", the page tree node, so matches of the
    // longer text are left out and only real pages are counted.
    for (std::size_t i = pdf.find("/Type /Page"); i != std::string::npos; i = pdf.find("/Type /Page", i + 1))
        if (pdf.compare(i, 12, "/Type /Pages") != 0) ++stran;
    EXPECT_EQ(stran, 3);

    okno_->ButChyb->click();
    EXPECT_EQ(okno_->Spx_Chyby->DBGrid1->model()->rowCount(), 120);
    okno_->Spx_Chyby->close();
}

}  // namespace
}  // namespace fptest

namespace fptest {
namespace {

// The program itself, unattended: the answers file picks the data set, runs
// the checks, writes the report to a PDF file and ends.
TEST(BrandelProgram, RunsUnattendedFromAnAnswersFile) {
    TempDir dir;
    const stdfs::path bin = FP_BIN_DIR;
    const stdfs::path program = dir.path() / "program";
    kopirujSlozku(bin / "ciselnik", program / "ciselnik");
    std::error_code chyba;
    // A hard link saves copying the program. It fails across file systems, for example; the error
    // code form does not throw then, and the file is copied instead.
    stdfs::create_hard_link(bin / "brandel", program / "brandel", chyba);
    if (chyba) stdfs::copy_file(bin / "brandel", program / "brandel");
    const stdfs::path data = dir.path() / "data" / "zdroj";
    kopirujSlozku(bin / "PRAZDDATA" / "ZDROJ", data);
    kopirujSlozku(bin / "PRAZDDATA" / "MRV", data.parent_path() / "MRV");
    // Compartment 4 with sub-compartment "B" alone.
    platform::db::Database::openFolder(data)->runSchema(
        "INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901);"
        "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (2, 1, 4);"
        "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (3, 2, 'B');");
    const stdfs::path pdf = dir.path() / "chyby.pdf";
    // One answer per line, in the order of the run: the data set folder, then the captions of the
    // buttons, with the PDF path after the report button. A line with "=>" names the question it
    // answers.
    writeFile(dir.path() / "odpovedi.txt",
              data.string() + "\nKontrolovat\n" +
                  // no GIS tables: the folder questions of the GIS comparison closed
                  "Vyhledej P0110.DBF => <cancel>\nVyhledej P0135.DBF => <cancel>\n" + "Chyby sestava\n" +
                  pdf.string() + "\nKonec\n");
    // The paths are quoted for the shell, and both output streams go to one file, which the
    // assertions below print when they fail.
    const std::string prikaz = "QT_QPA_PLATFORM=offscreen '" + (program / "brandel").string() + "' --answers '" +
                               (dir.path() / "odpovedi.txt").string() + "' > '" +
                               (dir.path() / "vystup.txt").string() + "' 2>&1";
    ASSERT_EQ(std::system(prikaz.c_str()), 0) << readFile(dir.path() / "vystup.txt");
    EXPECT_EQ(readFile(pdf).substr(0, 5), "%PDF-") << readFile(dir.path() / "vystup.txt");
    // Opened only now, when the program has ended and let go of its tables.
    auto chyby = std::make_shared<platform::db::Table>(data.string(), "TB_CHYBY.DB");
    chyby->open();
    bool dil = false;
    // Check 2 wants the letters without a gap: "B" stands alone in compartment 4, so the row must
    // name "A" as missing. If check 2 left several rows, the last one decides.
    for (chyby->first(); !chyby->eof(); chyby->next())
        if (chyby->field("CisKont").asInteger() == 2)
            dil = chyby->field("Poznamka").asString() == "Chybí předcházející dílec \"A\"";
    EXPECT_TRUE(dil);
}

}  // namespace
}  // namespace fptest
