/*
 * Recomputes and corrects the figures of one compartment's storeys and species rows: growing
 * stock, fellings, thinnings, afforestation, rotation data and the MZD share. Stock fields are
 * stored with bark, so calculations read them with cti and store them with uloz, while plain
 * copies between such fields use zapis. Thinning proposals follow Stav().ProbirkyZTabulky: either
 * a named action runs on the storey through akceNaEtazi, or the values are computed here row by
 * row. Many passes read fields that others write, such as ZasHa, TV_P and TO_P, so the order in
 * which a caller runs them affects the result.
 */
#include "programs/tessaro/UpravyZasob.h"

#include <cmath>
#include <cstdlib>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/EKolDot.h"
#include "forest/model/E_LesOddHS.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/E_LesOddUpravy.h"
#include "forest/model/TabulkyZasobAProbirek.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/PruchodOddeleni.h"

namespace tessaro {

using namespace forest;
using namespace tessaro::pruchod;
namespace txt = platform::text;

namespace {

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. NaN becomes 0 and values beyond
// the 32-bit range stop at its ends, because converting them directly would be undefined.
std::int32_t zaokrouhli(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return 2147483647;
    if (x <= -2147483648.0) return -2147483647 - 1;
    return static_cast<std::int32_t>(txt::roundHalfEvenToInt(x));
}

// A stock value of the species row as read (through the without-bark switch)
// and written.  A value copied from one stock field to another is copied as
// stored (with bark), so no conversion rounds it.
std::int32_t cti(TDrevina& d, std::int32_t TDrevina::*pole) { return d.CtiZasobu(d.*pole); }
// The value must be in the units cti returns. A raw stored field passed here would go through the
// conversion to with-bark values although it already includes bark.
void uloz(TDrevina& d, std::int32_t TDrevina::*pole, std::int32_t hodnota) {
    const std::int32_t sKurou = d.ZasobaSKurou(hodnota);
    zapis(d, d.*pole, sKurou);
}

// A record facade bound to the compartment's unit with the storey and its
// owners current, the action written.
void akceNaEtazi(TEtaz& e, const char* akce) {
    TPorostniSkupina* s = e.OwnerPorostniSkupina();
    TPorost* p = s ? s->OwnerPorost() : nullptr;
    TDilec* d = p ? p->OwnerDilec() : nullptr;
    TOddeleni* o = d ? d->OwnerOddeleni() : nullptr;
    TLHC* lhc = o ? o->OwnerLHC() : nullptr;
    // A storey with an owner missing at any level ends here without action and without a message.
    if (!lhc) return;
    // The action works on the current element of each set, so the whole path from the compartment
    // down to the storey is selected first. The former selection is not restored, and callers must
    // not count on it afterwards.
    lhc->OddeleniMN()->SetAktualniPrvek(o);
    o->DilecMN()->SetAktualniPrvek(d);
    d->PorostMN()->SetAktualniPrvek(p);
    p->PorostniSkupinaMN()->SetAktualniPrvek(s);
    s->EtazMN()->SetAktualniPrvek(&e);
    TLHCPrezCele prez(lhc);
    prez.SetPropertyValue(akce, "True");
}

bool jeDeduktivni(TEtaz& e) { return BezMezer(e.ODVOZ_TEZ_Cteni()) == "D"; }

// The thinning proposal by the computed values; `objem` gives DR_TV.
template <class Objem>
void probirkaVypoctem(TDrevina& d, Objem objem) {
    // The percentage is written first because the next line reads it back from the row: a stock of
    // 250 per hectare and 12 percent give 30. The total comes last, since `objem` may use the
    // hectare volume just stored.
    zapis(d, d.N_ProcentoTV, SpocteneN_ProcentoTV(d));
    uloz(d, &TDrevina::ObjemHaTV, zaokrouhli(cti(d, &TDrevina::ZasHa) * d.N_ProcentoTV / 100.0));
    uloz(d, &TDrevina::TV, objem(d));
    zapis(d, d.ZpZadTV, fw::CompactString("1"));
}

void kubikyProbirekEtaze(TEtaz& e, bool nechModre) {
    // In table mode the whole storey is left to one action, and keeping the blue values is a
    // matter of which action is chosen.
    if (Stav().ProbirkyZTabulky) {
        akceNaEtazi(e, nechModre ? "NavrhniKubikyTVTabulVynechModre" : "NavrhniJenKubikyTVTabul");
        return;
    }
    dreviny(e, [&](TDrevina& d) {
        // One blue value among the three protects the whole row, so the percentage, hectare volume
        // and total stay consistent with each other.
        if (nechModre && (modra(&d, "N_ProcentoTV") || modra(&d, "N_ObjemHaTV") || modra(&d, "DR_TV"))) return;
        probirkaVypoctem(d, [&](TDrevina& r) {
            // The total is computed from the unrounded hectare volume. With no bark conversion, a
            // stock of 155, 10 percent and 3 ha, the hectare volume is stored as 16, but the total
            // is 46.5 rounded to 46, not 48.
            return zaokrouhli(cti(r, &TDrevina::ZasHa) * r.N_ProcentoTV / 100.0 * e.TV_P);
        });
    });
}

// Thinning values cleared in the deductive storeys of the stands the test
// lets through.
template <class Porost, class Etaz>
void smazProbirky(TOddeleni& o, Porost porostPlati, Etaz etazPlati) {
    // The stand test runs once per stand, before its groups are visited. Storeys that are not
    // deductive keep their values whatever the two tests say.
    porosty(o, [&](TPorost& p) {
        if (!porostPlati(p)) return;
        for (auto* s : clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe()))
            for (auto* e : clenove<TEtaz>(s->EtazMNKdyzJe()))
                if (jeDeduktivni(*e) && etazPlati(*e)) forest::SmazKubikyProbirek(*e);
    });
}

bool bezStatutu55a56(TPorost& p) {
    const std::string seznam = BezMezer(p.ZvlStMN()->ZvlStVcetnePrekryvu());
    // True only when both statuses are absent. The slash-separated list is matched by whole items,
    // so an item "155" is not taken for "55".
    return !JePolozkouSeznamu(U'/', "55", seznam) && !JePolozkouSeznamu(U'/', "56", seznam);
}

// The management-set row of the unit's code list for the set: the current
// row when it matches, else the last matching one; it becomes current.
TCisHs* radekHS(TLesniPrvek& prvek, std::int32_t hs) {
    TCiselVamir* c = prvek.ciselVamir();
    TCisHsMN* mn = c ? c->CisHsMN() : nullptr;
    // A missing code list gives the same null as an unknown set, so callers handle both cases with
    // one test.
    if (!mn) return nullptr;
    auto* radek = JakoTrida<TCisHs>(PrvekPodleHodnotyProperty(mn, "CISLO_HS", std::to_string(hs)));
    if (radek) mn->SetAktualniPrvek(radek);
    return radek;
}

// The factors are what remains, in the order SM, JD, BO, BK: with 0.6 a spruce stock of 200
// becomes 120. They apply to the present stock, so a second run reduces it again, to 72. Other
// species are left alone.
void snizZasoby(TOddeleni& o, const double (&faktory)[4]) {
    static const char* const druhy[4] = {"SM", "JD", "BO", "BK"};
    dreviny(o, [&](TDrevina& d) {
        const std::string kod = BezMezer(d.GetDR_ZKR());
        for (int i = 0; i < 4; ++i) {
            if (kod != druhy[i]) continue;
            uloz(d, &TDrevina::ZasHa, zaokrouhli(cti(d, &TDrevina::ZasHa) * faktory[i]));
            uloz(d, &TDrevina::ZasCel, zaokrouhli(cti(d, &TDrevina::ZasCel) * faktory[i]));
        }
    });
}

// DR_ZAS_HA and DR_ZAS_CEL from the stored table stock, share and stocking.
void zasobyZTabulkove(TEtaz& e, TDrevina& d) {
    // ZAST is a percentage and ZAKM is in tenths: a table stock of 400 with share 50 and stocking
    // 8 gives 160 per hectare, and 400 in total on 2.5 ha. The total uses the unrounded hectare
    // value, so rounding is not multiplied by the area.
    const double naHa = cti(d, &TDrevina::ZasTabHa) * d.ZAST / 100.0 * e.ZAKM / 10.0;
    uloz(d, &TDrevina::ZasHa, zaokrouhli(naHa));
    uloz(d, &TDrevina::ZasCel, zaokrouhli(naHa * plochaSkupiny(e)));
}

}  // namespace

