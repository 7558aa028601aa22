// The management-set outputs against golden files made by hand from the
// layout, the treatment codes, reading an overview back (whole, cut short
// and damaged), writes that fail, and the consistency check.
#include "programs/morvik/UMrv.h"

#include <algorithm>
#include <filesystem>

#include "forest/base/LesCisVam.h"
#include "forest/base/Lescisel.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/text/text.h"
#include "tests/forest/base/test_ciselnik_fixture.h"
#include "tests/platform/unprivileged.h"
#include "tests/programs/morvik/morvik_fixture.h"

namespace fptest {
namespace {

namespace stdfs = std::filesystem;
using forest::TCiselVamir;

// Runs the output tests against a temporary folder and a scripted user interface, whose recorded
// messages the tests compare as exact texts. Import extends this fixture with a folder to read
// from, so a change to the set-up here reaches the reading tests too.
class Vystupy : public testing::Test {
protected:
    void SetUp() override {
        fw::registerFramework();
        forest::registerForestModel();
        scripted_ = platform::ui::installScripted();
    }
    // The hook and the interface backend are set through free functions and outlast the test
    // object. Clearing them here keeps a throwing hook from reaching the next test when an
    // assertion ends a test before its own reset.
    void TearDown() override {
        morvik::detail::NastavPoPrvnimRadku(nullptr);
        platform::ui::installBackend(nullptr);
    }
    static std::string golden(const char* jmeno) {
        return readFile(stdfs::path(FP_MORVIK_GOLDEN) / jmeno);
    }

