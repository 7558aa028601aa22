#pragma once
// The management set of a storey from the management-set decision tables of
// the code-list container (TCiselVamir).
#include <cstdint>
#include <string>

#include "forest/model/E_LesOdd.h"

namespace forest {

struct VysledekHS {
    std::int32_t cislo = 0;
    std::string chyba;  // empty when none
};

// The most distinct management sets weighed in one storey.
inline constexpr int MaxHospodarskychSouboru = 21;

// The management set of one species (by the supporting-species list when
// `podpurna`), with the reason when none could be found.
VysledekHS HSProDrevinu(TEtaz& e, const std::string& zkratka, bool podpurna);
// The set that the largest share of the storey's species (else its
// afforestation rows) points to; 0 and the collected reasons when none.
VysledekHS HSdleSlozeniDrevin(TEtaz& e);
// The decided set; 0 when none, the reasons then shown, or stored in
// ChybaHSDleMrv when it reads "ZAPIS CHYBU".
std::int32_t HSdleMorvikNas(TEtaz& e);
// The same with the storey's code-list container (e.ciselVamir()) already
// looked up by the caller.
std::int32_t HSdleMorvikNas(TEtaz& e, TCiselVamir* kontejner);
// The recommended intervention of the storey's set and age.
std::string zasahDleMRV(TEtaz& e);

}  // namespace forest
