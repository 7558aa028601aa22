#pragma once
// The record facade and the query columns.
//
// TLHCPrezCele shows the plan tree of one forest unit as one flat record, the
// current row: every level (compartment, sub-compartment, stand, stand group,
// storey, species, damage, afforestation, management-record row, non-stocked
// land, other land, other area) has a current element kept by its set, and
// the facade publishes one property per field of every level, read and
// written on the current element of that level.  Conditions, scripts, cursor
// rules and exporters speak about the plan data only through these names:
//
//   TLHCPrezCele prez(&lhc);
//   if (PodminkaPlatiPro("VEK > 40 AND ZAST > 20", &prez)) prez.SetPropertyValue("DR_KVAL", "B");
//
// A level is reached from the unit along the current elements.  Unguarded
// reads and all writes use the always form, which creates a missing level as
// a phantom labelled "Vzdy" (no data until a value is written into it or
// below it, so the change test and the savers pass it over); the readers of
// species, damage and afforestation rows are guarded: when the row is missing
// they answer a default and create nothing.  Reading and writing data names
// never marks an element edited and never changes a field state; the actions
// do (EKolDotAkce.h), the checks never change anything.
//
// The data names are one table (EKolDotSlovnik.cpp): name, level, access,
// guard, and the level's property where the name differs; each name takes
// the type of its level's property when the class table is built.
//
// TKolonkaDotazu and TKolonkaDotazuMN are the rows and the set of a query
// definition: plain data kept in model files.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "forest/base/ELesObec.h"
#include "forest/model/E_LesOdd.h"

namespace forest {

class TRadekLHEvidence;

// The levels of the current row.
enum class TUrovenPrezentace : std::uint8_t {
    LHC,
    Oddeleni,
    Dilec,
    Porost,
    ZvlSt,
    PorostniSkupina,
    Etaz,
    Drevina,
    Poskozeni,
    Zalesneni,
    RadekLHEvidence,
    Bezlesi,
    JinyPozemek,
    Ostatni,
};

// The class of a level's elements.
const fw::ClassInfo& TridaUrovne(TUrovenPrezentace uroven);

// One data name of the facade.
struct TPolozkaPrezentace {
    // How the value is reached.
    enum class Druh : std::uint8_t {
        Vlastnost,  // the property `cteni` (the name when empty) of the level's element
        Zvlastni,   // a reader of its own (the facade's class table)
        Majetek,    // the family of the owner-register names
        Kurovec,    // the family of the bark-beetle month names
    };
    std::string_view jmeno;
    TUrovenPrezentace uroven;
    bool zapis;     // writable through the facade
    bool hlidana;   // guarded read: a default instead of a created row
    Druh druh = Druh::Vlastnost;
    std::string_view cteni = {};  // the level's property read (and written)
    std::string_view zapisDo = {};  // the level's property written when it differs
    std::string_view vychozi = {};  // the guarded default as text (empty: empty, 0, 0.0)
};

// The table of data names in the facade's order; the two families stand as
// one line each.
std::span<const TPolozkaPrezentace> SlovnikPrezentace();
// The names of the owner-register family (their owner-row property where
// it differs).
struct TMajetekPrezentace {
    std::string_view jmeno;
    std::string_view vlastnostMajetku = {};
};
std::span<const TMajetekPrezentace> MajetkovePolozky();

class TLHCPrezCele : public TObecnyLesniPrvek {
    FP_CLASS(TLHCPrezCele, TObecnyLesniPrvek)
public:
    TLHCPrezCele() = default;
    explicit TLHCPrezCele(TLHC* lhc) : lhc_(lhc) {}

    // The unit shown; not owned.  Without one every read answers the empty
    // value and every write does nothing.
    TLHC* LHC() const { return lhc_.get(); }
    void NastavLHC(TLHC* lhc) { lhc_ = lhc; }
    // The rows whose texts ZkrUznDr joins; not owned.
    TEntity* ZkratkyDrevin() const { return zkratky_.get(); }
    void NastavZkratkyDrevin(TEntity* radky) { zkratky_ = radky; }

