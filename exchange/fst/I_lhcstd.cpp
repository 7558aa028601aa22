/*
 * Reads and writes the text files of the forest standard: data files and code lists, each a short
 * header followed by rows of separated values. CteniBajtu hands out bytes from a block buffer, and
 * the two readers parse the header when opened and then overwrite one set of current values per
 * NactiRadek. A caller must read a row first and ask Konec afterwards, because the end shows only
 * once a read has failed to find a row. The writing functions build the same layouts as text, and
 * the checks and loaders at the end are built on the readers.
 */
#include "exchange/fst/I_lhcstd.h"

#include <cerrno>
#include <cstring>
#include <limits>

#include "forest/base/ELesObec.h"
#include "forest/base/LesMajetky.h"
#include "forest/base/LesniFunkce.h"
#include "framework/E_Class.h"
#include "platform/fs/fs.h"
#include "platform/text/regional.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace txt = platform::text;

namespace {

// The position in this table is the column's number: znamy_ and the Sloupec constants index by it,
// so names may not be reordered on their own. A name too few would not fail to compile but leave
// an empty entry at the end.
constexpr std::string_view znameSloupce[PocetZnamychSloupcu] = {
    "LHC_KOD",    "LHC_NAZ",    "LHP_OD",     "LHP_DO",     "ETAT_TV",    "ETAT_TO",    "ETAT",
    "ODD",        "DIL",        "POR",        "SDR_POR",    "MAJ_KOD",    "MAJ_NAZ",    "MAJ_DRUH",
    "ORG_UROVEN", "KATEGORIE",  "KAT_SPEC",   "PAS_OHR",    "LES_OBL",    "ZVL_STATUT", "OLH",
    "POR_TEXT",   "PSK",        "PSK_P0",     "PSK_V",      "PSK_P",      "KVAL_P",     "KU_KOD",
    "KU_NAZ",     "LES_URAD",   "SLT",        "LT",         "TER_TYP",    "PRIB_VZD",   "HOSP_ZP",
    "DAN",        "PSK_TEXT",   "ETAZ",       "ETAZ_PS",    "ETAZ_PP",    "HS",         "OBMYTI",
    "OBN_DOBA",   "POC_OBNOVY", "MZD",        "VEK",        "ZAKM",       "M_Z_ZASOBY", "HOSP_TV",
    "PRO_P",      "PRO_NAL",    "PRO_POC",    "TV_P",       "TV_NAL",     "TV_POC",     "TO_P",
    "TO_NAL",     "TO_DUVOD",   "ZAL_DRUH",   "ZAL_P",      "ZAL_DR",     "ZAL_DR_P",   "DR_ZKR",
    "DR_KOD",     "DR_PUVOD",   "ZAST",       "VYSKA",      "TLOUSTKA",   "BON_A",      "BON_R",
    "GEN_KLAS",   "VYB_STR",    "DR_ZAS_HA",  "DR_ZAS_CEL", "DR_KVAL",    "IMISE",      "HMOT",
    "DR_TV",      "DR_TO",      "POSKOZ_D",   "POSKOZ_R",   "PROC_SOUS",  "BZL",        "BZL_P0",
    "BZL_V",      "BZL_P",      "BZL_VYUZ",   "JP",         "JP_PUPFL",   "JP_P0",      "JP_V",
    "JP_P",       "DRUH_POZ",   "JP_VYUZ",    "JP_DRUH",    "BZL_DRUH",   "DR_TVYB",    "TO_ZPUSOB",
    "TVYB_P",     "TVYB_NAL",   "ETAT_TVYB",  "LHP_Z_OD",   "LHP_Z_DO",   "LHP_Z_KEV",  "LHP_KEV",
    "TEZ_PROC",   "NOR_PAS",    "LHC_PN_PRO", "LHC_IND",    "LHC_MAX",    "KAT_PAR_KOD", "PROC_HS",
    "LHC_LIC",    "LHP_Z_LIC",  "M_TEZ_PROC", "ODVOZ_TEZ",  "OLH_LIC",    "MVYCH_DO40", "DR_ZAS_TAB",
};

std::string uvozeny(std::string_view text) { return "\"" + std::string(text) + "\""; }

// A column name or caption: letters a to z upper-cased, then read as 852.
std::string jmenoSloupce(std::string_view bajty) { return ZeStandardu852(txt::asciiUpper(bajty)); }

}  // namespace

const std::vector<std::string_view>& ZnameSloupce() {
    static const std::vector<std::string_view> sloupce(std::begin(znameSloupce), std::end(znameSloupce));
    return sloupce;
}

// --- Bytes ----------------------------------------------------------------------------------------

