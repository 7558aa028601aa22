// Codes of the plan tree looked up in the code lists: names of codes from the
// customer schema, the code-list container and the code-list hub, in that
// order where a name has several sources; code conversions.
#include <memory>
#include <stdexcept>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamKPV.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/Lescisel.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// Treats a missing set and an empty one alike, so that look-ups move on to their next source in
// both cases.
bool maRadky(TEntity* mnozina) { return mnozina && mnozina->MemberCount() > 0; }

// Folds a missing container and a missing customer schema into one null, so callers have a single
// test.
TCiselnikyKPV* ciselnikyKPV(TLesniPrvek& prvek) {
    TCiselVamir* cisel = prvek.ciselVamir();
    return cisel ? cisel->CiselnikyKPV() : nullptr;
}

// A look-up answer that is a marker of a missing table, row or column.
bool jeZnacka(const std::string& text) { return text.find("*zz") != std::string::npos; }

}  // namespace

// The common way into the hub's tables. Without a hub the answer is empty; with one, a miss is
// reported the way HodnotaZCiselniku does it, which can be a marker text.
std::string NazevZCiselniku(TObecnyLesniPrvek& prvek, TabulkaCiselniku tabulka, std::string_view kod,
                            std::string_view klic, std::string_view vysledek) {
    tciselnik* hub = prvek.Ciselnik();
    if (!hub) return {};
    return HodnotaZCiselniku(hub->Tabulka(tabulka), klic, kod, vysledek);
}

std::int32_t TLHC::LHC_KOD_XML() {
    // A customer export maps the state code to the customer's, an export for
    // the state administration the customer's code back.
    const char* soubor;
    const char* klic;
    const char* vysledek;
    // The size of the code tells its kind: from 10000 up it is the state's, below that the
    // customer's. A customer export translates 123456 but returns 1234 as it is; for the state
    // administration it is the other way round.
    if (ExportProKPV && LHC_KOD > 9999) {
        soubor = "LHC_KPV.DB";
        klic = "LHC_KOD";
        vysledek = "LHC_KOD_KPV";
    } else if (!ExportProKPV && LHC_KOD < 10000) {
        soubor = "LHC_SSL_KPV.DB";
        klic = "LHC_KOD_KPV";
        vysledek = "LHC_KOD";
    } else {
        return LHC_KOD;
    }
    try {
        // Opened directly from the program's "ciselnik" folder, so the translation works without a
        // code-list hub.
        auto tabulka = std::make_shared<platform::db::Table>();
        tabulka->setDatabaseName((platform::fs::programDir() / "ciselnik").string());
        tabulka->setTableName(soubor);
        tabulka->setReadOnly(true);
        tabulka->open();
        const std::string hodnota = HodnotaZCiselniku(tabulka, klic, std::to_string(LHC_KOD), vysledek);
        // Only a numeric answer is accepted. A marker or an empty text is no number and falls
        // through to the message below.
        if (const auto kod = txt::textToInt(txt::trim(hodnota))) return static_cast<std::int32_t>(*kod);
    } catch (const std::exception&) {
        // reported below
    }
    // Once per run: an export reads the code for every element it writes.
    static bool ohlaseno = false;
    if (!ohlaseno) {
        ohlaseno = true;
        platform::ui::message(
            "V tabulce \"\\ciselnik\\LHC_KPV.DB\" není uveden LHC_KOD A LHC_KOD_KPV exportovaného LHC. V XML bude "
            "uveden LHC_KOD pro státní správu.");
    }
    // Without a translation the export goes on with the stored code.
    return LHC_KOD;
}

// --- Areal elements: cadastre, office, nature protection --------------------------------

