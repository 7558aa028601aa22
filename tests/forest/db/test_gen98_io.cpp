// Loading and saving compartments, the unit header and the code lists of a
// generation-98 data set, on data sets founded from the templates.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/db/dtbles98.h"
#include "forest/db/dtbles98Sloupce.h"
#include "forest/model/Dreviny.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/query.h"
#include "tests/forest/db/gen98_fixture.h"

namespace db = platform::db;
using namespace forest;

namespace fptest {
namespace {

// Every row of every table of a folder, as text, table by table.
std::map<std::string, std::multiset<std::string>> vypis(const stdfs::path& slozka) {
    // A table without rows gets no key here, since a key is made with its first row. Callers must
    // check count() before at() when a table may have been emptied.
    std::map<std::string, std::multiset<std::string>> v;
    auto databaze = db::Database::openFolder(slozka, true);
    for (const std::string& t : databaze->tableNames()) {
        db::Query q(slozka.string());
        q.setSql("SELECT * FROM \"" + t + "\"");
        q.open();
        for (q.first(); !q.eof(); q.next()) {
            std::string r;
            for (int i = 0; i < q.fieldCount(); ++i) r += q.fieldDefs()[static_cast<std::size_t>(i)].name + "=" + q.field(i).asString() + ";";
            // A multiset keeps rows with equal text apart, so a row written twice is noticed. The
            // ";" after every value lets the tests look for "ZAST=65;" without also hitting 650.
            v[t].insert(r);
        }
    }
    return v;
}

// The rows of `po` not in `pred`, as "table: row".
std::vector<std::string> nove(const std::map<std::string, std::multiset<std::string>>& pred,
                              const std::map<std::string, std::multiset<std::string>>& po) {
    // The comparison runs one way: a changed row shows up once, with its new text, and a row that
    // was deleted does not show up at all. Tests of deletions therefore count rows or look for
    // leftovers.
    std::vector<std::string> v;
    for (const auto& [t, radky] : po)
        for (const auto& r : radky) {
            auto it = pred.find(t);
            // Counts are compared, not mere presence. If a row stood once before and stands twice
            // now, 1 < 2 holds for both copies and the text is listed twice.
            if (it == pred.end() || it->second.count(r) < radky.count(r)) v.push_back(t + ": " + r);
        }
    return v;
}

// A plan-tree element and everything below it as text: the stored values
// and the field colours, IDs and links left out.
void strom(TElement* e, std::string& s, int hloubka = 0) {
    auto* p = dynamic_cast<TObecnyLesniPrvek*>(e);
    // Deleted twins are left out with all that hangs below them, and so are attribute sets, whose
    // colours are printed with the element they belong to.
    if (!p || JeSmazanaDvojce(e) || dynamic_cast<TVlastnostiMN*>(e)) return;
    // A collection prints no line of its own, but its members are still walked one level deeper,
    // so the indent grows by two from an element to an element held in one of its collections.
    if (!dynamic_cast<TLesniMnozina*>(e)) {
        s += std::string(static_cast<std::size_t>(hloubka), ' ') + e->GetName() + ":";
        // RId, Vazba and ID depend on the data set that the tree was saved to. With them in the
        // text, two equal trees from different data sets would compare as different.
        for (const fw::PropInfo* info : e->classInfo().props()) {
            if (!info->isStoredFor(*e) || info->kind() == tkClass || info->name == "RId" || info->name == "Vazba" ||
                info->name == "ID" || info->name == "Puvodni_oznaceni" || info->name == "Historie")
                continue;
            s += " " + info->name + "=" + e->GetPropertyValue(info->name);
        }
        // An attribute with the colour clInfoBk is not printed, so an element with a set full of
        // such attributes reads the same as an element with no set.
        if (TVlastnostiMN* v = VlastnostiPrvku(e))
            for (TElement* a : v->Members())
                if (auto* x = dynamic_cast<TVlastnosti*>(a); x && x->Barva != clInfoBk)
                    s += " [" + a->GetName() + "=" + std::to_string(x->barva_cis()) + "]";
        s += "\n";
    }
    if (auto* ent = dynamic_cast<TEntity*>(e))
        for (TElement* m : ent->Members()) strom(m, s, hloubka + 1);
}
// Gives the whole tree as one string, so that two trees can be compared with a single EXPECT_EQ
// and a difference shows up as text.
std::string strom(TElement* e) {
    std::string s;
    strom(e, s);
    return s;
}

// Holds one open TOvr98 on a freshly founded data set with a single unit, ID 1. Tests either
// insert rows by SQL and load them, or build a tree with oddeleni() and save it. Data written by
// SQL needs reopen() or a refresh of the table before the module is asked for it.
class Gen98IO : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        // This setting is shared by the whole process, not held by the module. It is set here and
        // again in TearDown, so a test that turns it on does not change the volumes stored by the
        // next one.
        UkladatOdkorneno() = false;
        zaloz();
        m_ = std::make_unique<TOvr98>();
        // The unit's row goes in after the module has opened its tables, hence the refresh. The
        // cursor must then stand on this row, because compartments hang on the unit through VAZBA
        // = 1.
        sql(data(), "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat, LHO) VALUES (1, 901, 'Bor', 'KEV 98', 'N')");
        m_->TB_LHC.refresh();
        m_->TB_LHC.first();
    }
    void TearDown() override {
        UkladatOdkorneno() = false;
        // The module is released by hand because a member would otherwise live until the test
        // object is destroyed, which is after the base class's TearDown has run.
        m_.reset();
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    // Starts again with a new module, so that rows inserted past the old one are seen, and puts
    // the unit cursor back on the first unit.
    void reopen() {
        m_.reset();
        m_ = std::make_unique<TOvr98>();
        m_->TB_LHC.first();
    }
    std::unique_ptr<TOddeleni> nacti(bool bezBarev = false) {
        // Loading moves the compartment cursor on, to eof when there was one compartment. Without
        // this step a second call in the same test would not load the first compartment again.
        m_->TB_ODD.first();
        return NactiOddeleni_DB98(*m_, bezBarev);
    }
    std::vector<std::string> zpravy() const { return scripted_->texts(); }

    // A compartment 5 with sub-compartment a, stand 1, group 1, storey 1
    // holding the species rows given (code, share); the unit owns it.
    TOddeleni* oddeleni(TLHC& lhc, std::initializer_list<std::pair<const char*, int>> dreviny) {
        // NovyPrvek leaves the new element as the current one of its collection, and the accessor
        // that follows returns that current element. The order of each pair of calls matters. The
        // returned pointer is valid as long as the caller's `lhc` lives.
        lhc.OddeleniMN()->NovyPrvek("5");
        TOddeleni* odd = lhc.Oddeleni();
        odd->SetODD(5);
        odd->DilecMN()->NovyPrvek("a");
        TDilec* dil = odd->Dilec();
        dil->SetDIL("a");
        dil->PorostMN()->NovyPrvek("1");
        TPorost* por = dil->Porost();
        por->SetPOR("1");
        por->PorostniSkupinaMN()->NovyPrvek("1");
        TPorostniSkupina* psk = por->PorostniSkupina();
        psk->SetPSK("1");
        psk->SetPSK_P(2.0);
        psk->EtazMN()->NovyPrvek("1");
        TEtaz* e = psk->Etaz();
        e->SetETAZ("1");
        e->VEK = 60;
        e->ETAZ_PP = 2.0;
        for (const auto& [kod, zast] : dreviny) {
            // NovyPrvekVzdy adds an element even when the code is already there, so a list such as
            // SM 70, SM 30 gives two species rows.
            e->DrevinaMN()->NovyPrvekVzdy(kod);
            TDrevina* d = e->Drevina();
            d->SetDR_ZKR(kod);
            d->ZAST = zast;
        }
        return odd;
    }
    static TEtaz* etaz(TOddeleni* odd) {
        // The path goes through the current part, stand and group, but takes the storey by its
        // position. A storey added later does not change the result; a group added later becomes
        // current and does.
        return odd->Dilec()->Porost()->PorostniSkupina()->EtazDlePoradi(0);
    }

    std::unique_ptr<TOvr98> m_;
};

// --- Loading -----------------------------------------------------------------------------------

TEST_F(Gen98IO, LoadingFollowsTheRulesOfEveryTable) {
    // The cadastral unit 600001 leads to municipality 500, and that to CISORP 1234. The group
    // below names 600001 in KU_KOD and is expected to get an LLES_URAD ending in 1234 in place of
    // its stored 150000.
    sql(program() / "ciselnik",
        "INSERT INTO KU (KODKU6, NAZKU, KODOB) VALUES (600001, 'Bor', 500);"
        "INSERT INTO Obce (KODOB, NAZOB, CISORP) VALUES (500, 'Bor', 1234)");
    // IDs go up by tens from level to level, and VAZBA holds the ID of the row above: compartment
    // 10, part 20, stand 30, group 40, storey 50, species 60. A row that lands under the wrong
    // parent is then easy to spot.
    sql(data(),
        "INSERT INTO ODDELENI (ID, VAZBA, ODD, ODD_br) VALUES (10, 1, 5, 5);"
        "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (20, 10, 'a'), (21, 10, 'a');"
        "INSERT INTO POROST (ID, VAZBA, POR, ORG_UROVEN1, ORG_UROVEN2, ORG_UROVEN3, ZVL_STATUS, OLH) "
        "  VALUES (30, 20, '1', 0, 7, 9, '', 12);"
        "INSERT INTO POR_POZN (ID, VAZBA, POZNAMKA, Poznamka_br) VALUES (0, 30, 'první', 5), (1, 30, 'druhý', 0);"
        "INSERT INTO PREKRYV (ID, VAZBA, KTG_STR) VALUES (31, 30, '32a'), (32, 30, '32a');"
        "INSERT INTO BEZLESI (ID, VAZBA, BZL, BZL_P) VALUES (33, 30, 3, 0.5), (34, 30, 3, 0.25), (35, 30, 3, 1),"
        "  (36, 30, 0, 1);"
        "INSERT INTO PS (ID, VAZBA, PSK, LES_URAD, KU_KOD, TER_TYP, PSK_P, PSK_br) "
        "  VALUES (40, 30, '1', 150000, 600001, ' 0', 2.1234567, 5);"
        "INSERT INTO PS_POZN (ID, VAZBA, POZNAMKA) VALUES (41, 40, 'pozn');"
        "INSERT INTO ETAZ (ID, VAZBA, ETAZ, VEK, Rok_zjisteni_zasoby) VALUES (50, 40, '1', 60, 7);"
        "INSERT INTO DREVINA (ID, VAZBA, DR_ZKR, ZAST, PROC_SOUS, DR_ZAS_CELK, STAV_ZPRAC) VALUES"
        "  (60, 50, 'SM', 70, 0, 100, ''), (61, 50, 'SM', 30, 100, 91, '7');"
        "INSERT INTO NAVRH (ID, VAZBA, N_Druh_vykonu, N_Zkratka_Dreviny, N_Objem, N_Plocha) VALUES"
        "  (70, 50, 11, 'SM', 10, 1.5), (71, 50, 11, 'SM', 20, 0), (72, 50, 12, '000', 0, 0.75);"
        "INSERT INTO POSKOZ (VAZBA, Druh_poskozeni, Stupen_poskozeni) VALUES (60, 4, 20), (60, 0, 0);");
    reopen();
    auto odd = nacti();
    ASSERT_TRUE(odd);
    // There is one compartment, so a cursor at eof shows that the load stepped past the row it
    // read. A caller can load compartment after compartment until eof.
    EXPECT_TRUE(m_->TB_ODD.eof());
    // The parts' cursor is back on the first part, the stands' on its first stand.
    EXPECT_EQ(m_->TB_DL.field("ID").asInteger(), 20);
    EXPECT_EQ(m_->TB_Porost.field("ID").asInteger(), 30);
    EXPECT_EQ(odd->GetODD(), 5);
    EXPECT_EQ(odd->RId, 10);
    EXPECT_EQ(odd->DilecMN()->MemberCount(), 2u);  // a repeated DIL gives a second one, no message

    TPorost* por = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
    ASSERT_TRUE(por);
    EXPECT_EQ(por->POR_TEXT()->MemberCount(), 2u);
    // One of the two note rows carries the colour number 5 and the other 0. The text as a whole
    // still gets the colour, and 5 reads as clAqua.
    EXPECT_EQ(BarvaVlastnosti(por, "POR_TEXT_Vse"), clAqua);
    EXPECT_EQ(por->Org_UrovenMN()->MemberCount(), 3u);  // 0 kept because level 2 is set
    EXPECT_EQ(por->OLH_98, "12");
    // Both overlap rows name 32a. The second adds no member and is reported instead, with its own
    // id 32, as checked at the end of the test.
    EXPECT_EQ(por->Kategorie1MN()->MemberCount(), 1u);

    // BZL 3, 3a, 3b; BZL 0 is reported and skipped.
    ASSERT_EQ(por->BezlesiMN()->MemberCount(), 3u);
    // The three rows share the number 3 and keep it in GetBZL(). What tells them apart is the last
    // word of the element's name, in the order of the rows.
    const char* konce[] = {"3", "3a", "3b"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(por->BezlesiDlePoradi(i)->GetBZL(), 3);
        const std::string jmeno = por->BezlesiDlePoradi(i)->GetName();
        EXPECT_EQ(jmeno.substr(jmeno.rfind(' ') + 1), konce[i]);
    }

    TPorostniSkupina* psk = por->PorostniSkupinaDlePoradi(0);
    EXPECT_EQ(psk->LLES_URAD, 201234);
    // The stored value is a blank and a zero, which counts as no terrain type and not as a type
    // called 0.
    EXPECT_EQ(psk->TER_TYP, "");
    // The stored 2.1234567 comes back rounded to six decimals.
    EXPECT_DOUBLE_EQ(psk->Plocha(), 2.123457);
    EXPECT_EQ(psk->PSK_TEXT, "pozn");
    EXPECT_EQ(BarvaVlastnosti(psk, "PSK"), clAqua);

    TEtaz* e = psk->EtazDlePoradi(0);
    // The year is stored as 7 and read as 2007. The rule for the century is tested at the end of
    // the file with values on both sides of the limit.
    EXPECT_EQ(e->Rok_zjisteni_zasoby, 2007);
    // The area comes from NAVRH row 72, the one of kind 12. Its species code 000 names no species
    // of the storey.
    EXPECT_DOUBLE_EQ(e->PRO_P, 0.75);
    ASSERT_EQ(e->DrevinaMN()->MemberCount(), 2u);
    TDrevina* sm = e->DrevinaDlePoradi(0);
    TDrevina* sms = e->DrevinaDlePoradi(1);
    // The second SM row has PROC_SOUS 100, and its name therefore ends in "SMs". The two proposal
    // rows both say plain SM, so the order of the rows decides which volume belongs to which
    // species.
    EXPECT_EQ(sms->PROC_SOUS, 100);
    EXPECT_EQ(sms->GetName().substr(sms->GetName().rfind(' ') + 1), "SMs");
    // Paired with the first and second thinning rows of SM.
    EXPECT_EQ(sm->TV, 10);
    EXPECT_TRUE(sm->JedinaProTV_P);
    EXPECT_EQ(sms->TV, 20);
    // "7" in STAV_ZPRAC: volume with bark from the stored one, less 2.
    EXPECT_EQ(sms->ZasCel, ObjemSKurou(91, "SM ") - 2);
    // Of the two damage rows for species 60, the one with kind 0 makes no member.
    EXPECT_EQ(sm->PoskozeniMN()->MemberCount(), 1u);
    EXPECT_EQ(sm->PoskozeniDlePoradi(0)->Vazba, 60);

    // The messages are searched for a fragment in any position, so further messages and their
    // order do not matter to this test.
    const auto z = zpravy();
    EXPECT_TRUE(std::any_of(z.begin(), z.end(), [](const std::string& s) {
        return s.find(" vyskytuje se chybné označení bezlesi.") != std::string::npos;
    }));
    EXPECT_TRUE(std::any_of(z.begin(), z.end(), [](const std::string& s) {
        return s.find("32a vyskytuje se duplicitní označení kategorie v překryvu.vazba=30  id=32") != std::string::npos;
    }));
}

// The proposal rows of a storey go by their kind: cleaning 12, thinning 11,
// regeneration felling 10, afforestation 0 to 7 in the order of the kind,
// then of the ID; other kinds and a kind that is no number are in none.
TEST_F(Gen98IO, ProposalRowsGoByTheirKind) {
    // The rows are out of order on purpose of the check: by ID they run through kinds 5, 1, 12,
    // 10, 9, 1, 11 and x. Rows 84 and 87 carry large volumes, 99 and 77, that would show in TV or
    // TO if they were taken for a felling.
    sql(data(),
        "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (10, 1, 5);"
        "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (20, 10, 'a');"
        "INSERT INTO POROST (ID, VAZBA, POR) VALUES (30, 20, '1');"
        "INSERT INTO PS (ID, VAZBA, PSK, PSK_P) VALUES (40, 30, '1', 2);"
        "INSERT INTO ETAZ (ID, VAZBA, ETAZ, VEK) VALUES (50, 40, '1', 60), (51, 40, '2', 20);"
        "INSERT INTO DREVINA (ID, VAZBA, DR_ZKR, ZAST) VALUES (60, 50, 'SM', 100);"
        "INSERT INTO NAVRH (ID, VAZBA, N_Druh_vykonu, N_Zkratka_Dreviny, N_Objem, N_Plocha, Duvod) VALUES"
        "  (80, 50, 5, 'BK', 0, 0.4, ''), (81, 50, 1, 'DB', 0, 0.6, ''), (82, 50, 12, '000', 0, 0.5, ''),"
        "  (83, 50, 10, 'SM', 30, 0.2, '3'), (84, 50, 9, 'SM', 99, 0.9, ''), (85, 50, 1, 'DB', 0, 0.1, ''),"
        "  (86, 50, 11, 'SM', 15, 0.3, ''), (87, 50, 'x', 'SM', 77, 0.7, ''), (88, 51, 11, 'SM', 5, 0.8, '')");
    reopen();
    auto odd = nacti();
    ASSERT_TRUE(odd);
    TPorostniSkupina* psk = odd->DilecDlePoradi(0)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0);
    TEtaz* e = psk->EtazDlePoradi(0);
    EXPECT_DOUBLE_EQ(e->PRO_P, 0.5);
    EXPECT_DOUBLE_EQ(e->TV_P, 0.3);
    EXPECT_DOUBLE_EQ(e->TO_P, 0.2);
    EXPECT_EQ(e->TO_DUVOD, "3");
    TDrevina* sm = e->DrevinaDlePoradi(0);
    EXPECT_EQ(sm->TV, 15);
    EXPECT_EQ(sm->TO, 30);
    // Kind 1 (by ID), then kind 5.
    std::vector<std::int32_t> id;
    // JakoTrida gives null for a member that is not a TZalesneni, and such members are passed
    // over. Sorting by kind puts rows 81 and 85 (kind 1) before row 80 (kind 5), although 80 has
    // the lowest ID.
    for (TElement* x : e->ZalesneniMN()->Members())
        if (auto* zal = JakoTrida<TZalesneni>(x)) id.push_back(zal->RId);
    EXPECT_EQ(id, (std::vector<std::int32_t>{81, 85, 80}));
    const auto* bk = e->ZalesneniDlePoradi(2);
    ASSERT_TRUE(bk);
    EXPECT_EQ(bk->ZAL_DRUH, "5");
    EXPECT_DOUBLE_EQ(bk->ZAL_P, 0.4);
    // The second storey has no species row at all, yet the area of its thinning row is still read.
    EXPECT_DOUBLE_EQ(psk->EtazDlePoradi(1)->TV_P, 0.8);
}

