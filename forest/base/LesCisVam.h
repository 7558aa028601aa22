#pragma once
// The code-list container of a forest unit (TCiselVamir): the code lists a
// unit carries as forest elements besides the code tables of the hub
// (Lescisel.h) — the management-set decision tables (LesCisVamMrv.h), the
// management-set codes and their MZD shares, organisation units, SCHU codes,
// forest managers, cadastral units, the owner register (LesMajetky.h) and
// the decision types of documents.  Every forest element reaches it through
// ciselVamirOwnEnt; scripts reach the rows by property name.
#include <cstdint>
#include <string>
#include <string_view>

#include "forest/base/ELesObec.h"
#include "forest/base/LesCisVamMrv.h"
#include "forest/base/LesMajetky.h"

namespace forest {

class TCiselnikyKPV;

// --- Rows --------------------------------------------------------------------------------------

// A management-set code.
class TCisHs : public TObecnyLesniPrvek {
    FP_CLASS(TCisHs, TObecnyLesniPrvek)
public:
    std::int32_t CISLO_HS = 0;     // management-set number
    std::string NAZEV_HS;
    std::int32_t HOSP_ZP = 0;      // management method
    std::int32_t OBMYTI = 0;       // rotation period in years
    std::int32_t OBN_DOBA = 0;     // regeneration period in years
    std::int32_t MZD = 0;          // %
    std::int32_t POC_PROR = 0;     // age at which cleaning starts
    std::int32_t POC_PROB = 0;     // age at which thinning starts
    std::int32_t POC_MYTKLID = 0;
    std::string ODVOZ_TEZ;

    // (OBMYTI - OBN_DOBA div 2) div 10 * 10 + 1: rotation 110, period 30 give 91.
    std::int32_t POC_OBNOVY() const;
};

// The MZD share (minimum share of soil-improving and stabilising species) of
// a management set for species and forest types; DR_ZKR and LT_SLT may hold
// several values separated by "$" until the set is expanded.
class TMZDHospSoub : public TObecnyLesniPrvek {
    FP_CLASS(TMZDHospSoub, TObecnyLesniPrvek)
public:
    std::int32_t CISLO_HS = 0;
    std::int32_t MZD = 0;
    std::string DR_ZKR;  // species
    std::string LT_SLT;  // forest types or type groups

    // CISLO_HS padded with "0" to 5 characters, LT_SLT padded with blanks to 3.
    std::string CISLOHS_LTSLT() const;
};

// A decision type of documents.
class TTypRozhodnuti : public TObecnyLesniPrvek {
    FP_CLASS(TTypRozhodnuti, TObecnyLesniPrvek)
public:
    std::string Typ_Dokum;
    std::string Kod;
    std::string Popis;
    // Typ_Dokum followed by Kod, blanks removed.
    std::string JedinecnyTyp() const;
};

class TKodPopis : public TObecnyLesniPrvek {
    FP_CLASS(TKodPopis, TObecnyLesniPrvek)
public:
    std::string Kod;
    std::string Popis;
};

// An organisation unit.
class TOrgUr : public TKodPopis {
    FP_CLASS(TOrgUr, TKodPopis)
};

// A selectable text.
class TVybText : public TObecnyLesniPrvek {
    FP_CLASS(TVybText, TObecnyLesniPrvek)
public:
    std::string VybTxt;
};

class TCisSCHU : public TObecnyLesniPrvek {
    FP_CLASS(TCisSCHU, TObecnyLesniPrvek)
public:
    std::int32_t SCHU_KOD = 0;
    std::string SCHU_NAZEV;
    std::string SCHU_SML;
    std::string SCHU_POPIS;
};

// A forest manager.
class TOLH : public TObecnyLesniPrvek {
    FP_CLASS(TOLH, TObecnyLesniPrvek)
public:
    std::string KOD;
    std::string JMENO;
    std::string OKR_URAD;
    std::string CIS_LIC;  // licence number
    // The company or birth number of the manager's row, kept as read from the
    // management-set table so that writing the row back keeps it.
    std::string ICO_RC;
};

// A stand that changes its owner.
class TTransforDleMajitele : public TObecnyLesniPrvek {
    FP_CLASS(TTransforDleMajitele, TObecnyLesniPrvek)
public:
    std::int32_t ODD = 0;
    std::string DIL;
    std::string POR;
    std::int32_t MAJ_DRUH = 0;
    std::int32_t MAJ_KOD = 0;
    std::int32_t Zmena = 0;  // change kind: 0 none, 1 new, 2 to be deleted

