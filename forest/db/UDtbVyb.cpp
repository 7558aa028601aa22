/*
 * Keeps a selection list over one plan unit and copies, moves or deletes the selected part, all in
 * a transaction that the user ends. The open list query is the centre: its columns tell the level
 * of the selection, and its current row supplies the keys for the WHERE conditions. A copy first
 * settles the destination unit and compartment ID, then sends the rows table by table; a move is a
 * copy followed by a deletion if no row was refused. ZkusPripojeni only tests, Zobraz connects,
 * and ending the transaction clears the destination, so the next copy asks for it again.
 */
#include "forest/db/UDtbVyb.h"

#include <set>
#include <utility>

#include "forest/base/SdileneDialogy.h"
#include "forest/db/UVybBase.h"
#include "forest/db/ZapisOra.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// The units that have a window open in this process.
std::set<std::pair<std::string, std::string>>& otevreneLHC() {
    // Code and ID form the key together, so 101/0 and 101/1 count as two units and may both have a
    // window.
    static std::set<std::pair<std::string, std::string>> lhc;
    return lhc;
}

// Text that textToFloat rejects gives a default Value instead of an error, so callers can bind the
// result without a check.
db::Value cislo(std::string_view text) {
    auto n = platform::text::textToFloat(platform::text::trim(text));
    return n ? db::Value(*n) : db::Value();
}

std::string text(const db::Value& v) {
    if (v.isNull()) return {};
    // Whole numbers lose their decimal part: 12.0 becomes "12", while 12.5 goes on to the value's
    // own text. Keys from different queries can then be compared as strings.
    if (v.isNumber() && v.real() == static_cast<double>(static_cast<long long>(v.real())))
        return std::to_string(static_cast<long long>(v.real()));
    return v.text();
}

// Both the copy and the deletion walk this list, so a table added here takes part in both. It
// needs the columns DIL, POR and PSK, because the level 3 condition names them.
const std::vector<const char*> kSkupinove = {"POROST_SKUP", "PS_V_KU", "ETAZ", "DREV_ZALES", "DREVINA", "SKODY"};

// POROST stands first so that a stand's own row is written before the rows that lie under it.
std::vector<const char*> porostoveKopie() {
    std::vector<const char*> t = {"POROST", "BEZLESI", "JINE_POZ", "PREKRYV"};
    t.insert(t.end(), kSkupinove.begin(), kSkupinove.end());
    return t;
}

}  // namespace

// The list query is tied to this window's own session here; OtevriCilovyPohled replaces it for a
// destination view.
TFDtbVyb::TFDtbVyb(std::string lhcKod, std::string lhcKodId, std::string lhcNaz, const TDatabazeOra& prihlaseni)
    : LLHC_KOD(std::move(lhcKod)), LLHC_KOD_ID(std::move(lhcKodId)), LLHC_NAZ(std::move(lhcNaz)) {
    Caption = "Výběry " + LLHC_KOD + "-" + LLHC_KOD_ID + " " + LLHC_NAZ;
    databaze_.PrevezmiPrihlaseni(prihlaseni);
    quVyber_ = std::make_unique<db::ServerQuery>(databaze_.Sezeni());
}

// The destination view goes first because its list query runs on this window's session. The
// window's own query follows, and only then is the connection dropped.
TFDtbVyb::~TFDtbVyb() {
    pohled_.reset();
    quVyber_.reset();
    databaze_.Odpoj();
    // Only a window that Zobraz has registered may free the unit. A second window that failed its
    // test would otherwise remove the entry of the first one, which is still open.
    if (registrovano_) otevreneLHC().erase({LLHC_KOD, LLHC_KOD_ID});
}

TDatabazeOra& TFDtbVyb::Cteni() { return otvirajici_ ? otvirajici_->databaze_ : databaze_; }

void TFDtbVyb::Info(std::string_view text) {
    InfoEdit = std::string(text);
    ZobrazPrubehOra({}, text);
}