// --- order ------------------------------------------------------------------------------------

void SeradDrevinyDleZastoupeni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        TDrevinaMN* mn = e.DrevinaMNKdyzJe();
        if (!mn || mn->MemberCount() == 0) return;
        mn->SetridPodleCiselneProperty("ZAST", false);
        // Listed after the sort, because the flags below are assigned by position.
        const auto radky = clenove<TDrevina>(mn);
        bool to = false, tv = false;
        // Remembers whether some row carried each flag. A flag in use moves to the first row and
        // is cleared on the others; a flag that no row had is not introduced.
        for (TDrevina* d : radky) {
            to = to || d->JedinaProTO_P;
            tv = tv || d->JedinaProTV_P;
        }
        for (std::size_t i = 0; i < radky.size(); ++i) {
            if (to) zapis(*radky[i], radky[i]->JedinaProTO_P, i == 0);
            if (tv) zapis(*radky[i], radky[i]->JedinaProTV_P, i == 0);
        }
    });
}

void SeradZalesneniDleZastoupeni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        TZalesneniMN* mn = e.ZalesneniMN();
        if (mn->MemberCount() > 0) mn->SetridPodleCiselneProperty("ZAL_DR_P", false);
    });
}

// --- growing stock ------------------------------------------------------------------------------

void SpravOdkornenaData(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        auto vRozmezi = [](std::int32_t hodnota, std::int32_t kontrolni) {
            // Without a positive control value there is nothing to compare with, and the division
            // below could be by zero.
            if (kontrolni <= 0) return false;
            const double pomer = static_cast<double>(hodnota) / kontrolni;
            return pomer > 1.05 && pomer < 1.3;
        };
        // The control values are with bark, so are the stored fields.
        std::int32_t soucet = 0;
        // The sum collects the shares of rows whose stored stock lies 5 to 30 percent above the
        // control value, for example 115 against 100. Both the hectare and the total stock are
        // tested, so a row of share 45 that fits in both adds 90.
        dreviny(e, [&](TDrevina& d) {
            if (vRozmezi(d.ZasHa, KontrolniDR_ZAS_HA(d))) soucet += d.ZAST;
            if (vRozmezi(d.ZasCel, KontrolniDR_ZAS_CEL(d))) soucet += d.ZAST;
        });
        if (soucet <= 80) return;
        // Once the storey passes the limit, all its species rows are replaced, including those
        // that did not fit the range.
        dreviny(e, [](TDrevina& d) {
            // Both control values are taken before either field is written, so the second cannot
            // be influenced by the first write.
            const std::int32_t naHa = KontrolniDR_ZAS_HA(d);
            const std::int32_t celkem = KontrolniDR_ZAS_CEL(d);
            zapis(d, d.ZasHa, naHa);
            zapis(d, d.ZasCel, celkem);
        });
    });
}

