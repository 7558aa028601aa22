// The plan tree: sets, lazy set getters, navigation, owners, full labels,
// deleted twins and phantoms.  The published properties are in
// E_LesOddVlastnosti.cpp, the areas in E_LesOddPlochy.cpp.
#include "forest/model/E_LesOdd.h"
#include "forest/model/IndexDreviny.h"

#include <algorithm>
#include <exception>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniFunkce.h"
#include "forest/model/LHEvidence.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

// --- Model-wide state -------------------------------------------------------------------

StavModelu& Stav() {
    // A function-local static is built on the first call, so the state is ready even for code that
    // runs during static initialisation. Callers get a reference and write into the one shared
    // object.
    static StavModelu stav;
    return stav;
}

// Assigning a fresh StavModelu resets the fields in place, so references obtained from Stav()
// earlier stay valid. The call after it clears a memory that is not part of StavModelu, so both
// steps are needed for a full reset.
void VychoziStavModelu() {
    Stav() = StavModelu{};
    ZapomenOhlaseniZkratky();
}

bool ZasobyBezKury() { return Stav().ZasobyBezKury; }
void NastavZasobyBezKury(bool bezKury) { Stav().ZasobyBezKury = bezKury; }

// Remembers the setting, switches it off for the lifetime of the object and restores it in the
// destructor, also when an exception leaves the scope. Nested guards work: with the setting true,
// the outer one saves true, the inner one saves and restores false, and the outer one brings true
// back. A change made by NastavZasobyBezKury in between is overwritten at the end.
PozastaveniBezKury::PozastaveniBezKury() : puvodni_(ZasobyBezKury()) { NastavZasobyBezKury(false); }
PozastaveniBezKury::~PozastaveniBezKury() { NastavZasobyBezKury(puvodni_); }

// --- Helpers ----------------------------------------------------------------------------

namespace {

// JeSmazanaDvojce recognises a twin by this prefix alone, so the names given to the twin sets
// below must start with it and a live set must not.
constexpr std::string_view PredponaDvojce = "Smazany";

template <class T>
T* vlastnikTridy(TObecnyLesniPrvek* prvek) {
    // The owner getters rest on this search. Their callers test the result for null, because an
    // element can be asked for its label or code before it is placed in the tree.
    return JakoTrida<T>(prvek->NajdiVlastnikaTridy(T::staticClass()));
}

// The set's current element; an empty level gets a phantom.
template <class T>
T* vzdy(TLesniMnozina* mnozina, bool prvniKdyzNeniAktualni = false) {
    if (!mnozina) return nullptr;
    if (TElement* aktualni = mnozina->AktualniPrvek()) return JakoTrida<T>(aktualni);
    // The members are noted before the request, because the set may answer with a row it already
    // had or with a new one. Only a row missing from this list is marked as made on request;
    // marking an existing row could turn stored data into a phantom.
    const std::vector<TElement*> pred = mnozina->Members();
    TElement* prvek = prvniKdyzNeniAktualni ? mnozina->AktualniPrvekVzdyN() : mnozina->AktualniPrvekVzdy();
    if (prvek && std::find(pred.begin(), pred.end(), prvek) == pred.end())
        if (auto* lesni = JakoTrida<TLesniPrvek>(prvek)) lesni->OznacNaZadost();
    return JakoTrida<T>(prvek);
}

template <class T>
T* kdyzJe(TLesniMnozina* mnozina) {
    // The counterpart of vzdy for reading: a missing set or a missing current row gives null, and
    // no row is marked as a phantom.
    return mnozina ? JakoTrida<T>(mnozina->AktualniPrvekKdyzJe()) : nullptr;
}

// Whether a row below the entity holds data: a forest row that is no
// phantom, in a live set.
bool drziData(TEntity& entita) {
    // Looks at the rows of the sets directly below, but JeFantom of a row calls this function
    // again, so the search reaches the whole subtree. A compartment made on request whose only
    // sub-compartment was also made on request therefore counts as holding data as soon as one
    // stand under them is real. Rows in deleted twins do not count.
    for (TElement* clen : entita.Members()) {
        auto* mnozina = JakoTrida<TLesniMnozina>(clen);
        if (!mnozina || JeSmazanaDvojce(mnozina)) continue;
        for (TElement* radek : mnozina->Members()) {
            auto* prvek = JakoTrida<TObecnyLesniPrvek>(radek);
            // A set standing among the rows is not a row with data, so it is excluded before the
            // phantom test.
            if (prvek && !JakoTrida<TLesniMnozina>(radek) && !prvek->JeFantom()) return true;
        }
    }
    return false;
}

}  // namespace

bool JeSmazanaDvojce(const TElement* prvek) {
    // The class is tested as well as the name, so an ordinary row whose own name happens to start
    // with the prefix is not taken for a twin.
    auto* mnozina = JakoTrida<TLesniMnozina>(prvek);
    return mnozina && mnozina->GetName().starts_with(PredponaDvojce);
}

std::string StitekPrvku(TElement* prvek) {
    if (!prvek) return {};
    const std::string jmeno = prvek->GetName();
    // The first owner that is a set decides how much is cut: its prefix and one separating
    // character. For "ORGU 5" in a set with the prefix "ORGU" the cut is 4 + 1 = 5 characters and
    // "5" remains. An element outside any set keeps its full name.
    for (int i = 0; i < prvek->GetOwnersCount(); ++i)
        if (auto* mnozina = JakoTrida<TLesniMnozina>(prvek->GetOwner(i)))
            return txt::substr(jmeno, txt::length(mnozina->PredponaName) + 1);
    return jmeno;
}

// --- Sets -----------------------------------------------------------------------------

#define FP_KONSTRUKTOR_MNOZINY(Mnozina, Trida, Predpona) \
    Mnozina::Mnozina() {                                  \
        NastavTriduPrvku(Trida::staticClass());           \
        PredponaName = Predpona;                          \
    }
// Each line gives a set the class of its rows and the prefix of their names. StitekPrvku cuts by
// the length of that prefix, so changing one here also changes the labels read from rows that
// already carry the old prefix.
FP_KONSTRUKTOR_MNOZINY(TOddeleniMN, TOddeleniMoje, "ODD")
FP_KONSTRUKTOR_MNOZINY(TDilecMN, TDilecMoje, "DIL")
FP_KONSTRUKTOR_MNOZINY(TPorostMN, TPorostMoje, "POR")
FP_KONSTRUKTOR_MNOZINY(TPorostniSkupinaMN, TPorostniSkupinaMoje, "SKUP")
FP_KONSTRUKTOR_MNOZINY(TBezlesiMN, TBezlesi, "BZL")
FP_KONSTRUKTOR_MNOZINY(TOstatniMN, TOstatni, "OST")
FP_KONSTRUKTOR_MNOZINY(TJinyPozemekMN, TJinyPozemek, "JINE")
FP_KONSTRUKTOR_MNOZINY(TEtazMN, TEtazMoje, "ETAZ")
FP_KONSTRUKTOR_MNOZINY(TDrevinaMN, TDrevina, "DREV")
FP_KONSTRUKTOR_MNOZINY(TZalesneniMN, TZalesneni, "ZAL")
FP_KONSTRUKTOR_MNOZINY(TPoskozeniMN, TPoskozeni, "POSK")
FP_KONSTRUKTOR_MNOZINY(TKategorie1MN, TKategorie1, "KTG")
FP_KONSTRUKTOR_MNOZINY(TZvlStMN, TZvlSt, "ZVLST")
FP_KONSTRUKTOR_MNOZINY(TOrg_UrovenMN, TOrg_Uroven, "ORGU")
FP_KONSTRUKTOR_MNOZINY(TCastParcelyMN, TCastParcely, "CParc")
FP_KONSTRUKTOR_MNOZINY(TNasobny_LongIntMN, TNasobny_LongInt, "NasLongInt")
FP_KONSTRUKTOR_MNOZINY(TNasobny_VlastnikMN, TNasobny_Vlastnik, "NasVlast")
#undef FP_KONSTRUKTOR_MNOZINY

