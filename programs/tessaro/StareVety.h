#pragma once
// The conversions of old 160-character plan records (LHP 160, text files
// with their ".tlh" description files, or dBase tables) into the data sets
// of generation 97 and generation 98.
#include <string>
#include <vector>

#include "forest/base/LesniProstredi.h"
#include "forest/db/Sp_ovr.h"
#include "forest/db/Sp_ovr98.h"
#include "forest/db/UDtb_Les.h"
#include "forest/unit/E_lesCel.h"

namespace tessaro {

// The record files the user picks (mask "*.*v", several at once), full
// paths in the chooser's order; empty when the user cancels.  The folder
// comes from and goes back to qdn.ini [DATABASE] Stara_Veta_LHP.
std::vector<std::string> VyberSouboryStareVety();

// The target one record file goes into: exactly one of the three.
struct CilStareVety {
    forest::TOvr* kev97 = nullptr;
    forest::TOvr98* kev98 = nullptr;
    forest::TFU_DTB_LES* viz = nullptr;  // the plan database server, connected
    // The GIS area table the stand groups of every sub-compartment are
    // ordered by, or "hledej_si_ho": the table of the first compartment is
    // looked up and replaces the word (the path tried last when none was
    // found); null or empty: no order.
    std::string* tabulkaP0110 = nullptr;
};

// One record file into the target: the unit header (every file; the
// server's LHC row only with the first) and every compartment of the file.
// The first file empties a data set first.  False
// when a compartment could not be saved (the others are saved).
bool KonverzeStareVety(const std::string& soubor, CilStareVety cil, forest::TextovePole* prubeh, bool prvni);

// The drivers: every file in order into the unit's generation-97 data set
// (Ovr), or into a generation-98 data set the user chooses (freed at the
// end).  A file that does not exist stops the run with a message; the files
// before it stay converted.  True when every file was converted whole.
bool KonverzeStareVetyDoKev97(forest::TLesniCelek& celek, const std::vector<std::string>& soubory);
bool KonverzeStareVetyDoKev98(forest::TLesniCelek& celek, const std::vector<std::string>& soubory);
// The same with the stand groups ordered by the GIS area table P0110 of the
// first compartment.
bool KonverzeStareVetyDoKev98SPoradim(forest::TLesniCelek& celek, const std::vector<std::string>& soubory);
// Every file into the plan database server (the unit's DtbLes), logged in
// before each file; false when the login is refused.
bool KonverzeStareVetyDoVIZ(forest::TLesniCelek& celek, const std::vector<std::string>& soubory);

}  // namespace tessaro
