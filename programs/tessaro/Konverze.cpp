// First: the function PopisTabulky of the code-list header would hide the
// dialog texts' struct of the same name.
#include "forest/base/SdileneDialogy.h"
#include "programs/tessaro/Konverze.h"

#include <functional>
#include <memory>
#include <string>

#include "forest/base/LesCisVam.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/CteniOra.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/UDtb_Les.h"
#include "forest/db/ZapisOra.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/dtbles97.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/model/E_LesOddUpravy.h"
#include "programs/tessaro/BehPrevodu.h"
#include "programs/tessaro/Spolecne.h"
#include "programs/tessaro/SpolecneOpravy.h"

namespace tessaro {

using forest::TOvr;
using forest::TOvr98;

namespace {

// Shows a progress line in the unit's own progress field. The conversions call it before and after
// the slow steps, so the last text shown tells how far a run got.
void prubeh(forest::TLesniCelek& celek, const std::string& text) { forest::ZobrazPrubeh(text, celek.PolePrubehu); }

// Every compartment of the generation-97 data set from its first row:
// `predNactenim` runs before each is loaded; loaded, it is shown, added to
// the unit and handed to `uloz` with its number.  False when `uloz` failed
// for one of them.
bool projdiKev97(forest::TLesniCelek& celek, TOvr& zdroj, const std::function<void()>& predNactenim,
                 const std::function<bool(forest::TOddeleni&, const std::string&)>& uloz) {
    bool vseUlozeno = true;
    // The table is opened only when it is not active yet and then put on its first row, so the
    // walk does not depend on where an earlier step left the cursor.
    if (!zdroj.TB_ODD.active()) zdroj.TB_ODD.open();
    zdroj.TB_ODD.first();
    // The body has no next(): the walk relies on NactiOddeleni_db to move TB_ODD past the
    // compartment it loaded. If the loader left the cursor in place, the loop would not end.
    while (!zdroj.TB_ODD.eof()) {
        if (predNactenim) predNactenim();
        std::unique_ptr<forest::TOddeleni> nactene = forest::NactiOddeleni_db(zdroj, celek.PolePrubehu);
        if (!nactene) break;
        const std::string cislo = std::to_string(nactene->GetODD());
        prubeh(celek, "Z kevu 97 načteno oddělení " + cislo);
        // AddElement takes a raw pointer, so the unique_ptr gives the compartment up here. The
        // pointer is still used below, because the save comes after the compartment has joined the
        // unit.
        forest::TOddeleni* oddeleni = nactene.release();
        celek.GetLHC()->OddeleniMN()->AddElement(oddeleni);
        // A failed save is only remembered; the remaining compartments are still loaded and handed
        // on.
        if (!uloz(*oddeleni, cislo)) vseUlozeno = false;
    }
    return vseUlozeno;
}

}  // namespace

bool KonverzeKev97DoKev98(forest::TLesniCelek& celek) {
    TOvr& zdroj = celek.Ovr();
    NaRadekHlavicky(zdroj.Tb_LHC);
    forest::NactiLHC_db(*celek.GetLHC(), zdroj);

    // The new module is handed to the unit before Ovr98() is called, so that cil refers to this
    // module and not to one the unit held earlier.
    std::unique_ptr<TOvr98> modul = NovyModul98(false, false, true);
    celek.NastavOvr98(std::move(modul));
    TOvr98& cil = celek.Ovr98();
    cil.VymazZdroj(true);
    cil.DoplnSloupce();
    NaRadekHlavicky(cil.TB_LHC);

    // Asked once, before the walk; the lambda below captures the answer and applies it to every
    // compartment.
    forest::DotazF1 dotaz;
    dotaz.titulek = "Dotaz na kůru v datech 97";
    dotaz.radky = {"Jsou data kevu97 odkorněná?", "", ""};
    dotaz.zobrazAnoVsem = false;
    dotaz.zobrazNeVsem = false;
    const bool bezKury = forest::ZeptejSe(dotaz).ano;

    forest::UlozLHC_DB98(*celek.GetLHC(), cil);

    const bool vseUlozeno = projdiKev97(
        celek, zdroj,
        [&] {
            // This runs before the load, so ODD still belongs to the row about to be read, and the
            // bark switch is already set when the loader builds the compartment.
            prubeh(celek, "Pred z kevu 97 načteno oddělení " + zdroj.TB_ODD.field("ODD").asString());
            forest::NastavZasobyBezKury(bezKury);
        },
        [&](forest::TOddeleni& oddeleni, const std::string& cislo) {
            prubeh(celek, "Před uložením oddělení " + cislo);
            const bool ulozeno = forest::UlozOddeleni_DB98(oddeleni, cil, celek.PreskocitBarvy);
            prubeh(celek, "Do kevu 98 uloženo oddělení : " + cislo);
            return ulozeno;
        });
    // cil refers to the module given up here, so nothing may use it from this point on; the line
    // has to stay behind the last save.
    celek.NastavOvr98(nullptr);
    return vseUlozeno;
}

bool KonverzeKev98DoKev97(forest::TLesniCelek& celek) {
    TOvr98& zdroj = celek.Ovr98();
    NaRadekHlavicky(zdroj.TB_LHC);
    forest::NactiLHC_DB98(*celek.GetLHC(), zdroj);
    TOvr& cil = celek.Ovr();
    NaRadekHlavicky(cil.Tb_LHC);
    forest::UlozLHC_db(*celek.GetLHC(), cil);

    bool vseUlozeno = true;
    if (!zdroj.TB_ODD.active()) zdroj.TB_ODD.open();
    zdroj.TB_ODD.first();
    // As in projdiKev97, the loader has to advance TB_ODD. The loop is written out here because
    // that helper takes a generation-97 source.
    while (!zdroj.TB_ODD.eof()) {
        std::unique_ptr<forest::TOddeleni> nactene = forest::NactiOddeleni_DB98(zdroj, celek.PreskocitBarvy);
        if (!nactene) break;
        const std::string cislo = std::to_string(nactene->GetODD());
        prubeh(celek, "Z kevu 98 načteno oddělení " + cislo);
        forest::TOddeleni* oddeleni = nactene.release();
        celek.GetLHC()->OddeleniMN()->AddElement(oddeleni);
        if (!forest::UlozOddeleni_db(*oddeleni, cil)) vseUlozeno = false;
    }
    celek.NastavOvr98(nullptr);
    return vseUlozeno;
}

bool NactiPopisyTLHDoKev98(forest::TLesniCelek& celek, const std::vector<forest::TOwPopisText*>& bloky) {
    // Declared before the run frame and therefore destroyed after it, so the colour setting covers
    // the whole run including its closing steps.
    const SBarvami barvy(celek);
    TBehPrevodu beh(celek);
    OtevriZdrojSRozhodovanim(beh, celek, OtevreniZdroje::Hlavicka);
    return beh.Proved(StejnyAdresar::Odmitnout, true, [&](forest::TOddeleni& oddeleni, TOvr98&) {
        forest::DoplnPopisyPorostuZTLH(oddeleni, bloky);
        return true;
    });
}

bool KonverzeVIZDoKev98(forest::TLesniCelek& celek, const std::string& kod, const std::string& id) {
    prubeh(celek, "Před nastavením vazeb");
    forest::TFU_DTB_LES& viz = celek.DtbLes();
    viz.OtevriSeznamLHC();
    // Tested before Ovr98() is touched, so without a connection the target keeps its contents.
    if (!viz.LHP_DATABASE().Pripojena()) return false;
    forest::TDatabazeOra& databaze = viz.LHP_DATABASE();

    // The header is read from the database before the target is emptied and is written only once
    // the columns are complete.
    forest::NactiLHC_Ora(*celek.GetLHC(), databaze, kod, id);
    prubeh(celek, "Z VIZ načteny polozky LHC ");
    TOvr98& cil = celek.Ovr98();
    prubeh(celek, "Před vyprazdněním tabulek ");
    cil.VymazZdroj(true);
    prubeh(celek, "Před otevřením tabulek ");
    cil.DoplnSloupce();
    prubeh(celek, "Před uložením položek LHC do kevu98");
    NaRadekHlavicky(cil.TB_LHC);
    forest::UlozLHC_DB98(*celek.GetLHC(), cil);
    prubeh(celek, "Hlavička LHC uložena do kevu 98");

    bool vseUlozeno = true;
    // One query delivers the stands of all compartments. NactiOddeleni_Ora gets the open query and
    // must consume the rows of one compartment, leaving the cursor at the next; this depends on
    // the rows being ordered by compartment.
    platform::db::ServerQuery porosty(databaze.Sezeni());
    forest::OtevriPorostyLHC(porosty, kod, id);
    while (!porosty.eof()) {
        prubeh(celek, "Před načtením oddělení");
        std::unique_ptr<forest::TOddeleni> nactene(
            forest::NactiOddeleni_Ora(porosty, databaze, kod, id, viz.EditPrubehu));
        if (!nactene) break;
        const std::string cislo = std::to_string(nactene->GetODD());
        prubeh(celek, "Z VIZ načteno oddělení " + cislo);
        forest::TOddeleni* oddeleni = nactene.release();
        celek.GetLHC()->OddeleniMN()->AddElement(oddeleni);
        if (!forest::UlozOddeleni_DB98(*oddeleni, cil, celek.PreskocitBarvy)) vseUlozeno = false;
    }
    porosty.close();
    celek.NastavOvr98(nullptr);
    return vseUlozeno;
}

bool KonverzeKev97DoVIZ(forest::TLesniCelek& celek) {
    TOvr& zdroj = celek.Ovr();
    NaRadekHlavicky(zdroj.Tb_LHC);
    forest::NactiLHC_db(*celek.GetLHC(), zdroj);
    forest::TFU_DTB_LES& viz = celek.DtbLes();
    // The login is tried only when there is no connection yet; a refused login ends the run before
    // the first insert.
    if (!viz.LHP_DATABASE().Pripojena() && !viz.PripojDatabazi()) return false;
    forest::TDatabazeOra& databaze = viz.LHP_DATABASE();
    // The result is kept in a variable instead of being joined with && at once, so a header that
    // could not be inserted does not stop the compartments from being tried.
    const bool hlavicka = forest::VlozLHC_Ora(*celek.GetLHC(), databaze);
    // The empty braces give an empty std::function, which projdiKev97 tests for and skips.
    const bool oddeleni = projdiKev97(celek, zdroj, {}, [&](forest::TOddeleni& odd, const std::string&) {
        return forest::VlozOddeleni_Ora(odd, databaze, viz.EditPrubehu);
    });
    return hlavicka && oddeleni;
}

}  // namespace tessaro
