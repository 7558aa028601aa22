/*
 * Turns table rows from a data reader into a tree of forest elements under one root, and builds
 * progress labels for the same rows. Column names are translated once per reader into handler
 * codes, and each row is then dispatched by code. A full load of a row takes two passes: the
 * structural one creates or selects the members the row belongs to, and the value one writes
 * properties to whatever is then current. The tree's current members are the state that links the
 * two passes and successive rows, so rows and columns must arrive from outer level to inner.
 */
#include "forest/unit/ImportStandardu.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "exchange/fst/I_lhcstd.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/E_Class.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// --- Conversions --------------------------------------------------------------------------------------

std::int32_t cislice(const std::string& bajty) { return CeleCisloZTextu(BezMezer(ZeStandardu(bajty))); }

// Strict integer conversion: text that does not parse, or that lies outside the 32-bit range,
// throws. Called from a column handler, the exception ends in ZpracujRadek, which reports the
// column and goes on with the next one.
std::int32_t celeCislo(const std::string& bajty) {
    const std::string text = BezMezerNeboNula(ZeStandardu(bajty));
    const auto n = txt::textToInt(text);
    // The range is tested on the parsed value before the cast, because narrowing would silently
    // change it: 2147483647 passes, 2147483648 throws.
    if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("\"" + text + "\" není celé číslo");
    return static_cast<std::int32_t>(*n);
}

// Lenient counterpart of celeCislo: text that is not a number gives 0.0 instead of an exception,
// so a bad real value is stored as zero without a message.
double realne(const std::string& bajty) {
    const auto x = txt::textToFloat(BezMezerNeboNula(ZeStandardu(bajty)));
    return x ? *x : 0.0;
}

// Chooses how raw bytes become property text. Text and Text852 differ in the decoding function.
// The numeric kinds parse and print again, so what is stored is the number's own text and not the
// spelling in the file.
enum class Prevod { Text, Text852, Cislice, Cele, Realne, BezMezer };

// Brings each kind of value to a string, the form SetPropertyValue is given here. Exceptions from
// the integer conversions pass through to the caller.
std::string preved(Prevod prevod, const std::string& bajty) {
    switch (prevod) {
        case Prevod::Text: return ZeStandardu(bajty);
        case Prevod::Text852: return ZeStandardu852(bajty);
        case Prevod::Cislice: return std::to_string(cislice(bajty));
        case Prevod::Cele: return std::to_string(celeCislo(bajty));
        case Prevod::Realne: return txt::floatToText(realne(bajty));
        case Prevod::BezMezer: return BezMezer(ZeStandardu(bajty));
    }
    // Reached only for a value outside the enumeration, since every enumerator returns above.
    return {};
}

// --- The columns ---------------------------------------------------------------------------------------

// Where a column of the value pass goes.
enum class Cil {
    // Hodnota resolves these to an element. A target that resolves to null drops the value: a
    // storey without a current species does so, and so does DleSouboru under an unrecognised file
    // name.
    Koren,     // the unit's root
    Porost,    // stand*
    Skupina,   // stand group*
    Etaz,      // storey*
    Drevina,   // the storey's current species (none: nothing)
    Bezlesi,   // non-stocked area*
    Jiny,      // other-land row*
    DleSouboru,  // JP.FST: other-land row*, PP/PSK: stand group*, BZL: non-stocked area*
};

// One row of the value table. The row's index doubles as its handler code, so rows can be added or
// reordered freely as long as nothing stores the codes.
struct Hodnotova {
    const char* sloupec;
    Cil cil;
    Prevod prevod;
    // Needed where property and column differ: OLH is written to OLH_98, MZD to MZDs and
    // DR_ZAS_TAB to ZAS_TAB_HA.
    const char* vlastnost;  // null: the column's name
};

