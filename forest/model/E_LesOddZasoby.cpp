// Stock, volume, site-class and felling values of the plan tree: computed on
// every read from the stored fields, the owners and the built-in tables;
// nothing is cached.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string_view>

#include "forest/base/LesniFunkce.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/MensuracniPomucky.h"
#include "forest/model/ObjemoveRovnice.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest {

namespace txt = platform::text;
using model_detail::ZaokrouhliNaInt;

namespace {

// The coefficients c0..c3 of the mean-tree volume function by group 1..11.
constexpr double KoeficientyHmoty[11][4] = {
    {2.5, -0.00846, -0.1071, 0.0053},     {4.51, -0.0421, -0.2185, 0.00755},
    {-0.042, 0.00367, 0.0475, 0.00375},   {2.2874, -0.02958, -0.2737, 0.00813},
    {-0.667, -0.00449, 0.0369, 0.005},    {-1.2748, -0.0024, 0.0188, 0.00539},
    {-1.0275, 0.0003, 0.0812, 0.00403},   {-1.3458, -0.0226, -0.0604, 0.00713},
    {-2.539, 0.033, 0.0874, 0.00297},     {2.6548, -0.02764, -0.1349, 0.00604},
    {3.533, 0.0378, -0.0719, 0.005276},
};

// The group 1..11 of a numeric species code.
int SkupinaHmoty(std::int32_t n) {
    // Ranges are tested top down and everything unmatched falls to group 11. That takes in the
    // gaps 19, 49, 66 to 69 and 73, codes from 83 up, and also 0 and -1, so a species without a
    // usable code still gets a volume.
    if (n >= 1 && n <= 9) return 1;
    if (n >= 10 && n <= 18) return 2;
    if (n >= 20 && n <= 29) return 3;
    if (n >= 30 && n <= 39) return 4;
    if ((n >= 40 && n <= 48) || (n >= 60 && n <= 62) || (n >= 70 && n <= 72)) return 5;
    if (n == 50 || (n >= 74 && n <= 82)) return 6;
    if (n == 51) return 7;
    if (n >= 52 && n <= 59) return 8;
    if (n == 63) return 9;
    if (n == 64 || n == 65) return 10;
    return 11;
}

// Without a code-list hub the look-ups receive a default-constructed table, so callers need no
// null check of their own.
TTabulka tabulkaDrevin(TObecnyLesniPrvek& prvek) {
    tciselnik* hub = prvek.Ciselnik();
    return hub ? hub->tb_DrevCis() : TTabulka{};
}

// A missing storey or a missing owner group counts as area 0; callers that divide by the area have
// to test for that themselves.
double plochaSkupiny(TEtaz* etaz) {
    TPorostniSkupina* psk = etaz ? etaz->OwnerPorostniSkupina() : nullptr;
    return psk ? psk->Plocha() : 0.0;
}

// Σ over the storey's species rows of a value, rounded halves to even.
template <class F>
double soucetDrevin(TEtaz& etaz, F hodnota) {
    // The sum leaves here as an unrounded double. The integer totals round it once at the end
    // through ZaokrouhliNaInt, while the reduced-area totals use it as it is. Members that are not
    // TDrevina are skipped.
    double soucet = 0;
    for (TElement* clen : etaz.DrevinaMN()->Members())
        if (auto* d = JakoTrida<TDrevina>(clen)) soucet += hodnota(*d);
    return soucet;
}

}  // namespace

// --- Species look-ups --------------------------------------------------------------------

std::int32_t NumerickyKodDreviny(const TTabulka& tabulkaDrevin, std::string_view zkratka) {
    // An empty look-up result is read as code 0, whereas text that is no number, or one outside
    // the 32-bit range, gives -1. Both end in volume group 11.
    std::string kod = BezMezer(HodnotaZCiselniku(tabulkaDrevin, "CKOD", zkratka, "NKOD"));
    if (kod.empty()) kod = "0";
    const auto n = txt::textToInt(kod);
    if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
        return -1;
    return static_cast<std::int32_t>(*n);
}

double HmotaStromuDleSkupiny(const TTabulka& tabulkaDrevin, std::string_view zkratka, int d, int h) {
    // The same limit is tested again in HmotaStromuDleKodu; testing it here as well spares the
    // table search for trees that get 0 anyway.
    if (d < 7 || h < 7) return 0;
    return HmotaStromuDleKodu(NumerickyKodDreviny(tabulkaDrevin, zkratka), d, h);
}

