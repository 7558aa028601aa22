// The buttons of the main window that work with the customer schema and the
// key check against VIZ.
#include "exchange/ImportyStandardu.h"
#include "forest/db/SpOraKPV.h"
#include "forest/unit/E_lesCel.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/KontrolaKlice.h"
#include "programs/tessaro/Tess_hl.h"

namespace tessaro {

namespace {

// The key check with the unit's VIZ form, its progress in Edit1.
bool Kontroluj(HlavniOkno& okno, ZdrojKontroly zdroj) {
    KontrolaKlice k;
    k.viz = &okno.Celek()->DtbLes();
    k.prubeh = [&okno](std::string_view text) { okno.zobrazText(text); };
    k.zobraz = okno.ZobrazMrizku;
    return KontrolaKliceProtiVIZ(zdroj, k);
}

}  // namespace

// "Kontroluj IS DIZ": the keys of PP.FST against VIZ.
void HlavniOkno::ButKontClick() { Dokonceno(Kontroluj(*this, ZdrojKontroly::Standard), "Operace provedena"); }

// "Kontroluj LHP 160": the keys of old records against VIZ.
void HlavniOkno::Button5Click() { Dokonceno(Kontroluj(*this, ZdrojKontroly::StareLHP), "Kontrola provedena"); }

// "ButIsDoIVizKpv": the customer-schema login, then the standard-2000
// import into the customer schema; the form goes with the run.
void HlavniOkno::ButIsDoIVizKpvClick() {
    zobrazText("Přihašení do databáze VIZ ");
    forest::TFOraKPV form;
    if (!form.PripojDatabazi()) {
        platform::ui::message("V datbázi KPV nebudou tabulky otevřeny.");
        return Neprovedeno("přihlášení do databáze KPV bylo odmítnuto.");
    }
    Dokonceno(forest::ImportStandardu2000(forest::CilZakaznik, nullptr, &form, "Vyber si sam.", *Celek()),
              "Operace provedena");
}

}  // namespace tessaro