namespace fst_detail {

// Also closes the file when a reader's constructor throws on a bad header, since this member is
// already complete by then.
CteniBajtu::~CteniBajtu() {
    if (f_) std::fclose(f_);
}

// A missing file answers false and is no error; a directory or a file that cannot be read throws.
bool CteniBajtu::Otevri(const std::filesystem::path& soubor, const std::string& jmeno) {
    jmeno_ = jmeno;
    std::error_code ec;
    const auto stav = std::filesystem::status(soubor, ec);
    if (!std::filesystem::exists(stav)) return false;
    if (std::filesystem::is_directory(stav))
        throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno) + " nelze číst: je to adresář.");
    f_ = std::fopen(soubor.c_str(), "rb");
    if (!f_)
        throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno) + " nelze otevřít: " + std::strerror(errno) + ".");
    // The size comes from seeking to the end. It is also the limit that the block loading below
    // compares with.
    if (std::fseek(f_, 0, SEEK_END) != 0 || (velikost_ = std::ftell(f_)) < 0)
        throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno) + " nelze číst: " + std::strerror(errno) + ".");
    // The end of the content: the file less its trailing line ends.
    konecObsahu_ = velikost_;
    // Walks back from the end in pieces of 512 bytes until one holds something other than CR or
    // LF. For 1000 bytes ending in one CR LF the piece starts at 488, i stops at 510 and the
    // content ends at 998. A file of nothing but line ends gives 0.
    char kus[512];
    while (konecObsahu_ > 0) {
        const std::int64_t od = konecObsahu_ > 512 ? konecObsahu_ - 512 : 0;
        const auto delka = static_cast<std::size_t>(konecObsahu_ - od);
        if (std::fseek(f_, static_cast<long>(od), SEEK_SET) != 0 || std::fread(kus, 1, delka, f_) != delka)
            throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno) + " nelze číst: " + std::strerror(errno) + ".");
        std::size_t i = delka;
        while (i > 0 && (kus[i - 1] == '\r' || kus[i - 1] == '\n')) --i;
        konecObsahu_ = od + static_cast<std::int64_t>(i);
        if (i > 0) break;
    }
    blok_.resize(VelikostBloku);
    // The search above has moved the file position, so reading is started again from the first
    // byte.
    NactiBlok(0);
    return true;
}

// Makes the given position the next byte to be read. The count is cleared before the file is
// touched, so a position at or past the end, or a failed seek, leaves an empty block and not the
// old one. A negative position counts as 0.
void CteniBajtu::NactiBlok(std::int64_t pozice) {
    if (!f_) return;
    if (pozice < 0) pozice = 0;
    zacatekBloku_ = pozice;
    index_ = 0;
    pocet_ = 0;
    if (pozice >= velikost_) return;
    if (std::fseek(f_, static_cast<long>(pozice), SEEK_SET) != 0)
        throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno_) + " nelze číst: " + std::strerror(errno) + ".");
    pocet_ = std::fread(blok_.data(), 1, blok_.size(), f_);
    if (pocet_ == 0 && std::ferror(f_))
        throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno_) + " nelze číst: " + std::strerror(errno) + ".");
}

// The next block begins where the current one ends, at its start plus the bytes it really holds,
// which may be fewer than asked for.
int CteniBajtu::DalsiZeSouboru() {
    const std::int64_t dalsi = zacatekBloku_ + static_cast<std::int64_t>(pocet_);
    if (!f_ || dalsi >= velikost_) return -1;
    NactiBlok(dalsi);
    if (pocet_ == 0) return -1;
    // Through unsigned char a byte of 255 stays 255; as a plain signed char it could be taken for
    // the -1 that means the end.
    return static_cast<unsigned char>(blok_[index_++]);
}

// Reads one byte and steps back. This works across a block border too, since a freshly loaded
// block has index 1 after the read. At the end nothing was taken, so the index stays.
int CteniBajtu::Nahled() {
    const int c = Dalsi();
    if (c >= 0) --index_;
    return c;
}

// Creates the carrier on the first call and again whenever the weak reference has expired. The
// member pointers lead into that carrier, so they are refilled together with it; cleny[i] belongs
// to jmena[i]. A new carrier starts with the current values.
TStringListElement* Nosic(TEntity& ctenar, fw::Weak<TStringListElement>& nosic, const std::vector<std::string>& jmena,
                          const std::vector<std::string>& hodnoty, std::vector<TStringElement*>& cleny) {
    if (!nosic) {
        auto* novy = new TStringListElement();
        novy->SetName("NosicHlavicka");
        ctenar.AddElement(novy);
        nosic = novy;
        cleny.clear();
        for (std::size_t i = 0; i < jmena.size(); ++i) cleny.push_back(novy->AddNameValue(jmena[i], hodnoty[i]));
    }
    return nosic.get();
}

}  // namespace fst_detail

