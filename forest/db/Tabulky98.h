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

}  // namespace forest
