/*
 * Guards the write right to a set with a holder name in an INI file. ZaberZamek and UvolniZamek
 * read and change that name while a PristupKZamku object holds a kernel lock on a companion file.
 * The kernel lock lasts only for the short read and write; the name in the INI file is what marks
 * the right as taken in between. TLesniMnozina::SetPouzeCteni builds on this: it takes or gives up
 * the right, and asks the user when another computer holds it.
 */
#include "forest/base/SdileniZapisu.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "forest/base/ELesObec.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/ui/ui.h"

namespace forest {

namespace {

constexpr std::string_view Sekce = "Sdileni";
constexpr std::string_view Klic = "Prave_uziva";

// One waiting time for the whole program; a change applies to accesses constructed afterwards.
std::chrono::milliseconds& cekaniNaPristup() {
    static std::chrono::milliseconds cekani{10000};
    return cekani;
}

// The position just after the last folder separator of a path.
std::size_t zacatekJmenaSouboru(std::string_view cesta) {
    const std::size_t oddelovac = cesta.find_last_of("\\/");
    return oddelovac == std::string_view::npos ? 0 : oddelovac + 1;
}

}  // namespace

std::string JmenoSouboruZamku(std::string_view adresaVmru) {
    const std::size_t tecka = adresaVmru.rfind('.');
    // A dot before the file name belongs to a folder. In "D:\a.b\HsMrv" the last dot is at 4 and
    // the name starts at 7, so the result is "D:\a.b\HsMrv.UZI".
    if (tecka == std::string_view::npos || tecka < zacatekJmenaSouboru(adresaVmru))
        return std::string(adresaVmru) + ".UZI";
    return std::string(adresaVmru.substr(0, tecka)) + ".UZI";
}

std::string CtiDrziteleZamku(std::string_view souborZamku) {
    return platform::ini::IniFile(souborZamku).readString(Sekce, Klic, ZamekVolny);
}

void ZapisDrziteleZamku(std::string_view souborZamku, std::string_view drzitel) {
    platform::ini::IniFile(souborZamku).writeString(Sekce, Klic, drzitel);
}

void PristupKZamku::NastavCekani(std::chrono::milliseconds cekani) { cekaniNaPristup() = cekani; }

PristupKZamku::PristupKZamku(std::string_view souborZamku) {
    const std::filesystem::path zamek = platform::fs::toNative(souborZamku);
    std::filesystem::path slozka = zamek.parent_path();
    if (slozka.empty()) slozka = ".";
    const std::filesystem::path pristup = slozka / ("." + zamek.filename().string() + ".lck");
    // O_CLOEXEC matters for the lock: a program started meanwhile would otherwise inherit the
    // description and keep the lock after it is closed here.
    fd_ = ::open(pristup.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw std::runtime_error("Nelze otevřít soubor " + pristup.string() + ": " + std::strerror(errno));
    // A lock of the open file description: it excludes other programs and
    // other accesses of this program alike.
    struct flock zamceni {};
    // The zeroed start and length cover the whole file whatever its size, and this kind of lock
    // also requires l_pid to be zero.
    zamceni.l_type = F_WRLCK;
    zamceni.l_whence = SEEK_SET;
    const auto konec = std::chrono::steady_clock::now() + cekaniNaPristup();
    // The request does not block, so the time limit can be kept by trying again every 20 ms. Only
    // a lock held elsewhere is waited for; an interrupted call is repeated at once and other
    // errors fail immediately.
    while (::fcntl(fd_, F_OFD_SETLK, &zamceni) != 0) {
        // Saved at once because later calls, the close below among them, may overwrite errno
        // before the message is built.
        const int chyba = errno;
        if (chyba == EINTR) continue;
        if ((chyba == EAGAIN || chyba == EACCES) && std::chrono::steady_clock::now() < konec) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            continue;
        }
        ::close(fd_);
        // The destructor does not run when the constructor throws, so the descriptor has to be
        // closed here.
        fd_ = -1;
        throw std::runtime_error("Zámek sdílení " + zamek.string() + " je právě používán jiným programem (" +
                                 std::strerror(chyba) + ")");
    }
}

PristupKZamku::~PristupKZamku() {
    if (fd_ >= 0) ::close(fd_);  // closing the description drops its lock
}

bool ZaberZamek(std::string_view souborZamku, std::string_view pocitac, std::string& drzitel) {
    PristupKZamku pristup(souborZamku);
    // The access must already be held for this read; otherwise two computers could both see a free
    // lock and both write their names. Finding its own name counts as success, so a computer
    // regains a right it left behind.
    drzitel = CtiDrziteleZamku(souborZamku);
    if (drzitel != ZamekVolny && drzitel != pocitac) return false;
    ZapisDrziteleZamku(souborZamku, pocitac);
    return true;
}

bool UvolniZamek(std::string_view souborZamku, std::string_view pocitac) {
    // A lock this computer does not hold is not touched: no access is taken,
    // so giving the right up works in a folder that cannot be written.
    if (CtiDrziteleZamku(souborZamku) != pocitac) return false;
    PristupKZamku pristup(souborZamku);
    // Checked again because another program may have taken the lock over between the first read
    // and gaining the access.
    if (CtiDrziteleZamku(souborZamku) != pocitac) return false;
    ZapisDrziteleZamku(souborZamku, ZamekVolny);
    return true;
}

// --- The lock of a set ----------------------------------------------------------------

void TLesniMnozina::SetPouzeCteni(bool pouzeCteni) {
    // Marks the step reached; the handler below shows it to tell where an exception arose.
    std::string krok = "0";
    std::string adresa;
    try {
        platform::ui::processEvents();
        if (pouzeCteni) {
            krok = "20";
            // Must come before the flag is set: UvolniSdileni returns at once for a read-only set,
            // and the name would stay in the lock file.
            UvolniSdileni();
            krok = "21";
            pouzeCteni_ = true;
            return;
        }
        krok = "4";
        if (!KontrolovatSdileni) {
            pouzeCteni_ = false;
            return;
        }
        krok = "5a";
        adresa = AdresaVmru;
        krok = "5";
        const std::string zamek = JmenoSouboruZamku(adresa);
        const std::string pocitac = JmenoPocitace();
        krok = "6";
        std::string drzitel;
        const bool zabrano = ZaberZamek(zamek, pocitac, drzitel);
        krok = "7";
        platform::ui::processEvents();
        if (zabrano) {
            pouzeCteni_ = false;
            return;
        }
        krok = "8";
        DotazF1 dotaz;
        dotaz.levyOkraj = 10;
        dotaz.sirka = 620;
        dotaz.radky = {"Soubor \"" + adresa + "\"", "je uživatelem \"" + drzitel + "\" již otevřen pro zápis.",
                       "Pokud jej přepišete, nemusí se zapsat některé změny. Chcete přesto zapsat?"};
        // Only the yes or no part is used, so "Ano všem" acts like "Ano" and the next conflict
        // asks again.
        const OdpovedF1 odpoved = ZeptejSe(dotaz);
        if (odpoved.ano) {
            krok = "9";
            {
                // The user's consent overrides the holder, so the name is replaced without another
                // check. The former holder's UvolniZamek then finds a different name and leaves it
                // alone.
                PristupKZamku pristup(zamek);
                ZapisDrziteleZamku(zamek, pocitac);
            }
            krok = "10";
            pouzeCteni_ = false;
        } else {
            krok = "11";
            pouzeCteni_ = true;
        }
    } catch (const std::exception&) {
        // The exception ends here, so callers learn the outcome from the set's state; pouzeCteni_
        // keeps the value it had when the step failed.
        platform::ui::message(" chyba v TLesniMnozina.SetPouzeCteni chy=" + krok);
        platform::ui::message("AO=" + adresa);
        platform::ui::message("historie=" + Historie);
    }
}

void TLesniMnozina::UvolniSdileni() {
    // A read-only set or one without sharing checks has no right to give up, so the lock file is
    // not read.
    if (pouzeCteni_ || !KontrolovatSdileni) return;
    UvolniZamek(JmenoSouboruZamku(AdresaVmru), JmenoPocitace());
}

}  // namespace forest