std::string TLesniPlosnyPrvek::NazevKatastru() {
    // The size of KU_KOD picks the tables: above 10000000 the customer schema, the container's set
    // and tb_Katastry are tried in turn, otherwise only tb_KU6a. The first source that exists
    // gives the answer, even if it does not know the code. "xx" means that there was no source.
    const std::string kod = std::to_string(KU_KOD);
    if (KU_KOD > 10000000) {
        if (TCiselVamir* cisel = ciselVamir()) {
            if (TCiselnikyKPV* kpv = cisel->CiselnikyKPV()) return kpv->NazevKatastru(kod);
            if (maRadky(cisel->KatastryMN())) return HodnotaPodleKlice(cisel->KatastryMN(), "KOD", kod, "POPIS");
        }
        if (Ciselnik()) return NazevZCiselniku(*this, TabulkaCiselniku::tb_Katastry, kod);
    } else if (Ciselnik()) {
        return NazevZCiselniku(*this, TabulkaCiselniku::tb_KU6a, kod);
    }
    return "xx";
}

std::int32_t TLesniPlosnyPrvek::ORPDleKU_KOD() {
    const std::string orp = NazevZCiselniku(*this, TabulkaCiselniku::tb_Katastry, std::to_string(KU_KOD), "Kod", "ORP");
    // A marker means that the look-up failed, and 0 then stands for an unknown ORP.
    return jeZnacka(orp) ? 0 : CeleCisloZTextu(orp);
}

std::string TLesniPlosnyPrvek::LES_URAD_Nazev() {
    // Office codes from 200000 up are looked up in tb_ORP, lower ones in tb_LDU; KRAJ uses the
    // same limit.
    return NazevZCiselniku(*this, LLES_URAD > 199999 ? TabulkaCiselniku::tb_ORP : TabulkaCiselniku::tb_LDU,
                           std::to_string(LLES_URAD));
}

// Keeps what follows the last "-", so "12-Abc" gives "Abc"; a name without the sign comes back
// whole.
std::string TLesniPlosnyPrvek::LES_URAD_NazevBezCisla() {
    const std::string nazev = LES_URAD_Nazev();
    return nazev.find('-') == std::string::npos ? nazev : TextZaPoslednimZnakem(nazev, U'-');
}

// "*++" stands for an unknown region: an office code below 200000, no hub, an empty answer, one
// with "*" in it, or an exception. Callers get this mark and never the table's own marker.
std::string TLesniPlosnyPrvek::KRAJ() {
    if (LLES_URAD <= 199999 || !Ciselnik()) return "*++";
    try {
        const std::string kraj =
            txt::trim(NazevZCiselniku(*this, TabulkaCiselniku::tb_ORP, std::to_string(LLES_URAD), "Kod", "KN"));
        if (kraj.empty() || kraj.find('*') != std::string::npos) return "*++";
        // Three region codes are replaced by the form ending in 0; the others pass as the table
        // has them.
        if (kraj == "CZ011") return "CZ010";
        if (kraj == "CZ021") return "CZ020";
        if (kraj == "CZ081") return "CZ080";
        return kraj;
    } catch (const std::exception&) {
        return "*++";
    }
}

std::string TLesniPlosnyPrvek::PLTDleLT() {
    tciselnik* hub = Ciselnik();
    // Without a hub the answer is this text and not an empty one.
    return hub ? PLTPodleLesnihoTypu(LT, hub->tb_PLT_LT()) : "není čísel";
}

std::string TLesniPlosnyPrvek::PO_Nazev() { return NazevZCiselniku(*this, TabulkaCiselniku::tb_PO, std::to_string(PO_KOD)); }
std::string TLesniPlosnyPrvek::CHKO_Nazev() {
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_CHKO, std::to_string(CHKO_KOD));
}
// CHKO and NP zones share the table tb_ZONA; only the code field differs.
std::string TLesniPlosnyPrvek::CHKO_Z_Nazev() {
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_ZONA, std::to_string(CHKO_Z_KOD));
}
std::string TLesniPlosnyPrvek::NP_Nazev() { return NazevZCiselniku(*this, TabulkaCiselniku::tb_NP, std::to_string(NP_KOD)); }
std::string TLesniPlosnyPrvek::NP_Z_Nazev() {
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_ZONA, std::to_string(NP_Z_KOD));
}
std::string TLesniPlosnyPrvek::PP_Nazev() { return NazevZCiselniku(*this, TabulkaCiselniku::tb_PP, std::to_string(PP_KOD)); }
std::string TLesniPlosnyPrvek::PR_Nazev() { return NazevZCiselniku(*this, TabulkaCiselniku::tb_PR, std::to_string(PR_KOD)); }

