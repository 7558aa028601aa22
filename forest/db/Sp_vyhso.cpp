/*
 * Lets the user pick the folder of a data set, remembers the recent picks, and founds, copies or
 * clears such folders. The VyberAdresar functions pack their arguments into a VolbaAdresare for
 * the installed chooser; the default one loads the list of recent sources and passes the answer to
 * PotvrdVyberZdroje, which updates the list. A folder made during the choice goes through
 * ZalozZdroj, which may open the chooser a second time for the MRV template before it copies the
 * templates. The folder routines handle the table store table by table under locks and other files
 * one by one. The program folder, the current chooser and the last start folder live in
 * function-local statics.
 */
#include "forest/db/Sp_vyhso.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <system_error>
#include <vector>

#include "forest/base/LesniFunkce.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/base/SouborModelu.h"
#include "framework/E_Class.h"
#include "platform/db/database.h"
#include "platform/db/locks.h"
#include "platform/db/query.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;
namespace stdfs = std::filesystem;

// The last two fields are computed from MDateTime, so they are read-only and not stored; the
// serial is the one stored form of the time.
FP_DEFINE_CLASS(TZdroje,
    fw::field<&Self::LHC_KOD>("LHC_KOD"),
    fw::field<&Self::LHC_NAZ>("LHC_NAZ"),
    fw::field<&Self::ZDROJ_ADR>("ZDROJ_ADR"),
    fw::field<&Self::MDateTime>("MDateTime"),
    fw::ro<&Self::SDateTime>("SDateTime").notStored(),
    fw::ro<&Self::DateTimeJakoMinusFloat>("DateTimeJakoMinusFloat").notStored())

FP_DEFINE_CLASS(TZdrojeMN)

TZdrojeMN::TZdrojeMN() {
    // PotvrdVyberZdroje casts the element it has just added to TZdroje, so the list has to be set
    // to that element class.
    NastavTriduPrvku(TZdroje::staticClass());
    PredponaName = "Zdroje";
}

void registerSpVyhso() {
    RegisterElementClass(TZdroje::staticClass());
    RegisterElementClass(TZdrojeMN::staticClass());
}

