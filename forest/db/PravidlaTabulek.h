#pragma once
// Rules and helpers shared by the data modules of both data generations: the
// proposal views of a storey, default proposal rows, rounding of areas,
// removing an empty current row before an insert, and the naming of species
// rows loaded from a storey's table.
#include <string>
#include <string_view>

#include "platform/db/table.h"

namespace forest {

class TDrevinaMN;
class TDrevina;

// The real field rounded to two decimals (a blank field stays blank).
void ZaokrouhliPoleNaSetiny(platform::db::Table& t, std::string_view pole);
// Whether the field's text is blank.
bool PrazdnePole(platform::db::Table& t, std::string_view pole);
// Before a new row: a current row whose designating field is blank is
// deleted (an error of the delete is swallowed when `chybaNevadi`).
void SmazPrazdnyRadek(platform::db::Table& t, std::string_view pole, bool chybaNevadi);

// Holds a flag for the life of the object (a rule that must not run again
// while it posts the row itself).
class Priznak {
public:
    explicit Priznak(bool& p) : p_(p) { p_ = true; }
    ~Priznak() { p_ = false; }
    Priznak(const Priznak&) = delete;
    Priznak& operator=(const Priznak&) = delete;

private:
    bool& p_;
};

// Before a damage row is posted: the row is posted at once, and a second
// damage of the same kind on one species (a key violation) is dropped with
// a message — a new row is not written, a stored one (the appender writes
// the row before it is filled) is deleted.  `bezi` keeps the rule from
// running again while it posts.
void ZapisPoskozeniBezDvojic(platform::db::Table& t, bool& bezi);

// Restricts each open kind view of the proposal table to its kind: cleaning
// 12, regeneration felling 10, thinning 11, afforestation 0 to 7.  The views
// order by kind first and follow their storey through their master link, so
// the range is set once per opening.
void NastavRozsahyPohledu(platform::db::Table& prorezavky, platform::db::Table& tezby,
                          platform::db::Table& tenkovani, platform::db::Table& zalesneni);

// The defaults of a new regeneration-felling (10) or thinning (11) row of the
// current storey and species, with a new ID from the counters.
void VychoziRadekNavrhu(platform::db::Table& pohled, int druh, platform::db::Table& etaze,
                        platform::db::Table& dreviny, platform::db::Table& citace);
// After a species row is posted: a storey with proposals gets one row per
// species in each of the two views (a new row is started in a view that has
// fewer).
void NavrhyZaDrevinami(platform::db::Table& dreviny, platform::db::Table& tenkovani, platform::db::Table& tezby);

// The element a loaded species row fills, named by its code (three
// characters): a new one, or when the code is taken the existing one (a
// second live row takes it over); standing dead trees (PROC_SOUS 100) keep
// one of their own ("<code>s"), an existing one of them renamed "<code>s
// DREV".  Null when even that name is taken.  `jmeno` receives the name the
// element must keep after it is filled (empty when none).
TDrevina* DrevinaRadku(TDrevinaMN& dreviny, const std::string& kod, bool souse, std::string& jmeno);

}  // namespace forest
