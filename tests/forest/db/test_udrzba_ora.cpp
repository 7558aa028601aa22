// Unit maintenance in the plan database and the unit windows for copying,
// moving and deleting parts of a unit, against the throwaway PostgreSQL
// cluster of scripts/test; dialogs answered by the scripted backend.
#include <gtest/gtest.h>

#include <sstream>

#include "forest/db/UDtbVyb.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/UVybBase.h"
#include "forest/db/ZapisOra.h"
#include "platform/db/table.h"
#include "platform/ui/scripted.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
using fptest::Celek;
namespace ui = platform::ui;

// The plan tables holding rows of a unit, LHC included.
const char* const kTabulky[] = {"LHC",         "MAJETEK", "POROST",  "PREKRYV",    "PS_V_KU", "POROST_SKUP",
                                "ETAZ",        "DREVINA", "SKODY",   "DREV_ZALES", "BEZLESI", "JINE_POZ"};

// Starts each test from one complete unit and two bare ones. The form works on its own connection
// while the counts go through server_, so radkuLHC sees committed rows and not the open
// transaction of a form or window. Tests that check a pending change have to ask the form or
// window itself.
class UdrzbaOraTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::VizServer>();
        // As the skip comes before scripted_ is set, TearDown finds it null and leaves the global
        // settings alone.
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = ui::installScripted();
        scripted_->setEcho(&echo_);
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        // Unit 41/0 written whole, units 50/0 and 77/0 as bare unit rows.
        TDatabazeOra db;
        // The unit is written over a separate connection, local to SetUp, and not through the form
        // under test.
        prihlas(db);
        Celek c;
        ASSERT_TRUE(VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(VlozOddeleni_Ora(*c.odd, db));
        oddId_ = std::to_string(c.odd->Id_z_Orgur());
        server_->sql("INSERT INTO LHC (LHC_KOD, LHC_KOD_ID, LHC_NAZ) VALUES (50, 0, 'Horní'), (77, 0, 'Cíl')");
        // Added by hand because the parcel table is treated differently from the others: deleting
        // or copying a unit passes it over, while emptying the tables clears it.
        server_->sql("INSERT INTO PARC_PL_JP (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, JP) "
                     "VALUES (41, 0, 5, 1, 'a', '1', 2)");
        // The form must be logged in before its list is opened, as the list reads through this
        // connection.
        prihlas(form_.LHP_DATABASE());
        ASSERT_TRUE(form_.OtevriSeznamLHC());
    }
    void TearDown() override {
        if (!scripted_) return;
        fptest::ocekavejSkryteHeslo(*scripted_, echo_.str(), server_->heslo());
        NastavCestuChybyORA({});
        ui::installBackend(nullptr);
    }
    void prihlas(TDatabazeOra& db) {
        db.NastavPrihlaseni(fptest::VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db.Pripoj();
    }
    long long radkuLHC(const char* tabulka, const char* kod = "41") {
        // Counts by LHC_KOD alone, so rows under every LHC_KOD_ID of that code are included.
        return server_->pocet(std::string("SELECT COUNT(*) FROM ") + tabulka + " WHERE LHC_KOD = " + kod);
    }
    std::vector<std::string> zpravy() {
        std::vector<std::string> z;
        // Prompts and other dialogs are recorded in the same list, so they are filtered out;
        // back() on the result is the last message even if a question came after it.
        for (const auto& s : scripted_->shown())
            if (s.what == ui::ScriptedBackend::Shown::What::Message) z.push_back(s.text);
        return z;
    }
    // A trigger that refuses the statement on the table.
    void zastav(const char* tabulka, const char* udalost, const char* podminka = "true") {
        // The function is named after its table, so a test can block a table once. The condition
        // is evaluated per row and may read NEW; with the default every affected row raises the
        // error, which makes the whole statement fail.
        server_->sql(std::string("CREATE FUNCTION zastav_") + tabulka +
                     "() RETURNS trigger AS $$ BEGIN IF " + podminka +
                     " THEN RAISE EXCEPTION 'odmítnuto'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql");
        server_->sql(std::string("CREATE TRIGGER zastav BEFORE ") + udalost + " ON " + tabulka +
                     " FOR EACH ROW EXECUTE FUNCTION zastav_" + tabulka + "()");
    }

    std::unique_ptr<fptest::VizServer> server_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    std::ostringstream echo_;
    fptest::TempDir dir_;
    TFU_DTB_LES form_;
    std::string oddId_;
    std::vector<std::string> prubeh_;
};

