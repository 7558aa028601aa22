#pragma once
// The import walk of the standard files: the columns of one row of a
// standard data file (PP.FST, BZL.FST, JP.FST, LHC.FST) set the current
// elements of a unit's plan tree.  Every row is walked twice: the structural
// pass (Nastavuj true) chooses or creates the compartment, sub-compartment,
// stand, stand group, storey, species, non-stocked area or other-land row the
// row describes; the value pass (Nastavuj false) sets their data.  The
// levels above a row stay current until a row names another one, so the
// rows of one stand group add storeys and species to it one after another.
//
// A column whose value does not convert (an integer column holding a letter)
// shows "chyba při načítaní elementu "<column>" recursorem """ and the rest
// of the row is still imported.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/T_Recurs.h"

namespace forest {

class TLesniCelek;
class TPrenasecZeStandarduData;
class TextovePole;

class TImportStandardPP_FST : public TRecursor {
    FP_CLASS(TImportStandardPP_FST, TRecursor)
public:
    TImportStandardPP_FST();
    ~TImportStandardPP_FST() override;

    // --- published
    std::string Oddelovac = "&";
    // "PP.FST", "PSK.FST" (as PP.FST), "BZL.FST", "JP.FST" or "LHC.FST".
    std::string JmenoTextFile;
    // Stored into the unit's PUVOD_DAT whenever the column LHC_KOD is read.
    std::string PUVOD_DAT_PP;
    bool Nastavuj = true;
    // The column ODD only numbers the current compartment.
    bool NevytvaretNoveOddeleni = false;

    TLesniCelek* Celek() const { return celek_; }
    void NastavCelek(TLesniCelek* celek) { celek_ = celek; }

    // One pass (Nastavuj) over the reader's current row.
    void ZpracujRadek(TPrenasecZeStandarduData& ctenar);
    // Both passes over the reader's current row.
    void NactiRadek(TPrenasecZeStandarduData& ctenar);

protected:
    // Input: the reader; one pass over its current row.
    void DoExecute() override;

private:
    void Priprav(const TPrenasecZeStandarduData& ctenar);
    void Sloupec(int obsluha, const std::string& jmeno, const std::string& hodnota);
    void Struktura(int obsluha, const std::string& jmeno, const std::string& hodnota);
    void Hodnota(int obsluha, const std::string& jmeno, const std::string& hodnota);

    TLesniCelek* celek_ = nullptr;
    // The handler of each column of the reader the table was made for.
    const TPrenasecZeStandarduData* pro_ = nullptr;
    std::string proSoubor_;
    std::vector<int> obsluhy_;
};

// The texts of the known columns ODD, DIL, POR, PSK, ETAZ and DR_ZKR of the
// reader's row joined by "," (the progress texts of PP rows); with `jiny`
// the three designations and that column (BZL or JP).
std::string OznaceniRadkuStandardu(const TPrenasecZeStandarduData& ctenar);
std::string OznaceniRadkuStandardu(const TPrenasecZeStandarduData& ctenar, int jiny);

// A progress text shown in the control; pending events are let run at most
// every 50 ms.
void ZobrazPrubehStandardu(const std::string& text, TextovePole* pole);

// The columns of the value pass and their target properties, for checks:
// (column, target class name, property).
struct CilSloupceStandardu {
    const char* sloupec;
    const char* trida;
    const char* vlastnost;
};
std::vector<CilSloupceStandardu> CileSloupcuStandardu();

void registerImportStandardu();

}  // namespace forest
