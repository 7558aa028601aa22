// Recomputation of the species rows' stocks and fellings and of the storeys'
// areas after a change.  Each operation works on the stored with-bark values
// (the without-bark switch suspended) and keeps what was entered by hand.
// The dialogs first: their PopisTabulky is a type, the code lists' a function.
#include "forest/base/SdileneDialogy.h"
#include "forest/model/E_LesOddPrepocty.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "forest/base/Lescisel.h"
#include "forest/model/Dreviny.h"
#include "forest/model/IndexDreviny.h"
#include "forest/model/MensuracniPomucky.h"
#include "forest/model/ObjemoveRovnice.h"
#include "framework/StrHelpers.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;
using model_detail::ZaokrouhliNaInt;

namespace {

void zprava(const std::string& text) { platform::ui::message(text); }

// A blue property marks a value entered by hand. The recomputations take it as their starting
// point or leave it alone.
bool modra(TElement* e, std::string_view jmeno) { return BarvaJeModra(BarvaVlastnosti(e, jmeno)); }
bool prepocitatelna(TElement* e, std::string_view jmeno) {
    return BarvaDovolujePrepocet(BarvaVlastnosti(e, jmeno));
}

double setiny(double x) { return ZaokrouhliNaRad(-2, x); }

// Accepts a null storey, so plochaSkupiny gives 0 both without a storey and without a group;
// callers that divide by the area test it first.
TPorostniSkupina* skupina(TEtaz* e) { return e ? e->OwnerPorostniSkupina() : nullptr; }
double plochaSkupiny(TEtaz* e) {
    TPorostniSkupina* p = skupina(e);
    return p ? p->Plocha() : 0.0;
}

template <class T>
std::vector<T*> radky(TLesniMnozina& m) {
    std::vector<T*> v;
    v.reserve(m.MemberCount());
    for (TElement* clen : m.Members())
        if (auto* r = JakoTrida<T>(clen)) v.push_back(r);
    return v;
}
std::vector<TDrevina*> dreviny(TEtaz& e) { return radky<TDrevina>(*e.DrevinaMN()); }
std::vector<TEtaz*> etaze(TPorostniSkupina& p) { return radky<TEtaz>(*p.EtazMN()); }

// What the built-in tables give for a row's diameter and height: the table
// stock per hectare (unrounded), the mean-stem volume, the basal area per
// hectare and the mean tree volume of the species group.  A storey's
// recomputation takes them once per row.
struct Mensurace {
    double zasoba = 0;
    double stredniKmen = 0;
    double zakladna = 0;
    double hmota = 0;
};

Mensurace mensurace(TDrevina& d, const TTabulka& tabulkaDrevin) {
    const TabulkoveObjemyVysledek o = TabulkoveObjemy(d.GetDR_ZKR(), d.TLOUSTKA, d.VYSKA);
    Mensurace m;
    m.zasoba = static_cast<double>(o.T);
    m.stredniKmen = static_cast<double>(o.M);
    // Without a usable mean stem or table volume the basal area stays 0, which the functions below
    // treat as not available.
    if (o.M > 0.0001L && o.V != 0) {
        const long double dd = d.TLOUSTKA;
        // The factor dd * dd / 40000 * 3.14159 is the cross-section in square metres of a stem
        // whose diameter is in centimetres: 20 gives 0.0314.
        m.zakladna = static_cast<double>(o.Z / o.V * (dd * dd / 40000) * 3.14159L);
    }
    // The group's volume is rounded to hundredths here, so stocks computed from stem counts use
    // the rounded figure.
    m.hmota = txt::roundHalfEven(HmotaStromuDleSkupiny(tabulkaDrevin, d.DR_ZKR(), d.TLOUSTKA, d.VYSKA), 2);
    return m;
}
Mensurace mensurace(TDrevina& d) {
    tciselnik* hub = d.Ciselnik();
    // Without a code list an empty table is passed; the other three values do not depend on it.
    return mensurace(d, hub ? hub->tb_DrevCis() : TTabulka{});
}

// The table stock is scaled by the share in percent and by the stocking in tenths: 400 with ZAST
// 50 and ZAKM 8 gives 160. Without a storey the result is 0.
std::int32_t zasobaHaZTabulek(TDrevina& d, const Mensurace& m) {
    TEtaz* e = d.OwnerEtaz();
    return ZaokrouhliNaInt(m.zasoba * d.ZAST / 100.0 * (e ? e->ZAKM : 0) / 10.0);
}
// The area is multiplied in before the single rounding, so the total may differ from the rounded
// hectare stock times the area: table stock 401, share 50, stocking 8 and area 2.5 give 401, while
// 160 * 2.5 would give 400.
std::int32_t zasobaCelZTabulek(TDrevina& d, const Mensurace& m) {
    TEtaz* e = d.OwnerEtaz();
    return ZaokrouhliNaInt(m.zasoba * d.ZAST / 100.0 * (e ? e->ZAKM : 0) / 10.0 * plochaSkupiny(e));
}

std::int32_t pocetKmenu(TDrevina& d, const Mensurace& m) {
    if (m.hmota <= 0.0001) return 0;
    if (m.stredniKmen <= 0.0001) {
        // The flag lives in the shared state, so the message appears once and not for each row of
        // a large recomputation.
        if (!Stav().OhlasenPocetKmenuBezHmoty) {
            Stav().OhlasenPocetKmenuBezHmoty = true;
            platform::ui::message("U dřeviny " + d.CeleOznaceni() +
                                  " nelze spočítat počet kmenů: tabulky nedávají objem středního kmene. Počet kmenů je 0.");
        }
        return 0;
    }
    return ZaokrouhliNaInt(d.ZasCel / m.stredniKmen);
}

// The basal area that belongs to the stock per hectare (a whole number).
double zakladnaZeZasoby(TDrevina& d, const Mensurace& m, double mez) {
    // The table basal area is scaled by the ratio of actual to table stock: 150 against 300 with a
    // table value of 30 gives 15. ZasHa must be current, and mez is the table stock at or below
    // which the ratio is not formed.
    if (d.ZasTabHa <= mez) return 0;
    return ZaokrouhliNaInt(d.ZasHa / static_cast<double>(d.ZasTabHa) * m.zakladna);
}
double zakladnaZeZastoupeni(TDrevina& d, const Mensurace& m, TEtaz& e) {
    // For rows led by their share the stock is not used: 30 with stocking 8 and share 50 gives 12.
    return ZaokrouhliNaInt(m.zakladna * e.ZAKM / 10.0 * d.ZAST / 100.0);
}

bool jePodleZastoupeni(TZpZadZas druh) { return druh == dleZast || druh == dleZastVolne; }

}  // namespace

// --- Species row: values computed on read -------------------------------------------------

std::int32_t VypoctenaDR_ZAS_HAzTabulek(TDrevina& d) { return zasobaHaZTabulek(d, mensurace(d, {})); }

