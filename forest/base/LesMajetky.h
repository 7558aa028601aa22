#pragma once
// The owner register of a forest unit: one Tmajetky row per owner, each with
// the set of the owner's stands (TMajPoPorostech rows).  A stand belongs to
// the owner's forest manager (OLH_C) unless it is listed in one of up to
// three further manager lists of the owner, each with its own manager code
// (OLH1_C .. OLH3_C).  The manager lists hold the very rows of the stand set
// and are edited through text properties of stand designations separated by
// blanks (NamePorostuOLH1 .. NamePorostuOLH3).
//
// Owner rows hold personal data (birth numbers, addresses): nothing here
// writes them anywhere but into the published properties.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "forest/base/ELesObec.h"

namespace forest {

class TMajPoPorostechMN;

// --- Owner-to-stand rows -----------------------------------------------------------------

class TMajPoPorostech : public TObecnyLesniPrvek {
    FP_CLASS(TMajPoPorostech, TObecnyLesniPrvek)
public:
    std::int32_t MAJ_DRUH = 0;  // owner kind
    std::int32_t MAJ_KOD = 0;   // owner code
    std::int32_t ODD = 0;       // compartment
    std::string DIL;            // sub-compartment
    std::string POR;            // stand
    std::int32_t JP = 0;        // other-land number; 0 for a stand
    std::int32_t KU_KOD = 0;    // cadastral unit
    std::string OLH;            // manager code

    const std::string& GetPSK() const { return psk_; }
    // Stored with every blank removed.
    void SetPSK(const std::string& psk);
    // ODD DIL POR PSK, then JP when it is not 0 ("5A1", "5A 3"): the stand's
    // designation as the manager lists show it.
    std::string ODD_DIL_POR() const;

    // Compartment, sub-compartment and stand equal, the stand groups equal
    // once blanks are removed.
    bool JePorost(std::int32_t odd, std::string_view dil, std::string_view por, std::string_view psk) const;

private:
    std::string psk_;  // stand group
};

class TMajPoPorostechMN : public TLesniMnozina {
    FP_CLASS(TMajPoPorostechMN, TLesniMnozina)
public:
    TMajPoPorostechMN();
    // The last row of the stand; null when none.
    TMajPoPorostech* NajdiPorost(std::int32_t odd, std::string_view dil, std::string_view por,
                                 std::string_view psk);
};

// --- Owner rows ------------------------------------------------------------------------------

class Tmajetky : public TObecnyLesniPrvek {
    FP_CLASS(Tmajetky, TObecnyLesniPrvek)
public:
    Tmajetky();

    std::string MAJ_KOD_C = "99999";  // owner code
    std::string KU_KOD_C;
    std::string MAJ_NAZ_C;            // owner name
    std::string MAJ_DRUH_C = "0";     // owner kind
    std::string LV_C, PARCIS_C, PARPOD_C, PARDIL_C, PARVYM_C, DRUH_POZ_C, PUPFL_C;
    std::int32_t TEZB_VYP_C = 0;
    std::int32_t TEZB_MAX_C = 0;
    std::string RodneCis_C, JmePrijm_C, ICO_C, ObchodJm_C, Zastupce_C;
    std::int32_t PSC_C = 0;           // postal code
    std::string AdrObec_C, AdrUlice_C, AdrCDomu_C, Obec_C, OSTATNI_C;
    std::int32_t KOD_C = 0;
    std::int32_t DOPLKOD_C = 0;
    std::string CISJEDN_C, DATVYDANI_C, UZIVATEL_C, ZADATEL_C, CISORG_C;
    std::string OLH_C;                // the owner's forest manager (also ODB_SPR_C)
    std::string NAJDATE_C, NAJPLAT_C, CJ_ROZHOD_C, NAHRADA_C, POZN_C, UZIV_C, DOHODA_C,
        LES_URAD_nazev_C1, CjOU_C, JmePrijmZpln_C, PSCZpln_C, EMailZpln_C, ObecZpln_C, TelefonZpln_C,
        UliceZpln_C, CDomuZpln_C, FaxZpln_C, VPred_C, DnePred_C, PrilohyPred_C, ZastOU_C;
    std::int32_t TEZB_VYCH_C = 0;
    std::int32_t ZAS_CEL_C = 0;
    std::string PoznamkaDoMapy_C;
    std::string OLH1_C, OLH2_C, OLH3_C;  // managers of the three further lists

