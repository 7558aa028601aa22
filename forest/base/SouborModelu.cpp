#include "forest/base/SouborModelu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "forest/base/ELesObec.h"
#include "framework/Elements.h"
#include "framework/T_loader.h"
#include "framework/T_saver.h"
#include "platform/fs/fs.h"
#include "platform/ui/ui.h"

namespace forest {

namespace fs = std::filesystem;

namespace {

std::size_t zacatekJmenaSouboru(std::string_view cesta) {
    const std::size_t oddelovac = cesta.find_last_of("\\/");
    return oddelovac == std::string_view::npos ? 0 : oddelovac + 1;
}

[[noreturn]] void chybaSouboru(const std::string& co, const fs::path& soubor, int chyba) {
    throw std::runtime_error(co + " " + soubor.string() + ": " + std::strerror(chyba));
}

bool existuje(const fs::path& soubor) {
    struct stat st {};
    return ::lstat(soubor.c_str(), &st) == 0;
}

// Whether both names lead to one file (a hard link of the other).
bool tentyzSoubor(const fs::path& a, const fs::path& b) {
    struct stat sa {}, sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

void prejmenuj(const fs::path& zdroj, const fs::path& cil) {
    if (::rename(zdroj.c_str(), cil.c_str()) != 0) chybaSouboru("Nelze přejmenovat", zdroj, errno);
}

// The newest backup becomes a second name of the current file; where the
// file system has no hard links, a copy made complete before it gets the
// backup's name.
void zalohujSoubor(const fs::path& soubor, const fs::path& zaloha) {
    if (existuje(zaloha) && ::unlink(zaloha.c_str()) != 0) chybaSouboru("Nelze smazat", zaloha, errno);
    if (::link(soubor.c_str(), zaloha.c_str()) == 0) return;
    const int chybaOdkazu = errno;
    std::ifstream vstup(soubor, std::ios::binary);
    if (!vstup) chybaSouboru("Nelze zálohovat", soubor, chybaOdkazu);
    std::string obsah{std::istreambuf_iterator<char>(vstup), std::istreambuf_iterator<char>()};
    if (vstup.bad()) chybaSouboru("Nelze číst", soubor, EIO);
    platform::fs::ReplacementFile kopie(zaloha);
    kopie.write(obsah);
    kopie.commit();
}

// Moves the backups one number up and makes the file the newest backup.  A
// save that was killed part-way can have left a number free: only the
// backups below the first free number move (into it), so the gap closes and
// nothing newer than the dropped oldest backup is lost.  With every number
// taken the oldest is replaced.  When the file already is its own newest
// backup, a killed save got that far and nothing moves again.  A missing
// file moves nothing: there is nothing new to keep.
void otocZalohy(const fs::path& soubor, int pocetZaloh) {
    if (pocetZaloh <= 0 || !existuje(soubor)) return;
    const std::string jmeno = soubor.string();
    auto zaloha = [&](int k) { return fs::path(JmenoZalohy(jmeno, k)); };
    if (tentyzSoubor(soubor, zaloha(1))) return;
    int volne = pocetZaloh;
    for (int k = 1; k <= pocetZaloh; ++k) {
        if (!existuje(zaloha(k))) {
            volne = k;
            break;
        }
    }
    for (int k = volne - 1; k >= 1; --k) prejmenuj(zaloha(k), zaloha(k + 1));
    zalohujSoubor(soubor, zaloha(1));
}

}  // namespace

std::string JmenoZalohy(std::string_view soubor, int cislo) {
    const std::string c = std::to_string(cislo);
    const std::size_t tecka = soubor.rfind('.');
    if (tecka == std::string_view::npos || tecka < zacatekJmenaSouboru(soubor)) return std::string(soubor) + c;
    return std::string(soubor.substr(0, tecka)) + c + std::string(soubor.substr(tecka));
}

namespace detail {

void ZapisSeZalohami(const fs::path& soubor, int pocetZaloh, std::string_view bajty, std::string& krok) {
    krok = "1";
    if (!soubor.parent_path().empty()) fs::create_directories(soubor.parent_path());

    krok = "5";
    platform::fs::ReplacementFile novy(soubor);
    novy.write(bajty);
    krok = "2";
    if (pocetZaloh > 0) {
        otocZalohy(soubor, pocetZaloh);
        // The backups are on disk before the new file replaces the one they keep.
        platform::fs::syncFolder(soubor.parent_path().empty() ? fs::path(".") : soubor.parent_path());
    }
    krok = "9";
    novy.commit();
}

}  // namespace detail

TElement* NactiSouborModelu(std::string_view cesta, bool hlasitChybejici) {
    const std::string vUvozovkach = "\"" + std::string(cesta) + "\"";
    fs::path soubor;
    std::error_code ec;
    bool existuje = false;
    try {
        soubor = platform::fs::toNative(cesta);
        existuje = !cesta.empty() && fs::is_regular_file(soubor, ec);
    } catch (const platform::fs::PathError&) {
        existuje = false;
    }
    if (!existuje) {
        if (hlasitChybejici) platform::ui::message("Soubor " + vUvozovkach + " neexistuje.");
        return nullptr;
    }
    TElement* koren = nullptr;
    try {
        koren = fw::LoadModelFile(soubor);
    } catch (const std::exception&) {
        platform::ui::message("Soubor " + vUvozovkach + " nejde načíst jako Vmr.");
        return nullptr;
    }
    if (!dynamic_cast<TOwnerEntity*>(koren))
        platform::ui::message("Soubor " + vUvozovkach + " neobsahuje TOwnerEntity.");
    return koren;
}

bool UlozSouborModelu(TElement* koren, std::string_view cesta, int pocetZaloh) {
    std::string krok = "0";
    bool ulozeno = false;
    try {
        platform::ui::processEvents();
        krok = "1";
        const fs::path soubor = platform::fs::toNative(cesta);
        krok = "3";
        fw::ModelWriter zapisovac{std::string(cesta)};
        krok = "4";
        platform::ui::processEvents();
        // The whole file is made in memory first: a tree that cannot be
        // stored touches no file.
        krok = "5";
        RozbalVlastnostiStromu(koren);
        const std::string bajty = zapisovac.Write(koren);
        krok = "7";
        platform::ui::processEvents();
        detail::ZapisSeZalohami(soubor, pocetZaloh, bajty, krok);
        ulozeno = true;
    } catch (const std::exception&) {
        platform::ui::processEvents();
        platform::ui::message("Chyba při ukládání do bloku \"" + std::string(cesta) + "\"  č." + krok);
    }
    platform::ui::processEvents();
    return ulozeno;
}

}  // namespace forest
