#pragma once
// The editable element grid: a forest set shown one member per row and one
// published property per column, every cell in its field-state colour.
//
// TStringGridMujModel is the grid without a window: the cells and the
// elements and column settings attached to them, the current cell, column
// widths and row heights, the editing switches, the checks of typed text,
// the '$' toggle of a field state, writing cell texts back into the
// elements, the cursor rules run on Enter, on leaving a cell and on leaving
// the grid, the read-only switch through the set's shared-write lock, and
// the drawing of one cell onto a canvas.  The window (forest/model/ui/
// U_Zobraz.h) paints the cells it describes and forwards keys and the mouse;
// what the model needs of it is the interface OknoMrizky.
//
// Cell (c, 0) is the title of column c (its TVlastnostiSloupcu attached),
// row r >= 1 shows the member attached to it; the text of cell (c, r) is the
// member's property at the column's property index.
//
//   TStringGridMujModel mrizka("Grid1");
//   mrizka.NastavMnozinu(etaz->DrevinaMN());
//   mrizka.PripravSloupce();
//   mrizka.ZajistiVlastnostiAObnov();
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/ELesObec.h"
#include "framework/Elements.h"
#include "platform/gfx/canvas.h"

class TVamirMessage;

namespace forest {

using platform::gfx::TRect;

// The face of buttons (the title row of the compact look).
inline constexpr TColor clBtnFace = static_cast<TColor>(0x8000000Fu);
using platform::gfx::clBlack;
using platform::gfx::clNavy;
// The colour a system colour is drawn in (the grid's system colours); other
// colours as they are.
TColor BarvaKresleni(TColor barva);

// A font of the grid: name, size in points, bold, colour.
struct PismoMrizky {
    std::string jmeno;
    int velikost = 10;
    bool tucne = false;
    TColor barva = clBlack;
};
// Makes the font the canvas's font, its size converted at the canvas's resolution.
void NastavPismo(platform::gfx::Canvas& platno, const PismoMrizky& pismo);
// The size in points of the canvas's font.
int VelikostPisma(const platform::gfx::Canvas& platno);

// Draws the text between the left and right edge from the upper edge down,
// in the canvas's font: "@$&" breaks the line; a line narrower than the
// cell is aligned (0 left, 1 right, 2 centred), a wider one is wrapped at
// blanks and drawn at the left edge, lines below the lower edge are not
// drawn.  With shrinking the font is made smaller one point at a time (not
// below 7) until the text fits; the canvas's font is given back afterwards.
// True when the text fits above the lower edge.
bool KresliTextVBunce(platform::gfx::Canvas& platno, int levy, int pravy, std::string_view text,
                      std::uint8_t zarovnani, bool zmensovat, int dolni, int horni);

// The control last left by a grid ("<grid name>#<property>"), program-wide;
// empty at start.
std::string& PosledniOpustenyOvladac();

// What the grid model asks of the window that shows it.
class OknoMrizky {
public:
    virtual ~OknoMrizky() = default;
    // The grid is its form's active control (only then is the selection drawn).
    virtual bool JeAktivni() { return false; }
    virtual void Prekresli() {}
    // Repaints the form the grid is on.
    virtual void PrekresliFormular() {}
    // Rows, columns or their sizes changed.
    virtual void ZmenaRozmeru() {}
    // Scrolls the current row into view.
    virtual void UdrzRadekVOkne() {}
    // Moves the focus to the control named by the target
    // ("<component>#<column property>" or a component name).
    virtual void PresunNaOkynko(const std::string& cil, bool rozbalit) {
        (void)cil;
        (void)rozbalit;
    }
};

class TStringGridMujModel;

// The grid's companion: receives the posted texts "PoExitu,<control>",
// "PoEntru,<control>" and "PoEntruIExitu,<control>" (code 10) and runs the
// actions of the cursor rules then, after the key handling has finished.
class TStringGridMujElement : public TOwnerElement {
    FP_CLASS(TStringGridMujElement, TOwnerElement)
public:
    // The code of the grid's text messages.
    static constexpr std::int32_t KodZpravy = 10;

    TStringGridMujModel* Mrizka = nullptr;
    bool ProbehlyAkcePoExitu = false;
    bool ProbehlyAkcePoEntru = false;

