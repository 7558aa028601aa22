#pragma once
// The plan tree: the in-memory form of one forest management unit.
//
//   TLHC (unit)
//     OddeleniMN > TOddeleni (compartment; the set keeps one compartment)
//       DilecMN > TDilec (sub-compartment)
//         PorostMN > TPorost (stand)
//           PorostniSkupinaMN > TPorostniSkupina (stand group)
//             EtazMN > TEtaz (storey)
//               DrevinaMN > TDrevina (species row) > PoskozeniMN > TPoskozeni
//               ZalesneniMN > TZalesneni (afforestation row)
//               RadekLHEvidenceMN (management-record rows, LHEvidence.h)
//             CastParcelyMN > TCastParcely
//           BezlesiMN, JinyPozemekMN, OstatniMN > TBezlesi, TJinyPozemek, TOstatni
//     and on every element: Kategorie1MN, ZvlStMN, Org_UrovenMN (used on stands).
//
// Every set is created the first time its getter is asked for and becomes a
// member of its element, named after the getter ("DilecMN"); a set found
// among the members under that name (a tree loaded from a model file) is
// taken instead of a new one.  Sets that receive deleted rows ("Smazany...",
// the deleted twins) have the same class as their live sets and are never
// walked by navigation.
//
// The levels of the main chain are created as the registered "...Moje"
// classes (TEtazMoje, TPorostniSkupinaMoje, TPorostMoje, TDilecMoje,
// TOddeleniMoje): the plain classes are not registered by name (the map
// model has namesakes), so only these can be written to a model file and
// read back.  A set accepts only its member class: create levels through the
// sets (NovyPrvek) or as the Moje class.
//
// Every datum is a published property (the class tables in
// E_LesOddVlastnosti.cpp, one line per name, in the vocabulary's order).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forest/base/ELesObec.h"
#include "forest/base/Lescisel.h"
#include "framework/CompactString.h"
#include "framework/E_type.h"