void TEtazMN::NovyPrvek(const std::string& jmeno) {
    // UpravCastOznaceni changes its argument in place, hence the copy. Creating a row and setting
    // the name of the current one use the same adjustment, so both work with the same form of a
    // label; changing one of the two methods alone would let the forms drift apart.
    std::string stitek = jmeno;
    UpravCastOznaceni(stitek);
    TLesniMnozina::NovyPrvek(stitek);
}

void TEtazMN::SetJmenoAktualnihoPrvku(const std::string& jmeno) {
    std::string stitek = jmeno;
    UpravCastOznaceni(stitek);
    TLesniMnozina::SetJmenoAktualnihoPrvku(stitek);
}

// Groups follow the same principle as TEtazMN: the label is normalised both here and in
// SetJmenoAktualnihoPrvku, so the two stay comparable.
void TPorostniSkupinaMN::NovyPrvek(const std::string& jmeno) { TLesniMnozina::NovyPrvek(NormalizujOznaceni(jmeno)); }

void TPorostniSkupinaMN::SetJmenoAktualnihoPrvku(const std::string& jmeno) {
    TLesniMnozina::SetJmenoAktualnihoPrvku(NormalizujOznaceni(jmeno));
}

// Builds the row itself instead of calling the base method. The name gets the prefix and a space,
// for example "ORGU 5", which is the form StitekPrvku takes apart.
void TOrg_UrovenMN::NovyPrvek(const std::string& jmeno) {
    auto* radek = new TOrg_Uroven();
    radek->SetName(PredponaName + " " + jmeno);
    AddElement(radek);
    // The set may not have taken the row. Then a row without an owner is deleted here, as nobody
    // else would free it, while a row that some other owner holds is left alone. The current row
    // changes only after a successful insertion.
    if (IndexOf(radek) < 0) {
        if (radek->HasNoOwner()) delete radek;
        return;
    }
    SetAktualniPrvek(radek);
}

// --- TLesniPrvek ------------------------------------------------------------------------

TLesniPrvek::TLesniPrvek() { Puvodni_oznaceni = NovyPrvekZnacka; }

namespace {
// The names come as literals, mostly the same literal: its address answers
// before the characters are compared.
bool stejneJmeno(std::string_view a, std::string_view b) {
    // C++ does not promise that equal literals share one address, so a different address proves
    // nothing and the characters still have to be compared.
    return (a.data() == b.data() && a.size() == b.size()) || a == b;
}
}  // namespace

// A linear search in the short list of held sets. Null means that there is no entry for the name
// or that the entry no longer has a set; NajdiMnozinu treats both alike and searches the members.
TEntity* TLesniPrvek::drzena(std::string_view jmeno) const {
    for (const DrzenaMnozinaPrvku& d : mnoziny_)
        if (stejneJmeno(d.jmeno, jmeno)) return d.mnozina.get();
    return nullptr;
}

// Keeps one entry per name: a known name gets the new set, an unknown one is appended. The entry
// keeps the view and not a copy of the characters, so the name must outlive the element; the
// string literals passed by the getters do.
void TLesniPrvek::DrzMnozinu(std::string_view jmeno, TEntity* mnozina) {
    for (DrzenaMnozinaPrvku& d : mnoziny_)
        if (stejneJmeno(d.jmeno, jmeno)) {
            d.mnozina = mnozina;
            return;
        }
    mnoziny_.push_back({jmeno, mnozina});
}

// Asks the held entry only and creates nothing, so the MaSmazany methods can test for deleted rows
// without adding empty twin sets to the tree.
bool TLesniPrvek::MaRadky(std::string_view jmeno) const {
    TEntity* m = drzena(jmeno);
    return m && m->MemberCount() > 0;
}

template <class M>
M* TLesniPrvek::NajdiMnozinu(std::string_view jmeno) {
    // The held entry is the quick way. The walk through the members serves sets that came in
    // without a getter, for example one put in by AddElement; once found, the set is held and the
    // next call is quick again.
    if (M* mnozina = DrzenaMnozina<M>(jmeno)) return mnozina;
    for (TElement* clen : Members())
        if (auto* mnozina = JakoTrida<M>(clen); mnozina && mnozina->GetName() == jmeno) {
            DrzMnozinu(jmeno, mnozina);
            return mnozina;
        }
    return nullptr;
}

template <class M>
M* TLesniPrvek::ZajistiMnozinu(std::string_view jmeno) {
    if (M* mnozina = NajdiMnozinu<M>(jmeno)) return mnozina;
    // The set is named and held before it is added, so a getter called while the insertion runs
    // finds this set and does not create a second one. TEntity::AddElement is called directly,
    // since the search for an empty set to replace in the own AddElement has no purpose here:
    // NajdiMnozinu has just found none.
    auto* mnozina = new M();
    mnozina->SetName(std::string(jmeno));
    DrzMnozinu(jmeno, mnozina);
    TEntity::AddElement(mnozina);
    return mnozina;
}

// The set getters come in two kinds. The plain ones create a missing set, so even a read can add
// an empty set to the tree; those ending in KdyzJe leave the tree as it is and may return null.
// Code that only inspects the tree should use the second kind and test for null.
TKategorie1MN* TLesniPrvek::Kategorie1MN() { return ZajistiMnozinu<TKategorie1MN>("Kategorie1MN"); }
TZvlStMN* TLesniPrvek::ZvlStMN() { return ZajistiMnozinu<TZvlStMN>("ZvlStMN"); }
TOrg_UrovenMN* TLesniPrvek::Org_UrovenMN() { return ZajistiMnozinu<TOrg_UrovenMN>("Org_UrovenMN"); }
TKategorie1MN* TLesniPrvek::SmazanyKategorie1MN() { return ZajistiMnozinu<TKategorie1MN>("SmazanyKategorie1MN"); }
TKategorie1MN* TLesniPrvek::SmazanyKategorie1MNKdyzJe() { return NajdiMnozinu<TKategorie1MN>("SmazanyKategorie1MN"); }
TZvlStMN* TLesniPrvek::SmazanyZvlStMN() { return ZajistiMnozinu<TZvlStMN>("SmazanyZvlStMN"); }
TZvlStMN* TLesniPrvek::SmazanyZvlStMNKdyzJe() { return NajdiMnozinu<TZvlStMN>("SmazanyZvlStMN"); }
TOrg_UrovenMN* TLesniPrvek::SmazanyOrg_UrovenMN() { return ZajistiMnozinu<TOrg_UrovenMN>("SmazanyOrg_UrovenMN"); }
TOrg_UrovenMN* TLesniPrvek::SmazanyOrg_UrovenMNKdyzJe() { return NajdiMnozinu<TOrg_UrovenMN>("SmazanyOrg_UrovenMN"); }
TKategorie1* TLesniPrvek::Kategorie1DlePoradi(int i) { return Kategorie1MN()->DlePoradi(i); }
TZvlSt* TLesniPrvek::ZvlStDlePoradi(int i) { return ZvlStMN()->DlePoradi(i); }

TCiselVamir* TLesniPrvek::ciselVamir() { return JakoTrida<TCiselVamir>(ciselVamirOwnEnt()); }

// Answers for the twins of this element alone and does not descend to its rows. Each override
// below adds the twins of its own class and asks its base, so a new twin set has to be added to
// the MaSmazany of its class as well as to its SmazanaDvojce.
bool TLesniPrvek::MaSmazany() {
    return TObecnyLesniPrvek::MaSmazany() || MaRadky("SmazanyKategorie1MN") || MaRadky("SmazanyZvlStMN") ||
           MaRadky("SmazanyOrg_UrovenMN");
}

// Two things make a phantom: the element was made on request, and nothing below it holds data. The
// flag alone is not enough, because a real row can be added under an element that was never
// written to itself.
bool TLesniPrvek::JeFantom() { return naZadost_ && !drziData(*this); }