    TempDir dir_;
    std::shared_ptr<platform::ui::ScriptedBackend> scripted_;
};

// The contents are built as strings without touching the disk and compared whole, so a changed
// space, line end or code page byte is enough to fail.
TEST_F(Vystupy, BothFilesEqualTheGoldenFilesByteForByte) {
    TCiselVamir k;
    naplnMrv(k);
    EXPECT_EQ(morvik::ObsahMrvPom(k), golden("MRV.POM"));
    EXPECT_EQ(morvik::ObsahMrvTxt(k), golden("MRV.TXT"));

    // Empty sets give only the frames and headers.
    TCiselVamir prazdny;
    EXPECT_EQ(morvik::ObsahMrvPom(prazdny), golden("prazdny_MRV.POM"));
    EXPECT_EQ(morvik::ObsahMrvTxt(prazdny), golden("prazdny_MRV.TXT"));
}

// Row a fells inside the 20 years before its rotation of 100: age 78 still gives v10, 83 and 88
// give t25, 93 and 98 give t67, and from 103 on it is t100. Row b has no period, so after the
// thinning at 58 it falls back to "o" at 63 and keeps it up to 208.
TEST_F(Vystupy, TreatmentCodesByAge) {
    TCiselVamir k;
    naplnMrv(k);
    auto* kody = k.CisHsMN();
    // Both rows are taken by position, so this test depends on the order in which naplnMrv adds
    // them.
    auto* a = dynamic_cast<forest::TCisHs*>(kody->Member(0));  // rotation 100, period 20
    auto* b =
        dynamic_cast<forest::TCisHs*>(kody->Member(1));  // no period: cleaning, thinning, rest
    const struct {
        forest::TCisHs* radek;
        int vek;
        const char* zasah;
    } pripady[] = {
        {a, 3, "o"},      {a, 8, "o"},      {a, 13, "p1"},  {a, 23, "p1"},  {a, 28, "v10"},
        {a, 78, "v10"},   {a, 83, "t25"},   {a, 88, "t25"}, {a, 93, "t67"}, {a, 98, "t67"},
        {a, 103, "t100"}, {a, 208, "t100"}, {b, 3, "o"},    {b, 8, "p1"},   {b, 23, "v10"},
        {b, 58, "v10"},   {b, 63, "o"},     {b, 208, "o"},
    };
    // The age is printed on a failure because the codes alone repeat between entries and would not
    // tell which one broke.
    for (const auto& p : pripady)
        EXPECT_EQ(morvik::ZasahRadku(k, *p.radek, p.vek), p.zasah) << p.vek;

    // A repeated number still gives each row its own codes.
    b->CISLO_HS = a->CISLO_HS;
    // With both rows under one number, a lookup by CISLO_HS would find the same row twice. At age
    // 83 the answers still differ, which shows that the row passed in decides.
    EXPECT_EQ(morvik::ZasahRadku(k, *a, 83), "t25");
    EXPECT_EQ(morvik::ZasahRadku(k, *b, 83), "o");
}

TEST_F(Vystupy, TheFilesGoIntoTheFolderAndAFailedWriteKeepsTheOldOnes) {
    forest::TLesniCelek celek;
    naplnMrv(*celek.CiselVamir());
    const stdfs::path slozka = dir_.path() / "MRV";
    stdfs::create_directories(slozka);
    // Old contents are put in first, so the comparison with the golden files also proves that an
    // existing file is replaced and not appended to.
    writeFile(slozka / "MRV.POM", "starý");
    writeFile(slozka / "MRV.TXT", "starý text");
    morvik::ZapisMrvPom(celek, slozka.string());
    morvik::ZapisMrvTxt(celek, slozka.string());
    EXPECT_EQ(readFile(slozka / "MRV.POM"), golden("MRV.POM"));
    EXPECT_EQ(readFile(slozka / "MRV.TXT"), golden("MRV.TXT"));

    // A failure after the first line: the write ends, the old file stays and
    // no temporary file is left.
    writeFile(slozka / "MRV.POM", "starý");
    // The hook throws once the first line is out. Had the writer opened the target itself, the old
    // text would be lost by then, so this catches any change to writing in place.
    morvik::detail::NastavPoPrvnimRadku(
        [](const stdfs::path&) { throw std::runtime_error("disk plný"); });
    // This kind of failure leaves the writer as an exception, whereas the folder without write
    // permission further down ends in a message and a normal return.
    EXPECT_THROW(morvik::ZapisMrvPom(celek, slozka.string()), std::runtime_error);
    EXPECT_THROW(morvik::ZapisMrvTxt(celek, slozka.string()), std::runtime_error);
    // The hook goes before the next part, which is about a different failure and must not end in
    // this exception.
    morvik::detail::NastavPoPrvnimRadku(nullptr);
    EXPECT_EQ(readFile(slozka / "MRV.POM"), "starý");
    EXPECT_EQ(readFile(slozka / "MRV.TXT"), golden("MRV.TXT"));
    std::vector<std::string> soubory;
    // The directory iterator gives names in no fixed order, hence the sort. A forgotten temporary
    // file would show up as a third name.
    for (const auto& e : stdfs::directory_iterator(slozka))
        soubory.push_back(e.path().filename().string());
    std::sort(soubory.begin(), soubory.end());
    EXPECT_EQ(soubory, (std::vector<std::string>{"MRV.POM", "MRV.TXT"}));

    // A folder that cannot be written: both files stay, each with its message.
    stdfs::permissions(slozka, stdfs::perms::owner_read | stdfs::perms::owner_exec |
                                   stdfs::perms::group_read | stdfs::perms::group_exec |
                                   stdfs::perms::others_read | stdfs::perms::others_exec);
    // Mode bits do not hold back root, so the writes run in an unprivileged child. The lambda
    // hands its comparison back as the result, and both messages must come in the order of the two
    // calls.
    EXPECT_TRUE(inUnprivilegedChild([&] {
        scripted_->clearShown();
        morvik::ZapisMrvPom(celek, slozka.string());
        morvik::ZapisMrvTxt(celek, slozka.string());
        return scripted_->texts() ==
               std::vector<std::string>{" MRV.POM ponechán původní.", " MRV.TXT ponechán původní."};
    }));
    // The owner needs write permission on the folder again before its files can be removed along
    // with the temporary folder.
    stdfs::permissions(slozka, stdfs::perms::owner_all);
    EXPECT_EQ(readFile(slozka / "MRV.POM"), "starý");
    EXPECT_EQ(readFile(slozka / "MRV.TXT"), golden("MRV.TXT"));
}

// --- Reading an overview back ------------------------------------------------------------------

class Import : public Vystupy {
protected:
    // The base set-up has to come first, since it registers the framework and the model that the
    // reading relies on.
    void SetUp() override {
        Vystupy::SetUp();
        // TAB_HS of an older folder: without POC_PROR and POC_MYTKLID.
        stdfs::create_directories(mrv());
        platform::db::Database::openFolder(mrv())->runSchema(R"(
CREATE TABLE "TAB_HS" ("CISLO_HS" INTEGER, "NAZEV_HS" CHAR(80), "OBMYTI" INTEGER, "OBN_DOBA" INTEGER,
                       "POC_OBNOVY" INTEGER, "POD_MEL_DR" INTEGER, "ODVOZ_TEZ" CHAR(1));
INSERT INTO "TAB_HS" VALUES (21, 'kyselá stanoviště', 110, 30, 91, 25, 'A'), (43, 'exponovaná', 120, 20, 111, 0, NULL);
)");
    }
    stdfs::path mrv() const { return dir_.path() / "MRV"; }
    stdfs::path pom() const { return mrv() / "MRV.POM"; }