namespace forest {

class TCiselVamir;
class TRadekLHEvidenceMN;
class TFPole;

class TLesniPrvek;
class TLHC;
class TOddeleni;
class TDilec;
class TPorost;
class TPorostniSkupina;
class TEtaz;
class TDrevina;
class TPoskozeni;
class TZalesneni;
class TKategorie1;
class TZvlSt;
class TOrg_Uroven;
class TBezlesi;
class TJinyPozemek;
class TOstatni;
class TCastParcely;
class TNasobny_LongInt;
class TNasobny_Vlastnik;

// How the stock of a species row was entered, and how its thinning.
enum TZpZadZas : std::uint8_t { dleZast, dleVsHA, dleVsCel, DleKmenu, DleKrZak, dleZastVolne, dleNevim };
FP_ENUM(TZpZadZas, "TZpZadZas", "dleZast", "dleVsHA", "dleVsCel", "DleKmenu", "DleKrZak", "dleZastVolne", "dleNevim")
enum TZpZadTV : std::uint8_t { TVDleProc, TVDleHA, TVDleCEL };
FP_ENUM(TZpZadTV, "TZpZadTV", "TVDleProc", "TVDleHA", "TVDleCEL")

// --- Model-wide state ----------------------------------------------------------------

// The switches of the plan tree that the programs set (single thread).
struct StavModelu {
    // Stock values of species rows read and written without bark.
    bool ZasobyBezKury = false;
    // Answers kept by the area-change questions of stand groups and storeys.
    bool OdpovedZmenaPlochyTO = false;
    bool OdpovedVsemZmenaPlochyTO = false;
    bool OdpovedParcialniPlochy = false;
    bool PtatSeNaParcialniPlochy = true;
    // The answer for all of the protection-code question.
    bool OdpovedVsemOchrana = false;
    // The changed rule of the minimum share of soil-improving species.
    bool ZmenenePravidloMZD = false;
    // The cadastre-code mode.
    std::string RezimKatastru;
    // Messages shown once per run: a stand's owner name read without a
    // code-list hub; the unknown cadastre mode last reported.
    bool OhlasenMajetekBezCiselniku = false;
    std::string OhlasenyRezimKatastru;
    // Messages of the recomputation shown once per run: a stem count without
    // a mean stem; a partial-area weight sum of 0; too many storeys with
    // hand-entered partial areas.
    bool OhlasenPocetKmenuBezHmoty = false;
    bool OhlasenaNulovaVahaParcialnichPloch = false;
    bool OhlasenoMnohoParcialnichPloch = false;
    // The unit-wide switches of the record facade (EKolDot.h): run the
    // species exit rule, show damage rows, offer a 100 % share to a new
    // species, and the year of the bark-beetle balance (nothing sets it).
    std::int32_t ProvadetExitDreviny = 1;
    std::int32_t ZobrazovatPoskozeni = 0;
    std::int32_t NabizetZast100 = 0;
    std::int32_t RokKurovce = 0;
    // Thinning proposals from the thinning table of the management-set
    // folder (its settings file sets it, key probirky_Z_Tabulky).
    bool ProbirkyZTabulky = false;
    // Switches of the XML export, set from the exporting program's window:
    // volumes in the XML without bark; category 32e counted into the
    // inductive felling budget.
    bool XmlBezKury = false;
    bool Kategorie32eDoIndukEtatu = false;
};
StavModelu& Stav();
// The start-up values of every switch.
void VychoziStavModelu();

bool ZasobyBezKury();
void NastavZasobyBezKury(bool bezKury);

// Stock values read with bark for as long as the object lives; the switch is
// given back as it was when the object goes, however the scope is left.
// Suspensions nest.
class PozastaveniBezKury {
public:
    PozastaveniBezKury();
    ~PozastaveniBezKury();
    PozastaveniBezKury(const PozastaveniBezKury&) = delete;
    PozastaveniBezKury& operator=(const PozastaveniBezKury&) = delete;

private:
    bool puvodni_;
};

// --- Sets -------------------------------------------------------------------------------

// The element as a T when it is one (the class chain is asked).
template <class T>
T* JakoTrida(TElement* prvek) {
    return fw::elementAs<T>(prvek);
}
template <class T>
const T* JakoTrida(const TElement* prvek) {
    return fw::elementAs<T>(prvek);
}
// The members of the set that are T, in set order (none for a null set).
template <class T>
std::vector<T*> RadkyTridy(TEntity* mnozina) {
    std::vector<T*> v;
    if (!mnozina) return v;
    for (TElement* clen : mnozina->Members())
        if (auto* r = JakoTrida<T>(clen)) v.push_back(r);
    return v;
}

// Calls akce(row, index in the set) for each member of the set that is a T
// and not a phantom (an on-demand row that never received a value), in set
// order; a null set calls nothing.  The writers store rows this way.
template <class T, class M>
void ProKazdy(M* mnozina, auto&& akce) {
    if (!mnozina) return;
    for (std::size_t i = 0; i < mnozina->MemberCount(); ++i)
        if (T* prvek = JakoTrida<T>(mnozina->Member(i)); prvek && !prvek->JeFantom())
            akce(*prvek, static_cast<int>(i));
}

// A set of plan-tree rows with a typed current element.
template <class T>
class TMnozinaPlanu : public TLesniMnozina {
public:
    T* Aktualni() const { return JakoTrida<T>(AktualniPrvek()); }
    // The i-th member (0-based); null outside the set.
    T* DlePoradi(int i) const {
        return i >= 0 && static_cast<std::size_t>(i) < MemberCount() ? JakoTrida<T>(Member(static_cast<std::size_t>(i)))
                                                                       : nullptr;
    }
};

#define FP_MNOZINA_PLANU(Mnozina, Prvek, Getter)          \
    class Mnozina : public TMnozinaPlanu<Prvek> {         \
        FP_CLASS(Mnozina, TLesniMnozina)                  \
    public:                                               \
        Mnozina();                                        \
        Prvek* Getter() const { return Aktualni(); }      \
    };

FP_MNOZINA_PLANU(TOddeleniMN, TOddeleni, Oddeleni)
FP_MNOZINA_PLANU(TDilecMN, TDilec, Dilec)
FP_MNOZINA_PLANU(TPorostMN, TPorost, Porost)
FP_MNOZINA_PLANU(TBezlesiMN, TBezlesi, Bezlesi)
FP_MNOZINA_PLANU(TOstatniMN, TOstatni, Ostatni)
FP_MNOZINA_PLANU(TJinyPozemekMN, TJinyPozemek, JinyPozemek)
FP_MNOZINA_PLANU(TCastParcelyMN, TCastParcely, CastParcely)
FP_MNOZINA_PLANU(TNasobny_VlastnikMN, TNasobny_Vlastnik, Nasobny_Vlastnik)

// The stand's forest categories; the first is the main one.
class TKategorie1MN : public TMnozinaPlanu<TKategorie1> {
    FP_CLASS(TKategorie1MN, TLesniMnozina)
public:
    TKategorie1MN();
    TKategorie1* Kategorie1() const { return Aktualni(); }
    // The categories joined by "/" (by " "); empty values left out.
    std::string KategorieVcetnePrekryvu();
    std::string KategorieVcetnePrekryvuSMezerama();
    // Replaces every row by the pieces of the text cut at "/".
    void SetNovaKategorieVcetnePrekryvu(const std::string& text);
    // The main category of the owning stand as a number ("32a" 321); 0 without rows.
    std::int32_t KATEGORIEint();
    bool ObsahujeKategorii(const std::string& kategorie);
};

// The stand's special statuses; the first is the main one.
class TZvlStMN : public TMnozinaPlanu<TZvlSt> {
    FP_CLASS(TZvlStMN, TLesniMnozina)
public:
    TZvlStMN();
    TZvlSt* ZvlSt() const { return Aktualni(); }
    std::string ZvlStVcetnePrekryvu();
    // Replaces every row by the pieces of the text cut at "/".
    void SetNovaZvlStVcetnePrekryvu(const std::string& text);
    // The statuses of the text first, then the present rows in their order.
    void SetZvlStVcetnePrekryvuBezMazani(const std::string& text);
    // Sorted ascending by CisloZvlStInduktDopredu when out of order.
    void SeradDleCisloZvlStInduktDopredu();
    // Frees every row whose status was not entered by hand (not blue).
    void SmazKromeModrych();
    bool ObsahujeZvlSt(const std::string& status);
};

// Multi-valued integer codes (nature-protection codes).
class TNasobny_LongIntMN : public TMnozinaPlanu<TNasobny_LongInt> {
    FP_CLASS(TNasobny_LongIntMN, TLesniMnozina)
public:
    TNasobny_LongIntMN();
    TNasobny_LongInt* Nasobny_LongInt() const { return Aktualni(); }
    bool ObsahujeKod(const std::string& kod);
    // The codes joined by the separator.
    std::string Text(std::string_view oddelovac);
    // The text without spaces; when it differs from the present text, every
    // row is replaced by the pieces cut at the separator.
    void NastavKody(const std::string& text, std::string_view oddelovac);
    // "VymazVse" frees every row; otherwise the integer of the text is added
    // when no row holds it (a blank text adds 0).
    void PridejKod(const std::string& kod);
};

class TDrevinaMN : public TMnozinaPlanu<TDrevina> {
    FP_CLASS(TDrevinaMN, TLesniMnozina)
public:
    TDrevinaMN();
    TDrevina* Drevina() const { return Aktualni(); }
    // Σ DR_TV / DR_TO of the conifer rows and of the broadleaf rows.
    std::int32_t TV_jehlicnata();
    std::int32_t TO_jehlicnata();
    std::int32_t TV_listnata();
    std::int32_t TO_listnata();
    // Species areas from the storey's partial area and the shares; the row
    // of the largest area takes the rounding rest.
    void DopoctiPLOCHA_DREVINY();
    // Every row of share 0 takes 1 from the row of the largest share (the
    // last of equal maxima).
    void OdstranNuloveZastoupeni();
};

class TZalesneniMN : public TMnozinaPlanu<TZalesneni> {
    FP_CLASS(TZalesneniMN, TLesniMnozina)
public:
    TZalesneniMN();
    TZalesneni* Zalesneni() const { return Aktualni(); }
    // Σ ZAL_P; the write spreads the area rounded to 0.01 over the rows by
    // their shares, the row of the largest share taking the rest.
    double PlochaZalesneni();
    void SetPlochaZalesneni(double plocha);
    std::int32_t ProcentoZalesneni();
    double Pl_Jehlicnata();
    double Pl_Listnata();
    // Shares from the areas; the row of the largest share takes the rest of 100.
    void DopoctiZAL_DR_P();
    void OdstranNuloveZastoupeni();
};

class TPoskozeniMN : public TMnozinaPlanu<TPoskozeni> {
    FP_CLASS(TPoskozeniMN, TLesniMnozina)
public:
    TPoskozeniMN();
    TPoskozeni* Poskozeni() const { return Aktualni(); }
    // Frees every row whose damage kind an earlier row already has.
    void SmazDuplicitniPoskozeni();
};

// Labels are normalised as storey labels: "1", " 1" and "1 " are " 1 ".
class TEtazMN : public TMnozinaPlanu<TEtaz> {
    FP_CLASS(TEtazMN, TLesniMnozina)
public:
    TEtazMN();
    TEtaz* Etaz() const { return Aktualni(); }
    void NovyPrvek(const std::string& jmeno) override;
    void SetJmenoAktualnihoPrvku(const std::string& jmeno) override;
};

// Labels are normalised as stand-group designations (pieces split at '/').
class TPorostniSkupinaMN : public TMnozinaPlanu<TPorostniSkupina> {
    FP_CLASS(TPorostniSkupinaMN, TLesniMnozina)
public:
    TPorostniSkupinaMN();
    TPorostniSkupina* PorostniSkupina() const { return Aktualni(); }
    void NovyPrvek(const std::string& jmeno) override;
    void SetJmenoAktualnihoPrvku(const std::string& jmeno) override;
};

// Always a new row: several rows of one value may exist.
class TOrg_UrovenMN : public TMnozinaPlanu<TOrg_Uroven> {
    FP_CLASS(TOrg_UrovenMN, TLesniMnozina)
public:
    TOrg_UrovenMN();
    TOrg_Uroven* Org_Uroven() const { return Aktualni(); }
    void NovyPrvek(const std::string& jmeno) override;
};

// --- Elements --------------------------------------------------------------------------

// Base of every plan-tree element.
class TLesniPrvek : public TObecnyLesniPrvek {
    FP_CLASS(TLesniPrvek, TObecnyLesniPrvek)
public:
    TLesniPrvek();

    std::int32_t KontrolaP0110 = 0;
    bool JeNactenCely = true;

    TKategorie1MN* Kategorie1MN();
    TZvlStMN* ZvlStMN();
    TOrg_UrovenMN* Org_UrovenMN();
    TKategorie1MN* SmazanyKategorie1MN();
    // The deleted twins as they are, none made (null when the element has
    // none), so for every ...MNKdyzJe beside a Smazany...MN getter.
    TKategorie1MN* SmazanyKategorie1MNKdyzJe();
    TZvlStMN* SmazanyZvlStMN();
    TZvlStMN* SmazanyZvlStMNKdyzJe();
    TOrg_UrovenMN* SmazanyOrg_UrovenMN();
    TOrg_UrovenMN* SmazanyOrg_UrovenMNKdyzJe();
    TKategorie1* Kategorie1DlePoradi(int i);
    TZvlSt* ZvlStDlePoradi(int i);
    // The code-list container of the tree; null without one.
    TCiselVamir* ciselVamir();