// The value pass; columns handled by rules of their own come after.
constexpr Hodnotova hodnotove[] = {
    {"SDR_POR", Cil::Porost, Prevod::Text, nullptr},
    {"PAS_OHR", Cil::Porost, Prevod::Text, nullptr},
    {"OLH", Cil::Porost, Prevod::Text, "OLH_98"},
    {"LES_OBL", Cil::Porost, Prevod::Text, nullptr},
    {"ZVL_STATUT", Cil::Porost, Prevod::Text, nullptr},
    {"KAT_SPEC", Cil::Porost, Prevod::Cele, nullptr},
    {"PSK_P0", Cil::Skupina, Prevod::Realne, nullptr},
    {"PSK_V", Cil::Skupina, Prevod::Realne, nullptr},
    {"PSK_P", Cil::Skupina, Prevod::Realne, nullptr},
    {"KVAL_P", Cil::DleSouboru, Prevod::Cislice, nullptr},
    {"KAT_PAR_KOD", Cil::DleSouboru, Prevod::Cele, nullptr},
    {"KU_KOD", Cil::DleSouboru, Prevod::Cele, nullptr},
    {"LES_URAD", Cil::DleSouboru, Prevod::Cele, nullptr},
    {"SLT", Cil::Skupina, Prevod::Text, nullptr},
    {"TER_TYP", Cil::Skupina, Prevod::Text, nullptr},
    {"LT", Cil::Skupina, Prevod::Text, nullptr},
    {"DAN", Cil::Skupina, Prevod::Text, nullptr},
    {"PRIB_VZD", Cil::Skupina, Prevod::Cele, nullptr},
    {"HOSP_ZP", Cil::Skupina, Prevod::Cele, nullptr},
    {"PSK_TEXT", Cil::Skupina, Prevod::Text852, nullptr},
    {"BZL_P0", Cil::Bezlesi, Prevod::Realne, nullptr},
    {"BZL_P", Cil::Bezlesi, Prevod::Realne, nullptr},
    {"BZL_V", Cil::Bezlesi, Prevod::Realne, nullptr},
    {"BZL_VYUZ", Cil::Bezlesi, Prevod::Text852, nullptr},
    {"BZL_DRUH", Cil::Bezlesi, Prevod::Text852, nullptr},
    {"JP_PUPFL", Cil::Jiny, Prevod::Text, nullptr},
    {"JP_P0", Cil::Jiny, Prevod::Realne, nullptr},
    {"JP_P", Cil::Jiny, Prevod::Realne, nullptr},
    {"JP_V", Cil::Jiny, Prevod::Realne, nullptr},
    {"JP_VYUZ", Cil::Jiny, Prevod::Text852, nullptr},
    {"JP_DRUH", Cil::Jiny, Prevod::Text852, nullptr},
    {"ETAZ_PS", Cil::Etaz, Prevod::Realne, nullptr},
    {"ETAZ_PP", Cil::Etaz, Prevod::Realne, nullptr},
    {"PRO_P", Cil::Etaz, Prevod::Realne, nullptr},
    {"TV_P", Cil::Etaz, Prevod::Realne, nullptr},
    {"TO_P", Cil::Etaz, Prevod::Realne, nullptr},
    {"TVYB_P", Cil::Etaz, Prevod::Realne, nullptr},
    {"HS", Cil::Etaz, Prevod::Cele, nullptr},
    {"OBMYTI", Cil::Etaz, Prevod::Cele, nullptr},
    {"OBN_DOBA", Cil::Etaz, Prevod::Cele, nullptr},
    {"POC_OBNOVY", Cil::Etaz, Prevod::Cele, nullptr},
    {"VEK", Cil::Etaz, Prevod::Cele, nullptr},
    {"ZAKM", Cil::Etaz, Prevod::Cele, nullptr},
    {"M_Z_ZASOBY", Cil::Etaz, Prevod::Cele, nullptr},
    {"M_TEZ_PROC", Cil::Etaz, Prevod::Cele, nullptr},
    {"PRO_POC", Cil::Etaz, Prevod::Cislice, nullptr},
    {"TV_POC", Cil::Etaz, Prevod::Cislice, nullptr},
    {"MZD", Cil::Etaz, Prevod::BezMezer, "MZDs"},
    {"ODVOZ_TEZ", Cil::Etaz, Prevod::Text, nullptr},
    {"HOSP_TV", Cil::Etaz, Prevod::Text, nullptr},
    {"PRO_NAL", Cil::Etaz, Prevod::Text, nullptr},
    {"TV_NAL", Cil::Etaz, Prevod::Text, nullptr},
    {"TO_NAL", Cil::Etaz, Prevod::Text, nullptr},
    {"TO_DUVOD", Cil::Etaz, Prevod::Text, nullptr},
    {"TO_ZPUSOB", Cil::Etaz, Prevod::Text, nullptr},
    {"TVYB_NAL", Cil::Etaz, Prevod::Text, nullptr},
    {"DR_PUVOD", Cil::Drevina, Prevod::Text, nullptr},
    {"GEN_KLAS", Cil::Drevina, Prevod::Text, nullptr},
    {"VYB_STR", Cil::Drevina, Prevod::Text, nullptr},
    {"DR_KVAL", Cil::Drevina, Prevod::Text, nullptr},
    {"IMISE", Cil::Drevina, Prevod::Text, nullptr},
    {"ZAST", Cil::Drevina, Prevod::Cislice, nullptr},
    {"VYSKA", Cil::Drevina, Prevod::Cislice, nullptr},
    {"TLOUSTKA", Cil::Drevina, Prevod::Cislice, nullptr},
    {"PROC_SOUS", Cil::Drevina, Prevod::Cislice, nullptr},
    {"DR_TV", Cil::Drevina, Prevod::Cislice, nullptr},
    {"DR_TO", Cil::Drevina, Prevod::Cislice, nullptr},
    {"BON_A", Cil::Drevina, Prevod::Cele, nullptr},
    {"DR_ZAS_HA", Cil::Drevina, Prevod::Cele, nullptr},
    {"DR_ZAS_CEL", Cil::Drevina, Prevod::Cele, nullptr},
    {"DR_ZAS_TAB", Cil::Drevina, Prevod::Cele, "ZAS_TAB_HA"},
    {"BON_R", Cil::Drevina, Prevod::Cele, nullptr},
    {"DR_TVYB", Cil::Drevina, Prevod::Cele, nullptr},
};
constexpr int pocetHodnotovych = static_cast<int>(std::size(hodnotove));