    // The rows of the three read sets and the code rows, one text each.
    static std::vector<std::string> vypis(TCiselVamir& k) {
        // The sets are listed in a fixed order with the code rows last. The round-trip test cuts
        // those off the end, so a new set must be added before them.
        std::vector<std::string> v;
        for (TElement* e : k.LesTypMrvMN()->Members()) {
            auto* t = dynamic_cast<forest::TLesTypMrv*>(e);
            std::string s = "LT";
            // Empty cells still leave their separator, so a text that slips into a neighbouring
            // column changes the line.
            for (int c = 0; c < forest::PocetSloupcuMrv; ++c) s += "|" + t->SlLesTyp(c);
            v.push_back(s);
        }
        for (TElement* e : k.HospSoubMrvMN()->Members()) {
            auto* h = dynamic_cast<forest::THospSoubMrv*>(e);
            std::string s = "HS " + std::to_string(h->CisRad1);
            for (int c = 0; c < forest::PocetSloupcuMrv; ++c) s += "|" + h->SlHospSoub(c);
            v.push_back(s);
        }
        for (TElement* e : k.DrKtgMrvMN()->Members()) {
            auto* d = dynamic_cast<forest::TDrKtgMrv*>(e);
            v.push_back("DK " + std::to_string(d->CisRadku) + "|" + d->Ktg_ZvlSt + "|" +
                        d->ZkrDrev);
        }
        // POC_OBNOVY of TAB_HS does not appear in these lines, so a wrong value there would go
        // unnoticed by the comparisons.
        for (TElement* e : k.CisHsMN()->Members()) {
            auto* h = dynamic_cast<forest::TCisHs*>(e);
            v.push_back("KOD " + std::to_string(h->CISLO_HS) + "|" + h->NAZEV_HS + "|" +
                        std::to_string(h->HOSP_ZP) + "|" + std::to_string(h->OBMYTI) + "|" +
                        std::to_string(h->OBN_DOBA) + "|" + std::to_string(h->MZD) + "|" +
                        std::to_string(h->POC_PROR) + "|" + std::to_string(h->POC_PROB) + "|" +
                        std::to_string(h->POC_MYTKLID) + "|" + h->ODVOZ_TEZ);
        }
        return v;
    }
};

TEST_F(Import, AWrittenOverviewReadsBackIntoTheSameRows) {
    TCiselVamir zdroj;
    naplnMrv(zdroj);
    // The file comes from the writer and not from the golden folder, so writer and reader are
    // tested as a pair.
    writeFile(pom(), morvik::ObsahMrvPom(zdroj));

    TCiselVamir k;
    ASSERT_TRUE(morvik::NactiMrvPom(k, pom(), mrv()));
    // The streamed text is evaluated only when the expectation fails, and then the list holds a
    // message, so front() has an element to return.
    EXPECT_TRUE(scripted_->texts().empty()) << scripted_->texts().front();
    std::vector<std::string> ocekavane = vypis(zdroj);
    // vypis puts the two code rows of naplnMrv at the end; dropping two lines leaves the forest
    // types, the HS rows and the categories.
    ocekavane.resize(ocekavane.size() - 2);  // the code rows come from TAB_HS
    // POD_MEL_DR 25 arrives as MZD, and the missing POC_PROR and POC_MYTKLID read as 0. HOSP_ZP 2
    // and POC_PROB 15 are filled in although TAB_HS has no such columns. In the second row the
    // NULL of ODVOZ_TEZ becomes an empty text.
    ocekavane.push_back("KOD 21|kyselá stanoviště|2|110|30|25|0|15|0|A");
    ocekavane.push_back("KOD 43|exponovaná|2|120|20|0|0|15|0|");
    EXPECT_EQ(vypis(k), ocekavane);
    // The row whose categories wrapped comes back whole.
    EXPECT_EQ(dynamic_cast<forest::TDrKtgMrv*>(k.DrKtgMrvMN()->Member(0))->Ktg_ZvlSt,
              "21b:2/3/4,32a:16/17,10:1/2/3/4/5/6,32c:2/3/41");

    // Empty sets read back empty.
    writeFile(pom(), golden("prazdny_MRV.POM"));
    // The same k is used again while still full. Three counts of 0 and two code rows, not four,
    // show that a successful read replaces the old contents.
    ASSERT_TRUE(morvik::NactiMrvPom(k, pom(), mrv()));
    EXPECT_EQ(k.LesTypMrvMN()->MemberCount(), 0u);
    EXPECT_EQ(k.HospSoubMrvMN()->MemberCount(), 0u);
    EXPECT_EQ(k.DrKtgMrvMN()->MemberCount(), 0u);
    EXPECT_EQ(k.CisHsMN()->MemberCount(), 2u);
}

TEST_F(Import, ADamagedFileGivesOneMessageAndChangesNothing) {
    TCiselVamir k;
    naplnMrv(k);
    // This snapshot includes the code rows. Their values differ from TAB_HS (rotation 100 against
    // 110 in the first row), so a failed read that had already loaded the table would be noticed.
    const std::vector<std::string> predtim = vypis(k);
    const std::string cely = golden("MRV.POM");

    // Takes damaged bytes through the full reading from disk: it must return false, show one
    // message with the path and a byte offset, and leave the sets as they were.
    auto zkus = [&](const std::string& bajty, const std::string& popis) {
        SCOPED_TRACE(popis);
        writeFile(pom(), bajty);
        scripted_->clearShown();
        EXPECT_FALSE(morvik::NactiMrvPom(k, pom(), mrv()));
        // This one has to be an ASSERT, because the next lines index the first message. It leaves
        // just the lambda, and the later damage cases still run.
        ASSERT_EQ(scripted_->texts().size(), 1u);
        EXPECT_NE(scripted_->texts()[0].find(pom().string()), std::string::npos)
            << scripted_->texts()[0];
        EXPECT_NE(scripted_->texts()[0].find(" na bajtu "), std::string::npos)
            << scripted_->texts()[0];
        EXPECT_EQ(vypis(k), predtim);
    };
    // Cut at every offset: the reading stops within the bytes it was given.
    for (std::size_t n = 0; n < cely.size(); ++n) {
        try {
            morvik::RozeberMrvPom(std::string_view(cely).substr(0, n));
            ADD_FAILURE() << "cut at " << n << " was read";
            return;
        } catch (const morvik::ChybaMrvPom& e) {
            // The view ends at n while the bytes of the whole string go on behind it, so an
            // overrun would not crash. A reported position above n gives it away; n itself is
            // allowed, as the end of the input.
            ASSERT_LE(e.pozice(), n);
        }
    }
    // Nothing at all, half a file and a file short of its last byte also go through the file and
    // the message.
    for (std::size_t n : {std::size_t{0}, cely.size() / 2, cely.size() - 1})
        zkus(cely.substr(0, n), "cut at " + std::to_string(n));

    // A first cell of the third part longer than 200 characters.
    const std::size_t tretiCast = cely.find("Dreviny  a  kategorie");
    // Searching from the heading of the third part skips equal cells in the earlier parts. If the
    // heading is missing, the search starts at npos and fails too, so the one assertion below
    // covers both.
    const std::size_t prvniBunka = cely.find("\xB3 1\xB3", tretiCast);
    ASSERT_NE(prvniBunka, std::string::npos);
    std::string dlouha = cely;
    // Two characters between the frame bytes give way to 201 digits, one more than the limit, so
    // length and not content is what is wrong.
    dlouha.replace(prvniBunka + 1, 2, std::string(201, '9'));
    zkus(dlouha, "long first cell");

    // Stray bytes: a frame character inside a forest-type row, letters as a
    // row number, garbage.
    std::string ramecek = cely;
    // The byte lands between the two spaces in front of 1A, inside the cell.
    ramecek.insert(cely.find("\xB3  1A\xB3") + 2, "\xC3");
    zkus(ramecek, "frame byte in a row");
    std::string pismena = cely;
    // "1x" is as long as the " 1" it replaces, so the offsets and frames after it stay right and
    // the letter is the sole fault.
    pismena.replace(prvniBunka + 1, 2, "1x");
    zkus(pismena, "letters as a row number");
    // The length 7 is given explicitly, since the text starts with a zero byte and would otherwise
    // end up empty.
    zkus(std::string("\x00\xFF\xB3\xC3\xC0\r\n", 7), "garbage");

    // A missing file.
    stdfs::remove(pom());
    // zkus cannot serve here: it writes the file first and expects a byte offset, which a file
    // that was not opened does not have.
    scripted_->clearShown();
    EXPECT_FALSE(morvik::NactiMrvPom(k, pom(), mrv()));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Soubor \"" + pom().string() + "\" nelze otevřít."});
    EXPECT_EQ(vypis(k), predtim);
}