// Nothing stays open after the test: the connection is dropped at once and the unit is not yet
// registered. A registered unit fails without any connection attempt, and both failures give the
// same message.
bool TFDtbVyb::ZkusPripojeni() {
    bool ok = !otevreneLHC().count({LLHC_KOD, LLHC_KOD_ID});
    if (ok) {
        try {
            databaze_.Pripoj();
            databaze_.Odpoj();
        } catch (const db::DbError&) {
            ok = false;
        }
    }
    if (!ok) ui::message("Nelze připojit databázi. Pravděpodobně se snažíš otevří podruhé stejný LHC.");
    return ok;
}

// The unit is registered before connecting, so if Pripoj throws, the entry stays until Zavri or
// the destructor removes it.
void TFDtbVyb::Zobraz() {
    VycistiCil();
    otevreneLHC().insert({LLHC_KOD, LLHC_KOD_ID});
    registrovano_ = true;
    databaze_.Pripoj();
    VyberODD();
}

// The transaction has to end while the connection is still up, since UkonciTransakci returns at
// once on a closed one. After that the list is closed and the session dropped.
void TFDtbVyb::Zavri() {
    UkonciTransakci();
    quVyber_->close();
    databaze_.Odpoj();
    if (registrovano_) otevreneLHC().erase({LLHC_KOD, LLHC_KOD_ID});
    registrovano_ = false;
}

// --- Selection ------------------------------------------------------------------------------

int TFDtbVyb::Uroven() const {
    const db::ServerQuery& q = *quVyber_;
    if (!q.active()) return 0;
    // The deepest column is tested first, because deeper lists also carry the columns of the
    // levels above. The PSK list, for example, has ODD and POR too and must give 3, not 2 or 1.
    if (q.hasField("JP")) return 5;
    if (q.hasField("BZL")) return 4;
    if (q.hasField("PSK")) return 3;
    if (q.hasField("POR")) return 2;
    if (q.hasField("ODD")) return 1;
    return 0;
}

// An unknown column, a closed list and an empty list all give an empty string, so callers can ask
// for PSK or JP at any level.
std::string TFDtbVyb::Pole(std::string_view jmeno) const {
    const db::ServerQuery& q = *quVyber_;
    const int i = q.fieldIndex(jmeno);
    if (i < 0 || !q.active() || q.isEmpty()) return {};
    return text(q.value(i));
}

void TFDtbVyb::OtevriVyber(const std::string& sql) {
    // The statement is kept for ObnovVyber. That method passes vyberSql_ itself, which makes this
    // a self-assignment, and std::string allows that.
    vyberSql_ = sql;
    quVyber_->close();
    quVyber_->setSql(sql);
    quVyber_->clearParams();
    quVyber_->setParam("k", cislo(LLHC_KOD));
    quVyber_->setParam("i", cislo(LLHC_KOD_ID));
    quVyber_->open();
}

void TFDtbVyb::VyberODD() {
    OtevriVyber("SELECT DISTINCT ODD, ODD_ID FROM POROST WHERE LHC_KOD = :k AND LHC_KOD_ID = :i ORDER BY ODD, ODD_ID");
}
void TFDtbVyb::VyberPOR() {
    OtevriVyber("SELECT ODD, ODD_ID, DIL, POR FROM POROST WHERE LHC_KOD = :k AND LHC_KOD_ID = :i "
                "ORDER BY ODD, ODD_ID, DIL, POR");
}
void TFDtbVyb::VyberPSK() {
    OtevriVyber("SELECT ODD, ODD_ID, DIL, POR, PSK FROM POROST_SKUP WHERE LHC_KOD = :k AND LHC_KOD_ID = :i "
                "ORDER BY ODD, ODD_ID, DIL, POR, PSK");
}
void TFDtbVyb::VyberBZL() {
    OtevriVyber("SELECT ODD, ODD_ID, DIL, POR, BZL, BZL_ID FROM BEZLESI WHERE LHC_KOD = :k AND LHC_KOD_ID = :i "
                "ORDER BY ODD, ODD_ID, DIL, POR, BZL, BZL_ID");
}
void TFDtbVyb::VyberJP() {
    OtevriVyber("SELECT ODD, ODD_ID, DIL, POR, JP, JP_ID FROM JINE_POZ WHERE LHC_KOD = :k AND LHC_KOD_ID = :i "
                "ORDER BY ODD, ODD_ID, DIL, POR, JP, JP_ID");
}

