#pragma once
// Lists of the forest programs: the list through which a forest unit asks
// whether a column or a property is switched on in an export-column section
// of the shared INI files ("<COL>=ANO|NE"), and counts of common names and of
// files.
#include <string>
#include <string_view>

#include "framework/E_type.h"
#include "framework/Elements.h"

namespace forest {

class TLesniStringListElement : public TOwnerEntity {
    FP_CLASS(TLesniStringListElement, TOwnerEntity)
public:
    TLesniStringListElement() = default;

    // The held list, also a member; null when none is held.
    TStringListElement* GetStringListElement() const { return list_.get(); }
    // Holds the list and adds it as a member.
    void SetStringListElement(TStringListElement* list);

    // The item asked about.
    std::string AktualniPolozka;

    // The list has a member named AktualniPolozka (letters a to z folded).
    bool AktualniJeVSeznamu();
    // AktualniPolozka is upper-cased (and stays so); true when a member whose
    // upper-cased name equals it has the value "ANO".
    bool AktualniJeVSeznamuAMaAno();

private:
    fw::Weak<TStringListElement> list_;
};

// A new list element over the values of the section of the INI file (the
// INI tool's ValuesElement); when the file or the section is missing, the
// message "Chybí soubor "<file>" nebo v něm sekce "<section>"." is shown and
// the element holds no list.  The element belongs to the caller.
TLesniStringListElement* VytvorSeznamZIni(std::string_view soubor, std::string_view sekce);

// The number of members of A whose name is also the name of a member of B
// (letters a to z folded).  With `hlasit` every member of A and every hit is
// announced in a message.
int PocetShodnychPolozek(TStringListElement* a, TStringListElement* b, bool hlasit);

// The number of files and folders (hidden ones included) matching the path
// mask ("C:\DATA\*.DB", "/data/p0110.dbf"); 0 when the folder does not exist.
int PocetSouboru(std::string_view maska);

// Registers the classes of this module.
void registerLesniSeznamy();

}  // namespace forest
