#pragma once
// The 6-digit cadastre conversion: the 9-digit cadastral-area numbers of a
// table (the GIS area table P0110.DBF, or any dBase table or table of a
// folder's store) turned into the 6-digit cadastre codes through the code
// table "ciselnik\9_6_Win.DB" beside the program.
//
// Only values above 10000000 are converted, so the conversion can be run
// again: a run that stopped half-way leaves every row either as it was or
// converted, and the next run converts the rest.  A code the table holds
// already in another row of a keyed table is not written (the row keeps its
// old value), so the table's key can always be put back.
#include <string>

#include "forest/base/LesniProstredi.h"

namespace tessaro {

enum class TabulkaKatastru {
    P0110,    // "6-timíst.katastr do P0110": P0110.DBF, folder from qdn.ini FERUM
    Libovolna // "6-timíst.katastr do tabulky db, dbf": a table from qdn.ini TABProOprKuNa6
};

// The table the user picks for the conversion, the choice written back to
// qdn.ini (FERUM := folder + "\P0110.dbf", TABProOprKuNa6 := the file);
// empty when cancelled.
std::string VyberTabulkuKatastru(TabulkaKatastru druh);

// Converts the table's cadastre field (KATASTR when it holds whole numbers,
// else KU_KOD, KUKOD, and for any table also KOD), showing each value in the
// progress line.  A table of "katastry.db" loses its primary index for the
// run and gets it back (primary index on KOD) however the run ends.  True
// when the table was converted to its end (codes that cannot be converted
// are reported and stay); false when the table has no cadastre field.
bool PrevedKatastryNa6(const std::string& tabulka, TabulkaKatastru druh, forest::TextovePole* prubeh);

}  // namespace tessaro
