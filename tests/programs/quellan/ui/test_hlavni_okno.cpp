// The main window's work: the source and the map at the first showing, the
// export buttons, the import of a file and the box of the unit header.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <fstream>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "framework/Worlds.h"
#include "framework/ui/BezObsluhy.h"
#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/text/text.h"
#include "programs/quellan/F_Main.h"
#include "programs/quellan/QuellanRegistrace.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/VostrakPanel.h"
#include "programs/quellan/XmlImport.h"
#include "programs/quellan/ui/F_Main.h"
#include "programs/quellan/ui/MapovyObraz.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/support/gisblock.h"

namespace {

namespace stdfs = std::filesystem;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

// The real program resources, found relative to the fixtures folder, so the tests do not depend on
// the directory they are started from.
const stdfs::path kResources = stdfs::path(FP_FIXTURES_DIR) / ".." / ".." / "resources" / "bin";

// Unit 901, compartment 5 with the stand group "a 1 1" and LHO "A";
// compartment 7 with "b 2 1".
const char* const kCelek =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
    "<ISLH><LHC LHC_KOD=\"901\" LHC_NAZ=\"Bor\" LHO=\"A\">"
    "<ODD ODD=\"5\"><DIL DIL=\"a\"><POR POR=\"1\"><PSK PSK=\"1\"><ETZ ETAZ=\"1\" VEK=\"60\"/></PSK></POR></DIL></ODD>"
    "<ODD ODD=\"7\"><DIL DIL=\"b\"><POR POR=\"2\"><PSK PSK=\"1\"/></POR></DIL></ODD>"
    "</LHC></ISLH>\r\n";

class HlavniOkno : public fptest::Gen98Fixture {
protected:
    // The data set is filled by a real import before the window exists, so each test starts from
    // unit 901 with compartments 5 and 7. The registrations have to come before it, since the
    // import builds objects of the registered classes.
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        forest::registerELesObec();
        forest::registerLesCisVam();
        forest::registerForestModel();
        forest::registerForestDb();
        forest::registerForestUnit();
        quellan::registerQuellan();
        quellan::registerXmlImport();
        quellan::NastavAdresarProgramu(kResources);
        zaloz();
        {
            // The unit and the module live only in this block. The window has to read the data set
            // from the tables and cannot lean on objects left over from the import.
            forest::TLesniCelek celek;
            forest::TOvr98 modul;
            quellan::ImportujXml(celek, modul, Soubor("celek.xml", kCelek), [] { return true; });
        }
        // The import ran against the backend of the base fixture. A new scripted backend starts
        // with no shown texts and no queued answers, so the tests see only what the window does.
        platform::ui::installBackend(nullptr);
        scripted_ = platform::ui::installScripted();
        // The exporter is replaced by a recorder. The group name is taken during the call, because
        // Export may change the names in the map just before it; read after the test's last
        // export, the earlier state would be lost. Returning true reports success.
        quellan::NastavExporter([this](const quellan::PozadavekExportu& p) {
            pozadavky.push_back(p);
            nazvy.push_back(NazevSkupiny());
            return true;
        });
        obraz.resize(200, 100);
        obraz.NastavPanel(&panel);
    }
    // The exporter goes first because its lambda holds this fixture. The window is destroyed
    // before the panel it refers to is closed, and the picture lets go of the panel before Done()
    // gives up the world.
    void TearDown() override {
        quellan::NastavExporter(nullptr);
        okno.reset();
        obraz.NastavPanel(nullptr);
        panel.Done();
        quellan::NastavAdresarProgramu({});
        Gen98Fixture::TearDown();
    }

