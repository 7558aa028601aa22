// Categories, special statuses, organisation levels and texts of a stand,
// the organisation id of a compartment, and the refills of protection codes
// and notes from the stand-category table of the code lists.
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/table.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;
namespace db = platform::db;

// --- Category and status sets ----------------------------------------------------------------

std::string TKategorie1MN::KategorieVcetnePrekryvu() { return SeznamHodnotProperty("KATEGORIE", "/"); }
std::string TKategorie1MN::KategorieVcetnePrekryvuSMezerama() { return SeznamHodnotProperty("KATEGORIE", " "); }

namespace {
// Frees the rows of the set and makes one row per piece of the text.
void nahradRadky(TLesniMnozina& mnozina, const fw::ClassInfo& trida, std::string_view vlastnost,
                 const std::string& text, std::string_view oddelovac) {
    // The old rows go before the empty test, so an empty text clears the set instead of leaving it
    // as it was.
    mnozina.UvolniPrvkyTridy(trida);
    if (text.empty()) return;
    // Both calls must get the same text and separator, or the names and the property values would
    // be cut into different pieces.
    mnozina.RozdelJmenaDoPrvku(text, oddelovac);
    mnozina.RozdelDoPrvku(vlastnost, text, oddelovac);
}
}  // namespace

// Takes the "/" form that KategorieVcetnePrekryvu gives, so a value that was read can be written
// back.
void TKategorie1MN::SetNovaKategorieVcetnePrekryvu(const std::string& text) {
    nahradRadky(*this, TKategorie1::staticClass(), "KATEGORIE", text, "/");
}

// Goes through the stand's HlavniKATEGORIE, so a first row of 31a or 31b can count as 31c here
// too. A row without a stand answers with its own category, an empty set with 0.
std::int32_t TKategorie1MN::KATEGORIEint() {
    TKategorie1* prvni = DlePoradi(0);
    if (!prvni) return 0;
    TPorost* por = prvni->OwnerPorost();
    return KategorieNaCislo(por ? por->HlavniKATEGORIE() : prvni->KATEGORIE);
}

bool TKategorie1MN::ObsahujeKategorii(const std::string& kategorie) {
    return JePrvekSHodnotouProperty(this, "KATEGORIE", kategorie);
}

std::string TZvlStMN::ZvlStVcetnePrekryvu() { return SeznamHodnotProperty("ZVL_STATUT", "/"); }

void TZvlStMN::SetNovaZvlStVcetnePrekryvu(const std::string& text) {
    nahradRadky(*this, TZvlSt::staticClass(), "ZVL_STATUT", text, "/");
}

// Puts the new statuses in front of the present rows and frees none: the old rows are taken out,
// the new ones are made, then the old ones are added again in their former order. Duplicates
// between new and old are not looked for.
void TZvlStMN::SetZvlStVcetnePrekryvuBezMazani(const std::string& text) {
    // A copy of the list, because RemoveElement changes the set while the loop walks it.
    const std::vector<TElement*> puvodni = Members();
    for (TElement* radek : puvodni) RemoveElement(radek);
    if (!text.empty()) {
        RozdelJmenaDoPrvku(text, "/");
        RozdelDoPrvku("ZVL_STATUT", text, "/");
    }
    // Coming back last matters: HlavniZVL_STATUT reads the row at position 0, which should now be
    // the first piece of the text. After an empty text the set is as before.
    for (TElement* radek : puvodni) AddElement(radek);
}

// Compares neighbours first and sorts only when some row has a smaller number than the one before
// it: 2, 5, 5, 7 stays untouched, while 2, 7, 5 stops at the third row and is sorted. With fewer
// than two rows it returns at once and the current row is not moved.
void TZvlStMN::SeradDleCisloZvlStInduktDopredu() {
    const std::size_t pocet = MemberCount();
    if (pocet < 2) return;
    bool mimoPoradi = false;
    for (std::size_t i = 1; i < pocet && !mimoPoradi; ++i) {
        auto* pred = JakoTrida<TZvlSt>(Member(i - 1));
        auto* tento = JakoTrida<TZvlSt>(Member(i));
        // A pair with a member that is not a TZvlSt counts as being in order.
        mimoPoradi = pred && tento && tento->CisloZvlStInduktDopredu() < pred->CisloZvlStInduktDopredu();
    }
    if (mimoPoradi) SetridPodleCiselneProperty("CisloZvlStInduktDopredu", true);
    // The first row becomes the current one even when nothing had to be sorted.
    SetAktualniPrvek(DlePoradi(0));
}

