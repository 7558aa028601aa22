#pragma once
// The management-set sets of the golden files (tests/programs/morvik/golden,
// made by hand from the overview layout): two code rows (rotation 100 with
// a regeneration period of 20, and one without a period), two forest-type
// rows, two decision rows and three species and category rows, the first
// with 45 characters of categories that wrap at the comma of position 20,
// the second with 143 characters of species that wrap too.
#include <string>

#include "forest/base/LesCisVam.h"
#include "forest/unit/E_lesCel.h"

namespace fptest {

template <class T>
T* novyRadekMrv(forest::TLesniMnozina* mnozina) {
    mnozina->NovyPrvekVzdy(std::to_string(mnozina->MemberCount()));
    return dynamic_cast<T*>(mnozina->AktualniPrvek());
}

inline void naplnMrv(forest::TCiselVamir& k) {
    auto* a = novyRadekMrv<forest::TCisHs>(k.CisHsMN());
    a->CISLO_HS = 13;
    a->NAZEV_HS = "kyselá stanoviště";
    a->HOSP_ZP = 2;
    a->OBMYTI = 100;
    a->OBN_DOBA = 20;
    a->POC_PROR = 10;
    a->POC_PROB = 25;
    a->MZD = 25;
    a->ODVOZ_TEZ = "A";
    auto* b = novyRadekMrv<forest::TCisHs>(k.CisHsMN());
    b->CISLO_HS = 101;
    b->NAZEV_HS = "exponovaná";
    b->HOSP_ZP = 3;
    b->POC_PROR = 5;
    b->POC_PROB = 20;
    b->POC_MYTKLID = 60;

    auto* lt1 = novyRadekMrv<forest::TLesTypMrv>(k.LesTypMrvMN());
    const char* typy[] = {"0X", "1A", "2B", "3K1", "", "5Č"};
    for (int c = 0; c < 6; ++c) lt1->SetSlLesTyp(c, typy[c]);
    novyRadekMrv<forest::TLesTypMrv>(k.LesTypMrvMN())->SetSlLesTyp(20, "4A2D");

    auto* hs1 = novyRadekMrv<forest::THospSoubMrv>(k.HospSoubMrvMN());
    hs1->CisRad1 = 1;
    for (int c = 0; c < 3; ++c) hs1->SetSlHospSoub(c, "13");
    hs1->SetSlHospSoub(3, "101");
    auto* hs2 = novyRadekMrv<forest::THospSoubMrv>(k.HospSoubMrvMN());
    hs2->CisRad1 = 12;
    hs2->SetSlHospSoub(20, "13");

    auto* d1 = novyRadekMrv<forest::TDrKtgMrv>(k.DrKtgMrvMN());
    d1->CisRadku = 1;
    d1->Ktg_ZvlSt = "21b:2/3/4,32a:16/17,10:1/2/3/4/5/6,32c:2/3/41";
    d1->ZkrDrev = "SM,BK,BŘ";
    auto* d2 = novyRadekMrv<forest::TDrKtgMrv>(k.DrKtgMrvMN());
    d2->CisRadku = 12;
    d2->Ktg_ZvlSt = "10";
    std::string dlouhy;
    for (int i = 0; i < 4; ++i)
        for (const char* dr :
             {"SM", "BK", "JD", "DB", "BO", "MD", "LP", "JV", "JS", "HB", "OL", "BŘ"})
            dlouhy += (dlouhy.empty() ? "" : ",") + std::string(dr);
    d2->ZkrDrev = dlouhy;
    novyRadekMrv<forest::TDrKtgMrv>(k.DrKtgMrvMN())->CisRadku = 3;
}

}  // namespace fptest
