// The property vocabulary of the plan tree: one table per class, one line per
// published name, in the vocabulary's order (attribute lists and grid columns
// follow it), grouped by access: stored; stored, written by a rule; computed
// on read, stored as written; computed on read, written by a rule; read only;
// write only.
//
// Storage: every field is stored under one name.  Aliases (the same
// accessors under a second name, made by `jako`) and the exchange (_XML), fixed
// width (_st), interactive (ed) and loader (_KEV) variants are not stored, so
// a model file and VytvorKopii copy each value once and recompute nothing.
// ZAL_P_KEV is the exception: the storey's stored afforestation area has no
// other name, so it is stored under it (its write spreads the area over the
// afforestation rows there are; a loading storey has none yet).
//
// Names whose computation lives in other parts of the model are declared
// with their type and access by `cteni` (read only), `zapis` (write only) and
// `obe` (read and write): until their computation is bound they read the
// empty value and take no value.  Binding one replaces its line by the
// accessor of the class (an alias made by `jako` from it follows by itself
// when it copies from a base class; within a table, the alias line follows the
// line it copies).
#include <stdexcept>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/Dreviny.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddHS.h"
#include "forest/model/E_LesOddPrepocty.h"
#include "forest/model/E_LesOddUpravy.h"
#include "forest/model/LHEvidence.h"
#include "framework/E_props.h"
#include "framework/StrHelpers.h"
#include "platform/os/os.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;
using fw::PropInfo;
using I = std::int32_t;
using R = double;
using S = std::string;
using B = bool;

namespace {

// --- Table building ------------------------------------------------------------------------

template <class T>
T prazdna(TPersistent&) {
    return T{};
}
template <class T>
void nikam(TPersistent&, T) {}

template <class T>
PropInfo cteni(std::string jmeno) {
    return fw::ro<&prazdna<T>>(std::move(jmeno)).notStored();
}
template <class T>
PropInfo zapis(std::string jmeno) {
    return fw::wo<&nikam<T>>(std::move(jmeno)).notStored();
}
template <class T>
PropInfo obe(std::string jmeno) {
    return fw::prop<&prazdna<T>, &nikam<T>>(std::move(jmeno)).notStored();
}

// Works on its own copy, so the row passed in keeps its setters. Every setter slot is cleared
// because the caller need not know which one suits the value type of the name; afterwards the name
// can be read but has no setter left to call. tabulkaEtaz uses it for ZAL_DRUH_ETAZ and
// ZAL_P_ETAZ, whose sources have writing rules.
PropInfo bezZapisu(PropInfo p) {
    p.setOrd = nullptr;
    p.setFloat = nullptr;
    p.setStr = nullptr;
    p.setObj = nullptr;
    p.setMethod = nullptr;
    return p;
}

// A class table under construction.
class Tabulka {
public:
    // Keeps a reference to the ancestor's class object, so that object has to outlive the builder.
    // The table functions pass the result of staticClass() and drop the builder when they return.
    explicit Tabulka(const fw::ClassInfo& rodic) : rodic_(rodic) {}
    // Rows stay in the order in which they are appended, and that is the order published. Since
    // jako searches the rows appended so far, an alias of a row of the same table has to come
    // after it; such aliases begin a new statement, which makes that order plain.
    Tabulka& operator<<(PropInfo p) {
        v_.push_back(std::move(p));
        return *this;
    }
    // The accessors of the name (this table's, else the ancestors') under a
    // second name, not stored; the same name again keeps the stored specifier.
    PropInfo jako(std::string_view puvodni, std::string jmeno) const {
        // The scan has no early exit, so if a name occurs twice in this table the later row is
        // taken. The ancestors are asked only when this table lacks the name, so a class that
        // redefines an inherited name gets its own accessors under the alias too. The pointer may
        // lead into v_, and an append can move the rows, so the row is copied below before
        // anything is added.
        const PropInfo* p = nullptr;
        for (const PropInfo& q : v_)
            if (q.name == puvodni) p = &q;
        if (!p) p = rodic_.findProp(puvodni);
        // A misspelt source name, or one whose row is appended further down, ends here while the
        // class table is still being built. The message carries the name looked for.
        if (!p) throw std::logic_error("no property " + std::string(puvodni) + " to alias");
        PropInfo a = *p;
        // With jako("Plocha0", "PSK_P0") the value is already stored under Plocha0, so the second
        // name loses both the stored mark and the condition that belonged to the source. With
        // jako("SLT", "SLT") the branch is skipped: the inherited name is listed again among the
        // group's own rows and keeps its condition sltUlozeno.
        if (a.name != jmeno) {
            a.name = std::move(jmeno);
            a.stored = PropInfo::Stored::No;
            a.storedFn = nullptr;
        }
        // The copy still carries the index of the row it was made from, which is not the place of
        // the new row, so it is reset.
        a.index = -1;
        return a;
    }
    // Moves the rows out and leaves the builder without them, so this is the last call of a table
    // function; an alias asked for afterwards would no longer find the rows of its own table.
    std::vector<PropInfo> take() { return std::move(v_); }

private:
    const fw::ClassInfo& rodic_;
    std::vector<PropInfo> v_;
};

// Publishes a member under its own spelling and leaves the row stored. Renaming such a member
// therefore also renames the attribute and the name under which a model file keeps the value; to
// rename only the member, give the old name as a text to fw::field. The macro relies on Self, so
// each function that uses it first declares Self as its class.
#define FP_F(jmeno) fw::field<&Self::jmeno>(#jmeno)
// A value computed on read by the free function of the same name.
#define FP_FN(jmeno) fw::ro<[](Self& x) { return jmeno(x); }>(#jmeno).notStored()
// A code-list name of the code `kod` (an expression of the element p).
#define FP_NAZEV(jmeno, tabulka, kod, ...)                                                                   \
    fw::ro<[](Self& p) { return NazevZCiselniku(p, TabulkaCiselniku::tabulka, kod __VA_OPT__(, ) __VA_ARGS__); }>( \
        jmeno)                                                                                               \
        .notStored()

// --- Rules shared by the families --------------------------------------------------------------

double naSetiny(double x) { return txt::roundHalfEven(x, 2); }
// Two decimals are written even for whole numbers, so 0 gives "0.00" and not an empty text. That
// differs from celeNeboPrazdne, where 0 stands for no value.
std::string sTeckou(double x) { return CarkyNaTecky(txt::floatToFixed(x, 2)); }
// Blanks are removed before the number is read, so a padded or grouped text still gives its
// number. The storey area texts made by plochaZasahu do not use this helper and treat a blank
// differently.
double cisloBezMezer(const std::string& text) { return StrToFloatDotOrComma(BezMezer(text)); }
// The whole-number form of the exchange: 7 gives "7", 0 gives an empty text. In such a text a real
// zero and a missing value cannot be told apart, so it suits only codes where 0 means none.
std::string celeNeboPrazdne(std::int32_t n) { return n == 0 ? std::string() : std::to_string(n); }

// The nearest set that holds the element directly.
TLesniMnozina* vlastniMnozina(TElement& prvek) {
    // An element can have several owners. They are tried from index 0 and the first one that is a
    // TLesniMnozina wins; owners of the owners are not searched. The result is null for an element
    // that is in no set, and callers have to test it.
    for (int i = 0; i < prvek.GetOwnersCount(); ++i)
        if (auto* mnozina = JakoTrida<TLesniMnozina>(prvek.GetOwner(i))) return mnozina;
    return nullptr;
}

// Renames the element "<prefix of its set> <label>"; outside a set
// "<mimoMnozinu> <label>", or the name is kept when that is empty.
void prejmenuj(TElement& prvek, std::string_view stitek, std::string_view mimoMnozinu = {}) {
    // With a set whose PredponaName is "X", the label 12 gives the name "X 12". The setters below
    // call this on each accepted write, so the name follows the label. An element that gets its
    // label before it enters a set has the fallback name, or keeps its old one, until the label is
    // written again.
    if (TLesniMnozina* mnozina = vlastniMnozina(prvek))
        prvek.SetName((mnozina->PredponaName + " ").append(stitek));
    else if (!mimoMnozinu.empty())
        prvek.SetName((std::string(mimoMnozinu) + " ").append(stitek));
}

// A write through the class's own property of the name (its rule included).
void zapisPres(TPersistent& prvek, std::string_view jmeno, const std::string& hodnota) {
    // Used where a text variant of a name must obey the same rule as the plain name. The name
    // passed must not be that of the property whose setter makes this call, or the write would
    // call itself without end.
    SetPropByName(prvek, jmeno, hodnota);
}

// A name that is empty or no marker of a missing code.
bool nalezenyKod(const std::string& nazev) { return nazev.empty() || nazev.front() != '*'; }

// LES_OBL and LES_PODOBL as abbreviations are kept.
std::string normalizovana(std::string text) {
    // UpravZkratkuDreviny changes its argument in place. Taking the text by value gives it a
    // private copy to change, so a setter that has a const reference can assign the result
    // directly.
    UpravZkratkuDreviny(text);
    return text;
}

// Blank text is 0, but a text that is no whole number raises an exception instead of being read as
// 0. Reading PRO_NALi or TV_NALi of a storey can therefore throw, depending on the text kept in
// the field, and whoever lists such columns has to be ready for it.
std::int32_t celeZTextu(std::string_view text) {
    const std::string bez = BezMezer(text);
    if (bez.empty()) return 0;
    const auto n = txt::textToInt(bez);
    if (!n) throw std::invalid_argument("'" + bez + "' is not a valid integer value");
    return static_cast<std::int32_t>(*n);
}

}  // namespace

// --- Rules of single members ------------------------------------------------------------------

void TOddeleni::SetODD(std::int32_t odd) {
    // The label is also part of the element's name, so the field and the name are changed
    // together. Assigning odd_ elsewhere without the renaming would leave the two apart.
    odd_ = odd;
    prejmenuj(*this, std::to_string(odd));
}

// Outside a set the name is still built, with the fixed prefix: the label 5 gives "DIL 5". The
// section setter above passes no such prefix, so a section outside a set keeps the name it had.
void TDilec::SetDIL(const std::string& dil) {
    dil_ = dil;
    prejmenuj(*this, dil, "DIL");
}

void TPorost::SetPOR(const std::string& por) {
    // A blank label is ignored without a message: the old label and name stay. A stand can
    // therefore not lose its label through this setter. Text that is not blank is stored as it
    // came, with its outer blanks.
    if (txt::trim(por).empty()) return;
    por_ = por;
    prejmenuj(*this, por, "POR");
}

void TPorostniSkupina::SetPSK(const std::string& psk) {
    // The label is normalised before the comparison, so two spellings that normalise to the same
    // text count as the same group. The search for a duplicate runs only when the group is in a
    // set and the label really changes; a group outside a set takes its label unchecked.
    const std::string oznaceni = NormalizujOznaceni(psk);
    if (TLesniMnozina* mnozina = vlastniMnozina(*this); mnozina && oznaceni != psk_) {
        for (TElement* clen : mnozina->Members()) {
            auto* jina = JakoTrida<TPorostniSkupina>(clen);
            if (jina && jina != this && jina->psk_ == oznaceni) {
                // On a duplicate the user gets a sound and a message, and the method returns with
                // psk_ and the name untouched. The caller receives no result, so code that depends
                // on the new label has to read GetPSK() afterwards.
                for (int i = 0; i < 32; ++i) platform::ui::beep();
                platform::ui::message("Porostní skupina \"" + oznaceni +
                                      "\" už existuje. Stávající skupina nebude přejmenována.");
                return;
            }
        }
    }
    // Also reached when the label is the one the group already has. The assignment then changes
    // nothing, but the renaming still takes place, which gives a group that has since entered a
    // set the prefix of that set.
    psk_ = oznaceni;
    prejmenuj(*this, oznaceni, "SKUP");
}

void TEtaz::SetETAZ(const std::string& etaz) {
    // UpravCastOznaceni changes its argument in place, so it works on a copy of the text. Both the
    // field and the name take the adjusted label, not the text passed in.
    std::string stitek = etaz;
    UpravCastOznaceni(stitek);
    etaz_ = stitek;
    prejmenuj(*this, stitek);
}

void TEtaz::SetETAZ_XML(const std::string& etaz) {
    // The exchange label gets one more adjustment and then goes through SetETAZ, so it receives
    // the ordinary adjustment and the renaming as well.
    std::string stitek = etaz;
    UpravZkratkuDreviny3(stitek);
    SetETAZ(stitek);
}

std::string TDrevina::DR_ZKR() {
    // For source kind 6 a row with PROC_SOUS equal to 100 reads as "SOJ" or "SOL", whatever code
    // it holds. The choice between the two is made by Jehlicnaty(), which looks at drZkr_
    // directly; if it asked for DR_ZKR() instead, the two would call each other without end. The
    // stored code is not changed by this read.
    if (PROC_SOUS == 100 && DruhZdroje() == 6) return Jehlicnaty() ? "SOJ" : "SOL";
    return txt::trim(drZkr_);
}

void TDrevina::SetDR_ZKR(const std::string& zkratka) {
    // The code is kept in the form that UpravKodNa3Znaky gives and DR_ZKR() trims it on reading.
    // Code that compares drZkr_ directly has to expect the untrimmed form.
    drZkr_ = UpravKodNa3Znaky(zkratka);
    prejmenuj(*this, drZkr_);
}

bool TDrevina::Jehlicnaty() const { return JeJehlicnan(drZkr_); }

