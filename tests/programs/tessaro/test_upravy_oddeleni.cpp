// The compartment corrections: one table of cases, each with a small
// compartment built in code, the correction run on it and the values it
// leaves.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddBarvy.h"
#include "forest/model/E_LesOddHS.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/ModelRegistrace.h"
#include "forest/model/TabulkyZasobAProbirek.h"
#include "framework/Framework.h"
#include "programs/tessaro/UpravyKodu.h"
#include "programs/tessaro/UpravyZasob.h"
#include "tests/programs/tessaro/model_fixture.h"
#include "tests/programs/tessaro/tessaro_fixture.h"

namespace fptest {
namespace {

using namespace forest;
namespace t = tessaro;

// unit / compartment 7 / sub-compartment a / stand 1 / group 1 (1 ha) /
// storey 1 (age 50, stocking 10, partial areas 1 ha), with the code-list
// container of the unit.
struct Odd {
    // The unit owns the tree; the plain pointers below lead into it and are valid as long as the
    // unit is. Every case gets its own Odd, so no correction sees the changes of another.
    std::unique_ptr<TLHC> lhc = std::make_unique<TLHCMoje>();
    TCiselVamir* kontejner = new TCiselVamir();
    TOddeleni* odd = nullptr;
    TDilec* dil = nullptr;
    TPorost* por = nullptr;
    TPorostniSkupina* psk = nullptr;
    TEtaz* e = nullptr;

