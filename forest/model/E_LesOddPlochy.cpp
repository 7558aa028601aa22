// Areas and shares of the plan tree: areas of areal elements and their
// exchange texts, area sums of composite elements, species and afforestation
// areas and shares kept consistent, the cadastre list of a stand.
#include <cmath>

#include "forest/base/LesniFunkce.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOdd.h"
#include "framework/StrHelpers.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// Ties go to the even digit, so 0.125 gives 0.12 and 0.375 gives 0.38.
double naSetiny(double x) { return txt::roundHalfEven(x, 2); }
std::int32_t zaokrouhli(double x) { return static_cast<std::int32_t>(txt::roundHalfEvenToInt(x)); }

// "%.2f" / "%.4f" with '.' whatever the locale.
std::string sTeckou(double x, int desetin) { return CarkyNaTecky(txt::floatToFixed(x, desetin)); }

// Blanks are taken out before parsing, so a padded or digit-grouped text is read as one number,
// with either a dot or a comma as decimal sign.
double cisloBezMezer(const std::string& text) { return StrToFloatDotOrComma(BezMezer(text)); }

}  // namespace

// --- Areal elements -----------------------------------------------------------------------

std::string TLesniPlosnyPrvek::SLT() const {
    // A stored value that is not blank wins and is returned untrimmed; otherwise the first two
    // characters of LT are used. After SetLT("3k5") the fallback gives "3K", because SetLT stores
    // upper case.
    if (!txt::trim(SLTUlozene).empty()) return SLTUlozene;
    return txt::substr(LT, 0, 2);
}

void TLesniPlosnyPrvek::SetLT(const std::string& lt) { LT = txt::upper(lt); }

std::string TLesniPlosnyPrvek::Plocha_XML() const { return sTeckou(naSetiny(Plocha()), 2); }
// The value is rounded to hundredths but written with four decimals, so 1.2345 goes out as
// "1.2300". Plocha_XML rounds the same way and writes two.
std::string TLesniPlosnyPrvek::Vymera_XML() const { return sTeckou(naSetiny(Vymera), 4); }
std::string TLesniPlosnyPrvek::Plocha0_XML() const { return sTeckou(naSetiny(Plocha0), 4); }
// The text goes into VlastniPlocha without rounding, while Plocha_XML writes what Plocha()
// returns; the two sides do not touch the same member directly.
void TLesniPlosnyPrvek::SetPlocha_XML(const std::string& text) { VlastniPlocha = cisloBezMezer(text); }
void TLesniPlosnyPrvek::SetVymera_XML(const std::string& text) { Vymera = cisloBezMezer(text); }
void TLesniPlosnyPrvek::SetPlocha0_XML(const std::string& text) { Plocha0 = cisloBezMezer(text); }
std::string TLesniPlosnyPrvek::Plocha_st() const { return FormatFloatWidth(6, 2, Plocha()); }
std::string TLesniPlosnyPrvek::Vymera_st() const { return FormatFloatWidth(6, 2, Vymera); }
void TLesniPlosnyPrvek::SetPlocha_st(const std::string& text) { VlastniPlocha = cisloBezMezer(text); }
void TLesniPlosnyPrvek::SetVymera_st(const std::string& text) { Vymera = cisloBezMezer(text); }

void TPorostniSkupina::SetPSK_P(double plocha) {
    // An area of 0.001 or less, negative ones included, is ignored without notice and the former
    // area stays. A caller that needs to know must compare Plocha() itself.
    if (plocha <= 0.001) return;
    VlastniPlocha = plocha;
}

double TPorostniSkupina::PSK_PzEtaz_PP() {
    double soucet = 0;
    for (TElement* clen : EtazMN()->Members())
        if (auto* etaz = JakoTrida<TEtaz>(clen)) soucet += etaz->ETAZ_PP;
    return soucet;
}

// --- Composite elements ---------------------------------------------------------------------