// The counterpart of ZasobaSKurou: the fields hold one form, and the switch ZasobyBezKury()
// decides whether readers get it converted. The conversion depends on drZkr_, so changing the
// species code of a row changes what its stocks read under the switch although the fields stay the
// same.
std::int32_t TDrevina::CtiZasobu(std::int32_t sKurou) const {
    return ZasobyBezKury() ? ObjemBezKury(sKurou, drZkr_) : sKurou;
}

// Setters pass a value through here before it reaches a field. Under the switch the species code
// has to be in place first, because the value is converted with the code the row has at that
// moment and is not converted again when the code changes later.
std::int32_t TDrevina::ZasobaSKurou(std::int32_t hodnota) const {
    return ZasobyBezKury() ? ObjemSKurou(hodnota, drZkr_) : hodnota;
}

bool TDrevina::MamodrouBarvuVProbirkach() {
    // These are the published names from the species table, looked up as text. If one of them is
    // renamed there, it has to be renamed here too, as the compiler cannot notice the difference.
    // One name in clAqua is enough for true.
    for (const char* jmeno : {"N_ProcentoTV", "N_ObjemHaTV", "DR_TV"})
        if (BarvaVlastnosti(this, jmeno) == clAqua) return true;
    return false;
}

void TPoskozeni::SetPOSKOZ_D(std::int32_t druh) {
    poskozD_ = druh;
    prejmenuj(*this, std::to_string(druh));
}

std::int32_t TPoskozeni::POSKOZ_R10() const {
    // Tens of POSKOZ_R, rounded half to even and with 1 as the lowest step for small values: 25
    // gives 2.5 and so 2, 35 gives 3.5 and so 4, 4 gives 0.4, which rounds to 0 and is returned as
    // 1. A result of 0 does not occur, not even for POSKOZ_R equal to 0. The divisor is 10.0
    // because a whole-number division would cut the fraction off before the rounding.
    const auto r = static_cast<std::int32_t>(txt::roundHalfEvenToInt(POSKOZ_R / 10.0));
    return r == 0 ? 1 : r;
}

std::string TZalesneni::ZAL_DR() const { return txt::trim(zalDr_); }

// Works like the species code of TDrevina: the field has the form given by UpravKodNa3Znaky, the
// name is built from that form, and ZAL_DR() trims it for readers.
void TZalesneni::SetZAL_DR(const std::string& zkratka) {
    zalDr_ = UpravKodNa3Znaky(zkratka);
    prejmenuj(*this, zalDr_);
}

bool TZalesneni::Jehlicnaty() const { return JeJehlicnan(zalDr_); }

void TZvlSt::SetZVL_STATUT(const std::string& kod) {
    prejmenuj(*this, kod);
    zvlStatut_ = kod;
}

void TBezlesi::SetBZL(std::int32_t cislo) {
    cislo_ = cislo;
    prejmenuj(*this, std::to_string(cislo));
}

void TJinyPozemek::SetJP(std::int32_t cislo) {
    cislo_ = cislo;
    prejmenuj(*this, std::to_string(cislo));
}

void TOstatni::SetOST(std::int32_t cislo) {
    cislo_ = cislo;
    prejmenuj(*this, std::to_string(cislo));
}

void TNasobny_LongInt::SetCISLO_LongInt(std::int32_t cislo) {
    prejmenuj(*this, std::to_string(cislo));
    cislo_ = cislo;
}

void TNasobny_Vlastnik::SetCISLO_TEL(std::int32_t cislo) {
    prejmenuj(*this, std::to_string(cislo));
    cislo_ = cislo;
}

std::string TBezlesi::SLT_BZL() const { return SLT(); }

// The field keeps the text as it was written; blanks and letter case are evened out on each read.
// Compare through this method and not through the field, or "b" and "B" would count as different.
std::string TPorost::PAS_OHR_Cteni() const { return txt::upper(BezMezer(PAS_OHR)); }

std::string TPorost::LES_OBL_Cteni() {
    // For source kind 6 the first two characters are kept and a blank takes the third place, so
    // "12A" reads as "12 ". The result still ends in that blank, which LES_OBL_XML removes for the
    // exchange. The field itself keeps the full text.
    if (DruhZdroje() == 6) return txt::substr(LES_OBL, 0, 2) + " ";
    return LES_OBL;
}

std::string TPorost::OLH() { return DruhZdroje() == 6 ? OLH_99() : OLH_98_Cteni(); }

void TPorost::SetOLH_XML(const std::string& olh) {
    // The code is stored first and so does not depend on the code lists. The rest enters it in the
    // list of SeznamOLH(), if there is one, with OLH_LIC as both the name and the licence number.
    // OLH_LIC is read at this moment, so it has to be written before this property for a new row
    // to receive it.
    OLH_98 = olh;
    TCiselVamir* cisel = ciselVamir();
    TOLHMN* seznam = cisel ? cisel->SeznamOLH() : nullptr;
    if (!seznam) return;
    const std::size_t pred = seznam->MemberCount();
    seznam->NovyPrvek(olh);
    auto* radek = JakoTrida<TOLH>(seznam->AktualniPrvek());
    // An unchanged count means that NovyPrvek added nothing. The current row may then be an
    // existing one with a proper name, and it must not be overwritten with the values of this
    // stand.
    if (!radek || seznam->MemberCount() == pred) return;
    radek->KOD = olh;
    radek->JMENO = OLH_LIC;
    radek->CIS_LIC = OLH_LIC;
}

// Joins the text lines into one text. The lines with index 3, 4 and 6 start after OddelovacRadku,
// the others after a blank. Seven lines a to g thus give "a b c", "d", "e f" and "g" with the
// separator between these four parts. Without lines the result is empty.
std::string TPorost::POR_TEXT_Vse() {
    TStringListElement* radky = POR_TEXT();
    const int pocet = radky->GetCount();
    std::string text;
    for (int i = 0; i < pocet; ++i) {
        const std::string radek = txt::trim(radky->GetValueAt(i));
        if (i == 0) text = radek;
        else text += (i == 3 || i == 4 || i == 6 ? std::string(OddelovacRadku) : std::string(" ")) + radek;
    }
    return text;
}

void TPorost::SetPOR_TEXT_Vse(const std::string& text) {
    TStringListElement* radky = POR_TEXT();
    // The old lines are removed first, since NextValue adds to what is there. The new lines are
    // the pieces of the text, so their number follows from its separators and not from the number
    // of lines before; a blank that joined two lines on reading is ordinary text here.
    radky->FreeAll();
    for (const std::string& kus : RozdelPodleOddelovace(text)) radky->NextValue(kus);
}

std::string TEtaz::ZAL_DRUH_Cteni() {
    TZalesneniMN* radky = ZalesneniMN();
    // The storey's own code is used when it is a positive number, and also when there is no
    // afforestation row to ask. Otherwise the first row speaks for the storey. Later rows are not
    // looked at, so rows with differing codes still read as the first one.
    if (radky->MemberCount() == 0 || CeleCisloZTextu(ZAL_DRUH) > 0) return ZAL_DRUH.str();
    auto* prvni = JakoTrida<TZalesneni>(radky->Member(0));
    return std::string(prvni ? std::string_view(prvni->ZAL_DRUH) : ZAL_DRUH.view());
}

void TEtaz::SetZAL_DRUH(const std::string& druh) {
    // The code is pushed down to the afforestation rows, so that storey and rows agree. Rows that
    // already have it are skipped, which keeps them from being marked as edited without a change.
    ZAL_DRUH = druh;
    for (TElement* clen : ZalesneniMN()->Members())
        if (auto* z = JakoTrida<TZalesneni>(clen); z && z->ZAL_DRUH != druh) {
            z->ZAL_DRUH = druh;
            z->SetBylEditovan(true);
        }
}

std::string TEtaz::ODVOZ_TEZ_Cteni() {
    // The answer is worked out from the stand on each read and the field ODVOZ_TEZ is not
    // consulted, so a written value does not show up here. "I" is given by a category starting
    // with 21 or by one of the status codes tested below; a storey that has no group or whose
    // group has no stand reads "D".
    TPorostniSkupina* psk = OwnerPorostniSkupina();
    TPorost* por = psk ? psk->OwnerPorost() : nullptr;
    if (!por) return "D";
    for (TElement* clen : por->Kategorie1MN()->Members())
        if (auto* k = JakoTrida<TKategorie1>(clen); k && BezMezer(k->KATEGORIE).starts_with("21")) return "I";
    for (TElement* clen : por->ZvlStMN()->Members()) {
        auto* z = JakoTrida<TZvlSt>(clen);
        if (!z) continue;
        const std::int32_t kod = CeleCisloZTextu(z->GetZVL_STATUT());
        // These codes decide at once, while code 2 also depends on the plan. A row with another
        // code does not end the search, so the order of the status rows has no effect on the
        // result.
        if (kod == 6 || kod == 10 || kod == 11) return "I";
        // The unit's plan is looked up only here: finding it climbs the owners.
        if (kod == 2) {
            // Code 2 gives "I" unless the plan is found and has VerzeProDolmsk1 set. When no plan
            // is found among the owners, the condition still holds and the answer is "I". With the
            // flag set the loop goes on, as a later row may still decide for "I".
            auto* lhc = JakoTrida<TLHC>(por->NajdiVlastnikaTridy(TLHC::staticClass()));
            if (!(lhc && lhc->VerzeProDolmsk1)) return "I";
        }
    }
    return "D";
}

std::int32_t TEtaz::ZAKM_XML() {
    // The value 10 is handed out only for a storey without age, without species rows and with ZAKM
    // 0. With ZAKM 0 and VEK 30, or with one species row, the result stays 0. The field is not
    // changed, so other readers of ZAKM still see 0.
    if (ZAKM == 0 && VEK == 0 && DrevinaMN()->MemberCount() == 0) return 10;
    return ZAKM;
}

// The value -1 marks that no percentage was entered, and the read then gives the one from
// PROC_HS(). An entered 0 is a real value and is returned as it is. mTezProcUlozeno tests the same
// mark; change the two together.
std::int32_t TEtaz::M_TEZ_PROC_Cteni() { return M_TEZ_PROC == -1 ? PROC_HS() : M_TEZ_PROC; }

// --- TLesniPrvek and the composite and areal bases ----------------------------------------------

