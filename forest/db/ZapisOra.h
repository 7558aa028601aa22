#pragma once
// Writing the plan tree into the plan database (VIZ), and copying rows of a
// query into a plan table under another unit.
//
// A compartment is written whole or not at all: its rows go in one
// transaction, and the first statement the server refuses (a damage after
// its second attempt) is logged in ChybyORA.TXT, rolls the compartment back
// and makes the writer answer false.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "forest/db/PrikazOra.h"

namespace forest {

class TLHC;
class TOddeleni;

// Inserts the unit row into LHC and commits it on its own.  A refused row is
// logged, rolled back and answers false (the compartments can still be
// written).
bool VlozLHC_Ora(TLHC& lhc, TDatabazeOra& databaze);

// Writes the compartment's whole tree in one transaction and commits it.
// Answers false when a statement was refused (logged; nothing of the
// compartment stays).  The writer changes the plan tree as stored: a blank
// SDR_POR becomes "N", POSKOZ_R above 99 becomes 99, repeated damage kinds
// of a species row are removed.  `prubeh` receives "Ukladam do viz …" per
// stand group.
bool VlozOddeleni_Ora(TOddeleni& oddeleni, TDatabazeOra& databaze, const PrubehOra& prubeh = {});

// --- The row copier --------------------------------------------------------------------

// Lines for the log control of a copy ("Nelze provést '…'"); empty: no log.
using LogKopieOra = std::function<void(const std::string&)>;

struct KopieOra {
    std::string tabulka;     // a plan table (JeTabulkaPlanu)
    int rezim = 1;           // 1: rows stay in the open transaction; 2: commit every 100 rows
    LogKopieOra log;
    std::string oddId;       // the ODD_ID to put in; empty: each row keeps its own
    std::string lhcKod;      // the target unit
    std::string lhcKodId;
    PrubehOra prubeh;
};

struct VysledekKopieOra {
    std::int64_t radku = 0;     // rows of the source
    std::int64_t odmitnuto = 0;  // rows the target refused (after the retry)
};

// Copies every row of the open source query into the table on the target
// connection (zkopirujCeleQuery).  In mode 1 a refused row is retried once
// with ODD_ID -1.  Rows are inserted without a column list, so the source
// must have the table's columns in the table's order.
VysledekKopieOra zkopirujCeleQuery(const KopieOra& kopie, platform::db::ServerQuery& zdroj,
                                   TDatabazeOra& cil);

// Inserts the source's current row (VlozKopiiRadku); `oddId` may be changed
// to "-1" by the mode-1 retry.  Answers whether the row was inserted.
bool VlozKopiiRadku(int rezim, const LogKopieOra& log, TDatabazeOra& cil, std::string_view tabulka,
                    std::string_view lhcKodId, std::string_view lhcKod, std::string& oddId,
                    const platform::db::Dataset& zdroj);

}  // namespace forest