double HmotaStromuDleKodu(std::int32_t kodDreviny, int d, int h) {
    // Besides cutting off small trees, this keeps d = 0 away from the division below.
    if (d < 7 || h < 7) return 0;
    // Groups are 1-based and rows 0-based. SkupinaHmoty returns only 1 to 11, so the index stays
    // within the table for whatever code comes in.
    const auto& c = KoeficientyHmoty[SkupinaHmoty(kodDreviny) - 1];
    // s is the slenderness ratio. For group 1 with d = 30 and h = 25, s is 83.33, the bracket is
    // 1.795 + 30 * 0.3346 = 11.83, and 706.5 * 11.83 * 0.0001 gives about 0.836.
    const double s = h * 100.0 / d;
    return static_cast<double>(d) * d * 0.785 * (c[1] * s + c[0] + d * (c[3] * s + c[2])) * 0.0001;
}

// --- Species row -------------------------------------------------------------------------

std::int32_t TDrevina::DR_KOD() { return NumerickyKodDreviny(tabulkaDrevin(*this), DR_ZKR()); }

// The volume comes from the coefficient function and is rounded to two decimals, so 0.836 reads as
// 0.84. HMOT_vratTab takes its value from TabulkoveObjemy instead, and the two need not agree.
double TDrevina::HMOT() {
    return txt::roundHalfEven(HmotaStromuDleSkupiny(tabulkaDrevin(*this), DR_ZKR(), TLOUSTKA, VYSKA), 2);
}

double TDrevina::HMOT_vratTab() { return static_cast<double>(TabulkoveObjemy(drZkr_, TLOUSTKA, VYSKA).M); }

std::int32_t TDrevina::VypoctenaTabulkovaZasoba() {
    return ZaokrouhliNaInt(static_cast<double>(TabulkoveObjemy(drZkr_, TLOUSTKA, VYSKA).T));
}

// A diameter of zero or less yields the neutral ratio 1 instead of a division by zero.
double TDrevina::StihlKoef() const { return TLOUSTKA <= 0 ? 1.0 : static_cast<double>(VYSKA) / TLOUSTKA; }

double TDrevina::RedukovanaPlochaDrDleZasoby() {
    // sKurou lives until the method returns, so both CtiZasobu reads, the divisor and the
    // dividend, happen within its scope. Moving either read outside could mix two ways of reading
    // in one ratio.
    PozastaveniBezKury sKurou;
    const std::int32_t tabulkova = CtiZasobu(ZasTabHa);
    // The value is an integer, so this catches zero and negatives. With no table stock to divide
    // by, the area is taken from the species share: ETAZ_PP 2.0 and ZAST 40 give 0.8.
    if (tabulkova <= 0.1) {
        TEtaz* etaz = OwnerEtaz();
        return (etaz ? etaz->ETAZ_PP : 0.0) * ZAST / 100.0;
    }
    // Total stock over table stock per hectare gives an area: 300 / 250 = 1.2.
    return static_cast<double>(CtiZasobu(ZasCel)) / tabulkova;
}

double TDrevina::RedukovanaPlochaDrevT0() {
    PozastaveniBezKury sKurou;
    const std::int32_t tabulkova = CtiZasobu(ZasTabHa);
    // Unlike RedukovanaPlochaDrDleZasoby, a missing table stock gives 0 here, with no fallback to
    // the species share.
    return tabulkova <= 0.1 ? 0.0 : static_cast<double>(CtiZasobu(TO)) / tabulkova;
}

std::int32_t TDrevina::ZastoupenizRedukPl() {
    TEtaz* etaz = OwnerEtaz();
    if (!etaz) return 0;
    // ZAKM is in tenths, so 8 on a group area of 2.5 gives a base of 2.0, and a reduced area of
    // 0.5 is then 25 percent. A base close to zero returns 0 before the division.
    const double zaklad = etaz->ZAKM * plochaSkupiny(etaz) / 10.0;
    if (zaklad <= 0.0001) return 0;
    return ZaokrouhliNaInt(RedukovanaPlochaDrDleZasoby() * 100.0 / zaklad);
}

