// Moving stands and stand groups into the compartments of a new division by
// a division table.
#include "forest/base/LesniFunkce.h"
#include "platform/db/dbf.h"
#include "programs/tessaro/NoveRozdeleni.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using forest::JakoTrida;
using platform::db::DbfFile;
using platform::db::FieldDef;
using platform::db::FieldType;
using platform::db::Value;

// One row of the division table.
struct Radek {
    // The tests number the rows from 1 in table order, so cislo and the position agree. The group
    // mode's messages name a row by such a number ("na řádku č.7").
    int cislo;
    int odd;
    std::string dil, por, skupina;
    // The area decides between rows for the same stand or group: with 3.2 and 0.4 only the first
    // row moves anything. A row of 0.0005 is expected to move nothing and to give no message.
    double plocha;
    // 0 means that the row names no new compartment. The tests expect such a row to be passed over
    // without a message.
    int nove;
    // In the move by stands these two show up only in the expected StareOzn text; the stand itself
    // keeps its letter and gets a number free in the target. The move by groups leaves both empty.
    std::string ndil, npor;
};

// Each test gets an empty target in cil() and, through zalozZdroj, a source in data(). The INI
// entry DataNacist names the source and DATA the target, and any helper that needs DATA for
// another folder has to put it back.
class NoveRozdeleni : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        // celek_ only points to the base fixture's progress field, from which tests can read the
        // progress texts.
        celek_.PolePrubehu = &pole_;
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
        zapisQdn("PATH=" + cil().string(), "NE");
        zalozData(cil(), {});
    }
    stdfs::path cil() const { return data().parent_path() / "nove"; }

    // The source: compartment 5 with stands a/1 (groups 1 and 2, non-stocked
    // land 150) and a/2 (group 1); compartment 9 with stand a/1 (groups 1
    // and 1a).
    void zalozZdroj() {
        zalozData(data(), {});
        // The data module opened in the block below works on the folder named by DATA, so DATA has
        // to name the source before the module is built. The last line of the helper returns it to
        // the target, which the moves under test rely on.
        zapisQdn("PATH=" + data().string(), "NE");
        {
            forest::TOvr98 modul;
            modul.TB_LHC.open();
            forest::TLHCMoje lhc;
            // NovyPrvek makes the new element the current one, and Oddeleni() then hands out that
            // element. The number therefore has to be set right after the insertion, before
            // another compartment is added. The lambdas for stands and sub-compartments rely on
            // the same order.
            auto oddeleni = [&](int cislo) {
                lhc.OddeleniMN()->NovyPrvek(std::to_string(cislo));
                lhc.Oddeleni()->SetODD(cislo);
                return lhc.Oddeleni();
            };
            auto porost = [](forest::TDilec& dil, const std::string& por, std::vector<std::string> skupiny) {
                dil.PorostMN()->NovyPrvek(por);
                forest::TPorost* p = dil.PorostMN()->Porost();
                p->SetPOR(por);
                for (const std::string& s : skupiny) {
                    p->PorostniSkupinaMN()->NovyPrvek(s);
                    p->PorostniSkupinaMN()->PorostniSkupina()->SetPSK(s);
                    // Every group gets the same PSK_P, so no expected result can depend on it; the
                    // choice between rows rests on PLOCHA in the division table.
                    p->PorostniSkupinaMN()->PorostniSkupina()->SetPSK_P(1.5);
                }
                return p;
            };
            auto dilec = [](forest::TOddeleni& odd, const std::string& d) {
                odd.DilecMN()->NovyPrvek(d);
                odd.Dilec()->SetDIL(d);
                return odd.Dilec();
            };
            forest::TOddeleni* o5 = oddeleni(5);
            forest::TDilec* a5 = dilec(*o5, "a");
            forest::TPorost* p = porost(*a5, "1", {"1", "2"});
            p->BezlesiMN()->NovyPrvek("150");
            p->Bezlesi()->SetBZL(150);
            p->Bezlesi()->SetPlocha(0.3);
            porost(*a5, "2", {"1"});
            // ASSERT_TRUE can stand only in a function returning void, and it leaves just that
            // function. A failed save is recorded, but the calling test goes on with its next
            // line.
            ASSERT_TRUE(forest::UlozOddeleni_DB98(*o5, modul, true));
            forest::TOddeleni* o9 = oddeleni(9);
            porost(*dilec(*o9, "a"), "1", {"1", "1a"});
            ASSERT_TRUE(forest::UlozOddeleni_DB98(*o9, modul, true));
        }
        zapisQdn("PATH=" + cil().string(), "NE");
    }

    // The division table, a dBase file in a folder whose name holds an
    // apostrophe (it reaches the SQL as a quoted name).
    std::string tabulka(const std::vector<Radek>& radky) {
        const stdfs::path slozka = dir_.path() / "o'Rozdeleni";
        stdfs::create_directories(slozka);
        const std::string cesta = (slozka / "P0110.DBF").string();
        // PLOCHA keeps four decimals, so the 0.0005 of the "too small" row survives storage and is
        // not rounded to zero. SKUPINA is text because it must hold values such as "1a", "1,5" and
        // "150/2".
        DbfFile::create(cesta, {{"CISLO", FieldType::Integer, 6},
                                {"ODDELENI", FieldType::Integer, 3},
                                {"DILEC", FieldType::Alpha, 1},
                                {"POROST", FieldType::Alpha, 1},
                                {"SKUPINA", FieldType::Alpha, 8},
                                {"PLOCHA", FieldType::Float, 10, 4},
                                {"NODDELENI", FieldType::Integer, 3},
                                {"NDILEC", FieldType::Alpha, 1},
                                {"NPOROST", FieldType::Alpha, 1}});
        DbfFile f;
        f.open(cesta, false);
        for (const Radek& r : radky) {
            // Each row is appended, filled and then posted. The file is closed before its path is
            // returned, so the code under test opens a finished table.
            f.append();
            f.field("CISLO").setInteger(r.cislo);
            f.field("ODDELENI").setInteger(r.odd);
            f.field("DILEC").setString(r.dil);
            f.field("POROST").setString(r.por);
            f.field("SKUPINA").setString(r.skupina);
            f.field("PLOCHA").setFloat(r.plocha);
            f.field("NODDELENI").setInteger(r.nove);
            f.field("NDILEC").setString(r.ndil);
            f.field("NPOROST").setString(r.npor);
            f.post();
        }
        f.close();
        return cesta;
    }

    // Every compartment of a data set: "<ODD>: <DIL><POR>[<PSK>{StareOzn} ...
    // BZL<n>] ...".
    std::vector<std::string> popis(const stdfs::path& slozka) {
        // The current DATA entry is kept and written back at the end, so tests may describe the
        // source between setting the target and running the move.
        const std::string predtim = forest::CtiZIni(qdn(), "DATABASE", "DATA", "");
        zapisQdn("PATH=" + slozka.string(), "NE");
        std::vector<std::string> out;
        {
            forest::TOvr98 modul;
            modul.TB_ODD.open();
            // The loop has no step of its own: NactiOddeleni_DB98 reads one compartment and moves
            // TB_ODD on to the next. Adding next() here would skip compartments.
            for (modul.TB_ODD.first(); !modul.TB_ODD.eof();) {
                auto odd = forest::NactiOddeleni_DB98(modul, true);
                std::string s = std::to_string(odd->GetODD()) + ":";
                for (TElement* d : odd->DilecMN()->Members()) {
                    auto* dil = JakoTrida<forest::TDilec>(d);
                    // JakoTrida gives null for a member of another class, and such members are
                    // passed over. The same check guards the stands, groups and land pieces below.
                    if (!dil) continue;
                    for (TElement* p : dil->PorostMN()->Members()) {
                        auto* por = JakoTrida<forest::TPorost>(p);
                        if (!por) continue;
                        // The brackets are written even for a stand with nothing in it, which is
                        // how "14: a1[]" comes about.
                        s += " " + dil->GetDIL() + por->GetPOR() + "[";
                        std::string vnitrek;
                        // Groups are listed first and land pieces after them, each in member
                        // order. The blank is put in front of every entry but the first, so the
                        // text has no blank at either end of the brackets.
                        for (TElement* k : por->PorostniSkupinaMN()->Members())
                            if (auto* psk = JakoTrida<forest::TPorostniSkupina>(k))
                                vnitrek += (vnitrek.empty() ? "" : " ") + orez(psk->GetPSK()) +
                                           (psk->StareOzn.empty() ? "" : "{" + psk->StareOzn + "}");
                        for (TElement* k : por->BezlesiMN()->Members())
                            if (auto* b = JakoTrida<forest::TBezlesi>(k))
                                vnitrek += (vnitrek.empty() ? "" : " ") + std::string("BZL") +
                                           std::to_string(b->GetBZL());
                        s += vnitrek + "]";
                    }
                }
                out.push_back(s);
            }
        }
        forest::ZapisDoIni(qdn(), "DATABASE", "DATA", predtim);
        return out;
    }

    std::vector<std::string> zpravy() const { return scripted_->texts(); }
    // Removes every blank, not only those at the ends, so a designation stored as " 1 " prints as
    // "1". The argument is a copy and the element keeps its padding.
    static std::string orez(std::string s) {
        std::erase(s, ' ');
        return s;
    }

    forest::TLesniCelek celek_;
};