namespace {

// Empty means that no folder was set, and AdresarProgramu then answers the executable's folder.
// Being a local static, it is constructed on first use, whatever the order in which other statics
// are initialised.
stdfs::path& adresarProgramu() {
    static stdfs::path adresar;
    return adresar;
}

// A Windows or native path as a native path; a path that cannot be mapped is
// taken as written.
stdfs::path nativni(std::string_view cesta) {
    try {
        return platform::fs::toNative(cesta);
    } catch (const std::exception&) {
        return stdfs::path(std::string(cesta));
    }
}

// The error_code form does not throw on a file-system error: a missing or unreachable path simply
// answers false, as a plain file does.
bool jeAdresar(const stdfs::path& p) {
    std::error_code ec;
    return stdfs::is_directory(p, ec);
}

// A date and time as the platform's date serial (days since 30.12.1899 and
// the fraction of the day), and back.
double serial(const platform::text::DateTime& t) {
    return platform::text::dateToSerial(t.date) +
           (t.hour * 3600.0 + t.minute * 60.0 + t.second) / 86400.0;
}

platform::text::DateTime zeSerialu(double s) {
    platform::text::DateTime t;
    const double den = std::floor(s);
    t.date = platform::text::serialToDate(den);
    // The fraction is rounded to whole seconds: .75 gives 64800, that is 18:00:00. A fraction
    // within half a second of midnight rounds to 86400, which would come out as hour 24, so it is
    // held at 23:59:59 of the same day.
    long sekundy = std::lround((s - den) * 86400.0);
    if (sekundy >= 86400) sekundy = 86399;
    t.hour = static_cast<int>(sekundy / 3600);
    t.minute = static_cast<int>(sekundy / 60 % 60);
    t.second = static_cast<int>(sekundy % 60);
    return t;
}

// The key by which two spellings of a folder count as one list entry: " d:\les" and "D:\LES" both
// give "D:\LES". It is used for comparing only; the entry keeps the address as it was chosen.
std::string klicAdresare(std::string_view adresar) {
    return platform::text::upper(platform::text::trim(adresar));
}

// The table-engine files of a folder that are not data: the lock file and a
// rollback journal belong to the folder they are in.
bool jeSouborStroje(const std::string& jmeno) {
    const std::string velke = platform::text::upper(jmeno);
    return velke == platform::text::upper(db::detail::kLockFileName) ||
           (velke.size() > 8 && velke.substr(velke.size() - 8) == "-JOURNAL");
}

bool jeUlozisteTabulek(const std::string& jmeno) {
    return platform::text::upper(jmeno) == platform::text::upper(db::kTablesFileName);
}

void nahlasNezdar(std::string_view uvod, const std::vector<std::string>& nezdary) {
    std::string text(uvod);
    for (const auto& n : nezdary) text += "\n" + n;
    ui::message(text, ui::Kind::Error);
}

// Holds exclusively every named table of a folder's store; raises LockError
// naming the first table another program (or this one) has open.
std::vector<db::detail::TableLock> zamkniTabulky(const std::shared_ptr<db::Database>& cil,
                                                 const std::vector<std::string>& tabulky) {
    // The locks belong to the returned vector, so the caller has to keep it in scope until its
    // work on the tables is done. If one lock fails, the exception destroys the vector with those
    // already taken.
    std::vector<db::detail::TableLock> zamky;
    for (const auto& t : tabulky)
        zamky.emplace_back(cil->folder(), t, db::detail::LockMode::Exclusive, cil->lockFiles(),
                           cil->label(t));
    return zamky;
}

// One table of the source store copied over the table of its name in the
// target, rows included, all or nothing.
void kopirujTabulku(const std::shared_ptr<db::Database>& zdroj, const std::shared_ptr<db::Database>& cil,
                    const std::string& tabulka) {
    const db::TableDef def = zdroj->tableDef(tabulka);
    // The source is opened before the transaction on the target starts, so a table that cannot be
    // read fails before the target's table is touched.
    db::Query cteni(zdroj->folder().string());
    cteni.setSql("SELECT * FROM \"" + tabulka + "\"");
    cteni.open();
    cil->atomically([&] {
        cil->createTable(tabulka, def, true);
        // The table has already been created at this point, so an empty source leaves an empty
        // table with the right layout.
        if (cteni.isEmpty()) return;
        std::string sql = "INSERT INTO \"" + tabulka + "\" VALUES (";
        // One placeholder per field: three fields give "VALUES (?, ?, ?)". The values are bound in
        // field order, which fits because createTable took the source's own definition.
        for (int i = 0; i < cteni.fieldCount(); ++i) sql += i ? ", ?" : "?";
        sql += ")";
        db::Query zapis(cil->folder().string());
        zapis.setSql(sql);
        for (cteni.first(); !cteni.eof(); cteni.next()) {
            std::vector<db::Value> hodnoty;
            for (int i = 0; i < cteni.fieldCount(); ++i) hodnoty.push_back(cteni.value(i));
            zapis.setParams(std::move(hodnoty));
            zapis.execSql();
        }
    });
}

}  // namespace

stdfs::path AdresarProgramu() {
    return adresarProgramu().empty() ? platform::fs::programDir() : adresarProgramu();
}

void NastavAdresarProgramu(stdfs::path adresar) { adresarProgramu() = std::move(adresar); }

std::string TZdroje::SDateTime() const {
    return platform::text::dateTimeToText(zeSerialu(MDateTime));
}

std::unique_ptr<TZdrojeMN> NactiSeznamZdroju() {
    const stdfs::path soubor = AdresarProgramu() / std::string(SouborSeznamuZdroju);
    std::error_code ec;
    if (stdfs::exists(soubor, ec)) {
        // The loader hands over an element of a general type. Ownership moves to the result only
        // when the root really is a TZdrojeMN; any other root is destroyed with koren and the
        // caller gets an empty list, never null.
        std::unique_ptr<TElement> koren(NactiSouborModelu(soubor.string(), true));
        if (auto* seznam = dynamic_cast<TZdrojeMN*>(koren.get())) {
            koren.release();
            return std::unique_ptr<TZdrojeMN>(seznam);
        }
    }
    return std::make_unique<TZdrojeMN>();
}

