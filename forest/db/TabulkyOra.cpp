/*
 * Describes the plan-database tables as static data and turns plan-tree elements into column
 * values. Each Tab function keeps one TabulkaOra in a function static, built on first use, from
 * which the methods derive names, kinds and the INSERT text in one common order. HodnotaSloupce
 * fetches a column's property through HodnotaVlastnosti and shapes it by the column's rule. Values
 * must be bound in the order of VsechnySloupce, and the writer supplies the Zvlastni columns
 * itself.
 */
#include "forest/db/TabulkyOra.h"

#include "framework/E_props.h"
#include "platform/db/value.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest {

namespace {

using D = DruhOra;
using P = PravidloOra;
constexpr D N = D::Cislo;
constexpr D T = D::Text;

// A column written from and read into the property of its own name.
SloupecOra S(const char* jmeno, DruhOra druh, PravidloOra pravidlo = P::Prosta) {
    // Sets both `zapis` and `cteni`. The tables write a column out in braces when the two differ
    // or one is missing; a brace list that ends before the fifth value leaves `cteni` null, so the
    // column is written but not read.
    return {jmeno, druh, jmeno, pravidlo, jmeno};
}

}  // namespace

std::vector<std::string> TabulkaOra::VsechnySloupce() const {
    // `uroven` must lie between 0 and 8, the length of kOznaceni; a larger one would read past the
    // array.
    std::vector<std::string> v(std::begin(kOznaceni), std::begin(kOznaceni) + uroven);
    for (const auto& s : sloupce) v.emplace_back(s.jmeno);
    return v;
}

std::vector<DruhOra> TabulkaOra::VsechnyDruhy() const {
    std::vector<DruhOra> v;
    // Must match kOznaceni position by position: the first four (LHC_KOD to ODD_ID) are numbers,
    // DIL to ETAZ are text.
    for (int i = 0; i < uroven; ++i) v.push_back(i < 4 ? D::Cislo : D::Text);
    for (const auto& s : sloupce) v.push_back(s.druh);
    return v;
}

std::string TabulkaOra::Vlozeni() const {
    std::string sloupy, hodnoty;
    int i = 0;
    // Placeholders count from 1 across designation and own columns together. MAJETEK has two of
    // the first and three of the second, giving :p1 to :p5, with MAJ_KOD at :p3.
    for (const auto& s : VsechnySloupce()) {
        sloupy += (i ? ", " : "") + s;
        hodnoty += (i ? ", :p" : ":p") + std::to_string(i + 1);
        ++i;
    }
    return "INSERT INTO " + std::string(jmeno) + " (" + sloupy + ") VALUES (" + hodnoty + ")";
}

const TabulkaOra& TabLHC() {
    // Level 0 because LHC_KOD and LHC_KOD_ID are ordinary columns here, with properties to write
    // and read; a higher level would name them twice in the INSERT.
    static const TabulkaOra t{"LHC", 0,
        {S("LHC_KOD", N), S("LHC_KOD_ID", N), S("LHP_OD", D::Datum), S("LHP_DO", D::Datum), S("LHC_NAZ", T),
         {"UHUL_KOD", T, "UHUL_KOD"}, S("ETAT_TO", N), {"ETAT_TC", N, nullptr, P::Zvlastni},
         {"NAHRANO", D::Datum, nullptr, P::Zvlastni}, {"PUVOD_DAT", T, "PUVOD_DAT"}}};
    return t;
}

const TabulkaOra& TabMAJETEK() {
    static const TabulkaOra t{"MAJETEK", 2,
        {{"MAJ_KOD", N, nullptr, P::Zvlastni}, {"MAJ_DRUH", N, nullptr, P::Zvlastni},
         {"MAJ_NAZ", T, nullptr, P::Zvlastni}}};
    return t;
}

const TabulkaOra& TabPOROST() {
    // OLH goes through the text property OLH_98 in both directions. POR_TEXT is written from
    // POR_TEXT_1Radek and not read back.
    static const TabulkaOra t{"POROST", 6,
        {S("MAJ_KOD", N), S("LES_OBL", T), S("PAS_OHR", T), {"OLH", T, "OLH_98", P::Prosta, "OLH_98"},
         {"OR_UR1_KOD", N, nullptr, P::Zvlastni}, {"OR_UR2_KOD", N, nullptr, P::Zvlastni},
         {"OR_UR3_KOD", N, nullptr, P::Zvlastni}, S("HIST_ROZD", T), {"SDR_POR", T, "SDR_POR"},
         {"POR_TEXT", T, "POR_TEXT_1Radek", P::Prosta, nullptr}, S("HIST_LHC", N), S("HIST_LHPOD", D::Datum),
         S("KATEG_ST", T), S("DRUH_UZIV_ST", N), S("TER_SK_POR_ST", T)}};
    return t;
}

const TabulkaOra& TabPREKRYV() {
    static const TabulkaOra t{"PREKRYV", 6,
        {{"KATEG_URC", N, nullptr, P::Zvlastni}, S("KATEGORIE", T)}};
    return t;
}

