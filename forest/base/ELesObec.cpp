/*
 * Gives forest elements and their sets their common behaviour. Elements look up code lists and
 * other context by climbing through their owners, and pass a change mark upwards so that questions
 * about edits can skip unmarked branches. Sets keep a current element, which most operations by
 * name select or move, and build prefixed names, sort and search on top of it. An attribute set
 * holds a colour and a mark count per property, either in a compact store indexed by a shared
 * layout or as real members. Rozbal turns the store into members, and both forms must leave the
 * same current and previous attribute.
 */
#include "forest/base/ELesObec.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>
#include <utility>

#include "forest/base/Lescisel.h"
#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniRekursory.h"
#include "forest/base/LesniSeznamy.h"
#include "framework/E_Class.h"
#include "framework/T_Recurs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

void zprava(const std::string& text) { platform::ui::message(text); }

std::string vUvozovkach(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The text of a property as the lookups compare it: upper-cased and trimmed.
std::string proPorovnani(std::string_view text) { return txt::upper(txt::trim(text)); }

// The locale's strict float conversion; a text that is no number raises.
double naCislo(const std::string& text) { return CisloVLokale(text); }

bool zacinaPredponou(std::string_view jmeno, std::string_view predpona) { return jmeno.starts_with(predpona); }

}  // namespace

// --- Colours and change kinds ---------------------------------------------------------

int BarvaNaKod(TColor barva) {
    // The light grey cl3DLight has no case of its own: it falls to -1, which KodNaBarvu turns back
    // into cl3DLight. An unknown colour also becomes -1, so it comes back from a round trip as
    // cl3DLight.
    switch (barva) {
    case clYellow: return 2;
    case clAqua: return 5;
    case clWhite: return 1;
    case clInfoBk: return 0;
    default: return -1;
    }
}

// The fallback colour is used for codes outside -1, 0, 1, 2 and 5. Code 3, for example, gives
// `vychozi`, while -1 gives cl3DLight whatever the fallback is.
TColor KodNaBarvu(int kod, TColor vychozi) {
    switch (kod) {
    case 0: return clInfoBk;
    case 1: return clWhite;
    case 2: return clYellow;
    case 5: return clAqua;
    case -1: return cl3DLight;
    default: return vychozi;
    }
}

namespace {
constexpr const char* DivnaBarva = "To je ale divná barva políčka.";
}

bool BarvaJeModra(TColor barva) {
    switch (barva) {
    case clAqua: return true;
    case clYellow:
    case clWhite:
    case cl3DLight:
    case clInfoBk: return false;
    default: zprava(DivnaBarva); return false;
    }
}

// BarvaVlastnosti answers cl3DLight for an element without an attribute set, so such an element
// gets false here without a message. A colour outside the five known ones shows the message and
// also counts as false.
bool BarvaDovolujePrepocet(TColor barva) {
    switch (barva) {
    case clYellow:
    case clWhite:
    case clInfoBk: return true;
    case clAqua:
    case cl3DLight: return false;
    default: zprava(DivnaBarva); return false;
    }
}

std::string TextTypuZmeny(int kod) {
    switch (kod) {
    case 0: return "nezmenilse";
    case 1: return "bylNoveZaveden";
    case 2: return "BudeSmazan";
    default: return {};
    }
}

// The text is lower-cased first, so "BudeSmazan" and "BUDESMAZAN" both give 2. An unknown text,
// the empty one included, shows a message and then reads as 0, the same code as "nezmenilse", so
// the caller cannot tell the two apart by the result.
int KodTypuZmeny(std::string_view text) {
    const std::string maly = txt::lower(text);
    if (maly == "nezmenilse") return 0;
    if (maly == "bylnovezaveden") return 1;
    if (maly == "budesmazan") return 2;
    zprava("Neznám typZmeny =" + vUvozovkach(maly));
    return 0;
}

// The number of TEntity's own properties doubles as the first index past them. Loops that start
// here depend on a class numbering its inherited properties before the ones it adds.
int PrvniVlastniProperta() { return TEntity::staticClass().propCount(); }

// --- TObecnyLesniPrvek -------------------------------------------------------------------

FP_DEFINE_CLASS(TObecnyLesniPrvek,
    fw::field<&Self::Puvodni_oznaceni>("Puvodni_oznaceni"),
    fw::field<&Self::RId>("RId"),
    fw::field<&Self::Vazba>("Vazba"),
    fw::ro<&Self::BylNoveVytvoren>("BylNoveVytvoren").notStored(),
    fw::prop<&Self::GetBylEditovan, &Self::SetBylEditovan>("BylEditovan"),
    fw::ro<&Self::BylEditovanNeboNoveVytvorenRekurz>("BylEditovanNeboNoveVytvorenRekurz").notStored(),
    fw::ro<&Self::MaSmazany>("MaSmazany").notStored(),
    fw::ro<&Self::MaSmazanyRekurz>("MaSmazanyRekurz").notStored(),
    fw::ro<&Self::Ciselnik>("Ciselnik").notStored(),
    fw::ro<&Self::ciselVamirOwnEnt>("ciselVamirOwnEnt").notStored(),
    fw::ro<&Self::LHCOwnEnt>("LHCOwnEnt").notStored(),
    fw::ro<&Self::LHC_KODOwnEnt>("LHC_KODOwnEnt").notStored(),
    fw::ro<&Self::SeznamExportStandard>("SeznamExportStandard").notStored())

TObecnyLesniPrvek::~TObecnyLesniPrvek() {
    // The derived parts of the object are already destroyed at this point, so an override of
    // FreeElement in a derived class is not reached from here.
    if (TVlastnostiMN* mn = vlastnosti_.get()) FreeElement(mn);
}

namespace {
// The owner as a forest element (the class chain is asked: element classes
// derive singly).
TObecnyLesniPrvek* lesniVlastnik(TElement& prvek, int i) {
    TEntity* v = prvek.GetOwner(i);
    return fw::elementAs<TObecnyLesniPrvek>(v);
}

// Whether the member bears the name, in any case, as ElementNameIs tells.
// The names looked for here are plain ASCII, which the case-blind comparison
// folds a to z only, so a name of another length never matches: the walks
// up the tree pass most members on their length alone.
bool neseJmeno(TElement* clen, std::string_view asciiJmeno) {
    if (!clen) return false;
    const std::string jmeno = clen->GetName();
    return jmeno.size() == asciiJmeno.size() && txt::equalNoCase(jmeno, asciiJmeno);
}
}  // namespace

// Owners that are not forest elements are left out, so a position in the result need not equal the
// owner's index in GetOwner.
std::vector<TObecnyLesniPrvek*> TObecnyLesniPrvek::LesniVlastnici() {
    std::vector<TObecnyLesniPrvek*> vlastnici;
    const int pocet = GetOwnersCount();
    for (int i = 0; i < pocet; ++i)
        if (auto* v = lesniVlastnik(*this, i)) vlastnici.push_back(v);
    return vlastnici;
}

namespace {
// The member as a forest element.  Attributes, the bulk of the members of a
// coloured tree, are told apart by their exact type before the full cast.
TObecnyLesniPrvek* jakoLesniPrvek(TElement* clen) {
    if (!clen || typeid(*clen) == typeid(TVlastnosti)) return nullptr;
    return dynamic_cast<TObecnyLesniPrvek*>(clen);
}
}  // namespace

// Setting true marks this element and its owners upwards. Setting false clears just the element's
// own flag: zmenaPod_ stays until ZapomenUlozeneZmeny works it out again, because a member below
// may still be changed.
void TObecnyLesniPrvek::SetBylEditovan(bool editovan) {
    bylEditovan_ = editovan;
    if (!editovan) return;
    zmenaPod_ = true;
    for (int i = 0, pocet = GetOwnersCount(); i < pocet; ++i) oznacZmenuVlastnika(GetOwner(i));
}

// The climb stops at an owner that is already marked and relies on the owners above it being
// marked too. The mark is set before the recursion, so a ring of owners also ends. An owner that
// is no forest element ends its branch.
void TObecnyLesniPrvek::oznacZmenuVlastnika(TEntity* vlastnik) {
    auto* v = fw::elementAs<TObecnyLesniPrvek>(vlastnik);
    if (!v || v->zmenaPod_) return;
    v->zmenaPod_ = true;
    for (int i = 0, pocet = v->GetOwnersCount(); i < pocet; ++i) oznacZmenuVlastnika(v->GetOwner(i));
}

// A member joins: a new part, a deleted one moved to its set, or a part
// moved elsewhere, all of which the next save of the owner must look at.
void TObecnyLesniPrvek::AddOwner(TEntity* owner) {
    TOwnerEntity::AddOwner(owner);
    oznacZmenuVlastnika(owner);
}

// Inserting has to mark the owner just as adding does. Without the mark
// BylEditovanNeboNoveVytvorenRekurz would turn back at the owner's zmenaPod_ and not see a new
// member below it.
void TObecnyLesniPrvek::InsertOwner(int index, TEntity* owner) {
    TOwnerEntity::InsertOwner(index, owner);
    oznacZmenuVlastnika(owner);
}

