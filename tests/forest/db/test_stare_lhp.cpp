// Old plan records: the record reader with its description files, and the
// loader of the unit header and compartments into the plan tree.
#include <fstream>
#include <map>

#include "forest/base/ELesObec.h"
#include "forest/db/Dtb_les.h"
#include "forest/model/ModelRegistrace.h"
#include "framework/Framework.h"
#include "platform/db/dbf.h"
#include "platform/text/text.h"
#include "tests/forest/db/gen98_fixture.h"
#include "tests/forest/db/lhp160_zaznamy.h"

namespace db = platform::db;
using namespace forest;

namespace fptest {
namespace {

// A description block: text 0 names compartment and sub-compartment, text 1 the stand.
std::string blok(int odd, char dil, const std::string& popisUtf8, unsigned char delka1 = 0) {
    // Converted before the length is taken, because the length byte counts bytes of the file:
    // "první" is 5 bytes in Windows-1250 but 6 in UTF-8.
    const std::string popis = platform::text::to1250(popisUtf8);
    std::string b(TUnivStareLHP::DelkaBloku, ' ');
    // Text i starts at byte i * 89 with its length, followed by room for 88 characters. Text 1
    // therefore has its length at 89 and its characters from 90 on. The replacement is as long as
    // what it replaces, so later texts keep their places.
    auto text = [&](int i, const std::string& t, unsigned char delka) {
        b[static_cast<std::size_t>(i * 89)] = static_cast<char>(delka);
        b.replace(static_cast<std::size_t>(i * 89 + 1), t.size(), t);
    };
    char hlava[13];
    // Eight blanks, the number right-aligned in three columns and the letter make 12 characters,
    // for example "         12a"; the thirteenth byte of the buffer is the terminating zero.
    std::snprintf(hlava, sizeof hlava, "        %3d%c", odd, dil);
    text(0, hlava, 12);
    // A nonzero delka1 is written in place of the true length, which lets a test build a block
    // whose length byte does not fit its text.
    text(1, popis, delka1 ? delka1 : static_cast<unsigned char>(popis.size()));
    for (int i = 2; i < 9; ++i) text(i, "", 0);
    return b;
}

// Adds the old-record reader and the forest model to the base fixture, which supplies the
// temporary directory and the scripted dialogs. Tests write a record file with soubor, open it
// with otevri and read messages back through zpravy.
class StareLHP : public Gen98Fixture {
protected:
    void SetUp() override {
        Gen98Fixture::SetUp();
        fw::registerFramework();
        registerELesObec();
        registerForestModel();
        // The model's state is reset both here and in TearDown, so a test neither inherits
        // settings from an earlier one nor leaves its own behind.
        VychoziStavModelu();
    }
    void TearDown() override {
        VychoziStavModelu();
        Gen98Fixture::TearDown();
    }
    stdfs::path soubor(const std::string& jmeno, const std::string& obsah) {
        const stdfs::path p = dir_.path() / jmeno;
        // Binary mode keeps CRLF and bare LF exactly as the test wrote them. The stream is a
        // temporary, closed at the end of the statement, so the file is complete before a reader
        // opens it.
        std::ofstream(p, std::ios::binary) << obsah;
        return p;
    }
    std::unique_ptr<TUnivStareLHP> otevri(const stdfs::path& p) {
        auto z = std::make_unique<TUnivStareLHP>();
        // The name must be set before Open. A source that cannot be opened still yields a reader,
        // standing at its end, with the failure told in a message; callers have to look at Eof.
        z->JmenoSouboru = p.string();
        z->Open();
        return z;
    }
    std::vector<std::string> zpravy() const { return scripted_->texts(); }
};

// A species record of compartment 12: sub-compartment, owner kind and code
// (D10), stand-group label, species, share.
std::string druh(char dil, const char* vlastnik, const char* skupina, const char* drevina,
                 std::map<int, std::string> dalsi = {}) {
    // Fields 2 to 5 join into the unit code, "1", "23", "45" and "6" giving 123456, the code the
    // header test expects. Field 10 holds the owner, its first digit the kind and the rest the
    // code, so "101" is kind 1, code 1.
    std::map<int, std::string> pole{{2, "1"}, {3, "23"}, {4, "45"}, {5, "6"}, {1, "ABCDE"}, {7, " 12"},
                                    {8, std::string(1, dil)}, {10, vlastnik}, {16, skupina}, {17, "250"},
                                    {18, "60"}, {23, drevina}, {24, "50"}};
    // Entries of dalsi replace the defaults above, so a test names just the fields it cares about.
    for (auto& [n, t] : dalsi) pole[n] = t;
    return zaznamLHP160(pole);
}

// --- The reader ----------------------------------------------------------------------------------

TEST(StareLHPPole, FieldsCoverTheRecordAndDescriptionNamesComeFromTheFileName) {
    // Columns count from 1 and the fields follow each other without gap or overlap. After 65
    // fields the next free column is 161, so the record is 160 characters wide.
    int sloupec = 1;
    for (int n = 1; n <= 65; ++n) {
        const auto [od, sirka] = TUnivStareLHP::Sloupce(n);
        EXPECT_EQ(od, sloupec) << n;
        sloupec += sirka;
    }
    EXPECT_EQ(sloupec, 161);
    // The description name joins the base name with the first two characters of the extension:
    // LHC.05X gives LHC05. A dot in a directory name, as in X.Y, must not be taken for the start
    // of the extension, and a name without one simply gains .tlh.
    const std::pair<const char*, const char*> nazvy[] = {
        {"C:\\DATA\\LHC.05X", "C:\\DATA\\LHC05.tlh"},
        {"C:\\X.Y\\LHC.05X", "C:\\X.Y\\LHC05.tlh"},
        {"/data/lhc.1", "/data/lhc1.tlh"},
        {"/data/lhc", "/data/lhc.tlh"}};
    for (const auto& [zdroj, popis] : nazvy) EXPECT_EQ(TUnivStareLHP::JmenoPopisu(zdroj), popis);
}

TEST_F(StareLHP, FieldsOfAFullAShortAndAnOverlongLine) {
    std::string plny;
    for (int n = 1; n <= 65; ++n) {
        // Neighbouring fields get different characters, so a field cut one column off would show.
        // The remainder by 43 keeps them within '0' to 'Z', plain ASCII that reads the same in
        // either encoding.
        const char znak = static_cast<char>('0' + n % 43);
        plny += std::string(static_cast<std::size_t>(TUnivStareLHP::Sloupce(n).second), znak);
    }
    const std::string dlouhy = plny + std::string(100000, 'x');
    // Four records: a full one, a short one, one far over the record length ended by a bare LF,
    // and a single byte outside ASCII.
    auto z = otevri(soubor("LHC.01X", plny + "\r\n" + "12345678\r\n" + dlouhy + "\n" + "\xe8\r\n"));
    ASSERT_FALSE(z->Eof());
    for (int n = 1; n <= 65; ++n) {
        const char znak = static_cast<char>('0' + n % 43);
        EXPECT_EQ(z->D(n), std::string(static_cast<std::size_t>(TUnivStareLHP::Sloupce(n).second), znak)) << n;
        EXPECT_EQ(z->GetPropertyValue("D" + std::to_string(n)), z->D(n));
    }
    z->Next();
    // The first fields are 5, 1 and 2 characters wide, so the eight characters split into "12345",
    // "6" and "78". The fields past the end of the line are empty, not an error.
    EXPECT_EQ(z->D(1), "12345");
    EXPECT_EQ(z->D(2), "6");
    EXPECT_EQ(z->D(3), "78");
    EXPECT_EQ(z->D(4), "");
    EXPECT_EQ(z->D(5), "");
    EXPECT_EQ(z->D(65), "");
    z->Next();
    // The record ends at column 160, so field 65 is the single character at index 159. The 100000
    // surplus characters are dropped and do not turn up as a further record.
    EXPECT_EQ(z->D(65), plny.substr(159));
    z->Next();
    EXPECT_EQ(z->D(1), "č");  // Windows-1250
    z->Next();
    EXPECT_TRUE(z->Eof());
    // First works again after the end was reached and starts over from the first record.
    z->First();
    EXPECT_EQ(z->D(1), plny.substr(0, 5));

    // An existing but empty file is at its end at once and, unlike a missing one, gives no
    // message.
    EXPECT_TRUE(otevri(soubor("PRAZDNY.01X", ""))->Eof());
    EXPECT_TRUE(zpravy().empty());
}

TEST_F(StareLHP, AMissingSourceIsReportedOnceAndAtItsEnd) {
    auto z = otevri(dir_.path() / "CHYBI.01X");
    EXPECT_TRUE(z->Eof());
    // Next on a source that never opened has no effect; above all it does not repeat the message.
    z->Next();
    z->Next();
    EXPECT_TRUE(z->Eof());
    ASSERT_EQ(zpravy().size(), 1u);
    // A prefix check, because the message goes on with a path in the temporary directory.
    EXPECT_EQ(zpravy()[0].rfind("Nemohu otevřít soubor LHP160 \"", 0), 0u);
    // With no record left the loader returns a null pointer, which callers use to end their loop.
    EXPECT_FALSE(NactiOddeleni_LHP160(*z));
}

TEST_F(StareLHP, DescriptionsAreReadInSequenceOnEachChangeOfSubCompartment) {
    // Blocks are matched by position, not looked up by their letter, so the second 'a' has a block
    // of its own. Its length byte claims 200 where 88 characters fit; the reader must stop at 88
    // and not run on into the following texts.
    soubor("LHC05.tlh", blok(12, 'a', "první") + blok(12, 'b', "druhý") + blok(12, 'a', std::string(88, 'z'), 200));
    auto z = otevri(soubor("LHC.05X", druh('a', "101", "1", "SM") + "\n" + druh('a', "101", "1", "BK") + "\n" +
                                          druh('b', "101", "1", "SM") + "\n" + druh('a', "101", "2", "SM") + "\n" +
                                          druh('c', "101", "2", "SM") + "\n"));
    std::vector<std::string> popisy;
    // The keys run a, a, b, a, c. The second record keeps the block of the first, b and the
    // returning a take the next two, and c finds none, which the "-" marks.
    for (; !z->Eof(); z->Next()) popisy.push_back(z->MaPopis() ? z->Popis()[1] : "-");
    EXPECT_EQ(popisy, (std::vector<std::string>{"první", "první", "druhý", std::string(88, 'z'), "-"}));
    // The fourth change of key finds the file at its end.
    EXPECT_EQ(zpravy(), std::vector<std::string>{"Nešel načíst popis file"});
}

TEST_F(StareLHP, ATableSourceGivesItsFields) {
    std::vector<db::FieldDef> pole;
    // The columns carry the names D1 to D65, the same ones under which the reader offers its
    // fields.
    for (int n = 1; n <= 65; ++n) pole.push_back({"D" + std::to_string(n), db::FieldType::Alpha, 5});
    const stdfs::path p = dir_.path() / "a1.dbf";
    db::DbfFile::create(p.string(), pole);
    {
        // The inner scope closes the table before the reader opens the same file.
        db::DbfFile f;
        f.open(p.string(), false);
        for (const char* odd : {"7", "8"}) {
            f.append();
            f.field("D7").setString(odd);
            f.post();
        }
    }
    auto z = otevri(p);
    EXPECT_EQ(platform::text::trim(z->D(7)), "7");
    z->Next();
    EXPECT_EQ(platform::text::trim(z->D(7)), "8");
    z->Next();
    EXPECT_TRUE(z->Eof());
    z->First();
    EXPECT_EQ(platform::text::trim(z->D(7)), "7");
}

// --- Loading -------------------------------------------------------------------------------------

TEST_F(StareLHP, HeaderFromTheRecordAndTheUnitList) {
    // The code matches the one that druh puts into fields 2 to 5, which is how the record finds
    // its row in the list.
    sql(program() / "ciselnik", "INSERT INTO SEZLHC00 (LHC_KOD, A, LHP_OD, LHP_DO, LHC_NAZ) VALUES "
                                "('123456', '', '1.1.1990', '31.12.1999', 'Bor')");
    auto z = otevri(soubor("LHC.01X", druh('a', "101", "1", "SM") + "\n"));
    TLHC lhc;
    NactiLHC_LHP160(lhc, *z);
    EXPECT_EQ(lhc.LHC_KOD, 123456);
    EXPECT_EQ(lhc.LHC_NAZ, "Bor");
    EXPECT_EQ(lhc.LHP_DO, "31.12.1999");
    EXPECT_EQ(lhc.PUVOD_DAT, "LHP 160");

    // Without a row in the list the name is made up from the unit code and field 1, and the end
    // date stays empty. That counts as a normal case, so no message is shown.
    sql(program() / "ciselnik", "DELETE FROM SEZLHC00");
    TLHC jiny;
    NactiLHC_LHP160(jiny, *z);
    EXPECT_EQ(jiny.LHC_NAZ, "Ze staré věty :123456  ABCDE");
    EXPECT_EQ(jiny.LHP_DO, "");
    EXPECT_TRUE(zpravy().empty());
}

TEST_F(StareLHP, StandsFollowOwnersAndStoreysGatherTheirRecords) {
    const std::string obsah =
        // owners 1, 2, 1 in sub-compartment a
        druh('a', "101", "1", "SM", {{17, "0"}, {32, "120"}, {47, "50"}, {46, "3"}, {42, "100"}, {43, "20"}}) + "\n" +
        druh('a', "101", "1", "BK", {{33, "5"}, {34, "3"}, {35, "5"}, {46, "3"}}) + "\n" +
        druh('a', "202", "2", "SM") + "\n" +
        druh('a', "101", "3", "SM") + "\n" +
        // a storey of age 0: cleaning areas and afforestation, no species
        druh('b', "101", "4", "", {{18, "0"}, {47, "30"}, {48, "1"}, {49, "2"}, {50, "40"}}) + "\n" +
        druh('b', "101", "4", "", {{18, "0"}, {47, "20"}, {48, "7"}, {49, "2"}, {50, "10"}}) + "\n" +
        // sub-compartment a comes back
        druh('a', "101", "5", "JD") + "\n" +
        druh('a', "101", "1", "DB") + "\n" +
        zaznamLHP160({{7, " 13"}, {8, "a"}}) + "\n";
    auto z = otevri(soubor("LHC.01X", obsah));
    // Loading stops at the first record of another compartment and leaves the reader standing on
    // it, so the next call can begin there.
    auto odd = NactiOddeleni_LHP160(*z);
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->GetODD(), 12);
    EXPECT_FALSE(z->Eof());
    EXPECT_EQ(z->D(7), " 13");