// An empty species table is enough, because only the table stock is used and hmota is not.
std::int32_t VypoctenaDR_ZAS_CELzTabulek(TDrevina& d) { return zasobaCelZTabulek(d, mensurace(d, {})); }

std::int32_t KontrolniDR_ZAS_HA(TDrevina& d) {
    // The without-bark switch stays suspended until this object is destroyed at the end of the
    // function.
    PozastaveniBezKury sKurou;
    // Blank or 0 means computed from the tables, 1, 4 and 6 return the stored hectare stock, and 2
    // and 3 divide the stored total by the group's area. If that area is too small, control falls
    // through to the message and the table value.
    const std::string druh = txt::trim(d.ZPZADZAS);
    if (druh.empty() || druh == "0") return VypoctenaDR_ZAS_HAzTabulek(d);
    if (druh == "1" || druh == "4" || druh == "6") return d.ZasHa;
    if (druh == "2" || druh == "3") {
        const double plocha = plochaSkupiny(d.OwnerEtaz());
        if (plocha > 0.001) return ZaokrouhliNaInt(d.ZasCel / plocha);
    }
    zprava(d.CeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_HA z tabulek.");
    return VypoctenaDR_ZAS_HAzTabulek(d);
}

std::int32_t KontrolniDR_ZAS_CEL(TDrevina& d) {
    PozastaveniBezKury sKurou;
    const std::string druh = txt::trim(d.ZPZADZAS);
    if (druh.empty() || druh == "0") return VypoctenaDR_ZAS_CELzTabulek(d);
    // The reverse of KontrolniDR_ZAS_HA: the hectare stock is multiplied by the area, so no test
    // for zero is needed and a missing group gives 0.
    if (druh == "1" || druh == "4") return ZaokrouhliNaInt(d.ZasHa * plochaSkupiny(d.OwnerEtaz()));
    if (druh == "2" || druh == "3") return d.ZasCel;
    zprava(d.CeleOznaceni() + "Chybný zp.zad.zas.-Počítám DR_ZAS_CEL z tabulek.");
    return VypoctenaDR_ZAS_CELzTabulek(d);
}

std::int32_t SpocteneN_ProcentoTV(TDrevina& d) {
    TEtaz* e = d.OwnerEtaz();
    TPorostniSkupina* p = skupina(e);
    // The second character of LT goes into the lookup; a blank stands for a missing group or a
    // shorter text.
    const char pismeno = p && p->LT.size() >= 2 ? p->LT[1] : ' ';
    // The last two arguments are the row's own share and the rest up to 100. A missing storey
    // enters as stocking 0 and age 0.
    return ProcentoTVzTabulek(d.GetDR_ZKR(), e ? e->ZAKM : 0, e ? e->VEK : 0, pismeno, d.BON_A, d.ZAST,
                              100 - d.ZAST);
}

std::int32_t SpocteneN_ObjemHaTV(TDrevina& d) {
    // The stock is read through CtiZasobu and the bark switch is not suspended here, unlike in the
    // recomputations that write values.
    return ZaokrouhliNaInt(SpocteneN_ProcentoTV(d) * static_cast<double>(d.CtiZasobu(d.ZasHa)) / 100.0);
}

std::int32_t SpocteneDR_TV(TDrevina& d) {
    return ZaokrouhliNaInt(SpocteneN_ProcentoTV(d) * static_cast<double>(d.CtiZasobu(d.ZasCel)) / 100.0);
}

std::int32_t KontrolniN_ObjemHaTV(TDrevina& d) {
    // Code 1 derives the hectare volume from the percentage, 3 from the total and the thinning
    // area, and other codes return the stored volume.
    const std::string druh = txt::trim(d.ZpZadTV);
    if (druh == "1") return ZaokrouhliNaInt(d.CtiZasobu(d.ZasHa) / 100.0 * d.N_ProcentoTV);
    if (druh == "3") {
        TEtaz* e = d.OwnerEtaz();
        if (!e || e->TV_P < 0.001) return 0;
        return ZaokrouhliNaInt(d.CtiZasobu(d.TV) / e->TV_P);
    }
    return d.CtiZasobu(d.ObjemHaTV);
}

TZpZadTV ZpZadTVT(TDrevina& d) {
    // Text that is not a number, blank text and numbers other than 2 and 3 count as entry by
    // percentage.
    const auto n = txt::textToInt(txt::trim(d.ZpZadTV));
    if (n && *n == 2) return TVDleHA;
    if (n && *n == 3) return TVDleCEL;
    return TVDleProc;
}

// The stored code is one greater than the enumerator, so renumbering the enum would change the
// meaning of saved rows.
void SetZpZadTVT(TDrevina& d, TZpZadTV druh) { d.ZpZadTV = std::to_string(static_cast<int>(druh) + 1); }

TZpZadZas ZpZadZasT(TDrevina& d) {
    // Where the row has properties, their colours decide and the stored code is not read. The
    // first blue one in this order wins: with both DR_ZAS_HA and ZAST blue the result is dleVsHA.
    if (MaVlastnosti(&d)) {
        if (modra(&d, "VYCETNI_ZAKLADNA")) return DleKrZak;
        if (modra(&d, "POCET_KMENU")) return DleKmenu;
        if (modra(&d, "DR_ZAS_CEL")) return dleVsCel;
        if (modra(&d, "DR_ZAS_HA")) return dleVsHA;
        if (modra(&d, "ZAST")) return dleZast;
        return dleNevim;
    }
    const std::int32_t n = CeleCisloZTextu(d.ZPZADZAS);
    // The range test comes before the cast, so an unexpected code becomes dleNevim and not an
    // invalid enumerator.
    return n >= 0 && n <= 5 ? static_cast<TZpZadZas>(n) : dleNevim;
}

// Writes the stored code alone; ZpZadZasT consults it just for rows where MaVlastnosti is false.
void SetZpZadZasT(TDrevina& d, TZpZadZas druh) { d.ZPZADZAS = std::to_string(static_cast<int>(druh)); }

bool MamodrouBarvuVZasobach(TDrevina& d) {
    for (const char* jmeno : {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
        if (modra(&d, jmeno)) return true;
    return false;
}

std::int32_t POCET_KMENUVypocteny(TDrevina& d) {
    PozastaveniBezKury sKurou;
    return pocetKmenu(d, mensurace(d));
}

double VYCETNI_ZAKLADNATabul(TDrevina& d) {
    return static_cast<double>(VycetniZakladna(d.GetDR_ZKR(), d.TLOUSTKA, d.VYSKA));
}

double RedukovanaPlocha(TDrevina& d) {
    TEtaz* e = d.OwnerEtaz();
    // The storey's partial area is reduced by stocking and share: ZAKM 8, area 2 and ZAST 50 give
    // 0.8. The increments per hectare are multiplied by this.
    return e ? e->ZAKM / 10.0 * e->ETAZ_PP * d.ZAST / 100.0 : 0.0;
}

std::int32_t PrumerTloustTV(TDrevina& d) {
    PozastaveniBezKury sKurou;
    // The first test guards the division; without stock or thinning there is no diameter to give.
    if (d.ZasCel == 0 || d.TV == 0) return 0;
    // The factor runs from 0.7 for a very small thinning to 1.0 when all stock is taken: 100 of
    // 400 with diameter 40 gives 0.775 * 40 = 31.
    return ZaokrouhliNaInt((static_cast<double>(d.TV) / d.ZasCel * 0.3 + 0.7) * d.TLOUSTKA);
}

std::int32_t PrumerTloustTVzeSpoctenehoProcentaTV(TDrevina& d) {
    PozastaveniBezKury sKurou;
    const std::int32_t procento = SpocteneN_ProcentoTV(d);
    if (d.ZasCel == 0 || procento == 0) return 0;
    // The same scale as in PrumerTloustTV, with the table percentage in place of the actual ratio.
    return ZaokrouhliNaInt((procento / 100.0 * 0.3 + 0.7) * d.TLOUSTKA);
}

bool ExistujeJedinaProTO_P(TEtaz& e) {
    bool je = false;
    for (TDrevina* d : dreviny(e)) {
        if (!d->JedinaProTO_P) continue;
        // A second marked row does not change the result; it only brings a message, repeated for
        // each further one.
        if (je) zprava("Pozor v etáži \"" + e.CeleOznaceni() + "\" je TO_P zapsána u dvou dřevin");
        je = true;
    }
    return je;
}

bool ExistujeJedinaProTV_P(TEtaz& e) {
    bool je = false;
    for (TDrevina* d : dreviny(e)) {
        if (!d->JedinaProTV_P) continue;
        if (je) zprava("Pozor v etáži \"" + e.CeleOznaceni() + "\" je TV_P zapsána u dvou dřevin");
        je = true;
    }
    return je;
}

// --- Growth-table values ------------------------------------------------------------------------

namespace {
PrirustkyRustoveTabulky prirustky(TDrevina& d) {
    tciselnik* hub = d.Ciselnik();
    TEtaz* e = d.OwnerEtaz();
    // Without a code list or a storey the increments are 0 and no message is shown.
    if (!hub || !e) return {};
    try {
        return PrirustkyZRustoveTabulky(hub->Tb_RustTab(), d.GetDR_ZKR(), e->VEK, d.BON_A, e->OBMYTI, ZasobyBezKury());
    } catch (const std::exception& chyba) {
        // A getter answers in any case: the table's failure is shown, the increments are 0.
        zprava(chyba.what());
        return {};
    }
}
}  // namespace

// This and the two getters below each run the table lookup anew, so a failing table is reported on
// each call.
std::int32_t BeznyPrirTab(TDrevina& d) { return prirustky(d).beznyPrirust; }
std::int32_t PMPTab(TDrevina& d) { return prirustky(d).prumernyPrirustVysky; }
std::int32_t CPPTab(TDrevina& d) { return prirustky(d).prumernaCelkovaProdukce; }

std::int32_t BeznyPrirSkut(TDrevina& d) {
    // Unlike CPPSkut and PMPSkut, the current increment is 0 when the row has no stock.
    if (d.CtiZasobu(d.ZasCel) <= 0) return 0;
    return ZaokrouhliNaInt(BeznyPrirTab(d) * RedukovanaPlocha(d));
}
std::int32_t CPPSkut(TDrevina& d) { return ZaokrouhliNaInt(CPPTab(d) * RedukovanaPlocha(d)); }
std::int32_t PMPSkut(TDrevina& d) { return ZaokrouhliNaInt(PMPTab(d) * RedukovanaPlocha(d)); }

std::int32_t DR_CBP(TDrevina& d) {
    // A stored value of at least 1 takes precedence over the computed one. The limit of 999
    // applies to the returned value; the stored field is not changed.
    const std::int32_t cbp = d.DR_CBP >= 1 ? d.DR_CBP : BeznyPrirSkut(d);
    if (cbp <= 999) return cbp;
    zprava("Ve dřevině " + d.CeleOznaceni() + " příliš velký CBP.");
    return 999;
}

std::int32_t BON_AVypoctena(TDrevina& d) {
    TEtaz* e = d.OwnerEtaz();
    double rozdil = 999;
    return BonitaAZVyskyAVeku(d.GetDR_ZKR(), e ? e->VEK : 0, d.VYSKA, rozdil);
}

bool VyskaAVekVPoradku(TDrevina& d) {
    TEtaz* e = d.OwnerEtaz();
    // Starts far above the limit of 2 tested below, so if the lookup leaves it untouched, height
    // and age do not pass.
    double rozdil = 999;
    BonitaAZVyskyAVeku(d.GetDR_ZKR(), e ? e->VEK : 0, d.VYSKA, rozdil);
    return rozdil < 2;
}

// --- Thinning and regeneration felling ------------------------------------------------------

void PrepoctiProbirkuDreviny(TDrevina& d) {
    PozastaveniBezKury sKurou;
    // The entry method is set anew from the colours, with percentage as the default. The tests go
    // from weakest to strongest because each may overwrite the one before: a blue DR_TV beats a
    // blue N_ObjemHaTV.
    SetZpZadTVT(d, TVDleProc);
    if (modra(&d, "N_ProcentoTV")) SetZpZadTVT(d, TVDleProc);
    if (modra(&d, "N_ObjemHaTV")) SetZpZadTVT(d, TVDleHA);
    if (modra(&d, "DR_TV")) SetZpZadTVT(d, TVDleCEL);
    TEtaz* e = d.OwnerEtaz();
    const double tvP = e ? e->TV_P : 0.0;
    // The old values are kept so that the row is marked as edited only if one of the derived
    // values really changes.
    const std::int32_t staryTV = d.TV, stareHa = d.ObjemHaTV, stareProcento = d.N_ProcentoTV;
    // Works on the value of ObjemHaTV at the time of the call, so the branch for the total must
    // assign it first. Without stock the percentage is 0.
    const auto procentoZHa = [&d] {
        return d.ZasHa <= 0 ? 0 : ZaokrouhliNaInt(static_cast<double>(d.ObjemHaTV) / d.ZasHa * 100.0);
    };
    switch (ZpZadTVT(d)) {
    case TVDleProc:
        // The total is built on the already rounded hectare volume: stock 200 at 10 percent gives
        // 20, and area 1.5 then gives 30.
        d.ObjemHaTV = ZaokrouhliNaInt(d.ZasHa * static_cast<double>(d.N_ProcentoTV) / 100.0);
        d.TV = ZaokrouhliNaInt(d.ObjemHaTV * tvP);
        if (d.TV != staryTV || d.ObjemHaTV != stareHa) d.SetBylEditovan(true);
        break;
    case TVDleHA:
        d.N_ProcentoTV = procentoZHa();
        d.TV = ZaokrouhliNaInt(d.ObjemHaTV * tvP);
        if (d.TV != staryTV || d.N_ProcentoTV != stareProcento) d.SetBylEditovan(true);
        break;
    case TVDleCEL:
        // Without a thinning area the total cannot be spread, so the hectare volume and percentage
        // become 0 while the total stays as entered.
        d.ObjemHaTV = tvP <= 0.001 ? 0 : ZaokrouhliNaInt(d.TV / tvP);
        d.N_ProcentoTV = procentoZHa();
        if (d.ObjemHaTV != stareHa || d.N_ProcentoTV != stareProcento) d.SetBylEditovan(true);
        break;
    }
}

void PrepoctiProbirkyEtaze(TEtaz& e) {
    for (TDrevina* d : dreviny(e)) PrepoctiProbirkuDreviny(*d);
}

void PrepoctiTOdreviny(TDrevina& d) {
    PozastaveniBezKury sKurou;
    const std::string zp = txt::trim(d.ZpZadTO);
    // Codes 1 and 3 let the recomputation through whatever the colour; with other codes the colour
    // of DR_TO must allow it.
    if (zp != "3" && zp != "1" && !prepocitatelna(&d, "DR_TO")) return;
    TEtaz* e = d.OwnerEtaz();
    const double plocha = plochaSkupiny(e);
    if (!e || plocha <= 0.001) {
        zprava("U dřeviny " + d.CeleOznaceni() + " nelze přepočítat těžbu DR_TO: plocha skupiny je 0. Těžba zůstává.");
        return;
    }
    // The stock is taken per unit of the group's area and applied to the felling area: 300 on 2.0
    // with TO_P 0.5 gives 75. The test below still keeps a blue DR_TO.
    const std::int32_t c = ZaokrouhliNaInt(d.ZasCel / plocha * e->TO_P);
    if (c != d.TO && !modra(&d, "DR_TO")) {
        d.TO = c;
        d.SetBylEditovan(true);
    }
}

void PrepoctiTOetaze(TEtaz& e) {
    PozastaveniBezKury sKurou;
    const std::string zpusob = BezMezer(e.TO_ZPUSOB);
    // For these three methods the fellings of the rows are not derived from the area at all.
    if (zpusob == "6" || zpusob == "5" || zpusob == "4") return;
    // When the felling area equals the group's to two decimals, the whole stock is felled, so it
    // is copied without going through the ratio.
    if (ShodneNaDesetinna(2, e.TO_P, plochaSkupiny(&e)))
        for (TDrevina* d : dreviny(e))
            if (!modra(d, "DR_TO")) d->TO = d->ZasCel;
    if (e.TO_P > 0.004)
        for (TDrevina* d : dreviny(e)) PrepoctiTOdreviny(*d);
}

// --- Stocks ---------------------------------------------------------------------------------

int DruhZadaniZasobEtaze(TEtaz& e) {
    // The result is 0 when all rows go by share or there are none, 1 when no row does, and 2 for a
    // mixture; PrepoctiZasobyEtaze branches on it.
    bool podleZastoupeni = false, jinak = false;
    for (TDrevina* d : dreviny(e)) (jePodleZastoupeni(ZpZadZasT(*d)) ? podleZastoupeni : jinak) = true;
    if (!jinak) return 0;
    return podleZastoupeni ? 2 : 1;
}

TDrevina* DrevinaProDorovnani(TEtaz& e) {
    // The row that absorbs a share difference is looked for first among dleZastVolne, then
    // dleZast, then all rows. Within a group the greatest ZAST wins, the first of equals. Null
    // means that the storey has no species row.
    const auto rows = dreviny(e);
    const auto nejvetsi = [&rows](auto vyhovuje) -> TDrevina* {
        TDrevina* vybrana = nullptr;
        std::int32_t max = -9999999;
        for (TDrevina* d : rows)
            if (vyhovuje(*d) && d->ZAST > max) {
                max = d->ZAST;
                vybrana = d;
            }
        return vybrana;
    };
    if (TDrevina* d = nejvetsi([](TDrevina& r) { return ZpZadZasT(r) == dleZastVolne; })) return d;
    if (TDrevina* d = nejvetsi([](TDrevina& r) { return ZpZadZasT(r) == dleZast; })) return d;
    return nejvetsi([](TDrevina&) { return true; });
}

void PrepoctiZasobyEtaze(TEtaz& e) {
    PozastaveniBezKury sKurou;
    const double a = plochaSkupiny(&e);
    // Leaves before anything is written, fellings included, because the hectare values would need
    // a division by this area.
    if (a < 0.001) return;
    const auto rows = dreviny(e);
    tciselnik* hub = e.Ciselnik();
    const TTabulka tabulkaDrevin = hub ? hub->tb_DrevCis() : TTabulka{};
    std::vector<Mensurace> tabulky;
    tabulky.reserve(rows.size());
    // tabulky[i] belongs to rows[i], and both must keep the same order. The tables depend on
    // species, diameter and height, which the steps below do not change, so one lookup serves the
    // whole run.
    for (TDrevina* d : rows) tabulky.push_back(mensurace(*d, tabulkaDrevin));
    int b = DruhZadaniZasobEtaze(e);
    // A mixed storey is unified to the method given by M_Z_ZASOBY, for example 2 to dleVsHA, and
    // is then treated as one without shares. Value 4 stands for entry by share and leaves the
    // mixture in place.
    if (b == 2 && e.M_Z_ZASOBY != 4) {
        static constexpr TZpZadZas PodleZpusobu[] = {dleVsCel, dleVsHA, DleKrZak, dleZast, DleKmenu, dleVsHA};
        // Keeps the array index within its six entries; for other values the rows keep their
        // method.
        if (e.M_Z_ZASOBY >= 1 && e.M_Z_ZASOBY <= 6)
            for (TDrevina* d : rows) SetZpZadZasT(*d, PodleZpusobu[e.M_Z_ZASOBY - 1]);
        b = 1;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        TDrevina* d = rows[i];
        const Mensurace& m = tabulky[i];
        d->SetBylEditovan(true);
        // The entered quantity stays and the others follow from it. The order inside a branch
        // matters: pocetKmenu reads ZasCel, and zakladnaZeZasoby reads ZasHa.
        switch (ZpZadZasT(*d)) {
        case dleVsHA:
        // An unknown method is handled as a given hectare stock here, whereas
        // PrepoctiZasobuDreviny leaves such a row's stocks alone.
        case dleNevim:
            d->ZasCel = ZaokrouhliNaInt(d->ZasHa * a);
            d->POCET_KMENU = pocetKmenu(*d, m);
            d->VYCETNI_ZAKLADNA = zakladnaZeZasoby(*d, m, 0);
            break;
        case dleVsCel:
            d->ZasHa = ZaokrouhliNaInt(d->ZasCel / a);
            d->POCET_KMENU = pocetKmenu(*d, m);
            d->VYCETNI_ZAKLADNA = zakladnaZeZasoby(*d, m, 0);
            break;
        case DleKmenu:
            // Stems times mean volume give the total: 400 * 0.5 = 200, and on an area of 2 that is
            // 100 per hectare.
            d->ZasCel = ZaokrouhliNaInt(m.hmota * d->POCET_KMENU);
            d->ZasHa = ZaokrouhliNaInt(d->ZasCel / a);
            d->VYCETNI_ZAKLADNA = zakladnaZeZasoby(*d, m, 0);
            break;
        case DleKrZak: {
            const double tabulkova = m.zakladna;
            // The table stock is scaled by entered over table basal area: 300 * 15 / 30 = 150.
            // ZasTabHa is used as stored.
            d->ZasHa = tabulkova <= 0 ? 0 : ZaokrouhliNaInt(d->ZasTabHa * d->VYCETNI_ZAKLADNA / tabulkova);
            d->ZasCel = ZaokrouhliNaInt(d->ZasHa * a);
            d->POCET_KMENU = pocetKmenu(*d, m);
            break;
        }
        case dleZast:
        case dleZastVolne:
            d->ZasHa = zasobaHaZTabulek(*d, m);
            d->ZasCel = zasobaCelZTabulek(*d, m);
            d->POCET_KMENU = pocetKmenu(*d, m);
            d->VYCETNI_ZAKLADNA = zakladnaZeZastoupeni(*d, m, e);
            break;
        }
    }
    std::vector<double> redukovane;
    redukovane.reserve(rows.size());
    double s = 0;
    // The reduced areas are collected for all rows before ZAKM and ZAST are rewritten, so no new
    // share can influence the next one.
    for (TDrevina* d : rows) s += redukovane.emplace_back(d->RedukovanaPlochaDrDleZasoby());
    if (b == 1 && s >= 0.003) {
        // With stocks as the basis, stocking and shares are results: a reduced area of 1.6 on 2.0
        // gives stocking 8. Below 0.003 both stay as they were.
        e.ZAKM = ZaokrouhliNaInt(s / a * 10.0);
        std::int32_t soucet = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i]->ZAST = ZaokrouhliNaInt(redukovane[i] / s * 100.0);
            soucet += rows[i]->ZAST;
        }
        // Rounded shares may miss 100, and the greatest one takes the difference: three equal rows
        // give 33 each, and one becomes 34.
        if (auto* d = JakoTrida<TDrevina>(PrvekSNejvetsiHodnotou(e.DrevinaMN(), "ZAST"))) d->ZAST += 100 - soucet;
    } else if (b == 2) {
        std::int32_t soucet = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            TDrevina* d = rows[i];
            // In a mixed storey the rows entered by share keep it, and only the others get a share
            // from their stock.
            if (!jePodleZastoupeni(ZpZadZasT(*d))) {
                if (s <= 0.001)
                    zprava("V etáži " + d->CeleOznaceni() +
                           " je zpusob zjištění zasob různý od 0, ale SumaZasoby =0");
                else
                    d->ZAST = ZaokrouhliNaInt(redukovane[i] / s * 100.0);
            }
            soucet += d->ZAST;
        }
        // The chosen row's share changes, so its stock, stems and basal area are computed again
        // from the tables. Shares of 50 by entry and 45 by stock turn the first into 55.
        if (soucet != 100)
            if (TDrevina* d = DrevinaProDorovnani(e)) {
                // The row comes from the same storey, so it is found in rows and its position
                // gives the matching table values.
                const Mensurace& m = tabulky[static_cast<std::size_t>(std::find(rows.begin(), rows.end(), d) - rows.begin())];
                d->ZAST += 100 - soucet;
                d->ZasHa = zasobaHaZTabulek(*d, m);
                d->ZasCel = zasobaCelZTabulek(*d, m);
                d->POCET_KMENU = pocetKmenu(*d, m);
                d->VYCETNI_ZAKLADNA = zakladnaZeZastoupeni(*d, m, e);
            }
    }
    // The fellings come last, because percentages and volumes are taken from the stocks just
    // written.
    PrepoctiProbirkyEtaze(e);
    PrepoctiTOetaze(e);
}