std::int32_t TDrevina::DR_ZAS_CELzeZASTaZAKM() {
    TEtaz* etaz = OwnerEtaz();
    if (!etaz) return 0;
    // Percent share and stocking in tenths are both scaled to fractions: 300 * 0.4 * 0.8 * 2.5 =
    // 240. Without an owner group the area is 0, and so is the result.
    return ZaokrouhliNaInt(CtiZasobu(ZasTabHa) * (ZAST / 100.0) * (etaz->ZAKM / 10.0) * plochaSkupiny(etaz));
}

std::int32_t TDrevina::SpocteneDR_TO() {
    TEtaz* etaz = OwnerEtaz();
    return etaz ? ZaokrouhliNaInt(etaz->PROC_HS() * static_cast<double>(CtiZasobu(ZasCel)) / 100.0) : 0;
}

std::int32_t TDrevina::OBJ_SOUS() const { return ZaokrouhliNaInt(CtiZasobu(ZasCel) * PROC_SOUS / 100.0); }

void TDrevina::SetOBJ_SOUS(std::int32_t objem) {
    const std::int32_t celkem = CtiZasobu(ZasCel);
    // Only the whole percentage is kept and OBJ_SOUS derives the volume from it, so small volumes
    // can vanish: 4 out of 1000 is 0.4 percent, stored as 0 and read back as 0. A zero total also
    // stores 0.
    PROC_SOUS = celkem != 0 ? ZaokrouhliNaInt(static_cast<double>(objem) / celkem * 100.0) : 0;
}

void TDrevina::SetBON_A(std::int32_t bonita) {
    // Values 1 to 9 are taken as a relative class and converted by SetBON_RVyhl. The rest, 0 and
    // negatives included, is stored directly as the absolute class.
    if (bonita <= 0 || bonita > 9) BON_A = bonita;
    else SetBON_RVyhl(bonita);
}

void TDrevina::SetBON_RVyhl(std::int32_t bonitaR) {
    const std::string zkratka = DR_ZKR();
    // 0 passes this test and goes on to the conversion. Abbreviations of five or more characters
    // are refused in BON_RVyhl too.
    if (bonitaR < 0 || bonitaR > 9 || txt::length(zkratka) >= 5) {
        BON_A = 0;
        return;
    }
    try {
        // A std::exception from the group look-up, the conversion or the rounding ends as class 0,
        // so setting the value does not fail for the caller.
        BON_A = ZaokrouhliNaInt(BonitaAZBonityR(SkupinaDreviny(zkratka), bonitaR));
    } catch (const std::exception&) {
        BON_A = 0;
    }
}

std::int32_t TDrevina::BON_RVyhl() {
    const std::string zkratka = DR_ZKR();
    const int skupina = SkupinaDreviny(zkratka);
    if (skupina == SkupinaKR || skupina == SkupinaNeznama) return 0;
    // Only absolute classes 10 to 50 are converted back; outside them the relative class reads as
    // 0.
    if (BON_A > 50 || BON_A < 10 || txt::length(zkratka) >= 5) return 0;
    try {
        return ZaokrouhliNaInt(BonitaRZBonityA(skupina, BON_A));
    } catch (const std::exception&) {
        return 0;
    }
}

std::int32_t TDrevina::BON_R_Cteni() {
    const std::string zkratka = DR_ZKR();
    const int skupina = SkupinaDreviny(zkratka);
    if (skupina == SkupinaKR || skupina == SkupinaNeznama) return 0;
    // A stored relative class takes precedence. Only when it is 0 is the class derived from the
    // storey's age and BON_A, with age 0 if the row has no storey.
    if (BON_R != 0) return BON_R;
    TEtaz* etaz = OwnerEtaz();
    return RelativniBonita(zkratka, etaz ? etaz->VEK : 0, BON_A);
}

bool TDrevina::BON_AvRozsahu() {
    // Odd classes are refused for every group. An unknown species is judged like SkupinaKR, for
    // which only 0 is in range; for the others both limits are inclusive.
    if (BON_A % 2 != 0) return false;
    int skupina = SkupinaDreviny(DR_ZKR());
    if (skupina == SkupinaNeznama) skupina = SkupinaKR;
    if (skupina == SkupinaKR) return BON_A == 0;
    return NejnizsiBonitaA(skupina) <= BON_A && BON_A <= NejvyssiBonitaA(skupina);
}