// --- The unit list ----------------------------------------------------------------------

TEST_F(UdrzbaOraTest, TheListFindsUnitsAndKeepsItsRow) {
    EXPECT_EQ(form_.LHC_KOD(), "41");
    form_.NajdiLHC("50", "0");
    EXPECT_EQ(form_.LHC_NAZ(), "Horní");
    // Reopening keeps the list on unit 50 instead of returning to the first row.
    ASSERT_TRUE(form_.OtevriSeznamLHC());
    EXPECT_EQ(form_.LHC_KOD(), "50");
    form_.NajdiLHC("99", "0");
    EXPECT_EQ(form_.LHC_KOD(), "77");  // beyond the last unit: the last row
    // Unit 41/5 does not exist, and the list moves on to the next key in the order of code and ID,
    // which is 50/0.
    form_.NajdiLHC("41", "5");
    EXPECT_EQ(form_.LHC_KOD(), "50");
}

TEST_F(UdrzbaOraTest, LinkedTablesHoldTheRowsOfTheListsUnit) {
    server_->sql("INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES (50, 0, 1, 1, 'a', '1')");
    // Progress texts are collected here, so the test can tell which step was announced last.
    form_.EditPrubehu = [this](std::string_view t) { prubeh_.emplace_back(t); };
    auto radku = [this](const char* t) { return form_.TU(t).Data().recordCount(); };

    ASSERT_TRUE(form_.OtevriTabulky());
    // Not yet linked, the table shows the rows of all units: two of unit 41 and the one of unit 50
    // added above.
    EXPECT_EQ(radku("POROST"), 3);
    EXPECT_FALSE(form_.TU("LHC").Otevrena());

    form_.NastavVazby();
    EXPECT_EQ(form_.LHC_KOD(), "41");
    EXPECT_EQ(radku("POROST"), 2);
    EXPECT_EQ(radku("PARC_PL_JP"), 1);  // never linked
    // Moving in the list is enough to refilter the linked tables; nothing has to be reopened.
    form_.NajdiLHC("50", "0");
    EXPECT_EQ(radku("POROST"), 1);
    EXPECT_EQ(radku("SKODY"), 0);
    // Rows count from 0, so 2 is the third unit, 77, which has no stands.
    form_.NastavRadek(2);
    EXPECT_EQ(form_.LHC_KOD(), "77");
    EXPECT_EQ(radku("POROST"), 0);

    form_.ZrusVazby();
    EXPECT_EQ(radku("POROST"), 3);
    EXPECT_EQ(prubeh_.back(), "Vazby zruseny");

    form_.OprCarka();
    form_.ZavriTabulky();
    EXPECT_FALSE(form_.LHP_DATABASE().Pripojena());
    EXPECT_FALSE(form_.TU("POROST").Otevrena());
    EXPECT_EQ(prubeh_.back(), "Tabulky zavřeny");
    // Counted over the server's own connection, since the form's is closed by now. Closing the
    // tables leaves their rows in place.
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST"), 3);
    // A name outside the form's set of tables raises an exception instead of returning an empty
    // table.
    EXPECT_THROW(form_.TU("LHC_KPV"), std::out_of_range);
}

TEST_F(UdrzbaOraTest, DeletingAUnitAsksAndRemovesItFromEveryTableButParcels) {
    // Answers are matched by button text. After "Ne" the stands must all be there, which shows
    // that the question comes before the first deletion.
    scripted_->answer("Ne");
    form_.ZrusLHC();
    EXPECT_EQ(radkuLHC("POROST"), 2);
    EXPECT_NE(scripted_->shown().back().text.find("bude nenávratně smazán"), std::string::npos);

    scripted_->answer("Ano");
    form_.ZrusLHC();
    for (const char* t : kTabulky) EXPECT_EQ(radkuLHC(t), 0) << t;
    EXPECT_EQ(radkuLHC("PARC_PL_JP"), 1);
    // The list does not stay on the deleted unit but stands on the next one.
    EXPECT_EQ(form_.LHC_KOD(), "50");
}