    // Whole-subtree totals of the storey sums (this element included).
    std::int32_t ZasobaCelkem();
    std::int32_t HektarovaZasobaCelkem();
    std::int32_t SouseCelkem();
    std::int32_t TezbyCelkem();
    std::int32_t TezbyVychovne();

    bool MaSmazany() override;
    // Classes with a fixed attribute list build it in that order (and areal
    // elements of the stand append the protection list); the others take
    // the default list.
    void VytvorVlastnosti() override;

    // --- phantoms
    // An element that a "Vzdy" walker created because its level was empty is
    // a phantom until a value is written into it (by name, or marked by
    // Zhmotni) or into a row below it.  A phantom is no data: the change
    // test BylEditovanNeboNoveVytvorenRekurz passes it over, and no writer
    // or exporter may store one — they ask JeFantom for every element.
    bool JeFantom() override;
    // Made real: called by code that writes fields of an element directly.
    void Zhmotni() { naZadost_ = false; }
    void OznacNaZadost() { naZadost_ = true; }
    bool SetPropertyValue(std::string_view name, std::string_view text) override;
    // A set added under the name of an empty set the element holds (a set
    // read from a model file, where the constructor or a property written
    // while loading made an empty one) takes that set's place; the empty
    // one is freed.
    void AddElement(TElement* element) override;

    // --- deleted rows
    // The deleted twin of one of this element's live sets (created on
    // demand); null when the set has none.
    virtual TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva);
    // Takes a category / special-status row out of its set, as OdeberRadek.
    void OdeberKategorii(TKategorie1* radek);
    void OdeberZvlSt(TZvlSt* radek);

protected:
    // The fixed attribute list of the class; empty: the default list.
    virtual std::span<const char* const> SeznamAtributu() const { return {}; }
    virtual bool AtributyOchrany() const { return false; }

    // The member sets an element reaches through its getters are kept by
    // the name of the getter's set ("DrevinaMN"), given as a literal.
    //
    // The set kept under the name, else the member of that name and class
    // (a loaded tree), which is then kept, else a new one added as a member.
    template <class M>
    M* ZajistiMnozinu(std::string_view jmeno);
    // The same without creating one: null when the element has none.
    template <class M>
    M* NajdiMnozinu(std::string_view jmeno);
    // Only the set kept under the name (no member is looked at); null when
    // none is kept or it has been freed.
    template <class M>
    M* DrzenaMnozina(std::string_view jmeno) const {
        return static_cast<M*>(drzena(jmeno));
    }
    // Keeps the set under the name (one the element made by other means).
    void DrzMnozinu(std::string_view jmeno, TEntity* mnozina);
    // Whether the set kept under the name has rows.
    bool MaRadky(std::string_view jmeno) const;

private:
    TEntity* drzena(std::string_view jmeno) const;
    // An element holds few of the many sets its class may have, so the
    // kept sets take room only when there are some.
    struct DrzenaMnozinaPrvku {
        std::string_view jmeno;
        fw::Weak<TEntity> mnozina;
    };
    std::vector<DrzenaMnozinaPrvku, fw::ElementAllocator<DrzenaMnozinaPrvku>> mnoziny_;
    bool naZadost_ = false;
};

// Takes the row out of its set: a row of a newly created owner, a row never
// stored (RId -1) and a row of a set without a deleted twin are freed; any
// other row moves into the owner's deleted twin of the set, where the savers
// find it.  A row outside a set is left alone.
void OdeberRadek(TElement* radek);

// The cadastre list of a composite element (TLesniSlozenyPrvek.PoleKatastru).
class TRadekPole : public TElement {
    FP_CLASS(TRadekPole, TElement)
public:
    static constexpr std::size_t MaxDelkaKlasifikatoru = 30;
    double ProPlocha = 0;
    std::int32_t Soucet = 0;
    const std::string& Klasifikator() const { return klasifikator_; }
    // A longer text shows "Pozor uřezávám Klasifikátor" and is cut to 30 characters.
    void SetKlasifikator(const std::string& text);

private:
    std::string klasifikator_;
};

class TFPole : public TOwnerEntity {
    FP_CLASS(TFPole, TOwnerEntity)
public:
    static constexpr int PocetRadku = 40;
    TFPole();
    // The n-th row, 1-based; null outside 1..40.
    TRadekPole* Radek(int n) const;
};

// An element with levels below it.
class TLesniSlozenyPrvek : public TLesniPrvek {
    FP_CLASS(TLesniSlozenyPrvek, TLesniPrvek)
public:
    ~TLesniSlozenyPrvek() override;
    // Running sum of the areas of every stand group below, the total
    // rounded to 0.01 before each addition; POR_V the same of Vymera.
    double POR_P();
    double POR_V();
    // Plain sums over the stand groups, non-stocked and other-land rows below.
    double PlochaPUPFL();
    double VymeraPUPFL();

    TFPole* PoleKatastru();
    std::int32_t PocetKatastru = 0;
    // The distinct cadastral areas of the stand groups with their areas.  A
    // 41st area is not counted: it shows a message naming the stand and the
    // list keeps its 40 rows.
    void SpoctiKatastryZeSkupin();

private:
    template <bool Vymera>
    double SoucetPlochSkupin();
    template <bool Vymera>
    double SoucetPUPFL();
    TFPole* poleKatastru_ = nullptr;
};

// An element with an area of its own.
class TLesniPlosnyPrvek : public TLesniPrvek {
    FP_CLASS(TLesniPlosnyPrvek, TLesniPrvek)
public:
    bool PouzivatPlochuJakoVymeru = false;
    std::int32_t LLES_URAD = 0;  // (fills the padding after the switch)
    double PlochaDleP0110 = 0;
    double VymeraDleP0110 = 0;
    double Plocha0 = 0;
    double StaraPlocha = 0;
    double Vymera = 0;
    std::int32_t KVAL_P = 0;
    std::int32_t POT_VLAST = 0;
    fw::CompactString SKUPPARC;
    fw::CompactString Zona1;
    fw::CompactString PLT;
    std::int32_t PO_KOD = 0;
    std::int32_t CHKO_KOD = 0;
    std::int32_t CHKO_Z_KOD = 0;
    std::int32_t NP_KOD = 0;
    std::int32_t NP_Z_KOD = 0;
    std::int32_t PP_KOD = 0;
    std::int32_t PR_KOD = 0;
    std::int32_t SCHU_KOD = 0;
    fw::CompactString MNG_REZIM;
    fw::CompactString LT;          // written upper-cased through the property
    fw::CompactString SLTUlozene;  // the stored site-type group (property SLT)
    std::int32_t LES_URAD = 0;
    std::int32_t KU_KOD = 0;
    // The own area (written through Plocha and its kin).
    double VlastniPlocha = 0;

    // Vymera when PouzivatPlochuJakoVymeru is set, else the own area.
    double Plocha() const { return PouzivatPlochuJakoVymeru ? Vymera : VlastniPlocha; }
    void SetPlocha(double plocha) { VlastniPlocha = plocha; }
    // The stored SLT when not blank, else the first two characters of LT.
    std::string SLT() const;
    void SetSLT(const std::string& slt) { SLTUlozene = slt; }
    void SetLT(const std::string& lt);

    TNasobny_VlastnikMN* CISLO_TELmn();
    TNasobny_LongIntMN* EVL_KODmn();
    TNasobny_LongIntMN* NPP_KODmn();
    TNasobny_LongIntMN* NPR_KODmn();
    // The same sets when the element has them, none made: null otherwise.
    TNasobny_VlastnikMN* CISLO_TELmnKdyzJe();
    TNasobny_LongIntMN* EVL_KODmnKdyzJe();
    TNasobny_LongIntMN* NPP_KODmnKdyzJe();
    TNasobny_LongIntMN* NPR_KODmnKdyzJe();
    TPorost* OwnerPorost();

