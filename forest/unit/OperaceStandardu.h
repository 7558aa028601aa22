#pragma once
// What the exports to the institute's standard files ask of the loaded unit:
// the row counts of the data files over every compartment of the unit's
// source, and the grouping of the plan elements by owner, owner kind and
// cadastral area (the owners file is written from it).
//
// A pass over the source reads the compartments of the unit's data set one
// by one (the generation-98 module when the unit has one, else the
// generation-97 module), adds each to the unit's root (which frees the
// previous one), hands it over and frees it; the root holds no compartment
// afterwards.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TElement;
class TEntity;

namespace fw {
class ClassInfo;
struct PropInfo;
}  // namespace fw

namespace forest {

class TLesniCelek;
class TOddeleni;

// Every compartment of the unit's source, in the order of its compartment
// table.
void ProjdiOddeleniZdroje(TLesniCelek& celek, const std::function<void(TOddeleni&)>& krok);

// Rows of one compartment in each data file.  The parcel-part counts first
// give every stand group, non-stocked area and other-land row a parcel part.
std::int32_t PocetRadkuPP(TOddeleni& oddeleni);  // species rows + storeys without a species row
std::int32_t PocetRadkuBZL(TOddeleni& oddeleni);
std::int32_t PocetRadkuJP(TOddeleni& oddeleni);
std::int32_t PocetRadkuOST(TOddeleni& oddeleni);
std::int32_t PocetRadkuCPP(TOddeleni& oddeleni);
std::int32_t PocetRadkuCPB(TOddeleni& oddeleni);
std::int32_t PocetRadkuCPJ(TOddeleni& oddeleni);

// The same over every compartment of the unit's source (one pass each).
std::int32_t PocetRadkuPP(TLesniCelek& celek);
std::int32_t PocetRadkuBZL(TLesniCelek& celek);
std::int32_t PocetRadkuJP(TLesniCelek& celek);
std::int32_t PocetRadkuOST(TLesniCelek& celek);
std::int32_t PocetRadkuCPP(TLesniCelek& celek);
std::int32_t PocetRadkuCPB(TLesniCelek& celek);
std::int32_t PocetRadkuCPJ(TLesniCelek& celek);

// A property read by name from many elements of a pass: found once per class
// of the elements instead of by its name for every value.
class VlastnostPruchodu {
public:
    explicit VlastnostPruchodu(const char* jmeno) : jmeno_(jmeno) {}
    const char* Jmeno() const { return jmeno_; }
    // The property of the element's class; null when the class has none.
    const fw::PropInfo* Info(TElement& prvek);
    // Whether the element has the property (HasProperty).
    bool Ma(TElement& prvek);
    // The value as GetPropertyValue gives it; empty when the element has no
    // such property.
    std::string Text(TElement& prvek);

private:
    struct Trida {
        const fw::ClassInfo* trida;
        const fw::PropInfo* info;
        // The class publishes its values as its properties (every forest
        // element); others are asked by name.
        bool publikovane;
    };
    const Trida& trida(TElement& prvek);

    const char* jmeno_;
    // The classes met, in the order of their addresses: a pass over a tree
    // meets its classes in turn.
    std::vector<Trida> tridy_;
    // The class of the last question: the same element or class is mostly
    // asked again.
    std::size_t posledni_ = 0;
};

// The grouping entity "KatDleMaj", a member of the unit: groups named by
// MAJ_KOD, inside them by MAJ_DRUH, inside them by KU_KOD ("___" where an
// element lacks the value or holds 0).  Built on first access by SestavKatDleMaj.
TEntity* KatDleMaj(TLesniCelek& celek);
// Frees the previous grouping and builds it anew over every compartment of
// the source.
TEntity* SestavKatDleMaj(TLesniCelek& celek);
// Frees the previous grouping and gives the unit a new empty one (filled by
// ZaradDleMajitele).
TEntity* NovaKatDleMaj(TLesniCelek& celek);
// The same grouping of one compartment's tree into the entity (used by
// SestavKatDleMaj for each compartment).
void ZaradDleMajitele(TEntity& katDleMaj, TOddeleni& oddeleni);

// One owner row of the owners file: the third-level groups whose own name
// and whose owner-kind group are not "___", in the grouping's order.
struct MajitelKatastru {
    std::string majKod;
    std::string majDruh;
    std::string kuKod;
};
std::vector<MajitelKatastru> MajiteleKatastru(TEntity& katDleMaj);
// The number of those rows (the row count of the owners file).
std::int32_t PocetRadkuMAJ(TLesniCelek& celek);

}  // namespace forest