    TDilec* a = odd->DilecDlePoradi(0);
    // Owner 202 opens a second stand within sub-compartment a, and the next record of owner 101
    // goes back to the first stand instead of opening a third.
    ASSERT_EQ(a->PorostMN()->MemberCount(), 2u);
    TPorost* pa = a->PorostDlePoradi(0);
    TPorost* pb = a->PorostDlePoradi(1);
    EXPECT_EQ(pa->GetPOR(), "a");
    EXPECT_EQ(pb->GetPOR(), "b");
    EXPECT_EQ(pa->MAJ_DRUH, 1);
    EXPECT_EQ(pa->MAJ_KOD, 1);
    EXPECT_EQ(pb->MAJ_DRUH, 2);
    // Stand a: groups 1, 3 and, after b and the return of a, 5; group 1's
    // repeated label is reported and its record skipped.
    ASSERT_EQ(pa->PorostniSkupinaMN()->MemberCount(), 3u);
    EXPECT_EQ(pb->PorostniSkupinaMN()->MemberCount(), 1u);
    EXPECT_EQ(zpravy(), std::vector<std::string>{pa->CeleOznaceni() +
                                                 " vyskytuje se duplicitní označení porostní skupiny." + "  1"});

    TEtaz* e1 = pa->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
    ASSERT_EQ(e1->DrevinaMN()->MemberCount(), 2u);
    TDrevina* sm = e1->DrevinaDlePoradi(0);
    EXPECT_EQ(sm->ZasHa, 0);  // D17 0
    EXPECT_EQ(sm->ZasCel, 120);
    // The record gives hundredths: field 47 with "50" becomes 0.5 and field 42 with "100" becomes
    // 1.0.
    EXPECT_DOUBLE_EQ(e1->PRO_P, 0.5);
    EXPECT_EQ(e1->PRO_NAL, "1");  // urgency 3
    EXPECT_EQ(e1->PRO_POC, 2);
    EXPECT_DOUBLE_EQ(e1->TV_P, 1.0);
    TDrevina* bk = e1->DrevinaDlePoradi(1);
    // Both damages come from the single BK record, so one record can add several to its species.
    ASSERT_EQ(bk->PoskozeniMN()->MemberCount(), 2u);
    EXPECT_EQ(bk->PoskozeniDlePoradi(0)->POSKOZ_R, 30);

