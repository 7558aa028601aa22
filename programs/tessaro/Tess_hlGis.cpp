// The buttons of the main window whose runs read the GIS area and harvest
// tables.
#include "programs/tessaro/Tess_hl.h"

namespace tessaro {

// "Z kev2000 do kev2000 - načtení ploch": the areas of the table P0110.
void HlavniOkno::Button7Click() { NeniZatim("Z kev2000 do kev2000 - načtení ploch"); }

// "Z kev2000 do kev2000 - načtení těžeb": the harvests of the table P0135.
void HlavniOkno::Button12Click() { NeniZatim("Z kev2000 do kev2000 - načtení těžeb"); }

// "Z věty LHP 160 do KEVU 98 (etáže z P0110)": old records into generation
// 98 with the stand groups ordered by P0110.
void HlavniOkno::ButzLHP160aEtazeClick() { NeniZatim("Z věty LHP 160 do KEVU 98 (etáže z P0110)"); }

}  // namespace tessaro