    // The bytes are written without conversion, which suits the declared windows-1250 only because
    // the texts used here are plain ASCII. The temporary stream closes at the end of the
    // statement, so the file is complete on return.
    stdfs::path Soubor(const char* jmeno, const std::string& obsah) {
        const stdfs::path cesta = dir_.path() / jmeno;
        std::ofstream(cesta, std::ios::binary) << obsah;
        return cesta;
    }
    // A map of unit 901 whose stand group "5 a 1 1" is named "1 a" in the map.
    stdfs::path Mapa() {
        const stdfs::path slozka = dir_.path() / "mapa";
        gisfix::BlockWriter grid;
        // A grid of two cells side by side, matched by the two attribute rows below with CISLO 1
        // and 2.
        gisfix::AddGrid(grid, {.Nx = 2, .Ny = 1});
        grid.Write(slozka / "DET.BLK");
        gisfix::WriteAttributeTable(
            slozka / "DET.BLK" / "P0001.DBF",
            {{"CISLO", FieldType::Integer, 11}, {"LHC", FieldType::Alpha, 6}, {"ODDELENI", FieldType::Alpha, 3},
             {"DILEC", FieldType::Alpha, 2}, {"POROST", FieldType::Alpha, 2}, {"SKUPINA", FieldType::Alpha, 3}},
            {{Value(1), Value("901"), Value("5"), Value("a"), Value("1"), Value("1 a")},
             {Value(2), Value("901"), Value("7"), Value("b"), Value("2"), Value("1")}});
        return slozka;
    }
    // The first stand group's name in the map.
    std::string NazevSkupiny() {
        TRectEntity* h = panel.Hierarchy();
        // The walk goes 901, 5, a, 1 and then takes the first member, whatever its name is. A
        // missing level turns uzel into null, which the loop passes on, so a panel without a map
        // gives "<žádná>" rather than a crash.
        auto* uzel = h ? dynamic_cast<TEntity*>(h->FindByName("901")) : nullptr;
        for (const char* n : {"5", "a", "1"}) uzel = uzel ? dynamic_cast<TEntity*>(uzel->FindByName(n)) : nullptr;
        return uzel && uzel->MemberCount() > 0 ? uzel->Member(0)->GetName() : "<žádná>";
    }
    // The window shown with the data set and the map (or none).
    bool Zobraz(const std::string& mapa) {
        // Both answers are queued before the window opens, since FormShow asks for the data set
        // and the map while it runs. "<cancel>" as the map stands for a cancelled dialog.
        scripted_->answer("Obecné hledání", data().string());
        scripted_->answer("Vyhledej data ferumu.", mapa);
        okno = std::make_unique<quellan::HlavniOkno>(panel);
        // False means that the program should end; most tests therefore assert the result before
        // they go on.
        return okno->FormShow();
    }
    // Every table of the data set with its rows, as text.
    std::string Tabulky() {
        auto db = platform::db::Database::openFolder(data(), true);
        std::string s;
        for (const std::string& t : db->tableNames()) {
            platform::db::Query q(data().string());
            // There is no ORDER BY: the rows come as the query delivers them. Two calls can be
            // compared because an untouched table is read the same way both times.
            q.setSql("SELECT * FROM \"" + t + "\"");
            q.open();
            s += t + ":";
            for (; !q.eof(); q.next())
                for (int i = 0; i < static_cast<int>(q.fieldDefs().size()); ++i) s += " " + q.value(i).text();
            s += "\n";
        }
        return s;
    }
    std::string LhoVTabulce() {
        platform::db::Query q(data().string());
        // The data set holds one unit, so the first row is the only one and needs no condition.
        q.setSql("SELECT LHO FROM LHC");
        q.open();
        return q.value(0).text();
    }
    // The whole text has to match; a message that merely contains it does not count.
    bool Ukazano(const std::string& text) {
        const auto t = scripted_->texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    }

    // The order of these members matters. The panel takes the address of the picture and the
    // window a reference to the panel, and destruction runs backwards: window, panel, picture.
    quellan::ui::MapovyObraz obraz;
    TVostrakPanel panel{&obraz};
    std::unique_ptr<quellan::HlavniOkno> okno;
    // Filled together by the recorder, so nazvy[i] is the group name at the time of pozadavky[i].
    std::vector<quellan::PozadavekExportu> pozadavky;
    std::vector<std::string> nazvy;
};

