#pragma once
// The forest element and its typed sets.
//
// Every element of the forest side (plan-tree levels, code-list rows,
// decision rows, list rows) derives from TObecnyLesniPrvek, and every
// collection of them is a TLesniMnozina: a set with a member class, a prefix
// of the member names ("DIL 3" is the member labelled "3" of the set with the
// prefix "DIL") and a current element.  Beside them: the per-field attribute
// sets that carry the field-state colours (TVlastnosti, TVlastnostiMN), the
// grid-column settings (TVlastnostiSloupcu, TVlastnostiSloupcuMN), the colour
// codes stored beside the values, the change-kind texts and the lookup, sort
// and bulk helpers of sets.
//
// The shared-write lock of a set (PouzeCteni, UvolniSdileni) is in
// SdileniZapisu.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/E_type.h"
#include "framework/Elements.h"
#include "platform/gfx/types.h"

namespace forest {

class TLesniStringListElement;
class tciselnik;
class TVlastnostiMN;
class TLesniMnozina;

// --- Field-state colours ---------------------------------------------------------

// The colour type every folder shares (platform/gfx/types.h).
using platform::gfx::TColor;
using platform::gfx::cl3DLight;
using platform::gfx::clAqua;
using platform::gfx::clInfoBk;
using platform::gfx::clRed;
using platform::gfx::clWhite;
using platform::gfx::clYellow;

// The stored code of a field state: clYellow 2, clAqua 5, clWhite 1,
// clInfoBk 0, anything else -1.
int BarvaNaKod(TColor barva);
// The colour of a stored code: 0 clInfoBk, 1 clWhite, 2 clYellow, 5 clAqua,
// -1 cl3DLight, any other code the given default.
TColor KodNaBarvu(int kod, TColor vychozi);
// A value entered by hand (blue).  An unknown colour shows "To je ale divná
// barva políčka." and answers false.
bool BarvaJeModra(TColor barva);
// A value a computation may overwrite (yellow, white or derived).  An unknown
// colour shows the same message and answers false.
bool BarvaDovolujePrepocet(TColor barva);

// --- Change kinds of edited rows -----------------------------------------------------

// 0 "nezmenilse", 1 "bylNoveZaveden", 2 "BudeSmazan"; empty for other codes.
std::string TextTypuZmeny(int kod);
// The text lower-cased: "nezmenilse" 0, "bylnovezaveden" 1, "budesmazan" 2;
// any other text shows "Neznám typZmeny =" with the lower-cased text in
// double quotes and answers 0.
int KodTypuZmeny(std::string_view text);

// --- The forest element ---------------------------------------------------------------

class TObecnyLesniPrvek : public TOwnerEntity {
    FP_CLASS(TObecnyLesniPrvek, TOwnerEntity)
public:
    TObecnyLesniPrvek() = default;
    ~TObecnyLesniPrvek() override;

    // The text of Puvodni_oznaceni that marks an element created in memory
    // and not stored yet.
    static constexpr std::string_view NovyPrvekZnacka = "+-=+-=";
    // The source kind that is not known.
    static constexpr std::uint8_t NeznamyZdroj = 7;

    // The element's designation as read from its source.
    fw::CompactString Puvodni_oznaceni;
    // Record identifier in the stored data; -1 not stored yet.
    std::int32_t RId = -1;
    // Identifier of the parent record in the stored data; -1 none.
    std::int32_t Vazba = -1;
    // A diagnostic trail (shown by the lock's error report).
    fw::CompactString Historie;
    // (Zobrazen, the flag the element grid filters by, is declared at the end.)

