// The data names of the record facade: one line per name in the order of
// the vocabulary (unit, compartment, sub-compartment, stand, stand group,
// storey, species, damage, afforestation, management record, non-stocked
// land, other land, other area), and the facade's class table built from it.
//
// A line names the level, the access (cte: read only, pise: read and write),
// the guard (hlidana: a guarded read) and, where the name differs, the
// level's property read (and the one written).  Each name takes the type of
// the level's property when the table is built, so the two cannot drift; a
// line whose property the level lacks stops the build of the table.  Lines
// marked zvlastni have readers of their own (EKolDot.cpp); the owner-register
// and bark-beetle names are families made by a rule, one line each.  The
// field-state readers, the switches and the species navigation follow the
// data names (tabulkaPrezentace); the action, check and message properties
// belong after them.
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesMajetky.h"
#include "forest/model/EKolDot.h"
#include "forest/model/EKolDotAkce.h"
#include "forest/model/LHEvidence.h"

namespace forest {

using fw::PropInfo;
using Druh = TPolozkaPrezentace::Druh;
using U = TUrovenPrezentace;

namespace {

// An empty `cteni` means the level's property has the same name as the facade's; zUrovne resolves
// that when the table is built. So cte(U::LHC, "LHO_OD", "LHP_OD") publishes LHO_OD but reads
// LHP_OD, while cte(U::LHC, "LHP_OD") reads its own name.
constexpr TPolozkaPrezentace cte(U u, std::string_view jmeno, std::string_view cteni = {}) {
    return {.jmeno = jmeno, .uroven = u, .zapis = false, .hlidana = false, .cteni = cteni};
}
// An empty `zapisDo` writes to the property that is read, not to `jmeno`. POR_TEXT_string
// therefore both reads and writes POR_TEXT_Vse, while OLH, which gives all three names, reads OLH
// and writes OLH_98.
constexpr TPolozkaPrezentace pise(U u, std::string_view jmeno, std::string_view cteni = {},
                                  std::string_view zapisDo = {}) {
    return {.jmeno = jmeno, .uroven = u, .zapis = true, .hlidana = false, .cteni = cteni, .zapisDo = zapisDo};
}
// `vychozi` is the answer when there is no element to read. It is given as text even for a number:
// "1" for Jehlicnaty is parsed once in zUrovne. Left empty, it yields an empty text or 0. To give
// a default but keep the same name, pass "" as `cteni`.
constexpr TPolozkaPrezentace hlidana(U u, std::string_view jmeno, std::string_view cteni = {},
                                     std::string_view vychozi = {}) {
    return {.jmeno = jmeno, .uroven = u, .zapis = false, .hlidana = true, .cteni = cteni, .vychozi = vychozi};
}
// The guard covers the read alone. A write through such a name goes through `pis`, which asks for
// the element with PrvekVzdy whatever `hlidana` says.
constexpr TPolozkaPrezentace hlidanaPise(U u, std::string_view jmeno, std::string_view cteni = {},
                                         std::string_view vychozi = {}) {
    return {.jmeno = jmeno, .uroven = u, .zapis = true, .hlidana = true, .cteni = cteni, .vychozi = vychozi};
}
// Only the name, its place in the order and its access come from this line; the accessor is copied
// from zvlastniCteni. The `zapis` flag must agree with that accessor, or the build of the table
// stops.
constexpr TPolozkaPrezentace zvlastni(U u, std::string_view jmeno) {
    return {.jmeno = jmeno, .uroven = u, .zapis = false, .hlidana = false, .druh = Druh::Zvlastni};
}
// Needs an entry with a setter in zvlastniCteni, where a read-only one would be refused.
constexpr TPolozkaPrezentace zvlastniPise(U u, std::string_view jmeno) {
    return {.jmeno = jmeno, .uroven = u, .zapis = true, .hlidana = false, .druh = Druh::Zvlastni};
}
// Here `jmeno` is a description of the range, not a property name: tabulkaPrezentace looks only at
// `druh` and lets pridejMajetky or pridejKurovce produce the real names. Code that walks
// SlovnikPrezentace must not look such a line up as a property.
constexpr TPolozkaPrezentace rodina(U u, std::string_view popis, Druh druh) {
    return {.jmeno = popis, .uroven = u, .zapis = false, .hlidana = false, .druh = druh};
}

// The order of the lines is the order of the properties in the class table, and a family line
// expands in place: the bark-beetle line becomes 37 properties standing between
// OddDilPorPskEtMinus and ODD. Inserting a line shifts the position of the names that follow it.
constexpr TPolozkaPrezentace Slovnik[] = {
    cte(U::LHC, "LHC_KOD"),
    cte(U::LHC, "LHC_KOD_ID"),
    cte(U::LHC, "LHC_NAZ"),
    cte(U::LHC, "LHP_OD"),
    cte(U::LHC, "LHP_DO"),
    cte(U::LHC, "LHO_OD", "LHP_OD"),
    cte(U::LHC, "LHO_DO", "LHP_DO"),
    cte(U::LHC, "UHUL_KOD"),
    cte(U::LHC, "PUVOD_DAT"),
    cte(U::LHC, "ETAT_TO"),
    cte(U::LHC, "ETAT_TV"),
    cte(U::LHC, "ETAT_TO_XML"),
    cte(U::LHC, "ETAT_TV_XML"),
    cte(U::LHC, "ETAT"),
    cte(U::LHC, "LHP_Z_OD"),
    cte(U::LHC, "LHP_Z_DO"),
    cte(U::LHC, "LHP_Z_KEV"),
    cte(U::LHC, "LHP_KEV"),
    cte(U::LHC, "LHP_LIC"),
    cte(U::LHC, "LHP_Z_LIC"),
    cte(U::LHC, "LHO_Z_OD", "LHP_Z_OD"),
    cte(U::LHC, "LHO_Z_DO", "LHP_Z_DO"),
    cte(U::LHC, "LHO_Z_KEV", "LHP_Z_KEV"),
    cte(U::LHC, "LHO_KEV", "LHP_KEV"),
    cte(U::LHC, "LHO_LIC", "LHP_LIC"),
    cte(U::LHC, "LHO_Z_LIC", "LHP_Z_LIC"),
    cte(U::LHC, "MVYCH_DO40"),
    cte(U::LHC, "VYCH_DO40"),
    cte(U::LHC, "MVYCH_DO40_XML"),
    cte(U::LHC, "VYCH_DO40_XML"),
    cte(U::LHC, "TEZ_PROC"),
    cte(U::LHC, "NOR_PAS"),
    cte(U::LHC, "LHC_PN_PRO"),
    cte(U::LHC, "LHC_IND"),
    cte(U::LHC, "LHC_IND_TV"),
    cte(U::LHC, "LHC_IND_TO"),
    cte(U::LHC, "LHC_MAX"),
    zvlastni(U::LHC, "ZkrUznDr"),
    zvlastni(U::LHC, "OddDilPorPskEtMinus"),
    rodina(U::LHC, "KonStavKurovce0 .. KonStavKurovce12", Druh::Kurovec),

    pise(U::Oddeleni, "ODD"),
    pise(U::Oddeleni, "ODD_ID"),

    pise(U::Dilec, "DIL"),

    pise(U::Porost, "POR"),
    pise(U::Porost, "PAS_OHR"),
    pise(U::Porost, "LES_OBL"),
    pise(U::Porost, "KAT_SPEC"),
    pise(U::Porost, "ZVL_STATUT"),
    pise(U::Porost, "ZVL_STATUT_XML"),
    pise(U::Porost, "MAJ_KOD"),
    pise(U::Porost, "MAJ_DRUH"),
    pise(U::Porost, "SDR_POR"),
    pise(U::Porost, "DRUH_POZ"),
    pise(U::Porost, "OLH", "OLH", "OLH_98"),
    pise(U::Porost, "POR_TEXT_string", "POR_TEXT_Vse"),
    pise(U::Porost, "HIST_ROZD"),
    pise(U::Porost, "HIST_LHC"),
    pise(U::Porost, "HIST_LHPOD"),
    pise(U::Porost, "KATEG_ST"),
    zvlastniPise(U::Porost, "KategorieVcetnePrekryvu"),
    pise(U::Porost, "DRUH_UZIV_ST"),
    pise(U::Porost, "TER_SK_POR_ST"),
    pise(U::Porost, "ORG_UROVEN1"),
    pise(U::Porost, "ORG_UROVEN2"),
    pise(U::Porost, "ORG_UROVEN3"),
    cte(U::Porost, "MAJ_NAZ"),
    zvlastni(U::Porost, "MAJ_NAZ1"),
    zvlastni(U::Porost, "MAJ_NAZ2"),
    zvlastni(U::Porost, "MAJ_NAZ3"),
    cte(U::Porost, "HlavniKATEGORIE"),
    cte(U::Porost, "ORG_UROVEN1_nazev"),
    cte(U::Porost, "ORG_UROVEN2_nazev"),
    cte(U::Porost, "OLH_nazev"),
    cte(U::Porost, "DRUH_POZ_nazev"),
    cte(U::Porost, "LES_OBL_nazev"),
    cte(U::Porost, "ZVL_STATUT_nazev"),
    rodina(U::Porost, "LV_C .. PSC_txt_C", Druh::Majetek),

    pise(U::PorostniSkupina, "PSK"),
    pise(U::PorostniSkupina, "PSK_XML"),
    pise(U::PorostniSkupina, "LT"),
    pise(U::PorostniSkupina, "SLT"),
    pise(U::PorostniSkupina, "PRIB_VZD"),
    pise(U::PorostniSkupina, "HOSP_TVAR"),
    pise(U::PorostniSkupina, "TER_TYP"),
    pise(U::PorostniSkupina, "Terenni_skupina"),
    pise(U::PorostniSkupina, "Uzivatel"),
    pise(U::PorostniSkupina, "HOSP_ZP"),
    pise(U::PorostniSkupina, "PSK_P"),
    pise(U::PorostniSkupina, "PSK_P0"),
    pise(U::PorostniSkupina, "PSK_V"),
    pise(U::PorostniSkupina, "DAN"),
    pise(U::PorostniSkupina, "PSK_TEXT"),
    pise(U::PorostniSkupina, "KVAL_P"),
    pise(U::PorostniSkupina, "KAT_PAR_KOD"),
    pise(U::PorostniSkupina, "SKUPPARC"),
    pise(U::PorostniSkupina, "LES_URAD"),
    pise(U::PorostniSkupina, "KU_KOD"),
    cte(U::PorostniSkupina, "STAN_RADA"),
    cte(U::PorostniSkupina, "TER_TYP_Nazev"),
    cte(U::PorostniSkupina, "HOSP_ZP_Nazev"),
    cte(U::PorostniSkupina, "DAN_Nazev"),
    zvlastni(U::PorostniSkupina, "PSK_CELEOZNACENI"),
    cte(U::PorostniSkupina, "Kraj", "KRAJ"),
    cte(U::PorostniSkupina, "LES_URAD_Nazev"),
    cte(U::PorostniSkupina, "LES_URAD_NazevBezCis", "LES_URAD_NazevBezCisla"),
    cte(U::PorostniSkupina, "KU_NAZ"),
    cte(U::PorostniSkupina, "KVAL_P_nazev"),
    cte(U::PorostniSkupina, "NMD_Text"),
    cte(U::PorostniSkupina, "DTO_Text"),

    pise(U::Etaz, "ETAZ"),
    pise(U::Etaz, "HS"),
    pise(U::Etaz, "ETAZ_PP"),
    pise(U::Etaz, "ETAZ_PS"),
    pise(U::Etaz, "ETAZ_PSMenit"),
    pise(U::Etaz, "OBMYTI"),
    pise(U::Etaz, "OBN_DOBA"),
    pise(U::Etaz, "POC_OBNOVY"),
    pise(U::Etaz, "VEK"),
    pise(U::Etaz, "ZAKM"),
    pise(U::Etaz, "M_Z_ZASOBY"),
    pise(U::Etaz, "KVAL_HS"),
    pise(U::Etaz, "Rok_zjisteni_zasoby"),
    pise(U::Etaz, "MZDi"),
    pise(U::Etaz, "MZDs"),
    pise(U::Etaz, "HOSP_TV"),
    pise(U::Etaz, "PRO_P"),
    pise(U::Etaz, "PRO_PMenit"),
    pise(U::Etaz, "PRO_NAL"),
    pise(U::Etaz, "PRO_POC"),
    pise(U::Etaz, "TV_P"),
    pise(U::Etaz, "TV_PMenit"),
    pise(U::Etaz, "TV_NAL"),
    pise(U::Etaz, "TV_POC"),
    pise(U::Etaz, "TO_P"),
    pise(U::Etaz, "TO_PMenit"),
    pise(U::Etaz, "TO_NAL"),
    pise(U::Etaz, "TO_DUVOD"),
    pise(U::Etaz, "TO_ZPUSOB"),
    pise(U::Etaz, "EKOL_HOD"),
    pise(U::Etaz, "TVYB_P"),
    pise(U::Etaz, "TVYB_NAL"),
    pise(U::Etaz, "ZP_TEZ_ST"),
    pise(U::Etaz, "TER_TYP_ST"),
    pise(U::Etaz, "NALEH_ST"),
    pise(U::Etaz, "ZAL_P_ETAZ", "ZAL_P"),
    pise(U::Etaz, "ZAL_P_KEV"),
    cte(U::Etaz, "PROC_HS"),
    cte(U::Etaz, "ProcentoTODleObmObn", "PROC_HS"),
    cte(U::Etaz, "MZD"),
    cte(U::Etaz, "PRO_NALi"),
    cte(U::Etaz, "TV_NALi"),
    cte(U::Etaz, "MZDDleHS"),
    cte(U::Etaz, "MZDzeZales"),
    cte(U::Etaz, "ZAL_DRUH_ETAZ", "ZAL_DRUH"),
    cte(U::Etaz, "ZastoupeniDrevin"),
    cte(U::Etaz, "ZastoupeniDrevinZal"),
    cte(U::Etaz, "Etaz_ZAS_CELK"),
    cte(U::Etaz, "Etaz_ZAS_HA"),
    cte(U::Etaz, "Etaz_OBJ_SOUS"),
    cte(U::Etaz, "EtazN_ObjemHaTV"),
    cte(U::Etaz, "Etaz_TV"),
    cte(U::Etaz, "Etaz_TO"),
    cte(U::Etaz, "RedukovanaPlochaEtDleZasoby"),
    cte(U::Etaz, "PocitaneZakmeneniFlo"),
    cte(U::Etaz, "PocitaneZakmeneniInt"),
    cte(U::Etaz, "VekovyStupen"),
    cte(U::Etaz, "NejmensiTabulkovaZasoba"),
    cte(U::Etaz, "MusiBytMZD"),
    zvlastni(U::Etaz, "MusiBytMZDi"),
    zvlastni(U::Etaz, "MusiBytDTOi"),
    cte(U::Etaz, "JeIndex_vxyz"),
    cte(U::Etaz, "DruhVykonu"),
    cte(U::Etaz, "zasahDleMRV"),
    cte(U::Etaz, "IEtaze"),
    cte(U::Etaz, "VsechnyMZDr"),

    hlidanaPise(U::Drevina, "DR_ZKR", "", "   "),
    hlidanaPise(U::Drevina, "ZAST"),
    hlidanaPise(U::Drevina, "TLOUSTKA"),
    hlidanaPise(U::Drevina, "VYSKA"),
    hlidanaPise(U::Drevina, "BON_A"),
    hlidanaPise(U::Drevina, "ZAS_TAB_HA"),
    hlidanaPise(U::Drevina, "DR_ZAS_HA"),
    hlidanaPise(U::Drevina, "DR_ZAS_CEL"),
    hlidanaPise(U::Drevina, "POCET_KMENU"),
    hlidanaPise(U::Drevina, "VYCETNI_ZAKLADNA"),
    hlidanaPise(U::Drevina, "GEN_KLAS"),
    hlidanaPise(U::Drevina, "VYB_STR"),
    hlidanaPise(U::Drevina, "VYB_STRInt"),
    hlidanaPise(U::Drevina, "DR_PUVOD"),
    hlidanaPise(U::Drevina, "IMISE"),
    hlidanaPise(U::Drevina, "PROC_SOUS"),
    hlidanaPise(U::Drevina, "OBJ_SOUS"),
    hlidanaPise(U::Drevina, "DR_KVAL"),
    hlidanaPise(U::Drevina, "BON_R"),
    hlidanaPise(U::Drevina, "BON_RVyhl"),
    hlidanaPise(U::Drevina, "Vi"),
    hlidanaPise(U::Drevina, "METODA_ZJISTENI_PRIRUSTU"),
    hlidanaPise(U::Drevina, "DR_CBP"),
    hlidanaPise(U::Drevina, "POC_JEHL"),
    hlidanaPise(U::Drevina, "ZPZADZAS"),
    hlidanaPise(U::Drevina, "DR_STAV_ZPRAC"),
    hlidanaPise(U::Drevina, "N_ProcentoTV"),
    hlidanaPise(U::Drevina, "N_ObjemHaTV"),
    hlidanaPise(U::Drevina, "DR_TV"),
    hlidanaPise(U::Drevina, "ZpZadTV"),
    hlidanaPise(U::Drevina, "TV_STAV_ZPRAC"),
    hlidanaPise(U::Drevina, "DR_TO"),
    hlidanaPise(U::Drevina, "ZpZadTO"),
    hlidanaPise(U::Drevina, "TO_STAV_ZPRAC"),
    hlidanaPise(U::Drevina, "DR_TVYB"),
    hlidana(U::Drevina, "DR_KOD"),
    hlidana(U::Drevina, "POCET_KMENUVypocteny"),
    hlidana(U::Drevina, "VYCETNI_ZAKLADNATabul"),
    hlidana(U::Drevina, "DR_PUVOD_nazev"),
    hlidana(U::Drevina, "HMOT"),
    hlidana(U::Drevina, "PLOCHA_DREVINY"),
    hlidana(U::Drevina, "KontrolniN_ObjemHaTV"),
    hlidana(U::Drevina, "Jehlicnaty", "", "1"),
    hlidana(U::Drevina, "RedukovanaPlochaDrDleZasoby"),
    hlidana(U::Drevina, "VypoctenaTabulkovaZasoba"),
    hlidana(U::Drevina, "VypoctenaDR_ZAS_HAzTabulek"),
    hlidana(U::Drevina, "KontrolniDR_ZAS_HA"),
    hlidana(U::Drevina, "VypoctenaDR_ZAS_CELzTabulek"),
    hlidana(U::Drevina, "KontrolniDR_ZAS_CEL"),
    cte(U::Drevina, "StihlKoef"),

    hlidana(U::Poskozeni, "POSKOZ_D"),
    hlidana(U::Poskozeni, "POSKOZ_R"),
    hlidana(U::Poskozeni, "POSKOZ_ST"),
    hlidana(U::Poskozeni, "POSKOZ_R10"),
    zvlastni(U::Poskozeni, "POSKOZ_RZaEtaz"),

    hlidana(U::Zalesneni, "Jehlicnaty_ZAL", "Jehlicnaty", "1"),
    hlidana(U::Zalesneni, "ZAL_DRUH"),
    hlidana(U::Zalesneni, "ZAL_P"),
    hlidana(U::Zalesneni, "ZAL_DR"),
    hlidana(U::Zalesneni, "ZAL_DR_P"),
    hlidana(U::Zalesneni, "ZAL_P_st"),

    cte(U::RadekLHEvidence, "CisloDokladu"),
    cte(U::RadekLHEvidence, "DruhUkonu"),
    cte(U::RadekLHEvidence, "DruhPohybu"),
    cte(U::RadekLHEvidence, "Vykon"),
    cte(U::RadekLHEvidence, "PodVykon"),
    cte(U::RadekLHEvidence, "Rok_EV", "Rok"),
    cte(U::RadekLHEvidence, "Mesic_EV", "Mesic"),
    cte(U::RadekLHEvidence, "Drevina_EV", "Drevina"),
    cte(U::RadekLHEvidence, "Plocha_EV", "Plocha"),
    cte(U::RadekLHEvidence, "Mnozstvi_EV", "Mnozstvi"),
    cte(U::RadekLHEvidence, "Poznamka_EV", "Poznamka"),
    cte(U::RadekLHEvidence, "PrirustekHoliny"),
    cte(U::RadekLHEvidence, "Kod_EV", "Kod"),
    cte(U::RadekLHEvidence, "NazevCinnosti"),
    cte(U::RadekLHEvidence, "Srafa_EV", "Srafa"),
    cte(U::RadekLHEvidence, "JeMZD_EV", "JeMZD"),

    cte(U::Bezlesi, "BZL"),
    cte(U::Bezlesi, "BZL_P0"),
    cte(U::Bezlesi, "BZL_P"),
    cte(U::Bezlesi, "BZL_V"),
    cte(U::Bezlesi, "BZL_P_st"),
    cte(U::Bezlesi, "BZL_V_st"),
    cte(U::Bezlesi, "BZL_VYUZ"),
    cte(U::Bezlesi, "BZL_DRUH"),
    cte(U::Bezlesi, "LES_URAD_BZL"),
    cte(U::Bezlesi, "KU_KOD_BZL"),
    cte(U::Bezlesi, "LES_URAD_BZL_nazev"),
    cte(U::Bezlesi, "KU_NAZ_BZL"),
    cte(U::Bezlesi, "KVAL_P_BZL"),
    cte(U::Bezlesi, "KAT_PAR_KOD_BZL"),
    cte(U::Bezlesi, "SKUPPARC_BZL"),

    cte(U::JinyPozemek, "JP"),
    cte(U::JinyPozemek, "JP_PUPFL"),
    cte(U::JinyPozemek, "JP_P0"),
    cte(U::JinyPozemek, "JP_P"),
    cte(U::JinyPozemek, "JP_V"),
    cte(U::JinyPozemek, "JP_P_st"),
    cte(U::JinyPozemek, "JP_V_st"),
    cte(U::JinyPozemek, "DRUH_POZ_JP"),
    cte(U::JinyPozemek, "JP_VYUZ"),
    cte(U::JinyPozemek, "JP_DRUH"),
    cte(U::JinyPozemek, "MAJ_KOD_JP"),
    cte(U::JinyPozemek, "MAJ_DRUH_JP"),
    cte(U::JinyPozemek, "MAJ_NAZ_JP"),
    cte(U::JinyPozemek, "LES_URAD_JP"),
    cte(U::JinyPozemek, "KU_KOD_JP"),
    cte(U::JinyPozemek, "LES_URAD_JP_Nazev", "LES_URAD_JP_nazev"),
    cte(U::JinyPozemek, "KU_NAZ_JP"),
    cte(U::JinyPozemek, "KVAL_P_JP"),
    cte(U::JinyPozemek, "KAT_PAR_KOD_JP"),
    cte(U::JinyPozemek, "SKUPPARC_JP"),

    cte(U::Ostatni, "OST"),
    cte(U::Ostatni, "OST_P0"),
    cte(U::Ostatni, "OST_P"),
    cte(U::Ostatni, "OST_V"),
    cte(U::Ostatni, "OST_P_st"),
    cte(U::Ostatni, "OST_V_st"),
    cte(U::Ostatni, "OST_VYUZ"),
    cte(U::Ostatni, "OP_DRUH"),
    cte(U::Ostatni, "OP"),
    cte(U::Ostatni, "OP_P_XML"),
    cte(U::Ostatni, "OP_P0_XML"),
    cte(U::Ostatni, "OP_V_XML"),
    cte(U::Ostatni, "OP_VYUZ"),
    cte(U::Ostatni, "LES_URAD_OST"),
    cte(U::Ostatni, "KU_KOD_OST"),
    cte(U::Ostatni, "KVAL_P_OST"),
    cte(U::Ostatni, "DRUH_POZ_OST"),
    cte(U::Ostatni, "POT_VLAST_OST"),
    cte(U::Ostatni, "SKUPPARC_OST"),
};

// The owner-register names: the same-named property of the stand's owner
// row unless another is given.
constexpr TMajetekPrezentace Majetky[] = {
    {"LV_C"}, {"PARCIS_C"}, {"PARPOD_C"}, {"PARDIL_C"}, {"PARVYM_C"}, {"DRUH_POZ_C"}, {"PUPFL_C"},
    {"TEZB_VYP_C"}, {"TEZB_MAX_C"}, {"LesniPoz_C"}, {"JinePoz_C"}, {"RodneCis_C"}, {"JmePrijm_C"},
    {"ICO_C"}, {"ObchodJm_C"}, {"Zastupce_C"}, {"PSC_C"}, {"AdrObec_C"}, {"AdrUlice_C"}, {"AdrCDomu_C"},
    {"Obec_C"}, {"OSTATNI_C"}, {"KOD_C"}, {"DOPLKOD_C"}, {"CISJEDN_C"}, {"DATVYDANI_C"}, {"UZIVATEL_C"},
    {"ZADATEL_C"}, {"CISORG_C"}, {"ODB_SPR_C", "OLH_C"}, {"NAJDATE_C"}, {"NAJPLAT_C"}, {"CJ_ROZHOD_C"},
    {"NAHRADA_C"}, {"POZN_C"}, {"UZIV_C"}, {"DOHODA_C"}, {"CjOU_C"}, {"LES_URAD_nazev_C", "LES_URAD_nazev_C1"},
    {"JmePrijmZpln_C"}, {"PSCZpln_C"}, {"EMailZpln_C"}, {"ObecZpln_C"}, {"TelefonZpln_C"}, {"UliceZpln_C"},
    {"CDomuZpln_C"}, {"FaxZpln_C"}, {"VPred_C"}, {"DnePred_C"}, {"PrilohyPred_C"}, {"ZastOU_C"},
    {"TEZB_VYCH_C"}, {"ZAS_CEL_C"}, {"PSC_txt_C"},
};

// The field-state readers: "<field>_BAR" of the level's element.
struct Barva {
    // Selects the element whose field is asked about; the value Drevina also makes the read
    // guarded, see pridejBarvy.
    U uroven;
    std::string_view pole;
};
// Each pair becomes one read-only integer, for example MAJ_KOD_BAR for the stand's MAJ_KOD. `pole`
// is kept as text and handed to BarvaVlastnosti at each read, so it must be spelled as that
// function expects; the build of the table does not compare it with the level's class.
constexpr Barva Barvy[] = {
    {U::Porost, "MAJ_KOD"},       {U::PorostniSkupina, "HOSP_ZP"}, {U::Etaz, "ETAZ_PS"},
    {U::Etaz, "MZDs"},            {U::Drevina, "ZAST"},            {U::Drevina, "DR_ZAS_HA"},
    {U::Drevina, "DR_ZAS_CEL"},   {U::Drevina, "POCET_KMENU"},     {U::Drevina, "VYCETNI_ZAKLADNA"},
    {U::Drevina, "BON_A"},
};

// --- Bindings ----------------------------------------------------------------------------

// What a facade property reads and writes; the descriptor's data.
struct Vazba {
    // Bark-beetle bindings leave this at its default, because `kurovec` starts from the unit
    // itself and never looks at the level.
    U uroven = U::LHC;
    bool hlidana = false;
    // Stays -1 for field-state and bark-beetle names, whose readers do not go through a property
    // index.
    int cteni = -1;  // the property index in the level's class (or the owner row's)
    // Stays -1 for a read-only name. Such a descriptor gets no setter, so `pis` never meets the
    // -1.
    int zapis = -1;
    // The three defaults are what a reader returns when it gets no element. Which one counts
    // depends on the property's kind; the numeric ones remain 0 unless the vocabulary line gives a
    // default.
    std::int64_t vychoziCislo = 0;
    double vychoziReal = 0;
    std::string vychoziText;
    std::string pole;         // a field-state reader's field
    int mesic = 0;            // a bark-beetle name: the month 0 .. 12
    char velicina = 'K';      // K final state, P increase, U decrease
};

// The cast is unchecked, so it may be used only with descriptors made by `vlastnost`, which puts a
// Vazba into `data`. The special readers and the switches are built with fw::ro, fw::prop and
// fw::wo and must not be passed here.
const Vazba& vazba(const PropInfo& p) { return *static_cast<const Vazba*>(p.data); }
// Also unchecked: it relies on these accessors being installed in the class table of TLHCPrezCele
// and nowhere else.
TLHCPrezCele& prez(TPersistent& o) { return static_cast<TLHCPrezCele&>(o); }

// The element read: guarded names walk the when-present form.
TElement* prvekCteni(TPersistent& o, const Vazba& v) {
    // The result can be null, and each reader tests it before use: a null turns into the binding's
    // default instead of a failed read.
    return v.hlidana ? prez(o).PrvekKdyzJe(v.uroven) : prez(o).PrvekVzdy(v.uroven);
}

// A written element is no phantom any more.
void zhmotni(TElement* prvek) {
    // Elements that are not a TLesniPrvek are left as they are.
    if (auto* lesni = JakoTrida<TLesniPrvek>(prvek)) lesni->Zhmotni();
}

// Reads in two steps: the facade's descriptor leads to the binding and the element, then the
// element's own descriptor does the actual read. Nothing is cached, so each read follows the
// current row.
std::int64_t ctiOrd(TPersistent& o, const PropInfo& p) {
    const Vazba& v = vazba(p);
    TElement* e = prvekCteni(o, v);
    if (!e) return v.vychoziCislo;
    // The index was taken from TridaUrovne(uroven) but is applied to the class of the element
    // found. That holds only while the element's class numbers its properties as the level's class
    // does; a different numbering would silently read another property.
    const PropInfo& q = e->classInfo().prop(v.cteni);
    return q.getOrd(*e, q);
}
// The floating-point twin of ctiOrd. The getter has to match the kind of the source property,
// which zUrovne ensures by choosing the accessor from that kind.
double ctiReal(TPersistent& o, const PropInfo& p) {
    const Vazba& v = vazba(p);
    TElement* e = prvekCteni(o, v);
    if (!e) return v.vychoziReal;
    const PropInfo& q = e->classInfo().prop(v.cteni);
    return q.getFloat(*e, q);
}
// The text twin; without an element DR_ZKR answers three spaces, not an empty string, so callers
// must not test for emptiness to detect a missing species.
std::string ctiText(TPersistent& o, const PropInfo& p) {
    const Vazba& v = vazba(p);
    TElement* e = prvekCteni(o, v);
    if (!e) return v.vychoziText;
    const PropInfo& q = e->classInfo().prop(v.cteni);
    return q.getStr(*e, q);
}

// `Zapis` is a pointer to one of the setter members of PropInfo, so one body serves numbers, reals
// and texts. `V` may be a reference type, as it is for texts, which spares a copy of the string on
// its way through.
template <class V, auto Zapis>
void pis(TPersistent& o, const PropInfo& p, V hodnota) {
    const Vazba& v = vazba(p);
    // Writing does not use the when-present form, even for guarded names, so a name whose read
    // gives the default may still find an element to write to.
    TElement* e = prez(o).PrvekVzdy(v.uroven);
    // Without an element the value is dropped without any error; a caller that must know has to
    // read the property back.
    if (!e) return;
    const PropInfo& q = e->classInfo().prop(v.zapis);
    (q.*Zapis)(*e, q, hodnota);
    // Comes after the setter, so if the setter throws, the element is not marked as real.
    zhmotni(e);
}
// These wrappers fix the template arguments and give plain functions with the signatures that the
// setter slots of PropInfo take.
void pisOrd(TPersistent& o, const PropInfo& p, std::int64_t n) { pis<std::int64_t, &PropInfo::setOrd>(o, p, n); }
void pisReal(TPersistent& o, const PropInfo& p, double x) { pis<double, &PropInfo::setFloat>(o, p, x); }
void pisText(TPersistent& o, const PropInfo& p, const std::string& s) {
    pis<const std::string&, &PropInfo::setStr>(o, p, s);
}

// The owner row of the current stand; null when the register has none.
TObecnyLesniPrvek* majetekPorostu(TPersistent& o) {
    // The level asked for is Porost, which is what justifies the static cast to TPorost. Each
    // later link (code lists, register, row) may be null as well, and a break anywhere in the
    // chain ends in a null row, which the three readers below answer with 0 or an empty text.
    auto* por = static_cast<TPorost*>(prez(o).PrvekVzdy(U::Porost));
    TCiselVamir* cisel = por ? por->ciselVamir() : nullptr;
    TmajetkyMN* majetky = cisel ? cisel->MajetkyMN() : nullptr;
    if (!majetky) return nullptr;
    // The row is searched for again at every read, by ownership kind first and owner code second,
    // so a change of MAJ_DRUH or MAJ_KOD shows at once in the owner names. Both arguments are
    // texts, so swapping them would compile and look for a different owner.
    return majetky->NajdiMajetek(std::to_string(por->MAJ_DRUH), std::to_string(por->MAJ_KOD));
}
// Owner names bypass the binding's defaults: a stand with no row in the register gives 0. A zero
// alone therefore does not prove that the register holds a zero.
std::int64_t majetekOrd(TPersistent& o, const PropInfo& p) {
    TObecnyLesniPrvek* m = majetekPorostu(o);
    if (!m) return 0;
    const PropInfo& q = m->classInfo().prop(vazba(p).cteni);
    return q.getOrd(*m, q);
}
double majetekReal(TPersistent& o, const PropInfo& p) {
    TObecnyLesniPrvek* m = majetekPorostu(o);
    if (!m) return 0;
    const PropInfo& q = m->classInfo().prop(vazba(p).cteni);
    return q.getFloat(*m, q);
}
std::string majetekText(TPersistent& o, const PropInfo& p) {
    TObecnyLesniPrvek* m = majetekPorostu(o);
    if (!m) return {};
    const PropInfo& q = m->classInfo().prop(vazba(p).cteni);
    return q.getStr(*m, q);
}

// Returns a state code of the field, not its value. Without an element the answer is
// `vychoziCislo`, which pridejBarvy leaves at 0.
std::int64_t barva(TPersistent& o, const PropInfo& p) {
    const Vazba& v = vazba(p);
    TElement* e = prvekCteni(o, v);
    return e ? BarvaNaKod(BarvaVlastnosti(e, v.pole)) : v.vychoziCislo;
}

// The year comes from the shared state, not from the facade, so changing RokKurovce there moves
// all the bark-beetle names to another year together. A missing unit, year table or month reads as
// 0, the same as a month with no change.
std::int64_t kurovec(TPersistent& o, const PropInfo& p) {
    const Vazba& v = vazba(p);
    TLHC* lhc = prez(o).LHC();
    TMesicKurovceMN* mesice = lhc ? MesiceKurovce(lhc->LHEvidenceMN(), Stav().RokKurovce) : nullptr;
    TMesicKurovce* m = mesice ? mesice->Mesic(v.mesic) : nullptr;
    if (!m) return 0;
    // Anything other than 'P' and 'U' falls through to the final state, which is also the
    // binding's default 'K'.
    return v.velicina == 'P' ? m->Prirustek : v.velicina == 'U' ? m->Ubytek : m->KonecnyStav;
}

// The bindings live as long as the class table.
std::deque<Vazba>& vazby() {
    // Descriptors keep raw addresses of these bindings. A deque leaves references to its elements
    // valid when it grows at the end, where a vector would move them and leave `data` dangling.
    // Bindings may therefore only be appended, never erased. Being a local static, it is created
    // on first use, even if a table is built during static initialization.
    static std::deque<Vazba> v;
    return v;
}

// Fills in the common part and leaves all accessors unset; the caller must then install a getter,
// and a setter if the name is writable. Only the addresses of `typ` and `v` are kept, so `v` has
// to be a reference into vazby(), never a local variable.
PropInfo vlastnost(std::string jmeno, const fw::TypeInfo& typ, const Vazba& v) {
    PropInfo p;
    p.name = std::move(jmeno);
    p.type = &typ;
    p.data = &v;
    // The value belongs to the element behind the facade, so the facade does not offer it for
    // storing a second time.
    p.stored = PropInfo::Stored::No;
    return p;
}

// Because it never returns, the callers go on to dereference the pointer they have just tested
// without an else branch. The facade name comes first in the message, for example "record facade:
// OLH: ...", which leads straight to the vocabulary line at fault.
[[noreturn]] void chybaTabulky(std::string_view jmeno, const std::string& duvod) {
    throw std::logic_error("record facade: " + std::string(jmeno) + ": " + duvod);
}

// A name presenting a property of its level.
PropInfo zUrovne(const TPolozkaPrezentace& radek) {
    // The class description of the level is enough here; no element has to exist while the table
    // is being built.
    const fw::ClassInfo& trida = TridaUrovne(radek.uroven);
    const std::string_view cteni = radek.cteni.empty() ? radek.jmeno : radek.cteni;
    // Falls back to the resolved `cteni`, so the order of these two lines matters. For
    // "POR_TEXT_string", "POR_TEXT_Vse" both names become POR_TEXT_Vse.
    const std::string_view zapisDo = radek.zapisDo.empty() ? cteni : radek.zapisDo;
    const PropInfo* q = trida.findProp(cteni);
    if (!q || !q->readable()) chybaTabulky(radek.jmeno, trida.name() + " reads no " + std::string(cteni));
    const PropInfo* z = radek.zapis ? trida.findProp(zapisDo) : nullptr;
    // The kinds must agree because the facade property has a single type and the accessor pair is
    // chosen from the read property alone. With a text source and a numeric target, pisText would
    // call a setter the target does not have.
    if (radek.zapis && (!z || !z->writable() || z->kind() != q->kind()))
        chybaTabulky(radek.jmeno, trida.name() + " writes no " + std::string(zapisDo) + " of its type");

    Vazba& v = vazby().emplace_back();
    v.uroven = radek.uroven;
    v.hlidana = radek.hlidana;
    v.cteni = q->index;
    // The index is stored rather than the pointer, since the accessors look the descriptor up
    // again in the class of the element they find.
    v.zapis = z ? z->index : -1;
    v.vychoziText = radek.vychozi;
    // The default is parsed only for kinds that are not text: the three spaces of DR_ZKR would
    // make std::stoll throw. For a numeric property "1" gives 1 and 1.0; a default with a fraction
    // would lose it, as only whole numbers are parsed.
    if (q->kind() != tkString && q->kind() != tkLString && !radek.vychozi.empty()) {
        v.vychoziCislo = std::stoll(v.vychoziText);
        v.vychoziReal = static_cast<double>(v.vychoziCislo);
    }
    PropInfo p = vlastnost(std::string(radek.jmeno), *q->type, v);
    // The ordinal kinds share one accessor pair, because characters and enumerations travel as a
    // 64-bit integer too. The exact type is still known to callers through `type`, copied from the
    // level's property.
    switch (q->kind()) {
    case tkInteger:
    case tkChar:
    case tkEnumeration:
    case tkInt64:
        p.getOrd = &ctiOrd;
        if (z) p.setOrd = &pisOrd;
        break;
    case tkFloat:
        p.getFloat = &ctiReal;
        if (z) p.setFloat = &pisReal;
        break;
    case tkString:
    case tkLString:
        p.getStr = &ctiText;
        if (z) p.setStr = &pisText;
        break;
    // Reached by, for instance, an object-valued property; such a name needs a reader of its own
    // in zvlastniCteni.
    default: chybaTabulky(radek.jmeno, "a property of a kind the facade does not present");
    }
    return p;
}

// Expands the single family line into one read-only property per entry of Majetky. No setter is
// ever installed, so the owner register cannot be changed through the facade.
void pridejMajetky(std::vector<PropInfo>& t) {
    const fw::ClassInfo& trida = Tmajetky::staticClass();
    for (const TMajetekPrezentace& m : Majetky) {
        // Most names read the row's property of the same name; ODB_SPR_C, for example, reads OLH_C
        // instead.
        const std::string_view jmeno = m.vlastnostMajetku.empty() ? m.jmeno : m.vlastnostMajetku;
        const PropInfo* q = trida.findProp(jmeno);
        if (!q || !q->readable()) chybaTabulky(m.jmeno, "the owner row reads no " + std::string(jmeno));
        Vazba& v = vazby().emplace_back();
        v.uroven = U::Porost;
        // An index within Tmajetky, later used on the class of the row that NajdiMajetek returns.
        // The two must number their properties alike, just as with the levels.
        v.cteni = q->index;
        PropInfo p = vlastnost(std::string(m.jmeno), *q->type, v);
        // The choice follows whichever getter the source has filled in, not its kind. The matching
        // reader calls that same getter, so it cannot be null there.
        if (q->getOrd) p.getOrd = &majetekOrd;
        else if (q->getFloat) p.getFloat = &majetekReal;
        else if (q->getStr) p.getStr = &majetekText;
        else chybaTabulky(m.jmeno, "an owner-row property of a kind the facade does not present");
        t.push_back(std::move(p));
    }
}

void pridejKurovce(std::vector<PropInfo>& t) {
    // Only the month and the quantity are set, since `kurovec` needs nothing else from the
    // binding. The lambda is the one place that ties a name to both, so a name and its data cannot
    // get out of step.
    auto pridej = [&t](std::string jmeno, int mesic, char velicina) {
        Vazba& v = vazby().emplace_back();
        v.mesic = mesic;
        v.velicina = velicina;
        PropInfo p = vlastnost(std::move(jmeno), fw::types::Integer(), v);
        p.getOrd = &kurovec;
        t.push_back(std::move(p));
    };
    // Month 0 has a final state alone, with no increase or decrease.
    pridej("KonStavKurovce0", 0, 'K');
    // Three names for each month: n = 3 gives PrirustekKurovce3, UbytekKurovce3 and
    // KonStavKurovce3. With month 0 that makes 1 + 12 * 3 = 37 properties.
    for (int n = 1; n <= 12; ++n) {
        pridej("PrirustekKurovce" + std::to_string(n), n, 'P');
        pridej("UbytekKurovce" + std::to_string(n), n, 'U');
        pridej("KonStavKurovce" + std::to_string(n), n, 'K');
    }
}

// These names are not lines of the vocabulary, so SlovnikPrezentace does not list them; they exist
// only in the class table.
void pridejBarvy(std::vector<PropInfo>& t) {
    for (const Barva& b : Barvy) {
        Vazba& v = vazby().emplace_back();
        v.uroven = b.uroven;
        // Species rows are read guarded, as every species reader.
        v.hlidana = b.uroven == U::Drevina;
        v.pole = b.pole;
        // The type is always Integer, whatever the type of the field itself: ZAST_BAR carries a
        // code, not a share.
        PropInfo p = vlastnost(std::string(b.pole) + "_BAR", fw::types::Integer(), v);
        p.getOrd = &barva;
        t.push_back(std::move(p));
    }
}

// The readers of their own, by name.
std::vector<PropInfo> zvlastniCteni() {
    using Self = TLHCPrezCele;
    // Names here must match the lines marked zvlastni or zvlastniPise letter for letter. A line
    // without an entry stops the build, but an entry without a line is passed over and never
    // reaches the facade, so a new reader has to be added in both places.
    return {
        fw::ro<&Self::ZkrUznDr>("ZkrUznDr").notStored(),
        fw::ro<&Self::OddDilPorPskEtMinus>("OddDilPorPskEtMinus").notStored(),
        fw::prop<&Self::KategorieVcetnePrekryvu, &Self::SetKategorieVcetnePrekryvu>("KategorieVcetnePrekryvu")
            .notStored(),
        fw::ro<&Self::MAJ_NAZ1>("MAJ_NAZ1").notStored(),
        fw::ro<&Self::MAJ_NAZ2>("MAJ_NAZ2").notStored(),
        fw::ro<&Self::MAJ_NAZ3>("MAJ_NAZ3").notStored(),
        fw::ro<&Self::PSK_CELEOZNACENI>("PSK_CELEOZNACENI").notStored(),
        fw::ro<&Self::MusiBytMZDi>("MusiBytMZDi").notStored(),
        fw::ro<&Self::MusiBytDTOi>("MusiBytDTOi").notStored(),
        fw::ro<&Self::POSKOZ_RZaEtaz>("POSKOZ_RZaEtaz").notStored(),
    };
}

// The switches, the species navigation and the screen refresh.
void pridejPrepinace(std::vector<PropInfo>& t) {
    using Self = TLHCPrezCele;
    // The written value is ignored: assigning False to this property still sets the switch to 1,
    // and turning it off takes a write to NastavNeProvadetExitDreviny. The switch lives in the
    // shared state, so it is not limited to the facade that was written to.
    t.push_back(fw::wo<[](Self&, bool) { Stav().ProvadetExitDreviny = 1; }>("NastavProvadetExitDreviny").notStored());
    t.push_back(
        fw::wo<[](Self&, bool) { Stav().ProvadetExitDreviny = 0; }>("NastavNeProvadetExitDreviny").notStored());
    t.push_back(fw::ro<[](Self&) { return Self::ProvadetDrevinaExit(); }>("ProvadetDrevinaExit").notStored());
    t.push_back(fw::wo<[](Self&, bool) { Stav().ZobrazovatPoskozeni = 1; }>("NastavZobrazovatPoskozeni").notStored());
    t.push_back(
        fw::wo<[](Self&, bool) { Stav().ZobrazovatPoskozeni = 0; }>("NastavNeZobrazovatPoskozeni").notStored());
    t.push_back(fw::ro<[](Self&) { return Self::ZobrazovatPoskozeni(); }>("ZobrazovatPoskozeni").notStored());
    t.push_back(fw::wo<[](Self&, bool) { Stav().NabizetZast100 = 1; }>("NastavNabizetZast100").notStored());
    // Unlike the switches, the navigation calls the facade object itself. The written value is
    // ignored here as well.
    t.push_back(fw::wo<[](Self& f, bool) { f.NastavNaPrvniDrevinu(); }>("NastavNaPrvniDrevinu").notStored());
    t.push_back(fw::wo<[](Self& f, bool) { f.NastavNaDalsiDrevinu(); }>("NastavNaDalsiDrevinu").notStored());
    t.push_back(fw::ro<&Self::PosledniDrevina>("PosledniDrevina").notStored());
    t.push_back(fw::wo<[](Self&, bool) {}>("ObnovObrazovku").notStored());
}

// Builds the whole table in a fixed order: the vocabulary with its families expanded in place,
// then the field states, the switches, the actions and the computations. A single bad line throws,
// so there is no table with names left out.
std::vector<PropInfo> tabulkaPrezentace() {
    // Built once ahead of the loop and searched by name for each special line.
    const std::vector<PropInfo> zvlastni = zvlastniCteni();
    std::vector<PropInfo> t;
    for (const TPolozkaPrezentace& radek : Slovnik) {
        switch (radek.druh) {
        case Druh::Vlastnost: t.push_back(zUrovne(radek)); break;
        case Druh::Majetek: pridejMajetky(t); break;
        case Druh::Kurovec: pridejKurovce(t); break;
        case Druh::Zvlastni: {
            const PropInfo* p = nullptr;
            for (const PropInfo& q : zvlastni)
                if (q.name == radek.jmeno) p = &q;
            // Checks the access in both directions: a line marked read-only over a property with a
            // setter is refused just like the opposite case. KategorieVcetnePrekryvu is the one
            // special name that must be writable.
            if (!p || p->writable() != radek.zapis) chybaTabulky(radek.jmeno, "no reader of its own");
            // A copy is stored, because `p` points into the local vector, which is gone once the
            // function returns.
            t.push_back(*p);
            break;
        }
        }
    }
    pridejBarvy(t);
    pridejPrepinace(t);
    // Both calls append to the same table, so what they add follows the names collected so far and
    // leaves the earlier positions unchanged.
    PridejAkcePrezentace(t);
    PridejVypoctyPrezentace(t);
    return t;
}

}  // namespace

// The span views a constant array with static lifetime, so callers may keep it. It holds the lines
// as written: an empty `cteni` or `zapisDo` is not resolved, and the family lines carry a
// description in place of a name.
std::span<const TPolozkaPrezentace> SlovnikPrezentace() { return Slovnik; }
// An empty `vlastnostMajetku` in an entry means that the row's property is called the same as the
// facade's.
std::span<const TMajetekPrezentace> MajetkovePolozky() { return Majetky; }

// The accessors cast the object to TLHCPrezCele without a check, so this table must not be
// attached to any class that is not derived from it.
FP_DEFINE_CLASS_TABLE(TLHCPrezCele, tabulkaPrezentace)

}  // namespace forest
