/*
 * Drives the two browse queries and hands their rows to the transfer and deletion functions.
 * FormShow has to run first, because it creates both modules and points the database names that
 * the browse buttons later open. Radek1 and Radek2 hold the current rows; the queries' own cursors
 * are moved by searching, so work on a row positions the cursor again first. After a browse,
 * refresh or deletion, SynchronizujCil looks for the target row matching the source row, and
 * zmeneno then tells the window.
 */
#include "programs/ostrel/Uvyber.h"

#include <algorithm>

#include "framework/Worlds.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "programs/ostrel/U_sehr.h"

namespace ostrel {

namespace db = platform::db;
namespace ui = platform::ui;
using forest::TOvr98;

// Counts from the first row, so the result does not depend on where the cursor stood. Zero or a
// negative number stays on the first row.
void NaRadek(db::Dataset& data, int radek) {
    data.first();
    if (radek > 0) data.moveBy(radek);
}

namespace {

std::unique_ptr<TOvr98> vytvorModul(bool zdroj, const char* data, const char* ciselnik, const char* mrv) {
    auto& nastaveni = forest::Ovr98Nastaveni();
    // The settings are shared by the whole program, so they are changed just while the module is
    // constructed and put back on success and on failure alike. Otherwise the source's settings
    // would still be in force after its module was built.
    const forest::NastaveniOvr98 puvodni = nastaveni;
    nastaveni.ZdrojNacitani = zdroj;
    nastaveni.NabizetNovyAdresar = !zdroj;
    std::unique_ptr<TOvr98> modul;
    try {
        modul = std::make_unique<TOvr98>();
    } catch (...) {
        nastaveni = puvodni;
        throw;
    }
    nastaveni = puvodni;
    // The source and the target get different names, so both modules can be in use side by side.
    // prohlizej opens "Bp_kvV" and "Bp_kvP" by the same texts; change them together.
    modul->PresmerujDatabazi(TOvr98::Databaze::Data, data);
    modul->PresmerujDatabazi(TOvr98::Databaze::Ciselnik, ciselnik);
    modul->PresmerujDatabazi(TOvr98::Databaze::MRV, mrv);
    return modul;
}

// The first row from `od` on whose field reads `hodnota` (texts compared
// exactly); -1 when there is none.
int najdi(db::Dataset& data, int od, const char* pole, const std::string& hodnota) {
    // A missing column counts as not found. The search moves the cursor and leaves it on the hit
    // or at the end.
    const int sloupec = data.fieldIndex(pole);
    if (sloupec < 0) return -1;
    NaRadek(data, od);
    for (int r = od; !data.eof(); data.next(), ++r)
        if (data.field(sloupec).asString() == hodnota) return r;
    return -1;
}

std::string hodnota(db::Dataset& data, int radek, const char* pole) {
    NaRadek(data, radek);
    return data.field(pole).asString();
}

}  // namespace

Vyber::Vyber() = default;

Vyber::~Vyber() {
    // Both modules are released while their world is still set. The world is withdrawn only if it
    // is still this object's own, so one installed later stays in force.
    zdroj_.reset();
    cil_.reset();
    if (World() == svet_.get()) SetWorld(nullptr);
}

void Vyber::FormShow() {
    svet_ = std::make_unique<TWorld>();
    SetWorld(svet_.get());
    zdroj_ = vytvorModul(true, "Bp_kvV", "Bp_CisV", "Bp_MRVV");
    cil_ = vytvorModul(false, "Bp_kvP", "Bp_CisP", "Bp_MRVP");
    Label3 = "Kam : " + cil_->AdresarDat();
    Label4 = "Odkud : " + zdroj_->AdresarDat();
}

void Vyber::zmeneno() {
    if (PoZmene) PoZmene();
}

void Vyber::proved(const std::function<void()>& prace) {
    try {
        prace();
    } catch (const forest::KonecProgramu&) {
        throw;
    } catch (const std::exception& e) {
        ui::message(e.what(), ui::Kind::Error);
    }
}

// --- Browsing --------------------------------------------------------------------------------

void Vyber::prohlizej(const std::vector<std::string>& sql) {
    Query1.close();
    Query2.close();
    Query1.setDatabaseName("Bp_kvV");
    Query2.setDatabaseName("Bp_kvP");
    Query1.setSql({});
    Query2.setSql({});
    for (const auto& radek : sql) {
        Query1.addLine(radek);
        Query2.addLine(radek);
    }
    Radek1 = Radek2 = 0;
    // Each query is opened on its own, so a failure on one side is reported and the other side can
    // still be browsed. SynchronizujCil does nothing while either is closed.
    for (db::Query* q : {&Query1, &Query2}) {
        try {
            q->open();
        } catch (const std::exception& e) {
            q->close();
            ui::message(e.what(), ui::Kind::Error);
        }
    }
    SynchronizujCil();
    zmeneno();
}

void Vyber::ButOddClick() { prohlizej({"select odd from oddeleni"}); }

void Vyber::ButDlClick() {
    // Following is switched on again here (and only here).
    Sledovani = true;
    prohlizej({"select O.odd,D.dil from oddeleni O,dilec D ", "where O.ID=D.vazba", "order by O.odd,D.dil "});
}

void Vyber::ButPorClick() {
    prohlizej({"select O.odd,D.dil,P.por from oddeleni O,dilec D,porost P ", "where (O.ID=D.vazba)and(D.ID=P.vazba)",
               "order BY Odd,dil,por"});
}

void Vyber::ButSkupClick() {
    prohlizej({"select O.odd,D.dil,P.por,s.psk from oddeleni O,dilec D,porost P,ps S ",
               "where (O.ID=D.vazba)and(D.ID=P.vazba)and(P.ID=S.vazba)", "order by O.odd,D.dil,P.por,s.psk "});
}

void Vyber::Button1Click() {
    const auto slozka = ui::chooseFolder("Výběr tabulky", {});
    if (!slozka) return;
    std::vector<std::string> tabulky;
    try {
        auto databaze = db::Database::openFolder(*slozka, true);
        if (databaze->exists())
            for (const auto& t : databaze->tableNames()) tabulky.push_back(t + ".DB");
    } catch (const std::exception& e) {
        ui::message(e.what(), ui::Kind::Error);
        return;
    }
    if (tabulky.empty()) {
        ui::message("Ve složce " + slozka->string() + " nejsou žádné tabulky.");
        return;
    }
    const int volba = ui::choose("Výběr tabulky", slozka->string(), tabulky, 0, -1);
    if (volba < 0) return;
    std::string jmeno = tabulky[static_cast<std::size_t>(volba)];
    jmeno = jmeno.substr(0, jmeno.find('.'));
    // The name enters the statement only as a quoted name.
    if (jmeno.find('"') != std::string::npos) {
        ui::message("Tabulku " + jmeno + " nelze zobrazit.");
        return;
    }
    // Following stops because the chosen table need not have the browse's key columns. The target
    // query keeps its rows.
    Sledovani = false;
    Query1.close();
    Query1.setDatabaseName(slozka->string());
    Query1.setSql("select * from \"" + jmeno + "\"");
    Radek1 = 0;
    try {
        Query1.open();
    } catch (const std::exception& e) {
        Query1.close();
        ui::message(e.what(), ui::Kind::Error);
    }
    zmeneno();
}

void Vyber::ButObnovClick() {
    Query2.close();
    proved([&] { Query2.open(); });
    // SynchronizujCil leaves Radek2 alone when nothing matches, so it must start from a row valid
    // in the reopened query.
    Radek2 = 0;
    SynchronizujCil();
    zmeneno();
}

// --- Following ------------------------------------------------------------------------------

void Vyber::NastavRadek1(int radek) {
    Radek1 = radek;
    SynchronizujCil();
}

// Narrows the match level by level, each search starting at the row found for the level above.
// This relies on the browse's sort order. Radek2 is stored after each level, so a partial match
// still moves the target; an unknown compartment leaves it where it was.
void Vyber::SynchronizujCil() {
    if (!Sledovani || !Query1.active() || !Query2.active() || Query1.isEmpty() || Query2.isEmpty()) return;
    if (!Query1.hasField("ODD")) return;
    const std::string odd = hodnota(Query1, Radek1, "ODD");
    const int rOdd = najdi(Query2, 0, "ODD", odd);
    if (rOdd < 0) return;
    Radek2 = rOdd;
    // Back on the deepest level that matched, each level searched again.
    auto zpet = [&](int urovni, const std::string& dil, const std::string& por) {
        int r = najdi(Query2, 0, "ODD", odd);
        if (urovni >= 2 && r >= 0) r = std::max(r, najdi(Query2, r, "DIL", dil));
        if (urovni >= 3 && r >= 0) {
            const int rPor = najdi(Query2, r, "POR", por);
            if (rPor >= 0) r = rPor;
        }
        if (r >= 0) Radek2 = r;
    };
    if (!Query1.hasField("DIL")) return;
    const std::string dil = hodnota(Query1, Radek1, "DIL");
    const int rDil = najdi(Query2, rOdd, "DIL", dil);
    // The search can run past the end of the compartment, so the parent keys are compared as well.
    // With target rows (1,A), (1,B), (2,C) and source row (1,C), the search finds row 2, whose ODD
    // is 2, and the target falls back to row 0.
    if (rDil < 0 || hodnota(Query2, rDil, "ODD") != odd) return zpet(1, dil, {});
    Radek2 = rDil;
    if (!Query1.hasField("POR")) return;
    const std::string por = hodnota(Query1, Radek1, "POR");
    const int rPor = najdi(Query2, rDil, "POR", por);
    if (rPor < 0 || hodnota(Query2, rPor, "ODD") != odd || hodnota(Query2, rPor, "DIL") != dil)
        return zpet(2, dil, por);
    Radek2 = rPor;
    if (!Query1.hasField("PSK")) return;
    const std::string psk = hodnota(Query1, Radek1, "PSK");
    const int rPsk = najdi(Query2, rPor, "PSK", psk);
    if (rPsk < 0 || hodnota(Query2, rPsk, "ODD") != odd || hodnota(Query2, rPsk, "DIL") != dil ||
        hodnota(Query2, rPsk, "POR") != por)
        return zpet(3, dil, por);
    Radek2 = rPsk;
}

// --- Transfer and deletion ------------------------------------------------------------------

void Vyber::ButRadekClick() {
    if (!Query1.active() || Query1.isEmpty()) return;
    proved([&] {
        NaRadek(Query1, Radek1);
        PrenesRadek(*zdroj_, *cil_, Query1, true);
    });
}

void Vyber::ButCelTabClick() {
    if (!Query1.active()) return;
    proved([&] {
        // The loop addresses rows by number, so it does not depend on where a transfer leaves the
        // cursor. A row answered by another code is passed over and the loop goes on; an exception
        // ends it, with the rows transferred before it kept.
        const auto pocet = static_cast<int>(Query1.recordCount());
        for (int r = 0; r < pocet; ++r) {
            NaRadek(Query1, r);
            if (PrenesRadek(*zdroj_, *cil_, Query1, true) == ChybiSloupecODD) break;
        }
    });
    // Stands outside proved, so the cursor returns to the current row after a failure too.
    NaRadek(Query1, Radek1);
}

void Vyber::ButVseClick() {
    proved([&] { PrenesVsechnaOddeleni(*zdroj_, *cil_); });
}

void Vyber::ButSmazClick() {
    if (!Query2.active() || Query2.isEmpty()) return;
    bool smazano = false;
    proved([&] {
        NaRadek(Query2, Radek2);
        smazano = SmazRadekCile(*cil_, Query2);
    });
    // A declined or failed deletion ends here, with the browse still open and Radek2 unchanged.
    if (!smazano) return;
    Query2.close();
    proved([&] { Query2.open(); });
    Radek2 = 0;
    SynchronizujCil();
    zmeneno();
}

}  // namespace ostrel
