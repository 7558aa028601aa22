// Writing the plan tree into the customer's schema, against the throwaway
// PostgreSQL cluster of scripts/test.
#include <gtest/gtest.h>

#include "exchange/ZapisKPV.h"
#include "forest/unit/CteniKPV.h"
#include "forest/db/PrikazOra.h"
#include "platform/ui/scripted.h"
#include "tests/exchange/kpv_celek.h"
#include "tests/forest/unit/kpv_server.h"
#include "tests/support/support.h"

namespace {

using namespace forest;
namespace ui = platform::ui;

// Each test has its own connection to the test server and writes trees built by CelekKPV. Results
// are checked from three sides: the rows read back by server_ and not through db_, the VysledekKPV
// returned, and the error file that failed statements are written to.
class ZapisKPVTest : public testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<fptest::KpvServer>();
        // A skip leaves SetUp here and the test body does not run, but TearDown still does. It
        // must therefore not rely on scripted_ or a connected db_.
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        scripted_ = ui::installScripted();
        // Set before the connection is opened, so that an error while connecting also goes to this
        // test's folder.
        NastavCestuChybyORA(dir_ / "ChybyORA.TXT");
        // The login has to be in place before Pripoj() uses it.
        db_.NastavPrihlaseni(fptest::KpvServer::kAlias, server_->uzivatel(), server_->heslo());
        db_.Pripoj();
    }
    void TearDown() override {
        NastavCestuChybyORA({});
        ui::installBackend(nullptr);
    }
    std::string log() {
        // A file that does not exist reads as empty text, so comparing log() with "" means that no
        // error was written.
        return std::filesystem::exists(dir_ / "ChybyORA.TXT") ? fptest::readFile(dir_ / "ChybyORA.TXT") : std::string();
    }
    // The condition goes into the SQL text as it is; the default TRUE counts the whole table.
    long long radku(const std::string& tabulka, const std::string& podminka = "TRUE") {
        return server_->pocet("SELECT COUNT(*) FROM " + tabulka + " WHERE " + podminka);
    }

    // Members are destroyed in reverse order, so db_ goes first and server_ last, and the
    // connection is not left open on a server object already gone.
    std::unique_ptr<fptest::KpvServer> server_;
    std::shared_ptr<ui::ScriptedBackend> scripted_;
    fptest::TempDir dir_;
    TDatabazeOra db_;
};

