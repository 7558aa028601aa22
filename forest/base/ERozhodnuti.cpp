/*
 * Derives the display texts and lookup keys of decision rows and collects the distinct texts of a
 * set. TypRozh_nazev builds a key with JedinecnyTyp and uses it to look up POPIS among the
 * decision types found in the code-list container. The constructors of the two set classes fix
 * which row class each set holds. SpojRuzneZkratky relies only on class metadata, so it works for
 * members of differing classes.
 */
#include "forest/base/ERozhodnuti.h"

#include "forest/base/LesniFunkce.h"
#include "framework/E_Class.h"

namespace forest {

// The entries declared with ro are computed from the other fields on each read and are marked
// notStored.
FP_DEFINE_CLASS(TRadekRozhodnuti,
    fw::field<&Self::ODD>("ODD"),
    fw::field<&Self::DIL>("DIL"),
    fw::field<&Self::POR>("POR"),
    fw::field<&Self::PSK>("PSK"),
    fw::field<&Self::MAJ_KOD>("MAJ_KOD"),
    fw::field<&Self::MAJ_DRUH>("MAJ_DRUH"),
    fw::field<&Self::CisJedn>("CisJedn"),
    fw::prop<&Self::GetDruhRozh, &Self::SetDruhRozh>("DruhRozh"),
    fw::field<&Self::TypRozh>("TypRozh"),
    fw::ro<&Self::TypRozh_nazev>("TypRozh_nazev").notStored(),
    fw::field<&Self::Vec>("Vec"),
    fw::field<&Self::Zadatel>("Zadatel"),
    fw::field<&Self::Datum_Podani>("Datum_Podani"),
    fw::field<&Self::Datum_vydani>("Datum_vydani"),
    fw::field<&Self::Datum_Doruceni>("Datum_Doruceni"),
    fw::field<&Self::Datum_Odvolani>("Datum_Odvolani"),
    fw::field<&Self::Datum_Vyrizeni_Odvolani>("Datum_Vyrizeni_Odvolani"),
    fw::field<&Self::Datum_Pravni_moc>("Datum_Pravni_moc"),
    fw::field<&Self::Platnost_OD>("Platnost_OD"),
    fw::field<&Self::Platnost_DO>("Platnost_DO"),
    fw::field<&Self::Poznamka>("Poznamka"),
    fw::ro<&Self::OddDilPorPsk>("OddDilPorPsk").notStored(),
    fw::ro<&Self::OddDilPorPskMinus>("OddDilPorPskMinus").notStored(),
    fw::ro<&Self::JedinecnyTyp>("JedinecnyTyp").notStored())

namespace {
// The member of the entity whose class (or an ancestor) has the name.
TEntity* clenTridy(TEntity* entita, std::string_view jmenoTridy) {
    // The first match wins, and the walk up parent() lets a class derived from the named one match
    // too. If the matching member is not a TEntity, the cast gives null and the search ends there.
    for (TElement* clen : entita->Members()) {
        if (!clen) continue;
        for (const fw::ClassInfo* c = &clen->classInfo(); c; c = c->parent())
            if (c->name() == jmenoTridy) return dynamic_cast<TEntity*>(clen);
    }
    return nullptr;
}
}  // namespace

std::string TRadekRozhodnuti::TypRozh_nazev() {
    TOwnerEntity* kontejner = ciselVamirOwnEnt();
    if (!kontejner) return "nil";
    // Without a TTypRozhodnutiMN member clenTridy gives null, which is passed on as it is; only a
    // missing container is answered here with "nil".
    return HodnotaPodleKlice(clenTridy(kontejner, "TTypRozhodnutiMN"), "JedinecnyTyp", JedinecnyTyp(), "POPIS");
}

std::string TRadekRozhodnuti::OddDilPorPsk() const {
    return DoplnZleva(std::to_string(ODD), 4, U' ') + DIL + POR + PSK;
}

std::string TRadekRozhodnuti::OddDilPorPskMinus() const {
    return DoplnZleva(std::to_string(ODD), 4, U'-') + DIL + POR + PSK;
}

// Reads the kind through GetDruhRozh, so a row whose kind was left empty gets the same key as one
// set to "S".
std::string TRadekRozhodnuti::JedinecnyTyp() const { return BezMezer(GetDruhRozh() + std::to_string(TypRozh)); }

FP_DEFINE_CLASS(TRadekRozhodnutiMN)

TRadekRozhodnutiMN::TRadekRozhodnutiMN() {
    NastavTriduPrvku(TRadekRozhodnuti::staticClass());
    PredponaName = "R_ROZHOD";
}

FP_DEFINE_CLASS(TOddDilPorSkABlokMapy,
    fw::field<&Self::SOdd>("SOdd"),
    fw::field<&Self::SDil>("SDil"),
    fw::field<&Self::SPor>("SPor"),
    fw::field<&Self::SPsk>("SPsk"),
    fw::field<&Self::SDirFerumu>("SDirFerumu"),
    fw::field<&Self::SDirVmru>("SDirVmru"))

FP_DEFINE_CLASS(TOddDilPorSkABlokMapyMN)

TOddDilPorSkABlokMapyMN::TOddDilPorSkABlokMapyMN() {
    NastavTriduPrvku(TOddDilPorSkABlokMapy::staticClass());
    PredponaName = "OddSkBlMap";
}

std::string SpojRuzneZkratky(TEntity* mnozina) {
    std::string seznam;
    if (!mnozina) return seznam;
    for (TElement* clen : mnozina->Members()) {
        if (!clen) continue;
        const fw::ClassInfo& trida = clen->classInfo();
        // Indexes below the parent's propCount belong to inherited properties: with 3 in the
        // parent and 5 in the class, only 3 and 4 are searched.
        const int prvniVlastni = trida.parent() ? trida.parent()->propCount() : 0;
        const fw::PropInfo* textova = nullptr;
        for (int i = prvniVlastni; i < trida.propCount() && !textova; ++i)
            if (trida.prop(i).kind() == tkLString && trida.prop(i).readable()) textova = &trida.prop(i);
        if (!textova) continue;
        const std::string hodnota = clen->GetPropertyValue(textova->name);
        // The commas on both sides make whole values compare: "BK" is still new when the list
        // holds "BKS". Members with SM, BK, SM give "SM,BK".
        if (("," + seznam + ",").find("," + hodnota + ",") != std::string::npos) continue;
        if (!seznam.empty()) seznam += ",";
        seznam += hodnota;
    }
    return seznam;
}

void registerERozhodnuti() {
    RegisterElementClass(TRadekRozhodnuti::staticClass());
    RegisterElementClass(TRadekRozhodnutiMN::staticClass());
    RegisterElementClass(TOddDilPorSkABlokMapy::staticClass());
    RegisterElementClass(TOddDilPorSkABlokMapyMN::staticClass());
}

}  // namespace forest