    // The container gets its name before it joins the unit. The tree is then built from the top
    // down, as each helper needs its parent.
    Odd() {
        kontejner->SetName("CiselVamir");
        lhc->AddElement(kontejner);
        lhc->OddeleniMN()->NovyPrvek("7");
        odd = lhc->Oddeleni();
        odd->SetODD(7);
        dil = dilec("a");
        por = porost(dil, "1");
        psk = skupina(por, "1");
        e = etaz(psk, "1");
    }
    // The new sub-compartment becomes the current one of the compartment, and Dilec() returns it.
    // The field dil keeps pointing to the first one.
    TDilec* dilec(const std::string& dil) {
        odd->DilecMN()->NovyPrvek(dil);
        odd->Dilec()->SetDIL(dil);
        return odd->Dilec();
    }
    static TPorost* porost(TDilec* d, const std::string& por) {
        d->PorostMN()->NovyPrvek(por);
        d->Porost()->SetPOR(por);
        return d->Porost();
    }
    static TPorostniSkupina* skupina(TPorost* p, const std::string& psk, double plocha = 1.0) {
        p->PorostniSkupinaMN()->NovyPrvek(psk);
        TPorostniSkupina* s = p->PorostniSkupina();
        s->SetPSK(psk);
        s->SetPlocha(plocha);
        return s;
    }
    // Both partial areas are copied from the group, so the group's area must be set before its
    // storeys are made. Fellings and thinnings start without an area.
    static TEtaz* etaz(TPorostniSkupina* s, const std::string& et, int vek = 50) {
        s->EtazMN()->NovyPrvek(et);
        TEtaz* e = s->Etaz();
        e->SetETAZ(et);
        e->VEK = vek;
        e->ZAKM = 10;
        e->ETAZ_PP = e->ETAZ_PS = s->Plocha();
        return e;
    }
    // The numbers are the share in percent, the stock per ha and the total stock. With a group of
    // 1 ha and equal numbers the two stocks agree.
    static TDrevina* druh(TEtaz* e, const std::string& kod, int zast, int zasHa = 0, int zasCel = 0) {
        e->DrevinaMN()->NovyPrvekVzdy(kod);
        TDrevina* d = e->Drevina();
        d->SetDR_ZKR(kod);
        d->ZAST = zast;
        d->ZasHa = zasHa;
        d->ZasCel = zasCel;
        return d;
    }
    // Short form for the cases that work with the first storey only.
    TDrevina* druh(const std::string& kod, int zast, int zasHa = 0, int zasCel = 0) { return druh(e, kod, zast, zasHa, zasCel); }
    TZalesneni* zalesneni(TEtaz* et, const std::string& kod, int podil, double plocha) {
        et->ZalesneniMN()->NovyPrvekVzdy(kod);
        TZalesneni* z = et->Zalesneni();
        z->SetZAL_DR(kod);
        z->ZAL_DR_P = podil;
        z->ZAL_P = plocha;
        return z;
    }
    // The new row is fetched by the last index, as it is added at the end of the list.
    void hs(int cislo, int obmyti, int obnDoba, int hospZp) {
        kontejner->CisHsMN()->NovyPrvekVzdy(std::to_string(cislo));
        auto* r = static_cast<TCisHs*>(kontejner->CisHsMN()->Member(kontejner->CisHsMN()->MemberCount() - 1));
        r->CISLO_HS = cislo;
        r->OBMYTI = obmyti;
        r->OBN_DOBA = obnDoba;
        r->HOSP_ZP = hospZp;
    }
    // The field entered by hand (blue).
    static void modra(TElement* prvek, const char* pole) {
        // The properties must exist before one of them can be given a colour.
        ZajistiVlastnosti(prvek);
        NastavBarvuVlastnosti(prvek, pole, clAqua);
    }
};

// Flags also come here, since bool is promoted to int and prints as 1 or 0. A size_t would fit
// this overload and the one for double equally well and not compile, hence the casts of
// MemberCount() in the cases.
std::string s(int x) { return std::to_string(x); }
// Halves go to the even neighbour: 22.5 gives 22 and 23.5 gives 24. Expected volumes must be
// rounded in the same way as the corrections round them.
int zaokr(double x) { return static_cast<int>(platform::text::roundHalfEvenToInt(x)); }
std::string s(double x) { return platform::text::floatToText(x); }
// "<code>:<per ha>/<total>" of every species row of the storey.
std::string zasoby(TEtaz* e) {
    // The loop ends at the null that DrevinaDlePoradi() gives past the last row, so a storey
    // without species yields an empty text.
    std::string v;
    for (int i = 0; TDrevina* d = e->DrevinaDlePoradi(i); ++i)
        v += (i ? " " : "") + BezMezer(d->GetDR_ZKR()) + ":" + s(d->ZasHa) + "/" + s(d->ZasCel);
    return v;
}
// The codes alone in their current order, for cases about sorting and removing rows.
std::string dreviny(TEtaz* e) {
    std::string v;
    for (int i = 0; TDrevina* d = e->DrevinaDlePoradi(i); ++i) v += (i ? " " : "") + BezMezer(d->GetDR_ZKR());
    return v;
}
// For each species the percentage, the volume per ha and the total volume of the thinning, as in
// "0/40/30".
std::string probirky(TEtaz* e) {
    std::string v;
    for (int i = 0; TDrevina* d = e->DrevinaDlePoradi(i); ++i)
        v += (i ? " " : "") + s(d->N_ProcentoTV) + "/" + s(d->ObjemHaTV) + "/" + s(d->TV);
    return v;
}

// The function does the whole case and returns what it read back as one text; a failure thus shows
// all the values side by side.
struct Pripad {
    const char* nazev;
    std::function<std::string(Odd&)> beh;  // builds, corrects, reads back
    std::string ocekavano;
};

// The position in this table becomes the name of the test, so a case put in the middle renames all
// those after it.
const Pripad pripady[] = {
    // --- order
    {"SeradDrevinyDleZastoupeni: largest share first, single-row marks on the first row",
     [](Odd& o) {
         // The mark is set on BK, which drops to second place. "TO:10" shows that the mark stays
         // with the first row and does not travel with the species; the thinning mark was never
         // set and stays 0.
         o.druh("BK", 20)->JedinaProTO_P = true;
         o.druh("SM", 70);
         o.druh("JD", 10);
         t::SeradDrevinyDleZastoupeni(*o.odd);
         return dreviny(o.e) + " TO:" + s(o.e->DrevinaDlePoradi(0)->JedinaProTO_P) +
                s(o.e->DrevinaDlePoradi(1)->JedinaProTO_P) + " TV:" + s(o.e->DrevinaDlePoradi(0)->JedinaProTV_P);
     },
     "SM BK JD TO:10 TV:0"},
    {"SeradZalesneniDleZastoupeni",
     [](Odd& o) {
         // The smaller share is entered first, so an untouched order would read "BKSM".
         o.zalesneni(o.e, "BK", 30, 0.3);
         o.zalesneni(o.e, "SM", 70, 0.7);
         t::SeradZalesneniDleZastoupeni(*o.odd);
         return o.e->ZalesneniDlePoradi(0)->ZAL_DR() + o.e->ZalesneniDlePoradi(1)->ZAL_DR();
     },
     "SMBK"},

    // --- growing stock
    {"SpravOdkornenaData: two halves 1.1 times the control per ha are replaced",
     [](Odd& o) {
         // 110/100 and 220/200 are both 1.1 and the two shares add up to 100, above the limit. The
         // per-ha stocks are replaced by the control values, 100 and 200.
         o.druh("SM", 50, 110, 100)->ZPZADZAS = "2";
         o.druh("BK", 50, 220, 200)->ZPZADZAS = "2";
         t::SpravOdkornenaData(*o.odd);
         return zasoby(o.e);
     },
     "SM:100/100 BK:200/200"},
    {"SpravOdkornenaData works on the stored values while stocks are read without bark",
     [](Odd& o) {
         // The input and the result equal those of the case before; only the switch differs, so it
         // must not enter the ratios.
         NastavZasobyBezKury(true);
         o.druh("SM", 50, 110, 100)->ZPZADZAS = "2";
         o.druh("BK", 50, 220, 200)->ZPZADZAS = "2";
         t::SpravOdkornenaData(*o.odd);
         return zasoby(o.e);
     },
     "SM:100/100 BK:200/200"},
    {"SpravOdkornenaData: a sum of exactly 80 changes nothing",
     [](Odd& o) {
         // Only the spruce is out of proportion, at 1.1; the beech has ratio 1 and does not count.
         // The sum is therefore 80, and the correction needs more than that.
         o.druh("SM", 80, 110, 100)->ZPZADZAS = "2";
         o.druh("BK", 20, 100, 100)->ZPZADZAS = "2";
         t::SpravOdkornenaData(*o.odd);
         return zasoby(o.e);
     },
     "SM:110/100 BK:100/100"},
    {"SpravOdkornenaData: ratios of exactly 1.05 and 1.3 add nothing",
     [](Odd& o) {
         // Both ratios lie on the bounds, and both bounds are exclusive: neither share is added,
         // and nothing changes.
         o.druh("SM", 50, 105, 100)->ZPZADZAS = "2";
         o.druh("BK", 50, 130, 100)->ZPZADZAS = "2";
         t::SpravOdkornenaData(*o.odd);
         return zasoby(o.e);
     },
     "SM:105/100 BK:130/100"},
    {"SnizZasobyZona2AB and 2C: the four species, halves to even",
     [](Odd& o) {
         // The fir shows the rounding: a tenth of 15 and of 25 is 1.5 and 2.5, and both become 2.
         // The second correction works on the result of the first, so the pine goes 100, 40, 16,
         // and oak is in neither.
         o.druh("SM", 40, 105, 205);
         o.druh("JD", 20, 15, 25);
         o.druh("BO", 20, 100, 100);
         o.druh("DB", 20, 100, 100);
         t::SnizZasobyZona2AB(*o.odd);
         const std::string ab = zasoby(o.e);
         t::SnizZasobyZona2C(*o.odd);
         return ab + " | " + zasoby(o.e);
     },
     "SM:63/123 JD:2/2 BO:40/40 DB:100/100 | SM:50/98 JD:0/0 BO:16/16 DB:100/100"},
    {"UpravZasobyVymladkovehoDubu: only oak of coppice storeys",
     [](Odd& o) {
         // HOSP_TV "N" makes this a coppice storey. The stock per ha is the table value times the
         // share of 50 % and the stocking of 8 tenths, that is times 0.4, while the spruce beside
         // it keeps 7/7.
         o.e->HOSP_TV = "N";
         o.e->VEK = 40;
         o.e->ZAKM = 8;
         TDrevina* db = o.druh("DB", 50);
         db->VYSKA = 14;
         o.druh("SM", 50, 7, 7);
         t::UpravZasobyVymladkovehoDubu(*o.odd);
         const int tab = ZasobaVymladkovehoDubu(40, 14);
         return s(db->ZasTabHa == tab) + " " + s(db->ZasHa == zaokr(tab * 0.4)) + " " +
                zasoby(o.e).substr(zasoby(o.e).find("SM"));
     },
     "1 1 SM:7/7"},
    {"VypoctiZasobyZnovu: storeys of way 4 only",
     [](Odd& o) {
         // Way 3 leaves the storey alone: the stock of 7 stays and not even the table value is
         // filled in.
         o.e->M_Z_ZASOBY = 3;
         TDrevina* d = o.druh("SM", 100, 7, 7);
         t::VypoctiZasobyZnovu(*o.odd);
         return zasoby(o.e) + " " + s(d->ZasTabHa);
     },
     "SM:7/7 0"},

    // --- regeneration fellings
    {"UpravTezbyCelychSkupin around a group of 1.00 ha",
     [](Odd& o) {
         std::string v;
         // 1.02 and 0.995 are close enough to 1 ha to be set to it, and the volume becomes the
         // full stock of 320. 1.04 and 0.98 are too far off, and 1.0005 is so near that it is left
         // as it is, with its volume of 5.
         for (double to : {1.02, 1.04, 0.995, 0.98, 1.0005}) {
             o.e->TO_P = to;
             TDrevina* d = o.druh("SM", 100, 300, 320);
             d->TO = 5;
             t::UpravTezbyCelychSkupin(*o.odd);
             v += s(o.e->TO_P) + "/" + s(d->TO) + " ";
             // The species row is removed again so that each area is tried with a single spruce.
             OdeberRadek(d);
         }
         // The thinning area follows the same rule, even though the storey has no species by now.
         o.e->TV_P = 1.02;
         t::UpravTezbyCelychSkupin(*o.odd);
         return v + "TV " + s(o.e->TV_P);
     },
     "1/320 1,04/5 1/320 0,98/5 1,0005/5 TV 1"},
    {"OpravKubikyTezbyObnovni with 250 m3/ha and 0.5 ha",
     [](Odd& o) {
         // The expected volume is 250 x 0.5 = 125. A volume of 124 is near enough and stays, 120
         // becomes 125, the fir is held down to its total stock of 110, and the hand-entered pine
         // keeps 120.
         o.e->TO_P = 0.5;
         o.druh("SM", 25, 250, 300)->TO = 124;
         o.druh("BK", 25, 250, 300)->TO = 120;
         o.druh("JD", 25, 250, 110)->TO = 120;
         TDrevina* modra = o.druh("BO", 25, 250, 300);
         modra->TO = 120;
         Odd::modra(modra, "DR_TO");
         t::OpravKubikyTezbyObnovni(*o.odd);
         std::string v;
         for (int i = 0; i < 4; ++i) v += s(o.e->DrevinaDlePoradi(i)->TO) + " ";
         return v;
     },
     "124 125 110 120 "},
    {"OpravDuvodTez0Ml80LetNa4a6",
     [](Odd& o) {
         // Makes one more storey with a felling; its number follows from the storeys already
         // there.
         auto pripad = [&](int vek, const char* duvod) {
             TEtaz* e = Odd::etaz(o.psk, std::to_string(o.psk->EtazMN()->MemberCount() + 1), vek);
             e->POC_OBNOVY = 81;
             e->TO_P = 0.5;
             e->TO_DUVOD = duvod;
             return e;
         };
         // Below 80 years the reason "0" becomes "4" with a regeneration start of 81, and a blank
         // becomes "6" with 61. At 85 years, or with the reason "2" already given, nothing
         // changes.
         TEtaz* a = pripad(79, "0");
         TEtaz* b = pripad(85, "0");
         TEtaz* c = pripad(79, "2");
         TEtaz* d = pripad(79, " ");
         d->POC_OBNOVY = 61;
         t::OpravDuvodTez0Ml80LetNa4a6(*o.odd);
         return a->TO_DUVOD + b->TO_DUVOD + c->TO_DUVOD + d->TO_DUVOD;
     },
     "4026"},

    // --- thinnings
    {"SmazKubikyProbirekMimo55a56: 12/55 keeps, 155 is no 55 and is cleared",
     [](Odd& o) {
         // The statuses are split at the slash, which the text must contain: without it both
         // halves would be the whole text and the status would be added twice. An empty half is
         // skipped.
         auto stand = [&](const std::string& por, const std::string& statuty) {
             TPorost* p = Odd::porost(o.dil, por);
             for (const auto& z : {statuty.substr(0, statuty.find('/')), statuty.substr(statuty.find('/') + 1)})
                 if (!z.empty()) p->ZVL_ST_Pridej(z);
             TEtaz* e = Odd::etaz(Odd::skupina(p, "1"), "1");
             TDrevina* d = Odd::druh(e, "SM", 100, 200, 200);
             d->TV = 30;
             d->N_ProcentoTV = 15;
             return d;
         };
         TDrevina* a = stand("2", "12/55");
         // 155 contains the digits 55 but is another status, so the comparison has to be of whole
         // codes.
         TDrevina* b = stand("3", "155/");
         TDrevina* c = stand("4", "56/");
         t::SmazKubikyProbirekMimo55a56(*o.odd);
         return s(a->TV) + " " + s(b->TV) + " " + s(c->TV);
     },
     "30 0 30"},
    {"SmazKubikyProbirekNad40: only storeys above 40 years",
     [](Odd& o) {
         // The first storey is 50 years old and loses its volume. The second is exactly 40 and
         // keeps it, as the limit itself is not above 40.
         TDrevina* a = o.druh("SM", 100, 200, 200);
         a->TV = 30;
         TEtaz* mlada = Odd::etaz(o.psk, "2", 40);
         TDrevina* b = Odd::druh(mlada, "SM", 100, 200, 200);
         b->TV = 30;
         t::SmazKubikyProbirekNad40(*o.odd);
         return s(a->TV) + " " + s(b->TV);
     },
     "0 30"},
    {"SmazKubikyProbirekMimo7a56: kept only where both 7 and 56 are",
     [](Odd& o) {
         // The first stand has both statuses; the second has only 7, which is not enough to keep
         // the volume.
         o.por->ZVL_ST_Pridej("7");
         o.por->ZVL_ST_Pridej("56");
         TDrevina* a = o.druh("SM", 100, 200, 200);
         a->TV = 30;
         TPorost* p = Odd::porost(o.dil, "2");
         p->ZVL_ST_Pridej("7");
         TDrevina* b = Odd::druh(Odd::etaz(Odd::skupina(p, "1"), "1"), "SM", 100, 200, 200);
         b->TV = 30;
         t::SmazKubikyProbirekMimo7a56(*o.odd);
         return s(a->TV) + " " + s(b->TV);
     },
     "30 0"},
    {"SmazKubikyProbirek: inductive storeys (category 21) keep, hand-entered cleared too",
     [](Odd& o) {
         // The hand-entered volume is cleared and its colour goes back to clInfoBk, so it no
         // longer counts as entered by hand. The stand with category 21a keeps its 30.
         TDrevina* a = o.druh("SM", 100, 200, 200);
         a->TV = 30;
         Odd::modra(a, "DR_TV");
         TPorost* p = Odd::porost(o.dil, "2");
         p->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu("21a");
         TDrevina* b = Odd::druh(Odd::etaz(Odd::skupina(p, "1"), "1"), "SM", 100, 200, 200);
         b->TV = 30;
         t::SmazKubikyProbirek(*o.odd);
         return s(a->TV) + " " + s(b->TV) + " " + s(BarvaVlastnosti(a, "DR_TV") == clInfoBk);
     },
     "0 30 1"},
    {"DoplnKubikyProbirek: by the computed percentage over the thinning area; no area no thinning",
     [](Odd& o) {
         // The hand-entered 99 is overwritten by the computed percentage p, and the volume is 300
         // x p / 100 x 0.5. The second storey has no thinning area, so its percentage and volumes
         // stay 0.
         o.e->TV_P = 0.5;
         TDrevina* a = o.druh("SM", 100, 300, 300);
         a->N_ProcentoTV = 99;
         Odd::modra(a, "N_ProcentoTV");
         TEtaz* bez = Odd::etaz(o.psk, "2");
         TDrevina* b = Odd::druh(bez, "SM", 100, 300, 300);
         t::DoplnKubikyProbirek(*o.odd);
         const int p = SpocteneN_ProcentoTV(*a);
         return s(a->N_ProcentoTV == p) + " " + s(a->TV == zaokr(300 * p / 100.0 * 0.5)) + " " +
                a->ZpZadTV + " " + probirky(bez) + s(b->TV);
     },
     "1 1 1 0/0/00"},
    {"DoplnKubikyProbirekNechModre: hand-entered species skipped",
     [](Odd& o) {
         // The first species has its percentage entered by hand and keeps 99; the second, in the
         // same storey, gets the computed one. The choice is made for each species, not for the
         // storey.
         o.e->TV_P = 0.5;
         TDrevina* a = o.druh("SM", 60, 300, 300);
         a->N_ProcentoTV = 99;
         Odd::modra(a, "N_ProcentoTV");
         TDrevina* b = o.druh("BK", 40, 300, 300);
         t::DoplnKubikyProbirekNechModre(*o.odd);
         return s(a->N_ProcentoTV) + " " + s(b->N_ProcentoTV == SpocteneN_ProcentoTV(*b));
     },
     "99 1"},
    {"NavrhniProbirkyBezTezeb: the rest of the storey thinned, TV_NAL 0",
     [](Odd& o) {
         // The felling takes 0.25 of 1 ha, so 0.75 is left for thinning and the volume is three
         // quarters of the volume per ha. The storey of 95 years is past its regeneration start of
         // 91 and gets no thinning.
         o.e->POC_OBNOVY = 91;
         o.e->TO_P = 0.25;
         TDrevina* a = o.druh("SM", 100, 300, 300);
         TEtaz* stara = Odd::etaz(o.psk, "2", 95);
         stara->POC_OBNOVY = 91;
         Odd::druh(stara, "SM", 100, 300, 300);
         t::NavrhniProbirkyBezTezeb(*o.odd);
         return s(o.e->TV_P) + " " + o.e->TV_NAL + " " + s(o.e->TV_POC) + " " +
                s(a->TV == zaokr(a->ObjemHaTV * 0.75)) + " " + s(stara->TV_P);
     },
     "0,75 0 1 1 0"},
    {"NavrhniProbirkyVsem: the computed values, ZpZadTV unchanged",
     [](Odd& o) {
         // No thinning area is set here, yet percentage and volume are filled in with the computed
         // values. The mark "3" must come through untouched.
         TDrevina* a = o.druh("SM", 100, 300, 300);
         a->ZpZadTV = "3";
         t::NavrhniProbirkyVsem(*o.odd);
         return s(a->N_ProcentoTV == SpocteneN_ProcentoTV(*a)) + s(a->TV == SpocteneDR_TV(*a)) + a->ZpZadTV;
     },
     "113"},
    {"NastavProbirkyNaZbytek: only storeys with a thinning volume",
     [](Odd& o) {
         // The first storey has a volume of 10 and gets the rest after the felling, 1 - 0.25 =
         // 0.75. The second has none, so its area stays 0.
         o.e->TO_P = 0.25;
         o.druh("SM", 100, 300, 300)->TV = 10;
         TEtaz* bez = Odd::etaz(o.psk, "2");
         t::NastavProbirkyNaZbytek(*o.odd);
         return s(o.e->TV_P) + " " + s(bez->TV_P);
     },
     "0,75 0"},
    {"UpravProbirky100: hand-entered percentage on part of the group; 100 % takes the stock",
     [](Odd& o) {
         // The hand-entered 20 % gives a total of 30 and leaves the volume per ha at 0. At 100 %
         // the beech takes over its whole stock, 300 per ha and 150 in total.
         o.e->TV_P = 0.5;
         TDrevina* a = o.druh("SM", 50, 300, 150);
         a->N_ProcentoTV = 20;
         Odd::modra(a, "N_ProcentoTV");
         TDrevina* b = o.druh("BK", 50, 300, 150);
         b->N_ProcentoTV = 100;
         t::UpravProbirky100(*o.odd);
         return probirky(o.e);
     },
     "20/0/30 100/300/150"},
    {"DoplnPlochyProbirek",
     [](Odd& o) {
         // The missing storey area is filled from the group first, as the others are derived from
         // it: 1 - 0.25 = 0.75 for thinning and cleaning. The volume then follows as 40 x 0.75 =
         // 30.
         o.e->ETAZ_PS = 0;
         o.e->TO_P = 0.25;
         o.e->PRO_POC = 1;
         o.druh("SM", 100, 300, 300)->ObjemHaTV = 40;
         t::DoplnPlochyProbirek(*o.odd);
         return s(o.e->ETAZ_PS) + " " + s(o.e->TV_P) + " " + s(o.e->PRO_P) + " " + probirky(o.e);
     },
     "1 0,75 0,75 0/40/30"},

    // --- afforestation
    {"DoplnPlochuHolinyDoZalesneni and DoplnPlochuTezbyDoZalesneni",
     [](Odd& o) {
         // The storey of age 0 is bare land, so its afforestation takes the partial area of 0.8.
         // The second storey is reached only by the other correction, which replaces its 0.1 with
         // the felling area of 0.4.
         o.e->VEK = 0;
         o.e->ETAZ_PP = 0.8;
         o.zalesneni(o.e, "SM", 100, 0.1);
         TEtaz* druha = Odd::etaz(o.psk, "2", 90);
         druha->SetZAL_DRUH("3");
         druha->TO_P = 0.4;
         o.zalesneni(druha, "BK", 100, 0.1);
         t::DoplnPlochuHolinyDoZalesneni(*o.odd);
         const std::string hol = s(o.e->ZAL_P()) + " " + s(druha->ZAL_P());
         t::DoplnPlochuTezbyDoZalesneni(*o.odd);
         return hol + " | " + s(druha->ZAL_P());
     },
     "0,8 0,1 | 0,4"},

    // --- management set and rotation
    {"UpravPocatekObnovy: 40 becomes 41, 41 and 0 stay",
     [](Odd& o) {
         // A start on a full decade moves to its first year. Zero means that no start is given and
         // must not turn into 1.
         o.e->POC_OBNOVY = 40;
         Odd::etaz(o.psk, "2")->POC_OBNOVY = 41;
         Odd::etaz(o.psk, "3")->POC_OBNOVY = 0;
         t::UpravPocatekObnovy(*o.odd);
         std::string v;
         for (int i = 0; i < 3; ++i) v += s(o.psk->EtazDlePoradi(i)->POC_OBNOVY) + " ";
         return v;
     },
     "41 41 0 "},
    {"DoplnObmytiAObnovuDleHS: from the set's code row, zeros without one",
     [](Odd& o) {
         // Set 25 has a row in the code list and passes on 110 and 30. Set 99 has none, and the
         // old rotation of 7 is then cleared to 0, not kept.
         o.hs(25, 110, 30, 2);
         o.e->HS = 25;
         TEtaz* bez = Odd::etaz(o.psk, "2");
         bez->HS = 99;
         bez->OBMYTI = 7;
         t::DoplnObmytiAObnovuDleHS(*o.odd);
         return s(o.e->OBMYTI) + "/" + s(o.e->OBN_DOBA) + "/" + s(o.e->POC_OBNOVY) + " " + s(bez->OBMYTI) + "/" +
                s(bez->POC_OBNOVY);
     },
     "110/30/91 0/0"},
    {"DoplnHospZpusobDleHS: the oldest storey's set; a group without storeys unchanged",
     [](Odd& o) {
         // The storey of 80 years is older than the first one of 50, so its set 45 decides and
         // gives 4. The group without storeys has nothing to decide by and keeps its 9.
         o.hs(25, 110, 30, 2);
         o.hs(45, 110, 30, 4);
         o.e->HS = 25;
         Odd::etaz(o.psk, "2", 80)->HS = 45;
         TPorostniSkupina* prazdna = Odd::skupina(o.por, "2");
         prazdna->HOSP_ZP = 9;
         t::DoplnHospZpusobDleHS(*o.odd);
         return s(o.psk->HOSP_ZP) + " " + s(prazdna->HOSP_ZP);
     },
     "4 9"},

    // --- soil-improving share
    {"SmazMZDKdeNemaByt and DoplnChybejiciMZD",
     [](Odd& o) {
         // The storey of 30 years loses its share, which then reads as an empty text, while the
         // one of 95 years keeps 15.
         o.e->VEK = 30;
         o.e->MZD = 20;
         o.druh("SM", 100);
         TEtaz* stara = Odd::etaz(o.psk, "2", 95);
         Odd::druh(stara, "SM", 100);
         stara->MZD = 15;
         t::SmazMZDKdeNemaByt(*o.odd);
         const std::string po = "'" + o.e->MZDs() + "' " + stara->MZDs();
         // -1 marks a missing share. The second correction fills it for the old storey but leaves
         // the young one empty, so the two corrections do not undo each other.
         stara->MZD = -1;
         t::DoplnChybejiciMZD(*o.odd);
         return po + " '" + o.e->MZDs() + "' " + s(stara->MZD != -1);
     },
     "'' 15 '' 1"},

    {"DoplnMZD overwrites, DoplnMZDNechModre keeps a hand-entered share",
     [](Odd& o) {
         // The value is stored in MZD, but the colour belongs to the property MZDs; that is the
         // name that protects the 20. Both storeys are 95 years old, so the share computed for the
         // first one also serves as the expected value for the second.
         o.e->VEK = 95;
         o.e->MZD = 20;
         Odd::modra(o.e, "MZDs");
         TEtaz* druha = Odd::etaz(o.psk, "2", 95);
         druha->MZD = 30;
         t::DoplnMZDNechModre(*o.odd);
         const std::string nech = s(o.e->MZD) + "/" + s(druha->MZD == o.e->MZDDleHS());
         t::DoplnMZD(*o.odd);
         return nech + " " + s(o.e->MZD == o.e->MZDDleHS());
     },
     "20/1 1"},
    {"DoplnHSDleMorvik: the facade's action sets every storey's set by the rules",
     [](Odd& o) {
         o.e->HS = 25;
         TEtaz* druha = Odd::etaz(o.psk, "2", 90);
         druha->HS = 31;
         // The expected sets are computed before the run, because the run overwrites the HS
         // fields.
         const int n1 = HSdleMorvikNas(*o.e), n2 = HSdleMorvikNas(*druha);
         t::DoplnHSDleMorvik(*o.odd);
         // The last digit checks that the second storey is still the current one of the group
         // after the run.
         return s(o.e->HS == n1) + s(druha->HS == n2) + s(o.psk->Etaz() == druha);
     },
     "111"},
    {"PrepisHSVypoctenym: the set the rules give replaces the stored one",
     [](Odd& o) {
         // The stored 25 is only a value to be overwritten; the expected one is taken from the
         // rules before the correction.
         o.e->HS = 25;
         const int n = HSdleMorvikNas(*o.e);
         t::PrepisHSVypoctenym(*o.odd);
         return s(o.e->HS == n);
     },
     "1"},
    {"DoplnBarvyDleM_Z_ZASOBY: way 4 leaves colours and ZPZADZAS, way 2 makes the stock per ha hand-entered",
     [](Odd& o) {
         // Way 4 keeps the "9" and sets no colour, hence "90". Way 2 then gives "1" and colours
         // the stock per ha but not the total, hence "110".
         o.e->M_Z_ZASOBY = 4;
         TDrevina* d = o.druh("SM", 100, 200, 200);
         d->ZPZADZAS = "9";
         ZajistiVlastnosti(d);
         DoplnBarvyDleM_Z_ZASOBY(*o.odd);
         const std::string ctyri = d->ZPZADZAS + s(BarvaVlastnosti(d, "DR_ZAS_HA") == clAqua);
         o.e->M_Z_ZASOBY = 2;
         DoplnBarvyDleM_Z_ZASOBY(*o.odd);
         return ctyri + " " + d->ZPZADZAS + s(BarvaVlastnosti(d, "DR_ZAS_HA") == clAqua) +
                s(BarvaVlastnosti(d, "DR_ZAS_CEL") == clAqua);
     },
     "90 110"},

    // --- categories, statuses and protection codes
    {"DoplnNPaZony: the highest status decides the zone; a stand without 1 to 4 keeps its codes",
     [](Odd& o) {
         // The first stand has two of the deciding statuses, and its group gets 42 and zone 2; the
         // bare land takes the same zone. The group of the second stand, which has no status, must
         // keep 5 and 6.
         o.por->ZVL_ST_Pridej("3");
         o.por->ZVL_ST_Pridej("1");
         o.por->BezlesiMN()->NovyPrvek("1");
         o.por->OstatniMN()->NovyPrvek("1");
         TPorost* bez = Odd::porost(o.dil, "2");
         TPorostniSkupina* s2 = Odd::skupina(bez, "1");
         s2->NP_KOD = 5;
         s2->NP_Z_KOD = 6;
         t::DoplnNPaZony(*o.odd);
         return s(o.psk->NP_KOD) + "/" + s(o.psk->NP_Z_KOD) + " " + s(o.por->Bezlesi()->NP_Z_KOD) + " " +
                s(o.por->Ostatni()->NP_KOD) + " " + s(s2->NP_KOD) + "/" + s(s2->NP_Z_KOD);
     },
     "42/2 2 0 5/6"},
    {"DoplnZvlSTBezSmazaniVsech: a status the table lists too is there twice; without a table nothing is added",
     [](Odd& o) {
         // The same status is entered in two ways, once directly and once through the call that
         // does not delete, which gives "7/7". With no table to read, the correction must leave
         // both.
         o.por->ZVL_ST_Pridej("7");
         o.por->ZvlStMN()->SetZvlStVcetnePrekryvuBezMazani("7");
         const std::string dve = o.por->ZvlStMN()->ZvlStVcetnePrekryvu();
         t::DoplnZvlSTBezSmazaniVsech(*o.odd);
         return dve + " " + o.por->ZvlStMN()->ZvlStVcetnePrekryvu();
     },
     "7/7 7/7"},
    {"DoplnImise by zone, age and species",
     [](Odd& o) {
         // Each species gets a stand of its own, because the zone is a property of the stand. The
         // last argument is the code stored before the run.
         auto imise = [&](const char* pasmo, int vek, const char* kod, const char* stara) {
             TPorost* p = Odd::porost(o.dil, std::to_string(o.dil->PorostMN()->MemberCount() + 1));
             p->PAS_OHR = pasmo;
             TDrevina* d = Odd::druh(Odd::etaz(Odd::skupina(p, "1"), "1", vek), kod, 100);
             d->IMISE = stara;
             return d;
         };
         // The first three are filled in or overwritten: "1", "2" and "01". The stored "2" of the
         // fourth stays, the "0" of the spruce of 50 years is cleared to an empty text, and the
         // oak of 120 years gets "1" where the one of 150 got "2".
         TDrevina* v[] = {imise("C", 95, "SM", ""), imise("C", 150, "DB", "0"), imise("D", 65, "BO", ""),
                          imise("C", 95, "SM", "2"), imise("C", 50, "SM", "0"), imise("C", 120, "DBZ", "")};
         t::DoplnImise(*o.odd);
         std::string r;
         for (TDrevina* d : v) r += "'" + d->IMISE + "'";
         return r;
     },
     "'1''2''01''2''''1'"},
    {"DoplnDanDleKategorie",
     [](Odd& o) {
         // The result depends on category and zone together: 10 in zone C gives "N", while 10 in
         // zone A and 21a in zone C both give "A".
         auto dan = [&](const char* kat, const char* pasmo) {
             TPorost* p = Odd::porost(o.dil, std::to_string(o.dil->PorostMN()->MemberCount() + 1));
             p->Kategorie1MN()->SetNovaKategorieVcetnePrekryvu(kat);
             p->PAS_OHR = pasmo;
             return Odd::skupina(p, "1");
         };
         TPorostniSkupina* v[] = {dan("10", "C"), dan("10", "A"), dan("21a", "C")};
         t::DoplnDanDleKategorie(*o.odd);
         return v[0]->DAN + v[1]->DAN + v[2]->DAN;
     },
     "NAA"},
    {"DoplnTerenniSkupinu without and with the edition switch",
     [](Odd& o) {
         // The "X" shows what the correction touches: an unlisted type is cleared to an empty
         // text, but a group without any type keeps its old value.
         auto ter = [&](const char* typ) {
             TPorostniSkupina* s = Odd::skupina(o.por, std::to_string(o.por->PorostniSkupinaMN()->MemberCount() + 1));
             s->TER_TYP = typ;
             s->Terenni_skupina = "X";
             return s;
         };
         TPorostniSkupina* v[] = {ter("14"), ter("16"), ter("3a"), ter("")};
         t::DoplnTerenniSkupinu(*o.odd);
         std::string r;
         for (auto* s : v) r += "'" + s->Terenni_skupina + "'";
         // The switch changes the table in use: type 14 now reads "X" and type 16 "L", where they
         // gave "B" and nothing before. Both groups are put back to "X" so that the first run
         // cannot show through.
         o.lhc->VerzeProLomnava = true;
         v[0]->Terenni_skupina = v[1]->Terenni_skupina = "X";
         t::DoplnTerenniSkupinu(*o.odd);
         return r + " " + v[0]->Terenni_skupina + v[1]->Terenni_skupina;
     },
     "'B''''''X' XL"},

    // --- designations and rows
    {"SmazSkupinyXXXvv: a group vv and a storey xx go, a group XX stays",
     [](Odd& o) {
         // The group vv goes as a whole. The group XX stays and loses only its storey xx, which
         // leaves one; its designation reads back in lower case and padded to three characters.
         Odd::skupina(o.por, "vv");
         TPorostniSkupina* xx = Odd::skupina(o.por, "XX");
         Odd::etaz(xx, "xx");
         Odd::etaz(xx, "2");
         t::SmazSkupinyXXXvv(*o.odd);
         std::string r;
         for (int i = 0; TPorostniSkupina* s = o.por->PorostniSkupinaDlePoradi(i); ++i) r += "[" + s->GetPSK() + "]";
         return r + " " + s(static_cast<int>(xx->EtazMN()->MemberCount()));
     },
     "[ 1 ][ xx] 1"},
    {"SmazZnakRovnaSe: stands lower-cased, = removed from texts and marks",
     [](Odd& o) {
         // The designations are padded again once the sign is gone: "3=" becomes " 3 " and "=2"
         // becomes " 2 ". Every sign in a text goes, not just the first, as "x=y=" shows.
         TPorost* p = Odd::porost(o.dil, "2B");
         p->SetPOR_TEXT_Vse("a=b");
         TPorostniSkupina* s = Odd::skupina(p, "3=");
         s->PSK_TEXT = "x=y=";
         TEtaz* e = Odd::etaz(s, "=2");
         t::SmazZnakRovnaSe(*o.odd);
         return p->GetPOR() + " " + p->POR_TEXT_Vse() + " [" + s->GetPSK() + "] " + s->PSK_TEXT + " [" + e->GetETAZ() + "]";
     },
     "2b ab [ 3 ] xy [ 2 ]"},
    {"OznaceniPSKzEtazi: the group's mark from its storeys",
     [](Odd& o) {
         // The group has storeys 1 and 2, and the later one comes first in the joined mark.
         Odd::etaz(o.psk, "2");
         t::OznaceniPSKzEtazi(*o.odd);
         return "[" + o.psk->GetPSK() + "]";
     },
     "[ 2 / 1 ]"},
    {"UberNulyVOznaceni: a leading 0 of the group's mark goes",
     [](Odd& o) {
         TPorostniSkupina* s = Odd::skupina(o.por, "2");
         // The mark is set apart from the key "2" under which the group was made; the correction
         // changes the mark.
         s->SetPSK("05");
         t::UberNulyVOznaceni(*o.odd);
         return "[" + s->GetPSK() + "]";
     },
     "[ 5 ]"},
    {"PrejmenujPorostyDleDilcu: a blank sub-compartment leaves the stand",
     [](Odd& o) {
         // The stand takes the designation of its sub-compartment in lower case, so B gives "b". A
         // blank one would leave the stand without a name, and so "3" is kept.
         TDilec* prazdny = o.dilec(" ");
         TPorost* p = Odd::porost(prazdny, "3");
         o.dil->SetDIL("B");
         t::PrejmenujPorostyDleDilcu(*o.odd);
         return o.por->GetPOR() + " " + p->GetPOR();
     },
     "b 3"},
    {"OpravZkratkuBORaPrazdneRadky: BOR renamed, 000 and empty afforestation removed, one sub-compartment becomes A",
     [](Odd& o) {
         // Of the two afforestation rows the one with an area of 0 goes and the other is renamed.
         // "BO " has a trailing blank because GetZAL_DR() pads the code to three characters.
         o.druh("BOR", 50);
         o.druh("000", 20);
         o.druh("SM", 30);
         o.zalesneni(o.e, "BOR", 50, 0.5);
         o.zalesneni(o.e, "SM", 50, 0.0);
         t::OpravZkratkuBORaPrazdneRadky(*o.odd);
         return o.dil->GetDIL() + " " + dreviny(o.e) + " " + s(static_cast<int>(o.e->ZalesneniMN()->MemberCount())) +
                o.e->ZalesneniDlePoradi(0)->GetZAL_DR();
     },
     "A BO SM 1BO "},
    {"OpravZkratkuBORaPrazdneRadky: several sub-compartments keep their designations",
     [](Odd& o) {
         // The change to A applies only to a compartment with a single sub-compartment; with two
         // of them it would give both the same name.
         o.dilec("b");
         t::OpravZkratkuBORaPrazdneRadky(*o.odd);
         return o.dil->GetDIL() + o.odd->DilecDlePoradi(1)->GetDIL();
     },
     "ab"},
};

// GoogleTest finds this function by the type's namespace and prints the title of a failing case in
// place of the raw bytes of the struct.
void PrintTo(const Pripad& p, std::ostream* os) { *os << p.nazev; }

using UpravyOddeleni = ModelovyTest<Pripad>;

// The compartment is built anew for each case, and the function of the case does the rest.
TEST_P(UpravyOddeleni, LeavesTheExpectedValues) {
    Odd o;
    EXPECT_EQ(GetParam().beh(o), GetParam().ocekavano);
}

// Test names may hold only letters, digits and underscores, so the titles with their blanks and
// colons cannot be used; the index gives c0, c1 and so on.
INSTANTIATE_TEST_SUITE_P(Pripady, UpravyOddeleni, testing::ValuesIn(pripady),
                         [](const testing::TestParamInfo<Pripad>& i) { return "c" + std::to_string(i.index); });

}  // namespace
}  // namespace fptest
