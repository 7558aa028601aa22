#pragma once
// Old plan records ("LHP 160"): one fixed record of 160 characters per
// species row of a storey, kept as lines of a text file or as a dBase table,
// with an optional description file (".tlh") of the stand descriptions of
// each sub-compartment.  TUnivStareLHP reads such a source record by record
// and offers the current record's 65 fields as the text properties D1 to D65;
// the loaders below build the unit header and one compartment at a time of
// the plan tree from it.
//
// Records come from outside: a line of any length is read without holding
// more than its first 160 characters (Windows-1250), and every loader loop
// consumes at least one record per pass, so a damaged file ends the walk.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "forest/model/E_LesOdd.h"
#include "framework/Elements.h"

namespace platform::db {
class DbfFile;
}

namespace forest {

class TextovePole;

class TUnivStareLHP : public TOwnerEntity {
    FP_CLASS(TUnivStareLHP, TOwnerEntity)
public:
    TUnivStareLHP();
    ~TUnivStareLHP() override;

    // The source: a path containing ".DBF" (any case) is a dBase table, any
    // other a text file.  Set before Open.
    std::string JmenoSouboru;

    // Opens the source and makes its first record current.  A source that
    // cannot be opened shows "Nemohu otevřít soubor LHP160 ..." once and is
    // at its end; a description file that cannot be opened is reported and
    // each later change of sub-compartment reports the missing description.
    void Open();
    // Back to the first record.
    void First();
    // The next record; never raises (a read error is shown with its step).
    void Next();
    bool Eof() const;

    // Field n (1..65) of the current record as it stands, blanks included;
    // empty past the end of a short line.
    std::string D(int n) const;
    // The write accessors of the properties: the value is ignored.
    void SetD(int, const std::string&) {}

    // The number of records made current since Open (a loader's progress check).
    std::int64_t PocetPrectenych() const { return precteno_; }

    // The description of the current record's sub-compartment: whether one
    // was read, and its nine texts (text 0 identifies the sub-compartment).
    bool MaPopis() const { return maPopis_; }
    const std::array<std::string, 9>& Popis() const { return popis_; }

    // The description file of a text source: the path up to the first "." of
    // the file name, the two characters after it and ".tlh".
    static std::string JmenoPopisu(std::string_view cesta);
    // First column (1-based) and width of field n.
    static std::pair<int, int> Sloupce(int n);
    // The nine texts of an 801-byte description block (Windows-1250; a length
    // byte above 88 counts as 88).
    static std::array<std::string, 9> TextyBloku(const unsigned char* blok);
    static constexpr int DelkaBloku = 801;

private:
    void zavri();
    void otevriText();
    bool ctiRadek();
    void ctiPopis();

    std::unique_ptr<platform::db::DbfFile> tabulka_;
    std::FILE* text_ = nullptr;
    std::FILE* popisSoubor_ = nullptr;
    bool popisExistuje_ = false;
    bool konec_ = true;
    std::string zaznam_;  // the first 160 bytes of the current line
    std::string jmenoPopisu_;
    std::int64_t klic_ = -1;
    bool maPopis_ = false;
    std::array<std::string, 9> popis_;
    std::int64_t precteno_ = 0;
};

// --- Loading into the plan tree --------------------------------------------------------------

// The abbreviation of an old two-digit species number ("SM ", "JD "); three
// blanks for a number no species has.
std::string ZkratkaDrevinyZeStarehoKodu(int kod);
// The old number of species i (1..82) of the built-in list; 0 outside it.
int StaryKodDreviny(int index);
// The smallest index 1..82 whose old number is the code; 83 when none.
int IndexStarehoKoduDreviny(int kod);

// The unit header from the current record and the unit list SEZLHC00 in the
// program's code-list folder.
void NactiLHC_LHP160(TLHC& lhc, TUnivStareLHP& zdroj);
// A new compartment from the current record on, consuming every following
// record of the same compartment number.  Null at the end of the source.
std::unique_ptr<TOddeleni> NactiOddeleni_LHP160(TUnivStareLHP& zdroj, TextovePole* prubeh = nullptr);

void registerDtbLes();

}  // namespace forest