void TZvlStMN::SmazKromeModrych() {
    // Walks from the end, so that freeing a row does not shift the positions still to be visited.
    // Testing before the decrement also makes an empty set end at once, though the index is
    // unsigned. Rows whose ZVL_STATUT is coloured clAqua stay.
    for (std::size_t i = MemberCount(); i-- > 0;)
        if (auto* radek = JakoTrida<TZvlSt>(Member(i)); radek && BarvaVlastnosti(radek, "ZVL_STATUT") != clAqua)
            FreeElement(radek);
}

bool TZvlStMN::ObsahujeZvlSt(const std::string& status) {
    return JePrvekSHodnotouProperty(this, "ZVL_STATUT", status);
}

// --- Stand -----------------------------------------------------------------------------------

std::string TPorost::HlavniKATEGORIE() {
    // The first row's category, with one exception: 31a or 31b gives way to 31c when the plan has
    // VerzeProDolmsk1 set and some row of the stand holds 31c.
    TKategorie1MN* kategorie = Kategorie1MN();
    TKategorie1* prvni = kategorie->DlePoradi(0);
    if (!prvni) return {};
    const std::string hlavni = prvni->KATEGORIE;
    const std::string mala = txt::lower(hlavni);
    // Case is ignored only in the comparison: the first row's category is returned in its stored
    // spelling, while the replacement is the lower-case "31c".
    if (mala != "31a" && mala != "31b") return hlavni;
    auto* lhc = JakoTrida<TLHC>(NajdiVlastnikaTridy(TLHC::staticClass()));
    if (!lhc || !lhc->VerzeProDolmsk1) return hlavni;
    // Position does not matter for 31c: rows 31a, 10, 31c give "31c", rows 31a, 10 keep "31a".
    for (TElement* clen : kategorie->Members())
        if (auto* k = JakoTrida<TKategorie1>(clen); k && txt::lower(k->KATEGORIE) == "31c") return "31c";
    return hlavni;
}

std::string TPorost::HlavniZVL_STATUT() {
    TZvlSt* prvni = ZvlStMN()->DlePoradi(0);
    return prvni ? prvni->GetZVL_STATUT() : std::string();
}

// Turns the main category into a three-digit number as text. Two characters are multiplied by ten
// ("10" gives "100"); a third character adds its place in the alphabet. Any other length gives an
// empty text.
std::string TPorost::CisHlKATEG() {
    // Upper case comes first because the letter's code is used in the sum; UTF-32 makes the size a
    // count of characters, not bytes.
    const std::u32string znaky = txt::toUtf32(txt::upper(txt::trim(HlavniKATEGORIE())));
    const std::string text = txt::fromUtf32(znaky);
    if (znaky.size() == 2) return std::to_string(CeleCisloZTextu(text) * 10);
    // For "31a": 31 * 10 + 65 - 64 = 311, since "A" has the code 65.
    if (znaky.size() == 3)
        return std::to_string(CeleCisloZTextu(txt::substr(text, 0, 2)) * 10 + static_cast<std::int32_t>(znaky[2]) - 64);
    return {};
}

// Joins the levels with "$" in row order, so rows 12 and 5 give "12$5", the form SetORG_UROVEN
// takes apart again.
std::string TPorost::ORG_UROVEN() {
    std::string text;
    bool prvni = true;
    for (TElement* clen : Org_UrovenMN()->Members())
        if (auto* o = JakoTrida<TOrg_Uroven>(clen)) {
            text += (prvni ? "" : "$") + std::to_string(o->ORG_UROVEN);
            prvni = false;
        }
    return text;
}