// Counts from 0. With -1 the loop does not run and the list stays on its first row; a number past
// the end leaves it at eof.
void TFDtbVyb::NastavRadek(int radek) {
    db::ServerQuery& q = *quVyber_;
    if (!q.active()) return;
    q.first();
    for (int i = 0; i < radek && !q.eof(); ++i) q.next();
}

// Runs the same statement again and looks for the old row by comparing all its columns as text. If
// that row is gone, as after a deletion, the list goes to its first row.
void TFDtbVyb::ObnovVyber() {
    db::ServerQuery& q = *quVyber_;
    if (vyberSql_.empty()) return;
    std::vector<std::string> radek;
    for (int i = 0; q.active() && !q.isEmpty() && i < q.fieldCount(); ++i) radek.push_back(text(q.value(i)));
    OtevriVyber(vyberSql_);
    for (q.first(); !q.eof(); q.next()) {
        // With no remembered row nothing may match, so the search runs through and the first row
        // is taken. Otherwise the column counts agree, because the statement is the same.
        bool stejny = !radek.empty();
        for (int i = 0; stejny && i < q.fieldCount(); ++i) stejny = text(q.value(i)) == radek[static_cast<std::size_t>(i)];
        if (stejny) return;
    }
    q.first();
}

// Builds the condition from the current list row, but takes the unit and the compartment ID from
// the caller. The same selection can therefore be addressed in the source and in the destination.
TFDtbVyb::Podminka TFDtbVyb::PodminkaProLHC(const std::string& kod, const std::string& id,
                                             const std::string& oddId, int uroven) const {
    Podminka p;
    p.sql = " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i AND ODD = :odd AND ODD_ID = :oddid";
    p.parametry = {{"k", cislo(kod)}, {"i", cislo(id)}, {"odd", cislo(Pole("ODD"))}, {"oddid", cislo(oddId)}};
    // The column name doubles as the parameter name, so "DIL" adds " AND DIL = :DIL" and binds its
    // value under "DIL".
    auto pridej = [&](const char* sloupec, db::Value v) {
        p.sql += std::string(" AND ") + sloupec + " = :" + sloupec;
        p.parametry.emplace_back(sloupec, std::move(v));
    };
    // Level 1 stops at the compartment, and levels 2 to 5 all add the stand. Level 3 then adds
    // PSK, 4 adds BZL with its ID, and 5 adds JP with its ID. A table queried at a level must have
    // all these columns.
    if (uroven >= 2) {
        pridej("DIL", db::Value(Pole("DIL")));
        pridej("POR", db::Value(Pole("POR")));
    }
    if (uroven == 3) pridej("PSK", db::Value(Pole("PSK")));
    if (uroven == 4) {
        pridej("BZL", cislo(Pole("BZL")));
        pridej("BZL_ID", cislo(Pole("BZL_ID")));
    }
    if (uroven == 5) {
        pridej("JP", cislo(Pole("JP")));
        pridej("JP_ID", cislo(Pole("JP_ID")));
    }
    return p;
}

TFDtbVyb::Podminka TFDtbVyb::PodminkaVyberu(int uroven) const {
    return PodminkaProLHC(LLHC_KOD, LLHC_KOD_ID, Pole("ODD_ID"), uroven);
}

// --- Destination ----------------------------------------------------------------------------