// The SCHU names live in the container's SCHU set only; empty while it has none.
std::string TLesniPlosnyPrvek::SCHU_Nazev() {
    TCiselVamir* cisel = ciselVamir();
    TCisSCHUMN* schu = cisel ? cisel->CisSCHUMN() : nullptr;
    return maRadky(schu) ? HodnotaPodleKlice(schu, "SCHU_KOD", std::to_string(SCHU_KOD), "SCHU_NAZEV") : std::string();
}

namespace {
// `i` counts from 0. Past the end of the set the answer is empty, so a caller can step through the
// names without knowing the count.
std::string nazevRadku(TLesniPlosnyPrvek& p, TNasobny_LongIntMN* mnozina, TabulkaCiselniku tabulka, int i) {
    TNasobny_LongInt* radek = mnozina->DlePoradi(i);
    return radek ? NazevZCiselniku(p, tabulka, std::to_string(radek->GetCISLO_LongInt())) : std::string();
}
}  // namespace

std::string TLesniPlosnyPrvek::EVL_Nazev(int i) { return nazevRadku(*this, EVL_KODmn(), TabulkaCiselniku::tb_EVL, i); }
std::string TLesniPlosnyPrvek::NPP_Nazev(int i) { return nazevRadku(*this, NPP_KODmn(), TabulkaCiselniku::tb_NPP, i); }
std::string TLesniPlosnyPrvek::NPR_Nazev(int i) { return nazevRadku(*this, NPR_KODmn(), TabulkaCiselniku::tb_NPR, i); }

// --- Owners and forest managers -------------------------------------------------------------

namespace {

// The owner's name from the customer schema or the owner register, when
// the container gives one.
bool nazevMajetkuZKontejneru(TLesniPrvek& prvek, std::int32_t kod, std::int32_t druh, std::string& nazev) {
    // True means that the container has a source for owners, not that the name was found: an
    // unknown code still ends the search, and the hub is not asked.
    TCiselVamir* cisel = prvek.ciselVamir();
    if (!cisel) return false;
    if (TCiselnikyKPV* kpv = cisel->CiselnikyKPV()) {
        // The customer schema needs the owner's code together with its kind, while the register
        // below is searched by the code alone.
        nazev = kpv->NazevMajetku(std::to_string(kod), std::to_string(druh));
        return true;
    }
    if (maRadky(cisel->MajetkyMN())) {
        nazev = HodnotaPodleKlice(cisel->MajetkyMN(), "MAJ_KOD_C", std::to_string(kod), "MAJ_NAZ_C");
        return true;
    }
    return false;
}

}  // namespace

// Container first, then the hub's table. Unlike the stand's method of the same name, it gives an
// empty name without a message when there is no hub.
std::string TLesniPlosnyNeporostniPrvek::MAJ_NAZ() {
    std::string nazev;
    if (nazevMajetkuZKontejneru(*this, MAJ_KOD, MAJ_DRUH, nazev)) return nazev;
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_Majetky, std::to_string(MAJ_KOD), "MAJ_KOD", "MAJ_NAZ");
}