std::filesystem::path CestaSouboruStandardu(const std::string& soubor) { return platform::fs::toNative(soubor); }

// A directory or a path that cannot be examined answers false here, without an exception.
bool ExistujeSouborStandardu(const std::string& soubor) {
    std::error_code ec;
    return std::filesystem::is_regular_file(CestaSouboruStandardu(soubor), ec);
}

// --- The data-file reader ----------------------------------------------------------------------

FP_DEFINE_CLASS(TPrenasecZeStandarduData,
    fw::field<&Self::OddelovacPropert>("OddelovacPropert"),
    fw::field<&Self::OddelovacMeziNasobnymiHodnotami>("OddelovacMeziNasobnymiHodnotami"),
    fw::field<&Self::PocetHodnotHlavicky>("PocetHodnotHlavicky"),
    fw::field<&Self::PocetDatovychRadku>("PocetDatovychRadku"),
    fw::field<&Self::CisloNactenehoRadku>("CisloNactenehoRadku"),
    fw::ro<&Self::NosicHlavicka>("NosicHlavicka").notStored(),
    fw::field<&Self::CtenyStr>("CtenyStr"),
    fw::field<&Self::SeekRadku>("SeekRadku"),
    fw::field<&Self::cistJenPoODD>("cistJenPoODD"),
    fw::field<&Self::konecJenDleRadku>("konecJenDleRadku"),
    fw::ro<&Self::Konec>("Konec").notStored(),
    fw::ro<&Self::CisloOddeleni>("CisloOddeleni").notStored())

TPrenasecZeStandarduData::TPrenasecZeStandarduData() {
    // -1 marks a known column that the file does not have.
    std::fill(std::begin(znamy_), std::end(znamy_), -1);
}

// Delegates first, so znamy_ is filled with -1 before the header is matched against it.
TPrenasecZeStandarduData::TPrenasecZeStandarduData(const std::string& soubor) : TPrenasecZeStandarduData() {
    Otevri(soubor);
}

TPrenasecZeStandarduData::~TPrenasecZeStandarduData() = default;

TStringListElement* TPrenasecZeStandarduData::NosicHlavicka() {
    return fst_detail::Nosic(*this, nosic_, jmena_, hodnoty_, cleny_);
}

// Does not return: callers rely on the exception and go on without a check of their own.
void TPrenasecZeStandarduData::Odmitni(const std::string& proc) const {
    throw ChybaStandardu("Soubor standardu " + uvozeny(jmeno_) + ": " + proc);
}

// A header line of a data file ends only at CR LF or at the end of the file; a CR or LF standing
// alone is kept as part of the text. Past the end the result is empty, the same as for an empty
// line.
std::string TPrenasecZeStandarduData::CtiRadekHlavicky(int radek) {
    std::string radekText;
    for (;;) {
        const int c = cteni_.Dalsi();
        if (c < 0) break;
        if (c == '\r' && cteni_.Nahled() == '\n') {
            cteni_.Dalsi();
            break;
        }
        // Checked before the byte is added, so a line may be exactly MaxDelkaHodnoty bytes long.
        if (radekText.size() >= MaxDelkaHodnoty)
            Odmitni(std::to_string(radek) + ". řádek je delší než " + std::to_string(MaxDelkaHodnoty) + " bajtů.");
        radekText.push_back(static_cast<char>(c));
    }
    CtenyStr = radekText;
    return radekText;
}

// Collects the digits of the line and passes over everything else: "12 x3" gives 123, a line
// without digits gives 0. The limit is tested after each digit, which keeps the sum far from
// overflow.
std::int64_t TPrenasecZeStandarduData::CisliceRadku(int radek, std::int64_t maximum, const char* co) {
    const std::string text = CtiRadekHlavicky(radek);
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') continue;
        n = n * 10 + (c - '0');
        if (n > maximum)
            Odmitni(std::string(co) + " na " + std::to_string(radek) + ". řádku (" + uvozeny(ZeStandardu(text)) +
                    ") je větší než " + std::to_string(maximum) + ".");
    }
    return n;
}