    // The exchange texts of the areas ("12.30", "3.0000").
    std::string Plocha_XML() const;
    std::string Vymera_XML() const;
    std::string Plocha0_XML() const;
    void SetPlocha_XML(const std::string& text);
    void SetVymera_XML(const std::string& text);
    void SetPlocha0_XML(const std::string& text);
    // Width 6, two decimals, the locale's separator ("  2,50").
    std::string Plocha_st() const;
    std::string Vymera_st() const;
    void SetPlocha_st(const std::string& text);
    void SetVymera_st(const std::string& text);

    // Appends the nature-protection attributes to the attribute set.
    void DoplnVlastnostiOchrany();

    // --- office and cadastre (E_LesOddOchrana.cpp, E_LesOddKody.cpp)
    // LLES_URAD without the 200000 of a district code.
    std::int32_t GetLES_URAD() const;
    // A code of 200000 and more is stored as it is; a smaller one by the
    // cadastre mode (RezimKatastru; empty or unknown acts as "dleDat").
    void SetLES_URAD(std::int32_t kod);
    void SetORP(std::int32_t kod);
    void SetLES_URAD_Z_KU_KOD(std::int32_t kod);
    void NactiORPzKU(std::int32_t kod);
    void NactiORPzKU6(std::int32_t kod);
    // The digits of the hub's "ORP" of the cadastral code; 0 without hub,
    // row, column or digits.
    std::int32_t ORPDleKU_KOD();
    std::string NazevKatastru();
    std::string LES_URAD_Nazev();
    std::string LES_URAD_NazevBezCisla();
    std::string KRAJ();
    std::string PLTDleLT();

    // --- nature protection
    std::string EVL_KOD();
    std::string NPP_KOD();
    std::string NPR_KOD();
    std::string EVL_KODLom();
    std::string NPP_KODLom();
    std::string NPR_KODLom();
    void SetEVL_KOD(const std::string& text);
    void SetNPP_KOD(const std::string& text);
    void SetNPR_KOD(const std::string& text);
    void SetEVL_KODLom(const std::string& text);
    void SetNPP_KODLom(const std::string& text);
    void SetNPR_KODLom(const std::string& text);
    // "EVL:12/34; CHKO:5; ..." of the codes present; the write sets every
    // code from the summary (a key that is missing clears its code).
    std::string OCHR_PRIR();
    void SetOCHR_PRIR(const std::string& text);
    std::string OCHR_PRIR_Nazvy();
    std::string ChybaVOchrPrir();
    std::string PO_Nazev();
    std::string CHKO_Nazev();
    std::string CHKO_Z_Nazev();
    std::string NP_Nazev();
    std::string NP_Z_Nazev();
    std::string PP_Nazev();
    std::string PR_Nazev();
    std::string SCHU_Nazev();
    // The name of the i-th row of the multi-valued code.
    std::string EVL_Nazev(int i);
    std::string NPP_Nazev(int i);
    std::string NPR_Nazev(int i);
    void SmazOchranuPrirody();
    void SmazNuloveKody();
    bool VyhovujeOchranePrirody(const std::string& druh, const std::string& hodnota);
    bool VyhovujeZone(const std::string& druh, const std::string& hodnota);
    // Refills the protection codes from the stand-category table; asks
    // before a differing value replaces a former one when `ptatSe`.
    std::int32_t NactiOchranuPrirody(bool ptatSe, std::int32_t pruchozi = 0);
    // Appends the notes of the stand-category table.
    void NactiPoznamky();

    // --- owner numbers
    std::string CISLO_TEL_XML();
    std::string CISLO_TEL_Lom();
    void SetCISLO_TEL_XML(const std::string& text);
    void SetCISLO_TEL_Lom(const std::string& text);
    void PridejCisloVlastnika(const std::string& text);
};

// Non-stocked land, other land and other areas.
class TLesniPlosnyNeporostniPrvek : public TLesniPlosnyPrvek {
    FP_CLASS(TLesniPlosnyNeporostniPrvek, TLesniPlosnyPrvek)
public:
    std::string VYUZITI;
    std::int32_t MAJ_KOD = 0;
    std::int32_t MAJ_DRUH = 0;
    std::string INV_CIS;

    TCastParcelyMN* CastParcelyMN();
    // The current parcel part: the current one, else the first, else a new "Vzdy".
    TCastParcely* ZajistiCastParcely();

    // MAJ_DRUH and MAJ_KOD as six characters ("100023").
    std::string VLASTNIK() const;
    void SetVLASTNIK(const std::string& vlastnik);
    std::string MAJ_NAZ();
};

class TLHC : public TLesniSlozenyPrvek {
    FP_CLASS(TLHC, TLesniSlozenyPrvek)
public:
    TLHC();

    std::int32_t LHC_KOD = 0;
    std::int32_t LHC_KOD_ID = 0;
    std::string LHC_NAZ;
    std::string LHP_OD;
    std::string LHP_DO;
    std::string PUVOD_DAT;
    std::int32_t ETAT_TO = 0;
    std::int32_t ETAT_TV = 0;
    std::int32_t ETAT = 0;
    std::int32_t ETAT_TVYB = 0;
    std::string LHP_Z_OD;
    std::string LHP_Z_DO;
    std::string LHP_Z_KEV;
    std::string LHP_KEV;
    std::string LHP_LIC;
    std::string LHP_Z_LIC;
    double MVYCH_DO40 = 0;
    double VYCH_DO40 = 0;
    std::int32_t TEZ_PROC = 0;
    std::int32_t NOR_PAS = 0;
    std::int32_t LHC_PN_PRO = 0;
    std::int32_t LHC_IND = 0;
    std::int32_t LHC_IND_TV = 0;
    std::int32_t LHC_IND_TO = 0;
    std::int32_t LHC_MAX = 0;
    std::int32_t LHP_NEZDAR = 0;
    bool VerzeProPark1 = false;
    bool VypMzdDlePlosek1 = true;
    bool VerzeProLomnava = false;
    bool VerzeProKarben = false;
    bool ExportProKPV = false;
    bool VerzeProDolmsk1 = false;
    bool MzdNezavisleNaHS = false;
    std::string UHUL_KOD;
    std::string KU_DATUM;
    std::string LHO;  // "A" or "N" once written through the property

    // The code under which the unit is exported (see the vocabulary).
    std::int32_t LHC_KOD_XML();

    // At most one compartment is in memory: adding one frees the other.
    TOddeleniMN* OddeleniMN();
    TOddeleni* Oddeleni();

    // The unit-wide management-record rows, sorted by OddDilPorPskEtMinus
    // (filled by the loaders); the storeys take theirs from it.
    TRadekLHEvidenceMN* LHEvidenceMN() const { return evidence_.get(); }
    void NastavLHEvidenceMN(TRadekLHEvidenceMN* mnozina);

    // The current element of each level; an empty level gets a phantom
    // labelled "Vzdy" ("vzdy" for stand groups and storeys).
    TOddeleni* AktualniOddeleniVzdy();
    TDilec* AktualniDilecVzdy();
    TPorost* AktualniPorostVzdy();
    TPorostniSkupina* AktualniPorostniSkupinaVzdy();
    TBezlesi* AktualniBezlesiVzdy();
    TJinyPozemek* AktualniJinyPozemekVzdy();
    TOstatni* AktualniOstatniVzdy();
    TZvlSt* AktualniZvlStVzdy();
    TEtaz* AktualniEtazVzdy();
    TDrevina* AktualniDrevinaVzdy();
    TZalesneni* AktualniZalesneniVzdy();
    TDrevina* AktualniDrevinaVzdyN();
    TZalesneni* AktualniZalesneniVzdyN();
    TPoskozeni* AktualniPoskozeniVzdy();
    TRadekLHEvidenceMN* AktualniRadekLHEvidenceVzdy();