    bool BylNoveVytvoren() const { return Puvodni_oznaceni == NovyPrvekZnacka; }
    bool GetBylEditovan() const { return bylEditovan_; }
    // An edit also marks the forest owners above the element (ZmenaPod).
    void SetBylEditovan(bool editovan);
    // Whether the element or a forest member below it may be edited, new or
    // hold deleted parts.  The mark is set when the element is made, when it
    // is marked edited and when it takes a member (a new or deleted part
    // joins a set that way), and it climbs the forest owners; it goes only
    // through ZapomenUlozeneZmeny.  An element without it has nothing of that
    // kind at or below it, so the walks that look for changes pass it by.
    bool ZmenaPod() const { return zmenaPod_; }
    // After the element's subtree has been saved: drops the mark of every
    // marked branch where nothing is edited, new or deleted any more, and
    // answers whether the element keeps its mark.
    bool ZapomenUlozeneZmeny();
    void AddOwner(TEntity* owner) override;
    void InsertOwner(int index, TEntity* owner) override;
    // Edited or new, or so is some forest member (recursively); an element
    // that is a phantom counts as neither.
    bool BylEditovanNeboNoveVytvorenRekurz();
    // An element created on demand by a navigation walker and holding no
    // data yet (the plan tree's levels); false here.
    virtual bool JeFantom() { return false; }

    // Whether deleted parts are held: false here.
    virtual bool MaSmazany();
    // False for a new element; else MaSmazany or any forest member's MaSmazanyRekurz.
    virtual bool MaSmazanyRekurz();
    // The code-list hub: the last member that is one, else the first answer
    // of the forest owners in owner order; null when none.
    virtual tciselnik* Ciselnik();
    // The code-list container: the last member named "CiselVamir", else the
    // first answer of the forest owners.
    virtual TOwnerEntity* ciselVamirOwnEnt();
    // The forest unit's plan: the last member named "TLHC", else every forest
    // owner is asked and the last answer wins.
    virtual TOwnerEntity* LHCOwnEnt();
    // The integer property "LHC_KOD" of LHCOwnEnt; -1 without one.
    std::int32_t LHC_KODOwnEnt();
    // The export-column list: the member named "SeznamExportStandard", else
    // every forest owner is asked and the last answer wins.
    virtual TLesniStringListElement* SeznamExportStandard();
    // The property is listed in the export-column list with "ANO"; false
    // without a list.
    bool JeVExportStandardu(std::string_view jmenoProperty);

    // The source kind: the element's own when known, else the first known
    // own kind of the forest owners, else the first known answer of the
    // forest owners (recursively); the value found is kept.  7 when none.
    virtual std::uint8_t DruhZdroje();
    std::uint8_t VlastniDruhZdroje() const { return druhZdroje_; }
    void NastavDruhZdroje(std::uint8_t druh) { druhZdroje_ = druh; }

    // A new attribute set with one attribute per published property after
    // those of TEntity; it becomes the element's set and a member.  A second
    // one is built after the message "Pozor, Vlastnosti už jsou vytvořené".
    virtual void VytvorVlastnosti();
    // A new element of the same class with the stored properties copied, its
    // own attribute set with the source's colours, RId and Vazba -1 and
    // marked new.  Members are not copied; the copy is added nowhere.
    virtual TObecnyLesniPrvek* VytvorKopii();
    // The attribute set with its attributes made (see TVlastnostiMN).
    TVlastnostiMN* Vlastnosti() const;
    // The attribute set as it is, its attributes perhaps still in its
    // compact store: for the field-state functions, which read and write
    // that store, and for tests of presence.
    TVlastnostiMN* SadaVlastnosti() const { return vlastnosti_.get(); }

    // The first owner of the class, searched through the direct owners in
    // order, then depth first through the forest owners; null when none.
    TEntity* NajdiVlastnikaTridy(const fw::ClassInfo& trida);
    TLesniMnozina* NadrazenaMnozina();

    // Frees every member, last first; every member of the class, last first.
    void UvolniPrvky();
    void UvolniPrvkyTridy(const fw::ClassInfo& trida);

    // The sum of the numeric property over the element's subtree (the
    // element included, each element once) by the walker TSumaPodleProperty,
    // rounded halves to even.
    std::int32_t SumaPodleProperty(std::string_view jmenoProperty);

protected:
    // Answers of the forest owners, in owner order.
    std::vector<TObecnyLesniPrvek*> LesniVlastnici();
    // Makes the set the element's attribute set (for classes that build
    // their own list); the caller adds it as a member.
    void NastavVlastnosti(TVlastnostiMN* vlastnosti) { vlastnosti_ = vlastnosti; }

private:
    fw::Weak<TVlastnostiMN> vlastnosti_;
    // Marks the owner and the forest owners above it (ZmenaPod), up to the
    // first one that has the mark already: its owners have it too.
    static void oznacZmenuVlastnika(TEntity* vlastnik);

