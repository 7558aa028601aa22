/*
 * Turns a species abbreviation into a row of a fixed list and, from its group, into a thinning
 * percentage. Each look-up first normalises the text and then searches the list for an exact
 * match; the row gives both position and group. The group, site index and forest-type letter
 * choose a thinning table, which is interpolated by age and then adjusted for species with a small
 * share. The only state is the flag that limits the malformed-abbreviation message to one, shared
 * by all callers until it is reset.
 */
#include "forest/model/IndexDreviny.h"

#include <array>
#include <cmath>

#include "forest/model/TabulkyZasobAProbirek.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

struct RadekDreviny {
    // Compared as a whole with the normalised text, so two-letter species must keep their trailing
    // blank or they are never found.
    const char* zkratka;  // three characters
    int skupina;
};

// The order is the species' position (1-based).
constexpr std::array<RadekDreviny, 82> SeznamDrevin82{{
    {"SM ", 0},  {"SMP", 0},  {"SMC", 0},  {"SMS", 0},  {"SMO", 0},  {"SME", 0},  {"SMX", 0},  {"JD ", 3},
    {"JDO", 3},  {"JDJ", 3},  {"JDK", 3},  {"JDV", 3},  {"JDX", 3},  {"DG ", 12}, {"BO ", 1},  {"BOC", 1},
    {"BKS", 1},  {"VJ ", 1},  {"LMB", 1},  {"BOP", 1},  {"BOX", 1},  {"KOS", 13}, {"BL ", 1},  {"MD ", 2},
    {"MDX", 2},  {"TS ", 13}, {"JAL", 13}, {"JX ", 13}, {"DB ", 4},  {"DBS", 4},  {"DBZ", 4},  {"DBC", 4},
    {"DBP", 4},  {"DBB", 4},  {"DBX", 4},  {"CER", 4},  {"BK ", 5},  {"HB ", 10}, {"JV ", 5},  {"KL ", 5},
    {"BB ", 5},  {"JVJ", 5},  {"JVX", 5},  {"JS ", 6},  {"JSA", 6},  {"JSU", 6},  {"JL ", 4},  {"JLH", 4},
    {"JLV", 4},  {"AK ", 11}, {"BR ", 7},  {"BRP", 7},  {"JR ", 7},  {"BRK", 7},  {"MK ", 7},  {"OR ", 4},
    {"ORC", 4},  {"PL ", 4},  {"TR ", 5},  {"STR", 5},  {"HR ", 5},  {"JB ", 5},  {"LTX", 5},  {"LP ", 5},
    {"LPV", 5},  {"LPS", 5},  {"OL ", 8},  {"OLS", 8},  {"OLZ", 8},  {"OS ", 9},  {"TP ", 9},  {"TPC", 9},
    {"TPX", 9},  {"TPS", 9},  {"JIV", 9},  {"VR ", 9},  {"KS ", 5},  {"KJ ", 13}, {"PJ ", 9},  {"LMX", 9},
    {"KR ", 13}, {"SOU", 0},
}};

bool ohlaseno = false;

// The 0-based row of the normalised abbreviation; -1 when none.
int radek(std::string_view zkratka) {
    const std::string n = NormalizujZkratkuDreviny(zkratka);
    for (std::size_t i = 0; i < SeznamDrevin82.size(); ++i)
        if (n == SeznamDrevin82[i].zkratka) return static_cast<int>(i);
    return -1;
}

// Returns the number of a thinning table, or 0 when the group has none.
int tabulkaProbirek(int skupina, int bonita, char pismenoLT) {
    switch (skupina) {
    case 1:
    case 2: return 3;
    case 4:
    case 11: return 5;
    case 13:
    case 14: return 0;
    case 0:
    case 3:
    case 12:
        // A non-zero site index decides alone, 23 giving table 1 and 24 table 2. The letter counts
        // only when the index is 0, and only upper-case letters match.
        if (bonita != 0) return bonita < 24 ? 1 : 2;
        for (char c : std::string_view("BDGHLOPQRSTV"))
            if (pismenoLT == c) return 2;
        return 1;
    default: return skupina >= 5 && skupina <= 10 ? 4 : 0;
    }
}

}  // namespace

char VelkePismenoASCII(char znak) { return znak >= 'a' && znak <= 'z' ? static_cast<char>(znak - 'a' + 'A') : znak; }

std::string VelkaPismenaASCII(std::string_view text) {
    std::string v(text);
    for (char& c : v) c = VelkePismenoASCII(c);
    return v;
}

std::string NormalizujZkratkuDreviny(std::string_view zkratka) {
    std::string v;
    // The cut to three characters comes before blanks are dropped, so " SM" becomes "SM ", while
    // two leading blanks leave a single letter.
    for (char c : zkratka.substr(0, 3))
        if (c != ' ') v += VelkePismenoASCII(c);
    if (v.size() == 2) v += ' ';
    if (v.size() < 2 && !ohlaseno) {
        ohlaseno = true;
        platform::ui::message("Chybné zadání dřeviny");
    }
    return v;
}

int IndexDreviny(std::string_view zkratka) {
    const int r = radek(zkratka);
    return r < 0 ? 83 : r + 1;
}

int SkupinaDrevinyProbirek(std::string_view zkratka) {
    const int r = radek(zkratka);
    return r < 0 ? 14 : SeznamDrevin82[static_cast<std::size_t>(r)].skupina;
}

int ProcentoTVzTabulek(std::string_view zkratka, int zakmeneni, int vek, char pismenoLT, int bonita, int podil,
                       int zbytek) {
    const int r = radek(zkratka);
    const int skupina = r < 0 ? 14 : SeznamDrevin82[static_cast<std::size_t>(r)].skupina;
    const int tabulka = tabulkaProbirek(skupina, bonita, pismenoLT);
    if (tabulka == 0) return 99;
    const int z = zakmeneni > 10 ? 10 : zakmeneni;
    // d is the table column of the age decade and m the years into it: age 47 gives d = 3 and m =
    // 7, so the result weights column 3 by 3 and column 4 by 7.
    int d = vek / 10 - 1;
    int m = vek % 10;
    // From age 110 the weight lies wholly on column 10, and d + 1 never goes past it. Below age 20
    // only column 1 counts.
    if (d > 9) {
        d = 9;
        m = 10;
    }
    if (d < 1) {
        d = 1;
        m = 0;
    }
    const int c1 = HodnotaTabulkyProbirek(tabulka, z, d);
    const int c2 = HodnotaTabulkyProbirek(tabulka, z, d + 1);
    int v = static_cast<int>(std::nearbyint((c1 * (10.0 - m) + c2 * static_cast<double>(m)) / 10.0));
    // Both conditions must hold for a minor species to be adjusted. The ranges are list positions,
    // so reordering SeznamDrevin82 would change the results. Integer division truncates: 20 at
    // position 1 becomes 6. Positions outside the ranges keep their value.
    if (v > 0 && podil < 25 && zbytek > 75) {
        const int i = r < 0 ? 83 : r + 1;
        const auto mezi = [i](int od, int po) { return i >= od && i <= po; };
        if (mezi(1, 16) || mezi(18, 21) || mezi(23, 25) || i == 28 || i == 56 || i == 57) v /= 3;
        else if (mezi(29, 49) || mezi(63, 69) || i == 71 || i == 72) v /= 2;
        else if (mezi(50, 55) || mezi(59, 62) || i == 70 || i == 75 || i == 76) v *= 2;
        if (v > 100) v = 100;
    }
    return v;
}

void ZapomenOhlaseniZkratky() { ohlaseno = false; }

}  // namespace forest