// Works out the marks again from the bottom up and answers whether a change remains in this
// branch. The edited flags are read, not cleared, so an element whose bylEditovan_ is still true
// keeps its mark and the marks of the elements it was reached through. The members are visited
// even when the answer is already known, since their own marks must be renewed as well.
bool TObecnyLesniPrvek::ZapomenUlozeneZmeny() {
    if (!zmenaPod_) return false;
    bool zustava = bylEditovan_ || BylNoveVytvoren() || MaSmazany();
    // An attribute set holds attributes only, which are no forest elements.
    if (&classInfo() != &TVlastnostiMN::staticClass())
        for (TElement* clen : Members())
            if (auto* p = fw::elementAs<TObecnyLesniPrvek>(clen); p && p->ZapomenUlozeneZmeny()) zustava = true;
    zmenaPod_ = zustava;
    return zustava;
}

// An unmarked branch is answered at once, which keeps the question cheap on large trees and makes
// it depend on the marks being set correctly. A phantom counts as unchanged together with all that
// hangs below it.
bool TObecnyLesniPrvek::BylEditovanNeboNoveVytvorenRekurz() {
    if (!zmenaPod_ || JeFantom()) return false;
    if (bylEditovan_ || BylNoveVytvoren()) return true;
    for (TElement* clen : Members())
        if (auto* p = jakoLesniPrvek(clen); p && p->BylEditovanNeboNoveVytvorenRekurz()) return true;
    return false;
}

bool TObecnyLesniPrvek::MaSmazany() { return false; }

// A newly created element answers false without a look at its members, whereas the question about
// edits answers true for it.
bool TObecnyLesniPrvek::MaSmazanyRekurz() {
    if (!zmenaPod_ || BylNoveVytvoren()) return false;
    if (MaSmazany()) return true;
    for (TElement* clen : Members())
        if (auto* p = jakoLesniPrvek(clen); p && p->MaSmazanyRekurz()) return true;
    return false;
}

tciselnik* TObecnyLesniPrvek::Ciselnik() {
    // The last hub among the members, else the nearest above.
    if (tciselnik::DrziCiselnik(*this)) {
        const auto& clenove = Members();
        for (std::size_t i = clenove.size(); i-- > 0;)
            if (clenove[i] && clenove[i]->InheritsFrom(tciselnik::staticClass()))
                return static_cast<tciselnik*>(clenove[i]);
    }
    // Owners are asked in their order and the first one that finds a hub decides. Each of them
    // searches its own members before it climbs further, so a nearer hub on the same path wins
    // over a higher one.
    for (int i = 0, pocet = GetOwnersCount(); i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i))
            if (tciselnik* c = v->Ciselnik()) return c;
    return nullptr;
}

// The members are searched from the last to the first, so of several with the name the latest one
// is taken. A member that bears the name but is no TOwnerEntity is passed over and the search goes
// on.
TOwnerEntity* TObecnyLesniPrvek::ciselVamirOwnEnt() {
    const auto& clenove = Members();
    for (std::size_t i = clenove.size(); i-- > 0;)
        if (neseJmeno(clenove[i], "CiselVamir"))
            if (auto* c = dynamic_cast<TOwnerEntity*>(clenove[i])) return c;
    for (int i = 0, pocet = GetOwnersCount(); i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i))
            if (TOwnerEntity* c = v->ciselVamirOwnEnt()) return c;
    return nullptr;
}

TOwnerEntity* TObecnyLesniPrvek::LHCOwnEnt() {
    const auto& clenove = Members();
    for (std::size_t i = clenove.size(); i-- > 0;)
        if (neseJmeno(clenove[i], "TLHC"))
            if (auto* c = dynamic_cast<TOwnerEntity*>(clenove[i])) return c;
    // The answer of each forest owner replaces the one before it. With several owners the last one
    // decides, even when it finds nothing, unlike in ciselVamirOwnEnt, which stops at the first
    // hit.
    TOwnerEntity* odpoved = nullptr;
    for (int i = 0, pocet = GetOwnersCount(); i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i)) odpoved = v->LHCOwnEnt();
    return odpoved;
}

// The code is read anew on each call. Without an LHC above or among the members the answer is -1.
std::int32_t TObecnyLesniPrvek::LHC_KODOwnEnt() {
    TOwnerEntity* lhc = LHCOwnEnt();
    return lhc ? lhc->GetPropertyInt("LHC_KOD") : -1;
}

// A member counts when both its name and its class fit. Failing that, the owners are asked, and
// with several forest owners the answer of the last one stands, null included.
TLesniStringListElement* TObecnyLesniPrvek::SeznamExportStandard() {
    if (auto* s = dynamic_cast<TLesniStringListElement*>(FindByName("SeznamExportStandard"))) return s;
    TLesniStringListElement* odpoved = nullptr;
    for (int i = 0, pocet = GetOwnersCount(); i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i)) odpoved = v->SeznamExportStandard();
    return odpoved;
}

// The question is put by writing the name into the list's AktualniPolozka. The list may belong to
// an element far above, so asking here changes what other users of the same list find there.
// Without a list the answer is false.
bool TObecnyLesniPrvek::JeVExportStandardu(std::string_view jmenoProperty) {
    TLesniStringListElement* seznam = SeznamExportStandard();
    if (!seznam) return false;
    seznam->AktualniPolozka = std::string(jmenoProperty);
    return seznam->AktualniJeVSeznamuAMaAno();
}

// A kind once found is kept and later calls return it without asking the owners. An unknown result
// is not kept, so an element that is attached to an owner later will ask again.
std::uint8_t TObecnyLesniPrvek::DruhZdroje() {
    if (druhZdroje_ != NeznamyZdroj) return druhZdroje_;
    const int pocet = GetOwnersCount();
    // One owner, the usual case: the owner's own kind, else the kind it finds
    // above it, with the owner looked up once.
    if (pocet == 1) {
        TObecnyLesniPrvek* v = lesniVlastnik(*this, 0);
        const std::uint8_t druh = v ? v->DruhZdroje() : NeznamyZdroj;
        if (druh != NeznamyZdroj) druhZdroje_ = druh;
        return druh;
    }
    // With several owners, kinds already known to them are tried before a climb is started. If
    // owner 0 has none yet and owner 1 holds 3, the answer is 3, even if owner 0 could have found
    // another kind further up.
    for (int i = 0; i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i); v && v->druhZdroje_ != NeznamyZdroj)
            return druhZdroje_ = v->druhZdroje_;
    for (int i = 0; i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i))
            if (std::uint8_t druh = v->DruhZdroje(); druh != NeznamyZdroj) return druhZdroje_ = druh;
    return NeznamyZdroj;
}

void TObecnyLesniPrvek::VytvorVlastnosti() {
    if (vlastnosti_.get()) zprava("Pozor, Vlastnosti už jsou vytvořené");
    auto* mn = new TVlastnostiMN();
    vlastnosti_ = mn;
    // The set is a plain member, also of an element that is itself a set.
    TEntity::AddElement(mn);
    // The class asked is that of the actual object, so properties added by derived classes get
    // attributes too. Its address is the key of the shared layout: the name list is put together
    // at the first request for a class, and later elements of that class reuse it.
    const fw::ClassInfo& trida = classInfo();
    mn->Napln(SdileneRozlozeni(&trida, false, [&trida] {
        std::vector<std::string_view> jmena;
        for (int i = PrvniVlastniProperta(); i < trida.propCount(); ++i) jmena.push_back(trida.prop(i).name);
        return jmena;
    }));
}

// Gives a copy with the colours of the source but without its mark counts, or null when the clone
// is no forest element. Reading a colour through BarvaVlastnosti also selects that attribute, so
// the source's set ends with its last property selected.
TObecnyLesniPrvek* TObecnyLesniPrvek::VytvorKopii() {
    TElement* klon = CloneElement(this);
    auto* kopie = dynamic_cast<TObecnyLesniPrvek*>(klon);
    if (!kopie) {
        delete klon;
        return nullptr;
    }
    if (SadaVlastnosti()) {
        kopie->VytvorVlastnosti();
        const fw::ClassInfo& trida = classInfo();
        for (int i = PrvniVlastniProperta(); i < trida.propCount(); ++i) {
            const std::string& jmeno = trida.prop(i).name;
            NastavBarvuVlastnosti(kopie, jmeno, BarvaVlastnosti(this, jmeno));
        }
    }
    // The identity fields are overwritten after cloning, so that the copy does not pass for the
    // record it was made from.
    kopie->RId = -1;
    kopie->Vazba = -1;
    kopie->Puvodni_oznaceni = NovyPrvekZnacka;
    return kopie;
}

// All direct owners are tested before the climb, so a direct owner of the class wins over a more
// distant one. After that the branches are taken one by one: a match high above owner 0 comes
// before a near one above owner 1. The climb continues through forest elements, although the match
// itself may be another kind of entity.
TEntity* TObecnyLesniPrvek::NajdiVlastnikaTridy(const fw::ClassInfo& trida) {
    const int pocet = GetOwnersCount();
    for (int i = 0; i < pocet; ++i)
        if (TEntity* v = GetOwner(i); v && v->InheritsFrom(trida)) return v;
    for (int i = 0; i < pocet; ++i)
        if (TObecnyLesniPrvek* v = lesniVlastnik(*this, i))
            if (TEntity* nalezeny = v->NajdiVlastnikaTridy(trida)) return nalezeny;
    return nullptr;
}