void SnizZasobyZona2AB(TOddeleni& o) { snizZasoby(o, {0.6, 0.1, 0.4, 0.2}); }
void SnizZasobyZona2C(TOddeleni& o) { snizZasoby(o, {0.8, 0.1, 0.4, 0.3}); }

void UpravZasobyVymladkovehoDubu(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (txt::trim(e.HOSP_TV) != "N") return;
        dreviny(e, [&](TDrevina& d) {
            const std::string kod = BezMezer(d.GetDR_ZKR());
            if (kod != "DB" && kod != "DBZ") return;
            // The table stock has to be stored first, because zasobyZTabulkove reads it back from
            // the row to derive the other two.
            uloz(d, &TDrevina::ZasTabHa, ZasobaVymladkovehoDubu(e.VEK, d.VYSKA));
            zasobyZTabulkove(e, d);
        });
    });
}

void VypoctiZasobyZnovu(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Storeys with another M_Z_ZASOBY keep their stocks untouched.
        if (e.M_Z_ZASOBY != 4) return;
        dreviny(e, [&](TDrevina& d) {
            uloz(d, &TDrevina::ZasTabHa, d.VypoctenaTabulkovaZasoba());
            zasobyZTabulkove(e, d);
        });
    });
}

// --- regeneration fellings ----------------------------------------------------------------------