    void HandleMessage(TVamirMessage*& message, bool& handled) override;
};

class TStringGridMujModel {
public:
    explicit TStringGridMujModel(std::string jmeno = "StringGridMuj");
    virtual ~TStringGridMujModel();
    TStringGridMujModel(const TStringGridMujModel&) = delete;
    TStringGridMujModel& operator=(const TStringGridMujModel&) = delete;

    // The grid's (component) name: the first part of its controls' names.
    const std::string& Jmeno() const { return jmeno_; }
    void NastavJmeno(std::string jmeno) { jmeno_ = std::move(jmeno); }
    void NastavOkno(OknoMrizky* okno) { okno_ = okno; }
    OknoMrizky* okno() const { return okno_; }

    // --- what is shown
    TLesniMnozina* Mnozina() const { return mnozina_.get(); }
    // The set shown (not owned); the column set is built anew for it.
    void NastavMnozinu(TLesniMnozina* mnozina);
    TVlastnostiSloupcuMN* Sloupce() const { return sloupce_.get(); }
    // Takes over a column set made by the caller (null: none).
    void NastavSloupce(std::unique_ptr<TVlastnostiSloupcuMN> sloupce);

    // Without a column set: one for the set's member class, the hook, then
    // PouzijSloupce.
    virtual void PripravSloupce();
    // Called once the column set is built; forms hide and order columns here.
    virtual void PoVytvoreniSloupcu() {}
    // Renumbers the columns; one grid column per visible one with its
    // caption, width and setting.
    void PouzijSloupce();
    // Brings rows and cells in line with the set (see the source).
    void ObnovRadky();
    // Gives every member an attribute set, then ObnovRadky; pending events run.
    void ZajistiVlastnostiAObnov();
    // Writes every cell that differs from its element into the element.
    void ZapisBunkyDoPrvku();
    // Removes the current row's element from the set (a stored plan-tree row
    // into its deleted twin, any other freed) and keeps the row number.
    void SmazAktualniRadek();
    void UdrzRadekVOkne();
    // The row of the set's current element; 0 when none.
    int RadekAktualnihoPrvku() const;
    // The column of the property (case-insensitive, the last match); -1.
    int SloupecProperty(std::string_view jmenoProperty) const;
    // The override when set, else the set's current element, else null.
    TElement* AktualniPrvekGridu() const;
    void NastavPrepisAktualnihoPrvku(TElement* prvek) { prepis_ = prvek; }
    // The compact look of the data-entry forms.
    void NastavMalyVzhled();

    // The current row; writing moves it with the write-back of the cell
    // selection suppressed.
    int LRow() const { return radek_; }
    void SetLRow(int radek);
    bool KontrolovatSdileni() const;
    void SetKontrolovatSdileni(bool kontrolovat);
    // The set's read-only flag (true without a set); writing it takes or
    // gives up the set's write lock and switches editing accordingly.
    bool PouzeCteni() const;
    void SetPouzeCteni(bool pouzeCteni);

    // --- the grid
    int ColCount() const { return static_cast<int>(sirky_.size()); }
    int RowCount() const { return static_cast<int>(bunky_.size()); }
    void SetColCount(int pocet);
    void SetRowCount(int pocet);
    int FixedRows() const { return pevneRadky_; }
    int FixedCols() const { return pevneSloupce_; }
    void SetFixedCols(int pocet) { pevneSloupce_ = pocet; }
    int Col() const { return sloupec_; }
    int Row() const { return radek_; }
    int ColWidth(int sloupec) const { return sirky_.at(static_cast<std::size_t>(sloupec)); }
    void SetColWidth(int sloupec, int sirka);
    int RowHeight(int radek) const { return vysky_.at(static_cast<std::size_t>(radek)); }
    void SetRowHeight(int radek, int vyska);
    int DefaultRowHeight() const { return vychoziVyska_; }
    void SetDefaultRowHeight(int vyska);
    const std::string& Cell(int sloupec, int radek) const;
    void SetCell(int sloupec, int radek, std::string text);
    // The element of a data row, the setting of a column; null when none.
    TElement* PrvekRadku(int radek) const;
    TVlastnostiSloupcu* SloupecBunky(int sloupec) const;

