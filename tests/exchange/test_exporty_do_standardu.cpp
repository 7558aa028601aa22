// The export runs over a generation-98 data set made here: the files of
// standard 98 and 2000, the checks that write nothing, and the round trip
// through the import into the emptied data set and a second export.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>

#include "exchange/ExportyDoStandardu.h"
#include "exchange/ExportyStandardu.h"
#include "exchange/ImportyStandardu.h"
#include "exchange/fst/I_lhcstd.h"
#include "forest/base/E_dclass.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "graphics/TextDevices.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceStandardu.h"
#include "forest/unit/UnitRegistrace.h"
#include "framework/Framework.h"
#include "platform/fs/fs.h"
#include "tests/forest/db/gen98_fixture.h"

namespace {

using namespace forest;
namespace stdfs = std::filesystem;

// Names come in the order platform::fs::list gives them. porovnejSeVzorem compares two such lists
// element by element, so both folders have to be listed the same way.
std::vector<std::string> jmena(const stdfs::path& slozka) {
    std::vector<std::string> out;
    for (const auto& e : platform::fs::list(slozka, "*"))
        out.push_back(e.name);
    return out;
}

// Tests start from a data set already stored by SetUp and pass a fresh unit from celek() to the
// export, so values reach the files through the stored tables and not through objects kept in
// memory. A test that needs other data or column files replaces them on disk before it exports.
class ExportRun : public fptest::Gen98Fixture {
protected:
    // The base part runs first because the steps below use its folders. ulozCelek comes last, as
    // it writes into the tables that zaloz() sets up.
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        VychoziStavModelu();
        registerForestUnit();
        registerExportyStandardu();
        zaloz();
        stdfs::copy_file(stdfs::path(FP_BIN_DIR) / "kev.ini", program() / "kev.ini");
        // Collects the columns of the eight files into one section with running numbers. The outer
        // loop fixes the file order by abbreviation, the inner one finds the matching enum value.
        // A column shared by several files is listed once, and a repeat does not advance the
        // number. The search includes both equals signs, so JP is not taken as present because of
        // JP_P.
        std::string sekce = "[PolozkyStandardu_ExportDoStandardu]\r\n";
        int i = 0;
        for (const char* s : {"PP", "LHC", "BZL", "JP", "OST", "CPP", "CPB", "CPJ"})
            for (SouborStandardu f : {SouborStandardu::PP, SouborStandardu::LHC, SouborStandardu::BZL,
                                      SouborStandardu::JP, SouborStandardu::OST, SouborStandardu::CPP,
                                      SouborStandardu::CPB, SouborStandardu::CPJ})
                if (ZkratkaSouboru(f) == s)
                    for (const std::string& j : SloupceSouboruStandardu(f))
                        if (sekce.find("=" + j + "=") == std::string::npos)
                            sekce += std::to_string(++i) + "=" + j + "=ANO\r\n";
        fptest::writeFile(mrv() / "MRV.INI", sekce);
        // This second copy lies outside mrv(). GoldenFoldersOfEveryStandard deletes that folder
        // and restores MRV.INI from here.
        fptest::writeFile(dir_.path() / "mrv.ini", sekce);
        ulozCelek();
    }
    void TearDown() override {
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }

    // A unit of two compartments: Czech names, a storey without species, a
    // non-stocked area, other land, another area; written by the generation-98
    // writers, or the generation-97 ones into a data set of that generation.
    void ulozCelek(std::int32_t etatTO = 500, bool gen97 = false) {
        TLHCMoje lhc;
        lhc.LHC_KOD = 123;
        // The "@" is deliberate input: it separates the values in the exported rows, so the export
        // has to turn it into a blank. The tests expect "Žďár nad Sázavou".
        lhc.LHC_NAZ = "Žďár@nad Sázavou";
        lhc.LHP_OD = "2020";
        lhc.LHP_DO = "2029";
        // With 500 the export goes ahead; the refusal test passes -1, which counts as no maximum
        // felling entered.
        lhc.ETAT_TO = etatTO;
        // Just one of the two is created, according to gen97. It lives outside the loop because
        // the same writer also stores the compartments.
        std::unique_ptr<TOvr98> modul98;
        std::unique_ptr<TOvr> modul97;
        if (gen97) {
            modul97 = std::make_unique<TOvr>();
            modul97->Tb_LHC.open();
            // On an empty table eof() holds right after first(), so a row is appended; otherwise
            // the existing first row is used. The generation-98 branch does the same.
            modul97->Tb_LHC.first();
            if (modul97->Tb_LHC.eof()) modul97->Tb_LHC.append();
            UlozLHC_db(lhc, *modul97);
        } else {
            modul98 = std::make_unique<TOvr98>();
            modul98->TB_LHC.open();
            modul98->TB_LHC.first();
            if (modul98->TB_LHC.eof()) modul98->TB_LHC.append();
            UlozLHC_DB98(lhc, *modul98);
        }
        // The two passes differ in their numbers, so mixed-up rows would show: the stand groups
        // measure 2.5 and 5.0, and the first storeys are 41 and 42 years old. The owner (7, kind
        // 1) and cadastre code 600001 are shared, and the golden test adds their names to the code
        // lists.
        for (int o : {1, 2}) {
            lhc.OddeleniMN()->NovyPrvek(std::to_string(o));
            TOddeleni* odd = lhc.Oddeleni();
            odd->SetODD(o);
            odd->DilecMN()->NovyPrvek("a");
            odd->Dilec()->SetDIL("a");
            odd->Dilec()->PorostMN()->NovyPrvek("1");
            TPorost* por = odd->Dilec()->Porost();
            por->SetPOR("1");
            por->MAJ_KOD = 7;
            por->MAJ_DRUH = 1;
            por->PorostniSkupinaMN()->NovyPrvek("1");
            TPorostniSkupina* psk = por->PorostniSkupina();
            psk->SetPSK("1");
            psk->SetPlocha(2.5 * o);
            psk->KU_KOD = 600001;
            psk->PSK_TEXT = "Smrková tyčovina";
            psk->EtazMN()->NovyPrvek("1");
            TEtaz* e = psk->Etaz();
            e->SetETAZ("1");
            e->VEK = 40 + o;
            e->DrevinaMN()->NovyPrvekVzdy("SM");
            e->Drevina()->SetDR_ZKR("SM");
            e->Drevina()->ZAST = 100;
            // Compartment 1 alone gets the special cases. The totals the tests count come from
            // here: three storeys, and one row each of BZL, JP and OST.
            if (o == 1) {
                psk->EtazMN()->NovyPrvek("2");
                psk->Etaz()->SetETAZ("2");
                psk->Etaz()->VEK = 5;
                por->BezlesiMN()->NovyPrvek("1");
                por->Bezlesi()->SetBZL(1);
                por->Bezlesi()->SetPlocha(0.5);
                por->JinyPozemekMN()->NovyPrvek("3");
                por->JinyPozemek()->SetJP(3);
                por->JinyPozemek()->SetPlocha(0.2);
                por->OstatniMN()->NovyPrvek("9");
                por->Ostatni()->SetOST(9);
                por->Ostatni()->SetPlocha(0.1);
            }
            // The compartment is stored within its own pass, while odd still points to it.
            // ASSERT_TRUE requires a void function and on failure leaves just ulozCelek: when
            // called from SetUp this keeps the test body from running, while a test body that
            // called it goes on.
            if (gen97)
                ASSERT_TRUE(UlozOddeleni_db(*odd, *modul97));
            else
                ASSERT_TRUE(UlozOddeleni_DB98(*odd, *modul98, true));
        }
    }
    stdfs::path ishul() const { return data() / "ISHUL"; }
    // AdrStandardIniFile selects the column file. Tests of the customer variant point it to
    // KPV.INI after this call, before the export.
    std::unique_ptr<TLesniCelek> celek() {
        auto c = std::make_unique<TLesniCelek>();
        c->AdrStandardIniFile = (program() / "kev.ini").string();
        return c;
    }
};