namespace {
template <class T, class U>
void zapisEd(TDrevina& d, T& pole, U hodnota) {
    // The value is converted to the field's type before the comparison, so a difference that the
    // field cannot hold does not mark the row as edited.
    const T nova = static_cast<T>(hodnota);
    if (pole == nova) return;
    pole = nova;
    d.SetBylEditovan(true);
}
}  // namespace

void PrepoctiZasobuDreviny(TDrevina& d) {
    PozastaveniBezKury sKurou;
    TEtaz* e = d.OwnerEtaz();
    const double a = plochaSkupiny(e);
    const Mensurace m = mensurace(d);
    // Refreshed before the branches, since both the basal area from stock and the stock from basal
    // area use the table stock.
    zapisEd(d, d.ZasTabHa, d.VypoctenaTabulkovaZasoba());
    switch (ZpZadZasT(d)) {
    case dleVsHA:
        zapisEd(d, d.ZasCel, ZaokrouhliNaInt(d.ZasHa * a));
        zapisEd(d, d.POCET_KMENU, pocetKmenu(d, m));
        zapisEd(d, d.VYCETNI_ZAKLADNA, zakladnaZeZasoby(d, m, 0.001));
        break;
    case dleVsCel:
        // Without an area the hectare stock and basal area keep their values; the stem count needs
        // only the total and is still renewed.
        if (a > 0.00001) {
            zapisEd(d, d.ZasHa, ZaokrouhliNaInt(d.ZasCel / a));
            zapisEd(d, d.VYCETNI_ZAKLADNA, zakladnaZeZasoby(d, m, 0.001));
        }
        zapisEd(d, d.POCET_KMENU, pocetKmenu(d, m));
        break;
    case DleKmenu:
        zapisEd(d, d.ZasCel, ZaokrouhliNaInt(m.hmota * d.POCET_KMENU));
        if (a > 0.00001) {
            zapisEd(d, d.ZasHa, ZaokrouhliNaInt(d.ZasCel / a));
            zapisEd(d, d.VYCETNI_ZAKLADNA, zakladnaZeZasoby(d, m, 0.001));
        }
        break;
    case DleKrZak: {
        const double tabulkova = m.zakladna;
        // Without a table basal area there is no ratio, and the row's stocks and stems stay
        // unchanged.
        if (tabulkova > 0.0001) {
            zapisEd(d, d.ZasHa, ZaokrouhliNaInt(d.VYCETNI_ZAKLADNA / tabulkova * d.ZasTabHa));
            zapisEd(d, d.ZasCel, ZaokrouhliNaInt(d.ZasHa * a));
            zapisEd(d, d.POCET_KMENU, pocetKmenu(d, m));
        }
        break;
    }
    case dleZast:
    case dleZastVolne:
        zapisEd(d, d.ZasHa, zasobaHaZTabulek(d, m));
        zapisEd(d, d.ZasCel, zasobaCelZTabulek(d, m));
        zapisEd(d, d.POCET_KMENU, pocetKmenu(d, m));
        if (e) zapisEd(d, d.VYCETNI_ZAKLADNA, zakladnaZeZastoupeni(d, m, *e));
        break;
    case dleNevim: break;
    }
}

