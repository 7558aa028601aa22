// The 6-digit cadastre conversion of a GIS area table or of any table.
#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/db/table.h"
#include "programs/tessaro/Katastr6.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using platform::db::DbfFile;
using platform::db::FieldType;
using tessaro::TabulkaKatastru;

// Prepares cadastre tables as DBF files or as a KATASTRY database table, runs the conversion on
// them and reads the columns back. The code list is replaced by three known pairs, so each
// expected result follows from the test itself.
class Katastr6 : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        // Each pair is the nine-digit code followed by its six-digit one; any other nine-digit
        // code counts as unknown.
        sql(program() / "ciselnik",
            "DELETE FROM \"9_6_WIN\"; INSERT INTO \"9_6_WIN\" VALUES (123456789, 654321), (111111111, 111111), "
            "(222222222, 222222);");
    }

    // P0110.DBF with KATASTR of the type given and KU_KOD.
    std::string p0110(FieldType katastr, const std::vector<std::pair<std::string, long long>>& radky) {
        const stdfs::path slozka = dir_.path() / "gis";
        stdfs::create_directories(slozka);
        const std::string cesta = (slozka / "P0110.DBF").string();
        DbfFile::create(cesta, {{"KATASTR", katastr, 10}, {"KU_KOD", FieldType::Integer, 10}});
        DbfFile f;
        f.open(cesta, false);
        for (const auto& [k, ku] : radky) {
            f.append();
            // Set as text for both column types, so the same rows can fill an integer or an
            // alphabetic KATASTR.
            f.field("KATASTR").setString(k);
            f.field("KU_KOD").setInteger(ku);
            f.post();
        }
        return cesta;
    }
    static std::vector<std::string> sloupec(const std::string& cesta, const char* pole) {
        DbfFile f;
        f.open(cesta);
        std::vector<std::string> v;
        for (f.first(); !f.eof(); f.next()) v.push_back(f.field(pole).asString());
        return v;
    }

    // katastry.db of a management-set folder with the codes given.
    std::string katastry(const std::vector<std::string>& kody) {
        const stdfs::path slozka = dir_.path() / "MRV2";
        kopirujSlozku(program() / "PRAZDDATA" / "MRV", slozka);
        // The rows of the template are removed first, so that kody returns nothing but the codes
        // of the test.
        std::string prikaz = "DELETE FROM KATASTRY;";
        for (const std::string& k : kody) prikaz += "INSERT INTO KATASTRY (KOD, POPIS) VALUES ('" + k + "', 'x');";
        sql(slozka, prikaz);
        return (slozka / "katastry.db").string();
    }
    std::vector<std::string> kody(const std::string& cesta) {
        platform::db::Table t(std::string(), cesta);
        t.setIndexFieldNames("POPIS;KOD");
        t.open();
        std::vector<std::string> v;
        for (t.first(); !t.eof(); t.next()) v.push_back(t.field("KOD").asString());
        // Sorted as text, not by number, which makes the result independent of the table order:
        // "10000000" comes before "111111".
        std::sort(v.begin(), v.end());
        return v;
    }
    // Reads the primary key from the table definition, to show that a conversion changing key
    // values leaves the key itself intact.
    std::vector<std::string> klic(const std::string& cesta) {
        auto kde = platform::db::Database::locate({}, cesta);
        return kde.db->tableDef(kde.table).primaryKey;
    }
};

TEST_F(Katastr6, NineDigitsBecomeSixAndOtherValuesStay) {
    // 123456789 and 111111111 are in the code list and become 654321 and 111111. 10000000 has
    // eight digits and 654321 already six, so both stay without a message. 999999999 has nine
    // digits but no entry, so it stays and is reported.
    const std::string t = p0110(FieldType::Integer, {{"123456789", 1},
                                                      {"10000000", 2},
                                                      {"999999999", 3},
                                                      {"654321", 4},
                                                      {"111111111", 5}});
    EXPECT_TRUE(tessaro::PrevedKatastryNa6(t, TabulkaKatastru::P0110, &pole_));
    EXPECT_EQ(sloupec(t, "KATASTR"), (std::vector<std::string>{"654321", "10000000", "999999999", "654321", "111111"}));
    EXPECT_EQ(sloupec(t, "KU_KOD"), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"Katastr 999999999 nelze převést."});
    // The progress line shows a value even when it is not converted.
    EXPECT_TRUE(pole_.ma("10000000"));
}

