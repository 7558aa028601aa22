#pragma once
// The printed error list: the rows of the error table laid out on A4 pages
// (portrait, 10 mm margins) in bands — the title on the first page, the
// column headers on every page and one detail band per row, which grows
// with the wrapped lines of its note.  Everything is in millimetres from the
// page's top left corner; the window layer paints the items.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {
class Table;
}

namespace brandel {

// One row of the error table.
struct RadekChyby {
    std::string Odd, Dil, Por, Skup, Etaz, CisKont, Poznamka;
};
// Every row of the table in its order; an empty list when it cannot be
// opened or read.
std::vector<RadekChyby> NactiRadkyChyb(platform::db::Table& tabulka);

enum class Zarovnani { Vlevo, Vpravo, Stred };

// A text in a box of the page.
struct PolozkaSestavy {
    double x = 0, y = 0, sirka = 0, vyska = 0;  // mm
    std::string text;
    Zarovnani zarovnani = Zarovnani::Vlevo;
    double bodu = 10;  // the font size (Arial), points
    bool tucne = false;
};

struct StranaSestavy {
    std::vector<PolozkaSestavy> polozky;
};

struct Sestava {
    static constexpr double SirkaStrany = 210, VyskaStrany = 297, Okraj = 10;
    std::vector<StranaSestavy> strany;
};

// The band heights and the note's font, mm and points.
inline constexpr double VyskaTitulku = 10.6, VyskaZahlavi = 9.3, VyskaRadku = 6.4;
inline constexpr double BoduPoznamky = 8, BoduZakladni = 10, BoduTitulku = 12;
inline constexpr double SirkaPoznamky = 84.4;
// The height of one wrapped line of the note, mm.
double VyskaRadkuPoznamky();

// The width of a text in the font of the size given, mm.
using SirkaTextu = std::function<double(std::string_view text, double bodu)>;

// The lines of a text wrapped at blanks into the width (a word wider than
// the width is broken between characters); at least one line.
std::vector<std::string> ZalomText(std::string_view text, double sirka, double bodu, const SirkaTextu& mereni);

// The pages of the list: a report of no rows is one page with its title and
// headers.
Sestava RozvrhniSestavu(const std::vector<RadekChyby>& radky, const SirkaTextu& mereni);

}  // namespace brandel