// Writes one complete tree and compares it table by table, because the rules for empty, zero and
// out-of-range values differ between columns. Some of these rules also change the tree in memory,
// which is checked next to the rows.
TEST_F(ZapisKPVTest, ACompartmentGivesItsRowsWithTheValueForms) {
    fptest::CelekKPV c;
    // The header is written on its own; UlozOddeleni_KPV writes the compartment and what is below
    // it.
    ASSERT_TRUE(VlozLHC_KPV(c.lhc, db_));
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_TRUE(v.zapsano);
    EXPECT_TRUE(v.vynechane.empty());
    EXPECT_EQ(log(), "");
    // The counts are of whole tables, so they hold only because the test starts on empty ones. The
    // three T_PSK rows are two groups of stand 1 and one of stand 2.
    const std::pair<const char*, long long> ocekavane[] = {
        {"T_LHC", 1}, {"T_ODD", 1},   {"T_DIL", 1},    {"T_POR", 2},    {"T_KATEG", 1}, {"T_ZVS", 1}, {"T_PSK", 3},
        {"T_ETAZ", 2}, {"T_DREVIN", 2}, {"T_POSKOZ", 2}, {"T_ZAL_DR", 1}, {"T_BZL", 1},   {"T_JP", 1}};
    for (const auto& [t, n] : ocekavane) EXPECT_EQ(radku(t), n) << t;

    // Columns come back joined with "|". A null is spelled "<null>" and an empty text is nothing
    // between two bars, so the checks below can tell the two apart.
    EXPECT_EQ(server_->radky("SELECT LHC_KOD, LHC_ID, LHP_OD, LHP_DO, LHC_NAZ FROM T_LHC"),
              std::vector<std::string>{"41|0|2020-01-01|2029-12-31|Lhota"});
    // One organisation level: the second and third are null; a blank SDR_POR
    // is written and kept as "N"; the stand text's first line, apostrophe and all.
    EXPECT_EQ(server_->radky("SELECT LHC_ID, ODD, DIL, POR, MAJ_KOD, ORG_UR1, ORG_UR2, ORG_UR3, PAS_OHR, SDR_POR, "
                             "OLH, POR_TEXT FROM T_POR ORDER BY POR"),
              (std::vector<std::string>{"0|5|a|1|2005|12|<null>|<null>|B|N|1|Žlutý kůň u Nováků' cesty",
                                        "0|5|a|2|2005|<null>|<null>|<null>|C|A|1|"}));
    // Writing changes the object as well as the row: the blank given in the tree is "N"
    // afterwards.
    EXPECT_EQ(c.por1->SDR_POR, "N");
    EXPECT_EQ(server_->radky("SELECT PORADI, KATEGORIE, KAT_SPEC FROM T_KATEG"), std::vector<std::string>{"0|10a|3"});
    EXPECT_EQ(server_->text("SELECT ZVL_STATUT FROM T_ZVS"), "12");
    // Areas to two decimals; quality and office null when 0; TER_TYP without
    // blanks, "0" when empty.
    EXPECT_EQ(server_->radky("SELECT PSK_P0, PSK_V, PSK_P, KVAL_P, LES_URAD, SLT, TER_TYP, PSK_TEXT FROM T_PSK "
                             "WHERE POR = '1' ORDER BY PSK"),
              (std::vector<std::string>{"2.5|2.4|2.35|<null>|<null>|5S|5|Příkrý svah 'Na Skále'",
                                        "0|0|1|3|<null>||7|"}));
    EXPECT_EQ(server_->text("SELECT TER_TYP FROM T_PSK WHERE POR = '2'"), "0");
    // num: a decimal comma becomes a point, empty is null.
    EXPECT_EQ(server_->radky("SELECT ETAZ_PP, PRO_NAL, TV_NAL, TO_DUVOD, HOSP_TV, ODVOZ_TEZ FROM T_ETAZ WHERE POR = '1'"),
              std::vector<std::string>{"2.3|1.5|<null>|2|P|D"});
    EXPECT_EQ(server_->radky("SELECT DR_ZKR, PROC_SOUS, ZDR_REP, VYSKA, HMOT, DR_CBP, HK FROM T_DREVIN ORDER BY DR_ZKR"),
              (std::vector<std::string>{"BK|0||0|0|<null>|0", "SM|12||25|0|<null>|0"}));
    // Repeated damage kinds are freed; 150 is written and kept as 99.
    EXPECT_EQ(server_->radky("SELECT DR_ZKR, PROC_SOUS, POSKOZ_D, POSKOZ_R FROM T_POSKOZ ORDER BY POSKOZ_D"),
              (std::vector<std::string>{"SM|12|3|99", "SM|12|5|99"}));
    // The tree now has as many damages as the table has rows, two, and the degree in memory is the
    // 99 that was stored, so a second write would start from the corrected values.
    EXPECT_EQ(c.sm->PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(c.sm->PoskozeniMN()->Poskozeni()->GetPropertyValue("POSKOZ_R"), "99");
    EXPECT_EQ(server_->radky("SELECT BZL, BZL_P, BZL_DRUH, MAJ_KOD FROM T_BZL"), std::vector<std::string>{"1|0.4|R|2005"});
    // Here the office stands as 0, where T_PSK above has null for it: the rule for zero belongs to
    // the table, not to the property.
    EXPECT_EQ(server_->radky("SELECT JP, LES_URAD, JP_P FROM T_JP"), std::vector<std::string>{"2|0|0.2"});
}

// A value that cannot be turned into a number costs just the row it belongs to. The row is named
// in vynechane, its statement goes to the log, and the rest of the compartment is still written.
TEST_F(ZapisKPVTest, AValueThatIsNoNumberLeavesOutItsOwnRowOnly) {
    fptest::CelekKPV c;
    fptest::nastav(c.por1, {{"ZVL_STATUT", "1a"}});
    // VlozLHC_KPV is not called in this test; the compartment can be written without the header
    // row.
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_TRUE(v.zapsano);
    // The entry is the table name and the full designation of the element: compartment 5, part a,
    // stand 1.
    EXPECT_EQ(v.vynechane, std::vector<std::string>{"T_ZVS 5a1"});
    EXPECT_EQ(radku("T_ZVS"), 0);
    EXPECT_EQ(radku("T_POR"), 2);
    EXPECT_EQ(radku("T_DREVIN"), 2);
    // One entry: the statement's two lines, no value.
    EXPECT_EQ(log(), "\r\n****\r\nINSERT INTO T_ZVS (LHC_ID, ODD, DIL, POR, MAJ_KOD, ZVL_STATUT)\r\n"
                     "VALUES      (:p1,:p2,:p3,:p4,:p5,:p6)\r\n");

    // A storey's num that is no number leaves out the storey row; its species stay.
    fptest::CelekKPV d;
    // "1 2" has a blank between the digits and so is no number, while blanks around a number are
    // accepted.
    fptest::nastav(d.por1->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0), {{"TV_NAL", "1 2"}});
    // The first tree's rows are still in the tables under stand 1. Renaming this stand to 4 lets
    // the conditions on POR below count only what the second write added.
    fptest::nastav(d.por1, {{"POR", "4"}});
    const VysledekKPV w = UlozOddeleni_KPV(*d.odd, db_);
    EXPECT_TRUE(w.zapsano);
    // The designation goes one level deeper for each element: stand 5a4, group 1, storey 1.
    EXPECT_EQ(w.vynechane, std::vector<std::string>{"T_ETAZ 5a4 1 1"});
    EXPECT_EQ(radku("T_ETAZ", "POR = '4'"), 0);
    // The species are written although the row of their storey is missing, so one left-out row
    // does not take its children with it.
    EXPECT_EQ(radku("T_DREVIN", "POR = '4'"), 2);
}