// Rows 1 and 2 both name stand 5 a/1; 3.2 beats 0.4, so it goes to 12 and compartment 13 is never
// made. Row 5 brings 9 a/1 into 12, where a1 is already taken, and it becomes a2. Rows 3 and 4
// leave 5 a/2 unmoved.
TEST_F(NoveRozdeleni, ByStandsMovesEachStandOnceByItsLargestRowAndRenumbersATakenStand) {
    zalozZdroj();
    const std::vector<std::string> zdroj = popis(data());
    const std::string t = tabulka({
        {1, 5, "a", "1", "", 3.2, 12, "b", "3"},
        {2, 5, "a", "1", "", 0.4, 13, "c", "1"},    // the same stand, smaller: not moved
        {3, 5, "a", "2", "", 0.0005, 12, "a", "2"}, // too small
        {4, 5, "a", "2", "", 0.9, 0, "a", "2"},     // no new compartment
        {5, 9, "a", "1", "", 2.0, 12, "b", "4"},    // a1 is taken in 12: becomes a2
        {6, 9, "b", "1", "", 1.0, 12, "b", "5"},    // no such sub-compartment
        {7, 9, "a", "7", "", 1.0, 12, "b", "6"},    // no such stand
    });
    EXPECT_TRUE(tessaro::PresunPoPorostech(celek_, t)) << testing::PrintToString(zpravy());
    // The braces hold the old designation and the one the table asked for: row 1 gives "5a1-12b3"
    // although the stand is stored as a1. All groups of a moved stand carry the same text, and the
    // land piece 150 comes along with its stand.
    EXPECT_EQ(popis(cil()), (std::vector<std::string>{"12: a1[1{5a1-12b3} 2{5a1-12b3} BZL150] a2[1{9a1-12b4} "
                                                      "1a{9a1-12b4}]"}));
    // Rows that cannot be resolved are reported and the move still returns true. The order is not
    // that of the table: row 7 (a/7) is named before row 6 (b), so a change in the order of
    // processing shows here.
    EXPECT_EQ(zpravy(), (std::vector<std::string>{
                            "V tabulce " + t + " v oddělení 9 je DILEC a , POROST 7 který není ve zdroji .",
                            "V tabulce " + t + " v oddělení 9 je DILEC b který není ve zdroji.",
                        }));
    // The move copies out of the source; its compartments must read the same as before the run.
    EXPECT_EQ(popis(data()), zdroj);
}

