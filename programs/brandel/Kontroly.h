#pragma once
// The checks of the checker program: the check set, the error table and its
// row writer, the catalogue of numbered checks and the driver that walks one
// compartment of the plan tree and runs every check of the set at its level.
//
// The catalogue is a table: one row per check and level with its number,
// the depth of its findings and either a code-list test (property, table,
// field, how an empty value counts, message) or a small function of its own.
// The order in which the driver runs the numbers of a level is a list per
// level; a number with no row at a level runs nothing there.
//
// The checks never change the stored plan data and never ask: a check that
// computes a value through the tree puts the stored value back, and its
// finding never depends on an answer.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/value.h"

namespace platform::db {
class Table;
}

namespace forest {
// The code-list tables of the hub (forest/base/Lescisel.h).
enum class TabulkaCiselniku : int;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TPoskozeni;
class TZalesneni;
class TKategorie1;
class TLesniPrvek;
class tFerumNacti;
}  // namespace forest

namespace brandel {

// --- The check set --------------------------------------------------------------------

// A set of the numbers 0..129 held as 17 bytes: n is bit (n mod 8) of byte
// (n div 8), the least significant bit first.
class TMnozinaKontrol {
public:
    static constexpr int Bajtu = 17;
    static constexpr int Nejvetsi = 129;
    using Bajty = std::array<std::uint8_t, Bajtu>;

    TMnozinaKontrol() = default;
    explicit TMnozinaKontrol(const Bajty& bajty) : bajty_(bajty) {}
    // Every number 0..129 (sixteen bytes FF and 03).
    static TMnozinaKontrol Vse();

    // Numbers outside 0..129 are tested, added and removed as 129.
    bool Obsahuje(int n) const;
    void Pridej(int n);
    void Odeber(int n);
    bool JePrazdna() const;
    const Bajty& Data() const { return bajty_; }
    bool operator==(const TMnozinaKontrol&) const = default;

private:
    Bajty bajty_{};
};

// The element of the set that stands for n: n for 0..129, 129 otherwise.
int CisloNaPrvekKontroly(int n);

// The switches of a run: whether the GIS tables may be looked for with the
// folder question (the run resets them).
bool& PtatSeNaP0110();
bool& PtatSeNaP0135();
// The reader of the GIS area and harvest tables of the compartment being
// checked: made by the driver for each compartment and freed at its end;
// null outside a driver call.
forest::tFerumNacti* CtenarGisTabulek();

// --- The error table ------------------------------------------------------------------

inline constexpr const char* JmenoTabulkyChyb = "TB_CHyby.DB";
// Widths of the text fields of the table.
inline constexpr int SirkaDil = 1, SirkaPor = 1, SirkaSkup = 12, SirkaEtaz = 3, SirkaPoznamka = 250;

// The fields Odd, Dil, Por, Skup, Etaz, CisKont, Poznamka; no key.
platform::db::TableDef DefiniceTabulkyChyb();
// Closes the table, names it TB_CHyby.DB, creates it afresh (an existing
// table of the name is replaced) and opens it.  The database name stays.
void VytvorTabulkuChyb(platform::db::Table& tabulka);

// Appends one finding and posts it.  The keys below Odd are taken, down to
// the depth (0 compartment only, 1 Dil, 2 Por, 3 Skup, 4 Etaz), from the
// current elements of the compartment's tree; a missing one ends the row
// with a "...=NIL" text in place of the message.  Texts longer than their
// fields are cut to the field's width.
void ZapisChybu(forest::TOddeleni* oddeleni, platform::db::Table& chyby, int cislo, int hloubka,
                std::string_view zprava);

// --- The catalogue ----------------------------------------------------------------------

// The levels at which the driver runs checks, each on its current element.
enum class Uroven {
    Oddeleni,         // the compartment step
    Dilec,
    Porost,
    Ostatni,          // remaining-area rows of the stand
    JinyPozemek,      // other-land rows
    Bezlesi,          // non-stocked rows
    Kategorie,        // category rows
    PorostniSkupina,
    Etaz,
    Drevina,          // species rows, before the guarded block
    DrevinaChranena,  // the guarded block of a species row
    Poskozeni,        // damage rows of a species row
    Zalesneni,        // afforestation rows of a storey
};
inline constexpr int PocetUrovni = 13;

// The numbers of a level in the order the driver runs them.
std::span<const int> PoradiKontrol(Uroven uroven);

// How a code-list test takes an empty value.
enum class Prazdna { Projde, Chyba };

struct Kontext;
// The positions of the error table's fields (Kontroly.cpp).
struct PoleTabulkyChyb;

// The reads of the code-list folders held while compartments are checked
// (Kontroly.cpp).
struct CteniCiselnikuBehu;

// What a run keeps from one compartment to the next: nothing a check reads
// from the code lists or the management-set tables changes during a run.
struct PametBehu {
    // The hub whose answers are kept; a compartment under another hub starts
    // afresh.
    const void* ciselnik = nullptr;
    // Code-list answers by table, field and value (found by views of the
    // field and value, without copies).
    std::map<std::tuple<int, std::string, std::string>, bool, std::less<>> ciselniky;
    // The stand-category table's answers for an element that takes the
    // unit's rows (its compartment has none of its own): the categories and
    // organisation levels of a stand, the nature protection of a stand group.
    std::optional<std::string> kategorieJednotky, zvlStJednotky, ochranaJednotky;
    // Whether the compartment being checked has no rows of its own in that
    // table; asked once per compartment, by the first check that needs it.
    std::optional<bool> oddeleniBezRadku;
    // The MZD share of a storey by its management set, by what the look-up
    // reads: the set, the group's forest type, the species of the largest share.
    std::map<std::tuple<std::int32_t, std::string, std::string>, std::int32_t> mzdDleHS;
    // The management-set table's row of a set (check 41): absent when the set
    // is not in the table; else its rotation, regeneration period and
    // regeneration start, each absent when the table lacks the field.
    std::map<std::string, std::optional<std::array<std::optional<std::int64_t>, 3>>> radkyHS;
    // The reads of the code-list folders that the checks of a compartment
    // hold, kept here for the next compartments until the run drops them
    // (with each commit of its findings); null when none are kept.
    std::shared_ptr<CteniCiselnikuBehu> cteniCiselniku;
};

// One row of the catalogue.
struct Kontrola {
    int cislo = 0;
    Uroven uroven = Uroven::Porost;
    int hloubka = 0;
    // A code-list test: the property of the level's current element is not
    // in the table's field (an integer as its decimal text).  The message
    // has "{}" where the value goes.
    const char* vlastnost = nullptr;
    forest::TabulkaCiselniku tabulka{};
    const char* pole = nullptr;
    Prazdna prazdna = Prazdna::Chyba;
    const char* zprava = nullptr;
    // A check with logic of its own (in place of the test above).
    void (*funkce)(Kontext&) = nullptr;
};

// Every row of the catalogue.
std::span<const Kontrola> Katalog();

// What a check sees: the compartment, the error table, the set, the current
// element of each level the driver has reached, and the row being run.
struct Kontext {
    forest::TOddeleni& oddeleni;
    platform::db::Table& chyby;
    const TMnozinaKontrol& mnozina;
    forest::TDilec* dilec = nullptr;
    forest::TPorost* porost = nullptr;
    forest::TPorostniSkupina* skupina = nullptr;
    forest::TEtaz* etaz = nullptr;
    forest::TDrevina* drevina = nullptr;
    forest::TPoskozeni* poskozeni = nullptr;
    forest::TZalesneni* zalesneni = nullptr;
    forest::TKategorie1* kategorie = nullptr;
    // The current land row (remaining area, other land or non-stocked).
    forest::TLesniPrvek* pozemek = nullptr;
    // The current element of the row's level.
    forest::TLesniPrvek* prvek = nullptr;
    const Kontrola* radek = nullptr;

