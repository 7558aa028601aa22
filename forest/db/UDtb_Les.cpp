/*
 * Manages the list of plan units and the table components below it, and copies, renumbers, deletes
 * or empties units. The query quLHC_ is the shared state: its current row names the unit to work
 * on and feeds the filter of linked components, so NastavRadek and NajdiLHC reopen those after
 * moving. Operations that reopen the list save the code and ID, or the row number, beforehand,
 * because reopening loses the position. Work runs on the connection lhp_, except that a unit copy
 * writes through a second one, nova_. Two further methods write a species key table and list stand
 * groups with an apostrophe in their text.
 */
#include "forest/db/UDtb_Les.h"

#include "forest/base/SdileneDialogy.h"
#include "forest/db/TabulkyOra.h"
#include "forest/db/UVybBase.h"
#include "forest/db/ZapisOra.h"
#include "platform/db/table.h"
#include "platform/fs/fs.h"
#include "platform/fs/settings.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <stdexcept>
#include <utility>

namespace forest {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// Gives an empty string for an unknown column, a closed or empty query and a null. Whole numbers
// come out without decimals, 101.0 as "101", so that cislo can read them back.
std::string pole(const db::ServerQuery& q, std::string_view jmeno) {
    const int i = q.fieldIndex(jmeno);
    if (i < 0 || !q.active() || q.isEmpty()) return {};
    const db::Value& v = q.value(i);
    if (v.isNull()) return {};
    if (v.isNumber() && v.real() == static_cast<double>(static_cast<long long>(v.real())))
        return std::to_string(static_cast<long long>(v.real()));
    return v.text();
}

// Text that textToInt rejects gives a default Value instead of an error.
db::Value cislo(std::string_view text) {
    auto n = platform::text::textToInt(platform::text::trim(text));
    return n ? db::Value(static_cast<long long>(*n)) : db::Value();
}

// Takes the connection as an argument because a copy must look for the number in the target
// database, while renumbering looks in the plan database itself.
std::int64_t pocetLHC(TDatabazeOra& databaze, const std::string& kod, const std::string& id) {
    db::ServerQuery q(databaze.Sezeni());
    q.setSql("SELECT COUNT(*) AS POCET FROM LHC WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
    q.setParam("k", cislo(kod));
    q.setParam("i", cislo(id));
    q.open();
    return q.value(0).integer();
}

// Asks for a code and ID until the check passes or the user cancels.
bool zadejLHC(std::string& kod, std::string& id, const std::function<bool()>& jeVolne, std::string_view zacatek,
              std::string_view konec) {
    // Both strings are changed in place by the dialog. The callers' check captures the same
    // variables by reference, so it tests the latest entry and needs no arguments.
    while (DialogyServeru().VybLHCID(kod, id)) {
        if (jeVolne()) return true;
        ui::message(std::string(zacatek) + " \"" + kod + "\", LHC_KOD_ID \"" + id + "\"" + std::string(konec),
                    ui::Kind::Warning);
    }
    return false;
}

}  // namespace

TTabulkaOra::TTabulkaOra(std::string tabulka, db::ServerSession& sezeni)
    : tabulka_(std::move(tabulka)), data_(sezeni) {}

void TTabulkaOra::Otevri() {
    data_.close();
    // Values bound under an earlier link are dropped, since the statement without a master has no
    // parameters.
    data_.clearParams();
    // The name comes from the form's fixed list, never from input.
    std::string sql = "select * from " + tabulka_;
    // The filter is a copy of the master's current row, not a live link. After the list moves the
    // table has to be opened again, which obnovNavazane does.
    if (master_) {
        sql += " where LHC_KOD = :LHC_KOD and LHC_KOD_ID = :LHC_KOD_ID";
        data_.setParam("LHC_KOD", cislo(pole(*master_, "LHC_KOD")));
        data_.setParam("LHC_KOD_ID", cislo(pole(*master_, "LHC_KOD_ID")));
    }
    data_.setSql(sql + " order by LHC_KOD , LHC_KOD_ID");
    data_.open();
}

// The list query and all components share the session of lhp_, so lhp_ must be constructed before
// them. PS_V_KU gets no component, although the copy, delete and renumber lists include it.
TFU_DTB_LES::TFU_DTB_LES() : quLHC_(lhp_.Sezeni()) {
    for (const char* t : {"LHC", "MAJETEK", "POROST", "PREKRYV", "POROST_SKUP", "ETAZ", "DREVINA", "SKODY",
                          "DREV_ZALES", "BEZLESI", "JINE_POZ", "PARC_PL_JP"})
        tabulky_.push_back(std::make_unique<TTabulkaOra>(t, lhp_.Sezeni()));
    // Until a login replaces them: the plan database's alias, user name and
    // default password (a caller may connect with them without the dialog).
    const auto& login = platform::SuiteSettings::current().login;
    lhp_.NastavPrihlaseni(login.planAlias, login.planUser, login.planPassword);
    nova_.NastavPrihlaseni(login.planAlias, login.planUser, login.planPassword);
}

TFU_DTB_LES::~TFU_DTB_LES() {
    // An exception leaving a destructor would end the program, so errors of the closing commit are
    // dropped here. ZavriTabulky does the same work and lets them reach the caller.
    try {
        zavriKomponenty();
        if (lhp_.Pripojena()) lhp_.Commit();
    } catch (...) {
    }
}

// Shared by the deletion and the renumbering. LHC itself is left out because both handle it
// separately, after the other tables.
const std::vector<std::string>& TFU_DTB_LES::TabulkyLHC() {
    static const std::vector<std::string> t = {"SKODY",   "DREVINA",  "DREV_ZALES", "ETAZ",   "PS_V_KU", "POROST_SKUP",
                                               "PREKRYV", "JINE_POZ", "BEZLESI",    "POROST", "MAJETEK"};
    return t;
}

std::string TFU_DTB_LES::LHC_KOD() const { return pole(quLHC_, "LHC_KOD"); }
std::string TFU_DTB_LES::LHC_KOD_ID() const { return pole(quLHC_, "LHC_KOD_ID"); }
std::string TFU_DTB_LES::LHC_NAZ() const { return pole(quLHC_, "LHC_NAZ"); }

// Counts from 0, and a negative number gives the first row. Linked tables are reopened because
// their filter still holds the previous unit.
void TFU_DTB_LES::NastavRadek(int radek) {
    if (!quLHC_.active()) return;
    quLHC_.first();
    for (int i = 0; i < radek && !quLHC_.eof(); ++i) quLHC_.next();
    obnovNavazane();
}

TTabulkaOra& TFU_DTB_LES::TU(std::string_view tabulka) {
    for (auto& t : tabulky_)
        if (t->Tabulka() == tabulka) return *t;
    // An unknown name is a programming error, not a state to handle. PS_V_KU, for instance, has no
    // component and ends here.
    throw std::out_of_range("TFU_DTB_LES: no table component for " + std::string(tabulka));
}

void TFU_DTB_LES::obnovNavazane() {
    // Closed components stay closed, and unlinked ones need no refresh because their content does
    // not depend on the current unit.
    for (auto& t : tabulky_)
        if (t->MaVazbu() && t->Otevrena()) t->Otevri();
}

void TFU_DTB_LES::zavriKomponenty() {
    for (auto& t : tabulky_) t->Zavri();
}

// Opens the list first, because linked components read their filter from its current row. An
// already active list keeps its position, while the components are read anew. LHC is skipped;
// quLHC_ shows that table.
bool TFU_DTB_LES::OtevriTabulky() {
    Prubeh("Přihašení do databáze");
    if (!PripojDatabazi()) {
        ui::message("V datbázi LHC nebudou tabulky otevřeny.");
        return false;
    }
    Prubeh("Otvírání tabulek ");
    Prubeh("Otvírám tabulku QuLHC");
    if (quLHC_.sql().empty()) quLHC_.setSql("select * from LHC order by LHC_KOD , LHC_KOD_ID");
    if (!quLHC_.active()) quLHC_.open();
    for (auto& t : tabulky_) {
        if (t->Tabulka() == "LHC") continue;
        Prubeh("Otvírám tabulku " + t->Jmeno());
        t->Otevri();
    }
    Prubeh("Tabulky otevřeny ");
    return true;
}

void TFU_DTB_LES::ZavriTabulky() {
    static const std::pair<const char*, const char*> poradi[] = {
        {"PREKRYV", "Zavíráni tabulek PREKRYV "},       {"SKODY", "Zavíráni tabulky SKODY"},
        {"DREV_ZALES", "Zavíráni tabulky DREV_ZALES"},   {"BEZLESI", "Zavíráni tabulky BEZLESI"},
        {"JINE_POZ", "Zavíráni tabulky JINE_POZ"},       {"PARC_PL_JP", "Zavíráni tabulky PARC_PL_JP"},
        {"DREVINA", "Zavíráni tabulek DREVINA"},         {"ETAZ", "Zavíráni tabulek ETAZ "},
        {"POROST_SKUP", "Zavíráni tabulek POROST_SKUP"}, {"POROST", "Zavíráni tabulek POROST "},
        {"MAJETEK", "Zavíráni tabulek MAJETEK "},        {"LHC", "Zavíráni tabulky LHC "}};
    // Each name here must have a component made in the constructor, otherwise TU throws and the
    // connection stays open.
    for (const auto& [tabulka, text] : poradi) {
        Prubeh(text);
        TU(tabulka).Zavri();
    }
    // A connection always holds an open transaction.
    if (lhp_.Pripojena()) {
        Prubeh("Zavíráni tabulky commit");
        lhp_.Commit();
    }
    // The list runs on the session of lhp_, so it is closed before the connection is dropped.
    quLHC_.close();
    lhp_.Odpoj();
    Prubeh("Tabulky zavřeny");
}

// Links the components to the current unit. The components are closed first, so that none stays
// open with the unfiltered content.
void TFU_DTB_LES::NastavVazby() {
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    zavriKomponenty();
    Prubeh("Probíhá nastavení vazeb pro LHC");
    // LHC is the master itself and PARC_PL_JP stays unfiltered, so neither is linked.
    for (auto& t : tabulky_)
        if (t->Tabulka() != "LHC" && t->Tabulka() != "PARC_PL_JP") t->NastavVazbu(&quLHC_);
    if (!OtevriTabulky()) return;
    // Reads the list again, returns to the unit saved at the start and reopens the linked tables
    // for it.
    if (!kod.empty()) NajdiLHC(kod, id);
    Prubeh("Vazby pro LHC nastaveny");
}

void TFU_DTB_LES::ZrusVazby() {
    zavriKomponenty();
    Prubeh("Probíhá rušení vazeb");
    for (auto& t : tabulky_) t->NastavVazbu(nullptr);
    if (!OtevriTabulky()) return;
    Prubeh("Vazby zruseny");
}

void TFU_DTB_LES::OprCarka() {
    db::ServerQuery q(lhp_.Sezeni());
    q.setSql("SELECT LHC_KOD, ODD, DIL, POR, PSK FROM POROST_SKUP WHERE PSK_TEXT LIKE :a");
    q.setParam("a", db::Value("%'%"));
    q.open();
    q.close();
}

// Finds the number by walking from the first row to the one with the same code and ID. The walk
// stops on that row, so the cursor ends where it was; -1 means no open list or no rows.
int TFU_DTB_LES::Radek() const {
    if (!quLHC_.active() || quLHC_.isEmpty()) return -1;
    // The list is small: count the rows before the current one.
    auto& q = const_cast<db::ServerQuery&>(quLHC_);
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    int radek = 0;
    for (q.first(); !q.eof(); q.next(), ++radek)
        if (LHC_KOD() == kod && LHC_KOD_ID() == id) break;
    return radek;
}

bool TFU_DTB_LES::PripojDatabazi() {
    const auto& login = platform::SuiteSettings::current().login;
    // The qualification is needed: inside the class the plain name would find this method, which
    // takes no arguments, and not the free function.
    return forest::PripojDatabazi(lhp_, login.planUser, login.planAlias);
}

bool TFU_DTB_LES::OtevriSeznamLHC() {
    // Saved before the list is opened again, which puts it back at the start. An empty code means
    // nothing was selected, and the search below is then skipped.
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    if (!PripojDatabazi()) {
        ui::message("Databáze LHC nebude otevřena.");
        return false;
    }
    Prubeh("Přihašení do databáze");
    Prubeh("Otvírám tabulku QuLHC");
    quLHC_.setSql("select * from LHC order by LHC_KOD , LHC_KOD_ID");
    quLHC_.open();
    if (!kod.empty()) NajdiLHC(kod, id);
    if (Viditelny) Prubeh("Tabulka LHC nastavena.");
    return true;
}

// Reopens the list so that new or renumbered units appear, then walks to the wanted one. Without
// an exact match it stops at the next unit in order, or at eof. With 101/0, 101/2 and 205/0,
// asking for 101/1 lands on 101/2.
void TFU_DTB_LES::NajdiLHC(std::string_view lhcKod, std::string_view lhcKodId) {
    quLHC_.close();
    quLHC_.open();
    // The list is sorted by number, so the comparison must be numeric too: as text, "99" would
    // come after "101" and the walk would stop at the wrong row.
    const double kod = cislo(lhcKod).real(), id = cislo(lhcKodId).real();
    auto k = [&] { return cislo(LHC_KOD()).real(); };
    auto i = [&] { return cislo(LHC_KOD_ID()).real(); };
    quLHC_.first();
    while (!quLHC_.eof() && k() < kod) quLHC_.next();
    // IDs are compared only within the same code. Once the code changes the walk ends, so asking
    // for 101/5 above stops at 205/0.
    if (!quLHC_.eof() && k() == kod)
        while (!quLHC_.eof() && k() == kod && i() < id) quLHC_.next();
    obnovNavazane();
}

// Deletes the unit in one transaction: either all its tables lose their rows or, after an error,
// none does and the exception goes on to the caller. Other changes pending on lhp_ are committed
// or rolled back with it.
void TFU_DTB_LES::SmazRadkyLHC(const std::string& kod, const std::string& id, const std::string& nazev) {
    try {
        db::ServerQuery q(lhp_.Sezeni());
        for (const std::string& t : TabulkyLHC()) {
            Prubeh("Mazání řádků LHC " + kod + "*" + nazev + (t == "DREVINA" ? " " + id : std::string()) +
                   " v tabulce  " + t + " ");
            q.setSql("DELETE FROM " + t + " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
            q.setParam("k", cislo(kod));
            q.setParam("i", cislo(id));
            q.execSql();
        }
        Prubeh("Mazání řádků LHC provedeno ");
        Prubeh("Mažu řádek tabulky LHC");
        // The parameters k and i bound in the loop are used again here, so this statement must
        // keep the same names. The unit's own row goes last, after all that belongs to it.
        q.setSql("DELETE FROM LHC WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
        q.execSql();
        Prubeh("Zavíráni tabulky commit");
        lhp_.Commit();
    } catch (...) {
        lhp_.Rollback();
        throw;
    }
}

void TFU_DTB_LES::ZrusLHC() {
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID(), nazev = LHC_NAZ();
    if (kod.empty()) return;
    DotazF1 dotaz;
    dotaz.radky = {"LHC_KOD:" + kod + " ID:" + id + "  " + nazev,
                   "bude nenávratně smazán (bez možnosti rollbacku). Mám to opravdu učinit ?", ""};
    dotaz.zobrazAnoVsem = dotaz.zobrazNeVsem = false;
    if (!ZeptejSe(dotaz).ano) return;
    // The row number is taken before the deletion, since afterwards the unit can no longer be
    // found by its key.
    const int radek = Radek();
    SmazRadkyLHC(kod, id, nazev);
    Prubeh("obnovuji seznam lhc");
    quLHC_.close();
    quLHC_.open();
    if (!quLHC_.isEmpty()) {
        // The same number now points to the unit that followed the deleted one. With three units,
        // deleting row 1 selects the former row 2; deleting row 2 runs past the end, so the last
        // row is taken.
        NastavRadek(radek);
        if (quLHC_.eof()) quLHC_.last();
    }
    Prubeh("LHC smazáno");
}

void TFU_DTB_LES::KopirujLHC() {
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    if (kod.empty()) return;
    // A former target connection is dropped, so that each copy connects anew. lhp_ stays open as
    // the source.
    nova_.Odpoj();
    const auto& login = platform::SuiteSettings::current().login;
    if (!forest::PripojDatabazi(nova_, login.planUser, login.planAlias)) return;
    std::string novyKod = kod, noveId = id;
    // The number must be free in the target, not in the source. If the two are different
    // databases, the unit can therefore keep its number.
    if (!zadejLHC(novyKod, noveId, [&] { return pocetLHC(nova_, novyKod, noveId) == 0; },
                  "Nelze zkopírovat. LHC_KOD", " již existuje. Zadej znovu."))
        return;
    RichEdit1.clear();
    auto log = [this](const std::string& radek) { RichEdit1.push_back(radek); };
    Prubeh("Kopíruju řádek LHC");
    std::string bezOddId;
    // The unit's row is copied first, from the current row of quLHC_, so that it exists before the
    // rows of the other tables arrive.
    VlozKopiiRadku(2, log, nova_, "LHC", noveId, novyKod, bezOddId, quLHC_);
    nova_.Commit();
    for (const char* t : {"MAJETEK", "POROST", "BEZLESI", "JINE_POZ", "PREKRYV", "POROST_SKUP", "PS_V_KU", "ETAZ",
                          "DREV_ZALES", "DREVINA", "SKODY"}) {
        Prubeh(std::string("Kopíruju tabulku ") + t);
        Prubeh(std::string("SQL.clear tabulku ") + t);
        db::ServerQuery query2(lhp_.Sezeni());
        // The source is selected by the old code and ID, while the record below carries the new
        // ones for the written rows.
        query2.setSql(std::string("SELECT * FROM ") + t + " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
        query2.setParam("k", cislo(kod));
        query2.setParam("i", cislo(id));
        Prubeh(std::string("SQL.add tabulku ") + t);
        Prubeh(std::string("pred zkopirujCeleQuery tabulku ") + t);
        KopieOra k;
        k.tabulka = t;
        k.rezim = 2;
        k.log = log;
        k.lhcKod = novyKod;
        k.lhcKodId = noveId;
        k.prubeh = EditPrubehu;
        zkopirujCeleQuery(k, query2, nova_);
    }
    Prubeh("Hotovo - zkopírováno LHC");
    NajdiLHC(novyKod, noveId);
}

void TFU_DTB_LES::PrecislujLHC() {
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    if (kod.empty()) return;
    std::string novyKod = kod, noveId = id;
    // The dialog starts with the present number. Confirming it unchanged is refused, because the
    // unit itself already holds it.
    if (!zadejLHC(novyKod, noveId, [&] { return pocetLHC(lhp_, novyKod, noveId) == 0; },
                  "Nelze přejmenovat. LHC_KOD", " již existuje. Zadej znovu."))
        return;
    try {
        db::ServerQuery q(lhp_.Sezeni());
        // A copy of the shared list, extended by LHC, so the unit's own row is renumbered in the
        // same loop and the static list stays unchanged.
        std::vector<std::string> tabulky = TabulkyLHC();
        tabulky.push_back("LHC");
        for (const std::string& t : tabulky) {
            Prubeh("Přečíslovávám LHC v tabulce " + t);
            q.setSql("UPDATE " + t + " SET LHC_KOD = :nk, LHC_KOD_ID = :ni WHERE LHC_KOD = :k AND LHC_KOD_ID = :i");
            q.setParam("nk", cislo(novyKod));
            q.setParam("ni", cislo(noveId));
            q.setParam("k", cislo(kod));
            q.setParam("i", cislo(id));
            q.execSql();
        }
        Prubeh("Zavíráni tabulky commit");
        // One commit for all tables, so a failure leaves the unit whole under its old number. Like
        // the deletion, it also settles any other change pending on lhp_.
        lhp_.Commit();
    } catch (...) {
        lhp_.Rollback();
        throw;
    }
    Prubeh("Nastavuju přečíslované LHC ");
    NajdiLHC(novyKod, noveId);
    Prubeh("Přečíslování LHC provedeno ");
}

void TFU_DTB_LES::VyprazdniTabulky() {
    // Components and the list are closed before the tables are locked and emptied; OtevriTabulky
    // opens them again at the end.
    zavriKomponenty();
    Prubeh("Zajišťění exkluzivního přístupu ");
    if (!PripojDatabazi()) {
        ui::message("Tabulky nebudou vyprázdněny.");
        return;
    }
    quLHC_.close();
    // PS_V_KU belongs to the plan tables like the others: a unit written
    // again must not meet its old cadastral rows.
    for (const char* t : {"SKODY", "DREVINA", "DREV_ZALES", "ETAZ", "BEZLESI", "JINE_POZ", "PARC_PL_JP", "PREKRYV",
                          "PS_V_KU", "POROST_SKUP", "POROST", "MAJETEK"}) {
        if (std::string_view(t) != "MAJETEK") Prubeh(std::string("Probíhá vyprázdnění tabulky ") + t);
        try {
            db::ServerQuery q(lhp_.Sezeni());
            q.setSql(std::string("LOCK TABLE ") + t + " IN EXCLUSIVE MODE");
            q.execSql();
            q.setSql(std::string("DELETE FROM ") + t);
            q.execSql();
            // The lock lasts until the transaction ends, so each table is locked, emptied and
            // committed by itself. If a later table fails, only that one is rolled back and those
            // before it stay empty. LHC is not in the list and keeps its units.
            lhp_.Commit();
        } catch (...) {
            lhp_.Rollback();
            throw;
        }
    }
    Prubeh("Rušení exkluzivního nastavení");
    Prubeh("Tabulky jsou prázdné");
    OtevriTabulky();
}

db::TableDef TabulkaKliceDrevin() {
    db::TableDef def;
    // DIL and POR as wide as in the data sets: one character would cut
    // designations short into false matches.
    def.fields = {{"ODD", db::FieldType::Integer}, {"DIL", db::FieldType::Alpha, 5},
                  {"POR", db::FieldType::Alpha, 5},  {"PSK", db::FieldType::Alpha, 20},
                  {"ETAZ", db::FieldType::Alpha, 3}, {"DR_ZKR", db::FieldType::Alpha, 3},
                  {"ID", db::FieldType::Float}};
    // The running number ID closes the key, so two rows with the same designation and species are
    // still distinct.
    def.primaryKey = {"ODD", "DIL", "POR", "PSK", "ETAZ", "DR_ZKR", "ID"};
    return def;
}

void TFU_DTB_LES::tabulkaDrevinychRad1(const std::filesystem::path& slozka) {
    Prubeh("V proceduře tabulkaDrevinychRad1");
    const std::string kod = LHC_KOD(), id = LHC_KOD_ID();
    auto otevri = [&](db::ServerQuery& q, const char* tabulka, const char* poradi) {
        q.setSql(std::string("SELECT * FROM ") + tabulka + " WHERE LHC_KOD = :k AND LHC_KOD_ID = :i ORDER BY " + poradi);
        q.setParam("k", cislo(kod));
        q.setParam("i", cislo(id));
        q.open();
    };
    db::ServerQuery etaze(lhp_.Sezeni()), dreviny(lhp_.Sezeni());
    // Both queries are sorted by the same five columns, which the merge below depends on. DR_ID
    // only orders the species within one ETAZ row.
    otevri(etaze, "ETAZ", "ODD, DIL, POR, PSK, ETAZ");
    otevri(dreviny, "DREVINA", "ODD, DIL, POR, PSK, ETAZ, DR_ID");

    Prubeh("Tvořím tabulku TbKoVIZ1");
    // Without a folder the table goes to the program's own directory.
    const std::filesystem::path cil = slozka.empty() ? platform::fs::programDir() : slozka;
    db::Database::openFolder(cil)->createTable("TBKoVIZ1", TabulkaKliceDrevin(), true);
    db::Table tab(cil.string(), "TBKoVIZ1.DB");
    tab.open();

    auto bezMezer = [](std::string s) {
        std::erase_if(s, [](char c) { return c == ' '; });
        return s;
    };
    // The separators keep neighbouring fields apart: DIL "A" with POR "1a" must not equal DIL "A1"
    // with POR "a".
    auto oznaceni = [&](const db::ServerQuery& q) {
        return pole(q, "ODD") + "|" + pole(q, "DIL") + "|" + pole(q, "POR") + "|" + pole(q, "PSK") + "|" +
               pole(q, "ETAZ");
    };
    int citac = 0;
    // Takes the designation from the ETAZ row, for rows with and without a species alike. Blanks
    // are removed from PSK, ETAZ and the species code, but DIL and POR are stored as read.
    auto pridej = [&](const std::string& drZkr) {
        ++citac;
        Prubeh("Do tbKonVIZ " + std::to_string(citac));
        tab.append();
        tab.field("ODD").setValue(cislo(pole(etaze, "ODD")));
        tab.field("DIL").setString(pole(etaze, "DIL"));
        tab.field("POR").setString(pole(etaze, "POR"));
        tab.field("PSK").setString(bezMezer(pole(etaze, "PSK")));
        tab.field("ETAZ").setString(bezMezer(pole(etaze, "ETAZ")));
        tab.field("DR_ZKR").setString(drZkr);
        tab.field("ID").setFloat(citac);
        tab.post();
    };
    // Merges the two sorted queries in one pass, with the DREVINA cursor moving only on a match.
    // An ETAZ row with two species gives two rows, say ID 1 and 2; one without species still gives
    // a row, ID 3, with an empty code.
    dreviny.first();
    for (etaze.first(); !etaze.eof(); etaze.next()) {
        const std::string klic = oznaceni(etaze);
        if (!dreviny.eof() && oznaceni(dreviny) == klic) {
            do {
                pridej(bezMezer(pole(dreviny, "DR_ZKR")));
                dreviny.next();
            } while (!dreviny.eof() && oznaceni(dreviny) == klic);
        } else {
            pridej("");
        }
    }
    tab.close();
}

// Writes one condition line for each stand group found. Every line begins with "or(", so the lines
// can be joined onto a WHERE clause.
void TFU_DTB_LES::VybCarka() {
    RichEdit1.clear();
    db::ServerQuery q(lhp_.Sezeni());
    q.setSql("SELECT LHC_KOD, LHC_KOD_ID, ODD, DIL, POR, PSK, PSK_P, PSK_TEXT FROM POROST_SKUP "
             "WHERE LHC_KOD_ID = 0 AND LHC_KOD >= 100000 AND LHC_KOD < 1000100 AND PSK_TEXT LIKE :a "
             "ORDER BY LHC_KOD, ODD, DIL, POR, PSK");
    // The pattern is bound as a parameter, so the apostrophe in it needs no doubling inside the
    // SQL text.
    q.setParam("a", db::Value("%'%"));
    Prubeh("LHC 100000-1000100");
    q.open();
    for (q.first(); !q.eof(); q.next())
        RichEdit1.push_back("or( LHC_KOD=" + pole(q, "LHC_KOD") + " and ODD=" + pole(q, "ODD") + " and DIL='" +
                            pole(q, "DIL") + "' and POR='" + pole(q, "POR") + "' and PSK='" + pole(q, "PSK") + "' )");
    q.close();
}

}  // namespace forest
