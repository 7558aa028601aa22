// The conversions between generation-97 and generation-98 data sets, on
// small data sets written by the data modules themselves.
#include "forest/db/Sp_ovr.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/ZapisOra.h"
#include "platform/db/query.h"
#include "forest/db/dtbles97.h"
#include "platform/text/text.h"
#include "programs/tessaro/Konverze.h"
#include "tests/forest/db/viz_celek.h"
#include "tests/forest/db/viz_server.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

// The fixtures folder lies two levels below the root that holds resources, so parent_path is taken
// twice. A trailing slash in FP_FIXTURES_DIR would use up one of the two steps.
const stdfs::path SchemaGen97 =
    stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";

// Data modules find their folder through the setting that nastavData writes, so each test sets the
// path first and creates the module next. A conversion between two sets opens the source under its
// own path and then switches the setting to the target.
class Konverze : public TessaroFixture {
protected:
    // Each set gets its own parent folder, because zalozData97 also fills a sibling folder "MRV".
    // Sets "a" and "b" would otherwise share it.
    stdfs::path slozka(const std::string& sada) const { return dir_.path() / sada / "zdroj"; }
    void nastavData(const stdfs::path& s) { zapisQdn("PATH=" + s.string(), "NE"); }

    // A generation-97 data set with the unit 901 "Bor"; with compartments
    // 3 and 8 as the generation-98 sets of the fixture have them.
    void zalozData97(const stdfs::path& s, bool sOddelenimi) {
        // Both folders receive the generation-97 tables. Without compartments the method stops
        // right after this, leaving empty tables and the path setting unchanged.
        for (const stdfs::path& p : {s, s.parent_path() / "MRV"}) {
            stdfs::create_directories(p);
            platform::db::Database::openFolder(p)->runSchemaFile(SchemaGen97);
        }
        if (!sOddelenimi) return;
        // The unit row goes in by SQL, because the module below is positioned on it before the
        // compartments are stored.
        sql(s, "INSERT INTO LHC (ID, LHC_KOD, LHC_NAZ, Puv_Dat, ETAT_TO, ETAT_TV) VALUES (1, 901, 'Bor', '0', 5, 6)");
        nastavData(s);
        forest::TOvr modul;
        modul.Tb_LHC.open();
        modul.Tb_LHC.first();
        forest::TLHCMoje lhc;
        // The third argument comes back as the storey's age: compartments 3 and 8 get 63 and 68,
        // which the tests expect. A failed ASSERT here leaves only this helper, and the calling
        // test runs on.
        for (int cislo : {3, 8}) {
            forest::TOddeleni* odd = noveOddeleni(lhc, cislo, 60 + cislo);
            ASSERT_TRUE(forest::UlozOddeleni_db(*odd, modul));
        }
    }
    // "<LHC_KOD> <LHC_NAZ>", then "<ODD><DIL>:<VEK>/<DR_ZKR><ZAST>" of
    // the first storey's first species.
    std::vector<std::string> obsah97(const stdfs::path& s) {
        // Reading a set also leaves the path setting pointing at it, so a test that goes on to
        // open another set must call nastavData again.
        nastavData(s);
        forest::TOvr modul;
        modul.Tb_LHC.open();
        modul.Tb_LHC.first();
        forest::TLHCMoje lhc;
        forest::NactiLHC_db(lhc, modul);
        std::vector<std::string> out{std::to_string(lhc.LHC_KOD) + " " + lhc.LHC_NAZ};
        modul.TB_ODD.open();
        modul.TB_ODD.first();
        // The loop starts from the first compartment row and ends when the reader returns null.
        while (auto odd = forest::NactiOddeleni_db(modul)) {
            // Index 0 is taken at each level without a null check, so every compartment read here
            // needs at least one sub-compartment, stand, group, storey and species.
            auto* dil = odd->DilecDlePoradi(0);
            auto* por = dil->PorostDlePoradi(0);
            auto* e = por->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
            auto* dr = e->DrevinaDlePoradi(0);
            // Compartment 3, sub-compartment "a", age 63 and species SM with 55 give "3a:63/SM55".
            out.push_back(std::to_string(odd->GetODD()) + dil->GetDIL() + ":" +
                          std::to_string(e->VEK) + "/" + platform::text::trim(dr->GetDR_ZKR()) +
                          std::to_string(dr->ZAST));
        }
        return out;
    }
};