void TPrenasecZeStandarduData::Otevri(const std::string& soubor) {
    jmeno_ = soubor;
    // A missing or empty file leaves the reader with no columns, and the first NactiRadek then
    // ends the data.
    if (!cteni_.Otevri(CestaSouboruStandardu(soubor), soubor) || cteni_.Velikost() == 0) return;
    const std::string prvni = CtiRadekHlavicky(1);
    // The text can begin with LF because the header reader does not stop at an LF alone.
    if (prvni.empty() || prvni[0] == '\n') Odmitni("prázdný 1. řádek, chybí oddělovač hodnot.");
    const std::string druhy = CtiRadekHlavicky(2);
    if (druhy.empty() || druhy[0] == '\n') Odmitni("prázdný 2. řádek, chybí oddělovač více hodnot.");
    const std::int32_t n = static_cast<std::int32_t>(CisliceRadku(3, MaxPocetSloupcu, "Počet sloupců"));
    for (std::int32_t i = 0; i < n; ++i) {
        jmena_.push_back(jmenoSloupce(CtiRadekHlavicky(4 + i)));
        // One empty value for each name, so a column index is valid in both vectors.
        hodnoty_.emplace_back();
    }
    // The largest value is kept free so that the row counter can go one past the count, which is
    // how Konec recognises the end.
    const auto m = static_cast<std::int32_t>(
        CisliceRadku(4 + n, std::numeric_limits<std::int32_t>::max() - 1, "Počet řádků"));
    OddelovacPropert = std::string(1, prvni[0]);
    OddelovacMeziNasobnymiHodnotami = std::string(1, druhy[0]);
    PocetHodnotHlavicky = n;
    PocetDatovychRadku = m;
    radkuHlavicky_ = 4 + n;
    // Links each known column number to its place in this file. The first match wins, so a
    // repeated name would be ignored here; ZkontrolujHlavickuStandardu refuses such a header.
    for (int k = 0; k < PocetZnamychSloupcu; ++k)
        for (std::size_t i = 0; i < jmena_.size(); ++i)
            if (jmena_[i] == znameSloupce[k]) {
                znamy_[k] = static_cast<int>(i);
                break;
            }
    NosicHlavicka();
}

// True after the declared number of rows or as soon as the content has run out, whichever comes
// first.
bool TPrenasecZeStandarduData::Konec() const { return konecDat_ || CisloNactenehoRadku > PocetDatovychRadku; }

std::int32_t TPrenasecZeStandarduData::CisloOddeleni() const {
    // The end is answered before the value is looked at, because the values of the last row are
    // still in place. A missing column, a text that is no number and a number outside 32 bits all
    // give 0.
    if (Konec()) return OddeleniNaKonci;
    const int i = znamy_[SloupecODD];
    if (i < 0) return 0;
    const auto n = txt::textToInt(hodnoty_[static_cast<std::size_t>(i)]);
    if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
        return 0;
    return static_cast<std::int32_t>(*n);
}

// Gives -1 both for a number outside the table and for a column the file lacks, so callers need
// one test.
int TPrenasecZeStandarduData::PoziceZnameho(int cislo) const {
    return cislo >= 0 && cislo < PocetZnamychSloupcu ? znamy_[cislo] : -1;
}

std::string TPrenasecZeStandarduData::HodnotaZnamehoSloupce(int cislo) const {
    const int i = PoziceZnameho(cislo);
    return i < 0 ? std::string() : hodnoty_[static_cast<std::size_t>(i)];
}

// Allows going back to a row whose start was taken from SeekRadku. Only the early-end mark is
// cleared: the row counter stays, so if it is already past the declared count, Konec remains true
// until it is set back.
void TPrenasecZeStandarduData::NactiBlok(std::int64_t pozice) {
    cteni_.NactiBlok(pozice);
    konecDat_ = false;
}

void TPrenasecZeStandarduData::NactiRadek() {
    // Taken before any byte of the row is read, so it is the place from which the row can be read
    // again.
    SeekRadku = cteni_.Pozice();
    // Counted before the test: with three declared rows the fourth call makes the counter 4 and
    // returns without reading a byte.
    ++CisloNactenehoRadku;
    if (Konec()) return;
    // Only line ends are left: the data have ended, and no row begins there.
    // A file without columns has no rows.
    if (!cteni_.JeOtevreno() || cteni_.Pozice() >= cteni_.KonecObsahu() || PocetHodnotHlavicky == 0) {
        konecDat_ = true;
        return;
    }
    // An emptied separator property falls back to '@'.
    const char oddelovac = OddelovacPropert.empty() ? '@' : OddelovacPropert[0];
    // -1 matches no column index, so without cistJenPoODD, or in a file without ODD, whole rows
    // are read.
    const int poziceODD = cistJenPoODD ? znamy_[SloupecODD] : -1;
    const int n = PocetHodnotHlavicky;
    for (int i = 0; i < n; ++i) {
        std::string& hodnota = hodnoty_[static_cast<std::size_t>(i)];
        hodnota.clear();
        bool naCR = false;
        for (;;) {
            const int c = cteni_.Dalsi();
            if (c < 0 || c == oddelovac) break;
            // Only in the last column does CR end the row. In the earlier ones line ends are
            // dropped, so a value broken as "a", CR LF, "b" is read as "ab" and the row continues.
            if (c == '\r' && i == n - 1) {
                naCR = true;
                break;
            }
            // Also clears up after a row closed by a separator: in "1@a@" with two columns the
            // second '@' ends the row, and the CR LF left over is skipped while the next row's
            // first value is read.
            if (c == '\r' || c == '\n') continue;
            if (hodnota.size() >= MaxDelkaHodnoty)
                Odmitni("řádek " + std::to_string(CisloNactenehoRadku) + ", sloupec " + jmena_[static_cast<std::size_t>(i)] +
                        ": hodnota je delší než " + std::to_string(MaxDelkaHodnoty) + " bajtů.");
            hodnota.push_back(static_cast<char>(c));
        }
        // The carrier's members are updated together with hodnoty_, so both show the same row. The
        // size test covers a carrier that has not been filled.
        if (static_cast<std::size_t>(i) < cleny_.size()) cleny_[static_cast<std::size_t>(i)]->SetAsString(hodnota);
        CtenyStr = hodnota;
        // Must come before the ODD branch. If ODD is the last column, its line end is already used
        // up, and passing over "the rest of the line" would swallow the next row.
        if (naCR) {
            if (cteni_.Nahled() == '\n') cteni_.Dalsi();
            break;
        }
        // ODD has been read and the caller wants no more, so the remaining columns are neither
        // stored nor measured.
        if (i == poziceODD) {
            // The rest of the line is passed over; later columns keep their values.
            for (;;) {
                const int c = cteni_.Dalsi();
                if (c < 0) break;
                if (c == '\r' && cteni_.Nahled() == '\n') {
                    cteni_.Dalsi();
                    break;
                }
            }
            break;
        }
    }
}

