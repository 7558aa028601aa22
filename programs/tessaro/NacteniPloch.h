#pragma once
// The two runs that put what the GIS tables hold for every compartment of a
// generation-98 data set into a new copy of it: the area run reads the area
// table P0110.DBF (and adds the non-stocked, other-land and remaining-area
// rows the table has and the plan lacks), the harvest run reads the harvest
// table P0135.DBF and turns the hatched intervention areas of each stand
// group into its felling areas and felled volumes.  Both map the rows by
// P0110NAC.INI / P0135NAC.INI in the program's folder (TTabulkuDoOdd) inside
// the run frame (new-folder variant).
//
// A run whose INI file is unusable ends before the target is touched; a run
// that ends early (a table without the fields the INI names, the folder
// chooser left) leaves the source as it was and qdn.ini DATA at the source.
#include <functional>

#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"

namespace tessaro {

// Whether the next search of the area table / harvest table shows the
// folder chooser.  Each run sets its flag at its start; a table found
// clears it, a missing one sets it again.
bool& VolbaTabulkyP0110();
bool& VolbaTabulkyP0135();

// Steps a caller adds to the area run: once the source and the target are
// open, and on each compartment once its areas were loaded (before it is
// saved).
class TBehPrevodu;
struct DoplnkyNacteniPloch {
    std::function<void(TBehPrevodu&)> poOtevreni;
    std::function<void(forest::TOddeleni&, TBehPrevodu&)> poNacteni;
};

// The runs; true when every compartment was written and the run completed.
bool NactiPlochyZP0110(forest::TLesniCelek& celek, const DoplnkyNacteniPloch& doplnky = {});
bool NactiTezbyZP0135(forest::TLesniCelek& celek);

// --- Compartment procedures of the runs ---------------------------------------------------

// Empties the owner-number set of every stand group, non-stocked-land,
// other-land and remaining-area row.
void VymazCislaTEL(forest::TOddeleni& odd);
// The five intervention-area accumulators of every stand group := 0.
void VynulujPlochyP0135(forest::TOddeleni& odd);
// For every stand group PrenesPlochyP0135, then UpravTezbyDleProcenta.
void PrepoctiZasahyP0135(forest::TOddeleni& odd);
// The accumulators into the group's intervention areas, scaled by
// Proc_P0135 (0 meaning 100) in whole hundredths of a hectare.
void PrenesPlochyP0135(forest::TPorostniSkupina& p);
// DR_TO of every species row of the group scaled by ProcTO_P0135 (0
// meaning 100), with the stored (with-bark) volumes.
void UpravTezbyDleProcenta(forest::TPorostniSkupina& p);

}  // namespace tessaro