namespace {

// The flag selects at compile time which area is summed. Inside the function the bare name Vymera
// is the template flag, while psk.Vymera is the member.
template <bool Vymera>
double plochaSkupiny(TPorostniSkupina& psk) {
    if constexpr (Vymera) return psk.Vymera;
    else return psk.Plocha();
}

// Declared ahead because pricti and prictiPrvek call each other: one goes through the members, the
// other goes down into a composite member.
template <bool Vymera, bool Zaokrouhlovat>
void pricti(TElement* prvek, double& b);

// The walk over one member: a composite element's sum, or a stand group's area.
template <bool Vymera, bool Zaokrouhlovat>
void prictiPrvek(TElement* prvek, double& b) {
    // The running sum is rounded before an addition, not after it, so the last addend enters
    // unrounded: 1.004 and 2.004 give 1.00 + 2.004 = 3.004. Moving the rounding would change the
    // totals.
    auto dalsi = [&](double hodnota) { b = (Zaokrouhlovat ? naSetiny(b) : b) + hodnota; };
    // A nested composite is summed from its own zero and then added as one value, so the rounding
    // steps run separately at each level. Elements that are neither composite nor stand group add
    // nothing, which is where this walk differs from soucetPUPFL.
    if (auto* slozeny = JakoTrida<TLesniSlozenyPrvek>(prvek)) {
        double vnitrni = 0;
        pricti<Vymera, Zaokrouhlovat>(slozeny, vnitrni);
        dalsi(vnitrni);
    } else if (auto* psk = JakoTrida<TPorostniSkupina>(prvek)) {
        dalsi(plochaSkupiny<Vymera>(*psk));
    }
}

template <bool Vymera, bool Zaokrouhlovat>
void pricti(TElement* prvek, double& b) {
    auto* entita = JakoTrida<TEntity>(prvek);
    if (!entita) return;
    for (TElement* clen : entita->Members()) {
        if (auto* mnozina = JakoTrida<TLesniMnozina>(clen)) {
            // A set for which JeSmazanaDvojce holds is left out with its rows; soucetPUPFL applies
            // the same test, and the two must stay alike for their totals to be comparable.
            if (JeSmazanaDvojce(mnozina)) continue;
            for (TElement* radek : mnozina->Members()) prictiPrvek<Vymera, Zaokrouhlovat>(radek, b);
        } else {
            prictiPrvek<Vymera, Zaokrouhlovat>(clen, b);
        }
    }
}

// The plain sum over stand groups, non-stocked and other-land rows.
template <bool Vymera>
double soucetPUPFL(TEntity& entita) {
    double soucet = 0;
    auto radek = [&](TElement* prvek) {
        if (auto* slozeny = JakoTrida<TLesniSlozenyPrvek>(prvek)) {
            soucet += soucetPUPFL<Vymera>(*slozeny);
        } else if (JakoTrida<TPorostniSkupina>(prvek) || JakoTrida<TBezlesi>(prvek) ||
                   JakoTrida<TJinyPozemek>(prvek)) {
            // The cast is unchecked and relies on the three classes tested above deriving from
            // TLesniPlosnyPrvek. A further class may join the condition only if it does too.
            auto* plosny = static_cast<TLesniPlosnyPrvek*>(prvek);
            soucet += Vymera ? plosny->Vymera : plosny->Plocha();
        }
    };
    for (TElement* clen : entita.Members()) {
        if (auto* mnozina = JakoTrida<TLesniMnozina>(clen)) {
            if (JeSmazanaDvojce(mnozina)) continue;
            for (TElement* r : mnozina->Members()) radek(r);
        } else {
            radek(clen);
        }
    }
    return soucet;
}

}  // namespace

// The result can carry more than two decimals, since pricti leaves the last addition unrounded.
double TLesniSlozenyPrvek::POR_P() {
    double b = 0;
    pricti<false, true>(this, b);
    return b;
}

double TLesniSlozenyPrvek::POR_V() {
    double b = 0;
    pricti<true, true>(this, b);
    return b;
}

double TLesniSlozenyPrvek::PlochaPUPFL() { return soucetPUPFL<false>(*this); }
double TLesniSlozenyPrvek::VymeraPUPFL() { return soucetPUPFL<true>(*this); }

// --- Cadastre list ------------------------------------------------------------------------------

