#pragma once
// The map blocks and the management-set files of a synthetic forest unit,
// for the bundled sample: GIS blocks whose DET areas carry the designations
// of the unit's stand groups, and mrv.ini and MRV.POM in the management-set
// folder.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "bench/synteticky_celek/SyntetickyCelek98.h"

namespace forest {

// Writes into `slozkaMapy`:
// - "DET.BLK": one square area of 100 m per stand group but the last two,
//   side by side in rows of ten, with the attribute table P0001.DBF (CISLO,
//   LHC, ODDELENI, DILEC, POROST, SKUPINA);
// - "DIRA/DET.BLK": the last two stand groups, the first lying as a hole in
//   the second;
// - "OBJ.BLK": two points, a line and a text;
// - "SLU.BLK": one line of symbol 1002.
// Needs at least two stand groups.
void VytvorMapuSyntetickehoCelku(const std::filesystem::path& slozkaMapy, std::int32_t lhcKod,
                                 const std::vector<OznaceniSkupiny98>& skupiny);

// Writes the GIS area table P0110.DBF and harvest table P0135.DBF of the
// stand groups into `slozka` (columns ODDELENI, DILEC, POROST, SKUPINA,
// CISLO, PLOCHA, VLASTNIK; P0135: KOD_SRF in place of VLASTNIK): every group
// one area row, every eighth a second piece of its area and one row of
// non-stocked land (label 100 + its number in the stand), every third a
// hatched area of a felling, thinning or cleaning code.  Answers the number
// of rows of P0110.DBF.  The same groups and seed give the same tables.
int VytvorTabulkyFerumu(const std::filesystem::path& slozka, const std::vector<OznaceniSkupiny98>& skupiny,
                        std::uint32_t seed = 1);

// Writes mrv.ini (section ObecneParametry, every edition switch "NE") and a
// small MRV.POM (one management set) into the management-set folder.
void VytvorSouboryMRV(const std::filesystem::path& slozkaMRV);

}  // namespace forest