TLesniMnozina* TObecnyLesniPrvek::NadrazenaMnozina() {
    // The cast needs no check of its own, since the search returns an owner that inherits from
    // TLesniMnozina or null, and null stays null.
    return static_cast<TLesniMnozina*>(NajdiVlastnikaTridy(TLesniMnozina::staticClass()));
}

// Goes from the end so that a removal does not shift the members still to come. Freeing one member
// may take others with it, which is why the index is compared with the count again before each
// use.
void TObecnyLesniPrvek::UvolniPrvky() {
    for (std::size_t i = MemberCount(); i-- > 0;)
        if (i < MemberCount()) FreeElement(Member(i));
}

void TObecnyLesniPrvek::UvolniPrvkyTridy(const fw::ClassInfo& trida) {
    for (std::size_t i = MemberCount(); i-- > 0;)
        if (i < MemberCount() && Member(i) && Member(i)->InheritsFrom(trida)) FreeElement(Member(i));
}

// Rounding is done here on the finished sum and not part by part: a sum of 1.2 made of three times
// 0.4 gives 1, where rounding the parts would give 0.
std::int32_t TObecnyLesniPrvek::SumaPodleProperty(std::string_view jmenoProperty) {
    TSumaPodleProperty suma;
    suma.PropertaStr = std::string(jmenoProperty);
    suma.SetInput(this);
    suma.Execute();
    return static_cast<std::int32_t>(txt::roundHalfEvenToInt(suma.Suma));
}

// --- Free functions over elements ---------------------------------------------------------

TVlastnostiMN* TObecnyLesniPrvek::Vlastnosti() const {
    // Callers of this method may walk the members, so the compact store is expanded before the set
    // is handed out. The colour and mark functions take SadaVlastnosti instead and leave the store
    // as it is.
    TVlastnostiMN* mn = vlastnosti_.get();
    if (mn) mn->Rozbal();
    return mn;
}

TVlastnostiMN* VlastnostiPrvku(TElement* prvek) {
    auto* p = dynamic_cast<TObecnyLesniPrvek*>(prvek);
    return p ? p->Vlastnosti() : nullptr;
}

bool MaVlastnosti(TElement* prvek) {
    auto* p = dynamic_cast<TObecnyLesniPrvek*>(prvek);
    return p && p->SadaVlastnosti();
}

void ZajistiVlastnosti(TElement* prvek) { ZajistiVlastnosti(dynamic_cast<TObecnyLesniPrvek*>(prvek)); }

void ZajistiVlastnosti(TObecnyLesniPrvek* prvek) {
    // The test matters because VytvorVlastnosti does not reuse an existing set: it shows a warning
    // and makes a new one.
    if (prvek && !prvek->SadaVlastnosti()) prvek->VytvorVlastnosti();
}

namespace {
TVlastnostiMN* sada(TObecnyLesniPrvek* prvek) { return prvek ? prvek->SadaVlastnosti() : nullptr; }
}  // namespace

// An element that is null or has no set gives cl3DLight, the same as a property unknown to the
// set. A found set also makes the property's attribute its current one, so even this read changes
// the set's state.
TColor BarvaVlastnosti(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty) {
    TVlastnostiMN* mn = sada(prvek);
    return mn ? mn->Barva(jmenoProperty) : cl3DLight;
}

// Without a set the colour is dropped silently. Call ZajistiVlastnosti first when it has to be
// kept.
void NastavBarvuVlastnosti(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty, TColor barva) {
    if (TVlastnostiMN* mn = sada(prvek)) mn->NastavBarvu(jmenoProperty, barva);
}

std::int32_t PocetZnacek(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty) {
    TVlastnostiMN* mn = sada(prvek);
    return mn ? mn->Znacky(jmenoProperty) : 0;
}

void NastavPocetZnacek(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty, std::int32_t pocet) {
    if (TVlastnostiMN* mn = sada(prvek)) mn->NastavZnacky(jmenoProperty, pocet);
}

namespace {
// A null pointer and an element of another class both become null here, so the overloads below
// treat them like an element without attributes.
TObecnyLesniPrvek* lesni(TElement* prvek) { return dynamic_cast<TObecnyLesniPrvek*>(prvek); }
}  // namespace

TColor BarvaVlastnosti(TElement* prvek, std::string_view jmenoProperty) {
    return BarvaVlastnosti(lesni(prvek), jmenoProperty);
}
void NastavBarvuVlastnosti(TElement* prvek, std::string_view jmenoProperty, TColor barva) {
    NastavBarvuVlastnosti(lesni(prvek), jmenoProperty, barva);
}
std::int32_t PocetZnacek(TElement* prvek, std::string_view jmenoProperty) {
    return PocetZnacek(lesni(prvek), jmenoProperty);
}
void NastavPocetZnacek(TElement* prvek, std::string_view jmenoProperty, std::int32_t pocet) {
    NastavPocetZnacek(lesni(prvek), jmenoProperty, pocet);
}

// Looks through the colours without selecting an attribute, so the current and previous ones stay
// as they were.
bool MaNejakouModrouBarvu(TElement* prvek) {
    TVlastnostiMN* mn = sada(lesni(prvek));
    return mn && mn->MaModrou();
}

// Frees everything below the element, deepest members first, but not the element itself, which
// stays with the caller. Members that are not forest elements are freed without a descent of their
// own.
void UvolniStromPrvku(TEntity* prvek) {
    if (!prvek) return;
    for (std::size_t i = prvek->MemberCount(); i-- > 0;) {
        if (i >= prvek->MemberCount()) continue;
        TElement* clen = prvek->Member(i);
        if (auto* lesni = dynamic_cast<TObecnyLesniPrvek*>(clen)) UvolniStromPrvku(lesni);
        // Freeing the lower levels may already have removed this member, so the slot must still
        // hold the same pointer. The pointer is just compared, not followed, before FreeElement
        // gets it.
        if (i < prvek->MemberCount() && prvek->Member(i) == clen) prvek->FreeElement(clen);
    }
}

void JmenaVelkymiPismeny(TEntity* entita) {
    if (!entita) return;
    // MemberCount and Member do not expand the compact store themselves. Without this call the
    // attributes of such a set would be missed here.
    if (auto* mn = dynamic_cast<TVlastnostiMN*>(entita)) mn->Rozbal();
    for (std::size_t i = 0; i < entita->MemberCount(); ++i) {
        TElement* clen = entita->Member(i);
        if (!clen) continue;
        const std::string jmeno = clen->GetName();
        const std::string velke = txt::upper(jmeno);
        // Names already in upper case are left untouched, which avoids a SetName call without
        // effect.
        if (velke != jmeno) clen->SetName(velke);
        if (auto* vnorena = dynamic_cast<TEntity*>(clen); vnorena && vnorena != entita) JmenaVelkymiPismeny(vnorena);
    }
}

int PocetZobrazovanych(TEntity* entita) {
    if (!entita) return 0;
    return static_cast<int>(std::count_if(entita->Members().begin(), entita->Members().end(), [](TElement* clen) {
        auto* p = dynamic_cast<TObecnyLesniPrvek*>(clen);
        return p && p->Zobrazen;
    }));
}

// Each line becomes both the name and the value of an entry. The caller owns the new list; null in
// gives null out, while an empty text gives an empty list.
TStringListElement* SeznamZRetezcu(const TStrings* radky) {
    if (!radky) return nullptr;
    auto* seznam = new TStringListElement();
    for (const std::string& radek : radky->Lines) seznam->AddNameValue(radek, radek);
    return seznam;
}

namespace {
// The hooks live in one static object made at the first use. Each hook may be empty, so its users
// test it before the call.
TabulkoveZasoby& tabulkoveZasoby() {
    static TabulkoveZasoby zasoby;
    return zasoby;
}

// An element is recalculated before its members. The count is read in every round because the hook
// may add or remove members meanwhile.
void prepocitejStrom(TObecnyLesniPrvek& prvek) {
    if (tabulkoveZasoby().prepocitej) tabulkoveZasoby().prepocitej(prvek);
    for (std::size_t i = 0; i < prvek.MemberCount(); ++i)
        if (auto* clen = dynamic_cast<TObecnyLesniPrvek*>(prvek.Member(i))) prepocitejStrom(*clen);
}
}  // namespace

void NastavTabulkoveZasoby(TabulkoveZasoby zasoby) { tabulkoveZasoby() = std::move(zasoby); }

// The flag is switched off for the whole walk and then put back to the value read at the start,
// also when a hook throws. If there is no hook for reading it, false is what is put back.
void PrepocitejTabulkoveZasoby(TObecnyLesniPrvek* prvek) {
    if (!prvek) return;
    TabulkoveZasoby& z = tabulkoveZasoby();
    const bool bezKury = z.ctiBezKury ? z.ctiBezKury() : false;
    if (z.nastavBezKury) z.nastavBezKury(false);
    try {
        prepocitejStrom(*prvek);
    } catch (...) {
        if (z.nastavBezKury) z.nastavBezKury(bezKury);
        throw;
    }
    if (z.nastavBezKury) z.nastavBezKury(bezKury);
}