void UpravTezbyCelychSkupin(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        const double A = plochaSkupiny(e);
        // The tolerance is wider above the group's area than below it. For an area of 2.00, both
        // 2.03 and 1.99 are set to 2.00, while 1.98 stays.
        auto blizko = [A](double x) { return (x >= A && x - A < 0.031) || (x < A && A - x < 0.011); };
        if (e.TV_P > 0.001 && std::fabs(e.TV_P - A) > 0.001 && blizko(e.TV_P)) zapis(e, e.TV_P, A);
        if (e.TO_P > 0.001 && std::fabs(e.TO_P - A) > 0.001 && blizko(e.TO_P)) {
            zapis(e, e.TO_P, A);
            // A felling over the whole area takes the whole stock, so the volume is copied from
            // ZasCel as stored. This happens only when the area was just adjusted; a thinning area
            // above is adjusted without touching volumes.
            dreviny(e, [](TDrevina& d) { zapis(d, d.TO, d.ZasCel); });
        }
    });
}

void OpravKubikyTezbyObnovni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        dreviny(e, [&](TDrevina& d) {
            if (modra(&d, "DR_TO")) return;
            const std::int32_t v = zaokrouhli(cti(d, &TDrevina::ZasHa) * e.TO_P);
            // A difference of one is accepted as rounding: a stored 40 stays when the calculation
            // gives 41.
            if (std::abs(v - cti(d, &TDrevina::TO)) <= 1) return;
            uloz(d, &TDrevina::TO, v);
            // The felling may not exceed the total stock. Both fields are compared as stored, with
            // bark, so no conversion can shift the limit.
            if (d.ZasCel < d.TO) zapis(d, d.TO, d.ZasCel);
        });
    });
}

void OpravDuvodTez0Ml80LetNa4a6(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Needs an age below 80 and a regeneration felling shown by its area or by its volume;
        // either one is enough.
        if (e.VEK >= 80 || !(e.TO_P > 0.001 || e.Etaz_TO() > 0)) return;
        const std::string duvod = BezMezer(e.TO_DUVOD);
        if (duvod != "0" && !duvod.empty()) return;
        // The regeneration start decides: at age 70 a start of 81 gives "4" and a start of 61
        // gives "6". Reasons other than "0" or empty were passed over above.
        zapis(e, e.TO_DUVOD, fw::CompactString(e.VEK < e.POC_OBNOVY ? "4" : "6"));
    });
}

// --- thinnings ----------------------------------------------------------------------------------

void SmazKubikyProbirek(TOddeleni& o) {
    smazProbirky(o, [](TPorost&) { return true; }, [](TEtaz&) { return true; });
}

void SmazKubikyProbirekMimo55a56(TOddeleni& o) { smazProbirky(o, bezStatutu55a56, [](TEtaz&) { return true; }); }

// A stand is spared only when it has both statuses; one with "56" but without "7" is cleared.
void SmazKubikyProbirekMimo7a56(TOddeleni& o) {
    smazProbirky(
        o, [](TPorost& p) { return !(p.ZvlStMN()->ObsahujeZvlSt("7") && p.ZvlStMN()->ObsahujeZvlSt("56")); },
        [](TEtaz&) { return true; });
}

void SmazKubikyProbirekNad40(TOddeleni& o) {
    // The age limit is exclusive, so a storey aged exactly 40 keeps its thinning.
    smazProbirky(o, bezStatutu55a56, [](TEtaz& e) { return e.VEK > 40; });
}

void DoplnKubikyProbirek(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (e.TV_P > 0.0001) kubikyProbirekEtaze(e, false);
    });
}

