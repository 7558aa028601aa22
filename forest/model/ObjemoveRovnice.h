#pragma once
// Built-in mensuration knowledge behind the computed stock and felling values:
// the volume equations of the species groups, the table of the
// regeneration-felling percentage, and the built-in table of the minimum
// share of soil-improving and stabilising species (MZD) by forest type.
// All functions are pure and never fail.
#include <span>
#include <string>
#include <string_view>

namespace forest {

// Results of the volume equations of one species group for a mean diameter d
// (cm) and a mean height h (m), in extended precision.
struct TabulkoveObjemyVysledek {
    long double V = 0;  // stem volume of the group's volume equation (m3)
    long double M = 0;  // volume of the mean stem, reported as the mean tree volume (m3)
    long double Z = 0;  // table stock per hectare by height (m3/ha)
    long double T = 0;  // table stock per hectare, Z * M / V (m3/ha)
};

// The volume equations of the abbreviation's species group.  Diameters below
// 6 cm or heights below 6 m, and groups 13 and 14 (no equation), give zeros.
TabulkoveObjemyVysledek TabulkoveObjemy(std::string_view zkratka, double d, double h);

// Basal area per hectare belonging to the table stock: Z / V * d^2 / 40000 * pi
// (pi written 3.14159); 0 when the mean-stem volume M is at most 0.0001.
long double VycetniZakladna(std::string_view zkratka, double d, double h);

// Regeneration-felling percentage by the age relative to the rotation
// (rows of ten years from "up to -40" to "21 and more") and the regeneration
// period (10..60 years, the period / 10 rounded halves to even); 0 for a
// period that gives no column 1..6.
int ProcentoObnovniTezby(int vek, int obmyti, int obnovniDoba);

// The row of the MZD table chosen for a forest type and a main species:
// the species counted as soil-improving and stabilising (",BK,DB,...,") and
// the MZD share in percent; an empty list and -1 when no row applies.
struct MZDVysledek {
    std::string dreviny;
    int procento = -1;
};
MZDVysledek MZDPodleLesnihoTypu(std::string_view lesniTyp, std::string_view hlavniDrevina);

// Whether the species (blanks removed, upper-cased) is in the species list of
// the MZD row for the forest type and the main species.
bool JeMelioracniDrevinou(std::string_view drevina, std::string_view lesniTyp, std::string_view hlavniDrevina);

// One row of the built-in MZD table.
struct RadekTabulkyMZD {
    const char* lesniTypy;      // forest-type codes, each followed by ","
    const char* hlavniDrevina;  // the main species the row is for; empty for any
    int procento;
    const char* dreviny;        // soil-improving and stabilising species between commas
};
// The 87 rows of the table in its order (row 1 first).
std::span<const RadekTabulkyMZD> TabulkaMZD();

}  // namespace forest
