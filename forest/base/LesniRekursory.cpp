/*
 * Gathers results over an element tree: Process gets one element at a time, and the counting and
 * summing walkers add to a public field that the caller reads after the walk. No Process clears
 * its field, so a walker run again continues from the old total unless the caller resets it. The
 * class filters are plain fields too and must be set before the run. One walker keeps no total and
 * instead runs a groupper it holds as a member on each entity.
 */
#include "forest/base/LesniRekursory.h"

#include "framework/E_Class.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"

#include <stdexcept>

namespace forest {

namespace txt = platform::text;

double CisloVLokale(const std::string& text) {
    // The other of comma and point is refused before the conversion is tried. With ',' as the
    // separator "1,5" goes on to the conversion, while "1.5" raises the exception.
    const char oddelovac = txt::RegionalSettings::current().decimalSeparator;
    const char jiny = oddelovac == ',' ? '.' : ',';
    const auto hodnota = text.find(jiny) == std::string::npos ? txt::textToFloat(text) : std::nullopt;
    if (!hodnota) throw std::invalid_argument("\"" + text + "\" není platné reálné číslo.");
    return *hodnota;
}

FP_DEFINE_CLASS(TSumaPodleProperty,
    fw::field<&Self::PropertaStr>("PropertaStr"),
    fw::field<&Self::Suma>("Suma"))

FP_DEFINE_CLASS(TPocetPrvku, fw::field<&Self::pocetElement>("pocetElement").def(0))

FP_DEFINE_CLASS(TPocetHolin)

FP_DEFINE_CLASS(TPocetPrvkuVEntite, fw::field<&Self::pocetElement>("pocetElement").def(0))

FP_DEFINE_CLASS(TRecurursivniGroupper,
    fw::prop<&Self::GetGroupper, &Self::SetGroupper>("Groupper"))

void TSumaPodleProperty::Process(TElement* element) {
    if (element->HasProperty(PropertaStr)) Suma += CisloVLokale(element->GetPropertyValue(PropertaStr));
}

bool TPocetPrvku::jePocitany(TElement* element) const {
    // Without a counted class nothing matches, so the count stays as it was.
    return PocitanaTrida && element->InheritsFrom(*PocitanaTrida);
}

void TPocetPrvku::Process(TElement* element) {
    if (jePocitany(element)) ++pocetElement;
}

void TPocetHolin::Process(TElement* element) {
    if (jePocitany(element) && element->IsEmpty()) ++pocetElement;
}

void TPocetPrvkuVEntite::Process(TElement* element) {
    if (!NavstivenaTrida || !PocitanaTrida || !element->InheritsFrom(*NavstivenaTrida)) return;
    const int vlastniku = element->GetOwnersCount();
    for (int i = 0; i < vlastniku; ++i) {
        TEntity* vlastnik = element->GetOwner(i);
        if (!vlastnik) continue;
        // A direct hit ends the search on that owner, so its own owners are not looked at.
        // Example: one owner of the counted class and one other owner with two such owners give 1
        // + 2 = 3. An entity reached through two owners counts twice.
        if (vlastnik->InheritsFrom(*PocitanaTrida)) {
            ++pocetElement;
            continue;
        }
        const int dalsich = vlastnik->GetOwnersCount();
        for (int j = 0; j < dalsich; ++j) {
            TEntity* dalsi = vlastnik->GetOwner(j);
            if (dalsi && dalsi->InheritsFrom(*PocitanaTrida)) ++pocetElement;
        }
    }
}

TGroupper* TRecurursivniGroupper::GetGroupper() {
    // Reading the property is enough to create the groupper, also after it was set to null.
    if (!groupper_) {
        auto* groupper = new TGroupper;
        groupper_ = groupper;
        AddElement(groupper);
    }
    return groupper_.get();
}

void TRecurursivniGroupper::SetGroupper(TGroupper* groupper) {
    // Setting the groupper already held must stop here, otherwise it would be freed and then
    // stored again.
    if (groupper == groupper_.get()) return;
    if (TGroupper* stary = groupper_.get()) FreeElement(stary);
    groupper_ = groupper;
    if (groupper) AddElement(groupper);
}

void TRecurursivniGroupper::Process(TElement* element) {
    if (!dynamic_cast<TEntity*>(element)) return;
    TGroupper* groupper = GetGroupper();
    groupper->SetInput(element);
    groupper->Execute();
}

void registerLesniRekursory() {
    RegisterElementClass(TSumaPodleProperty::staticClass());
    RegisterElementClass(TPocetPrvku::staticClass());
    RegisterElementClass(TPocetHolin::staticClass());
    RegisterElementClass(TPocetPrvkuVEntite::staticClass());
    RegisterElementClass(TRecurursivniGroupper::staticClass());
}

}  // namespace forest