TEST_F(NoveRozdeleni, ByGroupsMovesGroupsAndLandPiecesAndGivesATakenGroupTheNextDesignation) {
    zalozZdroj();
    const std::vector<std::string> zdroj = popis(data());
    const std::string t = tabulka({
        {1, 5, "a", "1", "1", 2.0, 12, "", ""},
        {2, 5, "a", "1", "1", 0.5, 13, "", ""},     // the same group, smaller: not moved
        {3, 5, "a", "1", "150", 0.3, 12, "", ""},   // non-stocked land 150
        {4, 9, "a", "1", "1", 1.0, 12, "", ""},     // group 1 is taken: 1a
        {5, 9, "a", "1", "1a", 1.0, 12, "", ""},    // 1 and 1a taken: 1b
        {6, 5, "a", "1", "2", 1.0, 0, "", ""},      // no new compartment
        {7, 5, "a", "1", "1,5", 1.0, 12, "", ""},   // no whole number: skipped
        {8, 5, "a", "1", "150/2", 1.0, 12, "", ""}, // a stand group, missing
        {9, 9, "a", "1", "77", 1.0, 14, "", ""},    // missing group
        {10, 9, "a", "3", "1", 1.0, 14, "", ""},    // missing stand
    });
    EXPECT_TRUE(tessaro::PresunPoSkupinach(celek_, t)) << testing::PrintToString(zpravy());
    // Row 9 made 14 with the stand a1 before its group was found missing.
    EXPECT_EQ(popis(cil()), (std::vector<std::string>{"12: a1[1 1a 1b BZL150]", "14: a1[]"}));
    const std::string r = "V tabulce " + t + " na řádku č.";
    // Here the messages follow the table. "1,5" is rejected as a number, while "150/2" is looked
    // up as a stand group and not as land 150. Rows 2 and 6 are dropped without a message.
    EXPECT_EQ(zpravy(), (std::vector<std::string>{
                            r + "7 je SKUPINA 1,5 jejíž číslo není celé číslo. Řádek se přeskakuje.",
                            r + "8 je SKUPINA 150/2 která není ve zdroji.",
                            r + "9 je SKUPINA 77 která není ve zdroji.",
                            r + "10 je POROST 3 který není ve zdroji .",
                        }));
    EXPECT_EQ(popis(data()), zdroj);
}