    // The change kind as its text ("nezmenilse", "bylNoveZaveden", "BudeSmazan").
    std::string GetZmena_nazev() const { return TextTypuZmeny(Zmena); }
    void SetZmena_nazev(const std::string& text) { Zmena = KodTypuZmeny(text); }
    // MAJDR:<kind>MAJKOD:<code> por:"<ODD><DIL><POR>"
    std::string celeOzn() const;
    // ODD + 10000, DIL and POR: a sort key ("10005A1").
    std::string OddDilPor() const;
};

// --- Sets --------------------------------------------------------------------------------------

#define FP_MNOZINA_CISELNIKU(Mnozina)          \
    class Mnozina : public TLesniMnozina {      \
        FP_CLASS(Mnozina, TLesniMnozina)        \
    public:                                     \
        Mnozina();                              \
    };
FP_MNOZINA_CISELNIKU(TCisHsMN)
FP_MNOZINA_CISELNIKU(TTypRozhodnutiMN)
FP_MNOZINA_CISELNIKU(TKodPopisMN)
FP_MNOZINA_CISELNIKU(TVybTextMN)
FP_MNOZINA_CISELNIKU(TCisSCHUMN)
FP_MNOZINA_CISELNIKU(TOLHMN)
FP_MNOZINA_CISELNIKU(TTransforDleMajiteleMN)
#undef FP_MNOZINA_CISELNIKU

class TMZDHospSoubMN : public TLesniMnozina {
    FP_CLASS(TMZDHospSoubMN, TLesniMnozina)
public:
    TMZDHospSoubMN();
    // Every row whose DR_ZKR or LT_SLT holds several values separated by "$"
    // (and every other row too) is replaced by one row per pair of a species
    // and a forest type, named the row's name + "_" + species + "_" + type.
    void RozvinKombinace();
};

class TOrgUrMN : public TKodPopisMN {
    FP_CLASS(TOrgUrMN, TKodPopisMN)
public:
    TOrgUrMN();
};

// Three lists of selectable texts; carried in model files.
class TPoznNmdDto : public TObecnyLesniPrvek {
    FP_CLASS(TPoznNmdDto, TObecnyLesniPrvek)
public:
    TPoznNmdDto();
    // A list of selectable texts added while a list made by the constructor
    // is still empty takes that list's place, so that an element read back
    // from a model file holds the file's three lists and no more.
    void AddElement(TElement* element) override;

private:
    fw::Weak<TVybTextMN> vychozi_[3];
};

// --- The container ---------------------------------------------------------------------------------

class TCiselVamir : public TObecnyLesniPrvek {
    FP_CLASS(TCiselVamir, TObecnyLesniPrvek)
public:
    // Creates the sets, in this order, as members.
    TCiselVamir();
    ~TCiselVamir() override;

    // The customer-schema look-ups, when attached (not owned; the holder
    // detaches them before they go).
    TCiselnikyKPV* CiselnikyKPV() const { return kpv_; }
    void PripojCiselnikyKPV(TCiselnikyKPV* ciselniky) { kpv_ = ciselniky; }

    // The sets; a decision table is null while its file could not be loaded.
    THospSoubMrvMN* HospSoubMrvMN() const { return hospSoubMrv_.get(); }
    TLesTypMrvMN* LesTypMrvMN() const { return lesTypMrv_.get(); }
    TDrKtgMrvMN* DrKtgMrvMN() const { return drKtgMrv_.get(); }
    TSpecPodHSMrvMN* SpecPodHSMrvMN() const { return specPodHSMrv_.get(); }
    TProbirkaMrvMN* ProbirkaMrvMN() const { return probirkaMrv_.get(); }
    TCisHsMN* CisHsMN() const { return cisHs_.get(); }
    TMZDHospSoubMN* MZDHospSoubMN() const { return mzd_.get(); }
    // Organisation units of level 1..3 ("OrgUr1MN" .. "OrgUr3MN").
    TOrgUrMN* OrgUrMN(int uroven) const;
    TCisSCHUMN* CisSCHUMN() const { return schu_.get(); }
    // The forest managers (created again when gone).
    TOLHMN* SeznamOLH();
    TKodPopisMN* KatastryMN() const { return katastry_.get(); }
    TmajetkyMN* MajetkyMN() const { return majetky_.get(); }
    TTypRozhodnutiMN* TypyRozhodnutiMN() const { return typyRozhodnuti_.get(); }

    // Replaces the five decision tables (management-set rows, forest-type
    // rows, species and category rows, special conditions, management-set
    // codes) by those read from the model files of the management-set folder
    // ("HsMrv.Vmr", "LTMrv.Vmr", "DrKtgMrv.Vmr", "SpecPMrv.Vmr",
    // "CisHsMrv.Vmr").  A file that is missing (reported when asked) or
    // cannot be read, or holds another set, leaves its set null.
    void NactiRozhodovaciTabulky(std::string_view slozka, bool hlasitChybejici);
    // Stores the five decision tables in the same model files of the folder,
    // each with two numbered backups; a set that is missing is skipped and
    // leaves its file as it was.  Answers false when some file could not be
    // saved (the failure was reported; that file and its backups are as
    // they were, the others are saved).
    bool UlozRozhodovaciTabulky(std::string_view slozka);
    // The recommended treatment of a management set at an age: "t" and the
    // regeneration-felling percentage, "o", "v10" or "p1"; "neni soubor"
    // when the set is not among the management-set codes.
    std::string DoporucenyZasah(std::int32_t hs, std::int32_t vek);

private:
    TCiselnikyKPV* kpv_ = nullptr;
    fw::Weak<THospSoubMrvMN> hospSoubMrv_;
    fw::Weak<TLesTypMrvMN> lesTypMrv_;
    fw::Weak<TDrKtgMrvMN> drKtgMrv_;
    fw::Weak<TSpecPodHSMrvMN> specPodHSMrv_;
    fw::Weak<TProbirkaMrvMN> probirkaMrv_;
    fw::Weak<TCisHsMN> cisHs_;
    fw::Weak<TMZDHospSoubMN> mzd_;
    fw::Weak<TOrgUrMN> orgUr_[3];
    fw::Weak<TCisSCHUMN> schu_;
    fw::Weak<TOLHMN> olh_;
    fw::Weak<TKodPopisMN> katastry_;
    fw::Weak<TmajetkyMN> majetky_;
    fw::Weak<TTypRozhodnutiMN> typyRozhodnuti_;
};

// Fills the container's decision types from the table file (a Paradox table
// "CisDokum.DB": Typ_Dokum, Kod, Popis), one type per row; a type already
// present is skipped.  A table that cannot be read shows "Problémy v
// tabulce ..." with the step reached and keeps the types read so far.
void NactiTypyRozhodnuti(TCiselVamir* kontejner, std::string_view souborTabulky);

// Registers the classes that model files may hold.
void registerLesCisVam();

}  // namespace forest