// A plan is kept for later operations, but a table of the same name with
// its columns in another order, or with one more, gets a plan of its own.
TEST_F(Gen98IO, ColumnPlansFollowTheColumnsOfEachTable) {
    // The three tables share the name DREVINA but not their layout. DR_ZKR and its colour stand at
    // positions 2 and 4 in plan_a and at 4 and 3 in plan_b; plan_c is plan_a with TLOUSTKA added
    // at position 5.
    const stdfs::path a = dir_.path() / "plan_a", b = dir_.path() / "plan_b", c = dir_.path() / "plan_c";
    for (const auto& slozka : {a, b, c}) stdfs::create_directories(slozka);
    sql(a, "CREATE TABLE DREVINA (ID INTEGER, VAZBA INTEGER, DR_ZKR TEXT, ZAST INTEGER, DR_ZKR_br INTEGER)");
    sql(b, "CREATE TABLE DREVINA (ID INTEGER, ZAST INTEGER, VAZBA INTEGER, DR_ZKR_br INTEGER, DR_ZKR TEXT)");
    sql(c, "CREATE TABLE DREVINA (ID INTEGER, VAZBA INTEGER, DR_ZKR TEXT, ZAST INTEGER, DR_ZKR_br INTEGER, "
           "TLOUSTKA INTEGER)");
    // Gives the positions of a column and of its colour column in the plan. The pair -2, -2 means
    // that the plan has no entry for the column, as for TLOUSTKA in the first two tables.
    auto poloha = [](const std::vector<gen98::Sloupec>& plan, std::string_view sloupec) {
        for (const auto& s : plan)
            if (s.radek->sloupec == sloupec) return std::make_pair(s.pole, s.barva);
        return std::make_pair(-2, -2);
    };
    // Folders a and b come round a second time, after plans for the other layouts have been made.
    // A plan kept under the table name alone would give wrong positions here.
    for (const auto& slozka : {a, b, c, a, b}) {
        db::Table t(slozka.string(), "DREVINA.DB");
        t.open();
        gen98::Sloupce98 sloupce;  // a new operation
        const auto& plan = sloupce.Plan(t, TDrevina::staticClass());
        EXPECT_EQ(poloha(plan, "DR_ZKR"), std::make_pair(t.fieldIndex("DR_ZKR"), t.fieldIndex("DR_ZKR_br")));
        EXPECT_EQ(poloha(plan, "ZAST").first, t.fieldIndex("ZAST"));
        EXPECT_EQ(poloha(plan, "TLOUSTKA").first, slozka == c ? 5 : -2);
    }
}