    std::uint8_t druhZdroje_ = NeznamyZdroj;
    bool bylEditovan_ = false;
    bool zmenaPod_ = true;

public:
    // Shown by the element grid in its filtered mode.  Declared beside the
    // small fields above, so that the four share the element's last 8 bytes
    // with room left for a small field of a derived class.
    bool Zobrazen = true;
};

// The attribute set of the element (null for other elements or when it has
// none); a set that has been freed reads as none and is forgotten.
TVlastnostiMN* VlastnostiPrvku(TElement* prvek);
// Whether the element has an attribute set (its attributes are not made).
bool MaVlastnosti(TElement* prvek);
// Makes the attribute members of every set of the subtree that keeps them in
// its compact store (a model file holds them as members).
void RozbalVlastnostiStromu(TElement* koren);
// Creates the attribute set when the element has none.
void ZajistiVlastnosti(TElement* prvek);
void ZajistiVlastnosti(TObecnyLesniPrvek* prvek);

// Field states of an element's properties, by property name.  The attribute
// is selected in the element's attribute set (which moves that set's current
// element).  Without an attribute set or attribute: cl3DLight, nothing, 0.
TColor BarvaVlastnosti(TElement* prvek, std::string_view jmenoProperty);
void NastavBarvuVlastnosti(TElement* prvek, std::string_view jmenoProperty, TColor barva);
std::int32_t PocetZnacek(TElement* prvek, std::string_view jmenoProperty);
void NastavPocetZnacek(TElement* prvek, std::string_view jmenoProperty, std::int32_t pocet);
// Some attribute of the element is blue; false without attribute set.
bool MaNejakouModrouBarvu(TElement* prvek);
// The same for a forest element, without the cast.
TColor BarvaVlastnosti(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty);
void NastavBarvuVlastnosti(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty, TColor barva);
std::int32_t PocetZnacek(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty);
void NastavPocetZnacek(TObecnyLesniPrvek* prvek, std::string_view jmenoProperty, std::int32_t pocet);

// For each member from last to first: first frees the member's own subtree
// (when it is a forest element), then the member.
void UvolniStromPrvku(TEntity* prvek);
// Every member's name upper-cased, recursively through members that are entities.
void JmenaVelkymiPismeny(TEntity* entita);
// The number of members that are forest elements with the shown flag set.
int PocetZobrazovanych(TEntity* entita);
// A new list with one member per line, name and value both the line; null for null.
TStringListElement* SeznamZRetezcu(const TStrings* radky);

// The table stocks of the plan tree are computed by the plan tree, which
// installs these: the without-bark switch and the computation for one element
// of the subtree (it acts on its species rows and passes over the rest).
struct TabulkoveZasoby {
    std::function<bool()> ctiBezKury;
    std::function<void(bool)> nastavBezKury;
    std::function<void(TObecnyLesniPrvek&)> prepocitej;
};
void NastavTabulkoveZasoby(TabulkoveZasoby zasoby);
// Recomputes the table stock of every species row of the subtree with bark;
// the without-bark switch is given back the value it had before the call.
void PrepocitejTabulkoveZasoby(TObecnyLesniPrvek* prvek);

// --- Typed sets -----------------------------------------------------------------------

class TLesniMnozina : public TObecnyLesniPrvek {
    FP_CLASS(TLesniMnozina, TObecnyLesniPrvek)
public:
    TLesniMnozina();
    ~TLesniMnozina() override;

    // The label of the current element when there is none.
    static constexpr std::string_view ZadnyPrvek = "PrvekNeni";

    // The flags come first: they take the 4 bytes left free after the
    // element's own small fields (see Zobrazen), where a text could not start.
    // Use the shared-write lock.
    bool KontrolovatSdileni = false;
    // Keep at most one member of the member class.
    bool NechavatJenJedenPrvek = false;

private:
    // Held by this computer's lock (SdileniZapisu.cpp); declared beside the
    // flags above for the same reason.
    bool pouzeCteni_ = false;

public:
    // Path of the model file in which the set is stored.
    fw::CompactString AdresaVmru;
    // Prefix of every member's name.
    fw::CompactString PredponaName;
    // Label of the element that was current before the last change.
    fw::CompactString JmenoStarehoPrvku;

