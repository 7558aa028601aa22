/*
 * Runs a stopwatch on an injected clock: the fixed-time tests move a local time point by hand, and
 * each reading is the distance from the last start mark. A recording field captures what would be
 * displayed. The final test goes through the free functions and the one stopwatch they share.
 */
#include "forest/base/Casomira.h"

#include <gtest/gtest.h>

#include <vector>

using namespace forest;
using namespace std::chrono_literals;

namespace {

struct ZaznamPole : TextovePole {
    std::vector<std::string> texty;
    void zobrazText(std::string_view text) override { texty.emplace_back(text); }
};

}  // namespace

TEST(Casomira, TextCteni) {
    EXPECT_EQ(TextCasomiru(0ms), "0:00:00,000");
    EXPECT_EQ(TextCasomiru(187045ms), "0:03:07,045");
    EXPECT_EQ(TextCasomiru(65500ms), "0:01:05,500");
    // Hours run past 24 without turning into days, and below, a negative duration reads as zero.
    EXPECT_EQ(TextCasomiru(36h + 59min + 59s + 999ms), "36:59:59,999");
    EXPECT_EQ(TextCasomiru(-5ms), "0:00:00,000");
}

TEST(Casomira, CteniOdStartuDoZobrazeni) {
    auto ted = std::chrono::system_clock::time_point{} + 1000h;
    Casomira casomira([&] { return ted; });
    ZaznamPole pole;

    casomira.StartCasomiru();
    ted += 65500ms;
    EXPECT_EQ(casomira.ZobrazCasomir(), "0:01:05,500");
    // Reading works with no field attached, and the text is not replayed to one attached later.
    EXPECT_TRUE(pole.texty.empty());
    EXPECT_EQ(casomira.hodin(), 0);
    EXPECT_EQ(casomira.minut(), 1);
    EXPECT_EQ(casomira.sekund(), 5);
    EXPECT_EQ(casomira.milisekund(), 500);
    EXPECT_EQ(casomira.casCteni(), ted);

    casomira.nastavZobrazeni(&pole);
    ted += 2h;
    EXPECT_EQ(casomira.ZobrazCasomir(), "2:01:05,500");
    EXPECT_EQ(pole.texty, std::vector<std::string>{"2:01:05,500"});
    EXPECT_EQ(casomira.text(), "2:01:05,500");

    // A new start mark resets the reading.
    casomira.StartCasomiru();
    ted += 45ms;
    EXPECT_EQ(casomira.ZobrazCasomir(), "0:00:00,045");
}

TEST(Casomira, HlavniCasomira) {
    StartCasomiru();
    const std::string text = ZobrazCasomir();
    // Only the prefix is compared, so anything under ten seconds may elapse.
    EXPECT_EQ(text.substr(0, 6), "0:00:0");
    EXPECT_EQ(HlavniCasomira().text(), text);
}