bool PotvrdVyberZdroje(TZdrojeMN& seznam, const std::string& vybrany, bool novyAdresar) {
    const std::string adresar = platform::text::trim(vybrany);
    // Founding comes first, so a failure returns before any entry has been changed.
    if (novyAdresar && !ZalozZdroj(adresar)) return false;

    const std::string klic = klicAdresare(adresar);
    TZdroje* zaznam = nullptr;
    TZdroje* nejstarsi = nullptr;
    int pocet = 0;
    for (int i = 0; i < seznam.GetCount(); ++i) {
        auto* z = dynamic_cast<TZdroje*>(seznam.GetItem(i));
        if (!z) continue;
        ++pocet;
        if (!zaznam && klicAdresare(z->ZDROJ_ADR) == klic) zaznam = z;
        // The key is the negated time, so the greatest key is the oldest choice: of 45000.5 and
        // 45010.25, the keys are -45000.5 and -45010.25 and the first wins. An entry that was
        // never stamped has time 0 and counts as older than both. On a tie the earlier entry in
        // the list stays.
        if (!nejstarsi || z->DateTimeJakoMinusFloat() > nejstarsi->DateTimeJakoMinusFloat())
            nejstarsi = z;
    }
    if (!zaznam) {
        if (pocet < NejvicZdroju || !nejstarsi) {
            // The new element is given its ordinal as text, "5" when the list holds four, and is
            // then picked up as the list's current element.
            seznam.NovyPrvekVzdy(std::to_string(pocet + 1));
            zaznam = dynamic_cast<TZdroje*>(seznam.AktualniPrvek());
        } else {
            zaznam = nejstarsi;
        }
    }
    if (!zaznam) return true;
    zaznam->ZDROJ_ADR = adresar;

    const stdfs::path slozka = nativni(adresar);
    // From here on, a folder without a data set still counts as a valid choice: the answer is
    // true, but the entry gets no time and the list file is not written.
    if (!jeAdresar(slozka)) return true;
    auto databaze = db::Database::openFolder(slozka, true);
    if (!databaze->exists() || !databaze->tableExists("LHC")) return true;
    {
        db::Table lhc(slozka.string(), "LHC.DB");
        lhc.setReadOnly(true);
        lhc.open();
        zaznam->LHC_KOD = static_cast<std::int32_t>(lhc.field("LHC_KOD").asInteger());
        zaznam->LHC_NAZ = lhc.field("LHC_NAZ").asString();
    }
    zaznam->MDateTime = serial(platform::text::now());
    UlozSouborModelu(&seznam, (AdresarProgramu() / std::string(SouborSeznamuZdroju)).string(), 0);
    return true;
}

std::optional<stdfs::path> VytvorNovyAdresar(const stdfs::path& aktualni, std::string_view jmeno) {
    const std::string nazev = platform::text::trim(jmeno);
    // Both separators are refused, as is "..", so the new folder can only lie directly inside
    // aktualni.
    if (nazev.empty() || nazev == "." || nazev == ".." ||
        nazev.find_first_of("/\\") != std::string::npos) {
        ui::message("Název nového adresáře \"" + nazev + "\" musí být jedno jméno složky.",
                    ui::Kind::Error);
        return std::nullopt;
    }
    const stdfs::path novy = aktualni / nazev;
    std::error_code ec;
    stdfs::create_directories(novy, ec);
    // The result is judged by whether the folder is there, not by ec, so a folder that already
    // existed is accepted like a new one.
    if (!jeAdresar(novy)) {
        ui::message("Adresář \"" + novy.string() + "\" nelze vytvořit.", ui::Kind::Error);
        return std::nullopt;
    }
    return novy;
}

// --- The chooser -----------------------------------------------------------------------------

VyberAdresareDialog::~VyberAdresareDialog() = default;