// --- The consistency check
// ------------------------------------------------------------------------

class Kontrola : public CiselnikFixture {
protected:
    void SetUp() override {
        fw::registerFramework();
        forest::registerForestModel();
        CiselnikFixture::SetUp();
        ciselnik_ = std::make_unique<forest::tciselnik>(ciselnik());
    }
    void TearDown() override {
        // The code list was made from the base fixture's ciselnik(), so it is released before the
        // base tears down.
        ciselnik_.reset();
        CiselnikFixture::TearDown();
    }
    template <class T>
    static T* pridej(forest::TLesniMnozina* mn) {
        // The current count serves as the name, giving "0", "1" and so on. The new element becomes
        // the current one, which is how the next line gets hold of it; a type that does not fit
        // the set would give a null pointer.
        mn->NovyPrvekVzdy(std::to_string(mn->MemberCount()));
        return dynamic_cast<T*>(mn->AktualniPrvek());
    }
    std::vector<std::string> zkontroluj(TCiselVamir& k) {
        // Earlier messages are dropped, so the returned list holds just this check, in the order
        // shown.
        scripted_->clearShown();
        morvik::KontrolujMrv(k, *ciselnik_);
        return scripted_->texts();
    }
    std::unique_ptr<forest::tciselnik> ciselnik_;
};

