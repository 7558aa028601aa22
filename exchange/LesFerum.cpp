#include "exchange/LesFerum.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

#include "forest/base/LesniFunkce.h"
#include "forest/base/LesniProstredi.h"
#include "forest/base/SdileneDialogy.h"
#include "forest/db/Sp_vyhso.h"
#include "framework/E_Class.h"
#include "platform/db/database.h"
#include "platform/db/dbf.h"
#include "platform/db/locks.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace stdfs = std::filesystem;
namespace db = platform::db;

FP_DEFINE_CLASS(tFerumNacti, fw::field<&Self::AdresarFerumu>("AdresarFerumu"))

void registerLesFerum() { RegisterElementClass(tFerumNacti::staticClass()); }

// --- The private store of the table files -----------------------------------------------

namespace {

// Every table file read so far, each as one table of a store in a folder of
// this process's own, removed when the process ends.
class SkladFerumu {
public:
    ~SkladFerumu() {
        // The locks and the connection go before their folder.
        zamky_.clear();
        databaze_.reset();
        std::error_code ec;
        if (!slozka_.empty()) stdfs::remove_all(slozka_, ec);
    }

    TabulkaFerumuSql tabulka(std::string_view cesta) {
        std::error_code ec;
        // The native file of a path and its key are found once (the letter
        // case of every name is looked up on disk) and taken again while that
        // file is there: a reader asks for the same path once per compartment.
        // One stat of the file tells that it is still there, its size and time.
        Cesta& c = cesty_[std::string(cesta)];
        struct stat st {};
        if (c.soubor.empty() || !JeSoubor(c.soubor, st)) {
            c = {};
            stdfs::path nativni = platform::fs::toNative(cesta);
            if (!JeSoubor(nativni, st)) throw db::DbError(std::string(cesta) + ": soubor neexistuje.");
            c.klic = stdfs::weakly_canonical(nativni, ec).string();
            c.soubor = std::move(nativni);
        }
        const stdfs::path soubor = c.soubor;
        const std::string klic = c.klic;
        const auto velikost = static_cast<std::uintmax_t>(st.st_size);
        const auto cas = st.st_mtim;
        Ulozena& u = tabulky_[klic];
        if (u.jmeno.empty()) u.jmeno = "F" + std::to_string(tabulky_.size());
        if (!u.platna || u.velikost != velikost || u.cas.tv_sec != cas.tv_sec || u.cas.tv_nsec != cas.tv_nsec) {
            u.platna = false;
            // The import writes in a transaction of its own.
            UkonciCteni();
            nacti(soubor, u.jmeno);
            u.velikost = velikost;
            u.cas = cas;
            u.platna = true;
        }
        // The store stays open for the queries that follow: a reader looks its
        // table up once per compartment, and each opening of the store would
        // read its schema again.
        db::Database& sklad = databaze();
        if (drzeniCteni_ > 0) {
            sklad.beginRead();
            DrzZamek(sklad, u.jmeno);
        }
        return {slozka().string(), JmenoPoleSql(u.jmeno), databaze_};
    }

