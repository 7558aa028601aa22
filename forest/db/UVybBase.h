#pragma once
// The login to the plan database server and the small dialogs of the plan
// database tools: the login dialog (TFVybBase), the unit code and ID entry
// (TFVybLHCID), the end of a transaction (TFUkonTrans) and the choice of a
// compartment ID (TFVyODDID).
//
// The dialogs sit behind DialogyOra.  This base class asks through
// platform::ui (the scripted backend answers it in tests and unattended runs;
// the password through the masked input, never echoed); a program with
// windows installs the forms of forest_db_ui.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forest/db/PrikazOra.h"

namespace forest {

// What the login dialog shows and answers.
struct PrihlaseniOra {
    std::string uzivatel;
    std::string heslo;
    std::string alias;
    ~PrihlaseniOra();
};

// The texts of the dialogs.
inline constexpr std::string_view kTitulekVybBase = "Vyběr database LHP :";
inline constexpr std::string_view kTitulekVybLHCID = "Zadej LHC";
inline constexpr std::string_view kTitulekUkonTrans = "Ukončení transakce";
inline constexpr std::string_view kTitulekVyODDID = "Výběr ODD_ID";
inline constexpr std::string_view kZadaniNeniVPoradku = "Zadání není v pořádku.";
inline constexpr std::string_view kDatabaziNelzePripojit = "Databázi nelze připojit. Zkuste to znovu.";

// True when the text (trimmed) is a whole number, a sign allowed.
bool JeCeleCisloOra(std::string_view text);

class DialogyOra {
public:
    virtual ~DialogyOra();
    // TFVybBase: true after OK, with the typed values in `prihlaseni`.
    virtual bool VybBase(PrihlaseniOra& prihlaseni);
    // TFVybLHCID: true after OK; both texts are then trimmed whole numbers
    // (anything else shows "Zadání není v pořádku." and asks again).
    virtual bool VybLHCID(std::string& lhcKod, std::string& lhcKodId);
    // TFUkonTrans: true for "ANO - provést definitivně změny".
    virtual bool UkonTrans();
    // TFVyODDID: the compartment found in the destination with these IDs;
    // answers the ODD_ID to write (offered: the first), a whole number.
    virtual std::string VyODDID(std::string_view odd, const std::vector<std::string>& idcka);
};

// The implementation in force (the platform::ui one until a program installs another).
DialogyOra& DialogyServeru();
// Installs an implementation and answers the previous one; null restores the default.
std::shared_ptr<DialogyOra> NastavDialogyServeru(std::shared_ptr<DialogyOra> dialogy);

// Makes sure the connection is up, asking for the login (TFU_DTB_LES's
// routine): a connected database answers true at once; otherwise the login
// dialog comes pre-filled with the user name and alias until a login
// connects (true) or the user cancels (false; the connection keeps its
// previous login).  A failed connection shows the server's error, then
// "Databázi nelze připojit. Zkuste to znovu.".
bool PripojDatabazi(TDatabazeOra& databaze, std::string_view uzivatel, std::string_view alias);

// The customer schema's routine: logs in with the given login without a
// dialog; when that fails, reports as above and goes on with the dialog
// pre-filled with these values.
bool PripojDatabaziBezDotazu(TDatabazeOra& databaze, const PrihlaseniOra& prihlaseni);

}  // namespace forest
