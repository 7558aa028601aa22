// The comparison of two data sets: the groups of comparable properties and
// their ticks, the table structure, the compartments merged by number and
// the elements matched by name, into the difference table Rozdily.DB.
#include "platform/db/database.h"
#include "platform/ini/ini.h"
#include "programs/tessaro/Porovnani.h"
#include "tests/programs/tessaro/tessaro_fixture.h"
#include "tests/support/support.h"

namespace fptest {
namespace {

using tessaro::TPorovnavanaPropertaMN;

// Source 1 is read through the DataNacist entry and source 2 through DATA. Both units report to
// the same progress field.
class Porovnani : public TessaroFixture {
protected:
    void SetUp() override {
        TessaroFixture::SetUp();
        celek1_.PolePrubehu = &pole_;
        celek2_.PolePrubehu = &pole_;
    }
    stdfs::path druhy() const { return data().parent_path() / "druhy"; }

    // Source 1 in data(), source 2 in druhy(), neither asked for.
    void cesty() {
        forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
        zapisQdn("PATH=" + druhy().string(), "NE");
    }

    // The whole comparison; the rows of Rozdily.DB, each as
    // "Poznamka|Odd|Dil|Por|Skup|Etaz|Vlastnost|Hodnota1|Hodnota2".
    std::vector<std::string> porovnej(std::vector<TPorovnavanaPropertaMN> skupiny) {
        // The table is set up anew for each call, so a test may compare twice and see only the
        // rows of the last comparison. radky() reads them back through a table object of its own.
        platform::db::Table t;
        tessaro::ZalozTabulkuRozdilu(t);
        std::string a1, a2;
        EXPECT_TRUE(tessaro::PorovnejZdroje(celek1_, celek2_, skupiny, t, a1, a2));
        EXPECT_EQ(a1, data().string());
        EXPECT_EQ(a2, druhy().string());
        return radky();
    }
    std::vector<std::string> radky() {
        platform::db::Table t(program().string(), "Rozdily.DB");
        t.open();
        std::vector<std::string> out;
        for (t.first(); !t.eof(); t.next()) {
            std::string s = t.field("Poznamka").asString();
            for (const char* p : {"Odd", "Dil", "Por", "Skup", "Etaz", "Vlastnost", "Hodnota1", "Hodnota2"})
                s += "|" + t.field(p).asString();
            out.push_back(s);
        }
        return out;
    }
    // Every group with only the given property ticked.
    static std::vector<TPorovnavanaPropertaMN> jen(const std::string& vlastnost) {
        std::vector<TPorovnavanaPropertaMN> skupiny = tessaro::SkupinyPorovnani();
        for (auto& s : skupiny)
            for (auto& p : s.Property) p.Porovnavat = p.PorProperta == vlastnost;
        return skupiny;
    }

