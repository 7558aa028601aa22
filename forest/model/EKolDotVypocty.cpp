// The computation and proposal actions of the record facade: values of the
// current storey, its species and its afforestation rows recomputed from
// other values, and the planned interventions (cleaning, thinning,
// regeneration felling, afforestation) proposed or cleared.  A value entered
// by hand (blue) is a source and is not overwritten silently; a value an
// action fills becomes derived.  Stock values of species rows are read and
// written by name, so the without-bark switch applies as to any write.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <vector>
#include <string>
#include <string_view>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/base/LesPodminky.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/model/EKolDot.h"
#include "forest/model/EKolDotAkce.h"
#include "forest/model/E_LesOddHS.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/E_LesOddUpravy.h"
#include "forest/model/IndexDreviny.h"
#include "framework/E_props.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

namespace forest {

namespace txt = platform::text;
using fw::PropInfo;
using U = TUrovenPrezentace;

namespace {

// Ties go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4. The worked numbers below
// depend on this.
std::int32_t zaokrouhli(double x) { return static_cast<std::int32_t>(txt::roundHalfEvenToInt(x)); }

// Colour code 5 is the blue of a hand-entered value; the actions use this test to tell sources
// from values they may replace.
bool modra(TElement* prvek, std::string_view pole) { return BarvaNaKod(BarvaVlastnosti(prvek, pole)) == 5; }

// Replaces whatever mark the fields carried, blue included, so a caller that cares about
// hand-entered values must ask modra() before calling this.
void odvozena(TElement* prvek, std::initializer_list<std::string_view> pole) {
    for (std::string_view p : pole) NastavBarvuVlastnosti(prvek, p, clInfoBk);
}

// Pairs Zhmotni with the edited flag. Some fill-in actions, such as M_Z_ZASOBYVypln4, call Zhmotni
// alone, so keep that difference when moving code between them.
void upraveno(TLesniPrvek* prvek) {
    prvek->Zhmotni();
    prvek->SetBylEditovan(true);
}

// Stock values by name (through the without-bark switch).
std::int32_t cislo(TElement* e, std::string_view jmeno) { return CeleCisloZTextu(e->GetPropertyValue(jmeno)); }
void zapis(TElement* e, std::string_view jmeno, std::int32_t hodnota) {
    e->SetPropertyValue(jmeno, std::to_string(hodnota));
}

// Both storey lookups can yield null, so callers test the result whichever one they use.
TEtaz* etazVzdy(TLHCPrezCele& f) { return JakoTrida<TEtaz>(f.PrvekVzdy(U::Etaz)); }
TEtaz* etazKdyzJe(TLHCPrezCele& f) { return JakoTrida<TEtaz>(f.PrvekKdyzJe(U::Etaz)); }

// Returns a separate list of non-owning pointers, so callers can change the current species or
// write to the rows while looping. A storey without a species set gives an empty list.
std::vector<TDrevina*> dreviny(TEtaz& e) {
    std::vector<TDrevina*> v;
    if (TDrevinaMN* m = e.DrevinaMNKdyzJe())
        for (TElement* r : m->Members())
            if (auto* d = JakoTrida<TDrevina>(r)) v.push_back(d);
    return v;
}

// Gives 0 when the storey has no owning group, so a caller that divides by the result must guard
// against it, as navrhniTO does.
double plochaSkupiny(TEtaz& e) {
    TPorostniSkupina* psk = e.OwnerPorostniSkupina();
    return psk ? psk->Plocha() : 0;
}

TCiselVamir* kontejner(TEtaz& e) { return e.ciselVamir(); }

// Both answer-for-all switches are off, so an answer given here settles this one question only.
DotazF1 dotaz(std::string prvni, std::string druhy = {}, std::string titulek = "Dotaz") {
    DotazF1 d;
    d.titulek = std::move(titulek);
    d.radky = {std::move(prvni), std::move(druhy), ""};
    d.zobrazAnoVsem = false;
    d.zobrazNeVsem = false;
    return d;
}

// --- thinning ---------------------------------------------------------------------------------

void plochaProbirky(TEtaz& e) {
    upraveno(&e);
    e.TV_P = e.ETAZ_PS;
    // The age limit is inclusive: a storey aged 40 gets "1", one aged 41 gets "0".
    e.TV_NAL = e.VEK <= 40 ? "1" : "0";
    e.TV_POC = 1;
    odvozena(&e, {"TV_P", "TV_POC", "TV_NAL"});
}

// DR_TV and N_ObjemHaTV from the species' thinning percentage.
void kubikyZProcenta(TDrevina& d) {
    // The percentage is read once, before any write, so both volumes rest on the same figure even
    // if setting a named property touches the record.
    const std::int32_t procento = d.N_ProcentoTV;
    // With 15 percent and a total stock of 230 the result is 34.5, stored as 34. The per-hectare
    // volume is computed from its own stock and rounded separately, not derived from this one.
    zapis(&d, "DR_TV", zaokrouhli(procento * cislo(&d, "DR_ZAS_CEL") / 100.0));
    zapis(&d, "N_ObjemHaTV", zaokrouhli(procento * cislo(&d, "DR_ZAS_HA") / 100.0));
}

void navrhniPror(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    e->PRO_P = e->ETAZ_PS;
    // Unlike plochaProbirky, the PRO_NAL value does not depend on the age of the storey.
    e->PRO_NAL = "1";
    e->PRO_POC = 1;
    upraveno(e);
    odvozena(e, {"PRO_P", "PRO_POC", "PRO_NAL"});
}

void navrhniTVJenPlochu(TLHCPrezCele& f) {
    if (TEtaz* e = etazVzdy(f)) plochaProbirky(*e);
}

void navrhniTVDleVyhlPuv(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    plochaProbirky(*e);
    for (TDrevina* d : dreviny(*e)) {
        upraveno(d);
        // The percentage has to be stored before kubikyZProcenta runs, because that function reads
        // it back from the species.
        d->N_ProcentoTV = SpocteneN_ProcentoTV(*d);
        kubikyZProcenta(*d);
        odvozena(d, {"N_ProcentoTV", "DR_TV", "N_ObjemHaTV"});
    }
}

bool podminkaRadku(TLHCPrezCele& f, const std::string& podminka) {
    // An empty condition or the word VZDY matches without evaluation. Anything else is evaluated
    // against the facade, so the result can depend on which species is current.
    const std::string bez = BezMezer(podminka);
    return bez.empty() || txt::upper(bez) == "VZDY" || PodminkaPlatiPro(podminka, &f);
}

// The thinning rows of the code-list container, every species of the storey
// made current in turn; the last matching row decides.  `vynechModre`
// keeps a percentage entered by hand and recomputes only the volumes.
void tabulkaProbirek(TLHCPrezCele& f, bool vynechModre) {
    TEtaz* e = etazVzdy(f);
    TCiselVamir* c = e ? kontejner(*e) : nullptr;
    TProbirkaMrvMN* radky = c ? c->ProbirkaMrvMN() : nullptr;
    if (!e || !radky) return;
    TDrevinaMN* mnozina = e->DrevinaMN();
    // The loop moves the current species so that the row conditions see each one in turn; the
    // user's selection is remembered here and put back at the end.
    TElement* puvodni = mnozina->AktualniPrvek();
    for (TDrevina* d : dreviny(*e)) {
        mnozina->SetAktualniPrvek(d);
        upraveno(d);
        for (TElement* r : radky->Members()) {
            auto* radek = JakoTrida<TProbirkaMrv>(r);
            if (!radek || !radek->ObsahujeDrevinu(BezMezer(d->GetDR_ZKR())) || !podminkaRadku(f, radek->Podminka)) continue;
            // The percentage and the two volumes express one quantity, so a blue mark on any of
            // the three counts as entered by hand.
            const bool rucne = modra(d, "N_ProcentoTV") || modra(d, "N_ObjemHaTV") || modra(d, "DR_TV");
            if (!vynechModre || !rucne) {
                upraveno(d);
                d->N_ProcentoTV =
                    UpravProcentoProbirkyDlePodilu(radek->ProcentoPodleVeku(e->VEK), d->ZAST, d->GetDR_ZKR());
            }
            // Runs for kept percentages too, so the volumes follow the present stock even where
            // the percentage was not replaced.
            kubikyZProcenta(*d);
            // With vynechModre the marks are left alone, so a blue percentage is still recognised
            // as hand-entered on the next run.
            if (!vynechModre) odvozena(d, {"N_ProcentoTV", "DR_TV", "N_ObjemHaTV"});
        }
    }
    // The old selection is restored only if it still belongs to the set.
    if (puvodni && JePrvkemMnoziny(mnozina, puvodni)) mnozina->SetAktualniPrvek(puvodni);
}

void navrhniTVPuv(TLHCPrezCele& f) {
    // The table step fills species rows only, so the thinning area, count and urgency of the
    // storey must be set separately here.
    navrhniTVJenPlochu(f);
    tabulkaProbirek(f, false);
}

void navrhniTVDleVyhl(TLHCPrezCele& f) {
    // A shared setting chooses the source of the percentages: the code-list rows, or the value
    // computed for each species.
    if (Stav().ProbirkyZTabulky) navrhniTVPuv(f);
    else navrhniTVDleVyhlPuv(f);
}

// --- regeneration felling and afforestation ---------------------------------------------------------

void navrhniTO(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    e->TO_NAL = "0";
    const std::int32_t proc = e->PROC_HS();
    // The product of percentage and hectares is an area in hundredths, rounded whole and then
    // divided: 30 percent of 1.52 gives 45.6, then 46, then 0.46. Without a positive percentage
    // the whole storey area is proposed.
    e->TO_P = proc <= 0 ? e->ETAZ_PS : zaokrouhli(proc * e->ETAZ_PS) / 100.0;
    e->TO_DUVOD = "0";
    e->TO_ZPUSOB = "2";
    odvozena(e, {"TO_P_KEV", "TO_ZPUSOB", "TO_NAL"});
    upraveno(e);
    const double plocha = plochaSkupiny(*e);
    for (TDrevina* d : dreviny(*e)) {
        upraveno(d);
        // The felled volume is the stock scaled by felled area over group area: stock 200, felling
        // 0.46 and a group of 2.00 give 46. TO_P must therefore be set before this loop. A group
        // without area gives 0 instead of a division by zero.
        zapis(d, "DR_TO", plocha > 0 ? zaokrouhli(cislo(d, "DR_ZAS_CEL") * e->TO_P / plocha) : 0);
    }
    // Reported once after the loop rather than per species, and only when there are species whose
    // volume was set to zero.
    if (plocha <= 0 && !dreviny(*e).empty())
        ChybovaZprava("Porostní skupina etáže " + e->CeleOznaceni() +
                      " nemá plochu, těžba dřevin je navržena nulová.");
}

void navrhniZalesneni(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    // An afforestation area already present stops the proposal, so running the action again does
    // not replace it.
    if (!e || e->ZAL_P_KEV() >= 0.001) return;
    f.SetPropertyValue("PridejZalesneni", "True");
    upraveno(e);
    TZalesneniMN* radky = e->ZalesneniMN();
    if (radky->MemberCount() > 0) radky->SetAktualniPrvek(radky->Member(0));
    // This test and the next are not exclusive. For a storey of age 0 the second one runs last, so
    // kind "1" and the whole group area replace the values taken from the felling.
    if (e->TO_P > 0.001) {
        e->SetZAL_DRUH("3");
        SetZAL_P_KEV(*e, e->TO_P);
    }
    if (e->VEK == 0) {
        e->SetZAL_DRUH("1");
        SetZAL_P_KEV(*e, plochaSkupiny(*e));
    }
}

void navrhniZasahDleMRV(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    const std::string zasah = zasahDleMRV(*e);
    // "p1" and "v10" must match exactly, while any code beginning with t leads to regeneration
    // felling. An empty or other code proposes nothing.
    if (zasah == "p1") navrhniPror(f);
    else if (zasah == "v10") navrhniTVDleVyhl(f);
    else if (!zasah.empty() && zasah.front() == 't') navrhniTO(f);
}

void zrusZalesneni(TLHCPrezCele& f) {
    if (TEtaz* e = etazKdyzJe(f)) ZrusZalesneni(*e);
}

bool maZasah(TEtaz& e) {
    // Written as the negation of "everything is empty". Areas are floating-point, so anything
    // below 0.001 counts as zero.
    return !(e.TV_P < 0.001 && e.Etaz_TV() == 0 && e.TO_P < 0.001 && e.GetPropertyValue("TO_NAL").empty() &&
             e.GetPropertyValue("TO_ZPUSOB").empty() && e.GetPropertyValue("TO_DUVOD").empty() &&
             e.Etaz_TO() == 0 && e.ZAL_P_KEV() < 0.001 && e.ZalesneniMN()->MemberCount() == 0);
}

void zeptejZrusZasahy(TLHCPrezCele& f) {
    TEtaz* e = etazKdyzJe(f);
    if (!e) return;
    // The question appears only when something is planned. A refusal leaves all three
    // interventions untouched; otherwise all three are cleared together.
    if (maZasah(*e) &&
        !ZeptejSe(dotaz("V etáži už je hospodářský zásah.", "Mám jej zrušit a navrhnout dle MRV?")).ano)
        return;
    ZrusTV(*e);
    ZrusTO(*e);
    ZrusZalesneni(*e);
}

// --- afforestation rows -----------------------------------------------------------------------------

void spoctiZAL_P(TLHCPrezCele& f) {
    TEtaz* e = etazKdyzJe(f);
    auto* z = JakoTrida<TZalesneni>(f.PrvekKdyzJe(U::Zalesneni));
    if (!e || !z) return;
    // Percent times hectares is already the area in hundredths: 35 percent of 1.20 gives 42,
    // stored below as 0.42.
    const std::int32_t nove = zaokrouhli(z->ZAL_DR_P * e->ZAL_P_KEV());
    // Comparing whole hundredths keeps floating-point noise from marking an unchanged row as
    // edited.
    if (zaokrouhli(z->ZAL_P * 100) == nove) return;
    z->ZAL_P = nove / 100.0;
    upraveno(z);
}

void dopoctiZAL_DR_P(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    // The row count is checked before PrvekVzdy is asked for a row, so a storey without
    // afforestation rows is left as it is.
    if (!e || e->ZalesneniMN()->MemberCount() == 0) return;
    auto* z = JakoTrida<TZalesneni>(f.PrvekVzdy(U::Zalesneni));
    if (!z) return;
    const double plocha = e->ZAL_P_KEV();
    // The area is the divisor below, so a missing one is reported and the old percentage stays.
    if (plocha <= 0) {
        ChybovaZprava("Etáž " + e->CeleOznaceni() +
                      " nemá plochu zalesnění, procento dřeviny zalesnění nelze spočítat.");
        return;
    }
    // The inverse of spoctiZAL_P: 0.42 of 1.20 gives 35 percent.
    const std::int32_t podil = zaokrouhli(z->ZAL_P / plocha * 100);
    if (podil == z->ZAL_DR_P) return;
    upraveno(z);
    z->ZAL_DR_P = podil;
}

void upravPlochyZalesneni(TLHCPrezCele& f) {
    if (TEtaz* e = etazKdyzJe(f)) e->DorovnejZAL_P();
}
void upravProcentaZalesneni(TLHCPrezCele& f) {
    if (TEtaz* e = etazKdyzJe(f)) e->DorovnejZAL_DR_P();
}

// --- storey values ----------------------------------------------------------------------------------

void M_Z_ZASOBYVypln4(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    // Only an untouched zero is filled; a zero entered by hand stays zero.
    if (!e || modra(e, "M_Z_ZASOBY") || e->M_Z_ZASOBY != 0) return;
    e->M_Z_ZASOBY = 4;
    e->Zhmotni();
}

void HOSP_TVnaV(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    // A value consisting only of spaces counts as empty, but one marked blue is kept even when
    // empty.
    if (!e || modra(e, "HOSP_TV") || !BezMezer(e->HOSP_TV).empty()) return;
    e->HOSP_TV = "V";
    e->Zhmotni();
}

void doplnRok(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    const std::time_t ted = std::time(nullptr);
    std::tm cas{};
    localtime_r(&ted, &cas);
    // tm_year counts from 1900. The year is taken in local time and replaces any earlier value,
    // with no check for blue.
    e->Rok_zjisteni_zasoby = cas.tm_year + 1900;
    e->Zhmotni();
}

// The management-set code row of the storey's set, made that set's current one.
TElement* radekHS(TEtaz& e) {
    TCiselVamir* c = kontejner(e);
    TCisHsMN* sady = c ? c->CisHsMN() : nullptr;
    if (!sady) return nullptr;
    // The set number is matched as text. Without a match the result is null and the current row of
    // the sets does not move.
    TElement* r = PrvekPodleHodnotyProperty(sady, "CISLO_HS", std::to_string(e.HS));
    if (r) sady->SetAktualniPrvek(r);
    return r;
}

void vypoctiObmytiObnDobu(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    TElement* r = radekHS(*e);
    // A storey whose set has no code row gets zeros, so values of a previous set do not linger.
    e->OBMYTI = r ? cislo(r, "OBMYTI") : 0;
    e->OBN_DOBA = r ? cislo(r, "OBN_DOBA") : 0;
    e->POC_OBNOVY = r ? cislo(r, "POC_OBNOVY") : 0;
    upraveno(e);
}

void vypoctiHOSP_ZP(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    TPorostniSkupina* psk = e ? e->OwnerPorostniSkupina() : nullptr;
    if (!psk) return;
    TElement* r = radekHS(*e);
    // The value is looked up by the storey's set but stored on the owning group. Without a code
    // row it falls back to 1.
    psk->HOSP_ZP = r ? cislo(r, "HOSP_ZP") : 1;
    psk->Zhmotni();
}

// The special conditions count the shares of the species (at their first
// damage row that meets a condition) and may decide the set.
void vypoctiHospSoub(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    const std::int32_t stary = e->HS;
    TCiselVamir* c = kontejner(*e);
    // The base set is written to the storey before the special conditions are evaluated, so a
    // condition that reads the set sees the new one. The old number is kept for the comparison and
    // a possible return at the end.
    e->HS = HSdleMorvikNas(*e, c);
    TSpecPodHSMrvMN* podminky = c ? c->SpecPodHSMrvMN() : nullptr;
    std::vector<TSpecPodHSMrv*> radky;
    if (podminky)
        for (TElement* r : podminky->Members())
            if (auto* p = JakoTrida<TSpecPodHSMrv>(r)) radky.push_back(p);
    auto plati = [&f](TSpecPodHSMrv* r) { return PodminkaPlatiPro(r->PodminHS, &f); };
    const std::vector<TDrevina*> druhy = dreviny(*e);
    // Without species there are no shares to count, so a met condition decides directly, and the
    // last such row wins.
    if (druhy.empty()) {
        for (TSpecPodHSMrv* r : radky)
            if (plati(r)) e->HS = CeleCisloZTextu(r->UrciHS);
    } else {
        // The running shares are kept on the code-list rows themselves, which outlive this call,
        // so they must be reset before counting.
        for (TSpecPodHSMrv* r : radky) r->ZastoupHS = 0;
        TDrevinaMN* mnozina = e->DrevinaMN();
        for (TDrevina* d : druhy) {
            mnozina->SetAktualniPrvek(d);
            // Adds the share of the current species to every row whose condition holds and reports
            // whether there was one. A species may thus count towards several rows.
            auto pricti = [&] {
                bool nejaka = false;
                for (TSpecPodHSMrv* r : radky)
                    if (plati(r)) {
                        r->ZastoupHS += d->ZAST;
                        nejaka = true;
                    }
                return nejaka;
            };
            TPoskozeniMN* poskozeni = d->PoskozeniMNKdyzJe();
            // A species without damage rows is still evaluated, exactly once.
            if (!poskozeni || poskozeni->MemberCount() == 0) {
                pricti();
                continue;
            }
            bool zapocteno = false;
            for (TElement* p : poskozeni->Members()) {
                poskozeni->SetAktualniPrvek(p);
                // Once a damage row has met a condition, the later ones are no longer evaluated,
                // so a species' share is not added to the same condition twice.
                if (!zapocteno) zapocteno = pricti();
            }
        }
        if (!radky.empty()) {
            bool prekroceno = false;
            for (TSpecPodHSMrv* r : radky)
                if (r->ZastoupHS > CeleCisloZTextu(r->MinZastoupHS)) {
                    e->HS = CeleCisloZTextu(r->UrciHS);
                    prekroceno = true;
                }
            if (!prekroceno) {
                auto* nejvetsi = JakoTrida<TSpecPodHSMrv>(PrvekSNejvetsiHodnotou(podminky, "ZastoupHS"));
                // When no row passed its own limit, the row with the largest share still decides
                // if it reaches 50, for example a share of 55 against a minimum of 60.
                if (nejvetsi && nejvetsi->ZastoupHS >= 50) e->HS = CeleCisloZTextu(nejvetsi->UrciHS);
            }
        }
    }
    // An unchanged result leaves before the storey is marked as edited.
    if (e->HS == stary) return;
    upraveno(e);
    if (!modra(e, "HS")) return;
    const std::string s = std::to_string(stary), n = std::to_string(e->HS);
    DotazF1 d = dotaz("Hospodářský soubor " + s + " byl zadán ručně, ale dle Morvik zde má být soubor " + n + ".",
                      "Ma se soubor " + s + " přepsat na " + n + "?", "Dotaz na změnu hospodářského souboru.");
    d.aktivniAno = true;
    // Consent replaces the blue mark with yellow, so the set no longer counts as hand-entered; a
    // refusal puts the old number back.
    if (ZeptejSe(d).ano) NastavBarvuVlastnosti(e, "HS", clYellow);
    else e->HS = stary;
}

// --- site index and stocks ----------------------------------------------------------------------------

TDrevina* drevinaN(TLHCPrezCele& f) { return f.LHC() ? f.LHC()->AktualniDrevinaVzdyN() : nullptr; }

void vypoctiBonA(TLHCPrezCele& f) {
    TDrevina* d = drevinaN(f);
    if (!d) return;
    const std::int32_t bonita = BON_AVypoctena(*d);
    // Equal values end the action here, so recomputing does not mark an unchanged species as
    // edited.
    if (bonita == d->BON_A) return;
    upraveno(d);
    d->SetBON_A(bonita);
}

void zeptejSeAVypoctiBonA(TLHCPrezCele& f) {
    TDrevina* d = drevinaN(f);
    if (!d) return;
    const std::int32_t bonita = BON_AVypoctena(*d);
    // The user is asked only when the computed site index really differs from the stored one.
    if (bonita == d->BON_A) return;
    if (!ZeptejSe(dotaz("Mám u dřeviny " + d->GetDR_ZKR() + "znovu vypočítat bonitu, přestože byla zadána ručně?"))
             .ano)
        return;
    upraveno(d);
    d->SetBON_A(bonita);
    // Dropping the blue mark means later recomputations of the whole storey no longer ask about
    // this species.
    NastavBarvuVlastnosti(d, "BON_A", clWhite);
}

void zeptejSeAVypoctiVsechnyBonA(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e || !f.PrvekVzdy(U::Drevina)) return;
    for (TDrevina* d : dreviny(*e)) {
        // Both called actions take their species from the current selection rather than as an
        // argument, so it must be moved first.
        e->DrevinaMN()->SetAktualniPrvek(d);
        if (modra(d, "BON_A")) zeptejSeAVypoctiBonA(f);
        else vypoctiBonA(f);
    }
}

void vypoctiZasoby(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e || dreviny(*e).empty()) return;
    TDrevina* d = drevinaN(f);
    if (!d) return;
    // Stock comes first, because felling and thinning volumes are shares of it, as navrhniTO and
    // kubikyZProcenta show.
    PrepoctiZasobuDreviny(*d);
    PrepoctiTOdreviny(*d);
    PrepoctiProbirkuDreviny(*d);
}