void DoplnKubikyProbirekNechModre(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (e.TV_P > 0.0001) kubikyProbirekEtaze(e, true);
    });
}

void PrepoctiKubikyProbirekDeduktivni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (!jeDeduktivni(e) || e.TV_P <= 0.0001) return;
        // Table mode is tested here and not left to kubikyProbirekEtaze, because that would start
        // a different action, the one for volumes only.
        if (Stav().ProbirkyZTabulky) akceNaEtazi(e, "NavrhniTVDleVyhl");
        else kubikyProbirekEtaze(e, false);
    });
}

void NavrhniProbirkyBezTezeb(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Continues only for a deductive storey with stock, without any thinning volume yet and
        // not older than its regeneration start; an age equal to the start still qualifies.
        if (!jeDeduktivni(e) || e.VEK > e.POC_OBNOVY || e.Etaz_TV() != 0 || e.Etaz_ZAS_CELK() <= 0) return;
        // The thinning area is set before the proposal, since the totals below are multiplied by
        // TV_P.
        forest::NastavProbirkuNaZbytek(e);
        e.TV_NAL = "0";
        e.SetBylEditovan(true);
        if (Stav().ProbirkyZTabulky) {
            akceNaEtazi(e, "NavrhniTVDleVyhl");
            return;
        }
        dreviny(e, [&](TDrevina& d) {
            // Unlike in kubikyProbirekEtaze, the total is derived from the rounded hectare volume:
            // with no bark conversion, 16 per hectare on 3 ha gives 48.
            probirkaVypoctem(d, [&](TDrevina& r) { return zaokrouhli(cti(r, &TDrevina::ObjemHaTV) * e.TV_P); });
        });
    });
}

void NavrhniProbirkyVsem(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (Stav().ProbirkyZTabulky) {
            akceNaEtazi(e, "NavrhniTVDleVyhl");
            return;
        }
        dreviny(e, [](TDrevina& d) {
            // All three values are computed before the first is written, so each calculation sees
            // the row as it was.
            const std::int32_t procento = SpocteneN_ProcentoTV(d);
            const std::int32_t naHa = SpocteneN_ObjemHaTV(d);
            const std::int32_t celkem = SpocteneDR_TV(d);
            zapis(d, d.N_ProcentoTV, procento);
            uloz(d, &TDrevina::ObjemHaTV, naHa);
            uloz(d, &TDrevina::TV, celkem);
        });
    });
}

void NastavProbirkyNaZbytek(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Only storeys that already have a thinning volume get the area; the volume is not
        // recalculated here.
        if (e.Etaz_TV() <= 0) return;
        forest::NastavProbirkuNaZbytek(e);
        e.SetBylEditovan(true);
    });
}

void UpravProbirky100(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // True when the thinning does not cover the group's area, compared to three decimals.
        const bool necela = !ShodneNaDesetinna(3, e.TV_P, plochaSkupiny(e));
        dreviny(e, [&](TDrevina& d) {
            if (necela && modra(&d, "N_ProcentoTV"))
                uloz(d, &TDrevina::TV, zaokrouhli(cti(d, &TDrevina::ZasCel) * d.N_ProcentoTV / 100.0));
            // Comes after the partial-area step so that a full thinning has the last word. The
            // stocks are copied as stored, which makes the volumes equal to them without a
            // rounding difference.
            if (d.N_ProcentoTV == 100) {
                zapis(d, d.ObjemHaTV, d.ZasHa);
                zapis(d, d.TV, d.ZasCel);
            }
        });
    });
}

void DoplnPlochyProbirek(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        const double A = plochaSkupiny(e);
        if (e.ETAZ_PS < 0.0001) zapis(e, e.ETAZ_PS, A);
        if (e.EtazN_ObjemHaTV() > 0) {
            // The thinning gets what the regeneration felling leaves: 3.0 ha less 1.0 ha gives
            // 2.0. It must be written before the next line, where 20 per hectare then gives a
            // total of 40.
            zapis(e, e.TV_P, A - e.TO_P);
            dreviny(e, [&](TDrevina& d) { uloz(d, &TDrevina::TV, zaokrouhli(cti(d, &TDrevina::ObjemHaTV) * e.TV_P)); });
        }
        if (e.PRO_POC > 0) zapis(e, e.PRO_P, A - e.TO_P);
    });
}