    // A hold of the read begins or ends (see DrzeniCteniFerumu); the read
    // itself begins at the next look-up.
    void Drz() { ++drzeniCteni_; }
    void Pust() {
        if (--drzeniCteni_ == 0) UkonciCteni();
    }

private:
    // Whether the path names a regular file (after links); `st` gets its status.
    static bool JeSoubor(const stdfs::path& soubor, struct stat& st) {
        return ::stat(soubor.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    void UkonciCteni() {
        zamky_.clear();
        if (databaze_) databaze_->endRead();
    }

    // Within a hold of the read the table keeps a lock of its own as well, so
    // that a statement on it takes and drops its lock as a count, without
    // opening the store's lock file and setting a byte of it every time.  A
    // lock that cannot be taken is left to the statements, which meet the
    // error as before.
    void DrzZamek(db::Database& sklad, const std::string& jmeno) {
        if (zamky_.count(jmeno)) return;
        try {
            zamky_.emplace(jmeno, db::detail::TableLock(sklad.folder(), jmeno, db::detail::LockMode::Access,
                                                        sklad.lockFiles(), sklad.label(jmeno)));
        } catch (const std::exception&) {
            // the statements lock the table themselves
        }
    }

    struct Cesta {
        stdfs::path soubor;
        std::string klic;
    };
    struct Ulozena {
        std::string jmeno;
        std::uintmax_t velikost = 0;
        timespec cas{};
        bool platna = false;
    };

    const stdfs::path& slozka() {
        if (slozka_.empty()) {
            stdfs::path s = stdfs::temp_directory_path() / ("fp_ferum_" + std::to_string(::getpid()));
            stdfs::remove_all(s);
            stdfs::create_directories(s);
            slozka_ = s;
        }
        return slozka_;
    }

    // The store, open for the life of the process.
    db::Database& databaze() {
        if (!databaze_) databaze_ = db::Database::openFolder(slozka());
        return *databaze_;
    }

    void nacti(const stdfs::path& soubor, const std::string& jmeno) {
        db::DbfFile dbf;
        dbf.open(soubor.string(), true);
        db::TableDef def;
        for (db::FieldDef f : dbf.fieldDefs()) {
            f.required = false;
            if (f.type == db::FieldType::Alpha) f.size = std::max(f.size, 1);
            def.fields.push_back(f);
        }
        if (def.field("ODDELENI")) def.indexes.push_back({"IODDELENI", {"ODDELENI"}, false, false});
        auto& sklad = databaze();
        sklad.createTable(jmeno, def, true);
        db::Table t(slozka().string(), jmeno);
        t.open();
        db::Transaction tr(sklad);
        const int n = dbf.fieldCount();
        for (dbf.first(); !dbf.eof(); dbf.next()) {
            if (dbf.isDeleted()) continue;
            t.append();
            for (int i = 0; i < n; ++i) t.setValue(i, dbf.value(i));
            t.post();
        }
        tr.commit();
        t.close();
    }

    stdfs::path slozka_;
    std::shared_ptr<db::Database> databaze_;
    std::map<std::string, Ulozena> tabulky_;
    std::map<std::string, Cesta> cesty_;
    int drzeniCteni_ = 0;
    // The locks held with the read, by table.
    std::map<std::string, db::detail::TableLock> zamky_;
};

SkladFerumu& sklad() {
    static SkladFerumu s;
    return s;
}

// The part of the path before its last separator.
std::string SlozkaCesty(const std::string& cesta) {
    if (cesta.find('\\') != std::string::npos) return TextPredPoslednimZnakem(cesta, U'\\');
    return TextPredPoslednimZnakem(cesta, U'/');
}

std::string qdnIni() { return (AdresarProgramu() / "qdn.ini").string(); }

// Delphi's whole-number reading: leading blanks and a sign allowed, then only
// digits; nothing when the text is no integer of 32 bits.
std::optional<std::int32_t> CeleCislo(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    bool zaporne = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) zaporne = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    std::int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        n = n * 10 + (text[i] - '0');
        if (n > 2147483648LL) return std::nullopt;
    }
    if (zaporne) n = -n;
    if (n > 2147483647LL) return std::nullopt;
    return static_cast<std::int32_t>(n);
}

}  // namespace

// The key FERUM while a hold lives: the INI file it belongs to, the value
// (once read or stored) and whether the file still lacks that value.
struct DrzeniKliceFerum::Klic {
    std::string soubor;
    std::optional<std::string> hodnota;
    bool zapsanDoSouboru = false;
    bool ceka = false;
};

