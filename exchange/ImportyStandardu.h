#pragma once
// The import runs of the standard files: a standard folder of version 97,
// 98 or 2000 into a generation-97 or generation-98 data set or into the
// plan database server (VIZ) or the customer's schema, one compartment at a
// time.
//
// A run checks every data file first (header order, the compartment column
// 0..29999) and writes nothing when one is refused; it reads the folder's
// code lists into the unit's code-list container, prepares the target, then
// merges PP.FST, BZL.FST and JP.FST by compartment number: each pass builds
// the compartment of the least number from its PP, BZL and JP rows, recomputes
// its table stocks and saves it in one transaction of the target.  The root
// starts empty; a compartment the unit still held is dropped, not saved.
//
// A run answers true when at least one compartment was imported and every
// compartment was saved; a save that failed (the writer showed why) ends the
// run, the compartments saved before it stay.
#include <string>

namespace forest {

class TFOraKPV;
class TFU_DTB_LES;
class TLesniCelek;

// The targets.
inline constexpr int CilVIZ = 1;         // the plan database server
inline constexpr int CilZakaznik = 2;    // the customer schema
inline constexpr int CilKev97 = 97;      // a generation-97 data set
inline constexpr int CilKev98 = 98;      // a generation-98 data set

// The folder may be "Vyber si sam." to let the user choose it.  The forms
// are the unit's (null: the unit's own, made on use).
bool ImportStandardu97(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek);
// Asks before emptying the generation-98 target ("Ne" keeps its data and
// imports on top); with VIZ asks for the unit's code and ID first.
bool ImportStandardu98(int cil, TFU_DTB_LES* institut, const std::string& adresar, TLesniCelek& celek);
// Keeps the data of a generation-98 target.  Into the customer schema (2)
// it asks for the unit's code and ID first (refusing a unit the schema
// holds); a compartment the server refuses is left out and the run goes on,
// and its end names the compartments not written and the rows left out for
// a value that is no number (false when a compartment was not written).
bool ImportStandardu2000(int cil, TFU_DTB_LES* institut, TFOraKPV* zakaznik, const std::string& adresar,
                         TLesniCelek& celek);

}  // namespace forest
