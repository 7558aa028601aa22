#include "forest/model/ModelRegistrace.h"

#include "forest/base/LesCisVamMrv.h"
#include "forest/base/Lescisel.h"
#include "forest/model/Dreviny.h"
#include "forest/model/ObjemoveRovnice.h"

namespace forest {

void registerForestModel() {
    NastavDrevinyRustoveTabulky({&RustovaTridaDreviny, &ObjemBezKury});
    NastavProcentoObnovniTezby(&ProcentoObnovniTezby);
}

}  // namespace forest