void vypoctiVsechnyZasoby(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    for (TDrevina* d : dreviny(*e)) {
        e->DrevinaMN()->SetAktualniPrvek(d);
        // The conflict property is read anew for each species after it becomes current. Only the
        // value "0" allows the recomputation; otherwise the conflict is handed to the facade and
        // the stocks are not recomputed here.
        if (f.GetPropertyValue("KonfliktBarevVZasobach") == "0") vypoctiZasoby(f);
        else f.SetPropertyValue("OzviSeNaKonfliktBarev", "True");
    }
}

// Species whose source field is blue get their values recomputed.
void dopoctiDrevinySModrym(TLHCPrezCele& f, std::string_view zdroj, void (*vypocet)(TEtaz&, TDrevina&)) {
    TEtaz* e = etazKdyzJe(f);
    if (!e) return;
    for (TDrevina* d : dreviny(*e))
        if (modra(d, zdroj)) vypocet(*e, *d);
}

void podleZasoby(TDrevina& d, std::string_view zdroj) {
    d.ZAST = d.ZastoupenizRedukPl();
    d.Zhmotni();
    // The source field is skipped so that it keeps its blue mark and can drive the same action
    // again; the other fields are marked as derived from it.
    for (std::string_view p : {"ZAST", "DR_ZAS_CEL", "DR_ZAS_HA", "POCET_KMENU", "VYCETNI_ZAKLADNA"})
        if (p != zdroj) NastavBarvuVlastnosti(&d, p, clInfoBk);
}

