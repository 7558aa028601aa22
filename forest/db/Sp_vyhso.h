#pragma once
// Choosing the folder of a plan data set, the list of recently used data sets
// ("ZdrojeAdr.Vmr" beside the programs), founding a new data set from the
// templates "PRAZDDATA\ZDROJ" and "PRAZDDATA\MRV", and the folder routines
// the conversion program founds target data sets with.
//
// The chooser itself is behind VyberAdresareDialog: by default it asks
// through platform::ui::chooseFolder (so the scripted backend answers it);
// a program with windows installs the form TS_VyhlSoub1 (forest/db/ui).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "forest/base/ELesObec.h"

namespace platform::db {
class Database;
}

namespace forest {

// The folder the programs' own files are read from and written to: qdn.ini,
// "ciselnik", "PRAZDDATA", "ZdrojeAdr.Vmr".  The executable's folder unless
// set (an empty path restores that).
std::filesystem::path AdresarProgramu();
void NastavAdresarProgramu(std::filesystem::path adresar);

// The chooser's answer when the user left without a choice.
inline constexpr std::string_view NicSeNevybralo = "NicSeNavybralo";
// The chooser's answer when the user pressed "ALIAS".
inline constexpr std::string_view VybranAlias = "ALIAS";
// The list of recent data sources, in the program's folder.
inline constexpr std::string_view SouborSeznamuZdroju = "ZdrojeAdr.Vmr";
// The most data sources the list keeps.
inline constexpr int NejvicZdroju = 9;

// One recently used data set.
class TZdroje : public TObecnyLesniPrvek {
    FP_CLASS(TZdroje, TObecnyLesniPrvek)
public:
    std::int32_t LHC_KOD = 0;
    std::string LHC_NAZ;
    std::string ZDROJ_ADR;
    double MDateTime = 0;  // when it was last chosen, as a date serial

    std::string SDateTime() const;
    double DateTimeJakoMinusFloat() const { return -MDateTime; }
};

class TZdrojeMN : public TLesniMnozina {
    FP_CLASS(TZdrojeMN, TLesniMnozina)
public:
    TZdrojeMN();
};

void registerSpVyhso();

// The list from "ZdrojeAdr.Vmr" in the program's folder; an empty list when
// the file is missing, or after the loader's message when it cannot be read.
std::unique_ptr<TZdrojeMN> NactiSeznamZdroju();

// A confirmed choice of the folder (the chooser's "Vybrat"): founds a data set
// there first when the folder was made in the chooser; then the list entry of
// the folder (found by the folder upper-cased and trimmed; else a new one
// while the list has fewer than nine, else the one chosen longest ago) takes
// the folder, and when the folder holds a data set (its LHC table) the unit's
// number, name and the time, and the list is saved.  False, with the list
// unchanged, when founding failed.  Errors reading LHC reach the caller.
bool PotvrdVyberZdroje(TZdrojeMN& seznam, const std::string& adresar, bool novyAdresar);

// A new folder named by the user inside `aktualni`: the name is trimmed and
// must be one path component.  The folder (with missing parents) when it
// exists afterwards; nothing, after a message, when the name is refused or
// the folder cannot be made.
std::optional<std::filesystem::path> VytvorNovyAdresar(const std::filesystem::path& aktualni,
                                                       std::string_view jmeno);

// What the chooser is asked to show.
struct VolbaAdresare {
    bool novyAdresar = false;  // the button "Vytvoř nový adresář"
    std::string start;         // the folder it starts in (Windows or native path)
    std::string titulek;
    std::string maska = "*.db";
    bool alias = false;        // the button "ALIAS"
    bool uzky = false;         // the narrow form without the list of recent sources
};

// Shows the chooser.  Answers the chosen folder, "ALIAS", or "NicSeNavybralo".
// Every confirmed choice goes through PotvrdVyberZdroje.
class VyberAdresareDialog {
public:
    virtual ~VyberAdresareDialog();
    // This default asks platform::ui::chooseFolder in the start folder (or in
    // "C:\" when it does not exist); with the new-folder button offered, a
    // chosen folder that does not exist yet is made and a data set founded in it.
    virtual std::string vyber(const VolbaAdresare& volba);
};
// Installs a chooser and answers the previous one; null restores the default.
std::shared_ptr<VyberAdresareDialog> NastavVyberAdresare(std::shared_ptr<VyberAdresareDialog> dialog);

// The folder the chooser starts in: the start folder when it exists, else "C:\".
std::filesystem::path StartovniAdresar(std::string_view start);

std::string VyberAdresar(bool novyAdresar, std::string_view start, std::string_view titulek,
                         std::string_view maska, bool alias, bool uzky);
std::string VyberAdresarDat(bool novyAdresar, std::string_view start, std::string_view titulek,
                            bool uzky);
std::string VyberAdresarJednoduse(std::string_view start, std::string_view titulek,
                                  std::string_view maska, bool uzky);

// Creates the table in the database with its layout in the template folder
// "PRAZDDATA\<sablona>" beside the programs ("ZDROJ" or "MRV"); the templates
// are built from the schema files, so the table is as in a new data set.
void VytvorTabulkuZeSablony(const std::shared_ptr<platform::db::Database>& cil, std::string_view tabulka,
                            std::string_view sablona);

// Founds a data set in the folder (Windows or native path): asks before
// overwriting a data set there ("Ne" leaves it and answers true); makes the
// management-set folder "MRV" beside it from a template the user picks when
// it is missing; copies the template "PRAZDDATA\ZDROJ" into it.  False after
// one message naming every file or table that could not be handled; a table
// another program holds is never overwritten.
bool ZalozZdroj(std::string_view adresar);

// Copies every file of the source folder into the target, overwriting.  The
// folder's table store is copied table by table: each table of the source
// replaces the table of its name in the target (other tables of the target
// stay), after the locks of all of them were taken.  False after one message
// naming everything that could not be copied.
bool KopirujSouboryAdresare(std::string_view zdroj, std::string_view cil);
// Deletes every file of the folder, and every table of its table store.
// False after one message naming everything that could not be deleted.
bool SmazSouboryAdresare(std::string_view adresar);
// The name followed by "(1)", "(2)" ... : the first for which no folder exists.
std::string VolneJmenoAdresare(std::string_view jmeno);

}  // namespace forest