// The columns with rules of their own, numbered after the table.
enum Zvlastni : int {
    // Starting at the table's size keeps the two code ranges apart: 0 to pocetHodnotovych - 1
    // index the table, and higher codes select a case in Struktura or Hodnota. Z_NIC is negative,
    // so it can collide with neither range.
    Z_LHC_KOD = pocetHodnotovych,
    Z_LHP_TEXT,  // LHP_OD and kin: root, text (structural pass)
    Z_ETAT,      // ETAT_TV, ETAT_TO, ETAT_TVYB: root, digits
    Z_LHC_CELE,  // TEZ_PROC and kin: root, integer
    Z_MVYCH_DO40,
    Z_LHC_NAZ,
    Z_ODD, Z_DIL, Z_POR, Z_PSK, Z_ETAZ, Z_DR_ZKR, Z_BZL, Z_JP,
    Z_MAJ,  // MAJ_KOD, MAJ_DRUH
    Z_KATEGORIE, Z_ORG_UROVEN, Z_POR_TEXT, Z_ETAZ_TEXT, Z_DRUH_POZ,
    Z_ZAL_DR, Z_ZAL_DRUH, Z_ZAL_P, Z_ZAL_DR_P, Z_POSKOZ_D, Z_POSKOZ_R,
    Z_NIC = -1,
};

// Maps column names to handler codes, built on the first call and shared afterwards. Keys must be
// upper case, because Priprav upper-cases the header name before the lookup. Several names may
// share one code; their handlers then use the column name passed along as the property name.
const std::unordered_map<std::string, int>& obsluhyJmen() {
    static const std::unordered_map<std::string, int> mapa = [] {
        std::unordered_map<std::string, int> m;
        // emplace keeps the first entry for a name, so a column listed twice in the table would
        // use its earlier row. The assignments below would replace a table row of the same name.
        for (int i = 0; i < pocetHodnotovych; ++i) m.emplace(hodnotove[i].sloupec, i);
        m["LHC_KOD"] = Z_LHC_KOD;
        for (const char* s : {"LHP_OD", "LHP_DO", "LHP_Z_OD", "LHP_Z_DO", "LHP_Z_KEV", "LHP_KEV", "LHP_LIC", "LHP_Z_LIC"})
            m[s] = Z_LHP_TEXT;
        for (const char* s : {"ETAT_TV", "ETAT_TO", "ETAT_TVYB"}) m[s] = Z_ETAT;
        for (const char* s : {"TEZ_PROC", "NOR_PAS", "LHC_PN_PRO", "LHC_IND", "LHC_MAX"}) m[s] = Z_LHC_CELE;
        m["MVYCH_DO40"] = Z_MVYCH_DO40;
        m["LHC_NAZ"] = Z_LHC_NAZ;
        m["ODD"] = Z_ODD;
        m["DIL"] = Z_DIL;
        m["POR"] = Z_POR;
        m["PSK"] = Z_PSK;
        m["ETAZ"] = Z_ETAZ;
        m["DR_ZKR"] = Z_DR_ZKR;
        m["BZL"] = Z_BZL;
        m["JP"] = Z_JP;
        m["MAJ_KOD"] = Z_MAJ;
        m["MAJ_DRUH"] = Z_MAJ;
        m["KATEGORIE"] = Z_KATEGORIE;
        m["ORG_UROVEN"] = Z_ORG_UROVEN;
        m["POR_TEXT"] = Z_POR_TEXT;
        m["ETAZ_TEXT"] = Z_ETAZ_TEXT;
        m["DRUH_POZ"] = Z_DRUH_POZ;
        m["ZAL_DR"] = Z_ZAL_DR;
        m["ZAL_DRUH"] = Z_ZAL_DRUH;
        m["ZAL_P"] = Z_ZAL_P;
        m["ZAL_DR_P"] = Z_ZAL_DR_P;
        m["POSKOZ_D"] = Z_POSKOZ_D;
        m["POSKOZ_R"] = Z_POSKOZ_R;
        return m;
    }();
    return mapa;
}