// --- TLesniMnozina -----------------------------------------------------------------------

FP_DEFINE_CLASS(TLesniMnozina,
    fw::ro<&Self::PoradiAktualnihoPrvku>("PoradiAktualnihoPrvku").notStored(),
    fw::prop<&Self::GetJmenoAktualnihoPrvku, &Self::SetJmenoAktualnihoPrvku>("JmenoAktualnihoPrvku"),
    fw::field<&Self::JmenoStarehoPrvku>("JmenoStarehoPrvku"),
    fw::prop<&Self::AktualniPrvek, &Self::SetAktualniPrvek>("AktualniPrvek"),
    fw::ro<&Self::AktualniPrvekVzdy>("AktualniPrvekVzdy").notStored(),
    fw::ro<&Self::AktualniPrvekVzdyN>("AktualniPrvekVzdyN").notStored(),
    fw::ro<&Self::AktualniPrvekKdyzJe>("AktualniPrvekKdyzJe").notStored(),
    fw::wo<&Self::NovyPrvek>("NovyPrvek").notStored(),
    fw::wo<&Self::NovyPrvekVzdy>("NovyPrvekVzdy").notStored(),
    fw::wo<&Self::NovyNeboAktualniPrvek>("NovyNeboAktualniPrvek").notStored(),
    fw::ro<&Self::PocetPrvku>("PocetPrvku").notStored(),
    fw::field<&Self::NechavatJenJedenPrvek>("NechavatJenJedenPrvek"),
    fw::field<&Self::PredponaName>("PredponaName"),
    fw::field<&Self::AdresaVmru>("AdresaVmru"),
    fw::field<&Self::KontrolovatSdileni>("KontrolovatSdileni"),
    fw::prop<&Self::GetPouzeCteni, &Self::SetPouzeCteni>("PouzeCteni"))

TLesniMnozina::TLesniMnozina() : tridaPrvku_(&TElement::staticClass()) { Historie = "h"; }

TLesniMnozina::~TLesniMnozina() = default;

std::string TLesniMnozina::Stitek(const std::string& jmeno) const {
    // A name made of the prefix and a one-byte separator: the label is what
    // follows, without counting the characters.
    const std::size_t n = PredponaName.size();
    // With the prefix "SLOUP" and the name "SLOUP VEK", n is 5, the byte there is a space, and the
    // label is "VEK".
    if (jmeno.size() > n && static_cast<unsigned char>(jmeno[n]) < 0x80 && zacinaPredponou(jmeno, PredponaName))
        return jmeno.substr(n + 1);
    // The general way, by characters: for a name that spells the prefix differently, for instance
    // in another letter case, or whose separator takes several bytes.
    return txt::substr(jmeno, txt::length(PredponaName) + 1);
}

// An object of the wrong base is deleted at once and null returned. A valid one has no owner yet,
// so the caller must add it or delete it.
TElement* TLesniMnozina::NovaInstance() {
    TPersistent* novy = tridaPrvku_->create();
    if (novy && novy->InheritsFrom(TElement::staticClass())) return static_cast<TElement*>(novy);
    delete novy;
    return nullptr;
}

// Null is ignored and an element of a foreign class is refused with a message. A refused element
// still belongs to the caller, which is why the methods that create elements check membership
// afterwards.
void TLesniMnozina::AddElement(TElement* element) {
    if (!element) return;
    if (!element->InheritsFrom(*tridaPrvku_)) {
        zprava("Prvek " + vUvozovkach(element->GetName()) + " neni typem pro mnozinu " + vUvozovkach(GetName()));
        return;
    }
    // The element is current while it is added; the label recorded as the
    // previous one is its own, taken once it is a member (the last line), so
    // the label of the element current before is not worked out here.
    ZajistiClenove();
    aktualni_ = element;
    const std::string jmeno = element->GetName();
    // The lookups by label search for the prefix, a space and the label, so a bare "VEK" in a set
    // with the prefix "SLOUP" is renamed "SLOUP VEK". A name that already starts with the prefix
    // stays.
    if (!zacinaPredponou(jmeno, PredponaName)) element->SetName(PredponaName + " " + jmeno);
    if (NechavatJenJedenPrvek) {
        for (std::size_t i = MemberCount(); i-- > 0;) {
            if (i >= MemberCount()) continue;
            TElement* clen = Member(i);
            // The element being added is not freed, even when it already is a member.
            if (clen && clen != element && clen->InheritsFrom(*tridaPrvku_)) FreeElement(clen);
        }
    }
    TObecnyLesniPrvek::AddElement(element);
    SetAktualniPrvek(element);
}

void TLesniMnozina::SetAktualniPrvek(TElement* prvek) {
    ZajistiClenove();
    // The old label has to be taken before aktualni_ is overwritten. It becomes ZadnyPrvek when
    // nothing was current or the current element is no longer a member.
    JmenoStarehoPrvku = GetJmenoAktualnihoPrvku();
    aktualni_ = prvek;
}

// Without a current element the answer is 0, which is also the position of the first member.
// AktualniPrvekJeClenem tells the two cases apart.
std::int32_t TLesniMnozina::PoradiAktualnihoPrvku() {
    ZajistiClenove();
    TElement* aktualni = aktualni_.get();
    return aktualni ? IndexOf(aktualni) : 0;
}

std::string TLesniMnozina::GetJmenoAktualnihoPrvku() {
    ZajistiClenove();
    TElement* aktualni = aktualni_.get();
    // The current element need not be a member: AddElement makes it current before it joins, and
    // it may have been removed since. Both cases read as ZadnyPrvek.
    if (!aktualni || !JeClenem(aktualni)) return std::string(ZadnyPrvek);
    try {
        return Stitek(aktualni->GetName());
    } catch (const std::exception&) {
        return std::string(ZadnyPrvek);
    }
}

// A label that is not found leaves no element current. NovyNeboAktualniPrvek relies on this to see
// that it must create one.
void TLesniMnozina::SetJmenoAktualnihoPrvku(const std::string& jmeno) {
    SetAktualniPrvek(FindByName(PredponaName + " " + jmeno));
}

// Adds an element of the set's class and makes it current. A label already in use adds nothing and
// clears the selection instead of choosing the existing member; NovyNeboAktualniPrvek is the
// method that would select it.
void TLesniMnozina::NovyPrvek(const std::string& jmeno) {
    const std::string cele = PredponaName + " " + jmeno;
    // A set without members has none of the name: the look-up (which
    // upper-cases the name) is left out.
    ZajistiClenove();
    if (MemberCount() != 0 && FindByName(cele)) {
        SetAktualniPrvek(nullptr);
        return;
    }
    TElement* prvek = NovaInstance();
    if (!prvek) return;
    prvek->SetName(cele);
    AddElement(prvek);
    // The add may have been refused. The element is deleted just when nobody owns it, as another
    // owner could have taken it over in the meantime.
    if (!JeClenem(prvek) && prvek->HasNoOwner()) {
        delete prvek;
        return;
    }
    // The add ends by making its element current with the element's own label
    // as the previous one; only an add that left another current is followed
    // by a second selection.
    if (aktualni_.get() != prvek) SetAktualniPrvek(prvek);
}

// There is no look-up of the name, so the set can end up with several members of the same label.
// The name is set as given and AddElement puts the prefix before it where it is missing.
void TLesniMnozina::NovyPrvekVzdy(const std::string& jmeno) {
    TElement* prvek = NovaInstance();
    if (!prvek) return;
    SetAktualniPrvek(prvek);
    prvek->SetName(jmeno);
    AddElement(prvek);
    if (!JeClenem(prvek) && prvek->HasNoOwner()) {
        // The selection is dropped first so that it does not refer to the element being deleted.
        aktualni_ = nullptr;
        delete prvek;
    }
}

void TLesniMnozina::NovyNeboAktualniPrvek(const std::string& jmeno) {
    SetJmenoAktualnihoPrvku(jmeno);
    if (!AktualniPrvek()) NovyPrvek(jmeno);
}

// Without a current element this selects the member labelled "Vzdy" or creates it. Null remains
// possible when the set's class cannot be created or added.
TElement* TLesniMnozina::AktualniPrvekVzdy() {
    if (!AktualniPrvek()) NovyNeboAktualniPrvek("Vzdy");
    return AktualniPrvek();
}

// Prefers an existing member: with nothing current it takes the first one and creates "Vzdy" just
// for an empty set. The first member is made current directly, so JmenoStarehoPrvku keeps its
// value.
TElement* TLesniMnozina::AktualniPrvekVzdyN() {
    ZajistiClenove();
    if (!AktualniPrvek()) {
        if (MemberCount() == 0)
            NovyNeboAktualniPrvek("Vzdy");
        else
            aktualni_ = Member(0);
    }
    return AktualniPrvek();
}

// The variant that creates nothing. It falls back to the last member, where AktualniPrvekVzdyN
// takes the first, and clears the selection of an empty set.
TElement* TLesniMnozina::AktualniPrvekKdyzJe() {
    ZajistiClenove();
    if (MemberCount() == 0) {
        aktualni_ = nullptr;
        return nullptr;
    }
    if (!AktualniPrvek()) aktualni_ = Member(MemberCount() - 1);
    return AktualniPrvek();
}