    forest::TLesniCelek celek1_, celek2_;
};

TEST_F(Porovnani, TheGroupsHoldTheStoredPropertiesOfTheirClassesAndAMissingKeyTicks) {
    const std::vector<TPorovnavanaPropertaMN> skupiny = tessaro::SkupinyPorovnani();
    EXPECT_TRUE(scripted_->texts().empty()) << scripted_->texts().front();
    ASSERT_EQ(skupiny.size(), 14u);
    EXPECT_EQ(skupiny[6].NazevProIni, "PorostniSkupina");
    auto ma = [](const TPorovnavanaPropertaMN& s, const std::string& j) {
        return std::any_of(s.Property.begin(), s.Property.end(), [&](auto& p) { return p.PorProperta == j; });
    };
    EXPECT_TRUE(ma(skupiny[6], "PSK_P"));
    EXPECT_TRUE(ma(skupiny[7], "VEK"));
    // Row identities, links and names would differ between equal data sets, and Plocha and Vymera
    // are left out of the comparison too.
    for (const auto& s : skupiny)
        for (const char* j : {"ID", "Name", "RId", "Vazba", "Plocha", "Vymera"}) EXPECT_FALSE(ma(s, j)) << s.Trida << j;

    // Saved, one tick taken away in the file and one key removed.
    std::vector<TPorovnavanaPropertaMN> a = skupiny;
    const std::string ini = tessaro::SouborPorovnavat();
    // Both ticks are taken away before saving. For PSK_P the key is then erased from the file, so
    // its return to ticked comes from the missing key and not from a saved value; VEK stays off
    // through its "NE". The lower-case "ano" must count as a tick.
    a[7].Najdi("VEK")->Porovnavat = false;
    a[6].Najdi("PSK_P")->Porovnavat = false;
    tessaro::UlozPorovnavat(a, ini);
    EXPECT_EQ(platform::ini::IniFile(ini).readString("Etaz", "VEK"), "NE");
    platform::ini::IniFile(ini).eraseKey("PorostniSkupina", "PSK_P");
    platform::ini::IniFile(ini).writeString("Etaz", "ETAZ", "ano");
    std::vector<TPorovnavanaPropertaMN> b = skupiny;
    tessaro::NactiPorovnavat(b, ini);
    EXPECT_FALSE(b[7].Najdi("VEK")->Porovnavat);
    EXPECT_TRUE(b[7].Najdi("ETAZ")->Porovnavat);
    EXPECT_TRUE(b[6].Najdi("PSK_P")->Porovnavat);
}

TEST_F(Porovnani, TwoIdenticalSourcesGiveNoRowAndSourceTwoStaysAsItWas) {
    zalozData(data(), {1, 2});
    zalozData(druhy(), {1, 2});
    cesty();
    // The store is compared byte for byte, so opening source 2 must not write to it, not even
    // without changing a value.
    const std::string pred = readFile(druhy() / "tables.sqlite");
    EXPECT_EQ(porovnej(tessaro::SkupinyPorovnani()), std::vector<std::string>{});
    EXPECT_EQ(readFile(druhy() / "tables.sqlite"), pred);
    EXPECT_TRUE(pole_.ma("Z kevu 98 načteno oddělení 2"));
}

TEST_F(Porovnani, ACompartmentOfOneSourceOnlyIsOneRowWithoutItsChildren) {
    zalozData(data(), {1, 3});
    zalozData(druhy(), {1, 2, 3, 4});
    cesty();
    // Both sources are passed through in step by compartment number: 2 is missing in the middle of
    // source 1 and 4 after its end, while 1 and 3 match and give nothing. Only the number is
    // filled in, with no rows for stands or groups below it.
    EXPECT_EQ(porovnej(tessaro::SkupinyPorovnani()),
              (std::vector<std::string>{"Oddělení 2 ve zdroji " + data().string() + " zcela chybí.|2|||||||",
                                        "Oddělení 4 ve zdroji " + data().string() + " zcela chybí.|4|||||||"}));
}

TEST_F(Porovnani, ADifferentValueIsARowWhenItsPropertyIsTicked) {
    zalozData(data(), {1});
    zalozData(druhy(), {1});
    sql(druhy(), "UPDATE PS SET PSK_P = 3.5;");
    cesty();
    const std::vector<std::string> r = porovnej(jen("PSK_P"));
    ASSERT_EQ(r.size(), 1u);
    // Poznamka is empty for a plain difference of values. The group keeps its stored padding " 1
    // ", the storey is empty because the property belongs to the group, and the values follow in
    // source order, 2 and 3,5.
    EXPECT_EQ(r[0], "|1|a|1| 1 ||PSK_P|2|3,5") << r[0];
    EXPECT_EQ(porovnej(jen("VEK")), std::vector<std::string>{});
}

TEST_F(Porovnani, ElementsOfOneSourceOnlyAreNamedWithTheSourceThatLacksThem) {
    zalozData(data(), {1});
    zalozData(druhy(), {1});
    // Source 2 has a second storey in group 1, source 1 a second species.
    sql(druhy(), "INSERT INTO ETAZ (ID, VAZBA, ETAZ) SELECT 900, VAZBA, '2' FROM ETAZ;");
    sql(data(), "INSERT INTO DREVINA (ID, VAZBA, DR_ZKR) SELECT 900, VAZBA, 'BK' FROM DREVINA;");
    cesty();
    // With nothing ticked no values are compared, yet elements without a counterpart are still
    // reported. The storey that only source 2 has is missing in source 1, the species that only
    // source 1 has in source 2.
    const std::vector<std::string> r = porovnej(jen("nic"));
    ASSERT_EQ(r.size(), 2u) << testing::PrintToString(r);
    EXPECT_NE(r[0].find(" ve zdroji " + data().string() + " chybí.|1|a|1|"), std::string::npos) << r[0];
    EXPECT_NE(r[1].find(" ve zdroji " + druhy().string() + " chybí.|1|a|1|"), std::string::npos) << r[1];
}

TEST_F(Porovnani, TablesOfDifferentColumnsAreNamedInTheStructureRows) {
    zalozData(data(), {1});
    zalozData(druhy(), {1});
    sql(druhy(), "ALTER TABLE PS ADD NOVY INTEGER;");
    cesty();
    // The row names the table that lacks the column, here in source 1. The remaining columns are
    // equal and add no row.
    EXPECT_EQ(porovnej(tessaro::SkupinyPorovnani()),
              std::vector<std::string>{"V tabulce " + (data() / "PS.DB").string() + " chybí pole NOVY||||||||"});
}

TEST_F(Porovnani, TheSameFolderTwiceIsRefused) {
    zalozData(data(), {1});
    forest::ZapisDoIni(qdn(), "DATABASE", "DataNacist", "PATH=" + data().string());
    zapisQdn("PATH=" + data().string(), "NE");
    platform::db::Table t;
    tessaro::ZalozTabulkuRozdilu(t);
    std::string a1, a2;
    // The comparison returns false after one message when both entries name the same folder.
    EXPECT_FALSE(tessaro::PorovnejZdroje(celek1_, celek2_, tessaro::SkupinyPorovnani(), t, a1, a2));
    EXPECT_EQ(scripted_->texts(),
              std::vector<std::string>{"Zdrojový adresář musí být různý od adresáře se kterým se porovnává."});
}

}  // namespace
}  // namespace fptest