std::string TDrevina::GEN_KLAS_Cteni() {
    const std::string velke = txt::upper(GEN_KLAS);
    // A stored C is not returned here; whether the row reads as C is decided by the age rule
    // below.
    if (velke == "A" || velke == "B" || velke == "D" || GEN_KLAS == "S") return velke;
    // Class C above an age limit of the species: 30, 40 or 60 years, so the
    // species decides only between 30 and 60.
    TEtaz* etaz = OwnerEtaz();
    // These two exits settle the ages where no limit can change the answer, so the lists are
    // searched only for ages 31 to 60. At 35 OL gives C and DG an empty text; DG gives C from 41,
    // and a species in neither list from 61.
    if (!etaz || etaz->VEK <= 30) return "";
    if (etaz->VEK > 60) return "C";
    static constexpr std::string_view Mez30[] = {"OL", "OLZ", "OLS", "BR", "BRX", "BRP",
                                                 "TP", "TPC", "TPS", "TPX", "OS"};
    static constexpr std::string_view Mez40[] = {"DG", "JDO", "VJ"};
    const std::string zkratka = txt::upper(BezMezer(drZkr_));
    const int mez = std::ranges::find(Mez30, zkratka) != std::end(Mez30)   ? 30
                    : std::ranges::find(Mez40, zkratka) != std::end(Mez40) ? 40
                                                                           : 60;
    return etaz->VEK > mez ? "C" : "";
}

bool TDrevina::DR_ZKRvPoradku() {
    tciselnik* hub = Ciselnik();
    // Without a hub there is nothing to check against, and the abbreviation is accepted.
    return !hub || JeHodnotaVTabulce(hub->tb_DrevCis(), "CKOD", DR_ZKR(), false, false);
}

std::int32_t TDrevina::VYB_STRInt() const {
    const std::string text = txt::trim(VYB_STR);
    // The letter V stands for 99. Other text that is no number, or does not fit 32 bits, becomes
    // 0.
    if (text == "V") return 99;
    const auto n = txt::textToInt(text);
    return n && *n >= std::numeric_limits<std::int32_t>::min() && *n <= std::numeric_limits<std::int32_t>::max()
               ? static_cast<std::int32_t>(*n)
               : 0;
}

bool TZalesneni::ZAL_DRvPoradku() {
    tciselnik* hub = Ciselnik();
    return !hub || JeHodnotaVTabulce(hub->tb_DrevCis(), "CKOD", ZAL_DR(), false, false);
}

// --- Species set ---------------------------------------------------------------------------

namespace {
// The field is a template argument, a pointer to member, so one body serves TV and TO. The stored
// value still passes through CtiZasobu before it is added.
template <std::int32_t TDrevina::*Pole>
std::int32_t soucetDleJehlicnatosti(TDrevinaMN& mnozina, bool jehlicnate) {
    double soucet = 0;
    for (TElement* clen : mnozina.Members())
        if (auto* d = JakoTrida<TDrevina>(clen); d && d->Jehlicnaty() == jehlicnate) soucet += d->CtiZasobu(d->*Pole);
    return ZaokrouhliNaInt(soucet);
}
}  // namespace

std::int32_t TDrevinaMN::TV_jehlicnata() { return soucetDleJehlicnatosti<&TDrevina::TV>(*this, true); }
std::int32_t TDrevinaMN::TO_jehlicnata() { return soucetDleJehlicnatosti<&TDrevina::TO>(*this, true); }
std::int32_t TDrevinaMN::TV_listnata() { return soucetDleJehlicnatosti<&TDrevina::TV>(*this, false); }
std::int32_t TDrevinaMN::TO_listnata() { return soucetDleJehlicnatosti<&TDrevina::TO>(*this, false); }

// --- Storey --------------------------------------------------------------------------------