namespace {

std::vector<PropInfo> tabulkaLesniPrvek() {
    using Self = TLesniPrvek;
    // The ancestor named here is where jako falls back to. It has to be a base of Self, because
    // the accessors copied from it are run on objects of Self.
    Tabulka t(TObecnyLesniPrvek::staticClass());
    t << FP_F(KontrolaP0110) << FP_F(JeNactenCely);
    t << fw::ro<&Self::TezbyCelkem>("TezbyCelkem").notStored() << fw::ro<&Self::TezbyVychovne>("TezbyVychovne").notStored() << fw::ro<&Self::ZasobaCelkem>("ZasobaCelkem").notStored()
      << fw::ro<&Self::HektarovaZasobaCelkem>("HektarovaZasobaCelkem").notStored() << fw::ro<&Self::SouseCelkem>("SouseCelkem").notStored()
      << fw::ro<&Self::ciselVamir>("ciselVamir").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaSlozenyPrvek() {
    using Self = TLesniSlozenyPrvek;
    Tabulka t(TLesniPrvek::staticClass());
    t << fw::ro<&Self::PlochaPUPFL>("PlochaPUPFL").notStored() << fw::ro<&Self::VymeraPUPFL>("VymeraPUPFL").notStored();
    return t.take();
}

// The area names of an areal element under the prefix of its table: the
// exchange texts and the fixed-width texts.
PropInfo plochaXml(std::string jmeno) {
    // The accessors are written for TLesniPlosnyPrvek, the common base, so one pair serves
    // PSK_P_XML, BZL_P_XML, JP_P_XML and OST_P_XML. The names differ by table while the conversion
    // of the text stays in one place.
    return fw::prop<[](TLesniPlosnyPrvek& p) { return p.Plocha_XML(); },
                    [](TLesniPlosnyPrvek& p, const std::string& v) { p.SetPlocha_XML(v); }>(std::move(jmeno))
        .notStored();
}
PropInfo plocha0Xml(std::string jmeno) {
    return fw::prop<[](TLesniPlosnyPrvek& p) { return p.Plocha0_XML(); },
                    [](TLesniPlosnyPrvek& p, const std::string& v) { p.SetPlocha0_XML(v); }>(std::move(jmeno))
        .notStored();
}
PropInfo vymeraXml(std::string jmeno) {
    return fw::prop<[](TLesniPlosnyPrvek& p) { return p.Vymera_XML(); },
                    [](TLesniPlosnyPrvek& p, const std::string& v) { p.SetVymera_XML(v); }>(std::move(jmeno))
        .notStored();
}
// The fixed-width texts are published by the three land-row tables; the table of stand groups has
// the exchange texts but not these.
PropInfo plochaSt(std::string jmeno) {
    return fw::prop<[](TLesniPlosnyPrvek& p) { return p.Plocha_st(); },
                    [](TLesniPlosnyPrvek& p, const std::string& v) { p.SetPlocha_st(v); }>(std::move(jmeno))
        .notStored();
}
PropInfo vymeraSt(std::string jmeno) {
    return fw::prop<[](TLesniPlosnyPrvek& p) { return p.Vymera_st(); },
                    [](TLesniPlosnyPrvek& p, const std::string& v) { p.SetVymera_st(v); }>(std::move(jmeno))
        .notStored();
}

// Looks at the field and not at SLT(), which may compute a type when the field is blank. If the
// computed one were tested, a derived type would be saved and would then count as an entered one
// after loading.
bool sltUlozeno(TLesniPlosnyPrvek& p) { return !txt::trim(p.SLTUlozene).empty(); }

// Writing a cadastre code through the exchange also makes it known to the code list. The list is
// optional: without it the code is still stored in the element. The list row takes the text as
// received, while the element keeps the number that CeleCisloZTextu reads from it.
void zapisKatastr(TLesniPlosnyPrvek& p, const std::string& hodnota) {
    if (TCiselVamir* cisel = p.ciselVamir())
        if (TKodPopisMN* katastry = cisel->KatastryMN()) {
            // The count before and after the call shows whether NovyPrvek added a row. Only a new
            // row gets its code written; if the count has not grown, the current row is left as it
            // is.
            const std::size_t pred = katastry->MemberCount();
            katastry->NovyPrvek(hodnota);
            if (auto* radek = JakoTrida<TKodPopis>(katastry->AktualniPrvek()); radek && katastry->MemberCount() > pred)
                radek->Kod = hodnota;
        }
    p.KU_KOD = CeleCisloZTextu(hodnota);
}

std::vector<PropInfo> tabulkaPlosnyPrvek() {
    using Self = TLesniPlosnyPrvek;
    Tabulka t(TLesniPrvek::staticClass());
    // stored
    t << FP_F(PouzivatPlochuJakoVymeru) << FP_F(PlochaDleP0110) << FP_F(VymeraDleP0110) << FP_F(Plocha0)
      << FP_F(StaraPlocha) << FP_F(Vymera) << FP_F(KVAL_P) << FP_F(POT_VLAST);
    // Both names lead to the same member, so a write under one is seen under the other.
    // KAT_PAR_KOD is not stored, which keeps the value from being saved twice.
    t << t.jako("POT_VLAST", "KAT_PAR_KOD");
    t << FP_F(SKUPPARC) << FP_F(LLES_URAD) << FP_F(Zona1) << FP_F(PLT) << FP_F(PO_KOD) << FP_F(CHKO_KOD)
      << FP_F(CHKO_Z_KOD) << FP_F(NP_KOD) << FP_F(NP_Z_KOD) << FP_F(PP_KOD) << FP_F(PR_KOD) << FP_F(SCHU_KOD)
      << FP_F(MNG_REZIM);
    // stored, written by a rule
    t << fw::prop<[](Self& p) { return p.LT; }, &Self::SetLT>("LT");
    // computed on read, stored as written
    t << fw::prop<&Self::Plocha, &Self::SetPlocha>("Plocha")
      << fw::prop<&Self::SLT, &Self::SetSLT>("SLT").storedBy<&sltUlozeno>();
    // computed on read, written by a rule
    t << fw::prop<&Self::GetLES_URAD, &Self::SetLES_URAD>("LES_URAD").notStored() << FP_F(KU_KOD)
      << fw::prop<[](Self& p) { return celeNeboPrazdne(p.KU_KOD); }, &zapisKatastr>("KU_KOD_xml").notStored();
    // The alias also takes over the writer zapisKatastr, so a code written as KATUZE_KOD is
    // entered in the code list too. KU_KOD itself is a plain field and does not do that.
    t << t.jako("KU_KOD_xml", "KATUZE_KOD");
    // ORP and LES_URAD share their read, GetLES_URAD, and differ in the setter. A value written as
    // ORP is therefore read back in the form of LES_URAD, not necessarily as it was written.
    t << fw::prop<&Self::GetLES_URAD, &Self::SetORP>("ORP").notStored() << fw::prop<&Self::CISLO_TEL_XML, &Self::SetCISLO_TEL_XML>("CISLO_TEL_XML").notStored() << fw::prop<&Self::CISLO_TEL_Lom, &Self::SetCISLO_TEL_Lom>("CISLO_TEL_Lom").notStored() << fw::prop<&Self::EVL_KOD, &Self::SetEVL_KOD>("EVL_KOD").notStored()
      << fw::prop<&Self::EVL_KODLom, &Self::SetEVL_KODLom>("EVL_KODLom").notStored() << fw::prop<&Self::NPP_KOD, &Self::SetNPP_KOD>("NPP_KOD").notStored() << fw::prop<&Self::NPP_KODLom, &Self::SetNPP_KODLom>("NPP_KODLom").notStored() << fw::prop<&Self::NPR_KOD, &Self::SetNPR_KOD>("NPR_KOD").notStored() << fw::prop<&Self::NPR_KODLom, &Self::SetNPR_KODLom>("NPR_KODLom").notStored()
      << fw::prop<[](Self& p) { return std::to_string(p.SCHU_KOD); },
                  [](Self& p, const std::string& v) { p.SCHU_KOD = CeleCisloZTextu(v); }>("SCHU_KOD_XML")
             .notStored()
      << fw::prop<&Self::OCHR_PRIR, &Self::SetOCHR_PRIR>("OCHR_PRIR").notStored();
    // read only
    t << fw::ro<&Self::KRAJ>("KRAJ").notStored() << fw::ro<&Self::NazevKatastru>("NazevKatastru").notStored() << fw::ro<&Self::LES_URAD_Nazev>("LES_URAD_Nazev").notStored() << fw::ro<&Self::LES_URAD_NazevBezCisla>("LES_URAD_NazevBezCisla").notStored();
    // The source has no setter, so the alias is read only as well.
    t << t.jako("NazevKatastru", "KU_NAZ");
    // Names of codes are looked up on each read and are not stored, so a changed code list takes
    // effect at once. PLT_XML hands out "***" as an empty text, whereas PLT itself keeps and shows
    // it.
    t << FP_NAZEV("KVAL_P_nazev", tb_Kval_P, std::to_string(p.KVAL_P))
      << fw::ro<[](Self& p) { return p.PLT == "***" ? std::string() : p.PLT.str(); }>("PLT_XML").notStored()
      << FP_NAZEV("PLT_nazev", tb_PLT, p.PLT) << fw::ro<&Self::EVL_KODmn>("EVL_KODmn").notStored()
      << fw::ro<&Self::NPP_KODmn>("NPP_KODmn").notStored() << fw::ro<&Self::NPR_KODmn>("NPR_KODmn").notStored()
      << fw::ro<&Self::OCHR_PRIR_Nazvy>("OCHR_PRIR_Nazvy").notStored() << fw::ro<&Self::PR_Nazev>("PR_Nazev").notStored() << fw::ro<&Self::PP_Nazev>("PP_Nazev").notStored() << fw::ro<&Self::PO_Nazev>("PO_Nazev").notStored()
      << fw::ro<&Self::NP_Z_Nazev>("NP_Z_Nazev").notStored() << fw::ro<&Self::NP_Nazev>("NP_Nazev").notStored() << fw::ro<&Self::CHKO_Z_Nazev>("CHKO_Z_Nazev").notStored() << fw::ro<&Self::CHKO_Nazev>("CHKO_Nazev").notStored()
      << fw::ro<&Self::SCHU_Nazev>("SCHU_Nazev").notStored() << fw::ro<&Self::ChybaVOchrPrir>("ChybaVOchrPrir").notStored();
    // write only
    t << fw::wo<&Self::SetLES_URAD_Z_KU_KOD>("LES_URAD_Z_KU_KOD").notStored() << fw::wo<&Self::NactiORPzKU>("NactiORPzKU").notStored() << fw::wo<&Self::NactiORPzKU6>("NactiORPzKU6").notStored()
      << fw::wo<&Self::PridejCisloVlastnika>("PridejCislo_TEL").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaNeporostniPrvek() {
    using Self = TLesniPlosnyNeporostniPrvek;
    Tabulka t(TLesniPlosnyPrvek::staticClass());
    t << FP_F(VYUZITI) << FP_F(MAJ_KOD) << FP_F(MAJ_DRUH) << FP_F(INV_CIS);
    t << fw::prop<&Self::VLASTNIK, &Self::SetVLASTNIK>("VLASTNIK").notStored();
    t << fw::ro<&Self::MAJ_NAZ>("MAJ_NAZ").notStored();
    return t.take();
}

// --- The unit and the levels ---------------------------------------------------------------

bool uhulUlozen(TLHC& l) { return !l.UHUL_KOD.empty(); }

std::vector<PropInfo> tabulkaLHC() {
    using Self = TLHC;
    Tabulka t(TLesniSlozenyPrvek::staticClass());
    // stored
    t << FP_F(LHC_KOD) << FP_F(LHC_KOD_ID) << FP_F(LHC_NAZ) << FP_F(LHP_OD) << FP_F(LHP_DO);
    // The LHO_ names are second names of the LHP_ members, here and in the two alias groups below.
    // There is one value behind each pair: a write under LHO_OD changes LHP_OD, and the model file
    // contains it as LHP_OD.
    t << t.jako("LHP_OD", "LHO_OD") << t.jako("LHP_DO", "LHO_DO");
    t << FP_F(PUVOD_DAT) << FP_F(ETAT_TO) << FP_F(ETAT_TV) << FP_F(ETAT) << FP_F(ETAT_TVYB) << FP_F(LHP_Z_OD)
      << FP_F(LHP_Z_DO) << FP_F(LHP_Z_KEV) << FP_F(LHP_KEV) << FP_F(LHP_LIC) << FP_F(LHP_Z_LIC);
    t << t.jako("LHP_Z_OD", "LHO_Z_OD") << t.jako("LHP_Z_DO", "LHO_Z_DO") << t.jako("LHP_Z_KEV", "LHO_Z_KEV")
      << t.jako("LHP_KEV", "LHO_KEV") << t.jako("LHP_LIC", "LHO_LIC") << t.jako("LHP_Z_LIC", "LHO_Z_LIC");
    t << FP_F(MVYCH_DO40) << FP_F(VYCH_DO40) << FP_F(TEZ_PROC) << FP_F(NOR_PAS) << FP_F(LHC_PN_PRO) << FP_F(LHC_IND)
      << FP_F(LHC_IND_TV) << FP_F(LHC_IND_TO) << FP_F(LHC_MAX) << FP_F(LHP_NEZDAR);
    t << t.jako("LHP_NEZDAR", "LHO_NEZDAR");
    t << FP_F(VerzeProPark1) << FP_F(VypMzdDlePlosek1) << FP_F(VerzeProLomnava) << FP_F(VerzeProKarben)
      << FP_F(ExportProKPV) << FP_F(VerzeProDolmsk1) << FP_F(MzdNezavisleNaHS);
    // computed on read, stored as written
    t << fw::prop<&Self::LHC_KOD_XML, [](Self& l, std::int32_t v) { l.LHC_KOD = v; }>("LHC_KOD_XML").notStored()
      << fw::prop<[](Self& l) { return l.UHUL_KOD.empty() ? std::string("0") : l.UHUL_KOD; },
                  [](Self& l, const std::string& v) { l.UHUL_KOD = v; }>("UHUL_KOD")
             .storedBy<&uhulUlozen>()
      << fw::prop<[](Self& l) { return l.ETAT_TO; }, [](Self& l, std::int32_t v) { l.ETAT_TO = v; }>("ETAT_TO_XML")
             .notStored()
      << fw::prop<[](Self& l) { return l.ETAT_TV; }, [](Self& l, std::int32_t v) { l.ETAT_TV = v; }>("ETAT_TV_XML")
             .notStored()
      << FP_F(KU_DATUM);
    // computed on read, written by a rule
    t << fw::prop<[](Self& l) { return sTeckou(l.MVYCH_DO40); },
                  [](Self& l, const std::string& v) { l.MVYCH_DO40 = CisloZTextu(v); }>("MVYCH_DO40_XML")
             .notStored()
      << fw::prop<[](Self& l) { return sTeckou(l.VYCH_DO40); },
                  [](Self& l, const std::string& v) { l.VYCH_DO40 = CisloZTextu(v); }>("VYCH_DO40_XML")
             .notStored()
      << fw::prop<[](Self& l) { return l.LHO; },
                  [](Self& l, const std::string& v) { l.LHO = txt::upper(BezMezer(v)) == "A" ? "A" : "N"; }>("LHO");
    return t.take();
}

std::vector<PropInfo> tabulkaOddeleni() {
    using Self = TOddeleni;
    Tabulka t(TLesniSlozenyPrvek::staticClass());
    t << FP_F(ODD_ID) << FP_F(Ulozeno);
    // The pointer to the setter is used instead of the field, so a value set by name also renames
    // the section. The label properties of the other classes are bound to their setters in the
    // same way.
    t << fw::prop<&Self::GetODD, &Self::SetODD>("ODD");
    t << fw::ro<&Self::OwnerLHC_KOD>("OwnerLHC_KOD").notStored() << fw::ro<&Self::OwnerLHC_NAZ>("OwnerLHC_NAZ").notStored()
      << fw::ro<&Self::DilecMN>("DilecMN").notStored() << fw::ro<&Self::SmazanyDilecMN>("SmazanyDilecMN").notStored()
      << fw::ro<&Self::Dilec>("Dilec").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaDilec() {
    using Self = TDilec;
    Tabulka t(TLesniSlozenyPrvek::staticClass());
    t << fw::prop<&Self::GetDIL, &Self::SetDIL>("DIL");
    t << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<&Self::CeleOznaceniKratce>("CeleOznaceniKratce").notStored();
    return t.take();
}

// Several texts differ between field and property. PAS_OHR, OLH_98 and OLH_LIC are assigned as
// they come and adjusted on reading; LES_OBL and LES_PODOBL are normalised on writing and adjusted
// again on reading. Their _XML forms go through the plain names by text, so they take over those
// rules and only remove blanks. Code that reads the fields directly gets none of this.
std::vector<PropInfo> tabulkaPorost() {
    using Self = TPorost;
    Tabulka t(TLesniSlozenyPrvek::staticClass());
    // stored
    t << FP_F(KAT_SPEC) << FP_F(Cil_HS) << FP_F(MAJ_KOD) << FP_F(MAJ_DRUH) << FP_F(SDR_POR) << FP_F(DRUH_POZ)
      << FP_F(HIST_ROZD) << FP_F(HIST_LHC) << FP_F(HIST_LHPOD) << FP_F(KATEG_ST) << FP_F(DRUH_UZIV_ST)
      << FP_F(TER_SK_POR_ST) << FP_F(PoradiAktualnihoKatastruZeSkupin) << FP_F(ZONACE) << FP_F(CISLO_ZONY);
    // stored, written by a rule
    t << fw::prop<&Self::GetPOR, &Self::SetPOR>("POR");
    // computed on read, stored as written
    t << fw::prop<&Self::PAS_OHR_Cteni, [](Self& p, const std::string& v) { p.PAS_OHR = v; }>("PAS_OHR")
      << fw::prop<[](Self& p) {
                      // The exchange needs a value here, so an empty level and "-" are both handed
                      // out as "D". PAS_OHR_Cteni has removed the blanks before, so a text of
                      // blanks counts as empty too. The field is left alone, and PAS_OHR still
                      // reads without this replacement.
                      const std::string pas = p.PAS_OHR_Cteni();
                      return pas.empty() || pas == "-" ? std::string("D") : pas;
                  },
                  [](Self& p, const std::string& v) { p.PAS_OHR = v; }>("PAS_OHR_XML")
             .notStored()
      << fw::prop<&Self::OLH_98_Cteni, [](Self& p, const std::string& v) { p.OLH_98 = v; }>("OLH_98")
      << fw::prop<&Self::OLH_LIC_Cteni, [](Self& p, const std::string& v) { p.OLH_LIC = v; }>("OLH_LIC");
    // computed on read, written by a rule
    t << fw::prop<&Self::LES_OBL_Cteni, [](Self& p, const std::string& v) { p.LES_OBL = normalizovana(v); }>("LES_OBL")
      << fw::prop<&Self::LES_PODOBL_Cteni, [](Self& p, const std::string& v) { p.LES_PODOBL = normalizovana(v); }>(
             "LES_PODOBL")
      << fw::prop<[](Self& p) { return BezMezer(GetPropByName(p, "LES_PODOBL")); },
                  [](Self& p, const std::string& v) { zapisPres(p, "LES_PODOBL", v); }>("LES_PODOBL_XML")
             .notStored()
      << fw::prop<[](Self& p) { return BezMezer(GetPropByName(p, "LES_OBL")); },
                  [](Self& p, const std::string& v) { zapisPres(p, "LES_OBL", v); }>("LES_OBL_XML")
             .notStored()
      << fw::prop<[](Self& p) { return p.ZVL_STATUTn(1); }, [](Self& p, const std::string& v) { p.SetZVL_STATUTn(1, v); }>(
             "ZVL_STATUT")
             .notStored() << fw::prop<&Self::ZVL_STATUT_XML, &Self::SetZVL_STATUT_XML>("ZVL_STATUT_XML").notStored() << fw::prop<[](Self& p) { return p.ZVL_STATUTn(2); }, [](Self& p, const std::string& v) { p.SetZVL_STATUTn(2, v); }>(
             "ZVL_STATUT2")
             .notStored() << fw::prop<[](Self& p) { return p.ZVL_STATUTn(3); }, [](Self& p, const std::string& v) { p.SetZVL_STATUTn(3, v); }>(
             "ZVL_STATUT3")
             .notStored()
      << fw::prop<&Self::MAJ_NAZ, &Self::SetMAJ_NAZ_xml>("MAJ_NAZ_xml").notStored() << fw::prop<&Self::OLH, &Self::SetOLH_XML>("OLH_XML").notStored()
      << fw::prop<&Self::POR_TEXT_Vse, &Self::SetPOR_TEXT_Vse>("POR_TEXT_Vse").notStored();
    // Taken from the row just appended, so this name joins and splits the lines in the same way as
    // POR_TEXT_Vse.
    t << t.jako("POR_TEXT_Vse", "POR_TEXT_Xml");
    // One accessor with a position from 1 to 3 serves the three names. A property accessor takes
    // no index, so a small lambda fixes the position for each name; the names of the levels
    // further down are made in the same way.
    t << fw::prop<[](Self& p) { return p.ORG_UROVENn(1); }, [](Self& p, const std::string& v) { p.SetORG_UROVENn(1, v); }>(
             "ORG_UROVEN1")
             .notStored() << fw::prop<[](Self& p) { return p.ORG_UROVENn(2); }, [](Self& p, const std::string& v) { p.SetORG_UROVENn(2, v); }>(
             "ORG_UROVEN2")
             .notStored() << fw::prop<[](Self& p) { return p.ORG_UROVENn(3); }, [](Self& p, const std::string& v) { p.SetORG_UROVENn(3, v); }>(
             "ORG_UROVEN3")
             .notStored() << fw::prop<&Self::ORG_UROVEN, &Self::SetORG_UROVEN>("ORG_UROVEN").notStored()
      << fw::prop<&Self::VLASTNIK, &Self::SetVLASTNIK>("VLASTNIK").notStored();
    // read only
    t << fw::ro<&Self::ZVL_STATUTLom>("ZVL_STATUTLom").notStored() << fw::ro<&Self::MAJ_NAZ>("MAJ_NAZ").notStored() << FP_NAZEV("MAJ_DR_NAZ", tb_Druh_vla, std::to_string(p.MAJ_DRUH), "KOD", "POPIS") << fw::ro<&Self::OLH_99>("OLH_99").notStored()
      << fw::ro<&Self::OLH>("OLH").notStored() << fw::ro<&Self::POR_TEXT>("POR_TEXT").notStored()
      << fw::ro<&Self::POR_TEXT_1Radek>("POR_TEXT_1Radek").notStored() << fw::ro<&Self::POR_TEXT_Vse_BezZavin>("POR_TEXT_Vse_BezZavin").notStored() << fw::ro<&Self::HlavniKATEGORIE>("HlavniKATEGORIE").notStored()
      << fw::ro<&Self::HlavniZVL_STATUT>("HlavniZVL_STATUT").notStored() << fw::ro<&Self::CisHlKATEG>("CisHlKATEG").notStored() << fw::ro<[](Self& p) { return p.ORG_UROVENn_nazev(1); }>("ORG_UROVEN1_nazev").notStored()
      << fw::ro<[](Self& p) { return p.ORG_UROVENn_nazev(2); }>("ORG_UROVEN2_nazev").notStored() << fw::ro<[](Self& p) { return p.ORG_UROVENn_nazev(3); }>("ORG_UROVEN3_nazev").notStored() << fw::ro<&Self::OLH_nazev>("OLH_nazev").notStored()
      << FP_NAZEV("DRUH_POZ_nazev", tb_Druh_poz, p.DRUH_POZ) << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<&Self::CeleOznaceniKratce>("CeleOznaceniKratce").notStored()
      << fw::ro<&Self::PocetKatastruZeSkupin>("PocetKatastruZeSkupin").notStored() << FP_NAZEV("LES_OBL_nazev", tb_LeOb98, p.LES_OBL_Cteni())
      << FP_NAZEV("LES_PODOBL_nazev", tb_Podob, p.LES_PODOBL_Cteni()) << fw::ro<&Self::ZVL_STATUT_nazev>("ZVL_STATUT_nazev").notStored() << FP_NAZEV("PAS_OHR_nazev", Tb_PaOh, p.PAS_OHR_Cteni())
      << FP_NAZEV("SDR_POR_nazev", tb_sdr_por, p.SDR_POR) << fw::ro<&Self::PocetSkupinBezlaJPaOst>("PocetSkupinBezlaJPaOst").notStored()
      << FP_NAZEV("OlH_DleTb_Majetky", tb_Majetky, std::to_string(p.MAJ_KOD), "MAJ_KOD", "OLH") << fw::ro<&Self::POR_V>("POR_V").notStored()
      << fw::ro<&Self::POR_P>("POR_P").notStored() << fw::ro<&Self::KategorieVcetnePrekryvu_zTabulkyPorostu>("KategorieVcetnePrekryvu_zTabulkyPorostu").notStored()
      << fw::ro<&Self::ZvlStVcetnePrekryvu_zTabulkyPorostu>("ZvlStVcetnePrekryvu_zTabulkyPorostu").notStored() << fw::ro<&Self::Texty_Z_KategPor>("Texty_Z_KategPor").notStored();
    // write only
    t << fw::wo<&Self::ZVL_ST_Pridej>("ZVL_ST_Pridej").notStored();
    return t.take();
}

// The group's area has one read, Plocha(), under several names, but the writes differ: PSK_P calls
// SetPSK_P, PSK_P_KEV calls SetPSK_P_KEV, PSK_P_XML calls SetPlocha_XML and the inherited Plocha
// calls SetPlocha. The choice of name is therefore a choice of what else a write does.
// Skup_PomRek_DomVyst passes its value on when written and reads 0, so it cannot be read back.
std::vector<PropInfo> tabulkaPorostniSkupina() {
    using Self = TPorostniSkupina;
    Tabulka t(TLesniPlosnyPrvek::staticClass());
    // stored
    t << FP_F(PSK_Nactene) << FP_F(PRIB_VZD) << FP_F(HOSP_TVAR) << FP_F(TER_TYP) << FP_F(Terenni_skupina)
      << FP_F(Uzivatel) << FP_F(OLHi) << FP_F(HOSP_ZP);
    // The area members belong to the ancestor and are stored there as Plocha0 and Vymera. The PSK_
    // names are second names for lists and exchange and are not stored.
    t << t.jako("Plocha0", "PSK_P0") << t.jako("Vymera", "PSK_V");
    t << FP_F(PSK_TEXT) << FP_F(SRAFA) << FP_F(ZPUSOB_P0135) << FP_F(Proc_P0135) << FP_F(ProcTO_P0135)
      << FP_F(StareOzn) << FP_F(Face) << FP_F(BotanLok) << FP_F(SegmVyv) << FP_F(TypManag) << FP_F(TO_P_P0135);
    t << t.jako("PLT", "PLT_PSK");
    t << FP_F(TxtNepis);
    // stored, written by a rule
    t << fw::prop<&Self::GetPSK, &Self::SetPSK>("PSK")
      << fw::prop<[](Self& p) { return p.DAN; }, [](Self& p, const std::string& v) { p.DAN = txt::upper(v); }>("DAN");
    // computed on read, stored as written
    t << t.jako("SLT", "SLT");
    // computed on read, written by a rule
    t << fw::prop<[](Self& p) { return BezMezer(p.GetPSK()); }, &Self::SetPSK>("PSK_XML").notStored()
      << fw::prop<[](Self& p) { return p.Plocha(); }, &Self::SetPSK_P>("PSK_P").notStored()
      << fw::prop<[](Self& p) { return p.Plocha(); }, [](Self& p, double v) { SetPSK_P_KEV(p, v); }>("PSK_P_KEV").notStored()
      << plochaXml("PSK_P_XML") << plocha0Xml("PSK_P0_XML") << vymeraXml("PSK_V_XML") 
      << fw::prop<[](Self& p) { return Skup_TO_P(p); }, [](Self& p, double v) { SetSkup_TO_P(p, v); }>("Skup_TO_P").notStored()
      << fw::prop<[](Self& p) { return Skup_TV_P(p); }, [](Self& p, double v) { SetSkup_TV_P(p, v); }>("Skup_TV_P").notStored()
      << fw::prop<[](Self& p) { return Skup_PRO_P(p); }, [](Self& p, double v) { SetSkup_PRO_P(p, v); }>("Skup_PRO_P").notStored()
      << fw::prop<[](Self& p) { return Skup_TV_PRO_P(p); }, [](Self& p, double v) { SetSkup_TV_PRO_P(p, v); }>("Skup_TV_PRO_P").notStored()
      << fw::prop<[](Self&) { return 0.0; }, [](Self& p, double v) { SetSkup_PomRek_DomVyst(p, v); }>("Skup_PomRek_DomVyst").notStored()
      << fw::prop<[](Self& p) { return Pl_Zasahu_P0135(p); }, [](Self& p, double v) { SetPl_Zasahu_P0135(p, v); }>("Pl_Zasahu_P0135").notStored();
    // read only
    t << fw::ro<&Self::PSKzEtazi3>("PSKzEtazi3").notStored()
      << fw::ro<&Self::PSKzEtaziProKont1>("PSKzEtaziProKont1").notStored()
      << fw::ro<&Self::STAN_RADA>("STAN_RADA").notStored() << FP_NAZEV("TER_TYP_Nazev", tb_TeTy1, p.TER_TYP) << FP_NAZEV("HOSP_ZP_Nazev", tb_HZ, std::to_string(p.HOSP_ZP))
      << FP_NAZEV("DAN_Nazev", tb_Dan, txt::trim(p.DAN)) << FP_NAZEV("POT_VLAST_Nazev", tb_Pot_vla, std::to_string(p.POT_VLAST)) << fw::ro<&Self::MAJ_KOD>("MAJ_KOD").notStored() << fw::ro<&Self::MAJ_DRUH>("MAJ_DRUH").notStored()
      << fw::ro<&Self::CelZakmZEtazi>("CelZakmZEtazi").notStored()
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<[](Self& p) { return p.GetPSK(); }>("Ozn").notStored()
      << fw::ro<&Self::CeleOznaceniKratce>("CeleOznaceniKratce").notStored()
      << fw::ro<&Self::PSK_PzEtaz_PP>("PSK_PzEtaz_PP").notStored() << fw::ro<&Self::JePritomenNMD_DTO>("JePritomenNMD_DTO").notStored()
      << fw::ro<&Self::NMD_Text>("NMD_Text").notStored() << fw::ro<&Self::DTO_Text>("DTO_Text").notStored() << fw::ro<&Self::Poznamka_Text>("Poznamka_Text").notStored()
      << fw::ro<[](Self&) { return std::int32_t{0}; }>("LVS").notStored() << FP_NAZEV("TypManag_Nazev", tb_TypManag, p.TypManag);
    // write only
    t << fw::wo<[](Self& p, std::int32_t k) { SetPSK_KVAL_Vypocet(p, k); }>("PSK_KVAL_Vypocet").notStored()
      << fw::wo<[](Self& p, std::int32_t k) { SetPSK_KVAL_BezVypoctu(p, k); }>("PSK_KVAL_BezVypoctu").notStored();
    return t.take();
}

// Storey areas: rounded to 0.01, "%.2f" with '.'; the write reads the text
// as it is (with blanks it gives 0) and recomputes nothing.
template <double TEtaz::*Pole>
PropInfo plochaZasahu(std::string jmeno) {
    // The member pointer is a template parameter because the lambdas are themselves template
    // arguments and so cannot capture it. Rounding before formatting makes ties go to the even
    // digit: 0.125 gives "0.12".
    return fw::prop<[](TEtaz& e) { return sTeckou(naSetiny(e.*Pole)); },
                    [](TEtaz& e, const std::string& v) {
                        // The text is tested for a blank anywhere, so " 1.5" gives 0 while "1.5"
                        // and "1,5" give 1.5. ETAZ_PP_XML and ETAZ_PS_XML use cisloBezMezer
                        // instead and read the padded text as 1.5.
                        e.*Pole = v.find(' ') == std::string::npos ? StrToFloatDotOrComma(v) : 0.0;
                    }>(std::move(jmeno))
        .notStored();
}

// A percentage that M_TEZ_PROC_Cteni derives must not be stored: after loading it would look
// entered and would no longer follow PROC_HS().
bool mTezProcUlozeno(TEtaz& e) { return e.M_TEZ_PROC != -1; }
// The stored afforestation area is kept in a model file when there is one.
bool zalPUlozena(TEtaz& e) { return e.ZalPUlozena > 0.001; }

// Many names here differ only in what a write sets off. TV_P and TO_P assign the field, while
// TV_P_KEV and TO_P_KEV call a rule with the same value and are not stored. ZAL_P and ZAL_P_KEV
// have different setters as well. Before replacing one name by another in a caller, check the
// setter and not just the value read.
std::vector<PropInfo> tabulkaEtaz() {
    using Self = TEtaz;
    Tabulka t(TLesniPrvek::staticClass());
    // stored
    t << FP_F(ETAZ_nactene) << FP_F(HS) << FP_F(ETAZ_PP) << FP_F(ETAZ_PS) << FP_F(ETAZ_PSMenit) << FP_F(OBMYTI)
      << FP_F(OBN_DOBA) << FP_F(POC_OBNOVY) << FP_F(VEK) << FP_F(ZAKM) << FP_F(M_Z_ZASOBY) << FP_F(KVAL_HS)
      << FP_F(Rok_zjisteni_zasoby) << FP_F(HOSP_TV) << FP_F(PRO_P) << FP_F(PRO_PMenit) << FP_F(PRO_NAL)
      << FP_F(PRO_POC) << FP_F(TV_P) << FP_F(TV_PMenit) << FP_F(TV_NAL) << FP_F(TV_POC) << FP_F(TO_P)
      << FP_F(TO_PMenit) << FP_F(EKOL_HOD) << FP_F(STR_VRS) << FP_F(TVYB_P) << FP_F(TVYB_NAL) << FP_F(ZP_TEZ_ST)
      << FP_F(TER_TYP_ST) << FP_F(NALEH_ST) << FP_F(PlochaZalesneniMenit) << FP_F(ChybaHSDleMrv)
      << FP_F(Podil_TO_P);
    // stored, written by a rule
    t << fw::prop<&Self::GetETAZ, &Self::SetETAZ>("ETAZ")
      << fw::prop<[](Self& e) { return e.TV_P; }, [](Self& e, double v) { SetTV_P_KEV(e, v); }>("TV_P_KEV").notStored()
      << fw::prop<[](Self& e) { return e.TO_P; }, [](Self& e, double v) { SetTO_P_KEV(e, v); }>("TO_P_KEV").notStored();
    // computed on read, stored as written
    t << fw::prop<&Self::ZAKM_XML, [](Self& e, std::int32_t v) { e.ZAKM = v; }>("ZAKM_XML").notStored()
      << fw::prop<&Self::M_TEZ_PROC_Cteni, [](Self& e, std::int32_t v) { e.M_TEZ_PROC = v; }>("M_TEZ_PROC")
             .storedBy<&mTezProcUlozeno>()
      << fw::prop<&Self::ODVOZ_TEZ_Cteni, [](Self& e, const std::string& v) { e.ODVOZ_TEZ = v; }>("ODVOZ_TEZ")
      << fw::prop<&Self::MZDi_Cteni, [](Self& e, std::int32_t v) { e.MZD = v; }>("MZDi")
      << fw::prop<[](Self& e) { return NalehavostXml(e.PRO_NAL); }, [](Self& e, const std::string& v) { e.PRO_NAL = v; }>(
             "PRO_NAL_XML")
             .notStored()
      << fw::prop<[](Self& e) { return NalehavostXml(e.TV_NAL); }, [](Self& e, const std::string& v) { e.TV_NAL = v; }>(
             "TV_NAL_XML")
             .notStored()
      << fw::prop<[](Self& e) { return BezMezer(e.TO_NAL); }, [](Self& e, const std::string& v) { e.TO_NAL = v; }>(
             "TO_NAL")
      << fw::prop<[](Self& e) { return NalehavostXml(e.TO_NAL); }, [](Self& e, const std::string& v) { e.TO_NAL = v; }>(
             "TO_NAL_XML")
             .notStored()
      << fw::prop<[](Self& e) { return BezMezer(e.TO_DUVOD); },
                  [](Self& e, const std::string& v) { e.TO_DUVOD = v; }>("TO_DUVOD")
      << fw::prop<[](Self& e) {
                      // A method code of "0" is handed out as an empty text. TO_ZPUSOB_nazev reads
                      // this property by name and not the field, so it looks up the code with the
                      // same replacement made.
                      const std::string z = BezMezer(e.TO_ZPUSOB);
                      return z == "0" ? std::string() : z;
                  },
                  [](Self& e, const std::string& v) { e.TO_ZPUSOB = v; }>("TO_ZPUSOB")
      << fw::prop<[](Self& e) { return NalehavostXml(e.TVYB_NAL); }, [](Self& e, const std::string& v) { e.TVYB_NAL = v; }>(
             "TVYB_NAL_XML")
             .notStored();
    // computed on read, written by a rule
    t << fw::prop<[](Self& e) { return BezMezer(e.GetETAZ()); }, &Self::SetETAZ_XML>("ETAZ_XML").notStored()
      << fw::prop<[](Self& e) { return sTeckou(e.ETAZ_PP); },
                  [](Self& e, const std::string& v) { e.ETAZ_PP = cisloBezMezer(v); }>("ETAZ_PP_XML")
             .notStored()
      << fw::prop<[](Self& e) { return sTeckou(e.ETAZ_PS); },
                  [](Self& e, const std::string& v) { e.ETAZ_PS = cisloBezMezer(v); }>("ETAZ_PS_XML")
             .notStored()
      << fw::prop<&Self::MZDs, &Self::SetMZDs>("MZDs").notStored() << fw::prop<&Self::MZD_xml, &Self::SetMZDs>("MZD_xml").notStored() << plochaZasahu<&TEtaz::PRO_P>("PRO_P_XML")
      << plochaZasahu<&TEtaz::TV_P>("TV_P_XML") << plochaZasahu<&TEtaz::TO_P>("TO_P_XML")
      << fw::prop<[](Self& e) { return sTeckou(e.TVYB_P); },
                  [](Self& e, const std::string& v) { e.TVYB_P = CisloZTextu(v); }>("TVYB_P_XML")
             .notStored()
      << fw::prop<&Self::ZAL_DRUH_Cteni, &Self::SetZAL_DRUH>("ZAL_DRUH") << fw::prop<&Self::ZAL_DRUH_xml, &Self::SetZAL_DRUH_xml>("ZAL_DRUH_xml").notStored()
      << fw::prop<&Self::ZAL_P_xml, [](Self& e, const std::string& v) {
                      // The text is first turned into a number, which accepts a dot or a comma,
                      // and then back into text because SetPropByName takes text. Going through
                      // ZAL_P_KEV runs its rule, so the exchange and the loader write the area in
                      // the same way.
                      zapisPres(e, "ZAL_P_KEV", txt::floatToText(StrToFloatDotOrComma(v)));
                  }>("ZAL_P_xml")
             .notStored()
      << fw::prop<&Self::ZAL_P, &Self::SetZAL_P>("ZAL_P").notStored()
      << fw::prop<&Self::ZAL_P_KEV, [](Self& e, double v) { SetZAL_P_KEV(e, v); }>("ZAL_P_KEV")
             .storedBy<&zalPUlozena>();
    // read only
    t << fw::ro<&Self::PROC_HS>("PROC_HS").notStored() << FP_NAZEV("HOSP_TV_nazev", tb_tvar, txt::trim(p.HOSP_TV)) << FP_NAZEV("M_Z_ZASOBY_nazev", tb_ZJZ, std::to_string(p.M_Z_ZASOBY))
      << fw::ro<[](Self& e) { return NalehavostHosp(e.PRO_NAL); }>("PRO_NAL_HOSP").notStored() << fw::ro<[](Self& e) { return celeZTextu(e.PRO_NAL); }>("PRO_NALi").notStored()
      << FP_NAZEV("PRO_NAL_nazev", tb_nal, txt::trim(p.PRO_NAL)) << FP_NAZEV("TV_NAL_nazev", tb_nal, txt::trim(p.TV_NAL))
      << fw::ro<[](Self& e) { return celeZTextu(e.TV_NAL); }>("TV_NALi").notStored() << fw::ro<[](Self& e) { return NalehavostHosp(e.TV_NAL); }>("TV_NAL_HOSP").notStored()
      << FP_NAZEV("TO_NAL_nazev", tb_nal, BezMezer(p.TO_NAL)) << fw::ro<[](Self& e) { return NalehavostHosp(e.TO_NAL); }>("TO_NAL_HOSP").notStored() << FP_NAZEV("TO_DUVOD_nazev", tb_Duv_tezb, BezMezer(p.TO_DUVOD))
      << FP_NAZEV("TO_ZPUSOB_nazev", TB_Zp_TEZBY, GetPropByName(p, "TO_ZPUSOB")) << FP_NAZEV("TVYB_NAL_nazev", tb_nal, txt::trim(p.TVYB_NAL)) << fw::ro<[](Self& e) { return NalehavostHosp(e.TVYB_NAL); }>("TVYB_NAL_HOSP").notStored();
    // Another name for the percentage that M_TEZ_PROC falls back to when nothing was entered. It
    // ignores an entered value, so the two can differ.
    t << t.jako("PROC_HS", "ProcentoTODleObmObn");
    // ZAL_DRUH_nazev takes its code from ZAL_DRUH_Cteni, so it names the code of the first
    // afforestation row when the storey has none of its own.
    t << fw::ro<&Self::MZDDleHS>("MZDDleHS").notStored() << fw::ro<&Self::MZDzeZales>("MZDzeZales").notStored() << fw::ro<&Self::HS_nazev>("HS_nazev").notStored() << FP_NAZEV("ZAL_DRUH_nazev", tb_Druh_Zal, txt::trim(p.ZAL_DRUH_Cteni()));
    // Plain aliases would bring the setters along, and a write to ZAL_DRUH_ETAZ would then change
    // the code of the afforestation rows through SetZAL_DRUH. Without setters these two names
    // serve for display only.
    t << bezZapisu(t.jako("ZAL_DRUH", "ZAL_DRUH_ETAZ")) << bezZapisu(t.jako("ZAL_P", "ZAL_P_ETAZ"));
    t << fw::ro<&Self::ZAL_DRUH_Vresna>("ZAL_DRUH_Vresna").notStored() << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<&Self::ZastoupeniDrevin>("ZastoupeniDrevin").notStored() << fw::ro<&Self::ZastoupeniDrevinZal>("ZastoupeniDrevinZal").notStored() << fw::ro<&Self::EtazZAS_CELzeZASTaZAKM>("EtazZAS_CELzeZASTaZAKM").notStored()
      << fw::ro<&Self::Etaz_ZAS_CELK>("Etaz_ZAS_CELK").notStored() << fw::ro<&Self::Etaz_ZAS_HA>("Etaz_ZAS_HA").notStored() << fw::ro<&Self::Etaz_OBJ_SOUS>("Etaz_OBJ_SOUS").notStored()
      << fw::ro<&Self::EtazN_ObjemHaTV>("EtazN_ObjemHaTV").notStored() << fw::ro<&Self::Etaz_TV>("Etaz_TV").notStored() << fw::ro<&Self::Etaz_TO>("Etaz_TO").notStored() << fw::ro<&Self::RedukovanaPlochaT0>("RedukovanaPlochaT0").notStored()
      << fw::ro<&Self::RedukovanaPlochaEtDleZasoby>("RedukovanaPlochaEtDleZasoby").notStored() << fw::ro<&Self::PocitaneZakmeneniFlo>("PocitaneZakmeneniFlo").notStored()
      << fw::ro<&Self::PocitaneZakmeneniInt>("PocitaneZakmeneniInt").notStored() << fw::ro<&Self::VekovyStupen>("VekovyStupen").notStored() << fw::ro<&Self::NejmensiTabulkovaZasoba>("NejmensiTabulkovaZasoba").notStored()
      << fw::ro<&Self::MusiBytMZD>("MusiBytMZD").notStored() << fw::ro<&Self::MusiBytDTO>("MusiBytDTO").notStored() << fw::ro<&Self::JeIndex_vxyz>("JeIndex_vxyz").notStored() << fw::ro<&Self::DruhVykonu>("DruhVykonu").notStored()
      << FP_FN(HSdleMorvikNas) << FP_FN(zasahDleMRV) << FP_FN(ExistujeJedinaProTO_P)
      << FP_FN(ExistujeJedinaProTV_P) << fw::ro<&Self::VsechnyMZDr>("VsechnyMZDr").notStored()
      << fw::ro<&Self::PopisBonVekZakmZast>("PopisBonVekZakmZast").notStored()
      << fw::ro<&Self::PopisZast>("PopisZast").notStored() << fw::ro<&Self::IEtaze>("IEtaze").notStored()
      << fw::ro<&Self::DrevinaSMaxZast>("DrevinaSMaxZast").notStored()
      << fw::ro<&Self::PocetRadkuDrevVcetnePoskozeni>("PocetRadkuDrevVcetnePoskozeni").notStored()
      << fw::ro<&Self::PocetPoskozeniVEtazi>("PocetPoskozeniVEtazi").notStored();
    // write only
    t << fw::wo<[](Self& e, double v) { SetTO_P_ZAL(e, v); }>("TO_P_ZAL").notStored() 
      << fw::wo<[](Self& e, const std::string& v) { SetTO_NAL_P0135(e, v); }>("TO_NAL_P0135").notStored()
      << fw::wo<[](Self& e, const std::string& v) { SetTO_ZPUSOB_P0135(e, v); }>("TO_ZPUSOB_P0135").notStored();
    // stored, read only
    t << fw::ro<&Self::MZD>("MZD").notStored();
    return t.take();
}

// A stock value of the species row: with bark in the field, read and written
// through the without-bark switch.
template <std::int32_t TDrevina::*Pole>
PropInfo zasoba(std::string jmeno, bool ulozena) {
    // The stored name and its _KEV name are built from the same accessors and differ only in the
    // flag ulozena. A write under either converts the value by the switch; neither marks the row
    // as edited.
    PropInfo p = fw::prop<[](TDrevina& d) { return d.CtiZasobu(d.*Pole); },
                          [](TDrevina& d, std::int32_t v) { d.*Pole = d.ZasobaSKurou(v); }>(std::move(jmeno));
    return ulozena ? p : std::move(p).notStored();
}

// An interactive setter: writes through the plain name only a value that
// differs from its present read, and marks the row edited.
template <std::int32_t TDrevina::*Pole>
PropInfo zasobaEd(std::string jmeno) {
    // The read is the same as that of the plain name, so the user compares and edits the number
    // that is displayed, in the form the switch asks for.
    return fw::prop<[](TDrevina& d) { return d.CtiZasobu(d.*Pole); },
                    [](TDrevina& d, std::int32_t v) {
                        // The comparison is made in the displayed form. Confirming an unchanged
                        // value leaves the field as it is; otherwise the value would be converted
                        // back, which could shift the whole number in the field, and the row would
                        // count as edited.
                        if (d.CtiZasobu(d.*Pole) == v) return;
                        d.*Pole = d.ZasobaSKurou(v);
                        // The mark is set after the write and belongs to the interactive names.
                        // Loaders use the plain or _KEV names, so loading does not make rows look
                        // edited.
                        d.SetBylEditovan(true);
                    }>(std::move(jmeno))
        .notStored();
}

// A computed read is stored only while it stands for a stored value (a
// derived value is derived again after loading).
bool genKlasUlozena(TDrevina& d) { return !d.GEN_KLAS.empty(); }
// Tests the field, where 0 means that nothing was entered. The property BON_R reads through
// BON_R_Cteni, which may give a derived value in that case, so testing the property would store
// the derived value.
bool bonRUlozena(TDrevina& d) { return d.BON_R != 0; }
bool drCbpUlozeny(TDrevina& d) { return d.DR_CBP != 0; }

// The exchange names of the two site classes differ in how they write. BON_A_XML goes through
// BON_A and so runs SetBON_A, whereas BON_R_XML assigns the field. Both read through the property
// and give an empty text for 0. GEN_KLAS, BON_R and DR_CBP have a condition that keeps derived
// values out of the model file.
std::vector<PropInfo> tabulkaDrevina() {
    using Self = TDrevina;
    Tabulka t(TLesniPrvek::staticClass());
    // stored
    t << FP_F(ZAST) << FP_F(TLOUSTKA) << FP_F(VYSKA) << FP_F(POCET_KMENU) << FP_F(VYCETNI_ZAKLADNA) << FP_F(VYB_STR)
      << FP_F(DR_PUVOD) << FP_F(PROC_SOUS) << FP_F(DR_KVAL) << FP_F(Vi) << FP_F(METODA_ZJISTENI_PRIRUSTU)
      << FP_F(PLOCHA_DREVINY) << FP_F(POC_JEHL) << FP_F(ZPZADZAS) << FP_F(DR_STAV_ZPRAC) << FP_F(N_ProcentoTV)
      << FP_F(ZpZadTV) << FP_F(TV_STAV_ZPRAC) << FP_F(ZpZadTO) << FP_F(TO_STAV_ZPRAC) << FP_F(DR_TVYB)
      << FP_F(Volny) << FP_F(ZDR_REP) << FP_F(HK) << FP_F(JedinaProTO_P) << FP_F(JedinaProTV_P);
    // stored, written by a rule
    t << fw::prop<[](Self& d) { return d.BON_A; }, &Self::SetBON_A>("BON_A")
      << fw::prop<[](Self& d) { return d.POCET_KMENU; },
                  [](Self& d, std::int32_t v) {
                      // The same pattern as in zasobaEd: an equal value returns before the
                      // assignment, so leaving a cell without a change does not mark the row.
                      // POCET_KMENU and POCET_KMENU_KEV assign without the mark.
                      if (d.POCET_KMENU == v) return;
                      d.POCET_KMENU = v;
                      d.SetBylEditovan(true);
                  }>("POCET_KMENUed")
             .notStored()
      << fw::prop<[](Self& d) { return d.VYCETNI_ZAKLADNA; },
                  [](Self& d, double v) {
                      // An exact comparison of floating-point numbers. A value that was rounded
                      // for display and entered again differs from the field and counts as an
                      // edit.
                      if (d.VYCETNI_ZAKLADNA == v) return;
                      d.VYCETNI_ZAKLADNA = v;
                      d.SetBylEditovan(true);
                  }>("VYCETNI_ZAKLADNAed")
             .notStored()
      << fw::prop<[](Self& d) { return d.POCET_KMENU; }, [](Self& d, std::int32_t v) { d.POCET_KMENU = v; }>(
             "POCET_KMENU_KEV")
             .notStored()
      << fw::prop<[](Self& d) { return d.VYCETNI_ZAKLADNA; }, [](Self& d, double v) { d.VYCETNI_ZAKLADNA = v; }>(
             "VYCETNI_ZAKLADNA_KEV")
             .notStored();
    // computed on read, stored as written
    t << fw::prop<&Self::GEN_KLAS_Cteni, [](Self& d, const std::string& v) { d.GEN_KLAS = v; }>("GEN_KLAS")
             .storedBy<&genKlasUlozena>()
      << fw::prop<&Self::BON_R_Cteni, [](Self& d, std::int32_t v) { d.BON_R = v; }>("BON_R").storedBy<&bonRUlozena>()
      << fw::prop<[](Self& d) { return DR_CBP(d); }, [](Self& d, std::int32_t v) { d.DR_CBP = v; }>("DR_CBP")
             .storedBy<&drCbpUlozeny>();
    // computed on read, written by a rule
    t << fw::prop<&Self::DR_ZKR, &Self::SetDR_ZKR>("DR_ZKR")
      << fw::prop<[](Self& d) { return celeNeboPrazdne(d.GetPropertyInt("BON_A")); },
                  [](Self& d, const std::string& v) { zapisPres(d, "BON_A", std::to_string(CeleCisloZTextu(v))); }>(
             "BON_A_XML")
             .notStored()
      << zasoba<&TDrevina::ZasTabHa>("ZAS_TAB_HA", true);
    t << t.jako("ZAS_TAB_HA", "DR_ZAS_TAB");
    // The stock rows stand after DR_ZKR in this table. Their setters convert with the species code
    // under the without-bark switch, so values written in table order find the code in place;
    // moved before DR_ZKR, they would be converted with the old or empty code.
    t << zasoba<&TDrevina::ZasHa>("DR_ZAS_HA", true) << zasoba<&TDrevina::ZasCel>("DR_ZAS_CEL", true)
      << fw::prop<&Self::VYB_STRInt, &Self::SetVYB_STRInt>("VYB_STRInt").notStored();
    t << t.jako("VYB_STRInt", "VYB_STR_XML");
    // ZpZadZasT and ZpZadTVT present the way of entry through typed accessors and are not stored.
    // PLOCHA_DREVINY_XML rounds on reading only; a write keeps the number in full.
    t << fw::prop<&Self::IMISE_Cteni, &Self::SetIMISE>("IMISE") << fw::prop<&Self::OBJ_SOUS, &Self::SetOBJ_SOUS>("OBJ_SOUS").notStored()
      << fw::prop<[](Self& d) { return celeNeboPrazdne(d.GetPropertyInt("BON_R")); },
                  [](Self& d, const std::string& v) { d.BON_R = CeleCisloZTextu(v); }>("BON_R_XML")
             .notStored()
      << fw::prop<&Self::BON_RVyhl, &Self::SetBON_RVyhl>("BON_RVyhl").notStored()
      << fw::prop<[](Self& d) { return sTeckou(naSetiny(d.PLOCHA_DREVINY)); },
                  [](Self& d, const std::string& v) { d.PLOCHA_DREVINY = CisloZTextu(v); }>("PLOCHA_DREVINY_XML")
             .notStored()
      << zasoba<&TDrevina::ObjemHaTV>("N_ObjemHaTV", true) << zasoba<&TDrevina::TV>("DR_TV", true)
      << zasoba<&TDrevina::TO>("DR_TO", true) << fw::prop<[](Self& d) { return ZpZadZasT(d); }, [](Self& d, TZpZadZas v) { SetZpZadZasT(d, v); }>("ZpZadZasT")
             .notStored()
      << fw::prop<[](Self& d) { return ZpZadTVT(d); }, [](Self& d, TZpZadTV v) { SetZpZadTVT(d, v); }>("ZpZadTVT")
             .notStored()
      << zasobaEd<&TDrevina::ZasTabHa>("DR_ZAS_TABed") << zasobaEd<&TDrevina::ZasHa>("DR_ZAS_HAed")
      << zasobaEd<&TDrevina::ZasCel>("DR_ZAS_CELed") << zasoba<&TDrevina::ZasHa>("DR_ZAS_HA_KEV", false)
      << zasoba<&TDrevina::ZasCel>("DR_ZAS_CEL_KEV", false);
    // read only
    t << fw::ro<&Self::DR_KOD>("DR_KOD").notStored() << FP_FN(POCET_KMENUVypocteny) << FP_FN(VYCETNI_ZAKLADNATabul)
      << fw::ro<[](Self& d) {
             // An empty class gives an empty name and the code list is not asked. The code comes
             // from GEN_KLAS_Cteni, so a derived class gets its name as well.
             const std::string g = txt::trim(d.GEN_KLAS_Cteni());
             return g.empty() ? g : NazevZCiselniku(d, TabulkaCiselniku::tb_genKl, g);
         }>("GEN_KLAS_nazev")
             .notStored() << fw::ro<[](Self& d) {
             // The trimmed text serves only for the test; the code list receives DR_PUVOD as it is
             // stored.
             return txt::trim(d.DR_PUVOD).empty() ? std::string()
                                                  : NazevZCiselniku(d, TabulkaCiselniku::Tb_puvod, d.DR_PUVOD);
         }>("DR_PUVOD_nazev")
             .notStored() << fw::ro<&Self::HMOT>("HMOT").notStored()
      << fw::ro<[](Self& d) { return sTeckou(StrToFloatDotOrComma(GetPropByName(d, "HMOT"))); }>("HMOT_XML")
             .notStored()
      << fw::ro<&Self::HMOT_vratTab>("HMOT_vratTab").notStored() << fw::ro<[](Self& d) {
             // The degree written as "0/1" is looked up under the key "01". The other degrees are
             // their own keys once trimmed.
             const std::string imise = txt::trim(d.IMISE_Cteni());
             return NazevZCiselniku(d, TabulkaCiselniku::tb_imise98, imise == "0/1" ? "01" : imise);
         }>("IMISE_nazev")
             .notStored() << FP_FN(BON_AVypoctena)
      << FP_FN(PrumerTloustTV) << FP_FN(PrumerTloustTVzeSpoctenehoProcentaTV)
      << FP_FN(KontrolniN_ObjemHaTV) << FP_FN(SpocteneN_ProcentoTV) << FP_FN(SpocteneN_ObjemHaTV)
      << FP_FN(SpocteneDR_TV)
      << fw::ro<&Self::Poskozeni_Slovne_Prelamane>("Poskozeni_Slovne_Prelamane").notStored()
      << fw::ro<&Self::Poskozeni_Ciselne_Prelamane>("Poskozeni_Ciselne_Prelamane").notStored()
      << fw::ro<&Self::DR_NAZ>("DR_NAZ").notStored();
    t << t.jako("DR_NAZ", "DR_ZKR_nazev");
    t << fw::ro<&Self::Nazev_nemecky>("Nazev_nemecky").notStored() << fw::ro<&Self::Zkratka_nebo_Nazev_nemecky>("Zkratka_nebo_Nazev_nemecky").notStored() << fw::ro<&Self::Cislo_SLHP>("Cislo_SLHP").notStored()
      << fw::ro<&Self::DR_ZKRvPoradku>("DR_ZKRvPoradku").notStored() << fw::ro<&Self::Jehlicnaty>("Jehlicnaty").notStored()
      << fw::ro<&Self::RedukovanaPlochaDrDleZasoby>("RedukovanaPlochaDrDleZasoby").notStored() << fw::ro<&Self::ZastoupenizRedukPl>("ZastoupenizRedukPl").notStored()
      << fw::ro<&Self::RedukovanaPlochaDrevT0>("RedukovanaPlochaDrevT0").notStored() << fw::ro<&Self::VypoctenaTabulkovaZasoba>("VypoctenaTabulkovaZasoba").notStored()
      << fw::ro<&Self::PoskozeniMN>("PoskozeniMN").notStored()
      << fw::ro<&Self::SmazanyPoskozeniMN>("SmazanyPoskozeniMN").notStored()
      << fw::ro<&Self::Poskozeni>("Poskozeni").notStored() << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << FP_FN(VypoctenaDR_ZAS_HAzTabulek) << FP_FN(KontrolniDR_ZAS_HA)
      << FP_FN(VypoctenaDR_ZAS_CELzTabulek) << FP_FN(KontrolniDR_ZAS_CEL) << FP_FN(BeznyPrirTab)
      << FP_FN(BeznyPrirSkut) << FP_FN(CPPTab) << FP_FN(CPPSkut) << FP_FN(PMPTab)
      << FP_FN(PMPSkut);
    // DR_CPP and DR_PMP are second names for the values computed from the actual stock functions
    // CPPSkut and PMPSkut, not for the Tab ones. Being copies of computed reads, they have no
    // setter.
    t << t.jako("CPPSkut", "DR_CPP") << t.jako("PMPSkut", "DR_PMP");
    t << FP_FN(RedukovanaPlocha) << fw::ro<&Self::StihlKoef>("StihlKoef").notStored() << FP_FN(VyskaAVekVPoradku)
      << fw::ro<&Self::DR_ZAS_CELzeZASTaZAKM>("DR_ZAS_CELzeZASTaZAKM").notStored() << FP_FN(MamodrouBarvuVZasobach)
      << fw::ro<&Self::MamodrouBarvuVProbirkach>("MamodrouBarvuVProbirkach").notStored()
      << fw::ro<&Self::SpocteneDR_TO>("SpocteneDR_TO").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaPoskozeni() {
    using Self = TPoskozeni;
    Tabulka t(TLesniPrvek::staticClass());
    t << FP_F(POSKOZ_R) << FP_F(POSKOZ_ST);
    t << fw::prop<&Self::GetPOSKOZ_D, &Self::SetPOSKOZ_D>("POSKOZ_D");
    // POSKOZ_R_xml carries tens: writing "3" stores 30, and 30 reads back as "3". Values between
    // the tens are rounded on reading, so 34 also reads "3" and becomes 30 when that text is
    // written back. POSKOZ_D_xml writes through POSKOZ_D, so the row is renamed as well.
    t << fw::prop<&Self::POSKOZ_R10, &Self::SetPOSKOZ_R10>("POSKOZ_R10").notStored()
      << fw::prop<[](Self& p) { return celeNeboPrazdne(p.GetPOSKOZ_D()); },
                  [](Self& p, const std::string& v) { zapisPres(p, "POSKOZ_D", std::to_string(CeleCisloZTextu(v))); }>(
             "POSKOZ_D_xml")
             .notStored()
      << fw::prop<[](Self& p) { return celeNeboPrazdne(p.POSKOZ_R10()); },
                  [](Self& p, const std::string& v) { p.POSKOZ_R = CeleCisloZTextu(v) * 10; }>("POSKOZ_R_xml")
             .notStored();
    t << FP_NAZEV("POSKOZ_D_nazev", tb_posk, std::to_string(p.GetPOSKOZ_D())) << fw::ro<&Self::POSKOZ_Slovne>("POSKOZ_Slovne").notStored() << fw::ro<&Self::POSKOZ_ciselne>("POSKOZ_ciselne").notStored()
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaZalesneni() {
    using Self = TZalesneni;
    Tabulka t(TLesniPrvek::staticClass());
    t << FP_F(ZAL_DRUH) << FP_F(ZAL_P) << FP_F(ZAL_DR_P) << FP_F(ZpZadZal);
    // ZAL_DR goes through SetZAL_DR and renames the row. ZAL_P_st reads with a width of 6 and two
    // decimals; its write removes blanks first, so a padded text can be read back.
    t << fw::prop<&Self::ZAL_DR, &Self::SetZAL_DR>("ZAL_DR")
      << fw::prop<[](Self& z) { return FormatFloatWidth(6, 2, z.ZAL_P); },
                  [](Self& z, const std::string& v) { z.ZAL_P = cisloBezMezer(v); }>("ZAL_P_st")
             .notStored();
    t << fw::ro<&Self::ZAL_DRjeMelioracni>("ZAL_DRjeMelioracni").notStored() << fw::ro<&Self::Jehlicnaty>("Jehlicnaty").notStored();
    // The suffix tells this name from the one of the species rows, which publish Jehlicnaty for
    // their own code.
    t << t.jako("Jehlicnaty", "Jehlicnaty_ZAL");
    t << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored() << fw::ro<&Self::ZAL_DR_zkratka_nebo_nazev_nemecky>("ZAL_DR_zkratka_nebo_nazev_nemecky").notStored()
      << fw::ro<&Self::ZAL_DRvPoradku>("ZAL_DRvPoradku").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaKategorie1() {
    using Self = TKategorie1;
    Tabulka t(TLesniPrvek::staticClass());
    t << FP_F(KATEGORIE);
    t << fw::ro<&Self::KAT_SPEC>("KAT_SPEC").notStored() << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaZvlSt() {
    using Self = TZvlSt;
    Tabulka t(TLesniPrvek::staticClass());
    t << FP_F(Z_Porostu);
    // Bound to the setter so that a write by name also renames the row; the code is taken as it
    // comes, without normalising.
    t << fw::prop<&Self::GetZVL_STATUT, &Self::SetZVL_STATUT>("ZVL_STATUT");
    t << FP_NAZEV("ZVL_STATUT_nazev", tb_ZVL_Stat, p.GetZVL_STATUT()) << FP_NAZEV("ZVL_STATUT_nazevZkr", tb_ZVL_StatZkr, p.GetZVL_STATUT()) << fw::ro<&Self::ZVL_STATUT_XML>("ZVL_STATUT_XML").notStored()
      << fw::ro<&Self::ZVL_STATUT_P>("ZVL_STATUT_P").notStored() << fw::ro<&Self::CisloZvlStInduktDopredu>("CisloZvlStInduktDopredu").notStored()
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaOrg_Uroven() {
    using Self = TOrg_Uroven;
    Tabulka t(TLesniPrvek::staticClass());
    t << FP_F(ORG_UROVEN) << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored();
    return t.take();
}

// --- Land rows of a stand ----------------------------------------------------------------------

std::vector<PropInfo> tabulkaBezlesi() {
    using Self = TBezlesi;
    // Most of these rows rename inherited members with a BZL prefix or suffix, so that land rows
    // of different kinds can appear in one list without a clash of names. The values themselves
    // are stored under the inherited names. SLT_BZL assigns the field SLTUlozene directly, while
    // the inherited SLT goes through SetSLT.
    Tabulka t(TLesniPlosnyNeporostniPrvek::staticClass());
    // stored
    t << t.jako("Plocha0", "BZL_P0") << t.jako("Vymera", "BZL_V") << FP_F(BZL_VYUZ)
      << t.jako("MNG_REZIM", "BZL_MNG_REZIM") << t.jako("VYUZITI", "BZL_DRUH") << t.jako("MAJ_KOD", "MAJ_KOD_BZL")
      << t.jako("MAJ_DRUH", "MAJ_DRUH_BZL") << t.jako("KVAL_P", "KVAL_P_BZL") << t.jako("POT_VLAST", "POT_VLAST_BZL");
    // An alias of an alias: POT_VLAST_BZL was appended by the statement above and is found in this
    // table, so KAT_PAR_KOD_BZL also ends at the inherited POT_VLAST.
    t << t.jako("POT_VLAST_BZL", "KAT_PAR_KOD_BZL") << t.jako("SKUPPARC", "SKUPPARC_BZL")
      << t.jako("INV_CIS", "INV_CIS_BZL")
      << fw::prop<[](Self& b) { return b.LT; }, [](Self& b, const std::string& v) { b.LT = v; }>("LT_BZL").notStored()
      << t.jako("PLT", "PLT_BZL");
    // stored, written by a rule
    t << fw::prop<&Self::GetBZL, &Self::SetBZL>("BZL")
      << fw::prop<[](Self& b) { return b.BZL_VYUZ; }, [](Self&, const std::string&) {}>("BZL_VYUZ1").notStored();
    // computed on read, stored as written
    t << t.jako("Plocha", "BZL_P")
      << fw::prop<&Self::SLT_BZL, [](Self& b, const std::string& v) { b.SLTUlozene = v; }>("SLT_BZL").notStored();
    // SLT_XML copies the SLT_BZL row, including its direct write to the field.
    t << t.jako("SLT_BZL", "SLT_XML");
    // computed on read, written by a rule
    t << plochaXml("BZL_P_XML") << plocha0Xml("BZL_P0_XML") << vymeraXml("BZL_V_XML") << plochaSt("BZL_P_st")
      << vymeraSt("BZL_V_st") << t.jako("KU_KOD", "KU_KOD_BZL") << t.jako("LES_URAD", "LES_URAD_BZL")
      << t.jako("CISLO_TEL_Lom", "CISLO_TEL_BZL") << t.jako("OCHR_PRIR", "OCHR_PRIR_BZL");
    // read only
    t << FP_NAZEV("BZL_DRUH_nazev", TB_Cis_Bezl, txt::trim(p.VYUZITI)) << fw::ro<[](Self& p) { return nalezenyKod(GetPropByName(p, "BZL_DRUH_nazev")); }>("BZL_DRUHVPoradku").notStored()
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<[](Self& b) { return std::to_string(b.GetBZL()); }>("Ozn").notStored()
      << t.jako("MAJ_NAZ", "MAJ_NAZ_BZL") << t.jako("NazevKatastru", "NazevKatastru_BZL");
    // Copies the row appended just before; had it come earlier, jako would find NazevKatastru_BZL
    // neither here nor in an ancestor and would throw.
    t << t.jako("NazevKatastru_BZL", "KU_NAZ_BZL") << t.jako("LES_URAD_Nazev", "LES_URAD_BZL_nazev")
      << t.jako("KVAL_P_nazev", "KVAL_P_BZL_nazev");
    // write only
    t << fw::wo<[](Self& p, std::int32_t k) { NastavPlochuDleKVAL_P(p, k); }>("BZL_KVAL_Vypocet").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaJinyPozemek() {
    using Self = TJinyPozemek;
    // Built like the table of TBezlesi with the marks JP. JP_PUPFL, JP_VYUZ and DRUH_POZ are
    // members of this class and are stored here; the aliases refer to members that the ancestors
    // store.
    Tabulka t(TLesniPlosnyNeporostniPrvek::staticClass());
    // stored
    t << FP_F(JP_PUPFL) << t.jako("Plocha0", "JP_P0") << t.jako("Vymera", "JP_V") << FP_F(JP_VYUZ)
      << t.jako("MNG_REZIM", "JP_MNG_REZIM") << t.jako("VYUZITI", "JP_DRUH") << t.jako("MAJ_KOD", "MAJ_KOD_JP")
      << t.jako("MAJ_DRUH", "MAJ_DRUH_JP") << t.jako("KVAL_P", "KVAL_P_JP") << FP_F(DRUH_POZ);
    // DRUH_POZ is a member of this class and not of the common ancestor, so its alias has to wait
    // for the statement above.
    t << t.jako("DRUH_POZ", "DRUH_POZ_JP") << t.jako("POT_VLAST", "POT_VLAST_JP");
    t << t.jako("POT_VLAST_JP", "KAT_PAR_KOD_JP") << t.jako("SKUPPARC", "SKUPPARC_JP")
      << t.jako("INV_CIS", "INV_CIS_JP");
    // stored, written by a rule
    t << fw::prop<&Self::GetJP, &Self::SetJP>("JP");
    // computed on read, stored as written
    t << t.jako("Plocha", "JP_P");
    // computed on read, written by a rule
    t << plochaXml("JP_P_XML") << plocha0Xml("JP_P0_XML") << vymeraXml("JP_V_XML") << plochaSt("JP_P_st")
      << vymeraSt("JP_V_st") << t.jako("LES_URAD", "LES_URAD_JP") << t.jako("KU_KOD", "KU_KOD_JP")
      << t.jako("CISLO_TEL_Lom", "CISLO_TEL_JP") << t.jako("OCHR_PRIR", "OCHR_PRIR_JP");
    // read only
    t << FP_NAZEV("JP_DRUH_nazev", TB_Cis_Jine, txt::trim(p.VYUZITI)) << fw::ro<[](Self& p) { return nalezenyKod(GetPropByName(p, "JP_DRUH_nazev")); }>("JP_DRUHVPoradku").notStored() << t.jako("MAJ_NAZ", "MAJ_NAZ_JP")
      << t.jako("NazevKatastru", "KU_NAZ_JP");
    // KU_NAZ_JP is the first name here and NazevKatastru_JP its copy, the other way round than in
    // the table of TBezlesi. Both lead to the inherited NazevKatastru and are read only.
    t << t.jako("KU_NAZ_JP", "NazevKatastru_JP") << t.jako("LES_URAD_Nazev", "LES_URAD_JP_nazev")
      << t.jako("KVAL_P_nazev", "KVAL_P_JP_nazev") << FP_NAZEV("DRUH_POZ_JP_nazev", tb_Druh_poz, p.DRUH_POZ)
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<[](Self& j) { return std::to_string(j.GetJP()); }>("Ozn").notStored();
    // write only
    t << fw::wo<[](Self& p, std::int32_t k) { NastavPlochuDleKVAL_P(p, k); }>("JP_KVAL_Vypocet").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaOstatni() {
    using Self = TOstatni;
    // This class is published under two sets of names, OST_ and OP_. The OP_ names are copied from
    // the OST_ rows of this table or from inherited ones, so both sets reach the same members. A
    // new OST_ name that is also needed as OP_ takes a second line after its own.
    Tabulka t(TLesniPlosnyNeporostniPrvek::staticClass());
    // stored
    t << t.jako("Plocha0", "OST_P0") << t.jako("Vymera", "OST_V") << FP_F(OST_VYUZ);
    t << t.jako("OST_VYUZ", "OP_VYUZ") << t.jako("OST_V", "OP_V") << t.jako("OST_P0", "OP_P0")
      << t.jako("VYUZITI", "OP_DRUH") << t.jako("MAJ_KOD", "MAJ_KOD_OST") << t.jako("MAJ_DRUH", "MAJ_DRUH_OST")
      << t.jako("KVAL_P", "KVAL_P_OST") << FP_F(DRUH_POZ);
    // As with DRUH_POZ above, the source has to be in the table already. The two remaining names
    // of this statement come from the ancestor.
    t << t.jako("DRUH_POZ", "DRUH_POZ_OST") << t.jako("POT_VLAST", "POT_VLAST_OST")
      << t.jako("SKUPPARC", "SKUPPARC_OST");
    // Follows in its own statement because POT_VLAST_OST was appended by the previous one.
    t << t.jako("POT_VLAST_OST", "KAT_PAR_KOD_OST") << t.jako("INV_CIS", "INV_CIS_OST");
    // stored, written by a rule
    t << fw::prop<&Self::GetOST, &Self::SetOST>("OST");
    // The number written as OP goes through SetOST, so it also renames the element. The value is
    // stored as OST.
    t << t.jako("OST", "OP");
    // computed on read, stored as written
    t << t.jako("Plocha", "OST_P");
    // OST_P is itself a copy of the inherited Plocha, so both names write through SetPlocha and
    // neither is stored.
    t << t.jako("OST_P", "OP_P");
    // computed on read, written by a rule
    t << plochaXml("OST_P_XML") << plocha0Xml("OST_P0_XML") << vymeraXml("OST_V_XML") << plochaSt("OST_P_st")
      << vymeraSt("OST_V_st");
    // The exchange texts under OP_ reuse the converters of the OST_ rows. The fixed-width texts
    // exist under OST_ only.
    t << t.jako("OST_P_XML", "OP_P_XML") << t.jako("OST_P0_XML", "OP_P0_XML") << t.jako("OST_V_XML", "OP_V_XML")
      << t.jako("LES_URAD", "LES_URAD_OST") << t.jako("KU_KOD", "KU_KOD_OST")
      << t.jako("CISLO_TEL_Lom", "CISLO_TEL_OST") << t.jako("OCHR_PRIR", "OCHR_PRIR_OST");
    // read only
    t << FP_NAZEV("OP_DRUH_nazev", TB_Cis_Ost, txt::trim(p.VYUZITI)) << fw::ro<[](Self& p) { return nalezenyKod(GetPropByName(p, "OP_DRUH_nazev")); }>("OP_DRUHVPoradku").notStored() << t.jako("MAJ_NAZ", "MAJ_NAZ_OST")
      << fw::ro<&Self::CeleOznaceni>("CeleOznaceni").notStored()
      << fw::ro<[](Self& o) { return std::to_string(o.GetOST()); }>("Ozn").notStored();
    // write only
    t << fw::wo<[](Self& p, std::int32_t k) { NastavPlochuDleKVAL_P(p, k); }>("OST_KVAL_Vypocet").notStored();
    return t.take();
}

// Hectares to square metres: 0.1234 becomes 1234. Rounding instead of cutting matters because a
// product such as 0.0007 * 10000 need not come out as an exact whole number. The 32-bit result has
// room for about 214 748 ha.
std::int32_t naMetry(double hektary) { return static_cast<std::int32_t>(txt::roundHalfEvenToInt(hektary * 10000)); }

std::vector<PropInfo> tabulkaCastParcely() {
    using Self = TCastParcely;
    Tabulka t(TLesniPlosnyPrvek::staticClass());
    // The names ending in r carry the areas in hectares. PAR_P0r and PAR_Vr are aliases of the
    // inherited Plocha0 and Vymera, while CP_P0r is a member of this class and is stored here.
    t << FP_F(PAR_SKU_KN) << FP_F(PAR_CIS) << FP_F(PAR_POD) << FP_F(PAR_DIL) << FP_F(CP_P0r) << FP_F(CP_CAST)
      << t.jako("Plocha0", "PAR_P0r") << t.jako("Vymera", "PAR_Vr") << FP_F(DRUH_POZ);
    // The names without the r give the same areas in whole square metres. They are computed and
    // read only, so an area is changed through the hectare names.
    t << fw::ro<[](Self& c) { return naMetry(c.CP_P0r); }>("CP_P0").notStored()
      << fw::ro<[](Self& c) { return naMetry(c.Plocha0); }>("PAR_P0").notStored()
      << fw::ro<[](Self& c) { return naMetry(c.Vymera); }>("PAR_V").notStored();
    return t.take();
}

std::vector<PropInfo> tabulkaNasobnyLongInt() {
    using Self = TNasobny_LongInt;
    // This class needs no alias, so its row is returned directly and no Tabulka is set up. The
    // setter also renames the element after its number.
    return {fw::prop<&Self::GetCISLO_LongInt, &Self::SetCISLO_LongInt>("CISLO_LongInt")};
}

std::vector<PropInfo> tabulkaNasobnyVlastnik() {
    using Self = TNasobny_Vlastnik;
    return {fw::prop<&Self::GetCISLO_TEL, &Self::SetCISLO_TEL>("CISLO_TEL")};
}

std::vector<PropInfo> tabulkaOwPopisText() {
    using Self = TOwPopisText;
    // Both names are derived and read only, so this table has nothing to store or to write.
    return {fw::ro<&Self::ODD>("ODD").notStored(), fw::ro<&Self::PORDIL>("PORDIL").notStored()};
}

std::vector<PropInfo> tabulkaRadekPole() {
    using Self = TRadekPole;
    // Klasifikator is bound to its accessors and the two other names to their fields; the three
    // rows are stored, as none of them is marked otherwise.
    return {FP_F(ProPlocha), FP_F(Soucet), fw::prop<&Self::Klasifikator, &Self::SetKlasifikator>("Klasifikator")};
}

}  // namespace

// Connects each class with the function that builds its rows. The functions have internal linkage,
// so these lines have to stay in this file. The lines run from the base classes to the derived
// ones; a class with a table function belongs here, one that publishes no rows of its own uses
// FP_DEFINE_CLASS below.
FP_DEFINE_CLASS_TABLE(TLesniPrvek, tabulkaLesniPrvek)
FP_DEFINE_CLASS_TABLE(TLesniSlozenyPrvek, tabulkaSlozenyPrvek)
FP_DEFINE_CLASS_TABLE(TLesniPlosnyPrvek, tabulkaPlosnyPrvek)
FP_DEFINE_CLASS_TABLE(TLesniPlosnyNeporostniPrvek, tabulkaNeporostniPrvek)
FP_DEFINE_CLASS_TABLE(TLHC, tabulkaLHC)
FP_DEFINE_CLASS_TABLE(TOddeleni, tabulkaOddeleni)
FP_DEFINE_CLASS_TABLE(TDilec, tabulkaDilec)
FP_DEFINE_CLASS_TABLE(TPorost, tabulkaPorost)
FP_DEFINE_CLASS_TABLE(TPorostniSkupina, tabulkaPorostniSkupina)
FP_DEFINE_CLASS_TABLE(TEtaz, tabulkaEtaz)
FP_DEFINE_CLASS_TABLE(TDrevina, tabulkaDrevina)
FP_DEFINE_CLASS_TABLE(TPoskozeni, tabulkaPoskozeni)
FP_DEFINE_CLASS_TABLE(TZalesneni, tabulkaZalesneni)
FP_DEFINE_CLASS_TABLE(TKategorie1, tabulkaKategorie1)
FP_DEFINE_CLASS_TABLE(TZvlSt, tabulkaZvlSt)
FP_DEFINE_CLASS_TABLE(TOrg_Uroven, tabulkaOrg_Uroven)
FP_DEFINE_CLASS_TABLE(TBezlesi, tabulkaBezlesi)
FP_DEFINE_CLASS_TABLE(TJinyPozemek, tabulkaJinyPozemek)
FP_DEFINE_CLASS_TABLE(TOstatni, tabulkaOstatni)
FP_DEFINE_CLASS_TABLE(TCastParcely, tabulkaCastParcely)
FP_DEFINE_CLASS_TABLE(TNasobny_LongInt, tabulkaNasobnyLongInt)
FP_DEFINE_CLASS_TABLE(TNasobny_Vlastnik, tabulkaNasobnyVlastnik)
FP_DEFINE_CLASS_TABLE(TOwPopisText, tabulkaOwPopisText)
FP_DEFINE_CLASS_TABLE(TRadekPole, tabulkaRadekPole)
FP_DEFINE_CLASS(TFPole)

FP_DEFINE_CLASS(TLHCMoje)
FP_DEFINE_CLASS(TOddeleniMoje)
FP_DEFINE_CLASS(TDilecMoje)
FP_DEFINE_CLASS(TPorostMoje)
FP_DEFINE_CLASS(TPorostniSkupinaMoje)
FP_DEFINE_CLASS(TEtazMoje)

// The sets publish their current element.
#define FP_TABULKA_MNOZINY(Mnozina, Getter) \
    FP_DEFINE_CLASS(Mnozina, fw::ro<&Self::Getter>(#Getter).notStored())
FP_TABULKA_MNOZINY(TOddeleniMN, Oddeleni)
FP_TABULKA_MNOZINY(TDilecMN, Dilec)
FP_TABULKA_MNOZINY(TPorostMN, Porost)
FP_TABULKA_MNOZINY(TPorostniSkupinaMN, PorostniSkupina)
FP_TABULKA_MNOZINY(TBezlesiMN, Bezlesi)
FP_TABULKA_MNOZINY(TOstatniMN, Ostatni)
FP_TABULKA_MNOZINY(TJinyPozemekMN, JinyPozemek)
FP_TABULKA_MNOZINY(TEtazMN, Etaz)
FP_DEFINE_CLASS(TDrevinaMN, fw::ro<&Self::Drevina>("Drevina").notStored(),
                fw::ro<&Self::TV_jehlicnata>("TV_jehlicnata").notStored(),
                fw::ro<&Self::TO_jehlicnata>("TO_jehlicnata").notStored(),
                fw::ro<&Self::TV_listnata>("TV_listnata").notStored(),
                fw::ro<&Self::TO_listnata>("TO_listnata").notStored())
FP_TABULKA_MNOZINY(TZalesneniMN, Zalesneni)
FP_TABULKA_MNOZINY(TPoskozeniMN, Poskozeni)
FP_DEFINE_CLASS(TKategorie1MN, fw::ro<&Self::Kategorie1>("Kategorie1").notStored(),
                fw::ro<&Self::KategorieVcetnePrekryvu>("KategorieVcetnePrekryvu").notStored(),
                fw::ro<&Self::KategorieVcetnePrekryvuSMezerama>("KategorieVcetnePrekryvuSMezerama").notStored(),
                fw::wo<&Self::SetNovaKategorieVcetnePrekryvu>("NovaKategorieVcetnePrekryvu").notStored(),
                fw::ro<&Self::KATEGORIEint>("KATEGORIEint").notStored())
FP_DEFINE_CLASS(TZvlStMN, fw::ro<&Self::ZvlSt>("ZvlSt").notStored(),
                fw::ro<&Self::ZvlStVcetnePrekryvu>("ZvlStVcetnePrekryvu").notStored(),
                fw::wo<&Self::SetNovaZvlStVcetnePrekryvu>("NovaZvlStVcetnePrekryvu").notStored(),
                fw::wo<&Self::SetZvlStVcetnePrekryvuBezMazani>("ZvlStVcetnePrekryvuBezMazani").notStored())
FP_TABULKA_MNOZINY(TOrg_UrovenMN, Org_Uroven)
FP_TABULKA_MNOZINY(TCastParcelyMN, CastParcely)
FP_TABULKA_MNOZINY(TNasobny_LongIntMN, Nasobny_LongInt)
FP_TABULKA_MNOZINY(TNasobny_VlastnikMN, Nasobny_Vlastnik)
#undef FP_TABULKA_MNOZINY

}  // namespace forest