TEST_F(Kontrola, EmptySetsOnlyReportTheEnd) {
    TCiselVamir k;
    EXPECT_EQ(zkontroluj(k), std::vector<std::string>{"kontrola provedena"});
}

TEST_F(Kontrola, DecisionCellsForestTypesAndConditions) {
    TCiselVamir k;
    auto* kod = pridej<forest::TCisHs>(k.CisHsMN());
    // 12 is the one known code: cell "1 2" matches it once the space is gone, 7 is a number
    // without a code row, and x1 is no number.
    kod->CISLO_HS = 12;
    auto* hs = pridej<forest::THospSoubMrv>(k.HospSoubMrvMN());
    hs->SetSlHospSoub(0, "1 2");
    hs->SetSlHospSoub(1, "7");
    hs->SetSlHospSoub(2, "x1");
    // One row here matches the one HS row; otherwise the message about differing row counts would
    // join the expected list.
    pridej<forest::TDrKtgMrv>(k.DrKtgMrvMN());
    auto* lt = pridej<forest::TLesTypMrv>(k.LesTypMrvMN());
    // The cells at 4, 5 and 6 are refused. Messages count rows from 1 but columns from 0, so the
    // index in this array is the column in the text.
    const char* typy[] = {"1a", "1A2D", "1A2DX", "1A2", "1AB", "A1", "1", " 3 k "};
    for (int c = 0; c < 8; ++c) lt->SetSlLesTyp(c, typy[c]);
    // 100 is the highest value allowed and an empty text passes. " 5 0" is read as 50 after its
    // spaces are removed.
    for (const char* min : {"100", "101", "1a", " 5 0", ""})
        pridej<forest::TSpecPodHSMrv>(k.SpecPodHSMrvMN())->MinZastoupHS = min;

    EXPECT_EQ(zkontroluj(k),
              (std::vector<std::string>{
                  "V tabulce HS na řádku 1 ve sloupečku 1 hodnota 7 není obsažena v tabulce zásahy "
                  "v hosp.souborech",
                  "V tabulce HS na řádku 1 ve sloupečku 2 hodnota x1 není čislo.",
                  "Min % HS nesmí být větší než 100. A je \"101\"",
                  "Min % HS musí být číslo nebo prázdný znak. A je \"1a\".",
                  "V tabulce Lesni typy na řádku 1 ve sloupečku 4 hodnota 1AB není lesní typ.",
                  "V tabulce Lesni typy na řádku 1 ve sloupečku 5 hodnota A1 není lesní typ.",
                  "V tabulce Lesni typy na řádku 1 ve sloupečku 6 hodnota 1 není lesní typ.",
                  "kontrola provedena"}));
    // The normalised texts stay in the sets.
    EXPECT_EQ(hs->SlHospSoub(0), "12");
    EXPECT_EQ(lt->SlLesTyp(0), "1A");
    EXPECT_EQ(lt->SlLesTyp(7), "3K");
    EXPECT_EQ(dynamic_cast<forest::TSpecPodHSMrv*>(k.SpecPodHSMrvMN()->Member(3))->MinZastoupHS,
              "50");
}