namespace {

DrzeniKliceFerum::Klic* drzenyKlic = nullptr;

// The hold of the INI file, if one holds it.
DrzeniKliceFerum::Klic* Drzeni(const std::string& qdn) {
    DrzeniKliceFerum::Klic* d = drzenyKlic;
    if (!d || (!d->soubor.empty() && d->soubor != qdn)) return nullptr;
    d->soubor = qdn;
    return d;
}

std::string CtiKlicFerum(const std::string& qdn) {
    DrzeniKliceFerum::Klic* d = Drzeni(qdn);
    if (!d) return CtiZIni(qdn, "DATABASE", "FERUM", "C:\\");
    if (!d->hodnota) d->hodnota = CtiZIni(qdn, "DATABASE", "FERUM", "C:\\");
    return *d->hodnota;
}

void ZapisKlicFerum(const std::string& qdn, const std::string& hodnota) {
    DrzeniKliceFerum::Klic* d = Drzeni(qdn);
    if (!d || !d->zapsanDoSouboru) {
        ZapisDoIni(qdn, "DATABASE", "FERUM", hodnota);
        if (!d) return;
        d->zapsanDoSouboru = true;
    } else {
        d->ceka = true;
    }
    d->hodnota = hodnota;
}

}  // namespace

DrzeniKliceFerum::DrzeniKliceFerum() : klic_(std::make_unique<Klic>()), predchozi_(drzenyKlic) {
    drzenyKlic = klic_.get();
}

DrzeniKliceFerum::~DrzeniKliceFerum() {
    try {
        Zapis();
    } catch (const std::exception&) {
        // The file took this key in the run already; the next search reads
        // the value it has.
    }
    drzenyKlic = predchozi_;
}

void DrzeniKliceFerum::Zapis() {
    if (!klic_->ceka || !klic_->hodnota) return;
    ZapisDoIni(klic_->soubor, "DATABASE", "FERUM", *klic_->hodnota);
    klic_->ceka = false;
}

DrzeniCteniFerumu::DrzeniCteniFerumu() { sklad().Drz(); }

DrzeniCteniFerumu::~DrzeniCteniFerumu() {
    try {
        sklad().Pust();
    } catch (const std::exception&) {
        // Ending a read of the private store only drops its lock.
    }
}

TabulkaFerumuSql TabulkaFerumuProSql(std::string_view cestaTabulky) { return sklad().tabulka(cestaTabulky); }

std::string JmenoPoleSql(std::string_view pole) {
    std::string s = "\"";
    for (char c : pole) {
        if (c == '"') s += '"';
        s += c;
    }
    return s + "\"";
}

// --- The reader -----------------------------------------------------------------------------

tFerumNacti::tFerumNacti() = default;
tFerumNacti::~tFerumNacti() = default;

db::Query& tFerumNacti::dotaz(std::unique_ptr<db::Query>& q) {
    if (!q) q = std::make_unique<db::Query>();
    return *q;
}
db::Query& tFerumNacti::Q_P0110() { return dotaz(qP0110_); }
db::Query& tFerumNacti::Q_P0110BzlJineOst() { return dotaz(qBzlJineOst_); }
db::Query& tFerumNacti::Q_P0110BzlJineOstPoKatastrech() { return dotaz(qPoKatastrech_); }
db::Query& tFerumNacti::Q_P0135() { return dotaz(qP0135_); }
db::Query& tFerumNacti::Q_P0110ODD() { return dotaz(qOdd_); }

