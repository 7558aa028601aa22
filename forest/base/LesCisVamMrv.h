#pragma once
// The management-set decision tables of a forest unit, as the management-set
// editor writes them into model files of the management-set folder:
//   - THospSoubMrv: a table row with the management-set number of each of the
//     21 forest-type columns;
//   - TLesTypMrv: the forest types (or two-character type groups) listed
//     under each column;
//   - TDrKtgMrv: which table row applies to a stand, chosen by its
//     categories, special statuses, nature-protection statuses and species;
//   - TSpecPodHSMrv: special conditions;
//   - TProbirkaMrv: thinning percentages by age for species under a condition.
// The code-list container (LesCisVam.h) holds one set of each.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "forest/base/ELesObec.h"

namespace forest {

inline constexpr int PocetSloupcuMrv = 21;

// --- Management-set rows -----------------------------------------------------------------

class THospSoubMrv : public TObecnyLesniPrvek {
    FP_CLASS(THospSoubMrv, TObecnyLesniPrvek)
public:
    std::int32_t CisRad1 = 0;  // row number

    // SlHospSoub0 .. SlHospSoub20.
    const std::string& SlHospSoub(int sloupec) const { return sloupce_.at(static_cast<std::size_t>(sloupec)); }
    void SetSlHospSoub(int sloupec, const std::string& text) { sloupce_.at(static_cast<std::size_t>(sloupec)) = text; }

    // The management-set number for column n: from column n down, the first
    // column that is not empty; column 0's text (possibly empty) when all
    // of them are.  Columns above 20 start at 20; a negative one gives "".
    std::string HodnotaSloupce(int sloupec) const;

private:
    std::array<std::string, PocetSloupcuMrv> sloupce_;
};

class THospSoubMrvMN : public TLesniMnozina {
    FP_CLASS(THospSoubMrvMN, TLesniMnozina)
public:
    THospSoubMrvMN();
    // The member index of the last row whose CisRad1 is n; -1 when none.
    int RadekPodleCisla(std::int32_t cislo);
    // The row at a member index; null outside the set or for another member.
    THospSoubMrv* Radek(int index);
};

// --- Forest-type rows ---------------------------------------------------------------------

class TLesTypMrv : public TObecnyLesniPrvek {
    FP_CLASS(TLesTypMrv, TObecnyLesniPrvek)
public:
    // SlLesTyp0 .. SlLesTyp20.
    const std::string& SlLesTyp(int sloupec) const { return sloupce_.at(static_cast<std::size_t>(sloupec)); }
    void SetSlLesTyp(int sloupec, const std::string& text) { sloupce_.at(static_cast<std::size_t>(sloupec)) = text; }

private:
    std::array<std::string, PocetSloupcuMrv> sloupce_;
};

class TLesTypMrvMN : public TLesniMnozina {
    FP_CLASS(TLesTypMrvMN, TLesniMnozina)
public:
    TLesTypMrvMN();
    // The column 0..20 that lists the forest type (blanks removed,
    // upper-cased; the last cell holding it wins), else the column listing
    // its first two characters; -1 when neither is listed or the code is
    // empty.
    int SloupecLesnihoTypu(std::string_view kod);
};

// --- Species and category rows ----------------------------------------------------------------

class TDrKtgMrv : public TObecnyLesniPrvek {
    FP_CLASS(TDrKtgMrv, TObecnyLesniPrvek)
public:
    std::int32_t CisRadku = 0;  // the management-set row that applies
    std::string Ktg_ZvlSt;      // "categories:statuses", each list separated by "/"
    std::string KtgMrv;         // categories separated by "/"
    std::string ZvlStMRV;       // special statuses separated by "/"
    std::string ZkrDrev;        // species separated by ","
    std::string DrevPodpur;     // supporting species separated by ","