void TFDtbVyb::VycistiCil() {
    LLHC_KODcopy.clear();
    LLHC_KOD_IDCopy.clear();
    LLHC_NAZcopy.clear();
    LODD_ID.clear();
    LOdd.clear();
    LMazano = false;
    pohled_.reset();
}

// Changing the destination ends the running transaction first, so one transaction never mixes
// copies into two units. The dialog starts with the window's own unit and returns until an
// existing unit is entered or the user cancels.
bool TFDtbVyb::VyberCilovouLHC() {
    UkonciTransakci();
    std::string kod = LLHC_KOD, id = LLHC_KOD_ID, nazev;
    while (true) {
        if (!DialogyServeru().VybLHCID(kod, id)) return false;
        db::ServerQuery q(databaze_.Sezeni());
        q.setSql("SELECT LHC_NAZ FROM LHC WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
        q.setParam("k", cislo(kod));
        q.setParam("i", cislo(id));
        q.open();
        if (!q.isEmpty()) {
            nazev = text(q.value(0));
            break;
        }
        ui::message("Nelze zkopírovat. LHC_KOD \"" + kod + "\", LHC_KOD_ID \"" + id + "\" neexistuje. Zadej znovu.",
                    ui::Kind::Warning);
    }
    // Stored only after a successful choice. UkonciTransakci has emptied these fields above, so a
    // cancelled dialog leaves no destination set.
    LLHC_KODcopy = kod;
    LLHC_KOD_IDCopy = id;
    LLHC_NAZcopy = nazev;
    pohled_.reset();
    return true;
}

void TFDtbVyb::PriradODD_ID() {
    // The choice is kept for the compartment number in LOdd, so copying several stands of
    // compartment 12 in a row asks only once.
    if (Uroven() == 0 || Pole("ODD") == LOdd) return;
    db::ServerQuery q(databaze_.Sezeni());
    q.setSql("SELECT DISTINCT ODD_ID FROM POROST WHERE LHC_KOD = :k AND LHC_KOD_ID = :i AND ODD = :odd ORDER BY ODD_ID");
    q.setParam("k", cislo(LLHC_KODcopy));
    q.setParam("i", cislo(LLHC_KOD_IDCopy));
    q.setParam("odd", cislo(Pole("ODD")));
    q.open();
    std::vector<std::string> idcka;
    for (q.first(); !q.eof(); q.next()) idcka.push_back(text(q.value(0)));
    LOdd = Pole("ODD");
    // If the destination has no such compartment yet there is nothing to choose from; LODD_ID
    // stays empty and CiloveODD_ID falls back to the source's ID.
    LODD_ID = idcka.empty() ? std::string() : DialogyServeru().VyODDID(LOdd, idcka);
}

std::string TFDtbVyb::CiloveODD_ID() const { return LODD_ID.empty() ? Pole("ODD_ID") : LODD_ID; }

// Looks for the selected keys under the destination unit and its compartment ID. It reads through
// the window's own connection, so rows copied earlier in the same transaction count as well.
bool TFDtbVyb::ExistujeVCili(const char* tabulka, int uroven) {
    const Podminka p = PodminkaProLHC(LLHC_KODcopy, LLHC_KOD_IDCopy, CiloveODD_ID(), uroven);
    db::ServerQuery q(databaze_.Sezeni());
    q.setSql(std::string("SELECT COUNT(*) FROM ") + tabulka + p.sql);
    for (const auto& [jmeno, hodnota] : p.parametry) q.setParam(jmeno, hodnota);
    q.open();
    return q.value(0).integer() > 0;
}

// One condition from the source row serves all the tables, while the KopieOra record carries the
// new unit and compartment ID. Reading and writing use the same connection, so the copies belong
// to the open transaction. The sum of refused rows goes back to the caller.
std::int64_t TFDtbVyb::KopirujTabulky(const std::vector<const char*>& tabulky, int uroven) {
    const Podminka p = PodminkaVyberu(uroven);
    std::int64_t odmitnuto = 0;
    for (const char* t : tabulky) {
        db::ServerQuery zdroj(databaze_.Sezeni());
        zdroj.setSql(std::string("SELECT * FROM ") + t + p.sql);
        for (const auto& [jmeno, hodnota] : p.parametry) zdroj.setParam(jmeno, hodnota);
        KopieOra k;
        k.tabulka = t;
        k.rezim = 1;
        k.log = [this](const std::string& radek) { RichEdit1.push_back(radek); };
        k.oddId = LODD_ID;
        k.lhcKod = LLHC_KODcopy;
        k.lhcKodId = LLHC_KOD_IDCopy;
        k.prubeh = [this](std::string_view text) { InfoEdit = std::string(text); };
        odmitnuto += zkopirujCeleQuery(k, zdroj, databaze_).odmitnuto;
    }
    return odmitnuto;
}

bool TFDtbVyb::Kopiruj() {
    // Presun reads this count afterwards, so refusals of an earlier copy must not remain in it.
    odmitnuto_ = 0;
    if (LLHC_KODcopy.empty() && !VyberCilovouLHC()) return false;
    PriradODD_ID();
    const int uroven = Uroven();
    // Groups and areas belong to a stand, so the stand row is copied first if the destination
    // lacks it. An existing one is left as it is.
    auto porostVCili = [&] {
        if (!ExistujeVCili("POROST", 2)) odmitnuto_ += KopirujTabulky({"POROST"}, 2);
    };
    switch (uroven) {
        case 1:
            // A compartment is copied without an existence test. Rows that are refused are counted
            // and logged, and the count later stops a move.
            odmitnuto_ += KopirujTabulky(porostoveKopie(), 1);
            ui::message("Hotovo - Kopírování oddělění proběhlo.");
            return true;
        case 2:
            if (ExistujeVCili("POROST", 2)) {
                ui::message("Nelze kopírovat, porost už existuje.");
                return false;
            }
            odmitnuto_ += KopirujTabulky(porostoveKopie(), 2);
            ui::message("Hotovo - Kopírování porostu proběhlo.");
            return true;
        case 3:
            porostVCili();
            if (ExistujeVCili("POROST_SKUP", 3)) {
                ui::message("Nelze kopírovat, PSK už existuje.");
                return false;
            }
            odmitnuto_ += KopirujTabulky(kSkupinove, 3);
            ui::message("Hotovo - Kopírování porostní skupiny proběhlo.");
            return true;
        case 4:
        case 5: {
            porostVCili();
            const bool bzl = uroven == 4;
            if (ExistujeVCili(bzl ? "BEZLESI" : "JINE_POZ", uroven)) {
                ui::message(bzl ? "Nelze kopírovat, BZL už existuje." : "Nelze kopírovat, JP už existuje.");
                return false;
            }
            odmitnuto_ += KopirujTabulky({bzl ? "BEZLESI" : "JINE_POZ"}, uroven);
            ui::message(bzl ? "Hotovo - Kopírování bezlesí proběhlo." : "Hotovo - Kopírování jiného pozemku proběhlo.");
            return true;
        }
        default:
            ui::message("Chyba při výběru pole");
            return false;
    }
}

void TFDtbVyb::Presun() {
    if (!Kopiruj()) return;
    // A refused row exists only in the source, so deleting now would lose it. The rows already
    // copied stay in the transaction until the user ends it.
    if (odmitnuto_ > 0) {
        ui::message("Přesun nebyl dokončen: " + std::to_string(odmitnuto_) +
                        " řádků nebylo možné zkopírovat, nic nebylo smazáno.",
                    ui::Kind::Warning);
        return;
    }
    Smaz(false);
}

// --- Deleting -----------------------------------------------------------------------------

void TFDtbVyb::SmazTabulky(const std::vector<const char*>& tabulky, int uroven) {
    // Built once, before the first DELETE. The list is not refreshed between the tables, so all of
    // them lose the rows of the same selection.
    const Podminka p = PodminkaVyberu(uroven);
    for (const char* t : tabulky) {
        Info(std::string("Mažu ") + t);
        db::ServerQuery q(databaze_.Sezeni());
        q.setSql(std::string("DELETE FROM ") + t + p.sql);
        for (const auto& [jmeno, hodnota] : p.parametry) q.setParam(jmeno, hodnota);
        q.execSql();
    }
}

// Offers to delete a stand once nothing is left under it. The keys come as arguments because the
// caller may have refreshed the list and moved it off the deleted row.
void TFDtbVyb::SmazPrazdnyPorost(const std::string& odd, const std::string& oddId, const std::string& dil,
                                 const std::string& por) {
    auto podminka = [&](db::ServerQuery& q, std::string sql) {
        sql += " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i AND ODD = :odd AND ODD_ID = :oddid";
        if (!dil.empty() || !por.empty()) sql += " AND DIL = :dil AND POR = :por";
        q.setSql(sql);
        q.setParam("k", cislo(LLHC_KOD));
        q.setParam("i", cislo(LLHC_KOD_ID));
        q.setParam("odd", cislo(odd));
        q.setParam("oddid", cislo(oddId));
        if (!dil.empty() || !por.empty()) {
            q.setParam("dil", db::Value(dil));
            q.setParam("por", db::Value(por));
        }
    };
    db::ServerQuery q(databaze_.Sezeni());
    for (const char* t : {"POROST_SKUP", "BEZLESI", "JINE_POZ"}) {
        podminka(q, std::string("SELECT COUNT(*) FROM ") + t);
        q.open();
        // A single row left in one of the three tables keeps the stand, and the user is not asked.
        if (q.value(0).integer() > 0) return;
    }
    DotazF1 dotaz;
    dotaz.radky = {"Porost  " + odd + dil + por + "  neobsahuje žádnou POROST_SKUP,BEZLESI ani JINY_POZ.",
                   "Mám jej smazat ?", ""};
    dotaz.zobrazAnoVsem = dotaz.zobrazNeVsem = false;
    if (!ZeptejSe(dotaz).ano) return;
    for (const char* t : {"POROST", "PREKRYV"}) {
        podminka(q, std::string("DELETE FROM ") + t);
        q.execSql();
    }
}

void TFDtbVyb::Smaz(bool jenPorostniPuda) {
    const int uroven = Uroven();
    // Read before anything is deleted, because ObnovVyber moves the list to another row when the
    // selected one is gone.
    const std::string odd = Pole("ODD"), oddId = Pole("ODD_ID"), dil = Pole("DIL"), por = Pole("POR");
    // Set before the first DELETE, so that a deletion stopped halfway by a server error still
    // makes UkonciTransakci ask.
    LMazano = true;
    switch (uroven) {
        case 1:
        case 2: {
            // The group tables are emptied in both variants. With only stocked land chosen, the
            // areas and the stand rows remain, and each stand left empty is offered for deletion
            // below.
            SmazTabulky(kSkupinove, uroven);
            if (!jenPorostniPuda) SmazTabulky({"BEZLESI", "JINE_POZ", "PREKRYV", "POROST"}, uroven);
            Info("");
            if (jenPorostniPuda) {
                if (uroven == 2) {
                    SmazPrazdnyPorost(odd, oddId, dil, por);
                } else {
                    db::ServerQuery q(databaze_.Sezeni());
                    q.setSql("SELECT DIL, POR FROM POROST WHERE LHC_KOD = :k AND LHC_KOD_ID = :i AND ODD = :odd "
                             "AND ODD_ID = :oddid ORDER BY DIL, POR");
                    q.setParam("k", cislo(LLHC_KOD));
                    q.setParam("i", cislo(LLHC_KOD_ID));
                    q.setParam("odd", cislo(odd));
                    q.setParam("oddid", cislo(oddId));
                    q.open();
                    // The stands are collected first, because each question that follows may
                    // delete rows from POROST, the table being read.
                    std::vector<std::pair<std::string, std::string>> porosty;
                    for (q.first(); !q.eof(); q.next()) porosty.emplace_back(text(q.value(0)), text(q.value(1)));
                    for (const auto& [d, p] : porosty) SmazPrazdnyPorost(odd, oddId, d, p);
                }
            }
            // Refreshed last here, since these two lists read POROST and the questions above may
            // have removed rows from it.
            ObnovVyber();
            ui::message(uroven == 1 ? "Hotovo - Mazání oddělění proběhlo." : "Hotovo - Mazání porostu proběhlo.");
            return;
        }
        case 3:
            SmazTabulky(kSkupinove, 3);
            ObnovVyber();
            SmazPrazdnyPorost(odd, oddId, dil, por);
            ui::message("Hotovo - Mazání porostní skupiny proběhlo.");
            return;
        case 4:
        case 5: {
            const bool bzl = uroven == 4;
            if (jenPorostniPuda) {
                LMazano = false;
                ui::message(bzl ? "Bezlesí není porostní půda." : "Jiný pozemek není porostní půda.");
                return;
            }
            SmazTabulky({bzl ? "BEZLESI" : "JINE_POZ"}, uroven);
            ObnovVyber();
            SmazPrazdnyPorost(odd, oddId, dil, por);
            ui::message(bzl ? "Hotovo - Mazání bezlesí proběhlo." : "Hotovo - Mazání jiného pozemku proběhlo.");
            return;
        }
        default:
            ui::message("Chyba při výběru pole");
    }
}

// --- Transaction and destination view -------------------------------------------------------

void TFDtbVyb::UkonciTransakci() {
    // A destination view never opens its own connection, so this does nothing there and the opener
    // alone ends the transaction.
    if (!databaze_.Pripojena()) return;
    // The user is asked if a destination was chosen or something was deleted. Otherwise the commit
    // just closes the transaction without a question.
    if (!LLHC_KODcopy.empty() || LMazano) {
        if (DialogyServeru().UkonTrans()) {
            ui::message("Bude provedeno definitvní zapsání změn z poslední transakce. Pokud tomu chces zabránit, "
                        "musíš ihned násilně přerusit aplikaci.");
            databaze_.Commit();
            Info("provedeno definitvní zapsání změn z poslední transakce.");
        } else {
            databaze_.Rollback();
            // The rollback brings deleted rows back, so the list is read again to show them.
            ObnovVyber();
            ui::message("Změny z poslední transakce byly opět smazány.");
        }
    } else {
        databaze_.Commit();
    }
    // After both outcomes the destination, the deletion mark and the view are cleared. The next
    // copy chooses its unit anew.
    VycistiCil();
    RichEdit1.clear();
}

void TFDtbVyb::OtevriCilovyPohled() {
    // An open view is kept as it is and its list is not read again.
    if (pohled_) return;
    if (LLHC_KODcopy.empty() && !VyberCilovouLHC()) return;
    auto pohled = std::make_unique<TFDtbVyb>(LLHC_KODcopy, LLHC_KOD_IDCopy, LLHC_NAZcopy, databaze_);
    pohled->Caption = "Kontrola " + LLHC_KODcopy + "-" + LLHC_KOD_IDCopy + " " + LLHC_NAZcopy;
    pohled->otvirajici_ = this;
    // The query made by the constructor belongs to the view's own closed session. This one runs on
    // the opener's session, and that is why the view sees copies that are not committed yet.
    pohled->quVyber_ = std::make_unique<db::ServerQuery>(databaze_.Sezeni());
    pohled->VyberODD();
    // Stored only after the list has opened, so a server error in VyberODD leaves no half-made
    // view behind.
    pohled_ = std::move(pohled);
}

}  // namespace forest
