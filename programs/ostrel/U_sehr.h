#pragma once
// The record transfer of ostrel: compartments, sub-compartments, stands and
// stand groups with every row under them are copied from a source data set
// into a target data set, level by level.  Every copied row gets a new ID
// from the target's counters and links (VAZBA) to its new parent there.
// Where the target already holds a row of the same designation under the
// same parent, the conflict dialog asks whether to keep it, replace it, add
// the source row under a new designation or merge the two.
//
// Each operation the program starts (one browse row, one compartment of the
// whole data set, one deletion) runs in one transaction of the target folder:
// it is committed when it ends and rolled back on any failure, so a transfer
// that fails half-way, or a replacement whose copy fails, leaves the target
// as it was.
#include <memory>
#include <string>
#include <string_view>

#include "forest/db/Sp_ovr98.h"
#include "platform/db/dataset.h"

namespace ostrel {

using forest::TOvr98;

// The captions of the conflict dialog's buttons, in their order on the dialog.
inline constexpr std::string_view TextNenahravat = "Nenahrávat, ponechat starý";
inline constexpr std::string_view TextDalsi = "Nahrát nový jako další";
inline constexpr std::string_view TextPrehrat = "Smazat původní a nahrát nový";
inline constexpr std::string_view TextSehrat = "Sehrát oba  dohromady";
inline constexpr std::string_view TextOznaceni = "Označení přihrávaného";

// The conflict dialog (the form TFNahraj).  The answer is a text: "N" keep
// the target row, "D" add the source row under the designation typed in
// `Oznaceni`, "P" replace the target row, "S" merge; "Z" no answer yet and
// "ZD" a refused designation.  The dialog lives as long as the program; the
// typed designation stays for later questions.
class NahrajDialog {
public:
    virtual ~NahrajDialog();
    std::string Odpoved = "Z";
    std::string Oznaceni;

    // Shows the question modally: the answer becomes "D" when it was "ZD"
    // (the refused designation is offered again), else "Z"; then the user
    // answers.  Closed without an answer, it stays as it was.
    void Ukaz(const std::string& otazka, bool sehrat);

protected:
    // The dialog itself: Label1 shows `otazka`, the merge button only with `sehrat`.
    virtual void zobraz(const std::string& otazka, bool sehrat) = 0;
};

// The dialog through platform::ui: a choice among the captions, then, for
// "Nahrát nový jako další", the designation as a text input (a cancelled input
// counts as no answer).
class NahrajDialogUi : public NahrajDialog {
protected:
    void zobraz(const std::string& otazka, bool sehrat) override;
};

// The dialog in force (NahrajDialogUi until a program installs another).
NahrajDialog& Nahraj();
// Installs a dialog and answers the previous one; null restores the default.
std::shared_ptr<NahrajDialog> NastavNahraj(std::shared_ptr<NahrajDialog> dialog);

// Raised when the source and the target are the same folder: a transfer into
// itself would read its own new rows and never end.
class StejnaSlozka : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// --- What the window starts --------------------------------------------------------------

// Result codes of PrenesRadek.
enum KodPrenosu {
    PrenosOk = 0,
    ChybiSloupecODD = 1,  // the browse rows have no column ODD: "Celou tabulku" stops
    NeniOddeleni = 2,
    NeniDilec = 3,
    NeniPorost = 4,
    NeniSkupina = 5,
};

// Transfers the current row of a browse query by the key columns it has
// (ODD, DIL, POR, PSK): the deepest level it names, with the path down to it
// completed in the target.  A row not found in the source is reported and
// answered by its code.  One transaction.
int PrenesRadek(TOvr98& zdroj, TOvr98& cil, platform::db::Dataset& dotaz, bool ptat);
// Every compartment of the source, each in a transaction of its own: new
// compartments are copied whole without a question, an existing one is
// merged and its lower levels ask.
void PrenesVsechnaOddeleni(TOvr98& zdroj, TOvr98& cil);
// Deletes, after asking, the level the current row of the target browse query
// names (its deepest key column), and then every parent left empty.  Answers
// whether anything was deleted.  One transaction.
bool SmazRadekCile(TOvr98& cil, platform::db::Dataset& dotaz);

// --- The pieces, exposed for the tests and the window ----------------------------------

// Inserts a copy of the source table's current row into the target table and
// leaves it in insert state.  A column the target lacks is reported; the user
// is then asked whether to add the missing columns: "Ano" adds them and copies
// again, "Ne" ends the program (forest::KonecProgramu).  A value the target
// column refuses is reported and raises platform::db::DbError.
void KopirujZaznam(platform::db::Table& zdroj, platform::db::Table& cil, std::string_view komponentaCile);
// Adds the source's columns that the target lacks, the last one first, one
// per pass, inside the target folder's running transaction.  A column of a
// type that cannot be added raises platform::db::DbError.
void DoplnChybejiciSloupce(platform::db::Table& zdroj, platform::db::Table& cil);
// The SQL type name of a column type; "Neznámý" for a type without one.
std::string NazevTypuSloupce(const platform::db::FieldDef& pole);

}  // namespace ostrel