// Counts members of the set's element class, so the result can be lower than MemberCount when
// others are present.
std::int32_t TLesniMnozina::PocetPrvku() {
    ZajistiClenove();
    return CountOfClass(*tridaPrvku_);
}

bool TLesniMnozina::AktualniPrvekJeClenem() {
    ZajistiClenove();
    TElement* aktualni = aktualni_.get();
    return aktualni && IndexOf(aktualni) >= 0;
}

void TLesniMnozina::NaDalsiPrvek() {
    ZajistiClenove();
    if (MemberCount() == 0) return;
    TElement* aktualni = aktualni_.get();
    if (!aktualni) {
        SetAktualniPrvek(Member(0));
        return;
    }
    // On the last member the index would equal the count, so the selection stays where it is. A
    // caller that loops until nothing is current would not end.
    const std::size_t dalsi = static_cast<std::size_t>(IndexOf(aktualni) + 1);
    if (dalsi < MemberCount()) SetAktualniPrvek(Member(dalsi));
}

// Members without the property are skipped, but a value that is no number raises and no partial
// sum is returned.
double TLesniMnozina::SoucetProperty(std::string_view jmeno) {
    ZajistiClenove();
    double soucet = 0;
    for (TElement* clen : Members())
        if (clen && clen->HasProperty(jmeno)) soucet += naCislo(clen->GetPropertyValue(jmeno));
    return soucet;
}

std::string TLesniMnozina::SeznamHodnotProperty(std::string_view jmeno, std::string_view oddelovac) {
    ZajistiClenove();
    std::string seznam;
    for (TElement* clen : Members()) {
        if (!clen || !clen->HasProperty(jmeno)) continue;
        const std::string hodnota = clen->GetPropertyValue(jmeno);
        // A value made up of blanks is skipped together with its separator, while other values are
        // added untrimmed. The values "A", " " and "B" with "," first build "A,B,", and the cut
        // after the loop leaves "A,B".
        if (BezMezer(hodnota).empty()) continue;
        seznam += hodnota;
        seznam += oddelovac;
    }
    if (!oddelovac.empty() && seznam.size() >= oddelovac.size() &&
        seznam.compare(seznam.size() - oddelovac.size(), oddelovac.size(), oddelovac) == 0)
        seznam.resize(seznam.size() - oddelovac.size());
    return seznam;
}

std::int32_t TLesniMnozina::PocetSHodnotouProperty(std::string_view jmeno, std::string_view hodnota) {
    ZajistiClenove();
    // Both sides are upper-cased and trimmed, so " ab " counts as equal to "AB". The sought text
    // is prepared once, outside the loop.
    const std::string hledana = proPorovnani(hodnota);
    std::int32_t pocet = 0;
    for (TElement* clen : Members())
        if (clen && clen->HasProperty(jmeno) && proPorovnani(clen->GetPropertyValue(jmeno)) == hledana) ++pocet;
    return pocet;
}

// Piece by piece the text goes to the members in their order, and members are created when they
// run out. With ";" the text "a;;b;" gives the three pieces "a", "" and "b": an empty piece inside
// is written, one after the last separator is not. Members beyond the last piece keep their
// values. An empty separator makes the whole text one piece.
void TLesniMnozina::RozdelDoPrvku(std::string_view jmeno, std::string_view text, std::string_view oddelovac) {
    ZajistiClenove();
    // A name written as a property does not pass through AddElement, so the prefix has to be put
    // before the piece here.
    const bool jeJmeno = txt::upper(jmeno) == "NAME";
    std::size_t index = 0;
    auto zapis = [&](std::string_view kus) {
        TElement* clen = nullptr;
        if (index < MemberCount()) {
            clen = Member(index);
        } else {
            TElement* novy = NovaInstance();
            if (!novy) return;
            AddElement(novy);
            // A refused element is deleted unless someone owns it, and the piece is dropped. The
            // index does not move, so the next piece tries again at the same place.
            if (IndexOf(novy) < 0) {
                if (novy->HasNoOwner()) delete novy;
                return;
            }
            // The piece goes to the member just added, also where it replaced
            // the members before it (a set that keeps one member).
            clen = novy;
        }
        // Counted before the null test, so an empty slot uses up its piece and the following
        // pieces stay in step with their members.
        ++index;
        if (!clen) return;
        const std::string hodnota = jeJmeno ? PredponaName + " " + std::string(kus) : std::string(kus);
        clen->SetPropertyValue(jmeno, hodnota);
    };
    std::size_t zacatek = 0;
    if (!oddelovac.empty()) {
        for (std::size_t pozice; (pozice = text.find(oddelovac, zacatek)) != std::string_view::npos;) {
            zapis(text.substr(zacatek, pozice - zacatek));
            zacatek = pozice + oddelovac.size();
        }
    }
    if (zacatek < text.size()) zapis(text.substr(zacatek));
}

void TLesniMnozina::RozdelJmenaDoPrvku(std::string_view text, std::string_view oddelovac) {
    RozdelDoPrvku("NAME", text, oddelovac);
}

// --- Sorting --------------------------------------------------------------------------

namespace {

// The halving search over a sorted sequence of `pocet` items: `neniVyssi(i)`
// tells whether the item i is not above the value looked for.
template <class Test>
int pulenimHledej(int pocet, Test neniVyssi) {
    // Returns the last position whose item is not above the value, and -1 for no items. In 10, 20,
    // 30, 40 the value 30 probes position 2, accepts it, probes 3, rejects it and ends at 2. The
    // value 5 ends at 0 although item 0 is above it, so a result of 0 needs a further comparison
    // by the caller.
    if (pocet == 0) return -1;
    int krok = pocet;
    int pozice = 0;
    const int posledni = pocet - 1;
    while (krok > 1) {
        krok = (krok + 1) / 2;
        // Keeps the probe inside the sequence. With 3 items, none above the value, the first step
        // reaches position 2; a step of 1 would then probe 3, so the position drops to 1 and item
        // 2 is probed once more.
        if (pozice + krok > posledni) pozice = pocet - krok - 1;
        if (neniVyssi(pozice + krok)) pozice += krok;
    }
    return pozice;
}

std::string klicTextu(std::string_view text) { return txt::trim(BezDiakritiky(text)); }

}  // namespace

// The members must already be in ascending order of the same key, without diacritics and trimmed,
// and none may be null. The position found need not hold the value itself: it is a place from
// which to compare. A null or empty set gives -1.
int PoziceVSetridene(TEntity* mnozina, std::string_view jmeno, std::string_view hodnota) {
    if (!mnozina) return -1;
    const std::string klic = klicTextu(hodnota);
    return pulenimHledej(static_cast<int>(mnozina->MemberCount()), [&](int i) {
        TElement* clen = mnozina->Member(static_cast<std::size_t>(i));
        return klicTextu(clen->GetPropertyValue(jmeno)) <= klic;
    });
}

void TLesniMnozina::Setrid(std::string_view jmeno, bool vzestupne, bool ciselne) {
    ZajistiClenove();
    if (MemberCount() == 0) return;
    // The first member stands for all: when it has the property the sort goes ahead without
    // testing the others.
    TElement* prvni = Member(0);
    if (!prvni || !prvni->HasProperty(jmeno)) {
        zprava("V prvcích množiny " + GetName() + " není properta " + vUvozovkach(jmeno));
        return;
    }
    // The sorted order is found first, by binary insertion from the last
    // member to the first; the set is changed only when it is known.
    struct Polozka {
        TElement* prvek;
        std::string text;  // as read
        std::string klic;  // without diacritics, trimmed
        std::int32_t cislo = 0;
    };
    std::vector<Polozka> setridene;
    // Members are taken from the end and an equal number is placed after those already there. Two
    // members A and B with the same number therefore come out as B, A in ascending order and as A,
    // B in descending order. Members of another class are not sorted; they stay in the set, ahead
    // of the sorted ones.
    for (std::size_t i = MemberCount(); i-- > 0;) {
        TElement* clen = Member(i);
        if (!clen || !clen->InheritsFrom(*tridaPrvku_)) continue;
        Polozka p{clen, {}, {}, 0};
        std::size_t kam;
        if (ciselne) {
            p.cislo = clen->GetPropertyInt(jmeno);
            const int poz = pulenimHledej(static_cast<int>(setridene.size()),
                                          [&](int j) { return setridene[static_cast<std::size_t>(j)].cislo <= p.cislo; });
            // Position 0 has two meanings, so the first item is compared again. Into 10, 20 the
            // value 5 goes to place 0 and the value 10 to place 1; a position of 1 or more means
            // the place right behind it.
            if (poz >= 1) kam = static_cast<std::size_t>(poz) + 1;
            else if (poz < 0) kam = 0;
            else kam = p.cislo < setridene.front().cislo ? 0 : 1;
        } else {
            p.text = clen->GetPropertyValue(jmeno);
            p.klic = klicTextu(p.text);
            const int poz = pulenimHledej(static_cast<int>(setridene.size()),
                                          [&](int j) { return setridene[static_cast<std::size_t>(j)].klic <= p.klic; });
            if (poz >= 1) kam = static_cast<std::size_t>(poz) + 1;
            else if (poz < 0) kam = 0;
            else kam = p.text < setridene.front().text ? 0 : 1;
        }
        setridene.insert(setridene.begin() + static_cast<std::ptrdiff_t>(std::min(kam, setridene.size())), std::move(p));
    }
    // All sorted members are taken out before the first is put back, so the adds below rebuild the
    // order from nothing. Each add selects its element, hence the last one in the new order ends
    // up current.
    for (const Polozka& p : setridene) RemoveElement(p.prvek);
    if (vzestupne)
        for (const Polozka& p : setridene) AddElement(p.prvek);
    else
        for (auto it = setridene.rbegin(); it != setridene.rend(); ++it) AddElement(it->prvek);
}

