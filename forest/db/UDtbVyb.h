#pragma once
// The unit window TFDtbVyb without its widgets: in one unit of the plan
// database, pick a compartment, stand, stand group, non-stocked area or
// other-land area and copy it into another unit, move it there, or delete
// it with everything below it.  All changes of a window run in one
// transaction of its own connection, committed or rolled back by the user
// when the transaction ends.
//
// One window per unit in a process: a second window of a unit that has one
// open fails its test connection.  A destination view reads the destination
// unit through its opener's connection (so it sees the copied rows before
// they are committed); its own connection is never opened.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/PrikazOra.h"
#include "platform/db/server.h"

namespace forest {

class TFDtbVyb {
public:
    // The window's unit and the connection whose login it takes.
    TFDtbVyb(std::string lhcKod, std::string lhcKodId, std::string lhcNaz, const TDatabazeOra& prihlaseni);
    virtual ~TFDtbVyb();
    TFDtbVyb(const TFDtbVyb&) = delete;
    TFDtbVyb& operator=(const TFDtbVyb&) = delete;

    // The labels.
    std::string LLHC_KOD, LLHC_KOD_ID, LLHC_NAZ;
    std::string LLHC_KODcopy, LLHC_KOD_IDCopy, LLHC_NAZcopy;
    std::string LOdd, LODD_ID;
    bool LMazano = false;
    std::string Caption;
    // The progress line and the log of refused rows.
    std::string InfoEdit;
    std::vector<std::string> RichEdit1;

    bool JeCilovyPohled() const { return otvirajici_ != nullptr; }
    TFDtbVyb* CilovyPohled() const { return pohled_.get(); }

    // Before the window is shown: fails (with "Nelze připojit databázi.
    // Pravděpodobně se snažíš otevří podruhé stejný LHC.") when the unit has
    // a window open or the connection cannot be made.
    bool ZkusPripojeni();
    // Showing the window: connects, starts the transaction and lists the
    // unit's compartments.
    void Zobraz();
    // Closing: ends the transaction, disconnects, frees the unit for another window.
    void Zavri();

    // --- the selection list
    platform::db::ServerQuery& QuVyber() { return *quVyber_; }
    int Uroven() const;
    void VyberODD();
    void VyberPOR();
    void VyberPSK();
    void VyberBZL();
    void VyberJP();
    // Moves the list to the row (the grid's selection); -1 when empty.
    void NastavRadek(int radek);
    void ObnovVyber();

    // --- the operations (their errors of the server reach the caller)
    // "Kopíruj do jiného LHC": true when the copy ended with its "Hotovo".
    bool Kopiruj();
    // "Přesuň do jiného LHC": the copy, and the deletion only when every row
    // was copied.
    void Presun();
    // "Smaž" (everything of the selection) and "Smaž por.půdu" (stocked land).
    void Smaz(bool jenPorostniPuda);
    // "LHC do něhož se kopíruje": opens the destination view.
    void OtevriCilovyPohled();
    // "Ukonči transakci".
    void UkonciTransakci();
    // Chooses the destination unit (true when chosen).
    bool VyberCilovouLHC();

private:
    struct Podminka {
        std::string sql;
        std::vector<std::pair<std::string, platform::db::Value>> parametry;
    };
    TDatabazeOra& Cteni();
    std::string Pole(std::string_view jmeno) const;
    Podminka PodminkaProLHC(const std::string& kod, const std::string& id, const std::string& oddId,
                            int uroven) const;
    Podminka PodminkaVyberu(int uroven) const;
    void OtevriVyber(const std::string& sql);
    void PriradODD_ID();
    std::string CiloveODD_ID() const;
    bool ExistujeVCili(const char* tabulka, int uroven);
    // Copies the tables' rows of the selection (mode 1); the refused rows.
    std::int64_t KopirujTabulky(const std::vector<const char*>& tabulky, int uroven);
    void SmazTabulky(const std::vector<const char*>& tabulky, int uroven);
    void SmazPrazdnyPorost(const std::string& odd, const std::string& oddId, const std::string& dil,
                           const std::string& por);
    void Info(std::string_view text);
    void VycistiCil();

    TDatabazeOra databaze_;
    TFDtbVyb* otvirajici_ = nullptr;
    std::unique_ptr<TFDtbVyb> pohled_;
    std::unique_ptr<platform::db::ServerQuery> quVyber_;
    std::string vyberSql_;
    bool registrovano_ = false;
    std::int64_t odmitnuto_ = 0;
};

}  // namespace forest
