/*
 * Puts a table on its first record, builds data modules under temporary settings, frees forest
 * units, picks table files and compares folders. It keeps no state of its own, working on the
 * shared module settings, the current world and qdn.ini in the program folder. The two named
 * pickers differ only in ini key and title.
 */
#include "programs/tessaro/Spolecne.h"

#include <filesystem>
#include <system_error>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_vyhso.h"
#include "framework/Worlds.h"
#include "platform/ui/ui.h"
#include "platform/db/value.h"

namespace tessaro {

void NaRadekHlavicky(platform::db::Table& t) {
    if (!t.active()) t.open();
    t.first();
    // An empty table is at its end right after first(), so it gets a new row.
    if (t.eof()) t.append();
}

std::unique_ptr<forest::TOvr98> NovyModul98(bool zdroj, bool zadan, bool novyAdresar, bool jenCteni) {
    forest::NastaveniOvr98& nastaveni = forest::Ovr98Nastaveni();
    // The constructor takes no arguments, so the flags are set in the shared settings; this copy
    // restores them whether it returns or throws.
    const forest::NastaveniOvr98 puvodni = nastaveni;
    nastaveni.ZdrojNacitani = zdroj;
    nastaveni.AdresarZadan = zadan;
    nastaveni.NabizetNovyAdresar = novyAdresar;
    nastaveni.JenCteni = jenCteni;
    std::unique_ptr<forest::TOvr98> modul;
    try {
        modul = std::make_unique<forest::TOvr98>();
    } catch (...) {
        nastaveni = puvodni;
        throw;
    }
    nastaveni = puvodni;
    return modul;
}

void UvolniCelek(forest::TLesniCelek* celek) {
    if (!celek) return;
    celek->PolePrubehu = nullptr;
    if (TWorld* svet = World()) {
        TObjectModel* model = svet->GetObjectModel();
        if (model->IndexOf(celek) >= 0) model->RemoveElement(celek);
    }
    // Deleted only when no owner is left after the removal from the model.
    if (celek->GetOwnersCount() == 0) delete celek;
}

std::string VyberTabulku(const std::string& klic, const std::string& titulek, const std::string& maska) {
    const std::string qdn = (forest::AdresarProgramu() / "qdn.ini").string();
    const std::string posledni = forest::CtiZIni(qdn, "DATABASE", klic, "");
    // "C:\data\a.db" splits into folder "C:\data" and name "a.db"; without a separator the whole
    // value is the name.
    const auto lomitko = posledni.find_last_of("\\/");
    platform::ui::FileDialog d;
    d.title = titulek;
    d.filter = maska + "|" + maska;
    d.folder = forest::StartovniAdresar(lomitko == std::string::npos ? std::string() : posledni.substr(0, lomitko));
    d.fileName = lomitko == std::string::npos ? posledni : posledni.substr(lomitko + 1);
    const auto volba = platform::ui::chooseOpenFile(d);
    // Cancelling returns an empty string and keeps the remembered file.
    if (!volba) return {};
    const std::string soubor = volba->file().string();
    forest::ZapisDoIni(qdn, "DATABASE", klic, soubor);
    return soubor;
}

std::string VyberTabulkuTextuPorostu() {
    return VyberTabulku("TabulkaTextuPorostu", "Vyhledej tabulku textů porostů.");
}

std::string VyberTabulkuKURevir() {
    return VyberTabulku("TabulkaKURevir", "Vyhledej tabulku katastrů a revírů.");
}

bool JeStejnyAdresar(const std::string& a, const std::string& b) {
    std::error_code chyba;
    // Resolves "." and "..", even where the path's end does not exist.
    const std::filesystem::path pa = std::filesystem::weakly_canonical(platform::db::nativePath(a), chyba);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(platform::db::nativePath(b), chyba);
    return pa == pb;
}

}  // namespace tessaro
