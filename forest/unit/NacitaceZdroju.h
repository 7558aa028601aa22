#pragma once
// The readers of the source kinds that live in the plan databases: a data set
// of generation 98 (kind 2) and the plan database server (kind 5); and of the
// two older kinds: a data set of generation 97 (kind 1) and old record files
// (kind 0).  Each plugs into the forest unit's compartment protocol through
// RegistrujNacitac.
//
// Kind 2 walks the data set's ODDELENI table in table order through the
// unit's data module; the compartment list comes from the same table with a
// progress form; kind 1 does the same through the generation-97 module.
// Kind 0 scans the unit's record files "<unit>.<version>V" for the
// compartment list and reads the record stream from the lowest version on,
// going on into the next version file at the end of each.  Kind 5 lets the
// user pick a unit of the server's unit list, lists its compartments and
// reads the first one.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::db {
class Table;
}

namespace forest {

class TFU_DTB_LES;

// Registers the readers of kinds 0, 1, 2 and 5.
void RegistrujNacitaceZdroju();
// Registers the readers of kinds 0 and 1 only.
void RegistrujNacitaceStarsichZdroju();

// The ODD of every row of a data set's compartment table, in table order,
// under a progress form of that caption (opens the table when closed).
std::vector<std::int32_t> CislaOddeleniTabulky(platform::db::Table& odd, const std::string& titulek);

// How the user picks a unit of the plan database server: opens the form's
// unit list (logging in) and answers true with the unit's code and ID when
// one was picked.  The default opens the list unshown and asks for the two
// numbers in the "Zadej LHC" dialog; a program with windows installs the
// list window (forest/unit/ui).  An empty function restores the default.
using VyberCelkuVIZ = std::function<bool(TFU_DTB_LES& form, std::string& lhcKod, std::string& lhcKodId)>;
void NastavVyberCelkuVIZ(VyberCelkuVIZ vyber);

}  // namespace forest