TEST_F(HlavniOkno, WithoutASourceTheProgramEnds) {
    // Only the source is answered. Cancelling it ends FormShow before the map comes up, and the
    // message names an empty directory because none was chosen.
    scripted_->answer("Obecné hledání", "<cancel>");
    okno = std::make_unique<quellan::HlavniOkno>(panel);
    EXPECT_FALSE(okno->FormShow());
    EXPECT_TRUE(Ukazano("V adresáři \"\" nejsou data LHP"));
}

TEST_F(HlavniOkno, TheMapIsReadAtEveryShowingAndRememberedWhenItHoldsTheForest) {
    ASSERT_TRUE(Zobraz("<cancel>"));
    EXPECT_TRUE(Ukazano("Mapa nebude exportována."));
    // "nic" is the default passed to the read; getting it back shows that a cancelled map leaves
    // no entry behind.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "FERUMExport", "nic"), "nic");
    // The selection comes from the data set, its first compartment, so it is set even without a
    // map.
    EXPECT_EQ(panel.GetLHC(), "901");
    EXPECT_EQ(panel.GetODDELENI(), "5");

    // Without this the message of the first showing would still be listed and the check for its
    // absence below would fail.
    scripted_->clearShown();
    const stdfs::path mapa = Mapa();
    scripted_->answer("Vyhledej data ferumu.", mapa.string());
    ASSERT_TRUE(okno->FormShow());
    EXPECT_FALSE(Ukazano("Mapa nebude exportována."));
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "FERUMExport", "nic"), mapa.string());
    EXPECT_EQ(panel.GetLHCDir(), mapa.string());
    // The three parts are "a", "1" and "1": the panel keeps the group's designation from the data
    // set, although the map calls the same group "1 a".
    EXPECT_EQ(panel.GetDILEC() + panel.GetPOROST() + panel.GetSKUPINA(), "a11");
    EXPECT_EQ(NazevSkupiny(), "1 a");
}

TEST_F(HlavniOkno, TheExportButtonsHandTheirVariantToTheExport) {
    ASSERT_TRUE(Zobraz(Mapa().string()));
    const std::string cil = (dir_.path() / "vystup").string();
    stdfs::create_directories(cil);
    // The numeric variant leaves the names of the map alone.
    okno->Ovladani.TypIshul = "2005";
    scripted_->answer("Vyhledej adresar kam bude vyexportován ISHULXML.", cil);
    // The second argument arrives in the request as proKPV; the two completed exports use
    // different values, so a fixed one would be noticed.
    okno->Export(quellan::DruhExportu::Numerika, true);
    // A map variant removes the blanks first.
    scripted_->answer("Vyhledej adresar kam bude vyexportován ISHULXML.", cil);
    okno->Export(quellan::DruhExportu::Mapa, false);
    // Cancelling the folder ends the handler silently.
    scripted_->answer("Vyhledej adresar kam bude vyexportován ISHULXML.", "<cancel>");
    okno->Export(quellan::DruhExportu::MapaOstatniPozemky, false);

    // Three exports were started, but the one with the cancelled folder must not reach the
    // exporter.
    ASSERT_EQ(pozadavky.size(), 2u);
    // The first name still has its blank, the second has lost it. The order of the two exports
    // matters: after a map variant the numeric one would find "1a" too.
    EXPECT_EQ(nazvy, (std::vector<std::string>{"1 a", "1a"}));
    EXPECT_EQ(pozadavky[0].druh, quellan::DruhExportu::Numerika);
    EXPECT_TRUE(pozadavky[0].proKPV);
    EXPECT_EQ(pozadavky[0].typIshul, "2005");
    EXPECT_EQ(pozadavky[0].adresar, stdfs::path(cil));
    EXPECT_EQ(pozadavky[1].druh, quellan::DruhExportu::Mapa);
    EXPECT_FALSE(pozadavky[1].proKPV);
    EXPECT_EQ(pozadavky[1].mapa, &panel);
    const auto texty = scripted_->texts();
    EXPECT_EQ(std::count(texty.begin(), texty.end(), "Export proveden."), 2);
}

