#pragma once
// The column plans of the generation-98 loaders and writers: for one table
// and one element class, every line of the column mapping (Tabulky98.h)
// resolved once to the table's field position, the element's property
// descriptor and the colour field, so that reading and writing a row is a
// walk over a short vector with no look-up by name.
//
// A plan belongs to one operation (a compartment loaded or saved); the
// operation asks for it once per table and element class.  A column the
// table lacks is left out whatever the mapping says of it: an older data set
// opened read-only runs no upgrade, so any column an upgrade adds may be
// missing there.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/db/Tabulky98.h"
#include "framework/TypInfo.h"
#include "platform/db/table.h"

namespace forest::gen98 {

struct Sloupec {
    const SloupecGen98* radek = nullptr;
    int pole = -1;                          // field of the value; -1 none
    int barva = -1;                         // field of the colour; -1 none
    const fw::PropInfo* vlastnost = nullptr;  // null: the value is handled apart
    bool cteniHodnoty = false;              // the value is read into the element
    bool zapisHodnoty = false;              // the value is written from the element
    bool cteniBarvy = false;                // the colour is read into the element
    // The attribute's position in the attribute list last met, found once.
    mutable const RozlozeniAtributu* rozlozeni = nullptr;
    mutable int pozice = -1;
};

// A colour column of a group (Tabulky98.h) that the table has.
struct Barva {
    const BarvaGen98* radek = nullptr;
    int pole = -1;
    // The attribute's position in the attribute list last met, found once.
    mutable const RozlozeniAtributu* rozlozeni = nullptr;
    mutable int pozice = -1;
};

class Sloupce98 {
public:
    // The plan of the table for elements of the class.  The values of the
    // columns named in `vlastni` are handled by the caller (their colours
    // are not).
    const std::vector<Sloupec>& Plan(platform::db::Table& t, const fw::ClassInfo& trida,
                                     std::initializer_list<std::string_view> vlastni = {});
    // The colour columns of the group that the table has (with the value
    // column a line asks for).
    const std::vector<Barva>& Barvy(const platform::db::Table& t, SkupinaBarev skupina);

    // A plan made once is kept for later operations too, for as long as a
    // table of that name still has the same columns in the same order.
    struct UlozenyPlan;
    struct UlozeneBarvy;

private:
    std::map<std::pair<const platform::db::Table*, const fw::ClassInfo*>, std::shared_ptr<const UlozenyPlan>> plany_;
    std::map<std::pair<const platform::db::Table*, SkupinaBarev>, std::shared_ptr<const UlozeneBarvy>> barvy_;
};

// Reads the planned columns of the current row into the element; the
// colours too unless `bezBarev` (the attribute set is made first).
void CtiRadek(TObecnyLesniPrvek& prvek, platform::db::Table& t, const std::vector<Sloupec>& plan, bool bezBarev);
// Writes the planned columns of the element into the current row (being
// edited or inserted); the colours too unless `bezBarev`.
void ZapisRadek(TObecnyLesniPrvek& prvek, platform::db::Table& t, const std::vector<Sloupec>& plan, bool bezBarev);

// Reading of single values: null reads as 0 or empty; a text that is no
// number reads as 0; reals are rounded to millionths.
std::int64_t Cele(const platform::db::Value& v);
double Realne(const platform::db::Value& v);
std::string Text(const platform::db::Value& v, platform::db::FieldType typ);
std::int64_t Cele(platform::db::Table& t, std::string_view pole);
double Realne(platform::db::Table& t, std::string_view pole);
std::string Text(platform::db::Table& t, std::string_view pole);

// The read colours of a group into the attributes of their holders: `prvek`
// for the row's element, `etaz` for the storey; a null holder's lines are
// passed over.  The values come from `radek` (a row of the table read
// ahead), else from the table's current row.  `krok`, when given, names the
// step of the line being read.
void CtiBarvy(const std::vector<Barva>& barvy, const platform::db::Table& t, const std::vector<platform::db::Value>* radek,
              TObecnyLesniPrvek* prvek, TObecnyLesniPrvek* etaz, std::string* krok = nullptr);
// The written colours of a group from their holders into the current row
// (being edited or inserted).
void ZapisBarvy(const std::vector<Barva>& barvy, platform::db::Table& t, TObecnyLesniPrvek* prvek,
                TObecnyLesniPrvek* etaz, std::string* krok = nullptr);
// A value into the field when the table has it.
void Zapis(platform::db::Table& t, std::string_view pole, const platform::db::Value& v);

}  // namespace forest::gen98