// The whole string is compared, ignoring ASCII case: "jp.fst" matches, but a name with a directory
// in front does not.
bool jeSouborJP(const std::string& s) { return txt::asciiUpper(s) == "JP.FST"; }
bool jeSouborBZL(const std::string& s) { return txt::asciiUpper(s) == "BZL.FST"; }
bool jeSouborPP(const std::string& s) {
    const std::string v = txt::asciiUpper(s);
    return v == "PP.FST" || v == "PSK.FST";
}

// The label of a member without its set's prefix.
std::string bezPredpony(TElement* prvek, const TLesniMnozina& mnozina) {
    if (!prvek) return {};
    const std::string jmeno = prvek->GetName();
    const std::string predpona = mnozina.PredponaName + " ";
    return !mnozina.PredponaName.empty() && jmeno.rfind(predpona, 0) == 0 ? jmeno.substr(predpona.size()) : jmeno;
}

}  // namespace

// --- The walk --------------------------------------------------------------------------------------------

FP_DEFINE_CLASS(TImportStandardPP_FST,
    fw::field<&Self::Oddelovac>("Oddelovac"),
    fw::field<&Self::JmenoTextFile>("JmenoTextFile"),
    fw::field<&Self::PUVOD_DAT_PP>("PUVOD_DAT_PP"),
    fw::field<&Self::Nastavuj>("Nastavuj"),
    fw::field<&Self::NevytvaretNoveOddeleni>("NevytvaretNoveOddeleni"))

TImportStandardPP_FST::TImportStandardPP_FST() = default;
TImportStandardPP_FST::~TImportStandardPP_FST() = default;

// Runs a single pass in whichever mode Nastavuj currently selects; NactiRadek is the call that
// does both. Input of another type is ignored.
void TImportStandardPP_FST::DoExecute() {
    if (auto* ctenar = dynamic_cast<TPrenasecZeStandarduData*>(GetInput())) ZpracujRadek(*ctenar);
}

// Builds the list of handler codes parallel to the header, so that names are not looked up again
// for every row. It is rebuilt when the reader object, the file name or the number of header
// columns changes.
void TImportStandardPP_FST::Priprav(const TPrenasecZeStandarduData& ctenar) {
    if (pro_ == &ctenar && proSoubor_ == JmenoTextFile && obsluhy_.size() == static_cast<std::size_t>(ctenar.PocetHodnotHlavicky))
        return;
    pro_ = &ctenar;
    proSoubor_ = JmenoTextFile;
    obsluhy_.clear();
    for (int i = 0; i < ctenar.PocetHodnotHlavicky; ++i) {
        const auto it = obsluhyJmen().find(txt::asciiUpper(ctenar.JmenoSloupce(i)));
        // Unknown columns still get an entry, because the position in obsluhy_ is also the column
        // index used to fetch the value.
        obsluhy_.push_back(it == obsluhyJmen().end() ? Z_NIC : it->second);
    }
}

// Runs one pass over the row in header order. In the structural pass this order matters: POR works
// under the subdivision current at that moment, so DIL has to come before it. Without a target
// unit nothing happens.
void TImportStandardPP_FST::ZpracujRadek(TPrenasecZeStandarduData& ctenar) {
    if (!celek_) return;
    Priprav(ctenar);
    for (std::size_t i = 0; i < obsluhy_.size(); ++i) {
        if (obsluhy_[i] == Z_NIC) continue;
        try {
            Sloupec(obsluhy_[i], ctenar.JmenoSloupce(static_cast<int>(i)), ctenar.Hodnota(static_cast<int>(i)));
        } catch (const fw::EAbortWalk&) {
            // An abort has to leave the loop and reach the caller. Its handler stands before the
            // general one so that it cannot be reported as an ordinary column error.
            throw;
        } catch (const std::exception&) {
            // A failed column costs only its own value; the remaining columns are still processed.
            // The element's name is shown only when it differs from the class name.
            platform::ui::message("chyba při načítaní elementu \"" + ctenar.JmenoSloupce(static_cast<int>(i)) +
                                  "\" recursorem \"" + (GetName() == ClassName() ? std::string() : GetName()) + "\"");
        }
    }
}

// The structural pass must finish first. A value column may stand in the header before the column
// that selects its target, and in a single pass it would then be written to the member left
// current by the previous row. Nastavuj is left false afterwards.
void TImportStandardPP_FST::NactiRadek(TPrenasecZeStandarduData& ctenar) {
    Nastavuj = true;
    ZpracujRadek(ctenar);
    Nastavuj = false;
    ZpracujRadek(ctenar);
}

void TImportStandardPP_FST::Sloupec(int obsluha, const std::string& jmeno, const std::string& hodnota) {
    if (Nastavuj)
        Struktura(obsluha, jmeno, hodnota);
    else
        Hodnota(obsluha, jmeno, hodnota);
}

