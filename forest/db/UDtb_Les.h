#pragma once
// The plan-database form TFU_DTB_LES without its window: the connection to
// the plan database, the list of units, and the maintenance of whole units
// (delete, copy into another plan database, renumber, empty the plan
// tables), the storey and species list TBKoVIZ1 and the search for stand
// group texts with apostrophes.  The window (forest/db/ui) shows the list
// and calls these operations; the conversion program uses them unshown.
//
// Deleting and renumbering a unit each run in one transaction: a failure
// leaves the unit whole.  Emptying commits table by table.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/PrikazOra.h"
#include "platform/db/server.h"

namespace forest {

class TFU_DTB_LES {
public:
    TFU_DTB_LES();
    virtual ~TFU_DTB_LES();
    TFU_DTB_LES(const TFU_DTB_LES&) = delete;
    TFU_DTB_LES& operator=(const TFU_DTB_LES&) = delete;

    TDatabazeOra& LHP_DATABASE() { return lhp_; }
    TDatabazeOra& NOVA_DATABASE() { return nova_; }
    // The unit list "select * from LHC order by LHC_KOD , LHC_KOD_ID".
    platform::db::ServerQuery& QuLHC() { return quLHC_; }

    // The progress edit (EditPrubehu) and the log (RichEdit1).
    PrubehOra EditPrubehu;
    std::vector<std::string> RichEdit1;
    // Set by the window while it is shown (the list is sized and kept).
    bool Viditelny = false;

    // The list's current unit ("" when the list is empty or closed).
    std::string LHC_KOD() const;
    std::string LHC_KOD_ID() const;
    std::string LHC_NAZ() const;
    // Moves the list to the row (the grid's selection).
    void NastavRadek(int radek);
    int Radek() const;

    // Logs in with the plan database's user name and alias from the
    // settings; true when connected.
    bool PripojDatabazi();
    bool OtevriSeznamLHC();
    void NajdiLHC(std::string_view lhcKod, std::string_view lhcKodId);

    // "Zrus LHC": asks, then deletes the current unit from every table but
    // PARC_PL_JP, in one transaction.
    void ZrusLHC();
    // "Kopíruj LHC": logs NOVA_DATABASE in, asks for the new code and ID and
    // copies the current unit there (commit every 100 rows).
    void KopirujLHC();
    // "Přečísluj  LHC ": asks for the new code and ID and renumbers the unit
    // in one transaction.
    void PrecislujLHC();
    // Empties the plan tables but LHC, each under an exclusive lock and
    // committed on its own.
    void VyprazdniTabulky();
    // TBKoVIZ1: one row per species row of the current unit's storeys (a
    // storey without species: one row), in the folder (the program's when empty).
    void tabulkaDrevinychRad1(const std::filesystem::path& slozka = {});
    // "VybČárka": condition lines for the stand groups whose text holds an
    // apostrophe, into RichEdit1.
    void VybCarka();

    // The unit tables in the order deleting and renumbering go.
    static const std::vector<std::string>& TabulkyLHC();

protected:
    void Prubeh(std::string_view text) { ZobrazPrubehOra(EditPrubehu, text); }
    // Deletes the unit's rows, then its LHC row, in one transaction.
    void SmazRadkyLHC(const std::string& kod, const std::string& id, const std::string& nazev);

private:
    TDatabazeOra lhp_, nova_;
    platform::db::ServerQuery quLHC_;
};

}  // namespace forest