void TLesniSlozenyPrvek::SpoctiKatastryZeSkupin() {
    // The count is cleared before the type test, so an element that is not a stand ends with an
    // empty list. Rows beyond the count are not cleared, so readers must stop at PocetKatastru.
    PocetKatastru = 0;
    auto* porost = JakoTrida<TPorost>(this);
    if (!porost) return;
    TFPole* pole = PoleKatastru();
    bool ohlaseno = false;
    for (TElement* clen : porost->PorostniSkupinaMN()->Members()) {
        auto* psk = JakoTrida<TPorostniSkupina>(clen);
        if (!psk) continue;
        // The cadastre code as decimal text is the key of a row. Groups with codes 10, 20, 10 and
        // areas 1.5, 2.0, 0.5 give two rows, 10 with 2.0 and 20 with 2.0.
        const std::string klic = std::to_string(psk->KU_KOD);
        TRadekPole* nalezeny = nullptr;
        // Rows are counted from 1, and the search ends at the first match.
        for (int i = 1; i <= PocetKatastru && !nalezeny; ++i)
            if (pole->Radek(i)->Klasifikator() == klic) nalezeny = pole->Radek(i);
        // The search comes before the capacity test, so a group whose code is already listed is
        // still added when the list is full.
        if (nalezeny) {
            nalezeny->ProPlocha += psk->Plocha();
            continue;
        }
        if (PocetKatastru >= TFPole::PocetRadku) {
            // The list has its 40 rows; the further areas are left out.
            if (!ohlaseno)
                platform::ui::message(porost->CeleOznaceni() + ": skupiny leží ve více než " +
                                      std::to_string(TFPole::PocetRadku) +
                                      " katastrálních územích, další se nezapočítávají.");
            ohlaseno = true;
            continue;
        }
        ++PocetKatastru;
        TRadekPole* radek = pole->Radek(PocetKatastru);
        radek->SetKlasifikator(klic);
        // Assigned and not added, because the row may still hold an area from an earlier run.
        radek->ProPlocha = psk->Plocha();
    }
}

std::int32_t TPorost::PocetKatastruZeSkupin() {
    // Asking for the count rebuilds the whole list, so it has the side effects of
    // SpoctiKatastryZeSkupin, including its possible message.
    SpoctiKatastryZeSkupin();
    return PocetKatastru;
}

// --- Species rows ---------------------------------------------------------------------------

namespace {

// The first row of the greatest value.
template <class T, class Hodnota>
T* nejvetsi(TEntity& mnozina, Hodnota hodnota) {
    // Null comes back when there is no row of the type. The callers dereference the result
    // directly, so they first make sure that the set has rows.
    T* vysledek = nullptr;
    for (TElement* clen : mnozina.Members())
        if (auto* r = JakoTrida<T>(clen); r && (!vysledek || hodnota(*r) > hodnota(*vysledek))) vysledek = r;
    return vysledek;
}

// The vector holds borrowed pointers in member order; it is stale once a row is freed.
template <class T>
std::vector<T*> radky(TEntity& mnozina) {
    std::vector<T*> v;
    for (TElement* clen : mnozina.Members())
        if (auto* r = JakoTrida<T>(clen)) v.push_back(r);
    return v;
}

}  // namespace

void TDrevinaMN::DopoctiPLOCHA_DREVINY() {
    const auto dreviny = radky<TDrevina>(*this);
    if (dreviny.empty()) return;
    auto* etaz = JakoTrida<TEtaz>(NajdiVlastnikaTridy(TEtaz::staticClass()));
    // Without an owning storey the area counts as 0 and the species areas all become 0.
    const double etazPP = etaz ? etaz->ETAZ_PP : 0.0;
    double soucet = 0;
    for (TDrevina* dr : dreviny) {
        // ZAST is a percentage, so rounding the product to a whole number and dividing by 100
        // gives hundredths: 1.37 * 33 = 45.21, then 45, then 0.45.
        dr->PLOCHA_DREVINY = txt::roundHalfEven(etazPP * dr->ZAST) / 100.0;
        soucet += dr->PLOCHA_DREVINY;
    }
    // The largest row takes the rounding difference so that the areas add up to the storey's. With
    // 0.10 and shares 33, 33, 34 the rows get 0.03 each, and the first becomes 0.03 - 0.09 + 0.10
    // = 0.04.
    TDrevina* m = nejvetsi<TDrevina>(*this, [](TDrevina& d) { return d.PLOCHA_DREVINY; });
    m->PLOCHA_DREVINY = m->PLOCHA_DREVINY - soucet + etazPP;
}