    // The current element of each level, the last member becoming current
    // where none is; null as soon as a level is empty.
    TOddeleni* AktualniOddeleniKdyzJe();
    TDilec* AktualniDilecKdyzJe();
    TPorost* AktualniPorostKdyzJe();
    TPorostniSkupina* AktualniPorostniSkupinaKdyzJe();
    TEtaz* AktualniEtazKdyzJe();
    TDrevina* AktualniDrevinaKdyzJe();
    TPoskozeni* AktualniPoskozeniKdyzJe();
    TZalesneni* AktualniZalesneniKdyzJe();
    TJinyPozemek* AktualniJinyPozemekKdyzJe();
    TOstatni* AktualniOstatniKdyzJe();
    TBezlesi* AktualniBezlesiKdyzJe();

private:
    fw::Weak<TRadekLHEvidenceMN> evidence_;
};

class TOddeleni : public TLesniSlozenyPrvek {
    FP_CLASS(TOddeleni, TLesniSlozenyPrvek)
public:
    TOddeleni();

    std::int32_t ODD_ID = 0;
    bool Ulozeno = false;
    std::int32_t GetODD() const { return odd_; }
    // Stores the number and renames the element "<prefix> <number>".
    void SetODD(std::int32_t odd);

    std::int32_t OwnerLHC_KOD();
    std::string OwnerLHC_NAZ();
    TLHC* OwnerLHC();

    // Null after a failure (shown as "Chyba v dílecMN "<step>"").
    TDilecMN* DilecMN();
    TDilecMN* SmazanyDilecMN();
    TDilecMN* SmazanyDilecMNKdyzJe();
    TDilec* Dilec();
    TDilec* DilecDlePoradi(int i);
    // The sub-compartment of the label; the current one stays current.
    TDilec* DilecJmenem(const std::string& jmeno);
    // After loading: "-" levels for empty parts, the first rows current.
    void NastavAktualniNaPrvni();
    // The organisation id of the first stand: code1 × 10^6 + code2 × 10^3 +
    // code3 (the first code alone for data of the old plan records).
    std::int32_t Id_z_Orgur();
    // Every stand group, non-stocked area and other-land row gets a parcel
    // part where it has none (a real row, not a phantom); the first one
    // becomes current where there are some.
    void ZajistiCastiParcel();

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    std::int32_t odd_ = 0;
};

