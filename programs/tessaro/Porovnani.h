#pragma once
// The comparison of two nearly identical generation-98 data sets: first the
// table structure of their folders' stores, then the plan tree compartment
// by compartment, element by element (matched by name within the same
// parent), and for matched elements every property the user ticked.  Every
// finding is a row of the difference table Rozdily.DB in the program folder's
// table store.  The ticks live in Porovnavat.ini beside the program.
//
// Both data sets are only read: the second is opened read-only.
#include <functional>
#include <string>
#include <vector>

#include "forest/unit/E_lesCel.h"
#include "platform/db/table.h"

namespace tessaro {

// One comparable property of an element class.
struct TPorovnavanaProperta {
    std::string PorProperta;  // the property name
    bool Porovnavat = true;   // compare it
};

// The comparable properties of one element class and how the dialog shows
// them.
struct TPorovnavanaPropertaMN {
    std::string Trida;        // the registered class ("TOddeleniMoje")
    std::string NazevProIni;  // the INI section ("Oddeleni")
    std::string Popisek;      // the label ("Oddělení")
    std::string Predpona;     // the check boxes' name prefix ("ODD ")
    int Sloupec = 0;          // the column's left edge
    bool Pod = false;         // placed below the group before it
    int Sirka = 0;            // the check boxes' width
    std::vector<TPorovnavanaProperta> Property;

    // The entry of that property name; null when none.
    TPorovnavanaProperta* Najdi(const std::string& jmeno);
};

// The comparable properties of a class: its published properties in
// declaration order (ancestors first) without the first (ID), only those
// that are stored, and without the names that are no data of their own.
std::vector<std::string> PorovnatelneProperty(const std::string& trida);

// The fourteen groups, each from its registered class; a class the registry
// does not know is reported and its group stays empty.
std::vector<TPorovnavanaPropertaMN> SkupinyPorovnani();

// Porovnavat.ini: one section per group, one key per property, "ANO" or
// "NE".  A missing key ticks; Uloz writes every property of every group.
void NactiPorovnavat(std::vector<TPorovnavanaPropertaMN>& skupiny, const std::string& ini);
void UlozPorovnavat(const std::vector<TPorovnavanaPropertaMN>& skupiny, const std::string& ini);
std::string SouborPorovnavat();  // Porovnavat.ini beside the program

// Shows the property dialog (its ticks read from and written back to
// Porovnavat.ini); true when the user asked to compare.  The program installs
// its window; without one the ticks of the file are taken as they are and
// the answer is asked as a plain choice.
using DialogPorovnani = std::function<bool(std::vector<TPorovnavanaPropertaMN>& skupiny)>;
void NastavDialogPorovnani(DialogPorovnani dialog);
bool VyberPorovnavanychProperty(std::vector<TPorovnavanaPropertaMN>& skupiny);

// Recreates Rozdily.DB in the program folder's store and opens it in the
// table; Dil and Por are as wide as those of the data sets' templates.
void ZalozTabulkuRozdilu(platform::db::Table& tabulka);

// The table structure: every table of folder 1's store against the table of
// its name in folder 2's (fields matched by name), then the tables folder 1
// lacks.  Findings fill Poznamka only.
void PorovnejStrukturuTabulek(const std::string& adresar1, const std::string& adresar2,
                              platform::db::Table& tabulka);

// The two sources: unit 1 opens its data set as a run's source, unit 2 its
// data set read-only; their folders are returned.  The compartments are
// merged by number: a compartment of one source only is one row, a
// compartment of both is compared element by element.  False when the
// comparison did not run (the same folder twice: the message was shown).
bool PorovnejZdroje(forest::TLesniCelek& celek1, forest::TLesniCelek& celek2,
                    const std::vector<TPorovnavanaPropertaMN>& skupiny, platform::db::Table& tabulka,
                    std::string& adresar1, std::string& adresar2);

// One compartment of source 1 against the same of source 2.
void PorovnejOddeleni(forest::TOddeleni& odd1, forest::TOddeleni& odd2,
                      const std::vector<TPorovnavanaPropertaMN>& skupiny, platform::db::Table& tabulka,
                      const std::string& zdroj2, const std::string& zdroj1);

// The button's whole run with the window's unit as source 1: true when the
// comparison ran (the table is then shown), false when the user did not ask
// for it or it could not run.
bool SrovnaniDat(forest::TLesniCelek& celek, forest::TextovePole* prubeh);

}  // namespace tessaro
