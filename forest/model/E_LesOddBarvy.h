#pragma once
// The colour states of a loaded compartment derived from how its values were
// entered: by the storeys' way of ascertaining the stock, and by the entry
// kinds of the areas, afforestation rows and stocks (before areas from the
// GIS area table replace the group areas).  They change field states only,
// never values; the caller saves the compartment.
#include "forest/model/E_LesOdd.h"

namespace forest {

// For every species row by its storey's M_Z_ZASOBY (1, 2, 3, 5): ZPZADZAS
// ("2", "1", "4", "3") and the stock field of that entry (DR_ZAS_CEL,
// DR_ZAS_HA, VYCETNI_ZAKLADNA, POCET_KMENU) hand-entered, ZAST and the other
// three stock fields derived.  Other values leave the row alone.
void DoplnBarvyDleM_Z_ZASOBY(TOddeleni& odd);

// For every storey: (1) when it has no hand-entered field, the states of
// the felling, thinning and cleaning areas and of ETAZ_PS by whether they
// follow the group area, the storey marked edited when one became
// hand-entered; (2) each afforestation row without a hand-entered field by
// its ZpZadZal (1 the share, 2 the area hand-entered), marked edited when
// so; (3) each species row without a hand-entered stock field gets the
// field of its stock entry kind hand-entered (the share when the kind is
// not known).  Rows without field states are not changed.
void DoplnBarvyDleZpusobuZadani(TOddeleni& odd);

}  // namespace forest