class TDilec : public TLesniSlozenyPrvek {
    FP_CLASS(TDilec, TLesniSlozenyPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    const std::string& GetDIL() const { return dil_; }
    void SetDIL(const std::string& dil);
    std::string CeleOznaceni();
    std::string CeleOznaceniKratce();
    TOddeleni* OwnerOddeleni();

    TPorostMN* PorostMN();
    // The set when the element has one, none created (so for every ...KdyzJe set).
    TPorostMN* PorostMNKdyzJe();
    TPorostMN* SmazanyPorostMN();
    TPorostMN* SmazanyPorostMNKdyzJe();
    TPorost* Porost();
    TPorost* PorostDlePoradi(int i);

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    std::string dil_;
};

class TPorost : public TLesniSlozenyPrvek {
    FP_CLASS(TPorost, TLesniSlozenyPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    TPorost();
    ~TPorost() override;

    std::int32_t KAT_SPEC = 0;
    std::int32_t Cil_HS = 0;
    std::int32_t MAJ_KOD = 0;
    std::int32_t MAJ_DRUH = 0;
    fw::CompactString SDR_POR;
    fw::CompactString DRUH_POZ;
    fw::CompactString HIST_ROZD;
    // (The integers go in pairs between the texts: no padding.)
    std::int32_t HIST_LHC = 0;
    std::int32_t DRUH_UZIV_ST = 0;
    fw::CompactString HIST_LHPOD;
    fw::CompactString KATEG_ST;
    fw::CompactString TER_SK_POR_ST;
    std::int32_t PoradiAktualnihoKatastruZeSkupin = 0;
    std::int32_t CISLO_ZONY = 0;
    fw::CompactString ZONACE;
    fw::CompactString PAS_OHR;  // read upper-cased without spaces
    fw::CompactString OLH_98;
    fw::CompactString OLH_LIC;
    fw::CompactString LES_OBL;
    fw::CompactString LES_PODOBL;

    const fw::CompactString& GetPOR() const { return por_; }
    // A value blank after trimming is ignored.
    void SetPOR(const std::string& por);
    std::string CeleOznaceni();
    std::string CeleOznaceniKratce();
    TDilec* OwnerDilec();

    // The description lines (a member named "POR_TEXT").
    TStringListElement* POR_TEXT();
    // The lines trimmed, joined by "@$&" before lines 3, 4 and 6 and a blank
    // before the others; the write splits the text at "@$&".
    std::string POR_TEXT_Vse();
    void SetPOR_TEXT_Vse(const std::string& text);

    std::string PAS_OHR_Cteni() const;
    std::string LES_OBL_Cteni();
    // OLH_99 for the 2000 standard (source kind 6), else OLH_98.
    std::string OLH();
    void SetOLH_XML(const std::string& olh);
    std::int32_t PocetKatastruZeSkupin();
    std::int32_t PocetSkupinBezlaJPaOst();

    // --- categories, statuses, organisation levels, texts (E_LesOddKategorie.cpp)
    std::string HlavniKATEGORIE();
    std::string HlavniZVL_STATUT();
    std::string CisHlKATEG();
    std::string ORG_UROVEN();
    void SetORG_UROVEN(const std::string& text);
    // Level n = 1..3.
    std::string ORG_UROVENn(int n);
    void SetORG_UROVENn(int n, const std::string& kod);
    std::string KategorieVcetnePrekryvu_zTabulkyPorostu();
    std::string Texty_Z_KategPor();
    std::string ZvlStVcetnePrekryvu_zTabulkyPorostu();
    std::string POR_TEXT_1Radek();
    std::string POR_TEXT_Vse_BezZavin();
    void PridejTextyZKategPor();
    // Special statuses (E_LesOddOchrana.cpp); level n = 1..3.
    std::string ZVL_STATUTn(int n);
    void SetZVL_STATUTn(int n, const std::string& status);
    std::string ZVL_STATUTLom();
    std::string ZVL_STATUT_XML();
    void SetZVL_STATUT_XML(const std::string& text);
    void ZVL_ST_Pridej(const std::string& status);
    std::string VLASTNIK() const;
    void SetVLASTNIK(const std::string& vlastnik);
    // Stand-wide refills over the stand groups and land rows.
    void DoplnPLTzLT();
    void DoplnOchrPrirDleKategPor();
    void SmazNuloveKodyOchrany();
    void DoplnPoznamkyDleKategPor();

    // --- names (E_LesOddKody.cpp)
    std::string MAJ_NAZ();
    void SetMAJ_NAZ_xml(const std::string& nazev);
    std::string OLH_98_Cteni();
    std::string OLH_LIC_Cteni();
    std::string OLH_99();
    std::string OLH_nazev();
    std::string ORG_UROVENn_nazev(int n);
    std::string ZVL_STATUT_nazev();
    std::string LES_PODOBL_Cteni() const { return LES_PODOBL; }

    TPorostniSkupinaMN* PorostniSkupinaMN();
    TBezlesiMN* BezlesiMN();
    TOstatniMN* OstatniMN();
    TJinyPozemekMN* JinyPozemekMN();
    TPorostniSkupinaMN* PorostniSkupinaMNKdyzJe();
    TBezlesiMN* BezlesiMNKdyzJe();
    TOstatniMN* OstatniMNKdyzJe();
    TJinyPozemekMN* JinyPozemekMNKdyzJe();
    TPorostniSkupinaMN* SmazanyPorostniSkupinaMN();
    TPorostniSkupinaMN* SmazanyPorostniSkupinaMNKdyzJe();
    TBezlesiMN* SmazanyBezlesiMN();
    TBezlesiMN* SmazanyBezlesiMNKdyzJe();
    TOstatniMN* SmazanyOstatniMN();
    TOstatniMN* SmazanyOstatniMNKdyzJe();
    TJinyPozemekMN* SmazanyJinyPozemekMN();
    TJinyPozemekMN* SmazanyJinyPozemekMNKdyzJe();
    TPorostniSkupina* PorostniSkupina();
    TBezlesi* Bezlesi();
    TJinyPozemek* JinyPozemek();
    TOstatni* Ostatni();
    TPorostniSkupina* PorostniSkupinaDlePoradi(int i);
    TBezlesi* BezlesiDlePoradi(int i);
    TJinyPozemek* JinyPozemekDlePoradi(int i);
    TOstatni* OstatniDlePoradi(int i);

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    fw::CompactString por_;
};

class TPorostniSkupina : public TLesniPlosnyPrvek {
    FP_CLASS(TPorostniSkupina, TLesniPlosnyPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
    bool AtributyOchrany() const override { return true; }
public:
    TPorostniSkupina();

    fw::CompactString PSK_Nactene;
    fw::CompactString HOSP_TVAR;
    fw::CompactString TER_TYP;
    fw::CompactString Terenni_skupina;
    std::int32_t PRIB_VZD = 0;  // (beside the other integers: no padding)
    std::int32_t Uzivatel = 0;
    std::int32_t OLHi = 0;
    std::int32_t HOSP_ZP = 0;
    fw::CompactString PSK_TEXT;
    std::int32_t SRAFA = 0;
    std::int32_t ZPUSOB_P0135 = 0;
    double Proc_P0135 = 0;
    double ProcTO_P0135 = 0;
    fw::CompactString StareOzn;
    fw::CompactString Face;
    fw::CompactString BotanLok;
    fw::CompactString SegmVyv;
    fw::CompactString TypManag;
    double TO_P_P0135 = 0;
    // The felling map's other intervention areas (not published).
    double PlochaTV_P0135 = 0;
    double PlochaPRO_P0135 = 0;
    double PlochaTV_PRO_P0135 = 0;
    double PlochaPomRek_P0135 = 0;
    fw::CompactString TxtNepis;
    fw::CompactString DAN;  // written upper-cased through the property

    const fw::CompactString& GetPSK() const { return psk_; }
    // Normalised; inside a set a mark another group of the set already has
    // is refused (32 beeps and a message), the group stays as it was.
    void SetPSK(const std::string& psk);
    // A value up to 0.001 is ignored, else it becomes the own area.
    void SetPSK_P(double plocha);
    std::string CeleOznaceni();
    std::string CeleOznaceniKratce();
    std::string PSKzEtazi3();
    std::string PSKzEtaziProKont1();
    std::string STAN_RADA() const;
    std::int32_t CelZakmZEtazi();
    double PSK_PzEtaz_PP();
    // The owning stand's owner code and kind.
    std::int32_t MAJ_KOD();
    std::int32_t MAJ_DRUH();
    // The sections of PSK_TEXT: the note, "NMD:" and "DTO:".
    bool JePritomenNMD_DTO() const;
    std::string Poznamka_Text() const;
    std::string NMD_Text() const;
    std::string DTO_Text() const;

    TEtazMN* EtazMN();
    TEtazMN* EtazMNKdyzJe();
    TEtazMN* SmazanyEtazMN();
    TEtazMN* SmazanyEtazMNKdyzJe();
    TCastParcelyMN* CastParcelyMN();
    TEtaz* Etaz();
    TEtaz* EtazDlePoradi(int i);
    TCastParcely* ZajistiCastParcely();

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    fw::CompactString psk_;
};

class TEtaz : public TLesniPrvek {
    FP_CLASS(TEtaz, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    TEtaz();

    // (The fields are ordered so that none leaves padding before the next:
    // HS fills the end of the base, the integers go in pairs and the
    // switches together.)
    std::int32_t HS = 0;
    fw::CompactString ETAZ_nactene;
    double ETAZ_PP = 0;
    double ETAZ_PS = 0;
    std::int32_t OBMYTI = 0;
    std::int32_t OBN_DOBA = 0;
    std::int32_t POC_OBNOVY = 0;
    std::int32_t VEK = 0;
    std::int32_t ZAKM = 0;
    std::int32_t M_Z_ZASOBY = 0;
    std::int32_t KVAL_HS = 0;
    std::int32_t Rok_zjisteni_zasoby = 0;
    bool ETAZ_PSMenit = false;
    bool PRO_PMenit = false;
    bool TV_PMenit = false;
    bool TO_PMenit = false;
    bool PlochaZalesneniMenit = false;
    fw::CompactString HOSP_TV;
    double PRO_P = 0;
    fw::CompactString PRO_NAL;
    std::int32_t PRO_POC = 0;
    std::int32_t TV_POC = 0;
    double TV_P = 0;
    fw::CompactString TV_NAL;
    double TO_P = 0;
    fw::CompactString EKOL_HOD;
    fw::CompactString STR_VRS;
    double TVYB_P = 0;
    fw::CompactString TVYB_NAL;
    std::int32_t ZP_TEZ_ST = 0;
    std::int32_t TER_TYP_ST = 0;
    std::int32_t NALEH_ST = 0;
    std::int32_t M_TEZ_PROC = -1;  // -1: read as PROC_HS
    fw::CompactString ChybaHSDleMrv;
    double Podil_TO_P = 0;
    fw::CompactString ODVOZ_TEZ;
    std::int32_t MZDi = 0;
    std::int32_t MZD = 0;
    fw::CompactString TO_NAL;     // read without spaces
    fw::CompactString TO_DUVOD;   // read without spaces
    fw::CompactString TO_ZPUSOB;  // read without spaces, "0" as empty
    fw::CompactString ZAL_DRUH = "-";
    double ZalPUlozena = 0;  // the stored afforestation area (ZAL_P_KEV)

    const fw::CompactString& GetETAZ() const { return etaz_; }
    void SetETAZ(const std::string& etaz);
    void SetETAZ_XML(const std::string& etaz);
    std::string CeleOznaceni();
    TPorostniSkupina* OwnerPorostniSkupina();

    std::string ZAL_DRUH_Cteni();
    void SetZAL_DRUH(const std::string& druh);
    double ZAL_P();
    void SetZAL_P(double plocha);
    double ZAL_P_KEV();
    std::string ODVOZ_TEZ_Cteni();
    std::int32_t ZAKM_XML();
    std::string PopisZast();
    std::string PopisBonVekZakmZast();
    std::int32_t IEtaze();
    std::string DrevinaSMaxZast();
    std::int32_t PocetRadkuDrevVcetnePoskozeni();
    std::int32_t PocetPoskozeniVEtazi();
    // The percentage of the regeneration felling of the management set;
    // computed with the stock values.
    std::int32_t PROC_HS();
    std::int32_t M_TEZ_PROC_Cteni();

    // --- stock and felling sums of the species rows (E_LesOddZasoby.cpp)
    std::int32_t Etaz_ZAS_CELK();
    std::int32_t ZastoupeniDrevin();
    std::int32_t ZastoupeniDrevinZal();
    std::int32_t Etaz_ZAS_HA();
    std::int32_t Etaz_OBJ_SOUS();
    std::int32_t EtazN_ObjemHaTV();
    std::int32_t Etaz_TV();
    std::int32_t Etaz_TO();
    std::int32_t EtazZAS_CELzeZASTaZAKM();
    double RedukovanaPlochaT0();
    double RedukovanaPlochaEtDleZasoby();
    double PocitaneZakmeneniFlo();
    std::int32_t PocitaneZakmeneniInt();
    std::int32_t NejmensiTabulkovaZasoba();
    std::int32_t DruhVykonu();
    std::int32_t VekovyStupen() const;
    bool JeIndex_vxyz() const;

    // --- soil-improving species and intervention codes (E_LesOddMZD.cpp)
    std::int32_t MZDzeZales();
    std::string VsechnyMZDr();
    std::int32_t MZDDleHS();
    bool MusiBytMZD();
    bool MusiBytDTO();
    std::int32_t MZDi_Cteni() const { return MZD == -1 ? 0 : MZD; }
    std::string MZDs() const;
    void SetMZDs(const std::string& text);
    std::string MZD_xml();
    std::string ZAL_DRUH_Vresna();
    std::string ZAL_DRUH_xml();
    void SetZAL_DRUH_xml(const std::string& druh);
    std::string ZAL_P_xml();
    std::string HS_nazev();

    // Balancing of the afforestation rows against the storey's area.
    void DorovnejZAL_DR_P();
    void DorovnejZAL_P();
    // Takes an afforestation row out of its set (see OdeberRadek).
    void OdeberZalesneni(TZalesneni* radek);

    TDrevinaMN* DrevinaMN();
    TDrevinaMN* DrevinaMNKdyzJe();
    TZalesneniMN* ZalesneniMN();
    TZalesneniMN* SmazanyZalesneniMN();
    TZalesneniMN* SmazanyZalesneniMNKdyzJe();
    TDrevinaMN* SmazanyDrevinaMN();
    TDrevinaMN* SmazanyDrevinaMNKdyzJe();
    // The rows of the unit-wide management record that concern this storey.
    TRadekLHEvidenceMN* RadekLHEvidenceMN();
    TDrevina* Drevina();
    TZalesneni* Zalesneni();
    TDrevina* DrevinaDlePoradi(int i);
    TZalesneni* ZalesneniDlePoradi(int i);

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    fw::CompactString etaz_;
};

class TDrevina : public TLesniPrvek {
    FP_CLASS(TDrevina, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    std::int32_t ZAST = 0;
    std::int32_t TLOUSTKA = 0;
    std::int32_t VYSKA = 0;
    std::int32_t POCET_KMENU = 0;
    // (The integers are kept in pairs between the wider fields: a species
    // row is the most numerous element, and a hole costs its bytes in each.)
    std::int32_t PROC_SOUS = 0;
    double VYCETNI_ZAKLADNA = 0;
    fw::CompactString VYB_STR;
    fw::CompactString DR_PUVOD;
    fw::CompactString DR_KVAL;
    double Vi = 0;
    std::int32_t METODA_ZJISTENI_PRIRUSTU = 0;
    std::int32_t POC_JEHL = 0;
    double PLOCHA_DREVINY = 0;
    fw::CompactString ZPZADZAS;
    fw::CompactString DR_STAV_ZPRAC;
    fw::CompactString ZpZadTV;
    fw::CompactString TV_STAV_ZPRAC;
    fw::CompactString ZpZadTO;
    fw::CompactString TO_STAV_ZPRAC;
    std::int32_t N_ProcentoTV = 0;
    std::int32_t DR_TVYB = 0;
    std::int32_t Volny = 0;
    std::int32_t HK = 0;
    fw::CompactString ZDR_REP;
    bool JedinaProTO_P = false;
    bool JedinaProTV_P = false;
    std::int32_t BON_A = 0;
    fw::CompactString GEN_KLAS;
    std::int32_t BON_R = 0;
    std::int32_t DR_CBP = 0;
    fw::CompactString IMISE;
    // Stock values with bark, m3 (read through the without-bark switch).
    std::int32_t ZasTabHa = 0;
    std::int32_t ZasHa = 0;
    std::int32_t ZasCel = 0;
    std::int32_t ObjemHaTV = 0;
    std::int32_t TV = 0;
    std::int32_t TO = 0;

    const fw::CompactString& GetDR_ZKR() const { return drZkr_; }
    std::string DR_ZKR();
    // Upper-cased, without spaces, padded to three characters.
    void SetDR_ZKR(const std::string& zkratka);
    bool Jehlicnaty() const;
    std::string CeleOznaceni();
    TEtaz* OwnerEtaz();

    // The stock value as read (without bark while the switch is on) and as
    // written (converted back to with bark).
    std::int32_t CtiZasobu(std::int32_t sKurou) const;
    std::int32_t ZasobaSKurou(std::int32_t hodnota) const;

    // Whether a thinning value was entered by hand.
    bool MamodrouBarvuVProbirkach();

    // --- stock, volume and site class (E_LesOddZasoby.cpp)
    std::int32_t DR_KOD();
    double HMOT();
    double HMOT_vratTab();
    std::int32_t VypoctenaTabulkovaZasoba();
    double StihlKoef() const;
    double RedukovanaPlochaDrDleZasoby();
    double RedukovanaPlochaDrevT0();
    std::int32_t ZastoupenizRedukPl();
    std::int32_t DR_ZAS_CELzeZASTaZAKM();
    std::int32_t SpocteneDR_TO();
    std::int32_t OBJ_SOUS() const;
    void SetOBJ_SOUS(std::int32_t objem);
    void SetBON_A(std::int32_t bonita);
    std::int32_t BON_RVyhl();
    void SetBON_RVyhl(std::int32_t bonitaR);
    std::int32_t BON_R_Cteni();
    bool BON_AvRozsahu();
    std::string GEN_KLAS_Cteni();
    bool DR_ZKRvPoradku();
    std::int32_t VYB_STRInt() const;
    void SetVYB_STRInt(std::int32_t hodnota) { VYB_STR = std::to_string(hodnota); }

    // --- names (E_LesOddKody.cpp)
    std::string DR_NAZ();
    std::string Nazev_nemecky();
    std::string Zkratka_nebo_Nazev_nemecky();
    std::int32_t Cislo_SLHP();
    // The stored zone without blanks (the field is rewritten so, not marked
    // edited); "01" reads "0/1".
    std::string IMISE_Cteni();
    void SetIMISE(const std::string& imise);
    std::string Poskozeni_Slovne_Prelamane();
    std::string Poskozeni_Ciselne_Prelamane();

    TPoskozeniMN* PoskozeniMN();
    TPoskozeniMN* PoskozeniMNKdyzJe();
    TPoskozeniMN* SmazanyPoskozeniMN();
    TPoskozeniMN* SmazanyPoskozeniMNKdyzJe();
    TPoskozeni* Poskozeni();
    TPoskozeni* PoskozeniDlePoradi(int i);

    bool MaSmazany() override;
    TLesniMnozina* SmazanaDvojce(TLesniMnozina* ziva) override;

private:
    fw::CompactString drZkr_;
};

class TPoskozeni : public TLesniPrvek {
    FP_CLASS(TPoskozeni, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    std::int32_t POSKOZ_R = 0;
    std::int32_t POSKOZ_ST = 0;
    std::int32_t GetPOSKOZ_D() const { return poskozD_; }
    void SetPOSKOZ_D(std::int32_t druh);
    // round(POSKOZ_R / 10), 0 read as 1; the write stores ×10.
    std::int32_t POSKOZ_R10() const;
    void SetPOSKOZ_R10(std::int32_t hodnota) { POSKOZ_R = hodnota * 10; }
    std::string POSKOZ_Slovne();
    std::string POSKOZ_ciselne() const;
    std::string CeleOznaceni();
    TDrevina* OwnerDrevina();

private:
    std::int32_t poskozD_ = 0;
};

class TZalesneni : public TLesniPrvek {
    FP_CLASS(TZalesneni, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    std::string ZAL_DRUH;
    double ZAL_P = 0;
    std::int32_t ZAL_DR_P = 0;
    std::int32_t ZpZadZal = 0;
    const std::string& GetZAL_DR() const { return zalDr_; }
    std::string ZAL_DR() const;
    void SetZAL_DR(const std::string& zkratka);
    bool Jehlicnaty() const;
    std::string CeleOznaceni();
    TEtaz* OwnerEtaz();

private:
    std::string zalDr_;

public:
    bool ZAL_DRjeMelioracni();
    bool ZAL_DRvPoradku();
    std::string ZAL_DR_zkratka_nebo_nazev_nemecky();
};

class TKategorie1 : public TLesniPrvek {
    FP_CLASS(TKategorie1, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    std::string KATEGORIE;
    std::int32_t KAT_SPEC();
    std::string CeleOznaceni();
    TPorost* OwnerPorost();
};

class TZvlSt : public TLesniPrvek {
    FP_CLASS(TZvlSt, TLesniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
public:
    bool Z_Porostu = false;
    const std::string& GetZVL_STATUT() const { return zvlStatut_; }
    void SetZVL_STATUT(const std::string& kod);
    // "29" read as "53" unless the unit is exported for the customer.
    std::string ZVL_STATUT_P();
    // Empty when an earlier row of the stand has the same ZVL_STATUT_P.
    std::string ZVL_STATUT_XML();
    std::int32_t CisloZvlStInduktDopredu() const;
    std::string CeleOznaceni();
    TPorost* OwnerPorost();

private:
    std::string zvlStatut_;
};

class TOrg_Uroven : public TLesniPrvek {
    FP_CLASS(TOrg_Uroven, TLesniPrvek)
public:
    std::int32_t ORG_UROVEN = 0;
    std::string CeleOznaceni();
    TPorost* OwnerPorost();
};

class TBezlesi : public TLesniPlosnyNeporostniPrvek {
    FP_CLASS(TBezlesi, TLesniPlosnyNeporostniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
    bool AtributyOchrany() const override { return true; }
public:
    std::string BZL_VYUZ;
    std::int32_t GetBZL() const { return cislo_; }
    void SetBZL(std::int32_t cislo);
    std::string CeleOznaceni();
    std::string SLT_BZL() const;

private:
    std::int32_t cislo_ = 0;
};

class TJinyPozemek : public TLesniPlosnyNeporostniPrvek {
    FP_CLASS(TJinyPozemek, TLesniPlosnyNeporostniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
    bool AtributyOchrany() const override { return true; }
public:
    std::string JP_PUPFL;
    std::string JP_VYUZ;
    std::string DRUH_POZ;
    std::int32_t GetJP() const { return cislo_; }
    void SetJP(std::int32_t cislo);
    std::string CeleOznaceni();

private:
    std::int32_t cislo_ = 0;
};

class TOstatni : public TLesniPlosnyNeporostniPrvek {
    FP_CLASS(TOstatni, TLesniPlosnyNeporostniPrvek)
protected:
    std::span<const char* const> SeznamAtributu() const override;
    bool AtributyOchrany() const override { return true; }
public:
    std::string OST_VYUZ;
    std::string DRUH_POZ;
    std::int32_t GetOST() const { return cislo_; }
    void SetOST(std::int32_t cislo);
    std::string CeleOznaceni();

private:
    std::int32_t cislo_ = 0;
};

class TCastParcely : public TLesniPlosnyPrvek {
    FP_CLASS(TCastParcely, TLesniPlosnyPrvek)
public:
    std::string PAR_SKU_KN;
    std::string PAR_CIS;
    std::string PAR_POD;
    std::string PAR_DIL;
    double CP_P0r = 0;
    std::string CP_CAST;
    std::string DRUH_POZ;
};

class TNasobny_LongInt : public TObecnyLesniPrvek {
    FP_CLASS(TNasobny_LongInt, TObecnyLesniPrvek)
public:
    std::int32_t GetCISLO_LongInt() const { return cislo_; }
    // Renames the row "<prefix> <value>", then stores the value.
    void SetCISLO_LongInt(std::int32_t cislo);

private:
    std::int32_t cislo_ = 0;
};

class TNasobny_Vlastnik : public TObecnyLesniPrvek {
    FP_CLASS(TNasobny_Vlastnik, TObecnyLesniPrvek)
public:
    std::int32_t GetCISLO_TEL() const { return cislo_; }
    void SetCISLO_TEL(std::int32_t cislo);

private:
    std::int32_t cislo_ = 0;
};

// A description block of the old plan records: nine texts, the first the header.
class TOwPopisText : public TOwnerEntity {
    FP_CLASS(TOwPopisText, TOwnerEntity)
public:
    std::vector<std::string> Texty = std::vector<std::string>(9);
    // The number in characters 9 to 11 of the header; its character 12.
    std::int32_t ODD() const;
    std::string PORDIL() const;
};

// Registered subclasses of the levels: the names under which model files
// and scripts create them.
#define FP_TRIDA_MOJE(Moje, Zaklad) \
    class Moje : public Zaklad {    \
        FP_CLASS(Moje, Zaklad)      \
    };
FP_TRIDA_MOJE(TLHCMoje, TLHC)
FP_TRIDA_MOJE(TOddeleniMoje, TOddeleni)
FP_TRIDA_MOJE(TDilecMoje, TDilec)
FP_TRIDA_MOJE(TPorostMoje, TPorost)
FP_TRIDA_MOJE(TPorostniSkupinaMoje, TPorostniSkupina)
FP_TRIDA_MOJE(TEtazMoje, TEtaz)
#undef FP_TRIDA_MOJE

// A deleted twin (a set named "Smazany..."): never walked.
bool JeSmazanaDvojce(const TElement* prvek);

// The label of a set member: its name without the set's prefix and one blank.
std::string StitekPrvku(TElement* prvek);

// --- Code look-ups of the plan tree ------------------------------------------------------

// The name of a code in a table of the element's code-list hub (the result
// field of the row whose key field holds the code, or the hub's marker
// text); empty without a hub.
std::string NazevZCiselniku(TObecnyLesniPrvek& prvek, TabulkaCiselniku tabulka, std::string_view kod,
                            std::string_view klic = "Kod", std::string_view vysledek = "POPIS");

// The numeric species code ("NKOD" of the species table, blanks removed, "0"
// when empty); -1 when that is no integer (a marker of a missing code).
std::int32_t NumerickyKodDreviny(const TTabulka& tabulkaDrevin, std::string_view zkratka);
// The mean tree volume (m3) of the volume function of the species' group
// (by its numeric code) for the mean diameter d (cm) and height h (m); 0
// when d or h is below 7.
double HmotaStromuDleSkupiny(const TTabulka& tabulkaDrevin, std::string_view zkratka, int d, int h);
// The same by the numeric species code.
double HmotaStromuDleKodu(std::int32_t kodDreviny, int d, int h);

// A stored urgency code ("0".."5") in the XML scale and in the management
// scale; any other text gives an empty text.
std::string NalehavostXml(std::string_view ulozena);
std::string NalehavostHosp(std::string_view ulozena);

// The table stock of a species row recomputed into ZAS_TAB_HA (the hook of
// PrepocitejTabulkoveZasoby; other elements are passed over).
void PrepocitejTabulkovouZasobu(TObecnyLesniPrvek& prvek);

}  // namespace forest