std::int32_t TEtaz::Etaz_ZAS_CELK() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.CtiZasobu(d.ZasCel); }));
}
std::int32_t TEtaz::ZastoupeniDrevin() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.ZAST; }));
}
std::int32_t TEtaz::ZastoupeniDrevinZal() {
    double soucet = 0;
    // This walks the ZalesneniMN set, not the species set, so soucetDrevin cannot be used.
    for (TElement* clen : ZalesneniMN()->Members())
        if (auto* z = JakoTrida<TZalesneni>(clen)) soucet += z->ZAL_DR_P;
    return ZaokrouhliNaInt(soucet);
}
std::int32_t TEtaz::Etaz_ZAS_HA() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.CtiZasobu(d.ZasHa); }));
}
std::int32_t TEtaz::Etaz_OBJ_SOUS() {
    // Each row's volume is already rounded before the sum. Three rows of 0.4 give 0 here, although
    // together they would make 1.2.
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.OBJ_SOUS(); }));
}
std::int32_t TEtaz::EtazN_ObjemHaTV() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.CtiZasobu(d.ObjemHaTV); }));
}
std::int32_t TEtaz::Etaz_TV() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.CtiZasobu(d.TV); }));
}
std::int32_t TEtaz::Etaz_TO() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.CtiZasobu(d.TO); }));
}
std::int32_t TEtaz::EtazZAS_CELzeZASTaZAKM() {
    return ZaokrouhliNaInt(soucetDrevin(*this, [](TDrevina& d) { return d.DR_ZAS_CELzeZASTaZAKM(); }));
}
double TEtaz::RedukovanaPlochaT0() {
    return soucetDrevin(*this, [](TDrevina& d) { return d.RedukovanaPlochaDrevT0(); });
}
double TEtaz::RedukovanaPlochaEtDleZasoby() {
    return soucetDrevin(*this, [](TDrevina& d) { return d.RedukovanaPlochaDrDleZasoby(); });
}

double TEtaz::PocitaneZakmeneniFlo() {
    const double plocha = plochaSkupiny(this);
    // The inverse of the stocking formula: a reduced area of 2.0 on 2.5 gives 8 tenths. Areas
    // below 0.005 return 0, which keeps the division from running on a zero or tiny area.
    return plocha < 0.005 ? 0.0 : RedukovanaPlochaEtDleZasoby() / plocha * 10.0;
}

std::int32_t TEtaz::PocitaneZakmeneniInt() { return ZaokrouhliNaInt(PocitaneZakmeneniFlo()); }

std::int32_t TEtaz::NejmensiTabulkovaZasoba() {
    // 9999 marks that no lower value was found, so a storey without species rows returns 0. A row
    // with table stock 0 also makes the result 0.
    std::int32_t nejmensi = 9999;
    for (TElement* clen : DrevinaMN()->Members())
        if (auto* d = JakoTrida<TDrevina>(clen)) nejmensi = std::min(nejmensi, d->CtiZasobu(d->ZasTabHa));
    return nejmensi == 9999 ? 0 : nejmensi;
}

std::int32_t TEtaz::PROC_HS() { return ProcentoObnovniTezby(VEK, OBMYTI, OBN_DOBA); }

std::int32_t TEtaz::DruhVykonu() {
    // The order decides: TO exceeding TV gives 10 whatever the percentages are. Only then are TV_P
    // and PRO_P compared, with 0.005 as tolerance for floating-point noise.
    if (Etaz_TV() < Etaz_TO()) return 10;
    if (TV_P - PRO_P > 0.005) return 11;
    if (PRO_P > 0.005) return 12;
    return 0;
}

// Integer division rounds up to the next ten: ages 1 to 10 give 1, age 11 gives 2, and age 0 stays
// 0.
std::int32_t TEtaz::VekovyStupen() const { return (VEK + 9) / 10; }

bool TEtaz::JeIndex_vxyz() const { return etaz_.view().find_first_of("vxyz") != std::string_view::npos; }

// --- Subtree totals ------------------------------------------------------------------------

std::int32_t TLesniPrvek::ZasobaCelkem() { return SumaPodleProperty("Etaz_ZAS_CELK"); }
std::int32_t TLesniPrvek::HektarovaZasobaCelkem() { return SumaPodleProperty("Etaz_ZAS_HA"); }
std::int32_t TLesniPrvek::SouseCelkem() { return SumaPodleProperty("Etaz_OBJ_SOUS"); }
std::int32_t TLesniPrvek::TezbyCelkem() { return SumaPodleProperty("Etaz_TO") + SumaPodleProperty("Etaz_TV"); }
std::int32_t TLesniPrvek::TezbyVychovne() { return SumaPodleProperty("Etaz_TV"); }

// --- The table-stock recomputation of the forest base --------------------------------------

void PrepocitejTabulkovouZasobu(TObecnyLesniPrvek& prvek) {
    // Elements other than species rows are left untouched. Writing ZasTabHa changes what the
    // reduced areas and the stocking computed from them return on the next read.
    if (auto* d = JakoTrida<TDrevina>(&prvek)) d->ZasTabHa = d->VypoctenaTabulkovaZasoba();
}

}  // namespace forest
