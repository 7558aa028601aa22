/*
 * Loads the decision tables and code sets a run needs into the code-list container of the unit.
 */
#include "programs/tessaro/SpolecneOpravy.h"

#include "forest/base/LesCisVam.h"
#include "forest/db/dtbles98.h"

namespace tessaro {

void NactiRozhodovani(TBehPrevodu& beh, forest::TLesniCelek& celek) {
    celek.CiselVamir()->NactiRozhodovaciTabulky(celek.MRVNazev(), true);
    forest::NactiCiselniky_DB98(*celek.CiselVamir(), beh.Zdroj());
}

void OtevriZdrojSRozhodovanim(TBehPrevodu& beh, forest::TLesniCelek& celek, OtevreniZdroje zpusob) {
    // NactiRozhodovani reads beh.Zdroj(), so the source must be open first.
    beh.OtevriZdroj(zpusob);
    NactiRozhodovani(beh, celek);
}

}  // namespace tessaro