void vypoctiZakmeneni(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    const std::int32_t pocitane = e->PocitaneZakmeneniInt();
    // A differing density is also left alone when the stock derived from shares and density
    // already equals the storey's total.
    if (e->ZAKM == pocitane || e->EtazZAS_CELzeZASTaZAKM() == e->Etaz_ZAS_CELK()) return;
    e->ZAKM = pocitane;
    upraveno(e);
    // Unlike the management set, a hand-entered density is not put to a question: the user is
    // told, and the value changes regardless.
    if (modra(e, "ZAKM")) {
        ChybovaZprava("Zakmenění bylo zadáno ručně, ale neodpovídá vypočítanému, bude změněno.");
        NastavBarvuVlastnosti(e, "ZAKM", clYellow);
    }
    // The partial areas are redistributed after the new density is stored, and only when it has
    // changed.
    if (TPorostniSkupina* psk = e->OwnerPorostniSkupina()) RozdelParcialniPlochy(*psk);
}

void doplnMZD(TLHCPrezCele& f) {
    TEtaz* e = etazVzdy(f);
    if (!e) return;
    if (modra(e, "MZDs")) {
        // A refusal ends the action with the hand-entered value and its mark intact.
        if (!ZeptejSe(dotaz("V etáži už je MZD zadáno ručně.", "Mám jej zrušit a navrhnout dle MRV?")).ano) return;
        NastavBarvuVlastnosti(e, "MZDs", clWhite);
    }
    if (e->MusiBytMZD()) {
        const std::int32_t dleHS = e->MZDDleHS();
        // An equal value is not written again, so the storey is not marked as edited without need.
        if (e->MZDi_Cteni() != dleHS) {
            e->MZD = dleHS;
            upraveno(e);
        }
    } else {
        // Where the share is not required, any earlier value is cleared.
        e->SetMZDs("");
        e->Zhmotni();
    }
}

