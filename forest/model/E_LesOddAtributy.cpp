// Field attributes of the plan tree's classes (also the column order of the
// element grid) and the registration of the plan tree's classes.
#include <iterator>

#include "forest/model/E_LesOdd.h"
#include "forest/model/LHEvidence.h"
#include "framework/E_Class.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

// These strings are runtime names with no compiler check. ZAST, DR_ZAS_HA, DR_ZAS_CEL, POCET_KMENU
// and VYCETNI_ZAKLADNA are written out again in E_LesOddBarvy.cpp, where they pick the field to
// colour, so a changed spelling must be changed in both places.
constexpr const char* AtributyDreviny[] = {
    "DR_ZKR", "ZAST", "TLOUSTKA", "VYSKA", "BON_A", "ZAS_TAB_HA", "DR_ZAS_HA", "DR_ZAS_CEL", "POCET_KMENU",
    "VYCETNI_ZAKLADNA", "GEN_KLAS", "DR_PUVOD", "IMISE", "PROC_SOUS", "DR_KVAL", "VYB_STR", "N_ProcentoTV",
    "N_ObjemHaTV", "DR_TV", "DR_TO", "Poskozeni_Ciselne_Prelamane"};
constexpr const char* AtributyEtaze[] = {
    "ETAZ", "ETAZ_PS", "MZDi", "ZAL_DRUH", "TO_DUVOD", "TO_ZPUSOB", "TO_NAL", "TV_NAL", "TV_POC", "PRO_NAL",
    "PRO_POC", "Rok_zjisteni_zasoby", "M_Z_ZASOBY", "KVAL_HS", "ZAKM", "VEK", "HS", "ETAZ_PP", "OBMYTI",
    "OBN_DOBA", "Etaz_ZAS_HA", "Etaz_ZAS_CELK", "PRO_P", "TV_P_KEV", "TO_P_KEV", "EtazN_ObjemHaTV", "Etaz_TV",
    "Etaz_TO", "ZAL_P", "HOSP_TV", "ZAL_P_KEV", "MZDs"};
constexpr const char* AtributySkupiny[] = {
    "PSK", "PSK_P", "PSK_P_KEV", "KU_KOD", "KVAL_P", "SKUPPARC", "LES_URAD", "HOSP_ZP", "TER_TYP", "LT", "PSK_V",
    "PRIB_VZD", "StareOzn", "DAN", "POT_VLAST", "Uzivatel", "Terenni_skupina", "SLT", "PSK_TEXT", "Face",
    "BotanLok", "SegmVyv", "TypManag", "PLT", "TxtNepis"};
constexpr const char* AtributyPorostu[] = {
    "POR", "POR_P", "ORG_UROVEN2", "ORG_UROVEN1", "PAS_OHR", "ZVL_STATUT", "KAT_SPEC", "Cil_HS", "MAJ_DRUH",
    "MAJ_KOD", "POR_V", "ORG_UROVEN3", "DRUH_POZ", "SDR_POR", "OLH_98", "LES_OBL", "LES_PODOBL", "CisHlKATEG",
    "POR_TEXT_Vse"};
constexpr const char* AtributyDilce[] = {"DIL"};
// The management-set decision looks up stand categories under the literal KATEGORIE and statuses
// under ZVL_STATUT; a rename here alone would leave its rows unmatched.
constexpr const char* AtributyKategorie[] = {"KATEGORIE"};
constexpr const char* AtributyZvlSt[] = {"ZVL_STATUT"};
constexpr const char* AtributyZalesneni[] = {"ZAL_DR", "ZAL_DR_P", "ZAL_P_st"};
constexpr const char* AtributyPoskozeni[] = {"POSKOZ_D", "POSKOZ_R"};
constexpr const char* AtributyBezlesi[] = {
    "BZL", "MAJ_KOD_BZL", "MAJ_DRUH_BZL", "KU_KOD_BZL", "LES_URAD_BZL", "BZL_P_st", "BZL_V_st", "KVAL_P_BZL",
    "BZL_VYUZ", "BZL_DRUH", "POT_VLAST_BZL", "SKUPPARC_BZL", "INV_CIS_BZL", "LT_BZL", "SLT_BZL", "PLT_BZL"};
