#pragma once
// Rows kept in typed sets of the forest unit: administrative decisions that
// concern a part of the unit (TRadekRozhodnuti) and the link of a stand
// designation to a block of the map and its model files
// (TOddDilPorSkABlokMapy); and the list of distinct texts of a set.
#include <cstdint>
#include <string>

#include "forest/base/ELesObec.h"

namespace forest {

class TRadekRozhodnuti : public TObecnyLesniPrvek {
    FP_CLASS(TRadekRozhodnuti, TObecnyLesniPrvek)
public:
    std::int32_t ODD = 0;
    std::string DIL;
    std::string POR;
    std::string PSK;
    std::int32_t MAJ_KOD = 0;
    std::int32_t MAJ_DRUH = 0;
    std::string CisJedn;
    std::int32_t TypRozh = 0;
    std::string Vec;
    std::string Zadatel;
    std::string Datum_Podani;
    std::string Datum_vydani;
    std::string Datum_Doruceni;
    std::string Datum_Odvolani;
    std::string Datum_Vyrizeni_Odvolani;
    std::string Datum_Pravni_moc;
    std::string Platnost_OD;
    std::string Platnost_DO;
    std::string Poznamka;

    // The decision kind; "S" while empty.
    std::string GetDruhRozh() const { return druhRozh_.empty() ? "S" : druhRozh_; }
    void SetDruhRozh(const std::string& druh) { druhRozh_ = druh; }

    // The name of the decision type from the code-list container's decision
    // types ("*" unknown, "*0" no types); "nil" without a container.
    std::string TypRozh_nazev();
    // ODD padded on the left with spaces to 4 characters, then DIL, POR and
    // PSK ("  121a"); the same padded with '-' ("--121a").
    std::string OddDilPorPsk() const;
    std::string OddDilPorPskMinus() const;
    // DruhRozh followed by TypRozh, spaces removed ("S3").
    std::string JedinecnyTyp() const;

private:
    std::string druhRozh_;
};

class TRadekRozhodnutiMN : public TLesniMnozina {
    FP_CLASS(TRadekRozhodnutiMN, TLesniMnozina)
public:
    TRadekRozhodnutiMN();
};

class TOddDilPorSkABlokMapy : public TObecnyLesniPrvek {
    FP_CLASS(TOddDilPorSkABlokMapy, TObecnyLesniPrvek)
public:
    std::int32_t SOdd = 0;
    std::string SDil;
    std::string SPor;
    std::string SPsk;
    std::string SDirFerumu;  // folder of the block's GIS map files
    std::string SDirVmru;    // folder of the block's model files
};

class TOddDilPorSkABlokMapyMN : public TLesniMnozina {
    FP_CLASS(TOddDilPorSkABlokMapyMN, TLesniMnozina)
public:
    TOddDilPorSkABlokMapyMN();
};

// The first string property declared by each member's own class, each
// distinct value once in the order of first appearance, joined with ","; a
// value counts as present when ",value," is found in the list built so far.
std::string SpojRuzneZkratky(TEntity* mnozina);

// Registers the classes of this module.
void registerERozhodnuti();

}  // namespace forest
