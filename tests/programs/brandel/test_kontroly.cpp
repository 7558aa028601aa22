// The check set, the error table's writer and the driver's walk.
#include "programs/brandel/Kontroly.h"

#include <sqlite3.h>

#include "platform/db/database.h"
#include "tests/programs/brandel/brandel_fixture.h"

using namespace brandel;
using fptest::BrandelFixture;
using testing::ElementsAre;

namespace {

TEST(MnozinaKontrol, BitsAndOutOfRange) {
    TMnozinaKontrol m;
    m.Pridej(0);
    m.Pridej(9);
    m.Pridej(500);  // stands for 129
    EXPECT_EQ(m.Data()[0], 0x01);
    EXPECT_EQ(m.Data()[1], 0x02);
    EXPECT_EQ(m.Data()[16], 0x02);
    EXPECT_TRUE(m.Obsahuje(129));
    EXPECT_TRUE(m.Obsahuje(-3));
    EXPECT_FALSE(m.Obsahuje(8));
    const auto vse = TMnozinaKontrol::Vse().Data();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(vse[static_cast<std::size_t>(i)], 0xFF);
    EXPECT_EQ(vse[16], 0x03);
    EXPECT_EQ(CisloNaPrvekKontroly(130), 129);
    EXPECT_EQ(CisloNaPrvekKontroly(61), 61);
}

// Every level's order of 8.101 has only numbers of the catalogue's range,
// and the 126 boxes never include 61 or 99, which no level runs either.
TEST(Katalog, OrdersAndRows) {
    for (int u = 0; u < PocetUrovni; ++u)
        for (int n : PoradiKontrol(static_cast<Uroven>(u))) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 128);
            EXPECT_NE(n, 61);
            EXPECT_NE(n, 99);
        }
    for (const Kontrola& k : Katalog()) {
        const auto poradi = PoradiKontrol(k.uroven);
        EXPECT_NE(std::find(poradi.begin(), poradi.end(), k.cislo), poradi.end()) << k.cislo;
        EXPECT_TRUE(k.funkce || (k.vlastnost && k.pole && k.zprava)) << k.cislo;
    }
}

using Ridic = BrandelFixture;

TEST_F(Ridic, OnlySubCompartmentBGivesOneRowOfCheck2) {
    porost(dilec("B"), "b");
    kontroluj({2});
    EXPECT_THAT(radky(), ElementsAre("7|B||||2|Chybí předcházející dílec \"A\""));
}

TEST_F(Ridic, EmptySetWritesNothingButTheRowsOfUnselectableMembers) {
    porost(dilec("B"), "x");
    kontroluj({});
    EXPECT_TRUE(radky().empty());
    // Two sub-compartments "A": the second is never made current by its
    // label and gets the 999 row of its level, whatever the set.
    porost(dilec("A"), "a");
    porost(dilec("A"), "a");
    kontroluj({});
    EXPECT_THAT(radky(), ElementsAre("7|||||999| Dilec=nil."));
}

TEST_F(Ridic, LongMessageIsCutToTheField) {
    auto* p = porost(dilec("A"), "a");
    p->SetPOR_TEXT_Vse(std::string(256, 'x'));
    kontroluj({117});
    const auto r = radky();
    ASSERT_EQ(r.size(), 1u);
    const std::string ocekavana = "POR_TEXT \"" + std::string(256, 'x') + "\" je delší než 255 znaku.";
    EXPECT_EQ(r[0], "7|A|a|||117|" + ocekavana.substr(0, 250));
}

TEST_F(Ridic, RowsFollowTheTraversal) {
    auto* a = dilec("A");
    porost(a, "a");
    porost(a, "b");
    auto* c = dilec("C");
    porost(c, "cc");
    kontroluj({2, 3, 5, 6});
    EXPECT_THAT(radky(), ElementsAre("7|A||||5|V dilci není jen jeden porost",
                                     "7|A|b|||6|Porost je jiný než dílec",
                                     "7|C||||2|Chybí předcházející dílec \"B\"",
                                     "7|C|c|||3|Chybné označení porostu - počet znaků různý od jedné",
                                     "7|C|c|||6|Porost je jiný než dílec"));
}

TEST_F(Ridic, NilTextsOfTheWriter) {
    auto* p = porost(dilec("A"), "a");
    ZapisChybu(nullptr, *chyby_, 5, 4, "x");
    ZapisChybu(odd_, *chyby_, 6, 3, "y");       // the stand has no group
    skupina(p, "1");
    ZapisChybu(odd_, *chyby_, 7, 4, "z");       // the group has no storey
    ZapisChybu(odd_, *chyby_, 8, 0, "w");
    EXPECT_THAT(radky(), ElementsAre("|||||5|Oddeleni=NIL", "7|A|a|||6|porostniSkupina=NIL",
                                     "7|A|a| 1 ||7|Etaz =NIL", "7|||||8|w"));
    odd_->DilecMN()->SetAktualniPrvek(nullptr);
    ZapisChybu(odd_, *chyby_, 9, 1, "v");
    EXPECT_EQ(radky().back(), "7|||||9|Dilec=NIL");
}

TEST_F(Ridic, RowsBeforeARaisingCheckStay) {
    porost(dilec("A"), "ab");
    // A code list that is set but cannot be opened makes check 18 raise.
    hub_->Settb_Druh_vla(std::make_shared<platform::db::Table>(data().string(), "NENI.DB"));
    EXPECT_ANY_THROW(kontroluj({3, 18}));
    EXPECT_FALSE(chyby_->database()->inTransaction());
    EXPECT_THAT(radky(), ElementsAre("7|A|a|||3|Chybné označení porostu - počet znaků různý od jedné"));
}

// Whether another connection can take the folder's table store for writing
// at once, i.e. no read of it is held.
bool VolnaSlozka(const std::filesystem::path& slozka) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((slozka / platform::db::kTablesFileName).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const bool volna = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return volna;
}

// The reads the checks of a compartment hold on the folders of the code
// lists end with the compartment, after a raising check too.
TEST_F(Ridic, FoldersReadByTheChecksAreFreeAfterTheCompartment) {
    kategorie(porost(dilec("A"), "a"), "10");
    kontroluj({8, 30, 20});
    EXPECT_TRUE(VolnaSlozka(mrv()));
    EXPECT_TRUE(VolnaSlozka(ciselnik()));
    hub_->Settb_Druh_vla(std::make_shared<platform::db::Table>(data().string(), "NENI.DB"));
    EXPECT_ANY_THROW(kontroluj({8, 30, 20, 18}));
    EXPECT_TRUE(VolnaSlozka(mrv()));
    EXPECT_TRUE(VolnaSlozka(ciselnik()));
}

TEST_F(Ridic, RepeatedStoreyLabelGetsIts999Row) {
    auto* s = skupina(porost(dilec("A"), "a"), "1");
    etaz(s, "1");
    // A second storey under the same label, as a damaged data set holds it.
    s->EtazMN()->NovyPrvekVzdy(" 1 ");
    kontroluj({});
    EXPECT_THAT(radky(), ElementsAre("7|A|a| 1 ||999| Etáž=nil."));
}

TEST_F(Ridic, ErrorTableIsRecreatedEmpty) {
    ZapisChybu(odd_, *chyby_, 1, 0, "x");
    VytvorTabulkuChyb(*chyby_);
    EXPECT_TRUE(radky().empty());
    const auto def = chyby_->database()->tableDef("TB_CHyby");
    EXPECT_TRUE(def.primaryKey.empty());
    EXPECT_EQ(def.field("Poznamka")->size, 250);
}

}  // namespace
