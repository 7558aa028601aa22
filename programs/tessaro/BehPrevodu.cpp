/*
 * Converts a forest unit's data from a source folder to a target, compartment by compartment.
 * OtevriZdroj must come first, because the choice of target compares its folder with the source's;
 * then Proved opens the target, walks the compartments and ends the run. The flags prosel_ and
 * vseUlozeno_ gather the outcome, and Ukonci decides from them. If source and target were the same
 * folder, the data goes to a new folder, and after success the folders are renamed so that the
 * result takes over the source's name.
 */
#include "programs/tessaro/BehPrevodu.h"

#include <filesystem>
#include <system_error>

#include "forest/base/LesniProstredi.h"
#include "forest/base/Lescisel.h"
#include "forest/db/Sp_vyhso.h"
#include "forest/db/dtbles98.h"
#include "forest/model/E_LesOdd.h"
#include "platform/db/value.h"
#include "platform/ui/ui.h"
#include "programs/tessaro/Spolecne.h"

namespace tessaro {

using forest::TOvr98;
namespace stdfs = std::filesystem;

namespace {

// Holds the question for the whole program; while none is set it is empty, and Ukonci then answers
// "ZALX" itself.
OtazkaZalohy& otazkaZalohy() {
    static OtazkaZalohy otazka;
    return otazka;
}

std::string qdnIni() { return (forest::AdresarProgramu() / "qdn.ini").string(); }

stdfs::path nativni(const std::string& adresar) { return platform::db::nativePath(adresar); }

// A name beside `zaklad` that no folder or file has: `zaklad` + "FF", then
// + "FF1", "FF2" ...
stdfs::path volnyDocasny(const stdfs::path& zaklad) {
    for (int i = 0;; ++i) {
        stdfs::path p = zaklad.string() + "FF" + (i == 0 ? std::string() : std::to_string(i));
        std::error_code chyba;
        if (!stdfs::exists(p, chyba) && !chyba) return p;
    }
}

}  // namespace

void NastavOtazkuZalohy(OtazkaZalohy otazka) { otazkaZalohy() = std::move(otazka); }

// The name is cut at its last bracket: "kev(3)" and "kev" both give "kev(1)".
std::string PrvniZaloha(const std::string& N) {
    const auto zavorka = N.rfind('(');
    return (zavorka == std::string::npos ? N : N.substr(0, zavorka)) + "(1)";
}

// Each plan ends with the new data N under the source's name S. "BEZZAL" moves S aside and deletes
// it; "ZAL1" makes S the first backup K, replacing an older K; any other answer swaps S and N
// through a temporary name. With N already equal to K, "ZAL1" also means the swap, which leaves
// the old source in K.
bool PresunAdresaru(const std::string& odpoved, const std::string& S, const std::string& N) {
    const std::string K = PrvniZaloha(N);
    const stdfs::path s = nativni(S), n = nativni(N), k = nativni(K);
    struct Presun {
        stdfs::path z, na;
    };
    std::vector<Presun> presuny;
    stdfs::path smazat;  // the folder deleted once every move is done
    if (odpoved == "BEZZAL") {
        const stdfs::path t = volnyDocasny(s);
        presuny = {{s, t}, {n, s}};
        smazat = t;
    } else if (odpoved == "ZAL1" && N != K) {
        const stdfs::path t = volnyDocasny(k);
        std::error_code chyba;
        // Only an existing K has to be moved aside; otherwise nothing is left to delete
        // afterwards.
        if (stdfs::exists(k, chyba)) {
            presuny.push_back({k, t});
            smazat = t;
        }
        presuny.push_back({s, k});
        presuny.push_back({n, s});
    } else {
        const stdfs::path t = volnyDocasny(s);
        presuny = {{s, t}, {n, s}, {t, n}};
    }

    std::vector<Presun> hotove;
    for (const Presun& p : presuny) {
        std::error_code chyba;
        // A rename may silently replace an existing empty folder or a file on some systems, so an
        // occupied target counts as an error.
        if (stdfs::exists(p.na, chyba)) chyba = std::make_error_code(std::errc::file_exists);
        else stdfs::rename(p.z, p.na, chyba);
        if (chyba) {
            // The finished moves are undone from the last to the first, because each one freed the
            // name that the next one took.
            for (auto it = hotove.rbegin(); it != hotove.rend(); ++it) {
                std::error_code zpet;
                stdfs::rename(it->na, it->z, zpet);
            }
            platform::ui::message("Adresář " + VUvozovkach(p.z.string()) + " nelze přejmenovat na " +
                                  VUvozovkach(p.na.string()) + ": " + chyba.message() +
                                  ". Převedená data zůstala v " + VUvozovkach(N) + ".");
            return false;
        }
        hotove.push_back(p);
    }
    // Deleting waits until no move can fail any more. If it fails, the user is told, but the
    // result is still true since the data is in place.
    if (!smazat.empty()) {
        bool smazano = forest::SmazSouboryAdresare(smazat.string());
        std::error_code chyba;
        if (smazano) stdfs::remove_all(smazat, chyba);
        if (!smazano || chyba)
            platform::ui::message("Adresář " + VUvozovkach(smazat.string()) + " se nepodařilo smazat.");
    }
    return true;
}

TBehPrevodu::TBehPrevodu(forest::TLesniCelek& celek) : celek_(celek) {}

// A run left without Ukonci, for example by an exception, ends as not completed. Nothing may
// escape a destructor, so if Ukonci throws, just the modules are released.
TBehPrevodu::~TBehPrevodu() {
    if (!ukonceno_) {
        try {
            Ukonci(false);
        } catch (...) {
            cil_.reset();
            if (maZdroj_) celek_.NastavOvr98(nullptr);
        }
    }
}

TOvr98& TBehPrevodu::Zdroj() { return celek_.Ovr98(); }

void TBehPrevodu::prubeh(const std::string& text) { forest::ZobrazPrubeh(text, celek_.PolePrubehu); }

void TBehPrevodu::OtevriZdroj(OtevreniZdroje zpusob) {
    // The unit's module goes first, so that no two modules share a name.
    celek_.NastavOvr98(nullptr);
    auto modul = NovyModul98(true, false, false);
    // The source uses other database names than the target opened in OtevriCil, so both can be
    // open side by side.
    modul->PresmerujDatabazi(TOvr98::Databaze::Data, "Bp_kvP");
    modul->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Bp_CisP");
    modul->PresmerujDatabazi(TOvr98::Databaze::MRV, "Bp_MRVP");
    // The folder is read before the module is handed over, since modul is null after the move.
    adresarZdroje_ = modul->AdresarDat();
    celek_.NastavOvr98(std::move(modul));
    maZdroj_ = true;
    celek_.JakBylNacten = "Kev98-Paradox";
    if (zpusob == OtevreniZdroje::OtevriKev98) {
        celek_.OtevriKev98();
    } else {
        TOvr98& zdroj = celek_.Ovr98();
        if (!zdroj.TB_LHC.active()) zdroj.TB_LHC.open();
        zdroj.TB_LHC.first();
        forest::NactiLHC_DB98(*celek_.GetLHC(), zdroj);
        forest::PripojCiselnik98(*celek_.Ciselnik(), zdroj);
    }
}

bool TBehPrevodu::OtevriCil(StejnyAdresar varianta, bool doplnitSloupce) {
    cil_ = NovyModul98(false, false, true);
    adresarCile_ = cil_->AdresarDat();
    if (JeStejnyAdresar(adresarCile_, adresarZdroje_)) {
        cil_.reset();
        // An empty target folder name tells Ukonci that no target was opened, so after a refusal
        // it changes no settings and shows no second message.
        adresarCile_.clear();
        if (varianta == StejnyAdresar::Odmitnout) {
            platform::ui::message("Zdrojový adresář musí být různý od adresáře do kterého se bude ukládat.");
            return false;
        }
        const std::string N = forest::VolneJmenoAdresare(adresarZdroje_);
        std::error_code chyba;
        stdfs::create_directories(nativni(N), chyba);
        if (chyba || !forest::ZalozZdroj(N)) {
            if (chyba)
                platform::ui::message("Adresář " + VUvozovkach(N) + " nelze vytvořit: " + chyba.message() + ".");
            return false;
        }
        novy_ = true;
        const std::string qdn = qdnIni();
        // MANAGER is changed only while the module for the new folder is created; its old value is
        // written back on success and on an exception. DATA keeps pointing to N until Ukonci.
        const std::string manager = forest::CtiZIni(qdn, "DATABASE", "MANAGER", "ANO");
        forest::ZapisDoIni(qdn, "DATABASE", "DATA", "PATH=" + N);
        forest::ZapisDoIni(qdn, "DATABASE", "MANAGER", "NE");
        try {
            cil_ = NovyModul98(false, true, true);
        } catch (...) {
            forest::ZapisDoIni(qdn, "DATABASE", "MANAGER", manager);
            throw;
        }
        cil_->ZavriData();
        forest::ZapisDoIni(qdn, "DATABASE", "MANAGER", manager);
        adresarCile_ = cil_->AdresarDat();
    }
    cil_->PresmerujDatabazi(TOvr98::Databaze::Data, "Bp_kvV");
    cil_->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, "Bp_CisV");
    cil_->PresmerujDatabazi(TOvr98::Databaze::MRV, "Bp_MRVV");
    // By now the target is either a different folder or the newly made one, never the source, so
    // this call does not touch the source data.
    cil_->VymazZdroj(true);
    if (doplnitSloupce) cil_->DoplnSloupce();
    NaRadekHlavicky(cil_->TB_LHC);
    forest::UlozLHC_DB98(*celek_.GetLHC(), *cil_);
    return true;
}

