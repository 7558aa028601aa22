/*
 * Shows a TLesniMnozina set as a grid of texts: row 0 holds the titles, each further row stands
 * for one element, and the column settings say which property a column shows. PripravSloupce and
 * PouzijSloupce set up the columns, then ObnovRadky copies the property texts into the cells;
 * SetEditText changes a cell and ZapisBunkyDoPrvku carries differing cells back to the elements. A
 * cell that differs from its element's property therefore means an edit not yet written. Leaving
 * the grid or pressing Enter posts a text message to the companion element, which runs the
 * matching actions later and has the window repainted.
 */
#include "forest/model/U_Zobraz.h"

#include <algorithm>
#include <array>
#include <exception>

#include "forest/base/Casomira.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/EKursor.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "framework/VamirMessage.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace txt = platform::text;
namespace gfx = platform::gfx;

namespace forest {

FP_DEFINE_CLASS(TStringGridMujElement)

namespace {

// The tallest a growing row gets (a safeguard; no text of a cell needs it).
constexpr int MaxVyskaRadku = 2000;
// The smallest font size shrinking goes to.
constexpr int NejmensiPismo = 7;
// Parts the lines within one cell's text; Rozvrhni cuts the text here and leaves the marker itself
// undrawn.
constexpr std::string_view KonecRadku = "@$&";

// Font height in pixels for a size in points, negative as GDI-style fonts give the character
// height; the 36 is half of 72 and rounds the quotient. Size 10 at 96 dpi: (960 + 36) / 72 = 13,
// so -13.
int Vyska(int velikost, int dpi) { return -((velikost * dpi + 36) / 72); }

// Lays the text out from the upper edge down and draws it when asked;
// answers the height reached (past the lower edge once it is passed).
int Rozvrhni(gfx::Canvas& platno, int levy, int pravy, std::string_view text, std::uint8_t zarovnani,
             int dolni, int horni, bool kreslit) {
    // The comparisons with this width are strict, so a line exactly this wide already goes to the
    // wrapping branch.
    const int sirka = pravy - levy - 1;
    const int vyskaRadku = platno.textHeight("I");
    int y = horni;
    for (;;) {
        const std::size_t konec = text.find(KonecRadku);
        const std::string_view radek = text.substr(0, konec);
        const int w = platno.textWidth(radek);
        if (w < sirka) {
            if (kreslit) {
                int x = levy;
                if (zarovnani == 1) x = pravy - w - platno.textWidth("I");
                else if (zarovnani == 2) x = levy + (pravy - levy - w) / 2;
                platno.textOut(x, y, radek);
            }
            y += vyskaRadku;
        } else {
            // Wrapped at blanks, each part at the left edge.
            std::string cast;
            std::string_view zbytek = radek;
            // Stops once the lower edge is passed: the rest of the text stays undrawn, and the y
            // already beyond dolni tells the caller that it did not fit.
            while (y <= dolni) {
                const std::size_t mezera = zbytek.find(' ');
                const std::string_view slovo = zbytek.substr(0, mezera);
                std::string delsi = cast.empty() ? std::string(slovo) : cast + " " + std::string(slovo);
                const bool posledni = mezera == std::string_view::npos;
                // A word is taken into an empty part even when it is too wide by itself. Without
                // that the loop would draw empty parts and never get past the word.
                if (cast.empty() || platno.textWidth(delsi) < sirka) {
                    cast = std::move(delsi);
                    if (!posledni) {
                        zbytek.remove_prefix(mezera + 1);
                        continue;
                    }
                    if (kreslit) platno.textOut(levy, y, cast);
                    y += vyskaRadku;
                    break;
                }
                // The part is full, so it goes out without the word just tried. That word has not
                // been removed from zbytek, and the next pass takes it as the first of a new part.
                if (kreslit) platno.textOut(levy, y, cast);
                y += vyskaRadku;
                cast.clear();
            }
        }
        if (konec == std::string_view::npos || y > dolni) break;
        text.remove_prefix(konec + KonecRadku.size());
    }
    return y;
}

// Decides whether an edited text may go into a cell. A column without settings takes anything, a
// MaxDelka of 0 or less sets no limit, and an empty text passes whatever the type, so a value can
// be cleared.
bool TextVyhovuje(const TVlastnostiSloupcu* sloupec, const std::string& text) {
    if (!sloupec) return true;
    if (sloupec->MaxDelka > 0 && txt::length(text) > static_cast<std::size_t>(sloupec->MaxDelka)) return false;
    if (text.empty()) return true;
    switch (sloupec->TypHodnoty) {
    case 'I':
        return JeCeleCislo(text);
    case 'A':
        return JenPismenaMezeryPomlcky(text);
    case 'F': {
        if (!IsFloatDotOrComma(text)) return false;
        const std::size_t carka = text.find_first_of(".,");
        // Counts what follows the first point or comma: "12,345" has 6 - 2 - 1 = 3 decimals and is
        // refused when MaxDesetin is 2. A MaxDesetin of 0 or less leaves the decimals unlimited.
        return sloupec->MaxDesetin <= 0 || carka == std::string::npos ||
               text.size() - carka - 1 <= static_cast<std::size_t>(sloupec->MaxDesetin);
    }
    default:
        return true;
    }
}

// The plan-tree element that holds the set, when it does.
TLesniPrvek* VlastnikMnoziny(TLesniMnozina& mnozina) {
    for (int i = 0; i < mnozina.GetOwnersCount(); ++i)
        if (auto* prvek = dynamic_cast<TLesniPrvek*>(mnozina.GetOwner(i))) return prvek;
    // Null sends SmazAktualniRadek down its other path, where the element is freed instead of
    // being handed to OdeberRadek.
    return nullptr;
}

}  // namespace

// Turns system colours into fixed values, so the drawing does not depend on the desktop's colour
// scheme. The three named colours have to be tested first, because the general test below would
// turn them silver as well.
TColor BarvaKresleni(TColor barva) {
    if (barva == cl3DLight) return gfx::RGB(227, 227, 227);
    if (barva == clInfoBk) return gfx::RGB(255, 255, 225);
    if (barva == clBtnFace) return gfx::RGB(240, 240, 240);
    if (gfx::IsSystemColor(barva)) return gfx::clSilver;
    return barva;
}

void NastavPismo(gfx::Canvas& platno, const PismoMrizky& pismo) {
    platno.font.name = pismo.jmeno;
    // Derived from the dpi of the canvas in use, so one PismoMrizky gives the same size in points
    // on canvases of different resolution.
    platno.font.height = Vyska(pismo.velikost, platno.dpiY());
    platno.font.color = pismo.barva;
    // The whole style set is replaced, so bold type left from an earlier cell does not carry over.
    platno.font.style = pismo.tucne ? gfx::StyleBit(gfx::fsBold) : gfx::TFontStyles{0};
}

// The reverse of Vyska, rounded to the nearest point: a height of -13 at 96 dpi gives (936 + 48) /
// 96 = 10. A height of 0 counts as size 10, and the dpi is kept at 1 or more because it is the
// divisor.
int VelikostPisma(const gfx::Canvas& platno) {
    const int h = std::abs(platno.font.height);
    const int dpi = std::max(1, platno.dpiY());
    return h == 0 ? 10 : (h * 72 + dpi / 2) / dpi;
}

// Draws the text and answers whether it ended above the lower edge. With zmensovat the layout is
// first run without drawing, one point smaller each time, down to NejmensiPismo. A text that still
// does not fit is drawn as far as there is room and the answer is false, which KresliData uses to
// let the row grow.
bool KresliTextVBunce(gfx::Canvas& platno, int levy, int pravy, std::string_view text, std::uint8_t zarovnani,
                      bool zmensovat, int dolni, int horni) {
    const gfx::Font puvodni = platno.font;
    if (zmensovat) {
        int velikost = VelikostPisma(platno);
        while (velikost > NejmensiPismo && Rozvrhni(platno, levy, pravy, text, zarovnani, dolni, horni, false) > dolni)
            platno.font.height = Vyska(--velikost, platno.dpiY());
    }
    // This run also measures the last size the loop stepped down to, since the loop ends at
    // NejmensiPismo without trying it.
    const bool vejde = Rozvrhni(platno, levy, pravy, text, zarovnani, dolni, horni, true) <= dolni;
    // The shrinking changed the canvas's own font, so the caller's font is put back before
    // returning.
    platno.font = puvodni;
    return vejde;
}

// One string shared by all grids of the program and handed out by reference; Exit overwrites it
// with the name of the control just left.
std::string& PosledniOpustenyOvladac() {
    static std::string ovladac;
    return ovladac;
}

// --- The companion element ---------------------------------------------------------------

void TStringGridMujElement::HandleMessage(TVamirMessage*& message, bool& handled) {
    // Other messages, and text messages with another code, go to the base class. The accepted ones
    // read "kind,control", as PoEntru and Exit post them.
    auto* zprava = dynamic_cast<TVamirTextMessage*>(message);
    if (!zprava || zprava->GetMessage() != KodZpravy) {
        inherited::HandleMessage(message, handled);
        return;
    }
    handled = true;
    const std::string& text = zprava->Text;
    const std::size_t carka = text.find(',');
    const std::string druh = text.substr(0, carka);
    // Split at the first comma: "PoExitu,G#VEK" gives the kind "PoExitu" and the control "G#VEK".
    // Without a comma the control's name is empty.
    const std::string ovladac = carka == std::string::npos ? std::string() : text.substr(carka + 1);
    bool probehla = false;
    // For "PoEntruIExitu" both branches run, the exit action before the entry action. A flag whose
    // branch is not taken keeps the result of an earlier message.
    if (druh == "PoExitu" || druh == "PoEntruIExitu") {
        ProbehlyAkcePoExitu = AkcePoExitu(ovladac);
        probehla = probehla || ProbehlyAkcePoExitu;
    }
    if (druh == "PoEntru" || druh == "PoEntruIExitu") {
        ProbehlyAkcePoEntru = AkcePoEntru(ovladac);
        probehla = probehla || ProbehlyAkcePoEntru;
    }
    // Repaints just when an action ran. The grid may be null here because its destructor cuts the
    // link, and a grid may have no window.
    if (probehla && Mrizka && Mrizka->okno()) Mrizka->okno()->PrekresliFormular();
}

// --- The grid ------------------------------------------------------------------------------

TStringGridMujModel::TStringGridMujModel(std::string jmeno)
    : jmeno_(std::move(jmeno)), spolecnik_(std::make_unique<TStringGridMujElement>()) {
    spolecnik_->Mrizka = this;
    // The smallest grid is one column and the title row. Both setters refuse to go lower, so index
    // 0 exists in the cells, widths and heights throughout the grid's life.
    SetColCount(1);
    SetRowCount(1);
}

TStringGridMujModel::~TStringGridMujModel() {
    // Messages still queued for the companion are dropped once it is gone.
    spolecnik_->Mrizka = nullptr;
}

void TStringGridMujModel::NastavMnozinu(TLesniMnozina* mnozina) {
    TLesniMnozina* dosud = mnozina_.get();
    // Column settings hold property indexes of one element class, so they survive only a change to
    // another set of the same class, compared by the address of its class info. Otherwise
    // PripravSloupce has to build new ones. The rows stay as they are until ObnovRadky runs.
    if (!mnozina || !dosud || &mnozina->TridaPrvku() != &dosud->TridaPrvku()) sloupce_.reset();
    mnozina_ = mnozina;
}

// Takes over ownership of ready-made settings. They show after PouzijSloupce; PripravSloupce then
// returns at once, so PoVytvoreniSloupcu is not called for them.
void TStringGridMujModel::NastavSloupce(std::unique_ptr<TVlastnostiSloupcuMN> sloupce) {
    sloupce_ = std::move(sloupce);
}

void TStringGridMujModel::PripravSloupce() {
    if (sloupce_) return;
    TLesniMnozina* mnozina = Mnozina();
    if (!mnozina) return;
    sloupce_ = std::make_unique<TVlastnostiSloupcuMN>(mnozina->TridaPrvku());
    // Called between creating and applying the settings, so whatever it changes in them still
    // reaches the titles, widths and order of the columns.
    PoVytvoreniSloupcu();
    PouzijSloupce();
}

void TStringGridMujModel::PouzijSloupce() {
    if (!sloupce_) return;
    // Has to come first: the number of visible columns and each IndexSloupce are read below.
    sloupce_->PrecislujSloupce();
    SetColCount(std::max(1, sloupce_->PocetViditelnych));
    // Clears the links of the previous layout. A position that no visible column claims stays
    // null, and KresliBunku draws it as an empty area.
    std::fill(nastaveni_.begin(), nastaveni_.end(), fw::Weak<TVlastnostiSloupcu>());
    for (TElement* clen : sloupce_->Members()) {
        auto* sloupec = dynamic_cast<TVlastnostiSloupcu*>(clen);
        if (!sloupec || !sloupec->Viditelny || sloupec->IndexSloupce < 0 || sloupec->IndexSloupce >= ColCount())
            continue;
        const int c = sloupec->IndexSloupce;
        SetCell(c, 0, sloupec->Titulek);
        sirky_[static_cast<std::size_t>(c)] = sloupec->Sirka;
        nastaveni_[static_cast<std::size_t>(c)] = sloupec;
    }
    Rozmery();
}

// Brings the rows into line with the set: collects the members to show, binds them to rows, then
// refreshes the cell texts. Without a set just the title row is left.
void TStringGridMujModel::ObnovRadky() {
    TLesniMnozina* mnozina = Mnozina();
    if (!mnozina) {
        SetRowCount(1);
        Rozmery();
        return;
    }
    std::vector<TElement*> zobrazene;
    zobrazene.reserve(mnozina->MemberCount());
    const fw::ClassInfo& trida = mnozina->TridaPrvku();
    for (TElement* clen : mnozina->Members()) {
        if (!clen || !clen->Is(trida)) continue;
        if (Filtrovane) {
            // With the filter on, a member that is not a TObecnyLesniPrvek carries no Zobrazen
            // flag and is left out.
            auto* prvek = dynamic_cast<TObecnyLesniPrvek*>(clen);
            if (!prvek || !prvek->Zobrazen) continue;
        }
        zobrazene.push_back(clen);
    }
    // The extra one is the title row: three shown members make four rows, and member i sits in row
    // i + 1.
    const int pocet = 1 + static_cast<int>(zobrazene.size());
    if (pocet != RowCount()) SetRowCount(pocet);
    for (std::size_t i = 0; i < zobrazene.size(); ++i)
        if (prvky_[i + 1].get() != zobrazene[i]) prvky_[i + 1] = zobrazene[i];
    // A value of -1 means the title row has no height of its own.
    if (PrvniRadaHeigth != -1) {
        vysky_[0] = PrvniRadaHeigth;
        if (RowCount() > 1) pevneRadky_ = 1;
    }

    // Property indexes are looked up once per column rather than per cell; -1 marks a column
    // without settings, whose cells are left alone.
    std::vector<int> indexy(static_cast<std::size_t>(ColCount()), -1);
    for (std::size_t c = 0; c < indexy.size(); ++c)
        if (TVlastnostiSloupcu* sloupec = nastaveni_[c].get()) indexy[c] = sloupec->IndexProperty;
    TElement* aktualni = AktualniPrvekGridu();
    for (int r = 1; r < RowCount(); ++r) {
        TElement* prvek = prvky_[static_cast<std::size_t>(r)].get();
        std::vector<std::string>& radek = bunky_[static_cast<std::size_t>(r)];
        bool zmena = false;
        for (std::size_t c = 0; c < indexy.size(); ++c) {
            if (indexy[c] < 0) continue;
            std::string text = GetPropAsStringByIndex(prvek, indexy[c]);
            if (text != radek[c]) {
                radek[c] = std::move(text);
                zmena = true;
            }
        }
        // Drawing can only make a row taller, so a changed row goes back to the default height and
        // grows again as far as its new text needs.
        if (zmena && RostouciRadky) vysky_[static_cast<std::size_t>(r)] = vychoziVyska_;
        // SetLRow is used because rows further down may still hold old texts. A guarded SelectCell
        // could see them as edits and write them over the newer values in the elements.
        if (prvek && prvek == aktualni && radek_ != r) SetLRow(r);
    }
    // Asks the next MouseMove to scroll the selected row into view.
    DrzetRowVOknePoMnozineDoGridu = true;
    Rozmery();
    ZpracujUdalosti();
}

void TStringGridMujModel::ZajistiVlastnostiAObnov() {
    TLesniMnozina* mnozina = Mnozina();
    if (!mnozina) {
        SetRowCount(1);
        Rozmery();
        return;
    }
    // Walks a copy of the member list, because adding or removing members during the calls would
    // invalidate iteration over the original. It runs before ObnovRadky so that the texts are read
    // afterwards.
    for (TElement* clen : std::vector<TElement*>(mnozina->Members())) ZajistiVlastnosti(clen);
    ObnovRadky();
    ZpracujUdalosti();
}

// Covers the whole grid below the titles, not just the selected cell. Cells that have gone stale
// count as edits too, so after elements change elsewhere ObnovRadky has to run before this does.
void TStringGridMujModel::ZapisBunkyDoPrvku() {
    for (int r = 1; r < RowCount(); ++r) {
        for (int c = 0; c < ColCount(); ++c) {
            // Looked up anew for every cell: a written value may change the rows.
            TElement* prvek = PrvekRadku(r);
            TVlastnostiSloupcu* sloupec = SloupecBunky(c);
            if (!prvek || !sloupec) continue;
            const std::string& text = Cell(c, r);
            // An equal text is not set again, so passing through a cell does not touch the
            // property.
            if (GetPropAsStringByIndex(prvek, sloupec->IndexProperty) != text)
                SetPropFromStringByIndex(prvek, sloupec->IndexProperty, text);
        }
    }
}

void TStringGridMujModel::SmazAktualniRadek() {
    // Remembered because ObnovRadky below can move radek_.
    const int radek = radek_;
    TElement* prvek = PrvekRadku(radek);
    TLesniMnozina* mnozina = Mnozina();
    if (radek < 1 || !prvek) return;
    if (mnozina && VlastnikMnoziny(*mnozina)) {
        // A stored row goes into the deleted twin, where the savers delete it.
        OdeberRadek(prvek);
    } else if (mnozina && JePrvkemMnoziny(mnozina, prvek)) {
        // The set must not keep pointing to an element that is about to be freed.
        if (mnozina->AktualniPrvek() == prvek) mnozina->SetAktualniPrvek(nullptr);
        mnozina->FreeElement(prvek);
    }
    ObnovRadky();
    // Selects the row that moved up into the gap, or the last one. Deleting row 5 of a grid with 6
    // rows leaves 5, so min(5, 4) selects row 4.
    radek_ = std::min(radek, RowCount() - 1);
    if (okno_) okno_->Prekresli();
}

void TStringGridMujModel::UdrzRadekVOkne() {
    if (okno_) okno_->UdrzRadekVOkne();
}

// Answers 0, the title row's index, when there is no current element or it is not among the shown
// rows. It asks the set itself and ignores the override that AktualniPrvekGridu prefers.
int TStringGridMujModel::RadekAktualnihoPrvku() const {
    TLesniMnozina* mnozina = Mnozina();
    TElement* aktualni = mnozina ? mnozina->AktualniPrvek() : nullptr;
    if (!aktualni) return 0;
    for (int r = 1; r < RowCount(); ++r)
        if (prvky_[static_cast<std::size_t>(r)].get() == aktualni) return r;
    return 0;
}

int TStringGridMujModel::SloupecProperty(std::string_view jmenoProperty) const {
    int vysledek = -1;
    if (!sloupce_) return vysledek;
    const std::string hledane = txt::upper(jmenoProperty);
    // The search ignores case and does not stop at a match, so of several columns with the same
    // property the last one counts; -1 means none.
    for (TElement* clen : sloupce_->Members())
        if (auto* sloupec = dynamic_cast<TVlastnostiSloupcu*>(clen);
            sloupec && txt::upper(sloupec->JmenoProperty) == hledane)
            vysledek = sloupec->IndexSloupce;
    return vysledek;
}

TElement* TStringGridMujModel::AktualniPrvekGridu() const {
    // An element set as override takes precedence over the current element of the set.
    if (TElement* prepis = prepis_.get()) return prepis;
    TLesniMnozina* mnozina = Mnozina();
    return mnozina ? mnozina->AktualniPrvek() : nullptr;
}

void TStringGridMujModel::NastavMalyVzhled() {
    SetDefaultRowHeight(18);
    // The call above has given the title row 18 as well; this height reaches it at the next
    // ObnovRadky.
    PrvniRadaHeigth = 12;
    Ploche = true;
    editor_ = true;
    RezimVyberu = 0;
    TitleColor = clBtnFace;
    TitleFont = {"Small Fonts", 7, false, clBlack};
    pevneSloupce_ = 0;
    Rozmery();
}

// Moves to a row on the program's behalf: while the flag is down, SelectCell neither writes cells
// back nor runs the exit action. The guard object raises the flag again even if an exception
// leaves the function.
void TStringGridMujModel::SetLRow(int radek) {
    struct Hlidani {
        bool& priznak;
        ~Hlidani() { priznak = true; }
    } hlidani{hlidatZmenuRadku_};
    hlidatZmenuRadku_ = false;
    SelectCell(sloupec_, radek);
}

bool TStringGridMujModel::KontrolovatSdileni() const {
    TLesniMnozina* mnozina = Mnozina();
    return mnozina && mnozina->KontrolovatSdileni;
}

void TStringGridMujModel::SetKontrolovatSdileni(bool kontrolovat) {
    if (TLesniMnozina* mnozina = Mnozina()) mnozina->KontrolovatSdileni = kontrolovat;
}

// A grid without a set counts as read-only.
bool TStringGridMujModel::PouzeCteni() const {
    TLesniMnozina* mnozina = Mnozina();
    return !mnozina || mnozina->GetPouzeCteni();
}

// Switches editing together with the lock of the set. The variable krok names the step in
// progress, so that the message shown after an exception tells how far the switch got; the
// exception goes no further.
void TStringGridMujModel::SetPouzeCteni(bool pouzeCteni) {
    std::string krok = "začátek";
    try {
        TLesniMnozina* mnozina = Mnozina();
        if (mnozina && pouzeCteni) {
            krok = "uvolnění zámku";
            mnozina->SetPouzeCteni(true);
            krok = "zpracování zpráv";
            ZpracujUdalosti();
            krok = "vypnutí editace";
            editace_ = false;
            if (sloupec_ > 1) {
                --sloupec_;
                if (okno_) okno_->Prekresli();
            }
        } else if (mnozina) {
            krok = "zpracování zpráv";
            ZpracujUdalosti();
            krok = "zabrání zámku";
            mnozina->SetPouzeCteni(false);
            krok = "zpracování zpráv po zabrání";
            ZpracujUdalosti();
            // Taking the lock may fail without an exception, so the set is asked again, and
            // editing starts only if it really left read-only mode.
            if (!mnozina->GetPouzeCteni()) editace_ = true;
        } else if (editace_) {
            krok = "vypnutí editace bez množiny";
            editace_ = false;
            vzdyEditor_ = false;
        }
    } catch (const std::exception&) {
        platform::ui::message("Pozor v TStringGridMuj.SetPouzeCteni  " + krok);
    }
}

void TStringGridMujModel::SetColCount(int pocet) {
    pocet = std::max(1, pocet);
    for (auto& radek : bunky_) radek.resize(static_cast<std::size_t>(pocet));
    sirky_.resize(static_cast<std::size_t>(pocet), 64);
    nastaveni_.resize(static_cast<std::size_t>(pocet));
    // std::clamp needs a lower bound no greater than the upper one, hence the min: with one fixed
    // column and a single column the bounds are min(1, 0) = 0 and 0.
    sloupec_ = std::clamp(sloupec_, std::min(pevneSloupce_, pocet - 1), pocet - 1);
}

void TStringGridMujModel::SetRowCount(int pocet) {
    pocet = std::max(1, pocet);
    // New rows get as many cells as there are widths, which keeps the cells rectangular.
    bunky_.resize(static_cast<std::size_t>(pocet), std::vector<std::string>(sirky_.size()));
    prvky_.resize(static_cast<std::size_t>(pocet));
    vysky_.resize(static_cast<std::size_t>(pocet), vychoziVyska_);
    // The title row is fixed only when a data row follows it. This keeps the lower bound of the
    // clamp below within range and moves the selection from row 0 to 1 once data appears.
    pevneRadky_ = pocet > 1 ? 1 : 0;
    radek_ = std::clamp(radek_, pevneRadky_, pocet - 1);
}

void TStringGridMujModel::SetColWidth(int sloupec, int sirka) {
    if (sloupec < 0 || sloupec >= ColCount()) return;
    sirky_[static_cast<std::size_t>(sloupec)] = sirka;
    Rozmery();
}

void TStringGridMujModel::SetRowHeight(int radek, int vyska) {
    if (radek < 0 || radek >= RowCount()) return;
    vysky_[static_cast<std::size_t>(radek)] = vyska;
    Rozmery();
}

void TStringGridMujModel::SetDefaultRowHeight(int vyska) {
    vychoziVyska_ = vyska;
    // Overwrites heights set for single rows, grown rows and the title row alike.
    std::fill(vysky_.begin(), vysky_.end(), vyska);
    Rozmery();
}

// Outside the grid it answers a shared empty string, so the reference is valid there too. A
// reference to a real cell holds until the grid is resized or the cell changes.
const std::string& TStringGridMujModel::Cell(int sloupec, int radek) const {
    static const std::string prazdny;
    if (sloupec < 0 || radek < 0 || sloupec >= ColCount() || radek >= RowCount()) return prazdny;
    return bunky_[static_cast<std::size_t>(radek)][static_cast<std::size_t>(sloupec)];
}

void TStringGridMujModel::SetCell(int sloupec, int radek, std::string text) {
    if (sloupec < 0 || radek < 0 || sloupec >= ColCount() || radek >= RowCount()) return;
    bunky_[static_cast<std::size_t>(radek)][static_cast<std::size_t>(sloupec)] = std::move(text);
}

TElement* TStringGridMujModel::PrvekRadku(int radek) const {
    if (radek < 1 || radek >= RowCount()) return nullptr;
    return prvky_[static_cast<std::size_t>(radek)].get();
}

TVlastnostiSloupcu* TStringGridMujModel::SloupecBunky(int sloupec) const {
    if (sloupec < 0 || sloupec >= ColCount()) return nullptr;
    return nastaveni_[static_cast<std::size_t>(sloupec)].get();
}

bool TStringGridMujModel::EditorViditelny() const {
    // Row 1 is demanded besides pevneRadky_ because a grid of titles alone has no fixed rows, and
    // its title must not be edited.
    return editace_ && (editor_ || vzdyEditor_) && radek_ >= 1 && radek_ >= pevneRadky_ &&
           sloupec_ >= pevneSloupce_;
}

// Builds the name under which actions and cursor jumps are looked up: grid "G" and property "VEK"
// give "G#VEK".
std::string TStringGridMujModel::JmenoOvladace(int sloupec) const {
    return jmeno_ + "#" + TVlastnostiSloupcu::JmenoProperty_(SloupecBunky(sloupec));
}

std::string TStringGridMujModel::TextPrvku(int sloupec, int radek) const {
    TElement* prvek = PrvekRadku(radek);
    TVlastnostiSloupcu* nastaveni = SloupecBunky(sloupec);
    // Falling back to the cell's own text makes the comparisons in PoEntru and SelectCell come out
    // equal for titles and empty rows, so these do not count as edited.
    if (!prvek || !nastaveni) return Cell(sloupec, radek);
    return GetPropAsStringByIndex(prvek, nastaveni->IndexProperty);
}

// --- Drawing -------------------------------------------------------------------------------

bool TStringGridMujModel::Zvyraznena(int sloupec, int radek) const {
    switch (RezimVyberu) {
    case 1:
        return sloupec == sloupec_ && radek == radek_;
    case 2:
        return radek == radek_;
    case 3:
        return sloupec == sloupec_;
    default:
        return false;
    }
}

void TStringGridMujModel::KresliBunku(gfx::Canvas& platno, int sloupec, int radek, TRect obdelnik) {
    platno.pen = {};
    if (radek == 0) {
        platno.brush = {BarvaKresleni(TitleColor), gfx::bsSolid};
        platno.fillRect(obdelnik);
        NastavPismo(platno, TitleFont);
        // A clear brush keeps the text output from painting its own background over the fill.
        platno.brush.style = gfx::bsClear;
        KresliTextVBunce(platno, obdelnik.Left + 2, obdelnik.Right, Cell(sloupec, 0), 2, true, obdelnik.Bottom,
                         obdelnik.Top + 1);
        return;
    }
    if (!PrvekRadku(radek) || !SloupecBunky(sloupec)) {
        platno.brush = {BarvaKresleni(cl3DLight), gfx::bsSolid};
        platno.fillRect(obdelnik);
        return;
    }
    KresliData(platno, sloupec, radek, obdelnik);
}

// Draws a data cell, repeating the whole drawing while the row grows. The text is first shrunk to
// the smallest font; if it still does not fit and RostouciRadky is on, row and rectangle gain 2
// pixels and the cell is painted afresh, up to MaxVyskaRadku.
void TStringGridMujModel::KresliData(gfx::Canvas& platno, int sloupec, int radek, TRect obdelnik) {
    TElement* prvek = PrvekRadku(radek);
    TVlastnostiSloupcu* nastaveni = SloupecBunky(sloupec);
    const bool zvyraznena = Zvyraznena(sloupec, radek) && okno_ && okno_->JeAktivni();
    bool narostla = false;
    for (;;) {
        const TColor pozadi = zvyraznena ? clNavy : BarvaVlastnosti(prvek, nastaveni->JmenoProperty);
        platno.pen = {};
        platno.brush = {BarvaKresleni(pozadi), gfx::bsSolid};
        platno.fillRect(obdelnik);
        const int sirka = obdelnik.Right - obdelnik.Left;
        const int vyska = obdelnik.Bottom - obdelnik.Top;
        if (const int znacky = PocetZnacek(prvek, nastaveni->JmenoProperty); znacky > 0) {
            // The mark is a red wedge over the right fifth, full height at the edge and narrowing
            // inwards. A cell 100 wide and 20 high at the origin gives the corners (100,0),
            // (80,4), (80,16) and (100,20).
            const int x = obdelnik.Left + sirka * 8 / 10;
            const std::array<gfx::TPoint, 4> pas = {{{obdelnik.Right, obdelnik.Top},
                                                     {x, obdelnik.Top + vyska * 2 / 10},
                                                     {x, obdelnik.Top + vyska * 8 / 10},
                                                     {obdelnik.Right, obdelnik.Bottom}}};
            platno.pen.color = clRed;
            platno.brush = {clRed, gfx::bsSolid};
            platno.polygon(pas);
            NastavPismo(platno, {"Small Fonts", 7, false, clBlack});
            platno.brush.style = gfx::bsClear;
            platno.textOut(x, obdelnik.Top, std::to_string(znacky));
        }
        // Set after the mark, which leaves its own small font on the canvas.
        NastavPismo(platno, Pismo);
        if (zvyraznena) platno.font.color = clYellow;
        platno.brush.style = gfx::bsClear;
        const bool vejde = KresliTextVBunce(platno, obdelnik.Left + 2, obdelnik.Right, Cell(sloupec, radek),
                                            nastaveni->Zarovnani, true, obdelnik.Bottom, obdelnik.Top + 1);
        int& vyskaRadku = vysky_[static_cast<std::size_t>(radek)];
        if (vejde || !RostouciRadky || vyskaRadku >= MaxVyskaRadku) break;
        vyskaRadku += 2;
        obdelnik.Bottom += 2;
        narostla = true;
    }
    // The window is told once, after the final height is known, not at each 2-pixel step.
    if (narostla) Rozmery();
}

// --- Input ---------------------------------------------------------------------------------

bool TStringGridMujModel::SetEditText(int sloupec, int radek, const std::string& text) {
    if (radek < 1 || radek >= RowCount() || sloupec < 0 || sloupec >= ColCount()) return false;
    TElement* prvek = PrvekRadku(radek);
    TVlastnostiSloupcu* nastaveni = SloupecBunky(sloupec);
    if (text != Cell(sloupec, radek) && prvek && nastaveni) {
        NastavBarvuVlastnosti(prvek, nastaveni->JmenoProperty, clAqua);
        if (auto* lesni = dynamic_cast<TObecnyLesniPrvek*>(prvek)) lesni->SetBylEditovan(true);
    }
    // A refused text leaves the cell as it was. A column without settings accepts any text.
    if (!TextVyhovuje(nastaveni, text)) {
        ZvukChyby();
        return false;
    }
    // Changes the cell alone; the element receives the value at the next ZapisBunkyDoPrvku.
    SetCell(sloupec, radek, text);
    return true;
}

char32_t TStringGridMujModel::KeyPress(char32_t znak, std::string_view upravovany, int vybrano) {
    TVlastnostiSloupcu* nastaveni = SloupecBunky(sloupec_);
    // The selected part is subtracted because typing replaces it: with MaxDelka 3, "123" and one
    // character selected, 3 - 1 = 2 still leaves room. Keys below '0' pass, among them Backspace
    // and Enter, which must work in a full cell.
    if (nastaveni && nastaveni->MaxDelka > 0 && znak >= U'0' &&
        static_cast<long>(txt::length(upravovany)) - vybrano >= nastaveni->MaxDelka)
        return 0;
    bool spotrebovan = false;
    if (znak == U'$') {
        TElement* prvek = PrvekRadku(radek_);
        if (prvek && nastaveni) {
            const TColor barva = BarvaVlastnosti(prvek, nastaveni->JmenoProperty);
            // Switches the property's mark: aqua becomes yellow, any other colour becomes aqua.
            NastavBarvuVlastnosti(prvek, nastaveni->JmenoProperty, barva == clAqua ? clYellow : clAqua);
            if (auto* lesni = dynamic_cast<TObecnyLesniPrvek*>(prvek)) lesni->SetBylEditovan(true);
        }
        spotrebovan = true;
        if (okno_) okno_->Prekresli();
    } else if (znak == U'\r' && !vzdyEditor_) {
        // Enter shows or hides the editor.
        if (editace_) editor_ = !editor_;
        // Set even when editing is off, so Enter still moves on to the next control. With
        // vzdyEditor_ on, this branch is skipped and Enter goes back to the caller unchanged.
        spotrebovan = true;
    }
    if (!spotrebovan) return znak;
    PoEntru();
    return 0;
}

void TStringGridMujModel::PoEntru() {
    StartCasomiru();
    // Must come before the write, which makes the two texts equal. The flag lets SelectCell still
    // recognise the edit and run the exit action when the cursor moves.
    if (TextPrvku(sloupec_, radek_) != Cell(sloupec_, radek_)) Editovano = true;
    ZapisBunkyDoPrvku();
    TLesniMnozina* mnozina = Mnozina();
    if (TElement* prvek = PrvekRadku(radek_); mnozina && prvek) mnozina->SetAktualniPrvek(prvek);
    const std::string ovladac = JmenoOvladace(sloupec_);
    // The first query for a target is made before the immediate action runs; the second, with 1,
    // follows it and is made only if the first gave nothing.
    std::string cil = CilSkoku(ovladac, 0);
    spolecnik_->PostTextMessage(TStringGridMujElement::KodZpravy, "PoEntruIExitu," + ovladac, spolecnik_.get());
    // An action that ran may have changed the elements, so the rows are read again before the
    // cursor moves.
    if (AkcePoEntruIhned(ovladac).probehla) ZajistiVlastnostiAObnov();
    if (cil.empty()) cil = CilSkoku(ovladac, 1);
    // Without cursor rules the cursor goes one column to the right; in the last column the target
    // is empty.
    if (cil == ZadnaPravidlaKurzoru) cil = sloupec_ + 1 < ColCount() ? JmenoOvladace(sloupec_ + 1) : std::string();
    posledniCil_ = cil;
    if (okno_) okno_->PresunNaOkynko(cil, true);
}

void TStringGridMujModel::MouseDown(int x, int y) {
    mysX_ = x;
    mysY_ = y;
    VybiraloSe = true;
}

void TStringGridMujModel::MouseMove() {
    // Acts once after ObnovRadky has raised the flag; later mouse moves leave the user's scrolling
    // alone.
    if (!DrzetRowVOknePoMnozineDoGridu) return;
    UdrzRadekVOkne();
    DrzetRowVOknePoMnozineDoGridu = false;
}

// Moves the selection after finishing the cell being left: an edit is written back and its exit
// action run directly, not through a message. Fixed cells and positions outside the grid are
// ignored.
void TStringGridMujModel::SelectCell(int sloupec, int radek) {
    if (sloupec < pevneSloupce_ || radek < pevneRadky_ || sloupec >= ColCount() || radek >= RowCount()) return;
    int krok = 1;
    try {
        if (TextPrvku(sloupec_, radek_) != Cell(sloupec_, radek_) || Editovano) {
            krok = 2;
            // Lowered before the write and the action, so that a nested SelectCell does not take
            // the same flag for a new edit.
            Editovano = false;
            if (hlidatZmenuRadku_) {
                krok = 3;
                if (editace_) ZapisBunkyDoPrvku();
                krok = 4;
                AkcePoExitu(JmenoOvladace(sloupec_));
            }
        }
    } catch (const std::exception& e) {
        // The step number tells what failed: 1 comparing, 2 clearing the flag, 3 writing back, 4
        // the exit action. After the message the selection moves all the same.
        platform::ui::message(" V SelectCell " + jmeno_ + " je chyba číslo " + std::to_string(krok) + " hláška:" +
                              e.what() + " ColCount=" + std::to_string(ColCount()) +
                              " RowCount=" + std::to_string(RowCount()) + " Col=" + std::to_string(sloupec_) +
                              " Row=" + std::to_string(radek_) + " IndexProperty=" +
                              std::to_string(TVlastnostiSloupcu::IndexProperty_(SloupecBunky(sloupec_))));
    }
    sloupec_ = sloupec;
    radek_ = radek;
    if (okno_) okno_->Prekresli();
}

void TStringGridMujModel::Exit() {
    const std::string ovladac = JmenoOvladace(sloupec_);
    PosledniOpustenyOvladac() = ovladac;
    TLesniMnozina* mnozina = Mnozina();
    if (TElement* prvek = PrvekRadku(radek_); mnozina && prvek) mnozina->SetAktualniPrvek(prvek);
    if (editace_) ZapisBunkyDoPrvku();
    // Two messages are posted, first for the control just left and then for the grid as a whole.
    // Being queued, their actions run after Exit has written the cells.
    spolecnik_->PostTextMessage(TStringGridMujElement::KodZpravy, "PoExitu," + ovladac, spolecnik_.get());
    spolecnik_->PostTextMessage(TStringGridMujElement::KodZpravy, "PoExitu," + jmeno_, spolecnik_.get());
}

void TStringGridMujModel::ZpracujUdalosti() { platform::ui::processEvents(); }

void TStringGridMujModel::Rozmery() {
    // A grid without a window keeps its sizes and has nobody to tell.
    if (okno_) okno_->ZmenaRozmeru();
}

}  // namespace forest