    // Areas: read rounded to 4 decimals (halves to even), stored as written.
    double GetLesniPoz_C() const;
    void SetLesniPoz_C(double plocha) { lesniPoz_ = plocha; }
    double GetJinePoz_C() const;
    void SetJinePoz_C(double plocha) { jinePoz_ = plocha; }

    // The code padded with "0" on the left to 10 characters.
    std::string MAJ_KOD_C0() const;
    // A long name in two pieces: the first 254 characters (the whole name
    // below 255), and the rest; writing the first sets the name, writing the
    // second appends to it.
    std::string GetMAJ_NAZ_C1() const;
    void SetMAJ_NAZ_C1(const std::string& nazev) { MAJ_NAZ_C = nazev; }
    std::string GetMAJ_NAZ_C2() const;
    void SetMAJ_NAZ_C2(const std::string& zbytek) { MAJ_NAZ_C += zbytek; }
    // The name as the owner files hold it: bytes of their older 8-bit code page.
    void SetMAJ_NAZ_C_DBF(const std::string& bajty);
    // The postal code as text: the text last written (the digits before "@"
    // set PSC_C), else PSC_C; empty for 0.
    std::string GetPSC_txt_C() const;
    void SetPSC_txt_C(const std::string& text);

    // The owner's stand set: the first member of the stand-set class that
    // is not a manager list; created empty and added when missing.
    TMajPoPorostechMN* MajPoPorostech();
    // Manager list 1..3, or null when the owner has none.
    TMajPoPorostechMN* SeznamOLH(int n);
    // Manager list 1..3, created empty and added when missing.
    TMajPoPorostechMN* SeznamOLHVzdy(int n);

    // " " and the stands' designations separated by blanks; "příliš mnoho"
    // above 100 stands.
    std::string NamePorostu();
    // " " and the designations of manager list n; empty without the list.
    std::string NamePorostuOLH(int n);
    // Puts the stands written (designations separated by blanks) into
    // manager list n, moving each out of the other two lists.  A stand the
    // list holds must stay in the text; a malformed designation stops the
    // write; a stand that is not the owner's is reported and left out.
    void SetNamePorostuOLH(int n, const std::string& text);

private:
    double lesniPoz_ = 0;
    double jinePoz_ = 0;
    std::optional<std::string> pscText_;
    fw::Weak<TMajPoPorostechMN> porosty_;
};

// The name of manager list n (1..3): "MajPoPorostechOLH<n>MN".
std::string JmenoSeznamuOLH(int n);

class TmajetkyMN : public TLesniMnozina {
    FP_CLASS(TmajetkyMN, TLesniMnozina)
public:
    TmajetkyMN();

    // The property by which the owners were last sorted.
    std::string TridenoPodle;

    // The last owner of the kind and code (compared without surrounding blanks).
    Tmajetky* NajdiMajetek(std::string_view druh, std::string_view kod);
    // The manager of a stand of the owner: the owner's OLH_C, or OLHn_C of
    // the last manager list holding the stand; empty without the owner.
    std::string OLHProPorost(std::string_view druh, std::string_view kod, std::int32_t odd, std::string_view dil,
                             std::string_view por, std::string_view psk);
    // The last stand row of the stand over all owners, with its owner.
    std::pair<TMajPoPorostech*, Tmajetky*> NajdiMajetekPorostu(std::int32_t odd, std::string_view dil,
                                                               std::string_view por, std::string_view psk);
};

// The parts of one stand designation ("12A3", "12Ab").
struct OznaceniPorostu {
    std::string oddeleni;  // the compartment's digits
    std::string dilec;     // sub-compartment
    std::string porost;    // stand
    std::string skupina;   // stand group, normalised
    std::string chyba;     // empty when the designation is sound
};
OznaceniPorostu RozlozOznaceniPorostu(std::string_view oznaceni);

}  // namespace forest
