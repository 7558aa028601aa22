#include "forest/unit/UnitRegistrace.h"

#include "forest/unit/E_lesCel.h"
#include "forest/unit/NacitaceZdroju.h"
#include "forest/unit/SeznamyCelku.h"

namespace forest {

void registerForestUnit() {
    registerSeznamyCelku();
    registerLesniCelek();
    RegistrujNacitaceZdroju();
}

}  // namespace forest