constexpr const char* AtributyJinychPozemku[] = {
    "JP", "MAJ_KOD_JP", "MAJ_DRUH_JP", "KU_KOD_JP", "LES_URAD_JP", "JP_P_st", "JP_V_st", "KVAL_P_JP", "JP_VYUZ",
    "JP_DRUH", "POT_VLAST_JP", "SKUPPARC_JP", "DRUH_POZ_JP", "INV_CIS_JP"};
constexpr const char* AtributyOstatnich[] = {
    "OST", "MAJ_KOD_OST", "MAJ_DRUH_OST", "KU_KOD_OST", "LES_URAD_OST", "OST_P_st", "OST_V_st", "KVAL_P_OST",
    "OST_VYUZ", "POT_VLAST_OST", "SKUPPARC_OST", "DRUH_POZ_OST", "OP_DRUH", "INV_CIS_OST"};
// Two paths use this list: VytvorVlastnosti joins it to the class's own names while a new set is
// filled, and DoplnVlastnostiOchrany adds it to a set that already exists. A name added here
// reaches both.
constexpr const char* SeznamOchrany[] = {"EVL_KOD", "PO_KOD",  "CHKO_KOD", "CHKO_Z_KOD", "NP_KOD",   "NP_Z_KOD",
                                           "NPP_KOD", "NPR_KOD", "PP_KOD",   "PR_KOD",     "SCHU_KOD", "MNG_REZIM"};

}  // namespace

// The returned spans view namespace-level arrays that live as long as the program, so they never
// dangle and the data pointer is the same on every call. VytvorVlastnosti passes that pointer on
// to SdileneRozlozeni.
std::span<const char* const> TDrevina::SeznamAtributu() const { return AtributyDreviny; }
std::span<const char* const> TEtaz::SeznamAtributu() const { return AtributyEtaze; }
std::span<const char* const> TPorostniSkupina::SeznamAtributu() const { return AtributySkupiny; }
std::span<const char* const> TPorost::SeznamAtributu() const { return AtributyPorostu; }
std::span<const char* const> TDilec::SeznamAtributu() const { return AtributyDilce; }
std::span<const char* const> TKategorie1::SeznamAtributu() const { return AtributyKategorie; }
std::span<const char* const> TZvlSt::SeznamAtributu() const { return AtributyZvlSt; }
std::span<const char* const> TZalesneni::SeznamAtributu() const { return AtributyZalesneni; }
std::span<const char* const> TPoskozeni::SeznamAtributu() const { return AtributyPoskozeni; }
std::span<const char* const> TBezlesi::SeznamAtributu() const { return AtributyBezlesi; }
std::span<const char* const> TJinyPozemek::SeznamAtributu() const { return AtributyJinychPozemku; }
std::span<const char* const> TOstatni::SeznamAtributu() const { return AtributyOstatnich; }

void TLesniPrvek::VytvorVlastnosti() {
    const std::span<const char* const> seznam = SeznamAtributu();
    // An empty list means the class names no fields of its own here, so the base class builds the
    // properties and nothing below runs.
    if (seznam.empty()) {
        TObecnyLesniPrvek::VytvorVlastnosti();
        return;
    }
    if (SadaVlastnosti()) platform::ui::message("Pozor, Vlastnosti už jsou vytvořené");
    auto* mnozina = new TVlastnostiMN();
    NastavVlastnosti(mnozina);
    TEntity::AddElement(mnozina);
    // The class's list, then the protection list for areal elements of the stand.
    const bool ochrana = AtributyOchrany();
    // The list's address and ochrana together determine the names the lambda returns, so both are
    // passed. With AtributyBezlesi, ochrana false gives its 16 names and true gives 28, the
    // protection names at indexes 16 to 27.
    mnozina->Napln(SdileneRozlozeni(seznam.data(), ochrana, [&] {
        std::vector<std::string_view> jmena(seznam.begin(), seznam.end());
        if (ochrana) jmena.insert(jmena.end(), std::begin(SeznamOchrany), std::end(SeznamOchrany));
        return jmena;
    }));
}

// Needs a property set made beforehand; without one it shows a message and changes nothing. It
// does not check for names already present, and they are present when VytvorVlastnosti ran with
// AtributyOchrany() true.
void TLesniPlosnyPrvek::DoplnVlastnostiOchrany() {
    TVlastnostiMN* mnozina = Vlastnosti();
    if (!mnozina) {
        platform::ui::message("Pozor, vlastnosti nejdou doplnit, protože jsou nil");
        return;
    }
    for (const char* jmeno : SeznamOchrany) mnozina->NovyPrvek(jmeno);
}

}  // namespace forest