bool TLesniPrvek::SetPropertyValue(std::string_view name, std::string_view text) {
    const bool zapsano = TObecnyLesniPrvek::SetPropertyValue(name, text);
    // The flag falls only after the base has accepted the write; an unknown property or a refused
    // value leaves a phantom a phantom.
    if (zapsano) naZadost_ = false;
    return zapsano;
}

// Lets a filled set take the place of an empty one that a getter made earlier. The TEtaz
// constructor, for example, creates an empty DrevinaMN; when a DrevinaMN with rows is added, the
// empty one gives way and the element does not end up with two sets of one name. A set that
// already has rows is not replaced, and the new one is then added in the ordinary way.
void TLesniPrvek::AddElement(TElement* element) {
    if (auto* nova = JakoTrida<TLesniMnozina>(element)) {
        const std::string jmeno = nova->GetName();
        for (std::size_t i = 0; i < MemberCount(); ++i) {
            auto* stara = JakoTrida<TLesniMnozina>(Member(i));
            // Only an empty set of exactly the same class and name may go. The comparison with
            // nova covers a set that is added again, which would otherwise be freed as its own
            // predecessor.
            if (!stara || stara == nova || stara->MemberCount() != 0 || &stara->classInfo() != &nova->classInfo() ||
                stara->GetName() != jmeno)
                continue;
            // The getters find the new set by its name once the old one is gone.
            InsertElement(static_cast<int>(i), nova);
            // Freed after the insertion, so the new set stands at the index of the old one and the
            // order of the members is kept. The return is needed because the set is already in
            // place and must not be added a second time.
            FreeElement(stara);
            return;
        }
    }
    TObecnyLesniPrvek::AddElement(element);
}

TLesniMnozina* TLesniPrvek::SmazanaDvojce(TLesniMnozina* ziva) {
    // Needed before the comparisons: DrzenaMnozina gives null for a set not held yet, so a null
    // argument would equal it and a twin would be created for nothing.
    if (!ziva) return nullptr;
    // The live set is recognised by identity, not by name, and the twin is created at this moment
    // if it does not exist. Null for a set without a twin, such as CastParcelyMN, tells
    // OdeberRadek to free the row for good.
    if (ziva == DrzenaMnozina<TKategorie1MN>("Kategorie1MN")) return SmazanyKategorie1MN();
    if (ziva == DrzenaMnozina<TZvlStMN>("ZvlStMN")) return SmazanyZvlStMN();
    if (ziva == DrzenaMnozina<TOrg_UrovenMN>("Org_UrovenMN")) return SmazanyOrg_UrovenMN();
    return nullptr;
}

void TLesniPrvek::OdeberKategorii(TKategorie1* radek) { OdeberRadek(radek); }
void TLesniPrvek::OdeberZvlSt(TZvlSt* radek) { OdeberRadek(radek); }

// Removes a row from its live set. A stored row moves to the deleted twin, where MaSmazany can see
// it; a row that was never stored is freed at once.
void OdeberRadek(TElement* radek) {
    if (!radek) return;
    TLesniMnozina* mnozina = nullptr;
    // The first owner that is a live set counts. A row that lies only in a deleted twin finds
    // none, so removing it a second time changes nothing.
    for (int i = 0; i < radek->GetOwnersCount() && !mnozina; ++i)
        if (auto* m = JakoTrida<TLesniMnozina>(radek->GetOwner(i)); m && !JeSmazanaDvojce(m)) mnozina = m;
    if (!mnozina) return;
    TLesniPrvek* vlastnik = nullptr;
    for (int i = 0; i < mnozina->GetOwnersCount() && !vlastnik; ++i)
        vlastnik = JakoTrida<TLesniPrvek>(mnozina->GetOwner(i));
    auto* prvek = JakoTrida<TObecnyLesniPrvek>(radek);
    // A saver would look for a row never stored (RId -1) in vain.
    const bool ulozeny = prvek && prvek->RId != -1;
    // The twin is wanted only when both the owner and the row are already stored. A row with RId
    // -1 is freed under any owner; a row with RId 57 goes to the twin if the owner is not newly
    // created and has a twin for this set.
    TLesniMnozina* dvojce =
        vlastnik && !vlastnik->BylNoveVytvoren() && ulozeny ? vlastnik->SmazanaDvojce(mnozina) : nullptr;
    // Must come before the row leaves, or the set would keep a current row that is freed or no
    // longer its member.
    if (mnozina->AktualniPrvek() == radek) mnozina->SetAktualniPrvek(nullptr);
    if (!dvojce) {
        mnozina->FreeElement(radek);
        return;
    }
    // The row enters the twin before it leaves the live set, so it has an owner at every moment.
    // In the reverse order it would be without one between the two calls.
    dvojce->AddElement(radek);
    mnozina->RemoveElement(radek);
}

// --- Cadastre list ------------------------------------------------------------------------

void TRadekPole::SetKlasifikator(const std::string& text) {
    // A text of exactly the maximum length passes unchanged. A longer one is not refused: the user
    // gets a message and the beginning of the text is stored.
    if (txt::length(text) > MaxDelkaKlasifikatoru) {
        platform::ui::message("Pozor uřezávám Klasifikátor");
        klasifikator_ = txt::substr(text, 0, MaxDelkaKlasifikatoru);
        return;
    }
    klasifikator_ = text;
}

TFPole::TFPole() {
    // The list gets its full number of rows at once, so Radek can hand out a row without creating
    // it.
    for (int i = 0; i < PocetRadku; ++i) AddElement(new TRadekPole());
}

// Rows are numbered from 1, so Radek(1) is Member(0). The upper bound is tested against both the
// fixed count and the real number of members; a number outside gives null. The static_cast relies
// on the list holding nothing but TRadekPole, as the constructor fills it.
TRadekPole* TFPole::Radek(int n) const {
    if (n < 1 || n > PocetRadku || static_cast<std::size_t>(n) > MemberCount()) return nullptr;
    return static_cast<TRadekPole*>(Member(static_cast<std::size_t>(n - 1)));
}

// The element owns the list through a plain pointer. Deleting null is harmless, so an element
// whose list was never asked for needs no test.
TLesniSlozenyPrvek::~TLesniSlozenyPrvek() { delete poleKatastru_; }

// Created on the first request and then kept, so the pointer stays the same until the element is
// destroyed.
TFPole* TLesniSlozenyPrvek::PoleKatastru() {
    if (!poleKatastru_) poleKatastru_ = new TFPole();
    return poleKatastru_;
}

// --- TLesniPlosnyPrvek and the land rows ------------------------------------------------------