const TabulkaOra& TabPS_V_KU() {
    static const TabulkaOra t{"PS_V_KU", 7, {{"KU_KOD", N, "KU_KOD"}}};
    return t;
}

const TabulkaOra& TabPOROST_SKUP() {
    // TER_TYP is supplied by the writer yet still read into its property. PSK_P is written from
    // Plocha but read into PSK_P.
    static const TabulkaOra t{"POROST_SKUP", 7,
        {S("KVAL_P", N, P::NullNeniKladne), S("LES_URAD", N, P::NullNeniKladne), S("SLT", T),
         {"TER_TYP", N, nullptr, P::Zvlastni, "TER_TYP"},
         {"PSK_P0", N, "Plocha0", P::DveDesetiny, "Plocha0"}, {"PSK_V", N, "Vymera", P::DveDesetiny, "Vymera"},
         {"PSK_P", N, "Plocha", P::DveDesetiny, "PSK_P"}, S("LT", T), S("PRIB_VZD", N), S("PSK_TEXT", T)}};
    return t;
}

const TabulkaOra& TabETAZ() {
    static const TabulkaOra t{"ETAZ", 8,
        {S("HOSP_TV", T), S("ETAZ_PS", N, P::DveDesetiny), S("ETAZ_PP", N, P::DveDesetiny), S("VEK", N),
         S("ZAKM", N), S("HS", N), S("OBMYTI", N), S("OBN_DOBA", N), S("PRO_P", N, P::DveDesetiny),
         S("PRO_NAL", T, P::Orezana), S("PRO_POC", N), S("TV_P", N, P::DveDesetiny), S("TV_NAL", T, P::Orezana),
         S("TV_POC", N), S("TO_P", N, P::DveDesetiny), S("TO_DUVOD", N, P::CisloBezMezer),
         S("TO_NAL", T, P::BezMezer), S("TVYB_P", N, P::DveDesetiny), S("TVYB_NAL", T, P::Orezana),
         S("ZP_TEZ_ST", N), S("TER_TYP_ST", N), S("NALEH_ST", N)}};
    return t;
}

const TabulkaOra& TabDREVINA() {
    // VYB_STR is written from VYB_STRInt and read into VYB_STR, so the two directions use
    // different properties.
    static const TabulkaOra t{"DREVINA", 8,
        {S("DR_ZKR", T), {"DR_ID", N, nullptr, P::Zvlastni}, S("DR_PUVOD", T), S("IMISE", T), S("GEN_KLAS", T),
         {"VYB_STR", N, "VYB_STRInt", P::Prosta, "VYB_STR"}, S("ZAST", N), S("VYSKA", N), S("TLOUSTKA", N),
         S("BON_R", N), S("BON_A", N), S("DR_ZAS_HA", N), S("DR_ZAS_CEL", N), S("DR_KVAL", T), S("DR_TV", N),
         S("DR_TO", N), {"PODIL_TN", N, nullptr, P::Nula}, {"OBJ_SOUSI", N, "OBJ_SOUS"},
         {"PROC_SOUSI", N, "PROC_SOUS", P::Prosta, "PROC_SOUS"}}};
    return t;
}

const TabulkaOra& TabDREV_ZALES() {
    static const TabulkaOra t{"DREV_ZALES", 8,
        {{"ZAL_ID", N, nullptr, P::Zvlastni}, S("ZAL_DR", T), S("ZAL_DRUH", N, P::CisloNeboNull),
         S("ZAL_P", N, P::DveDesetiny), S("ZAL_DR_P", N)}};
    return t;
}

const TabulkaOra& TabSKODY() {
    static const TabulkaOra t{"SKODY", 8,
        {{"DR_ZKR", T, nullptr, P::Zvlastni}, {"DR_ID", N, nullptr, P::Zvlastni},
         {"POSKOZ_D", N, nullptr, P::Zvlastni, "POSKOZ_D"}, S("POSKOZ_R", N), S("POSKOZ_ST", N)}};
    return t;
}

const TabulkaOra& TabBEZLESI() {
    static const TabulkaOra t{"BEZLESI", 6,
        {S("BZL", N), {"BZL_ID", N, nullptr, P::Zvlastni}, {"KVAL_P", N, "KVAL_P_BZL", P::Prosta, "KVAL_P_BZL"},
         S("KU_KOD", N), S("BZL_P0", N, P::DveDesetiny), S("BZL_V", N, P::DveDesetiny),
         {"BZL_P", N, "Plocha", P::DveDesetiny, "BZL_P"}, S("BZL_DRUH", T), S("BZL_VYUZ", T)}};
    return t;
}