void tFerumNacti::zkus(Druh druh, std::int32_t odd, const std::string& dil, const std::string& por,
                       const std::string& skup, bool ukazVolbu, std::uint8_t uroven) {
    const bool p0110 = druh == Druh::P0110;
    const std::string jmeno = p0110 ? "P0110" : "P0135";
    kodChyby_ = FerumNalezen;
    const std::string qdn = qdnIni();
    std::string start, ulozena;
    try {
        ulozena = CtiKlicFerum(qdn);
        start = SlozkaCesty(ulozena);
    } catch (const std::exception&) {
        start = "C:\\";
    }
    std::string slozka;
    if (ukazVolbu) {
        slozka = VyberAdresarJednoduse(start, "Vyhledej " + jmeno + ".DBF ve které je oddělení " +
                                                  std::to_string(odd) + " .",
                                       jmeno + ".DBF", false);
        if (slozka == NicSeNevybralo) {
            preruseno_ = true;
            return;
        }
    } else {
        slozka = StartovniAdresar(start).string();
    }
    hledanaCesta_ = slozka + "\\" + jmeno + ".dbf";

    db::Query& q = p0110 ? Q_P0110() : Q_P0135();
    try {
        q.close();
        q.clearParams();
        const TabulkaFerumuSql t = TabulkaFerumuProSql(hledanaCesta_);
        q.setDatabaseName(t.databaze);
        q.setDatabase(t.sklad);
        std::string vyber = "where (ODDELENI=:odd)";
        q.setParam("odd", db::Value(odd));
        if (p0110 && uroven > 3) {
            vyber.clear();
        } else if (p0110 && uroven >= 1) {
            vyber = "where ((ODDELENI=:odd)and(DILEC=:dil)";
            q.setParam("dil", db::Value(dil));
            if (uroven >= 2) {
                vyber += "and(POROST=:por)";
                q.setParam("por", db::Value(por));
            }
            if (uroven >= 3) {
                vyber += "and(SKUPINA=:skup)";
                q.setParam("skup", db::Value(BezMezer(skup)));
            }
            vyber += ")";
        }
        q.setSql("Select * from " + t.tabulka);
        if (!vyber.empty()) q.addLine(vyber);
        q.addLine("ORDER BY DILEC,POROST,SKUPINA ;");
        q.open();
        if (!q.hasField("PLOCHA") && !q.hasField("VYMERA")) kodChyby_ = FerumChybiPlocha;
        if (!q.hasField("CISLO")) kodChyby_ = FerumChybiCislo;
        q.first();
        if (q.eof()) kodChyby_ = FerumChybiOddeleni;
        // The checker looks the table up once per compartment: the file is
        // written only when the path changes.
        if (ulozena != hledanaCesta_) ZapisKlicFerum(qdn, hledanaCesta_);
    } catch (const std::exception&) {
        kodChyby_ = FerumNelzeOtevrit;
    }
}

bool tFerumNacti::vyhledej(Druh druh, std::int32_t odd, const std::string& dil, const std::string& por,
                           const std::string& skup, bool ukazVolbu, std::uint8_t uroven) {
    do {
        preruseno_ = false;
        zkus(druh, odd, dil, por, skup, ukazVolbu, uroven);
        if (preruseno_) break;
        if (kodChyby_ == FerumNalezen) {
            AdresarFerumu = hledanaCesta_;
            break;
        }
        ukazVolbu = true;
        const std::string cesta = "\"" + hledanaCesta_ + "\"";
        DotazF1 d;
        d.sirka = static_cast<int>(std::lround(d.sirka * 1.4));
        d.aktivniAno = true;
        switch (kodChyby_) {
            case FerumNelzeOtevrit: d.radky[0] = "Z tabulku výměr z ferumu " + cesta + " nelze otevřít."; break;
            case FerumChybiPlocha: d.radky[0] = "V tabulce výměr z ferumu " + cesta + " chybí plocha."; break;
            case FerumChybiOddeleni:
                d.radky[0] = "V tabulce výměr z ferumu " + cesta + " není oddělení " + std::to_string(odd) + " .";
                break;
            default: d.radky[0] = "V tabulce výměr z ferumu " + cesta + " chybí kolonka číslo plochy. "; break;
        }
        d.radky[1] = "Vyhledat jinou tabulku výměr?";
        if (!ZeptejSe(d).ano) preruseno_ = true;
    } while (!preruseno_);
    return !preruseno_;
}

