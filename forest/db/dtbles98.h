#pragma once
// Reading and writing the plan tree in a generation-98 data set: a
// compartment at a time, whole or by its changes, the unit header, and the
// data set's code lists and management-set tables.
//
// Every loader and writer takes `BezBarev`: true leaves every colour column
// alone (nothing read into the elements' attribute sets, nothing written).
// The columns follow the one mapping of Tabulky98.h, so reading and writing
// cannot drift apart.
//
// Writing a compartment is one transaction of the data folder: its rows and
// the ID counters they take are stored together or not at all.  A failure
// shows its message and rolls the whole compartment back; the saver answers
// false then.  Schema upgrades the writers need run before the transaction.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"

namespace forest {

class TCiselVamir;

// --- Loading ---------------------------------------------------------------------------------

// A new compartment from the current row of ODDELENI.DB with everything below
// it; the table moves on to the next row, so repeated calls walk the
// compartments in table order.  The caller owns the compartment.
std::unique_ptr<TOddeleni> NactiOddeleni_DB98(TOvr98& modul, bool BezBarev);
// The unit's compartment of that number (blanks removed) loaded as above;
// null when the unit has none.  A name that is no number raises
// std::invalid_argument.
std::unique_ptr<TOddeleni> NactiOddeleniDleJmena_DB98(std::string_view jmeno, TOvr98& modul, bool BezBarev);
// Merges stand groups of the loaded compartment as the outside table (a
// path; columns ODDELENI, POROST, DILEC, SKUPINA) lists them: in every
// stand of a sub-compartment, the groups of each "/"-separated list are
// merged into the group of the first label.
void NactiPoradiSkupin(std::string_view cestaTabulky, TOddeleni& oddeleni);

// --- The unit header -------------------------------------------------------------------------

void NactiLHC_DB98(TLHC& lhc, TOvr98& modul);
// Writes into the current row of LHC.DB (or the row being inserted), adding
// the LHO column first when the table lacks it.
void UlozLHC_DB98(TLHC& lhc, TOvr98& modul);

// --- Saving ----------------------------------------------------------------------------------

// Appends the compartment and its whole subtree as new rows under the current
// row of LHC.DB; every element then carries the RId and Vazba of its row.
// False (with the message shown) when the compartment could not be written;
// the data set is then as it was.
bool UlozOddeleni_DB98(TOddeleni& oddeleni, TOvr98& modul, bool BezBarev);
// Saves the changes of a loaded compartment: edited rows rewritten, new ones
// appended, the rows of deleted elements removed (the deleted twins are
// emptied once the compartment is stored).  A compartment never stored is
// saved whole.  False when the compartment's row is not found (" Nepodařilo
// se mi nastavit oddělení ...") or the compartment could not be written; the
// data set is then as it was.
bool UlozZmeny_DB98(TOddeleni& oddeleni, TOvr98& modul, bool BezBarev);

// Species and proposal volumes are written without bark (the batch
// correction's "Ukládat odkorněná data"); false at start.
bool& UkladatOdkorneno();

// Where the savers write their progress lines: the forest unit installs a
// hook that finds the progress line of the unit owning the element.
using PrubehUkladani = std::function<void(TObecnyLesniPrvek& prvek, const std::string& text)>;
void NastavPrubehUkladani(PrubehUkladani hook);

// --- Code lists and management-set tables ------------------------------------------------------

// Points the hub's data-set tables at the module's tables.
void PripojCiselnik98(tciselnik& hub, TOvr98& modul);
// Fills the container from the management-set tables.
void NactiCiselniky_DB98(TCiselVamir& kontejner, TOvr98& modul);
// Writes the container back into the management-set tables, each table in
// one transaction; the tables stay open exclusively afterwards.
void UlozCiselniky_DB98(TCiselVamir& kontejner, TOvr98& modul);

}  // namespace forest