const TabulkaOra& TabJINE_POZ() {
    // Shared column names map to properties with the suffix _JP, as MAJ_KOD does to MAJ_KOD_JP,
    // but DRUH_POZ and LES_URAD keep their own names.
    static const TabulkaOra t{"JINE_POZ", 6,
        {S("JP", N), {"JP_ID", N, nullptr, P::Zvlastni}, S("KU_KOD", N),
         {"MAJ_KOD", N, "MAJ_KOD_JP", P::Prosta, "MAJ_KOD_JP"}, {"KVAL_P", N, "KVAL_P_JP", P::Prosta, "KVAL_P_JP"},
         S("DRUH_POZ", N, P::CisloNeboNull), S("LES_URAD", N), S("JP_P0", N, P::DveDesetiny),
         S("JP_V", N, P::DveDesetiny), {"JP_P", N, "Plocha", P::DveDesetiny, "JP_P"}, S("JP_DRUH", T),
         S("JP_VYUZ", T)}};
    return t;
}

bool JeTabulkaPlanu(std::string_view tabulka) {
    // Kept by hand beside the Tab functions: a new table is refused until its name is added.
    // PARC_PL_JP is accepted although no TabulkaOra describes it.
    static constexpr std::string_view tabulky[] = {"LHC",     "MAJETEK", "POROST",     "PREKRYV",   "PS_V_KU",
                                                   "POROST_SKUP", "ETAZ", "DREVINA", "DREV_ZALES", "SKODY",
                                                   "BEZLESI", "JINE_POZ", "PARC_PL_JP"};
    for (auto t : tabulky)
        if (platform::db::sameName(t, tabulka)) return true;
    return false;
}

namespace {

std::string bezMezer(std::string s) {
    // Removes spaces and tabs inside the text too, but no other white space such as line breaks.
    std::erase_if(s, [](char c) { return c == ' ' || c == '\t'; });
    return s;
}

HodnotaOra cisloZTextu(std::string_view text) {
    // Empty text and text that does not parse both end as null, so a caller cannot tell them
    // apart.
    const std::string t = platform::text::trim(text);
    if (t.empty()) return {};
    if (auto f = platform::text::textToFloat(t)) return HodnotaOra::cislo(*f);
    return {};
}

}  // namespace

HodnotaOra HodnotaVlastnosti(TElement& prvek, std::string_view vlastnost, DruhOra druh) {
    // For numbers the typed getters come first, so a stored 0 stays 0 and is not null. Text
    // parsing is the fallback when neither getter exists. A property missing from the class
    // information is asked for by name through GetPropertyValue.
    const fw::PropInfo* p = prvek.classInfo().findProp(vlastnost);
    if (p && druh == DruhOra::Cislo) {
        if (p->getFloat) return HodnotaOra::cislo(p->getFloat(prvek, *p));
        if (p->getOrd) return HodnotaOra::cislo(static_cast<double>(p->getOrd(prvek, *p)));
    }
    std::string text;
    if (p && p->getStr)
        text = p->getStr(prvek, *p);
    else
        text = prvek.GetPropertyValue(vlastnost);
    switch (druh) {
        case DruhOra::Cislo:
            return cisloZTextu(text);
        case DruhOra::Datum:
            return HodnotaOra::datumZTextu(text);
        case DruhOra::Text:
            break;
    }
    return HodnotaOra::text(std::move(text));
}

// The rules that read a property need a non-null `zapis`, since it is turned into a string_view.
// Nula and Zvlastni do not touch it, which is why those columns may leave it null.
HodnotaOra HodnotaSloupce(TElement& prvek, const SloupecOra& s) {
    switch (s.pravidlo) {
        case P::Prosta:
            return HodnotaVlastnosti(prvek, s.zapis, s.druh);
        case P::DveDesetiny: {
            // Asks for a number whatever `s.druh` says, and passes null through before rounding.
            HodnotaOra h = HodnotaVlastnosti(prvek, s.zapis, DruhOra::Cislo);
            return h.jeNull() ? h : HodnotaOra::cislo(DveDesetiny(h.cislo()));
        }
        case P::NullNeniKladne: {
            HodnotaOra h = HodnotaVlastnosti(prvek, s.zapis, DruhOra::Cislo);
            return !h.jeNull() && h.cislo() > 0 ? h : HodnotaOra();
        }
        case P::Orezana:
            return HodnotaOra::text(platform::text::trim(HodnotaVlastnosti(prvek, s.zapis, DruhOra::Text).text()));
        case P::BezMezer:
            return HodnotaOra::text(bezMezer(HodnotaVlastnosti(prvek, s.zapis, DruhOra::Text).text()));
        case P::CisloBezMezer:
            // Blanks go before parsing, so "1 2" becomes 12.
            return cisloZTextu(bezMezer(HodnotaVlastnosti(prvek, s.zapis, DruhOra::Text).text()));
        case P::CisloNeboNull:
            // Goes through text on purpose of the rule: an empty property gives null, where a
            // numeric getter would deliver a number.
            return cisloZTextu(HodnotaVlastnosti(prvek, s.zapis, DruhOra::Text).text());
        case P::Nula:
            return HodnotaOra::cislo(0);
        case P::Zvlastni:
            break;
    }
    // Zvlastni columns end here as null, which is no substitute for the value the writer has to
    // supply.
    return {};
}

}  // namespace forest