std::string TPorost::MAJ_NAZ() {
    std::string nazev;
    if (nazevMajetkuZKontejneru(*this, MAJ_KOD, MAJ_DRUH, nazev)) return nazev;
    // Reached only when the container gave no source either. The flag sits in the model's state,
    // so all stands share the single message.
    if (!Ciselnik()) {
        // Once per run: an export reads the name of every stand.
        if (!Stav().OhlasenMajetekBezCiselniku) {
            Stav().OhlasenMajetekBezCiselniku = true;
            platform::ui::message("Jak muze byt tady nil???");
        }
        return {};
    }
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_Majetky, std::to_string(MAJ_KOD), "MAJ_KOD", "MAJ_NAZ");
}

// Files the name in the container's owner register under the stand's MAJ_KOD, where MAJ_NAZ can
// find it later. MAJ_KOD and MAJ_DRUH must therefore be set before this call. Without a container
// the name is dropped.
void TPorost::SetMAJ_NAZ_xml(const std::string& nazev) {
    TCiselVamir* cisel = ciselVamir();
    TmajetkyMN* majetky = cisel ? cisel->MajetkyMN() : nullptr;
    if (!majetky) return;
    // The count shows whether NovyPrvek really added a row. If the set did not grow, the current
    // row is an older one and must not be overwritten.
    const std::size_t pred = majetky->MemberCount();
    majetky->NovyPrvek(std::to_string(MAJ_KOD));
    auto* radek = JakoTrida<Tmajetky>(majetky->AktualniPrvek());
    if (!radek || majetky->MemberCount() == pred) return;
    radek->MAJ_KOD_C = std::to_string(MAJ_KOD);
    radek->MAJ_DRUH_C = std::to_string(MAJ_DRUH);
    radek->MAJ_NAZ_C = nazev;
}

// The manager's code as the owner register gives it for this stand's owner and place. The stored
// OLH_98 is used when there is no register or its answer is blank.
std::string TPorost::OLH_98_Cteni() {
    TCiselVamir* cisel = ciselVamir();
    if (!cisel || !maRadky(cisel->MajetkyMN())) return OLH_98;
    TDilec* dilec = OwnerDilec();
    TOddeleni* odd = dilec ? dilec->OwnerOddeleni() : nullptr;
    // A stand without parents is still looked up, with compartment 0 and an empty sub-compartment.
    const std::string olh =
        cisel->MajetkyMN()->OLHProPorost(std::to_string(MAJ_DRUH), std::to_string(MAJ_KOD), odd ? odd->GetODD() : 0,
                                         dilec ? dilec->GetDIL() : std::string(), por_, "");
    return txt::trim(olh).empty() ? OLH_98.str() : olh;
}

// The licence number of the stand's manager in the managers' table (the
// column CIS_LIC, else OLH_LIC); the stored number when the table has no row
// for the manager.
std::string TPorost::OLH_LIC_Cteni() {
    tciselnik* hub = Ciselnik();
    TTabulka tabulka = hub ? hub->tb_OLH() : TTabulka{};
    if (!tabulka) return OLH_LIC;
    try {
        // The table must be open before its columns can be asked for in the next step.
        if (!tabulka->active()) tabulka->open();
        const char* sloupec = tabulka->hasField("CIS_LIC") ? "CIS_LIC" : "OLH_LIC";
        // Searches by the manager from OLH_98_Cteni, so the licence belongs to the manager the
        // register names, not necessarily to the stored one.
        const std::string lic = HodnotaZCiselniku(tabulka, "Kod", OLH_98_Cteni(), sloupec);
        // Any "*" in the answer is taken as a marker of a failed look-up, and the stored number is
        // used.
        return lic.find('*') != std::string::npos ? OLH_LIC.str() : lic;
    } catch (const std::exception&) {
        return OLH_LIC;
    }
}

// Asks the customer schema, then the container's list of managers, then the hub. As elsewhere, the
// first source present decides, even if it lacks the code.
std::string TPorost::OLH_nazev() {
    const std::string olh = OLH_98_Cteni();
    if (TCiselnikyKPV* kpv = ciselnikyKPV(*this)) return kpv->JmenoOLH(olh);
    if (TCiselVamir* cisel = ciselVamir(); cisel && maRadky(cisel->SeznamOLH()))
        return HodnotaPodleKlice(cisel->SeznamOLH(), "KOD", olh, "JMENO");
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_OLH, olh);
}