TEST_F(UdrzbaOraTest, AFailureMidDeleteOrRenumberLeavesTheUnitWhole) {
    // One trigger serves both halves of the test: the deletion is stopped by DELETE, the
    // renumbering by UPDATE.
    zastav("POROST", "DELETE OR UPDATE");
    scripted_->answer("Ano");
    EXPECT_THROW(form_.ZrusLHC(), platform::db::DbError);
    // The tables around POROST must still hold their rows as well, so whatever was removed before
    // the refusal has to be rolled back with it.
    for (const char* t : {"SKODY", "DREVINA", "ETAZ", "POROST_SKUP", "POROST", "LHC"}) EXPECT_GT(radkuLHC(t), 0) << t;

    // Renumbering acts on the current row of the list, so the list is set to 41/0 explicitly after
    // the failed deletion.
    form_.NajdiLHC("41", "0");
    for (const char* a : {"42", "0"}) scripted_->answer(a);
    EXPECT_THROW(form_.PrecislujLHC(), platform::db::DbError);
    // None of the damage rows may stay behind under the new code, and both must be found under the
    // old one.
    EXPECT_EQ(radkuLHC("SKODY", "42"), 0);
    EXPECT_EQ(radkuLHC("SKODY"), 2);
}

TEST_F(UdrzbaOraTest, RenumberingRefusesATakenCodeAndMovesEveryTable) {
    // Two pairs of code and ID: 50/0 is taken and leads to the message and a new question, 42/3 is
    // free and is used.
    for (const char* a : {"50", "0", "42", "3"}) scripted_->answer(a);
    form_.PrecislujLHC();
    const auto z = zpravy();
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.front(), "Nelze přejmenovat. LHC_KOD \"50\", LHC_KOD_ID \"0\" již existuje. Zadej znovu.");
    // No table may keep a row under the old code, the unit's own row in LHC included.
    for (const char* t : kTabulky) EXPECT_EQ(radkuLHC(t), 0) << t;
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM DREVINA WHERE LHC_KOD = 42 AND LHC_KOD_ID = 3"), 2);
    // The list follows the unit to its new key.
    EXPECT_EQ(form_.LHC_KOD(), "42");
    EXPECT_EQ(form_.LHC_KOD_ID(), "3");
}

TEST_F(UdrzbaOraTest, CopyingAUnitIntoAnotherDatabase) {
    // The target's login, then a code that exists there, then a free one.
    scripted_->answer("<default>");
    scripted_->answer(server_->heslo());
    scripted_->answer("<default>");
    for (const char* a : {"50", "0", "78", "0"}) scripted_->answer(a);
    form_.KopirujLHC();
    EXPECT_EQ(zpravy(), (std::vector<std::string>{
                            "Nelze zkopírovat. LHC_KOD \"50\", LHC_KOD_ID \"0\" již existuje. Zadej znovu."}));
    // Compared table by table with the source, so the check needs no fixed numbers and holds if
    // the sample unit changes.
    for (const char* t : kTabulky) EXPECT_EQ(radkuLHC(t, "78"), radkuLHC(t)) << t;
    EXPECT_EQ(radkuLHC("PARC_PL_JP", "78"), 0);
    EXPECT_NE(std::find(form_.RichEdit1.begin(), form_.RichEdit1.end(), "V tabulce SKODY jsem všechno zkopíroval."),
              form_.RichEdit1.end());
    // The list still works on its own database.
    form_.NajdiLHC("50", "0");
    EXPECT_EQ(form_.LHC_NAZ(), "Horní");
}

TEST_F(UdrzbaOraTest, AfterEmptyingTheSameUnitIsStoredAgain) {
    form_.VyprazdniTabulky();
    // Emptying keeps the row in LHC and removes the rest, unlike deleting the unit.
    for (const char* t : kTabulky) EXPECT_EQ(radkuLHC(t), std::string_view(t) == "LHC" ? 1 : 0) << t;
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM PARC_PL_JP"), 0);
    Celek c;
    // The unit row was kept, so the compartment can be stored without writing the header again. It
    // would fail if rows with the same keys had been left behind.
    EXPECT_TRUE(VlozOddeleni_Ora(*c.odd, form_.LHP_DATABASE()));
    EXPECT_EQ(radkuLHC("PS_V_KU"), 3);
}