namespace {

// The last absolute start text found to be a folder, with its native path and
// the drive mapping it was found under.
struct NalezenyStart {
    std::string text;
    stdfs::path adresar;
    std::map<char, stdfs::path> jednotky;
};

// The native folder of an absolute start text when it is one.  Finding it
// looks the letter case of every name up on disk; a reader of the GIS tables
// asks for the same start once per compartment, so the folder found last is
// taken again, after one look that it is still a folder, while the drives map
// as they did.  A relative text depends on the working folder and is always
// looked up.
std::optional<stdfs::path> AdresarStartu(std::string_view start) {
    // One remembered folder is shared by all callers, and the mutex guards it. The text must not
    // be empty, because front() is read straight away; StartovniAdresar checks that.
    static std::mutex zamek;
    static NalezenyStart posledni;
    const bool absolutni = start.front() == '/' || start.front() == '\\' || (start.size() >= 2 && start[1] == ':');
    const auto& jednotky = platform::SuiteSettings::current().drives;
    if (absolutni) {
        std::lock_guard<std::mutex> z(zamek);
        // The drive mapping is compared too, because the same text, such as "D:\LES", leads to
        // another folder once D is mapped elsewhere.
        if (posledni.text == start && posledni.jednotky == jednotky && jeAdresar(posledni.adresar))
            return posledni.adresar;
    }
    // The slow search on disk runs outside the lock, so other threads are not held up by it. Only
    // a folder that was found is remembered; a missing one is searched for again on each call.
    stdfs::path s = nativni(start);
    if (!jeAdresar(s)) return std::nullopt;
    if (absolutni) {
        std::lock_guard<std::mutex> z(zamek);
        posledni = {std::string(start), s, jednotky};
    }
    return s;
}

}  // namespace

stdfs::path StartovniAdresar(std::string_view start) {
    if (!platform::text::trim(start).empty())
        if (auto s = AdresarStartu(start)) return *s;
    stdfs::path c = nativni("C:\\");
    // The root is the last resort where "C:\" maps to no existing folder.
    return jeAdresar(c) ? c : stdfs::path("/");
}

std::string VyberAdresareDialog::vyber(const VolbaAdresare& volba) {
    auto vybrany = ui::chooseFolder(volba.titulek, StartovniAdresar(volba.start));
    if (!vybrany) return std::string(NicSeNevybralo);
    bool novy = false;
    // An answer that is not an existing folder is accepted only when a new folder was allowed. It
    // is split into parent and name so that VytvorNovyAdresar applies its name checks, and novy
    // then makes PotvrdVyberZdroje found a data set there.
    if (!jeAdresar(*vybrany)) {
        if (!volba.novyAdresar) return std::string(NicSeNevybralo);
        auto vytvoreny = VytvorNovyAdresar(vybrany->parent_path(), vybrany->filename().string());
        if (!vytvoreny) return std::string(NicSeNevybralo);
        novy = true;
    }
    auto seznam = NactiSeznamZdroju();
    // A founding that failed is reported to the caller as no choice; its message has already been
    // shown by then.
    if (!PotvrdVyberZdroje(*seznam, vybrany->string(), novy)) return std::string(NicSeNevybralo);
    return vybrany->string();
}

namespace {
std::shared_ptr<VyberAdresareDialog>& vychoziVyber() {
    static auto d = std::make_shared<VyberAdresareDialog>();
    return d;
}
// Starts as the same object as the default chooser; NastavVyberAdresare swaps this pointer and
// leaves vychoziVyber alone, which is how null can bring the default back.
std::shared_ptr<VyberAdresareDialog>& aktualniVyber() {
    static auto d = vychoziVyber();
    return d;
}
}  // namespace

std::shared_ptr<VyberAdresareDialog> NastavVyberAdresare(std::shared_ptr<VyberAdresareDialog> dialog) {
    // The previous chooser is copied out before the swap, so a caller can put it back later by
    // passing it in again.
    auto predchozi = aktualniVyber();
    aktualniVyber() = dialog ? std::move(dialog) : vychoziVyber();
    return predchozi;
}