// The rows do hold colours, number 5 at three levels. Missing attribute sets are therefore the
// work of the flag, which the second load with colours on confirms by finding clAqua in the same
// rows.
TEST_F(Gen98IO, LoadingWithoutColoursMakesNoAttributeSets) {
    sql(data(),
        "INSERT INTO ODDELENI (ID, VAZBA, ODD, ODD_br) VALUES (10, 1, 5, 5);"
        "INSERT INTO DILEC (ID, VAZBA, DIL, DIL_br) VALUES (20, 10, 'a', 5);"
        "INSERT INTO POROST (ID, VAZBA, POR, POR_br) VALUES (30, 20, '1', 5);");
    reopen();
    auto odd = nacti(true);
    ASSERT_TRUE(odd);
    EXPECT_EQ(VlastnostiPrvku(odd.get()), nullptr);
    EXPECT_EQ(VlastnostiPrvku(odd->Dilec()->Porost()), nullptr);
    auto znovu = nacti(false);
    EXPECT_EQ(BarvaVlastnosti(znovu->Dilec()->Porost(), "POR"), clAqua);
}

// --- The unit header --------------------------------------------------------------------------------

TEST_F(Gen98IO, HeaderReadsItsDefaultsAndStopsAtTheFirstMissingColumn) {
    // Each case pairs the stored values with those expected after loading. An origin of "0" or an
    // empty one reads as KEV 98, a small "a" reads as A, and an unknown "x" falls back to N.
    struct Pripad {
        const char* puvod;
        const char* lho;
        const char* puvodCteny;
        const char* lhoCteny;
    } pripady[] = {{"0", "a", "KEV 98", "A"}, {"", "x", "KEV 98", "N"}, {"LHP 160", "A", "LHP 160", "A"}};
    for (const auto& p : pripady) {
        sql(data(), std::string("UPDATE LHC SET Puv_Dat = '") + p.puvod + "', LHO = '" + p.lho + "', ETAT = 5");
        m_->TB_LHC.refresh();
        TLHCMoje lhc;
        NactiLHC_DB98(lhc, *m_);
        EXPECT_EQ(lhc.PUVOD_DAT, p.puvodCteny);
        EXPECT_EQ(lhc.LHO, p.lhoCteny);
        EXPECT_EQ(lhc.ETAT, 5);
        EXPECT_EQ(lhc.LHC_KOD, 901);
    }

    // Without ETAT_TVYB: ETAT is read, the properties after it keep their values.
    m_->ZavriData();
    auto d = db::Database::openFolder(data());
    d->dropFields("LHC", {"ETAT_TVYB", "LHO"});
    m_->TB_LHC.open();
    sql(data(), "UPDATE LHC SET ETAT = 7, LHC_MAX = 3");
    m_->TB_LHC.refresh();
    TLHCMoje lhc;
    // The table holds LHC_MAX = 3 and the object 99. Keeping 99 shows that the property was not
    // read at all, which a default of 0 could not tell from a failed read.
    lhc.LHC_MAX = 99;
    NactiLHC_DB98(lhc, *m_);
    EXPECT_EQ(lhc.ETAT, 7);
    EXPECT_EQ(lhc.LHC_MAX, 99);
    EXPECT_EQ(lhc.LHO, "N");

    // Writing adds LHO; the flag is stored once the columns before it are there.
    lhc.SetPropertyValue("LHO", "A");
    lhc.LHC_NAZ = "Nový";
    // The first save runs while ETAT_TVYB is still missing. It creates the LHO column but does not
    // get as far as filling it, so the column is found empty below.
    UlozLHC_DB98(lhc, *m_);
    m_->TB_LHC.close();
    // With ETAT_TVYB back in the table, the second save reaches LHO and stores A. The database
    // handle `d` has been kept since the columns were dropped.
    d->addFields("LHC", {{"ETAT_TVYB", db::FieldType::Integer}});
    db::Table t(data().string(), "LHC.DB");
    t.open();
    EXPECT_TRUE(t.hasField("LHO"));
    EXPECT_EQ(t.field("LHO").asString(), "");
    m_->TB_LHC.open();
    UlozLHC_DB98(lhc, *m_);
    t.refresh();
    EXPECT_EQ(t.field("LHO").asString(), "A");
    EXPECT_EQ(t.field("LHC_NAZ").asString(), "Nový");
    // The save updated the unit's own row: the ID is still 1 and no second row was added.
    EXPECT_EQ(t.field("ID").asInteger(), 1);
    EXPECT_EQ(t.recordCount(), 1);
}

