#pragma once
// What the main window of ostrel does, without the window: the source and the
// target data module, the two browse queries with their current rows, the
// browse, transfer and delete buttons, and the following of the source's
// current row by the target's.  The Qt form TFVyber (ui/Uvyber.h) shows it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forest/db/Sp_ovr98.h"
#include "platform/db/query.h"

class TWorld;

namespace ostrel {

class Vyber {
public:
    Vyber();
    ~Vyber();
    Vyber(const Vyber&) = delete;
    Vyber& operator=(const Vyber&) = delete;

    // The window is shown: creates the world, the source module (its folder
    // kept under "DataNacist", databases "Bp_kvV", "Bp_CisV", "Bp_MRVV") and
    // the target module (folder under "DATA", a new folder offered; databases
    // "Bp_kvP", "Bp_CisP", "Bp_MRVP"), and names both folders in the labels.
    // A cancelled folder question ends the program (forest::KonecProgramu).
    void FormShow();

    forest::TOvr98& Zdroj() { return *zdroj_; }
    forest::TOvr98& Cil() { return *cil_; }

    platform::db::Query Query1;  // the source browse (left)
    platform::db::Query Query2;  // the target browse (right)
    int Radek1 = 0, Radek2 = 0;  // their current rows, from 0
    std::string Label3 = "Kam :", Label4 = "Odkud :";
    // The target follows the source's current row; "Výběr tabulky" switches
    // it off and "Dílce" on again.
    bool Sledovani = true;

    // Called after the queries were opened again or their current rows moved
    // (the window shows them).
    std::function<void()> PoZmene;

    void ButOddClick();
    void ButDlClick();
    void ButPorClick();
    void ButSkupClick();
    void ButRadekClick();
    void ButCelTabClick();
    void ButVseClick();
    void Button1Click();
    void ButObnovClick();
    void ButSmazClick();

    // The source's current row changed (the grid moved); the target follows.
    void NastavRadek1(int radek);
    // Positions Query2 on the row that corresponds to Query1's current row.
    void SynchronizujCil();

private:
    void prohlizej(const std::vector<std::string>& sql);
    void zmeneno();
    // Runs a button's work; a failure is shown and the program goes on (the
    // end of the program is passed on).
    void proved(const std::function<void()>& prace);

    std::unique_ptr<TWorld> svet_;
    std::unique_ptr<forest::TOvr98> zdroj_, cil_;
};

// Moves the data set to its row `radek` (from 0).
void NaRadek(platform::db::Dataset& data, int radek);

}  // namespace ostrel
