#pragma once
// Small routines shared by the loaders of the forest unit and the programs
// that use them: the names of old record files, copying a file safely, the
// padded compartment lists, making the first members current, the run of a
// value in a sorted set, and setting properties from name/value pairs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TElement;
class TEntity;

namespace forest {

// --- Old record files ("<unit>.<version>V") ---------------------------------------------

struct JmenoLHP160 {
    std::int32_t lhc = 0;
    std::int32_t verze = 0;
    bool ok = false;
};
// Splits at the first ".": the unit number before it, the version after it
// without its last character; both must be whole numbers.
JmenoLHP160 RozdelJmenoLHP160(std::string_view jmeno);

// --- Copying a file ------------------------------------------------------------------------

// The result codes of KopirujSoubor.
inline constexpr int KopieOK = 0;
inline constexpr int KopieNelzeOtevritZdroj = 1;
inline constexpr int KopieCestaNenalezena = 3;   // the target's folder does not exist
inline constexpr int KopiePristupOdepren = 5;    // the target cannot be created there
inline constexpr int KopieMaloMista = 250;
inline constexpr int KopieNeuplna = 251;

// The free bytes of the file system holding the folder; nullopt when unknown.
using DotazNaVolneMisto = std::function<std::optional<std::uintmax_t>(const std::filesystem::path& slozka)>;
// Installs the query (tests); null restores std::filesystem::space.
void NastavDotazNaVolneMisto(DotazNaVolneMisto dotaz);

// Copies the source file (Windows or native path) onto the target.  The copy
// is written to a temporary file in the target's folder and takes the
// target's place only when complete, so a failed copy leaves an existing
// target as it was.  Onto itself: the message "Soubor "<source>" nelze
// kopírovat na sebe sama." and 0 without copying.  A source larger than the
// free space plus the old target's size: 250.  A source that cannot be read:
// the message "Nelze otevřít soubor "<source>"" and 1.  A copy that could not
// be written whole: 251.
int KopirujSoubor(std::string_view zdroj, std::string_view cil);

// --- Padded lists --------------------------------------------------------------------------

// Adds the text unless the list holds it.
void PridejNeni(std::vector<std::string>& seznam, const std::string& text);
// The name padded on the left with blanks to 3 characters.
std::string Doplnene3(std::string_view jmeno);
// Adds "<name padded to 3>=<value>" unless a line of that name exists.
void PridejHodnotuNeni(std::vector<std::string>& seznam, std::string_view jmeno, std::string_view hodnota);

// --- Sets ----------------------------------------------------------------------------------

// When the element is a set with members its first member becomes current;
// the same for every member, down the whole tree.
void PrvniClenyAktualni(TElement* prvek);

// In a set sorted ascending by the integer property: the index of the first
// member whose property equals the value and the number of such members
// (0 when none, and for an empty set).
std::pair<int, int> RozsahClenu(TEntity* mnozina, std::string_view jmenoProperty, std::int32_t hodnota);

// For each pair: the property "<name>_XML" when the element has it, else
// "<name>" when it has that, else nothing.  A value that cannot be set shows
// "Do vlastnosti "<property>" prvku označení "<CeleOznaceni>" nejde načíst
// hodnota "<value>"." (or "... prvku jménem "<Name>" ..." for an element
// without CeleOznaceni); the remaining pairs are still set.
void NastavVlastnostiZAtributu(TElement* prvek, const std::vector<std::pair<std::string, std::string>>& dvojice);

}  // namespace forest
