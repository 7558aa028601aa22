#pragma once
// Corrections of the coded and textual data of one loaded compartment:
// categories and special statuses, nature protection, remarks, site types,
// pollution-damage zones, the tax code, terrain groups, cadastral areas and
// municipalities (ORP), the designations of stands, stand groups and storeys,
// and rows that should not exist.  Each visits the elements of its level in
// set order and changes them in memory; the caller saves the compartment.
#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/table.h"

namespace tessaro {

// --- categories and special statuses (per stand, from the stand-category table)
void DoplnKategorieZTabulky(forest::TOddeleni& o);
void DoplnZvlStZTabulky(forest::TOddeleni& o);
// Hand-entered statuses kept, the table's put in front of them.
void DoplnZvlStNechModre(forest::TOddeleni& o);
// The table's statuses put in front of all present ones.
void DoplnZvlSTBezSmazaniVsech(forest::TOddeleni& o);

// --- nature protection and remarks
void DoplnOchrPrirDleKategPor(forest::TOddeleni& o);
void SmazNuloveKodyOchrany(forest::TOddeleni& o);
void DoplnPoznamkyDleKategPor(forest::TOddeleni& o);
// National park 42 and its zone from the special statuses "1" to "4" of the
// stand (the highest present decides the zone) into the stand groups,
// non-stocked and other-land rows; a stand without these statuses keeps its
// codes.
void DoplnNPaZony(forest::TOddeleni& o);

// --- site, damage, tax and terrain codes
void DoplnPLTzLT(forest::TOddeleni& o);
void DoplnImise(forest::TOddeleni& o);
void DoplnDanDleKategorie(forest::TOddeleni& o);
// By the unit's edition switch VerzeProLomnava.
void DoplnTerenniSkupinu(forest::TOddeleni& o);

// --- cadastral areas and municipalities (every areal row of every stand)
void DoplnORPzKatastru(forest::TOddeleni& o);
// ORP through KU.db and Obce.db of the module's code lists, only for a
// cadastral code KU.db holds exactly; false when some row stayed unchanged.
bool DoplnORP(forest::TOddeleni& o, forest::TOvr98& modul);
// Nine-digit codes to six digits and ORP through 9_6_WIN.db; false when some
// row's code was not found (that row unchanged).
bool DoplnKatastr6aORP(forest::TOddeleni& o, forest::TOvr98& modul);
// The code through 2001ku3q852.DB; an unknown code becomes -1.
void ZmenKatastry9Na6(forest::TOddeleni& o, platform::db::Table& tabulka);

// --- designations and rows
void SmazSkupinyXXXvv(forest::TOddeleni& o);
void SmazZnakRovnaSe(forest::TOddeleni& o);
void OznaceniPSKzEtazi(forest::TOddeleni& o);
void UberNulyVOznaceni(forest::TOddeleni& o);
void PrejmenujPorostyDleDilcu(forest::TOddeleni& o);
// "BOR" to "BO " in species and afforestation rows, empty rows removed,
// stands lower-cased; the sub-compartment becomes "A" only where it is the
// compartment's only one (otherwise a message and no rename).
void OpravZkratkuBORaPrazdneRadky(forest::TOddeleni& o);
// Stand texts from a table keyed ODD, DIL, POR (field POR_TEXT_string); a
// stand without its row is reported and left unchanged.
void NactiTextyPorostuZTabulky(forest::TOddeleni& o, platform::db::Table& tabulka);

// The message of a compartment whose cadastral areas were not all converted.
void HlasNeprevedeneKatastry(forest::TOddeleni& o);

}  // namespace tessaro