// Differs from OLH_nazev in two ways: the customer schema is not asked, and for a source of kind 6
// the container's list is passed over in favour of the hub.
std::string TPorost::OLH_99() {
    const std::string olh = OLH_98_Cteni();
    if (DruhZdroje() != 6)
        if (TCiselVamir* cisel = ciselVamir(); cisel && maRadky(cisel->SeznamOLH()))
            return HodnotaPodleKlice(cisel->SeznamOLH(), "KOD", olh, "JMENO");
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_OLH, olh);
}

// With a customer schema present the search ends there, and for level 3 it answers with a fixed
// text instead of a name.
std::string TPorost::ORG_UROVENn_nazev(int n) {
    const std::string kod = ORG_UROVENn(n);
    if (TCiselVamir* cisel = ciselVamir()) {
        if (TCiselnikyKPV* kpv = cisel->CiselnikyKPV())
            return n == 3 ? std::string("ORG_UROVEN3 neumím") : kpv->PopisOrgUrovne(std::to_string(n), kod);
        // The container's sets are used only when set 1 has rows and, for level 3, set 2 as well;
        // otherwise the hub's tables answer.
        const bool sady = maRadky(cisel->OrgUrMN(1)) && (n < 3 || maRadky(cisel->OrgUrMN(2)));
        if (sady) return HodnotaPodleKlice(cisel->OrgUrMN(n), "KOD", kod, "POPIS");
    }
    static constexpr TabulkaCiselniku Tabulky[] = {TabulkaCiselniku::Tb_OrgUr1, TabulkaCiselniku::Tb_OrgUr2,
                                                   TabulkaCiselniku::Tb_OrgUr3};
    // The range test guards the array index: n = 1 reads Tabulky[0], and a level outside 1 to 3
    // gives an empty text.
    return n >= 1 && n <= 3 ? NazevZCiselniku(*this, Tabulky[n - 1], kod) : std::string();
}

// Joined with "/" like the codes in ZvlStVcetnePrekryvu, so names and codes can be read side by
// side.
std::string TPorost::ZVL_STATUT_nazev() { return ZvlStMN()->SeznamHodnotProperty("ZVL_STATUT_nazevZkr", "/"); }

// The owner is read from the stand above the group, so a change there shows at once; a group
// outside a stand answers 0.
std::int32_t TPorostniSkupina::MAJ_KOD() {
    TPorost* por = OwnerPorost();
    return por ? por->MAJ_KOD : 0;
}

std::int32_t TPorostniSkupina::MAJ_DRUH() {
    TPorost* por = OwnerPorost();
    return por ? por->MAJ_DRUH : 0;
}

// --- Storey ----------------------------------------------------------------------------------

std::string TEtaz::HS_nazev() {
    const std::string hs = std::to_string(HS);
    // The container's sets of this storey win over the hub's table as soon as they have a row.
    if (TCiselVamir* cisel = ciselVamir(); cisel && maRadky(cisel->CisHsMN()))
        return HodnotaPodleKlice(cisel->CisHsMN(), "CISLO_HS", hs, "NAZEV_HS");
    return NazevZCiselniku(*this, TabulkaCiselniku::Tb_HS, hs, "CISLO_HS", "NAZEV_HS");
}

// --- Species, damage and afforestation rows ---------------------------------------------------

std::string TDrevina::DR_NAZ() {
    const std::string zkratka = DR_ZKR();
    if (zkratka.empty()) return {};
    tciselnik* hub = Ciselnik();
    // Without a hub the abbreviation itself serves as the name, so there is still something to
    // show.
    return hub ? HodnotaZCiselniku(hub->tb_DrevCis(), "CKOD", zkratka, "POPIS_CS") : zkratka;
}

