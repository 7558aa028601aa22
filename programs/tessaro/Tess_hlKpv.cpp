// The buttons of the main window that work with the customer schema and the
// key check against VIZ.
#include "programs/tessaro/Tess_hl.h"

namespace tessaro {

// "Kontroluj IS DIZ": the keys of PP.FST against VIZ.
void HlavniOkno::ButKontClick() { NeniZatim("Kontroluj IS DIZ"); }

// "Kontroluj LHP 160": the keys of old records against VIZ.
void HlavniOkno::Button5Click() { NeniZatim("Kontroluj LHP 160"); }

// "ButIsDoIVizKpv": the customer-schema login, then the standard-2000
// import into the customer schema.
void HlavniOkno::ButIsDoIVizKpvClick() { NeniZatim("ButIsDoIVizKpv"); }

}  // namespace tessaro
