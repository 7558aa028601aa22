#include "forest/base/SouborModelu.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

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

mode_t aktualniMaska() {
    const mode_t maska = ::umask(0);
    ::umask(maska);
    return maska;
}

// The bytes in a new hidden temporary file of the folder, flushed to disk.
fs::path zapisDocasny(const fs::path& soubor, std::string_view bajty) {
    std::string vzor = (soubor.parent_path() / ("." + soubor.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(vzor.data());
    if (fd < 0) chybaSouboru("Nelze vytvořit dočasný soubor pro", soubor, errno);
    const fs::path docasny = vzor;
    auto selhani = [&](int chyba) {
        ::close(fd);
        ::unlink(docasny.c_str());
        chybaSouboru("Nelze zapsat", docasny, chyba);
    };
    struct stat puvodni {};
    const mode_t prava = ::stat(soubor.c_str(), &puvodni) == 0 ? (puvodni.st_mode & 07777) : (0666 & ~aktualniMaska());
    if (::fchmod(fd, prava) != 0) selhani(errno);
    for (std::size_t hotovo = 0; hotovo < bajty.size();) {
        const ssize_t n = ::write(fd, bajty.data() + hotovo, bajty.size() - hotovo);
        if (n < 0) {
            if (errno == EINTR) continue;
            selhani(errno);
        }
        hotovo += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) selhani(errno);
    if (::close(fd) != 0) {
        const int chyba = errno;
        ::unlink(docasny.c_str());
        chybaSouboru("Nelze zapsat", docasny, chyba);
    }
    return docasny;
}

// The newest backup becomes a second name of the current file; where the
// file system has no hard links, a copy.
void zalohujSoubor(const fs::path& soubor, const fs::path& zaloha) {
    if (::link(soubor.c_str(), zaloha.c_str()) == 0) return;
    fs::copy_file(soubor, zaloha, fs::copy_options::overwrite_existing);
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
    const fs::path docasny = zapisDocasny(soubor, bajty);
    try {
        krok = "2";
        const std::string jmeno = soubor.string();
        for (int k = pocetZaloh - 1; k >= 0; --k) {
            const fs::path cil = JmenoZalohy(jmeno, k + 1);
            const fs::path zdroj = k == 0 ? soubor : fs::path(JmenoZalohy(jmeno, k));
            if (!fs::exists(zdroj)) continue;
            fs::remove(cil);
            if (k == 0)
                zalohujSoubor(zdroj, cil);  // the file stays in place until the new one replaces it
            else
                fs::rename(zdroj, cil);
        }
        krok = "9";
        fs::rename(docasny, soubor);
    } catch (...) {
        std::error_code ec;
        fs::remove(docasny, ec);
        throw;
    }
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
