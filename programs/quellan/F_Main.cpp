/*
 * Runs the main window's work without its widgets: it opens the forest unit, loads the map into
 * the panel, and starts export and import. FormShow creates the unit once and loads the map at
 * each call; Export and Import return at once while there is no unit. The switches are read from
 * Ovladani, progress goes out through zobrazText, and exceptions caught in the actions end in
 * Chyba. The export itself is a replaceable function, by default ExportujPresZapisovac.
 */
#include "programs/quellan/F_Main.h"

#include <filesystem>

#include "forest/base/LesCisVam.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"
#include "framework/VamirMessage.h"
#include "framework/Worlds.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/quellan/T_Main.h"
#include "programs/quellan/T_VostSel.h"
#include "programs/quellan/T_Vosthie.h"
#include "programs/quellan/VostrakPanel.h"
#include "programs/quellan/XmlImport.h"

namespace stdfs = std::filesystem;

namespace quellan {

namespace {

// The function is kept in a local static, set up at the first call, and returned by reference so
// that NastavExporter can replace it.
Exporter& exporter() {
    static Exporter e = ExportujPresZapisovac;
    return e;
}

std::string BezMezer(std::string text) {
    std::erase(text, ' ');
    return text;
}

// A path that cannot be converted counts as a missing file, so the caller needs no exception
// handling for it.
bool Existuje(const std::string& soubor) {
    std::error_code ec;
    try {
        return stdfs::exists(platform::fs::toNative(soubor), ec);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

// An empty function brings back the default exporter.
void NastavExporter(Exporter e) { exporter() = e ? std::move(e) : Exporter(ExportujPresZapisovac); }

HlavniOkno::HlavniOkno(TVostrakPanel& panel) : panel_(panel) {}

HlavniOkno::~HlavniOkno() {
    forest::TLesniCelek* celek = celek_.get();
    if (!celek) return;
    // The unit may outlive the window if it has other owners, so it must not keep a pointer to it.
    celek->PolePrubehu = nullptr;
    // The unit lives as long as the window: out of the object model and freed.
    if (TWorld* world = World()) {
        TObjectModel* model = world->GetObjectModel();
        if (model->IndexOf(celek) >= 0) model->RemoveElement(celek);
    }
    // Taken out of the model first, the unit is deleted only when nobody owns it any more.
    if (celek->GetOwnersCount() == 0) delete celek;
}

forest::TLesniCelek* HlavniOkno::Celek() const { return celek_.get(); }

// The text is stored even when no Stav handler is set.
void HlavniOkno::zobrazText(std::string_view text) {
    stav_ = std::string(text);
    if (Stav) Stav(stav_);
}

void HlavniOkno::Chyba(const std::exception& e) {
    if (TWorld* world = World())
        world->HandleError(nullptr, e);
    else
        platform::ui::message(std::string("World Level Error :") + e.what(), platform::ui::Kind::Error);
}

// Copies the two switches into the state shared by the forest code. FormShow does it before the
// unit's source is opened; a later change in Ovladani has no effect there until the next call.
void HlavniOkno::PrevezmiPrepinace() const {
    forest::Stav().XmlBezKury = Ovladani.Ch_Odkor;
    forest::Stav().Kategorie32eDoIndukEtatu = Ovladani.Ch_32eDedEt;
}

bool HlavniOkno::FormShow() {
    PrevezmiPrepinace();
    if (prvni_) {
        prvni_ = false;
        auto* celek = new forest::TLesniCelek();
        celek_ = celek;
        if (TWorld* world = World())
            world->GetObjectModel()->AddElement(celek);
        celek->PolePrubehu = this;
        celek->OtevriZdroj(true, "", false);
        // Without data the start ends here and the map is not loaded.
        if (celek->DruhZdroje() == forest::ZdrojZadny) {
            platform::ui::message("V adresáři \"\" nejsou data LHP");
            return false;
        }
        celek->Priprav();
        forest::TCiselVamir* kontejner = celek->CiselVamir();
        kontejner->NactiRozhodovaciTabulky(celek->MRVNazev(), false);
        forest::NactiCiselniky_DB98(*kontejner, celek->Ovr98());
        // "A" in the unit's header means ticked, the same coding that Ch_LHOExit writes back. The
        // handler updates the window's box if there is one, and Ovladani is set in either case.
        if (NastavLHO) NastavLHO(celek->GetLHC()->GetPropertyValue("LHO") == "A");
        Ovladani.Ch_LHO = celek->GetLHC()->GetPropertyValue("LHO") == "A";
    }
    NactiMapu();
    return true;
}

// A map is optional: nothing is returned, and a failure to load it ends in messages while the
// window goes on.
void HlavniOkno::NactiMapu() {
    forest::TLesniCelek* celek = celek_.get();
    panel_.Init();
    panel_.RenewFinder();
    const std::string ini = (forest::AdresarProgramu() / "qdn.ini").string();
    const std::string start = forest::CtiZIni(ini, "DATABASE", "FERUMExport", "C:");
    const std::string adresar = forest::VyberAdresar(false, start, "Vyhledej data ferumu.", "*.*", false, true);
    const bool zvoleno = adresar != forest::NicSeNevybralo;
    // Sets the panel's folder and selection from the unit, level by level. A missing level gives
    // empty text for itself and those below it: without a dilec, DILEC, POROST and SKUPINA are all
    // empty.
    auto nastav = [&] {
        panel_.SetLHCDir(zvoleno ? adresar : std::string());
        if (!celek) return;
        forest::TLHC* lhc = celek->GetLHC();
        panel_.SetLHC(lhc->GetPropertyValue("LHC_KOD"));
        forest::TOddeleni* odd = lhc->OddeleniMN()->Oddeleni();
        panel_.SetODDELENI(odd ? odd->GetPropertyValue("ODD") : std::string());
        forest::TDilec* dil = odd ? odd->DilecMN()->Dilec() : nullptr;
        panel_.SetDILEC(dil ? dil->GetPropertyValue("DIL") : std::string());
        forest::TPorost* por = dil ? dil->PorostMN()->Porost() : nullptr;
        panel_.SetPOROST(por ? por->GetPropertyValue("POR") : std::string());
        forest::TPorostniSkupina* psk = por ? por->PorostniSkupinaMN()->PorostniSkupina() : nullptr;
        panel_.SetSKUPINA(psk ? BezMezer(psk->GetPropertyValue("PSK")) : std::string());
    };
    // Reads the forest only when the panel has no hierarchy with members yet. ReadForest comes
    // before FindHierarchy, and the DATA object is checked in between.
    auto nacti = [&] {
        TRectEntity* known = panel_.Hierarchy();
        if (!known || known->MemberCount() == 0) {
            panel_.ReadForest();
            if (!ObjectModelEntity("DATA")) {
                platform::ui::message("Není nalezen objekt DATA");
                return;
            }
            panel_.FindHierarchy();
        }
    };
    try {
        nastav();
        nacti();
    } catch (const std::exception&) {
        // One more attempt after an exception. The hierarchy is forgotten first, because nacti
        // skips the reading while it has members. The selection is not set again, and only a
        // second failure is reported.
        panel_.ForgetHierarchy();
        try {
            nacti();
        } catch (const std::exception& e) {
            Chyba(e);
        }
    }
    TRectEntity* hierarchy = panel_.Hierarchy();
    // The folder is remembered as the next starting point only after it gave a hierarchy with
    // members; a cancelled choice or an empty map leaves the ini file as it was.
    if (zvoleno && hierarchy && hierarchy->MemberCount() > 0)
        forest::ZapisDoIni(ini, "DATABASE", "FERUMExport", adresar);
    else
        platform::ui::message("Mapa nebude exportována.");
}

void HlavniOkno::Export(DruhExportu druh, bool proKPV) {
    forest::TLesniCelek* celek = celek_.get();
    if (!celek) return;
    try {
        // The gaps are dealt with before the folder question, so this step has already run when
        // the user cancels there.
        if (druh != DruhExportu::Numerika) {
            zobrazText("Hledam mezery.");
            OdstranMezeryVHierarchii();
            zobrazText("Mezery vyhledány případně odstraněny.");
        }
        const std::string adresar =
            forest::VyberAdresar(false, celek->adresarObecnychDatLHP,
                                 "Vyhledej adresar kam bude vyexportován ISHULXML.", "*.*", false, false);
        if (adresar == forest::NicSeNevybralo) return;
        PozadavekExportu pozadavek;
        pozadavek.celek = celek;
        pozadavek.adresar = platform::fs::toNative(adresar);
        pozadavek.druh = druh;
        pozadavek.proKPV = proKPV;
        TRectEntity* hierarchy = panel_.Hierarchy();
        // Depends on the loaded hierarchy and not on druh: a numeric export gets the panel too
        // when a map is there. A null pointer tells the exporter that there is no map.
        pozadavek.mapa = hierarchy && hierarchy->MemberCount() > 0 ? &panel_ : nullptr;
        pozadavek.typIshul = Ovladani.TypIshul;
        pozadavek.kuDatum = Ovladani.KU_DATUM;
        pozadavek.mzdPod80let = Ovladani.Ch_mzdPod80let;
        pozadavek.smazatZruseneStatuty = Ovladani.Ch_SmazZvlSt;
        // The callback captures this and is meant for use during the exporter call below.
        pozadavek.prubeh = [this](const std::string& text) { zobrazText(text); };
        if (!exporter()) throw std::runtime_error("Export do XML není v programu k dispozici.");
        // A false result brings no message from here.
        if (exporter()(pozadavek)) platform::ui::message("Export proveden.");
    } catch (const std::exception& e) {
        Chyba(e);
    }
}

std::string HlavniOkno::VyberSoubor(const std::string& start, const std::string& titulek, const std::string& maska) {
    platform::ui::FileDialog dialog;
    dialog.title = titulek;
    // The filter is a pair of description and mask, here the same text twice: "*.xml|*.xml".
    dialog.filter = maska + "|" + maska;
    dialog.folder = forest::StartovniAdresar(start);
    const auto volba = platform::ui::chooseOpenFile(dialog);
    // Cancelling gives the same value as the folder choice does, so callers test for
    // NicSeNevybralo in both cases.
    if (!volba) return std::string(forest::NicSeNevybralo);
    return volba->file().string();
}

void HlavniOkno::Import() {
    forest::TLesniCelek* celek = celek_.get();
    if (!celek) return;
    try {
        const std::string soubor =
            VyberSoubor(celek->adresarObecnychDatLHP, " Najdi XML soubor ze kterého budeš načítat.", "*.xml");
        if (soubor == forest::NicSeNevybralo) return;
        if (!Existuje(soubor)) {
            platform::ui::message("Soubor \"" + soubor + "\" neexistuje!");
            return;
        }
        forest::TOvr98& modul = celek->Ovr98();
        // The callback empties the unit's data source when the import asks for it. KonecProgramu
        // is turned into false inside it, so the exception does not pass through ImportujXml.
        const bool provedeno = ImportujXml(*celek, modul, platform::fs::toNative(soubor), [&modul] {
            try {
                modul.VymazZdroj(true);
                return true;
            } catch (const forest::KonecProgramu&) {
                return false;  // "ukončit" ends the import
            }
        });
        if (provedeno)
            zobrazText("Načtení ze souboru \"" + stdfs::path(soubor).filename().string() + "\" provedeno.");
    } catch (const std::exception& e) {
        Chyba(e);
    }
}

void HlavniOkno::Ch_LHOExit(bool zaskrtnuto) {
    // The switch is kept even when there is no unit to write it to.
    Ovladani.Ch_LHO = zaskrtnuto;
    forest::TLesniCelek* celek = celek_.get();
    if (!celek) return;
    try {
        forest::TLHC* lhc = celek->GetLHC();
        lhc->SetPropertyValue("LHO", zaskrtnuto ? "A" : "N");
        // Only a unit read from the data set of the generation-98 module has
        // its header there; any other source keeps the change in memory.
        if (celek->DruhZdroje() == forest::ZdrojKev98 && celek->MaOvr98()) forest::UlozLHC_DB98(*lhc, celek->Ovr98());
    } catch (const std::exception& e) {
        Chyba(e);
    }
}

// Without a world or a main tool the click does nothing.
void HlavniOkno::ButSvetClick() {
    TWorld* world = World();
    TTechnology* tool = world ? world->GetMainTool() : nullptr;
    if (tool) tool->SendMessage(36, tool, world);
}

}  // namespace quellan