std::string VyberAdresar(bool novyAdresar, std::string_view start, std::string_view titulek,
                         std::string_view maska, bool alias, bool uzky) {
    VolbaAdresare volba;
    volba.novyAdresar = novyAdresar;
    volba.start = std::string(start);
    volba.titulek = std::string(titulek);
    volba.maska = std::string(maska);
    volba.alias = alias;
    volba.uzky = uzky;
    // The local copy shares ownership, so the chooser stays alive during its own vyber even if
    // another one is installed meanwhile.
    auto dialog = aktualniVyber();
    return dialog->vyber(volba);
}

std::string VyberAdresarDat(bool novyAdresar, std::string_view start, std::string_view titulek,
                            bool uzky) {
    return VyberAdresar(novyAdresar, start, titulek, "*.DB", false, uzky);
}

std::string VyberAdresarJednoduse(std::string_view start, std::string_view titulek,
                                  std::string_view maska, bool uzky) {
    return VyberAdresar(false, start, titulek, maska, false, uzky);
}

// --- Founding and folder routines --------------------------------------------------------

void VytvorTabulkuZeSablony(const std::shared_ptr<db::Database>& cil, std::string_view tabulka,
                            std::string_view sablona) {
    // Both folder names are looked up regardless of letter case, one level at a time; an empty
    // path from either step means that the template is missing and raises DbError.
    stdfs::path slozka = platform::fs::findNoCase(AdresarProgramu(), "PRAZDDATA");
    if (!slozka.empty()) slozka = platform::fs::findNoCase(slozka, sablona);
    if (slozka.empty())
        throw db::DbError(cil->label(tabulka) + ": chybí šablona PRAZDDATA\\" + std::string(sablona) +
                          " vedle programu.");
    auto vzor = db::Database::openFolder(slozka, true);
    cil->createTable(tabulka, vzor->tableDef(tabulka));
}

bool ZalozZdroj(std::string_view adresar) {
    const stdfs::path cil = nativni(adresar);
    if (jeAdresar(cil)) {
        auto databaze = db::Database::openFolder(cil, true);
        // The ODDELENI table is the sign that a data set is already there. Answering "Ne" ends the
        // founding at once, so neither MRV nor the template is touched.
        if (databaze->exists() && databaze->tableExists("ODDELENI")) {
            DotazF1 dotaz;
            dotaz.titulek = "Dotaz na přepsání zdroje";
            dotaz.radky = {"Adresář " + std::string(adresar) + " už obsahuje .DB soubory.",
                           "Mám je přepsat ?", ""};
            dotaz.zobrazAnoVsem = dotaz.zobrazNeVsem = false;
            if (!ZeptejSe(dotaz).ano) return true;
        }
    }
    std::error_code ec;
    stdfs::create_directories(cil, ec);

    // The management-set folder "MRV" beside the data set.
    std::string text(adresar);
    while (text.size() > 1 && (text.back() == '\\' || text.back() == '/')) text.pop_back();
    const auto lomitko = text.find_last_of("\\/");
    const std::string mrv =
        (lomitko == std::string::npos ? std::string() : text.substr(0, lomitko + 1)) + "MRV";
    const stdfs::path mrvNativni = nativni(mrv);
    if (!jeAdresar(mrvNativni)) {
        // This opens the chooser from within a founding. It asks without the new-folder option, so
        // the inner choice cannot start another founding. Leaving it without a choice skips MRV
        // and the founding goes on; a failed copy of MRV ends it before the data set's template is
        // copied.
        const std::string vzor = VyberAdresarJednoduse(
            (AdresarProgramu() / "PRAZDDATA" / "MRV").string(),
            "U nově založeného zdroje chybí adresář MRV. Vyhledej MRV", "*.*", true);
        if (vzor != NicSeNevybralo) {
            stdfs::create_directories(mrvNativni, ec);
            if (!KopirujSouboryAdresare(vzor, mrvNativni.string())) return false;
        }
    }
    return KopirujSouboryAdresare((AdresarProgramu() / "PRAZDDATA" / "ZDROJ").string(), cil.string());
}

