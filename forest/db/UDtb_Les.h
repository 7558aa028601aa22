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
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/PrikazOra.h"
#include "platform/db/server.h"

namespace forest {

// A table component of the plan-database form (TU_LHC, TU_POROST …): the rows
// of one plan table, all of them, or — linked to the unit list — those of the
// list's current unit, ordered by LHC_KOD and LHC_KOD_ID.  A linked table
// follows the list: moving the list reopens it on the new unit.
class TTabulkaOra {
public:
    TTabulkaOra(std::string tabulka, platform::db::ServerSession& sezeni);

    // "TU_" + the table's name.
    std::string Jmeno() const { return "TU_" + tabulka_; }
    const std::string& Tabulka() const { return tabulka_; }
    platform::db::ServerQuery& Data() { return data_; }

    // The master whose current LHC_KOD and LHC_KOD_ID select the rows (null:
    // no link).  Takes effect at the next opening.
    void NastavVazbu(const platform::db::ServerQuery* master) { master_ = master; }
    bool MaVazbu() const { return master_ != nullptr; }
    void Otevri();
    void Zavri() { data_.close(); }
    bool Otevrena() const { return data_.active(); }

private:
    std::string tabulka_;
    platform::db::ServerQuery data_;
    const platform::db::ServerQuery* master_ = nullptr;
};

// The fields and key of a table of species-row keys (TBKoVIZ1 and the key
// check's tables): ODD, DIL, POR, PSK, ETAZ, DR_ZKR and the running number ID.
platform::db::TableDef TabulkaKliceDrevin();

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
    // Moves the list to the row (the grid's selection); linked open tables
    // follow.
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

    // The table components: TU_LHC and the eleven data tables.  `TU` takes
    // the table's name ("POROST"); raises std::out_of_range for another.
    TTabulkaOra& TU(std::string_view tabulka);
    // Logs in and opens the unit list and the eleven data tables, with the
    // links they have.
    bool OtevriTabulky();
    // Closes every table, commits the open transaction and disconnects.
    void ZavriTabulky();
    // Links the data tables but PARC_PL_JP to the unit list (each then holds
    // only the current unit's rows) and opens them; the list keeps its row.
    void NastavVazby();
    // Removes the links and opens the tables again, each with all its rows.
    void ZrusVazby();
    // "OprČarka": opens the stand-group texts and closes them again; changes
    // nothing.
    void OprCarka();

protected:
    void Prubeh(std::string_view text) { ZobrazPrubehOra(EditPrubehu, text); }
    // Deletes the unit's rows, then its LHC row, in one transaction.
    void SmazRadkyLHC(const std::string& kod, const std::string& id, const std::string& nazev);

private:
    // Closes the table components (the list and the connection stay).
    void zavriKomponenty();
    void obnovNavazane();

    TDatabazeOra lhp_, nova_;
    platform::db::ServerQuery quLHC_;
    std::vector<std::unique_ptr<TTabulkaOra>> tabulky_;
};

}  // namespace forest
