#pragma once
// Writing the plan tree into the customer enterprise's schema (the T_*
// tables of resources/sql/server/kpv.sql): the unit row, then one
// compartment at a time with everything below it.  The writer only inserts.
//
// Every value is a bound parameter.  Before a row is bound its values are
// shaped and checked: areas rounded to two decimals (HMOT to three), a
// number given as text ("num") with its decimal comma made a point and
// empty as null, a code a whole number.  A value that fails its check skips
// its own row only: the statement is logged in ChybyORA.TXT and named in the
// result, the walk goes on.  A statement the server refuses is logged too
// (the statement's text, never a value of the login) and rolls the whole
// compartment back: nothing of it stays.
//
// The writer changes the plan tree as stored: a blank SDR_POR becomes "N",
// POSKOZ_R of 100 or more becomes 99, repeated damage kinds of a species
// row are removed.
#include <string>
#include <vector>

namespace forest {

class TDatabazeOra;
class TLHC;
class TOddeleni;

// What became of one compartment.
struct VysledekKPV {
    // False when the server refused a statement: the compartment was rolled back.
    bool zapsano = true;
    // The rows left out for a value that failed its check: the table and the
    // element's designation ("T_ZVS 5a1").
    std::vector<std::string> vynechane;
};

// Inserts the unit row into KPV.T_LHC and commits it on its own; a refused
// row is logged, rolled back and answers false.
bool VlozLHC_KPV(TLHC& lhc, TDatabazeOra& databaze);

// Writes the compartment's whole tree in one transaction and commits it.
VysledekKPV UlozOddeleni_KPV(TOddeleni& oddeleni, TDatabazeOra& databaze);

// The value forms, shaped before binding (exposed for the tests).
// real2 / real3: six significant digits, then 2 or 3 decimals.
double ZaokrouhliKPV(double v, int desetin);
// num: trimmed; empty gives nothing with `prazdne` set; a decimal comma
// becomes a point; false when the rest is not a decimal number.
bool CisloKPV(const std::string& text, double& cislo, bool& prazdne);

}  // namespace forest