TEST_F(UdrzbaOraTest, SpeciesListGivesAStoreyWithoutSpeciesOneRow) {
    // Writes its result as a table file into the given directory; the name TBKoVIZ1.DB is fixed,
    // so the test opens it by that name.
    form_.tabulkaDrevinychRad1(dir_.path());
    platform::db::Table t(dir_.path().string(), "TBKoVIZ1.DB");
    t.open();
    std::vector<std::string> radky;
    // Each text is stand, group and storey, then species, then ID. "111:BK:2" comes before
    // "111:SM:1" because the key sorts by species, although SM was numbered first. "211::3" is the
    // storey without species: it gets a row and an ID, with the species left empty.
    for (t.first(); !t.eof(); t.next())
        radky.push_back(t.field("POR").asString() + t.field("PSK").asString() + t.field("ETAZ").asString() + ":" +
                        t.field("DR_ZKR").asString() + ":" + t.field("ID").asString());
    // In key order; the IDs count in the order of the species rows.
    EXPECT_EQ(radky, (std::vector<std::string>{"111:BK:2", "111:SM:1", "211::3"}));
}

TEST_F(UdrzbaOraTest, ApostrophesInStandGroupTextsAreListed) {
    // The doubled apostrophe is SQL's way of writing one, so the stored text is O'Brien. The unit
    // code differs from the list's current unit, which shows that the search is not limited to
    // that unit.
    server_->sql("INSERT INTO POROST_SKUP (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, PSK_TEXT) "
                 "VALUES (100200, 0, 3, 0, 'b', '2', '1', 'O''Brien')");
    form_.VybCarka();
    // A found group is listed as a condition starting with "or(", ready to be joined to others in
    // a WHERE clause. Comparing the whole list also proves that the groups of unit 41, which have
    // no apostrophe, are left out.
    EXPECT_EQ(form_.RichEdit1,
              (std::vector<std::string>{"or( LHC_KOD=100200 and ODD=3 and DIL='b' and POR='2' and PSK='1' )"}));
}

// --- Unit windows -----------------------------------------------------------------------

class OknoLHCTest : public UdrzbaOraTest {
protected:
    std::unique_ptr<TFDtbVyb> otevri(const char* kod = "41", const char* id = "0") {
        auto okno = std::make_unique<TFDtbVyb>(kod, id, "", form_.LHP_DATABASE());
        // The connection attempt decides whether the window may exist, so it comes before Zobraz.
        // On refusal the window object is destroyed and the test gets a null pointer.
        if (!okno->ZkusPripojeni()) return nullptr;
        okno->Zobraz();
        return okno;
    }
    // Chooses the destination 77/0 with the next copy.
    void cil77() {
        // The destination is asked for by the first copy or move and then remembered by the
        // window, so this is queued once per window or transaction.
        for (const char* a : {"77", "0"}) scripted_->answer(a);
    }
    // Selects the row whose column has the value.
    static void vyber(TFDtbVyb& okno, const char* sloupec, const std::string& hodnota) {
        auto& q = okno.QuVyber();
        // i counts rows from 0 in step with the cursor, because the window is positioned by row
        // number and not by key.
        int i = 0;
        for (q.first(); !q.eof(); q.next(), ++i) {
            const auto& v = q.value(q.fieldIndex(sloupec));
            // Key columns may arrive as text or as numbers, so both forms are compared. Text has
            // to match exactly, padding included.
            if (v.text() == hodnota || (v.isNumber() && std::to_string(v.integer()) == hodnota)) {
                okno.NastavRadek(i);
                return;
            }
        }
        // FAIL returns from this helper alone; the calling test is marked as failed but goes on
        // with whatever row was selected before.
        FAIL() << sloupec << " " << hodnota;
    }
};

TEST_F(OknoLHCTest, ASecondWindowOfAUnitIsRefused) {
    auto prvni = otevri();
    ASSERT_NE(prvni, nullptr);
    EXPECT_EQ(prvni->Caption, "Výběry 41-0 ");
    // The refusal holds for as long as the first window is open. Another unit can be opened beside
    // it, and closing the first one frees its unit again.
    EXPECT_EQ(otevri(), nullptr);
    EXPECT_EQ(zpravy().back(), "Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.");
    auto jiny = otevri("50");
    EXPECT_NE(jiny, nullptr);
    prvni->Zavri();
    EXPECT_NE(otevri(), nullptr);
}

