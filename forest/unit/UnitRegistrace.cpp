/*
 * Runs the seven registration routines of the unit library in a fixed order. It keeps no flag of
 * its own, so repeated calls rely on those routines tolerating them.
 */
#include "forest/unit/UnitRegistrace.h"

#include "exchange/fst/I_lhcstd.h"
#include "forest/unit/CteniKPV.h"
#include "forest/unit/E_lesCel.h"
#include "forest/unit/ImportStandardu.h"
#include "forest/unit/NacitaceStandardu.h"
#include "forest/unit/NacitaceZdroju.h"
#include "forest/unit/SeznamyCelku.h"

namespace forest {

void registerForestUnit() {
    registerSeznamyCelku();
    registerLesniCelek();
    RegistrujNacitaceZdroju();
    registerStandardy();
    registerImportStandardu();
    RegistrujNacitaceStandardu();
    RegistrujNacitacKPV();
}

}  // namespace forest
