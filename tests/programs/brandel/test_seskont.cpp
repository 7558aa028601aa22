// The layout of the printed error list.
#include "programs/brandel/SesKont.h"

#include <gtest/gtest.h>

#include "platform/text/text.h"

using namespace brandel;

namespace {

// Every character 2 mm wide at 10 pt, in proportion to the size.
double sirka(std::string_view text, double bodu) {
    return static_cast<double>(platform::text::length(text)) * 2.0 * bodu / 10.0;
}

std::vector<RadekChyby> radky(int pocet, const std::string& poznamka = "x") {
    std::vector<RadekChyby> v;
    for (int i = 0; i < pocet; ++i) v.push_back({std::to_string(i + 1), "A", "a", "1", "1", "2", poznamka});
    return v;
}

// The first item of a page whose text is the compartment of a detail row.
std::vector<std::string> oddeleni(const StranaSestavy& s) {
    std::vector<std::string> v;
    for (const auto& p : s.polozky)
        if (p.zarovnani == Zarovnani::Vpravo && p.x == Sestava::Okraj + 6.4) v.push_back(p.text);
    return v;
}

TEST(Sestava, RowsPerPageAndRepeatedHeaders) {
    // 277 mm of a page: the first holds (277 - 10.6 - 9.3) / 6.4 = 40 rows,
    // the next ones (277 - 9.3) / 6.4 = 41.
    const Sestava s = RozvrhniSestavu(radky(120), sirka);
    ASSERT_EQ(s.strany.size(), 3u);
    EXPECT_EQ(oddeleni(s.strany[0]).size(), 40u);
    EXPECT_EQ(oddeleni(s.strany[1]).size(), 41u);
    EXPECT_EQ(oddeleni(s.strany[2]).size(), 39u);
    EXPECT_EQ(oddeleni(s.strany[1]).front(), "41");
    int titulku = 0;
    for (const auto& strana : s.strany) {
        int zahlavi = 0;
        for (const auto& p : strana.polozky) {
            if (p.text == "Seznam chyb ") {
                ++titulku;
                EXPECT_EQ(p.zarovnani, Zarovnani::Stred);
                EXPECT_DOUBLE_EQ(p.x, 18.5);
                EXPECT_DOUBLE_EQ(p.sirka, 112.5);
                EXPECT_TRUE(p.tucne);
                EXPECT_EQ(p.bodu, 12);
            }
            if (p.text == "Poznámka :") {
                ++zahlavi;
                EXPECT_DOUBLE_EQ(p.x, 118.0);
            }
            EXPECT_LE(p.y + p.vyska, Sestava::VyskaStrany - Sestava::Okraj + 1e-9) << p.text;
        }
        EXPECT_EQ(zahlavi, 1);
    }
    EXPECT_EQ(titulku, 1);
    EXPECT_EQ(RozvrhniSestavu({}, sirka).strany.size(), 1u);
}

TEST(Sestava, NoteWrapsAndTheBandGrows) {
    // 84.4 mm at 8 pt holds 52 characters of 1.6 mm.
    const std::string slovo(30, 'a');
    const auto zalomene = ZalomText(slovo + " " + slovo + " " + slovo, SirkaPoznamky, BoduPoznamky, sirka);
    EXPECT_EQ(zalomene, (std::vector<std::string>{slovo, slovo, slovo}));
    EXPECT_EQ(ZalomText(std::string(60, 'b'), SirkaPoznamky, BoduPoznamky, sirka),
              (std::vector<std::string>{std::string(52, 'b'), std::string(8, 'b')}));
    EXPECT_EQ(ZalomText("", SirkaPoznamky, BoduPoznamky, sirka), (std::vector<std::string>{""}));

    auto r = radky(2, slovo + " " + slovo + " " + slovo);
    const Sestava s = RozvrhniSestavu(r, sirka);
    std::vector<double> y;
    for (const auto& p : s.strany[0].polozky)
        if (p.x == Sestava::Okraj + 108.0 && p.bodu == BoduPoznamky) y.push_back(p.y);
    ASSERT_EQ(y.size(), 6u);
    const double radek = VyskaRadkuPoznamky();
    EXPECT_DOUBLE_EQ(y[1] - y[0], radek);
    // The second row starts below the three lines of the first.
    EXPECT_DOUBLE_EQ(y[3] - y[0], VyskaRadku + 2 * radek);
}

}  // namespace
