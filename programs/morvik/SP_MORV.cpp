/*
 * Runs the editing of the management-set tables behind the window. The constructor builds the
 * grids over empty sets, FormShow creates the forest unit and loads its tables, and PropojMrizky
 * ties the grids to the sets in the unit's container. The button handlers change those sets
 * directly and then redraw. PropojMrizky has to follow a step that replaces or normalises the
 * sets, or the grids show old content. Saving first takes the grids' cells into the members, then
 * checks them and writes the files and TAB_HS.
 */
#include "programs/morvik/SP_MORV.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <stdexcept>

#include "forest/base/LesCisVam.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/unit/E_lesCel.h"
#include "framework/Worlds.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"
#include "programs/morvik/UMrv.h"

namespace morvik {

using forest::TLesniMnozina;
using forest::TStringGridMujModel;
using forest::TVlastnostiSloupcu;
namespace ui = platform::ui;

// --- The grids -------------------------------------------------------------------------------

MrizkaMrv::MrizkaMrv(std::string jmeno, std::vector<SloupecMrv> sloupce)
    : TStringGridMujModel(std::move(jmeno)), sloupce_(std::move(sloupce)) {}

// This only stores the names; they act at the next viditelnost. A grid that never gets a combined
// column name has no modes, and viditelnost leaves its columns alone.
void MrizkaMrv::NastavSkryvaneVRezimu(std::vector<std::string> oddelene, std::string spolecny) {
    oddelene_ = std::move(oddelene);
    spolecny_ = std::move(spolecny);
}

void MrizkaMrv::PoVytvoreniSloupcu() {
    forest::TVlastnostiSloupcuMN* sloupce = Sloupce();
    if (!sloupce) return;
    // All columns start hidden, so a property of the set that is not in sloupce_ stays out of the
    // grid. A listed name without a matching column is skipped.
    for (TElement* clen : sloupce->Members())
        if (auto* s = dynamic_cast<TVlastnostiSloupcu*>(clen)) s->Viditelny = false;
    for (const SloupecMrv& popis : sloupce_) {
        TVlastnostiSloupcu* s = sloupce->Sloupec(popis.vlastnost);
        if (!s) continue;
        s->Viditelny = true;
        s->Titulek = popis.titulek;
        s->Sirka = popis.sirka;
        s->Zarovnani = 2;
    }
    // This comes last because the loop above has just shown every listed column, including those
    // the current mode hides.
    viditelnost();
}

// The combined column and the separate ones are always opposites: with dohromady_ true, Ktg_ZvlSt
// is shown and KtgMrv, ZvlStMRV and the rest are hidden.
void MrizkaMrv::viditelnost() {
    forest::TVlastnostiSloupcuMN* sloupce = Sloupce();
    if (!sloupce || spolecny_.empty()) return;
    if (TVlastnostiSloupcu* s = sloupce->Sloupec(spolecny_)) s->Viditelny = dohromady_;
    for (const std::string& jmeno : oddelene_)
        if (TVlastnostiSloupcu* s = sloupce->Sloupec(jmeno)) s->Viditelny = !dohromady_;
}

// The flag is stored first because viditelnost reads it; the layout and the rows are then rebuilt
// from the new visibility. The grid may have no window yet, in which case nothing is redrawn.
void MrizkaMrv::NastavRezimSloupcu(bool dohromady) {
    dohromady_ = dohromady;
    viditelnost();
    PouzijSloupce();
    ObnovRadky();
    if (okno()) okno()->Prekresli();
}

void NastavVzhled(TStringGridMujModel& m) {
    m.SetDefaultRowHeight(18);
    m.PrvniRadaHeigth = 45;
    m.Ploche = true;
    m.TitleColor = forest::clBtnFace;
    m.TitleFont = {"MS Sans Serif", 8, true, forest::clNavy};
    m.RezimVyberu = 1;
    m.RostouciRadky = true;
    m.SetFixedCols(0);
    m.SetEditace(true);
}

namespace {

void prekresli(TStringGridMujModel& m) {
    m.ZajistiVlastnostiAObnov();
    if (m.okno()) m.okno()->Prekresli();
}

void naPosledni(TStringGridMujModel& m) {
    // Row 0 is the title row, so a count of 1 means there is no data row to select. With three
    // members the count is 4 and row 3 is selected.
    if (m.RowCount() > 1) m.SetLRow(m.RowCount() - 1);
    if (m.okno()) m.okno()->Prekresli();
}

}  // namespace

void PridejRadek(TStringGridMujModel& m) {
    TLesniMnozina* mnozina = m.Mnozina();
    if (!mnozina) return;
    mnozina->NovyPrvekVzdy(std::to_string(mnozina->PocetPrvku()));
    // The refresh must precede naPosledni, which works from the row count and would otherwise miss
    // the new member.
    prekresli(m);
    naPosledni(m);
}

void ZkopirujRadek(TStringGridMujModel& m) {
    TLesniMnozina* mnozina = m.Mnozina();
    if (!mnozina) return;
    auto* vzor = dynamic_cast<forest::TObecnyLesniPrvek*>(m.PrvekRadku(m.Row()));
    // A row without a member, or with one of another class, ends here and the set stays as it was.
    if (!vzor) return;
    forest::TObecnyLesniPrvek* kopie = vzor->VytvorKopii();
    kopie->SetName(std::to_string(mnozina->PocetPrvku()));
    mnozina->AddElement(kopie);
    prekresli(m);
    naPosledni(m);
}

void SetridRadky(TStringGridMujModel& m, std::string_view vlastnost, bool vzestupne) {
    TLesniMnozina* mnozina = m.Mnozina();
    if (!mnozina) return;
    // The set itself is reordered, not just its view, so MRV.POM and MRV.TXT list the rows in this
    // order too.
    mnozina->SetridPodleCiselneProperty(vlastnost, vzestupne);
    prekresli(m);
}

void UberRadek(TStringGridMujModel& m) { m.SmazAktualniRadek(); }

// --- The window's work -------------------------------------------------------------------------

namespace {

// The numbering starts at 0 and serves both property and caption: the prefix "SlLesTyp" with "lt"
// gives SlLesTyp0 captioned lt0, then SlLesTyp1 captioned lt1.
std::vector<SloupecMrv> sloupceLesTypu(const char* predpona, const char* titulek) {
    std::vector<SloupecMrv> v;
    for (int n = 0; n < forest::PocetSloupcuMrv; ++n)
        v.push_back({predpona + std::to_string(n), titulek + std::to_string(n), 33});
    return v;
}

// These names must equal the property names in the DrKtg column list below, since viditelnost
// silently passes over a name it does not find.
const std::vector<std::string> kOddeleneSloupce = {
    "KtgMrv",  "ZvlStMRV", "EVLmrv", "POmrv", "CHKOmrv", "CHKO_Zmrv", "NPmrv",
    "NP_Zmrv", "NPPmrv",   "NPRmrv", "PPmrv", "PRmrv",   "SCHUmrv"};

}  // namespace

SpMorv::SpMorv() {
    svet_ = std::make_unique<TWorld>();
    SetWorld(svet_.get());

    vlastni_[HSZasah] = std::make_unique<MrizkaMrv>(
        "StGrmHSZasahMrv", std::vector<SloupecMrv>{{"CISLO_HS", "Číslo@$&HS", 49},
                                                   {"NAZEV_HS", "Název@$&hosp.souboru", 280},
                                                   {"HOSP_ZP", "Hosp.@$&způs.", 49},
                                                   {"MZD", "MZD@$&%", 63},
                                                   {"OBMYTI", "Obmýtí", 63},
                                                   {"OBN_DOBA", "Obnovní@$&doba", 63},
                                                   {"POC_PROR", "Počátek@$&prořez.", 63},
                                                   {"POC_PROB", "Počátek@$&probír.", 63},
                                                   {"POC_MYTKLID", "Počátek@$&mýtního@$&klidu", 63},
                                                   {"ODVOZ_TEZ", "Odvození@$&těžeb", 63}});
    std::vector<SloupecMrv> hs{{"CisRad1", "Čis.řád.", 54}};
    for (SloupecMrv& s : sloupceLesTypu("SlHospSoub", "hs")) hs.push_back(std::move(s));
    vlastni_[HospSoub] = std::make_unique<MrizkaMrv>("StGrmHospSoubMrv", std::move(hs));
    vlastni_[LesTyp] =
        std::make_unique<MrizkaMrv>("StGrmLesTypMrv", sloupceLesTypu("SlLesTyp", "lt"));
    vlastni_[SpecPodHS] = std::make_unique<MrizkaMrv>(
        "StGrmSpecPodHSMrv", std::vector<SloupecMrv>{{"UrciHS", "Zpusob určení HS", 210},
                                                     {"PodminHS", "Podmínka pro přepsání HS", 511},
                                                     {"MinZastoupHS", "Min % HS", 140}});
    vlastni_[DrKtg] = std::make_unique<MrizkaMrv>(
        "StGrmDrKtgMrv", std::vector<SloupecMrv>{{"CisRadku", "Č.řádku", 49},
                                                 {"Ktg_ZvlSt", "Kategorie a zvláštní statut", 210},
                                                 {"KtgMrv", "Kategorie", 105},
                                                 {"ZvlStMRV", "Zvl.statut", 105},
                                                 {"EVLmrv", "EVL", 35},
                                                 {"POmrv", "PO", 21},
                                                 {"CHKOmrv", "CHKO", 35},
                                                 {"CHKO_Zmrv", "CHKO@$&Z", 42},
                                                 {"NPmrv", "NP", 21},
                                                 {"NP_Zmrv", "NP@$&Z", 21},
                                                 {"NPPmrv", "NPP", 35},
                                                 {"NPRmrv", "NPR", 35},
                                                 {"PPmrv", "PP", 21},
                                                 {"PRmrv", "PR", 21},
                                                 {"SCHUmrv", "SCHU", 35},
                                                 {"ZkrDrev", "Zkratky dřevin", 511},
                                                 {"DrevPodpur", "Dřevin podporující HS", 140}});
    // The pair is set before the columns are prepared further down, so that the first layout
    // already follows the mode.
    vlastni_[DrKtg]->NastavSkryvaneVRezimu(kOddeleneSloupce, "Ktg_ZvlSt");

    for (int i = 0; i < PocetMrizek; ++i) {
        // The plain pointer stays valid for Grid() after PredejMrizku has moved the ownership to
        // the window.
        mrizky_[i] = vlastni_[i].get();
        NastavVzhled(*mrizky_[i]);
    }
    // The captions of these two grids have no line break, so one text line is enough. The heights
    // must be set after NastavVzhled, which puts 45 everywhere.
    mrizky_[HospSoub]->PrvniRadaHeigth = 17;
    mrizky_[LesTyp]->PrvniRadaHeigth = 17;
    mrizky_[LesTyp]->Pismo = {"MS Sans Serif", 7, true, forest::clBlack};

    // The columns are built from an empty set of each member class, which
    // the container's sets of the same class then keep.
    prazdne_[HSZasah] = std::make_unique<forest::TCisHsMN>();
    prazdne_[HospSoub] = std::make_unique<forest::THospSoubMrvMN>();
    prazdne_[LesTyp] = std::make_unique<forest::TLesTypMrvMN>();
    prazdne_[SpecPodHS] = std::make_unique<forest::TSpecPodHSMrvMN>();
    prazdne_[DrKtg] = std::make_unique<forest::TDrKtgMrvMN>();
    for (int i = 0; i < PocetMrizek; ++i) {
        mrizky_[i]->NastavMnozinu(prazdne_[i].get());
        mrizky_[i]->PripravSloupce();
        mrizky_[i]->ObnovRadky();
    }
}

// The grids let go of their sets before the unit that holds those sets is freed. This goes through
// the plain pointers, so a grid handed out by PredejMrizku must still exist when this runs.
SpMorv::~SpMorv() {
    for (MrizkaMrv* m : mrizky_)
        if (m) m->NastavMnozinu(nullptr);
    // The weak pointer is null when no unit was created or it has already gone, so the model is
    // asked to free only a living one.
    if (forest::TLesniCelek* celek = celek_.get()) svet_->GetObjectModel()->FreeElement(celek);
    if (World() == svet_.get()) SetWorld(nullptr);
}

// Only the ownership moves; Grid() goes on working. A second call for the same grid answers an
// empty pointer.
std::unique_ptr<MrizkaMrv> SpMorv::PredejMrizku(Mrizka m) { return std::move(vlastni_[m]); }

void SpMorv::FormShow() {
    auto* celek = new forest::TLesniCelek();
    svet_->GetObjectModel()->AddElement(celek);
    celek_ = celek;
    // The setting is shared, not part of the unit, so it has to be changed before the source is
    // opened.
    forest::Ovr98Nastaveni().JenCteni = false;
    celek->OtevriZdroj(true, std::string(), false);
    // Without a chosen source no compartment is read, yet the grids are still bound to the unit's
    // sets below.
    if (celek->DruhZdroje() != forest::ZdrojZadny) celek->NactiPrvniOddeleni();
    const std::string slozka = celek->MRVNazev();
    if (!slozka.empty()) {
        // With an error code the existence test answers false for an unreachable folder instead of
        // throwing, and the tables are then simply not loaded.
        std::error_code chyba;
        if (std::filesystem::exists(platform::fs::toNative(slozka + "\\HsMrv.Vmr"), chyba))
            celek->CiselVamir()->NactiRozhodovaciTabulky(slozka, true);
    }
    PropojMrizky();
}

bool SpMorv::KtgZvlStDohromady() const {
    forest::TLesniCelek* celek = celek_.get();
    forest::TDrKtgMrvMN* dk = celek ? celek->CiselVamir()->DrKtgMrvMN() : nullptr;
    // Without a unit or a species set the answer is the combined mode, the same default as in
    // MrizkaMrv.
    return dk ? dk->GetKTGaZvlStDohromady() : true;
}

void SpMorv::NastavKtgZvlStDohromady(bool dohromady) {
    forest::TLesniCelek* celek = celek_.get();
    if (forest::TDrKtgMrvMN* dk = celek ? celek->CiselVamir()->DrKtgMrvMN() : nullptr)
        dk->SetKTGaZvlStDohromady(dohromady);
    // The mode is kept in the set, not here; PropojMrizky reads it back and passes it to the grid.
    PropojMrizky();
}

void SpMorv::PropojMrizky() {
    forest::TLesniCelek* celek = celek_.get();
    if (!celek) return;
    forest::TCiselVamir* k = celek->CiselVamir();
    // The order matters: the columns are prepared from the set just bound, and the rows are
    // refreshed once the columns exist.
    auto navaz = [](MrizkaMrv& m, TLesniMnozina* mnozina) {
        m.NastavMnozinu(mnozina);
        m.PripravSloupce();
        m.ZajistiVlastnostiAObnov();
        if (m.okno()) m.okno()->Prekresli();
    };
    navaz(Grid(HSZasah), k->CisHsMN());
    navaz(Grid(LesTyp), k->LesTypMrvMN());
    navaz(Grid(SpecPodHS), k->SpecPodHSMrvMN());
    navaz(Grid(DrKtg), k->DrKtgMrvMN());
    // While its columns were prepared the grid still used its previous mode, so the mode stored in
    // the set is applied afterwards.
    Grid(DrKtg).NastavRezimSloupcu(KtgZvlStDohromady());
    navaz(Grid(HospSoub), k->HospSoubMrvMN());
}

void SpMorv::ButUbHSZasahClick() {
    forest::TLesniCelek* celek = celek_.get();
    auto* kod = dynamic_cast<forest::TCisHs*>(Grid(HSZasah).PrvekRadku(Grid(HSZasah).Row()));
    if (!celek || !kod) return;
    const std::int64_t n = kod->CISLO_HS;
    // Only the digits count, so "45 a" reads as 45 and an empty text as 0. The cap of 2^40 keeps
    // the next multiplication by ten within 64 bits however long the text is.
    auto cislo = [](const std::string& text) {
        std::int64_t v = 0;
        for (char c : text)
            if (c >= '0' && c <= '9')
                v = std::min<std::int64_t>(v * 10 + (c - '0'), std::int64_t{1} << 40);
        return v;
    };
    int poradi = 0;
    if (TLesniMnozina* radky = celek->CiselVamir()->HospSoubMrvMN()) {
        for (TElement* clen : radky->Members()) {
            auto* r = dynamic_cast<forest::THospSoubMrv*>(clen);
            if (!r) continue;
            ++poradi;
            for (int c = 0; c < forest::PocetSloupcuMrv; ++c)
                if (cislo(r->SlHospSoub(c)) == n) r->SetSlHospSoub(c, std::string());
            // The first filled column is copied, not moved: removing 45 from the cells 45, empty,
            // 47 leaves 47, empty, 47. A row whose first cell was empty beforehand is filled in
            // the same way.
            if (!r->SlHospSoub(0).empty()) continue;
            bool nalezen = false;
            for (int c = 1; c < forest::PocetSloupcuMrv && !nalezen; ++c)
                if (!r->SlHospSoub(c).empty()) {
                    r->SetSlHospSoub(0, r->SlHospSoub(c));
                    nalezen = true;
                }
            // The row is kept even when no cell is filled; the user is only told its position,
            // counted from 1.
            if (!nalezen)
                ui::message("V tabulce HS na řádku " + std::to_string(poradi) +
                            " není  vyplněn žádný HS.");
        }
    }
    // The cells were changed in the members, past the grid, so this grid needs its own redraw; the
    // code row goes only now, after its number has been cleared everywhere.
    prekresli(Grid(HospSoub));
    UberRadek(Grid(HSZasah));
}

void SpMorv::Button1Click() {
    if (forest::TLesniCelek* celek = celek_.get()) KontrolujMrv(*celek);
    // The check strips blanks, changes letter case and sorts the code rows, so the grids are bound
    // again to show the result.
    PropojMrizky();
}

void SpMorv::Button2Click() {
    SetridRadky(Grid(HospSoub), "CisRad1", true);
    SetridRadky(Grid(DrKtg), "CisRadku", true);
}

void SpMorv::ButSetr1Click() {
    SetridRadky(Grid(DrKtg), "CisRadku", true);
    SetridRadky(Grid(HospSoub), "CisRad1", true);
}

void SpMorv::Button3Click() {
    // A refused import answers false before it has touched a set, so there is nothing new to bind.
    if (forest::TLesniCelek* celek = celek_.get())
        if (NactiMrvPom(*celek)) PropojMrizky();
}

bool SpMorv::FormClose() {
    forest::DotazF1 dotaz;
    dotaz.titulek = "Dotaz na uložení.";
    dotaz.radky[0] = "Má se uložit nastavení Morvik ?";
    dotaz.aktivniAno = true;
    dotaz.zobrazAnoVsem = false;
    dotaz.zobrazNeVsem = false;
    // The answer false stands for both a declined and a failed save; a caller cannot tell them
    // apart from it.
    if (!forest::ZeptejSe(dotaz).ano) {
        ui::processEvents();
        return false;
    }
    return Uloz();
}

// Both conditions below throw into the handler at the end, which shows one fixed sentence instead
// of the exception's own text. Steps already done are not undone: an error in TAB_HS leaves the
// files written before it in place.
bool SpMorv::Uloz() {
    try {
        forest::TLesniCelek* celek = celek_.get();
        if (!celek) throw std::runtime_error("Není načten lesní celek.");
        const std::string slozka = celek->MRVNazev();
        if (slozka.empty()) throw std::runtime_error("Není známa složka hospodářských souborů.");
        // Text still held in the grids' cells must reach the members first, because everything
        // below reads the members only.
        for (Mrizka m : {LesTyp, HospSoub, DrKtg, SpecPodHS, HSZasah}) Grid(m).ZapisBunkyDoPrvku();
        forest::TCiselVamir& k = *celek->CiselVamir();
        k.UlozRozhodovaciTabulky(slozka);
        KontrolujMrv(*celek);
        // The check has altered the sets by now, so the model files are written a second time to
        // hold the same values as the reports and TAB_HS.
        k.UlozRozhodovaciTabulky(slozka);
        ZapisMrvPom(*celek, slozka);
        ZapisMrvTxt(*celek, slozka);
        ZapisTabulkuHS(*celek);
        ui::message("Ulozeno do číselníku tab_HS.");
        return true;
    } catch (const std::exception&) {
        ui::message("Pozor MRV není uložen správně");
        return false;
    }
}

}  // namespace morvik
