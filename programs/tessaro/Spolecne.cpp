#include "programs/tessaro/Spolecne.h"

namespace tessaro {

void NaRadekHlavicky(platform::db::Table& t) {
    if (!t.active()) t.open();
    t.first();
    if (t.eof()) t.append();
}

std::unique_ptr<forest::TOvr98> NovyModul98(bool zdroj, bool zadan, bool novyAdresar) {
    forest::NastaveniOvr98& nastaveni = forest::Ovr98Nastaveni();
    const forest::NastaveniOvr98 puvodni = nastaveni;
    nastaveni.ZdrojNacitani = zdroj;
    nastaveni.AdresarZadan = zadan;
    nastaveni.NabizetNovyAdresar = novyAdresar;
    nastaveni.JenCteni = false;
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

}  // namespace tessaro
