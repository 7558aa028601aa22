// The batch corrections: the table of options, the form's logic and run A
// over generation-98 data sets.
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <set>

#include "forest/db/dtbles98.h"
#include "platform/db/database.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Opravy.h"
#include "programs/tessaro/UpravyKodu.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using tessaro::IndexVolby;
using tessaro::NastavVolbu;
using tessaro::PoradiOprav;
using tessaro::TabulkaOprav;
using tessaro::Volba;

const stdfs::path Ukazka = stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "samples" / "LHC";

// Every table of a data set's store as sorted rows of "column=value" texts,
// without the columns ID and VAZBA (the row identities a copy renumbers).
std::map<std::string, std::vector<std::string>> tabulky(const stdfs::path& slozka) {
    auto db = platform::db::Database::openFolder(slozka, true);
    std::map<std::string, std::vector<std::string>> out;
    for (const std::string& t : db->tableNames()) {
        sqlite3_stmt* st = nullptr;
        const std::string sql = "SELECT * FROM \"" + t + "\"";
        // The table's entry in the map is made only after the statement is prepared. A table
        // without rows therefore still appears, with an empty list, while one that cannot be read
        // is left out.
        if (sqlite3_prepare_v2(db->connection(), sql.c_str(), -1, &st, nullptr) != SQLITE_OK) continue;
        std::vector<std::string>& radky = out[t];
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string r;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                std::string jmeno = sqlite3_column_name(st, i);
                std::transform(jmeno.begin(), jmeno.end(), jmeno.begin(), ::toupper);
                if (jmeno == "ID" || jmeno == "VAZBA") continue;
                // SQLite returns a null pointer for NULL, which is written as "null" and so
                // differs from an empty text. The pointer is valid only until the next step, and
                // the text is copied into the row at once.
                const auto* text = sqlite3_column_text(st, i);
                r += jmeno + "=" + (text ? reinterpret_cast<const char*>(text) : "null") + ";";
            }
            radky.push_back(r);
        }
        sqlite3_finalize(st);
        // The query has no ORDER BY, so SQLite promises no order; sorting makes equal contents
        // compare equal.
        std::sort(radky.begin(), radky.end());
    }
    return out;
}

class Opravy : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        // The ticked options are state shared by the whole program, not part of the fixture. They
        // are reset before and after each test, so that a box ticked in one test does not run its
        // correction in another.
        tessaro::VychoziVolby();
        celek_.PolePrubehu = &pole_;
    }
    void TearDown() override {
        tessaro::VychoziVolby();
        TessaroFixture::TearDown();
    }
    // The bundled sample unit as the source data set.
    void ukazka() {
        kopirujSlozku(Ukazka / "ZDROJ", data());
        kopirujSlozku(Ukazka / "MRV", mrv());
    }
    stdfs::path cil() const { return data().parent_path() / "cil"; }
    // The first path is the data set to read (DataNacist), the second the one to write (DATA). The
    // tests call this last before a run, because other helpers also change DATA.
    void cesty(const stdfs::path& zdroj, const stdfs::path& c) {
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + zdroj.string());
        zapisQdn("PATH=" + c.string(), "NE");
    }
    // The progress lines shown for compartment `odd` that begin one of the
    // run's texts, in order.
    std::vector<std::string> kroky(const std::string& odd) {
        std::vector<std::string> v;
        // The blank in front of the number keeps compartment 17 from matching "7". Lines about
        // loading and saving end in the number too and are dropped by their beginnings, so only
        // the corrections' own texts remain.
        for (const std::string& t : pole_.texty)
            if (t.ends_with(" " + odd) && !t.starts_with("Z kevu 98") && !t.starts_with("Ukládám")) v.push_back(t);
        return v;
    }

    forest::TLesniCelek celek_;
};