namespace {
// Every row of share 0 takes 1 from the row of the greatest share (the last
// of equal maxima).
template <class T, class Podil>
void odstranNulove(TEntity& mnozina, Podil podil) {
    const auto vsechny = radky<T>(mnozina);
    if (vsechny.empty()) return;
    // The giving row is chosen once, before any share changes. Shares 0, 60, 40 become 1, 59, 40.
    T* m = vsechny.front();
    for (T* r : vsechny)
        if (podil(*r) >= podil(*m)) m = r;
    for (T* r : vsechny)
        if (podil(*r) == 0) {
            podil(*m) -= 1;
            podil(*r) = 1;
        }
}
}  // namespace

void TDrevinaMN::OdstranNuloveZastoupeni() {
    // The accessor returns a reference because odstranNulove writes the shares through it.
    odstranNulove<TDrevina>(*this, [](TDrevina& d) -> std::int32_t& { return d.ZAST; });
}

// --- Afforestation rows -----------------------------------------------------------------------

double TZalesneniMN::PlochaZalesneni() {
    double soucet = 0;
    for (TZalesneni* z : radky<TZalesneni>(*this)) soucet += z->ZAL_P;
    return soucet;
}

void TZalesneniMN::SetPlochaZalesneni(double plocha) {
    const auto vsechny = radky<TZalesneni>(*this);
    if (vsechny.empty()) return;
    // The target is rounded first, so the rows are fitted to an area in whole hundredths.
    const double v2 = naSetiny(plocha);
    double soucet = 0;
    for (TZalesneni* z : vsechny) {
        const double stara = z->ZAL_P;
        z->ZAL_P = txt::roundHalfEven(v2 * z->ZAL_DR_P) / 100.0;
        // Differences below the third decimal do not mark a row as edited, which keeps repeated
        // runs from flagging unchanged rows.
        if (!ShodneNaDesetinna(3, stara, z->ZAL_P)) z->SetBylEditovan(true);
        soucet += z->ZAL_P;
    }
    // The row with the greatest share takes all that is missing, not just the rounding: shares 40
    // and 30 with area 1.00 give 0.70 and 0.30. SetZAL_P_KEV therefore calls this only when the
    // shares make 100.
    TZalesneni* m = nejvetsi<TZalesneni>(*this, [](TZalesneni& z) { return z.ZAL_DR_P; });
    m->ZAL_P = m->ZAL_P + v2 - soucet;
}

std::int32_t TZalesneniMN::ProcentoZalesneni() {
    double soucet = 0;
    for (TZalesneni* z : radky<TZalesneni>(*this)) soucet += z->ZAL_DR_P;
    return zaokrouhli(soucet);
}

// Together with Pl_Listnata this splits the rows by Jehlicnaty() into two parts without overlap,
// so the two results add up to PlochaZalesneni apart from floating-point noise.
double TZalesneniMN::Pl_Jehlicnata() {
    double soucet = 0;
    for (TZalesneni* z : radky<TZalesneni>(*this))
        if (z->Jehlicnaty()) soucet += z->ZAL_P;
    return soucet;
}

double TZalesneniMN::Pl_Listnata() {
    double soucet = 0;
    for (TZalesneni* z : radky<TZalesneni>(*this))
        if (!z->Jehlicnaty()) soucet += z->ZAL_P;
    return soucet;
}