// --- Writers ----------------------------------------------------------------------------------------

TEST_F(Gen98IO, WholeSaveWritesTheConversionsOfTheRowWriters) {
    TLHCMoje lhc;
    TOddeleni* odd = oddeleni(lhc, {{"SM", 60}, {"BK", 30}, {"DB", 10}});
    TEtaz* e = etaz(odd);
    // The thinned area belongs to the storey, while every species gets a proposal row of its own.
    // The first row carries the 2.5 and the others 0, so that the areas still add up to 2.5.
    e->TV_P = 2.5;
    e->Rok_zjisteni_zasoby = 2007;
    for (int i = 0; i < 3; ++i) {
        TDrevina* d = e->DrevinaDlePoradi(i);
        d->TV = 10 + i;
        d->ZasCel = 100;
    }
    e->DrevinaDlePoradi(1)->SetPropertyValue("IMISE", "0/1");
    TPorost* por = odd->Dilec()->Porost();
    // Five notes become rows 0 to 4 of POR_POZN. The end of the test cuts them down to three.
    for (const char* r : {"a", "b", "c", "d", "e"}) por->POR_TEXT()->NextValue(r);
    // A storey a walker made on demand holds no data and is not written.
    TPorostniSkupina* psk = por->PorostniSkupina();
    psk->EtazMN()->NovyPrvek("9");
    static_cast<TLesniPrvek*>(psk->EtazMN()->Etaz())->OznacNaZadost();
    // From here on volumes are stored without bark. Loading must turn them back, so the 100 set
    // above is expected again after the round through the table.
    UkladatOdkorneno() = true;

    ASSERT_TRUE(UlozOddeleni_DB98(*odd, *m_, false));
    // A RId of -1 means that the element has no row yet. The save writes the new IDs back into the
    // tree, and the links of the children with them, which a later incremental save relies on.
    EXPECT_NE(e->RId, -1);
    EXPECT_EQ(e->DrevinaDlePoradi(0)->Vazba, e->RId);

    auto v = vypis(data());
    EXPECT_EQ(v["ETAZ"].size(), 1u);
    db::Table dr(data().string(), "DREVINA.DB");
    // The index on ID makes the rows come in the order they were written: SM first, then BK with
    // its IMISE, where "0/1" is stored without the slash.
    dr.setIndexFieldNames("ID");
    dr.open();
    // SM: 100 m3 stored as 91 and the mark "5"; the broadleaf takes its own factor.
    EXPECT_EQ(dr.field("DR_ZAS_CELK").asInteger(), 91);
    EXPECT_EQ(dr.field("STAV_ZPRAC").asString(), "5");
    dr.next();
    EXPECT_EQ(dr.field("IMISE").asString(), "01");
    db::Table n(data().string(), "NAVRH.DB");
    n.setIndexFieldNames("ID");
    n.open();
    std::vector<double> plochy;
    for (n.first(); !n.eof(); n.next())
        if (n.field("N_Druh_vykonu").asInteger() == 11) plochy.push_back(n.field("N_Plocha").asFloat());
    EXPECT_EQ(plochy, (std::vector<double>{2.5, 0, 0}));
    db::Table et(data().string(), "ETAZ.DB");
    et.open();
    // The reverse of loading: 2007 is stored as its last two digits, 7.
    EXPECT_EQ(et.field("Rok_zjisteni_zasoby").asInteger(), 7);

    // Read back with bark again.
    auto znovu = nacti();
    EXPECT_EQ(etaz(znovu.get())->DrevinaDlePoradi(0)->ZasCel, 100);

    // Five text lines saved as three keep the rows 0, 1, 2.
    while (por->POR_TEXT()->MemberCount() > 3) por->POR_TEXT()->FreeElement(por->POR_TEXT()->Member(3));
    por->SetBylEditovan(true);
    ASSERT_TRUE(UlozZmeny_DB98(*odd, *m_, false));
    db::Table pozn(data().string(), "POR_POZN.DB");
    pozn.open();
    // The IDs are joined in the order of the table, so a left-over row 3 or 4, or a row stored
    // twice, would lengthen the string.
    std::string id;
    for (pozn.first(); !pozn.eof(); pozn.next()) id += pozn.field("ID").asString();
    EXPECT_EQ(id, "012");
}

