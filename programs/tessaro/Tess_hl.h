#pragma once
// What the main window of tessaro does, without the window: the forest unit
// it owns, one handler per button, the progress line Edit1 and the run
// guard.  The Qt form (programs/tessaro/ui/Tess_hl.h) lays out the buttons
// of Tlacitka(), shows Edit1 and disables every button while a handler runs.
//
// A handler collects the inputs of its run (INI paths, choosers, logins) and
// calls the routine.  Edit1 gets the run's final text only when the routine
// completed; a run refused, cancelled or failed shows a text saying so with
// the last progress line before it ("where it stopped").  A routine that
// completed although single compartments reported errors still shows its
// final text.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/LesniProstredi.h"
#include "framework/Elements.h"
#include "programs/tessaro/KontrolaKlice.h"
#include "programs/tessaro/Vybery.h"
#include "programs/tessaro/Katastr6.h"

class TWorld;

namespace forest {
class TLesniCelek;
class TFU_DTB_LES;
}  // namespace forest

namespace tessaro {

class HlavniOkno;

// One push button of the window, in the order of the window's controls.
struct TlacitkoOkna {
    const char* jmeno;    // the control's name ("ButExport")
    const char* popis;    // its caption
    bool skryte;          // exists with Visible false
    bool cervene;         // red and bold
    void (HlavniOkno::*akce)();  // null: no action
};

// The texts of the conditional edit's dialog, as typed.
struct PodminkyUpravy {
    std::string podminka;     // EdPodm
    std::string vlastnost;    // EdProperty
    std::string hodnota;      // EdHodnot
    std::string nahrazovany;  // EdNahrazovany
    std::string cimNahradit;  // EdCimNahradit
};
// The input check of the conditional edit: what the button does with them.
enum class KontrolaPodminek {
    Spustit,        // the run goes
    NahradaIPodminka,  // a text to replace together with a condition field
    Neuplne,        // only some of condition, property and value
};
KontrolaPodminek ZkontrolujPodminky(const PodminkyUpravy& p);
// The message of a refusal (empty for Spustit).
std::string ZpravaKontrolyPodminek(KontrolaPodminek k);

class HlavniOkno : public forest::TextovePole {
public:
    // FormCreate: makes the world when there is none.
    HlavniOkno();
    ~HlavniOkno() override;
    HlavniOkno(const HlavniOkno&) = delete;
    HlavniOkno& operator=(const HlavniOkno&) = delete;

    static const std::vector<TlacitkoOkna>& Tlacitka();
    static const TlacitkoOkna* Tlacitko(std::string_view jmeno);

    // FormShow (first showing only): the unit, its progress edit Edit1, in
    // the world's object model.
    void FormShow();
    // Frees the unit and makes a new one (after every standard export).
    void ObnovCelek();
    forest::TLesniCelek* Celek() const;

    // Presses the button of that name: ignored while a handler runs.
    // False when the handler ended the program (the user left the choice of
    // a data folder; the message was shown).
    bool Stiskni(std::string_view jmeno);
    bool Bezi() const { return bezi_; }

    // --- what the window supplies
    // Edit1's text (also every progress line of the runs).
    std::function<void(const std::string&)> Stav;
    // Called with true before a handler runs and with false after it.
    std::function<void(bool)> ZmenaBehu;
    // Shows the plan database form modally (its unit list, with the login);
    // none: the list is opened unshown and its current row taken.
    std::function<void(forest::TFU_DTB_LES&)> ZobrazFormVIZ;
    // The popup menu of BuNovRozd: 0 by stands, 1 by stand groups, other:
    // nothing.  None: a choice among the three items.
    std::function<int()> NabidkaRozdeleni;
    // Button18's dialog TFSP_PodmUpr: its texts, none when cancelled.
    std::function<std::optional<PodminkyUpravy>()> DialogPodminek;
    // The key check's result tables in grid windows; none: not shown.
    ZobrazeniMrizky ZobrazMrizku;
    // The options form TFSpOpravy of Button15 and Button19: true when the run
    // was asked for; none: the options as they stand, confirmed.
    std::function<bool()> DialogOprav;
    // Button13's dialog TS_UrOkr: its values, none when left; none: every
    // value "*", confirmed.
    std::function<std::optional<FiltryVyberu>()> DialogVyberu;

    // Edit1 now, and the progress line shown before the last final text.
    const std::string& Edit1() const { return stav_; }

    // --- forest::TextovePole
    void zobrazText(std::string_view text) override;

    // --- the handlers, one per button (see the button table in Tess_hl.cpp)
    void ButExportClick();
    void ButPrenasecClick();
    void ButzISdoUhulClick();
    void Button1Click();
    void ButStaraKEVClick();
    void ButStaraUHULClick();
    void ButZ97do98Click();
    void ButISdo98Click();
    void ButZ98do97Click();
    void Button3Click();
    void ButExp98Click();
    void Button7Click();  // GIS areas
    void ButLHP160KEV98Click();
    void Button9Click();
    void ButExp9798Click();
    void ButExp2000Click();
    void Button11Click();
    void ButImp2000Click();
    void Button12Click();  // GIS harvests
    void Button13Click();  // selections
    void Button15Click();  // batch corrections
    void Butoprkatp0110Click();
    void Button18Click();
    void Button17Click();
    void But6kuDoTabClick();
    void Button16Click();  // stand texts from a table
    void Button19Click();  // areas and batch corrections
    void ButzLHP160aEtazeClick();
    void ButSrovDatClick();
    void BuNovRozdClick();
    void Button2Click();
    void ButZobrUHULClick();
    void ButSmazVseClick();
    void ButKontClick();
    void Button5Click();
    void Button8Click();
    void ButDoplnProbirClick();
    void ButDopMZDClick();
    void Button14Click();
    void ButIsDoIVizKpvClick();

    // The two items of BuNovRozd's menu.
    void PresunPoPorostechClick();
    void PresunPoSkupinachClick();

    // Button18's run, once the dialog's texts passed the check.
    bool UpravyDlePodminek(const PodminkyUpravy& p);

    // Edit1 after a routine: its final text when it completed, else a text
    // saying it did not with the last progress line.
    void Dokonceno(bool dokonceno, const std::string& konecnyText);
    // Edit1 for a button that ran nothing (refused or cancelled).
    void Neprovedeno(const std::string& proc);
    // A routine that is not part of this program yet.
    void NeniZatim(const std::string& nazev);

private:
    // The VIZ login of the buttons: "Přihašení do databáze VIZ ", the form
    // connected; refused: the message and false.
    bool PrihlasVIZ(const std::string& zpravaOdmitnuti);
    // The standard exports: the column INI beside the program, the export,
    // the unit renewed.
    void Export(const std::string& ini, const std::function<bool(forest::TLesniCelek&)>& beh,
                const std::string& konecnyText);
    void UvolniCelek();
    // The 6-digit cadastre conversion of the table the user picks.
    void Katastr(TabulkaKatastru druh);
    // Moving by stand groups with the table the user picks.
    void PresunPoSkupinach(const std::string& konecnyText);

    fw::Weak<forest::TLesniCelek> celek_;
    TWorld* svet_ = nullptr;  // the world this window made
    bool bezi_ = false;
    std::string stav_;
    std::string posledniPrubeh_;
};

}  // namespace tessaro