// Replaces all the levels. The rows are freed before the blank test, so a blank text removes every
// level.
void TPorost::SetORG_UROVEN(const std::string& text) {
    TOrg_UrovenMN* urovne = Org_UrovenMN();
    urovne->UvolniPrvkyTridy(TOrg_Uroven::staticClass());
    if (txt::trim(text).empty()) return;
    std::size_t zacatek = 0;
    // Empty pieces make rows as well, so "1$$3" gives three rows and the 3 stays at level 3; a
    // closing "$" adds one last row. ORG_UROVENn relies on these positions.
    while (true) {
        const std::size_t konec = text.find('$', zacatek);
        const std::string kus = text.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
        urovne->NovyPrvek(kus);
        if (TOrg_Uroven* radek = urovne->Org_Uroven()) radek->ORG_UROVEN = CeleCisloZTextu(kus);
        if (konec == std::string::npos) break;
        zacatek = konec + 1;
    }
}

// Levels count from 1, rows from 0. A level without a row gives an empty text, which differs from
// a row holding 0.
std::string TPorost::ORG_UROVENn(int n) {
    TOrg_Uroven* radek = Org_UrovenMN()->DlePoradi(n - 1);
    return radek ? std::to_string(radek->ORG_UROVEN) : std::string();
}

// Sets one level and leaves the others alone. Missing lower levels are first filled with "0" rows:
// for n = 3 on a set of one row, one "0" row is added and the code then goes into a new third row.
// A blank code changes nothing, so this method cannot clear a level.
void TPorost::SetORG_UROVENn(int n, const std::string& kod) {
    if (txt::trim(kod).empty()) return;
    TOrg_UrovenMN* urovne = Org_UrovenMN();
    while (static_cast<int>(urovne->MemberCount()) < n - 1) urovne->NovyPrvek("0");
    // After the filling, the row either exists and is overwritten, or n is just one past the end
    // and a new row lands in the right place.
    TOrg_Uroven* radek = urovne->DlePoradi(n - 1);
    if (!radek) {
        urovne->NovyPrvek(kod);
        radek = urovne->Org_Uroven();
    }
    if (radek) radek->ORG_UROVEN = CeleCisloZTextu(kod);
}

