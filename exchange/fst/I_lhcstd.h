#pragma once
// The institute's standard files (.FST): delimited text in code page 852,
// one forest unit per folder.  Two readers — the data files (PP.FST,
// BZL.FST, JP.FST, LHC.FST, MAJ.FST ...) and the code-list files
// (cis_051.FST ...) — the rules every writer of these files follows, and the
// reading of code lists and owners from a standard folder into element sets.
//
// The readers work on the file's bytes: separators, line ends, counts and
// the value cap are counted in bytes, and the values in the header carrier
// are the file's bytes as they stand.  A caller decodes a complete value
// with ZeStandardu852 (names and descriptions) or ZeStandardu (codes,
// designations, dates: stored as written).
//
// Files come from outside: a value longer than MaxDelkaHodnoty bytes, a
// column count above MaxPocetSloupcu, an empty separator line or a count
// line of a code list that is not a number refuse the file with ChybaStandardu
// naming the file and the position.  A missing file reads as empty; a file
// that exists but cannot be read raises ChybaStandardu.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/E_type.h"
#include "framework/Elements.h"

namespace forest {

class TLesniMnozina;
class TmajetkyMN;

// A standard file refused or unreadable; the message names the file and,
// where there is one, the line or the row and column.
class ChybaStandardu : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t MaxDelkaHodnoty = 64 * 1024;  // bytes of one value or header line
inline constexpr std::int32_t MaxPocetSloupcu = 1000;
inline constexpr std::size_t VelikostBloku = 40000;  // bytes read from the file at once

// The 119 known column names, by their fixed numbers.
inline constexpr int PocetZnamychSloupcu = 119;
const std::vector<std::string_view>& ZnameSloupce();
inline constexpr int SloupecLHC_KOD = 0;
inline constexpr int SloupecODD = 7;
inline constexpr int SloupecDIL = 8;
inline constexpr int SloupecPOR = 9;
inline constexpr int SloupecPSK = 22;
inline constexpr int SloupecETAZ = 37;
inline constexpr int SloupecDR_ZKR = 62;
inline constexpr int SloupecBZL = 82;
inline constexpr int SloupecJP = 87;
inline constexpr int SloupecMVYCH_DO40 = 117;
// The compartment number of a file at its end: after every real compartment.
inline constexpr std::int32_t OddeleniNaKonci = 32000;

namespace fst_detail {
// The bytes of an open file, read block by block.
class CteniBajtu {
public:
    CteniBajtu() = default;
    ~CteniBajtu();
    CteniBajtu(const CteniBajtu&) = delete;
    CteniBajtu& operator=(const CteniBajtu&) = delete;

    // False when the file does not exist; raises ChybaStandardu when it
    // exists but cannot be opened or read.
    bool Otevri(const std::filesystem::path& soubor, const std::string& jmeno);
    bool JeOtevreno() const { return f_ != nullptr; }
    std::int64_t Velikost() const { return velikost_; }
    // Offset just past the last byte that is not CR or LF.
    std::int64_t KonecObsahu() const { return konecObsahu_; }
    // Offset of the next byte.
    std::int64_t Pozice() const { return zacatekBloku_ + static_cast<std::int64_t>(index_); }
    // The next byte (0..255), -1 past the end of the file.
    int Dalsi() {
        if (index_ < pocet_) return static_cast<unsigned char>(blok_[index_++]);
        return DalsiZeSouboru();
    }
    // The next byte without taking it.
    int Nahled();
    // The block is read afresh from `pozice`.
    void NactiBlok(std::int64_t pozice);

private:
    int DalsiZeSouboru();
    std::FILE* f_ = nullptr;
    std::string jmeno_;
    std::int64_t velikost_ = 0;
    std::int64_t konecObsahu_ = 0;
    std::vector<char> blok_;
    std::int64_t zacatekBloku_ = 0;
    std::size_t pocet_ = 0;
    std::size_t index_ = 0;
};
// The header carrier of a reader, made on first use with one member per column.
TStringListElement* Nosic(TEntity& ctenar, fw::Weak<TStringListElement>& nosic, const std::vector<std::string>& jmena,
                          const std::vector<std::string>& hodnoty, std::vector<TStringElement*>& cleny);
}  // namespace fst_detail

// --- The data-file reader ----------------------------------------------------------------------

class TPrenasecZeStandarduData : public TOwnerEntity {
    FP_CLASS(TPrenasecZeStandarduData, TOwnerEntity)
public:
    // A reader of no file: empty and at its end.
    TPrenasecZeStandarduData();
    // Opens the file and reads its head (the separators, the column names
    // and the row count); no row yet.  The name is matched without regard
    // to letter case and may be a Windows path.
    explicit TPrenasecZeStandarduData(const std::string& soubor);
    ~TPrenasecZeStandarduData() override;

