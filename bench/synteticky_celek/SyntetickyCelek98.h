#pragma once
// Synthetic forest units as generation-98 data sets: a data folder and its
// management-set folder "MRV" beside it, founded from the empty templates,
// holding compartments built by the plan tree's builder of synthetic
// compartments with texts, categories, land rows, thinning and cleaning
// proposals and damages added.  The unit reads as a planner's plan: the
// fields a plan must fill carry codes of the code lists (the program
// folder's ones filled by NaplnCiselnikyProgramu, the unit's own written
// into "MRV" with the management-set decision tables), and the values agree
// with each other (areas, stocks, storey and group labels); one deliberate
// fault is kept, a forest region no code list has in every 50th stand.  The rows are
// written straight into the tables, so the data set does not depend on the
// savers it is used to measure.  The same seed and size always give the
// same data set.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace forest {

struct ParametrySyntezy98 {
    int porostu = 20000;            // stands in the unit
    int porostuVOddeleni = 20;      // stands per compartment
    int porostuVDilci = 1;          // stands per sub-compartment
    std::uint32_t seed = 1;
};

// The designations of a stand group as its tables hold them, its area and
// the area of its thinning (0 when none).
struct OznaceniSkupiny98 {
    std::int32_t odd = 0;
    std::string dil, por, psk;
    double plocha = 0, plochaProbirky = 0;
};

// A row of non-stocked or other land: its stand, its number and its area.
struct PozemekSyntezy98 {
    std::int32_t odd = 0;
    std::string dil, por, cislo;
    double plocha = 0;
};

struct VysledekSyntezy98 {
    int oddeleni = 0, porostu = 0, drevin = 0, navrhu = 0, poskozeni = 0;
    std::int32_t lhcKod = 0;
    // Every stand group written, in table order.
    std::vector<OznaceniSkupiny98> skupiny;
    // Every row of non-stocked and other land written, in stand order.
    std::vector<PozemekSyntezy98> pozemky;
};

// Founds an empty data set: `slozkaDat` and its sibling "MRV" from the
// template folders "ZDROJ" and "MRV" of `sablony` (existing files replaced).
void ZalozPrazdnyZdroj98(const std::filesystem::path& slozkaDat, const std::filesystem::path& sablony);

// Founds `slozkaDat` and its sibling "MRV" from the template folders
// (`sablony` holds "ZDROJ" and "MRV") and fills the data set.  Existing
// tables of the folders are replaced.
VysledekSyntezy98 VytvorSyntetickyCelek98(const std::filesystem::path& slozkaDat,
                                          const std::filesystem::path& sablony, const ParametrySyntezy98& p);

// --- Surroundings shared by the data-set benchmarks -----------------------

// The calling thread's CPU time in seconds: the machine the benchmarks run on
// is shared, and wall-clock ratios swing with its load.
double CasVlaknaCPU();
// The plan tables a generation-98 compartment is loaded from, in loading order.
const std::vector<const char*>& TabulkyOddeleni98();
// The number of stands to generate: FP_BENCH_POROSTU when set (at least 20),
// else `vychozi`.
int PocetPorostuBenchmarku(int vychozi = 20000);
// Makes `program` the program's folder, holding the code lists of the built
// suite (`bin`/ciselnik).
void PripravAdresarProgramu(const std::filesystem::path& program, const std::filesystem::path& bin);
// Writes into the code lists of the program folder `program` (made by
// PripravAdresarProgramu; the suite ships them empty) the codes a synthetic
// unit carries, with their descriptions: species, category, kinds of owner,
// forest region, office, cadastres, area quality, tax, management method,
// urgencies, genetic classes, immission zones, damages and kinds of land.
// The unit's own code lists (estates, forest managers, management sets,
// cadastres, organisational levels) are written by VytvorSyntetickyCelek98
// into its management-set folder.
void NaplnCiselnikyProgramu(const std::filesystem::path& program);

}  // namespace forest