void PrepoctiZastoupeniZeZasob(TEtaz& e) {
    PozastaveniBezKury sKurou;
    const auto rows = dreviny(e);
    // A storey without species, or with a single row whose species is blank, has no shares to
    // compute.
    if (rows.empty() || (rows.size() == 1 && BezMezer(rows[0]->GetDR_ZKR()).empty())) return;
    const double r = e.RedukovanaPlochaEtDleZasoby();
    std::int32_t soucet = 0;
    for (TDrevina* d : rows) {
        // Volny keeps the old share, both for going back after a refusal and for finding the
        // changed rows at the end.
        d->Volny = d->ZAST;
        // Shares entered by hand stay, and so do all of them when the storey has practically no
        // reduced area to divide by.
        if (!modra(d, "ZAST") && r > 0.00001) d->ZAST = ZaokrouhliNaInt(d->RedukovanaPlochaDrDleZasoby() / r * 100.0);
        soucet += d->ZAST;
    }
    if (soucet != 100) {
        TDrevina* d = DrevinaProDorovnani(e);
        const bool dModra = modra(d, "ZAST");
        const int rozdil = 100 - soucet;
        // The user is asked when a hand-entered share would change, when the difference exceeds
        // 50, or when the share would turn negative. A sum of 40 leaves 60 to add and so asks; a
        // sum of 98 on a row that is not blue does not.
        if (dModra || std::abs(rozdil) > 50 || d->ZAST + rozdil < 0) {
            DotazF1 dotaz;
            dotaz.titulek = "Dotaz na změnu zastoupení.";
            dotaz.zobrazAnoVsem = dotaz.zobrazNeVsem = false;
            dotaz.aktivniAno = true;
            // The three reasons write the same text line, so the last that applies is shown: a
            // negative share over a large difference, and that over a manual entry.
            if (dModra)
                dotaz.radky[0] = "U dřeviny " + d->DR_ZKR() + " se bude měnit zastoupení, přestože byla zadána ručně.";
            if (std::abs(rozdil) > 50)
                dotaz.radky[0] = "Součet zastoupení jednotlivých dřevin je roven " + std::to_string(soucet) +
                                 ", a měl by být 100";
            if (d->ZAST + rozdil < 0)
                dotaz.radky[0] = "Po přepočtu bude zastoupení dřeviny " + d->DR_ZKR() + " záporné.";
            dotaz.radky[1] = "Má se zastoupení přesto změnit?";
            if (!ZeptejSe(dotaz).ano) {
                // A refusal puts back the shares of all rows, including those computed before the
                // question.
                for (TDrevina* x : rows) x->ZAST = x->Volny;
                return;
            }
        }
        d->ZAST += rozdil;
        d->SetBylEditovan(true);
        // The value no longer is what was typed in, so its blue mark is replaced and later runs
        // treat it as computed.
        if (dModra) NastavBarvuVlastnosti(d, "ZAST", clYellow);
    }
    for (TDrevina* d : rows)
        if (d->ZAST != d->Volny) {
            d->SetBylEditovan(true);
            if (modra(d, "ZAST")) NastavBarvuVlastnosti(d, "ZAST", clYellow);
        }
}