// --- The code-list reader -----------------------------------------------------------------------

FP_DEFINE_CLASS(TPrenasecZeStandarduCiselnik,
    fw::field<&Self::JmenoCiselniku>("JmenoCiselniku"),
    fw::field<&Self::OddelovacPropert>("OddelovacPropert"),
    fw::field<&Self::PocetHodnotHlavicky>("PocetHodnotHlavicky"),
    fw::field<&Self::PocetDatovychRadku>("PocetDatovychRadku"),
    fw::field<&Self::CisloNactenehoRadku>("CisloNactenehoRadku"),
    fw::ro<&Self::NosicHlavicka>("NosicHlavicka").notStored(),
    fw::field<&Self::CtenyStr>("CtenyStr"),
    fw::field<&Self::CtenyChar>("CtenyChar"),
    fw::ro<&Self::Konec>("Konec").notStored())

TPrenasecZeStandarduCiselnik::TPrenasecZeStandarduCiselnik() = default;

// Throws when the header is bad; a missing file leaves an empty reader.
TPrenasecZeStandarduCiselnik::TPrenasecZeStandarduCiselnik(const std::string& soubor) { Otevri(soubor); }

TPrenasecZeStandarduCiselnik::~TPrenasecZeStandarduCiselnik() = default;

TStringListElement* TPrenasecZeStandarduCiselnik::NosicHlavicka() {
    return fst_detail::Nosic(*this, nosic_, jmena_, hodnoty_, cleny_);
}

// Unlike in the data-file reader, LF alone, CR alone and CR LF each end a header line here.
std::string TPrenasecZeStandarduCiselnik::CtiRadekHlavicky(int radek) {
    std::string radekText;
    for (;;) {
        const int c = cteni_.Dalsi();
        if (c < 0 || c == '\n') break;
        if (c == '\r') {
            if (cteni_.Nahled() == '\n') cteni_.Dalsi();
            break;
        }
        if (radekText.size() >= MaxDelkaHodnoty)
            throw ChybaStandardu("Číselník standardu " + uvozeny(jmeno_) + ": " + std::to_string(radek) +
                                 ". řádek je delší než " + std::to_string(MaxDelkaHodnoty) + " bajtů.");
        radekText.push_back(static_cast<char>(c));
    }
    return radekText;
}

// Stricter than CisliceRadku: the digits are not picked out of the text, so a line that is not a
// number from 0 to the maximum is refused.
std::int32_t TPrenasecZeStandarduCiselnik::CisloRadku(int radek, std::int64_t maximum, const char* co) {
    const std::string text = CtiRadekHlavicky(radek);
    const auto n = txt::textToInt(text);
    if (!n || *n < 0 || *n > maximum)
        throw ChybaStandardu("Číselník standardu " + uvozeny(jmeno_) + ": " + co + " na " + std::to_string(radek) +
                             ". řádku (" + uvozeny(ZeStandardu(text)) + ") není číslo 0 až " +
                             std::to_string(maximum) + ".");
    return static_cast<std::int32_t>(*n);
}

