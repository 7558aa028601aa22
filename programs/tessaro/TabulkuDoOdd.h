#pragma once
// Rows of an outside table (the GIS area table P0110.DBF or harvest table
// P0135.DBF) written into the plan tree of one compartment.  Which element a
// row belongs to and which properties it fills, and how (copy a field, set
// a constant, add up a field), is read from four value-list sections of an
// INI file beside the program (P0110NAC.INI, P0135NAC.INI):
//
//   selection items      level=property   the property that identifies an element of the level
//   selection fields     property=field   the table field that must equal it (line by line)
//   filled properties    level=property   a property of elements of the level the table fills
//   fill rules           property=kind:source  kind TAB_FIELD (the default), CONST or SUM
//
// The keys of a section are ignored, the values taken in key order.  The
// levels are ODDELENI, DILEC, POROST, POROSTNISKUPINA, BEZLESI, JINYPOZEMEK,
// OSTATNI, ETAZ, ZALESNENI, DREVINA, POSKOZENI; every write goes through the
// property protocol.  Section KopirovatSkupinyPodleTabulky, key
// KopirovatSkupiny "ANO": stand groups listed under another stand in the
// table are copied there from the group whose PSK_TEXT names them after
// "také::".
//
// A run: create, set the INI path and the section names, NactiNastaveni,
// KontrolaDruhuNaplneni once; per compartment LOdd, TabHodnot and
// cestaNaTabulku, KontrolaNastaveni, optionally DoplnBzlJineOst over a second
// query, then Napln(1) (constants and reset sums) and NaplnVse (every row).
// Field names taken from the INI reach SQL only after KontrolaNastaveni found
// them in the table, quoted as identifiers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/model/E_LesOdd.h"
#include "framework/Elements.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace tessaro {

class TTabulkuDoOdd : public TOwnerEntity {
    FP_CLASS(TTabulkuDoOdd, TOwnerEntity)
public:
    // The table whose current row is mapped (not owned).
    platform::db::Dataset* TabHodnot = nullptr;
    // The compartment written into (not owned).
    forest::TOddeleni* LOdd = nullptr;
    std::string cestaNaIniFile;
    // The table's path: in messages and for the distinct selections.
    std::string cestaNaTabulku;
    std::string PolozkyVyberuSection;
    std::string podminkypolozekVyberuSection;
    std::string plnenePolozkyVObjektechSection;
    std::string naplneniPolozekSection;

    // Reads the copy switch and the four sections.  A missing file, or a
    // missing or empty section, shows "Chybí soubor "<file>" nebo v něm sekce
    // "<section>"." and leaves that list out; the checks then fail.
    void NactiNastaveni();
    // Normalises the fill rules (upper case, no blanks) and checks their
    // kinds; one message per bad line.
    bool KontrolaDruhuNaplneni();
    // Checks the selection items and filled properties against the levels'
    // classes and the fields of TabHodnot; one message at the first fault.
    bool KontrolaNastaveni();
    // Adds the non-stocked-land, other-land and remaining-area rows that the
    // table lists for the compartment and the tree lacks, by the group-label
    // thresholds (NactiMezeTerFerum must have run).  `dotaz` is a query free
    // for the distinct selections.  A query error is reported once per run.
    void DoplnBzlJineOst(platform::db::Query& dotaz);
    // Maps the current row (rezim 0), or sets the constants and resets the
    // sums (rezim 1); uroven 1..3 narrows the walk to the sub-compartment
    // `dil`, stand `por` and stand group `psk`.
    void Napln(int rezim, std::uint8_t uroven = 0, const std::string& dil = {}, const std::string& por = {},
               const std::string& psk = {});
    // Every row of TabHodnot, then the copy clean-up when copying is on.
    void NaplnVse();
    // Removes the first "také::...;" segment from the PSK_TEXT of every stand
    // group of the compartment.
    void VymazTake();

    bool KopirovatSkupiny() const { return kopirovat_; }
    // Whether a fill rule fills the property (exact name).
    bool PlniVlastnost(std::string_view vlastnost) const;
    // The fields of the selection items of the level, joined with ",".
    std::string PoleVyberu(std::string_view uroven) const;

private:
    struct Radek {
        std::string leva, prava;
    };
    using Seznam = std::optional<std::vector<Radek>>;

    Seznam nactiSekci(const std::string& sekce) const;
    // Level known, property present on an element of the level's class.
    std::pair<bool, bool> UrovenMaVlastnost(std::string_view vlastnost, std::string_view uroven) const;
    bool RadekOdpovidaPrvku(int rezim, TElement* prvek, std::string_view uroven);
    void NaplnPrvek(int rezim, TElement* prvek, std::string_view uroven);
    template <class T>
    T* NajdiPrvekRadku(forest::TLesniMnozina* mnozina, std::string_view uroven);
    void ZalozChybejici(int kod);
    std::string textPole(std::string_view pole);
    bool kontrolaSekci(const Seznam& polozky, const Seznam& pole, const std::string& sekcePolozek,
                       const std::string& sekcePoli, bool vyberove);

    Seznam polozkyVyberu_, podminkyVyberu_, plnenePolozky_, naplneniPolozek_;
    // After KontrolaDruhuNaplneni: per filled property its kind and source.
    std::vector<std::string> druhyNaplneni_, zdrojeNaplneni_;
    bool kopirovat_ = false;
    bool chybaDoplneniHlasena_ = false;
};

void registerTabulkuDoOdd();

}  // namespace tessaro
