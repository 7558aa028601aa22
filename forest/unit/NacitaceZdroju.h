#pragma once
// The readers of the source kinds that live in the plan databases: a data set
// of generation 98 (kind 2) and the plan database server (kind 5).  Each
// plugs into the forest unit's compartment protocol through RegistrujNacitac.
//
// Kind 2 walks the data set's ODDELENI table in table order through the
// unit's data module; the compartment list comes from the same table with a
// progress form.  Kind 5 lets the user pick a unit of the server's unit list,
// lists its compartments and reads the first one.
#include <functional>
#include <string>

namespace forest {

class TFU_DTB_LES;

// Registers the readers of this file for their kinds.
void RegistrujNacitaceZdroju();

// How the user picks a unit of the plan database server: opens the form's
// unit list (logging in) and answers true with the unit's code and ID when
// one was picked.  The default opens the list unshown and asks for the two
// numbers in the "Zadej LHC" dialog; a program with windows installs the
// list window (forest/unit/ui).  An empty function restores the default.
using VyberCelkuVIZ = std::function<bool(TFU_DTB_LES& form, std::string& lhcKod, std::string& lhcKodId)>;
void NastavVyberCelkuVIZ(VyberCelkuVIZ vyber);

}  // namespace forest