TEST_F(ExportRun, Standard98WritesEveryFileAndReadsBackTheSame) {
    {
        auto c = celek();
        // The message list may be empty when the export fails without a message, and back() on an
        // empty list is undefined, hence the check.
        ASSERT_TRUE(ExportStandardu98(*c)) << (scripted_->texts().empty() ? "" : scripted_->texts().back());
    }
    // Taken once and used to the end of the test: for the presence checks, the catalogue count,
    // the copying and the final comparison.
    const std::vector<std::string> soubory = jmena(ishul());
    for (const char* s : {"cis_003.FST", "cis_018.FST", "cis_030.FST", "cis_051.FST", "cis_054.FST", "cis_055.FST",
                          "MAJ.FST", "LHC.FST", "BZL.FST", "JP.FST", "OST.FST", "PP.FST", "KATALOG.FST"})
        EXPECT_NE(std::find(soubory.begin(), soubory.end(), s), soubory.end()) << s;
    // These belong to the standard 2000 output, where the test for that standard expects them.
    for (const char* s : {"cis_031.FST", "cis_056.FST", "CPP.FST"})
        EXPECT_EQ(std::find(soubory.begin(), soubory.end(), s), soubory.end()) << s;
    for (const std::string& s : soubory) EXPECT_FALSE(s.ends_with(".tmp")) << s;

    // Rows as counted in the head: PP has three storeys, one without species.
    TPrenasecZeStandarduData pp((ishul() / "PP.FST").string());
    // Compartment 1 gives two storeys and compartment 2 gives one, so 2 + 1 = 3. The storey
    // without species still takes a row.
    EXPECT_EQ(pp.PocetDatovychRadku, 3);
    EXPECT_EQ(TPrenasecZeStandarduData((ishul() / "OST.FST").string()).PocetDatovychRadku, 1);
    // The code list in full: its name, the number of columns (2), their captions, a line with "@",
    // the number of rows (1), then the row. The "@" inside the stored name has become a blank,
    // otherwise the row would read as three values.
    EXPECT_EQ(fptest::readFile(ishul() / "cis_018.FST"),
              "LHC\r\n2\r\nKOD\r\nPOPIS\r\n@\r\n1\r\n123@" + DoStandardu852("Žďár nad Sázavou") + "\r\n");
    // The third line counts the catalogued files without KATALOG.FST itself, hence the minus one:
    // a folder of 13 files gives 12.
    const std::string katalog = fptest::readFile(ishul() / "KATALOG.FST");
    EXPECT_TRUE(katalog.starts_with("1999\r\n,\r\n" + std::to_string(soubory.size() - 1) + "\r\n")) << katalog;
    const std::string lhc = fptest::readFile(ishul() / "LHC.FST");
    EXPECT_NE(lhc.find("\r\n1\r\n123@" + DoStandardu852("Žďár nad Sázavou") + "@2020@2029@"), std::string::npos)
        << lhc;

    // The round trip: imported into the emptied data set and exported again.
    // Whole files are compared, so the derived columns (MAJ_NAZ, KU_NAZ,
    // DR_KOD, HMOT) are shown to come out the same; the columns the import
    // does not read (ETAT, OLH_LIC, PROC_HS) hold the defaults of the
    // fixture on both sides, and OST.FST, which the import does not read,
    // is checked on the first export alone.
    const stdfs::path prvni = dir_.path() / "prvni";
    stdfs::create_directories(prvni);
    // The copies serve twice, as the source of the import and as the reference for the second
    // export, so they must be made before ishul() is removed.
    for (const std::string& s : soubory) stdfs::copy_file(ishul() / s, prvni / s);
    {
        // The reply must be queued before the import starts, since nothing later in the block
        // could answer its question.
        scripted_->answer("Ano");
        TLesniCelek c;
        ASSERT_TRUE(ImportStandardu98(CilKev98, nullptr, prvni.string(), c));
    }
    // Without this, a second export that skipped a file would leave the first one in place and the
    // comparison would still pass.
    stdfs::remove_all(ishul());
    {
        auto c = celek();
        ASSERT_TRUE(ExportStandardu98(*c));
    }
    for (const std::string& s : soubory) {
        // KATALOG.FST carries the dates of the files, so its bytes may differ between two runs.
        if (s == "OST.FST" || s == "KATALOG.FST") continue;
        EXPECT_EQ(fptest::readFile(ishul() / s), fptest::readFile(prvni / s)) << s;
    }
}

