#include "forest/unit/UnitRegistrace.h"

#include "forest/unit/SeznamyCelku.h"

namespace forest {

void registerForestUnit() { registerSeznamyCelku(); }

}  // namespace forest