// Two compartments are saved one after the other, because the second save must go on from the
// counters left by the first. A counter that lags behind would hand out an ID twice; one that runs
// ahead would not match max(ID).
TEST_F(Gen98IO, WholeSavesLeaveEveryCounterAtTheLastIdItGave) {
    TLHCMoje jednotky[2];
    for (int cislo : {5, 6}) {
        TOddeleni* odd = oddeleni(jednotky[cislo - 5], {{"SM", 60}, {"BK", 40}});
        odd->SetODD(cislo);
        TEtaz* e = etaz(odd);
        e->TV_P = 1.0;
        e->PRO_P = 0.5;
        TPorost* por = odd->Dilec()->Porost();
        por->ZvlStMN()->NovyPrvek("29");
        por->ZvlStMN()->ZvlSt()->SetZVL_STATUT("29");
        ASSERT_TRUE(UlozOddeleni_DB98(*odd, *m_, false));
        EXPECT_EQ(por->ZvlStMN()->ZvlSt()->Vazba, por->RId);
    }
    // Gives the first field of the first row as a number, which is enough for the counts and
    // maxima asked for below.
    auto cislo = [&](const std::string& dotaz) {
        db::Query q(data().string());
        q.setSql(dotaz);
        q.open();
        return q.field(0).asInteger();
    };
    for (const char* t : {"ODDELENI", "DILEC", "POROST", "PS", "PS_POZN", "ETAZ", "DREVINA", "NAVRH", "ZvlSt"}) {
        // The counter table knows ZvlSt under the key ZVL_STAT. Other keys are the table name cut
        // to eight characters, which changes none of the names in this list, as ODDELENI has just
        // eight.
        const std::string klic = std::string(t) == "ZvlSt" ? "ZVL_STAT" : std::string(t).substr(0, 8);
        EXPECT_EQ(cislo("SELECT ID FROM \"ID\" WHERE Tabulka = '" + klic + "'"),
                  cislo(std::string("SELECT max(ID) FROM \"") + t + "\""))
            << t;
        EXPECT_EQ(cislo(std::string("SELECT count(*) - count(DISTINCT ID) FROM \"") + t + "\""), 0) << t;
    }
    // Two species with thinning and the cleaning row of each storey.
    EXPECT_EQ(cislo("SELECT count(*) FROM \"NAVRH\""), 6);
    EXPECT_EQ(cislo("SELECT count(*) FROM \"ZvlSt\""), 2);
}

// The tree is saved, loaded, saved into a second data set and loaded from there. The two loaded
// trees are compared, not the one built by hand, so both sides have been through the loader.
TEST_F(Gen98IO, RoundTripKeepsTheTreeWithItsColours) {
    TLHCMoje lhc;
    TOddeleni* odd = oddeleni(lhc, {{"SM", 70}, {"SM", 30}});
    TEtaz* e = etaz(odd);
    e->DrevinaDlePoradi(1)->PROC_SOUS = 100;
    e->TV_P = 1.0;
    // The two SM rows get different volumes, 5 and 8. If the pairing of proposal rows with species
    // were swapped on the way, the checks at the end would find it.
    e->DrevinaDlePoradi(0)->TV = 5;
    e->DrevinaDlePoradi(1)->TV = 8;
    e->DrevinaDlePoradi(0)->PoskozeniMN()->NovyPrvek("4");
    e->DrevinaDlePoradi(0)->Poskozeni()->SetPOSKOZ_D(4);
    e->DrevinaDlePoradi(0)->Poskozeni()->POSKOZ_R = 20;
    ZajistiVlastnosti(e);
    NastavBarvuVlastnosti(e, "VEK", clAqua);
    TPorost* por = odd->Dilec()->Porost();
    por->BezlesiMN()->NovyPrvek("3");
    por->Bezlesi()->SetBZL(3);
    ZajistiVlastnosti(por->Bezlesi());
    NastavBarvuVlastnosti(por->Bezlesi(), "LT_BZL", clYellow);
    por->Bezlesi()->SetLT("1a1");
    ASSERT_TRUE(UlozOddeleni_DB98(*odd, *m_, false));

    auto prvni = nacti();
    // Into a second data set founded from the templates.
    const stdfs::path druhy = dir_.path() / "druha" / "zdroj";
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", druhy);
    kopirujSlozku(program() / "PRAZDDATA" / "MRV", dir_.path() / "druha" / "MRV");
    // Two modules are open at once from here. The first is moved to database names of its own
    // before the settings are pointed at the second folder and `cil` is created.
    m_->PresmerujDatabazi(TOvr98::Databaze::Data, "Io_kvV");
    m_->PresmerujDatabazi(TOvr98::Databaze::MRV, "Io_MRVV");
    m_->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Io_CisV");
    zapisQdn("PATH=" + druhy.string(), "NE");
    TOvr98 cil;
    // The second data set starts without a unit. It gets one with the same ID, and the cursor of
    // `cil` is set on it just as SetUp does for the first module.
    sql(druhy, "INSERT INTO LHC (ID, LHC_KOD) VALUES (1, 901)");
    cil.TB_LHC.refresh();
    cil.TB_LHC.first();
    ASSERT_TRUE(UlozOddeleni_DB98(*prvni, cil, false));
    cil.TB_ODD.first();
    auto druhe = NactiOddeleni_DB98(cil, false);
    ASSERT_TRUE(druhe);
    EXPECT_EQ(strom(druhe.get()), strom(prvni.get()));
    // Equal texts alone would also result if both loads had lost the colours. This line makes sure
    // that the yellow set above is really in the text, where it appears as 2.
    EXPECT_NE(strom(prvni.get()).find("[VLAS LT_BZL=2]"), std::string::npos);
    TEtaz* e2 = etaz(druhe.get());
    EXPECT_EQ(e2->DrevinaDlePoradi(1)->TV, 8);
    EXPECT_EQ(e2->DrevinaDlePoradi(1)->PROC_SOUS, 100);
}

