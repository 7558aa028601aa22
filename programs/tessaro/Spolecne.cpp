#include "programs/tessaro/Spolecne.h"

#include <filesystem>
#include <system_error>

#include "framework/Worlds.h"
#include "platform/db/value.h"

namespace tessaro {

void NaRadekHlavicky(platform::db::Table& t) {
    if (!t.active()) t.open();
    t.first();
    if (t.eof()) t.append();
}

std::unique_ptr<forest::TOvr98> NovyModul98(bool zdroj, bool zadan, bool novyAdresar, bool jenCteni) {
    forest::NastaveniOvr98& nastaveni = forest::Ovr98Nastaveni();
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
    if (celek->GetOwnersCount() == 0) delete celek;
}

bool JeStejnyAdresar(const std::string& a, const std::string& b) {
    std::error_code chyba;
    const std::filesystem::path pa = std::filesystem::weakly_canonical(platform::db::nativePath(a), chyba);
    const std::filesystem::path pb = std::filesystem::weakly_canonical(platform::db::nativePath(b), chyba);
    return pa == pb;
}

}  // namespace tessaro