    // The nature-protection columns, validated when written.
    enum SloupecOchrany : int { EVL, PO, CHKO, CHKO_Z, NP, NP_Z, NPP, NPR, PP, PR, SCHU, PocetOchran };
    const std::string& Ochrana(int sloupec) const { return ochrany_.at(static_cast<std::size_t>(sloupec)); }
    // Blanks removed and upper-cased; single-value columns take "", "V" or
    // digits, list columns "V" or digits and "/" ("\" read as "/", one
    // leading and one trailing "/" dropped).  Anything else shows a message
    // and leaves the old value; the answer says whether it was stored.
    bool NastavOchranu(int sloupec, std::string_view hodnota);
    void SetOchrana(int sloupec, const std::string& hodnota) { NastavOchranu(sloupec, hodnota); }

    // The species list (ZkrDrev, or DrevPodpur for supporting species), blanks
    // removed, has a piece equal to the species.
    bool ObsahujeDrevinu(std::string_view drevina, bool podpurna) const;

private:
    std::array<std::string, PocetOchran> ochrany_;
};

class TDrKtgMrvMN : public TLesniMnozina {
    FP_CLASS(TDrKtgMrvMN, TLesniMnozina)
public:
    TDrKtgMrvMN();
    // 3: categories and special statuses are matched together (Ktg_ZvlSt);
    // 2: separately.
    std::int32_t iKTGaZvlStDohromady = 3;
    bool GetKTGaZvlStDohromady() const { return iKTGaZvlStDohromady != 2; }
    void SetKTGaZvlStDohromady(bool spolu) { iKTGaZvlStDohromady = spolu ? 3 : 2; }
};

// --- Special conditions -------------------------------------------------------------------------

class TSpecPodHSMrv : public TObecnyLesniPrvek {
    FP_CLASS(TSpecPodHSMrv, TObecnyLesniPrvek)
public:
    std::int32_t ZastoupHS = 0;
    std::string MinZastoupHS;
    std::string UrciHS;
    std::string PodminHS;  // a condition text on the current record
};

class TSpecPodHSMrvMN : public TLesniMnozina {
    FP_CLASS(TSpecPodHSMrvMN, TLesniMnozina)
public:
    TSpecPodHSMrvMN();
};

// --- Thinning rows ---------------------------------------------------------------------------------

inline constexpr int PocetProcentTV = 19;

class TProbirkaMrv : public TObecnyLesniPrvek {
    FP_CLASS(TProbirkaMrv, TObecnyLesniPrvek)
public:
    std::string Drevina;   // species separated by ","
    std::string Podminka;  // a condition text on the current record

    // ProcTV1 .. ProcTV19: the percentage at age 5 * n + 5.
    std::int32_t ProcTV(int n) const { return procenta_.at(static_cast<std::size_t>(n - 1)); }
    void SetProcTV(int n, std::int32_t procento) { procenta_.at(static_cast<std::size_t>(n - 1)) = procento; }

    bool ObsahujeDrevinu(std::string_view drevina) const;
    // The percentage at an age: the columns' own values at 10, 15 .. 100;
    // between two columns the line through the column at or below the age
    // and the one before it, continued; ProcTV1 below 10; from 105 on
    // ProcTV19 (101 to 104 continue the last line).  Rounded halves to even.
    std::int32_t ProcentoPodleVeku(std::int32_t vek) const;

private:
    std::array<std::int32_t, PocetProcentTV> procenta_{};
};

class TProbirkaMrvMN : public TLesniMnozina {
    FP_CLASS(TProbirkaMrvMN, TLesniMnozina)
public:
    TProbirkaMrvMN();
};

// --- The felling-percentage table ---------------------------------------------------------------

// The regeneration-felling percentage by age, rotation and regeneration
// period is a mensuration table of the plan-tree library, which installs it
// at start-up.  Without it the percentage reads as 0.
using ProcentoObnovniTezbyFn = int (*)(int vek, int obmyti, int obnovniDoba);
void NastavProcentoObnovniTezby(ProcentoObnovniTezbyFn funkce);
int ProcentoObnovniTezbyZTabulky(int vek, int obmyti, int obnovniDoba);

}  // namespace forest