bool tFerumNacti::VyhledejP0110(std::int32_t odd, const std::string& dil, const std::string& por,
                                const std::string& skup, bool ukazVolbu, std::uint8_t uroven) {
    return vyhledej(Druh::P0110, odd, dil, por, skup, ukazVolbu, uroven);
}

bool tFerumNacti::VyhledejP0135(std::int32_t odd, bool ukazVolbu) {
    return vyhledej(Druh::P0135, odd, {}, {}, {}, ukazVolbu, 0);
}

void tFerumNacti::vyhledejQ_P0110ODD() {
    db::Query& q = Q_P0110ODD();
    q.close();
    try {
        const TabulkaFerumuSql t = TabulkaFerumuProSql(AdresarFerumu);
        q.setDatabaseName(t.databaze);
        q.setDatabase(t.sklad);
        q.clearParams();
        q.setSql("select distinct ODDELENI  from " + t.tabulka);
        q.open();
    } catch (const std::exception&) {
        q.close();
        platform::ui::message("Nemohu otevřít tabulku P0110ODD");
    }
}

void tFerumNacti::VyhledejQ_P0110BzlJineOstPoKatastrech(const std::string& odd, const std::string& dil,
                                                        const std::string& por, const std::string& skup) {
    db::Query& q = Q_P0110BzlJineOstPoKatastrech();
    q.close();
    try {
        const TabulkaFerumuSql t = TabulkaFerumuProSql(AdresarFerumu);
        q.setDatabaseName(t.databaze);
        q.setDatabase(t.sklad);
        q.clearParams();
        q.setSql("Select * from " + t.tabulka);
        q.addLine("where ((ODDELENI=:odd)and(DILEC=:dil)and(POROST=:por)and(SKUPINA=:skup))");
        q.addLine("ORDER BY DILEC,POROST,SKUPINA ;");
        q.setParam("odd", db::Value(CeleCislo(odd).value_or(0)));
        q.setParam("dil", db::Value(dil));
        q.setParam("por", db::Value(por));
        q.setParam("skup", db::Value(skup));
        q.open();
    } catch (const std::exception&) {
        q.close();
        platform::ui::message("Nemohu otevřít tabulku \"");
    }
}

// --- Thresholds ----------------------------------------------------------------------------

MezeTerFerum& MezeFerumu() {
    static MezeTerFerum m;
    return m;
}

std::string AdresarWindows() { return platform::fs::windowsDir().string(); }

void NactiMezeTerFerum() {
    const std::string soubor = AdresarWindows() + "\\" + "TERFERUM.INI";
    auto cti = [&](const char* klic, std::int32_t vychozi) {
        try {
            return CeleCislo(CtiZIni(soubor, "Global", klic, std::to_string(vychozi))).value_or(vychozi);
        } catch (const std::exception&) {
            return vychozi;
        }
    };
    MezeTerFerum& m = MezeFerumu();
    m.SpodniMezBezlesi = cti("SpodniMezBezlesi", 100);
    m.SpodniMezJine = cti("SpodniMezJine", 500);
    m.SpodniMezOstatni = cti("SpodniMezOstatni", 900);
}

namespace {
std::optional<std::int32_t> CisloSkupiny(std::string_view label) {
    if (platform::text::trim(label) != JenCislice(label)) return std::nullopt;
    return CeleCislo(label);
}
}  // namespace

bool JeCisloBezlesi(std::string_view label) {
    const auto n = CisloSkupiny(label);
    const MezeTerFerum& m = MezeFerumu();
    return n && *n >= m.SpodniMezBezlesi && *n < m.SpodniMezJine;
}

bool JeCisloJinehoPozemku(std::string_view label) {
    const auto n = CisloSkupiny(label);
    const MezeTerFerum& m = MezeFerumu();
    return n && *n >= m.SpodniMezJine && *n < m.SpodniMezOstatni;
}

bool JeCisloOstatni(std::string_view label) {
    const auto n = CisloSkupiny(label);
    return n && *n >= MezeFerumu().SpodniMezOstatni;
}

}  // namespace forest
