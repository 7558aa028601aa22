#pragma once
// Two more built-in mensuration tables: the stock per hectare of coppice oak
// by age and height, and the thinning percentages by kind, stocking and age
// decade.  Pure functions that never fail.

namespace forest {

// Stock per hectare (m3/ha) of coppice oak, interpolated in the table of
// heights 8..22 m and ages 20..80 years (ages outside use the nearest end);
// 0 below 8 m; above 22 m the line through 20 and 22 m is continued.
int ZasobaVymladkovehoDubu(int vek, int vyska);

// Thinning percentage of a kind 1..5 for a stocking 7..10 (tenths of full
// stocking) and a column 1..9 (the age decades 20..100 years); columns above
// 9 count as 9, a stocking below 7 gives 0, and so do a kind, a stocking or
// a column outside the table.
int HodnotaTabulkyProbirek(int druh, int zakmeneni, int sloupec);

}  // namespace forest