// The structural pass. Besides selecting members it writes the root's own columns, which depend on
// no current member. Codes of the value table end in the default case and wait for the second
// pass.
void TImportStandardPP_FST::Struktura(int obsluha, const std::string& jmeno, const std::string& hodnota) {
    TLHC* lhc = celek_->GetLHC();
    switch (obsluha) {
        case Z_LHC_KOD:
            lhc->LHC_KOD = cislice(hodnota);
            lhc->PUVOD_DAT = PUVOD_DAT_PP;
            return;
        case Z_LHC_NAZ:
            lhc->LHC_NAZ = ZeStandardu852(hodnota);
            return;
        case Z_LHP_TEXT:
            lhc->SetPropertyValue(jmeno, preved(Prevod::Text, hodnota));
            return;
        case Z_ETAT:
            lhc->SetPropertyValue(jmeno, preved(Prevod::Cislice, hodnota));
            return;
        case Z_LHC_CELE:
            lhc->SetPropertyValue(jmeno, preved(Prevod::Cele, hodnota));
            return;
        case Z_MVYCH_DO40:
            lhc->MVYCH_DO40 = realne(hodnota);
            return;
        case Z_ODD: {
            TOddeleniMN* mnozina = lhc->OddeleniMN();
            // In this mode the number goes to the department that is already current, if there is
            // one, and no member is added.
            if (NevytvaretNoveOddeleni) {
                if (TOddeleni* odd = lhc->Oddeleni()) odd->SetODD(celeCislo(hodnota));
                return;
            }
            const std::int32_t n = celeCislo(hodnota);
            // Consecutive rows with the same number stay in one department. The comparison looks
            // only at the current member, so the sequence 12, 12, 13, 12 asks for a new member
            // three times.
            if (bezPredpony(mnozina->AktualniPrvek(), *mnozina) != std::to_string(n)) mnozina->NovyPrvekVzdy(std::to_string(n));
            if (TOddeleni* odd = lhc->Oddeleni()) odd->SetODD(n);
            return;
        }
        case Z_DIL: {
            const std::string dil = ZeStandardu(hodnota);
            TDilecMN* dilce = lhc->AktualniOddeleniVzdy()->DilecMN();
            if (!dilce) return;
            dilce->NovyNeboAktualniPrvek(dil);
            if (TDilec* d = dilce->Dilec()) d->SetDIL(dil);
            return;
        }
        case Z_POR: {
            const std::string por = ZeStandardu(hodnota);
            TPorostMN* porosty = lhc->AktualniDilecVzdy()->PorostMN();
            porosty->NovyNeboAktualniPrvek(por);
            if (TPorost* p = porosty->Porost()) p->SetPOR(por);
            return;
        }
        case Z_PSK: {
            // The normalised label serves both for finding the group and as its stored value, so
            // different spellings that normalise alike lead to the same group.
            const std::string psk = NormalizujOznaceni(ZeStandardu(hodnota));
            TPorostniSkupinaMN* skupiny = lhc->AktualniPorostVzdy()->PorostniSkupinaMN();
            skupiny->NovyNeboAktualniPrvek(psk);
            if (TPorostniSkupina* s = skupiny->PorostniSkupina()) s->SetPSK(psk);
            return;
        }
        case Z_ETAZ: {
            const std::string etaz = ZeStandardu(hodnota);
            TEtazMN* etaze = lhc->AktualniPorostniSkupinaVzdy()->EtazMN();
            etaze->NovyNeboAktualniPrvek(etaz);
            if (TEtaz* e = etaze->Etaz()) e->SetETAZ(etaz);
            return;
        }
        // Each non-empty abbreviation adds a new species, even if it repeats the previous one;
        // unlike for the levels above, no existing member is looked for.
        case Z_DR_ZKR: {
            const std::string zkratka = ZeStandardu(hodnota);
            TDrevinaMN* dreviny = lhc->AktualniEtazVzdy()->DrevinaMN();
            if (zkratka.empty()) {
                // Clearing the current species makes the value pass drop this row's species and
                // damage columns. Without it they would overwrite the species of an earlier row.
                dreviny->SetAktualniPrvek(nullptr);
                return;
            }
            dreviny->NovyPrvekVzdy(zkratka);
            if (TDrevina* d = dreviny->Drevina()) d->SetDR_ZKR(zkratka);
            return;
        }
        case Z_BZL: {
            // The number is parsed before the tree is touched, so an invalid one throws without
            // leaving a half-filled member behind. The JP case keeps the same order.
            const std::int32_t n = celeCislo(hodnota);
            TBezlesiMN* bezlesi = lhc->AktualniPorostVzdy()->BezlesiMN();
            bezlesi->NovyPrvekVzdy(ZeStandardu(hodnota));
            if (TBezlesi* b = bezlesi->Bezlesi()) b->SetBZL(n);
            return;
        }
        case Z_JP: {
            const std::int32_t n = celeCislo(hodnota);
            TPorost* porost = lhc->AktualniPorostVzdy();
            // Other land can stand on a row without a stand label. The stand, and its subdivision
            // if that is unlabelled too, then gets "-"; labels already present are kept.
            if (porost->GetPOR().empty()) {
                porost->SetPOR("-");
                if (TDilec* dilec = porost->OwnerDilec(); dilec && dilec->GetDIL().empty()) dilec->SetDIL("-");
            }
            TJinyPozemekMN* jine = porost->JinyPozemekMN();
            jine->NovyPrvekVzdy(ZeStandardu(hodnota));
            if (TJinyPozemek* j = jine->JinyPozemek()) j->SetJP(n);
            return;
        }
        default:
            return;
    }
}