// --- the table ----------------------------------------------------------------------------------------

struct Akce {
    std::string_view jmeno;
    void (*funkce)(TLHCPrezCele&);
};

// The name is the property through which an action is started. The lambdas capture nothing, which
// lets them convert to the plain function pointer. The property records point into this array, so
// it must have static lifetime.
const Akce Vypocty[] = {
    {"DopoctiTV",
     [](TLHCPrezCele& f) {
         // Takes in every species of the storey, blue or not, unlike the entries that go through
         // dopoctiDrevinySModrym.
         if (TEtaz* e = etazKdyzJe(f))
             for (TDrevina* d : dreviny(*e)) PrepoctiProbirkuDreviny(*d);
     }},
    {"DopoctiDRTV_Proc",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "N_ObjemHaTV", [](TEtaz& e, TDrevina& d) {
             const std::int32_t objemHa = cislo(&d, "N_ObjemHaTV");
             const std::int32_t zasobaHa = cislo(&d, "DR_ZAS_HA");
             // With 20 per hectare on 1.5 ha the total is 30; against a stock of 160 per hectare
             // the percentage is 12.5, stored as 12. The source field is not marked as derived and
             // so stays blue.
             zapis(&d, "DR_TV", zaokrouhli(objemHa * e.TV_P));
             d.N_ProcentoTV = zasobaHa > 0 ? zaokrouhli(objemHa * 100.0 / zasobaHa) : 0;
             odvozena(&d, {"N_ProcentoTV", "DR_TV"});
         });
     }},
    {"DopoctiTVHa_Proc",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "DR_TV", [](TEtaz& e, TDrevina& d) {
             const std::int32_t tv = cislo(&d, "DR_TV");
             const std::int32_t zasoba = cislo(&d, "DR_ZAS_CEL");
             // The opposite direction: a total of 30 on 1.5 ha gives 20 per hectare, and against a
             // total stock of 240 again 12. Without a thinning area the per-hectare volume is 0,
             // which avoids the division.
             zapis(&d, "N_ObjemHaTV", e.TV_P > 0.001 ? zaokrouhli(tv / e.TV_P) : 0);
             d.N_ProcentoTV = zasoba > 0 ? zaokrouhli(tv * 100.0 / zasoba) : 0;
             odvozena(&d, {"N_ProcentoTV", "N_ObjemHaTV"});
         });
     }},
    {"DopoctiPoDR_ZAS_CEL",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "DR_ZAS_CEL", [](TEtaz&, TDrevina& d) { podleZasoby(d, "DR_ZAS_CEL"); });
     }},
    {"DopoctiPoDR_ZAS_HA",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "DR_ZAS_HA", [](TEtaz&, TDrevina& d) { podleZasoby(d, "DR_ZAS_HA"); });
     }},
    {"DopoctiPoPOCET_KMENU",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "POCET_KMENU", [](TEtaz&, TDrevina& d) { podleZasoby(d, "POCET_KMENU"); });
     }},
    {"DopoctiPoVYCETNI_ZAKLADNA",
     [](TLHCPrezCele& f) {
         dopoctiDrevinySModrym(f, "VYCETNI_ZAKLADNA",
                               [](TEtaz&, TDrevina& d) { podleZasoby(d, "VYCETNI_ZAKLADNA"); });
     }},
    {"VypoctiZasoby", vypoctiZasoby},
    {"VypoctiVsechnyZasobyvEtazi", vypoctiVsechnyZasoby},
    {"VypoctiZastoupeni",
     [](TLHCPrezCele& f) {
         if (TEtaz* e = etazVzdy(f)) PrepoctiZastoupeniZeZasob(*e);
     }},
    {"VypoctiBonA", vypoctiBonA},
    {"ZeptejSeAVypoctiBonA", zeptejSeAVypoctiBonA},
    {"ZeptejSeAVypoctiVsechnyBonAvEtazi", zeptejSeAVypoctiVsechnyBonA},
    {"SpoctiZAL_P", spoctiZAL_P},
    {"DopoctiZAL_DR_P", dopoctiZAL_DR_P},
    {"UpravPlochyZalesneni", upravPlochyZalesneni},
    {"UpravProcentaZalesneni", upravProcentaZalesneni},
    {"VypoctiZakmeneni", vypoctiZakmeneni},
    {"VypoctiParcialniPlochy",
     [](TLHCPrezCele& f) {
         if (auto* psk = JakoTrida<TPorostniSkupina>(f.PrvekVzdy(U::PorostniSkupina))) RozdelParcialniPlochy(*psk);
     }},
    {"M_Z_ZASOBYVypln4", M_Z_ZASOBYVypln4},
    {"HOSP_TVnaV", HOSP_TVnaV},
    {"DoplnRok_zjisteni_zasoby", doplnRok},
    {"VypoctiObmytiObnDobu", vypoctiObmytiObnDobu},
    {"VypoctiHOSP_ZP", vypoctiHOSP_ZP},
    {"DoplnMZD", doplnMZD},
    {"PocitatMzdDlePlosek",
     [](TLHCPrezCele& f) {
         if (f.LHC()) f.LHC()->VypMzdDlePlosek1 = true;
     }},
    {"VypoctiHospSoub", vypoctiHospSoub},

    {"NavrhniPror", navrhniPror},
    {"NavrhniTVJenPlochu", navrhniTVJenPlochu},
    {"NavrhniTVDleVyhlPuv", navrhniTVDleVyhlPuv},
    {"NavrhniTVPuv", navrhniTVPuv},
    {"NavrhniJenKubikyTVTabul", [](TLHCPrezCele& f) { tabulkaProbirek(f, false); }},
    {"NavrhniKubikyTVTabulVynechModre", [](TLHCPrezCele& f) { tabulkaProbirek(f, true); }},
    {"NavrhniTVDleVyhl", navrhniTVDleVyhl},
    {"NavrhniTO", navrhniTO},
    {"NavrhniZalesneni", navrhniZalesneni},
    {"NavrhniZasahDleMRV", navrhniZasahDleMRV},
    {"ZrusZalesneni", zrusZalesneni},
    {"ZeptejZrusZasahy", zeptejZrusZasahy},
};