TEST_F(OknoLHCTest, CopyingAStandThenEndingWithNoLeavesTheDestinationUnchanged) {
    auto okno = otevri();
    okno->VyberPOR();
    vyber(*okno, "POR", "1");
    cil77();
    ASSERT_TRUE(okno->Kopiruj());
    EXPECT_EQ(zpravy().back(), "Hotovo - Kopírování porostu proběhlo.");
    EXPECT_EQ(okno->LLHC_NAZcopy, "Cíl");
    // The destination view reads through the window's connection.
    okno->OtevriCilovyPohled();
    ASSERT_NE(okno->CilovyPohled(), nullptr);
    EXPECT_EQ(okno->CilovyPohled()->QuVyber().recordCount(), 1);
    EXPECT_EQ(radkuLHC("POROST", "77"), 0);  // not committed yet

    // Copying it again: it exists already; a move then deletes nothing.
    okno->Kopiruj();
    EXPECT_EQ(zpravy().back(), "Nelze kopírovat, porost už existuje.");
    // A move copies first and deletes afterwards. As the copy is refused, the source must remain,
    // which the last count of the test confirms.
    okno->Presun();
    EXPECT_EQ(zpravy().back(), "Nelze kopírovat, porost už existuje.");

    scripted_->answer("NE - žádná ze změn nebude provedena");
    okno->UkonciTransakci();
    EXPECT_EQ(zpravy().back(), "Změny z poslední transakce byly opět smazány.");
    // Ending the transaction also closes the destination view and forgets the chosen unit, so a
    // later copy would have to ask for it again.
    EXPECT_EQ(okno->CilovyPohled(), nullptr);
    EXPECT_EQ(okno->LLHC_KODcopy, "");
    // Unit 77 is back to the bare row it had from SetUp.
    for (const char* t : kTabulky) EXPECT_EQ(radkuLHC(t, "77"), std::string_view(t) == "LHC" ? 1 : 0) << t;
    EXPECT_EQ(radkuLHC("POROST"), 2);
}

TEST_F(OknoLHCTest, AStandGroupTakesItsStandRowButNotItsCategories) {
    auto okno = otevri();
    okno->VyberPSK();
    // The group label is stored padded to three characters, so the blanks are part of the value to
    // look for.
    vyber(*okno, "PSK", " 1 ");
    cil77();
    ASSERT_TRUE(okno->Kopiruj());
    // Queued before closing, because Zavri itself asks how to end the open transaction.
    scripted_->answer("ANO - provést definitivně změny");
    okno->Zavri();
    EXPECT_EQ(radkuLHC("POROST", "77"), 1);
    // The stand row is created because the copied group belongs under it, but the rows of PREKRYV
    // belong to the stand as a whole and are not brought along by a single group.
    EXPECT_EQ(radkuLHC("PREKRYV", "77"), 0);
    EXPECT_EQ(radkuLHC("POROST_SKUP", "77"), 1);
    EXPECT_EQ(radkuLHC("DREVINA", "77"), 2);
    EXPECT_EQ(radkuLHC("SKODY", "77"), 2);
}

TEST_F(OknoLHCTest, ACompartmentFoundUnderTwoIdsAsksForTheIdOnce) {
    // The destination already has compartment 5 under two IDs, so the right one cannot be derived.
    // The 7 is inserted first, yet 3 is the ID offered, so the offer does not follow the order of
    // insertion.
    server_->sql("INSERT INTO POROST (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR) VALUES "
                 "(77, 0, 5, 7, 'x', '1'), (77, 0, 5, 3, 'x', '1')");
    auto okno = otevri();
    okno->VyberPOR();
    vyber(*okno, "POR", "1");
    cil77();
    scripted_->answer("<default>");
    ASSERT_TRUE(okno->Kopiruj());
    const auto& s = scripted_->shown();
    // Looked up by title, because the prompts for the destination unit come in the same list.
    auto dotaz = std::find_if(s.begin(), s.end(), [](const auto& d) { return d.title == kTitulekVyODDID; });
    ASSERT_NE(dotaz, s.end());
    EXPECT_EQ(dotaz->answer, "3");
    EXPECT_EQ(okno->LODD_ID, "3");
    // This one row was there from the start; the copied stand is not visible outside the window's
    // transaction.
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 77 AND ODD_ID = 3"), 1);  // not committed
    // The next stand of the compartment goes under the same ID without asking.
    vyber(*okno, "POR", "2");
    // Remembers how many dialogs were shown, so that the question from the first copy is not
    // counted against the second.
    const auto pred = scripted_->shown().size();
    ASSERT_TRUE(okno->Kopiruj());
    for (auto i = pred; i < scripted_->shown().size(); ++i)
        EXPECT_NE(scripted_->shown()[i].title, kTitulekVyODDID);
    scripted_->answer("ANO - provést definitivně změny");
    okno->UkonciTransakci();
    // The row that was there before plus the two copied stands.
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 77 AND ODD_ID = 3"), 3);
}

