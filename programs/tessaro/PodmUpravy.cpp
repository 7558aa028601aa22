/*
 * Copies a data set compartment by compartment and changes each one on the way, either by
 * replacing text in descriptions or by setting one property where a condition holds.
 * UpravyDlePodminek opens source and target and picks one of the two for the whole run; NahradText
 * does the replacement on a single compartment.
 */
#include "programs/tessaro/PodmUpravy.h"

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/model/EKolDot.h"
#include "programs/tessaro/PruchodOddeleni.h"
#include "programs/tessaro/SpolecneOpravy.h"

namespace tessaro {

using namespace forest;

void NahradText(TOddeleni& o, const std::string& nahrazovany, const std::string& cimNahradit) {
    if (nahrazovany.empty()) return;
    pruchod::porosty(o, [&](TPorost& p) {
        const std::string text = p.POR_TEXT_Vse();
        const std::string novy = NahradVse(text, nahrazovany, cimNahradit);
        // Writing back and marking as edited happen only on a real change, so stands without the
        // text keep their state.
        if (novy != text) {
            p.SetPOR_TEXT_Vse(novy);
            p.SetBylEditovan(true);
        }
        for (auto* s : pruchod::clenove<TPorostniSkupina>(p.PorostniSkupinaMNKdyzJe()))
            pruchod::zapis(*s, s->PSK_TEXT, NahradVse(s->PSK_TEXT, nahrazovany, cimNahradit));
    });
}

bool UpravyDlePodminek(TLesniCelek& celek, const std::string& podminka, const std::string& vlastnost,
                       const std::string& hodnota, const std::string& nahrazovany, const std::string& cimNahradit) {
    SBarvami sBarvami(celek);
    TBehPrevodu beh(celek);
    OtevriZdrojSRozhodovanim(beh, celek, OtevreniZdroje::Hlavicka);
    if (!beh.OtevriCil(StejnyAdresar::NovyAdresar, true)) return beh.Ukonci(false);
    // Blanks are removed for this test alone; the search text itself goes on with its blanks.
    const bool nahradit = !BezMezer(nahrazovany).empty();
    beh.ProjdiOddeleni([&](TOddeleni& odd, TOvr98&) {
        const std::string cislo = std::to_string(odd.GetODD());
        ZobrazPrubeh("Pro podminky načteno oddělení " + cislo, celek.PolePrubehu);
        if (nahradit) {
            NahradText(odd, nahrazovany, cimNahradit);
        } else {
            // The facade is built on the unit that owns the compartment.
            TLHCPrezCele prez(odd.OwnerLHC());
            prez.NastavVlastnostDlePodminky(podminka, vlastnost, hodnota);
        }
        ZobrazPrubeh("Ukládám po podmínkách oddělení " + cislo, celek.PolePrubehu);
        return true;
    });
    return beh.Ukonci();
}

}  // namespace tessaro