TEST_F(ZapisKPVTest, AStatementTheServerRefusesLeavesItsCompartmentUnwritten) {
    // The constraint makes the server itself refuse the row: 900 is a valid number, so it passes
    // the check that leaves out single rows and fails only when the statement runs.
    server_->sql("ALTER TABLE T_ETAZ ADD CHECK (VEK < 500)");
    fptest::CelekKPV c;
    fptest::nastav(c.por1->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0), {{"VEK", "900"}});
    const VysledekKPV v = UlozOddeleni_KPV(*c.odd, db_);
    EXPECT_FALSE(v.zapsano);
    // No table keeps a row, whether above T_ETAZ in the tree or T_ETAZ itself: a refused statement
    // undoes the whole compartment, unlike a value that is no number.
    for (const char* t : {"T_ODD", "T_DIL", "T_POR", "T_KATEG", "T_PSK", "T_ETAZ"}) EXPECT_EQ(radku(t), 0) << t;
    EXPECT_NE(log().find("INSERT INTO T_ETAZ"), std::string::npos);

    // The next compartment is written on the same connection.
    EXPECT_TRUE(UlozOddeleni_KPV(*c.odd7, db_).zapsano);
    EXPECT_EQ(server_->radky("SELECT ODD, DIL, POR, PSK_P, PSK_TEXT FROM T_PSK"),
              std::vector<std::string>{"7|b|3|1.25|Čáslavská"});
    // The log has an entry by now, so this is a real check that the password gets neither into it
    // nor into a dialog.
    EXPECT_EQ(log().find(server_->heslo()), std::string::npos);
    for (const auto& s : scripted_->shown()) EXPECT_EQ(s.text.find(server_->heslo()), std::string::npos);
}

// Rounding goes in two steps, first to six significant digits and then to the decimals asked for.
// So 1234567.891 becomes 1234570 and two decimals change nothing more. Halves go away from zero:
// -2.345 gives -2.35 and 0.005 gives 0.01, while 0.004 gives 0.
TEST(HodnotyKPV, RealsAreRoundedAfterSixSignificantDigits) {
    const struct {
        double v;
        int desetin;
        double ocekavano;
    } pripady[] = {{12.3456, 2, 12.35}, {0.4567, 3, 0.457}, {-2.345, 2, -2.35}, {1234567.891, 2, 1234570},
                   {0.004, 2, 0}, {0.005, 2, 0.01}, {99.9999, 3, 100}};
    for (const auto& p : pripady) EXPECT_DOUBLE_EQ(ZaokrouhliKPV(p.v, p.desetin), p.ocekavano) << p.v;
}

// CisloKPV returns whether the text is acceptable and reports emptiness separately, so blank text
// is valid but has no number, which is what becomes a null. Comma decimals, a sign and outer
// blanks pass. "1e5" and "inf" are refused, although the usual C conversions would take them.
TEST(HodnotyKPV, ANumGivenAsTextIsADecimalNumberOrEmpty) {
    const struct {
        const char* text;
        bool platne, prazdne;
        double cislo;
    } pripady[] = {{"", true, true, 0},     {"  ", true, true, 0},  {"1,5", true, false, 1.5},
                   {" 3 ", true, false, 3}, {"-0,25", true, false, -0.25}, {"1 2", false, false, 0},
                   {"abc", false, false, 0}, {"1e5", false, false, 0}, {"inf", false, false, 0}};
    for (const auto& p : pripady) {
        // Both outputs are reset for each case so that nothing carries over from the one before.
        // Refused text must also leave prazdne false.
        double c = 0;
        bool prazdne = false;
        EXPECT_EQ(CisloKPV(p.text, c, prazdne), p.platne) << p.text;
        EXPECT_EQ(prazdne, p.prazdne) << p.text;
        // The number is compared only when there is one; for empty or refused text the table's 0
        // is just a filler.
        if (p.platne && !p.prazdne) {
            EXPECT_DOUBLE_EQ(c, p.cislo) << p.text;
        }
    }
}

}  // namespace