// --- afforestation ------------------------------------------------------------------------------

void DoplnPlochuHolinyDoZalesneni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        TDrevinaMN* mn = e.DrevinaMNKdyzJe();
        // Only a storey of age 0 without species rows is filled; a set that does not exist counts
        // as empty.
        if (e.VEK != 0 || (mn && mn->MemberCount() > 0)) return;
        e.SetZAL_P(e.ETAZ_PP);
        e.SetBylEditovan(true);
    });
}

void DoplnPlochuTezbyDoZalesneni(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        const std::string druh = BezMezer(e.ZAL_DRUH_Cteni());
        if (druh != "3" && druh != "4") return;
        // The felling area is copied as it is, so an area of 0 also overwrites the former value.
        e.SetZAL_P(e.TO_P);
        e.SetBylEditovan(true);
    });
}

// --- management set and rotation ---------------------------------------------------------------

void UpravPocatekObnovy(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Multiples of ten move up by one, so 80 becomes 81. Zero is left alone, and a second run
        // changes nothing, because the results no longer end in 0.
        if (e.POC_OBNOVY != 0 && e.POC_OBNOVY % 10 == 0) zapis(e, e.POC_OBNOVY, e.POC_OBNOVY + 1);
    });
}

void DoplnObmytiAObnovuDleHS(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        TCisHs* r = radekHS(e, e.HS);
        // A set not found in the code list overwrites all three fields with 0 and does not keep
        // the old values.
        zapis(e, e.OBMYTI, r ? r->OBMYTI : 0);
        zapis(e, e.OBN_DOBA, r ? r->OBN_DOBA : 0);
        zapis(e, e.POC_OBNOVY, r ? r->POC_OBNOVY() : 0);
    });
}

void DoplnHospZpusobDleHS(TOddeleni& o) {
    skupiny(o, [](TPorostniSkupina& s) {
        TEtaz* nejstarsi = nullptr;
        for (TEtaz* e : clenove<TEtaz>(s.EtazMNKdyzJe()))
            if (!nejstarsi || e->VEK > nejstarsi->VEK) nejstarsi = e;
        if (!nejstarsi) return;
        TCisHs* r = radekHS(s, nejstarsi->HS);
        zapis(s, s.HOSP_ZP, r ? r->HOSP_ZP : 0);
    });
}

void DoplnHSDleMorvik(TOddeleni& o) {
    etaze(o, [](TEtaz& e) { akceNaEtazi(e, "VypoctiHospSoub"); });
}

void PrepisHSVypoctenym(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        const std::int32_t n = HSdleMorvikNas(e);
        // The message is shown before the write because it lists the old number next to the new
        // one. Each differing storey brings its own message.
        if (n != e.HS)
            platform::ui::message(e.CeleOznaceni() + " " + std::to_string(e.HS) + "  " + std::to_string(n));
        zapis(e, e.HS, n);
    });
}

// --- soil-improving share -----------------------------------------------------------------------

void SmazMZDKdeNemaByt(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Removes the share only where it is not required and something is entered, so storeys
        // that are already empty are not marked edited.
        if (e.MusiBytMZD() || e.MZDs().empty()) return;
        e.SetMZDs("");
        e.SetBylEditovan(true);
    });
}

void DoplnMZD(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        // Overwrites any share present. The next two functions use the same source but are more
        // careful: one passes over blue entries, the other fills only empty ones.
        if (e.MusiBytMZD()) zapis(e, e.MZD, e.MZDDleHS());
    });
}

void DoplnMZDNechModre(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (e.MusiBytMZD() && !modra(&e, "MZDs")) zapis(e, e.MZD, e.MZDDleHS());
    });
}

void DoplnChybejiciMZD(TOddeleni& o) {
    etaze(o, [](TEtaz& e) {
        if (e.MusiBytMZD() && e.MZDs().empty()) zapis(e, e.MZD, e.MZDDleHS());
    });
}

}  // namespace tessaro