// --- Storey intervention areas --------------------------------------------------------------

void SetTV_P_KEV(TEtaz& e, double plocha) {
    if (plocha == e.TV_P) return;
    // The new area must be stored before the loop, because PrepoctiProbirkuDreviny reads TV_P from
    // the storey.
    e.TV_P = plocha;
    for (TDrevina* d : dreviny(e)) {
        PrepoctiProbirkuDreviny(*d);
        d->SetBylEditovan(true);
    }
}

void SetZAL_P_KEV(TEtaz& e, double plocha) {
    // The storey's area is stored whatever the rows look like; the rows follow only if their
    // shares add up to between 1 and 100.
    e.ZalPUlozena = plocha;
    const auto rows = radky<TZalesneni>(*e.ZalesneniMN());
    std::int32_t podily = 0;
    for (TZalesneni* z : rows) podily += z->ZAL_DR_P;
    if (podily <= 0 || podily > 100) return;
    // Full shares go through SetPlochaZalesneni, which also settles the rounding. With less than
    // 100 each row gets just its own part: area 2.00 with shares 30 and 40 gives 0.60 and 0.80,
    // and 0.60 stays unassigned.
    if (podily == 100) {
        e.ZalesneniMN()->SetPlochaZalesneni(plocha);
        return;
    }
    for (TZalesneni* z : rows) {
        const double stara = z->ZAL_P;
        z->ZAL_P = setiny(plocha * z->ZAL_DR_P / 100.0);
        if (!ShodneNaDesetinna(3, stara, z->ZAL_P)) z->SetBylEditovan(true);
    }
}