std::string TDrevina::Nazev_nemecky() {
    const std::string zkratka = DR_ZKR();
    return zkratka.empty() ? std::string()
                           : NazevZCiselniku(*this, TabulkaCiselniku::tb_DrevCis, zkratka, "CKOD", "POP_NEMEC");
}

namespace {
// Prefers the short code in KOD_NEM and falls back to the full name in POP_NEMEC when that column
// is blank. Species and afforestation rows share it and differ only in where the abbreviation
// comes from.
std::string zkratkaNeboNazevNemecky(TObecnyLesniPrvek& prvek, const std::string& zkratka) {
    if (zkratka.empty()) return {};
    const std::string kod =
        txt::trim(NazevZCiselniku(prvek, TabulkaCiselniku::tb_DrevCis, zkratka, "CKOD", "KOD_NEM"));
    return kod.empty() ? NazevZCiselniku(prvek, TabulkaCiselniku::tb_DrevCis, zkratka, "CKOD", "POP_NEMEC") : kod;
}
}  // namespace

std::string TDrevina::Zkratka_nebo_Nazev_nemecky() { return zkratkaNeboNazevNemecky(*this, DR_ZKR()); }

std::string TZalesneni::ZAL_DR_zkratka_nebo_nazev_nemecky() { return zkratkaNeboNazevNemecky(*this, ZAL_DR()); }

// No abbreviation or a blank column gives 0, but any other answer that is not a whole number, a
// marker among them, throws std::invalid_argument, so callers have to be ready for it.
std::int32_t TDrevina::Cislo_SLHP() {
    const std::string zkratka = DR_ZKR();
    if (zkratka.empty()) return 0;
    const std::string cislo =
        BezMezer(NazevZCiselniku(*this, TabulkaCiselniku::tb_DrevCis, zkratka, "CKOD", "Cislo_SLHP"));
    if (cislo.empty()) return 0;
    const auto n = txt::textToInt(cislo);
    // textToInt can give numbers wider than 32 bits; the limits are checked here so that the cast
    // below cannot change the value.
    if (!n || *n < INT32_MIN || *n > INT32_MAX) throw std::invalid_argument("'" + cislo + "' is not a valid integer value");
    return static_cast<std::int32_t>(*n);
}

// Turns the stored zone into the one to show: "01" gives "0/1", empty gives "0", and for a source
// of kind 6 "4a" and "4b" give "4" and "hol" gives "0". The field itself changes only by losing
// its blanks.
std::string TDrevina::IMISE_Cteni() {
    // The stored text is kept without blanks; the element is not marked edited.
    if (IMISE.view().find(' ') != std::string_view::npos) IMISE = BezMezer(IMISE);
    if (IMISE == "01") return "0/1";
    if (IMISE.empty()) return "0";
    // Only these zones read differently for a source of kind 6; asking for
    // the kind walks up the tree, so the zone is tested first.
    if ((IMISE == "4a" || IMISE == "4b") && DruhZdroje() == 6) return "4";
    if (IMISE == "hol" && DruhZdroje() == 6) return "0";
    return IMISE.str();
}

// The reverse of the reading: "0/1", also written with blanks, is stored as "01". Other values are
// stored as given, and their blanks go at the first IMISE_Cteni.
void TDrevina::SetIMISE(const std::string& imise) { IMISE = BezMezer(imise) == "0/1" ? "01" : imise; }

// The name from tb_posk followed by the extent: a name "x" with POSKOZ_R 30 gives "x -30%".
std::string TPoskozeni::POSKOZ_Slovne() {
    return NazevZCiselniku(*this, TabulkaCiselniku::tb_posk, std::to_string(poskozD_)) + " -" +
           std::to_string(POSKOZ_R) + "%";
}

// Needs no code list: code 4 with 30 gives "4-30%".
std::string TPoskozeni::POSKOZ_ciselne() const {
    return std::to_string(poskozD_) + "-" + std::to_string(POSKOZ_R) + "%";
}

}  // namespace forest
