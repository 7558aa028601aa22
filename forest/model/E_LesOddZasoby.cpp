// Stock, volume, site-class and felling values of the plan tree.
#include "forest/model/E_LesOdd.h"

namespace forest {

// The regeneration-felling percentage of the storey's management set comes
// with the stock computations; until then none.
std::int32_t TEtaz::PROC_HS() { return 0; }

}  // namespace forest