void SetTO_P_KEV(TEtaz& e, double plocha) {
    PozastaveniBezKury sKurou;
    // The old area is the divisor for the afforestation and the fellings below, so TO_P is
    // overwritten only at the very end.
    const double t = e.TO_P;
    if (plocha == t) return;
    if (txt::trim(e.ZAL_DRUH_Cteni()) == "3" && prepocitatelna(&e, "ZAL_P_KEV")) {
        TZalesneniMN* zal = e.ZalesneniMN();
        const double z = zal->PlochaZalesneni();
        if (z > 0.004) {
            // Afforestation keeps its ratio to the felling area: 1.0 on 2.0 becomes 1.5 on 3.0.
            // Without a usable old area it takes the whole new one.
            zal->SetPlochaZalesneni(t <= 0.004 ? plocha : setiny(plocha * z / t));
            SetZAL_P_KEV(e, zal->PlochaZalesneni());
        }
    }
    const double psk = plochaSkupiny(&e);
    for (TDrevina* d : dreviny(e)) {
        if (!prepocitatelna(d, "DR_TO")) continue;
        // The first test guards the division by the old area. A felling area equal to the group's
        // takes the whole stock; otherwise the volume is scaled, so 80 on 2.0 becomes 40 on 1.0.
        if (t <= 0.001) d->TO = 0;
        else if (ShodneNaDesetinna(3, plocha, psk)) d->TO = d->ZasCel;
        else d->TO = ZaokrouhliNaInt(d->TO * plocha / t);
        d->SetBylEditovan(true);
    }
    e.TO_P = plocha;
}

void SetTO_P_ZAL(TEtaz& e, double plocha) {
    TZalesneniMN* zal = e.ZalesneniMN();
    // The rows follow only if they covered exactly the old felling area, so the comparison has to
    // come before TO_P is replaced.
    if (ShodneNaDesetinna(3, zal->PlochaZalesneni(), e.TO_P)) zal->SetPlochaZalesneni(plocha);
    e.TO_P = plocha;
}

// --- Stand-group area changes ---------------------------------------------------------------