    // --- published
    std::string OddelovacPropert;
    std::string OddelovacMeziNasobnymiHodnotami;
    std::int32_t PocetHodnotHlavicky = 0;   // N; 0 when the file could not be opened
    std::int32_t PocetDatovychRadku = -1;   // M; -1 when the file could not be opened
    std::int32_t CisloNactenehoRadku = 0;
    std::string CtenyStr;
    std::int64_t SeekRadku = 0;
    bool cistJenPoODD = false;
    bool konecJenDleRadku = false;
    bool Konec() const;
    std::int32_t CisloOddeleni() const;

    // The header carrier: one member per column, name = column name
    // (upper-cased), value = the column's bytes in the current row.
    TStringListElement* NosicHlavicka();
    const std::string& JmenoSouboru() const { return jmeno_; }
    // The bytes of the column at the position (0-based) in the current row.
    const std::string& Hodnota(int sloupec) const { return hodnoty_.at(static_cast<std::size_t>(sloupec)); }
    const std::string& JmenoSloupce(int sloupec) const { return jmena_.at(static_cast<std::size_t>(sloupec)); }
    // The position of a known column in the header; -1 when absent.
    int PoziceZnameho(int cislo) const;

    // Reads the next row into the carrier; at the end it only counts.  A
    // value above MaxDelkaHodnoty raises ChybaStandardu.
    void NactiRadek();
    // The current row's bytes of the known column (0..118); empty without it.
    std::string HodnotaZnamehoSloupce(int cislo) const;
    // The read buffer is filled afresh from `pozice` (an earlier SeekRadku);
    // the next NactiRadek reads from there.  CisloNactenehoRadku is left
    // alone.
    void NactiBlok(std::int64_t pozice);

private:
    void Otevri(const std::string& soubor);
    std::string CtiRadekHlavicky(int radek);
    std::int64_t CisliceRadku(int radek, std::int64_t maximum, const char* co);
    [[noreturn]] void Odmitni(const std::string& proc) const;

    std::string jmeno_;
    fst_detail::CteniBajtu cteni_;
    std::vector<std::string> jmena_;
    std::vector<std::string> hodnoty_;
    std::vector<TStringElement*> cleny_;
    int znamy_[PocetZnamychSloupcu];
    int radkuHlavicky_ = 0;
    bool konecDat_ = false;
    fw::Weak<TStringListElement> nosic_;
};

// --- The code-list reader -----------------------------------------------------------------------

class TPrenasecZeStandarduCiselnik : public TOwnerEntity {
    FP_CLASS(TPrenasecZeStandarduCiselnik, TOwnerEntity)
public:
    TPrenasecZeStandarduCiselnik();
    // Opens the file and reads its head; a count line that is not a number
    // raises ChybaStandardu (no reader then).
    explicit TPrenasecZeStandarduCiselnik(const std::string& soubor);
    ~TPrenasecZeStandarduCiselnik() override;

    // --- published
    std::string JmenoCiselniku;  // bytes of line 1
    std::string OddelovacPropert;
    std::int32_t PocetHodnotHlavicky = 0;
    std::int32_t PocetDatovychRadku = -1;
    std::int32_t CisloNactenehoRadku = 0;
    std::string CtenyStr;
    std::string CtenyChar;
    bool Konec() const;

    TStringListElement* NosicHlavicka();
    const std::string& JmenoSouboru() const { return jmeno_; }
    const std::string& Hodnota(int sloupec) const { return hodnoty_.at(static_cast<std::size_t>(sloupec)); }
    const std::string& JmenoSloupce(int sloupec) const { return jmena_.at(static_cast<std::size_t>(sloupec)); }