TEST_F(Opravy, TheTableOrdersEveryCorrectionOnceInEachRun) {
    ASSERT_EQ(TabulkaOprav().size(), tessaro::PocetVoleb);
    for (bool b : {false, true}) {
        SCOPED_TRACE(b ? "B" : "A");
        const auto poradi = PoradiOprav(b);
        // Steps are numbered from 1 without gaps, 53 in run A and 52 in run B. A correction added
        // to or removed from a run changes these counts and the fixed step numbers below.
        ASSERT_EQ(poradi.size(), b ? 52u : 53u);
        for (std::size_t i = 0; i < poradi.size(); ++i) EXPECT_EQ(poradi[i].krok, static_cast<int>(i) + 1);
    }
    auto kroky = [](bool b, const char* box) {
        std::vector<int> v;
        // IndexVolby returns an optional that is dereferenced unchecked, so the box name must be
        // one from the table. An option may own several steps, hence a list.
        for (const auto& k : PoradiOprav(b))
            if (k.volba == *IndexVolby(box)) v.push_back(k.krok);
        return v;
    };
    // Ch_barDleMZjZas runs twice in run A, at 14 and again at 51, but once in run B. Ch_DopProb
    // and Ch_TVkromeInduktivnichATezeb swap places: 35 then 36 in run A, 36 then 35 in run B.
    // Ch_UlOdkor has no step because it only switches the writer.
    EXPECT_EQ(kroky(false, "Ch_barDleMZjZas"), (std::vector<int>{14, 51}));
    EXPECT_EQ(kroky(true, "Ch_barDleMZjZas"), (std::vector<int>{14}));
    EXPECT_EQ(kroky(false, "Ch_DopProb"), (std::vector<int>{35}));
    EXPECT_EQ(kroky(false, "Ch_TVkromeInduktivnichATezeb"), (std::vector<int>{36}));
    EXPECT_EQ(kroky(true, "Ch_DopProb"), (std::vector<int>{36}));
    EXPECT_EQ(kroky(true, "Ch_TVkromeInduktivnichATezeb"), (std::vector<int>{35}));
    EXPECT_TRUE(kroky(false, "Ch_UlOdkor").empty());
}

TEST_F(Opravy, EachTickedOptionRunsAtItsStepsWithItsTexts) {
    struct Pripad {
        const char* box;
        bool behB;
        std::vector<std::string> texty;
    };
    // An empty list means that the ticked option shows no line of its own in that run, as with
    // Ch_Vymldub in run B. Texts are compared whole, so the two blanks in "VymlDub  oddělení"
    // count.
    const Pripad pripady[] = {
        {"Ch_barDleMZjZas", false, {"Doplňuju barDleMZjZas oddělení 7", "Doplňuju barDleMZjZas oddělení 7"}},
        {"Ch_barDleMZjZas", true, {"Doplňuju barDleMZjZas oddělení 7"}},
        {"Ch_ImisKarben", false, {"Doplňuju ImisKarben2 oddělení 7"}},
        {"Ch_ImisKarben", true, {"Doplňuju ImisKarben oddělení 7"}},
        {"Ch_SmazKubProbNad40", true, {"Mažu kubíky probirky nad 40 let. Oddělení 7"}},
        {"Ch_Vymldub", false, {"Doplňuju VymlDub  oddělení 7"}},
        {"Ch_Vymldub", true, {}},
        {"Ch_smazRovnaSe", false, {"Mažu \"=\" v oddělení 7"}},
        {"Ch_Zona2AB", false, {}},
    };
    for (const Pripad& p : pripady) {
        SCOPED_TRACE(std::string(p.box) + (p.behB ? " B" : " A"));
        // Each case starts from the default options, an empty list of progress texts and a new
        // compartment, so neither ticks nor corrected data carry over from the case before.
        tessaro::VychoziVolby();
        NastavVolbu(p.box, true);
        pole_.texty.clear();
        forest::TLHCMoje lhc;
        forest::TOddeleni* odd = noveOddeleni(lhc, 7, 60);
        zalozData(data(), {});
        forest::TOvr98 modul;
        tessaro::KontextOpravy k{*odd, modul};
        tessaro::ProvedOpravyOddeleni(celek_, k, p.behB);
        EXPECT_EQ(kroky("7"), p.texty);
    }
}

