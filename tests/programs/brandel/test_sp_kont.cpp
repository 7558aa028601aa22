// The check boxes and their places, the check-set files and the run over a
// generation-98 data set.
#include "programs/brandel/SP_Kont.h"

#include <gmock/gmock.h>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "tests/exchange/ferum_tabulky.h"
#include "tests/programs/brandel/beh_fixture.h"

using namespace brandel;
using testing::ElementsAre;

namespace {

TEST(Zaskrtavatka, NumbersCaptionsAndPlaces) {
    const auto z = Zaskrtavatka();
    ASSERT_EQ(z.size(), 126u);
    int hlavni = 0;
    for (const auto& x : z) {
        EXPECT_EQ(CisloKontrolyZTextu(CislovanyTitulek(x)), x.cislo) << x.jmeno;
        EXPECT_NE(x.cislo, 61);
        EXPECT_NE(x.cislo, 99);
        if (!x.druheOkno) ++hlavni;
    }
    EXPECT_EQ(hlavni, 115);
    EXPECT_EQ(CislovanyTitulek(z[0]), "1.Označení dílce");
    EXPECT_EQ(CislovanyTitulek(z[2]), "3.Označení porostu ");

    struct {
        const char* text;
        int cislo;
    } const texty[] = {{"12.Něco", 12}, {" 1 2 .x", 12}, {"bez tecky", 0}, {".x", 0}, {"a1.x", 0}, {"7.", 7}};
    for (const auto& t : texty) EXPECT_EQ(CisloKontrolyZTextu(t.text), t.cislo) << t.text;

    struct {
        int n;
        bool druhe;
        int levy, horni, sirka;
    } const polohy[] = {{1, false, 8, 102, 225},   {4, false, 698, 102, 225}, {5, false, 8, 122, 225},
                        {128, false, 698, 734, 225}, {84, true, 8, 41, 201},   {86, true, 420, 41, 201},
                        {87, true, 8, 61, 201},      {112, true, 214, 224, 201}};
    for (const auto& p : polohy) {
        const Poloha q = PolohaZaskrtavatka(p.n, p.druhe);
        EXPECT_EQ(q.levy, p.levy) << p.n;
        EXPECT_EQ(q.horni, p.horni) << p.n;
        EXPECT_EQ(q.sirka, p.sirka) << p.n;
        EXPECT_EQ(q.vyska, 17);
    }
}

TEST(SouborKontrol, BytesOfEveryBoxAndReading) {
    TMnozinaKontrol m;
    for (const auto& z : Zaskrtavatka()) m.Pridej(z.cislo);
    const std::vector<int> ocekavane = {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDF, 0xFF,
                                        0xFF, 0xFF, 0xFF, 0xF7, 0xFF, 0xFF, 0xFF, 0x01};
    EXPECT_EQ(std::vector<int>(m.Data().begin(), m.Data().end()), ocekavane);

    fptest::TempDir dir;
    const std::string soubor = (dir.path() / "x.vbk").string();
    ZapisSouborKontrol(m, soubor);
    EXPECT_EQ(fptest::readFile(soubor).size(), 17u);
    TMnozinaKontrol cteno;
    EXPECT_TRUE(NactiNastaveniKontrol(soubor, cteno));
    EXPECT_EQ(cteno, m);

    // Short and missing files leave the set; a longer one gives its first 17 bytes.
    TMnozinaKontrol vse = TMnozinaKontrol::Vse();
    fptest::writeFile(dir.path() / "kratky.vbk", std::string(16, '\0'));
    EXPECT_FALSE(NactiNastaveniKontrol((dir.path() / "kratky.vbk").string(), vse));
    EXPECT_FALSE(NactiNastaveniKontrol((dir.path() / "neni.vbk").string(), vse));
    EXPECT_EQ(vse, TMnozinaKontrol::Vse());
    fptest::writeFile(dir.path() / "dlouhy.vbk", std::string(17, '\x01') + "navic");
    EXPECT_TRUE(NactiNastaveniKontrol((dir.path() / "dlouhy.vbk").string(), vse));
    EXPECT_TRUE(vse.Obsahuje(0));
    EXPECT_FALSE(vse.Obsahuje(1));

    // A write that fails leaves the previous file as it was.
    EXPECT_ANY_THROW(ZapisSouborKontrol(TMnozinaKontrol(), (dir.path() / "neni" / "y.vbk").string()));
}

TEST(SouborKontrol, ChosenNames) {
    EXPECT_EQ(SouborKontrolZVyberu("C:\\KONTROLY\\x.vbk"), "C:\\KONTROLY\\x.vbk");
    EXPECT_EQ(SouborKontrolZVyberu("C:\\KONTROLY\\x.VbK"), "C:\\KONTROLY\\x.VbK");
    EXPECT_EQ(SouborKontrolZVyberu("C:\\KONTROLY"), "C:\\KONTROLY\\Brandel.VBK");
    EXPECT_EQ(SouborKontrolZVyberu("C:\\KONTROLY\\a.txt"), "C:\\KONTROLY\\a.txt\\Brandel.VBK");
    EXPECT_EQ(SouborKontrolZVyberu("C:\\x.vbk.old"), "C:\\x.vbk.old\\Brandel.VBK");
    EXPECT_EQ(SouborKontrolZVyberu("/data/kontroly"), "/data/kontroly/Brandel.VBK");
}

// A generation-98 data set with compartments written by the data module.
class Beh : public fptest::BehFixture {
protected:
    // Compartments of the numbers given, each with the sub-compartments given
    // and one stand "a" in each.
    void zapis(const std::vector<std::pair<int, std::vector<std::string>>>& oddeleni) {
        forest::TOvr98 modul;
        forest::TLHCMoje lhc;
        zapisLHC(modul, lhc);
        for (const auto& [cislo, dilce] : oddeleni) {
            lhc.OddeleniMN()->NovyPrvek(std::to_string(cislo));
            forest::TOddeleni* odd = lhc.Oddeleni();
            odd->SetODD(cislo);
            for (const auto& d : dilce) {
                odd->DilecMN()->NovyPrvekVzdy(d);
                odd->Dilec()->SetDIL(d);
                odd->Dilec()->PorostMN()->NovyPrvek("a");
                odd->Dilec()->Porost()->SetPOR("a");
            }
            ASSERT_TRUE(forest::UlozOddeleni_DB98(*odd, modul, true));
        }
    }

