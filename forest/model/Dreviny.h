#pragma once
// The built-in species table: species groups and growth-table classes of the
// tree-species abbreviations, the conifer test and the bark conversion, the
// site-index curves (absolute site index from height and age) and the
// conversions between absolute site index and relative site class.
//
// Every forest formula works on the species group 0..14 of an abbreviation;
// group 14 stands for an abbreviation missing from the table.  All functions
// are pure and never fail.
#include <string>
#include <string_view>

namespace forest {

// Species groups by their representative abbreviation.
enum SkupinaDrevin : int {
    SkupinaSM = 0, SkupinaBO = 1, SkupinaMD = 2, SkupinaJD = 3, SkupinaDB = 4,
    SkupinaBK = 5, SkupinaJS = 6, SkupinaBR = 7, SkupinaOL = 8, SkupinaTP = 9,
    SkupinaHB = 10, SkupinaAK = 11, SkupinaDG = 12, SkupinaKR = 13, SkupinaNeznama = 14,
};

// Group of an abbreviation: its first three characters, upper-cased (a..z
// only), a blank added to two characters; 14 when not in the table.
int SkupinaDreviny(std::string_view zkratka);
// Growth-table class 0..4 of the whole abbreviation (upper-cased, a blank
// added to two characters); 4 when not in the table.
int RustovaTridaDreviny(std::string_view zkratka);
// Group of a growth-table class: 0 -> 0, 1 -> 1, 2 -> 5, 3 -> 4, 4 -> 14;
// 14 for any other class.
int SkupinaZRustoveTridy(int trida);
// Representative three-character code of a group ("SM ", ... "XXX");
// "XXX" for a number outside 0..14.
std::string ZkratkaSkupinyDreviny(int skupina);

// Conifer: groups SM, BO, MD, JD and DG.
bool JeJehlicnan(std::string_view zkratka);

// Volume without bark (x * 0.90909 for conifers, x * 0.86956 otherwise) and
// with bark (x / 0.90909, x / 0.86956), rounded to the nearest integer,
// halves to even.
constexpr double KoeficientBezKuryJehlicnany = 0.90909;
constexpr double KoeficientBezKuryListnace = 0.86956;
int ObjemBezKury(double objem, std::string_view zkratka);
int ObjemSKurou(double objem, std::string_view zkratka);

// Lowest and highest absolute site index (m) of a group 0..12; 0 for the
// groups without site-index curves.
int NejnizsiBonitaA(int skupina);
int NejvyssiBonitaA(int skupina);

// Absolute site index (an even number within the group's range) whose
// site-index curve comes nearest to the height at the storey's age, or 0 for
// groups 13 and 14 and for ages up to 15.  nejmensiRozdil receives the
// distance of the nearest curve in metres (height and age agree when it is
// below 2); it is left untouched when the answer is 0 for those reasons.
int BonitaAZVyskyAVeku(std::string_view zkratka, int vek, double vyska, double& nejmensiRozdil);

// Relative site class 1..9 from the table by species group and age class;
// 0 for groups 13 and 14 and for site indexes outside 10..41.
int RelativniBonita(std::string_view zkratka, int vek, int bonitaA);

// Linear conversions between absolute site index and relative class for
// groups 0..12 (callers round the result): (upper - bonitaA) / 2 limited to
// 1..9, and upper - 2 * bonitaR.  0 for any other group.
double BonitaRZBonityA(int skupina, double bonitaA);
double BonitaAZBonityR(int skupina, double bonitaR);

}  // namespace forest