    const fw::ClassInfo& TridaPrvku() const { return *tridaPrvku_; }
    void NastavTriduPrvku(const fw::ClassInfo& trida) { tridaPrvku_ = &trida; }

    // Adds a member (also through NextElement): a member of another class is
    // refused with a message; the name gets the prefix in front unless it
    // begins with it; with NechavatJenJedenPrvek the present members of the
    // member class are freed first.  The element becomes current.
    void AddElement(TElement* element) override;

    // The current element (not owned; null once it is destroyed).  Writing
    // records the label of the previous one in JmenoStarehoPrvku.
    TElement* AktualniPrvek() const {
        const_cast<TLesniMnozina*>(this)->ZajistiClenove();
        return aktualni_.get();
    }
    void SetAktualniPrvek(TElement* prvek);
    // Index of the current element among the members; 0 when there is none.
    std::int32_t PoradiAktualnihoPrvku();
    // The current element's label; "PrvekNeni" when there is none or it is
    // not a member.
    std::string GetJmenoAktualnihoPrvku();
    // The member "<PredponaName> <label>" becomes current; none when absent.
    virtual void SetJmenoAktualnihoPrvku(const std::string& jmeno);
    // A new member "<PredponaName> <label>", made current; when one exists,
    // the set is left without a current element and nothing is created.
    virtual void NovyPrvek(const std::string& jmeno);
    // Always a new member named with the label (the add puts the prefix in front).
    virtual void NovyPrvekVzdy(const std::string& jmeno);
    // Selects the member of the label, or creates it.
    virtual void NovyNeboAktualniPrvek(const std::string& jmeno);
    // The current element; the member "Vzdy" is selected or created when there is none.
    TElement* AktualniPrvekVzdy();
    // Without a current element: the first member, or the member "Vzdy" of an empty set.
    TElement* AktualniPrvekVzdyN();
    // Without a current element the last member; null for an empty set.
    TElement* AktualniPrvekKdyzJe();
    // The number of members of the member class.
    std::int32_t PocetPrvku();
    bool AktualniPrvekJeClenem();
    // The member after the current one becomes current (the first when there
    // is none; nothing at the last).
    void NaDalsiPrvek();

    // Sum of the numeric values of the members that have the property;
    // a value that does not convert raises std::invalid_argument.
    double SoucetProperty(std::string_view jmeno);
    // The non-blank values of the members that have the property, each
    // followed by the separator, the last separator removed.
    std::string SeznamHodnotProperty(std::string_view jmeno, std::string_view oddelovac);
    std::int32_t PocetSHodnotouProperty(std::string_view jmeno, std::string_view hodnota);

    // Pieces of the text between separators go to the members in order (new
    // members of the member class are added as needed); for "NAME" the prefix
    // is put in front.  RozdelJmenaDoPrvku: the same for "NAME".
    void RozdelDoPrvku(std::string_view jmeno, std::string_view text, std::string_view oddelovac);
    void RozdelJmenaDoPrvku(std::string_view text, std::string_view oddelovac);

    // Sorts the members of the member class by the text / integer property.
    // When the first member lacks the property the message "V prvcích
    // množiny <set> není properta "<name>"" is shown and nothing changes.
    // Afterwards the last member is current.
    void SetridPodleProperty(std::string_view jmeno, bool vzestupne);
    void SetridPodleCiselneProperty(std::string_view jmeno, bool vzestupne);
    // Adds to the target every member of the run whose property text equals
    // the value exactly; the set must be sorted ascending by the property.
    void PridejShodnePrvky(std::string_view jmeno, std::string_view hodnota, TEntity* cil);