    // How many folders of the unit's code-list tables are still in a read.
    static int foldersInARead(forest::TLesniCelek& celek) {
        int n = 0;
        for (int i = 0; i < forest::PocetTabulekCiselniku; ++i) {
            const auto& t = celek.Ciselnik()->NastavenaTabulka(static_cast<forest::TabulkaCiselniku>(i));
            if (t && t->active() && t->database()->readVersion() != 0) ++n;
        }
        return n;
    }

    std::vector<std::string> radky(platform::db::Table& t) {
        std::vector<std::string> v;
        for (t.first(); !t.eof(); t.next())
            v.push_back(t.field("Odd").asString() + "|" + t.field("Dil").asString() + "|" +
                        t.field("CisKont").asString() + "|" + t.field("Poznamka").asString());
        return v;
    }
};

TEST_F(Beh, LoadsChecksAndFreesEveryCompartment) {
    zapis({{3, {"B"}}, {5, {"A", "C"}}});
    forest::TOvr98 modul;
    std::vector<std::string> stavy;
    int sad = 0;
    platform::db::Table chyby;
    for (int opakovani = 0; opakovani < 2; ++opakovani) {
        forest::TLesniCelek celek;
        ProstrediBehu p;
        p.stav = [&](const std::string& s) { stavy.push_back(s); };
        p.mnozina = [&] {
            ++sad;
            TMnozinaKontrol m;
            m.Pridej(2);
            return m;
        };
        ProvedKontroly(celek, modul, chyby, p);
        EXPECT_EQ(celek.GetLHC()->OddeleniMN()->MemberCount(), 0u);
        EXPECT_EQ(foldersInARead(celek), 0);
        EXPECT_EQ(celek.GetLHC()->LHC_KOD, 41);
    }
    // The table is recreated by every run.
    EXPECT_THAT(radky(chyby), ElementsAre("3|B|2|Chybí předcházející dílec \"A\"",
                                          "5|C|2|Chybí předcházející dílec \"B\""));
    EXPECT_EQ(chyby.databaseName(), "DB_KV98");
    EXPECT_TRUE(fptest::stdfs::exists(data() / "tables.sqlite"));
    EXPECT_TRUE(chyby.database()->tableExists("TB_CHyby"));
    // The set is built for every compartment and once more after the last.
    EXPECT_EQ(sad, 6);
    EXPECT_THAT(std::vector<std::string>(stavy.begin(), stavy.begin() + 11),
                ElementsAre("připravuji kontroly", "připravuji lhc", "načítám číselníky", "načítám MRV",
                            "Nact xx 3", "Kont xx 3", "", "Nact xx 5", "Kont xx 5", "", "Kontroly provedeny"));
}

// An error that ends the walk leaves the rows written before it committed,
// and the folder out of any transaction.
TEST_F(Beh, AnErrorCommitsTheRowsWrittenBeforeIt) {
    zapis({{3, {"B"}}, {5, {"A", "C"}}});
    forest::TOvr98 modul;
    platform::db::Table chyby;
    forest::TLesniCelek celek;
    ProstrediBehu p;
    int sad = 0;
    p.mnozina = [&] {
        if (++sad == 2) throw std::runtime_error("přerušeno");
        TMnozinaKontrol m;
        m.Pridej(2);
        return m;
    };
    EXPECT_THROW(ProvedKontroly(celek, modul, chyby, p), std::runtime_error);
    EXPECT_FALSE(chyby.database()->inTransaction());
    EXPECT_EQ(foldersInARead(celek), 0);
    EXPECT_THAT(radky(chyby), ElementsAre("3|B|2|Chybí předcházející dílec \"A\""));
}

// With the caller's transaction on the error table's folder the run has no
// batch of its own, and the reads of the code-list folders end with each
// compartment.
TEST_F(Beh, WithoutABatchTheReadsEndWithEachCompartment) {
    zapis({{3, {"B"}}, {5, {"A", "C"}}});
    forest::TOvr98 modul;
    platform::db::Table chyby;
    forest::TLesniCelek celek;
    auto slozka = platform::db::Database::open(modul.JmenoDatabaze(forest::TOvr98::Databaze::Data));
    slozka->startTransaction();
    std::vector<int> cteni;
    ProstrediBehu p;
    p.stav = [&](const std::string& s) {
        if (s.rfind("Nact xx", 0) == 0) cteni.push_back(foldersInARead(celek));
    };
    p.mnozina = [] {
        TMnozinaKontrol m;
        m.Pridej(2);
        return m;
    };
    ProvedKontroly(celek, modul, chyby, p);
    slozka->commit();
    EXPECT_THAT(cteni, ElementsAre(0, 0));
}

// Check 116: compartments 1, 2 and 3 of the GIS table against 1 and 3 of the
// data set; the table is looked for in the folder of the last GIS table.
TEST_F(Beh, Check116ComparesTheGisCompartments) {
    zapis({{1, {"A"}}, {3, {"A"}}});
    const auto gis = dir_.path() / "gis";
    fptest::zapisTabulkuFerumu(gis / "P0110.DBF", fptest::sloupceP0110(),
                               {{"1", "A", "a", "1", "1", "1"}, {"2", "A", "a", "1", "2", "1"},
                                {"3", "A", "a", "1", "3", "1"}, {"2", "B", "a", "1", "4", "1"}});
    forest::ZapisDoIni(qdn(), "DATABASE", "FERUM", gis.string() + "\\P0135.dbf");
    forest::TOvr98 modul;
    platform::db::Table chyby;
    std::string posledni;
    ProstrediBehu p;
    p.stav = [&](const std::string& s) { posledni = s; };
    p.mnozina = [] {
        TMnozinaKontrol m;
        m.Pridej(116);
        return m;
    };
    {
        forest::TLesniCelek celek;
        ProvedKontroly(celek, modul, chyby, p);
    }
    EXPECT_THAT(radky(chyby), ElementsAre("2||116|Oddeleni je v P0110 ale chybí v kevu"));
    EXPECT_EQ(posledni, "Kontroly provedeny");

    // Without a GIS table the reader says so, 116 writes nothing and the run ends normally.
    forest::ZapisDoIni(qdn(), "DATABASE", "FERUM", (dir_.path() / "nic").string() + "\\P0110.dbf");
    scripted_->clearShown();
    {
        forest::TLesniCelek celek;
        ProvedKontroly(celek, modul, chyby, p);
    }
    EXPECT_TRUE(radky(chyby).empty());
    EXPECT_EQ(scripted_->texts().back(), "Nemohu otevřít tabulku P0110ODD");
    EXPECT_EQ(posledni, "Kontroly provedeny");
}

}  // namespace