    // The current element of the level: the always form creates missing
    // levels (phantoms), the when-present form answers null as soon as a
    // level is empty (making the last member current where none is).
    TElement* PrvekVzdy(TUrovenPrezentace uroven);
    TElement* PrvekKdyzJe(TUrovenPrezentace uroven);
    // The current management-record row of the current storey; an empty
    // storey set gets a phantom row "Vzdy".
    TRadekLHEvidence* AktualniRadekLHEvidenceVzdy();

    // --- readers of their own
    // The owner name cut into pieces of at most 255 characters.
    std::string MAJ_NAZ1();
    std::string MAJ_NAZ2();
    std::string MAJ_NAZ3();
    // The compartment padded with "-" to 4 characters, DIL, POR, PSK, ETAZ.
    std::string OddDilPorPskEtMinus();
    // The sub-compartment's full label and the group's PSK, without its
    // first four characters and without spaces.
    std::string PSK_CELEOZNACENI();
    // The current damage's share in the storey, counted at the first
    // species that carries its code.
    std::int32_t POSKOZ_RZaEtaz();
    // "nil" without rows; else the distinct texts of the rows joined by ",".
    std::string ZkrUznDr();
    std::string KategorieVcetnePrekryvu();
    void SetKategorieVcetnePrekryvu(const std::string& text);
    std::int32_t MusiBytMZDi();
    std::int32_t MusiBytDTOi();

    // --- species navigation
    void NastavNaPrvniDrevinu();
    void NastavNaDalsiDrevinu();
    // 1 when the current species is the storey's last (no current species
    // counts as position 0); 0 without species or storey.
    std::int32_t PosledniDrevina();

    // --- the unit-wide switches (process-wide, StavModelu)
    static std::int32_t ProvadetDrevinaExit();
    static std::int32_t ZobrazovatPoskozeni();
    static std::int32_t NabizetZast100();

    // Sets the facade property `jmeno` (letters a to z folded) from the text
    // on every row of the current compartment that satisfies the condition:
    // once per damage row, per species without damage, per storey without
    // species, per group without storeys, per stand without groups, and per
    // non-stocked-land, other-land and other-area row.  Each loop takes its
    // count when it starts and stops early at a set's end; rows freed on the
    // way are never touched.  The current elements stay on the last rows
    // visited.  A data name is set only where its level lies on the tested
    // row's branch (the row's own level, the levels above it, the stand's
    // special statuses and the storey's afforestation and record rows), and
    // a row is tested only when every data name the condition reads lies on
    // its branch: a storey value is not set while a non-stocked-land row or
    // a stand without groups is tested, nor on the storeys by a condition on
    // a non-stocked-land row.  Nothing happens without a unit or a current
    // compartment.
    void NastavVlastnostDlePodminky(std::string_view podminka, std::string_view jmeno, std::string_view hodnota);

private:
    fw::Weak<TLHC> lhc_;
    fw::Weak<TEntity> zkratky_;
};

// --- Query columns ------------------------------------------------------------------------

class TKolonkaDotazu : public TObecnyLesniPrvek {
    FP_CLASS(TKolonkaDotazu, TObecnyLesniPrvek)
public:
    std::string Kolonka;
    std::string Objekt;
    std::string Podminka;
    std::int32_t DelkaFtString = 0;
    std::uint8_t TypKolonky = 0;  // the type kind, 0 .. 17

    const std::string& GetExportovat() const { return exportovat_; }
    // Trimmed and upper-cased: "ANO" when it begins with "A", else "NE".
    void SetExportovat(const std::string& text);
    // The name of the type kind; the write takes only an exact name of the
    // table and ignores any other text.
    std::string GetTypeKind_nazev() const;
    void SetTypeKind_nazev(const std::string& nazev);

private:
    std::string exportovat_;
};

class TKolonkaDotazuMN : public TLesniMnozina {
    FP_CLASS(TKolonkaDotazuMN, TLesniMnozina)
public:
    TKolonkaDotazuMN();
    std::string Nazev;
    std::string OdkudPochazi;
};

// The names of the type kinds of query columns, by code.
std::string_view NazevTypuKolonky(int kod);

}  // namespace forest