TEST_F(Opravy, TwoTickedOptionsRunInTheRunsOrder) {
    // The three boxes are ticked in the reverse of the expected order, so the result shows that
    // the run follows its own table and not the order of ticking.
    NastavVolbu("Ch_SmazXXXvv", true);
    NastavVolbu("Ch_SrDrDleZast", true);
    NastavVolbu("Ch_SpravOdkor", true);
    forest::TLHCMoje lhc;
    forest::TOddeleni* odd = noveOddeleni(lhc, 7, 60);
    zalozData(data(), {});
    forest::TOvr98 modul;
    tessaro::KontextOpravy k{*odd, modul};
    tessaro::ProvedOpravyOddeleni(celek_, k, false);
    EXPECT_EQ(kroky("7"), (std::vector<std::string>{"Upravuji odkornenna data , oddělení 7",
                                                     "Srovnávám dřevin oddělení 7", "Mažu XXXvv oddělení 7"}));
}

TEST_F(Opravy, CadastralCorrectionsTakeOnlyExactCodesOfTheCodeTables) {
    // The rows form a chain: KATUZ 100000001 leads to IDENTCIS 600001, KU gives it municipality
    // 500001, and Obce gives that CISORP 1101, expected in the data as 201101. In the same way
    // 600002 ends at 1102 and 201102. KU also has 600009, which "9_6_WIN" lacks.
    sql(program() / "ciselnik",
        "INSERT INTO \"9_6_WIN\" (KATUZ, IDENTCIS) VALUES (100000001, 600001), (600002, 600002);"
        "INSERT INTO \"KU\" (KODKU6, NAZKU, KODOB, IDENTCIS) VALUES (600001, 'Les', 500001, 600001),"
        " (600002, 'Ves', 500002, 600002), (600009, 'Dvur', 500002, 600009);"
        "INSERT INTO \"Obce\" (KODOB, NAZOB, CISORP) VALUES (500001, 'Les', 1101), (500002, 'Ves', 1102);"
        "INSERT INTO \"2001ku3q852\" (KATUZ, N_KATUZ, IDENTCIS) VALUES (100000001, 1001, 600001)");
    zalozData(data(), {});
    forest::TOvr98 modul;
    forest::TLHCMoje lhc;
    forest::TOddeleni* odd = noveOddeleni(lhc, 7, 60);
    auto* por = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
    auto* a = por->PorostniSkupinaDlePoradi(0);
    por->BezlesiMN()->NovyPrvek("1");
    auto* b = por->Bezlesi();
    // The lambda reads the group and the land piece afresh at each call and gives "code/ORP" for
    // the group, then for the land.
    auto kody = [&] {
        return std::to_string(a->KU_KOD) + "/" + std::to_string(a->LLES_URAD) + " " + std::to_string(b->KU_KOD) + "/" +
               std::to_string(b->LLES_URAD);
    };

    // Nine digits to six with the ORP; a six-digit code found keeps its value.
    a->KU_KOD = 100000001;
    b->KU_KOD = 600002;
    EXPECT_TRUE(tessaro::DoplnKatastr6aORP(*odd, modul));
    EXPECT_EQ(kody(), "600001/201101 600002/201102");
    // A code the table lacks leaves the row and tells the caller.
    b->KU_KOD = 600005;
    b->LLES_URAD = 7;
    // False reports that at least one code was not found. The unknown row keeps both its code and
    // its old ORP 7, and the group's values stay as they were.
    EXPECT_FALSE(tessaro::DoplnKatastr6aORP(*odd, modul));
    EXPECT_EQ(kody(), "600001/201101 600005/7");

    // ORP only for an exact six-digit code (600005 lies between two codes).
    a->LLES_URAD = 0;
    // The group's ORP was set to 0 just before, so 201101 in the next check proves that the good
    // row is filled although the call returns false for the other one. A search that accepted the
    // nearest code would have given 600005 an ORP.
    EXPECT_FALSE(tessaro::DoplnORP(*odd, modul));
    EXPECT_EQ(kody(), "600001/201101 600005/7");
    b->KU_KOD = 600009;
    EXPECT_TRUE(tessaro::DoplnORP(*odd, modul));
    EXPECT_EQ(kody(), "600001/201101 600009/201102");

    // The 2001 table: an unknown code becomes -1.
    a->KU_KOD = 1001;
    b->KU_KOD = 1002;
    // 1001 is looked up in N_KATUZ and replaced by that row's KATUZ 100000001, not by its IDENTCIS
    // 600001. There is no return value; the -1 is the only sign of an unknown code.
    tessaro::ZmenKatastry9Na6(*odd, modul.tb2001ku3q852);
    EXPECT_EQ(a->KU_KOD, 100000001);
    EXPECT_EQ(b->KU_KOD, -1);
}

