// Checks of species rows, their damage rows and the afforestation rows of a
// storey: codes, slenderness and site index, felled volumes against the
// stock, the stock and thinning against their control values, and the kind
// of afforestation against the storey.
#include <cmath>

#include "forest/base/ELesObec.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "platform/text/regional.h"
#include "programs/brandel/KontrolyKatalogu.h"

namespace brandel {

namespace txt = platform::text;
using namespace forest;

namespace {

std::string Zkratka(Kontext& k) { return k.drevina->DR_ZKR(); }

// The stock values of the species row as its properties read them.
struct Zasoby {
    std::int32_t naHa, celkem, tv, to;
    explicit Zasoby(TDrevina& d)
        : naHa(d.CtiZasobu(d.ZasHa)), celkem(d.CtiZasobu(d.ZasCel)), tv(d.CtiZasobu(d.TV)), to(d.CtiZasobu(d.TO)) {}
};

// The ratio rounded to an integer; 0 for a zero divisor.
std::int64_t Pomer(double citatel, double jmenovatel) {
    return jmenovatel == 0 ? 0 : txt::roundHalfEvenToInt(citatel / jmenovatel);
}

}  // namespace

// --- Codes, slenderness, site index -------------------------------------------------------------

void Drevina33(Kontext& k) {
    const std::string klasifikace = Hodnota(k.drevina, "GEN_KLAS");
    if (!k.JeVCiselniku(TabulkaCiselniku::tb_genKl, "Kod", klasifikace, Prazdna::Projde))
        k.Zapis(Sablona("U dřeviny \"{}\" není genetická klasifikace \"{}\" v číselníku.", {Zkratka(k), klasifikace}));
}

// The zone as read, without blanks; "0/1" is looked up as "01".
void Drevina34(Kontext& k) {
    const std::string imise = Hodnota(k.drevina, "IMISE");
    std::string kod = BezMezer(imise);
    if (kod == "0/1") kod = "01";
    if (!k.JeVCiselniku(TabulkaCiselniku::tb_imise98, "Kod", kod, Prazdna::Projde))
        k.Zapis(Sablona("U dřeviny \"{}\" nejsou imise \"{}\" v číselníku.", {Zkratka(k), imise}));
}

void Drevina35(Kontext& k) {
    const std::string puvod = Hodnota(k.drevina, "DR_PUVOD");
    if (!k.JeVCiselniku(TabulkaCiselniku::Tb_puvod, "Kod", puvod, Prazdna::Projde))
        k.Zapis(Sablona("U dřeviny \"{}\" není původ \"{}\" v číselníku.", {Zkratka(k), puvod}));
}

void Drevina110(Kontext& k) {
    const double koeficient = k.drevina->StihlKoef();
    if (koeficient <= 0.5 || koeficient >= 2)
        k.Zapis(Sablona("U \"{}\" je podivný štíhlostní koeficient.", {Zkratka(k)}));
}

void Drevina109(Kontext& k) {
    if (!k.drevina->BON_AvRozsahu()) k.Zapis(Sablona("U \"{} je chybně bonita  \"", {Zkratka(k)}));
}

// --- Felled volumes -------------------------------------------------------------------------------

namespace {

// A storey felled over the whole group area with felled volumes other than
// the whole stock (checks 113 and 121 alike).
void CelaPlochaTezby(Kontext& k) {
    const Zasoby z(*k.drevina);
    if (ShodneNaDesetinna(3, k.etaz->TO_P, k.skupina->Plocha()) && z.to != z.celkem)
        k.Zapis(Sablona("U dreviny {} jsou kubíky T0={} různé od celé zásoby={} i když je těžená celá plocha skupiny.",
                        {Zkratka(k), std::to_string(z.to), std::to_string(z.celkem)}));
}

}  // namespace

void Drevina113(Kontext& k) {
    CelaPlochaTezby(k);
    const double plochaTezby = k.etaz->TO_P;
    if (ShodneNaDesetinna(3, plochaTezby, 0)) return;
    const Zasoby z(*k.drevina);
    if (z.naHa > 0) {
        // The felled stock per ha in per cent of the standing stock per ha.
        const std::int64_t f = txt::roundHalfEvenToInt(z.to / plochaTezby / z.naHa * 100);
        if (f < 90)
            k.Zapis(Sablona("U dreviny {} je těžená zásoba po hektaru menší než 90% zasoby po hekteru ve skupině.",
                            {Zkratka(k)}));
        if (f > 125)
            k.Zapis(Sablona("U dreviny {} je těžená zásoba po hektaru větší než 125% zasoby po hektaru ve skupině.",
                            {Zkratka(k)}));
    } else if (z.to > 0) {
        k.Zapis(Sablona("U dreviny {} jsou kubíky T0={} různé ale zásoba na 1ha ={}",
                        {Zkratka(k), std::to_string(z.to), std::to_string(z.naHa)}));
    }
}

void Drevina121(Kontext& k) {
    CelaPlochaTezby(k);
    const double plochaTezby = k.etaz->TO_P;
    if (ShodneNaDesetinna(3, plochaTezby, k.skupina->Plocha())) return;
    if (BarvaJeModra(BarvaVlastnosti(k.drevina, "DR_TO"))) return;
    const Zasoby z(*k.drevina);
    const std::int64_t n = txt::roundHalfEvenToInt(z.naHa * plochaTezby);
    if (std::abs(z.to - n) > 1)
        k.Zapis(Sablona("U dreviny {} je těžená zásoba({}) různá od zásoby po hektaru krát plocha těžby({}).",
                        {Zkratka(k), std::to_string(z.to), std::to_string(n)}));
}

// --- The guarded checks -----------------------------------------------------------------------------

void Drevina65(Kontext& k) {
    const Zasoby z(*k.drevina);
    if (z.celkem < z.tv)
        k.Zapis(Sablona("U \"{} je objem TV  \"{}\" a zásoba je \"{}\".",
                        {Zkratka(k), std::to_string(z.tv), std::to_string(z.celkem)}));
}

void Drevina66(Kontext& k) {
    const Zasoby z(*k.drevina);
    if (z.celkem < z.to)
        k.Zapis(Sablona("U \"{} je objem TO  \"{}\" a zásoba je \"{}\".",
                        {Zkratka(k), std::to_string(z.to), std::to_string(z.celkem)}));
}

void Drevina94(Kontext& k) {
    TDrevina& d = *k.drevina;
    const Zasoby z(d);
    const std::int32_t naHa = KontrolniDR_ZAS_HA(d);
    if (std::abs(z.naHa - naHa) > 1)
        k.Zapis(Sablona(" Hektarová zásoba u dřeviny {} je {} ale vypočtená je {}",
                        {Zkratka(k), std::to_string(z.naHa), std::to_string(naHa)}));
    const std::int32_t probirka = d.CtiZasobu(d.ObjemHaTV);
    const std::int32_t kontrolni = KontrolniN_ObjemHaTV(d);
    if (std::abs(probirka - kontrolni) > 1)
        k.Zapis(Sablona(" Hektarová probírka u dřeviny {} je {} ale vypočtená je {}",
                        {Zkratka(k), std::to_string(probirka), std::to_string(kontrolni)}));
}

// The total stock against its control value K.  A control value of 0 is a
// mismatch like any other: its ratios are written as 0.
void Drevina95(Kontext& k) {
    TDrevina& d = *k.drevina;
    const Zasoby z(d);
    const std::int32_t kontrolni = KontrolniDR_ZAS_CEL(d);
    if (std::abs(static_cast<std::int64_t>(z.celkem) - kontrolni) <= 1) return;
    if (z.naHa > 0 && kontrolni != 0) {
        const double odchylka = std::abs(1.0 - static_cast<double>(z.celkem) / kontrolni) - 0.003;
        if (!(odchylka > std::abs(1.0 - 1.0 / z.naHa))) return;
    }
    k.Zapis(Sablona(" Celková zásoba u dřeviny {} je {} ale vypočtená je {}zp.z je {}  {}  {}",
                    {Zkratka(k), std::to_string(z.celkem), std::to_string(kontrolni), d.ZPZADZAS,
                     std::to_string(Pomer(z.celkem * 10000.0, kontrolni)),
                     std::to_string(Pomer(kontrolni * 10000.0, z.celkem))}));
}

// --- Damage rows ------------------------------------------------------------------------------------

void Poskozeni37(Kontext& k) {
    const std::string druh = std::to_string(k.poskozeni->GetPOSKOZ_D());
    if (!k.JeVCiselniku(TabulkaCiselniku::tb_posk, "KOD", druh, Prazdna::Chyba))
        k.Zapis(Sablona("U dřeviny \"{}\" není druh poškození \"{}\" v číselníku.", {Zkratka(k), druh}));
}

void Poskozeni88(Kontext& k) {
    const std::int32_t druh = k.poskozeni->GetPOSKOZ_D();
    if (druh != 26)
        k.Zapis(Sablona("U dřeviny \"{}\" je poškození \"{}\" různé od 26.", {Zkratka(k), std::to_string(druh)}));
}

// --- The kind of afforestation against the storey ------------------------------------------------------

void Zalesneni48(Kontext& k) {
    TEtaz& e = *k.etaz;
    const std::string druh = Hodnota(k.zalesneni, "ZAL_DRUH");
    if (e.VEK == 0) {
        if (druh != "1" && druh != "4")
            k.Zapis(Sablona("Na holině \"{}\" nesmí být druh zalesnění {}.", {e.GetETAZ(), druh}));
    } else if (!ShodneNaDesetinna(2, e.TO_P, 0)) {
        if (druh != "3") k.Zapis(Sablona("V etáži \"{}\" je těžba a druh zalesnění {}.", {e.GetETAZ(), druh}));
    } else if (!((druh == "2" && e.VEK <= 24) || (druh == "5" && e.VEK > 60))) {
        k.Zapis(Sablona("V etáži \"{}\" je podivný druh zalesnění {}.", {e.GetETAZ(), druh}));
    }
}

}  // namespace brandel
