#pragma once
// Reading and writing the plan tree in a generation-97 data set held by a
// TOvr module: a compartment at a time with everything below it, the unit
// header, and the code lists of the data set.
//
// Reading a whole unit: NactiLHC_db, then position TB_ODD on its first row
// and call NactiOddeleni_db until it answers null (each call moves TB_ODD on).
// Writing: UlozLHC_db first (the compartment rows hang on the header row's
// ID), then UlozOddeleni_db per compartment.
#include <memory>
#include <string>
#include <vector>

#include "forest/db/Sp_ovr.h"
#include "forest/model/E_LesOdd.h"

namespace forest {

class TCiselVamir;
class tciselnik;
class TextovePole;

// --- Compartments ----------------------------------------------------------------------------

// A new compartment from the current row of TB_ODD with everything below it;
// TB_ODD moves on to the next row.  Null at the end of the table.  Other land
// and remaining areas (kept under the compartment) are attached to the first
// stand of the first sub-compartment.  Progress lines go to `prubeh` (may be
// null).  Duplicate designations are reported and their rows skipped.
std::unique_ptr<TOddeleni> NactiOddeleni_db(TOvr& modul, TextovePole* prubeh = nullptr);

// Appends the compartment and everything below it as new rows under the
// current row of LHC.DB, in one transaction: true when stored; false, with
// the message shown, when a row could not be written (the data set is then
// as it was).  The rules of the species and proposal tables are off while it
// writes and back on whatever happens.
bool UlozOddeleni_db(TOddeleni& oddeleni, TOvr& modul);

// --- The unit header -------------------------------------------------------------------------

// The header from the current row of LHC.DB; PUVOD_DAT is "KEV 97" unless
// the row names an origin.  Quotas that cannot be read are -1.
void NactiLHC_db(TLHC& lhc, TOvr& modul);
// Writes the header into the current row of LHC.DB (a new row when empty).
void UlozLHC_db(TLHC& lhc, TOvr& modul);

// --- Code lists ------------------------------------------------------------------------------

// Points the hub's tables at the module's code-list and management-set tables.
void PripojCiselnik97(tciselnik& hub, TOvr& modul);
// Rewrites TAB_HS, ORGUR1, ORGUR2, KATASTRY, OLH and MAJETKY from the
// container, each table in one transaction; they stay open exclusively.
void UlozCiselniky_db(TCiselVamir& kontejner, TOvr& modul);

// --- Stand descriptions ----------------------------------------------------------------------

// The description files (".tlh") the user picks, full paths; empty when the
// user cancels.  The folder comes from and goes back to qdn.ini Popisy_TLH.
std::vector<std::string> VyberSouboryTLH();
// Reads every 801-byte block of the chosen description files, in file order
// (the blocks DoplnPopisyPorostuZTLH distributes to the stands).  A file that
// cannot be read raises std::runtime_error naming it.
std::vector<std::unique_ptr<TOwPopisText>> NactiPopisyTLH(TextovePole* prubeh = nullptr);

}  // namespace forest
