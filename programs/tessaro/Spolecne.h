#pragma once
// Small steps the conversion runs share.
#include <memory>
#include <string>

#include "forest/db/Sp_ovr98.h"
#include "forest/unit/E_lesCel.h"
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

// A unit the caller made leaves the world's object model and is freed
// unless something else holds it.
void UvolniCelek(forest::TLesniCelek* celek);

// A table file the user picks (the mask "*.DBF;*.DB" unless given),
// starting in the folder of qdn.ini [DATABASE] `klic` with that file
// offered; the choice is written back to the key.  Empty when cancelled.
std::string VyberTabulku(const std::string& klic, const std::string& titulek,
                         const std::string& maska = "*.DBF;*.DB");

// The stand-text table of "TV dle Krodela" (ODD, DIL, POR,
// POR_TEXT_string), kept in qdn.ini [DATABASE] TabulkaTextuPorostu.
std::string VyberTabulkuTextuPorostu();
// The table of cadastral areas and their forest districts (KOD_KU, REVIR)
// for the selections, kept in qdn.ini [DATABASE] TabulkaKURevir.
std::string VyberTabulkuKURevir();

// Whether two folders (Windows or native paths) are the same folder.
bool JeStejnyAdresar(const std::string& a, const std::string& b);

}  // namespace tessaro