// Two refusals, each with a single cause. The first has no maximum felling but still the complete
// kev.ini from SetUp; the second has a valid felling but a kev.ini without the LHC section. The
// missing ISHUL folder shows that the export stopped before creating any output.
TEST_F(ExportRun, NothingIsWrittenWithoutMaximumFellingOrWithABadColumnList) {
    // SetUp has already stored a unit with 500, so the data set is rebuilt before the one with -1
    // goes in.
    stdfs::remove_all(data());
    zaloz();
    ulozCelek(-1);
    fptest::writeFile(mrv() / "MRV.INI", "[PolozkyStandardu_ExportDoStandardu]\r\n1=ODD=ANO\r\n");
    {
        auto c = celek();
        EXPECT_FALSE(ExportStandardu98(*c));
        EXPECT_EQ(scripted_->texts().back(),
                  "Na datech \"" + c->AdresarStandardu + "\" není zadana maximální těžba. Použij program Zorda.");
    }
    EXPECT_FALSE(stdfs::exists(ishul()));

    stdfs::remove_all(data());
    zaloz();
    ulozCelek();
    fptest::writeFile(mrv() / "MRV.INI", "[PolozkyStandardu_ExportDoStandardu]\r\n1=ODD=ANO\r\n");
    // Replaces the full copy made by SetUp. Only the PP section remains, and the message must name
    // the missing section for LHC.
    fptest::writeFile(program() / "kev.ini", "[PolozkyStandarduPP_FST]\r\n1=ODD=ANO\r\n2=ETAZ=ANO\r\n3=PSK=ANO\r\n");
    {
        auto c = celek();
        EXPECT_FALSE(ExportStandardu98(*c));
        EXPECT_NE(scripted_->texts().back().find("PolozkyStandarduLHC_FST"), std::string::npos)
            << scripted_->texts().back();
    }
    EXPECT_FALSE(stdfs::exists(ishul()));
}

TEST_F(ExportRun, Standard2000AddsParcelFilesAndGivesTheSwitchesBack) {
    // The unit is kept for the whole test, because its source kind is checked after the export.
    auto c = celek();
    ASSERT_TRUE(ExportStandardu2000(*c)) << (scripted_->texts().empty() ? "" : scripted_->texts().back());
    // This switch is read through a free function and not through the unit, so if left on it would
    // outlast c.
    EXPECT_FALSE(ZasobyBezKury());
    EXPECT_NE(c->GetLHC()->VlastniDruhZdroje(), ZdrojExport2000);
    const std::vector<std::string> soubory = jmena(ishul());
    for (const char* s : {"cis_031.FST", "cis_032.FST", "cis_056.FST", "CPP.FST", "CPB.FST", "CPJ.FST"})
        EXPECT_NE(std::find(soubory.begin(), soubory.end(), s), soubory.end()) << s;
    EXPECT_TRUE(fptest::readFile(ishul() / "KATALOG.FST").starts_with("2000\r\n,\r\n"));
    EXPECT_EQ(RozpoznejStandard(ishul()), ZdrojIS2000);
    // Every stand group and land row has its parcel part.
    EXPECT_EQ(TPrenasecZeStandarduData((ishul() / "CPP.FST").string()).PocetDatovychRadku, 2);
    // The two rows of CPP.FST are the stand groups, one per compartment; the three storeys do not
    // count here. BZL and JP have one row each, both in compartment 1.
    EXPECT_EQ(TPrenasecZeStandarduData((ishul() / "CPB.FST").string()).PocetDatovychRadku, 1);
    EXPECT_EQ(TPrenasecZeStandarduData((ishul() / "CPJ.FST").string()).PocetDatovychRadku, 1);
    const std::string cis054 = fptest::readFile(ishul() / "cis_054.FST");
    EXPECT_TRUE(cis054.starts_with("MZD\r\n")) << cis054;
}

}  // namespace