// --- Incremental save -------------------------------------------------------------------------

class Gen98Zmeny : public Gen98IO {
protected:
    void SetUp() override {
        Gen98IO::SetUp();
        // The unit built here ends with SetUp, and its tree with it. The tests work on `odd_`,
        // which is loaded from the tables and so carries the IDs and links of real rows. The
        // snapshot is taken last, so later differences come from the test's own saves.
        TLHCMoje lhc;
        TOddeleni* odd = oddeleni(lhc, {{"SM", 70}, {"BK", 30}});
        TEtaz* e = etaz(odd);
        e->TV_P = 1.0;
        e->DrevinaDlePoradi(0)->TV = 5;
        e->DrevinaDlePoradi(1)->TV = 3;
        e->DrevinaDlePoradi(0)->PoskozeniMN()->NovyPrvek("4");
        e->DrevinaDlePoradi(0)->Poskozeni()->SetPOSKOZ_D(4);
        TPorost* por = odd->Dilec()->Porost();
        por->Kategorie1MN()->NovyPrvek("10");
        por->Kategorie1MN()->Kategorie1()->KATEGORIE = "10";
        ASSERT_TRUE(UlozOddeleni_DB98(*odd, *m_, false));
        odd_ = nacti();
        ASSERT_TRUE(odd_);
        pred_ = vypis(data());
    }
    // Goes through the current group. A test that adds a group must fetch its storey or species
    // before that, since afterwards the path leads into the new group.
    TEtaz* e() { return etaz(odd_.get()); }

    std::unique_ptr<TOddeleni> odd_;
    std::map<std::string, std::multiset<std::string>> pred_;
};

TEST_F(Gen98Zmeny, OneChangedSpeciesRewritesOnlyItsRow) {
    TDrevina* sm = e()->DrevinaDlePoradi(0);
    sm->ZAST = 65;
    sm->SetBylEditovan(true);
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    const auto zmeny = nove(pred_, vypis(data()));
    ASSERT_EQ(zmeny.size(), 1u) << testing::PrintToString(zmeny);
    // The row is found under the ID the species had when loaded, so it was rewritten in place and
    // not deleted and added under a new number.
    EXPECT_NE(zmeny[0].find("DREVINA: ID=" + std::to_string(sm->RId) + ";"), std::string::npos);
    EXPECT_NE(zmeny[0].find("ZAST=65;"), std::string::npos);
}

TEST_F(Gen98Zmeny, APhantomStoreyBesideAChangedSpeciesIsNotWritten) {
    // A walker made a storey on demand in the group whose species changed.
    TPorostniSkupina* psk = odd_->Dilec()->Porost()->PorostniSkupina();
    psk->EtazMN()->NovyPrvek("9");
    TEtaz* fantom = psk->EtazMN()->Etaz();
    // Guards the test itself: the storey marked below must be the new one, not the storey that
    // holds the changed species.
    ASSERT_NE(fantom, e());
    static_cast<TLesniPrvek*>(fantom)->OznacNaZadost();
    TDrevina* sm = e()->DrevinaDlePoradi(0);
    sm->ZAST = 65;
    sm->SetBylEditovan(true);
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    std::set<std::string> tabulky;
    for (const auto& z : nove(pred_, vypis(data()))) tabulky.insert(z.substr(0, z.find(':')));
    EXPECT_EQ(tabulky, (std::set<std::string>{"DREVINA"}));
    // Skipping the storey leaves it as it was, without an ID and still marked as new, so nothing
    // in memory claims that it has a row.
    EXPECT_EQ(fantom->RId, -1);
    EXPECT_TRUE(fantom->BylNoveVytvoren());
}

TEST_F(Gen98Zmeny, AChangedStoreyRewritesItsRowAndANewGroupGetsNewRows) {
    // The storey is changed before the new group is added, because e() follows the current group.
    // The group has no edited flag set by the test; being new is enough for it to be saved.
    e()->ETAZ_PP = 1.5;
    e()->SetBylEditovan(true);
    TPorost* por = odd_->Dilec()->Porost();
    por->PorostniSkupinaMN()->NovyPrvek("2");
    por->PorostniSkupina()->SetPSK("2");
    por->PorostniSkupina()->PSK_TEXT = "nová";
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    const auto zmeny = nove(pred_, vypis(data()));
    std::set<std::string> tabulky;
    for (const auto& z : zmeny) tabulky.insert(z.substr(0, z.find(':')));
    // ETAZ comes from the changed storey, PS and PS_POZN from the new group and its text, and ID
    // from the counters that gave the new rows their numbers.
    EXPECT_EQ(tabulky, (std::set<std::string>{"ETAZ", "ID", "PS", "PS_POZN"})) << testing::PrintToString(zmeny);
    EXPECT_NE(por->PorostniSkupina()->RId, -1);
    EXPECT_EQ(por->PorostniSkupina()->Vazba, por->RId);
}

TEST_F(Gen98Zmeny, AnUnknownLinkGivesTheMessageAndChangesNothing) {
    // The only unit in the data set has ID 1, so a link of 77 leads nowhere. The edit on the
    // species makes sure that there would be something to write.
    odd_->Vazba = 77;
    e()->DrevinaDlePoradi(0)->ZAST = 1;
    e()->DrevinaDlePoradi(0)->SetBylEditovan(true);
    EXPECT_FALSE(UlozZmeny_DB98(*odd_, *m_, false));
    EXPECT_EQ(vypis(data()), pred_);
    const auto z = zpravy();
    ASSERT_FALSE(z.empty());
    EXPECT_EQ(z.back(), " Nepodařilo se mi nastavit oddělení 5 pravděpodobně není vyplněna vazba v tabulce "
                        "ODDELENI.DB. Změny nebudou uloženy.");
}