// The value pass. Table columns are written generically, and the rest go through two switches, the
// second of which needs the current storey. Structural codes match no case in either and change no
// property here.
void TImportStandardPP_FST::Hodnota(int obsluha, const std::string& jmeno, const std::string& hodnota) {
    TLHC* lhc = celek_->GetLHC();
    // Some column names occur in several kinds of file, and the file name decides which element
    // they describe. Under any other file name the result is null and the column is skipped.
    auto cilDleSouboru = [&]() -> TElement* {
        if (jeSouborJP(JmenoTextFile)) return lhc->AktualniJinyPozemekVzdy();
        if (jeSouborPP(JmenoTextFile)) return lhc->AktualniPorostniSkupinaVzdy();
        if (jeSouborBZL(JmenoTextFile)) return lhc->AktualniBezlesiVzdy();
        return nullptr;
    };
    // This check guards the array index below and sends codes of the special columns past the
    // table.
    if (obsluha >= 0 && obsluha < pocetHodnotovych) {
        const Hodnotova& h = hodnotove[obsluha];
        TElement* cil = nullptr;
        switch (h.cil) {
            case Cil::Koren: cil = lhc; break;
            case Cil::Porost: cil = lhc->AktualniPorostVzdy(); break;
            case Cil::Skupina: cil = lhc->AktualniPorostniSkupinaVzdy(); break;
            case Cil::Etaz: cil = lhc->AktualniEtazVzdy(); break;
            case Cil::Drevina: cil = lhc->AktualniEtazVzdy()->DrevinaMN()->Drevina(); break;
            case Cil::Bezlesi: cil = lhc->AktualniBezlesiVzdy(); break;
            case Cil::Jiny: cil = lhc->AktualniJinyPozemekVzdy(); break;
            case Cil::DleSouboru: cil = cilDleSouboru(); break;
        }
        if (!cil) return;
        cil->SetPropertyValue(h.vlastnost ? h.vlastnost : h.sloupec, preved(h.prevod, hodnota));
        return;
    }
    // The row's own element and the stand may both need this value. BZL rows write it to both, PP
    // and PSK rows to the stand only, and JP rows to the other-land row, plus the stand when the
    // source is ZdrojIS97. The conversion comes first, so an invalid number is reported whatever
    // the file name is.
    if (obsluha == Z_MAJ) {
        const std::string cislo = preved(Prevod::Cele, hodnota);
        if (jeSouborJP(JmenoTextFile)) {
            lhc->AktualniJinyPozemekVzdy()->SetPropertyValue(jmeno, cislo);
            if (celek_->DruhZdroje() == ZdrojIS97) lhc->AktualniPorostVzdy()->SetPropertyValue(jmeno, cislo);
        } else if (jeSouborPP(JmenoTextFile) || jeSouborBZL(JmenoTextFile)) {
            lhc->AktualniPorostVzdy()->SetPropertyValue(jmeno, cislo);
            if (jeSouborBZL(JmenoTextFile)) lhc->AktualniBezlesiVzdy()->SetPropertyValue(jmeno, cislo);
        }
        return;
    }
    TPorost* porost = lhc->AktualniPorostVzdy();
    TEtaz* etaz = nullptr;
    switch (obsluha) {
        case Z_KATEGORIE:
        case Z_ORG_UROVEN: {
            const std::string text = ZeStandardu(hodnota);
            TLesniMnozina* mnozina = obsluha == Z_KATEGORIE ? static_cast<TLesniMnozina*>(porost->Kategorie1MN())
                                                            : static_cast<TLesniMnozina*>(porost->Org_UrovenMN());
            mnozina->RozdelJmenaDoPrvku(text, Oddelovac);
            mnozina->RozdelDoPrvku(obsluha == Z_KATEGORIE ? "KATEGORIE" : "ORG_UROVEN", text, Oddelovac);
            return;
        }
        case Z_POR_TEXT: {
            TStringListElement* radky = porost->POR_TEXT();
            // Only the first text is kept: once the stand has a line, later rows of the same stand
            // add nothing.
            if (radky && radky->MemberCount() == 0) radky->NextValue(ZeStandardu852(hodnota));
            return;
        }
        case Z_ETAZ_TEXT: {
            TPorostniSkupina* skupina = lhc->AktualniPorostniSkupinaVzdy();
            // The storey's text is appended, not assigned, so what the group's text already holds
            // stays in front of it.
            skupina->PSK_TEXT += " ETÁŽ: " + ZeStandardu852(hodnota);
            return;
        }
        case Z_DRUH_POZ:
            if (jeSouborJP(JmenoTextFile)) lhc->AktualniJinyPozemekVzdy()->DRUH_POZ = ZeStandardu(hodnota);
            return;
        default:
            break;
    }
    etaz = lhc->AktualniEtazVzdy();
    const std::string text = ZeStandardu(hodnota);
    switch (obsluha) {
        case Z_ZAL_DR: {
            if (text.empty()) return;
            TZalesneniMN* zal = etaz->ZalesneniMN();
            zal->RozdelJmenaDoPrvku(text, Oddelovac);
            zal->RozdelDoPrvku("ZAL_DR", text, Oddelovac);
            if (zal->MemberCount() == 0) return;
            // The members share one kind: the first member's if it is not blank, otherwise the
            // storey's. The storey's value is where the ZAL_DRUH case puts a kind that arrives
            // while there are no members, so the two columns may come in either order.
            auto* prvni = JakoTrida<TZalesneni>(zal->Member(0));
            const std::string druh = prvni ? txt::trim(prvni->ZAL_DRUH) : std::string();
            // This must be a copy. The loop below overwrites the first member's ZAL_DRUH, and a
            // view into it would be read while its source is being changed.
            const std::string spolecny(druh.empty() ? etaz->ZAL_DRUH.view() : std::string_view(prvni->ZAL_DRUH));
            for (TElement* clen : zal->Members())
                if (auto* z = JakoTrida<TZalesneni>(clen)) z->ZAL_DRUH = spolecny;
            return;
        }
        case Z_ZAL_DRUH: {
            if (text.empty()) return;
            TZalesneniMN* zal = etaz->ZalesneniMN();
            if (zal->MemberCount() == 0)
                etaz->SetPropertyValue("ZAL_DRUH", text);
            else
                zal->RozdelDoPrvku("ZAL_DRUH", text, Oddelovac);
            return;
        }
        case Z_ZAL_P: {
            TZalesneniMN* zal = etaz->ZalesneniMN();
            const auto plocha = txt::textToFloat(BezMezerNeboNula(text));
            if (plocha && *plocha > 0.001) zal->RozdelDoPrvku("ZAL_P", text, Oddelovac);
            // A single number for several members is a total, so it is handed to the set as a
            // whole. With two members and the text "2", SetPlochaZalesneni receives 2.0. Text
            // containing the separator does not get here.
            if (text.find(Oddelovac) == std::string::npos && !text.empty() && zal->MemberCount() > 1)
                zal->SetPlochaZalesneni(plocha ? *plocha : 0.0);
            return;
        }
        case Z_ZAL_DR_P: {
            TZalesneniMN* zal = etaz->ZalesneniMN();
            const std::string bez = BezMezer(text);
            // A lone zero carries no shares, so those already set are left alone.
            if (bez == "0") return;
            zal->RozdelDoPrvku("ZAL_DR_P", bez, Oddelovac);
            // Passing the total back through its setter makes the setter run with the new shares
            // in place, so this has to follow the split.
            zal->SetPlochaZalesneni(zal->PlochaZalesneni());
            return;
        }
        case Z_POSKOZ_D:
        case Z_POSKOZ_R: {
            if (text.empty()) return;
            TDrevina* drevina = etaz->DrevinaMN()->Drevina();
            // Damage belongs to a species. On a row whose abbreviation was empty there is none,
            // and the text is dropped.
            if (!drevina) return;
            TPoskozeniMN* poskozeni = drevina->PoskozeniMN();
            if (obsluha == Z_POSKOZ_D) {
                poskozeni->RozdelJmenaDoPrvku(text, Oddelovac);
                poskozeni->RozdelDoPrvku("POSKOZ_D", text, Oddelovac);
                return;
            }
            // Pairs the n-th piece of the text with the n-th damage member. With a comma as
            // separator, one existing member and the text "10,20", member 0 gets 10, then a second
            // member labelled "20" is created and gets 20.
            try {
                std::size_t i = 0;
                std::size_t zacatek = 0;
                for (;;) {
                    const std::size_t konec = text.find(Oddelovac, zacatek);
                    const std::string kus = text.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
                    // Only an empty last piece is skipped, so a trailing separator is harmless:
                    // "10,20," still yields two values. An empty piece in the middle goes on to
                    // the number conversion.
                    if (!(konec == std::string::npos && kus.empty())) {
                        const auto n = txt::textToInt(kus);
                        if (!n) throw std::invalid_argument(kus);
                        // Damage degrees may outnumber the damage kinds read so far. The missing
                        // member is created first, so that Member(i) has something to return.
                        if (i >= poskozeni->MemberCount()) poskozeni->NovyPrvekVzdy(kus);
                        if (auto* p = JakoTrida<TPoskozeni>(poskozeni->Member(i)))
                            p->SetPOSKOZ_R10(static_cast<std::int32_t>(*n));
                        ++i;
                    }
                    if (konec == std::string::npos) break;
                    zacatek = konec + Oddelovac.size();
                }
            } catch (const std::exception&) {
                // Caught here so that the message can show the whole text. Members filled before
                // the faulty piece keep their new values, and the rest of the row continues.
                platform::ui::message("Chyba při načítání POSKOZ_R10.=\"" + text + "\"");
            }
            return;
        }
        default:
            return;
    }
}

