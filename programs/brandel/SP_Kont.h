#pragma once
// What the checker's main window does without its widgets: the table of
// its 126 numbered check boxes and where they lie, the check-set files
// (.VBK) and their names, and the run that loads the plan data set
// compartment by compartment and hands each compartment to the driver.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "programs/brandel/Kontroly.h"

namespace forest {
class TLesniCelek;
class TOvr98;
}  // namespace forest

namespace brandel {

// --- The check boxes -------------------------------------------------------------------

// One check box: its number, its name, its caption as designed and whether
// it lies in the second window (TSPXKoKPV) instead of the main one.
struct Zaskrtavatko {
    int cislo;
    const char* jmeno;
    const char* titulek;
    bool druheOkno;
};
// The 126 boxes in the order of the check numbers.
std::span<const Zaskrtavatko> Zaskrtavatka();

// The caption shown: the number, ".", the designed caption.
std::string CislovanyTitulek(const Zaskrtavatko& z);
// The text before the first "." with every blank removed, as an integer; 0
// when there is no "." or that text is empty or no number.
int CisloKontrolyZTextu(std::string_view titulek);

struct Poloha {
    int levy = 0, horni = 0, sirka = 0, vyska = 0;
};
// Where the box of number n lies: in the main window four columns 230
// pixels apart from 8 pixels on, a row of four per 20.4 pixels from the
// sixth row; in the second window three columns 206 apart from the third row.
Poloha PolohaZaskrtavatka(int n, bool druheOkno);

// --- Check-set files ----------------------------------------------------------------------

inline constexpr const char* KlicSouboruKontrol = "Soubor_Nastaveni_Kontrol";
// qdn.ini beside the programs.
std::string QdnIni();
// The settings file of qdn.ini [DATABASE] Soubor_Nastaveni_Kontrol, by
// default the program's folder followed by "\brandel.vbk".
std::string SouborKontrolZIni();
void ZapisSouborKontrolDoIni(const std::string& cesta);

// Reads the file's first 17 bytes into the set.  A file that is missing,
// unreadable or shorter than 17 bytes leaves the set as it was (false).
bool NactiNastaveniKontrol(const std::string& cesta, TMnozinaKontrol& mnozina);
// Writes the 17 bytes under a temporary name and renames it over the file,
// so a failed write leaves the previous file as it was; raises
// std::runtime_error naming the file on failure.
void ZapisSouborKontrol(const TMnozinaKontrol& mnozina, const std::string& cesta);
// The name a chosen file is saved under: kept when it ends in ".VBK" in any
// letter case (the first ".VBK" being its last four characters), else taken
// for a folder and "\Brandel.VBK" appended.
std::string SouborKontrolZVyberu(const std::string& vybrany);

// --- The run --------------------------------------------------------------------------------

struct ProstrediBehu {
    // The status line (written and repainted at once).
    std::function<void(const std::string&)> stav;
    // The set of the checked boxes, built again for every compartment.
    std::function<TMnozinaKontrol()> mnozina;
    // Offers to store a changed set before anything is read.
    std::function<void()> ulozZmeny;
};

// The run over the module's data set into the error table (whose database
// name becomes "DB_KV98"): the unit header, the code lists and the
// management-set tables into the unit, the error table recreated, every
// compartment loaded into the unit, checked and freed, then check 116 when
// it is in the set, and "Kontroly provedeny".  The findings of several
// compartments share one transaction of the error table's folder, committed
// once it is a quarter of a second old; the reads the checks hold on the
// folders of the code lists last as long.  An error raised while loading or
// checking ends the run and passes on; the rows written so far stay.
void ProvedKontroly(forest::TLesniCelek& celek, forest::TOvr98& modul, platform::db::Table& chyby,
                    const ProstrediBehu& prostredi);

}  // namespace brandel