void TPrenasecZeStandarduCiselnik::Otevri(const std::string& soubor) {
    jmeno_ = soubor;
    if (!cteni_.Otevri(CestaSouboruStandardu(soubor), soubor) || cteni_.Velikost() == 0) return;
    // Stored as the bytes of the file, while the column captions below are converted.
    JmenoCiselniku = CtiRadekHlavicky(1);
    const std::int32_t n = CisloRadku(2, MaxPocetSloupcu, "počet sloupců");
    for (std::int32_t i = 0; i < n; ++i) {
        jmena_.push_back(jmenoSloupce(CtiRadekHlavicky(3 + i)));
        hodnoty_.emplace_back();
    }
    const std::string oddelovac = CtiRadekHlavicky(3 + n);
    if (oddelovac.empty())
        throw ChybaStandardu("Číselník standardu " + uvozeny(jmeno_) + ": prázdný " + std::to_string(3 + n) +
                             ". řádek, chybí oddělovač hodnot.");
    const std::int32_t m = CisloRadku(4 + n, std::numeric_limits<std::int32_t>::max() - 1, "počet řádků");
    // Only the first byte of the line is the separator. The properties are set after the whole
    // header has passed, so a refused header leaves them as they were.
    OddelovacPropert = std::string(1, oddelovac[0]);
    PocetHodnotHlavicky = n;
    PocetDatovychRadku = m;
    NosicHlavicka();
}

// Besides the declared count, a content shorter than announced also ends the reading, through
// konecDat_.
bool TPrenasecZeStandarduCiselnik::Konec() const {
    return konecDat_ || CisloNactenehoRadku > PocetDatovychRadku;
}

void TPrenasecZeStandarduCiselnik::NactiRadek() {
    ++CisloNactenehoRadku;
    if (Konec()) return;
    // Covers a missing or empty file, which has no columns. It ends without the message that a
    // list cut short gets, and before the separator is used.
    if (hodnoty_.empty()) {
        konecDat_ = true;
        return;
    }
    if (!cteni_.JeOtevreno() || cteni_.Pozice() >= cteni_.KonecObsahu()) {
        konecDat_ = true;
        // The counter already includes the row that was not found. With 5 rows declared and 3
        // present, the fourth call reports 3.
        const std::int32_t radku = CisloNactenehoRadku - 1;
        platform::ui::message("Číselník " + uvozeny(jmeno_) + " končí po " + std::to_string(radku) +
                              " řádcích, ohlášeno jich je " + std::to_string(PocetDatovychRadku) + ".");
        return;
    }
    const char oddelovac = OddelovacPropert[0];
    // Keeps the byte that ended the last value; after the loop it tells whether the row stopped at
    // its line end.
    int posledni = -1;
    for (std::size_t i = 0; i < hodnoty_.size(); ++i) {
        std::string& hodnota = hodnoty_[i];
        hodnota.clear();
        for (;;) {
            const int c = cteni_.Dalsi();
            posledni = c;
            if (c < 0 || c == oddelovac) break;
            if (c == '\r') {
                // The line end's LF.
                posledni = cteni_.Dalsi();
                break;
            }
            if (hodnota.size() >= MaxDelkaHodnoty)
                throw ChybaStandardu("Číselník standardu " + uvozeny(jmeno_) + ": řádek " +
                                     std::to_string(CisloNactenehoRadku) + ", sloupec " + jmena_[i] +
                                     ": hodnota je delší než " + std::to_string(MaxDelkaHodnoty) + " bajtů.");
            hodnota.push_back(static_cast<char>(c));
        }
        if (i < cleny_.size()) cleny_[i]->SetAsString(hodnota);
        CtenyStr = hodnota;
    }
    CtenyChar = posledni < 0 ? std::string() : std::string(1, static_cast<char>(posledni));
    // A row of the right length ends with LF or with the end of the file. With two columns,
    // "a@b@c" stops at the second '@' and is announced. It is a message only: the values read so
    // far stay.
    if (!hodnoty_.empty() && posledni != '\n' && posledni >= 0)
        platform::ui::message("Chybná délka řádku " + uvozeny(ZeStandardu852(CtenyStr)));
}

// --- Values -------------------------------------------------------------------------------------