void NastavPlochuDleKVAL_P(TLesniPlosnyPrvek& p, std::int32_t kval) {
    p.KVAL_P = kval;
    // Must be taken before SetPlocha, because PrepoctiEtazePoZmenePlochy scales by the ratio of
    // new to old area.
    p.StaraPlocha = p.Plocha();
    // KVAL_P 0 and 1 take Vymera, other values take Plocha0, both rounded to hundredths.
    p.SetPlocha(ZaokrouhliNaRad(-2, kval != 0 && kval != 1 ? p.Plocha0 : p.Vymera));
}

// Turns the colours into permissions: an area shown in blue is not to be changed when the group's
// area changes.
void NastavPriznakyMenitDleBarev(TPorostniSkupina& p) {
    for (TEtaz* e : etaze(p)) {
        e->ETAZ_PSMenit = !modra(e, "ETAZ_PS");
        e->PRO_PMenit = !modra(e, "PRO_P");
        e->TV_PMenit = !modra(e, "TV_P_KEV");
        e->TO_PMenit = !modra(e, "TO_P_KEV");
        e->PlochaZalesneniMenit = !modra(e, "ZAL_P_KEV");
    }
}

void SetPSK_P_KEV(TPorostniSkupina& p, double plocha) {
    p.StaraPlocha = p.Plocha();
    p.SetPSK_P(plocha);
    // The permissions come from the colours here, whereas the two SetPSK_KVAL functions work with
    // the flags as they stand.
    NastavPriznakyMenitDleBarev(p);
    PrepoctiSkupinuSeZasobami(p);
}

void SetPSK_KVAL_Vypocet(TPorostniSkupina& p, std::int32_t kval) {
    NastavPlochuDleKVAL_P(p, kval);
    PrepoctiSkupinuSeZasobami(p);
}

void SetPSK_KVAL_BezVypoctu(TPorostniSkupina& p, std::int32_t kval) {
    NastavPlochuDleKVAL_P(p, kval);
    PrepoctiSkupinuBezZasob(p);
}

void PrepoctiSkupinuSeZasobami(TPorostniSkupina& p) {
    // The order carries the data: the stocks need the storeys' new felling and thinning areas, and
    // the partial areas are weighted by the stocking that the stock step may rewrite.
    PrepoctiEtazePoZmenePlochy(p);
    for (TEtaz* e : etaze(p)) PrepoctiZasobyEtaze(*e);
    RozdelParcialniPlochy(p);
}

void PrepoctiSkupinuBezZasob(TPorostniSkupina& p) {
    PrepoctiEtazePoZmenePlochy(p);
    RozdelParcialniPlochy(p);
}

void PrepoctiEtazePoZmenePlochy(TPorostniSkupina& p) {
    const double a = p.Plocha();
    const double s = p.StaraPlocha;
    // Without an old area there is no ratio to scale by, so the storeys' areas stay. The calling
    // functions still go on with their further steps.
    if (s < 0.001) {
        zprava("U skupiny " + p.CeleOznaceni() + " je plocha skupiny rovna 0. Pravděpodobně chyba v P0110.");
        return;
    }
    const auto vsechny = etaze(p);
    for (TEtaz* e : vsechny) {
        // A single storey takes the group's area as it is, free of rounding; several are scaled,
        // so 1.50 becomes 2.00 when the group grows from 3 to 4.
        if (e->ETAZ_PSMenit) e->ETAZ_PS = vsechny.size() == 1 ? a : setiny(e->ETAZ_PS * a / s);
        if (e->PRO_PMenit) e->PRO_P = setiny(e->PRO_P * a / s);
        if (e->TV_PMenit) e->TV_P = setiny(e->TV_P * a / s);
        const auto rows = dreviny(*e);
        bool zpZad3 = false;
        for (TDrevina* d : rows) {
            // Done before the test for 3, so a row with a felling entered by hand does not count
            // as one that follows the area.
            if (modra(d, "DR_TO")) d->ZpZadTO = "2";
            if (d->ZpZadTO == "3") zpZad3 = true;
        }
        // The storey's area is marked as manual while a row says that its felling follows the
        // area, so the user decides. Yes releases the area and sets all rows to 3; no keeps it and
        // sets them to 2.
        if (modra(e, "TO_P_KEV") && zpZad3) {
            DotazF1 dotaz;
            dotaz.titulek = "Dotaz na změnu těž.plochy.";
            dotaz.radky = {"V etáži " + e->CeleOznaceni() + " je plocha TO modrá, ale zpZadTO je 3.",
                           "Má se plocha to změnit?", ""};
            dotaz.aktivniAno = true;
            // Answer and for-all choice are carried in the shared state, so one reply can serve
            // the following storeys.
            PametOdpovedi pamet{Stav().OdpovedZmenaPlochyTO, Stav().OdpovedVsemZmenaPlochyTO};
            const bool ano = ZeptejSe(dotaz, pamet);
            Stav().OdpovedZmenaPlochyTO = pamet.odpoved;
            Stav().OdpovedVsemZmenaPlochyTO = pamet.vsem;
            if (ano) {
                NastavBarvuVlastnosti(e, "TO_P_KEV", clYellow);
                for (TDrevina* d : rows) d->ZpZadTO = "3";
                e->TO_PMenit = true;
            } else {
                for (TDrevina* d : rows) {
                    d->ZpZadTO = "2";
                    NastavBarvuVlastnosti(d, "DR_TO", clAqua);
                }
                e->TO_PMenit = false;
            }
        }
        // The afforestation step below compares with the felling area as it was before
        // SetTO_P_KEV.
        const double t0 = e->TO_P;
        if (e->TO_PMenit) {
            // The share is worked out once and then reused on later changes, so rounding does not
            // pile up: 1.0 of 4.0 is 0.25, and a new area of 6 gives 1.50.
            if (e->Podil_TO_P < 0.0001) e->Podil_TO_P = t0 / s;
            SetTO_P_KEV(*e, setiny(a * e->Podil_TO_P));
        }
        if (e->PlochaZalesneniMenit) {
            TZalesneniMN* zal = e->ZalesneniMN();
            const double z0 = zal->PlochaZalesneni();
            double z = z0;
            // Afforestation equal to the old felling area follows the new one, and if equal to the
            // old group area it becomes the new group area. Any other size is left alone.
            if (ShodneNaDesetinna(4, z, t0) && z > 0.004) {
                if (t0 > 0.004) z = setiny(z / t0 * e->TO_P);
            } else if (ShodneNaDesetinna(4, z, s)) {
                z = a;
            }
            if (z != z0) zal->SetPlochaZalesneni(z);
            // Reads the sum back from the rows, so the storey's stored area agrees with what the
            // rows hold.
            SetZAL_P_KEV(*e, zal->PlochaZalesneni());
        }
    }
}