void TLesniMnozina::SetridPodleProperty(std::string_view jmeno, bool vzestupne) { Setrid(jmeno, vzestupne, false); }

void TLesniMnozina::SetridPodleCiselneProperty(std::string_view jmeno, bool vzestupne) {
    Setrid(jmeno, vzestupne, true);
}

// Works on a set sorted in ascending order by the same property. The search goes by the key
// without diacritics, while the members added must equal the value exactly as written.
void TLesniMnozina::PridejShodnePrvky(std::string_view jmeno, std::string_view hodnota, TEntity* cil) {
    ZajistiClenove();
    int i = PoziceVSetridene(this, jmeno, hodnota);
    if (i < 0 || !cil) return;
    auto text = [&](int j) { return Member(static_cast<std::size_t>(j))->GetPropertyValue(jmeno); };
    while (i > 0 && text(i) == hodnota) --i;
    const int pocet = static_cast<int>(MemberCount());
    // The walk back ends one place before the run of equal values, or at 0, so the first member
    // tested may not match. For A, B, B, C and the value B the search gives 2, the walk back 0; A
    // is passed over, both B are added and C ends the loop.
    do {
        if (text(i) == hodnota) cil->AddElement(Member(static_cast<std::size_t>(i)));
    } while (++i < pocet && text(i) == hodnota);
}

// --- Helpers over sets ----------------------------------------------------------------

bool JePrvkemMnoziny(TEntity* mnozina, const TElement* prvek) {
    if (!mnozina || !prvek) return false;
    return std::find(mnozina->Members().begin(), mnozina->Members().end(), prvek) != mnozina->Members().end();
}

TElement* PrvekSNejvetsiHodnotou(TEntity* mnozina, std::string_view jmeno) {
    if (!mnozina) return nullptr;
    TElement* nejvetsi = nullptr;
    // Values at or below this start are not considered, so a set holding nothing higher gives
    // null. The comparison is strict, which makes the first of several equal maxima win.
    double maximum = -1e21;
    for (TElement* clen : mnozina->Members()) {
        if (!clen || !clen->HasProperty(jmeno)) continue;
        const double hodnota = naCislo(clen->GetPropertyValue(jmeno));
        if (hodnota > maximum) {
            maximum = hodnota;
            nejvetsi = clen;
        }
    }
    return nejvetsi;
}

void NastavPropertuVsem(TEntity* mnozina, std::string_view jmeno, std::string_view hodnota) {
    if (!mnozina) return;
    for (TElement* clen : mnozina->Members())
        if (clen) clen->SetPropertyValue(jmeno, hodnota);
}

// Two marks stand for failure: "*0" for a missing or empty set and "*" for a key that no member
// has. When several members have the key, the last one supplies the result.
std::string HodnotaPodleKlice(TEntity* mnozina, std::string_view klic, std::string_view hodnotaKlice,
                              std::string_view vysledek) {
    if (!mnozina || mnozina->MemberCount() == 0) return "*0";
    const std::string hledana = proPorovnani(hodnotaKlice);
    TElement* nalezeny = nullptr;
    for (TElement* clen : mnozina->Members())
        if (clen && clen->HasProperty(klic) && proPorovnani(clen->GetPropertyValue(klic)) == hledana) nalezeny = clen;
    return nalezeny ? nalezeny->GetPropertyValue(vysledek) : "*";
}

// The current element is tried first, which saves the walk when the same member is asked for
// repeatedly and gives it precedence over other matches. Otherwise the last matching member is
// returned. The selection itself is not changed.
TElement* PrvekPodleHodnotyProperty(TLesniMnozina* mnozina, std::string_view jmeno, std::string_view hodnota) {
    if (!mnozina) return nullptr;
    const std::string hledana = proPorovnani(hodnota);
    auto shoda = [&](TElement* prvek) {
        return prvek->HasProperty(jmeno) && proPorovnani(prvek->GetPropertyValue(jmeno)) == hledana;
    };
    try {
        if (TElement* aktualni = mnozina->AktualniPrvek(); aktualni && shoda(aktualni)) return aktualni;
    } catch (const std::exception&) {
        // a failure while reading the current element counts as no match
    }
    TElement* nalezeny = nullptr;
    try {
        for (TElement* clen : mnozina->Members())
            if (clen && shoda(clen)) nalezeny = clen;
    } catch (const std::exception&) {
        // A failure ends the walk but not the method: a match found before it is still returned
        // after the message.
        zprava("chyba PrvekPodleHodnotyProperty " + vUvozovkach(jmeno) + " " + vUvozovkach(hodnota));
    }
    return nalezeny;
}

bool JePrvekSHodnotouProperty(TLesniMnozina* mnozina, std::string_view jmeno, std::string_view hodnota) {
    return PrvekPodleHodnotyProperty(mnozina, jmeno, hodnota) != nullptr;
}

// --- Attributes and columns ---------------------------------------------------------------

FP_DEFINE_CLASS(TVlastnosti,
    fw::ro<&Self::barva_cis>("barva_cis").notStored())

FP_DEFINE_CLASS(TVlastnostiMN)

TVlastnostiMN::TVlastnostiMN() {
    NastavTriduPrvku(TVlastnosti::staticClass());
    PredponaName = "VLAS";
}

namespace {
// Counts the live Zkratka objects of this thread, so that they can be nested. Napln builds the
// compact store while the count is above zero; sets filled on other threads are not affected.
thread_local int hloubkaZkratky = 0;
}  // namespace

TVlastnostiMN::Zkratka::Zkratka() { ++hloubkaZkratky; }
TVlastnostiMN::Zkratka::~Zkratka() { --hloubkaZkratky; }

void RozbalVlastnostiStromu(TElement* koren) {
    // Each entity once, with a stack of its own (long chains, shared members).
    std::unordered_set<TElement*> navstivene;
    std::vector<TElement*> zbyva{koren};
    while (!zbyva.empty()) {
        TElement* prvek = zbyva.back();
        zbyva.pop_back();
        auto* entita = dynamic_cast<TEntity*>(prvek);
        // A null root fails the cast and ends the walk without effect. An entity met again through
        // a second owner is skipped here, which also keeps rings from looping.
        if (!entita || !navstivene.insert(prvek).second) continue;
        if (auto* mn = dynamic_cast<TVlastnostiMN*>(entita)) {
            mn->Rozbal();
            // The members just made are attributes, so they are not put on the stack.
            continue;
        }
        for (TElement* clen : entita->Members())
            if (clen) zbyva.push_back(clen);
    }
}

// The header of the compact store; the colours follow it in the same block.
struct TVlastnostiMN::Ulozene {
    int aktualni = -1;        // position of the current attribute
    std::uint32_t pocet = 0;  // of attributes, each with a colour
    // One mark per attribute, in a block of its own made by the first mark
    // set; null while every mark is 0.
    std::int32_t* znacky = nullptr;

    // A store of the attributes, each clInfoBk without a mark.
    static Ulozene* Vytvor(std::size_t pocet) {
        // The header and the colours share one allocation whose size follows from `pocet`. The
        // count must not change afterwards, because the release computes the same size from it.
        auto* u = ::new (fw::AllocateElement(Velikost(pocet))) Ulozene{-1, static_cast<std::uint32_t>(pocet), nullptr};
        std::uninitialized_fill_n(reinterpret_cast<TColor*>(u + 1), pocet, clInfoBk);
        return u;
    }
    static std::size_t Velikost(std::size_t pocet) { return sizeof(Ulozene) + pocet * sizeof(TColor); }

    // The colours begin right behind the header. The span is valid as long as the store, so it
    // must not be kept across a call of Rozbal.
    std::span<TColor> barvy() { return {reinterpret_cast<TColor*>(this + 1), pocet}; }
    std::int32_t znacka(std::size_t i) const { return znacky ? znacky[i] : 0; }
    void nastavZnacku(std::size_t i, std::int32_t hodnota) {
        // The first write makes the block for all attributes, filled with zeros, even when the
        // value written is itself 0.
        if (!znacky) {
            znacky = static_cast<std::int32_t*>(fw::AllocateElement(pocet * sizeof(std::int32_t)));
            std::uninitialized_fill_n(znacky, pocet, 0);
        }
        znacky[i] = hodnota;
    }
};

