/*
 * Fills the compartments of a new generation-98 copy with areas or fellings read from a GIS table.
 * Both public runs describe their table in a DruhTabulky and share nactiZTabulky, which reads the
 * INI mapping, opens source and target and then handles one compartment at a time. Each
 * compartment is prepared, its table is looked up, the rows are mapped into it and, in the harvest
 * run, the accumulators are turned into areas and volumes. Clearing must come before the mapping
 * and recalculation after it. The runs also change state that outlives a step: the chooser flags,
 * the unit's colour switch and the global bark switch.
 */
#include "programs/tessaro/NacteniPloch.h"

#include <memory>
#include <string>
#include <vector>

#include "exchange/LesFerum.h"
#include "forest/base/LesniFunkce.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/model/E_LesOddBarvy.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/E_LesOddUpravy.h"
#include "platform/text/regional.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Spolecne.h"
#include "programs/tessaro/TabulkuDoOdd.h"

namespace tessaro {

using namespace forest;
namespace txt = platform::text;

// The flag is a static returned by reference, so a caller can set it and the value lasts between
// runs.
bool& VolbaTabulkyP0110() {
    static bool volba = true;
    return volba;
}

bool& VolbaTabulkyP0135() {
    static bool volba = true;
    return volba;
}

namespace {


// Visits the groups through sub-compartments and stands and passes each by reference, so what f
// changes is changed in the compartment itself.
template <class F>
void kazdaSkupina(TOddeleni& odd, F f) {
    for (TDilec* d : RadkyTridy<TDilec>(odd.DilecMN()))
        for (TPorost* p : RadkyTridy<TPorost>(d->PorostMN()))
            for (TPorostniSkupina* s : RadkyTridy<TPorostniSkupina>(p->PorostniSkupinaMN())) f(*s);
}

// The area scaled by the percentage, in whole hundredths (halves to even).
double podilPlochy(double plocha, double procento) { return txt::roundHalfEven(plocha * procento) / 100.0; }

// Which of the two tables a run reads.
struct DruhTabulky {
    const char* jmeno;  // "P0110" / "P0135"
    // Refers to the static behind VolbaTabulkyP0110 or VolbaTabulkyP0135, so writes made during
    // the run reach the callers of those functions.
    bool& volba;
    bool plochy;  // the area run
    const DoplnkyNacteniPloch& doplnky;
};

bool nactiZTabulky(TLesniCelek& celek, const DruhTabulky& druh) {
    const bool preskocitBarvy = celek.PreskocitBarvy;
    celek.PreskocitBarvy = false;
    // Puts the colour switch back on every way out, early returns and exceptions included. It is
    // declared before the run frame, so it is destroyed after it and the colours stay on until the
    // frame is gone.
    struct Obnov {
        TLesniCelek& c;
        bool v;
        ~Obnov() { c.PreskocitBarvy = v; }
    } obnov{celek, preskocitBarvy};
    if (druh.plochy) NactiMezeTerFerum();

    // The mapping file is read and its fill kinds checked before anything is
    // opened: a run with an unusable file touches no data set.
    const std::string jmeno = druh.jmeno;
    // One mapper serves the whole run: its settings are read once, while LOdd, TabHodnot and
    // cestaNaTabulku are set anew for each compartment.
    TTabulkuDoOdd mapovac;
    mapovac.cestaNaIniFile = (AdresarProgramu() / (jmeno + "NAC.INI")).string();
    mapovac.PolozkyVyberuSection = "PolozkyVyberu_" + jmeno + "_skupina";
    mapovac.podminkypolozekVyberuSection = "podminkypolozekVyberu_" + jmeno + "_skupina";
    mapovac.plnenePolozkyVObjektechSection = "plnenePolozkyVObjektech_" + jmeno + "_skupina";
    mapovac.naplneniPolozekSection = "naplneniPolozek_" + jmeno + "_skupina";
    mapovac.NactiNastaveni();
    if (!mapovac.KontrolaDruhuNaplneni()) {
        platform::ui::message("V souboru " + mapovac.cestaNaIniFile + " není v pořádku připojení na tabulku. ");
        return false;
    }
    // Owner numbers are emptied only when the INI file fills them; otherwise the run would delete
    // numbers it does not replace.
    const bool cislaTel = druh.plochy && mapovac.PlniVlastnost("PridejCislo_TEL");

    TBehPrevodu beh(celek);
    beh.OtevriZdroj(OtevreniZdroje::OtevriKev98);
    if (!beh.OtevriCil(StejnyAdresar::NovyAdresar, false)) {
        beh.Ukonci(false);
        return false;
    }
    if (druh.doplnky.poOtevreni) druh.doplnky.poOtevreni(beh);
    druh.volba = true;
    beh.ProjdiOddeleni([&](TOddeleni& odd, TOvr98&) {
        if (druh.plochy) {
            if (cislaTel) VymazCislaTEL(odd);
            DoplnBarvyDleZpusobuZadani(odd);
            DoplnBarvyDleM_Z_ZASOBY(odd);
            NastavPriznakyMenit(odd);
            SpoctiPodil_TO_P(odd);
        } else {
            NastavPriznakyMenit(odd);
            VynulujPlochyP0135(odd);
        }
        // The reader lives for one compartment and tabulka is a query obtained from it, which is
        // why TabHodnot is set back to null before the body ends.
        tFerumNacti ctenar;
        const bool nalezeno = druh.plochy ? ctenar.VyhledejP0110(odd.GetODD(), "", "", "", druh.volba, 0)
                                          : ctenar.VyhledejP0135(odd.GetODD(), druh.volba);
        // With the table found for the first compartment the flag turns false and the second is
        // searched without the chooser; a miss there turns it on for the third.
        druh.volba = !nalezeno;
        if (!nalezeno)
            platform::ui::message("Oddělení " + VUvozovkach(std::to_string(odd.GetODD())) + " neni v " + jmeno + ".");
        platform::db::Query& tabulka = druh.plochy ? ctenar.Q_P0110() : ctenar.Q_P0135();
        mapovac.LOdd = &odd;
        mapovac.TabHodnot = &tabulka;
        // A compartment missing from the table found: the selections still
        // go to the table tried.
        mapovac.cestaNaTabulku = !ctenar.AdresarFerumu.empty() ? ctenar.AdresarFerumu : ctenar.HledanaCesta();
        // Checked only now because it needs the table found for this compartment. Answering false
        // ends the run early.
        if (!mapovac.KontrolaNastaveni()) {
            platform::ui::message("V souboru " + mapovac.cestaNaIniFile + " není v pořádku připojení na tabulku " +
                                  mapovac.cestaNaTabulku);
            return false;
        }
        if (druh.plochy) mapovac.DoplnBzlJineOst(ctenar.Q_P0110BzlJineOst());
        // Set again after DoplnBzlJineOst, so that Napln and NaplnVse work on the main table
        // whatever query that call used.
        mapovac.TabHodnot = &tabulka;
        mapovac.Napln(1);
        mapovac.NaplnVse();
        mapovac.TabHodnot = nullptr;
        // Must follow the mapping, which fills the accumulators and percentages that this step
        // reads.
        if (!druh.plochy) PrepoctiZasahyP0135(odd);
        if (druh.doplnky.poNacteni) druh.doplnky.poNacteni(odd, beh);
        return true;
    });
    return beh.Ukonci();
}

}  // namespace

bool NactiPlochyZP0110(TLesniCelek& celek, const DoplnkyNacteniPloch& doplnky) {
    return nactiZTabulky(celek, {"P0110", VolbaTabulkyP0110(), true, doplnky});
}

bool NactiTezbyZP0135(TLesniCelek& celek) { return nactiZTabulky(celek, {"P0135", VolbaTabulkyP0135(), false, {}}); }

// --- Compartment procedures ------------------------------------------------------------------

void VymazCislaTEL(TOddeleni& odd) {
    for (TDilec* d : RadkyTridy<TDilec>(odd.DilecMN()))
        for (TPorost* p : RadkyTridy<TPorost>(d->PorostMN())) {
            // The four kinds of area rows share a base class, so they are gathered as plain
            // pointers and cleared by one loop; the stand keeps ownership.
            std::vector<TLesniPlosnyPrvek*> plochy;
            for (auto* s : RadkyTridy<TPorostniSkupina>(p->PorostniSkupinaMN())) plochy.push_back(s);
            for (auto* b : RadkyTridy<TBezlesi>(p->BezlesiMN())) plochy.push_back(b);
            for (auto* j : RadkyTridy<TJinyPozemek>(p->JinyPozemekMN())) plochy.push_back(j);
            for (auto* o : RadkyTridy<TOstatni>(p->OstatniMN())) plochy.push_back(o);
            // The text VymazVse is passed in place of an owner number and acts as the command to
            // empty the set.
            for (TLesniPlosnyPrvek* prvek : plochy) prvek->PridejCisloVlastnika("VymazVse");
        }
}

void VynulujPlochyP0135(TOddeleni& odd) {
    kazdaSkupina(odd, [](TPorostniSkupina& p) {
        p.TO_P_P0135 = 0;
        p.PlochaTV_P0135 = 0;
        p.PlochaPRO_P0135 = 0;
        p.PlochaTV_PRO_P0135 = 0;
        p.PlochaPomRek_P0135 = 0;
    });
}

void PrenesPlochyP0135(TPorostniSkupina& p) {
    // The default is written back into the group, so the group holds 100 afterwards and not 0.
    if (p.Proc_P0135 < 0.001) p.Proc_P0135 = 100;
    struct Zasah {
        double plocha;
        double (*cti)(TPorostniSkupina&);
        void (*zapis)(TPorostniSkupina&, double);
    };
    const Zasah zasahy[] = {{p.TO_P_P0135, &Skup_TO_P, &SetSkup_TO_P},
                            {p.PlochaTV_P0135, &Skup_TV_P, &SetSkup_TV_P},
                            {p.PlochaPRO_P0135, &Skup_PRO_P, &SetSkup_PRO_P},
                            {p.PlochaTV_PRO_P0135, &Skup_TV_PRO_P, &SetSkup_TV_PRO_P}};
    // An accumulator of practically zero leaves the group's area alone, as does one that already
    // agrees with it to three decimals. Otherwise 1.25 at 50 percent gives 62.5, rounded to the
    // even 62, and 0.62 is written.
    for (const Zasah& z : zasahy)
        if (z.plocha > 0.001 && !ShodneNaDesetinna(3, z.cti(p), z.plocha))
            z.zapis(p, podilPlochy(z.plocha, p.Proc_P0135));
    // Written through its own setter and without the comparison made for the other four.
    if (p.PlochaPomRek_P0135 > 0.001) SetSkup_PomRek_DomVyst(p, podilPlochy(p.PlochaPomRek_P0135, p.Proc_P0135));
}

void UpravTezbyDleProcenta(TPorostniSkupina& p) {
    // The bark switch is global, so its value is kept and put back on both the normal and the
    // exception path; a leftover false would change how later code sees the volumes.
    const bool bezKury = ZasobyBezKury();
    NastavZasobyBezKury(false);
    try {
        if (p.ProcTO_P0135 < 0.001) p.ProcTO_P0135 = 100;
        for (TEtaz* e : RadkyTridy<TEtaz>(p.EtazMN()))
            for (TDrevina* d : RadkyTridy<TDrevina>(e->DrevinaMN())) {
                const double to = d->GetPropertyInt("DR_TO");
                // Each species is rounded by itself, so the sum may differ from the scaled total:
                // two rows of 5 at 50 percent become 2 and 2. The result replaces the input, so a
                // second call would scale again.
                d->SetPropertyInt("DR_TO", static_cast<std::int32_t>(txt::roundHalfEven(to * p.ProcTO_P0135 / 100.0)));
            }
    } catch (...) {
        NastavZasobyBezKury(bezKury);
        throw;
    }
    NastavZasobyBezKury(bezKury);
}

void PrepoctiZasahyP0135(TOddeleni& odd) {
    kazdaSkupina(odd, [](TPorostniSkupina& p) {
        PrenesPlochyP0135(p);
        UpravTezbyDleProcenta(p);
    });
}

}  // namespace tessaro