TEST_F(Gen98Zmeny, ASpeciesChangedAfterTheWholeSaveAndOneDeletedReachTheTables) {
    // The tree that was saved whole, changed and saved again.
    TLHCMoje lhc;
    // This compartment is saved beside the one from SetUp. It has not been loaded back, so the
    // incremental save depends on the IDs that the whole save wrote into the tree.
    TOddeleni* odd = oddeleni(lhc, {{"SM", 70}, {"BK", 30}});
    etaz(odd)->TV_P = 1.0;
    etaz(odd)->DrevinaDlePoradi(1)->TV = 3;
    etaz(odd)->DrevinaDlePoradi(1)->PoskozeniMN()->NovyPrvek("4");
    etaz(odd)->DrevinaDlePoradi(1)->Poskozeni()->SetPOSKOZ_D(4);
    m_->TB_LHC.first();
    ASSERT_TRUE(UlozOddeleni_DB98(*odd, *m_, false));
    TDrevina* sm = etaz(odd)->DrevinaDlePoradi(0);
    sm->ZAST = 55;
    sm->SetBylEditovan(true);
    ASSERT_TRUE(UlozZmeny_DB98(*odd, *m_, false));
    db::Table dr(data().string(), "DREVINA.DB");
    dr.setIndexFieldNames("ID");
    dr.open();
    ASSERT_TRUE(dr.findKey({sm->RId}));
    EXPECT_EQ(dr.field("ZAST").asInteger(), 55);

    TDrevina* bk = etaz(odd)->DrevinaDlePoradi(1);
    // The ID is copied first, as the species is removed from the tree and the save then empties
    // the list of deleted ones. `bk` is not used after OdeberRadek.
    const std::int32_t bkId = bk->RId;
    OdeberRadek(bk);
    ASSERT_EQ(etaz(odd)->SmazanyDrevinaMN()->MemberCount(), 1u);
    ASSERT_TRUE(UlozZmeny_DB98(*odd, *m_, false));
    EXPECT_EQ(etaz(odd)->SmazanyDrevinaMN()->MemberCount(), 0u);
    const auto v = vypis(data());
    for (const auto& [t, radky] : v)
        for (const auto& r : radky) {
            // This catches the damage row, which is linked to the species by VAZBA and has to go
            // with it.
            EXPECT_EQ(r.find("VAZBA=" + std::to_string(bkId) + ";"), std::string::npos) << t << ": " << r;
            if (t == "DREVINA") EXPECT_EQ(r.find("ID=" + std::to_string(bkId) + ";"), std::string::npos);
            // Proposal rows hang on the storey and not on the species, so a link check cannot find
            // them. They are recognised by the storey's ID together with the species code.
            if (t == "NAVRH" && r.find("VAZBA=" + std::to_string(etaz(odd)->RId) + ";") != std::string::npos)
                EXPECT_EQ(r.find("N_Zkratka_Dreviny=BK"), std::string::npos) << r;
        }
}

TEST_F(Gen98Zmeny, ADeletedStandLeavesNoRowOfItsSubtree) {
    TDilec* dil = odd_->Dilec();
    OdeberRadek(dil->Porost());
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    const auto v = vypis(data());
    // Deleting the stand has to clear several levels below it. Tables left empty have no key in
    // the snapshot, hence the count() before at().
    for (const char* t : {"POROST", "PS", "PS_POZN", "ETAZ", "DREVINA", "NAVRH", "POSKOZ", "PREKRYV", "POR_POZN"})
        EXPECT_EQ(v.count(t) ? v.at(t).size() : 0u, 0u) << t;
    EXPECT_EQ(v.at("DILEC").size(), 1u);
}

TEST_F(Gen98Zmeny, AFailureAtTheLastSpeciesLeavesTheDataSetAsItWas) {
    // Both species are fetched before the new group becomes current. The SM edit is valid and
    // comes first, so the test also shows that work already done is undone when a later species
    // fails.
    TDrevina* sm = e()->DrevinaDlePoradi(0);
    TDrevina* bk = e()->DrevinaDlePoradi(1);
    const auto rid = bk->RId;
    sm->ZAST = 1;
    sm->SetBylEditovan(true);
    bk->VYB_STR = "příliš dlouhé";  // wider than the column
    bk->SetBylEditovan(true);
    TPorost* por = odd_->Dilec()->Porost();
    por->PorostniSkupinaMN()->NovyPrvek("2");
    por->PorostniSkupina()->SetPSK("2");
    EXPECT_FALSE(UlozZmeny_DB98(*odd_, *m_, false));
    // The species is named in the message with the steps its save passed.
    const auto z = zpravy();
    EXPECT_NE(std::find(z.begin(), z.end(), "caj" + bk->CeleOznaceni() + "** 1 6 8"), z.end())
        << testing::PrintToString(z);
    EXPECT_EQ(vypis(data()), pred_);
    // The tree must go back as well as the tables. Had the new group kept the ID given to it
    // during the failed save, the next save would take it for a stored row and look for a row that
    // does not exist.
    EXPECT_EQ(bk->RId, rid);
    EXPECT_EQ(por->PorostniSkupina()->RId, -1);
    EXPECT_TRUE(por->PorostniSkupina()->BylNoveVytvoren());
    // After the failure the module still writes, and writes all the failed
    // save had to: nothing was forgotten.
    bk->VYB_STR = "1";
    // Only the text that was too long is corrected. No flag is set again, so the SM edit and the
    // new group reach the tables because the failed save left their marks in place.
    EXPECT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    EXPECT_NE(por->PorostniSkupina()->RId, -1);
    db::Table dr(data().string(), "DREVINA.DB");
    dr.setIndexFieldNames("ID");
    dr.open();
    ASSERT_TRUE(dr.findKey({sm->RId}));
    EXPECT_EQ(dr.field("ZAST").asInteger(), 1);
}

