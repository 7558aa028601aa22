#pragma once
// Completions of a whole generation-98 unit that the main window starts
// directly: each copies the current data set compartment by compartment
// into a second one (a target in the source's folder refused) and corrects
// every compartment on the way.  Each answers true when every compartment
// was written.
#include "forest/unit/E_lesCel.h"
#include "platform/db/table.h"

namespace tessaro {

// Every storey that must carry MZD and has none gets that of its set.
bool DoplnMZDKev98(forest::TLesniCelek& celek);
// Species ordered by share, XXX/VV groups and storeys removed, MZD cleared
// where it must not be, every management set replaced by the computed one
// (the decision tables loaded when the set folder has HsMrv.Vmr).
bool NactiHSKev98(forest::TLesniCelek& celek);
// A model thinning for every storey (the TERFERUM limits read first; the
// source opened with the unit's own open; the target's structure kept).
bool DoplnModeloveProbirky(forest::TLesniCelek& celek);
// Every stand's text from the table (ODD, DIL, POR, POR_TEXT_string).
bool DoplnTextyPorostuZTabulky(forest::TLesniCelek& celek, platform::db::Table& tabulka);
// Species ordered by share, XXX/VV groups and storeys and "=" removed, MZD
// cleared where it must not be.
bool KonverzeKev98SrovnaniDrevin(forest::TLesniCelek& celek);

}  // namespace tessaro
