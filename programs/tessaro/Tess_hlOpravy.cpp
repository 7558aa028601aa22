// The buttons of the main window whose runs correct a whole generation-98
// data set: selections, batch corrections, the conditional edit and the
// completions.
#include "programs/tessaro/Tess_hl.h"

namespace tessaro {

// "Výběry": the selection dialog, then the selections.
void HlavniOkno::Button13Click() { NeniZatim("Výběry"); }

// "Z kevu2000 do Kevu2000  (vyčištění a provedení úprav)".
void HlavniOkno::Button15Click() { NeniZatim("Z kevu2000 do Kevu2000  (vyčištění a provedení úprav)"); }

// "Načtení ploch a provedení úprav".
void HlavniOkno::Button19Click() { NeniZatim("Načtení ploch a provedení úprav"); }

// "Z kevu2000 do Kevu2000  ( načtení HS )".
void HlavniOkno::Button14Click() { NeniZatim("Z kevu2000 do Kevu2000  ( načtení HS )"); }

// "Doplň % MZD ".
void HlavniOkno::ButDopMZDClick() { NeniZatim("Doplň % MZD "); }

// "Doplň modelové probírky".
void HlavniOkno::ButDoplnProbirClick() { NeniZatim("Doplň modelové probírky"); }

// "TV dle Krodela": stand texts from the window's stand-text table.
void HlavniOkno::Button16Click() { NeniZatim("TV dle Krodela"); }

// Button18, once the dialog's texts passed the check: the conditional edit.
bool HlavniOkno::UpravyDlePodminek(const PodminkyUpravy&) {
    NeniZatim("Z kevu2000 do Kevu2000 (úpravy podle podmínky)");
    return false;
}

}  // namespace tessaro
