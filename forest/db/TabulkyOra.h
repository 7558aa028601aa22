#pragma once
// The tables of the plan database (VIZ) as the writers and the reader use
// them: each column with its kind, the property of the plan-tree element it
// is written from and read into, and the rule that shapes the value.  One
// table serves both directions, so writing and reading cannot drift apart.
//
// Every row starts with the designation of its place in the plan tree
// (LHC_KOD, LHC_KOD_ID, ODD, ODD_ID, DIL, POR, PSK, ETAZ, as far as the
// table's level goes); row numbers within a parent follow where one parent
// holds several rows of one kind.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/PrikazOra.h"

class TElement;

namespace forest {

// How a value is shaped on writing.
enum class PravidloOra : std::uint8_t {
    Prosta,              // as the element holds it
    DveDesetiny,         // rounded to two decimals (after six significant digits)
    NullNeniKladne,      // null when 0 or less
    Orezana,             // text without leading and trailing blanks
    BezMezer,            // text without any blanks
    CisloBezMezer,       // text without blanks as a number; null when empty
    CisloNeboNull,       // text as a number; null when empty
    Nula,                // always 0
    Zvlastni,            // given by the writer (row numbers, computed values)
};

struct SloupecOra {
    const char* jmeno;
    DruhOra druh;
    // The property written into the column; null: not from a property.
    const char* zapis = nullptr;
    PravidloOra pravidlo = PravidloOra::Prosta;
    // The property the reader sets from the column; null: not read.
    const char* cteni = nullptr;
};

struct TabulkaOra {
    const char* jmeno;
    // How many designation columns lead the row (2: unit; 6: stand; 7: stand
    // group; 8: storey).
    int uroven;
    std::vector<SloupecOra> sloupce;  // the columns after the designation

    // Every column name in order, the designation first.
    std::vector<std::string> VsechnySloupce() const;
    std::vector<DruhOra> VsechnyDruhy() const;
    // "INSERT INTO T (c1, …) VALUES (:p1, …)".
    std::string Vlozeni() const;
};

// The designation columns in order.
inline constexpr const char* kOznaceni[] = {"LHC_KOD", "LHC_KOD_ID", "ODD", "ODD_ID",
                                            "DIL",     "POR",        "PSK", "ETAZ"};

const TabulkaOra& TabLHC();
const TabulkaOra& TabMAJETEK();
const TabulkaOra& TabPOROST();
const TabulkaOra& TabPREKRYV();
const TabulkaOra& TabPS_V_KU();
const TabulkaOra& TabPOROST_SKUP();
const TabulkaOra& TabETAZ();
const TabulkaOra& TabDREVINA();
const TabulkaOra& TabDREV_ZALES();
const TabulkaOra& TabSKODY();
const TabulkaOra& TabBEZLESI();
const TabulkaOra& TabJINE_POZ();

// The plan tables that hold rows of a unit: the eleven data tables and LHC;
// PARC_PL_JP and TER_TYPY are named by the maintenance alone.  A table name
// from outside reaches SQL only when it is one of these.
bool JeTabulkaPlanu(std::string_view tabulka);

// The value of a property of the element as a column of the kind needs it.
HodnotaOra HodnotaVlastnosti(TElement& prvek, std::string_view vlastnost, DruhOra druh);
// The value of the column for the element by the column's rule (not for
// Zvlastni columns).
HodnotaOra HodnotaSloupce(TElement& prvek, const SloupecOra& sloupec);

}  // namespace forest