// --- Progress ------------------------------------------------------------------------------------------

std::string OznaceniRadkuStandardu(const TPrenasecZeStandarduData& ctenar) {
    std::string out;
    for (int k : {SloupecODD, SloupecDIL, SloupecPOR, SloupecPSK, SloupecETAZ, SloupecDR_ZKR}) {
        if (!out.empty()) out += ",";
        out += ZeStandardu(ctenar.HodnotaZnamehoSloupce(k));
    }
    return out;
}

// Label for rows below a stand that are not storeys, for example 12,A,1,Bezlesi "101". Any column
// other than SloupecBZL is labelled JINY.
std::string OznaceniRadkuStandardu(const TPrenasecZeStandarduData& ctenar, int jiny) {
    return ZeStandardu(ctenar.HodnotaZnamehoSloupce(SloupecODD)) + "," +
           ZeStandardu(ctenar.HodnotaZnamehoSloupce(SloupecDIL)) + "," +
           ZeStandardu(ctenar.HodnotaZnamehoSloupce(SloupecPOR)) + "," +
           (jiny == SloupecBZL ? "Bezlesi \"" : "JINY \"") + ZeStandardu(ctenar.HodnotaZnamehoSloupce(jiny)) + "\"";
}

// Shows every text but handles pending interface events at most once per 50 ms, so that a long
// load stays responsive without spending its time there. Calls at 0, 20 and 60 ms after a pause
// handle events at 0 and 60.
void ZobrazPrubehStandardu(const std::string& text, TextovePole* pole) {
    using hodiny = std::chrono::steady_clock;
    // One time stamp serves all callers and fields, and a steady clock keeps the interval right
    // when the system time is changed.
    static hodiny::time_point posledni{};
    if (pole) pole->zobrazText(text);
    const auto ted = hodiny::now();
    if (ted - posledni >= std::chrono::milliseconds(50)) {
        // Stored before the events are handled, so a call made from within one of them less than
        // 50 ms later does not start another round.
        posledni = ted;
        platform::ui::processEvents();
    }
}