bool KopirujSouboryAdresare(std::string_view zdroj, std::string_view cil) {
    const stdfs::path z = nativni(zdroj), c = nativni(cil);
    std::vector<std::string> nezdary;
    std::vector<platform::fs::Entry> soubory;
    try {
        // When the listing fails, soubory stays empty and the loop does nothing, but the recorded
        // failure still makes the result false.
        soubory = platform::fs::list(z, "*.*", platform::fs::AttrAny & ~platform::fs::AttrDirectory);
    } catch (const std::exception& e) {
        nezdary.push_back(z.string() + ": " + e.what());
    }
    for (const auto& s : soubory) {
        if (s.isDirectory || jeSouborStroje(s.name)) continue;
        // The table store is not copied as a file, since that would replace the target's other
        // tables and pass by the locks.
        if (!jeUlozisteTabulek(s.name)) {
            std::error_code ec;
            stdfs::copy_file(s.path, c / s.name, stdfs::copy_options::overwrite_existing, ec);
            if (ec) nezdary.push_back(s.path.string() + ": " + ec.message());
            continue;
        }
        try {
            auto zdrojDb = db::Database::openFolder(z, true);
            const auto tabulky = zdrojDb->tableNames();
            auto cilDb = db::Database::openFolder(c);
            // Every table to be replaced is held first, so nothing is copied
            // over a table another program has open.
            std::vector<std::string> prepisovane;
            // The locks are taken under the names findTable answers from the target; tables new to
            // the target need none.
            for (const auto& t : tabulky)
                if (auto jmeno = cilDb->findTable(t)) prepisovane.push_back(*jmeno);
            auto zamky = zamkniTabulky(cilDb, prepisovane);
            for (const auto& t : tabulky) {
                // One table that fails is noted and the rest are still copied. A lock that cannot
                // be had is caught further out instead, before the first table is copied.
                try {
                    kopirujTabulku(zdrojDb, cilDb, t);
                } catch (const std::exception& e) {
                    nezdary.push_back(e.what());
                }
            }
        } catch (const std::exception& e) {
            nezdary.push_back(s.path.string() + ": " + e.what());
        }
    }
    if (nezdary.empty()) return true;
    nahlasNezdar("Do adresáře \"" + c.string() + "\" nešlo zkopírovat:", nezdary);
    return false;
}

bool SmazSouboryAdresare(std::string_view adresar) {
    const stdfs::path a = nativni(adresar);
    std::vector<std::string> nezdary;
    std::vector<platform::fs::Entry> soubory;
    try {
        soubory = platform::fs::list(a, "*.*", platform::fs::AttrAny & ~platform::fs::AttrDirectory);
    } catch (const std::exception& e) {
        nezdary.push_back(a.string() + ": " + e.what());
    }
    for (const auto& s : soubory) {
        if (s.isDirectory || jeSouborStroje(s.name)) continue;
        if (!jeUlozisteTabulek(s.name)) {
            std::error_code ec;
            stdfs::remove(s.path, ec);
            if (ec) nezdary.push_back(s.path.string() + ": " + ec.message());
            continue;
        }
        // Unlike the copying, the deletion is a single transaction over all tables, begun once
        // every lock is held. The store's file itself stays in the folder; only its tables are
        // deleted.
        try {
            auto databaze = db::Database::openFolder(a);
            const auto tabulky = databaze->tableNames();
            auto zamky = zamkniTabulky(databaze, tabulky);
            databaze->atomically([&] {
                for (const auto& t : tabulky) databaze->deleteTable(t);
            });
        } catch (const std::exception& e) {
            nezdary.push_back(s.path.string() + ": " + e.what());
        }
    }
    if (nezdary.empty()) return true;
    nahlasNezdar("V adresáři \"" + a.string() + "\" nešlo smazat:", nezdary);
    return false;
}

// With "PLAN(1)" present, "PLAN" gives "PLAN(2)"; the plain name itself is never tried. Nothing is
// created, so the name is not reserved for the caller.
std::string VolneJmenoAdresare(std::string_view jmeno) {
    for (int i = 1;; ++i) {
        std::string kandidat = std::string(jmeno) + "(" + std::to_string(i) + ")";
        if (!jeAdresar(nativni(kandidat))) return kandidat;
    }
}

}  // namespace forest