    // --- the shared-write lock (SdileniZapisu.cpp)
    bool GetPouzeCteni() const { return pouzeCteni_; }
    // False takes the write right (asking when another computer holds it),
    // true gives it up.
    void SetPouzeCteni(bool pouzeCteni);
    // Releases the lock when this computer holds it.
    void UvolniSdileni();

protected:
    // Makes the members a set keeps in a compact form of its own (see
    // TVlastnostiMN); every use of the members through the set calls it.
    virtual void ZajistiClenove() {}
    // The current element set without recording the previous one's label.
    void NastavAktualniBezZaznamu(TElement* prvek) { aktualni_ = prvek; }

private:
    void Setrid(std::string_view jmeno, bool vzestupne, bool ciselne);
    // The label of a member name (prefix and one blank cut).
    std::string Stitek(const std::string& jmeno) const;
    TElement* NovaInstance();
    // Whether the element is a member: the last member, the one added last,
    // is looked at first.
    bool JeClenem(const TElement* prvek) {
        return (MemberCount() > 0 && Member(MemberCount() - 1) == prvek) || IndexOf(prvek) >= 0;
    }

    fw::Weak<TElement> aktualni_;
    const fw::ClassInfo* tridaPrvku_;
};

// Identity test over the members.
bool JePrvkemMnoziny(TEntity* mnozina, const TElement* prvek);
// The member whose numeric property value is greatest (the first of equal
// maxima); null for an empty set.
TElement* PrvekSNejvetsiHodnotou(TEntity* mnozina, std::string_view jmeno);
void NastavPropertuVsem(TEntity* mnozina, std::string_view jmeno, std::string_view hodnota);
// The result property of the last member whose key property matches (texts
// upper-cased and trimmed); "*" when none matches, "*0" for an empty set.
std::string HodnotaPodleKlice(TEntity* mnozina, std::string_view klic, std::string_view hodnotaKlice,
                              std::string_view vysledek);
// The member whose property matches (upper-cased and trimmed): the current
// element first, else the last match.  A failure while scanning shows
// "chyba PrvekPodleHodnotyProperty "<name>" "<value>"" and answers the match
// found so far.
TElement* PrvekPodleHodnotyProperty(TLesniMnozina* mnozina, std::string_view jmeno, std::string_view hodnota);
bool JePrvekSHodnotouProperty(TLesniMnozina* mnozina, std::string_view jmeno, std::string_view hodnota);
// The halving search of a set sorted by the text property (diacritics
// stripped, trimmed): -1 for an empty set, else the position found.
int PoziceVSetridene(TEntity* mnozina, std::string_view jmeno, std::string_view hodnota);

// --- Field attributes -----------------------------------------------------------------

class TVlastnosti : public TOwnerEntity {
    FP_CLASS(TVlastnosti, TOwnerEntity)
public:
    TColor Barva = clInfoBk;
    // When positive the element grid draws a red corner mark with the number.
    std::int32_t PocetZnacek = 0;
    std::int32_t barva_cis() const { return BarvaNaKod(Barva); }
};

// The attribute list of a kind of element: the member names of its
// attribute set in order, each once, with the position of every attribute.
// An attribute set filled from a list is built without a name search per
// member and finds its attributes by position.
class RozlozeniAtributu {
public:
    // The names as NovyPrvek would receive them one by one (a repeated name
    // is left out, as NovyPrvek refuses it).
    explicit RozlozeniAtributu(const std::vector<std::string_view>& jmena);
    std::size_t Pocet() const { return cela_.size(); }
    // "VLAS <name>"
    const std::string& CeleJmeno(std::size_t i) const { return cela_[i]; }
    // The position of the attribute, its name compared without regard to
    // ASCII case; -1 when the list lacks it.
    int Pozice(std::string_view jmeno) const;
    // How many names at the end of the list repeat an earlier one.
    int KoncovychOpakovani() const { return koncovychOpakovani_; }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept;
    };
    struct Shoda {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const noexcept;
    };
    std::vector<std::string> cela_;
    std::unordered_map<std::string, int, Hash, Shoda> pozice_;
    int koncovychOpakovani_ = 0;
};

// The list made once per key (a class or a fixed list of names) by `jmena`
// and kept for the life of the program.
const RozlozeniAtributu& SdileneRozlozeni(const void* klic, bool varianta,
                                          const std::function<std::vector<std::string_view>()>& jmena);