TEST_F(Kontrola, SpeciesCategoriesStatutesAndRowCounts) {
    TCiselVamir k;
    // One HS row against two category rows gives the first message about the row counts.
    pridej<forest::THospSoubMrv>(k.HospSoubMrvMN());
    const struct {
        const char* ktg;
        const char* zkr;
        const char* podpur;
    } radky[] = {
        {"21B:2, 32A,", "sm, bk,", ""},
        {"10:3,99,:1", "SM,,XY", "DB,QQ"},
    };
    for (const auto& r : radky) {
        auto* d = pridej<forest::TDrKtgMrv>(k.DrKtgMrvMN());
        d->Ktg_ZvlSt = r.ktg;
        d->ZkrDrev = r.zkr;
        d->DrevPodpur = r.podpur;
    }
    const std::string r2 = "V tabulce kateg. a dřeviny pro HS na řádku 2";
    EXPECT_EQ(zkontroluj(k),
              (std::vector<std::string>{
                  "V tabulce HS je jiný počet řádků než v tabulce dřeviny a ktg. pro HS.",
                  r2 + " dřevina \"\" není v číselníku dřevin.",
                  r2 + " dřevina \"XY\" není v číselníku dřevin.",
                  r2 + " dřevina \"QQ\" není v číselníku dřevin.",
                  r2 + " zvláštní statut \"3\" není v číselníku zvl.st.",
                  r2 + " kategorie \"99\" není v číselníku kategorií.",
                  r2 + " kategorie \"\" není v číselníku kategorií.", "kontrola provedena"}));
    auto* prvni = dynamic_cast<forest::TDrKtgMrv*>(k.DrKtgMrvMN()->Member(0));
    // Categories are stored with small letters and species with capitals, whatever was typed.
    EXPECT_EQ(prvni->Ktg_ZvlSt, "21b:2,32a");
    EXPECT_EQ(prvni->ZkrDrev, "SM,BK");
}

TEST_F(Kontrola, CodeRowsAreSortedAndRepeatsAndUnusedSetsReported) {
    TCiselVamir k;
    // Three rows with 7 give two messages, both saying 2x: one for each row beyond the first, with
    // no running total. 4 is reported since no HS cell names it.
    for (int n : {7, 4, 7, 7}) pridej<forest::TCisHs>(k.CisHsMN())->CISLO_HS = n;
    auto* hs = pridej<forest::THospSoubMrv>(k.HospSoubMrvMN());
    hs->SetSlHospSoub(3, "7");
    pridej<forest::TDrKtgMrv>(k.DrKtgMrvMN());
    EXPECT_EQ(zkontroluj(k),
              (std::vector<std::string>{"Není chyba jen upozornění. V tabulce zásahy v HS je "
                                        "uveden HS 4, který není použit v tabulce HS dle "
                                        "typů",
                                        "Pozor soubor 7 se opakuje 2x.",
                                        "Pozor soubor 7 se opakuje 2x.", "kontrola provedena"}));
    std::vector<int> poradi;
    for (TElement* e : k.CisHsMN()->Members())
        poradi.push_back(dynamic_cast<forest::TCisHs*>(e)->CISLO_HS);
    // The sorting is done on the set itself, so the new order remains after the check.
    EXPECT_EQ(poradi, (std::vector<int>{4, 7, 7, 7}));
}

}  // namespace
}  // namespace fptest