TEST_F(HlavniOkno, TheUnitHeaderBoxWritesOnlyAGeneration98Source) {
    ASSERT_TRUE(Zobraz("<cancel>"));
    // Showing the window sets the box without writing.
    EXPECT_TRUE(okno->Ovladani.Ch_LHO);
    EXPECT_EQ(LhoVTabulce(), "A");
    // Leaving the box unchecked turns the "A" of the imported file into "N" in the table at once,
    // with no separate save.
    okno->Ch_LHOExit(false);
    EXPECT_EQ(LhoVTabulce(), "N");
    // A unit of another source changes in memory only.
    okno->Celek()->NastavDruhZdroje(forest::ZdrojKev97);
    // Checking the box would write "A" again. The table keeps its "N" while the unit in memory
    // changes, which tells the two targets apart.
    okno->Ch_LHOExit(true);
    EXPECT_EQ(okno->Celek()->GetLHC()->GetPropertyValue("LHO"), "A");
    EXPECT_EQ(LhoVTabulce(), "N");
}

TEST_F(HlavniOkno, AnImportChangesNothingUnlessTheFileIsSoundAndTheWipeAgreed) {
    ASSERT_TRUE(Zobraz("<cancel>"));
    // A text of all tables, not just a count, so that a change in any row or table shows up.
    const std::string pred = Tabulky();
    // Compartment 9 is in neither of the old ones, so the result tells a replaced data set from
    // one that was merely added to.
    const std::string novy =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n"
        "<ISLH><LHC LHC_KOD=\"901\"><ODD ODD=\"9\"><DIL DIL=\"c\"><POR POR=\"3\"><PSK PSK=\"2\"/></POR></DIL></ODD>"
        "</LHC></ISLH>\r\n";
    const auto vyber = [&](const stdfs::path& soubor) {
        scripted_->answer("Najdi XML soubor", soubor.string());
    };
    // A missing file, an ill-formed file, and "ukončit" at the wipe.
    vyber(dir_.path() / "neni.xml");
    okno->Import();
    EXPECT_TRUE(Ukazano("Soubor \"" + (dir_.path() / "neni.xml").string() + "\" neexistuje!"));
    // ODD stays open, so the check fails before the wipe is asked; accordingly no answer to that
    // question is queued. Import has to deal with the fault itself, as an exception leaving it
    // would end the test.
    vyber(Soubor("vadny.xml", "<ISLH><LHC LHC_KOD=\"901\"></ISLH>"));
    okno->Import();
    EXPECT_EQ(Tabulky(), pred);
    vyber(Soubor("novy.xml", novy));
    // This file is sound, so the import gets as far as the question. The answer is queued without
    // a title and goes to the wipe, the file dialog having its own answer by title.
    scripted_->answer("ukončit");
    okno->Import();
    EXPECT_EQ(Tabulky(), pred);
    EXPECT_EQ(okno->PosledniStav().find("Načtení"), std::string::npos);

    // "Ano" wipes the data set and imports the file.
    vyber(Soubor("novy.xml", novy));
    scripted_->answer("Ano");
    okno->Import();
    EXPECT_NE(Tabulky(), pred);
    platform::db::Query q(data().string());
    q.setSql("SELECT ODD FROM ODDELENI");
    q.open();
    // One row instead of three: compartments 5 and 7 went with the wipe.
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value(0).text(), "9");
    EXPECT_EQ(okno->PosledniStav(), "Načtení ze souboru \"novy.xml\" provedeno.");
}

}  // namespace

