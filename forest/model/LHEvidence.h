#pragma once
// The management record of a forest unit: one row per activity done on a
// stand part, the rows of a storey, and the month-by-month balance of
// bark-beetle wood for a year.
#include <cstdint>
#include <string>

#include "forest/base/ELesObec.h"
#include "forest/base/Lescisel.h"

namespace forest {

class TRadekLHEvidenceMN;

enum TtrideniEvidence : std::uint8_t { EvDlePSK, EvDleDatumu, EvDleCasuZadani };
FP_ENUM(TtrideniEvidence, "TtrideniEvidence", "EvDlePSK", "EvDleDatumu", "EvDleCasuZadani")

class TRadekLHEvidence : public TObecnyLesniPrvek {
    FP_CLASS(TRadekLHEvidence, TObecnyLesniPrvek)
public:
    std::int32_t ODD = 0;
    std::string DIL;
    std::string POR;
    std::string PSKUlozene;
    std::string ETAZUlozene;
    std::int32_t MAJ_KOD = 0;
    std::int32_t MAJ_DRUH = 0;
    std::int32_t CisloDokladu = 0;
    std::string DruhUkonu;
    std::int32_t DruhPohybu = 0;
    std::int32_t Vykon = 0;
    std::int32_t PodVykon = 0;
    std::int32_t Rok = 0;
    std::int32_t Mesic = 0;
    std::int32_t Den = 0;
    std::string Drevina;
    std::string JeMZD;
    std::int32_t RokZadani = 0;
    std::int32_t MesicZadani = 0;
    std::int32_t DenZadani = 0;
    std::int32_t ZadaniHodina = 0;
    std::int32_t ZadaniMinuta = 0;
    std::int32_t ZadaniVterina = 0;
    double Plocha = 0;
    double Mnozstvi = 0;
    std::string Poznamka;
    std::int32_t PrirustekHoliny = 0;

    // The stand-group mark normalised; the storey normalised, taken from
    // the part of the group mark before '/' when no storey is stored.
    std::string PSK() const;
    std::string ETAZ() const;
    // ODD padded with blanks to 4, then DIL, POR, PSK and ETAZ.
    std::string OddDilPorPskEt() const;
    // The same padded with '-' (the key of the storey's rows).
    std::string OddDilPorPskEtMinus() const;
    std::string VykPodvykDat() const;
    std::string RokMesicVykon() const;
    std::string CasZadani() const;
    std::int32_t Kod() const { return Vykon * 1000 + PodVykon; }
    // The activity's name and hatching from the activity code table of the
    // set holding the row ("*" hatching without a table); empty outside a set.
    std::string NazevCinnosti();
    std::string Srafa();

    // A row the record facade created because the storey had none is a
    // phantom (no data; savers and the change test pass it over) until a
    // value is written into it by name.
    bool JeFantom() override { return naZadost_; }
    void OznacNaZadost() { naZadost_ = true; }
    bool SetPropertyValue(std::string_view name, std::string_view text) override;

private:
    bool naZadost_ = false;
};

// The month of a balance: index 0 carried over from earlier years, 1 to 12
// the months.
class TMesicKurovce : public TObecnyLesniPrvek {
    FP_CLASS(TMesicKurovce, TObecnyLesniPrvek)
public:
    std::int32_t KonecnyStav = 0;
    std::int32_t Prirustek = 0;
    std::int32_t Ubytek = 0;
};

class TMesicKurovceMN : public TLesniMnozina {
    FP_CLASS(TMesicKurovceMN, TLesniMnozina)
public:
    // Created with its 13 months.
    TMesicKurovceMN();
    TMesicKurovce* Mesic(int i) const;
    // The year the months were computed for; 0 none yet.
    std::int32_t Rok = 0;
};

class TRadekLHEvidenceMN : public TLesniMnozina {
    FP_CLASS(TRadekLHEvidenceMN, TLesniMnozina)
public:
    TRadekLHEvidenceMN();
    ~TRadekLHEvidenceMN() override;
    TRadekLHEvidence* RadekLHEvidence() const { return dynamic_cast<TRadekLHEvidence*>(AktualniPrvek()); }

    TtrideniEvidence Druhtrideni = EvDlePSK;
    // The activity code table (fields "Kod", "POPIS", "SRAFA"); none unless
    // the code that fills the record attaches one.  Shared by the storeys'
    // sets taken from the unit-wide set.
    TTabulka TabulkaCinnosti;
    // The month set (created on demand by MesiceKurovce; not a member).
    TMesicKurovceMN* MesiceMN() const { return mesice_; }
    TMesicKurovceMN* ZajistiMesice();

private:
    TMesicKurovceMN* mesice_ = nullptr;
};

// The bark-beetle balance of the year over the rows of the set: recomputed
// when the month set holds another year.
TMesicKurovceMN* MesiceKurovce(TRadekLHEvidenceMN* mnozina, std::int32_t rok);

}  // namespace forest
