#pragma once
// What the main window of quellan does, without the window: the first
// showing (the unit, its source, the code lists), the map read into the
// forest map panel on every showing, the five export buttons, the import of
// a file and the check boxes.  The Qt form (programs/quellan/ui/F_Main.h)
// holds the controls and calls these handlers; the texts of its status line
// come back through Stav.
#include <filesystem>
#include <functional>
#include <string>

#include "forest/base/LesniProstredi.h"
#include "framework/Elements.h"

namespace forest {
class TLesniCelek;
}
class TVostrakPanel;

namespace quellan {

// The variants of the export buttons.
enum class DruhExportu {
    Numerika,            // "XmlExpNU.dtd"
    Mapa,                // "Xml_Exp.dtd"
    MapaOstatniPozemky,  // "Xml_Exp_SOST.dtd"
};

// What the export is given by the window.
struct PozadavekExportu {
    forest::TLesniCelek* celek = nullptr;
    std::filesystem::path adresar;  // the folder the user chose
    DruhExportu druh = DruhExportu::Numerika;
    bool proKPV = false;
    TVostrakPanel* mapa = nullptr;  // null: no geometry
    std::string typIshul;
    std::string kuDatum;
    bool mzdPod80let = true;
    bool smazatZruseneStatuty = true;
    std::function<void(const std::string&)> prubeh;
};
// Runs the export; false when it refused before writing (its message was
// shown).  Errors are raised.
using Exporter = std::function<bool(const PozadavekExportu&)>;
// The export the program uses; null restores the XML writer.
void NastavExporter(Exporter exporter);
// The XML writer with the forest map panel as its map.
bool ExportujPresZapisovac(const PozadavekExportu& pozadavek);

// The state of the window's controls that the handlers read.
struct OvladaniOkna {
    std::string TypIshul = "2008";
    std::string KU_DATUM = "30.6.2007";
    bool Ch_32eDedEt = false;
    bool Ch_Odkor = true;
    bool Ch_mzdPod80let = true;
    bool Ch_LHO = true;
    bool Ch_SmazZvlSt = true;
};

class HlavniOkno : public forest::TextovePole {
public:
    explicit HlavniOkno(TVostrakPanel& panel);
    ~HlavniOkno() override;

    OvladaniOkna Ovladani;
    // Copies Ch_Odkor and Ch_32eDedEt into the data model's export switches
    // (at every showing and when either box is clicked).
    void PrevezmiPrepinace() const;
    // The status line Edit1.
    std::function<void(const std::string&)> Stav;
    // Sets the box Ch_LHO without its handlers.
    std::function<void(bool)> NastavLHO;

    // Every showing.  False when the program is to end (no source at the
    // first showing; the message was shown).
    bool FormShow();
    // The export buttons.
    void Export(DruhExportu druh, bool proKPV);
    // "XML import numerika".
    void Import();
    // The box Ch_LHO clicked or left: the unit's LHO, and LHC.DB of a
    // generation-98 source at once.
    void Ch_LHOExit(bool zaskrtnuto);
    // "Svět": the model explorer on the world.
    void ButSvetClick();

    forest::TLesniCelek* Celek() const;
    TVostrakPanel& Panel() { return panel_; }
    // The last texts of the status line (for the program's end).
    const std::string& PosledniStav() const { return stav_; }

    // A file chosen in the start folder (C:\ when it does not exist) with the
    // mask; "NicSeNavybralo" when cancelled.
    static std::string VyberSoubor(const std::string& start, const std::string& titulek, const std::string& maska);

    // --- forest::TextovePole
    void zobrazText(std::string_view text) override;

private:
    // An error of a handler reaches the world's handler.
    void Chyba(const std::exception& e);
    void NactiMapu();

    TVostrakPanel& panel_;
    fw::Weak<forest::TLesniCelek> celek_;
    bool prvni_ = true;
    std::string stav_ = "Edit1";
};

}  // namespace quellan