    TEtaz* e4 = odd->DilecDlePoradi(1)->PorostDlePoradi(0)->PorostniSkupinaDlePoradi(0)->EtazDlePoradi(0);
    EXPECT_EQ(e4->DrevinaMN()->MemberCount(), 0u);
    // The cleaning areas of the storey's two records are added up: 30 and 20 hundredths make 0.5.
    EXPECT_DOUBLE_EQ(e4->PRO_P, 0.5);
    ASSERT_EQ(e4->ZalesneniMN()->MemberCount(), 2u);
    EXPECT_EQ(e4->ZalesneniDlePoradi(0)->GetZAL_DR(), "SM ");
    // The second afforestation entry has no species name, so its own name is the prefix followed
    // by blanks. It is kept all the same, with its area of 10 hundredths.
    EXPECT_EQ(e4->ZalesneniDlePoradi(1)->GetName(), e4->ZalesneniMN()->PredponaName + "    ");
    EXPECT_DOUBLE_EQ(e4->ZalesneniDlePoradi(1)->ZAL_P, 0.1);
    EXPECT_EQ(e4->ZalesneniDlePoradi(0)->ZAL_DR_P + e4->ZalesneniDlePoradi(1)->ZAL_DR_P, 100);

    // The returning sub-compartment: no record lost.
    EXPECT_EQ(odd->DilecMN()->MemberCount(), 2u);
    EXPECT_EQ(pa->PorostniSkupinaDlePoradi(2)->EtazDlePoradi(0)->DrevinaDlePoradi(0)->GetDR_ZKR(), "JD ");
    // Still SM and BK: the DB record under the repeated label 1 was skipped and not merged into
    // the existing group.
    EXPECT_EQ(e1->DrevinaMN()->MemberCount(), 2u);