// The cast is unchecked, so these properties may only be attached to the TLHCPrezCele class.
TLHCPrezCele& prez(TPersistent& o) { return static_cast<TLHCPrezCele&>(o); }

void spust(TPersistent& o, const PropInfo& p, std::int64_t) {
    // The written value is ignored, so writing the property starts the action whatever the value.
    // Nothing happens while the facade has no LHC, and the actions can count on that check when
    // started this way.
    if (prez(o).LHC()) static_cast<const Akce*>(p.data)->funkce(prez(o));
}

}  // namespace

std::int32_t UpravProcentoProbirkyDlePodilu(std::int32_t procento, std::int32_t zast, std::string_view zkratka) {
    // Species with a share of 25 or more keep the percentage as given; only minor species are
    // adjusted.
    if (procento <= 0 || zast >= 25) return procento;
    const int i = IndexDreviny(zkratka);
    auto mezi = [i](int od, int po) { return i >= od && i <= po; };
    // Integer division drops the fraction. For a share of 10 and 15 percent, index 5 gives 5,
    // index 30 gives 7 and index 50 gives 30. An index in none of the ranges, such as 17 or 22,
    // leaves the percentage unchanged.
    if (mezi(1, 16) || mezi(18, 21) || mezi(23, 25) || i == 28 || i == 56 || i == 57) procento /= 3;
    else if (mezi(29, 49) || mezi(63, 69) || i == 71 || i == 72) procento /= 2;
    else if (mezi(50, 55) || mezi(59, 62) || i == 70 || i == 75 || i == 76) procento *= 2;
    // Doubling can pass the whole, so 60 becomes 120 and is cut to 100.
    return std::min(procento, 100);
}

void PridejVypoctyPrezentace(std::vector<PropInfo>& tabulka) {
    for (const Akce& a : Vypocty) {
        PropInfo p;
        p.name = std::string(a.jmeno);
        p.type = &fw::types::Boolean();
        // Points at the table entry itself, which spust casts back to Akce, so the type stored
        // here and the cast there must change together.
        p.data = &a;
        // The property only triggers an action and has no value of its own to save.
        p.stored = PropInfo::Stored::No;
        p.setOrd = &spust;
        tabulka.push_back(std::move(p));
    }
}

}  // namespace forest