bool TBehPrevodu::ProjdiOddeleni(const PraceNaOddeleni& prace, bool ulozit) {
    TOvr98& zdroj = Zdroj();
    if (!zdroj.TB_ODD.active()) zdroj.TB_ODD.open();
    zdroj.TB_ODD.first();
    while (!zdroj.TB_ODD.eof()) {
        // The loop has no next() of its own: it relies on the loader to move TB_ODD past what it
        // has read.
        std::unique_ptr<forest::TOddeleni> nactene = forest::NactiOddeleni_DB98(zdroj, celek_.PreskocitBarvy);
        if (!nactene) break;
        const std::string cislo = std::to_string(nactene->GetODD());
        prubeh("Z kevu 98 načteno oddělení " + cislo);
        // From here the unit's tree holds the compartment, and the raw pointer serves only the
        // work and the saving below.
        forest::TOddeleni* oddeleni = nactene.release();
        celek_.GetLHC()->OddeleniMN()->AddElement(oddeleni);
        // The work receives *cil_, so the target must be open. Its refusal stops the walk and
        // marks the run as failed.
        if (prace && !prace(*oddeleni, *cil_)) {
            vseUlozeno_ = false;
            prosel_ = true;
            return false;
        }
        if (!ulozit) continue;
        prubeh("Ukládám oddělení " + cislo);
        // A failed save does not stop the walk, but the whole run then counts as unsuccessful.
        if (!forest::UlozOddeleni_DB98(*oddeleni, *cil_, celek_.PreskocitBarvy)) vseUlozeno_ = false;
    }
    prosel_ = true;
    return vseUlozeno_;
}