void TZalesneniMN::DopoctiZAL_DR_P() {
    const auto vsechny = radky<TZalesneni>(*this);
    double s = 0;
    for (TZalesneni* z : vsechny) s += z->ZAL_P;
    // With practically no area there is nothing to divide by, and the shares stay as they are.
    // This also covers a set without rows.
    if (s <= 0.001 || ShodneNaDesetinna(3, s, 0)) return;
    std::int32_t t = 0;
    for (TZalesneni* z : vsechny) {
        z->ZAL_DR_P = zaokrouhli(z->ZAL_P / s * 100);
        t += z->ZAL_DR_P;
    }
    // The first row of the greatest share closes the sum to 100: three equal areas give 33 each, t
    // is 99, and the first row becomes 34.
    TZalesneni* m = nejvetsi<TZalesneni>(*this, [](TZalesneni& z) { return z.ZAL_DR_P; });
    m->ZAL_DR_P = m->ZAL_DR_P + 100 - t;
}

void TZalesneniMN::OdstranNuloveZastoupeni() {
    odstranNulove<TZalesneni>(*this, [](TZalesneni& z) -> std::int32_t& { return z.ZAL_DR_P; });
}

void TEtaz::DorovnejZAL_DR_P() {
    const auto vsechny = radky<TZalesneni>(*ZalesneniMN());
    if (vsechny.empty()) return;
    double s = 0;
    std::int32_t t = 0;
    for (TZalesneni* z : vsechny) {
        s += z->ZAL_P;
        t += z->ZAL_DR_P;
    }
    TZalesneni* r = nejvetsi<TZalesneni>(*ZalesneniMN(), [](TZalesneni& z) { return z.ZAL_DR_P; });
    // Shares are corrected only when the rows' areas agree with ZAL_P_KEV to three decimals;
    // otherwise the areas are no basis for the shares and nothing changes.
    if (!ShodneNaDesetinna(3, ZAL_P_KEV(), s)) return;
    r->ZAL_DR_P = r->ZAL_DR_P + 100 - t;
    r->SetBylEditovan(true);
}

void TEtaz::DorovnejZAL_P() {
    const auto vsechny = radky<TZalesneni>(*ZalesneniMN());
    if (vsechny.empty()) return;
    double s = 0;
    std::int32_t t = 0;
    for (TZalesneni* z : vsechny) {
        s += z->ZAL_P;
        t += z->ZAL_DR_P;
    }
    TZalesneni* r = vsechny.front();
    for (TZalesneni* z : vsechny)
        if (z->ZAL_P > r->ZAL_P) r = z;
    const double kev = ZAL_P_KEV();
    // The counterpart of DorovnejZAL_DR_P: here the shares must already make 100, and the row of
    // the greatest area takes the missing area. With kev 2.00 and rows 1.20 and 0.70 the first
    // becomes 1.30.
    if (t != 100 || kev == s) return;
    r->ZAL_P = kev - s + r->ZAL_P;
    r->SetBylEditovan(true);
}

double TEtaz::ZAL_P() { return ZalesneniMN()->PlochaZalesneni(); }
void TEtaz::SetZAL_P(double plocha) { ZalesneniMN()->SetPlochaZalesneni(plocha); }
// The stored area counts only above 0.001; otherwise the sum of the rows stands in for it, and
// DorovnejZAL_P then finds no difference.
double TEtaz::ZAL_P_KEV() { return ZalPUlozena > 0.001 ? ZalPUlozena : ZAL_P(); }

// --- Damage rows ----------------------------------------------------------------------------

void TPoskozeniMN::SmazDuplicitniPoskozeni() {
    // Going from the end keeps the first row of each damage code: A, B, A, B leaves A, B. Index 0
    // needs no visit, having nothing before it. Going down also means that a removal does not
    // shift the rows still to be visited.
    for (std::size_t i = MemberCount(); i-- > 1;) {
        auto* r = JakoTrida<TPoskozeni>(Member(i));
        if (!r) continue;
        for (std::size_t j = 0; j < i; ++j)
            if (auto* p = JakoTrida<TPoskozeni>(Member(j)); p && p->GetPOSKOZ_D() == r->GetPOSKOZ_D()) {
                // The row must not be used after this, so the inner loop ends at once.
                FreeElement(r);
                break;
            }
    }
}

}  // namespace forest