TEST_F(NoveRozdeleni, ATargetInTheSourcesFolderIsRefusedAndNothingIsWritten) {
    zalozZdroj();
    const std::vector<std::string> zdroj = popis(data());
    // zalozZdroj leaves DATA on the target folder, so it is turned back to the source here to make
    // both entries name the same folder.
    zapisQdn("PATH=" + data().string(), "NE");
    const std::string t = tabulka({{1, 5, "a", "1", "1", 2.0, 12, "", ""}});
    EXPECT_FALSE(tessaro::PresunPoSkupinach(celek_, t));
    EXPECT_EQ(zpravy(),
              std::vector<std::string>{"Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat."});
    EXPECT_EQ(popis(data()), zdroj);
}

TEST_F(NoveRozdeleni, TheTableChoiceIsRememberedAndACancelledChoiceRunsNothing) {
    zalozZdroj();
    const std::string t = tabulka({{1, 5, "a", "1", "1", 2.0, 12, "", ""}});
    scripted_->answer("<cancel>");
    // Without a path the function asks for the table first. After a cancelled question it returns
    // false and the target stays without compartments.
    EXPECT_FALSE(tessaro::PresunPoSkupinach(celek_));
    EXPECT_EQ(popis(cil()), std::vector<std::string>{});
    scripted_->answer(t);
    EXPECT_EQ(tessaro::VyberSouborRozdeleni(), t);
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "SouborRozdeleniNoveStare", ""), t);
    // The next choice starts in that folder.
    scripted_->answer("<cancel>");
    EXPECT_EQ(tessaro::VyberSouborRozdeleni(), "");
    // The question's recorded text is the folder it opens in, here the parent folder of the table
    // remembered from the previous choice.
    EXPECT_EQ(scripted_->shown().back().text, stdfs::path(t).parent_path().string());
}

}  // namespace
}  // namespace fptest