namespace {

// The folder against its golden copy under tests/fixtures/exchange: the same
// files with the same bytes, except the dates of KATALOG.FST, which must be
// the dates of the files.  With FP_ZAPSAT_VZORY set the golden copy is
// written instead.
void porovnejSeVzorem(const stdfs::path& slozka, const std::string& vzor) {
    const stdfs::path cesta = stdfs::path(FP_FIXTURES_DIR) / "exchange" / vzor;
    // Any value counts, even an empty one, and such a run compares nothing. The old folder is
    // removed first so that files no longer exported do not stay in the golden copy.
    if (std::getenv("FP_ZAPSAT_VZORY")) {
        stdfs::remove_all(cesta);
        stdfs::create_directories(cesta);
        for (const std::string& s : jmena(slozka)) stdfs::copy_file(slozka / s, cesta / s);
        return;
    }
    // Fatal on purpose: the loop below reads each name from both folders, so the lists must agree
    // first.
    ASSERT_EQ(jmena(slozka), jmena(cesta)) << vzor;
    for (const std::string& s : jmena(slozka)) {
        std::string bajty = fptest::readFile(slozka / s), vzorove = fptest::readFile(cesta / s);
        if (s == "KATALOG.FST") {
            // Each entry "name,size,date": the date of the written file.
            for (const auto& e : platform::fs::list(slozka, "*.FST")) {
                if (e.name == "KATALOG.FST") continue;
                // to_sys may give a finer time unit than system_clock uses, and to_time_t accepts
                // only the latter, hence the cast.
                const auto cas = std::chrono::system_clock::to_time_t(std::chrono::time_point_cast<
                    std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(e.time)));
                std::tm tm{};
                // The catalogue holds local dates without leading zeros. tm_mon counts from 0 and
                // tm_year from 1900, so 2 becomes month 3 and 120 becomes 2020.
                localtime_r(&cas, &tm);
                const std::string datum = std::to_string(tm.tm_mday) + "." + std::to_string(tm.tm_mon + 1) + "." +
                                          std::to_string(tm.tm_year + 1900);
                const std::string zaznam = e.name + "," + std::to_string(e.size) + ",";
                // The line break in front ties the match to the start of a line; otherwise
                // "PP.FST," would also be found inside "CPP.FST,". As the size is part of the
                // text, a wrong size fails here too.
                const auto i = bajty.find("\r\n" + zaznam);
                ASSERT_NE(i, std::string::npos) << zaznam;
                // Skips the line break (2) and the entry up to its second comma. For "OST.FST,12,"
                // that is 2 + 11, so the date starts at i + 13.
                const auto od = i + 2 + zaznam.size();
                // Comparing two characters more than the date proves that the line ends right
                // after it.
                ASSERT_EQ(bajty.substr(od, datum.size() + 2), datum + "\r\n") << zaznam;
                bajty.replace(od, datum.size(), "D");
                const auto j = vzorove.find("\r\n" + zaznam);
                ASSERT_NE(j, std::string::npos) << zaznam;
                // The golden date can have another length, so its end is looked up as the next
                // line break; starting at j + 2 passes over the break before the entry. With "D"
                // on both sides, the rest of the catalogue is compared byte for byte.
                vzorove.replace(j + 2 + zaznam.size(), vzorove.find("\r\n", j + 2) - (j + 2 + zaznam.size()), "D");
            }
        }
        EXPECT_EQ(bajty, vzorove) << vzor << "/" << s;
    }
}