TEST_F(OknoLHCTest, AMoveWithARefusedRowDeletesNothing) {
    // Restricted to unit 77, so the rows already stored for the source unit are unaffected and
    // just the copy is refused.
    zastav("DREV_ZALES", "INSERT", "NEW.LHC_KOD = 77");
    auto okno = otevri();
    okno->VyberPOR();
    vyber(*okno, "POR", "1");
    cil77();
    okno->Presun();
    EXPECT_NE(zpravy().back().find("nic nebylo smazáno"), std::string::npos);
    ASSERT_GE(okno->RichEdit1.size(), 2u);
    // The refused statement is logged first, then a second attempt under ODD_ID -1. The trigger
    // looks at the unit code alone, so that attempt is refused as well. The check is for a prefix
    // because the values follow in the text.
    EXPECT_EQ(okno->RichEdit1[0].rfind("Nelze provést 'INSERT INTO DREV_ZALES VALUES", 0), 0u);
    EXPECT_EQ(okno->RichEdit1[1], "Zkusím to nahrát s ODD_ID=-1");
    EXPECT_EQ(radkuLHC("DREV_ZALES"), 1);
    // The row count above sees committed data and would miss a pending deletion; this flag covers
    // the window's own transaction.
    EXPECT_FALSE(okno->LMazano);

    // A complete move deletes the source.
    vyber(*okno, "POR", "2");
    okno->Presun();
    EXPECT_EQ(zpravy().back(), "Hotovo - Mazání porostu proběhlo.");
    scripted_->answer("ANO - provést definitivně změny");
    okno->Zavri();
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 41 AND POR = '2'"), 0);
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 77 AND POR = '2'"), 1);
}

TEST_F(OknoLHCTest, DeletingTheLastGroupOffersToDeleteTheStand) {
    auto okno = otevri();
    okno->VyberBZL();
    // Called on a selection that is not a stand group, it shows the message and deletes nothing.
    okno->Smaz(true);
    EXPECT_EQ(zpravy().back(), "Bezlesí není porostní půda.");
    EXPECT_EQ(radkuLHC("BEZLESI"), 1);

    okno->VyberPSK();
    // Stand 2 has this one group, so deleting it leaves the stand empty and brings up the question
    // that "Ano" answers.
    vyber(*okno, "POR", "2");
    scripted_->answer("Ano");
    okno->Smaz(false);
    // A reference to the growing list, not a copy. The question is the last entry but one,
    // followed by the message of success, and the same reference shows the closing text after
    // Zavri.
    const auto& s = scripted_->shown();
    ASSERT_GE(s.size(), 2u);
    EXPECT_NE(s[s.size() - 2].text.find("neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ."), std::string::npos);
    EXPECT_EQ(zpravy().back(), "Hotovo - Mazání porostní skupiny proběhlo.");
    // Closing after a deletion asks how to end the transaction.
    scripted_->answer("ANO - provést definitivně změny");
    okno->Zavri();
    EXPECT_EQ(s.back().text, "Bude provedeno definitvní zapsání změn z poslední transakce. Pokud tomu chces zabránit, "
                             "musíš ihned násilně přerusit aplikaci.");
    // Both the group and its emptied stand are gone after the commit, and the other stand of the
    // unit is untouched.
    EXPECT_EQ(server_->pocet("SELECT COUNT(*) FROM POROST WHERE LHC_KOD = 41 AND POR = '2'"), 0);
    EXPECT_EQ(radkuLHC("POROST"), 1);
}

}  // namespace