namespace {

// ODD, DIL and POR of the stand as the stand-category table keys them.
struct KlicPorostu {
    std::string odd, dil, por;
    // True only when both the sub-compartment and the compartment were found; otherwise the three
    // texts stay empty.
    bool platny = false;
};

KlicPorostu klicPorostu(TPorost& por) {
    KlicPorostu k;
    TDilec* dil = por.OwnerDilec();
    TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
    if (!odd) return k;
    k.odd = std::to_string(odd->GetODD());
    k.dil = dil->GetDIL();
    k.por = por.GetPOR();
    k.platny = true;
    return k;
}

// Hands the stand's key and the category table to a look-up function of the code lists. A missing
// hub and an exception both give an empty text, so the caller cannot tell a failed look-up from a
// stand without an entry.
template <class F>
std::string zTabulkyPorostu(TPorost& por, F funkce) {
    tciselnik* hub = por.Ciselnik();
    if (!hub) return {};
    const KlicPorostu k = klicPorostu(por);
    try {
        return funkce(k.odd, k.dil, k.por, hub->Tb_PorKtg1());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

std::string TPorost::KategorieVcetnePrekryvu_zTabulkyPorostu() { return zTabulkyPorostu(*this, &KategoriePorostu); }
std::string TPorost::Texty_Z_KategPor() { return zTabulkyPorostu(*this, &PoznamkaPorostu); }
std::string TPorost::ZvlStVcetnePrekryvu_zTabulkyPorostu() { return zTabulkyPorostu(*this, &OrgUrovenPorostu); }

std::string TPorost::POR_TEXT_1Radek() {
    TStringListElement* radky = POR_TEXT();
    return radky->GetCount() > 0 ? radky->GetValueAt(0) : std::string();
}

// Lines are trimmed and joined with two blanks; a blank line in between still adds its two blanks.
std::string TPorost::POR_TEXT_Vse_BezZavin() {
    TStringListElement* radky = POR_TEXT();
    std::string text;
    for (int i = 0; i < radky->GetCount(); ++i) text += (i == 0 ? "" : "  ") + txt::trim(radky->GetValueAt(i));
    return text;
}

// Adds the ";"-separated notes of the category table that the stand's text does not have yet. With
// the text "a;b;" and the table's "b;c", the search runs in ";a;b;", finds ";b;", appends "c;" and
// stores "a;b;c;".
void TPorost::PridejTextyZKategPor() {
    const std::string texty = Texty_Z_KategPor();
    if (texty.empty()) return;
    std::string d = POR_TEXT_Vse();
    // The leading ";" gives the first note a separator on both sides, so that the search for ";x;"
    // can find it and matches whole notes, not parts of longer ones.
    if (!d.empty() && d.front() != ';') d = ";" + d;
    std::size_t zacatek = 0;
    while (true) {
        const std::size_t konec = texty.find(';', zacatek);
        const std::string x = texty.substr(zacatek, konec == std::string::npos ? std::string::npos : konec - zacatek);
        // The empty piece after a closing ";" is no text.
        if (!x.empty() && d.find(";" + x + ";") == std::string::npos) {
            // For an empty text the first added note gives ";x;", the same shape as a filled one,
            // so later pieces can be searched in it as well.
            if (d.empty()) d = ";";
            if (d.back() != ';') d += ";";
            d += x + ";";
        }
        if (konec == std::string::npos) break;
        zacatek = konec + 1;
    }
    // Takes off the helper sign in front; the closing ";" stays in the stored text.
    if (!d.empty() && d.front() == ';') d.erase(0, 1);
    SetPOR_TEXT_Vse(d);
}

// --- Stand group texts -------------------------------------------------------------------------

namespace {
// Without the mark the whole text comes back, which lets Poznamka_Text chain two cuts whether or
// not the marks are there.
std::string predZnackou(const std::string& text, std::string_view znacka) {
    const std::size_t i = text.find(znacka);
    return i == std::string::npos ? text : text.substr(0, i);
}
// The part after the first mark, cut before the other mark.
std::string zaZnackou(const std::string& text, std::string_view znacka, std::string_view jina) {
    const std::size_t i = text.find(znacka);
    // Here a missing mark means an empty part, unlike in predZnackou.
    if (i == std::string::npos) return {};
    return predZnackou(text.substr(i + znacka.size()), jina);
}
}  // namespace

// PSK_TEXT holds up to three texts in one string: a free note, then the parts behind the marks
// "NMD:" and "DTO:", in either order.
bool TPorostniSkupina::JePritomenNMD_DTO() const {
    return PSK_TEXT.view().find("NMD:") != std::string_view::npos || PSK_TEXT.view().find("DTO:") != std::string_view::npos;
}
// Two cuts in a row end the note at whichever mark comes first.
std::string TPorostniSkupina::Poznamka_Text() const { return predZnackou(predZnackou(PSK_TEXT, "NMD:"), "DTO:"); }
// From "x NMD:a DTO:b" this gives "a " with its blank, and DTO_Text gives "b". Passing the other
// mark as the end makes it work for the reversed order too.
std::string TPorostniSkupina::NMD_Text() const { return zaZnackou(PSK_TEXT, "NMD:", "DTO:"); }
std::string TPorostniSkupina::DTO_Text() const { return zaZnackou(PSK_TEXT, "DTO:", "NMD:"); }

// --- Compartment -------------------------------------------------------------------------------

std::int32_t TOddeleni::Id_z_Orgur() {
    // The id rests on the first stand of the first sub-compartment alone; without one it is 0.
    TDilec* dil = DilecDlePoradi(0);
    TPorost* por = dil ? dil->PorostDlePoradi(0) : nullptr;
    if (!por) return 0;
    TOrg_UrovenMN* urovne = por->Org_UrovenMN();
    TLHC* lhc = OwnerLHC();
    // For this source of data the first level is the whole id and the others are not read.
    if (lhc && lhc->PUVOD_DAT == "LHP 160") {
        TOrg_Uroven* prvni = urovne->DlePoradi(0);
        return prvni ? prvni->ORG_UROVEN : 0;
    }
    // Packs three levels into one number, three digits each for the second and third: levels 12, 3
    // and 45 give 12 * 1000000 + 3 * 1000 + 45 = 12003045. A missing level adds nothing. Levels
    // two and three have to stay below 1000, or they run into the one before.
    std::int64_t id = 0;
    std::int64_t rad = 1000000;
    for (int i = 0; i < 3; ++i, rad /= 1000)
        if (TOrg_Uroven* radek = urovne->DlePoradi(i)) id += radek->ORG_UROVEN * rad;
    return static_cast<std::int32_t>(id);
}

// --- Refills from the stand-category table ----------------------------------------------------

namespace {

// VlastniRadek takes the rows whose PskBzlJp equals the element's mark, Obecny those where that
// column is blank.
enum class Rezim { VlastniRadek, Obecny };

// The rows of the stand-category table that hold for an areal element, applied
// in the order: the stand's own rows (first those marked for the element,
// else the general ones), else the sub-compartment's, the compartment's or
// the unit's general rows.  `pouzij` applies the rows of the range in a mode
// and answers whether a row matched the element.
class RadkyKategoriiPorostu {
public:
    // Holds the table by reference, so the table must outlive this object. The mark is expected
    // without blanks, as Bere strips them from the table's side.
    RadkyKategoriiPorostu(db::Table& t, std::string znacka) : t_(t), znacka_(std::move(znacka)) {
        specOchr_ = t.fieldIndex("SpecOchr");
        pskBzlJp_ = t.fieldIndex("PskBzlJp");
    }

    // The range found last stays set on the table while `pouzij` runs, so `pouzij` has to read its
    // rows before another range is tried. Only its answer for VlastniRadek is used, to decide on
    // the general pass.
    template <class Pouzij>
    void Projdi(const KlicPorostu& k, Pouzij pouzij) {
        // Asks first whether the compartment has rows at all, over all its sub-compartments and
        // stands. If not, the narrower ranges are skipped and only the rows under compartment "0"
        // are tried.
        if (!Rozsah(k.odd, "", "", "Z", "z")) {
            if (Rozsah("0", "", "", "", "")) pouzij(Rezim::Obecny);
            return;
        }
        // Once the stand has rows of its own, the search ends here: the rows of the
        // sub-compartment or compartment are not used, even if neither mode finds a match.
        if (Rozsah(k.odd, k.dil, k.por, k.dil, k.por)) {
            if (!pouzij(Rezim::VlastniRadek)) pouzij(Rezim::Obecny);
            return;
        }
        // The chain runs from narrow to wide and stops at the first range with rows, which is then
        // the one set on the table.
        if (Rozsah(k.odd, k.dil, "", k.dil, "") || Rozsah(k.odd, "", "", "", "") || Rozsah("0", "", "", "", ""))
            pouzij(Rezim::Obecny);
    }

    // Whether the present row is taken in the mode.
    bool Bere(Rezim rezim) const {
        // An element with an empty mark takes the general rows in both modes, as its mark then
        // equals the blank column.
        const std::string oznaceni = BezMezer(Text(pskBzlJp_));
        return rezim == Rezim::VlastniRadek ? oznaceni == znacka_ : oznaceni.empty();
    }
    // A negative index stands for a column the table lacks and reads as an empty text, so a table
    // without PskBzlJp has only general rows.
    std::string Text(int sloupec) const { return sloupec >= 0 ? t_.value(sloupec).text() : std::string(); }
    std::string Text(std::string_view sloupec) const { return Text(t_.fieldIndex(sloupec)); }
    db::Table& Tabulka() { return t_; }
    int SpecOchr() const { return specOchr_; }

private:
    bool Rozsah(std::string_view odd, std::string_view dil, std::string_view por, std::string_view dil2,
                std::string_view por2) {
        // The fourth key column is left open from "-1" to "99999", so that all rows of one key
        // fall into the range.
        t_.setRange({db::Value(odd), db::Value(dil), db::Value(por), db::Value("-1")},
                    {db::Value(odd), db::Value(dil2), db::Value(por2), db::Value("99999")});
        // Standing at the end right after the range is set means that the range is empty.
        return !t_.eof();
    }

    db::Table& t_;
    std::string znacka_;
    int specOchr_ = -1;
    int pskBzlJp_ = -1;
};

// The element's own mark in the table: the stand group's PSK without
// blanks, the number of a land row; empty for any other element.
std::string vlastniZnacka(TLesniPlosnyPrvek& prvek) {
    if (auto* psk = JakoTrida<TPorostniSkupina>(&prvek)) return BezMezer(psk->GetPSK());
    // Land numbers are compared as texts, so the table must write them plainly: "5" matches 5,
    // "05" does not.
    if (auto* b = JakoTrida<TBezlesi>(&prvek)) return std::to_string(b->GetBZL());
    if (auto* j = JakoTrida<TJinyPozemek>(&prvek)) return std::to_string(j->GetJP());
    if (auto* o = JakoTrida<TOstatni>(&prvek)) return std::to_string(o->GetOST());
    return {};
}

// Runs `cinnost` with the table and the stand's key; nothing without hub,
// table or stand.  A damaged table (or one without a key column) does nothing.
template <class F>
void sTabulkouKategorii(TLesniPlosnyPrvek& prvek, F cinnost) {
    tciselnik* hub = prvek.Ciselnik();
    TTabulka tabulka = hub ? hub->Tb_PorKtg1() : TTabulka{};
    TPorost* por = prvek.OwnerPorost();
    if (!tabulka || !por) return;
    const KlicPorostu k = klicPorostu(*por);
    if (!k.platny) return;
    // The table is opened on first need and left open. Only database errors end here quietly; what
    // `cinnost` changed before the error stays, and other exceptions go on to the caller.
    try {
        if (!tabulka->active()) tabulka->open();
        RadkyKategoriiPorostu radky(*tabulka, vlastniZnacka(prvek));
        cinnost(radky, k, *por);
    } catch (const db::DbError&) {
        // the table answers nothing
    }
}

}  // namespace

// Clears the element's protection codes, refills them from the category table and, if the result
// differs from a filled old value, may ask whether to keep it. `pruchozi` is handed back
// unchanged.
std::int32_t TLesniPlosnyPrvek::NactiOchranuPrirody(bool ptatSe, std::int32_t pruchozi) {
    // The old codes must be saved before the clearing: this text is what a "no" restores and what
    // the new codes are compared with.
    const std::string puvodni = OCHR_PRIR();
    SmazOchranuPrirody();
    sTabulkouKategorii(*this, [&](RadkyKategoriiPorostu& radky, const KlicPorostu& k, TPorost&) {
        const int specOchr = radky.SpecOchr();
        const int ochrPrir = radky.Tabulka().fieldIndex("ochrPrir");
        const int zona = radky.Tabulka().fieldIndex("ZONA");
        const int orgUroven = radky.Tabulka().fieldIndex("Org_Uroven2");
        radky.Projdi(k, [&](Rezim rezim) {
            bool shoda = false;
            db::Table& t = radky.Tabulka();
            for (t.first(); !t.eof(); t.next()) {
                const std::string kodOchrany = BezMezer(radky.Text(specOchr));
                // A row without a protection code is passed over before it can count as a match,
                // so an own row that carries only a note does not keep the general rows from being
                // used.
                if (kodOchrany.empty() || !radky.Bere(rezim)) continue;
                shoda = true;
                std::string klic = BezMezer(radky.Text(ochrPrir));
                // With ochrPrir blank, the kind follows from Org_Uroven2: 6 gives CHKO, 10 gives
                // NPR. A number outside the list leaves the kind empty, and the row then writes no
                // code although it counts as a match.
                if (klic.empty()) {
                    const std::int32_t n = CeleCisloZTextu(radky.Text(orgUroven));
                    if (n >= 1 && n <= 4) klic = "NP";
                    else if (n >= 5 && n <= 8) klic = "CHKO";
                    else if (n == 10) klic = "NPR";
                    else if (n == 11) klic = "PR";
                    else if (n == 12) klic = "NPP";
                    else if (n == 13) klic = "PP";
                    else if (n == 55) klic = "EVL";
                    else if (n == 56) klic = "PO";
                    else if (n == 57) klic = "SCHU";
                }
                const std::int32_t kod = CeleCisloZTextu(kodOchrany);
                // NPR, NPP and EVL collect a code from each matching row; the other kinds have one
                // field, where the last matching row wins. Only CHKO and NP also read a zone.
                if (klic == "CHKO") {
                    CHKO_Z_KOD = CeleCisloZTextu(radky.Text(zona));
                    CHKO_KOD = kod;
                } else if (klic == "NP") {
                    NP_Z_KOD = CeleCisloZTextu(radky.Text(zona));
                    NP_KOD = kod;
                } else if (klic == "NPR") {
                    NPR_KODmn()->PridejKod(kodOchrany);
                } else if (klic == "PR") {
                    PR_KOD = kod;
                } else if (klic == "NPP") {
                    NPP_KODmn()->PridejKod(kodOchrany);
                } else if (klic == "PP") {
                    PP_KOD = kod;
                } else if (klic == "EVL") {
                    EVL_KODmn()->PridejKod(kodOchrany);
                } else if (klic == "PO") {
                    PO_KOD = kod;
                } else if (klic == "SCHU") {
                    SCHU_KOD = kod;
                }
            }
            // False in the own-row mode makes Projdi go on to the general rows.
            return shoda;
        });
    });
    const std::string nova = OCHR_PRIR();
    // Codes are compared in their text form, so a refill that ends in the same codes does not mark
    // the element as edited.
    if (nova != puvodni) SetBylEditovan(true);
    StavModelu& stav = Stav();
    // An element that had no codes takes the new ones without a question. The question is also
    // left out when the caller does not want it or after an earlier "yes to all".
    if (!stav.OdpovedVsemOchrana && !puvodni.empty() && nova != puvodni && ptatSe) {
        DotazF1 dotaz;
        dotaz.titulek = "Dotaz na změnu .";
        dotaz.radky = {"Vypočtená hodnota ochrany přírody je jiná než hodnota na obrazovce. Má se změnit?",
                       "Původní hodnota  :" + puvodni, "Vypočtená hodnota:" + nova};
        dotaz.zobrazNeVsem = false;
        dotaz.aktivniAno = true;
        PametOdpovedi pamet;
        const bool ano = ZeptejSe(dotaz, pamet);
        // Only a "yes to all" is kept in the model's state and so reaches the next elements; a
        // "no" holds for this element alone.
        if (ano && pamet.vsem) stav.OdpovedVsemOchrana = true;
        if (!ano && !stav.OdpovedVsemOchrana) SetOCHR_PRIR(puvodni);
    }
    return pruchozi;
}

// Adds the notes of the matching rows and removes none. Notes from a stand group's own rows go to
// its PSK_TEXT; those from a land row's own rows, and all general ones, go to the stand's text.
void TLesniPlosnyPrvek::NactiPoznamky() {
    sTabulkouKategorii(*this, [&](RadkyKategoriiPorostu& radky, const KlicPorostu& k, TPorost& por) {
        // Both texts are kept to see at the end whether anything was added.
        const std::string predtim = por.POR_TEXT_Vse();
        auto* skupina = JakoTrida<TPorostniSkupina>(this);
        const std::string pskPredtim = skupina ? skupina->PSK_TEXT.str() : std::string();
        const int poznamka = radky.Tabulka().fieldIndex("Poznamka");
        radky.Projdi(k, [&](Rezim rezim) {
            bool shoda = false;
            db::Table& t = radky.Tabulka();
            for (t.first(); !t.eof(); t.next()) {
                const std::string text = radky.Text(poznamka);
                if (BezMezer(text).empty() || !radky.Bere(rezim)) continue;
                if (rezim == Rezim::VlastniRadek) {
                    // Set only for own rows, since Projdi does not look at the answer of the
                    // general pass.
                    shoda = true;
                    if (skupina) {
                        // The note is searched as a plain part of the text, so a second refill
                        // does not add it again, and a note contained in a longer one counts as
                        // present.
                        if (skupina->PSK_TEXT.view().find(text) == std::string_view::npos) skupina->PSK_TEXT += "  " + text;
                        continue;
                    }
                    // An own row for an element that is neither a stand group nor a land row has
                    // no text to go to; it is reported and skipped.
                    if (!JakoTrida<TLesniPlosnyNeporostniPrvek>(this)) {
                        platform::ui::message("Chyba u plošného prvku");
                        continue;
                    }
                    // A land row keeps no text of its own: its note goes to the stand.
                }
                // Read again for each row, because the row before may have lengthened the text.
                const std::string popis = por.POR_TEXT_Vse();
                if (popis.find(text) == std::string::npos) por.SetPOR_TEXT_Vse(popis + "  " + text);
            }
            return shoda;
        });
        // The mark goes on this element even when it was the stand's text that changed.
        if (por.POR_TEXT_Vse() != predtim || (skupina && skupina->PSK_TEXT != pskPredtim)) SetBylEditovan(true);
    });
}

// --- Stand-wide refills ------------------------------------------------------------------------

namespace {
// Calls `f` on the stand groups first, then on the rows of BezlesiMN, then on the two remaining
// sets if wanted. The order shows to the user when `f` asks questions.
template <class F>
void proPlosneRadky(TPorost& por, F f, bool sJinymiAOstatnimi = true) {
    for (TElement* c : por.PorostniSkupinaMN()->Members())
        if (auto* p = JakoTrida<TLesniPlosnyPrvek>(c)) f(*p);
    for (TElement* c : por.BezlesiMN()->Members())
        if (auto* p = JakoTrida<TLesniPlosnyPrvek>(c)) f(*p);
    if (!sJinymiAOstatnimi) return;
    for (TElement* c : por.JinyPozemekMN()->Members())
        if (auto* p = JakoTrida<TLesniPlosnyPrvek>(c)) f(*p);
    for (TElement* c : por.OstatniMN()->Members())
        if (auto* p = JakoTrida<TLesniPlosnyPrvek>(c)) f(*p);
}
}  // namespace

// Only stand groups and the rows of BezlesiMN are refilled, hence the false at the end. An
// unchanged PLT leaves the element unedited.
void TPorost::DoplnPLTzLT() {
    proPlosneRadky(
        *this,
        [](TLesniPlosnyPrvek& p) {
            const std::string plt = p.PLTDleLT();
            if (plt == p.PLT) return;
            p.PLT = plt;
            p.SetBylEditovan(true);
        },
        false);
}

// Each element asks for itself; a "yes to all" given at one of them silences the rest through the
// shared model state.
void TPorost::DoplnOchrPrirDleKategPor() {
    proPlosneRadky(*this, [](TLesniPlosnyPrvek& p) { p.NactiOchranuPrirody(true); });
}

// Runs after loading over every stand: only the row sets that were loaded are
// walked, so a stand without e.g. other land gets no empty set made for it
// (the getters make one on first use, and an empty set has no codes to clear).
void TPorost::SmazNuloveKodyOchrany() {
    // A null set is one that was not loaded and is passed over.
    const auto smaz = [](TEntity* mnozina) {
        if (!mnozina) return;
        for (TElement* c : mnozina->Members())
            if (auto* p = JakoTrida<TLesniPlosnyPrvek>(c)) p->SmazNuloveKody();
    };
    smaz(PorostniSkupinaMNKdyzJe());
    smaz(BezlesiMNKdyzJe());
    smaz(JinyPozemekMNKdyzJe());
    smaz(OstatniMNKdyzJe());
}

// Elements of one stand often meet the same general rows; the search in NactiPoznamky keeps such a
// note from being written again for every element.
void TPorost::DoplnPoznamkyDleKategPor() {
    proPlosneRadky(*this, [](TLesniPlosnyPrvek& p) { p.NactiPoznamky(); });
}

}  // namespace forest
