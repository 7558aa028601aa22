// The standard files: the data-file and code-list readers on bytes, the
// refusals of bad files, the writing rules, and code lists and owners read
// from a standard folder into element sets.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "framework/Framework.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/scripted.h"
#include "tests/support/support.h"

using namespace forest;

namespace {

// Each test gets its own temporary folder and a scripted user interface, which records the
// messages shown. Tests can therefore check that a message came, or that reading stayed silent.
class Standard : public testing::Test {
protected:
    void SetUp() override {
        scripted_ = platform::ui::installScripted();
        fw::registerFramework();
        registerELesObec();
        registerLesCisVam();
        registerStandardy();
    }
    void TearDown() override { platform::ui::installBackend(nullptr); }
    // Writes the bytes as given and returns the full path. Tests that go through a table of cases
    // write the same name again for each case.
    std::string soubor(const std::string& jmeno, const std::string& obsah) {
        fptest::writeFile(dir_ / jmeno, obsah);
        return (dir_ / jmeno).string();
    }
    fptest::TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

// A data file's head with the writers' separators.
std::string hlava(const std::vector<std::string>& sloupce, int radku) {
    // For one column ODD and two rows this gives "@", "&", "1", "ODD" and "2", each ended by CR
    // LF. The column count is taken from the list, but the row count is the caller's word and may
    // differ on purpose from the rows that follow.
    std::string s = "@\r\n&\r\n" + std::to_string(sloupce.size()) + "\r\n";
    for (const auto& c : sloupce) s += c + "\r\n";
    return s + std::to_string(radku) + "\r\n";
}

// Every row the reader delivers, each as its values joined by "|".
std::vector<std::string> radky(TPrenasecZeStandarduData& r) {
    std::vector<std::string> out;
    // A row has to be read before Konec is asked, and Konec is checked before the row is used;
    // otherwise the last failed read would be delivered as a row.
    for (r.NactiRadek(); !r.Konec(); r.NactiRadek()) {
        std::string s;
        for (int i = 0; i < r.PocetHodnotHlavicky; ++i) s += (i ? "|" : "") + r.Hodnota(i);
        out.push_back(s);
    }
    return out;
}

struct Pripad {
    const char* nazev;
    std::string obsah;
    std::vector<std::string> radky;
};

// A row is complete when its columns are filled, not when a line ends: with three columns "1@a", a
// line break and "x@b" make the one row 1, ax, b. The declared row count limits the reading, the
// end of the data ends it earlier, and a cut last row is filled up with empty values. A file with
// no columns delivers nothing, even with two thousand million rows declared.
TEST_F(Standard, DataReaderDeliversTheRowsOfTheBytes) {
    const std::vector<Pripad> pripady = {
        {"plain", hlava({"ODD", "DIL", "POR"}, 2) + "1@a@b\r\n2@c@d\r\n", {"1|a|b", "2|c|d"}},
        {"separator after the last value", hlava({"ODD", "DIL", "POR"}, 2) + "1@a@b@\r\n2@c@d\r\n",
         {"1|a|b", "2|c|d"}},
        {"line break inside a value", hlava({"ODD", "DIL", "POR"}, 2) + "1@a\r\nx@b\r\n2@c@d\r\n",
         {"1|ax|b", "2|c|d"}},
        {"more lines than declared", hlava({"ODD", "DIL"}, 1) + "1@a\r\n2@b\r\n", {"1|a"}},
        {"fewer rows than declared", hlava({"ODD", "DIL"}, 5) + "1@a\r\n2@b\r\n\r\n", {"1|a", "2|b"}},
        {"last row without a line end", hlava({"ODD", "DIL"}, 2) + "1@a\r\n2@b", {"1|a", "2|b"}},
        {"last row cut short", hlava({"ODD", "DIL", "POR"}, 2) + "1@a@b\r\n2@c", {"1|a|b", "2|c|"}},
        {"empty values", hlava({"ODD", "DIL", "POR"}, 1) + "@@\r\n", {"||"}},
        {"no rows", hlava({"ODD"}, 0), {}},
        {"empty file", "", {}},
        {"no columns", "@\r\n&\r\n0\r\n2000000000\r\nabc\r\n", {}},
        {"code page 852 bytes kept", hlava({"ODD", "LHC_NAZ"}, 1) + "1@\xac\x9f\r\n", {"1|\xac\x9f"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        TPrenasecZeStandarduData r(soubor("PP.FST", p.obsah));
        EXPECT_EQ(radky(r), p.radky);
        EXPECT_TRUE(r.Konec());
        // Once the rows are used up, the reader reports the marker OddeleniNaKonci in place of a
        // compartment number.
        EXPECT_EQ(r.CisloOddeleni(), OddeleniNaKonci);
    }
}

TEST_F(Standard, DataReaderHeadKnownColumnsAndCompartments) {
    // Only the first character of each separator line counts ("@x" gives "@"), the column count is
    // found in "N=3", and column names are turned to upper case. The unknown column Cizi keeps its
    // place, so its value is still reached by position 2.
    TPrenasecZeStandarduData r(soubor("pp.fst", "@x\r\n&y\r\nN=3\r\nodd\r\nKategorie\r\nCizi\r\n2\r\n12@10a&32b@z\r\n"
                                                "13@10a@w\r\n"));
    EXPECT_EQ(r.OddelovacPropert, "@");
    EXPECT_EQ(r.OddelovacMeziNasobnymiHodnotami, "&");
    EXPECT_EQ(r.PocetHodnotHlavicky, 3);
    EXPECT_EQ(r.PocetDatovychRadku, 2);
    EXPECT_EQ(r.CisloNactenehoRadku, 0);
    EXPECT_EQ(r.NosicHlavicka()->GetNameAt(0), "ODD");
    EXPECT_EQ(r.NosicHlavicka()->GetNameAt(1), "KATEGORIE");
    r.NactiRadek();
    EXPECT_EQ(r.CisloNactenehoRadku, 1);
    EXPECT_EQ(r.CisloOddeleni(), 12);
    EXPECT_EQ(r.HodnotaZnamehoSloupce(15), "10a&32b");
    EXPECT_EQ(r.HodnotaZnamehoSloupce(SloupecDIL), "");
    EXPECT_EQ(r.NosicHlavicka()->GetValueAt(2), "z");
    // The name matched without regard to case, and a Windows path.
    TPrenasecZeStandarduData velka((dir_ / "PP.FST").string());
    EXPECT_EQ(velka.PocetHodnotHlavicky, 3);

    // A file without an ODD column gives compartment 0, which differs from the marker for the end
    // of the data.
    TPrenasecZeStandarduData bezOdd(soubor("BZL.FST", hlava({"DIL"}, 1) + "a\r\n"));
    bezOdd.NactiRadek();
    EXPECT_EQ(bezOdd.CisloOddeleni(), 0);

    // A missing file is no error. The reader has no columns, a row count of -1 and stands at its
    // end from the start, and no message is shown.
    TPrenasecZeStandarduData chybi((dir_ / "JP.FST").string());
    EXPECT_EQ(chybi.PocetHodnotHlavicky, 0);
    EXPECT_EQ(chybi.PocetDatovychRadku, -1);
    EXPECT_TRUE(chybi.Konec());
    EXPECT_EQ(chybi.CisloOddeleni(), OddeleniNaKonci);
    EXPECT_EQ(chybi.HodnotaZnamehoSloupce(SloupecODD), "");
    EXPECT_TRUE(scripted_->texts().empty());
}

TEST_F(Standard, ReadingUpToTheCompartmentAndComingBackToARow) {
    const std::string head = hlava({"LHC_KOD", "ODD", "DIL"}, 3);
    TPrenasecZeStandarduData r(soubor("PP.FST", head + "7@1@a\r\n7@2@b\r\n7@3@c\r\n"));
    r.NactiRadek();
    // SeekRadku is the byte offset at which the row just read begins, so for the first row it
    // equals the length of the head.
    EXPECT_EQ(r.SeekRadku, static_cast<std::int64_t>(head.size()));
    EXPECT_EQ(r.HodnotaZnamehoSloupce(SloupecDIL), "a");
    // From here a read stops after the ODD column. The compartment number is fresh, but the later
    // columns keep the values of the last row read whole: DIL still says "a" on row 2.
    r.cistJenPoODD = true;
    r.konecJenDleRadku = true;
    r.NactiRadek();
    EXPECT_EQ(r.CisloOddeleni(), 2);
    EXPECT_EQ(r.HodnotaZnamehoSloupce(SloupecDIL), "a");  // left as it was
    const std::int64_t druhy = r.SeekRadku;
    r.NactiRadek();
    EXPECT_EQ(r.CisloOddeleni(), 3);
    // The row "7@2@b" with its line end is seven bytes long, so the offset has to be right even
    // though the row was not read to its end.
    EXPECT_EQ(r.SeekRadku, druhy + 7);
    r.NactiRadek();
    EXPECT_TRUE(r.Konec());
    // Back to the second row, whole.
    r.cistJenPoODD = false;
    // Going back takes three steps: whole rows switched on again, the block loaded from the saved
    // offset, and the row counter set to the number of rows before it. With the counter at 1 the
    // next read is row 2 of the declared 3.
    r.NactiBlok(druhy);
    r.CisloNactenehoRadku = 1;
    r.NactiRadek();
    EXPECT_FALSE(r.Konec());
    EXPECT_EQ(r.CisloOddeleni(), 2);
    EXPECT_EQ(r.HodnotaZnamehoSloupce(SloupecDIL), "b");
}

// The message of a refused file, or nothing when it was read.
std::optional<std::string> odmitnuti(const std::function<void()>& cteni) {
    // Only ChybaStandardu counts as a refusal; an exception of another type passes through and
    // fails the test. An empty result means the file was accepted.
    try {
        cteni();
    } catch (const ChybaStandardu& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

TEST_F(Standard, BadFilesAreRefusedNamingTheFileAndPosition) {
    struct Odmitnuti {
        const char* nazev;
        std::string obsah;
        std::vector<std::string> casti;  // what the message names
    };
    // One character over the limit, the shortest value that must be refused.
    const std::string dlouha(MaxDelkaHodnoty + 1, 'x');
    const std::vector<Odmitnuti> pripady = {
        {"empty first line", "\r\n&\r\n1\r\nODD\r\n0\r\n", {"PP.FST", "1. řádek"}},
        {"empty second line", "@\r\n\r\n1\r\nODD\r\n0\r\n", {"PP.FST", "2. řádek"}},
        {"only the first line", "@\r\n", {"PP.FST", "2. řádek"}},
        {"too many columns", "@\r\n&\r\n1001\r\n", {"PP.FST", "Počet sloupců", "3. řádku"}},
        {"row count past 32 bits", hlava({"ODD"}, 0).substr(0, 14) + "99999999999\r\n", {"Počet řádků", "5. řádku"}},
        {"overlong value", hlava({"ODD", "POR_TEXT"}, 2) + "1@a\r\n1@" + dlouha + "\r\n",
         {"PP.FST", "řádek 2", "sloupec POR_TEXT"}},
        {"overlong header line", "@\r\n&\r\n1\r\n" + dlouha + "\r\n0\r\n", {"PP.FST", "4. řádek"}},
    };
    for (const auto& p : pripady) {
        SCOPED_TRACE(p.nazev);
        const std::string cesta = soubor("PP.FST", p.obsah);
        // The reader is both opened and read to its end inside the call, since a bad head and a
        // bad row show up at different moments.
        const auto chyba = odmitnuti([&] {
            TPrenasecZeStandarduData r(cesta);
            radky(r);
        });
        ASSERT_TRUE(chyba.has_value());
        for (const auto& cast : p.casti) EXPECT_NE(chyba->find(cast), std::string::npos) << *chyba;
    }
    // A file that exists but cannot be read is not an empty one.
    std::filesystem::create_directory(dir_ / "BZL.FST");
    EXPECT_TRUE(odmitnuti([&] { TPrenasecZeStandarduData r((dir_ / "BZL.FST").string()); }));
}

TEST_F(Standard, CompartmentColumnAndHeaderOrderAreCheckedBeforeImport) {
    auto pp = [&](const std::vector<std::string>& sloupce, const std::vector<std::string>& rows) {
        std::string s = hlava(sloupce, static_cast<int>(rows.size()));
        for (const auto& r : rows) s += r + "\r\n";
        return soubor("PP.FST", s);
    };
    // Compartments need not ascend, but the rows of one must stand together. The values " 3" and
    // "3" count as the same compartment, and both 0 and 29999 are still accepted.
    const std::vector<std::string> dobre = {"1@a", "1@b", "2@a", "29999@a", " 3@a", "3@b", "0@a"};
    EXPECT_FALSE(odmitnuti([&] { ZkontrolujSouborStandardu(pp({"ODD", "DIL"}, dobre)); }));
    // A missing file passes the check, just as the reader takes it for a file without rows.
    EXPECT_FALSE(odmitnuti([&] { ZkontrolujSouborStandardu((dir_ / "CHYBI.FST").string()); }));
    struct Spatne {
        std::vector<std::string> sloupce;
        std::vector<std::string> radky;
        std::vector<std::string> casti;
    };
    // The number 30000 is the first refused, next to the accepted 29999. In the sixth case
    // compartment 1 comes back after 2, so row 4 is named as a repetition. The last three cases
    // fail on the header alone: ODD after DIL, PSK before POR, and X given twice in different
    // case.
    const std::vector<Spatne> pripady = {
        {{"ODD", "DIL"}, {"1@a", "2@a", "3@a", "4@a", "x@a"}, {"PP.FST", "řádek 5", "\"x\""}},
        {{"ODD", "DIL"}, {"1@a", "32001@a"}, {"řádek 2", "32001"}},
        {{"ODD", "DIL"}, {"1@a", "30000@a"}, {"řádek 2"}},
        {{"ODD", "DIL"}, {"1@a", "@a"}, {"řádek 2"}},
        {{"ODD", "DIL"}, {"-1@a"}, {"řádek 1"}},
        {{"ODD", "DIL"}, {"1@a", "2@a", "2@b", "1@c"}, {"řádek 4", "\"1\"", "opakuje"}},
        {{"DIL", "ODD"}, {"a@1"}, {"pořadí"}},
        {{"ODD", "DIL", "PSK", "POR"}, {"1@a@1@1"}, {"pořadí"}},
        {{"ODD", "DIL", "X", "x"}, {"1@a@1@1"}, {"X", "dvakrát"}},
    };
    for (const auto& p : pripady) {
        const auto chyba = odmitnuti([&] { ZkontrolujSouborStandardu(pp(p.sloupce, p.radky)); });
        ASSERT_TRUE(chyba.has_value()) << p.radky.back();
        for (const auto& cast : p.casti) EXPECT_NE(chyba->find(cast), std::string::npos) << *chyba;
    }
}

// --- Code lists ---------------------------------------------------------------------------------------

TEST_F(Standard, CodeListReaderRowsSurplusValuesAndShortFiles) {
    // A code list has another head than a data file: its name, the column count, the column names,
    // then the separator and the row count. The first row carries one separator too many.
    TPrenasecZeStandarduCiselnik r(soubor("cis_051.FST", "HS\r\n2\r\nKod\r\nPopis\r\n@\r\n3\r\nA@B@\r\nC@D\r\nE@F\r\n"));
    EXPECT_EQ(r.JmenoCiselniku, "HS");
    EXPECT_EQ(r.PocetHodnotHlavicky, 2);
    EXPECT_EQ(r.PocetDatovychRadku, 3);
    EXPECT_EQ(r.NosicHlavicka()->GetNameAt(0), "KOD");
    r.NactiRadek();
    EXPECT_EQ(r.Hodnota(0), "A");
    EXPECT_EQ(r.Hodnota(1), "B");
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Chybná délka řádku \"B\""});
    // The surplus separator leaves an empty value before the line end. That becomes the first
    // value of row 2, C becomes its second, and D is pushed on.
    r.NactiRadek();  // shifted by the surplus separator
    EXPECT_EQ(r.Hodnota(0), "");
    EXPECT_EQ(r.Hodnota(1), "C");

    // A file that ends before its declared rows reports the rows it holds.
    TPrenasecZeStandarduCiselnik kratky(soubor("cis_052.FST", "OU\r\n1\r\nKod\r\n@\r\n5\r\n1\r\n2\r\n"));
    int precteno = 0;
    for (kratky.NactiRadek(); !kratky.Konec(); kratky.NactiRadek()) ++precteno;
    EXPECT_EQ(precteno, 2);
    EXPECT_EQ(scripted_->texts().back(), "Číselník \"" + (dir_ / "cis_052.FST").string() +
                                             "\" končí po 2 řádcích, ohlášeno jich je 5.");

    TPrenasecZeStandarduCiselnik chybi((dir_ / "cis_099.FST").string());
    EXPECT_EQ(chybi.PocetDatovychRadku, -1);
    EXPECT_TRUE(chybi.Konec());
    // The word "dva" is no column count, so the constructor refuses the file before any row is
    // read.
    const auto chyba = odmitnuti([&] { TPrenasecZeStandarduCiselnik c(soubor("cis_053.FST", "X\r\ndva\r\n")); });
    ASSERT_TRUE(chyba);
    EXPECT_NE(chyba->find("cis_053.FST"), std::string::npos);
    EXPECT_NE(chyba->find("2. řádku"), std::string::npos);
}

TEST_F(Standard, CodeListsAndOwnersIntoSets) {
    // "Kód" and "Český název" as a writer puts them; an unknown column is passed over.
    const std::string cis = ObsahCiselnikuStandardu(
        "Katastry", {"Kod", "Popis", "Neznamy"},
        {{"101", DoStandardu852("Dolní Ždánice"), "x"}, {"102", DoStandardu852("Horní Bříza"), "y"}});
    TKodPopisMN katastry;
    NactiCiselnikZeStandardu(soubor("Cis_055.FST", cis), katastry);
    ASSERT_EQ(katastry.PocetPrvku(), 2);
    auto* prvni = dynamic_cast<TKodPopis*>(katastry.Member(0));
    ASSERT_TRUE(prvni);
    EXPECT_EQ(prvni->Kod, "101");
    EXPECT_EQ(prvni->Popis, "Dolní Ždánice");
    EXPECT_EQ(dynamic_cast<TKodPopis*>(katastry.Member(1))->Popis, "Horní Bříza");

    ZapisovacDatStandardu maj({"MAJ_KOD", "MAJ_NAZ", "MAJ_DRUH", "CIZI"});
    maj.Radek({"11", DoStandardu852("Obec Štěpánov"), "2", "q"});
    // The "&" joins multiple values in the standard, so DoStandardu852 blanks it. With the blanks
    // on either side, three blanks come back below.
    maj.Radek({"12", DoStandardu852("Lesy & rybníky"), "3", "r"});
    maj.Uloz(dir_ / "MAJ.FST");
    TmajetkyMN majetky;
    // The file was saved as MAJ.FST and is asked for as Maj.FST, so the match must not depend on
    // case.
    NactiMajetkyZeStandardu((dir_ / "Maj.FST").string(), majetky);
    ASSERT_EQ(majetky.PocetPrvku(), 2);
    auto* m = dynamic_cast<Tmajetky*>(majetky.Member(0));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->MAJ_KOD_C, "11");
    EXPECT_EQ(m->MAJ_NAZ_C, "Obec Štěpánov");
    EXPECT_EQ(m->MAJ_DRUH_C, "2");
    EXPECT_EQ(dynamic_cast<Tmajetky*>(majetky.Member(1))->MAJ_NAZ_C, "Lesy   rybníky");
    EXPECT_TRUE(scripted_->texts().empty());
}

// --- Writing ----------------------------------------------------------------------------------------

TEST(StandardZapis, RealsNamesAndRows) {
    EXPECT_EQ(RealDoStandardu(2.5), "2.50");
    EXPECT_EQ(RealDoStandardu(0), "0.00");
    EXPECT_EQ(RealDoStandardu(12.5), "12.50");
    EXPECT_EQ(RealDoStandardu(12345.678), "12345.70");
    EXPECT_EQ(RealDoStandardu(-3.14159), "-3.14");
    EXPECT_EQ(RealDoStandardu(1234567.891, 8), "1234567.90");
    // Seven digits before the decimal point do not fit into six, so the exponent form is used. It
    // must have no decimal comma and must read back as 1234570.
    const std::string exp = RealDoStandardu(1234567.891);
    EXPECT_NE(exp.find('E'), std::string::npos) << exp;
    EXPECT_EQ(exp.find(','), std::string::npos) << exp;
    const auto zpet = platform::text::textToFloat(exp);
    ASSERT_TRUE(zpet) << exp;
    EXPECT_NEAR(*zpet, 1234570.0, 1.0);

    EXPECT_EQ(DoStandardu852("Les @ obce & kraje"), "Les   obce   kraje");
    const std::string pismena = "ÁČĎÉĚÍŇÓŘŠŤÚŮÝŽáčďéěíňóřšťúůýž";
    const std::string bajty = DoStandardu852(pismena);
    // The code page has one byte for each of these letters, so the byte count must equal the
    // number of characters, not the length in UTF-8.
    EXPECT_EQ(bajty.size(), platform::text::length(pismena));
    EXPECT_EQ(ZeStandardu852(bajty), pismena);
    EXPECT_EQ(DoStandardu852("Č"), "\xac");  // code page 852
    EXPECT_EQ(ZeStandardu(DoStandardu("12a")), "12a");

    // Empty parts are left out together with their separator, so no "&" stands at an end or twice
    // in a row.
    EXPECT_EQ(SpojHodnotyStandardu({"10a", "", "32b"}), "10a&32b");
    EXPECT_EQ(SpojHodnotyStandardu({"", ""}), "");
    ZapisovacDatStandardu z({"ODD", "DIL", "POR", "KATEGORIE"});
    z.Radek({"12", "a", "1", SpojHodnotyStandardu({"10a", "32b"})});
    z.Radek({"12", "a", "2", "10a"});
    // The writer counts the rows itself and puts the 2 into the head, which is why the text can be
    // asked for only after the rows are in.
    EXPECT_EQ(z.Obsah(), "@\r\n&\r\n4\r\nODD\r\nDIL\r\nPOR\r\nKATEGORIE\r\n2\r\n12@a@1@10a&32b\r\n12@a@2@10a\r\n");
    // A row must have as many values as there are columns; one value for four columns is refused
    // with an exception.
    EXPECT_THROW(z.Radek({"1"}), std::invalid_argument);
}

}  // namespace
