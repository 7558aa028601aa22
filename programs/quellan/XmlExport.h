#pragma once
// Export of a loaded forest management unit into a national forest-data XML
// file (root DATAISLH, Windows-1250, CR LF line ends), compartment by
// compartment, driven by the DTD of the chosen variant.
//
// Contract of ExportujDoXml, the entry point of the program's window:
// - The caller has loaded the unit (its source open, TLesniCelek); the
//   export prepares it again, so it always starts at the first compartment.
// - `adresar` is the folder the user chose; "ISHULXML" is appended unless the
//   path already ends with it (any case), and the folder is made with its
//   parents.  The variant's DTD is copied from `adresarProgramu` to
//   "<LHC_KOD_XML>.dtd" there; the XML is written under a temporary name in
//   that folder and renamed to "<LHC_KOD_XML>.xml" only when the whole
//   document was written, so a failed export leaves an earlier file as it
//   was.  Missing properties are logged into "error.txt" beside it.
// - Before anything is written the export may refuse, showing the message
//   through platform::ui and answering `provedeno` false: "Nelze vytořit
//   adresář ...", "Nelze vytvořit soubor ... Chyba <code>", and for the
//   variant with other land "Ostatní pozemky na osnovách nemají být." when the
//   unit's LHO is "A".
// - The export switches of the plan tree are set here from the fields below
//   (ExportProKPV, VypMzdDlePlosek1, MZD collection when the
//   unit's code lists hold no MZD rows).  Removing blanks from the map
//   hierarchy before a map variant is the caller's step (it shows its own
//   texts).
// - `mapa` supplies geometry and map objects; without it the map variants
//   write no geometry or map objects.
// - At the end "Konec exportu do XML" is shown; "Export proveden." is the
//   caller's text.  Errors of the file system, the DTD or the data source
//   are raised (std::runtime_error and its kin) after the temporary file was
//   removed.
#include <filesystem>
#include <functional>
#include <string>

class TElement;
class TEntity;

namespace forest {
class TLesniCelek;
}

namespace quellan {

// The three variants: the DTD beside the program that selects each.
enum class VariantaXml {
    Numerika,            // "XmlExpNU.dtd"
    Mapa,                // "Xml_Exp.dtd"
    MapaOstatniPozemky,  // "Xml_Exp_SOST.dtd"
};
const char* DtdVarianty(VariantaXml varianta);

// The forest map as the export sees it.  The program's map panel implements
// it; MapaZHierarchie below answers from the world's "DATA"/"HIERARCHY" and
// "LAYERS".
class MapaExportu {
public:
    virtual ~MapaExportu();
    // The node of the map hierarchy for the five designations (the unit's
    // code, compartment, sub-compartment, stand and stand group, each as the
    // text the map names it by); null when the map has none.  A map stand
    // group (e_LHCModel::TPorostniSkupina) holds its areas as a member of
    // class TAreaString.
    virtual TElement* Uzel(const std::string& lhc, const std::string& oddeleni, const std::string& dilec,
                           const std::string& porost, const std::string& skupina) = 0;
    // The layer list "LAYERS": one member per layer type and block
    // ("<type>_<block>"), each holding collections of map objects; null when
    // the map has no layers.
    virtual TEntity* Vrstvy() = 0;
};

// The map of the world's object model: the hierarchy "DATA"/"HIERARCHY"
// (its nodes found by name one level below the other, as the forest map
// panel finds them) and the layer list "LAYERS", both looked up at each call.
class MapaZHierarchie : public MapaExportu {
public:
    TElement* Uzel(const std::string& lhc, const std::string& oddeleni, const std::string& dilec,
                   const std::string& porost, const std::string& skupina) override;
    TEntity* Vrstvy() override;
};

struct ZadaniExportuXml {
    // The loaded unit (required).
    forest::TLesniCelek* celek = nullptr;
    // The folder chosen by the user (see above).
    std::filesystem::path adresar;
    VariantaXml varianta = VariantaXml::Numerika;
    // The two "pro KPV" buttons: the export for the state forest enterprise.
    bool proKPV = false;
    // Geometry and map objects for the map variants; may be null.
    MapaExportu* mapa = nullptr;
    // Type of the IS DIZ standard written into the processing instruction.
    std::string typIshul = "2008";
    // Issue date of the cadastral code list (" 1.1.2001" ... "30.6.2007");
    // "Dle Kevu" (or empty) keeps the unit's own date.
    std::string kuDatum = "30.6.2007";
    // "Exportovat mzd pod 80 let, je-li těžební procento".
    bool mzdPod80let = true;
    // "Neexportovat zrušene statuty ochany přirody".
    bool smazatZruseneStatuty = true;
    // Only the empty skeleton of the DTD, no data.
    bool prazdnaKostra = false;
    // Where the DTDs and SubstituceDruhu.ini lie; empty: the program's folder.
    std::filesystem::path adresarProgramu;
    // Progress texts ("exportuji oddělění 5", "MZD pro..."); may be empty.
    std::function<void(const std::string&)> prubeh;
};

struct VysledekExportuXml {
    // False when the export refused before writing (its message was shown).
    bool provedeno = false;
    std::filesystem::path xml;    // "<dir>/ISHULXML/<LHC_KOD_XML>.xml"
    std::filesystem::path dtd;    // the copied DTD beside it
    std::filesystem::path chyby;  // "error.txt"
};

VysledekExportuXml ExportujDoXml(const ZadaniExportuXml& zadani);

}  // namespace quellan