void TVlastnostiMN::UvolniUlozene::operator()(Ulozene* u) const noexcept {
    // The marks go first, as both their pointer and their size are read from the header that the
    // next line releases.
    if (u->znacky) fw::ReleaseElement(u->znacky, u->pocet * sizeof(std::int32_t));
    fw::ReleaseElement(u, Ulozene::Velikost(u->pocet));
}

void TVlastnostiMN::Napln(const RozlozeniAtributu& rozlozeni) {
    Rozbal();
    if (MemberCount() != 0 || PredponaName != "VLAS" || rozlozeni.Pocet() == 0) {
        // Not the empty set the list describes: name by name.
        for (std::size_t i = 0; i < rozlozeni.Pocet(); ++i) NovyPrvek(rozlozeni.CeleJmeno(i).substr(5));
        return;
    }
    // NovyPrvek leaves its member current with its own label as the previous
    // one; a refused name makes none current (a second refusal leaves no
    // previous label either).
    rozlozeni_ = &rozlozeni;
    if (hloubkaZkratky == 0) {
        TElement* posledni = nullptr;
        for (std::size_t i = 0; i < rozlozeni.Pocet(); ++i) {
            auto* v = new TVlastnosti();
            v->SetName(rozlozeni.CeleJmeno(i));
            // The base method is called to pass by the class test, the prefixing and the selection
            // in TLesniMnozina: the class and the full names are already right here.
            TObecnyLesniPrvek::AddElement(v);
            posledni = v;
        }
        SetAktualniPrvek(posledni);
        // The second call is deliberate. The first makes the last attribute current; the second
        // then records that attribute's own label as the previous one, as a normal add would.
        SetAktualniPrvek(posledni);
        // One repeated name at the end of the list clears the current attribute, a second one also
        // turns the previous label into ZadnyPrvek. Further repeats change nothing more, hence the
        // limit of 2.
        for (int i = 0; i < std::min(rozlozeni.KoncovychOpakovani(), 2); ++i) SetAktualniPrvek(nullptr);
        return;
    }
    std::unique_ptr<Ulozene, UvolniUlozene> u(Ulozene::Vytvor(rozlozeni.Pocet()));
    const int posledni = static_cast<int>(rozlozeni.Pocet()) - 1;
    const int opakovani = rozlozeni.KoncovychOpakovani();
    // The same end state as in the member form, worked out directly. Without repeats at the end
    // the last attribute is current and also the previous label; with one repeat none is current;
    // with two or more the previous label is ZadnyPrvek as well.
    u->aktualni = opakovani == 0 ? posledni : -1;
    JmenoStarehoPrvku = stitek(opakovani >= 2 ? -1 : posledni);
    NastavAktualniBezZaznamu(nullptr);
    ulozene_ = std::move(u);
}

// Position -1 means no attribute and reads as ZadnyPrvek. Otherwise the view points into the
// layout's name, behind the five bytes of "VLAS ".
std::string_view TVlastnostiMN::stitek(int pozice) const {
    if (pozice < 0) return ZadnyPrvek;
    return std::string_view(rozlozeni_->CeleJmeno(static_cast<std::size_t>(pozice))).substr(5);
}

int TVlastnostiMN::vyberUlozeny(std::string_view jmenoProperty) {
    const int i = rozlozeni_->Pozice(jmenoProperty);
    vyberUlozeny(i);
    return i;
}

// The counterpart of SetAktualniPrvek for the compact store: the previous label is taken before
// the position is overwritten. A position of -1 leaves no attribute current.
void TVlastnostiMN::vyberUlozeny(int pozice) {
    JmenoStarehoPrvku.assign(stitek(ulozene_->aktualni));
    ulozene_->aktualni = pozice;
}

void TVlastnostiMN::Rozbal() {
    if (!ulozene_) return;
    // The store is moved out before the first member is made. Calls that come back to this set
    // during the adds then find no store and return at once instead of expanding it again. The
    // block is released when the method ends.
    const std::unique_ptr<Ulozene, UvolniUlozene> u = std::move(ulozene_);
    TElement* aktualni = nullptr;
    for (std::size_t i = 0; i < rozlozeni_->Pocet(); ++i) {
        auto* v = new TVlastnosti();
        v->SetName(rozlozeni_->CeleJmeno(i));
        v->Barva = u->barvy()[i];
        if (u->znacky) v->PocetZnacek = u->znacky[i];
        TObecnyLesniPrvek::AddElement(v);
        if (static_cast<int>(i) == u->aktualni) aktualni = v;
    }
    // Selected without a record, since JmenoStarehoPrvku already holds the right label from the
    // time of the compact store.
    NastavAktualniBezZaznamu(aktualni);
}

TVlastnosti* TVlastnostiMN::Atribut(std::string_view jmenoProperty) {
    Rozbal();
    // The layout gives the position directly, provided the members still match it. The count and
    // then the name are compared because members may have been added, removed, moved or renamed
    // since; in those cases the search by name takes over.
    if (rozlozeni_ && MemberCount() == rozlozeni_->Pocet()) {
        if (const int i = rozlozeni_->Pozice(jmenoProperty); i >= 0) {
            auto* v = dynamic_cast<TVlastnosti*>(Member(static_cast<std::size_t>(i)));
            if (v && v->GetName() == rozlozeni_->CeleJmeno(static_cast<std::size_t>(i))) return v;
        }
    }
    return dynamic_cast<TVlastnosti*>(FindByName(PredponaName + " " + txt::upper(jmenoProperty)));
}

namespace {
TVlastnosti* vyberAtribut(TVlastnostiMN& mn, std::string_view jmenoProperty) {
    TVlastnosti* v = mn.Atribut(jmenoProperty);
    // Done for null as well: a name that is not found leaves no attribute current, just as
    // vyberUlozeny does with -1.
    mn.SetAktualniPrvek(v);
    return v;
}
}  // namespace

TColor TVlastnostiMN::Barva(std::string_view jmenoProperty) {
    if (ulozene_) {
        const int i = vyberUlozeny(jmenoProperty);
        return i < 0 ? cl3DLight : ulozene_->barvy()[static_cast<std::size_t>(i)];
    }
    TVlastnosti* v = vyberAtribut(*this, jmenoProperty);
    return v ? v->Barva : cl3DLight;
}

void TVlastnostiMN::NastavBarvu(std::string_view jmenoProperty, TColor barva) {
    if (ulozene_) {
        if (const int i = vyberUlozeny(jmenoProperty); i >= 0) ulozene_->barvy()[static_cast<std::size_t>(i)] = barva;
        return;
    }
    if (TVlastnosti* v = vyberAtribut(*this, jmenoProperty)) v->Barva = barva;
}

// The position must come from this set's layout and is not checked against its size. In the member
// form it is ignored and the attribute is found by name.
void TVlastnostiMN::NastavBarvu(std::string_view jmenoProperty, int pozice, TColor barva) {
    if (!ulozene_) {
        NastavBarvu(jmenoProperty, barva);
        return;
    }
    vyberUlozeny(pozice);
    if (pozice >= 0) ulozene_->barvy()[static_cast<std::size_t>(pozice)] = barva;
}

TColor TVlastnostiMN::Barva(std::string_view jmenoProperty, int pozice) {
    if (!ulozene_) return Barva(jmenoProperty);
    vyberUlozeny(pozice);
    return pozice < 0 ? cl3DLight : ulozene_->barvy()[static_cast<std::size_t>(pozice)];
}

void TVlastnostiMN::NastavBarvy(const std::vector<NovaBarva>& barvy) {
    if (!ulozene_) {
        for (const NovaBarva& b : barvy) NastavBarvu(b.jmenoProperty, b.barva);
        return;
    }
    // Has to come first, as back() on an empty vector is undefined.
    if (barvy.empty()) return;
    // Each colour set selects its attribute, and the one selected before
    // becomes the previous one: after the batch that is the last but one
    // (the attribute current before, for a batch of one).
    const int predchozi = barvy.size() >= 2 ? barvy[barvy.size() - 2].pozice : ulozene_->aktualni;
    JmenoStarehoPrvku.assign(stitek(predchozi));
    ulozene_->aktualni = barvy.back().pozice;
    for (const NovaBarva& b : barvy)
        if (b.pozice >= 0) ulozene_->barvy()[static_cast<std::size_t>(b.pozice)] = b.barva;
}

std::int32_t TVlastnostiMN::Znacky(std::string_view jmenoProperty) {
    if (ulozene_) {
        const int i = vyberUlozeny(jmenoProperty);
        return i < 0 ? 0 : ulozene_->znacka(static_cast<std::size_t>(i));
    }
    TVlastnosti* v = vyberAtribut(*this, jmenoProperty);
    return v ? v->PocetZnacek : 0;
}

void TVlastnostiMN::NastavZnacky(std::string_view jmenoProperty, std::int32_t pocet) {
    if (ulozene_) {
        const int i = vyberUlozeny(jmenoProperty);
        // Left before a mark is written, so an unknown property does not make the block of marks.
        if (i < 0) return;
        ulozene_->nastavZnacku(static_cast<std::size_t>(i), pocet);
        return;
    }
    if (TVlastnosti* v = vyberAtribut(*this, jmenoProperty)) v->PocetZnacek = pocet;
}