// One member "VLAS <property name>" per published property of the owning
// element's class after those of TEntity.
//
// A set filled from a list while a TVlastnostiMN::Zkratka lives keeps the
// colours and marks of its attributes in a compact store, and makes the attribute members from it on first use of its
// members (any member access through the set, its lookups, adds and removals,
// the current element, writing it out).  The field-state functions below read
// and write the store directly; they move the current attribute and its
// previous label exactly as they do on the members.
class TVlastnostiMN : public TLesniMnozina {
    FP_CLASS(TVlastnostiMN, TLesniMnozina)
public:
    TVlastnostiMN();
    // Adds the attributes of the list, as NovyPrvek called for each name in
    // turn would (the current member and the previous one's label end the
    // same way).
    void Napln(const RozlozeniAtributu& rozlozeni);
    // The member of the attribute, found as FindByName finds "VLAS <name>";
    // null when the set has none.  The current member does not move.
    TVlastnosti* Atribut(std::string_view jmenoProperty);

    // The field state of the attribute, which becomes current (none when the
    // set lacks it): cl3DLight and 0 for a missing attribute, whose setters
    // do nothing.
    TColor Barva(std::string_view jmenoProperty);
    void NastavBarvu(std::string_view jmenoProperty, TColor barva);
    std::int32_t Znacky(std::string_view jmenoProperty);
    void NastavZnacky(std::string_view jmenoProperty, std::int32_t pocet);
    // The list the set was filled from; null when it was filled name by name.
    const RozlozeniAtributu* Rozlozeni() const { return rozlozeni_; }
    // As NastavBarvu, with the attribute's position in that list (-1 when
    // the list lacks it) given by the caller.
    void NastavBarvu(std::string_view jmenoProperty, int pozice, TColor barva);
    // As Barva, with the attribute's position in that list given the same way.
    TColor Barva(std::string_view jmenoProperty, int pozice);
    // One colour of a batch: the attribute's name and its position in the
    // list the set was filled from.
    struct NovaBarva {
        std::string_view jmenoProperty;
        int pozice = -1;
        TColor barva{};
    };
    // As NastavBarvu with the position called for each colour in turn.
    void NastavBarvy(const std::vector<NovaBarva>& barvy);
    // Some attribute is blue.
    bool MaModrou();
    // Whether the attributes are still in the compact store.
    bool VeZkratce() const { return ulozene_ != nullptr; }
    // While an object of this kind lives on the thread, sets filled from a
    // list keep their attributes in the compact store (the loaders of many
    // elements use it); otherwise they make the members at once.
    class Zkratka {
    public:
        Zkratka();
        ~Zkratka();
        Zkratka(const Zkratka&) = delete;
        Zkratka& operator=(const Zkratka&) = delete;
    };
    // Makes the attribute members from the compact store.
    void Rozbal();

    int GetCount() override;
    int GetLastIndex() override;
    TElement* GetItem(int index) override;
    void PutItem(int index, TElement* element) override;
    int IndexOf(const TElement* element) override;
    void FreeAll() override;
    TElement* CreateElement(std::string_view className, const std::string& name) override;
    void AddElement(TElement* element) override;
    void InsertElement(int index, TElement* element) override;
    void RemoveElement(TElement* element) override;
    void FreeElement(TElement* element) override;
    TElement* FindByClass(const fw::ClassInfo& cls) override;
    TElement* FindByName(std::string_view name) override;
    bool IsEmpty() override;
    void NotifyMembers() override;
    void WriteData(fw::LegacyWriter& writer) override;
    std::string GetValueByPath(std::string_view path) override;
    std::vector<std::string> GetValuesByPath(std::string_view path) override;
    TPersistent* GetElementByPath(std::string_view path) override;

protected:
    void ZajistiClenove() override { Rozbal(); }

private:
    // The compact store (ELesObec.cpp): one block in the elements' memory,
    // as most loaded elements have one, with the colours after its header.
    struct Ulozene;
    struct UvolniUlozene {
        void operator()(Ulozene* ulozene) const noexcept;
    };
    // The position of the attribute in the store, made current.
    int vyberUlozeny(std::string_view jmenoProperty);
    void vyberUlozeny(int pozice);
    std::string_view stitek(int pozice) const;

    const RozlozeniAtributu* rozlozeni_ = nullptr;
    std::unique_ptr<Ulozene, UvolniUlozene> ulozene_;
};

// --- Grid columns ---------------------------------------------------------------------

