#pragma once
// What a compartment receives between being loaded and being written into
// the XML: parcel parts made present, equal land rows merged, the default
// category, empty afforestation rows and cancelled nature-protection
// statuses removed, empty stands removed; and the MZD rows of the code-list
// container collected from the storeys and expanded by the MZD table.  All
// of it changes the plan tree in memory only.
#include <string>

namespace forest {
class TCiselVamir;
class TOddeleni;
class TPorost;
}  // namespace forest

namespace quellan {

// Every stand group, non-stocked row and other-land row gets its current
// parcel part.
void ZajistiCastiParcel(forest::TOddeleni& odd);
// Per stand, the non-stocked, other-land and other-area rows of one number
// and one cadastral area become their first row carrying the summed areas.
void SlucStejnePlochy(forest::TOddeleni& odd);
// A stand without categories gets the category "10".
void DoplnVychoziKategorii(forest::TOddeleni& odd);
// Afforestation rows without a species are freed.
void SmazPrazdneZalesneni(forest::TOddeleni& odd);
// The special statuses that no longer apply (2, 3, 4, 6, 7, 8, 10 to 13,
// 29, 30, 55 to 57) are freed.
void SmazVybraneZvlSt(forest::TPorost& por);
void SmazVybraneZvlSt(forest::TOddeleni& odd);
// A stand without stand groups, non-stocked and other-land rows is freed
// (its other-area rows with it); then a sub-compartment without stands.
void SmazPrazdnePorosty(forest::TOddeleni& odd);

// The key of a storey's management set and its group's forest type: HS
// left-padded with "0" to 5 characters, LT right-padded with blanks to 3.
std::string KlicHSaLT(int hs, const std::string& lt);
// Adds the (HS, LT) pair of every storey to the container's MZD rows, kept
// sorted by that key and each key once.
void PridejKombinaceHSaLT(forest::TOddeleni& odd, forest::TCiselVamir& ciselnik);
// Replaces the container's collected (HS, LT) rows by the rows of the MZD
// table: one row per soil-improving species of the table row found for the
// forest type and the main-species class of the management set.
void RozvinMZDHospSoub(forest::TCiselVamir& ciselnik);

}  // namespace quellan