std::string ZeStandardu852(std::string_view bajty) {
    // Goes in two steps, from 852 to 1250 bytes and then to UTF-8, so the result is limited to
    // characters that code page 1250 can carry.
    return txt::fromCodePage(Cp852NaWin1250(bajty), txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

std::string ZeStandardu(std::string_view bajty) {
    return txt::fromCodePage(bajty, txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

std::string DoStandardu852(std::string_view utf8) {
    // The reverse of ZeStandardu852, again by way of code page 1250.
    return Win1250NaCp852BezOddelovacu(txt::toCodePage(utf8, txt::CodePage::Cp1250, txt::Unmapped::C1Control));
}

std::string DoStandardu(std::string_view utf8) {
    return txt::toCodePage(utf8, txt::CodePage::Cp1250, txt::Unmapped::C1Control);
}

std::string RealDoStandardu(double x, int presnost) {
    return RealNaTextSTeckou(x, txt::FloatFormat::Fixed, presnost, 2);
}

// Joins with '&', the character Obsah writes as the multi-value separator. Empty values leave no
// gap: "a", "" and "b" give "a&b".
std::string SpojHodnotyStandardu(const std::vector<std::string>& hodnoty) {
    std::string out;
    for (const std::string& h : hodnoty) {
        if (h.empty()) continue;
        if (!out.empty()) out += '&';
        out += h;
    }
    return out;
}

ZapisovacDatStandardu::ZapisovacDatStandardu(std::vector<std::string> sloupce) : sloupce_(std::move(sloupce)) {}

// The values are written as given, so they must already be in the file's encoding and hold neither
// '@' nor a line end, which would shift the columns for a reader.
void ZapisovacDatStandardu::Radek(const std::vector<std::string>& hodnoty) {
    // A row of another length would move the following values into wrong columns when read back,
    // so it is refused before anything is added.
    if (hodnoty.size() != sloupce_.size())
        throw std::invalid_argument("řádek standardu má " + std::to_string(hodnoty.size()) + " hodnot, sloupců je " +
                                    std::to_string(sloupce_.size()));
    std::string radek;
    for (const std::string& h : hodnoty) {
        radek += h;
        radek += '@';
    }
    // Takes off the separator after the last value, so "1" and "a" become "1@a". The test matters
    // for a table without columns, where there is nothing to take off.
    if (!radek.empty()) radek.pop_back();
    radky_ += radek;
    radky_ += "\r\n";
    ++pocet_;
}

// The header needs the row count before the rows, which is why the rows are collected apart and
// joined here. The line order is the one TPrenasecZeStandarduData::Otevri expects: separator,
// multi-value separator, column count, names, row count.
std::string ZapisovacDatStandardu::Obsah() const {
    std::string out = "@\r\n&\r\n" + std::to_string(sloupce_.size()) + "\r\n";
    for (const std::string& s : sloupce_) out += s + "\r\n";
    out += std::to_string(pocet_) + "\r\n";
    return out + radky_;
}

void ZapisovacDatStandardu::Uloz(const std::filesystem::path& soubor) const {
    platform::fs::writeFileAtomic(soubor, Obsah());
}

std::string ObsahCiselnikuStandardu(std::string_view jmeno, const std::vector<std::string>& popisky,
                                    const std::vector<std::vector<std::string>>& radky) {
    // Follows the order read by TPrenasecZeStandarduCiselnik::Otevri, where the separator comes
    // after the captions. The name and captions are converted here; the row values must come
    // already converted, and their number is not compared with the captions.
    std::string out = DoStandardu852(jmeno) + "\r\n" + std::to_string(popisky.size()) + "\r\n";
    for (const std::string& p : popisky) out += DoStandardu852(p) + "\r\n";
    out += "@\r\n" + std::to_string(radky.size()) + "\r\n";
    for (const auto& radek : radky) {
        std::string r;
        for (const std::string& h : radek) r += h + "@";
        if (!r.empty()) r.pop_back();
        out += r + "\r\n";
    }
    return out;
}

// --- Checks ---------------------------------------------------------------------------------------

void ZkontrolujHlavickuStandardu(const TPrenasecZeStandarduData& ctenar) {
    const int n = ctenar.PocetHodnotHlavicky;
    // Each name is compared with those before it. A repeated one has to be refused because only
    // its first column would be found by number.
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < i; ++j)
            if (ctenar.JmenoSloupce(i) == ctenar.JmenoSloupce(j))
                throw ChybaStandardu("Soubor standardu " + uvozeny(ctenar.JmenoSouboru()) + ": sloupec " +
                                     ctenar.JmenoSloupce(i) + " je v hlavičce dvakrát.");
    // Designation columns may be missing, but those present must come from the higher level to the
    // lower. With ODD at 0, POR at 1 and DIL at 2, POR is found before DIL's place and the header
    // is refused.
    static constexpr int oznaceni[] = {SloupecODD, SloupecDIL, SloupecPOR, SloupecPSK, SloupecETAZ, SloupecDR_ZKR};
    int predchozi = -1;
    for (int k : oznaceni) {
        const int p = ctenar.PoziceZnameho(k);
        if (p < 0) continue;
        if (p < predchozi)
            throw ChybaStandardu("Soubor standardu " + uvozeny(ctenar.JmenoSouboru()) +
                                 ": sloupce označení nejsou v pořadí ODD, DIL, POR, PSK, ETAZ, DR_ZKR.");
        predchozi = p;
    }
}

void ZkontrolujSouborStandardu(const std::string& soubor) {
    TPrenasecZeStandarduData ctenar(soubor);
    ZkontrolujHlavickuStandardu(ctenar);
    const int odd = ctenar.PoziceZnameho(SloupecODD);
    // A missing or empty file ends here as well, since it has no columns.
    if (odd < 0) return;
    // Only the compartment number is needed, so the rest of each line is passed over unparsed.
    ctenar.cistJenPoODD = true;
    // The rows of a compartment follow one another: a compartment met again
    // after another one would be imported twice.
    std::vector<bool> ukonceno(30000, false);
    // -1 stands for no compartment yet; it cannot equal a valid number, so the first row counts as
    // a change.
    std::int64_t predchozi = -1;
    for (ctenar.NactiRadek(); !ctenar.Konec(); ctenar.NactiRadek()) {
        const std::string& hodnota = ctenar.Hodnota(odd);
        const auto n = txt::textToInt(hodnota);
        const std::string misto = "Soubor standardu " + uvozeny(soubor) + ", řádek " +
                                  std::to_string(ctenar.CisloNactenehoRadku) + ": oddělení " +
                                  uvozeny(ZeStandardu(hodnota));
        // The range test must come before the number is used as an index into ukonceno.
        if (!n || *n < 0 || *n >= 30000) throw ChybaStandardu(misto + " není celé číslo 0 až 29999.");
        if (*n != predchozi) {
            if (ukonceno[static_cast<std::size_t>(*n)])
                throw ChybaStandardu(misto + " se opakuje; řádky oddělení musí jít za sebou.");
            // A compartment is closed when another number follows it. For rows 5, 5, 7, 5 the
            // third row closes 5 and the fourth is refused.
            if (predchozi >= 0) ukonceno[static_cast<std::size_t>(predchozi)] = true;
            predchozi = *n;
        }
    }
}

// --- Code lists from a standard folder ----------------------------------------------------------------

namespace {

void nastavClena(TElement& clen, const std::string& vlastnost, const std::string& hodnota, const std::string& soubor,
                 std::int32_t radek) {
    // A column for which the member has no property is passed over silently; a value the property
    // does not accept stops the import with its row and column.
    if (!clen.HasProperty(vlastnost)) return;
    if (!clen.SetPropertyValue(vlastnost, ZeStandardu852(hodnota)))
        throw ChybaStandardu("Soubor standardu " + uvozeny(soubor) + ", řádek " + std::to_string(radek) +
                             ", sloupec " + vlastnost + ": hodnotu " + uvozeny(ZeStandardu852(hodnota)) +
                             " nelze uložit.");
}

// Each row of the reader into a new member of the set, named by the row
// number; a column sets the member's property of its name and the suffix.
template <class Ctenar>
void nactiDoMnoziny(const std::string& soubor, TLesniMnozina& mnozina, const std::string& pripona) {
    // Members added before an error stay in the set, because nothing here takes them back.
    Ctenar ctenar(soubor);
    while (!ctenar.Konec()) {
        ctenar.NactiRadek();
        // The read may have found no row. Without this second test an extra member would be made
        // from the old values.
        if (ctenar.Konec()) break;
        mnozina.NovyPrvekVzdy(std::to_string(ctenar.CisloNactenehoRadku));
        // The new member is reached as the set's current one, so nothing may move the current
        // position between the two calls. If there is none, the row is skipped.
        TElement* clen = mnozina.AktualniPrvek();
        if (!clen) continue;
        for (int i = 0; i < ctenar.PocetHodnotHlavicky; ++i)
            nastavClena(*clen, ctenar.JmenoSloupce(i) + pripona, ctenar.Hodnota(i), soubor,
                        ctenar.CisloNactenehoRadku);
    }
}

}  // namespace

void NactiCiselnikZeStandardu(const std::string& soubor, TLesniMnozina& mnozina) {
    // No suffix: the captions of the code list are the property names themselves.
    nactiDoMnoziny<TPrenasecZeStandarduCiselnik>(soubor, mnozina, "");
}

void NactiMajetkyZeStandardu(const std::string& soubor, TmajetkyMN& majetky) {
    // The owners come in the data-file layout, and their properties carry the suffix: column
    // MAJ_KOD sets MAJ_KOD_C.
    nactiDoMnoziny<TPrenasecZeStandarduData>(soubor, majetky, "_C");
}

void registerStandardy() {
    // Both reader classes are framework elements with declared fields, so they are registered like
    // the other element classes.
    RegisterElementClass(TPrenasecZeStandarduData::staticClass());
    RegisterElementClass(TPrenasecZeStandarduCiselnik::staticClass());
}

}  // namespace forest
