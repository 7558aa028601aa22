#pragma once
// Reading a unit back from the customer enterprise's schema (the T_* tables
// the import writes): the unit header, the unit's compartment numbers and
// one compartment with everything below it, and the reader of source kind 9
// that plugs these into the forest unit.
//
// Every key reaches the server as a bound parameter.  A compartment's rows
// are fetched table by table in one query each and assembled in memory as
// the nested reading would: each row's children are the rows under its
// designation as read, a repeated designation selects the element already
// read (the later row's values win), and of a stand's special statuses the
// first row counts.  Errors of the server reach the caller.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forest {

class TDatabazeOra;
class TLHC;
class TOddeleni;

// Fills LHC_KOD, LHC_KOD_ID and LHC_NAZ of the unit from its T_LHC row;
// false when there is none (the unit is left as it was).
bool NactiLHC_KPV(TLHC& lhc, TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId);

// The unit's T_LHC row exists.
bool JeLHC_KPV(TDatabazeOra& databaze, std::string_view lhcKod, std::string_view lhcKodId);

// The distinct compartment numbers of the unit but 0, ascending.
std::vector<std::int32_t> CislaOddeleni_KPV(TDatabazeOra& databaze, std::string_view lhcKodId);

// A new compartment (the caller owns it) with its whole tree.
TOddeleni* NactiOddeleni_KPV(TDatabazeOra& databaze, std::string_view lhcKodId, std::int32_t odd);

// Registers the reader of kind 9: after the customer-schema login the user
// names the unit in the "Zadej LHC" dialog (pre-filled from the root, asked
// again until the schema holds it; a cancel reads nothing); then the
// compartment list is built and the first compartment read.  Only the first
// compartment is read: the end is reached with it.
void RegistrujNacitacKPV();

}  // namespace forest
