// The buttons of the main window whose runs read the GIS area and harvest
// tables.
#include "programs/tessaro/NacteniPloch.h"
#include "programs/tessaro/StareVety.h"
#include "programs/tessaro/Tess_hl.h"

namespace tessaro {

// "Z kev2000 do kev2000 - načtení ploch": the areas of the table P0110.
void HlavniOkno::Button7Click() {
    Dokonceno(NactiPlochyZP0110(*Celek()), "Z kevu98 do kevu98 nacteni P0110 ukončeno.");
}

// "Z kev2000 do kev2000 - načtení těžeb": the harvests of the table P0135.
void HlavniOkno::Button12Click() {
    Dokonceno(NactiTezbyZP0135(*Celek()), "Z kevu98 do kevu98 nacteni P0135 ukončeno.");
}

// "Z věty LHP 160 do KEVU 98 (etáže z P0110)": old records into generation
// 98 with the stand groups ordered by P0110.
void HlavniOkno::ButzLHP160aEtazeClick() {
    const std::vector<std::string> soubory = VyberSouboryStareVety();
    if (soubory.empty()) return Neprovedeno("nebyl vybrán žádný soubor.");
    Dokonceno(KonverzeStareVetyDoKev98SPoradim(*Celek(), soubory), "Operace z věty LHP 160 do kevu 98 provedena");
}

}  // namespace tessaro