    // Editing allowed (the set is writable); the editor shown in the
    // current cell; the editor always shown.
    bool Editace() const { return editace_; }
    void SetEditace(bool editace) { editace_ = editace; }
    bool EditorMode() const { return editor_; }
    void SetEditorMode(bool zobrazen) { editor_ = zobrazen; }
    bool VzdyEditor() const { return vzdyEditor_; }
    void SetVzdyEditor(bool vzdy) { vzdyEditor_ = vzdy; }
    // The editor is to be seen in the current cell now.
    bool EditorViditelny() const;

    // --- looks
    // 0 none, 1 the current cell, 2 the current row, 3 the current column.
    std::uint8_t RezimVyberu = 1;
    PismoMrizky Pismo{"Arial CE", 10, true, clBlack};
    PismoMrizky TitleFont{"Small Fonts", 7, false, clBlack};
    TColor TitleColor = clBtnFace;
    int PrvniRadaHeigth = -1;  // -1: the title row keeps its height
    bool Ploche = false;       // flat, single border
    bool RostouciRadky = false;
    bool Filtrovane = false;
    bool DrzetRowVOknePoMnozineDoGridu = false;
    bool VybiraloSe = false;
    bool Editovano = false;

    // Draws the cell into the rectangle.
    void KresliBunku(platform::gfx::Canvas& platno, int sloupec, int radek, TRect obdelnik);

    // --- input
    // A typed text for the cell: the field turns blue when it differs, then
    // the text is checked against the column's limits; a refused text beeps
    // and leaves the cell as it was.  Answers whether the text was taken.
    bool SetEditText(int sloupec, int radek, const std::string& text);
    // A typed character ('\r' Enter) with the editor's text and the length
    // of its selection: the length limit, the '$' toggle, the grid's own
    // handling of Enter and, when the key was consumed, the write-back and
    // the cursor rules.  Answers the character to pass on to the editor, 0
    // when it was consumed or dropped.
    char32_t KeyPress(char32_t znak, std::string_view upravovany = {}, int vybrano = 0);
    // A key went down; the mouse went down at (x, y) or moved.
    void KeyDown() { VybiraloSe = true; }
    void MouseDown(int x, int y);
    void MouseMove();
    // Moves the current cell (fixed cells are not selected): the write-back
    // and the exit actions of the cell left, then the move.
    void SelectCell(int sloupec, int radek);
    // The grid lost the focus.
    void Exit();
    // The jump target of the last Enter.
    const std::string& PosledniCil() const { return posledniCil_; }
    TStringGridMujElement* Spolecnik() const { return spolecnik_.get(); }

    // The control name of a column: "<grid name>#<column property>".
    std::string JmenoOvladace(int sloupec) const;

private:
    void PoEntru();
    // The text of the element's property shown in the column.
    std::string TextPrvku(int sloupec, int radek) const;
    void KresliData(platform::gfx::Canvas& platno, int sloupec, int radek, TRect obdelnik);
    bool Zvyraznena(int sloupec, int radek) const;
    void ZpracujUdalosti();
    void Rozmery();

    std::string jmeno_;
    OknoMrizky* okno_ = nullptr;
    fw::Weak<TLesniMnozina> mnozina_;
    std::unique_ptr<TVlastnostiSloupcuMN> sloupce_;
    fw::Weak<TElement> prepis_;
    std::unique_ptr<TStringGridMujElement> spolecnik_;
    int mysX_ = 0, mysY_ = 0;
    bool hlidatZmenuRadku_ = true;

    std::vector<std::vector<std::string>> bunky_;   // [row][column]
    std::vector<fw::Weak<TElement>> prvky_;          // per row
    std::vector<fw::Weak<TVlastnostiSloupcu>> nastaveni_;  // per column
    std::vector<int> sirky_;
    std::vector<int> vysky_;
    int vychoziVyska_ = 24;
    int pevneRadky_ = 0;
    int pevneSloupce_ = 0;
    int sloupec_ = 0;
    int radek_ = 0;
    bool editace_ = false;
    bool editor_ = false;
    bool vzdyEditor_ = false;
    std::string posledniCil_;
};

}  // namespace forest