TEST_F(Katastr6, AKatastrOfTextFallsBackToKuKodAndATableWithoutACadastreFieldIsReported) {
    // KATASTR is text here, so KU_KOD is converted in its place: 123456789 becomes 654321, 5
    // stays, and the texts are untouched.
    const std::string t = p0110(FieldType::Alpha, {{"abc", 123456789}, {"x", 5}});
    EXPECT_TRUE(tessaro::PrevedKatastryNa6(t, TabulkaKatastru::P0110, &pole_));
    EXPECT_EQ(sloupec(t, "KATASTR"), (std::vector<std::string>{"abc", "x"}));
    EXPECT_EQ(sloupec(t, "KU_KOD"), (std::vector<std::string>{"654321", "5"}));

    const std::string bez = (dir_.path() / "bez.dbf").string();
    DbfFile::create(bez, {{"JINE", FieldType::Integer, 10}});
    // With neither cadastre field there is nothing to convert, and the call returns false with a
    // message instead of throwing.
    EXPECT_FALSE(tessaro::PrevedKatastryNa6(bez, TabulkaKatastru::Libovolna, &pole_));
    EXPECT_EQ(scripted_->texts(), std::vector<std::string>{"V tabulce \"" + bez + "\" chybí pole pro katastr."});
}

TEST_F(Katastr6, KatastryKeepsItsKeyAndACodeThatIsTakenStaysOld) {
    // 123456789 would become 654321, which another row already holds. KOD is the primary key, so
    // that row keeps its old code, while 111111111 is still converted and the call succeeds.
    const std::string t = katastry({"123456789", "654321", "111111111", "10000000"});
    EXPECT_TRUE(tessaro::PrevedKatastryNa6(t, TabulkaKatastru::Libovolna, &pole_));
    EXPECT_EQ(kody(t), (std::vector<std::string>{"10000000", "111111", "123456789", "654321"}));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Katastr 123456789 byl preveden na \"654321 a nelze ho uložit do tabulky. "
                                       "ponechávám původní katastr."});
    EXPECT_EQ(klic(t), std::vector<std::string>{"KOD"});
}

// A progress line that fails at the given value.
class ChybnePole : public forest::TextovePole {
public:
    explicit ChybnePole(std::string pri) : pri_(std::move(pri)) {}
    void zobrazText(std::string_view text) override {
        // The conversion reports each value as it goes, so throwing on a chosen code interrupts it
        // at exactly that row.
        if (text == pri_) throw std::runtime_error("přerušeno");
    }

private:
    std::string pri_;
};

TEST_F(Katastr6, AFailureHalfWayLeavesEveryRowOldOrConvertedAndTheKeyInPlace) {
    const std::string t = katastry({"123456789", "111111111", "222222222"});
    ChybnePole pole("222222222");
    EXPECT_THROW(tessaro::PrevedKatastryNa6(t, TabulkaKatastru::Libovolna, &pole), std::runtime_error);
    EXPECT_EQ(klic(t), std::vector<std::string>{"KOD"});
    const std::vector<std::string> po = kody(t);
    // Rows converted before the exception stay converted, and the row being reported keeps its old
    // code. No row is lost or half changed.
    EXPECT_EQ(po, (std::vector<std::string>{"111111", "222222222", "654321"}));
    // A second run converts the rest.
    EXPECT_TRUE(tessaro::PrevedKatastryNa6(t, TabulkaKatastru::Libovolna, &pole_));
    // Repeating the run is harmless for the finished rows, because six-digit codes are left alone;
    // only 222222222 remains to be converted.
    EXPECT_EQ(kody(t), (std::vector<std::string>{"111111", "222222", "654321"}));
}

TEST_F(Katastr6, TheChoiceIsWrittenBackToQdnIni) {
    const std::string t = p0110(FieldType::Integer, {});
    forest::ZapisDoIni(qdn(), "DATABASE", "FERUM", (dir_.path() / "gis" / "P0110.dbf").string());
    scripted_->answer(t);
    EXPECT_EQ(tessaro::VyberTabulkuKatastru(TabulkaKatastru::P0110), t);
    // The dialog opens in the folder of the path stored in qdn.ini, without the file name.
    EXPECT_EQ(scripted_->shown().back().text, (dir_.path() / "gis").string());
    // For P0110 the entry is rebuilt from the chosen folder, a backslash and the fixed name
    // "P0110.dbf", so it differs from the chosen path in separator and letter case.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "FERUM", ""), (dir_.path() / "gis").string() + "\\P0110.dbf");
    scripted_->answer(t);
    tessaro::VyberTabulkuKatastru(TabulkaKatastru::Libovolna);
    // For any other table the chosen path is stored unchanged, under an entry of its own.
    EXPECT_EQ(forest::CtiZIni(qdn(), "DATABASE", "TABProOprKuNa6", ""), t);
    scripted_->answer("<cancel>");
    // Cancelling returns an empty string. The dialog had opened in the folder of the choice stored
    // just before.
    EXPECT_EQ(tessaro::VyberTabulkuKatastru(TabulkaKatastru::Libovolna), "");
    EXPECT_EQ(scripted_->shown().back().text, (dir_.path() / "gis").string());
}

}  // namespace
}  // namespace fptest