void RozdelParcialniPlochy(TPorostniSkupina& p) {
    const auto vsechny = etaze(p);
    if (vsechny.empty()) return;
    const double plocha = p.Plocha();
    const auto n = static_cast<double>(vsechny.size());
    const auto zapis = [](TEtaz* e, double hodnota) {
        const double stara = e->ETAZ_PP;
        e->ETAZ_PP = hodnota;
        if (!ShodneNaDesetinna(3, stara, hodnota)) e->SetBylEditovan(true);
    };
    // Runs parallel to vsechny and is filled once, so the branches below use one and the same
    // picture of the manual areas.
    std::vector<bool> modre;
    bool nejakaModra = false;
    for (TEtaz* e : vsechny) {
        modre.push_back(modra(e, "ETAZ_PP"));
        nejakaModra = nejakaModra || modre.back();
    }
    const std::int32_t zakm = p.CelZakmZEtazi();
    if (zakm <= 0) {
        // Without stocking there is no weight, so the storeys share the area equally.
        for (TEtaz* e : vsechny) e->ETAZ_PP = setiny(plocha / n);
    } else if (!nejakaModra) {
        double zbytek = plocha, vahy = 0;
        for (TEtaz* e : vsechny) {
            // Storeys without stocking keep their area, and the others divide the rest by
            // stocking: 3.00 with 6 and 4 gives 1.80 and 1.20.
            if (e->ZAKM <= 0) zbytek -= e->ETAZ_PP;
            else vahy += e->ZAKM;
        }
        for (TEtaz* e : vsechny)
            if (e->ZAKM > 0) zapis(e, setiny(zbytek * e->ZAKM / vahy));
    } else {
        double b = 0, nemodre = 0;
        for (std::size_t i = 0; i < vsechny.size(); ++i) (modre[i] ? b : nemodre) += vsechny[i]->ETAZ_PP;
        // Manual areas that exceed the group's need a decision. A for-all answer is kept in the
        // shared state and applied without asking again; a refusal leaves all partial areas as
        // they are.
        if (plocha < b - 0.001) {
            if (Stav().PtatSeNaParcialniPlochy) {
                DotazF1 dotaz;
                dotaz.radky = {"Ve skupině " + p.CeleOznaceni() + " je suma ručně zadanych parciálních ploch " +
                                   FormatFloatWidth(8, 3, b) + " vyšší než PSK_P =" + FormatFloatWidth(8, 3, plocha),
                               "Mám změnit parciální plochu?", ""};
                dotaz.aktivniAno = true;
                const OdpovedF1 odpoved = ZeptejSe(dotaz);
                Stav().OdpovedParcialniPlochy = odpoved.ano;
                Stav().PtatSeNaParcialniPlochy = !odpoved.vsem;
            }
            if (!Stav().OdpovedParcialniPlochy) return;
        }
        if (vsechny.size() > static_cast<std::size_t>(MaxEtaziParcialnichPloch)) {
            zprava("Ve skupině " + p.CeleOznaceni() + " je více než " + std::to_string(MaxEtaziParcialnichPloch) +
                   " etáží s ručně zadanými parciálními plochami. Parciální plochy zůstávají.");
            return;
        }
        std::vector<double> vahy(vsechny.size(), 0.0);
        double w = 0;
        for (std::size_t i = 0; i < vsechny.size(); ++i) {
            if (modre[i]) continue;
            TEtaz* e = vsechny[i];
            // A storey without stocking is weighted by its part of the non-manual area times 10,
            // which puts it on the same scale as ZAKM: 0.5 of 2.0 gives 2.5.
            vahy[i] = e->ZAKM > 0 ? e->ZAKM : (nemodre < 0.00001 ? 0.0 : e->ETAZ_PP / nemodre * 10.0);
            w += vahy[i];
        }
        // Guards the division by w below. The return also skips the final balancing, so the manual
        // areas are not touched.
        if (w <= 0) {
            zprava("Ve skupině " + p.CeleOznaceni() +
                   " nemají etáže bez ručně zadané parciální plochy zakmenění ani plochu. Jejich parciální plocha je 0.");
            for (std::size_t i = 0; i < vsechny.size(); ++i)
                if (!modre[i]) zapis(vsechny[i], 0.0);
            return;
        }
        // Only what the manual areas leave is divided: 5.00 less 2.00 with weights 6 and 4 gives
        // 1.80 and 1.20.
        for (std::size_t i = 0; i < vsechny.size(); ++i)
            if (!modre[i]) zapis(vsechny[i], setiny(vahy[i] / w * (plocha - b)));
    }
    double soucet = 0;
    for (TEtaz* e : vsechny) soucet += e->ETAZ_PP;
    // The storey with the largest partial area takes the rounding difference: 1.00 over three
    // storeys gives 0.33 each, and one becomes 0.34.
    if (auto* e = JakoTrida<TEtaz>(PrvekSNejvetsiHodnotou(p.EtazMN(), "ETAZ_PP")))
        e->ETAZ_PP = setiny(e->ETAZ_PP + plocha - soucet);
}

// --- Compartment-wide preparations -----------------------------------------------------------

namespace {
// Goes over lists copied at each level and passes the group along, since the callers compare
// storey values with its area.
template <class F>
void kazdaEtaz(TOddeleni& o, F f) {
    for (TDilec* dil : radky<TDilec>(*o.DilecMN()))
        for (TPorost* por : radky<TPorost>(*dil->PorostMN()))
            for (TPorostniSkupina* p : radky<TPorostniSkupina>(*por->PorostniSkupinaMN()))
                for (TEtaz* e : etaze(*p)) f(*p, *e);
}
}  // namespace

// Has to run while the group still has the area that TO_P belongs to; PrepoctiEtazePoZmenePlochy
// later applies the stored share to the new area.
void SpoctiPodil_TO_P(TOddeleni& o) {
    kazdaEtaz(o, [](TPorostniSkupina& p, TEtaz& e) {
        const double plocha = p.Plocha();
        e.Podil_TO_P = plocha <= 0.0001 ? 0.0 : e.TO_P / plocha;
    });
}

void NastavPriznakyMenit(TOddeleni& o) {
    kazdaEtaz(o, [](TPorostniSkupina& p, TEtaz& e) {
        const double plocha = p.Plocha();
        // Here an area may change if it equals the group's, so that full-area values follow the
        // group and partial ones stay. NastavPriznakyMenitDleBarev sets the same flags from the
        // colours, and the later call wins.
        e.ETAZ_PSMenit = ShodneNaDesetinna(2, e.ETAZ_PS, plocha);
        e.PRO_PMenit = ShodneNaDesetinna(2, e.PRO_P, plocha);
        e.TV_PMenit = ShodneNaDesetinna(2, e.TV_P, plocha);
        const auto rows = dreviny(e);
        // The first species row speaks for the whole storey; without rows the code is blank and
        // the felling area stays fixed.
        const std::string zp = rows.empty() ? std::string() : txt::trim(rows.front()->ZpZadTO);
        e.TO_PMenit = zp == "1" || zp == "3";
        e.PlochaZalesneniMenit = ShodneNaDesetinna(4, e.ZalesneniMN()->PlochaZalesneni(), plocha);
    });
}

}  // namespace forest
