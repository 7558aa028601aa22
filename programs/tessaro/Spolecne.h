#pragma once
// Small steps the conversion runs share.
#include <memory>
#include <string>

#include "forest/db/Sp_ovr98.h"
#include "platform/db/table.h"

namespace tessaro {

// The text in double quotes.
inline std::string VUvozovkach(const std::string& s) { return "\"" + s + "\""; }

// The header row of a data set put into edit: the first row, or a new one
// in an empty table.
void NaRadekHlavicky(platform::db::Table& t);

// A generation-98 module made with these creation switches (source mode,
// known folder, new-folder button, every table read-only); the switches are
// given back as they were, also when the user leaves the choice of the
// folder.
std::unique_ptr<forest::TOvr98> NovyModul98(bool zdroj, bool zadan, bool novyAdresar, bool jenCteni = false);

// Whether two folders (Windows or native paths) are the same folder.
bool JeStejnyAdresar(const std::string& a, const std::string& b);

}  // namespace tessaro
