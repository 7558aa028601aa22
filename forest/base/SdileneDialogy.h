#pragma once
// The small dialogs shared by the forest programs: the four-answer question
// (the form TdotazF1), the apply/cancel entry (the form TFdotazZad) and the
// table of differences (the form TFZobrTable).
//
// Callers describe a dialog, ask through ZeptejSe and read the answer.  The
// implementation in force decides how it is shown: by default through
// platform::ui (so the scripted backend answers it in tests and unattended
// runs); a program with windows installs the forms of forest_base_ui
// (forest/base/ui/QtDialogy.h).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform::db {
class Table;
}

namespace forest {

// The four-answer question.  All four buttons are shown unless hidden; "Ne"
// is the active control unless the caller makes it "Ano".
struct DotazF1 {
    std::string titulek;                  // the caption; empty for none
    std::array<std::string, 3> radky;     // the lines Label1 .. Label3; empty lines stay blank
    bool zobrazAno = true;
    bool zobrazNe = true;
    bool zobrazAnoVsem = true;
    bool zobrazNeVsem = true;
    std::string textAno = "Ano";
    std::string textNe = "Ne";
    std::string textAnoVsem = "Ano všem";
    std::string textNeVsem = "Ne všem";
    bool aktivniAno = false;              // Enter presses "Ano" instead of "Ne"
    int sirka = 509;                      // the client width in pixels
    std::optional<int> levyOkraj;         // the left edge; centred on the screen when none
};

// What the question answered: "Ano" yes, "Ne" no, "Ano všem" yes for all,
// "Ne všem" no for all; closing the window no, not for all.
struct OdpovedF1 {
    bool ano = false;   // the answer
    bool vsem = false;  // the answer holds for the remaining questions of a series
};

// The apply/cancel entry: up to four lines, two edit boxes and a check box.
struct DotazZad {
    std::string titulek;
    std::array<std::string, 4> radky;     // Label1 .. Label4
    std::string edit1;                    // Edit1: the text offered, then the text entered
    std::string edit2;                    // Edit2
    bool zobrazEdit1 = true;
    bool zobrazEdit2 = true;
    std::string textZaskrtnuti;           // the caption of CheckBox1
    bool zaskrtnuto = false;              // CheckBox1: offered, then entered
    bool zobrazZaskrtnuti = true;
};

// The texts of the table of differences (the form TFZobrTable).
struct PopisTabulky {
    std::string labelTab;  // "Tabulka uložena v :" + the table name in double quotes
    std::string label1;    // "Zdroj1 :" + the first source in double quotes
    std::string label2;    // "Zdroj2 :" + the second source in double quotes
};

// How the shared dialogs are shown.  This base class asks through
// platform::ui: the question as a choice among the shown buttons' captions;
// the entry as one text input per shown edit box and a yes/no question for
// the check box, cancelling any of them cancels the entry (with none of them
// shown, a choice of "Aplikuj" and "Storno").
class SdileneDialogy {
public:
    virtual ~SdileneDialogy();
    virtual OdpovedF1 dotazF1(const DotazF1& dotaz);
    // True when "Aplikuj" was pressed; the entered values are then in `dotaz`
    // (they stay as offered otherwise).
    virtual bool dotazZad(DotazZad& dotaz);
    // Shows the open table with its texts until the user closes it; here as
    // a message with the three texts.
    virtual void zobrazTabulku(platform::db::Table& tabulka, const PopisTabulky& popis);
    // The table-entry dialog "Tabulka": the label and the open table's rows to
    // write and change until the user closes it; here the label as a message.
    virtual void zadejTabulku(platform::db::Table& tabulka, std::string_view popis);
};

// The implementation in force (the platform::ui one until a program installs another).
SdileneDialogy& Dialogy();
// Installs an implementation and answers the previous one; null restores the default.
std::shared_ptr<SdileneDialogy> NastavDialogy(std::shared_ptr<SdileneDialogy> dialogy);

OdpovedF1 ZeptejSe(const DotazF1& dotaz);
bool ZeptejSe(DotazZad& dotaz);

// Shows the table of differences between two sources, modally.  A closed
// table is opened for it and closed again afterwards; an open one stays open.
void ZobrazTabulku(platform::db::Table& tabulka, std::string_view zdroj1, std::string_view zdroj2);
// Offers the open table for entry in the dialog "Tabulka" with the label, modally.
void ZadejTabulku(platform::db::Table& tabulka, std::string_view popis);

// An answer "for all" kept for the rest of the run: once a question of a
// series was answered "Ano všem" or "Ne všem", the later questions of the
// series take that answer without being shown.
struct PametOdpovedi {
    bool odpoved = false;  // the last answer
    bool vsem = false;     // it was given for all
};
// The remembered answer when it was given for all; otherwise asks, remembers
// the answer and whether it was for all, and answers it.
bool ZeptejSe(const DotazF1& dotaz, PametOdpovedi& pamet);

}  // namespace forest