// 97 -> 98 -> 97 keeps the header, the designations and the values; the
// answer to the bark question is still the plan tree's switch afterwards.
TEST_F(Konverze, TheRoundTripThroughGeneration98KeepsKeysAndValues) {
    for (const char* odpoved : {"Ne", "Ano"}) {
        SCOPED_TRACE(odpoved);
        // The folders are removed and the model state is reset, so the pass with "Ano" does not
        // start from the rows or the switch left by the pass with "Ne".
        stdfs::remove_all(dir_.path() / "a");
        stdfs::remove_all(dir_.path() / "b");
        stdfs::remove_all(dir_.path() / "k");
        forest::VychoziStavModelu();
        zalozData97(slozka("a"), true);
        zalozData97(slozka("b"), false);
        zalozData(slozka("k"), {});
        {
            forest::TLesniCelek celek;
            celek.PolePrubehu = &pole_;
            // The generation-97 module is opened while the setting names "a". Only then does the
            // setting move to "k", where the conversion writes.
            nastavData(slozka("a"));
            celek.Ovr();
            nastavData(slozka("k"));
            scripted_->answer(odpoved);
            EXPECT_TRUE(tessaro::KonverzeKev97DoKev98(celek));
            EXPECT_FALSE(celek.MaOvr98());
        }
        EXPECT_EQ(forest::ZasobyBezKury(), std::string(odpoved) == "Ano");
        for (const char* t : {"Pred z kevu 97 načteno oddělení 3", "Z kevu 97 načteno oddělení 8",
                              "Před uložením oddělení 8", "Do kevu 98 uloženo oddělení : 8"})
            EXPECT_TRUE(pole_.ma(t)) << t;
        // The expected values are the same for both answers, so the bark switch must not change
        // what is stored.
        EXPECT_EQ(obsah98(slozka("k")), (std::vector<std::string>{"901 Bor", "3:63/55", "8:68/55"}));
        {
            forest::TLesniCelek celek;
            celek.PolePrubehu = &pole_;
            nastavData(slozka("k"));
            celek.Ovr98();
            nastavData(slozka("b"));
            celek.Ovr();
            EXPECT_TRUE(tessaro::KonverzeKev98DoKev97(celek));
            EXPECT_FALSE(celek.MaOvr98());
        }
        EXPECT_TRUE(pole_.ma("Z kevu 98 načteno oddělení 8"));
        EXPECT_EQ(obsah97(slozka("b")), obsah97(slozka("a")));
        // The literal check matters because the comparison before it would also hold if both sets
        // were wrong in the same way.
        EXPECT_EQ(obsah97(slozka("a")), (std::vector<std::string>{"901 Bor", "3a:63/SM55", "8a:68/SM55"}));
    }
}

TEST_F(Konverze, Generation98IntoGeneration97AddsToWhatTheTargetHolds) {
    zalozData97(slozka("b"), true);
    zalozData(slozka("k"), {5});
    {
        forest::TLesniCelek celek;
        nastavData(slozka("k"));
        celek.Ovr98();
        nastavData(slozka("b"));
        celek.Ovr();
        EXPECT_TRUE(tessaro::KonverzeKev98DoKev97(celek));
    }
    // The header becomes that of the source, 41 Lhota in place of 901 Bor, while compartments 3
    // and 8 stay and 5 is appended.
    EXPECT_EQ(obsah97(slozka("b")),
              (std::vector<std::string>{"41 Lhota", "3a:63/SM55", "8a:68/SM55", "5a:45/SM100"}));
}

// The stand texts of description blocks go into the target's stands of the
// block's compartment and sub-compartment; the source keeps none.
TEST_F(Konverze, DescriptionBlocksBecomeStandTextsOfTheTarget) {
    zalozData(data(), {1, 2});
    const stdfs::path cil = dir_.path() / "data" / "cil";
    zalozData(cil, {});
    // DataNacist names the source and the setting written by zapisQdn names the target; here they
    // are two different folders.
    forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
    zapisQdn("PATH=" + cil.string(), "NE");
    forest::TOwPopisText blok;
    // The first text carries the unit, compartment 1 and sub-compartment "a". The others are the
    // description lines.
    blok.Texty = {"LHC0001   1a", "Smrková tyčovina", "", "", "bez poškození", "", "", "", ""};
    forest::TLesniCelek celek;
    EXPECT_TRUE(tessaro::NactiPopisyTLHDoKev98(celek, {&blok}));
    EXPECT_TRUE(celek.PreskocitBarvy);
    auto texty = [](const stdfs::path& slozka) {
        platform::db::Query q(slozka.string());
        // A note is traced to its compartment through the VAZBA links, and rowid keeps the order
        // of insertion.
        q.setSql("SELECT o.ODD, n.POZNAMKA FROM POR_POZN n JOIN POROST p ON p.ID = n.VAZBA "
                 "JOIN DILEC d ON d.ID = p.VAZBA JOIN ODDELENI o ON o.ID = d.VAZBA ORDER BY n.rowid");
        q.open();
        std::vector<std::string> v;
        for (q.first(); !q.eof(); q.next()) v.push_back(q.field(0).asString() + ":" + q.field(1).asString());
        return v;
    };
    const auto vCili = texty(cil);
    // Nine texts less the heading give eight rows, blank ones included, so Texty[4] is found in
    // vCili[3]. The ASSERT also guards the indexing below.
    ASSERT_EQ(vCili.size(), 8u);
    EXPECT_EQ(vCili[0], "1:Popis porostu: Smrková tyčovina");
    EXPECT_EQ(vCili[3], "1:Zdravotní stav: bez poškození");
    EXPECT_TRUE(texty(data()).empty());
    // Compartment 2 reaches the empty target as well, although the block names only compartment 1.
    EXPECT_EQ(obsah98(cil), (std::vector<std::string>{"41 Lhota", "1:41/100", "2:42/100"}));
}

