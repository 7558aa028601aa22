// Look-ups of the code-list hub by stand, forest type, growth table and cadastre.
#include <algorithm>
#include <stdexcept>

#include "forest/base/Lescisel.h"
#include "forest/base/LesniFunkce.h"
#include "platform/db/table.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace db = platform::db;
namespace text = platform::text;

namespace forest {

namespace {

// --- The stand-category table --------------------------------------------------------------

enum class Uroven { Porost, Dilec, Oddeleni, Lhc };

// Restricts the table to the rows from (odd, dil, por, ID -1) to
// (odd, dil2, por2, ID 99999), all given as text; true when the range has a row.
bool Rozsah(db::Table& t, std::string_view odd, std::string_view dil, std::string_view por,
            std::string_view dil2, std::string_view por2) {
    // Each call replaces the table's previous range, and the range stays applied after it, so the
    // reading loops of the callers walk just the rows of the last range tried. The IDs "-1" and
    // "99999" bracket every row number expected under one key.
    t.setRange({db::Value(odd), db::Value(dil), db::Value(por), db::Value("-1")},
               {db::Value(odd), db::Value(dil2), db::Value(por2), db::Value("99999")});
    return !t.eof();
}

// Applies the range of the rows that hold for the stand and answers its level:
// the stand's own rows, else its sub-compartment's, its compartment's or the
// unit's (compartment "0"); a compartment without any row takes the unit's.
Uroven VyberRadkyPorostu(db::Table& t, std::string_view odd, std::string_view dil,
                         std::string_view por) {
    if (!t.active()) t.open();
    // A broad probe from empty texts up to "Z" and "z" asks first whether the compartment has rows
    // at all, which spares the three narrower probes when it has none. For ("12", "A", "3") they
    // then try ("12", "A", "3"), ("12", "A", "") and ("12", "", "") and stop at the first with a
    // row, leaving that range for the caller.
    if (Rozsah(t, odd, "", "", "Z", "z")) {
        if (Rozsah(t, odd, dil, por, dil, por)) return Uroven::Porost;
        if (Rozsah(t, odd, dil, "", dil, "")) return Uroven::Dilec;
        if (Rozsah(t, odd, "", "", "", "")) return Uroven::Oddeleni;
    }
    // Also reached when the compartment has rows, but only for other stands or sub-compartments.
    // The outcome is not tested here, so this is the one level that can come back with an empty
    // range.
    Rozsah(t, "0", "", "", "", "");
    return Uroven::Lhc;
}

}  // namespace

std::string KategoriePorostu(std::string_view odd, std::string_view dil, std::string_view por,
                             const TTabulka& table) {
    if (!table) return {};
    db::Table& t = *table;
    Uroven uroven = VyberRadkyPorostu(t, odd, dil, por);
    if (uroven == Uroven::Lhc && t.eof()) return "10";
    std::string result;
    for (; !t.eof(); t.next()) {
        if (!result.empty()) result += "/";
        std::string kategorie = BezMezer(t.field("Kategorie").asString());
        if (!kategorie.empty() && kategorie != "0") result += kategorie;
    }
    result = BezOpakovani(U'/', result);
    // Rows that all hold a blank or "0" category add no text, and no separator either because one
    // is put only after existing text, so such a stand gets "10" like a unit without rows.
    return result.empty() ? "10" : result;
}

bool MaOddeleniRadkyPorostu(std::string_view odd, const TTabulka& table) {
    if (!table) return false;
    db::Table& t = *table;
    if (!t.active()) t.open();
    // The compartment's range remains on the table afterwards; a later reader has to set its own
    // range first, as the look-ups by stand do.
    return Rozsah(t, odd, "", "", "Z", "z");
}

std::string PoznamkaPorostu(std::string_view odd, std::string_view dil, std::string_view por,
                            const TTabulka& table) {
    if (!table) return {};
    db::Table& t = *table;
    VyberRadkyPorostu(t, odd, dil, por);
    std::string result;
    for (; !t.eof(); t.next()) {
        result += t.field("Poznamka").asString();
        // The test looks at the whole text gathered so far, so an empty note adds nothing after an
        // earlier one: the notes "oak", "" and "gate;" give "oak;gate;".
        if (!result.empty() && result.back() != ';') result += ";";
    }
    return result;
}

std::string OrgUrovenPorostu(std::string_view odd, std::string_view dil, std::string_view por,
                             const TTabulka& table) {
    if (!table) return {};
    db::Table& t = *table;
    VyberRadkyPorostu(t, odd, dil, por);
    std::string result;
    for (; !t.eof(); t.next()) {
        std::string uroven = t.field("Org_Uroven2").asString();
        std::string bezMezer = BezMezer(uroven);
        // Skipping before the separator is written keeps empty parts out of the result. The
        // stripped copy serves this test only; the level is appended as the table holds it.
        if (bezMezer.empty() || bezMezer == "0") continue;
        if (!result.empty()) result += "/";
        result += uroven;
    }
    return BezOpakovani(U'/', result);
}

// --- Stand type by forest type -------------------------------------------------------------

std::string PLTPodleLesnihoTypu(std::string_view code, const TTabulka& table) {
    std::string kod = text::upper(BezMezer(code));
    if (!table) return {};
    db::Table& t = *table;
    try {
        if (!t.active()) t.open();
        t.first();
        if (t.eof()) return {};
        if (text::length(kod) <= 2) return "***";
        // One pass collects both answers: for "3K5" a row listing "3K5" fills full and a row
        // listing "3K" fills pair. There is no early exit, so among several matching rows the last
        // one counts.
        std::string full = "***", pair = "***";
        std::string key2 = text::substr(kod, 0, 2);
        int lt = t.fieldIndex("LT"), plt = t.fieldIndex("PLT");
        if (lt < 0 || plt < 0) return {};
        for (; !t.eof(); t.next()) {
            std::string list = BezMezer(t.field(lt).asString());
            if (!list.empty()) {
                // Commas at both ends let the search match whole entries only: "3K,4K1" becomes
                // ",3K,4K1,", where ",3K," is found but ",4K," is not.
                if (list.front() != ',') list.insert(list.begin(), ',');
                if (list.back() != ',') list += ',';
            }
            if (list.find("," + kod + ",") != std::string::npos) full = BezMezer(t.field(plt).asString());
            if (list.find("," + key2 + ",") != std::string::npos) pair = BezMezer(t.field(plt).asString());
        }
        return full != "***" ? full : pair;
    } catch (const std::exception&) {
        // A failure to open or read the table ends here as an empty text, so the caller sees no
        // exception derived from std::exception.
        return {};
    }
}

// --- Growth table --------------------------------------------------------------------------

namespace {
// Shared by all growth-table look-ups; both functions have to be set before the first call of
// PrirustkyZRustoveTabulky.
DrevinyRustoveTabulky gDreviny;
}

void NastavDrevinyRustoveTabulky(const DrevinyRustoveTabulky& dreviny) { gDreviny = dreviny; }

PrirustkyRustoveTabulky PrirustkyZRustoveTabulky(const TTabulka& table, std::string_view species,
                                                 int age, int siteIndex, int rotation,
                                                 bool withoutBark) {
    // Checked before the table, so missing species functions raise an error even when there is no
    // table to read.
    if (!gDreviny.RustovaTrida || !gDreviny.ObjemBezKury)
        throw std::logic_error("Růstové tabulky: nejsou zadány údaje o dřevinách.");
    PrirustkyRustoveTabulky result;
    if (!table) return result;
    db::Table& t = *table;
    if (!t.active()) t.open();

    // The growth class of the species stands for its table group: spruce,
    // pine, beech, oak; the rest ("XXX") has no rows.
    static constexpr const char* kSkupiny[] = {"SM", "BO", "BK", "DB", "XXX"};
    int trida = gDreviny.RustovaTrida(species);
    std::string skupina = trida >= 0 && trida <= 4 ? kSkupiny[trida] : "XXX";
    // Ages go down to the full ten and rotations to the full five, then are capped: age 47 gives
    // 40 and 135 gives 120; rotation 113 gives 110 and 140 gives 130.
    int decade = std::min(age / 10 * 10, 120);
    int five = std::min(rotation / 5 * 5, 130);

    // The nearest row of the key; false when it is a row of another group
    // (the key lies past the group's rows, or the group has none).
    auto najdi = [&](int vek, int vek2) {
        t.findNearest({db::Value(skupina), db::Value(siteIndex), db::Value(vek), db::Value(vek2)});
        if (t.eof() || t.isEmpty()) return false;
        // Only the first field of the current index order is compared, so a nearest row of the
        // same group is accepted even if its site index or ages differ from the key.
        auto order = t.orderFields();
        std::string first = order.empty() ? std::string() : t.field(order.front()).asString();
        return text::trim(first) == skupina;
    };
    auto cele = [&](std::string_view pole) {
        return static_cast<int>(text::roundHalfEvenToInt(t.field(pole).asFloat()));
    };

    if (najdi(decade, decade + 5)) result.beznyPrirust = cele("BEZNPRIR");
    // A rotation below 5 gives five = 0 and is left out, which also protects the divisions below.
    // Ages under 40 are looked up as 40. With age 47 and rotation 113 the key ages are 40 and 110,
    // and a CELKPROD of 660 gives 660 / 110 = 6.
    if (five > 0 && najdi(std::max(decade, 40), five)) {
        result.prumernyPrirustVysky =
            static_cast<int>(text::roundHalfEvenToInt(t.field("Z_HR_H").asFloat() / five));
        result.prumernaCelkovaProdukce =
            static_cast<int>(text::roundHalfEvenToInt(t.field("CELKPROD").asFloat() / five));
    }
    // The conversion takes the already rounded whole numbers, after the divisions.
    if (withoutBark) {
        result.beznyPrirust = gDreviny.ObjemBezKury(result.beznyPrirust, species);
        result.prumernyPrirustVysky = gDreviny.ObjemBezKury(result.prumernyPrirustVysky, species);
        result.prumernaCelkovaProdukce = gDreviny.ObjemBezKury(result.prumernaCelkovaProdukce, species);
    }
    return result;
}

// --- Cadastre ------------------------------------------------------------------------------

NalezenyKatastr NajdiKatastr(std::int32_t number, db::Table& cadastre, db::Table* municipalities) {
    NalezenyKatastr result;
    if (!cadastre.active()) cadastre.open();
    cadastre.findNearest({db::Value(number)});
    if (!cadastre.eof()) {
        result.presne = cadastre.field("KATUZ").asInteger() == number;
        // Filled from the nearest row even when its number differs, so the caller has to look at
        // presne before relying on it; past the last row both keep their defaults.
        result.identifikace = static_cast<std::int32_t>(cadastre.field("IDENTCIS").asInteger());
    }
    if (municipalities) {
        if (!municipalities->active()) municipalities->open();
        if (!municipalities->eof())
            result.orp = static_cast<std::int32_t>(municipalities->field("CISORP").asInteger()) + 200000;
    }
    return result;
}

std::int32_t KatastrPodleCisla(std::int32_t number, db::Table& cadastre) {
    if (!cadastre.active()) cadastre.open();
    // No index is chosen here: NajdiKatastr makes the same call and compares "KATUZ", while this
    // one compares "N_KATUZ", so the table must already be ordered by the matching field.
    cadastre.findNearest({db::Value(number)});
    if (cadastre.eof() || cadastre.field("N_KATUZ").asInteger() != number) return -1;
    return static_cast<std::int32_t>(cadastre.field("KATUZ").asInteger());
}

std::int32_t ORPKatastru(std::int32_t code, db::Table& cadastre, db::Table& municipalities) {
    if (!cadastre.active()) cadastre.open();
    if (!municipalities.active()) municipalities.open();
    cadastre.findNearest({db::Value(code)});
    if (cadastre.eof()) return 0;
    std::string obec = cadastre.field("KODOB").asString();
    // Leaving here keeps a blank municipality code from matching a municipality row whose code is
    // blank too.
    if (obec.empty()) return 0;
    // The municipality row left by an earlier call is tried first, which saves a search when
    // successive cadastral codes belong to the same municipality. A CISORP of 1234 is answered as
    // 201234.
    if (!municipalities.eof() && municipalities.field("KODOB").asString() == obec)
        return static_cast<std::int32_t>(municipalities.field("CISORP").asInteger()) + 200000;
    municipalities.findNearest({db::Value(obec)});
    if (!municipalities.eof() && municipalities.field("KODOB").asString() == obec)
        return static_cast<std::int32_t>(municipalities.field("CISORP").asInteger()) + 200000;
    return 0;
}

}  // namespace forest