// --- Written and read back -----------------------------------------------------------------

namespace kpv_zpet {

using namespace forest;

// The designations and the values the schema keeps, level by level (decimal
// commas as points, so that a number given as text compares by its value).
std::string popis(TElement& e, std::initializer_list<const char*> vlastnosti) {
    std::string s = e.GetPropertyValue("CeleOznaceni") + ":";
    // One element gives one line, such as "5a1: POR=1 MAJ_KOD=2005", so a failed comparison shows
    // the element and the property that differ.
    for (const char* v : vlastnosti) s += std::string(" ") + v + "=" + e.GetPropertyValue(v);
    // This runs over the whole line, free texts included. It does no harm to the comparison
    // because both trees go through it, but "2,350" and "2.35" would still count as different.
    for (char& c : s)
        if (c == ',') c = '.';
    return s + "\n";
}

template <class T, class M>
std::string kazdy(M* mnozina, auto&& akce) {
    std::string s;
    // A null set gives empty text, the same as a set without members. Members that are not of
    // class T are skipped, since JakoTrida gives null for them.
    for (std::size_t i = 0; mnozina && i < mnozina->MemberCount(); ++i)
        if (T* p = JakoTrida<T>(mnozina->Member(i))) s += akce(*p);
    return s;
}

std::string strom(TOddeleni& odd) {
    // Goes depth first: an element's line comes before those of its children, and siblings stay in
    // the order of their set. Comparing two such texts therefore checks structure and order along
    // with the values. A property missing from these lists is not compared.
    return popis(odd, {"ODD"}) + kazdy<TDilec>(odd.DilecMN(), [](TDilec& d) {
        return popis(d, {"DIL"}) + kazdy<TPorost>(d.PorostMN(), [](TPorost& p) {
            // Only the first line of the stand text is compared, because that is all the writer
            // stores.
            std::string s = popis(p, {"POR", "MAJ_KOD", "ORG_UROVEN1", "ORG_UROVEN2", "PAS_OHR", "LES_OBL", "SDR_POR",
                                      "POR_TEXT_1Radek", "ZVL_STATUT", "KAT_SPEC"});
            s += kazdy<TKategorie1>(p.Kategorie1MN(), [](TKategorie1& k) { return popis(k, {"KATEGORIE"}); });
            // The order of these appends fixes the text: categories, then groups with their
            // storeys, then bezlesí and jiné pozemky. Within a storey the species with their
            // damages come before the planting.
            s += kazdy<TPorostniSkupina>(p.PorostniSkupinaMN(), [](TPorostniSkupina& g) {
                return popis(g, {"PSK", "Plocha0", "Vymera", "Plocha", "KVAL_P", "LES_URAD", "SLT", "LT", "TER_TYP",
                                 "PRIB_VZD", "HOSP_ZP", "PSK_TEXT", "KU_KOD"}) +
                       kazdy<TEtaz>(g.EtazMN(), [](TEtaz& e) {
                           return popis(e, {"ETAZ", "ETAZ_PS", "ETAZ_PP", "HS", "OBMYTI", "OBN_DOBA", "MZD", "VEK",
                                            "ZAKM", "HOSP_TV", "M_Z_ZASOBY", "PRO_P", "PRO_NAL", "PRO_POC", "TV_P",
                                            "TV_NAL", "TV_POC", "TO_P", "TO_NAL", "TO_DUVOD", "TO_ZPUSOB", "TVYB_P",
                                            "TVYB_NAL", "ZAL_DRUH", "ZAL_P", "M_TEZ_PROC"}) +
                                  kazdy<TDrevina>(e.DrevinaMN(), [](TDrevina& d) {
                                      return popis(d, {"DR_ZKR", "PROC_SOUS", "DR_PUVOD", "ZAST", "VYSKA", "TLOUSTKA",
                                                       "BON_R", "BON_A", "GEN_KLAS", "VYB_STR", "DR_ZAS_HA",
                                                       "DR_ZAS_CEL", "IMISE", "DR_KVAL", "DR_TV", "DR_TO", "DR_TVYB",
                                                       "ZAS_TAB_HA"}) +
                                             kazdy<TPoskozeni>(d.PoskozeniMN(), [](TPoskozeni& s) {
                                                 return popis(s, {"POSKOZ_D", "POSKOZ_R"});
                                             });
                                  }) +
                                  kazdy<TZalesneni>(e.ZalesneniMN(), [](TZalesneni& z) {
                                      return popis(z, {"ZAL_DR", "ZAL_DR_P"});
                                  });
                       });
            });
            s += kazdy<TBezlesi>(p.BezlesiMN(), [](TBezlesi& b) {
                return popis(b, {"BZL", "KU_KOD", "LES_URAD", "Plocha0", "Vymera", "Plocha", "KVAL_P", "BZL_VYUZ",
                                 "BZL_DRUH"});
            });
            s += kazdy<TJinyPozemek>(p.JinyPozemekMN(), [](TJinyPozemek& j) {
                return popis(j, {"JP", "KU_KOD", "LES_URAD", "Plocha0", "Vymera", "Plocha", "KVAL_P", "JP_VYUZ",
                                 "JP_DRUH"});
            });
            return s;
        });
    });
}

}  // namespace kpv_zpet