    // The record of compartment 13 has nothing but its number and letter filled in, which is
    // enough for a compartment. It is the last one, so the reader ends there and a further call
    // returns null.
    auto trinact = NactiOddeleni_LHP160(*z);
    ASSERT_TRUE(trinact);
    EXPECT_TRUE(z->Eof());
    EXPECT_FALSE(NactiOddeleni_LHP160(*z));
}

TEST_F(StareLHP, CompleteDescriptionsLoadWithoutAMessage) {
    // Two blocks for two changes of sub-compartment. The second record keeps its letter, so it
    // must not use up a block; otherwise b would find the file at its end and a message would
    // appear.
    soubor("LHC01.tlh", blok(12, 'a', "Smrková tyčovina") + blok(12, 'b', "Buková kmenovina"));
    auto z = otevri(soubor("LHC.01X", druh('a', "101", "1", "SM") + "\n" + druh('a', "101", "2", "SM") + "\n" +
                                          druh('b', "101", "1", "BK") + "\n"));
    auto odd = NactiOddeleni_LHP160(*z);
    ASSERT_TRUE(odd);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(zpravy().empty()) << zpravy().front();
    TPorost* b = odd->DilecDlePoradi(1)->PorostDlePoradi(0);
    EXPECT_EQ(b->POR_TEXT()->GetValueAt(0), "Popis porostu: Buková kmenovina");
    // Eight lines, as many as the block has texts after text 0, which carries the key; empty texts
    // count too.
    EXPECT_EQ(b->POR_TEXT()->MemberCount(), 8u);
}

}  // namespace
}  // namespace fptest
