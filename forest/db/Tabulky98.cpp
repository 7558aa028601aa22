/*
 * Builds the static mapping between generation-98 table columns and plan-tree properties, with a
 * second list that settles colour columns by row kind. vytvor fills one flat vector table by table
 * through r and the helpers for shared column groups; SloupceGen98 keeps it in a function static,
 * and SloupceTabulky98 hands out pointers into it. The lines hold string_view fields, so the text
 * behind them must outlive the list: it is either a literal or a name stored by jmeno. No database
 * is touched here; loaders and writers interpret the lines.
 */
#include "forest/db/Tabulky98.h"

#include <deque>
#include <string>

#include "platform/db/value.h"

namespace forest {

namespace {

using S = SmerSloupce;

// Composed names (a column with "_br" appended, a property with the kind's
// suffix) kept for the life of the program: a deque never moves its items.
std::string_view jmeno(std::string text) {
    // The returned view points into the stored string, so items must neither move nor be removed;
    // in a vector, growth would relocate short strings kept inside the string object and leave
    // earlier views dangling. Each call appends, equal names included, without a lock. That works
    // because the calls come from vytvor, which runs once, inside the guarded initialisation of
    // the static in SloupceGen98.
    static std::deque<std::string> jmena;
    jmena.push_back(std::move(text));
    return jmena.back();
}
std::string_view br(std::string_view sloupec) { return jmeno(std::string(sloupec) + "_br"); }

// One line: table, column, property, colour column, attribute, optional
// column, optional colour, direction.
SloupecGen98 r(std::string_view t, std::string_view s, std::string_view v, std::string_view b = {},
               std::string_view a = {}, bool vol = false, bool barvaVol = false,
               S smer = S::CteniIZapis) {
    // The braces fill the struct by position. Neighbouring fields share a type (five views, then
    // two flags), so a swapped pair would still compile and would only show as wrong data.
    return SloupecGen98{t, s, v, b, a, vol, barvaVol, smer};
}

// The ID and link columns of a child table.
void idAVazba(std::vector<SloupecGen98>& v, std::string_view t) {
    // Tables that depart from this pair list their columns by hand in vytvor: the ID of POR_POZN
    // feeds no property, and POSKOZ has no ID line.
    v.push_back(r(t, "ID", "RId"));
    v.push_back(r(t, "VAZBA", "Vazba"));
}

// Site and nature-protection columns of stand groups, non-stocked, other and
// remaining land; each is used only when the table has it.  `lt`, `slt`,
// `plt` are the kind's own attributes of the site columns (empty: none).
void stanovisteAOchrana(std::vector<SloupecGen98>& v, std::string_view t, bool lt, bool slt, bool plt) {
    // The two trues let the value column and its colour column be missing independently of each
    // other. A false flag leaves the line out altogether: JINE_POZ gets no SLT, and OST_POZ gets
    // none of the three site columns, just the codes below and MNG_REZIM.
    if (lt) v.push_back(r(t, "LT", "LT", "LT_br", "LT", true, true));
    if (slt) v.push_back(r(t, "SLT", "SLT", "SLT_br", "SLT", true, true));
    if (plt) v.push_back(r(t, "PLT", "PLT", "PLT_br", "PLT", true, true));
    v.push_back(r(t, "EVL_KOD", "EVL_KOD", "EVL_KOD_br", "EVL_KOD", true, true));
    v.push_back(r(t, "NPP_KOD", "NPP_KOD", "NPP_KOD_br", "NPP_KOD", true, true));
    v.push_back(r(t, "NPR_KOD", "NPR_KOD", "NPR_KOD_br", "NPR_KOD", true, true));
    for (std::string_view c : {"PO_KOD", "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD", "NP_Z_KOD", "PP_KOD",
                               "PR_KOD", "SCHU_KOD"}) {
        // Column, property and attribute share one name here, so only the colour name has to be
        // composed: PO_KOD gives PO_KOD_br.
        v.push_back(r(t, c, c, br(c), c, true, true));
    }
    v.push_back(r(t, "MNG_REZIM", "MNG_REZIM", "MNG_REZIM_br", "MNG_REZIM", true, true));
}

// Non-stocked land, other land and remaining areas share one layout.
struct Plosny {
    // vytvor fills these by position and they are all views, so the order here and in its three
    // initialisers must change together. An empty `pupfl` means the table has no such column.
    std::string_view t, cislo, pupfl, p0, p, v, vyuz, druh, druhVlastnost, pripona;
    std::string_view p_st, v_st;
};

// Works with two sorts of column. Names that already carry the kind's prefix come from `k` and
// mostly serve as column and property alike. Names common to the three tables get `pripona` on the
// property but not on the column: with "_JP", column KU_KOD feeds KU_KOD_JP and its colour column
// stays KU_KOD_br. The site and protection columns are not included; vytvor adds them with
// stanovisteAOchrana.
void plosny(std::vector<SloupecGen98>& v, const Plosny& k) {
    auto sl = [](std::string s) { return jmeno(std::move(s)); };
    const std::string_view t = k.t;
    idAVazba(v, t);
    v.push_back(r(t, k.cislo, k.cislo, sl(std::string(k.cislo) + "_br"), k.cislo));
    if (!k.pupfl.empty()) v.push_back(r(t, k.pupfl, k.pupfl, sl(std::string(k.pupfl) + "_br"), k.pupfl));
    for (std::string_view c : {"MAJ_KOD", "MAJ_DRUH", "KU_KOD", "LES_URAD"}) {
        auto p = sl(std::string(c) + std::string(k.pripona));
        v.push_back(r(t, c, p, sl(std::string(c) + "_br"), p));
    }
    v.push_back(r(t, k.p0, k.p0, sl(std::string(k.p0) + "_br"), k.p0));
    // Value and colour go to different names here and on the next line: BZL_P feeds the property
    // BZL_P, while BZL_P_br holds the state of BZL_P_st.
    v.push_back(r(t, k.p, k.p, sl(std::string(k.p) + "_br"), k.p_st));
    v.push_back(r(t, k.v, k.v, sl(std::string(k.v) + "_br"), k.v_st));
    {
        auto p = sl("KVAL_P" + std::string(k.pripona));
        v.push_back(r(t, "KVAL_P", p, "KVAL_P_br", p));
    }
    // An exact, case-sensitive comparison, so it depends on the spelling used in the initialiser
    // in vytvor.
    if (k.t != "BEZLESI") {
        auto p = sl("DRUH_POZ" + std::string(k.pripona));
        v.push_back(r(t, "DRUH_POZ", p, "DRUH_POZ_br", p));
    }
    v.push_back(r(t, k.vyuz, k.vyuz, sl(std::string(k.vyuz) + "_br"), k.vyuz));
    for (std::string_view c : {"POT_VLAST", "SKUPPARC"}) {
        auto p = sl(std::string(c) + std::string(k.pripona));
        v.push_back(r(t, c, p, sl(std::string(c) + "_br"), p));
    }
    // The property is passed separately because it can differ from the column: in OST_POZ, VYUZITI
    // feeds OP_DRUH, and the colour column follows the column name, VYUZITI_br.
    v.push_back(r(t, k.druh, k.druhVlastnost, sl(std::string(k.druh) + "_br"), k.druhVlastnost));
    {
        auto p = sl("INV_CIS" + std::string(k.pripona));
        // The upper-case ending relies on column names being matched without regard to case.
        v.push_back(r(t, "INV_CIS", p, "INV_CIS_BR", p));
    }
    v.push_back(r(t, "CISLO_TEL", "CISLO_TEL_Lom", {}, {}, true));
}

// Appends the tables in the order TabulkyGen98 lists them and keeps the lines of one table
// together. The two lists are maintained separately, so a table added here does not appear there
// by itself. Run it only through SloupceGen98: another run would store the composed names again.
std::vector<SloupecGen98> vytvor() {
    std::vector<SloupecGen98> v;

    // The unit header: no colour columns.
    v.push_back(r("LHC", "ID", "RId"));
    for (std::string_view c : {"LHC_KOD", "LHC_NAZ", "LHP_OD", "LHP_DO"}) v.push_back(r("LHC", c, c));
    v.push_back(r("LHC", "Puv_Dat", "PUVOD_DAT"));
    for (std::string_view c : {"ETAT_TO", "ETAT_TV", "ETAT", "ETAT_TVYB", "LHP_Z_OD", "LHP_Z_DO",
                               "LHP_Z_KEV", "LHP_KEV", "TEZ_PROC", "NOR_PAS", "LHC_PN_PRO", "LHC_IND",
                               "LHC_MAX"})
        v.push_back(r("LHC", c, c, {}, {}, true));
    v.push_back(r("LHC", "LHO", "LHO", {}, {}, true));
    for (std::string_view c : {"LHP_LIC", "LHP_Z_LIC", "MVYCH_DO40"}) v.push_back(r("LHC", c, c, {}, {}, true));
    // The direction is the last parameter, so both flags before it must be spelled out: the column
    // may be missing, there is no optional colour, and the value is written but not read.
    v.push_back(r("LHC", "LHP_NEZDAR", "LHP_NEZDAR", {}, {}, true, false, S::JenZapis));
    for (std::string_view c : {"LHC_IND_TV", "LHC_IND_TO", "KU_DATUM"}) v.push_back(r("LHC", c, c, {}, {}, true));
    v.push_back(r("LHC", "LHC_KOD_ID", "LHC_KOD_ID", {}, {}, true, false, S::JenZapis));

    idAVazba(v, "ODDELENI");
    v.push_back(r("ODDELENI", "ODD", "ODD", "ODD_br", "ODD"));
    idAVazba(v, "DILEC");
    v.push_back(r("DILEC", "DIL", "DIL", "DIL_br", "DIL"));

    idAVazba(v, "POROST");
    v.push_back(r("POROST", "POR", "POR", "POR_br", "POR"));
    v.push_back(r("POROST", "MAJ_KOD", "MAJ_KOD", "MAJ_KOD_br", "MAJ_KOD"));
    v.push_back(r("POROST", "MAJ_DRUH", "MAJ_DRUH", "MAJ_DRUH_br", "MAJ_DRUH"));
    // The number is written from KATEGORIEint while the colour belongs to the attribute KATEGORIE,
    // so value and colour have different sources. The value is not read back from this column.
    v.push_back(r("POROST", "KATEGORIE", "KATEGORIEint", "KATEGORIE_br", "KATEGORIE", false, false, S::JenZapis));
    v.push_back(r("POROST", "PAS_OHR", "PAS_OHR", "PAS_OHR_br", "PAS_OHR"));
    v.push_back(r("POROST", "LES_OBL", "LES_OBL", "LES_OBL_br", "LES_OBL"));
    v.push_back(r("POROST", "LES_PODOBL", "LES_PODOBL", "LES_PODOBL_br", "LES_PODOBL"));
    v.push_back(r("POROST", "KAT_SPEC", "KAT_SPEC", "KAT_SPEC_br", "KAT_SPEC"));
    v.push_back(r("POROST", "Cil_HS", "Cil_HS", "Cil_HS_br", "Cil_HS", true, true));
    // Column and property differ in the last letter, and the colour column follows the property.
    // br() on the column name would give ZVL_STATUS_br, which is why the name is written out.
    v.push_back(r("POROST", "ZVL_STATUS", "ZVL_STATUT", "ZVL_STATUT_br", "ZVL_STATUT"));
    v.push_back(r("POROST", {}, {}, "KTG_STR_br", "KTG_STR"));
    // No property, so the value is handled apart, yet the colour column is still tied to its
    // attribute. The same holds for the next two lines.
    v.push_back(r("POROST", "ORG_UROVEN1", {}, "ORG_UROVEN1_br", "ORG_UROVEN1"));
    v.push_back(r("POROST", "ORG_UROVEN2", {}, "ORG_UROVEN2_br", "ORG_UROVEN2"));
    v.push_back(r("POROST", "ORG_UROVEN3", {}, "ORG_UROVEN3_br", "ORG_UROVEN3"));
    v.push_back(r("POROST", "SDR_POR", "SDR_POR", "SDR_POR_br", "SDR_POR"));
    v.push_back(r("POROST", "DRUH_POZ", "DRUH_POZ", "DRUH_POZ_br", "DRUH_POZ"));
    // Read as text into OLH_98; written as the digits of OLH.
    v.push_back(r("POROST", "OLH", "OLH_98", "OLH_br", "OLH", false, false, S::JenCteni));
    // One column may have several lines. A search by column name alone would stop at the line
    // above, so `smer` has to be checked as well.
    v.push_back(r("POROST", "OLH", "OLH", {}, {}, false, false, S::JenZapis));
    v.push_back(r("POROST", "ZONACE", "ZONACE", {}, {}, true));
    v.push_back(r("POROST", "CISLO_ZONY", "CISLO_ZONY", {}, {}, true));

    // Stand text: one row per line, ID the line's index; the colour is written
    // on every line and read from the first.
    v.push_back(r("POR_POZN", "ID", {}));
    v.push_back(r("POR_POZN", "VAZBA", "Vazba"));
    v.push_back(r("POR_POZN", "POZNAMKA", "POR_TEXT", "Poznamka_br", "POR_TEXT_Vse"));

    idAVazba(v, "PREKRYV");
    v.push_back(r("PREKRYV", "KTG_STR", "KATEGORIE"));
    v.push_back(r("PREKRYV", {}, {}, "KTG_STR_br", "KATEGORIE", false, false, S::JenZapis));

    idAVazba(v, "ZvlSt");
    v.push_back(r("ZvlSt", "ZVL_STATUT", "ZVL_STATUT", "ZVL_STATUT_BR", "ZVL_STATUT"));
    v.push_back(r("ZvlSt", "IZVL_STAT", {}, {}, {}, true, false, S::JenZapis));

    idAVazba(v, "PS");
    v.push_back(r("PS", "PSK", "PSK", "PSK_br", "PSK"));
    v.push_back(r("PS", "LES_URAD", "LLES_URAD", "LES_URAD_br", "LES_URAD"));
    // The loops take columns whose property and attribute carry the column's own name and whose
    // colour column is that name plus "_br". A column that breaks this pattern needs a line of its
    // own, as TXTNEPIS does with the property TxtNepis.
    for (std::string_view c : {"KU_KOD", "PRIB_VZD", "HOSP_TVAR", "TER_TYP", "Terenni_skupina",
                               "Uzivatel", "HOSP_ZP"}) {
        v.push_back(r("PS", c, c, br(c), c));
    }
    // The area is read with its colour into PSK_P and PSK_P_KEV, written from PSK_P_KEV.
    v.push_back(r("PS", "PSK_P", "PSK_P", "PSK_P_br", "PSK_P", false, false, S::JenCteni));
    v.push_back(r("PS", "PSK_P", "PSK_P_KEV", "PSK_P_br", "PSK_P_KEV"));
    for (std::string_view c : {"PSK_P0", "PSK_V", "KVAL_P", "POT_VLAST", "SKUPPARC", "DAN"}) {
        v.push_back(r("PS", c, c, br(c), c));
    }
    v.push_back(r("PS", "TXTNEPIS", "TxtNepis", "TXTNEPIS_br", "TxtNepis"));
    v.push_back(r("PS", "StareOzn", "StareOzn", "StareOzn_br", "StareOzn", true, true));
    v.push_back(r("PS", "CISLO_TEL", "CISLO_TEL_XML", {}, {}, true));
    for (std::string_view c : {"Face", "BotanLok", "SegmVyv", "TypManag"}) v.push_back(r("PS", c, c, {}, {}, true));
    stanovisteAOchrana(v, "PS", true, true, true);
    v.push_back(r("PS_POZN", "ID", "RId"));
    v.push_back(r("PS_POZN", "VAZBA", "Vazba"));
    v.push_back(r("PS_POZN", "POZNAMKA", "PSK_TEXT", "Poznamka_br", "PSK_TEXT"));

    // The empty third value leaves out the `pupfl` line. The suffix "_BZL" turns the shared column
    // MAJ_KOD into the property MAJ_KOD_BZL.
    plosny(v, {"BEZLESI", "BZL", {}, "BZL_P0", "BZL_P", "BZL_V", "BZL_VYUZ", "BZL_DRUH", "BZL_DRUH",
               "_BZL", "BZL_P_st", "BZL_V_st"});
    stanovisteAOchrana(v, "BEZLESI", true, true, true);
    plosny(v, {"JINE_POZ", "JP", "JP_PUPFL", "JP_P0", "JP_P", "JP_V", "JP_VYUZ", "JP_DRUH", "JP_DRUH",
               "_JP", "JP_P_st", "JP_V_st"});
    stanovisteAOchrana(v, "JINE_POZ", true, false, true);
    plosny(v, {"OST_POZ", "OST", {}, "OST_P0", "OST_P", "OST_V", "OST_VYUZ", "VYUZITI", "OP_DRUH",
               "_OST", "OST_P_st", "OST_V_st"});
    stanovisteAOchrana(v, "OST_POZ", false, false, false);

    idAVazba(v, "ETAZ");
    v.push_back(r("ETAZ", "ETAZ", "ETAZ", "ETAZ_br", "ETAZ"));
    for (std::string_view c : {"HS", "ETAZ_PP", "ETAZ_PS", "OBMYTI", "OBN_DOBA", "POC_OBNOVY"}) {
        v.push_back(r("ETAZ", c, c, br(c), c));
    }
    v.push_back(r("ETAZ", "PROC_HS", "PROC_HS", "PROC_HS_br", "PROC_HS", false, false, S::JenZapis));
    v.push_back(r("ETAZ", "VEK", "VEK", "VEK_br", "VEK"));
    v.push_back(r("ETAZ", "ZAKM", "ZAKM", "ZAKM_br", "ZAKM"));
    v.push_back(r("ETAZ", "Metoda_zjisteni_zasoby", "M_Z_ZASOBY", "Metoda_zjisteni_zasoby_br", "M_Z_ZASOBY"));
    v.push_back(r("ETAZ", "KVAL_HS", "KVAL_HS", "KVAL_HS_br", "KVAL_HS"));
    v.push_back(r("ETAZ", "Rok_zjisteni_zasoby", "Rok_zjisteni_zasoby", "Rok_zjisteni_zasoby_br",
                  "Rok_zjisteni_zasoby"));
    // Property and attribute are MZDs, but the colour column keeps the column's name, MZD_br.
    v.push_back(r("ETAZ", "MZD", "MZDs", "MZD_br", "MZDs"));
    v.push_back(r("ETAZ", "HOSP_TV", "HOSP_TV", "HOSP_TV_br", "HOSP_TV"));
    v.push_back(r("ETAZ", "TO_ZPUSOB", "TO_ZPUSOB", "TO_ZPUSOB_br", "TO_ZPUSOB"));
    v.push_back(r("ETAZ", "STR_VRS", "STR_VRS", {}, {}, true));
    // ETAZ has no value column for these two attributes, so code that walks the lines must cope
    // with an empty `sloupec`.
    v.push_back(r("ETAZ", {}, {}, "EKOL_HOD_br", "EKOL_HOD"));
    v.push_back(r("ETAZ", {}, {}, "ZAL_P_KEV_br", "ZAL_P_KEV"));

    idAVazba(v, "DREVINA");
    for (std::string_view c : {"DR_ZKR", "ZAST", "TLOUSTKA", "VYSKA", "BON_A", "ZAS_TAB_HA", "DR_ZAS_HA"}) {
        v.push_back(r("DREVINA", c, c, br(c), c));
    }
    // Stands between two loops because the property drops the final K of the column name; this
    // also keeps the columns in sequence.
    v.push_back(r("DREVINA", "DR_ZAS_CELK", "DR_ZAS_CEL", "DR_ZAS_CELK_br", "DR_ZAS_CEL"));
    for (std::string_view c : {"POCET_KMENU", "VYCETNI_ZAKLADNA", "GEN_KLAS", "VYB_STR"}) {
        v.push_back(r("DREVINA", c, c, br(c), c));
    }
    v.push_back(r("DREVINA", "PUVOD_DR", "DR_PUVOD", "PUVOD_DR_br", "DR_PUVOD"));
    for (std::string_view c : {"IMISE", "PROC_SOUS", "DR_KVAL", "BON_R", "Vi"}) {
        v.push_back(r("DREVINA", c, c, br(c), c));
    }
    v.push_back(r("DREVINA", "METODA_ZJISTENI_PRIRUSTU", "METODA_ZJISTENI_PRIRUSTU"));
    v.push_back(r("DREVINA", "DR_CBP", "DR_CBP"));
    v.push_back(r("DREVINA", "PLOCHA_DREVINY", "PLOCHA_DREVINY", "PLOCHA_DREVINY_br", "PLOCHA_DREVINY"));
    v.push_back(r("DREVINA", "ZPZADZAS", "ZPZADZAS"));
    // Also the mark of volumes stored without bark.
    v.push_back(r("DREVINA", "STAV_ZPRAC", "DR_STAV_ZPRAC"));
    v.push_back(r("DREVINA", "POC_JEHL", "POC_JEHL", "POC_JEHL_br", "POC_JEHL"));

    // Proposals: the element and property depend on the row's kind (10 regeneration
    // felling, 11 thinning, 12 cleaning, 0 to 7 afforestation); the lines give the
    // columns with the afforestation row's properties, the others are handled apart.
    idAVazba(v, "NAVRH");
    v.push_back(r("NAVRH", "N_Druh_vykonu", "ZAL_DRUH", "N_Druh_vykonu_br", "ZAL_DRUH"));
    v.push_back(r("NAVRH", "N_Zkratka_Dreviny", "ZAL_DR", "N_Zkratka_dreviny_br", "ZAL_DR"));
    v.push_back(r("NAVRH", "N_Plocha", "ZAL_P", "N_Plocha_br", "ZAL_P"));
    // The attribute stays empty because it depends on the row's kind: BarvyGen98 assigns
    // N_Nalehavost_br to PRO_NAL for cleaning, TV_NAL for thinning and TO_NAL for regeneration
    // felling.
    v.push_back(r("NAVRH", "N_Nalehavost", {}, "N_Nalehavost_br", {}));
    v.push_back(r("NAVRH", "Pocet_Zasahu", {}, "Pocet_Zasahu_br", {}));
    v.push_back(r("NAVRH", "N_Objem", {}, "N_Objem_br", {}));
    v.push_back(r("NAVRH", "N_Procento", "ZAL_DR_P", "N_Procento_br", "ZAL_DR_P"));
    v.push_back(r("NAVRH", "N_ObjemHa", {}, "N_ObjemHa_br", {}));
    v.push_back(r("NAVRH", "ZpZadTV", "ZpZadZal"));
    v.push_back(r("NAVRH", "STAV_ZPRAC", {}));
    v.push_back(r("NAVRH", "Duvod", {}, "Duvod_br", {}));
    // Only the colour column is named: no value column, property or attribute goes with it, so its
    // handling lies wholly with the loader and writer.
    v.push_back(r("NAVRH", {}, {}, "Druh_br", {}));

    v.push_back(r("POSKOZ", "VAZBA", "Vazba"));
    v.push_back(r("POSKOZ", "Druh_poskozeni", "POSKOZ_D", "Druh_poskozeni_br", "POSKOZ_D"));
    v.push_back(r("POSKOZ", "Stupen_poskozeni", "POSKOZ_R", "Stupen_poskozeni_br", "POSKOZ_R"));

    // Neither column feeds a property, so no element value passes through this table's lines.
    v.push_back(r("ID", "Tabulka", {}));
    v.push_back(r("ID", "ID", {}));
    return v;
}

}  // namespace

const std::vector<SloupecGen98>& SloupceGen98() {
    // Built on the first call; the language lets one thread build while others wait. The vector is
    // const afterwards, so references and pointers to its lines stay valid until the program ends.
    static const std::vector<SloupecGen98> sloupce = vytvor();
    return sloupce;
}

// Scans the whole list on each call and returns a new vector of pointers in list order; the lines
// themselves remain in the static list. An unknown table gives an empty vector, not an error. A
// column can occur more than once: POROST returns two lines for OLH, one for reading and one for
// writing.
std::vector<const SloupecGen98*> SloupceTabulky98(std::string_view tabulka) {
    std::vector<const SloupecGen98*> vysledek;
    for (const auto& s : SloupceGen98())
        if (platform::db::sameName(s.tabulka, tabulka)) vysledek.push_back(&s);
    return vysledek;
}

// Completes SloupceGen98 where a colour column's meaning depends on the kind of row. The column
// name alone is not a key: N_Plocha_br stands for ZAL_P, PRO_P, TV_P_KEV or TO_P_KEV by group, so
// a lookup must go by group first. The views are all literals, so nothing passes through jmeno.
const std::vector<BarvaGen98>& BarvyGen98() {
    using G = SkupinaBarev;
    // One row can mix both carriers: in a thinning row N_Plocha_br belongs to the storey, while
    // N_Objem_br belongs to the species.
    constexpr auto E = NositelBarvy::Etaz;
    constexpr auto P = NositelBarvy::Prvek;
    // Filled by position: group, colour column, attribute, carrier, required value column,
    // direction, then the reading and writing steps. To give the steps, the afforestation lines
    // must spell out the empty condition and the default direction. A condition such as "LT" ties
    // LT_br to tables that have the column LT.
    static const std::vector<BarvaGen98> barvy{
        {G::TextPorostu, "Poznamka_br", "POR_TEXT_Vse"},
        {G::TextSkupiny, "Poznamka_br", "PSK_TEXT"},
        {G::StanovisteBezlesi, "LT_br", "LT_BZL", P, "LT"},
        {G::StanovisteBezlesi, "PLT_br", "PLT_BZL", P, "PLT"},
        {G::StanovisteBezlesi, "SLT_br", "SLT_BZL", P, "SLT"},
        {G::StanovisteJP, "LT_br", "LT_JP", P, "LT"},
        {G::StanovisteJP, "PLT_br", "PLT_JP", P, "PLT"},
        {G::Zalesneni, "N_Plocha_br", "ZAL_P", P, {}, S::CteniIZapis, "a7", "b11"},
        {G::Zalesneni, "N_Zkratka_dreviny_br", "ZAL_DR", P, {}, S::CteniIZapis, "a8", "b12"},
        {G::Zalesneni, "N_Procento_br", "ZAL_DR_P", P, {}, S::CteniIZapis, "a9", "b13"},
        {G::Zalesneni, "N_Druh_vykonu_br", "ZAL_DRUH", E, {}, S::CteniIZapis, "a10", "b14"},
        {G::Prorezavka, "N_Plocha_br", "PRO_P", E},
        {G::Prorezavka, "N_Nalehavost_br", "PRO_NAL", E},
        {G::Prorezavka, "Pocet_Zasahu_br", "PRO_POC", E},
        {G::Probirka, "N_Plocha_br", "TV_P_KEV", E},
        {G::Probirka, "N_Nalehavost_br", "TV_NAL", E},
        {G::Probirka, "Pocet_Zasahu_br", "TV_POC", E},
        {G::Probirka, "N_Objem_br", "DR_TV", P},
        {G::Probirka, "N_Procento_br", "N_ProcentoTV", P},
        {G::Probirka, "N_ObjemHa_br", "N_ObjemHaTV", P},
        {G::Tezba, "N_Plocha_br", "TO_P_KEV", E},
        {G::Tezba, "N_Nalehavost_br", "TO_NAL", E},
        // The felling row's count colour is read into the storey, its
        // reason's colour written from it.
        {G::Tezba, "Pocet_Zasahu_br", "TO_POC", E, {}, S::JenCteni},
        {G::Tezba, "Duvod_br", "TO_DUVOD", E, {}, S::JenZapis},
        {G::Tezba, "N_Objem_br", "DR_TO", P},
    };
    return barvy;
}

const std::vector<std::string_view>& TabulkyGen98() {
    // A parent precedes its dependants, as PS does PS_POZN and ETAZ does DREVINA, so the order
    // matters to whoever walks the list.
    static const std::vector<std::string_view> tabulky{
        "LHC",     "ODDELENI", "DILEC",   "POROST", "POR_POZN", "PREKRYV", "ZvlSt",  "PS",
        "PS_POZN", "BEZLESI",  "JINE_POZ", "OST_POZ", "ETAZ",    "DREVINA", "NAVRH", "POSKOZ",
        "ID"};
    return tabulky;
}

}  // namespace forest