// The round trip covers the writer and the reader together: a column that either of them leaves
// out or mixes up shows as a different line. The properties set first fill columns that would
// otherwise be compared mostly as empty.
TEST_F(ZapisKPVTest, ACompartmentReadBackGivesTheSameTree) {
    fptest::CelekKPV c;
    TPorostniSkupina* g = c.por1->PorostniSkupinaDlePoradi(0);
    fptest::nastav(g, {{"Plocha", "2,35"}, {"LES_URAD", "17"}, {"PRIB_VZD", "300"}, {"HOSP_ZP", "2"}, {"KU_KOD", "123456"}});
    fptest::nastav(g->EtazDlePoradi(0), {{"HS", "45"}, {"OBMYTI", "100"}, {"ZAKM", "8"}, {"TV_P", "1,2"}, {"TO_ZPUSOB", "3"}});
    fptest::nastav(c.sm, {{"TLOUSTKA", "32"}, {"BON_R", "2"}, {"GEN_KLAS", "B"}, {"IMISE", "0"}, {"DR_TV", "15"},
                          {"VYB_STR", "2"}});
    fptest::nastav(g->EtazDlePoradi(0)->DrevinaDlePoradi(1), {{"VYB_STR", "1"}});
    // TER_TYP as the schema keeps it: without blanks, "0" for none.
    fptest::nastav(c.por1->PorostniSkupinaDlePoradi(1), {{"TER_TYP", "7"}});
    fptest::nastav(c.odd->Dilec()->PorostDlePoradi(1)->PorostniSkupinaDlePoradi(0), {{"TER_TYP", "0"}});
    // A second organisation level is added so that ORG_UROVEN2 is compared with a value in it; the
    // basic tree has one level only.
    c.por1->Org_UrovenMN()->NovyPrvek("7");
    fptest::nastav(c.por1->Org_UrovenMN()->Org_Uroven(), {{"ORG_UROVEN", "7"}});
    ASSERT_TRUE(VlozLHC_KPV(c.lhc, db_));
    // This runs after all the changes above, and writing itself corrects some values in c, so the
    // comparison below is with the tree as it was stored.
    ASSERT_TRUE(UlozOddeleni_KPV(*c.odd, db_).zapsano);
    EXPECT_EQ(log(), "");

    // "0" is the LHC_ID under which the rows were written and 5 the compartment. The caller owns
    // the tree returned.
    std::unique_ptr<TOddeleni> zpet(NactiOddeleni_KPV(db_, "0", 5));
    TLHCMoje lhc;
    // release() hands the compartment over to the set in lhc, so zpet must not be used after this
    // line; the tree is reached through lhc.Oddeleni().
    lhc.OddeleniMN()->AddElement(zpet.release());
    // The number is set once the compartment is in its set, because strom() prints both ODD and
    // the designations that begin with it.
    lhc.Oddeleni()->SetODD(5);
    EXPECT_EQ(kpv_zpet::strom(*lhc.Oddeleni()), kpv_zpet::strom(*c.odd));

    TLHCMoje hlavicka;
    EXPECT_TRUE(NactiLHC_KPV(hlavicka, db_, "41", "0"));
    EXPECT_EQ(hlavicka.LHC_NAZ, "Lhota");
    // The code 41 exists but not with id 1: both must match, and a header that is not found is
    // reported by false.
    EXPECT_FALSE(NactiLHC_KPV(hlavicka, db_, "41", "1"));
}
