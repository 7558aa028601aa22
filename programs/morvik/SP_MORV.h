#pragma once
// What the main window of morvik does, without the window: the forest unit
// whose management-set sets are edited, the five grids bound to those sets
// with their columns, the row buttons, the removal of a management set, the
// sorting, the two column modes of the species grid, the import of an old
// MRV.POM and the save sequence on closing.  The Qt form TFSp_MORV
// (ui/SP_MORV.h) shows the grids and calls these.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/model/U_Zobraz.h"
#include "framework/Elements.h"

class TWorld;

namespace forest {
class TLesniCelek;
}

namespace morvik {

// A grid column: the property, its caption ("@$&" breaks the line) and width.
struct SloupecMrv {
    std::string vlastnost;
    std::string titulek;
    int sirka = 33;
};

// A grid of one management-set set: only the listed columns are shown, their
// texts centred; the species grid also follows the set's column mode.
class MrizkaMrv : public forest::TStringGridMujModel {
public:
    MrizkaMrv(std::string jmeno, std::vector<SloupecMrv> sloupce);
    const std::vector<SloupecMrv>& SeznamSloupcu() const { return sloupce_; }
    // The columns hidden in each mode of the species grid: in the combined
    // mode these, in the separate mode the combined column.
    void NastavSkryvaneVRezimu(std::vector<std::string> oddelene, std::string spolecny);
    // Shows the columns of the mode (the combined column when true) and lays
    // the columns out again.
    void NastavRezimSloupcu(bool dohromady);
    void PoVytvoreniSloupcu() override;

private:
    void viditelnost();

    std::vector<SloupecMrv> sloupce_;
    std::vector<std::string> oddelene_;
    std::string spolecny_;
    bool dohromady_ = true;
};

// The appearance of the five grids: row height 18, title row 45 pixels,
// flat, title font "MS Sans Serif" 8 points bold navy on the button face.
void NastavVzhled(forest::TStringGridMujModel& mrizka);
// Appends a new member named by the number of members before it, redraws
// and selects the last row (nothing without a set).
void PridejRadek(forest::TStringGridMujModel& mrizka);
// Appends a copy of the current row's member, redraws and selects the last row.
void ZkopirujRadek(forest::TStringGridMujModel& mrizka);
// Sorts the set's members by the integer property and redraws.
void SetridRadky(forest::TStringGridMujModel& mrizka, std::string_view vlastnost, bool vzestupne);
// Removes the current row's member (never the title row) and redraws.
void UberRadek(forest::TStringGridMujModel& mrizka);

class SpMorv {
public:
    // FormCreate: the world and the five grids with their columns.
    SpMorv();
    ~SpMorv();
    SpMorv(const SpMorv&) = delete;
    SpMorv& operator=(const SpMorv&) = delete;

    // The grids in the order they are built.
    enum Mrizka { HSZasah, HospSoub, LesTyp, SpecPodHS, DrKtg, PocetMrizek };
    MrizkaMrv& Grid(Mrizka m) { return *mrizky_[m]; }
    // Hands the grid over to the window that shows it (the core keeps using it).
    std::unique_ptr<MrizkaMrv> PredejMrizku(Mrizka m);

    // FormShow: the unit opens its data source (the user chooses the data
    // set; its tables open for writing) and reads its first compartment, the
    // sets are loaded from the management-set folder when it holds
    // HsMrv.Vmr, the unit is registered in the world's object model and the
    // grids are bound.
    void FormShow();
    forest::TLesniCelek* Celek() const { return celek_.get(); }
    TWorld* Svet() const { return svet_.get(); }

    // Binds the grids to the container's current sets and applies the
    // column mode; nothing before the unit exists.
    void PropojMrizky();
    // The column mode of the species grid (combined categories and statutes).
    bool KtgZvlStDohromady() const;
    void NastavKtgZvlStDohromady(bool dohromady);

    // The row buttons.
    void ButPridRadLTClick() { PridejRadek(Grid(LesTyp)); }
    void ButUbRadLTClick() { UberRadek(Grid(LesTyp)); }
    void ButPridRadHSClick() { PridejRadek(Grid(HospSoub)); }
    void ButUbRadHSClick() { UberRadek(Grid(HospSoub)); }
    void ButCopRadHSClick() { ZkopirujRadek(Grid(HospSoub)); }
    void ButPridRadKtgDrClick() { PridejRadek(Grid(DrKtg)); }
    void ButUbRadKtgDrClick() { UberRadek(Grid(DrKtg)); }
    void ButZkopRadDrKtgClick() { ZkopirujRadek(Grid(DrKtg)); }
    void ButPridHSZasahClick() { PridejRadek(Grid(HSZasah)); }
    void ButZkopHSZasahClick() { ZkopirujRadek(Grid(HSZasah)); }
    void ButPridSpPodmClick() { PridejRadek(Grid(SpecPodHS)); }
    void ButUbSpPodmClick() { UberRadek(Grid(SpecPodHS)); }
    void ButZkopSpPodmClick() { ZkopirujRadek(Grid(SpecPodHS)); }
    // Removes the management set of the current code row: its number is
    // emptied in every decision row, an emptied first column takes the
    // row's first filled column, and the code row goes.
    void ButUbHSZasahClick();
    // "Proveď kontrolu": the check, then the grids are bound again.
    void Button1Click();
    // Sorting: decision rows then species rows (Button2, ButSetr), or the
    // other way round (ButSetr1).
    void Button2Click();
    void ButSetr1Click();
    // "Načti z původního textového MRV.POM".
    void Button3Click();

    // FormClose: asks "Má se uložit nastavení Morvik ?"; on "Ano" runs the
    // save sequence.  Answers whether it saved.
    bool FormClose();
    // The save sequence under one guard: the grids' cells into the sets,
    // the five model files, the check, the model files again, MRV.POM,
    // MRV.TXT, TAB_HS and "Ulozeno do číselníku tab_HS."; any error ends
    // it with "Pozor MRV není uložen správně".  Answers whether it ran through.
    bool Uloz();

private:
    std::unique_ptr<TWorld> svet_;
    std::array<std::unique_ptr<MrizkaMrv>, PocetMrizek> vlastni_;
    std::array<MrizkaMrv*, PocetMrizek> mrizky_{};
    std::array<std::unique_ptr<forest::TLesniMnozina>, PocetMrizek> prazdne_;
    // Owned by the world's object model.
    fw::Weak<forest::TLesniCelek> celek_;
};

}  // namespace morvik