    // Reads the next row.  A row with fewer or more values than the columns
    // shows "Chybná délka řádku "<value>"" and reading goes on; a file that
    // ends before its declared rows shows how many rows it holds and ends.
    void NactiRadek();

private:
    void Otevri(const std::string& soubor);
    std::string CtiRadekHlavicky(int radek);
    std::int32_t CisloRadku(int radek, std::int64_t maximum, const char* co);

    std::string jmeno_;
    fst_detail::CteniBajtu cteni_;
    std::vector<std::string> jmena_;
    std::vector<std::string> hodnoty_;
    std::vector<TStringElement*> cleny_;
    bool konecDat_ = false;
    fw::Weak<TStringListElement> nosic_;
};

// --- Values -------------------------------------------------------------------------------------

// A value of a name or description column (code page 852) as UTF-8.
std::string ZeStandardu852(std::string_view bajty);
// A value written as stored (codes, designations, dates), read as Windows-1250.
std::string ZeStandardu(std::string_view bajty);

// Writing: a name or description in code page 852 with "@" and "&" blanked.
std::string DoStandardu852(std::string_view utf8);
// A code, designation or date as stored (Windows-1250).
std::string DoStandardu(std::string_view utf8);
// A real: rounded to `presnost` significant digits and to two decimals,
// whichever is coarser, written with two decimals and a point ("2.50",
// "12345.70"); past the precision in exponent form ("1.23457E6").
std::string RealDoStandardu(double x, int presnost = 6);
// Several values joined by "&"; empty members skipped.
std::string SpojHodnotyStandardu(const std::vector<std::string>& hodnoty);

// A data file being written: the rows are collected, the row count is the
// number of rows added, and Uloz replaces the file whole.
class ZapisovacDatStandardu {
public:
    // The column names as the file's column list spells them.
    explicit ZapisovacDatStandardu(std::vector<std::string> sloupce);
    // One row of values already in the file's bytes (DoStandardu852 ...);
    // as many values as columns.
    void Radek(const std::vector<std::string>& hodnoty);
    std::int32_t PocetRadku() const { return pocet_; }
    // The whole file's bytes.
    std::string Obsah() const;
    // Raises std::runtime_error naming the file when it cannot be written;
    // the previous file stays as it was.
    void Uloz(const std::filesystem::path& soubor) const;

private:
    std::vector<std::string> sloupce_;
    std::string radky_;
    std::int32_t pocet_ = 0;
};

// A code-list file: its name, the captions (UTF-8, written in 852 blanked)
// and the rows (values in the file's bytes).
std::string ObsahCiselnikuStandardu(std::string_view jmeno, const std::vector<std::string>& popisky,
                                    const std::vector<std::vector<std::string>>& radky);

// --- Checks the imports make before anything is written -------------------------------------------

// Refuses a header that repeats a column or names the designation columns
// out of the order ODD, DIL, POR, PSK, ETAZ, DR_ZKR.
void ZkontrolujHlavickuStandardu(const TPrenasecZeStandarduData& ctenar);
// Reads the file's ODD column through: a value that is not an integer in
// 0..29999 refuses the file, naming it and the row.  Also checks the header.
// A missing file passes.
void ZkontrolujSouborStandardu(const std::string& soubor);

// --- Code lists from a standard folder ----------------------------------------------------------------

// One new member per row of the code-list file, named by the row number;
// each column that is a property of the member is set from its value
// (code page 852).  A value a property refuses raises ChybaStandardu.
void NactiCiselnikZeStandardu(const std::string& soubor, TLesniMnozina& mnozina);
// The owners file (data-file layout) into the owner set: each column sets
// the property "<column>_C".
void NactiMajetkyZeStandardu(const std::string& soubor, TmajetkyMN& majetky);

// The file's path (case-insensitive, Windows paths allowed); whether it
// exists.
std::filesystem::path CestaSouboruStandardu(const std::string& soubor);
bool ExistujeSouborStandardu(const std::string& soubor);

void registerStandardy();

}  // namespace forest
