#include "forest/unit/UnitRegistrace.h"

#include "forest/unit/E_lesCel.h"
#include "forest/unit/SeznamyCelku.h"

namespace forest {

void registerForestUnit() {
    registerSeznamyCelku();
    registerLesniCelek();
}

}  // namespace forest