TEST_F(ExportRun, GoldenFoldersOfEveryStandard) {
    sql(mrv(), "INSERT INTO MAJETKY (MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (7, 1, 'Obec Žďár@Sázava');"
               "INSERT INTO KATASTRY (KOD, POPIS) VALUES ('600001', 'Žďár nad Sázavou');");
    // An output folder of an earlier export keeps files this run does not write.
    {
        auto c = celek();
        ASSERT_TRUE(ExportStandardu98(*c));
        porovnejSeVzorem(ishul(), "standard98");
        const std::string maj = fptest::readFile(ishul() / "MAJ.FST");
        EXPECT_NE(maj.find("@" + DoStandardu852("Obec Žďár Sázava") + "@"), std::string::npos) << maj;
    }
    // Files of standard 98 left here would appear in the folder listing and spoil the comparison
    // with standard2000.
    stdfs::remove_all(ishul());
    {
        auto c = celek();
        ASSERT_TRUE(ExportStandardu2000(*c));
        porovnejSeVzorem(ishul(), "standard2000");
    }
    // The customer's column choice: its own folder, no owners file.
    fptest::writeFile(program() / "KPV.INI",
                      "[PolozkyStandarduPP_FST]\r\n1=LHC_KOD=ANO\r\n2=ODD=ANO\r\n3=DIL=ANO\r\n4=POR=ANO\r\n"
                      "5=PSK=ANO\r\n6=ETAZ=ANO\r\n7=DR_ZKR=ANO\r\n8=ZAST=ANO\r\n"
                      "[PolozkyStandarduLHC_FST]\r\n1=LHC_KOD=ANO\r\n2=LHC_NAZ=ANO\r\n"
                      "[PolozkyStandarduBZL_FST]\r\n1=ODD=ANO\r\n2=BZL=ANO\r\n3=BZL_P=ANO\r\n"
                      "[PolozkyStandarduJP_FST]\r\n1=ODD=ANO\r\n2=JP=ANO\r\n3=JP_P=ANO\r\n"
                      "[PolozkyStandarduOST_FST]\r\n1=ODD=ANO\r\n2=OST=ANO\r\n"
                      "[PolozkyStandardu_ExportDoStandardu]\r\n1=LHC_KOD=ANO\r\n2=LHC_NAZ=ANO\r\n3=ODD=ANO\r\n"
                      "4=DIL=ANO\r\n5=POR=ANO\r\n6=PSK=ANO\r\n7=ETAZ=ANO\r\n8=DR_ZKR=ANO\r\n9=ZAST=ANO\r\n"
                      "10=BZL=ANO\r\n11=BZL_P=ANO\r\n12=JP=ANO\r\n13=JP_P=ANO\r\n14=OST=ANO\r\n");
    {
        auto c = celek();
        // The path uses a backslash although the file was written through std::filesystem, so the
        // export has to resolve this form as well. With this column file the output goes to
        // ISHULKPV, not ISHUL.
        c->AdrStandardIniFile = program().string() + "\\KPV.INI";
        ASSERT_TRUE(ExportStandardu98(*c)) << scripted_->texts().back();
        EXPECT_FALSE(stdfs::exists(data() / "ISHULKPV" / "MAJ.FST"));
        porovnejSeVzorem(data() / "ISHULKPV", "standard98kpv");
    }

    // Generation 97: standard 97, then 98 into a folder that still holds
    // OST.FST of an earlier export.
    const stdfs::path schema = stdfs::path(FP_FIXTURES_DIR).parent_path().parent_path() / "resources/schema/gen97.sql";
    stdfs::remove_all(data());
    stdfs::remove_all(mrv());
    for (const stdfs::path& s : {data(), mrv()}) {
        stdfs::create_directories(s);
        // The handle is a temporary that ends with this statement, before sql works on the same
        // folder.
        platform::db::Database::openFolder(s)->runSchemaFile(schema);
        sql(s, "INSERT INTO MAJETKY (MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (7, 1, 'Obec Žďár@Sázava')");
    }
    fptest::writeFile(mrv() / "MRV.INI", fptest::readFile(dir_.path() / "mrv.ini"));
    ulozCelek(500, true);
    {
        auto c = celek();
        ASSERT_TRUE(ExportStandardu97(*c)) << scripted_->texts().back();
        porovnejSeVzorem(ishul(), "standard97");
    }
    stdfs::remove_all(ishul());
    stdfs::create_directories(ishul());
    // Four lines of three bytes make 12, the size the catalogue must show at the end. That entry
    // proves that the export kept the older file and listed it.
    fptest::writeFile(ishul() / "OST.FST", "@\r\n&\r\n0\r\n0\r\n");
    {
        auto c = celek();
        ASSERT_TRUE(ExportStandardu97Do98(*c)) << scripted_->texts().back();
        porovnejSeVzorem(ishul(), "standard97do98");
        EXPECT_NE(fptest::readFile(ishul() / "KATALOG.FST").find("\r\nOST.FST,12,"), std::string::npos);
    }
}

}  // namespace

