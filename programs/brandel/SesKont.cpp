// The layout of the printed error list.
#include "programs/brandel/SesKont.h"

#include <algorithm>

#include "platform/db/table.h"
#include "platform/text/text.h"

namespace brandel {

namespace txt = platform::text;

// Walks the table from its first record to the end, opening it only when it is closed, and leaves
// it open with the cursor past the last record. All values are taken as text.
std::vector<RadekChyby> NactiRadkyChyb(platform::db::Table& tabulka) {
    std::vector<RadekChyby> radky;
    try {
        if (!tabulka.active()) tabulka.open();
        for (tabulka.first(); !tabulka.eof(); tabulka.next()) {
            RadekChyby r;
            r.Odd = tabulka.field("Odd").asString();
            r.Dil = tabulka.field("Dil").asString();
            r.Por = tabulka.field("Por").asString();
            r.Skup = tabulka.field("Skup").asString();
            r.Etaz = tabulka.field("Etaz").asString();
            r.CisKont = tabulka.field("CisKont").asString();
            r.Poznamka = tabulka.field("Poznamka").asString();
            radky.push_back(std::move(r));
        }
    } catch (const std::exception&) {
        // An error halfway through drops the rows already read, so the caller gets the whole list
        // or an empty one, but not a part.
        radky.clear();
    }
    return radky;
}

// A line of the note in 8 pt Arial, with a little leading.
double VyskaRadkuPoznamky() { return BoduPoznamky * 25.4 / 72 * 1.2; }

// Fills each line with as many words as fit and measures the joined text again for every word.
// With room for five equally wide characters, "ab cdefghij" gives "ab", "cdefg", "hij".
std::vector<std::string> ZalomText(std::string_view text, double sirka, double bodu, const SirkaTextu& mereni) {
    std::vector<std::string> radky;
    std::string radek;
    auto vejde = [&](const std::string& s) { return mereni(s, bodu) <= sirka; };
    auto pridejSlovo = [&](std::string slovo) {
        std::string zkusmo = radek.empty() ? slovo : radek + " " + slovo;
        if (vejde(zkusmo)) {
            radek = std::move(zkusmo);
            return;
        }
        // The word does not fit behind the current text, so that line is finished first; a word
        // too wide for any line therefore starts on a line of its own.
        if (!radek.empty()) radky.push_back(std::move(radek));
        radek.clear();
        // A word wider than the line is broken between characters.
        const std::u32string znaky = txt::toUtf32(slovo);
        std::u32string kus;
        for (char32_t z : znaky) {
            std::u32string dalsi = kus + z;
            // A line takes at least one character even if that alone is too wide, so no empty
            // piece is stored.
            if (!kus.empty() && !vejde(txt::fromUtf32(dalsi))) {
                radky.push_back(txt::fromUtf32(kus));
                dalsi = std::u32string(1, z);
            }
            kus = std::move(dalsi);
        }
        // The last piece stays open as the current line, and the next word may follow it.
        radek = txt::fromUtf32(kus);
    };
    std::string slovo;
    for (char c : text) {
        if (c == ' ') {
            // Empty words are skipped, so a run of blanks counts as one and blanks at the ends
            // vanish.
            if (!slovo.empty()) pridejSlovo(std::move(slovo));
            slovo.clear();
        } else {
            slovo += c;
        }
    }
    if (!slovo.empty()) pridejSlovo(std::move(slovo));
    // Stored even when empty: an empty note yields one empty line, which the row height relies on.
    radky.push_back(std::move(radek));
    return radky;
}

namespace {

constexpr double kOkraj = Sestava::Okraj;
// The lowest edge a row may reach: 297 - 10 = 287 mm.
constexpr double kSpodek = Sestava::VyskaStrany - Sestava::Okraj;

void Titulek(StranaSestavy& s, double y) {
    s.polozky.push_back({kOkraj + 8.5, y, 112.5, VyskaTitulku, "Seznam chyb ", Zarovnani::Stred, BoduTitulku, true});
}

void Zahlavi(StranaSestavy& s, double y, const SirkaTextu& mereni) {
    struct {
        double x;
        const char* text;
    } const sloupce[] = {{9.3, "Odd."},         {21.2, "Díl."},        {29.6, "Por."},      {46.6, "Por.skupina"},
                         {76.2, "Etáž"},        {86.8, "Číslo chyby"}, {108.0, "Poznámka :"}};
    for (const auto& c : sloupce)
        s.polozky.push_back({kOkraj + c.x, y, mereni(c.text, BoduZakladni), VyskaZahlavi, c.text, Zarovnani::Vlevo,
                             BoduZakladni, false});
}

}  // namespace

// Places the rows from top to bottom with y as the running edge. The first page starts its rows at
// 10 + 10.6 + 9.3 = 29.9 mm, later pages at 19.3 mm.
Sestava RozvrhniSestavu(const std::vector<RadekChyby>& radky, const SirkaTextu& mereni) {
    Sestava sestava;
    double y = 0;
    bool bezRadku = true;
    auto novaStrana = [&] {
        sestava.strany.emplace_back();
        bezRadku = true;
        y = kOkraj;
        if (sestava.strany.size() == 1) {
            Titulek(sestava.strany.back(), y);
            y += VyskaTitulku;
        }
        Zahlavi(sestava.strany.back(), y, mereni);
        y += VyskaZahlavi;
    };
    // Opened before the loop, so a list without rows still has a page.
    novaStrana();
    const double radek = VyskaRadkuPoznamky();
    for (const RadekChyby& r : radky) {
        const auto poznamka = ZalomText(r.Poznamka, SirkaPoznamky, BoduPoznamky, mereni);
        // The first note line is covered by the basic row height and each further one adds about
        // 3.39 mm: three lines give 6.4 + 2 * 3.39, about 13.2 mm.
        const double vyska = std::max(VyskaRadku, VyskaRadku + static_cast<double>(poznamka.size() - 1) * radek);
        // A row that fits on no page is put on a fresh page and left to run over.
        if (y + vyska > kSpodek + 1e-9 && !bezRadku) novaStrana();
        // Taken only after the possible page break, because adding a page can move the pages in
        // memory and leave an earlier reference dangling.
        auto& p = sestava.strany.back().polozky;
        p.push_back({kOkraj + 6.4, y, 10.8, VyskaRadku, r.Odd, Zarovnani::Vpravo, BoduZakladni, false});
        p.push_back({kOkraj + 21.2, y, 5.3, VyskaRadku, r.Dil, Zarovnani::Stred, BoduZakladni, false});
        p.push_back({kOkraj + 29.6, y, 5.6, VyskaRadku, r.Por, Zarovnani::Stred, BoduZakladni, false});
        p.push_back({kOkraj + 40.2, y, 34.1, VyskaRadku, r.Skup, Zarovnani::Stred, BoduZakladni, false});
        p.push_back({kOkraj + 76.2, y, 8.7, VyskaRadku, r.Etaz, Zarovnani::Stred, BoduZakladni, false});
        p.push_back({kOkraj + 91.0, y, 10.8, VyskaRadku, r.CisKont, Zarovnani::Vpravo, BoduZakladni, false});
        for (std::size_t i = 0; i < poznamka.size(); ++i)
            p.push_back({kOkraj + 108.0, y + static_cast<double>(i) * radek, SirkaPoznamky, radek, poznamka[i],
                         Zarovnani::Vlevo, BoduPoznamky, false});
        y += vyska;
        bezRadku = false;
    }
    return sestava;
}

}  // namespace brandel