// Lists which class and property each column of the value table is written to. Columns with rules
// of their own are not included.
std::vector<CilSloupceStandardu> CileSloupcuStandardu() {
    std::vector<CilSloupceStandardu> out;
    for (const Hodnotova& h : hodnotove) {
        const char* trida = "";
        switch (h.cil) {
            case Cil::Koren: trida = "TLHC"; break;
            case Cil::Porost: trida = "TPorost"; break;
            case Cil::Skupina: trida = "TPorostniSkupina"; break;
            case Cil::Etaz: trida = "TEtaz"; break;
            case Cil::Drevina: trida = "TDrevina"; break;
            case Cil::Bezlesi: trida = "TBezlesi"; break;
            case Cil::Jiny: trida = "TJinyPozemek"; break;
            case Cil::DleSouboru:
                // The target depends on the file being read, so such a column yields one entry for
                // each possible class: KVAL_P appears three times.
                for (const char* t : {"TPorostniSkupina", "TBezlesi", "TJinyPozemek"})
                    out.push_back({h.sloupec, t, h.vlastnost ? h.vlastnost : h.sloupec});
                // Continues the outer loop over the table, which skips the common push_back below;
                // a break here would add a fourth entry with an empty class name.
                continue;
        }
        out.push_back({h.sloupec, trida, h.vlastnost ? h.vlastnost : h.sloupec});
    }
    return out;
}

void registerImportStandardu() { RegisterElementClass(TImportStandardPP_FST::staticClass()); }

}  // namespace forest
