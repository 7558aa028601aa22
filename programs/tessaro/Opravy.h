#pragma once
// The batch corrections over a whole unit: the 53 options of the form
// "Typy úprav", one table that drives the form and both runs, and the runs
// themselves — A copies a generation-98 data set compartment by compartment
// applying the ticked corrections in a fixed order, B does the same after the
// areas of each compartment were loaded from the GIS area table.
//
// A correction that raises an error ends the run at that compartment: the
// error (naming the compartment and the correction) leaves the run, the
// source stays untouched, DATA points back at it and no backup question is
// asked; the compartments written before stay in the target.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "platform/db/table.h"

namespace tessaro {

// What a correction works on: the compartment and the source's data module
// (its code tables).
struct KontextOpravy {
    forest::TOddeleni& odd;
    forest::TOvr98& zdroj;
    // 2001ku3q852.DB of the source, when it could be opened.
    platform::db::Table* katastry2001 = nullptr;
};
using OperaceOpravy = void (*)(KontextOpravy&);

// One box of the form with its correction and its place in the two runs.
struct PolozkaOprav {
    const char* box;
    const char* titulek;
    const char* napoveda;  // null: no tooltip
    OperaceOpravy operace;  // null: not a correction (Ch_UlOdkor)
    std::array<int, 2> krokyA;  // steps of run A (0: none)
    int krokB;                   // step of run B (0: none)
    const char* textA;  // progress text, followed by the compartment number; null: none
    const char* textB;
};
inline constexpr std::size_t PocetVoleb = 53;
// The boxes in the form's tab order.
std::span<const PolozkaOprav> TabulkaOprav();
// The index of a box by its name; nullopt for an unknown name.
std::optional<std::size_t> IndexVolby(std::string_view box);

// The options, one per box: false at program start, kept until the program
// ends (the runs never reset them).  Ch_UlOdkor is the generation-98
// writer's switch for debarked volumes itself.
bool Volba(std::size_t index);
void NastavVolbu(std::size_t index, bool hodnota);
bool Volba(std::string_view box);
void NastavVolbu(std::string_view box, bool hodnota);
// Every option false, the writer's switch too.
void VychoziVolby();

// The steps of a run in order: the step number and the box's index.  A box
// listed at two steps appears twice.
struct KrokOprav {
    int krok;
    std::size_t volba;
};
std::vector<KrokOprav> PoradiOprav(bool behB);

// The logic of the form TFSpOpravy ("Typy úprav"), without a window: the
// boxes as shown, the result, and the handlers of the form's events.
class TSpOpravy {
public:
    // Clears the result and sets every box from its option.
    void FormShow();
    // A click on a box: its option follows the box; Ch_KUaORP and Ch_ORP
    // exclude each other (with their messages).
    void Klik(std::size_t index, bool zaskrtnuto);
    void ButOK() { vysledek_ = true; }
    void ButStorno() { vysledek_ = false; }
    // However the form closes: every option := its box.
    void FormClose();

    bool Zaskrtnuto(std::size_t index) const { return boxy_[index]; }
    bool Vysledek() const { return vysledek_; }

private:
    std::array<bool, PocetVoleb> boxy_{};
    bool vysledek_ = false;
};

// An error raised by a correction, naming the compartment and the box.
class ChybaOpravy : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Run A over the unit's current generation-98 data set (qdn.ini DATA) into a
// target chosen by the user (a fresh folder beside the source when it is the
// source's), ending with the backup question.  True when every compartment
// was written.
bool ProvedUpravy(forest::TLesniCelek& celek);

// Run B: the area run of the GIS area table P0110 with the ticked
// corrections applied to each compartment once its areas were loaded (the
// decision tables and code sets of the source loaded as for run A; a
// compartment missing from P0110 is corrected and written all the same).
bool NactiPlochyAProvedUpravy(forest::TLesniCelek& celek);

// The corrections of one run on one compartment, in the fixed order, each
// ticked one preceded by its progress text with the compartment number.
void ProvedOpravyOddeleni(forest::TLesniCelek& celek, KontextOpravy& kontext, bool behB);

}  // namespace tessaro