class TVlastnostiSloupcu : public TOwnerEntity {
    FP_CLASS(TVlastnostiSloupcu, TOwnerEntity)
public:
    std::string Titulek;
    std::string JmenoProperty;
    std::int32_t IndexSloupce = -1;  // -1 hidden
    std::int32_t IndexProperty = -1;
    std::int32_t Sirka = 80;
    bool Viditelny = true;
    std::uint8_t Zarovnani = 0;  // 0 left, 1 right, 2 centred
    std::int32_t MaxDelka = 0;   // 0 no limit
    std::int32_t MaxDesetin = 0; // 0 no limit
    char TypHodnoty = ' ';       // 'I' whole number, 'A' letters, 'F' real, else free text

    // Accessors that take a missing column: caption and property name
    // "neni", indexes and width -1, not visible; setters ignore it.
    static std::string Titulek_(const TVlastnostiSloupcu* s) { return s ? s->Titulek : "neni"; }
    static std::string JmenoProperty_(const TVlastnostiSloupcu* s) { return s ? s->JmenoProperty : "neni"; }
    static std::int32_t IndexSloupce_(const TVlastnostiSloupcu* s) { return s ? s->IndexSloupce : -1; }
    static std::int32_t IndexProperty_(const TVlastnostiSloupcu* s) { return s ? s->IndexProperty : -1; }
    static std::int32_t Sirka_(const TVlastnostiSloupcu* s) { return s ? s->Sirka : -1; }
    static bool Viditelny_(const TVlastnostiSloupcu* s) { return s && s->Viditelny; }
    static std::uint8_t Zarovnani_(const TVlastnostiSloupcu* s) { return s ? s->Zarovnani : 0; }
    static std::int32_t MaxDelka_(const TVlastnostiSloupcu* s) { return s ? s->MaxDelka : 0; }
    static std::int32_t MaxDesetin_(const TVlastnostiSloupcu* s) { return s ? s->MaxDesetin : 0; }
    static char TypHodnoty_(const TVlastnostiSloupcu* s) { return s ? s->TypHodnoty : ' '; }
    static void NastavTitulek(TVlastnostiSloupcu* s, std::string v) { if (s) s->Titulek = std::move(v); }
    static void NastavJmenoProperty(TVlastnostiSloupcu* s, std::string v) { if (s) s->JmenoProperty = std::move(v); }
    static void NastavIndexSloupce(TVlastnostiSloupcu* s, std::int32_t v) { if (s) s->IndexSloupce = v; }
    static void NastavIndexProperty(TVlastnostiSloupcu* s, std::int32_t v) { if (s) s->IndexProperty = v; }
    static void NastavSirku(TVlastnostiSloupcu* s, std::int32_t v) { if (s) s->Sirka = v; }
    static void NastavViditelny(TVlastnostiSloupcu* s, bool v) { if (s) s->Viditelny = v; }
    static void NastavZarovnani(TVlastnostiSloupcu* s, std::uint8_t v) { if (s) s->Zarovnani = v; }
    static void NastavMaxDelku(TVlastnostiSloupcu* s, std::int32_t v) { if (s) s->MaxDelka = v; }
    static void NastavMaxDesetin(TVlastnostiSloupcu* s, std::int32_t v) { if (s) s->MaxDesetin = v; }
    static void NastavTypHodnoty(TVlastnostiSloupcu* s, char v) { if (s) s->TypHodnoty = v; }
};

class TVlastnostiSloupcuMN : public TLesniMnozina {
    FP_CLASS(TVlastnostiSloupcuMN, TLesniMnozina)
public:
    TVlastnostiSloupcuMN();
    // One column "SLOUP <name>" per published property of the class after
    // those of TEntity, numbered from 0, 80 pixels wide, visible, left-aligned.
    explicit TVlastnostiSloupcuMN(const fw::ClassInfo& tridaPrvku);

    std::int32_t PocetViditelnych = 0;
    // The visible columns get the indexes 0, 1, 2 ... in member order and are
    // counted; the hidden ones get -1.
    void PrecislujSloupce();
    // The column of the property, selected as the current element; null when none.
    TVlastnostiSloupcu* Sloupec(std::string_view jmenoProperty);
};

// The index of the first published property after those of TEntity.
int PrvniVlastniProperta();

// Registers the classes of this module.
void registerELesObec();

}  // namespace forest
