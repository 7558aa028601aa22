/*
 * Each public function runs one pass over the unit through behDoplneni, which owns the TBehPrevodu
 * for the length of the call and gives back what its Ukonci answers. They differ in how the source
 * is opened, whether the target's columns are completed, and in the correction applied to a
 * compartment between its loading and its saving. Corrections change the compartment in memory,
 * and the frame then writes it to the target.
 */
#include "programs/tessaro/Doplneni.h"

#include <filesystem>
#include <functional>

#include "exchange/LesFerum.h"
#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "platform/db/value.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/UpravyKodu.h"
#include "programs/tessaro/UpravyZasob.h"

namespace tessaro {

using forest::TOddeleni;

namespace {

// A frame run, refuse variant: source, target, every compartment worked on.
bool behDoplneni(forest::TLesniCelek& celek, OtevreniZdroje zdroj, bool doplnitSloupce,
                 const std::function<void(TBehPrevodu&)>& poOtevreni,
                 const std::function<void(TOddeleni&)>& prace) {
    // The order is fixed: the source must be open before the hook, because the hook reads the
    // unit's folders and code lists. A refused target still passes through Ukonci, so the run is
    // closed as a failed one.
    TBehPrevodu beh(celek);
    beh.OtevriZdroj(zdroj);
    if (poOtevreni) poOtevreni(beh);
    if (!beh.OtevriCil(StejnyAdresar::Odmitnout, doplnitSloupce)) return beh.Ukonci(false);
    beh.ProjdiOddeleni([&](TOddeleni& o, forest::TOvr98&) {
        prace(o);
        // The work has no way to stop the walk early; Ukonci reports whether the run completed.
        return true;
    });
    return beh.Ukonci();
}

void prubeh(forest::TLesniCelek& celek, const std::string& text, TOddeleni& o) {
    forest::ZobrazPrubeh(text + std::to_string(o.GetODD()), celek.PolePrubehu);
}

}  // namespace

bool DoplnMZDKev98(forest::TLesniCelek& celek) {
    return behDoplneni(celek, OtevreniZdroje::Hlavicka, true, {}, [](TOddeleni& o) { DoplnChybejiciMZD(o); });
}

bool NactiHSKev98(forest::TLesniCelek& celek) {
    return behDoplneni(
        celek, OtevreniZdroje::Hlavicka, true,
        [&](TBehPrevodu&) {
            // The error_code form of exists keeps an unreadable path from throwing; the tables are
            // then simply not loaded.
            const std::filesystem::path hs = platform::db::nativePath(celek.MRVNazev() + "\\HsMrv.Vmr");
            std::error_code chyba;
            if (std::filesystem::exists(hs, chyba)) celek.CiselVamir()->NactiRozhodovaciTabulky(celek.MRVNazev(), true);
        },
        [&](TOddeleni& o) {
            prubeh(celek, "Srovnávám dřevin oddělení ", o);
            SeradDrevinyDleZastoupeni(o);
            SmazSkupinyXXXvv(o);
            prubeh(celek, "Mažu MZD oddělení ", o);
            SmazMZDKdeNemaByt(o);
            prubeh(celek, "UpravHSdleMorvik ", o);
            // Comes last so that the management set is computed from the compartment as the steps
            // above left it.
            PrepisHSVypoctenym(o);
        });
}

bool DoplnModeloveProbirky(forest::TLesniCelek& celek) {
    // Read before the run begins, so an exception here leaves no data set open.
    forest::NactiMezeTerFerum();
    return behDoplneni(celek, OtevreniZdroje::OtevriKev98, false, {}, [](TOddeleni& o) { NavrhniProbirkyVsem(o); });
}

bool DoplnTextyPorostuZTabulky(forest::TLesniCelek& celek, platform::db::Table& tabulka) {
    forest::NactiMezeTerFerum();
    return behDoplneni(celek, OtevreniZdroje::OtevriKev98, false, {},
                       [&](TOddeleni& o) { NactiTextyPorostuZTabulky(o, tabulka); });
}

bool KonverzeKev98SrovnaniDrevin(forest::TLesniCelek& celek) {
    return behDoplneni(celek, OtevreniZdroje::Hlavicka, true, {}, [&](TOddeleni& o) {
        prubeh(celek, "Srovnávám dřevin oddělení ", o);
        SeradDrevinyDleZastoupeni(o);
        SmazSkupinyXXXvv(o);
        SmazZnakRovnaSe(o);
        prubeh(celek, "Mažu MZD oddělení ", o);
        SmazMZDKdeNemaByt(o);
    });
}

}  // namespace tessaro