bool TBehPrevodu::Proved(StejnyAdresar varianta, bool doplnitSloupce, const PraceNaOddeleni& prace, bool ulozit) {
    if (!OtevriCil(varianta, doplnitSloupce)) return Ukonci(false);
    // The result can be ignored here, because Ukonci reads the same outcome from the flags.
    ProjdiOddeleni(prace, ulozit);
    return Ukonci();
}

bool TBehPrevodu::Ukonci(bool dokonceno) {
    ukonceno_ = true;
    // Both modules are closed before any folder is renamed, as open files could block the rename.
    cil_.reset();
    if (maZdroj_) celek_.NastavOvr98(nullptr);
    maZdroj_ = false;
    const bool uspech = dokonceno && prosel_ && vseUlozeno_;
    if (adresarCile_.empty()) return uspech;
    const std::string qdn = qdnIni();
    if (!uspech) {
        forest::ZapisDoIni(qdn, "DATABASE", "DATA", "PATH=" + adresarZdroje_);
        platform::ui::message("Převod nebyl dokončen. Zdroj " + VUvozovkach(adresarZdroje_) +
                              " zůstal beze změny, částečně převedená data jsou v " +
                              VUvozovkach(adresarCile_) + ".");
        return false;
    }
    // A target that was a separate folder from the start stays where it is; only a newly made one
    // changes places with the source.
    if (!novy_) return true;
    // The setting returns to the source's name, under which PresunAdresaru puts the new data.
    forest::ZapisDoIni(qdn, "DATABASE", "DATA", "PATH=" + adresarZdroje_);
    const std::string& N = adresarCile_;
    const std::string K = PrvniZaloha(N);
    DotazNaZalohu dotaz;
    dotaz.Label2 = VUvozovkach(adresarZdroje_);
    // When N is itself the first backup name, both ways of keeping the source would end in the
    // same folder, so one button text is enough.
    if (N != K) {
        dotaz.ButZal1 = "Původním zdrojem přemazat " + VUvozovkach(K);
        dotaz.ButZalX = "Původní zdroj ponechat v " + VUvozovkach(N);
    } else {
        dotaz.ButZal1 = "Původní zdroj ponechat v " + VUvozovkach(K);
    }
    const std::string odpoved = otazkaZalohy() ? otazkaZalohy()(dotaz) : std::string("ZALX");
    return PresunAdresaru(odpoved, adresarZdroje_, N);
}

}  // namespace tessaro
