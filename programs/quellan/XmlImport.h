#pragma once
// Import of the numeric part of a national forest-data XML file into a
// generation-98 data set, compartment by compartment.
//
// The file is read with libxml2's streaming reader: entities are decoded, no
// DTD or other outside resource is loaded, libxml2's size limits apply.  A
// first pass checks the whole file before anything changes (`Zkontroluj`); a
// bare "&" that starts no entity — older exporters wrote telephone numbers
// so — is read as "&" with one warning naming its line, any other fault
// refuses the file with its line and column.
//
// Each element becomes a list of its attributes in file order, handed to the
// builder of its name: a new plan-tree object under the current object of
// the level above (missing levels are created), named by one attribute, its
// properties set from the attributes.  Map geometry, code lists and the
// other elements build nothing; their children are still read.  The plan
// tree holds one compartment at a time: meeting the next compartment stores
// the one read so far; the last one is stored by the caller (`ImportujXml`
// does the whole sequence).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/T_loader.h"

namespace forest {
class TLesniCelek;
class TOvr98;
class TDrevina;
class TCiselVamir;
}  // namespace forest

namespace quellan {

// A file the import refuses; the text names the file, line and column.
class XmlChyba : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The file's bytes, bare "&" characters replaced by "&amp;", and one warning
// per replaced character.  Raises XmlChyba when the file cannot be read or is
// not well-formed.
struct XmlVstup {
    std::string data;
    std::vector<std::string> varovani;
};
XmlVstup Zkontroluj(const std::filesystem::path& soubor);
// Builds the plan tree of checked input into the unit without storing it:
// each compartment is released when the next begins (a file's content tried
// without a data set).  Raises XmlChyba like the import.
void PostavStrom(const XmlVstup& vstup, const std::string& soubor, forest::TLesniCelek& celek);

class TLHC_XMLLoader : public TVamirLoader {
    FP_CLASS(TLHC_XMLLoader, TVamirLoader)
public:
    TLHC_XMLLoader() = default;

    // The unit filled and the data set its compartments are stored in; both
    // must be set before the run.
    forest::TLesniCelek* Celek = nullptr;
    forest::TOvr98* Modul = nullptr;

    // The size of the file in bytes (0 before a run).
    std::int64_t GetXMLSize() const { return velikost_; }
    // Kept for scripts; the reader does not use it.
    void SetAreaEntity(TElement* e) { oblast_ = e; }
    TElement* GetAreaEntity() const { return oblast_; }

    // The warnings of the last run (bare "&").
    const std::vector<std::string>& Varovani() const { return varovani_; }

protected:
    // Raises XmlChyba for a refused file, platform::db::DbError (or the
    // writers' errors) when a compartment cannot be stored.
    void DoExecute() override;

private:
    std::int64_t velikost_ = 0;
    TElement* oblast_ = nullptr;
    std::vector<std::string> varovani_;
};

// The table values of a species row: stem count, basal area by the storey's
// stocking and the row's share, table stock.  A failure shows "U dreviny
// "<CeleOznaceni>" nemohu dopočítat tab. zásobu, poč.kmenů a kruhovou
// základnu." and the row keeps what it has.
void DopoctiZTabulek(forest::TDrevina& drevina);

// The names of the container's cadastral rows from the table KatasCel of the
// code-list folder (the program's "ciselnik" when empty): "Není v seznamu."
// for a code the table lacks.
void NactiNazvyKatastru(forest::TCiselVamir& kontejner, const std::filesystem::path& ciselnik = {});

// The whole import: the file checked, the unit's compartments freed,
// `vyprazdni` asked (false ends here, nothing changed), the run, the last
// compartment stored, the cadastral names refreshed and the unit's code
// lists written to the data set.  Returns false when the caller's question
// ended it; raises what the run raises.
bool ImportujXml(forest::TLesniCelek& celek, forest::TOvr98& modul, const std::filesystem::path& soubor,
                 const std::function<bool()>& vyprazdni, const std::filesystem::path& ciselnik = {});

void registerXmlImport();

}  // namespace quellan