TEST_F(Opravy, TheFormExcludesTheTwoOrpOptionsAndKeepsItsChoice) {
    const std::size_t kuaorp = *IndexVolby("Ch_KUaORP"), orp = *IndexVolby("Ch_ORP");
    tessaro::TSpOpravy form;
    form.FormShow();
    form.Klik(orp, true);
    form.Klik(kuaorp, true);
    // Ticking one ORP box clears the other at once, both on the form and in the shared options.
    // The first click gives no message, as nothing had to be cleared; the next two give one each.
    EXPECT_FALSE(form.Zaskrtnuto(orp));
    EXPECT_FALSE(Volba(orp));
    form.Klik(orp, true);
    EXPECT_FALSE(form.Zaskrtnuto(kuaorp));
    EXPECT_TRUE(Volba(orp));
    EXPECT_EQ(scripted_->texts(),
              (std::vector<std::string>{
                  "Tato úprava provádí i doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň pouze ORP\" ",
                  "Předpokládám, že požadujete pouze doplňování ORP. Vypínám proto samostatnou úpravu \"Doplň 6-ti "
                  "míst. KU a ORP\" "}));

    // The writer's switch is the option of Ch_UlOdkor.
    const std::size_t odkor = *IndexVolby("Ch_UlOdkor");
    form.Klik(odkor, true);
    // The switch follows the click immediately, before the form is confirmed.
    EXPECT_TRUE(forest::UkladatOdkorneno());
    // Cancelling affects only Vysledek. The ticks made so far stay in force, as the second form
    // shows.
    form.ButStorno();
    form.FormClose();
    EXPECT_FALSE(form.Vysledek());

    // Shown again, the form has the boxes as they were left.
    tessaro::TSpOpravy znovu;
    znovu.FormShow();
    EXPECT_TRUE(znovu.Zaskrtnuto(orp));
    EXPECT_TRUE(znovu.Zaskrtnuto(odkor));
    EXPECT_FALSE(znovu.Zaskrtnuto(kuaorp));
    znovu.Klik(odkor, false);
    znovu.ButOK();
    znovu.FormClose();
    EXPECT_TRUE(znovu.Vysledek());
    EXPECT_FALSE(forest::UkladatOdkorneno());
}

// The sample goes through the data module twice: first from vzor to data(), which brings it to the
// form the module writes, then from data() to cil() in the run under test. Only the second copy is
// compared, so differences caused by the first writing do not count.
TEST_F(Opravy, WithNoBoxTickedRunACopiesTheSampleUnchanged) {
    // The sample as the data module writes it (the generator leaves empty
    // values the module stores as zeros) is the source.
    const stdfs::path vzor = data().parent_path() / "vzor";
    kopirujSlozku(Ukazka / "ZDROJ", vzor);
    kopirujSlozku(Ukazka / "MRV", mrv());
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", data());
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", cil());
    cesty(vzor, data());
    {
        const bool preskocit = celek_.PreskocitBarvy;
        // Turned off for the preparing pass only and then put back, so the run under test works
        // with the setting celek_ had at the start.
        celek_.PreskocitBarvy = false;
        tessaro::TBehPrevodu beh(celek_);
        // The source is opened before the target, then the compartments are passed through and the
        // run is closed. The block destroys the run before the paths are changed for the second
        // pass.
        beh.OtevriZdroj(tessaro::OtevreniZdroje::Hlavicka);
        ASSERT_TRUE(beh.OtevriCil(tessaro::StejnyAdresar::Odmitnout, false));
        ASSERT_TRUE(beh.ProjdiOddeleni());
        ASSERT_TRUE(beh.Ukonci());
        celek_.PreskocitBarvy = preskocit;
    }
    cesty(data(), cil());
    EXPECT_TRUE(tessaro::ProvedUpravy(celek_));
    const auto zdroj = tabulky(data());
    const auto kopie = tabulky(cil());
    // Without this check two empty data sets would compare equal and the test would prove nothing.
    ASSERT_FALSE(zdroj.at("ODDELENI").empty());
    for (const auto& [t, radky] : zdroj) {
        SCOPED_TRACE(t);
        ASSERT_TRUE(kopie.count(t));
        EXPECT_EQ(kopie.at(t), radky);
    }
}

