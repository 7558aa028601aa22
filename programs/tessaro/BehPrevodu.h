#pragma once
// The frame of the conversion runs that read a generation-98 data set
// compartment by compartment and write the result into a second one.
//
// A run opens its source (OtevriZdroj) and its target (OtevriCil) side by
// side, walks the source's compartments (ProjdiOddeleni) and ends
// (Ukonci).  The source data set is never written.  A target chosen in the
// source's own folder is refused, or (new-folder variant) becomes a fresh
// folder named after the source with the smallest free "(n)"; such a run
// ends with the backup question that settles what becomes of the source.
// The question and the folder moves come only after every compartment was
// saved; a run that failed or ended early points qdn.ini DATA back at the
// source, leaves every folder as it was and names the partial target.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forest/db/Sp_ovr98.h"
#include "forest/model/E_LesOdd.h"
#include "forest/unit/E_lesCel.h"

namespace tessaro {

// What a target in the source's folder does.
enum class StejnyAdresar { Odmitnout, NovyAdresar };
// How the source is opened: the unit header and the code-list hub only, or
// the unit's own generation-98 open (also the edition switches and the
// standard folder).
enum class OtevreniZdroje { Hlavicka, OtevriKev98 };

// The texts of the backup question: Label2 (the source folder in double
// quotes), the caption of ButZal1 and of ButZalX (empty: ButZalX hidden).
struct DotazNaZalohu {
    std::string Label2;
    std::string ButZal1;
    std::string ButZalX;
};
// Shows the backup question and answers "BEZZAL", "ZAL1" or "ZALX".
using OtazkaZalohy = std::function<std::string(const DotazNaZalohu&)>;
// Installs the question (the main window installs TFDotNaZal); null restores
// the default, which answers "ZALX" as a closed dialog does.
void NastavOtazkuZalohy(OtazkaZalohy otazka);

// The work of a run on one compartment, with the target module; false ends
// the run early (nothing further is loaded or saved).
using PraceNaOddeleni = std::function<bool(forest::TOddeleni& oddeleni, forest::TOvr98& cil)>;

// The moves of the folders that the answer asks for: from S (source), N (new
// folder) and K (N's name with "(1)"), with a temporary name that does not
// exist.  Each move is checked; when one fails, the moves done are undone
// and the message names the folder.  False then, and every folder is as it
// was.  "BEZZAL" deletes the old source last, once the converted data lie
// under S.
bool PresunAdresaru(const std::string& odpoved, const std::string& S, const std::string& N);
// N's name before its last "(" followed by "(1)".
std::string PrvniZaloha(const std::string& N);

class TBehPrevodu {
public:
    explicit TBehPrevodu(forest::TLesniCelek& celek);
    // Frees both modules; an unfinished run is ended as a failed one.
    ~TBehPrevodu();
    TBehPrevodu(const TBehPrevodu&) = delete;
    TBehPrevodu& operator=(const TBehPrevodu&) = delete;

    // The source module becomes the unit's ("Ovr98A", databases "Bp_kvP",
    // "Bp_CisP", "Bp_MRVP").  Raises forest::KonecProgramu when the user
    // leaves the choice of the folder.
    void OtevriZdroj(OtevreniZdroje zpusob);
    // The target module ("Ovr98B", databases "Bp_kvV", "Bp_CisV",
    // "Bp_MRVV"), emptied (with its question), brought to the current
    // structure when `doplnitSloupce`, with the unit header written.  False
    // when the target was refused (nothing written) or a new folder could
    // not be founded.
    bool OtevriCil(StejnyAdresar varianta, bool doplnitSloupce);
    // Every compartment of the source: loaded, shown, added to the unit,
    // worked on and saved into the target (not saved when `ulozit` is false:
    // the work writes the target itself).  True when every compartment was
    // saved and the work never stopped the run.
    bool ProjdiOddeleni(const PraceNaOddeleni& prace = {}, bool ulozit = true);
    // The rest of a run once its source is open: the target opened, every
    // compartment walked and the run ended (as a failed one when the target
    // was refused).  True when the run completed.
    bool Proved(StejnyAdresar varianta, bool doplnitSloupce, const PraceNaOddeleni& prace, bool ulozit = true);
    // Marks the run as not wholly saved (a write of the work failed): it
    // then ends as a failed one.
    void OznacNeulozene() { vseUlozeno_ = false; }
    // Frees both modules and settles the folders (see the file's head).
    // True when the run completed; `dokonceno` false marks a run that failed
    // before its compartments were walked.
    bool Ukonci(bool dokonceno = true);

    forest::TOvr98& Zdroj();
    forest::TOvr98& Cil() { return *cil_; }
    const std::string& AdresarZdroje() const { return adresarZdroje_; }
    const std::string& AdresarCile() const { return adresarCile_; }
    bool PouzivaNovyAdresar() const { return novy_; }

private:
    void prubeh(const std::string& text);

    forest::TLesniCelek& celek_;
    std::unique_ptr<forest::TOvr98> cil_;
    std::string adresarZdroje_, adresarCile_;
    bool maZdroj_ = false;
    bool novy_ = false;
    bool vseUlozeno_ = true;
    bool prosel_ = false;
    bool ukonceno_ = false;
};

}  // namespace tessaro
