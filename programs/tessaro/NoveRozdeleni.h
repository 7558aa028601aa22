#pragma once
// Moving the stands or stand groups of a generation-98 data set into the
// compartments of a new division.  A division table (dBase or a table of a
// folder's store, typically the GIS area table of the new division) lists for
// every old piece its designation (ODDELENI, DILEC, POROST, SKUPINA), its
// area (PLOCHA) and its new compartment (NOddeleni).  The runs read the source
// compartment by compartment and build the target compartments of the new
// division; the source is never written.
//
// A piece is moved once, by the row of its key (ODDELENI, DILEC, POROST and,
// by groups, SKUPINA) with the largest area of at least 0.001 ha and a new
// compartment number other than 0.  Moved pieces keep their sub-compartment
// and stand names inside the new compartment.  A piece missing in the source
// is reported row by row and the run goes on.
#include <string>

#include "forest/unit/E_lesCel.h"

namespace tessaro {

// The division table the user picks (mask "*.DBF;*.DB"), starting in the
// folder of qdn.ini [DATABASE] SouborRozdeleniNoveStare, which keeps the
// choice; empty when cancelled.
std::string VyberSouborRozdeleni();

// The runs: the table chosen (VyberSouborRozdeleni, nothing done without
// one), the source opened with the unit's generation-98 open, the target
// (refused in the source's folder) emptied and given the unit header.  True
// when the run went through and every target compartment was saved.
bool PresunPoPorostech(forest::TLesniCelek& celek);
bool PresunPoSkupinach(forest::TLesniCelek& celek);

// The same with the table given (the runs' work after the choice).
bool PresunPoPorostech(forest::TLesniCelek& celek, const std::string& tabulka);
bool PresunPoSkupinach(forest::TLesniCelek& celek, const std::string& tabulka);

}  // namespace tessaro