namespace {

// The window run unattended: the answers press its buttons, which are
// disabled while their handler runs, until "Konec".
TEST_F(HlavniOkno, TheAnswersPressTheWindowsButtonsUntilKonec) {
    TMainForm form;
    scripted_->answer("Obecné hledání", data().string());
    scripted_->answer("Vyhledej data ferumu.", "<cancel>");
    ASSERT_TRUE(form.FormShow());
    form.show();
    bool zakazano = false;
    // This replaces the recorder of the fixture. It refers to the form and to local variables, so
    // it may be called only while the test body runs. Returning false makes the export fail, which
    // must still lead to the buttons being enabled again.
    quellan::NastavExporter([&](const quellan::PozadavekExportu& p) {
        zakazano = !form.ButExpNumer->isEnabled() && !form.Button1->isEnabled();
        EXPECT_EQ(p.kuDatum, "30.6.2007");
        return false;
    });
    // The first answer presses the button with this caption, the second serves the folder dialog
    // its handler opens, and the third ends the run.
    scripted_->answer("Quellan", "XML Export numerika");
    scripted_->answer("Vyhledej adresar kam bude vyexportován ISHULXML.", dir_.path().string());
    scripted_->answer("Quellan", "Konec");
    fw::ui::StiskejTlacitka(form, "Quellan");
    EXPECT_TRUE(zakazano);
    EXPECT_TRUE(form.ButExpNumer->isEnabled());
    // Every answer was used, so the button press really opened the folder dialog and "Konec" was
    // reached.
    EXPECT_EQ(scripted_->pendingAnswers(), 0u);
    EXPECT_FALSE(fw::ui::ChybaVeSvete(*scripted_));
    // The choice offered the visible buttons and "Konec".
    const auto& volba = scripted_->shown().back();
    // The eight entries include "Konec", which comes last. A button added to or hidden from the
    // window changes this number.
    EXPECT_EQ(volba.buttons.size(), 8u);
    EXPECT_EQ(volba.buttons.back(), "Konec");

    // No answer left ends the run as "Konec" does; an error that reached
    // the world is found afterwards.
    fw::ui::StiskejTlacitka(form, "Quellan");
    World()->HandleError(nullptr, std::runtime_error("pokus"));
    EXPECT_TRUE(fw::ui::ChybaVeSvete(*scripted_));
}

}  // namespace

namespace {

// The bark and category-32e boxes reach the data model's export switches at
// every showing and when clicked.
TEST_F(HlavniOkno, TheBarkAnd32eBoxesSetTheModelsExportSwitches) {
    forest::VychoziStavModelu();
    TMainForm form;
    scripted_->answer("Obecné hledání", data().string());
    scripted_->answer("Vyhledej data ferumu.", "<cancel>");
    ASSERT_TRUE(form.FormShow());
    // The two boxes act in opposite senses. An unchecked bark box means XmlBezKury is true, while
    // an unchecked 32e box leaves its switch false; one click on each therefore flips the first to
    // false and the second to true.
    EXPECT_TRUE(forest::Stav().XmlBezKury);
    EXPECT_FALSE(forest::Stav().Kategorie32eDoIndukEtatu);

    form.Ch_Odkor->click();
    form.Ch_32eDedEt->click();
    EXPECT_FALSE(forest::Stav().XmlBezKury);
    EXPECT_TRUE(forest::Stav().Kategorie32eDoIndukEtatu);

    // Another showing copies the boxes again.
    forest::VychoziStavModelu();
    // Set against what the checked box calls for. If the next showing did not copy the box, this
    // true would remain and the check below would fail.
    forest::Stav().XmlBezKury = true;
    scripted_->answer("Vyhledej data ferumu.", "<cancel>");
    ASSERT_TRUE(form.FormShow());
    EXPECT_FALSE(forest::Stav().XmlBezKury);
    EXPECT_TRUE(forest::Stav().Kategorie32eDoIndukEtatu);
}

}  // namespace
