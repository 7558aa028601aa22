// The main window's export through the XML writer: the window's request
// becomes the writer's, and the forest map panel answers the writer's map
// questions.
#include "programs/quellan/F_Main.h"

#include "framework/Worlds.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_maintl.h"
#include "programs/quellan/VostrakPanel.h"
#include "programs/quellan/XmlExport.h"

namespace quellan {

namespace {

// The writer's view of the forest map panel: a lookup sets the panel's
// selection, which keeps the last values after the export.
class MapaPanelu : public MapaExportu {
public:
    explicit MapaPanelu(TVostrakPanel& panel) : panel_(panel) {}
    TElement* Uzel(const std::string& lhc, const std::string& oddeleni, const std::string& dilec,
                   const std::string& porost, const std::string& skupina) override {
        panel_.SetLHC(lhc);
        panel_.SetODDELENI(oddeleni);
        panel_.SetDILEC(dilec);
        panel_.SetPOROST(porost);
        panel_.SetSKUPINA(skupina);
        return panel_.Lookup();
    }
    TEntity* Vrstvy() override {
        TMainTool* tool = panel_.MainTool();
        return tool ? tool->Layers() : nullptr;
    }

private:
    TVostrakPanel& panel_;
};

VariantaXml Varianta(DruhExportu druh) {
    switch (druh) {
        case DruhExportu::Mapa: return VariantaXml::Mapa;
        case DruhExportu::MapaOstatniPozemky: return VariantaXml::MapaOstatniPozemky;
        case DruhExportu::Numerika: break;
    }
    return VariantaXml::Numerika;
}

}  // namespace

bool ExportujPresZapisovac(const PozadavekExportu& p) {
    ZadaniExportuXml z;
    z.celek = p.celek;
    z.adresar = p.adresar;
    z.varianta = Varianta(p.druh);
    z.proKPV = p.proKPV;
    std::unique_ptr<MapaPanelu> mapa;
    if (p.mapa) {
        mapa = std::make_unique<MapaPanelu>(*p.mapa);
        z.mapa = mapa.get();
    }
    z.typIshul = p.typIshul;
    z.kuDatum = p.kuDatum;
    z.mzdPod80let = p.mzdPod80let;
    z.smazatZruseneStatuty = p.smazatZruseneStatuty;
    z.adresarProgramu = AdresarProgramu();
    z.prubeh = p.prubeh;
    return ExportujDoXml(z).provedeno;
}

}  // namespace quellan