// --- The plan database server -------------------------------------------------------------------

// Without a connection (the login left): nothing is written and no
// generation-98 module is made.
TEST_F(Konverze, FromTheServerWithoutAConnectionWritesNothing) {
    // Compartment 7 is there so that an emptied target would show up in the comparison below.
    zalozData(slozka("k"), {7});
    nastavData(slozka("k"));
    const std::vector<std::string> pred = obsah98(slozka("k"));
    forest::TLesniCelek celek;
    celek.PolePrubehu = &pole_;
    scripted_->answer("<cancel>");
    EXPECT_FALSE(tessaro::KonverzeVIZDoKev98(celek, "41", "0"));
    EXPECT_FALSE(celek.MaOvr98());
    EXPECT_FALSE(celek.DtbLes().LHP_DATABASE().Pripojena());
    EXPECT_EQ(obsah98(slozka("k")), pred);
    // The absent progress text shows that the run ended before the step that empties the tables.
    EXPECT_FALSE(pole_.ma("Před vyprazdněním tabulek "));
}

class KonverzeViz : public Konverze {
protected:
    void SetUp() override {
        server_ = std::make_unique<VizServer>();
        if (!server_->dostupny()) GTEST_SKIP() << "FP_PG_CONNINFO is not set (scripts/test starts the server)";
        // The base set-up runs only when a server is available.
        Konverze::SetUp();
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a skip in SetUp, so the base part must be left out
        // when its set-up never ran.
        if (server_->dostupny()) Konverze::TearDown();
    }
    void prihlas(forest::TDatabazeOra& db) {
        db.NastavPrihlaseni(VizServer::kAlias, server_->uzivatel(), server_->heslo());
        db.Pripoj();
    }
    std::unique_ptr<VizServer> server_;
};

// The unit 41/0 written to the server comes back into the data set, the
// data set emptied first; another unit on the server is not read.
TEST_F(KonverzeViz, TheUnitOfTheCodeAndIDGoesIntoTheCurrentDataSet) {
    {
        forest::TDatabazeOra db;
        prihlas(db);
        Celek c;
        ASSERT_TRUE(forest::VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(forest::VlozOddeleni_Ora(*c.odd, db));
        // The same code 41 is stored again under ID 1 with compartment 6, so a read that ignored
        // the ID would bring in compartment 6 too.
        c.lhc.LHC_KOD_ID = 1;
        c.odd->SetODD(6);
        ASSERT_TRUE(forest::VlozLHC_Ora(c.lhc, db));
        ASSERT_TRUE(forest::VlozOddeleni_Ora(*c.odd, db));
    }
    zalozData(slozka("k"), {7});
    nastavData(slozka("k"));
    forest::TLesniCelek celek;
    celek.PolePrubehu = &pole_;
    prihlas(celek.DtbLes().LHP_DATABASE());
    scripted_->answer("Ano");
    EXPECT_TRUE(tessaro::KonverzeVIZDoKev98(celek, "41", "0"));
    EXPECT_FALSE(celek.MaOvr98());
    EXPECT_TRUE(pole_.ma("Z VIZ načteno oddělení 5"));
    // Neither 7, held by the data set before, nor 6, stored under ID 1, may appear.
    EXPECT_EQ(obsah98(slozka("k")), (std::vector<std::string>{"41 Lhota", "5:80/60"}));
}

// Generation 97 to the server and back into generation 98.
TEST_F(KonverzeViz, Generation97ThroughTheServerIntoGeneration98) {
    zalozData97(slozka("a"), true);
    zalozData(slozka("k"), {});
    // The error file path outlives this test's objects, so it is set back to empty before the end.
    forest::NastavCestuChybyORA(dir_.path() / "ChybyORA.TXT");
    {
        forest::TLesniCelek celek;
        nastavData(slozka("a"));
        prihlas(celek.DtbLes().LHP_DATABASE());
        EXPECT_TRUE(tessaro::KonverzeKev97DoVIZ(celek));
    }
    // A new object with its own login makes the second leg depend on the server's rows alone, not
    // on anything the first one had loaded.
    forest::TLesniCelek celek;
    prihlas(celek.DtbLes().LHP_DATABASE());
    nastavData(slozka("k"));
    EXPECT_TRUE(tessaro::KonverzeVIZDoKev98(celek, "901", "0"));
    forest::NastavCestuChybyORA({});
    // These are the same values as in the direct conversion from 97 to 98, so the detour through
    // the server loses none of them.
    EXPECT_EQ(obsah98(slozka("k")), (std::vector<std::string>{"901 Bor", "3:63/55", "8:68/55"}));
}

}  // namespace
}  // namespace fptest