TEST_F(Gen98Zmeny, ChangesMadeAfterASaveOfTheChangesAreFoundByTheNext) {
    e()->DrevinaDlePoradi(0)->ZAST = 60;
    e()->DrevinaDlePoradi(0)->SetBylEditovan(true);
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    e()->DrevinaDlePoradi(0)->SetBylEditovan(false);
    // A save with nothing changed comes between the first edit and the cases below, so they also
    // show that such a save does not hide later changes.
    ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    struct Pripad {
        const char* co;
        std::function<void()> zmena;
        std::set<std::string> tabulky;  // the tables with rows new or changed
    };
    // The cases run in this order on one tree, each on the state left by the one before. The new
    // damage leaves two POSKOZ rows, so after the deletion one remains. A deletion adds no row,
    // hence the empty set of tables.
    const std::vector<Pripad> pripady = {
        {"an edited species",
         [&] {
             e()->DrevinaDlePoradi(1)->ZAST = 35;
             e()->DrevinaDlePoradi(1)->SetBylEditovan(true);
         },
         {"DREVINA"}},
        {"a new damage",
         [&] {
             e()->DrevinaDlePoradi(1)->SetBylEditovan(false);
             e()->DrevinaDlePoradi(1)->PoskozeniMN()->NovyPrvek("6");
             e()->DrevinaDlePoradi(1)->Poskozeni()->SetPOSKOZ_D(6);
         },
         {"POSKOZ"}},
        {"a deleted damage", [&] { OdeberRadek(e()->DrevinaDlePoradi(0)->Poskozeni()); }, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(p.co);
        // The snapshot is taken anew for each case, so that the changes of the earlier cases are
        // not counted again.
        const auto pred = vypis(data());
        p.zmena();
        ASSERT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
        const auto po = vypis(data());
        std::set<std::string> tabulky;
        for (const auto& z : nove(pred, po)) tabulky.insert(z.substr(0, z.find(':')));
        EXPECT_EQ(tabulky, p.tabulky);
        // For the deletion the empty set would also fit a save that did nothing, so the number of
        // damage rows must have dropped by one.
        if (p.tabulky.empty()) EXPECT_EQ(po.at("POSKOZ").size() + 1, pred.at("POSKOZ").size());
    }
}

TEST_F(Gen98Zmeny, ACompartmentWithNothingToSaveTakesNoTransaction) {
    // Another program holds the data set's write lock: a transaction would
    // wait for it, a save of no changes only reads.
    sqlite3* jiny = nullptr;
    ASSERT_EQ(sqlite3_open_v2((data() / db::kTablesFileName).c_str(), &jiny, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, while other connections can still read. A
    // save that opened a write transaction of its own could not get the lock and would fail.
    ASSERT_EQ(sqlite3_exec(jiny, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(UlozZmeny_DB98(*odd_, *m_, false));
    // An unknown link is told all the same.
    odd_->Vazba = 77;
    EXPECT_FALSE(UlozZmeny_DB98(*odd_, *m_, false));
    // The lock is given up before the tables are read for the comparison with the snapshot.
    sqlite3_exec(jiny, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(jiny);
    EXPECT_EQ(vypis(data()), pred_);
    ASSERT_FALSE(zpravy().empty());
    EXPECT_NE(zpravy().back().find("Nepodařilo se mi nastavit oddělení 5"), std::string::npos);
}

// --- Code lists ------------------------------------------------------------------------------------

TEST_F(Gen98IO, ForestManagersKeepTheirRowsAndOthersAreNumbered) {
    sql(mrv(), "INSERT INTO OLH (KOD, POPIS, ICO_RC, OKR_URAD, CIS_LIC) VALUES"
               " ('0', 'Novák', '12345678', 'OU1', 'L1'), ('1', 'Dvořák', '87654321', 'OU2', 'L2')");
    const auto pred = vypis(mrv())["OLH"];
    {
        // Loading and saving the list unchanged must give back the same rows, including the
        // columns for the office and the licence. The block ends the life of this list before a
        // new one is built below.
        TCiselVamir k;
        NactiCiselniky_DB98(k, *m_);
        ASSERT_EQ(k.SeznamOLH()->MemberCount(), 2u);
        UlozCiselniky_DB98(k, *m_);
    }
    m_->TB_OLH.close();
    EXPECT_EQ(vypis(mrv())["OLH"], pred);

    TCiselVamir k;
    // These managers do not come from the table. They are numbered 0 and 1 in the order of the
    // list, and the code given to them here is stored in ICO_RC. The two former rows are gone,
    // since the save writes the list as a whole.
    for (const char* kod : {"57", "12"}) {
        k.SeznamOLH()->NovyPrvekVzdy(kod);
        static_cast<TOLH*>(k.SeznamOLH()->AktualniPrvek())->KOD = kod;
    }
    UlozCiselniky_DB98(k, *m_);
    m_->TB_OLH.close();
    db::Table t(mrv().string(), "OLH.DB");
    t.open();
    std::string s;
    for (t.first(); !t.eof(); t.next()) s += t.field("KOD").asString() + ":" + t.field("ICO_RC").asString() + ";";
    EXPECT_EQ(s, "0:57;1:12;");
}

// Loading twice into one object does not replace the lists: the CisSCHU and MZD lists double,
// while the management group keeps its single entry. A caller who wants fresh lists needs a new
// TCiselVamir.
TEST_F(Gen98IO, CodeListsLoadTheirRowsAndAppendOnASecondLoad) {
    sql(mrv(), "INSERT INTO MEL_DREV (Cislo_HS, Mel_dr1, Mel_dr2, MZD, LT) VALUES (1, 'BK', '', 20, ' 1A, 2B X ');"
               "INSERT INTO TAB_HS (CISLO_HS, NAZEV_HS, OBMYTI, POD_MEL_DR) VALUES (13, 'kyselá', 100, 25);"
               "INSERT INTO CisSCHU (SCHU_KOD, SCHU_NAZEV) VALUES (0, 'Není SCHU'), (5, 'Smlouva')");
    TCiselVamir k;
    NactiCiselniky_DB98(k, *m_);
    ASSERT_GE(k.MZDHospSoubMN()->MemberCount(), 1u);
    auto* hs = static_cast<TCisHs*>(k.CisHsMN()->Member(0));
    // The value is the POD_MEL_DR of the TAB_HS row, not the 20 that the MEL_DREV row has in its
    // MZD column.
    EXPECT_EQ(hs->MZD, 25);
    const auto schu = k.CisSCHUMN()->MemberCount();
    EXPECT_EQ(schu, 2u);
    const auto mzd = k.MZDHospSoubMN()->MemberCount();
    NactiCiselniky_DB98(k, *m_);
    EXPECT_EQ(k.CisHsMN()->MemberCount(), 1u);
    EXPECT_EQ(k.CisSCHUMN()->MemberCount(), 2 * schu);
    EXPECT_EQ(k.MZDHospSoubMN()->MemberCount(), 2 * mzd);
}

}  // namespace
}  // namespace fptest

namespace fptest {
namespace {

TEST_F(Gen98IO, StoreyYearsAndTheStandsStatusFollowTheirRules) {
    // The years test the limit for two-digit values: 0 to 49 belong to the 2000s and 50 to the
    // 1900s, while a full year such as 1995 is taken as it is.
    sql(data(),
        "INSERT INTO ODDELENI (ID, VAZBA, ODD) VALUES (10, 1, 5);"
        "INSERT INTO DILEC (ID, VAZBA, DIL) VALUES (20, 10, 'a');"
        "INSERT INTO POROST (ID, VAZBA, POR, ZVL_STATUS) VALUES (30, 20, '1', '7');"
        "INSERT INTO ZvlSt (VAZBA, ID, ZVL_STATUT) VALUES (30, 1, '29');"
        "INSERT INTO PS (ID, VAZBA, PSK) VALUES (40, 30, '1'), (42, 30, '2');"
        "INSERT INTO ETAZ (ID, VAZBA, ETAZ, Rok_zjisteni_zasoby) VALUES"
        "  (50, 40, '1', 0), (51, 40, '2', 49), (52, 40, '3', 50), (53, 40, '4', 1995), (54, 42, '5', 7);");
    reopen();
    auto odd = nacti();
    TPorost* por = odd->Dilec()->Porost();
    // The stand's column named a status no row holds: the row's status takes its place.
    ASSERT_EQ(por->ZvlStMN()->MemberCount(), 1u);
    EXPECT_EQ(por->ZvlStDlePoradi(0)->GetZVL_STATUT(), "7");
    // Replacing the status changes the stand in memory, and the load marks it as edited so that
    // the next incremental save stores the correction.
    EXPECT_TRUE(por->GetBylEditovan());
    TPorostniSkupina* psk = por->PorostniSkupinaDlePoradi(0);
    std::vector<int> roky;
    for (int i = 0; i < 4; ++i) roky.push_back(psk->EtazDlePoradi(i)->Rok_zjisteni_zasoby);
    EXPECT_EQ(roky, (std::vector<int>{2000, 2049, 1950, 1995}));

    // Merging groups after loading as an outside table lists them.
    const stdfs::path venku = dir_.path() / "venku";
    stdfs::create_directories(venku);
    // The row asks for groups 1 and 2 of compartment 5, part a, to be joined. Its POROST is 'x'
    // while the stand is called 1, and the merge is expected all the same.
    sql(venku, "CREATE TABLE PORADI (ODDELENI INTEGER, POROST CHAR(5), DILEC CHAR(5), SKUPINA CHAR(20));"
               "INSERT INTO PORADI VALUES (5, 'x', 'a', '1/2')");
    NactiPoradiSkupin((venku / "PORADI.DB").string(), *odd);
    EXPECT_EQ(por->PorostniSkupinaMN()->MemberCount(), 1u);
    // The four storeys of group 1 and the one of group 2 end up together in the group that
    // remains.
    EXPECT_EQ(por->PorostniSkupinaDlePoradi(0)->EtazMN()->MemberCount(), 5u);
}

}  // namespace
}  // namespace fptest
