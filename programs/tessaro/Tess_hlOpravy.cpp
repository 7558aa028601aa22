// The buttons of the main window whose runs correct a whole generation-98
// data set: selections, batch corrections, the conditional edit and the
// completions.
#include <memory>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "platform/db/table.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/Doplneni.h"
#include "programs/tessaro/Opravy.h"
#include "programs/tessaro/PodmUpravy.h"
#include "programs/tessaro/Tess_hl.h"
#include "programs/tessaro/Vybery.h"

namespace tessaro {

namespace {

// A table the user picks (a database table or a dBase file); none when the
// chooser was left.
std::unique_ptr<platform::db::Table> vyberTabulku(const std::string& titulek) {
    platform::ui::FileDialog d;
    d.title = titulek;
    d.filter = "DBF, DB|*.DBF;*.DB";
    d.folder = forest::StartovniAdresar({});
    const auto volba = platform::ui::chooseOpenFile(d);
    if (!volba) return nullptr;
    return std::make_unique<platform::db::Table>(std::string(), volba->file().string());
}

}  // namespace

// "Výběry": the selection dialog, then the selections (with the revír table
// the user picks when the revír value filters).
void HlavniOkno::Button13Click() {
    std::optional<FiltryVyberu> f = DialogVyberu ? DialogVyberu() : std::optional<FiltryVyberu>(FiltryVyberu{});
    if (!f) return Neprovedeno("výběr nebyl potvrzen.");
    std::unique_ptr<platform::db::Table> revir;
    const std::string hodnota = forest::BezMezer(f->KU_REVIR);
    if (hodnota != "*" && !hodnota.empty()) {
        revir = vyberTabulku("Vyhledej tabulku revírů dle katastrů (KOD_KU, REVIR).");
        if (!revir) return Neprovedeno("nebyla vybrána tabulka revírů.");
    }
    Dokonceno(Vybery(*Celek(), *f, revir.get()), "Výběry ukončeny.");
}

namespace {
constexpr const char* KonecOprav = "Z kevu 2000 do kevu 2000 ukončeno.";
constexpr const char* OpravyNeprovedeny = "Z kevu 2000 do kevu 2000 nebylo provedeno.";
}  // namespace

// "Z kevu2000 do Kevu2000  (vyčištění a provedení úprav)": the options form,
// then run A.
void HlavniOkno::Button15Click() {
    if (DialogOprav && !DialogOprav()) {
        stav_ = OpravyNeprovedeny;
        if (Stav) Stav(stav_);
        return;
    }
    Dokonceno(ProvedUpravy(*Celek()), KonecOprav);
}

// "Načtení ploch a provedení úprav": the options form, then run B.
void HlavniOkno::Button19Click() {
    if (DialogOprav && !DialogOprav()) {
        stav_ = OpravyNeprovedeny;
        if (Stav) Stav(stav_);
        return;
    }
    Dokonceno(NactiPlochyAProvedUpravy(*Celek()), KonecOprav);
}

// "Z kevu2000 do Kevu2000  ( načtení HS )".
void HlavniOkno::Button14Click() { Dokonceno(NactiHSKev98(*Celek()), "Z kevu98 do kevu98 ukončeno."); }

// "Doplň % MZD ".
void HlavniOkno::ButDopMZDClick() { Dokonceno(DoplnMZDKev98(*Celek()), "Doplnění MZD ukončeno."); }

// "Doplň modelové probírky".
void HlavniOkno::ButDoplnProbirClick() {
    Dokonceno(DoplnModeloveProbirky(*Celek()), "Z kevu do kevu Doplň probírky ukončeno.");
}

// "TV dle Krodela": stand texts from the stand-text table the user picks.
void HlavniOkno::Button16Click() {
    std::unique_ptr<platform::db::Table> tabulka =
        vyberTabulku("Vyhledej tabulku textů porostů (ODD, DIL, POR, POR_TEXT_string).");
    if (!tabulka) return Neprovedeno("nebyla vybrána tabulka textů porostů.");
    Dokonceno(DoplnTextyPorostuZTabulky(*Celek(), *tabulka), "Z kevu do kevu TV dle Krodela ukončeno.");
}

// Button18, once the dialog's texts passed the check: the conditional edit.
bool HlavniOkno::UpravyDlePodminek(const PodminkyUpravy& p) {
    return tessaro::UpravyDlePodminek(*Celek(), p.podminka, p.vlastnost, p.hodnota, p.nahrazovany, p.cimNahradit);
}

}  // namespace tessaro