    bool Ma(int cislo) const { return mnozina.Obsahuje(cislo); }
    // A finding of the row's number at the row's depth; at another depth; of
    // another number (a procedure that writes several numbers tests each).
    void Zapis(std::string_view zprava) const;
    void Zapis(int hloubka, std::string_view zprava) const;
    void Zapis(int cislo, int hloubka, std::string_view zprava) const;
    // Whether the value is in the field of the code-list table of the unit's
    // hub; an empty value answers `prazdna`; a table that could not be opened
    // holds no value.  Answers are kept for the run (the code lists do not
    // change during a run), so the table is not left on the row found: a
    // check that reads the row looks it up itself.
    bool JeVCiselniku(forest::TabulkaCiselniku tabulka, std::string_view pole, std::string_view hodnota,
                      Prazdna prazdna) const;
    // The answers kept for the run; none kept without it.
    PametBehu* pamet = nullptr;
    // The error table's field positions for the driver call; looked up by
    // name per row without them.
    const PoleTabulkyChyb* poleChyb = nullptr;
};

// The template with each "{}" replaced by the next value in turn.
std::string Sablona(std::string_view sablona, std::initializer_list<std::string_view> hodnoty);

// --- The driver --------------------------------------------------------------------------

// Runs every check of the set over the compartment: the compartment step,
// then every sub-compartment, stand, land row, category row, stand group,
// storey, species row, damage row and afforestation row, each made current
// by its label in turn.  A member its label does not make current gets the
// 999 row of its level and is skipped with everything below it.  The
// compartment's findings are written in one transaction of the error
// table's folder (or in the caller's, when one is running); an error raised
// by a check commits the rows written so far and then passes on.
void KontrolujOddeleni(forest::TOddeleni& oddeleni, platform::db::Table& chyby, const TMnozinaKontrol& mnozina);
// The same, keeping the answers of the code lists and the management-set
// tables in `pamet` for the next compartments of the run, and the reads of
// the code-list folders until the caller drops them (pamet.cteniCiselniku).
void KontrolujOddeleni(forest::TOddeleni& oddeleni, platform::db::Table& chyby, const TMnozinaKontrol& mnozina,
                       PametBehu& pamet);

}  // namespace brandel
