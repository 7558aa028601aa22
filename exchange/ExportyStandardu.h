#pragma once
// The writers of the institute's standard files: renderers over a text-file
// device.  A data-file exporter (PP.FST, LHC.FST, BZL.FST, JP.FST, OST.FST,
// CPP.FST, CPB.FST, CPJ.FST) is run once on the unit, which writes the file's
// head (and the only row of LHC.FST), then once per compartment, which
// writes that compartment's rows.  The code-list exporter writes one code
// table as a code-list file.
//
// The device gets finished bytes: values in code page 852 for names and
// descriptions, as stored (Windows-1250) for the rest, each with "@" and
// line breaks blanked, reals by the writing rules of the standard files, and
// CR LF line ends from the device.
//
// Column choice: a column is written when the file's column list (section
// "PolozkyStandardu<X>_FST" of the unit's column-choice INI file) and the
// export's list (SeznamExportStandard) both name it.  The values of a row
// follow the fixed column order of the file (SloupceSouboruStandardu), so a
// file's list must name only known columns, in that order: a list that does
// not is refused (ZkontrolujSeznamSloupcu) before anything is written.
#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Interpret.h"

class TStringListElement;

namespace forest {

class TLesniCelek;
class TLHC;
class TLesniStringListElement;

// An export refused before writing, or a write that failed; the message
// names what.
class ChybaExportuStandardu : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class SouborStandardu : std::uint8_t { PP, LHC, BZL, JP, OST, CPP, CPB, CPJ };

// "PP", "LHC", ...
std::string_view ZkratkaSouboru(SouborStandardu soubor);
// Every column the file can hold, in the order of its rows.
const std::vector<std::string>& SloupceSouboruStandardu(SouborStandardu soubor);
// Refuses a column list that names a column the file does not have, names
// one twice or breaks the file's column order; the message names the INI
// file, the section and the column.  An absent or empty list is refused with
// the message "Chybí soubor "<ini>" nebo v něm sekce "<section>".".
void ZkontrolujSeznamSloupcu(SouborStandardu soubor, TStringListElement* seznam, const std::string& ini);
// The unit's column list of one file (null when the unit has none).
TStringListElement* SeznamSloupcuSouboru(TLesniCelek& celek, SouborStandardu soubor);

// --- Data files ------------------------------------------------------------------------

class TExportStandardPP_FST : public TInterpret {
    FP_CLASS(TExportStandardPP_FST, TInterpret)
public:
    TExportStandardPP_FST();
    ~TExportStandardPP_FST() override;

    SouborStandardu Soubor() const { return soubor_; }

    // The row count written into the head; -1: the unit's count over its
    // source (a full pass over the compartments).
    std::int32_t PocetRadkuHlavicky = -1;
    // Rows written by the runs on compartments so far.
    std::int32_t ZapsanoRadku() const { return zapsano_; }

    // Steps 2 to 4 of the head without writing: the file's list checked, the
    // chosen columns taken and the export's list marked for this file.
    // Run by the head itself when it was not done before.
    void PripravSloupce(TLesniCelek& celek);
    // Whether the column is written (after PripravSloupce).
    bool JeVybran(std::string_view sloupec) const;

    bool ShouldGoInside(TElement* element) override;
    void ProcessElement(TElement* element) override;

protected:
    explicit TExportStandardPP_FST(SouborStandardu soubor);
    // A write error or a refusal ends the walk and reaches the caller of
    // Execute.
    void DoExecute() override;

private:
    struct Kusy;
    void Zpracuj(TElement* element);
    // Whether the file's rows may lie inside elements of the class.
    bool TridaDovnitr(const fw::ClassInfo& trida) const;
    void Hlavicka(TLesniCelek& celek);
    // A row: the owners' pieces and `predtim` in the row buffer, to which
    // the element appends its own pieces from offset `zacatekPosledniho`.
    std::string& ZacniRadek(const std::string* predtim);
    void DokonciRadek(std::size_t zacatekPosledniho);
    void Zapis(const std::string& text, bool konecRadku);
    // Hands the rows gathered for a text file to the device.
    void Vyprazdni();

    SouborStandardu soubor_;
    std::vector<bool> vybrane_;
    bool pripraveno_ = false;
    std::int32_t zapsano_ = 0;
    TLesniCelek* celek_ = nullptr;
    Kusy* kusy_;
    std::exception_ptr chyba_;
};

#define FP_EXPORTER_STANDARDU(Trida)                    \
    class Trida : public TExportStandardPP_FST {        \
        FP_CLASS(Trida, TExportStandardPP_FST)          \
    public:                                             \
        Trida();                                        \
    };
FP_EXPORTER_STANDARDU(TExportStandardLHC_FST)
FP_EXPORTER_STANDARDU(TExportStandardBZL_FST)
FP_EXPORTER_STANDARDU(TExportStandardJP_FST)
FP_EXPORTER_STANDARDU(TExportStandardOST_FST)
FP_EXPORTER_STANDARDU(TExportStandardCPP_FST)
FP_EXPORTER_STANDARDU(TExportStandardCPB_FST)
FP_EXPORTER_STANDARDU(TExportStandardCPJ_FST)
#undef FP_EXPORTER_STANDARDU

// The unit piece of the root: its values in the file's bytes, each followed
// by "@" (columns chosen by `vybran`).
std::string KusLHC(TLHC& lhc, const std::vector<bool>& vybrane);

// --- Code lists ------------------------------------------------------------------------

class TExportStandardCis_FST : public TInterpret {
    FP_CLASS(TExportStandardCis_FST, TInterpret)
public:
    TExportStandardCis_FST();

    // Written as the first column of every row when not empty.
    std::string KodLHC;
    // Line 1 of the file.
    std::string JmenoCiselniku;
    // The columns: member name = field of the code table, value = caption.
    TStringListElement* Sloupce();

    bool ShouldGoInside(TElement* element) override;
    void ProcessElement(TElement* element) override;

protected:
    // Input: the code table (a TDatabaseClass); its records follow it.
    void DoExecute() override;

private:
    fw::Weak<TStringListElement> sloupce_;
};

void registerExportyStandardu();

}  // namespace forest