namespace {

TEST_F(ExportRun, CodeListsWrittenByTheCodeListExporter) {
    // One row tests both conversions: the code "1 2" must come out as "12", and the "@" in the
    // text as a blank.
    sql(program() / "ciselnik", "INSERT INTO Cis_LeOb (KOD, POPIS) VALUES ('1 2', 'Žďárské@vrchy')");
    sql(mrv(), "INSERT INTO MAJETKY (MAJ_KOD, MAJ_DRUH, MAJ_NAZ) VALUES (7, 1, 'Obec')");
    auto c = celek();
    c->OtevriKev98();
    tciselnik& hub = *c->Ciselnik();
    // Exports one table and returns the bytes written. Each pair in sloupce is a field and its
    // caption. The inner block ends the exporter before the file is read back.
    auto zapis = [&](TDatabaseClass* tabulka, const std::string& nazev, const std::string& kodLHC,
                     std::vector<std::pair<std::string, std::string>> sloupce) {
        const stdfs::path soubor = dir_.path() / "cis.FST";
        {
            TExportStandardCis_FST e;
            e.JmenoCiselniku = nazev;
            // In the owners case below this adds a column: two are requested, the head says 3, and
            // the row starts with 123 under LHC_KOD.
            e.KodLHC = kodLHC;
            for (const auto& [pole, popisek] : sloupce) e.Sloupce()->AddNameValue(pole, popisek);
            auto* device = new TTextFileDevice;
            device->SetFileName(soubor.string());
            e.SetDevice(device);
            e.SetInput(tabulka);
            e.Execute();
        }
        return fptest::readFile(soubor);
    };
    // LES_OBL: the codes without blanks; a field the table lacks is neither
    // counted nor written.
    EXPECT_EQ(zapis(hub.Tb_LeOb98Class(), "LES_OBL", "", {{"KOD", "KOD"}, {"NENI", "NENI"}, {"POPIS", "Název"}}),
              "LES_OBL\r\n2\r\nKOD\r\n" + DoStandardu852("Název") + "\r\n@\r\n1\r\n12@" +
                  DoStandardu852("Žďárské vrchy") + "\r\n");
    // The owners table has the data-file head and no "@" line after its captions.
    EXPECT_EQ(zapis(hub.Tb_MAjetkyClass(), "", "123", {{"MAJ_KOD", "MAJ_KOD"}, {"MAJ_NAZ", "MAJ_NAZ"}}),
              "@\r\n&\r\n3\r\nLHC_KOD\r\nMAJ_KOD\r\nMAJ_NAZ\r\n1\r\n123@7@Obec\r\n");
}

}  // namespace

namespace {

TEST_F(ExportRun, CustomerVariantWithoutItsColumnFileWritesNothing) {
    auto c = celek();
    // SetUp provides kev.ini but no KPV.INI, so the path leads to a file that does not exist. The
    // export must name it in the message and must not fall back to kev.ini.
    c->AdrStandardIniFile = program().string() + "\\KPV.INI";
    EXPECT_FALSE(ExportStandardu98(*c));
    const std::string zprava = scripted_->texts().back();
    EXPECT_TRUE(zprava.starts_with("Chybí soubor \"")) << zprava;
    EXPECT_NE(zprava.find("KPV.INI"), std::string::npos) << zprava;
    EXPECT_FALSE(stdfs::exists(data() / "ISHULKPV"));
}

}  // namespace
