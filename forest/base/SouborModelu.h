#pragma once
// Forest sets and other element trees stored in model files: loading a file,
// and saving a tree with a chosen number of numbered backups.
//
// Backups of "<folder>\<base>.<ext>": "<base>1.<ext>" is the newest,
// "<base>2.<ext>" the one before, and so on.  A save never loses data: the
// new file is written in full to a temporary file beside the target first;
// only then are the backups rotated and the new file renamed into place, so
// a save that fails leaves the file and every backup as they were.
#include <filesystem>
#include <string>
#include <string_view>

class TElement;

namespace forest {

// The root element of the model file (a Windows or native path); the caller
// owns it.  A missing file gives null, with the message "Soubor "<path>"
// neexistuje." when `hlasitChybejici`; a file that cannot be read gives null
// after "Soubor "<path>" nejde načíst jako Vmr."; a root that is not an
// owner entity is returned after "Soubor "<path>" neobsahuje TOwnerEntity.".
TElement* NactiSouborModelu(std::string_view cesta, bool hlasitChybejici);

// Saves the tree in the model file (a Windows or native path) keeping the
// number of numbered backups.  A failure shows "Chyba při ukládání do bloku
// "<path>"  č.<step>" and answers false; the file and its backups are then
// as they were unless the rotation itself failed part-way (nothing is lost
// then either: the oldest backup is the only file dropped).
bool UlozSouborModelu(TElement* koren, std::string_view cesta, int pocetZaloh);

// The backup number `cislo` of a file (a Windows or native path): the number
// inserted before the last '.' of the file name, or appended when the file
// name has no '.'.  A '.' in a folder name counts for nothing.
std::string JmenoZalohy(std::string_view soubor, int cislo);

namespace detail {
// Writes the bytes as the new content of the file (a native path) with the
// number of backups: the folder is created, the bytes go to a temporary file
// in it (platform::fs::ReplacementFile, which also removes the leftovers of
// killed saves), then the backups are rotated (the oldest dropped, a number
// left free by a killed save filled) and flushed, and the temporary file takes
// the file's place.  A save killed at any point leaves the file whole and
// loses at most the oldest backup; the next save leaves every number filled.
// `krok` follows the steps for the error report.  Raises std::runtime_error
// (or std::filesystem::filesystem_error) when a step fails; before the
// rotation nothing but the temporary file has been touched, and it is
// removed.
void ZapisSeZalohami(const std::filesystem::path& soubor, int pocetZaloh, std::string_view bajty,
                     std::string& krok);
}  // namespace detail

}  // namespace forest