TNasobny_VlastnikMN* TLesniPlosnyPrvek::CISLO_TELmn() { return ZajistiMnozinu<TNasobny_VlastnikMN>("CISLO_TELmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::EVL_KODmn() { return ZajistiMnozinu<TNasobny_LongIntMN>("EVL_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::NPP_KODmn() { return ZajistiMnozinu<TNasobny_LongIntMN>("NPP_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::NPR_KODmn() { return ZajistiMnozinu<TNasobny_LongIntMN>("NPR_KODmn"); }
TNasobny_VlastnikMN* TLesniPlosnyPrvek::CISLO_TELmnKdyzJe() { return NajdiMnozinu<TNasobny_VlastnikMN>("CISLO_TELmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::EVL_KODmnKdyzJe() { return NajdiMnozinu<TNasobny_LongIntMN>("EVL_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::NPP_KODmnKdyzJe() { return NajdiMnozinu<TNasobny_LongIntMN>("NPP_KODmn"); }
TNasobny_LongIntMN* TLesniPlosnyPrvek::NPR_KODmnKdyzJe() { return NajdiMnozinu<TNasobny_LongIntMN>("NPR_KODmn"); }
TPorost* TLesniPlosnyPrvek::OwnerPorost() { return vlastnikTridy<TPorost>(this); }

TCastParcelyMN* TLesniPlosnyNeporostniPrvek::CastParcelyMN() { return ZajistiMnozinu<TCastParcelyMN>("CastParcelyMN"); }

TCastParcely* TLesniPlosnyNeporostniPrvek::ZajistiCastParcely() {
    // The true selects AktualniPrvekVzdyN instead of AktualniPrvekVzdy. A row newly made by this
    // call is marked as made on request and stays a phantom until a property is written into it.
    return vzdy<TCastParcely>(CastParcelyMN(), true);
}

// --- TLHC -------------------------------------------------------------------------------------

TLHC::TLHC() = default;

TOddeleniMN* TLHC::OddeleniMN() {
    TOddeleniMN* mnozina = ZajistiMnozinu<TOddeleniMN>("OddeleniMN");
    // Set on each call and not just at creation, so it also applies to a set that was found among
    // the members.
    mnozina->NechavatJenJedenPrvek = true;
    return mnozina;
}

TOddeleni* TLHC::Oddeleni() { return OddeleniMN()->Oddeleni(); }

void TLHC::NastavLHEvidenceMN(TRadekLHEvidenceMN* mnozina) { evidence_ = mnozina; }

// Each of these methods first asks for the level above, so one call secures the whole path. On an
// empty unit AktualniDrevinaVzdy makes six rows, from TOddeleni through TDilec, TPorost,
// TPorostniSkupina and TEtaz down to TDrevina, all marked as made on request. A mere question
// about the current row should go through the KdyzJe methods instead.
TOddeleni* TLHC::AktualniOddeleniVzdy() { return vzdy<TOddeleni>(OddeleniMN()); }
TDilec* TLHC::AktualniDilecVzdy() { return vzdy<TDilec>(AktualniOddeleniVzdy()->DilecMN()); }
TPorost* TLHC::AktualniPorostVzdy() { return vzdy<TPorost>(AktualniDilecVzdy()->PorostMN()); }
TPorostniSkupina* TLHC::AktualniPorostniSkupinaVzdy() {
    return vzdy<TPorostniSkupina>(AktualniPorostVzdy()->PorostniSkupinaMN());
}
TBezlesi* TLHC::AktualniBezlesiVzdy() { return vzdy<TBezlesi>(AktualniPorostVzdy()->BezlesiMN()); }
TJinyPozemek* TLHC::AktualniJinyPozemekVzdy() { return vzdy<TJinyPozemek>(AktualniPorostVzdy()->JinyPozemekMN()); }
TOstatni* TLHC::AktualniOstatniVzdy() { return vzdy<TOstatni>(AktualniPorostVzdy()->OstatniMN()); }
TZvlSt* TLHC::AktualniZvlStVzdy() { return vzdy<TZvlSt>(AktualniPorostVzdy()->ZvlStMN()); }
TEtaz* TLHC::AktualniEtazVzdy() { return vzdy<TEtaz>(AktualniPorostniSkupinaVzdy()->EtazMN()); }
TDrevina* TLHC::AktualniDrevinaVzdy() { return vzdy<TDrevina>(AktualniEtazVzdy()->DrevinaMN()); }
TZalesneni* TLHC::AktualniZalesneniVzdy() { return vzdy<TZalesneni>(AktualniEtazVzdy()->ZalesneniMN()); }
// The N applies to the last level alone; the levels above are reached in the same way as in
// AktualniDrevinaVzdy.
TDrevina* TLHC::AktualniDrevinaVzdyN() { return vzdy<TDrevina>(AktualniEtazVzdy()->DrevinaMN(), true); }
TZalesneni* TLHC::AktualniZalesneniVzdyN() { return vzdy<TZalesneni>(AktualniEtazVzdy()->ZalesneniMN(), true); }
TPoskozeni* TLHC::AktualniPoskozeniVzdy() { return vzdy<TPoskozeni>(AktualniDrevinaVzdy()->PoskozeniMN()); }
// Returns the whole evidence set of the current TEtaz, not a single row, and that set is filled on
// its first use.
TRadekLHEvidenceMN* TLHC::AktualniRadekLHEvidenceVzdy() { return AktualniEtazVzdy()->RadekLHEvidenceMN(); }

TOddeleni* TLHC::AktualniOddeleniKdyzJe() { return kdyzJe<TOddeleni>(OddeleniMN()); }
// The KdyzJe methods walk down the same path, but a level without a current row ends the walk with
// null instead of being filled with a phantom. The sets on the way come from the creating getters,
// so an empty set may still appear below an existing row.
TDilec* TLHC::AktualniDilecKdyzJe() {
    TOddeleni* odd = AktualniOddeleniKdyzJe();
    return odd ? kdyzJe<TDilec>(odd->DilecMN()) : nullptr;
}
TPorost* TLHC::AktualniPorostKdyzJe() {
    TDilec* dil = AktualniDilecKdyzJe();
    return dil ? kdyzJe<TPorost>(dil->PorostMN()) : nullptr;
}
TPorostniSkupina* TLHC::AktualniPorostniSkupinaKdyzJe() {
    TPorost* por = AktualniPorostKdyzJe();
    return por ? kdyzJe<TPorostniSkupina>(por->PorostniSkupinaMN()) : nullptr;
}
TEtaz* TLHC::AktualniEtazKdyzJe() {
    TPorostniSkupina* psk = AktualniPorostniSkupinaKdyzJe();
    return psk ? kdyzJe<TEtaz>(psk->EtazMN()) : nullptr;
}
TDrevina* TLHC::AktualniDrevinaKdyzJe() {
    TEtaz* etaz = AktualniEtazKdyzJe();
    return etaz ? kdyzJe<TDrevina>(etaz->DrevinaMN()) : nullptr;
}
TPoskozeni* TLHC::AktualniPoskozeniKdyzJe() {
    TDrevina* dr = AktualniDrevinaKdyzJe();
    return dr ? kdyzJe<TPoskozeni>(dr->PoskozeniMN()) : nullptr;
}
TZalesneni* TLHC::AktualniZalesneniKdyzJe() {
    TEtaz* etaz = AktualniEtazKdyzJe();
    return etaz ? kdyzJe<TZalesneni>(etaz->ZalesneniMN()) : nullptr;
}
TJinyPozemek* TLHC::AktualniJinyPozemekKdyzJe() {
    TPorost* por = AktualniPorostKdyzJe();
    return por ? kdyzJe<TJinyPozemek>(por->JinyPozemekMN()) : nullptr;
}
TOstatni* TLHC::AktualniOstatniKdyzJe() {
    TPorost* por = AktualniPorostKdyzJe();
    return por ? kdyzJe<TOstatni>(por->OstatniMN()) : nullptr;
}
TBezlesi* TLHC::AktualniBezlesiKdyzJe() {
    TPorost* por = AktualniPorostKdyzJe();
    return por ? kdyzJe<TBezlesi>(por->BezlesiMN()) : nullptr;
}

// --- TOddeleni --------------------------------------------------------------------------------

TOddeleni::TOddeleni() { Puvodni_oznaceni = "-1"; }

TLHC* TOddeleni::OwnerLHC() { return vlastnikTridy<TLHC>(this); }
// Without a unit the code reads 0 and the name below reads empty, so callers need no null test of
// their own.
std::int32_t TOddeleni::OwnerLHC_KOD() {
    TLHC* lhc = OwnerLHC();
    return lhc ? lhc->LHC_KOD : 0;
}
std::string TOddeleni::OwnerLHC_NAZ() {
    TLHC* lhc = OwnerLHC();
    return lhc ? lhc->LHC_NAZ : std::string();
}

// On an exception the user gets a message and the caller gets null, which is why the methods of
// this class test the result. The number in the message tells how far the call came: 1 means the
// held set was being read, 2 that it was being searched for or created.
TDilecMN* TOddeleni::DilecMN() {
    int krok = 0;
    try {
        krok = 1;
        if (TDilecMN* mnozina = DrzenaMnozina<TDilecMN>("DilecMN")) return mnozina;
        krok = 2;
        TDilecMN* mnozina = ZajistiMnozinu<TDilecMN>("DilecMN");
        krok = 5;
        return mnozina;
    } catch (const std::exception&) {
        platform::ui::message("Chyba v dílecMN \"" + std::to_string(krok) + "\"");
        return nullptr;
    }
}

TDilecMN* TOddeleni::SmazanyDilecMN() { return ZajistiMnozinu<TDilecMN>("SmazanyDilecMN"); }
TDilecMN* TOddeleni::SmazanyDilecMNKdyzJe() { return NajdiMnozinu<TDilecMN>("SmazanyDilecMN"); }

TDilec* TOddeleni::Dilec() {
    TDilecMN* mnozina = DilecMN();
    return mnozina ? mnozina->Dilec() : nullptr;
}

TDilec* TOddeleni::DilecDlePoradi(int i) {
    TDilecMN* mnozina = DilecMN();
    return mnozina ? mnozina->DlePoradi(i) : nullptr;
}

// The search works through the selection of the set: the named row is made current, read, and the
// former selection is put back. A current row that is no longer a member of the set is treated as
// none and is not selected again. An exception between the two selections would leave the set on
// the searched row.
TDilec* TOddeleni::DilecJmenem(const std::string& jmeno) {
    TDilecMN* mnozina = DilecMN();
    if (!mnozina) return nullptr;
    // The current sub-compartment is selected back afterwards (none stays none).
    TElement* puvodni = mnozina->AktualniPrvekJeClenem() ? mnozina->AktualniPrvek() : nullptr;
    mnozina->SetJmenoAktualnihoPrvku(jmeno);
    TDilec* nalezeny = mnozina->Dilec();
    mnozina->SetAktualniPrvek(puvodni);
    return nalezeny;
}

// Puts the selection on the first row at the levels of sub-compartment, stand and group, and fills
// an empty level of the first two with a row labelled "-". The selection of the compartment itself
// is not touched.
void TOddeleni::NastavAktualniNaPrvni() {
    TDilecMN* dilce = DilecMN();
    if (!dilce) return;
    // NovyPrvek gives the row its name and SetPOR its label value; both are needed, as the labels
    // of a stand are built from the value and not from the name.
    auto pomlckovyPorost = [](TDilec* dilec) {
        TPorostMN* porosty = dilec->PorostMN();
        porosty->NovyPrvek("-");
        if (TPorost* por = porosty->Porost()) por->SetPOR("-");
    };
    if (dilce->MemberCount() == 0) {
        dilce->NovyPrvek("-");
        if (TDilec* dilec = dilce->Dilec()) {
            dilec->SetDIL("-");
            pomlckovyPorost(dilec);
        }
        // The new sub-compartment already has its stand and there are no groups to select, so the
        // walk below would find nothing to do.
        return;
    }
    dilce->SetAktualniPrvek(dilce->Member(0));
    // The walk covers all sub-compartments, not just the selected one, so a later change of
    // sub-compartment finds a stand selected there already.
    for (TElement* clen : dilce->Members()) {
        auto* dilec = JakoTrida<TDilec>(clen);
        if (!dilec) continue;
        TPorostMN* porosty = dilec->PorostMN();
        if (porosty->MemberCount() == 0) {
            pomlckovyPorost(dilec);
            continue;
        }
        porosty->SetAktualniPrvek(porosty->Member(0));
        for (TElement* p : porosty->Members()) {
            auto* por = JakoTrida<TPorost>(p);
            if (!por) continue;
            // Groups get no "-" row: an empty set of groups stays empty and without a selection.
            TPorostniSkupinaMN* skupiny = por->PorostniSkupinaMN();
            if (skupiny->MemberCount() > 0) skupiny->SetAktualniPrvek(skupiny->Member(0));
        }
    }
}

bool TOddeleni::MaSmazany() { return TLesniSlozenyPrvek::MaSmazany() || MaRadky("SmazanyDilecMN"); }

// The overrides of SmazanaDvojce check the sets of their own class first and leave the rest to the
// base, which knows the sets common to all elements.
TLesniMnozina* TOddeleni::SmazanaDvojce(TLesniMnozina* ziva) {
    if (ziva && ziva == DrzenaMnozina<TDilecMN>("DilecMN")) return SmazanyDilecMN();
    return TLesniSlozenyPrvek::SmazanaDvojce(ziva);
}

// --- TDilec -----------------------------------------------------------------------------------

TOddeleni* TDilec::OwnerOddeleni() { return vlastnikTridy<TOddeleni>(this); }

// The long form starts with the element name of the compartment, the short form below with its
// number. Without an owner both give just the own label.
std::string TDilec::CeleOznaceni() {
    TOddeleni* odd = OwnerOddeleni();
    return odd ? odd->GetName() + dil_ : dil_;
}

// The short labels grow level by level: compartment 12 and sub-compartment "B" give "12B", and
// stand "a" makes it "12Ba". TPorostniSkupina and the rows of a stand build on this result.
std::string TDilec::CeleOznaceniKratce() {
    TOddeleni* odd = OwnerOddeleni();
    return odd ? std::to_string(odd->GetODD()) + dil_ : dil_;
}

TPorostMN* TDilec::PorostMN() { return ZajistiMnozinu<TPorostMN>("PorostMN"); }
TPorostMN* TDilec::PorostMNKdyzJe() { return NajdiMnozinu<TPorostMN>("PorostMN"); }
TPorostMN* TDilec::SmazanyPorostMN() { return ZajistiMnozinu<TPorostMN>("SmazanyPorostMN"); }
TPorostMN* TDilec::SmazanyPorostMNKdyzJe() { return NajdiMnozinu<TPorostMN>("SmazanyPorostMN"); }
TPorost* TDilec::Porost() { return PorostMN()->Porost(); }
TPorost* TDilec::PorostDlePoradi(int i) { return PorostMN()->DlePoradi(i); }

bool TDilec::MaSmazany() { return TLesniSlozenyPrvek::MaSmazany() || MaRadky("SmazanyPorostMN"); }

TLesniMnozina* TDilec::SmazanaDvojce(TLesniMnozina* ziva) {
    if (ziva && ziva == DrzenaMnozina<TPorostMN>("PorostMN")) return SmazanyPorostMN();
    return TLesniSlozenyPrvek::SmazanaDvojce(ziva);
}

// --- TPorost ----------------------------------------------------------------------------------

TPorost::TPorost() = default;
TPorost::~TPorost() = default;

TDilec* TPorost::OwnerDilec() { return vlastnikTridy<TDilec>(this); }

std::string TPorost::CeleOznaceni() {
    TDilec* dil = OwnerDilec();
    // The long labels of groups and of the levels under them start with this text, since each
    // level asks its owner and appends its own part: "Porost: ...", then " Skup: ...", " Etáž:
    // ..." and " Drev: ...".
    return "Porost: " + (dil ? dil->CeleOznaceni() : std::string()) + por_;
}

std::string TPorost::CeleOznaceniKratce() {
    TDilec* dil = OwnerDilec();
    return dil ? dil->CeleOznaceniKratce() + por_ : por_.str();
}

// A text list and not a set of rows, yet it is found, created and held by name in the same way.
TStringListElement* TPorost::POR_TEXT() { return ZajistiMnozinu<TStringListElement>("POR_TEXT"); }

TPorostniSkupinaMN* TPorost::PorostniSkupinaMN() { return ZajistiMnozinu<TPorostniSkupinaMN>("PorostniSkupinaMN"); }
TBezlesiMN* TPorost::BezlesiMN() { return ZajistiMnozinu<TBezlesiMN>("BezlesiMN"); }
TOstatniMN* TPorost::OstatniMN() { return ZajistiMnozinu<TOstatniMN>("OstatniMN"); }
TJinyPozemekMN* TPorost::JinyPozemekMN() { return ZajistiMnozinu<TJinyPozemekMN>("JinyPozemekMN"); }
TPorostniSkupinaMN* TPorost::PorostniSkupinaMNKdyzJe() { return NajdiMnozinu<TPorostniSkupinaMN>("PorostniSkupinaMN"); }
TBezlesiMN* TPorost::BezlesiMNKdyzJe() { return NajdiMnozinu<TBezlesiMN>("BezlesiMN"); }
TOstatniMN* TPorost::OstatniMNKdyzJe() { return NajdiMnozinu<TOstatniMN>("OstatniMN"); }
TJinyPozemekMN* TPorost::JinyPozemekMNKdyzJe() { return NajdiMnozinu<TJinyPozemekMN>("JinyPozemekMN"); }
TPorostniSkupinaMN* TPorost::SmazanyPorostniSkupinaMN() {
    return ZajistiMnozinu<TPorostniSkupinaMN>("SmazanyPorostniSkupinaMN");
}
TPorostniSkupinaMN* TPorost::SmazanyPorostniSkupinaMNKdyzJe() {
    return NajdiMnozinu<TPorostniSkupinaMN>("SmazanyPorostniSkupinaMN");
}
TBezlesiMN* TPorost::SmazanyBezlesiMN() { return ZajistiMnozinu<TBezlesiMN>("SmazanyBezlesiMN"); }
TBezlesiMN* TPorost::SmazanyBezlesiMNKdyzJe() { return NajdiMnozinu<TBezlesiMN>("SmazanyBezlesiMN"); }
TOstatniMN* TPorost::SmazanyOstatniMN() { return ZajistiMnozinu<TOstatniMN>("SmazanyOstatniMN"); }
TOstatniMN* TPorost::SmazanyOstatniMNKdyzJe() { return NajdiMnozinu<TOstatniMN>("SmazanyOstatniMN"); }
TJinyPozemekMN* TPorost::SmazanyJinyPozemekMN() {
    return ZajistiMnozinu<TJinyPozemekMN>("SmazanyJinyPozemekMN");
}
TJinyPozemekMN* TPorost::SmazanyJinyPozemekMNKdyzJe() { return NajdiMnozinu<TJinyPozemekMN>("SmazanyJinyPozemekMN"); }
TPorostniSkupina* TPorost::PorostniSkupina() { return PorostniSkupinaMN()->PorostniSkupina(); }
TBezlesi* TPorost::Bezlesi() { return BezlesiMN()->Bezlesi(); }
TJinyPozemek* TPorost::JinyPozemek() { return JinyPozemekMN()->JinyPozemek(); }
TOstatni* TPorost::Ostatni() { return OstatniMN()->Ostatni(); }
TPorostniSkupina* TPorost::PorostniSkupinaDlePoradi(int i) { return PorostniSkupinaMN()->DlePoradi(i); }
TBezlesi* TPorost::BezlesiDlePoradi(int i) { return BezlesiMN()->DlePoradi(i); }
TJinyPozemek* TPorost::JinyPozemekDlePoradi(int i) { return JinyPozemekMN()->DlePoradi(i); }
TOstatni* TPorost::OstatniDlePoradi(int i) { return OstatniMN()->DlePoradi(i); }

bool TPorost::MaSmazany() {
    return TLesniSlozenyPrvek::MaSmazany() || MaRadky("SmazanyPorostniSkupinaMN") || MaRadky("SmazanyBezlesiMN") ||
           MaRadky("SmazanyOstatniMN") || MaRadky("SmazanyJinyPozemekMN");
}

TLesniMnozina* TPorost::SmazanaDvojce(TLesniMnozina* ziva) {
    if (!ziva) return nullptr;
    if (ziva == DrzenaMnozina<TPorostniSkupinaMN>("PorostniSkupinaMN")) return SmazanyPorostniSkupinaMN();
    if (ziva == DrzenaMnozina<TBezlesiMN>("BezlesiMN")) return SmazanyBezlesiMN();
    if (ziva == DrzenaMnozina<TOstatniMN>("OstatniMN")) return SmazanyOstatniMN();
    if (ziva == DrzenaMnozina<TJinyPozemekMN>("JinyPozemekMN")) return SmazanyJinyPozemekMN();
    return TLesniSlozenyPrvek::SmazanaDvojce(ziva);
}

// Sums the live rows of the four kinds that make up a stand; rows in the deleted twins are left
// out, phantoms are counted.
std::int32_t TPorost::PocetSkupinBezlaJPaOst() {
    return static_cast<std::int32_t>(PorostniSkupinaMN()->MemberCount() + BezlesiMN()->MemberCount() +
                                     JinyPozemekMN()->MemberCount() + OstatniMN()->MemberCount());
}

// --- TPorostniSkupina -------------------------------------------------------------------------

TPorostniSkupina::TPorostniSkupina() { VlastniPlocha = 1.0; }

std::string TPorostniSkupina::CeleOznaceni() {
    TPorost* por = OwnerPorost();
    return (por ? por->CeleOznaceni() : std::string()) + " Skup: " + psk_;
}

// Unlike the long label, the group label passes through BezMezer here, so the short label stays
// compact.
std::string TPorostniSkupina::CeleOznaceniKratce() {
    TPorost* por = OwnerPorost();
    return (por ? por->CeleOznaceniKratce() : std::string()) + BezMezer(psk_);
}

// Joins the labels from the last member to the first by putting each one in front: "1 ", "2", "3"
// grow as "1", "2/1", "3/2/1". At most one trailing space is dropped from a label.
std::string TPorostniSkupina::PSKzEtaziProKont1() {
    std::string vysledek;
    bool prvni = true;
    for (TElement* clen : EtazMN()->Members()) {
        auto* etaz = JakoTrida<TEtaz>(clen);
        if (!etaz) continue;
        std::string stitek = etaz->GetETAZ();
        if (!stitek.empty() && stitek.back() == ' ') stitek.pop_back();
        // The flag and not an empty result marks the first label, because that label may itself be
        // empty: "" followed by "2" gives "2/", so its place stays visible.
        vysledek = prvni ? stitek : stitek + "/" + vysledek;
        prvni = false;
    }
    return vysledek;
}

// Lists the labels in descending text order, each value once, whatever the order of the members.
// In each round it picks the largest label below the last one written, so the bound keeps falling
// and the loop ends. "1  ", "3  ", "1  " give "3  /1  "; spaces are kept, unlike in
// PSKzEtaziProKont1.
std::string TPorostniSkupina::PSKzEtazi3() {
    std::vector<std::string> stitky;
    for (TElement* clen : EtazMN()->Members())
        if (auto* etaz = JakoTrida<TEtaz>(clen)) stitky.push_back(etaz->GetETAZ());
    std::string vysledek;
    // An exclusive upper bound: a label equal to "ZZZ" or sorting after it is not listed. The
    // lower bound of three spaces leaves out blank and empty labels.
    std::string mez = "ZZZ";
    for (;;) {
        const std::string* nejvetsi = nullptr;
        // The strict comparison with the last written label is what drops duplicates; with <= the
        // same label would be found forever. The pointer goes into stitky, which does not change
        // during the search.
        for (const std::string& s : stitky)
            if (s < mez && s > "   " && (!nejvetsi || s > *nejvetsi)) nejvetsi = &s;
        if (!nejvetsi) break;
        mez = *nejvetsi;
        vysledek += vysledek.empty() ? mez : "/" + mez;
    }
    return vysledek;
}

// The second character of SLT, so "3K" gives "K"; a text shorter than two characters gives an
// empty result.
std::string TPorostniSkupina::STAN_RADA() const {
    const std::string slt = SLT();
    return txt::length(slt) < 2 ? std::string() : txt::substr(slt, 1, 1);
}

std::int32_t TPorostniSkupina::CelZakmZEtazi() {
    // Added up in 64 bits, so the running sum does not overflow on the way; it is narrowed once at
    // the end. Without any TEtaz the result is 0.
    std::int64_t soucet = 0;
    for (TElement* clen : EtazMN()->Members())
        if (auto* etaz = JakoTrida<TEtaz>(clen)) soucet += etaz->ZAKM;
    return static_cast<std::int32_t>(soucet);
}

TEtazMN* TPorostniSkupina::EtazMN() { return ZajistiMnozinu<TEtazMN>("EtazMN"); }
TEtazMN* TPorostniSkupina::EtazMNKdyzJe() { return NajdiMnozinu<TEtazMN>("EtazMN"); }
TEtazMN* TPorostniSkupina::SmazanyEtazMN() { return ZajistiMnozinu<TEtazMN>("SmazanyEtazMN"); }
TEtazMN* TPorostniSkupina::SmazanyEtazMNKdyzJe() { return NajdiMnozinu<TEtazMN>("SmazanyEtazMN"); }
TCastParcelyMN* TPorostniSkupina::CastParcelyMN() { return ZajistiMnozinu<TCastParcelyMN>("CastParcelyMN"); }
TEtaz* TPorostniSkupina::Etaz() { return EtazMN()->Etaz(); }
TEtaz* TPorostniSkupina::EtazDlePoradi(int i) { return EtazMN()->DlePoradi(i); }
TCastParcely* TPorostniSkupina::ZajistiCastParcely() { return vzdy<TCastParcely>(CastParcelyMN(), true); }

bool TPorostniSkupina::MaSmazany() { return TLesniPlosnyPrvek::MaSmazany() || MaRadky("SmazanyEtazMN"); }

TLesniMnozina* TPorostniSkupina::SmazanaDvojce(TLesniMnozina* ziva) {
    if (ziva && ziva == DrzenaMnozina<TEtazMN>("EtazMN")) return SmazanyEtazMN();
    return TLesniPlosnyPrvek::SmazanaDvojce(ziva);
}

// --- TEtaz ------------------------------------------------------------------------------------

TEtaz::TEtaz() { DrevinaMN(); }

TPorostniSkupina* TEtaz::OwnerPorostniSkupina() { return vlastnikTridy<TPorostniSkupina>(this); }

std::string TEtaz::CeleOznaceni() {
    TPorostniSkupina* psk = OwnerPorostniSkupina();
    return (psk ? psk->CeleOznaceni() : std::string()) + " Etáž: " + etaz_;
}

TDrevinaMN* TEtaz::DrevinaMN() { return ZajistiMnozinu<TDrevinaMN>("DrevinaMN"); }
TDrevinaMN* TEtaz::DrevinaMNKdyzJe() { return NajdiMnozinu<TDrevinaMN>("DrevinaMN"); }
TZalesneniMN* TEtaz::ZalesneniMN() { return ZajistiMnozinu<TZalesneniMN>("ZalesneniMN"); }
TZalesneniMN* TEtaz::SmazanyZalesneniMN() { return ZajistiMnozinu<TZalesneniMN>("SmazanyZalesneniMN"); }
TZalesneniMN* TEtaz::SmazanyZalesneniMNKdyzJe() { return NajdiMnozinu<TZalesneniMN>("SmazanyZalesneniMN"); }
TDrevinaMN* TEtaz::SmazanyDrevinaMN() { return ZajistiMnozinu<TDrevinaMN>("SmazanyDrevinaMN"); }
TDrevinaMN* TEtaz::SmazanyDrevinaMNKdyzJe() { return NajdiMnozinu<TDrevinaMN>("SmazanyDrevinaMN"); }
TDrevina* TEtaz::Drevina() { return DrevinaMN()->Drevina(); }
TZalesneni* TEtaz::Zalesneni() { return ZalesneniMN()->Zalesneni(); }
TDrevina* TEtaz::DrevinaDlePoradi(int i) { return DrevinaMN()->DlePoradi(i); }
TZalesneni* TEtaz::ZalesneniDlePoradi(int i) { return ZalesneniMN()->DlePoradi(i); }

// Gives the evidence rows that belong to this TEtaz, picked from the list of the whole unit by a
// key made of all the labels above it. The set is filled once and then held, so later calls return
// it without picking again.
TRadekLHEvidenceMN* TEtaz::RadekLHEvidenceMN() {
    if (auto* mnozina = DrzenaMnozina<TRadekLHEvidenceMN>("RadekLHEvidenceMN")) return mnozina;
    TPorostniSkupina* psk = OwnerPorostniSkupina();
    TPorost* por = psk ? psk->OwnerPorost() : nullptr;
    TDilec* dil = por ? por->OwnerDilec() : nullptr;
    TOddeleni* odd = dil ? dil->OwnerOddeleni() : nullptr;
    // The number is padded on the left with '-' to four places and the labels follow as they are:
    // 12, "B", "a", "3", "1" give "--12Ba31". A missing compartment counts as 0 and other missing
    // owners as empty text. The key must match the form of OddDilPorPskEtMinus, or no row is
    // found.
    const std::string klic = DoplnZleva(std::to_string(odd ? odd->GetODD() : 0), 4, U'-') +
                             (dil ? dil->GetDIL() : std::string()) + (por ? por->GetPOR().str() : std::string()) +
                             (psk ? psk->GetPSK().str() : std::string()) + etaz_;
    auto* mnozina = new TRadekLHEvidenceMN();
    mnozina->SetName("RadekLHEvidenceMN");
    // Held before it is filled, as in ZajistiMnozinu, so a nested request gets this set. If no
    // owner or no list of the unit is found below, the set is returned empty.
    DrzMnozinu("RadekLHEvidenceMN", mnozina);
    TEntity::AddElement(mnozina);
    TLHC* lhc = odd ? odd->OwnerLHC() : nullptr;
    TRadekLHEvidenceMN* celek = lhc ? lhc->LHEvidenceMN() : nullptr;
    if (!celek) return mnozina;
    celek->PridejShodnePrvky("OddDilPorPskEtMinus", klic, mnozina);
    // Cleared so that a selection left over from the filling does not count; just the test below
    // may choose the current row.
    mnozina->SetAktualniPrvek(nullptr);
    mnozina->TabulkaCinnosti = celek->TabulkaCinnosti;
    // The current row of the whole list becomes current here if its key is the same. When the list
    // stands on a row of another TEtaz, this set stays without a selection.
    if (auto* aktualni = celek->RadekLHEvidence(); aktualni && celek->MemberCount() > 0 &&
                                                    aktualni->OddDilPorPskEtMinus() == klic)
        mnozina->SetAktualniPrvek(aktualni);
    return mnozina;
}

bool TEtaz::MaSmazany() {
    return TLesniPrvek::MaSmazany() || MaRadky("SmazanyZalesneniMN") || MaRadky("SmazanyDrevinaMN");
}

TLesniMnozina* TEtaz::SmazanaDvojce(TLesniMnozina* ziva) {
    if (!ziva) return nullptr;
    if (ziva == DrzenaMnozina<TZalesneniMN>("ZalesneniMN")) return SmazanyZalesneniMN();
    if (ziva == DrzenaMnozina<TDrevinaMN>("DrevinaMN")) return SmazanyDrevinaMN();
    return TLesniPrvek::SmazanaDvojce(ziva);
}

void TEtaz::OdeberZalesneni(TZalesneni* radek) { OdeberRadek(radek); }

// The position is counted from 0 among the rows of the group; without a group it is -1.
std::int32_t TEtaz::IEtaze() {
    TPorostniSkupina* psk = OwnerPorostniSkupina();
    return psk ? psk->EtazMN()->IndexOf(this) : -1;
}

// PoskozeniMN creates a missing set, so counting can leave empty damage sets under the species;
// the count itself is not affected.
std::int32_t TEtaz::PocetPoskozeniVEtazi() {
    std::int32_t pocet = 0;
    for (TElement* clen : DrevinaMN()->Members())
        if (auto* dr = JakoTrida<TDrevina>(clen)) pocet += static_cast<std::int32_t>(dr->PoskozeniMN()->MemberCount());
    return pocet;
}

std::int32_t TEtaz::PocetRadkuDrevVcetnePoskozeni() {
    std::int32_t pocet = 0;
    for (TElement* clen : DrevinaMN()->Members()) {
        auto* dr = JakoTrida<TDrevina>(clen);
        if (!dr) continue;
        const auto poskozeni = static_cast<std::int32_t>(dr->PoskozeniMN()->MemberCount());
        // The first damage shares the line of its species and each further one needs a line of its
        // own. Species with 0, 1 and 3 damages take 1, 1 and 3 lines, 5 in all.
        pocet += 1 + (poskozeni > 1 ? poskozeni - 1 : 0);
    }
    return pocet;
}

std::string TEtaz::PopisZast() {
    std::string popis;
    for (TElement* clen : DrevinaMN()->Members())
        if (auto* dr = JakoTrida<TDrevina>(clen)) popis += dr->DR_ZKR() + std::to_string(dr->ZAST) + ", ";
    // Each species leaves ", " behind it, so "SM70, BK30, " is cut to "SM70, BK30". Without
    // species the text is empty, and the size test keeps the subtraction from running below zero.
    if (popis.size() >= 2) popis.resize(popis.size() - 2);
    return popis;
}

// Puts the site index of the current species, the age, ZAKM and the species list behind one
// another, for example "28 80 9 SM70, BK30". The site index belongs to the current species alone,
// so the text changes with the selection.
std::string TEtaz::PopisBonVekZakmZast() {
    // Without a current species row its site index reads 0.
    TDrevina* aktualni = Drevina();
    const std::int32_t bonita = aktualni ? aktualni->BON_A : 0;
    std::string popis = std::to_string(bonita) + " " + std::to_string(VEK) + " " + std::to_string(ZAKM) + " ";
    return popis + PopisZast();
}

// Takes the species with the largest ZAST and turns to the ZalesneniMN rows, compared by ZAL_DR_P,
// when no species is found. The comparisons are strict, so of equal shares the earlier row wins:
// SM 50 before BK 50 gives SM. With neither kind of row the answer is "xxx", not an empty text.
std::string TEtaz::DrevinaSMaxZast() {
    if (DrevinaMN()->MemberCount() > 0) {
        TDrevina* nejvetsi = nullptr;
        for (TElement* clen : DrevinaMN()->Members())
            if (auto* dr = JakoTrida<TDrevina>(clen); dr && (!nejvetsi || dr->ZAST > nejvetsi->ZAST)) nejvetsi = dr;
        if (nejvetsi) return nejvetsi->DR_ZKR();
    }
    if (ZalesneniMN()->MemberCount() > 0) {
        TZalesneni* nejvetsi = nullptr;
        for (TElement* clen : ZalesneniMN()->Members())
            if (auto* z = JakoTrida<TZalesneni>(clen); z && (!nejvetsi || z->ZAL_DR_P > nejvetsi->ZAL_DR_P))
                nejvetsi = z;
        if (nejvetsi) return nejvetsi->ZAL_DR();
    }
    return "xxx";
}

// --- TDrevina, TPoskozeni, TZalesneni -----------------------------------------------------------

TEtaz* TDrevina::OwnerEtaz() { return vlastnikTridy<TEtaz>(this); }

std::string TDrevina::CeleOznaceni() {
    TEtaz* etaz = OwnerEtaz();
    return (etaz ? etaz->CeleOznaceni() : std::string()) + " Drev: " + drZkr_;
}

TPoskozeniMN* TDrevina::PoskozeniMN() { return ZajistiMnozinu<TPoskozeniMN>("PoskozeniMN"); }
TPoskozeniMN* TDrevina::PoskozeniMNKdyzJe() { return NajdiMnozinu<TPoskozeniMN>("PoskozeniMN"); }
TPoskozeniMN* TDrevina::SmazanyPoskozeniMN() { return ZajistiMnozinu<TPoskozeniMN>("SmazanyPoskozeniMN"); }
TPoskozeniMN* TDrevina::SmazanyPoskozeniMNKdyzJe() { return NajdiMnozinu<TPoskozeniMN>("SmazanyPoskozeniMN"); }
TPoskozeni* TDrevina::Poskozeni() { return PoskozeniMN()->Poskozeni(); }
TPoskozeni* TDrevina::PoskozeniDlePoradi(int i) { return PoskozeniMN()->DlePoradi(i); }

bool TDrevina::MaSmazany() { return TLesniPrvek::MaSmazany() || MaRadky("SmazanyPoskozeniMN"); }

TLesniMnozina* TDrevina::SmazanaDvojce(TLesniMnozina* ziva) {
    if (ziva && ziva == DrzenaMnozina<TPoskozeniMN>("PoskozeniMN")) return SmazanyPoskozeniMN();
    return TLesniPrvek::SmazanaDvojce(ziva);
}

std::string TDrevina::Poskozeni_Slovne_Prelamane() {
    // The property is named by text, so renaming it in TPoskozeni would not be noticed when
    // compiling. The separator puts each damage on a line of its own; the method below does the
    // same with the numeric form.
    return PoskozeniMN()->SeznamHodnotProperty("POSKOZ_Slovne", OddelovacRadku);
}

std::string TDrevina::Poskozeni_Ciselne_Prelamane() {
    return PoskozeniMN()->SeznamHodnotProperty("POSKOZ_ciselne", OddelovacRadku);
}

TDrevina* TPoskozeni::OwnerDrevina() { return vlastnikTridy<TDrevina>(this); }

std::string TPoskozeni::CeleOznaceni() {
    TDrevina* dr = OwnerDrevina();
    return (dr ? dr->CeleOznaceni() : std::string()) + " Posk: " + std::to_string(poskozD_);
}

TEtaz* TZalesneni::OwnerEtaz() { return vlastnikTridy<TEtaz>(this); }

std::string TZalesneni::CeleOznaceni() {
    TEtaz* etaz = OwnerEtaz();
    return (etaz ? etaz->CeleOznaceni() : std::string()) + " Zales: " + zalDr_;
}

// --- Rows of a stand --------------------------------------------------------------------------

namespace {
std::string uPorostu(TPorost* por, std::string_view popis, const std::string& hodnota) {
    // Shared by the rows that hang on a stand: short stand label, kind, value, as in "12Ba Ktg:
    // 10". Without a stand the label part is left out and the rest remains.
    return (por ? por->CeleOznaceniKratce() : std::string()) + std::string(popis) + hodnota;
}
}  // namespace

TPorost* TKategorie1::OwnerPorost() { return vlastnikTridy<TPorost>(this); }
std::string TKategorie1::CeleOznaceni() { return uPorostu(OwnerPorost(), " Ktg: ", KATEGORIE); }
std::int32_t TKategorie1::KAT_SPEC() {
    // The value is not kept in the row but read from the stand each time, so a change there shows
    // at once; without a stand it is 0.
    TPorost* por = OwnerPorost();
    return por ? por->KAT_SPEC : 0;
}

TPorost* TZvlSt::OwnerPorost() { return vlastnikTridy<TPorost>(this); }
std::string TZvlSt::CeleOznaceni() { return uPorostu(OwnerPorost(), " zvl.st.: ", zvlStatut_); }

TPorost* TOrg_Uroven::OwnerPorost() { return vlastnikTridy<TPorost>(this); }
std::string TOrg_Uroven::CeleOznaceni() {
    return uPorostu(OwnerPorost(), " Org_U: ", std::to_string(ORG_UROVEN));
}

std::string TBezlesi::CeleOznaceni() { return uPorostu(OwnerPorost(), " Bezlesí: ", std::to_string(cislo_)); }
std::string TJinyPozemek::CeleOznaceni() { return uPorostu(OwnerPorost(), " JinPoz: ", std::to_string(cislo_)); }
std::string TOstatni::CeleOznaceni() { return uPorostu(OwnerPorost(), " Ostatni: ", std::to_string(cislo_)); }

// --- Description blocks -------------------------------------------------------------------------

std::int32_t TOwPopisText::ODD() const {
    // The number stands at a fixed place in the first line, in the three characters from index 8,
    // and PORDIL reads the one behind them. "xxxxxxxx123B" gives 123 and "B". Moving the columns
    // in that line therefore means changing both methods; a block without lines gives 0 and an
    // empty text.
    return Texty.empty() ? 0 : CeleCisloZTextu(txt::substr(Texty[0], 8, 3));
}

std::string TOwPopisText::PORDIL() const { return Texty.empty() ? std::string() : txt::substr(Texty[0], 11, 1); }

}  // namespace forest