bool TVlastnostiMN::MaModrou() {
    if (ulozene_) {
        const std::span<TColor> barvy = ulozene_->barvy();
        return std::find(barvy.begin(), barvy.end(), clAqua) != barvy.end();
    }
    for (TElement* clen : Members())
        if (auto* v = dynamic_cast<TVlastnosti*>(clen); v && v->Barva == clAqua) return true;
    return false;
}

// Every use of the members through the set makes them first.
int TVlastnostiMN::GetCount() {
    Rozbal();
    return TLesniMnozina::GetCount();
}
int TVlastnostiMN::GetLastIndex() {
    Rozbal();
    return TLesniMnozina::GetLastIndex();
}
TElement* TVlastnostiMN::GetItem(int index) {
    Rozbal();
    return TLesniMnozina::GetItem(index);
}
void TVlastnostiMN::PutItem(int index, TElement* element) {
    Rozbal();
    TLesniMnozina::PutItem(index, element);
}
int TVlastnostiMN::IndexOf(const TElement* element) {
    Rozbal();
    return TLesniMnozina::IndexOf(element);
}
void TVlastnostiMN::FreeAll() {
    // Expanding before the free removes the store too. If it stayed, a later Rozbal would bring
    // the freed attributes back.
    Rozbal();
    TLesniMnozina::FreeAll();
}
TElement* TVlastnostiMN::CreateElement(std::string_view className, const std::string& name) {
    Rozbal();
    return TLesniMnozina::CreateElement(className, name);
}
void TVlastnostiMN::AddElement(TElement* element) {
    // The attributes must be in place before a new one joins. Otherwise a later Rozbal would
    // append them behind it and their positions would no longer agree with the layout.
    Rozbal();
    TLesniMnozina::AddElement(element);
}
void TVlastnostiMN::InsertElement(int index, TElement* element) {
    Rozbal();
    TLesniMnozina::InsertElement(index, element);
}
void TVlastnostiMN::RemoveElement(TElement* element) {
    Rozbal();
    TLesniMnozina::RemoveElement(element);
}
void TVlastnostiMN::FreeElement(TElement* element) {
    Rozbal();
    TLesniMnozina::FreeElement(element);
}
TElement* TVlastnostiMN::FindByClass(const fw::ClassInfo& cls) {
    Rozbal();
    return TLesniMnozina::FindByClass(cls);
}
TElement* TVlastnostiMN::FindByName(std::string_view name) {
    Rozbal();
    return TLesniMnozina::FindByName(name);
}
bool TVlastnostiMN::IsEmpty() {
    // A set that still has its store holds no members yet and would be reported as empty.
    Rozbal();
    return TLesniMnozina::IsEmpty();
}
void TVlastnostiMN::NotifyMembers() {
    Rozbal();
    TLesniMnozina::NotifyMembers();
}
void TVlastnostiMN::WriteData(fw::LegacyWriter& writer) {
    // The base writer knows nothing of the compact store, so without this step the colours and
    // marks in it would be left out of the data.
    Rozbal();
    TLesniMnozina::WriteData(writer);
}
std::string TVlastnostiMN::GetValueByPath(std::string_view path) {
    Rozbal();
    return TLesniMnozina::GetValueByPath(path);
}
std::vector<std::string> TVlastnostiMN::GetValuesByPath(std::string_view path) {
    Rozbal();
    return TLesniMnozina::GetValuesByPath(path);
}
TPersistent* TVlastnostiMN::GetElementByPath(std::string_view path) {
    Rozbal();
    return TLesniMnozina::GetElementByPath(path);
}

// --- RozlozeniAtributu -----------------------------------------------------------------------

namespace {
// Folds the letters a to z and leaves other bytes as they are, so the result does not depend on
// the locale.
char velke(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

// Folds case in the same way as Shoda. Names that Shoda holds equal must have the same hash, or a
// look-up with other letter case would miss them, so the two have to be changed together.
std::size_t RozlozeniAtributu::Hash::operator()(std::string_view s) const noexcept {
    std::size_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<unsigned char>(velke(c))) * 1099511628211ull;
    return h;
}

bool RozlozeniAtributu::Shoda::operator()(std::string_view a, std::string_view b) const noexcept {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (velke(a[i]) != velke(b[i])) return false;
    return true;
}

// A name that repeats an earlier one gets no position. Repeats are counted from the last new name
// on: A, B, a, b gives two positions and a count of 2, while A, a, B gives a count of 0. Napln
// uses the count to reproduce the state that adding the names one by one would leave.
RozlozeniAtributu::RozlozeniAtributu(const std::vector<std::string_view>& jmena) {
    std::vector<std::string> velka;  // the full names as FindByName compares them
    for (std::string_view jmeno : jmena) {
        std::string cele = "VLAS " + std::string(jmeno);
        std::string v = txt::upper(cele);
        if (std::find(velka.begin(), velka.end(), v) != velka.end()) {
            ++koncovychOpakovani_;
            continue;
        }
        koncovychOpakovani_ = 0;
        velka.push_back(std::move(v));
        // The position is the size of cela_ before the push, so the index and the list of full
        // names must grow together in this order.
        pozice_.emplace(std::string(jmeno), static_cast<int>(cela_.size()));
        cela_.push_back(std::move(cele));
    }
}

int RozlozeniAtributu::Pozice(std::string_view jmeno) const {
    auto it = pozice_.find(jmeno);
    return it == pozice_.end() ? -1 : it->second;
}

// The name list is built under the lock, so `jmena` must not call this function itself: the mutex
// is not recursive. Entries are not removed from the map, and each layout has its own allocation,
// so the returned reference remains valid after the lock is released. If `jmena` throws, the entry
// stays null and the next call tries again.
const RozlozeniAtributu& SdileneRozlozeni(const void* klic, bool varianta,
                                          const std::function<std::vector<std::string_view>()>& jmena) {
    static std::mutex zamek;
    static std::map<std::pair<const void*, bool>, std::unique_ptr<RozlozeniAtributu>> rozlozeni;
    std::lock_guard<std::mutex> drzeni(zamek);
    auto& r = rozlozeni[{klic, varianta}];
    if (!r) r = std::make_unique<RozlozeniAtributu>(jmena());
    return *r;
}

FP_DEFINE_CLASS(TVlastnostiSloupcu)

FP_DEFINE_CLASS(TVlastnostiSloupcuMN)

TVlastnostiSloupcuMN::TVlastnostiSloupcuMN() {
    NastavTriduPrvku(TVlastnostiSloupcu::staticClass());
    PredponaName = "SLOUP";
}

// Makes one visible column of width 80 for each property of the class beyond those of TEntity.
// NovyPrvekVzdy leaves the new column current, which is how the loop gets hold of it.
TVlastnostiSloupcuMN::TVlastnostiSloupcuMN(const fw::ClassInfo& tridaPrvku) : TVlastnostiSloupcuMN() {
    std::int32_t cislo = 0;
    for (int i = PrvniVlastniProperta(); i < tridaPrvku.propCount(); ++i) {
        const std::string& jmeno = tridaPrvku.prop(i).name;
        NovyPrvekVzdy(jmeno);
        auto* sloupec = dynamic_cast<TVlastnostiSloupcu*>(AktualniPrvek());
        if (!sloupec) continue;
        sloupec->Titulek = jmeno;
        sloupec->JmenoProperty = jmeno;
        // Two numberings run side by side: columns count from 0, properties keep their index in
        // the class. If TEntity had 4 properties, the first column would get IndexSloupce 0 and
        // IndexProperty 4.
        sloupec->IndexSloupce = cislo++;
        sloupec->IndexProperty = i;
        sloupec->Sirka = 80;
        sloupec->Viditelny = true;
        sloupec->Zarovnani = 0;
    }
}

// Visible columns are numbered from 0 without gaps and hidden ones get -1. Visible, hidden,
// visible gives 0, -1, 1 and a PocetViditelnych of 2. The numbers follow the order of the members,
// so call this again after a change of visibility or order.
void TVlastnostiSloupcuMN::PrecislujSloupce() {
    PocetViditelnych = 0;
    for (TElement* clen : Members()) {
        auto* sloupec = dynamic_cast<TVlastnostiSloupcu*>(clen);
        if (!sloupec) continue;
        sloupec->IndexSloupce = sloupec->Viditelny ? PocetViditelnych++ : -1;
    }
}

// The look-up also selects the column. An unknown name gives null and leaves no column current.
TVlastnostiSloupcu* TVlastnostiSloupcuMN::Sloupec(std::string_view jmenoProperty) {
    SetJmenoAktualnihoPrvku(std::string(jmenoProperty));
    return dynamic_cast<TVlastnostiSloupcu*>(AktualniPrvek());
}

void registerELesObec() {
    RegisterElementClass(TVlastnosti::staticClass());
    RegisterElementClass(TVlastnostiMN::staticClass());
    RegisterElementClass(TVlastnostiSloupcu::staticClass());
    RegisterElementClass(TVlastnostiSloupcuMN::staticClass());
    RegisterElementClass(TObecnyLesniPrvek::staticClass());
    RegisterElementClass(TLesniMnozina::staticClass());
}

}  // namespace forest
