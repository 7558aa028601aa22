/*
 * Reads old plan record files and stores their unit header and compartments in one of three
 * targets: a generation-97 data set, a generation-98 data set or the plan database server. The
 * public drivers fill a CilStareVety and hand it to vsechnySoubory, which checks each file and
 * calls KonverzeStareVety for it. Only the first file empties a data set, so the files after it
 * add to the same target. The table for ordering stand groups is shared through a pointer, so what
 * one compartment finds out about it holds for the rest of the run.
 */
#include "programs/tessaro/StareVety.h"

#include <filesystem>
#include <functional>
#include <memory>

#include "exchange/LesFerum.h"
#include "forest/db/Dtb_les.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/ZapisOra.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/Spolecne.h"

namespace tessaro {

namespace stdfs = std::filesystem;
namespace ui = platform::ui;

namespace {

// Gives the native path only when it is an existing folder. A path that cannot be converted or
// looked at gives the same empty path as a missing folder, so the caller has one case to test.
stdfs::path slozkaNebo(std::string_view cesta) {
    try {
        stdfs::path p = platform::fs::toNative(cesta);
        if (stdfs::is_directory(p)) return p;
    } catch (const std::exception&) {
    }
    return {};
}

// Whether the file exists (a Windows or native path).
bool existuje(const std::string& soubor) {
    try {
        // A folder of that name does not count, because the path must lead to a regular file.
        return stdfs::is_regular_file(platform::fs::toNative(soubor));
    } catch (const std::exception&) {
        return false;
    }
}

// The stand groups of the compartment ordered by the area table; the word
// "hledej_si_ho" is replaced by the table of this compartment first.  A table
// that cannot be read is reported once and no longer used.
void SeradSkupinyDleP0110(std::string& tabulka, forest::TOddeleni& oddeleni) {
    // The word is compared without regard to case or outer blanks. Since `tabulka` is a reference,
    // the path found replaces the word and later compartments skip the search.
    if (platform::text::equalAsciiNoCase(platform::text::trim(tabulka), "hledej_si_ho")) {
        forest::tFerumNacti ctenar;
        if (ctenar.VyhledejP0110(oddeleni.GetODD(), "", "", "", true, 0)) {
            tabulka = ctenar.AdresarFerumu;
        } else {
            ui::message("Oddělení " + VUvozovkach(std::to_string(oddeleni.GetODD())) + " neni v P0110.");
            // The path that was tried replaces the word here too, so the search and its message do
            // not come again for the next compartment.
            tabulka = ctenar.HledanaCesta();
        }
    }
    if (tabulka.empty()) return;
    try {
        forest::NactiPoradiSkupin(tabulka, oddeleni);
    } catch (const std::exception& e) {
        ui::message("Pořadí skupin z tabulky " + VUvozovkach(tabulka) + " nelze načíst: " + e.what());
        // The empty text also reaches later files of the run, since they share this string; their
        // compartments then leave at the empty test above.
        tabulka.clear();
    }
}

}  // namespace

std::vector<std::string> VyberSouboryStareVety() {
    const std::string qdn = (forest::AdresarProgramu() / "qdn.ini").string();
    const std::string slozka = forest::CtiZIni(qdn, "DATABASE", "Stara_Veta_LHP", "C:\\");
    ui::FileDialog d;
    d.title = "Vyhledej  soubor starých dat LHP.";
    d.filter = "LHP|*.*v";
    d.multiple = true;
    d.folder = slozkaNebo(slozka);
    // The folder kept from last time may be gone, in which case the chooser starts at the root of
    // C.
    if (d.folder.empty()) d.folder = slozkaNebo("C:\\");
    const auto volba = ui::chooseOpenFile(d);
    if (!volba) return {};
    std::vector<std::string> cesty;
    for (const stdfs::path& f : volba->files) cesty.push_back(f.string());
    // Written only after a choice, so a cancelled dialog leaves the remembered folder as it was.
    forest::ZapisDoIni(qdn, "DATABASE", "Stara_Veta_LHP", volba->file().parent_path().string());
    return cesty;
}

// The target is taken in the order viz, kev98, kev97. The last branch uses kev97 without a test,
// so the caller must set it when the other two are null. A failed save only turns the result false
// and the loop goes on.
bool KonverzeStareVety(const std::string& soubor, CilStareVety cil, forest::TextovePole* prubeh, bool prvni) {
    auto hlas = [&](const std::string& t) { forest::ZobrazPrubeh(t, prubeh); };
    const std::string q = VUvozovkach(soubor);
    const std::string konec = cil.viz ? " do VIZ" : cil.kev98 ? " do kevu98" : " do kevu97";
    hlas("Před vytvořením LHC");
    forest::TLHCMoje lhc;
    hlas("Před vytvořením ");
    forest::TUnivStareLHP zdroj;
    hlas("Před vytvořením tabulky " + q);
    zdroj.JmenoSouboru = soubor;
    hlas("Před otevřením tabulky " + q);
    zdroj.Open();
    hlas("Tabulka " + q + " otevřena.");
    forest::NactiLHC_LHP160(lhc, zdroj);
    hlas("Načteny položky LHC z tabulky " + q);

    bool vseUlozeno = true;
    if (cil.viz) {
        hlas("Před přidáním řádku LHC do VIZ. ");
        hlas("Před uložením položek LHC z tabulky " + q + konec);
        // With later files `prvni` is false, so the insert is not even tried and cannot spoil the
        // result.
        if (prvni && !forest::VlozLHC_Ora(lhc, cil.viz->LHP_DATABASE())) vseUlozeno = false;
    } else if (cil.kev98) {
        // Emptying has to stay tied to the first file; done for each file it would wipe the
        // compartments stored from the files before.
        if (prvni) {
            hlas("Před vyprazdněním tabulek ");
            cil.kev98->VymazZdroj(true);
            hlas("Před otevřením tabulek ");
            cil.kev98->DoplnSloupce();
        }
        hlas("Před uložením položek LHC z tabulky " + q + konec);
        // The header row must be in edit before the unit values are stored. A later file gets the
        // same first row again, not a row of its own.
        NaRadekHlavicky(cil.kev98->TB_LHC);
        forest::UlozLHC_DB98(lhc, *cil.kev98);
    } else {
        if (prvni) {
            hlas("Před vyprazdněním tabulek ");
            cil.kev97->SmazVsechnaOddeleni_db();
            hlas("Před otevřením tabulek ");
            cil.kev97->OtevriData();
        }
        hlas("Před uložením položek LHC z tabulky " + q + konec);
        NaRadekHlavicky(cil.kev97->Tb_LHC);
        forest::UlozLHC_db(lhc, *cil.kev97);
    }

    // The loop has no step to the next record and counts on NactiOddeleni_LHP160 to move the
    // source on.
    while (!zdroj.Eof()) {
        hlas("Před načtením oddělení " + platform::text::trim(zdroj.D(7)) + " z tabulky " + q + konec);
        std::unique_ptr<forest::TOddeleni> nactene = forest::NactiOddeleni_LHP160(zdroj, prubeh);
        if (!nactene) break;
        const std::string cislo = std::to_string(nactene->GetODD());
        hlas("Před připojením oddělení " + cislo + " z tabulky " + q + konec);
        // The pointer is released because the compartment set of `lhc` holds the element from here
        // on. It is attached before the ordering and the save.
        forest::TOddeleni* oddeleni = nactene.release();
        lhc.OddeleniMN()->AddElement(oddeleni);
        if (cil.tabulkaP0110) SeradSkupinyDleP0110(*cil.tabulkaP0110, *oddeleni);
        if (cil.viz) {
            hlas("Před uložením oddělení " + cislo + " do VIZ.");
            if (!forest::VlozOddeleni_Ora(*oddeleni, cil.viz->LHP_DATABASE(), cil.viz->EditPrubehu))
                vseUlozeno = false;
        } else if (cil.kev98) {
            hlas("Před uložením oddělení " + cislo + " do Kevu 98.");
            if (!forest::UlozOddeleni_DB98(*oddeleni, *cil.kev98, false)) vseUlozeno = false;
        } else {
            hlas("Před uložením oddělení " + cislo + " do Kevu 97.");
            if (!forest::UlozOddeleni_db(*oddeleni, *cil.kev97)) vseUlozeno = false;
        }
    }
    return vseUlozeno;
}

namespace {

// Every file in order; `predSouborem` (when given) runs before each file
// and ends the run when it answers false.
bool vsechnySoubory(const std::vector<std::string>& soubory, CilStareVety cil, forest::TextovePole* prubeh,
                    const std::function<bool()>& predSouborem = {}) {
    bool uplne = true;
    for (std::size_t i = 0; i < soubory.size(); ++i) {
        // Tested before the conversion, so a missing first file ends the run while the target
        // still has its old data.
        if (!existuje(soubory[i])) {
            ui::message("Soubor " + VUvozovkach(soubory[i]) + "starého LHP byl špatně vybrán.");
            return false;
        }
        if (predSouborem && !predSouborem()) return false;
        // Only index 0 is passed as the first file: of three files the calls get true, false,
        // false. An empty list touches nothing and gives true.
        if (!KonverzeStareVety(soubory[i], cil, prubeh, i == 0)) uplne = false;
    }
    return uplne;
}

}  // namespace

bool KonverzeStareVetyDoKev97(forest::TLesniCelek& celek, const std::vector<std::string>& soubory) {
    CilStareVety cil;
    cil.kev97 = &celek.Ovr();
    return vsechnySoubory(soubory, cil, celek.PolePrubehu);
}

namespace {

// Into a generation-98 data set the user chooses, with the stand groups
// ordered by the table when one is given.
bool doKev98(forest::TLesniCelek& celek, const std::vector<std::string>& soubory, std::string* tabulkaP0110) {
    // Not in source mode and with no folder known, so the user is asked for one and may create a
    // new one.
    std::unique_ptr<forest::TOvr98> modul = NovyModul98(false, false, true);
    celek.NastavOvr98(std::move(modul));
    CilStareVety cil;
    cil.kev98 = &celek.Ovr98();
    cil.tabulkaP0110 = tabulkaP0110;
    bool uplne = false;
    try {
        uplne = vsechnySoubory(soubory, cil, celek.PolePrubehu);
    } catch (...) {
        // The module must leave the unit on the failing path as well, or the unit would keep the
        // target of a broken run.
        celek.NastavOvr98(nullptr);
        throw;
    }
    celek.NastavOvr98(nullptr);
    return uplne;
}

}  // namespace

bool KonverzeStareVetyDoKev98(forest::TLesniCelek& celek, const std::vector<std::string>& soubory) {
    return doKev98(celek, soubory, nullptr);
}

bool KonverzeStareVetyDoKev98SPoradim(forest::TLesniCelek& celek, const std::vector<std::string>& soubory) {
    // The string lives here for the whole run, so the path found for the first compartment serves
    // all files.
    std::string tabulka = "hledej_si_ho";
    return doKev98(celek, soubory, &tabulka);
}

bool KonverzeStareVetyDoVIZ(forest::TLesniCelek& celek, const std::vector<std::string>& soubory) {
    forest::TFU_DTB_LES& viz = celek.DtbLes();
    CilStareVety cil;
    cil.viz = &viz;
    return vsechnySoubory(soubory, cil, celek.PolePrubehu, [&] {
        forest::ZobrazPrubeh("Přihašení do databáze VIZ ze stare věty", celek.PolePrubehu);
        // An open connection is used again; the login is tried only when there is none, and its
        // refusal ends the run before the file is read.
        if (!viz.LHP_DATABASE().Pripojena() && !viz.PripojDatabazi()) return false;
        forest::ZobrazPrubeh("Databáze otevřena ", celek.PolePrubehu);
        return true;
    });
}

}  // namespace tessaro
