#pragma once
// The management-set outputs and the consistency check of a forest unit: the
// table TAB_HS of the management-set folder, the box-drawn overview MRV.POM
// (frames in code page 852, texts in Windows-1250) and the tab-separated
// MRV.TXT, both read by people and other programs; the check of the five
// management-set sets against each other and the code lists; and the reading
// of an old MRV.POM back into the sets.
//
// Everything works on the sets of the unit's code-list container
// (TLesniCelek::CiselVamir); a set that is missing counts as empty.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace forest {
class TCiselVamir;
class TCisHs;
class TLesniCelek;
class tciselnik;
}  // namespace forest

namespace morvik {

// --- Outputs -----------------------------------------------------------------------------

// The treatment code of a code row at an age by the container's recommended
// treatment, asked for that row itself (it is made the current code row for
// the question, so a repeated number still gives each row its own codes).
std::string ZasahRadku(forest::TCiselVamir& kontejner, forest::TCisHs& radek, std::int32_t vek);

// The bytes of the two overview files.
std::string ObsahMrvPom(forest::TCiselVamir& kontejner);
std::string ObsahMrvTxt(forest::TCiselVamir& kontejner);

// Writes "<folder>\MRV.POM" / "<folder>\MRV.TXT" (a Windows or native
// path).  The new contents go to a temporary file in the folder that takes
// the old file's place only when complete.  When the file cannot be made,
// " MRV.POM ponechán původní." (" MRV.TXT ...") is shown and the old file
// stays; a failure while writing raises (the old file stays then too).
void ZapisMrvPom(forest::TLesniCelek& celek, std::string_view slozka);
void ZapisMrvTxt(forest::TLesniCelek& celek, std::string_view slozka);

// Rewrites TAB_HS of the unit's management-set folder from the code rows in
// one transaction: the code-list hub's and the data modules' own cursors on
// the table are closed first and opened again afterwards, the table is held
// exclusively while it is rewritten, and the columns POC_PROR and
// POC_MYTKLID are added when the table lacks them.  Raises when the table is
// held by another program or cannot be written; it is then as it was.
void ZapisTabulkuHS(forest::TLesniCelek& celek);

namespace detail {
// Called with the file after the first line of an overview file went into
// its temporary file; tests raise from it to stand for a failing write.
void NastavPoPrvnimRadku(std::function<void(const std::filesystem::path&)> funkce);
}  // namespace detail

// --- The consistency check ------------------------------------------------------------------

// Checks the five sets, shows every finding in its own message, stores the
// normalised cell texts back and ends with "kontrola provedena".
void KontrolujMrv(forest::TLesniCelek& celek);
void KontrolujMrv(forest::TCiselVamir& kontejner, forest::tciselnik& ciselnik);
// Sorts the code rows by CISLO_HS ascending.
void SetridKodyHS(forest::TCiselVamir& kontejner);

// --- Reading an old MRV.POM -------------------------------------------------------------------

// What an MRV.POM holds: the forest-type rows, the decision rows and the
// species and category rows (the treatment part is not read).
struct ObsahMrv {
    std::vector<std::array<std::string, 21>> lesniTypy;
    struct Rozhodnuti {
        std::int32_t cisRad1 = 0;
        std::array<std::string, 21> sloupce;
    };
    std::vector<Rozhodnuti> rozhodnuti;
    struct DrevinyKategorie {
        std::int32_t cisRadku = 0;
        std::string ktgZvlSt;
        std::string zkrDrev;
    };
    std::vector<DrevinyKategorie> drevinyKategorie;
};

// A file that does not read as an overview: the byte offset where reading
// stopped and what was wrong there.
class ChybaMrvPom : public std::runtime_error {
public:
    ChybaMrvPom(std::size_t pozice, const std::string& duvod);
    std::size_t pozice() const { return pozice_; }
    const std::string& duvod() const { return duvod_; }

private:
    std::size_t pozice_;
    std::string duvod_;
};

// Reads the bytes by the overview's frame characters (not by column widths,
// so files of older layouts read too).  Texts are decoded from
// Windows-1250; blanks are dropped.  Wrapped pieces of one species and
// category row are joined with ",".  Raises ChybaMrvPom when the bytes end
// before a line or frame character the reading looks for, when a first cell
// of the third part grows beyond 200 characters, or when a row number is
// not a number.
ObsahMrv RozeberMrvPom(std::string_view bajty);

// The import of "<MRVNazev>\MRV.POM": the file is read whole and the code
// rows are taken from the folder's TAB_HS (HOSP_ZP 2, POC_PROB = POC_PROR +
// 15); only when both were read are the sets replaced.  Otherwise one
// message names the file (and the byte offset) and every set stays as it
// was.  Answers whether the sets were replaced.
bool NactiMrvPom(forest::TLesniCelek& celek);
// The same over a container with the file and the folder of TAB_HS given.
bool NactiMrvPom(forest::TCiselVamir& kontejner, const std::filesystem::path& soubor,
                 const std::filesystem::path& slozkaTabHS);

}  // namespace morvik
