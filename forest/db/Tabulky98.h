#pragma once
// The columns of a generation-98 data set and the plan-tree properties they
// feed: one line per column, used by the loaders and writers of the data set.
//
// A line names the table (without extension), the column, the published
// property of the plan-tree element that the column is read into and written
// from, the colour column beside it and the attribute whose field state that
// colour column holds.  A line without a column is a colour column of its own
// (an attribute with no value column in the table); a line without a
// property is a column whose value the loader and writer treat in their own
// way (the ID and link columns, designations kept apart, computed values).
// Column names are matched without regard to case.
#include <string_view>
#include <vector>

namespace forest {

enum class SmerSloupce {
    CteniIZapis,  // read into the element and written from it
    JenCteni,     // read, never written
    JenZapis,     // written, never read
};

struct SloupecGen98 {
    std::string_view tabulka;
    std::string_view sloupec;    // empty: a colour column without a value column
    std::string_view vlastnost;  // the element's property; empty: handled apart
    std::string_view barva;      // the colour column; empty: none
    std::string_view atribut;    // the attribute the colour belongs to
    bool volitelny = false;       // the column may be missing (tested by name first)
    bool barvaVolitelna = false;  // the colour column may be missing
    SmerSloupce smer = SmerSloupce::CteniIZapis;
};

// Every line, table by table in the order of the data set's tree.
const std::vector<SloupecGen98>& SloupceGen98();
// The lines of one table (name compared without regard to case).
std::vector<const SloupecGen98*> SloupceTabulky98(std::string_view tabulka);

// The table of each level of the plan tree, in the order parents first.
const std::vector<std::string_view>& TabulkyGen98();

// Colour columns that the element's own row plan does not cover: the colours
// of the text rows, the kind's own site attributes of non-stocked and other
// land, and the proposal and afforestation rows, whose colours belong to the
// storey or the species rather than to the row's own element.
enum class SkupinaBarev {
    TextPorostu,        // POR_POZN, the stand's text
    TextSkupiny,        // PS_POZN, the stand group's text
    StanovisteBezlesi,  // BEZLESI
    StanovisteJP,       // JINE_POZ
    Zalesneni,          // NAVRH, an afforestation row
    Prorezavka,         // NAVRH, the cleaning row (kind 12)
    Probirka,           // NAVRH, a thinning row (kind 11)
    Tezba,              // NAVRH, a regeneration-felling row (kind 10)
};

// Whose attribute a colour column holds.
enum class NositelBarvy {
    Prvek,  // the element of the row (the species of a proposal row)
    Etaz,   // the storey the row belongs to
};

struct BarvaGen98 {
    SkupinaBarev skupina;
    std::string_view barva;    // the colour column
    std::string_view atribut;  // the attribute whose field state it holds
    NositelBarvy nositel = NositelBarvy::Prvek;
    std::string_view podminka;  // a value column the table must have; empty: none
    SmerSloupce smer = SmerSloupce::CteniIZapis;
    // The step named by the messages of the afforestation row's loader and
    // writer when this column fails.
    std::string_view krokCteni, krokZapisu;
};

// Every such colour column, group by group.
const std::vector<BarvaGen98>& BarvyGen98();

}  // namespace forest
