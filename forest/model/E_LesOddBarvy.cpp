/*
 * Marks fields of a compartment as hand-entered or derived by giving them one of two colours. Both
 * public functions walk the storeys through one shared template and differ in their evidence: the
 * first goes by the storey's M_Z_ZASOBY and overwrites the stock colours, the second compares
 * areas and entry kinds and skips whatever already has a hand-entered mark. Since the first leaves
 * such marks on species rows, running it earlier decides what the second still touches.
 */
#include "forest/model/E_LesOddBarvy.h"

#include <string_view>
#include <vector>

#include "forest/model/E_LesOddPrepocty.h"
#include "platform/text/text.h"

namespace forest {

namespace {


// Every storey of the compartment with its stand group, in set order.
template <class F>
void kazdaEtaz(TOddeleni& o, F f) {
    for (TDilec* dil : RadkyTridy<TDilec>(o.DilecMN()))
        for (TPorost* por : RadkyTridy<TPorost>(dil->PorostMN()))
            for (TPorostniSkupina* p : RadkyTridy<TPorostniSkupina>(por->PorostniSkupinaMN()))
                for (TEtaz* e : RadkyTridy<TEtaz>(p->EtazMN())) f(*p, *e);
}

void modra(TElement* e, std::string_view pole) { NastavBarvuVlastnosti(e, pole, clAqua); }
void odvozena(TElement* e, std::string_view pole) { NastavBarvuVlastnosti(e, pole, clInfoBk); }

// ZAST is left out because it is coloured separately and is derived in all four cases.
constexpr std::string_view PoleZasob[] = {"DR_ZAS_HA", "DR_ZAS_CEL", "VYCETNI_ZAKLADNA", "POCET_KMENU"};

}  // namespace

void DoplnBarvyDleM_Z_ZASOBY(TOddeleni& odd) {
    kazdaEtaz(odd, [](TPorostniSkupina&, TEtaz& e) {
        const char* zpusob = nullptr;
        std::string_view zadane;
        // The codes cross over (1 gives "2", 2 gives "1", 3 gives "4", 5 gives "3"), so M_Z_ZASOBY
        // cannot be copied straight into ZPZADZAS. The default leaves only this storey; the walk
        // goes on.
        switch (e.M_Z_ZASOBY) {
            case 1: zpusob = "2", zadane = "DR_ZAS_CEL"; break;
            case 2: zpusob = "1", zadane = "DR_ZAS_HA"; break;
            case 3: zpusob = "4", zadane = "VYCETNI_ZAKLADNA"; break;
            case 5: zpusob = "3", zadane = "POCET_KMENU"; break;
            default: return;
        }
        for (TDrevina* d : RadkyTridy<TDrevina>(e.DrevinaMN())) {
            d->ZPZADZAS = zpusob;
            odvozena(d, "ZAST");
            for (std::string_view pole : PoleZasob) {
                if (pole == zadane)
                    modra(d, pole);
                else
                    odvozena(d, pole);
            }
        }
    });
}

void DoplnBarvyDleZpusobuZadani(TOddeleni& odd) {
    kazdaEtaz(odd, [](TPorostniSkupina& p, TEtaz& e) {
        const double plocha = p.Plocha();
        const auto dreviny = RadkyTridy<TDrevina>(e.DrevinaMN());
        if (!MaNejakouModrouBarvu(&e)) {
            if (!dreviny.empty() && platform::text::trim(dreviny.front()->ZpZadTO) == "2") modra(&e, "TO_P_KEV");
            // Runs after the ZpZadTO test so that equality wins: a first species with "2" and TO_P
            // equal to ETAZ_PS still ends as derived.
            if (e.TO_P == e.ETAZ_PS || plocha == e.TO_P) odvozena(&e, "TO_P_KEV");
            auto plochaZasahu = [&](std::string_view pole, double hodnota) {
                // With ETAZ_PS 0.8 and group area 1.2, a value of 0.5 is hand-entered, while 0.8,
                // 1.2 or 0 is derived.
                if (hodnota == e.ETAZ_PS || plocha == hodnota || hodnota < 0.001)
                    odvozena(&e, pole);
                else
                    modra(&e, pole);
            };
            plochaZasahu("TV_P_KEV", e.TV_P);
            plochaZasahu("PRO_P", e.PRO_P);
            if (plocha != e.ETAZ_PS)
                modra(&e, "ETAZ_PS");
            else
                odvozena(&e, "ETAZ_PS");
            if (MaNejakouModrouBarvu(&e)) e.SetBylEditovan(true);
        }
        for (TZalesneni* z : RadkyTridy<TZalesneni>(e.ZalesneniMN())) {
            if (MaNejakouModrouBarvu(z)) continue;
            if (z->ZpZadZal == 1) modra(z, "ZAL_DR_P");
            if (z->ZpZadZal == 2) modra(z, "ZAL_P_st");
            if (MaNejakouModrouBarvu(z)) z->SetBylEditovan(true);
        }
        for (TDrevina* d : dreviny) {
            if (MamodrouBarvuVZasobach(*d)) continue;
            // The share is the fallback for entry kinds the switch does not list.
            std::string_view pole = "ZAST";
            switch (ZpZadZasT(*d)) {
                case dleVsHA: pole = "DR_ZAS_HA"; break;
                case dleVsCel: pole = "DR_ZAS_CEL"; break;
                case DleKmenu: pole = "POCET_KMENU"; break;
                case DleKrZak: pole = "VYCETNI_ZAKLADNA"; break;
                default: break;
            }
            modra(d, pole);
        }
    });
}

}  // namespace forest
