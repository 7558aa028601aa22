#pragma once
// The forest unit on a folder of the institute's standard files (kinds 3, 4
// and 8): the files' readers with one import walk each, the index of the
// first row of every compartment in PP.FST, BZL.FST and JP.FST (read up to
// the compartment column only, or taken from the unit's cache), and the
// assembly of one compartment from the PP, then BZL, then JP rows of its
// number.  Compartments come in ascending number across the three files.
//
// Also the chooser of a standard folder and the recognition of the standard
// (JP.FST with the column POR: 98, or 2000 when KATALOG.FST says so; else 97).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "exchange/fst/I_lhcstd.h"
#include "forest/unit/ImportStandardu.h"

namespace fw {
class GaugeForm;
}

namespace forest {

class TLesniCelek;

// The literal that makes the open of standard files ask for the folder.
inline constexpr std::string_view VyberSiSam = "Vyber si sam.";

// Lets the user choose a standard folder, starting in key IS_HUL of
// section DATABASE of qdn.ini beside the programs ("C:\" when that folder
// does not exist), and writes the choice back.  "NicSeNavybralo" on cancel.
std::string VyberAdresarStandardu();

// The folder of a run or an open: "Vyber si sam." asks; a folder that does
// not exist (a cancelled chooser included) shows "Adresář ISHÚL "<folder>"
// neexistuje." and answers empty.
std::string AdresarStandarduNeboZprava(std::string adresar);

// 3, 4 or 8 for a folder with PP.FST.  KATALOG.FST is needed for 4 and 8;
// without it ChybaStandardu.
std::uint8_t RozpoznejStandard(const std::filesystem::path& adresar);

// The readers of one standard folder with their walks, for the unit and the
// import runs.  Each file is checked first (header order, compartment
// column); a missing file reads as empty.
struct SouboryStandardu {
    std::unique_ptr<TPrenasecZeStandarduData> pp, bzl, jp, lhc;
    std::unique_ptr<TImportStandardPP_FST> iPP, iBZL, iJP, iLHC;

    // `sLHC` opens LHC.FST too; puvod is "IS 97" or "IS 98".
    void Otevri(const std::string& adresar, TLesniCelek& celek, bool sLHC, const std::string& puvod);
    // The least compartment among the current rows of PP, BZL and JP (an
    // exhausted file counts as 30000).
    std::int32_t NejmensiOddeleni() const;
    bool VsechnyNaKonci() const;
    // The rows of compartment n of the file (PP, BZL or JP rules), both
    // passes each, with their progress texts; a progress form's bar moves to
    // the PP row number every 10 rows.
    void NactiRadkyPP(std::int32_t n, TextovePole* pole, fw::GaugeForm* gauge = nullptr);
    void NactiRadkyBZL(std::int32_t n, TextovePole* pole);
    void NactiRadkyJP(std::int32_t n, TextovePole* pole);
};

// Fills the empty sets of the unit's code-list container from the folder's
// code-list files Cis_051 to Cis_055 and Maj.FST; with `jenPrazdne` false
// every file is read into its set (the import runs).  A missing file adds nothing.
void NactiCiselnikyStandardu(TLesniCelek& celek, const std::string& adresar, bool jenPrazdne);

// Registers the readers of kinds 3, 4 and 8 and the recognition of the standard.
void RegistrujNacitaceStandardu();

}  // namespace forest