TEST_F(Opravy, RunACorrectsCategoriesAndStatusesFromTheStandCategoryTable) {
    // Compartment 1 of the fixture with the status 7 on its stand; the
    // stand-category table lists category 32a and status 7 for it.
    zalozData(data(), {});
    {
        const std::string predtim = forest::CtiZIni(qdn(), "DATABASE", "DATA", "");
        zapisQdn("PATH=" + data().string(), "NE");
        forest::TOvr98 modul;
        modul.TB_LHC.open();
        modul.TB_LHC.first();
        forest::TLHCMoje lhc;
        forest::NactiLHC_DB98(lhc, modul);
        forest::TOddeleni* odd = noveOddeleni(lhc, 1, 50);
        // The stand has status 7 before the run, and Org_Uroven2 of the category table names 7
        // again. The correction thus meets a status that is already there, which the last check
        // depends on.
        odd->DilecDlePoradi(0)->PorostDlePoradi(0)->ZVL_ST_Pridej("7");
        ASSERT_TRUE(forest::UlozOddeleni_DB98(*odd, modul, true));
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", predtim);
    }
    sql(mrv(), "INSERT INTO \"KATEGPOR\" (ODD, DIL, POR, ID, Kategorie, Org_Uroven2) VALUES ('1', 'a', '1', 1, '32a', '7')");
    kopirujSlozku(program() / "PRAZDDATA" / "ZDROJ", cil());
    cesty(data(), cil());
    NastavVolbu("Ch_DoplnKateg", true);
    NastavVolbu("Ch_ZvlSTBezVsech", true);
    EXPECT_TRUE(tessaro::ProvedUpravy(celek_));

    zapisQdn("PATH=" + cil().string(), "NE");
    forest::TOvr98 modul;
    modul.TB_ODD.open();
    modul.TB_ODD.first();
    auto odd = forest::NactiOddeleni_DB98(modul, true);
    ASSERT_TRUE(odd);
    auto* por = odd->DilecDlePoradi(0)->PorostDlePoradi(0);
    EXPECT_EQ(por->Kategorie1MN()->KategorieVcetnePrekryvu(), "32a");
    // The two rows of status 7 the correction made are stored as one.
    EXPECT_EQ(por->ZvlStMN()->ZvlStVcetnePrekryvu(), "7");
}

TEST_F(Opravy, AFailingCorrectionEndsTheRunAndLeavesTheSource) {
    ukazka();
    const auto predtim = tabulky(data());
    // Source and target are the same folder here. The run then writes into a folder with "(1)"
    // added to the name, which is why the source can be compared unchanged and the new folder is
    // expected to exist at the end.
    cesty(data(), data());
    // KU.db is gone from the code lists: the correction cannot look a code up.
    sql(program() / "ciselnik", "DROP TABLE \"KU\"");
    NastavVolbu("Ch_ORP", true);
    try {
        tessaro::ProvedUpravy(celek_);
        // Reached only if no exception came. An exception of another type is not caught here, and
        // GoogleTest reports it as a failure.
        FAIL() << "the run went on";
    } catch (const tessaro::ChybaOpravy& chyba) {
        // The message has to name both the option and the compartment in which the correction
        // failed.
        EXPECT_NE(std::string(chyba.what()).find("(Ch_ORP) v oddělení"), std::string::npos) << chyba.what();
    }
    EXPECT_EQ(tabulky(data()), predtim);
    // After the failure DATA must name the original folder again, not the numbered one.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "DATA", ""), "PATH=" + data().string());
    EXPECT_TRUE(stdfs::exists(data().string() + "(1)"));
}

}  // namespace
}  // namespace fptest
