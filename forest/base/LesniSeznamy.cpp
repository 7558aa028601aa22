/*
 * Answers questions about named lists: whether an item is present or switched on, how many names
 * two lists share, and how many directory entries match a mask. VytvorSeznamZIni builds the list
 * element from an INI section, the caller sets AktualniPolozka, and the two queries then read the
 * held list. Without a held list both queries answer false.
 */
#include "forest/base/LesniSeznamy.h"

#include "forest/base/IniFileTool.h"
#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

FP_DEFINE_CLASS(TLesniStringListElement,
    fw::prop<&Self::GetStringListElement, &Self::SetStringListElement>("StringListElement"),
    fw::field<&Self::AktualniPolozka>("AktualniPolozka"),
    fw::ro<&Self::AktualniJeVSeznamu>("AktualniJeVSeznamu").notStored(),
    fw::ro<&Self::AktualniJeVSeznamuAMaAno>("AktualniJeVSeznamuAMaAno").notStored())

void TLesniStringListElement::SetStringListElement(TStringListElement* list) {
    list_ = list;
    if (list) AddElement(list);
}

bool TLesniStringListElement::AktualniJeVSeznamu() {
    TStringListElement* list = list_.get();
    return list && list->FindByName(AktualniPolozka) != nullptr;
}

bool TLesniStringListElement::AktualniJeVSeznamuAMaAno() {
    // The upper-cased name is written back to the field, so a later reader sees the changed text.
    // Only names are folded: the value must be exactly "ANO", and "ano" does not count. The search
    // goes on past a matching name with another value, so "COL=NE" followed by "col=ANO" gives
    // true.
    AktualniPolozka = platform::text::upper(AktualniPolozka);
    TStringListElement* list = list_.get();
    if (!list) return false;
    const int pocet = list->GetCount();
    for (int i = 0; i < pocet; ++i)
        if (platform::text::upper(list->GetNameAt(i)) == AktualniPolozka && list->GetValueAt(i) == "ANO")
            return true;
    return false;
}

TLesniStringListElement* VytvorSeznamZIni(std::string_view soubor, std::string_view sekce) {
    // The element is returned in either case; a caller that must know whether the section was
    // found checks GetStringListElement for null.
    auto* prvek = new TLesniStringListElement;
    TIniFileTool nastroj;
    nastroj.SetFileName(std::string(soubor));
    nastroj.Section = std::string(sekce);
    if (TStringListElement* seznam = nastroj.GetValuesElement())
        prvek->SetStringListElement(seznam);
    else
        platform::ui::message("Chybí soubor \"" + std::string(soubor) + "\" nebo v něm sekce \"" +
                              std::string(sekce) + "\".");
    return prvek;
}

int PocetShodnychPolozek(TStringListElement* a, TStringListElement* b, bool hlasit) {
    if (!a || !b) return 0;
    int shodnych = 0;
    const int pocet = a->GetCount();
    // Each member of A is looked up separately, so repeated names count each time: A = X, X, Y
    // against B = X gives 2, while the swapped call gives 1.
    for (int i = 0; i < pocet; ++i) {
        const std::string jmeno = a->GetNameAt(i);
        if (hlasit) platform::ui::message("Cislo elementu " + std::to_string(i) + " " + jmeno);
        if (b->FindByName(jmeno)) {
            ++shodnych;
            if (hlasit) platform::ui::message("Element JE TAM " + std::to_string(shodnych) + jmeno);
        }
    }
    return shodnych;
}

int PocetSouboru(std::string_view maska) {
    std::filesystem::path cesta;
    try {
        cesta = platform::fs::toNative(maska);
    } catch (const platform::fs::PathError&) {
        return 0;
    }
    const std::string jmena = cesta.filename().string();
    if (jmena.empty()) return 0;
    std::filesystem::path slozka = cesta.parent_path();
    if (slozka.empty()) slozka = ".";
    return static_cast<int>(platform::fs::list(slozka, jmena, platform::fs::AttrAny).size());
}

void registerLesniSeznamy() { RegisterElementClass(TLesniStringListElement::staticClass()); }

}  // namespace forest
