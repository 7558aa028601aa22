#pragma once
// Selections: a copy of a generation-98 data set into a second one holding
// only the part of the unit that meets the filter values of the dialog
// "S_UrOkr".  A filter value "*" does not filter; rows that do not match are
// freed from the compartment in memory before it is written, so the source
// stays as it was.
#include <optional>
#include <string>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "platform/db/table.h"

namespace tessaro {

// --- filters of one compartment (a number is the one formed by the digits of
// the text, 0 when there are none)
// Areal rows (stand groups, non-stocked land, other land, other areas):
void VyberDleLES_URAD(forest::TOddeleni& o, std::int32_t cislo);
void VyberDleKU_KOD(forest::TOddeleni& o, std::int32_t cislo);
// The revír of the row's cadastral area (KOD_KU, REVIR of the table) must be
// the value as typed; an area the table lacks removes its rows.
void VyberDleReviruKU(forest::TOddeleni& o, platform::db::Table& tabulka, const std::string& revir);
// A value neither "*" nor empty must be a whole number (std::invalid_argument
// otherwise); rows of another KAT_PAR_KOD are freed.
void VyberDleKAT_PAR_KOD(forest::TOddeleni& o, const std::string& hodnota);
void VyberDleOchranyPrirody(forest::TOddeleni& o, const std::string& druh, const std::string& kod);
void VyberDleZony(forest::TOddeleni& o, const std::string& druh, const std::string& zona);
// Stands:
void VyberDleOrgUrovni(forest::TOddeleni& o, const std::string& u1, const std::string& u2, const std::string& u3);
void VyberDleOLH(forest::TOddeleni& o, const std::string& hodnota);
void VyberDleKategorii(forest::TOddeleni& o, const std::string& hodnota);
void VyberDleZvlSt(forest::TOddeleni& o, const std::string& hodnota);
void VyberDleZvlStBezPrekryvu(forest::TOddeleni& o, const std::string& hodnota);
// Stands without any areal row, then sub-compartments without stands, freed.
void OdstranPrazdnePorostyADilce(forest::TOddeleni& o);

// The values of the dialog, each as typed ("*" when not filtering).
struct FiltryVyberu {
    std::string ORG_UR1 = "*", ORG_UR2 = "*", ORG_UR3 = "*";
    std::string LES_URAD = "*", KU_KOD = "*";
    std::string Kategorie = "*", ZVL_STATUT = "*", ZVL_STATUTbezprekryvu = "*";
    std::string OLH = "*", KAT_PAR_KOD = "*";
    std::string KU_REVIR = "*";
    std::string OchrPrir = "*", SpecOchr = "*", Zona = "*";
};

// The run: the source (the unit's current data set) with the unit header and
// the code-list hub; the target must be another folder (brought to the
// current structure); a compartment left without sub-compartments is not
// written.  `revir` is the window's revír table (KOD_KU, REVIR), opened when
// the revír value filters.  True when every kept compartment was written.
bool Vybery(forest::TLesniCelek& celek, const FiltryVyberu& f, platform::db::Table* revir);

// The logic of the dialog TS_UrOkr ("S_UrOkr"), without a window: every
// input starts at "*".  OK refuses a KAT_PAR_KOD that is not a whole number
// (a message, the dialog stays open) so that no run stops half way on it.
class TS_UrOkrLogika {
public:
    void FormShow();
    // True when the dialog may close with the result true.
    bool OKBtn();
    void CancelBtn() { vysledek_ = false; }
    bool Vysledek() const { return vysledek_; }

    FiltryVyberu Filtry;

private:
    bool vysledek_ = false;
};

}  // namespace tessaro
