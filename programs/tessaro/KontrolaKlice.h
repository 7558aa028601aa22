#pragma once
// The key check against the plan database server (VIZ): do the species rows
// of a unit's old plan records or of a standard folder's PP.FST stand in VIZ
// complete?  Only the keys are compared (compartment, sub-compartment,
// stand, stand group, storey, species), through three tables of the program
// folder's table store made afresh by every check: TBKonISH (the local
// keys), NeniVViz (local keys VIZ lacks) and NeniVIsh (VIZ keys the local
// source lacks).  Each row keeps its running number ID in its source, so
// repeated keys are all kept.  The two result tables are shown in grids.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forest/db/PrikazOra.h"

namespace platform::db {
class Table;
}

namespace forest {
class TFU_DTB_LES;
}

namespace tessaro {

enum class ZdrojKontroly {
    StareLHP,  // old plan records ("Kontroluj LHP 160")
    Standard,  // PP.FST of a standard folder ("Kontroluj IS DIZ")
};

// Shows a result table in a grid window at (170, 170) with the title; the
// window stays open (the program's window installs it).
using ZobrazeniMrizky =
    std::function<void(const std::filesystem::path& slozka, const std::string& tabulka, const std::string& titulek)>;

struct KontrolaKlice {
    KontrolaKlice();
    ~KontrolaKlice();
    // The VIZ form; connected and its unit list opened by the check.  Without
    // one the check makes its own, kept here after the check.
    forest::TFU_DTB_LES* viz = nullptr;
    std::unique_ptr<forest::TFU_DTB_LES> vlastniViz;
    // The folder of the three tables (the program's when empty).
    std::filesystem::path slozka;
    // The progress line (Edit1).
    forest::PrubehOra prubeh;
    ZobrazeniMrizky zobraz;
    // Old records: the files (chosen by the user when empty).  Standard: the
    // folder ("Vyber si sam." lets the user choose it).
    std::vector<std::string> soubory;
    std::string adresar = "Vyber si sam.";
};

// Runs the check; false when it ended early (a file or folder missing, or
// VIZ without the unit: the messages say so).
bool KontrolaKliceProtiVIZ(ZdrojKontroly zdroj, KontrolaKlice& k);

// Compares the current rows of the two key tables: 1 the VIZ row is
// unmatched, 2 the local row is unmatched, 3 equal keys.  An exhausted local
// table leaves the VIZ row unmatched (both exhausted: equal); an exhausted
// VIZ table leaves the local row unmatched.
int PorovnejKlicRadku(platform::db::Table& mistni, platform::db::Table& viz);

}  // namespace tessaro
